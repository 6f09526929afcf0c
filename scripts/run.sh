#!/usr/bin/env bash
# The main job. Installs what is missing, builds, and runs the demonstration
# (scripts/demo.sh): the reference album service with its demonstration
# account, and the bundled sample pictures uploaded by tessel-upload into a
# new album with tags.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
cd "$top"
bash scripts/install-deps.sh
build_dir=${BUILD_DIR:-build/run}
cmake -S . -B "$build_dir" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTESSEL_BENCH=OFF >/dev/null
cmake --build "$build_dir" -j"$(nproc)"
exec bash scripts/demo.sh "$build_dir"
