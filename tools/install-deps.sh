#!/usr/bin/env bash
# Installs the Debian packages that building and testing Zelm need, if any are missing.
# As root it runs apt-get; otherwise it prints the one command that is needed and fails.
set -euo pipefail
packages=(cmake ninja-build g++ pkg-config libsdl2-dev libpng-dev libgtest-dev libgmock-dev
          libbenchmark-dev hershey-fonts-data console-setup-linux xvfb xauth xdotool)
# Structorizer diagrams (.nsd) are XML.
packages+=(libpugixml-dev)
# Printing: the SVG and PDF files are drawn through cairo.
packages+=(libcairo2-dev)
if [[ "${ZELM_WITH_TEST_TOOLS:-0}" == 1 ]]; then
  packages+=(clang libclang-rt-14-dev)
  # Printing: Ghostscript reads the PostScript output, hp2xx the HP-GL output.
  packages+=(ghostscript hp2xx)
  # Printing: PRN goes to a private CUPS daemon in the tests.
  packages+=(cups cups-client)
  # Readers of the image files of printing.
  packages+=(imagemagick netpbm libtiff-tools)
  # Readers of the PNG, SVG and PDF files of printing.
  packages+=(pngcheck librsvg2-bin poppler-utils)
  # The compilers that the generated example programs are compiled and run with.
  packages+=(fp-compiler gcc gm2 default-jdk-headless python3)
fi
missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done
if ((${#missing[@]} == 0)); then
  exit 0
fi
if [[ $(id -u) -ne 0 ]]; then
  echo "Zelm needs these packages; install them with:" >&2
  echo "  sudo apt-get install -y ${missing[*]}" >&2
  exit 1
fi
export DEBIAN_FRONTEND=noninteractive
apt-get update -q
apt-get install -y -q --no-install-recommends "${missing[@]}"
