# qvcore: `make demo` builds the DLL and the host and runs it; `make test` runs every test.
# Both first check (and, as root, install) the Debian packages they need.

.PHONY: all demo test deps native asan windows test-native test-asan test-windows clean

all: native

deps:
	@tools/deps.sh

native: deps
	@cmake --preset native >/dev/null
	@cmake --build --preset native

asan: deps
	@cmake --preset asan >/dev/null
	@cmake --build --preset asan

windows: deps
	@cmake --preset windows >/dev/null
	@cmake --build --preset windows

test-native: native
	@ctest --preset native

test-asan: asan
	@ctest --preset asan

test-windows: windows
	@tools/wine-session build/windows ctest --preset windows

test: test-native test-asan test-windows

# INTERACTIVE=1 with a display waits for the user's press instead of pressing itself.
demo: windows
	@INTERACTIVE=$(INTERACTIVE) tools/demo

clean:
	rm -rf build out
