#!/usr/bin/env bash
# Builds the Debian package, build-package/quillby_<version>_<arch>.deb, with its
# dependencies computed by dpkg-shlibdeps. Install it with: sudo apt-get install ./build-package/quillby_*.deb
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/install-deps.sh package
# Debian's hardening flags (stack protector, fortified functions, full RELRO), without -g, as
# the package is stripped anyway.
export DEB_BUILD_MAINT_OPTIONS=hardening=+all
cxxflags=" $(dpkg-buildflags --get CPPFLAGS) $(dpkg-buildflags --get CXXFLAGS) "
cmake -S . -B build-package -G Ninja -DCMAKE_BUILD_TYPE=Release -DQUILLBY_BUILD_TESTS=OFF \
    -DCMAKE_CXX_FLAGS="${cxxflags// -g / }" -DCMAKE_EXE_LINKER_FLAGS="$(dpkg-buildflags --get LDFLAGS)" >/dev/null
cmake --build build-package -j"$(nproc 2>/dev/null || echo 2)"
rm -f build-package/quillby_*.deb
(cd build-package && cpack -G DEB >/dev/null)
ls build-package/quillby_*.deb
