# The two commands a player or developer needs: `make run` and `make test`.
# Both install what is missing first (Debian packages, npm packages); `make build` builds only.
.PHONY: all deps ui build run test test-unit fuzz bench clean

JOBS ?= $(shell nproc)

all: build

deps:
	@scripts/install-deps.sh
	@scripts/install-ui-deps.sh

# The page's build output is embedded into the executables, so it is built first.
ui: deps
	@[ ! -f ui/package.json ] || (cd ui && npm run --silent build >/dev/null)

build: deps ui
	@cmake --preset release >/dev/null
	@cmake --build --preset release -j $(JOBS)

run: build
	./build/tovrin

test: deps ui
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
