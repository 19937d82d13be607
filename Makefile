# Entry points: `make run` and `make test` install what is missing, build and
# run; `make bench` runs the benchmarks on generated corpora.
CMAKE_GEN  := -G Ninja
RELEASE    := build/release
TESTBUILD  := build/test
JOBS       ?= $(shell nproc)

.PHONY: deps release test run bench clean fuzz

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

# `make fuzz FUZZ_SECONDS=60`: builds the libFuzzer targets with clang and
# runs each in turn for FUZZ_SECONDS on a copy of its committed seeds
# (fuzz/corpus/NAME); a crash leaves its input in build/fuzz/findings/.
FUZZBUILD    := build/fuzz
FUZZ_SECONDS ?= 60
fuzz:
	CC=clang CXX=clang++ cmake -S . -B $(FUZZBUILD) $(CMAKE_GEN) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DKORVANE_FUZZ=ON -DKORVANE_GUI=OFF -DKORVANE_TESTS=OFF
	cmake --build $(FUZZBUILD) -j $(JOBS)
	mkdir -p $(FUZZBUILD)/findings
	for target in $(FUZZBUILD)/fuzz/*_fuzz; do \
	  name=$$(basename $$target); work=$(FUZZBUILD)/corpus/$$name; mkdir -p $$work; \
	  if [ -d fuzz/corpus/$$name ]; then cp -n fuzz/corpus/$$name/* $$work/; fi; \
	  $$target -max_total_time=$(FUZZ_SECONDS) -timeout=10 -rss_limit_mb=2048 \
	    -artifact_prefix=$(FUZZBUILD)/findings/$$name- $$work || exit 1; \
	done

clean:
	rm -rf build
