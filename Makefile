# Entry points. `make run` and `make test` do all the set-up on a fresh Debian machine.
# One job a core, but no more than one for every 2 GB of free memory: linking the sanitizer build's
# test programs in parallel takes that much each.
JOBS ?= $(shell n=$$(nproc); m=$$(awk '/MemAvailable/ {print int($$2 / 2097152)}' /proc/meminfo); \
          [ "$$m" -lt 1 ] && m=1; [ "$$m" -lt "$$n" ] && n=$$m; echo $$n)
BUILD ?= build
ASAN_BUILD ?= build-asan
CLANG_BUILD ?= build-clang
FUZZ_SECONDS ?= 60
RUN_ARGS ?=

.PHONY: deps configure build run test asan-build test-asan test-clang fuzz bench clean

deps:
	./scripts/install-deps.sh

configure: deps
	cmake --preset default

build: configure
	cmake --build --preset default -j $(JOBS)

run: build
	./$(BUILD)/apps/arena/arena $(RUN_ARGS)

test: build
	ctest --preset default -j $(JOBS)

# The suite built by clang with AddressSanitizer and UBSan and warnings as errors: one build serves
# the sanitizer run, clang's warnings and the fuzz targets (`make fuzz` reuses it).
asan-build: deps
	cmake --preset asan
	cmake --build --preset asan -j $(JOBS)

test-asan: asan-build
	ctest --preset asan -j $(JOBS)

# The same suite built by clang with optimisation (CI's clang build is the sanitizer one above).
test-clang: deps
	cmake --preset clang
	cmake --build --preset clang -j $(JOBS)
	ctest --preset clang -j $(JOBS)

# Every libFuzzer target of the sanitizer build for FUZZ_SECONDS each; fails on any finding.
fuzz: asan-build
	./scripts/fuzz.sh $(ASAN_BUILD) $(FUZZ_SECONDS)

bench: build
	@for b in $(BUILD)/bench/bench_*; do [ -x "$$b" ] && "$$b"; done

clean:
	rm -rf $(BUILD) $(ASAN_BUILD) $(CLANG_BUILD)
