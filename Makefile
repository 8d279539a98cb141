# Gimbly 3D. `make run` sets up, builds and starts the program; `make test`
# sets up, builds and runs every test. `make` alone builds build/dist/.
BUILD      ?= build
ASAN_BUILD ?= build-asan
JOBS       ?= $(shell nproc 2>/dev/null || echo 2)
PACKAGES   := cmake g++ make pkg-config liballegro4-dev liballeggl4-dev libenet-dev \
              libgl1-mesa-dev libglu1-mesa-dev libpng-dev libloadpng4-dev libjpgalleg4-dev \
              libgtest-dev libbenchmark-dev xvfb xauth xdotool x11-utils imagemagick clang \
              libclang-rt-14-dev libtinygltf-dev nlohmann-json3-dev assimp-utils python3
XVFB       := xvfb-run -a -s "-screen 0 1024x768x24"

.PHONY: all setup configure build run test bench content sanitize-test fuzz clean

all: build

setup:
	@missing=""; for p in $(PACKAGES); do \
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

$(BUILD)/CMakeCache.txt: | setup
	cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null

configure: setup $(BUILD)/CMakeCache.txt

build: configure
	cmake --build $(BUILD) -j $(JOBS)

run: build
	cd $(BUILD)/dist && ./gimbly3d

test: build
	$(XVFB) ctest --test-dir $(BUILD) -j $(JOBS) --output-on-failure --timeout 300

bench: build
	@for b in $(BUILD)/bench/*_bench; do echo "== $$b"; $(XVFB) $$b || exit 1; done

content: build
	$(XVFB) bash tools/content/regenerate.sh $(BUILD)

sanitize-test: setup
	cmake -S . -B $(ASAN_BUILD) -DCMAKE_BUILD_TYPE=Debug -DGIMBLY_SANITIZE=ON -DGIMBLY_BENCH=OFF >/dev/null
	cmake --build $(ASAN_BUILD) -j $(JOBS)
	ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 LSAN_OPTIONS=suppressions=$(CURDIR)/.ci/lsan.supp \
	UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
	$(XVFB) ctest --test-dir $(ASAN_BUILD) -j $(JOBS) --output-on-failure --timeout 600

fuzz: setup
	CC=clang CXX=clang++ cmake -S . -B build-fuzz -DGIMBLY_FUZZ=ON -DGIMBLY_TESTS=OFF -DGIMBLY_BENCH=OFF >/dev/null
	cmake --build build-fuzz -j $(JOBS) --target fuzzers
	bash tools/fuzz/run_all.sh build-fuzz $(FUZZ_SECONDS)

clean:
	rm -rf $(BUILD) $(ASAN_BUILD) build-fuzz
