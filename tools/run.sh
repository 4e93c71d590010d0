#!/usr/bin/env bash
# Installs what the program needs, builds it and starts the window with the
# shipped stroke table.
set -euo pipefail
cd "$(dirname "$0")/.."
bash tools/install-deps.sh run
cmake -S . -B build -G Ninja
cmake --build build
cd data && exec ../build/app/window/velkorin
