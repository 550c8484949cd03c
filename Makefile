# The two set-up commands of the README, and what they are made of.
BUILD    ?= build
ASAN     ?= build-asan
FUZZ     ?= build-fuzz
FUZZ_SECONDS ?= 30
FUZZ_TARGETS ?= *_fuzz
PREFIX   ?= $(HOME)/.local
JOBS     ?= $(shell nproc)
CONFIG   ?= $(or $(ZEMTUVO_CONFIG_DIR),$(or $(XDG_CONFIG_HOME),$(HOME)/.config)/zemtuvo)
CMAKE_FLAGS ?=

# Let ccache share results between checkouts in different folders (CI uses a fresh clone).
export CCACHE_BASEDIR := $(CURDIR)
export CCACHE_NOHASHDIR := 1
export CCACHE_SLOPPINESS := pch_defines,time_macros

.PHONY: run test test-sanitize fuzz build bootstrap install clean

bootstrap:
	@scripts/bootstrap.sh

$(BUILD)/build.ninja:
	cmake -S . -B $(BUILD) -G Ninja -DCMAKE_INSTALL_PREFIX=$(PREFIX) $(CMAKE_FLAGS)

build: bootstrap $(BUILD)/build.ninja
	cmake --build $(BUILD) -j $(JOBS)

# Builds only what is installed (the programs, libraries and data, no tests), then installs.
install: bootstrap $(BUILD)/build.ninja
	cmake --build $(BUILD) -j $(JOBS) --target zem_installed
	cmake --install $(BUILD) --prefix $(PREFIX) >/dev/null

# Builds, installs under PREFIX, writes the installer's settings on first run (later
# runs only seed what is missing in the user's data folder, keeping every change)
# and starts the TV program with the virtual card.
run: install
	@"$(PREFIX)/bin/zemtuvo-setup" $$([ -f "$(CONFIG)/Zemtuvo.ini" ] && echo --data-only) >/dev/null
	@"$(PREFIX)/bin/regsvr" /s "$(PREFIX)/lib/zemtuvo/Kivline.so"
	@scripts/run-with-bus.sh "$(PREFIX)/bin/Zemtuvo"

# Builds and runs the whole test suite.
test: build
	cd $(BUILD) && ctest --output-on-failure -j $(JOBS) --timeout 300

# The same tests under the address and undefined-behaviour sanitizers.
test-sanitize: bootstrap
	@[ -f $(ASAN)/build.ninja ] || cmake -S . -B $(ASAN) -G Ninja -DZEM_SANITIZE=ON -DZEM_BENCH=OFF -DCMAKE_BUILD_TYPE=Debug $(CMAKE_FLAGS)
	cmake --build $(ASAN) -j $(JOBS)
	cd $(ASAN) && ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 ctest --output-on-failure -j $(JOBS) --timeout 600

# Builds every libFuzzer target with clang and runs each for FUZZ_SECONDS (FUZZ_TARGETS
# picks some by name pattern). A crash or a sanitizer report fails; the input that
# caused it stays in $(FUZZ)/run/artifacts/<target>/.
fuzz: bootstrap
	@[ -f $(FUZZ)/build.ninja ] || CC=clang CXX=clang++ cmake -S . -B $(FUZZ) -G Ninja -DZEM_FUZZ=ON -DZEM_BENCH=OFF $(CMAKE_FLAGS)
	cmake --build $(FUZZ) -j $(JOBS) --target $$(ninja -C $(FUZZ) -t targets all | sed -n 's/^\([a-z_]*_fuzz\):.*/\1/p' | sort -u)
	fuzz/run-targets.sh $(FUZZ_SECONDS) $(FUZZ)/run $(FUZZ)/fuzz/$(FUZZ_TARGETS)

clean:
	rm -rf $(BUILD) $(ASAN) $(FUZZ)
