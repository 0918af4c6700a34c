#!/usr/bin/env bash
# Builds the Debian package from a Release build: build/package/vastrelkin_<version>_<arch>.deb,
# installing under /usr, its dependencies computed by dpkg-shlibdeps; lintian checks it and
# fails on an error. Install it with: sudo apt install ./build/package/vastrelkin_*.deb
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/install-deps.sh"
out=$root/build/package
# Debian's own compiler and linker flags, the hardening ones included.
export DEB_BUILD_MAINT_OPTIONS=hardening=+all
CXXFLAGS=$(dpkg-buildflags --get CXXFLAGS) CPPFLAGS=$(dpkg-buildflags --get CPPFLAGS)
LDFLAGS=$(dpkg-buildflags --get LDFLAGS)
export CXXFLAGS="$CXXFLAGS $CPPFLAGS" LDFLAGS
cmake -S "$root" -B "$out" -G Ninja -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX=/usr \
  -DVASTRELKIN_TESTS=OFF -DVASTRELKIN_BENCH=OFF >/dev/null
cmake --build "$out"
rm -f "$out"/vastrelkin_*.deb
(cd "$out" && cpack -G DEB >/dev/null)
deb=$(ls "$out"/vastrelkin_*.deb)
lintian --fail-on error "$deb"
echo "package: $deb"
