# Grimshot: the two commands of the README, and a few more.
BUILD ?= build
JOBS ?= $(shell nproc)
CMAKE_FLAGS ?=

.PHONY: deps configure build play test bench clean test-sanitize fuzz soak screenshots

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

clean:
	rm -rf $(BUILD) build-release
