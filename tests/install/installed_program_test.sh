#!/usr/bin/env bash
# Installs the build tree into a temporary prefix and runs the installed programs with HOME and
# the XDG folders in a temporary folder: the window program starts (offscreen), makes the user's
# defaults copy and settings folder, and changes nothing under the prefix. Then an unprivileged
# user (nobody, when the test runs as root) works with the installed command-line tool against
# the installed simulator: read, show, program, read again, diff, sms.
#   installed_program_test.sh BUILD_DIR
set -euo pipefail
build="$1"
work=$(mktemp -d)
sim_pid=
cleanup() {
  [ -z "$sim_pid" ] || kill "$sim_pid" 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT
prefix="$work/prefix"
cmake --install "$build" --prefix "$prefix" >/dev/null
export HOME="$work/home" XDG_CONFIG_HOME="$work/home/.config" XDG_DATA_HOME="$work/home/.local/share"
mkdir -p "$HOME"
fail() { echo "FAIL: $*"; exit 1; }

for f in bin/zuzavizar bin/zuzavizar-cli bin/virel-sim share/zuzavizar/ZavIved.ini \
         share/applications/org.zuzavizar.ZuzAvizar.desktop \
         share/metainfo/org.zuzavizar.ZuzAvizar.metainfo.xml \
         share/icons/hicolor/scalable/apps/org.zuzavizar.ZuzAvizar.svg \
         share/icons/hicolor/48x48/apps/org.zuzavizar.ZuzAvizar.png \
         share/man/man1/zuzavizar.1.gz share/man/man1/zuzavizar-cli.1.gz share/man/man1/virel-sim.1.gz; do
  [ -e "$prefix/$f" ] || fail "$f is not installed"
done
[ ! -e "$prefix/bin/ZavIved.ini" ] || fail "the defaults file lies beside the installed program"
desktop-file-validate "$prefix/share/applications/org.zuzavizar.ZuzAvizar.desktop"
# The metainfo together with the menu entry it names, as a software centre finds them.
if command -v appstreamcli >/dev/null; then
  appstreamcli validate-tree --no-net "$prefix" >"$work/appstream.log" 2>&1 ||
    { cat "$work/appstream.log"; fail "appstreamcli validate-tree"; }
fi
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

# The command-line tool as a user who owns nothing under the prefix, with a home of its own.
chmod 755 "$work"
user_home="$work/user"
mkdir -p "$user_home"
as_user=(env HOME="$user_home" XDG_CONFIG_HOME="$user_home/.config"
         XDG_DATA_HOME="$user_home/.local/share" ZV_PASSWORD=135790)
if [ "$(id -u)" = 0 ]; then
  chown nobody "$user_home"
  as_user=(setpriv --reuid=nobody --regid="$(id -g nobody)" --clear-groups "${as_user[@]}")
fi
cli() { "${as_user[@]}" "$prefix/bin/zuzavizar-cli" "$@"; }
port="$user_home/com1"
"${as_user[@]}" "$prefix/bin/virel-sim" --link "$port" --password 135790 \
  >"$work/sim.log" 2>&1 </dev/null &
sim_pid=$!
for _ in $(seq 50); do [ -e "$port" ] && break; sleep 0.1; done
[ -e "$port" ] || { cat "$work/sim.log"; fail "virel-sim made no terminal"; }

cli read --port "$port" -o "$user_home/read.dat" || fail "read"
cli show "$user_home/read.dat" >"$work/show.json" || fail "show"
grep -q '"EventList"' "$work/show.json" || fail "show printed no configuration"
cli program "$user_home/read.dat" --port "$port" || fail "program"
cli read --port "$port" -o "$user_home/back.dat" || fail "read after program"
# Programming stamps the time; nothing else differs.
status=0
cli diff "$user_home/read.dat" "$user_home/back.dat" >"$work/diff.txt" || status=$?
[ "$status" = 1 ] && grep -q '^/ConfigStamp:' "$work/diff.txt" && ! grep -qv '^/ConfigStamp:' "$work/diff.txt" ||
  { cat "$work/diff.txt"; fail "diff"; }
[ "$(cli sms compile x)" != "" ] || fail "sms"
[ -f "$user_home/.config/zuzavizar/ZavIved.ini" ] || fail "no per-user defaults copy for the tool"
after=$(cd "$prefix" && find . -type f -exec sha256sum {} + | sort)
[ "$before" = "$after" ] || fail "the installed tool changed its prefix"
echo "installed program: 2 passed, 0 failed"
