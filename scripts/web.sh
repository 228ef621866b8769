#!/usr/bin/env bash
# The browser build (make web): installs what is missing, builds the libraries to WebAssembly
# once (build-web/deps), then the game and its page into build-web/.
#   scripts/web.sh [JOBS] [DIR]
set -euo pipefail
cd "$(dirname "$0")/.."
jobs="${1:-$(nproc)}"
out="${2:-build-web}"
./scripts/deps.sh scripts/packages.txt
./scripts/deps.sh scripts/packages-web.txt
# This emscripten's JavaScript tools need Debian's node modules.
export NODE_PATH=/usr/share/nodejs
start=$SECONDS
./scripts/web_deps.sh "$out/deps" "$jobs"
[ -f "$out/build.ninja" ] || emcmake cmake -S . -B "$out" -G Ninja -DCMAKE_BUILD_TYPE=Release > /dev/null
cmake --build "$out" -j "$jobs"
echo "web: built in $((SECONDS - start)) s; make web-serve serves it on http://127.0.0.1:8080/"
