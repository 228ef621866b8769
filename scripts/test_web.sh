#!/usr/bin/env bash
# The browser build's tests in headless chromium (make test-web, after make web). The test client
# comes from npm at the versions of web/test/package-lock.json.
#   scripts/test_web.sh [DIR]
set -euo pipefail
cd "$(dirname "$0")/.."
export GS_WEB_DIR="$(realpath "${1:-build-web}")"
command -v npm > /dev/null || { echo "test-web: npm is needed (it comes with Node.js)" >&2; exit 1; }
# Installed again only when the lockfile changed.
if ! cmp -s web/test/package-lock.json web/test/node_modules/.package-lock.json 2>/dev/null; then
  (cd web/test && npm ci --no-audit --no-fund --loglevel=error)
fi
cd web/test
node --test --test-reporter=tap browser.test.js
