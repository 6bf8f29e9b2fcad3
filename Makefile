# Convenience wrapper around CMake. `make demo` converts the user manual and the example;
# `make check` builds and runs every test; `make bench` times a release build.
BUILD ?= build
CMAKE_FLAGS ?=
JOBS ?= $(shell nproc 2>/dev/null || echo 2)
BENCH_BUILD ?= build-release
SIZES ?= 1 5 20 100
RUNS ?= 5

.PHONY: all demo check sanitize fuzz release bench clean

all: $(BUILD)/build.ninja
	cmake --build $(BUILD) -j $(JOBS)

$(BUILD)/build.ninja:
	@command -v cmake >/dev/null || { echo "cmake is needed: apt-get install cmake"; exit 1; }
	@command -v ninja >/dev/null || { echo "ninja is needed: apt-get install ninja-build"; exit 1; }
	cmake -S . -B $(BUILD) -G Ninja $(CMAKE_FLAGS)

# The user manual goes all the way to the help compiler's input: RTF, help
# project and contents file; it must convert with no message at all.
demo: all
	cd doc && ../$(BUILD)/topicsmith --hpj --contents --browse topicsmith.scv 2>demo.err; \
	  status=$$?; cat demo.err; test $$status -eq 0 && test ! -s demo.err; ok=$$?; rm -f demo.err; exit $$ok
	@echo "Wrote doc/topicsmith.rtf, doc/topicsmith.hpj and doc/topicsmith.cnt"
	cd examples && ../$(BUILD)/topicsmith manual.scv && echo "Wrote examples/manual.rtf"

check: all
	ctest --test-dir $(BUILD) --output-on-failure -j $(JOBS)

sanitize:
	$(MAKE) check BUILD=build-sanitize CMAKE_FLAGS="-DTOPICSMITH_SANITIZE=ON -DCMAKE_BUILD_TYPE=Debug"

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
	rm -rf build build-sanitize build-fuzz $(BENCH_BUILD)
