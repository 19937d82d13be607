# Entry points: `make run` and `make test` install what is missing, build and
# run; `make bench` runs the benchmarks on generated corpora; `make package`
# builds the Debian package (build/release/korvane_VERSION_ARCH.deb).
CMAKE_GEN  := -G Ninja
RELEASE    := build/release
TESTBUILD  := build/test
JOBS       ?= $(shell nproc)

.PHONY: deps release test run bench clean fuzz package

deps:
	bash scripts/install-deps.sh

release: deps
	cmake -S . -B $(RELEASE) $(CMAKE_GEN) -DCMAKE_BUILD_TYPE=Release -DKORVANE_TESTS=OFF -DKORVANE_BENCH=ON
	cmake --build $(RELEASE) -j $(JOBS)

run: release
	$(RELEASE)/korvane samples/*.txt

test: deps
	cmake -S . -B $(TESTBUILD) $(CMAKE_GEN) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DKORVANE_SANITIZE=ON
	cmake --build $(TESTBUILD) -j $(JOBS)
	cd $(TESTBUILD) && ctest --output-on-failure -j $(JOBS)

bench: release
	bash bench/run.sh $(RELEASE)

package: release
	cmake --build $(RELEASE) --target package

# `make fuzz FUZZ_SECONDS=60`: builds the libFuzzer targets with clang and
# runs each in turn (niced, in one process) for FUZZ_SECONDS on a copy of its
# committed seeds (fuzz/corpus/NAME); FUZZ_TARGETS="url_fuzz ..." runs only
# those. A crash or hang leaves its input in build/fuzz/findings/ and the
# log of each run is build/fuzz/logs/NAME.log; the remaining targets still
# run, and the command fails at the end when any target found something.
FUZZBUILD    := build/fuzz
FUZZ_SECONDS ?= 60
FUZZ_TARGETS ?= $(notdir $(basename $(wildcard fuzz/*_fuzz.cpp)))
fuzz:
	CC=clang CXX=clang++ cmake -S . -B $(FUZZBUILD) $(CMAKE_GEN) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DKORVANE_FUZZ=ON -DKORVANE_GUI=OFF -DKORVANE_TESTS=OFF
	cmake --build $(FUZZBUILD) -j $(JOBS) --target $(FUZZ_TARGETS)
	mkdir -p $(FUZZBUILD)/findings $(FUZZBUILD)/logs
	failed=""; \
	for name in $(FUZZ_TARGETS); do \
	  work=$(FUZZBUILD)/corpus/$$name; mkdir -p $$work; \
	  if [ -d fuzz/corpus/$$name ]; then cp -n fuzz/corpus/$$name/* $$work/; fi; \
	  echo "fuzzing $$name for $(FUZZ_SECONDS) s"; \
	  nice -n 10 $(FUZZBUILD)/fuzz/$$name -max_total_time=$(FUZZ_SECONDS) -timeout=10 \
	    -rss_limit_mb=2048 -print_final_stats=1 -artifact_prefix=$(FUZZBUILD)/findings/$$name- \
	    $$work > $(FUZZBUILD)/logs/$$name.log 2>&1 || failed="$$failed $$name"; \
	  grep -E '^#[0-9]+[[:space:]]+DONE|^stat::number_of_executed_units' $(FUZZBUILD)/logs/$$name.log | tail -2; \
	done; \
	if [ -n "$$failed" ]; then echo "findings in:$$failed (see $(FUZZBUILD)/findings)"; exit 1; fi

clean:
	rm -rf build
