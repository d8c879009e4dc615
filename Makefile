# The two commands a player or developer needs: `make run` and `make test`.
# Both install what is missing first (Debian packages, npm packages); `make build` builds only.
.PHONY: all deps build run test test-unit fuzz bench clean

JOBS ?= $(shell nproc)

all: build

deps:
	@scripts/install-deps.sh
	@scripts/install-ui-deps.sh

build: deps
	@cmake --preset release >/dev/null
	@cmake --build --preset release -j $(JOBS)

run: build
	./build/tovrin

test: deps
	@cmake --preset debug >/dev/null
	@cmake --build --preset debug -j $(JOBS)
	@ctest --preset debug -j $(JOBS)
	@scripts/test-ui.sh

# Runs the libFuzzer targets for FUZZ_SECONDS each (clang's -fsanitize=fuzzer).
FUZZ_SECONDS ?= 60
fuzz: deps
	@cmake --preset fuzz >/dev/null
	@cmake --build --preset fuzz -j $(JOBS) --target fuzzers
	@scripts/run-fuzzers.sh $(FUZZ_SECONDS)

bench: build
	@scripts/run-benchmarks.sh

clean:
	rm -rf build
