"""For the test scripts that read built files with LLVM's tools: a failure count, checks
that add to it, the tools' output, and the verdict as the exit code."""
import os
import subprocess
import sys

failures = []
checks = 0


def check(ok, what):
    global checks
    checks += 1
    if not ok:
        failures.append(what)
        print("FAILED: " + what)


def tool(llvm_bin, name, *args, stdin=None):
    path = os.path.join(llvm_bin, name) if llvm_bin else name
    return subprocess.run([path, *args], input=stdin, capture_output=True, text=True,
                          check=True).stdout


def finish(name):
    """Prints the closing line and exits: 1 on a failure."""
    print("%s: %d passed, %d failed" % (name, checks - len(failures), len(failures)))
    sys.exit(1 if failures else 0)
