#!/usr/bin/env bash
# Configures and builds one preset (release by default) with KELMO_JOBS
# parallel jobs (every core by default).
set -euo pipefail
cd "$(dirname "$0")/.."
preset="${1:-release}"
cmake --preset "$preset" >/dev/null
cmake --build --preset "$preset" -j "${KELMO_JOBS:-$(nproc)}"
