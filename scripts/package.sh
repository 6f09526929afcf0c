#!/usr/bin/env bash
# Builds the Debian packages into build/package/: jqmarlin-uploader (the
# command-line uploader, its private libraries, manual page, completions and
# catalogues) and jqmarlin-devtools (the reference album service and the
# other developer tools). Dependencies come from dpkg-shlibdeps.
# Environment: BUILD_DIR=... where to build (default build/release).
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
cd "$top"

build_dir=${BUILD_DIR:-build/release}
cmake -S . -B "$build_dir" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_INSTALL_PREFIX=/usr >/dev/null
cmake --build "$build_dir" -j"$(nproc)" --target tessel_install_targets
rm -rf build/package
cpack --config "$build_dir/CPackConfig.cmake" -B "$top/build/package"
rm -rf build/package/_CPack_Packages
ls -1 build/package/*.deb
