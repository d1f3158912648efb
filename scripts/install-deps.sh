#!/usr/bin/env bash
# Installs the Debian 12 packages needed to build, run and test both programs.
set -euo pipefail

packages=(
  cmake g++ make clang-14 libclang-rt-14-dev pkg-config
  libgtest-dev libgmock-dev googletest libbenchmark-dev
  qt6-base-dev qt6-base-dev-tools libgl-dev
  libcurl4-openssl-dev libssl-dev libxlsxwriter-dev libical-dev
  # sound: Qt Multimedia, GStreamer's .wav and .mp3 decoders, PulseAudio (the tests' null sink)
  qt6-multimedia-dev gstreamer1.0-plugins-base gstreamer1.0-plugins-good
  gstreamer1.0-pulseaudio pulseaudio
  iproute2 util-linux xvfb xauth
  python3-aiosmtpd openssl poppler-utils python3-openpyxl
)

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

sudo=""
[ "$(id -u)" -eq 0 ] || sudo="sudo"
echo "Installing: ${missing[*]}"
$sudo apt-get update -qq
DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
