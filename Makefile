# Grimshot: the two commands of the README, and a few more.
BUILD ?= build
JOBS ?= $(shell nproc)
CMAKE_FLAGS ?=

.PHONY: deps configure build play test bench clean test-sanitize fuzz soak screenshots web web-serve test-web bench-web

deps:
	@./scripts/deps.sh

$(BUILD)/build.ninja: | deps
	cmake -S . -B $(BUILD) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo $(CMAKE_FLAGS)

configure: deps $(BUILD)/build.ninja

build: configure
	cmake --build $(BUILD) -j $(JOBS)

play: build
	./scripts/play.sh $(BUILD)

test: build
	./scripts/test.sh $(BUILD) $(JOBS)

bench: deps
	cmake -S . -B build-release -G Ninja -DCMAKE_BUILD_TYPE=Release
	cmake --build build-release -j $(JOBS) --target benchmarks
	./scripts/bench.sh build-release

# The whole suite under AddressSanitizer (with leaks) and UndefinedBehaviorSanitizer.
test-sanitize: deps
	./scripts/sanitize.sh build-sanitize $(JOBS)

# Every fuzz target for FUZZ_SECONDS each (clang and libFuzzer), into build-fuzz.
FUZZ_SECONDS ?= 60
fuzz: deps
	./scripts/fuzz.sh $(FUZZ_SECONDS) build-fuzz

# Two hours of game time (SOAK_SECONDS) headless under the sanitizers, watching memory.
SOAK_SECONDS ?= 7200
soak: deps
	JOBS=$(JOBS) ./scripts/soak.sh $(SOAK_SECONDS) build-sanitize

# The main menu, a few levels of each campaign and the kill camera, as PNGs in build/screenshots.
screenshots: build
	./scripts/screenshots.sh $(BUILD)

# The browser build into build-web/: the libraries built to WebAssembly once (build-web/deps),
# then the game and its page (index.html, .wasm, packed assets, manifest, icons, service worker).
WEB ?= build-web
web:
	./scripts/web.sh $(JOBS) $(WEB)

# Serves build-web/ on 127.0.0.1:8080; WEB_BIND=0.0.0.0 lets a phone on the same network in.
WEB_BIND ?= 127.0.0.1
WEB_PORT ?= 8080
web-serve:
	./scripts/web_serve.py $(WEB) --bind $(WEB_BIND) --port $(WEB_PORT)

# The headless level benchmark in WebAssembly under node against the native build, as ratios.
bench-web: deps
	./scripts/web_bench.sh $(JOBS)

# The page played in headless chromium by touch; screenshots in build-web/screenshots/.
test-web: web
	./scripts/test_web.sh $(WEB)

clean:
	rm -rf $(BUILD) build-release $(WEB)
