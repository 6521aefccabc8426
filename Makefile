# The two everyday commands: `make run` and `make test`. Everything else is CMake.
BUILD ?= build
BUILD_TYPE ?= RelWithDebInfo
JOBS ?= $(shell nproc)
CMAKE_FLAGS ?=
# Warnings stop the build in CI and for developers (WERROR=ON, also read by the scripts), not a
# user's build with a compiler newer than the project has met.
WERROR ?= OFF
export WERROR

.PHONY: all setup configure build run test bench package package-check hardening cross-test windows windows-test web web-test web-bench clean

all: build

setup:
	@scripts/setup.sh

configure: setup
	cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=$(BUILD_TYPE) -DBRIMLO_WERROR=$(WERROR) \
	  -DBRIMLO_BUILD_TESTS=ON -DBRIMLO_BUILD_BENCHMARKS=ON $(CMAKE_FLAGS)

build: configure
	cmake --build $(BUILD) -j $(JOBS)

# Only what the window needs: its packages, then the window alone (no tests, benchmarks or tools).
run:
	@scripts/setup.sh run
	cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=$(BUILD_TYPE) -DBRIMLO_WERROR=$(WERROR) \
	  -DBRIMLO_BUILD_TESTS=OFF -DBRIMLO_BUILD_BENCHMARKS=OFF $(CMAKE_FLAGS)
	cmake --build $(BUILD) -j $(JOBS) --target brimlo-rate-calculator
	$(BUILD)/ui/brimlo-rate-calculator

test: build
	scripts/with-xvfb.sh ctest --test-dir $(BUILD) --output-on-failure -j $(JOBS)

bench: build
	scripts/with-xvfb.sh scripts/run-benchmarks.sh $(BUILD)

PKG_BUILD ?= build-pkg
package: setup
	JOBS=$(JOBS) scripts/build-package.sh $(PKG_BUILD) $(CMAKE_FLAGS)

package-check: setup
	JOBS=$(JOBS) scripts/check-package.sh $(PKG_BUILD)

hardening:
	scripts/hardening.sh

# Every Debian release architecture: cross builds without the toolkit, their tests under
# qemu-user, and the texts compared with this machine's. Installs what it needs.
cross-test:
	JOBS=$(JOBS) scripts/cross-test.sh

# The Windows programs and packages, cross-compiled with MinGW-w64 into build-windows/dist;
# windows-test runs their tests under Wine on a private Xvfb. Both install what they need.
windows:
	JOBS=$(JOBS) scripts/windows.sh build

windows-test:
	JOBS=$(JOBS) scripts/windows.sh test

# The web page: calc compiled to WebAssembly, in $(WEB_BUILD)/site, a static folder to serve as it is.
# web-test drives Debian's chromium and firefox-esr over it; web-bench measures its size and speed.
WEB_BUILD ?= build-web
web:
	JOBS=$(JOBS) scripts/build-web.sh $(WEB_BUILD)

web-test:
	JOBS=$(JOBS) scripts/web-test.sh $(WEB_BUILD)

web-bench:
	JOBS=$(JOBS) scripts/web-bench.sh $(WEB_BUILD)

clean:
	rm -rf $(BUILD) build-cross build-windows $(WEB_BUILD)
