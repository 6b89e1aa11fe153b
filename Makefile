JOBS ?= $(shell nproc)
SOURCES = $(shell git ls-files --cached --others --exclude-standard '*.h' '*.cpp')
CTEST = ctest --output-on-failure --no-tests=error --parallel $(JOBS)

.PHONY: all packages example test sanitize threads bench fuzz format check-format clean

all: packages
	@test -f build/build.ninja || cmake --preset release
	cmake --build build --parallel $(JOBS)

packages:
	@scripts/install-packages

# The first thing to try: the example bracket filled with a gyroid lattice, as a mesh to print.
EXAMPLE = build/bin/volfield open Examples/bracket.step lattice --cell gyroid --size 6 --density 0.35 \
	save build/example/bracket.png mesh save build/example/bracket.3mf

example: all
	@mkdir -p build/example
	@echo '$(EXAMPLE)'
	@$(EXAMPLE)
	@echo 'The lattice is in build/example/bracket.3mf, and its picture in build/example/bracket.png.'

test: all
	$(CTEST) --test-dir build

# Mesa's llvmpipe keeps a few hundred bytes from the code that it compiles at run time, in frames without a module name
# that no suppression can name, and its softpipe draws these pictures wrongly. So the tests that draw run without leak
# checks, and every other test with them.
DRAWING_TESTS = (^|/)(Viewport|VolumeShaderText|ModelPictures|VolumeAndMesh)\.|^Program\.SavesAPicture
sanitize: packages
	cmake --preset sanitize
	cmake --build build-sanitize --parallel $(JOBS)
	LSAN_OPTIONS=suppressions=$(CURDIR)/cmake/LeakSuppressions.txt $(CTEST) --test-dir build-sanitize \
		--exclude-regex '$(DRAWING_TESTS)'
	ASAN_OPTIONS=detect_leaks=0 $(CTEST) --test-dir build-sanitize --tests-regex '$(DRAWING_TESTS)'

# Work shared between threads under ThreadSanitizer, on a oneTBB built for it: the tests of references that threads
# query at once, and small conversions of models to meshes (scripts/check-threads).
threads: packages
	cmake --preset thread
	JOBS=$(JOBS) scripts/thread-sanitized-tbb build-thread/tbb
	cmake --build build-thread --parallel $(JOBS) --target OruInteropTests volfield
	scripts/check-threads build-thread

# Each fuzz target for FUZZ_SECONDS, from the inputs it kept before; what it finds stays in build-fuzz/crashes.
FUZZ_SECONDS ?= 60
fuzz: packages
	cmake --preset fuzz
	cmake --build build-fuzz --parallel $(JOBS) --target fuzzers
	@mkdir -p build-fuzz/crashes
	@for fuzzer in build-fuzz/fuzz/*; do \
		name=$$(basename $$fuzzer); mkdir -p build-fuzz/corpus/$$name; \
		echo "$$name, $(FUZZ_SECONDS) s"; \
		$$fuzzer -max_total_time=$(FUZZ_SECONDS) -print_final_stats=1 -artifact_prefix=build-fuzz/crashes/$$name- \
			build-fuzz/corpus/$$name Fuzz/Seeds/$$name || exit; \
	done

bench: all
	cmake --build build --parallel $(JOBS) --target benchmarks
	@for benchmark in build/benchmarks/*; do $$benchmark || exit; done

format: packages
	@clang-format -i $(SOURCES)

check-format: packages
	@clang-format --dry-run --Werror $(SOURCES)

clean:
	rm -rf build build-*
