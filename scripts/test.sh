#!/usr/bin/env bash
# Installs what is missing, builds everything, and runs every test inside a
# fresh network namespace: the engine under the sanitizers, then the whole
# suite of the release build.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
scripts/build.sh asan
scripts/build.sh release
export QT_QPA_PLATFORM=offscreen
exec scripts/in-netns.sh bash -c 'ctest --preset asan && ctest --preset release'
