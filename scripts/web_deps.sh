#!/usr/bin/env bash
# Builds the C and C++ libraries the browser build links (SDL2, Bullet, SQLite, Recast/Detour)
# to WebAssembly, from Debian's own source packages at the versions the desktop build uses.
# Each library is fetched, unpacked and built once into DEPS (make web keeps it in the user's
# cache, beside ccache's, so a fresh clone finds it too); later runs find its stamp and skip it. "bench" adds the benchmark library (make bench-web).
#   scripts/web_deps.sh DEPS [JOBS] [bench]
# Exits 3 when a source package the game needs cannot be fetched.
set -euo pipefail
deps="$(realpath -m "${1:?usage: web_deps.sh DEPS [JOBS]}")"
jobs="${2:-$(nproc)}"
export NODE_PATH=/usr/share/nodejs
prefix="$deps/prefix"
mkdir -p "$deps/src" "$prefix/include" "$prefix/lib"

# Debian source package of each library and the desktop -dev package whose version it must match.
libs=(libsdl2:libsdl2-dev bullet:libbullet-dev sqlite3:libsqlite3-dev recastnavigation:librecast-dev)
[ "${3:-}" = bench ] && libs+=(benchmark:libbenchmark-dev)

# The version of a binary package: what is installed, else what apt would install; a binary-only
# rebuild (+bN) has the source version without it.
version_of() {
  local v
  v="$(dpkg-query -W -f='${Status} ${Version}' "$1" 2>/dev/null | sed -n 's/^install ok installed //p')"
  [ -n "$v" ] || v="$(apt-cache policy "$1" | sed -n 's/^ *Candidate: //p')"
  [ -n "$v" ] && [ "$v" != "(none)" ] || { echo "web_deps: no version of $1 known to apt" >&2; exit 1; }
  echo "${v%+b[0-9]*}"
}

# Our own source list, from the system's Debian entry with deb-src instead of deb; apt's own
# lists stay as they are.
apt_src() {
  apt-get -q -o Dir::Etc::SourceList=/dev/null -o Dir::Etc::SourceParts="$deps/src/apt" \
    -o Dir::State::Lists="$deps/src/apt/lists" -o APT::Sandbox::User=root "$@"
}
fetched=0
fetch() {  # fetch PACKAGE VERSION: the .dsc and its tarballs into src/
  if [ "$fetched" = 0 ]; then
    mkdir -p "$deps/src/apt/lists/partial"
    local system=/etc/apt/sources.list.d/debian.sources
    [ -f "$system" ] || { echo "web_deps: $system not found (a Debian 12 system is expected)" >&2; exit 1; }
    awk 'NF==0{exit} {print}' "$system" | sed 's/^Types: deb$/Types: deb-src/' > "$deps/src/apt/debian-src.sources"
    apt_src update -qq
    fetched=1
  fi
  (cd "$deps/src" && apt_src source --download-only "$1=$2" > "$deps/src/fetch.log" 2>&1) || {
    grep -E '^(E|W):' "$deps/src/fetch.log" >&2
    return 1
  }
}

# unpack PACKAGE VERSION: Debian's source tree (its patches applied) in DEPS/PACKAGE-VERSION.
unpack() {
  local dsc dir="$deps/$1-$2"
  dsc="$deps/src/${1}_${2#*:}.dsc"
  # (called in a test, where set -e does not hold: every step says when it failed)
  [ -f "$dsc" ] && dpkg-source --no-check -x "$dsc" "$dir.new" > /dev/null 2>&1 || {
    rm -rf "$dir.new"
    fetch "$1" "$2" >&2 || return 1
    dpkg-source --no-check -x "$dsc" "$dir.new" > /dev/null || return 1
  }
  rm -rf "$dir" && mv "$dir.new" "$dir" && echo "$dir"
}

release=(-DCMAKE_BUILD_TYPE=Release "-DCMAKE_C_FLAGS_RELEASE=-O2 -DNDEBUG" "-DCMAKE_CXX_FLAGS_RELEASE=-O2 -DNDEBUG"
         -DCMAKE_INSTALL_PREFIX="$prefix" -DBUILD_SHARED_LIBS=OFF -G Ninja)

build_libsdl2() {
  emcmake cmake -S "$1" -B "$1/b" "${release[@]}" -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF > "$1/configure.log"
  cmake --build "$1/b" -j "$jobs" > "$1/build.log"
  cmake --install "$1/b" > /dev/null
}

