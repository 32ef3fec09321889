#!/usr/bin/env bash
# Installs the build tree into a temporary prefix and runs the installed programs with HOME and
# the XDG folders in a temporary folder: the window program starts (offscreen), makes the user's
# defaults copy and settings folder, and changes nothing under the prefix.
#   installed_program_test.sh BUILD_DIR
set -euo pipefail
build="$1"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
prefix="$work/prefix"
cmake --install "$build" --prefix "$prefix" >/dev/null
export HOME="$work/home" XDG_CONFIG_HOME="$work/home/.config" XDG_DATA_HOME="$work/home/.local/share"
mkdir -p "$HOME"
fail() { echo "FAIL: $*"; exit 1; }

for f in bin/zuzavizar bin/zuzavizar-cli bin/virel-sim share/zuzavizar/ZavIved.ini \
         share/applications/org.zuzavizar.ZuzAvizar.desktop \
         share/icons/hicolor/scalable/apps/org.zuzavizar.ZuzAvizar.svg \
         share/icons/hicolor/48x48/apps/org.zuzavizar.ZuzAvizar.png \
         share/man/man1/zuzavizar.1.gz share/man/man1/zuzavizar-cli.1.gz share/man/man1/virel-sim.1.gz; do
  [ -e "$prefix/$f" ] || fail "$f is not installed"
done
[ ! -e "$prefix/bin/ZavIved.ini" ] || fail "the defaults file lies beside the installed program"
desktop-file-validate "$prefix/share/applications/org.zuzavizar.ZuzAvizar.desktop"
"$prefix/bin/zuzavizar-cli" --help >/dev/null || fail "zuzavizar-cli --help"
"$prefix/bin/virel-sim" --help >/dev/null || fail "virel-sim --help"

before=$(cd "$prefix" && find . -type f -exec sha256sum {} + | sort)
# The window program runs until it is stopped; three seconds are plenty for its start-up.
QT_QPA_PLATFORM=offscreen timeout 3 "$prefix/bin/zuzavizar" >"$work/gui.log" 2>&1 || true
[ -f "$XDG_CONFIG_HOME/zuzavizar/ZavIved.ini" ] || { cat "$work/gui.log"; fail "no per-user defaults copy"; }
[ -d "$XDG_DATA_HOME/zuzavizar/Settings" ] || fail "no settings folder in the data folder"
cmp -s "$prefix/share/zuzavizar/ZavIved.ini" "$XDG_CONFIG_HOME/zuzavizar/ZavIved.ini" || fail "the copy differs"
after=$(cd "$prefix" && find . -type f -exec sha256sum {} + | sort)
[ "$before" = "$after" ] || fail "the installed program changed its prefix"
echo "installed program: 1 passed, 0 failed"
