#!/bin/sh
# Checks the Debian packages that the build, the tests and the demo need. As root it
# installs the missing ones with apt-get, saying which; otherwise it prints the exact
# apt-get line and stops.
set -eu

packages="cmake ninja-build g++ clang make git python3 googletest libgtest-dev libgmock-dev \
libbenchmark-dev libboost-dev g++-mingw-w64-x86-64 wine64 xvfb xauth imagemagick x11-apps \
pkg-config valgrind libclang-rt-14-dev lld llvm clang-tools-14"

missing=""
for p in $packages; do
    if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
        missing="$missing $p"
    fi
done

[ -z "$missing" ] && exit 0

if [ "$(id -u)" -eq 0 ]; then
    echo "deps: installing:$missing"
    export DEBIAN_FRONTEND=noninteractive
    apt-get install -y $missing >/tmp/qvcore-apt.log 2>&1 || {
        apt-get update >/tmp/qvcore-apt-update.log 2>&1
        apt-get install -y $missing >/tmp/qvcore-apt.log 2>&1 || {
            tail -20 /tmp/qvcore-apt.log
            exit 1
        }
    }
else
    echo "deps: missing packages. Install them with:"
    echo "  sudo apt-get install -y$missing"
    exit 1
fi
