# Convenience wrapper around CMake. `make demo` converts the user manual and the example;
# `make check` builds and runs the quick tests; `make check-slow` runs the timing suites;
# `make bench` times a release build.
BUILD ?= build
CMAKE_FLAGS ?=
JOBS ?= $(shell nproc 2>/dev/null || echo 2)
BENCH_BUILD ?= build-release
SLOW_BUILD ?= build-slow
SANITIZE_BUILD ?= build-sanitize
SANITIZE_FLAGS = -DTOPICSMITH_SANITIZE=ON -DCMAKE_BUILD_TYPE=Debug
SIZES ?= 1 5 20 100
RUNS ?= 5

.PHONY: all converter demo check check-slow sanitize fuzz release bench clean

all: $(BUILD)/build.ninja
	cmake --build $(BUILD) -j $(JOBS)

converter: $(BUILD)/build.ninja
	cmake --build $(BUILD) -j $(JOBS) --target topicsmith

$(BUILD)/build.ninja:
	@command -v cmake >/dev/null || { echo "cmake is needed: apt-get install cmake"; exit 1; }
	@command -v ninja >/dev/null || { echo "ninja is needed: apt-get install ninja-build"; exit 1; }
	cmake -S . -B $(BUILD) -G Ninja $(CMAKE_FLAGS)

# The user manual goes all the way to the help compiler's input: RTF, help
# project and contents file; it must convert with no message at all.
demo: converter
	cd doc && ../$(BUILD)/topicsmith --hpj --contents --browse topicsmith.scv 2>demo.err; \
	  status=$$?; cat demo.err; test $$status -eq 0 && test ! -s demo.err; ok=$$?; rm -f demo.err; exit $$ok
	@echo "Wrote doc/topicsmith.rtf, doc/topicsmith.hpj and doc/topicsmith.cnt"
	cd examples && ../$(BUILD)/topicsmith manual.scv && echo "Wrote examples/manual.rtf"

# The quick tests: everything but the timing suites (label "slow").
check: all
	ctest --test-dir $(BUILD) --output-on-failure -j $(JOBS) -LE slow

# The timing suites (LinearTime*): one at a time in a Release build, where time says something
# about the code, then once at size n in the sanitizer build, for correctness alone.
check-slow:
	$(MAKE) all BUILD=$(SLOW_BUILD) CMAKE_FLAGS="-DCMAKE_BUILD_TYPE=Release $(CMAKE_FLAGS)"
	ctest --test-dir $(SLOW_BUILD) --output-on-failure -L slow
	$(MAKE) all BUILD=$(SANITIZE_BUILD) CMAKE_FLAGS="$(SANITIZE_FLAGS) $(CMAKE_FLAGS)"
	ctest --test-dir $(SANITIZE_BUILD) --output-on-failure -j $(JOBS) -L slow

sanitize:
	$(MAKE) check BUILD=$(SANITIZE_BUILD) CMAKE_FLAGS="$(SANITIZE_FLAGS) $(CMAKE_FLAGS)"

fuzz:
	CXX=clang++ cmake -S . -B build-fuzz -G Ninja -DTOPICSMITH_FUZZ=ON -DTOPICSMITH_SANITIZE=ON -DTOPICSMITH_TESTS=OFF
	cmake --build build-fuzz -j $(JOBS) --target topicsmith_fuzz

# The release binary, profile-guided with GCC: a counting build converts the project's own
# documents (bench/train.sh), then the converter is rebuilt from those counts. With another
# compiler, or PROFILE=no, it is a plain optimised build.
PROFILE ?= $(shell $${CXX:-c++} --version 2>/dev/null | grep -q 'Free Software Foundation' && echo yes || echo no)
release:
ifeq ($(PROFILE),yes)
	cmake -S . -B $(BENCH_BUILD) -G Ninja -DCMAKE_BUILD_TYPE=Release -DTOPICSMITH_TESTS=OFF \
	  -DTOPICSMITH_PROFILE=generate $(CMAKE_FLAGS)
	find $(BENCH_BUILD) -name '*.gcda' -delete
	cmake --build $(BENCH_BUILD) -j $(JOBS) --target topicsmith
	bash bench/train.sh $(BENCH_BUILD)/topicsmith
	cmake -S . -B $(BENCH_BUILD) -DTOPICSMITH_PROFILE=use
	cmake --build $(BENCH_BUILD) -j $(JOBS) --target topicsmith
else
	cmake -S . -B $(BENCH_BUILD) -G Ninja -DCMAKE_BUILD_TYPE=Release -DTOPICSMITH_TESTS=OFF \
	  -DTOPICSMITH_PROFILE= $(CMAKE_FLAGS)
	cmake --build $(BENCH_BUILD) -j $(JOBS) --target topicsmith
endif
	@echo "Built $(BENCH_BUILD)/topicsmith"

# Times the release build on generated manuals against the copy floor (bench/run.py);
# a quick run: make bench SIZES="1 5" RUNS=3
bench: release
	@command -v python3 >/dev/null || { echo "python3 is needed: apt-get install python3"; exit 1; }
	SIZES="$(SIZES)" RUNS="$(RUNS)" cmake --build $(BENCH_BUILD) -j $(JOBS) --target bench

clean:
	rm -rf build $(SANITIZE_BUILD) $(SLOW_BUILD) build-fuzz $(BENCH_BUILD)
