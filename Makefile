# Gimbly 3D. `make run` installs what the program needs, builds it and starts
# it; `make test`, `make bench` and `make fuzz` add what they need on top.
# `make` alone builds build/dist/ (and whatever else the build is set up for).
BUILD      ?= build
ASAN_BUILD ?= build-asan
JOBS       ?= $(shell nproc 2>/dev/null || echo 2)
PREFIX     ?= /usr/local
DESTDIR    ?=
XVFB       := xvfb-run -a -s "-screen 0 1024x768x24"

# Debian 12 packages, by what needs them.
RUN_PACKAGES   := cmake g++ make pkg-config liballegro4-dev liballeggl4-dev libenet-dev \
                  libgl1-mesa-dev libglu1-mesa-dev libpng-dev libjpeg-dev libx11-dev \
                  libtinygltf-dev nlohmann-json3-dev
DISPLAY_PACKAGES := xvfb xauth xdotool x11-utils imagemagick
# Node.js builds that bring their own npm (NodeSource's nodejs) conflict with Debian's npm.
NPM_PACKAGE    := $(if $(shell command -v npm 2>/dev/null),,npm)
# CPack's Debian generator finds the programs to hand dpkg-shlibdeps with `file`.
DEB_PACKAGES   := $(RUN_PACKAGES) dpkg-dev file
# The tests run make install and make deb too, and check exports with a validator from npm.
TEST_PACKAGES  := $(DEB_PACKAGES) $(DISPLAY_PACKAGES) libgtest-dev desktop-file-utils appstream \
                  man-db assimp-utils python3 nodejs $(NPM_PACKAGE)
BENCH_PACKAGES := $(RUN_PACKAGES) xvfb xauth libbenchmark-dev libgtest-dev
FUZZ_PACKAGES  := $(RUN_PACKAGES) clang libclang-rt-14-dev
SHOT_PACKAGES  := $(RUN_PACKAGES) $(DISPLAY_PACKAGES)

# $(call need,PACKAGES): installs the missing ones with apt-get as root;
# otherwise prints the line to run and stops.
define need
	@missing=""; for p in $(sort $(1)); do \
	  dpkg-query -W -f='$${Status}' $$p 2>/dev/null | grep -q "install ok installed" || missing="$$missing $$p"; \
	done; \
	if [ -n "$$missing" ]; then \
	  if [ "$$(id -u)" = 0 ]; then \
	    echo "Installing:$$missing"; \
	    apt-get update -qq && DEBIAN_FRONTEND=noninteractive apt-get install -y -qq $$missing >/dev/null || exit 1; \
	  else \
	    echo "Some packages are missing. Install them with:"; \
	    echo "  sudo apt-get install -y$$missing"; \
	    exit 1; \
	  fi; \
	fi
endef

# $(call enable,OPTION): turns a GIMBLY_ option on in an existing build.
define enable
	@grep -q '^$(1):BOOL=ON' $(BUILD)/CMakeCache.txt || cmake -S . -B $(BUILD) -D$(1)=ON >/dev/null
endef

.PHONY: all setup setup-test setup-bench setup-fuzz setup-deb setup-display configure dist build run test \
        bench content sanitize-test fuzz install deb screenshots clean

all: build

setup:
	$(call need,$(RUN_PACKAGES))
setup-test:
	$(call need,$(TEST_PACKAGES))
setup-bench:
	$(call need,$(BENCH_PACKAGES))
setup-fuzz:
	$(call need,$(FUZZ_PACKAGES))
setup-deb:
	$(call need,$(DEB_PACKAGES))
setup-display:
	$(call need,$(SHOT_PACKAGES))

# A first configure leaves the tests and benchmarks out; make test and make
# bench switch them on.
$(BUILD)/CMakeCache.txt: | setup
	cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DGIMBLY_TESTS=OFF -DGIMBLY_BENCH=OFF >/dev/null

configure: setup $(BUILD)/CMakeCache.txt

# Only the runnable tree: the program, its two tools, datafiles and content.
dist: configure
	cmake --build $(BUILD) -j $(JOBS) --target dist

build: configure
	cmake --build $(BUILD) -j $(JOBS)

run: dist
	$(BUILD)/dist/gimbly3d

test: setup-test configure
	$(call enable,GIMBLY_TESTS)
	cmake --build $(BUILD) -j $(JOBS)
	$(XVFB) ctest --test-dir $(BUILD) -j $(JOBS) --output-on-failure --timeout 300

bench: setup-bench configure
	$(call enable,GIMBLY_BENCH)
	cmake --build $(BUILD) -j $(JOBS)
	@for b in $(BUILD)/bench/*_bench; do echo "== $$b"; $(XVFB) $$b || exit 1; done

content: setup-display configure
	$(XVFB) bash tools/content/regenerate.sh $(BUILD)

sanitize-test: setup-test
	cmake -S . -B $(ASAN_BUILD) -DCMAKE_BUILD_TYPE=Debug -DGIMBLY_SANITIZE=ON -DGIMBLY_BENCH=OFF >/dev/null
	cmake --build $(ASAN_BUILD) -j $(JOBS)
	ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 LSAN_OPTIONS=suppressions=$(CURDIR)/.ci/lsan.supp \
	UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
	$(XVFB) ctest --test-dir $(ASAN_BUILD) -j $(JOBS) --output-on-failure --timeout 600

fuzz: setup-fuzz
	CC=clang CXX=clang++ cmake -S . -B build-fuzz -DGIMBLY_FUZZ=ON -DGIMBLY_TESTS=OFF -DGIMBLY_BENCH=OFF >/dev/null
	cmake --build build-fuzz -j $(JOBS) --target fuzzers
	bash tools/fuzz/run_all.sh build-fuzz $(FUZZ_SECONDS)

# The install's built-in data folder follows PREFIX; a program moved with its
# share/ folder (DESTDIR, a package) still finds its data beside it.
install: configure
	@grep -qx 'CMAKE_INSTALL_PREFIX:PATH=$(PREFIX)' $(BUILD)/CMakeCache.txt || \
	  cmake -S . -B $(BUILD) -DCMAKE_INSTALL_PREFIX=$(PREFIX) >/dev/null
	cmake --build $(BUILD) -j $(JOBS) --target installable
	DESTDIR="$(DESTDIR)" cmake --install $(BUILD)

# A Debian package of the same install under /usr, in $(BUILD)/packages/.
deb: setup-deb configure
	cmake --build $(BUILD) -j $(JOBS) --target installable
	cd $(BUILD) && cpack -G DEB

# The README's pictures, taken from the real program under Xvfb.
screenshots: setup-display dist
	bash tools/screenshots/take.sh $(BUILD)/dist docs/screenshots

clean:
	rm -rf $(BUILD) $(ASAN_BUILD) build-fuzz build-run
