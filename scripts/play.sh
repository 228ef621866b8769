#!/usr/bin/env bash
# Runs the demo scene headless for two seconds and prints its log (make play).
set -euo pipefail
build="${1:-build}"
exec "$build/grimshot" --headless --scene Demo --frames 120
