#!/usr/bin/env bash
# Installs what is missing, builds, and starts KelmoUser (or KelmoManager) in
# its program folder run/<program>/. The program runs in a network namespace
# of its own unless --lan is given, which puts it on this computer's network.
set -euo pipefail
cd "$(dirname "$0")/.."

program=KelmoUser
lan=0
for arg in "$@"; do
  case "$arg" in
    KelmoUser|user) program=KelmoUser ;;
    KelmoManager|manager) program=KelmoManager ;;
    --lan) lan=1 ;;
    *) echo "usage: $0 [KelmoUser|KelmoManager] [--lan]" >&2; exit 2 ;;
  esac
done

scripts/install-deps.sh
scripts/build.sh release

folder="run/$program"
mkdir -p "$folder"
binary=$(find build/release -type f -name "$program" -perm -u+x | head -n 1)
cp "$binary" "$folder/$program"
cd "$folder"

if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
  echo "No display: starting $program headless (QT_QPA_PLATFORM=offscreen)."
  export QT_QPA_PLATFORM=offscreen
fi
if [ "$lan" -eq 1 ]; then
  exec "./$program"
fi
exec ../../scripts/in-netns.sh "./$program"
