# The one time limit of the tests (included by tests/ and bench/): ctest's default for
# every test process, which a test preset's "timeout" replaces, longer under Wine and
# the sanitizers. No test sets a TIMEOUT of its own, since that would win over the
# preset's. ctest reads the default from DartConfiguration.tcl in the build folder it
# runs in (the CTest module writes the same key, with more, from DART_TESTING_TIMEOUT).
include_guard(GLOBAL)
set(QV_TEST_TIME_LIMIT 60 CACHE STRING "Seconds a test process may run when ctest has no --timeout")
file(WRITE ${PROJECT_BINARY_DIR}/DartConfiguration.tcl "TimeOut: ${QV_TEST_TIME_LIMIT}\n")
