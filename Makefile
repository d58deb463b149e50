# qvcore: `make demo` builds the DLL and the host and runs it; `make test` runs every test.
# Both first check (and, as root, install) the Debian packages they need.

.PHONY: all demo test deps native asan windows windows-msvc fuzzers fuzz test-native test-asan \
        test-windows test-windows-dpi144 test-windows-msvc test-valgrind test-fuzz bench \
        bench-smoke dist test-dist clean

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

# The Visual C++ flavour (Microsoft's C++ ABI, clang and lld-link).
windows-msvc: deps
	@cmake --preset windows-msvc >/dev/null
	@cmake --build --preset windows-msvc

test-native: native
	@ctest --preset native

test-asan: asan
	@ctest --preset asan

test-windows: windows
	@tools/wine-session build/windows ctest --preset windows

# The dialog tests once more at 144 dots per inch (150 %), in a Wine prefix of that
# resolution (build/windows/wineprefix-dpi144): the dialog's font grows with the
# resolution, the system font barely does. They check that they run at the one asked.
test-windows-dpi144: windows
	@QV_WINE_DPI=144 tools/wine-session build/windows ctest --preset windows --no-tests=error \
	    -R '^(SimpleDialogWin32|DialogTemplateWin32)\.'

# After the MinGW flavour, whose C++ names it compares with its own.
test-windows-msvc: windows-msvc
	@tools/wine-session build/windows-msvc ctest --preset windows-msvc

# The native unit tests once more, in one process under valgrind's memcheck: any error,
# and any block lost (definitely, indirectly or possibly), fails.
test-valgrind: native
	@valgrind --error-exitcode=1 --leak-check=full --show-leak-kinds=definite,indirect,possible \
	    --errors-for-leak-kinds=definite,indirect,possible --num-callers=30 \
	    build/native/bin/qvcore_unit_tests --gtest_brief=1

# The libFuzzer targets (fuzz/*.cpp), all at the same time, each for FUZZ_SECONDS under
# `make fuzz` and FUZZ_TEST_SECONDS under `make test`; FUZZ_TARGETS picks some of them.
FUZZ_SECONDS ?= 60
FUZZ_TEST_SECONDS ?= 20
FUZZ_TARGETS ?=

fuzzers: deps
	@cmake --preset fuzz >/dev/null
	@cmake --build --preset fuzz

fuzz: fuzzers
	@fuzz/run build/fuzz $(FUZZ_SECONDS) $(FUZZ_TARGETS)

test-fuzz: fuzzers
	@fuzz/run build/fuzz $(FUZZ_TEST_SECONDS) $(FUZZ_TARGETS)

test: test-native test-asan test-windows test-windows-dpi144 test-windows-msvc test-valgrind \
      test-fuzz bench-smoke test-dist

# The release archives: out/dist/qvcore-<version>-windows-x64-{mingw,msvc}.zip and
# SHA256SUMS, from the release presets' builds (build/dist-mingw, build/dist-msvc).
dist: deps
	@tools/dist

# The archives as their users take them (tests/dist): unpacked, hosts built against them
# and run under Wine, their debug information, checksums and a second, identical make dist
# (which builds both flavours again: the longer time limit).
test-dist: dist
	@cmake -S tests/dist -B build/dist-test >/dev/null
	@tools/wine-session build/dist-test ctest --test-dir build/dist-test --output-on-failure -j8 \
	    --timeout 300

# Benchmarks (bench/): `make bench` prints each figure as a ratio to its baseline;
# `make bench-smoke` runs every benchmark program once, briefly, for faults only.
bench:
	@tools/bench

bench-smoke:
	@tools/bench --smoke

# INTERACTIVE=1 with a display waits for the user's press instead of pressing itself.
demo: windows windows-msvc
	@INTERACTIVE=$(INTERACTIVE) tools/demo

clean:
	rm -rf build out
