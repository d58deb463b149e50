#!/usr/bin/env python3
"""Runs a compile or link command with every path under the source tree (the build
folder included) written relative to the working folder.

The release build of the Visual C++ flavour uses it as its compiler and linker launcher:
clang records each compile's command line in the CodeView it writes, and lld-link its own
command line in the PDB, and neither takes a map for them, so absolute paths would carry
the build machine's folders into the debug information.
Usage: relative_paths.py <command> [arguments...]
"""
import os
import re
import sys


def main():
    source = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
    cwd = os.path.realpath(os.getcwd())
    # The source tree as CMake names it and as its real path, the longer first; a match
    # ends where the path does.
    roots = sorted({source, os.path.realpath(source)}, key=len, reverse=True)
    pattern = re.compile("(?:%s)(?:/[^\\s=:;,]*)?(?![^\\s/=:;,])" %
                         "|".join(re.escape(root) for root in roots))

    def relative(match):
        return os.path.relpath(os.path.realpath(match.group(0)), cwd)

    command = [pattern.sub(relative, argument) for argument in sys.argv[1:]]
    os.execvp(command[0], command)


if __name__ == "__main__":
    main()