build_bullet() {
  emcmake cmake -S "$1" -B "$1/b" "${release[@]}" -DBUILD_CPU_DEMOS=OFF -DBUILD_OPENGL3_DEMOS=OFF \
    -DBUILD_BULLET2_DEMOS=OFF -DBUILD_EXTRAS=OFF -DBUILD_UNIT_TESTS=OFF -DBUILD_PYBULLET=OFF \
    -DUSE_GRAPHICAL_BENCHMARK=OFF -DINSTALL_LIBS=OFF > "$1/configure.log"
  cmake --build "$1/b" -j "$jobs" --target BulletDynamics BulletCollision LinearMath > "$1/build.log"
  find "$1/b" -name 'lib*.a' -exec cp {} "$prefix/lib/" \;
  mkdir -p "$prefix/include/bullet"
  (cd "$1/src" && find . -name '*.h' -exec cp --parents {} "$prefix/include/bullet/" \;)
}

build_sqlite3() {
  # The amalgamation is made with the host's tools (tclsh), then compiled to WebAssembly. The
  # browser build is single threaded and loads no extensions; its files have no shared memory
  # for a write-ahead log, so the store keeps a rollback journal there.
  (cd "$1" && ./configure > configure.log && make sqlite3.c > build.log)
  emcc -O2 -DNDEBUG -DSQLITE_THREADSAFE=0 -DSQLITE_OMIT_LOAD_EXTENSION -DSQLITE_OMIT_WAL -DSQLITE_DEFAULT_MEMSTATUS=0 \
    -c "$1/sqlite3.c" -o "$1/sqlite3.o"
  emar rcs "$prefix/lib/libsqlite3.a" "$1/sqlite3.o"
  cp "$1/sqlite3.h" "$1/sqlite3ext.h" "$prefix/include/"
}

build_recastnavigation() {
  emcmake cmake -S "$1" -B "$1/b" "${release[@]}" -DRECASTNAVIGATION_DEMO=OFF -DRECASTNAVIGATION_TESTS=OFF \
    -DRECASTNAVIGATION_EXAMPLES=OFF -DRECASTNAVIGATION_STATIC=ON > "$1/configure.log"
  cmake --build "$1/b" -j "$jobs" > "$1/build.log"
  cmake --install "$1/b" > /dev/null
}

# Header-only libraries come straight from their Debian packages; only their own folders are
# linked in, never the system's include folder with the host's C library.
for h in nlohmann glm; do
  [ -d "/usr/include/$h" ] || { echo "web_deps: /usr/include/$h missing (make deps installs it)" >&2; exit 1; }
  ln -sfn "/usr/include/$h" "$prefix/include/$h"
done

# A library the game does not link yet (Recast/Detour before the navigation mesh) only costs a
# warning when its source package cannot be fetched.
here="$(cd "$(dirname "$0")/.." && pwd)"
recast_needed() { grep -qiE 'recast|detour' "$here"/CMakeLists.txt "$here"/*/CMakeLists.txt 2>/dev/null; }

# Debian builds it without git, whose tag would name the version: the project() one stands in.
build_benchmark() {
  emcmake cmake -S "$1" -B "$1/b" "${release[@]}" -DBENCHMARK_ENABLE_TESTING=OFF -DBENCHMARK_ENABLE_GTEST_TESTS=OFF \
    -DBENCHMARK_ENABLE_WERROR=OFF -DBENCHMARK_ENABLE_LTO=OFF -DGIT_VERSION=0.0.0 > "$1/configure.log"
  cmake --build "$1/b" -j "$jobs" > "$1/build.log"
  cmake --install "$1/b" > /dev/null
}

# A library is built again when its version or its recipe (the build flags and functions above)
# changes; comments elsewhere in this script do not count.
recipe="$(awk '/^release=\(/,/^# A library is built again/' "$0" | sha256sum | cut -c1-12)"
for entry in "${libs[@]}"; do
  pkg="${entry%%:*}" dev="${entry#*:}"
  ver="$(version_of "$dev")"
  stamp="$prefix/.$pkg-${ver#*:}-$recipe.built"
  [ -f "$stamp" ] && continue
  echo "web_deps: building $pkg $ver for WebAssembly"
  start=$SECONDS
  if ! dir="$(unpack "$pkg" "$ver")"; then
    if [ "$pkg" = recastnavigation ] && ! recast_needed; then
      echo "web_deps: warning: Debian's source package $pkg $ver could not be fetched; the game does not link it yet, so the build goes on without it" >&2
      continue
    fi
    # Exit 3: this machine's package mirror lacks a source the game needs (.ci/run tells it apart).
    echo "web_deps: Debian's source package $pkg $ver could not be fetched; the browser build cannot be linked without it" >&2
    exit 3
  fi
  "build_${pkg//-/_}" "$dir"
  touch "$stamp"
  echo "web_deps: $pkg done in $((SECONDS - start)) s"
done
