#!/usr/bin/env bash
# Installs the Debian 12 packages needed to build, run and test both programs,
# the sanitized build included. With --fuzz also clang and its runtime
# libraries, which only the libFuzzer build (preset fuzz) needs.
set -euo pipefail

packages=(
  # Build
  cmake g++ make pkg-config
  libgtest-dev libgmock-dev googletest libbenchmark-dev
  qt6-base-dev qt6-base-dev-tools libgl-dev
  libcurl4-openssl-dev libssl-dev libxlsxwriter-dev libical-dev
  # Sound: Qt Multimedia, GStreamer's .wav and .mp3 decoders, PulseAudio (the
  # tests' null sink)
  qt6-multimedia-dev gstreamer1.0-plugins-base gstreamer1.0-plugins-good
  gstreamer1.0-pulseaudio pulseaudio
  # Runtimes of GCC's AddressSanitizer (with LeakSanitizer) and
  # UndefinedBehaviorSanitizer for the sanitized build
  libasan8 libubsan1
  # Network namespaces for every test run, Xvfb for screenshots
  iproute2 util-linux xvfb xauth
  # Help and the links of the Help tab open the guide through xdg-open
  xdg-utils
  # The mail tests' SMTP server on loopback and its certificates; the print
  # tests read the pages of the PDF files they print, the export tests the
  # workbooks they write
  python3-aiosmtpd openssl poppler-utils python3-openpyxl
)
case "${1:-}" in
  "") ;;
  --fuzz) packages+=(clang-14 libclang-rt-14-dev) ;;
  *) echo "usage: $0 [--fuzz]" >&2; exit 2 ;;
esac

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
