#!/usr/bin/env bash
# Installs the Debian packages the project needs; quick when all are present.
set -euo pipefail
packages=(cmake ninja-build g++ lld pkg-config ccache zlib1g-dev libgtest-dev libgmock-dev
  qt6-base-dev qt6-base-dev-tools libgl-dev libsimpleini-dev nlohmann-json3-dev
  desktop-file-utils appstream)  # the validators of the installed menu entry and metainfo
packages+=(qt6-translations-l10n)  # Qt's own texts (standard buttons, dialogs) in Russian
packages+=(xvfb)  # the tests that drag with a real pointer or look at pixels run on a virtual display
packages+=(fonts-dejavu-core)      # the configuration report's face, embedded into its PDF
packages+=(poppler-utils)          # pdftotext and pdfinfo: the tests read the report's PDF
# Extra groups: "fuzz" adds clang and libFuzzer; "screenshot" a virtual display and the tools
# of scripts/screenshot.
for extra in "$@"; do
  case "$extra" in
    fuzz) packages+=(clang libclang-rt-14-dev) ;;
    package) packages+=(dpkg-dev file) ;;
    screenshot) packages+=(xvfb imagemagick xdotool x11-utils) ;;
  esac
done
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "ok installed" || missing+=("$p")
done
if ((${#missing[@]})); then
  echo "Installing: ${missing[*]}"
  export DEBIAN_FRONTEND=noninteractive
  apt-get update -qq
  apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi
