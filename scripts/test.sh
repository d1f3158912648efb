#!/usr/bin/env bash
# Installs what is missing, checks the layering, builds everything twice and
# runs the whole suite of each build inside a fresh network namespace: first
# the sanitized build (every layer, the Qt tests, the fuzz replays and the
# programs the multi-host tests start), then the release build.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
scripts/check-layers.sh
scripts/build.sh asan
scripts/build.sh release
export QT_QPA_PLATFORM=offscreen
exec scripts/in-netns.sh bash -c 'ctest --preset asan && ctest --preset release'
