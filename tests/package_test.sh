#!/usr/bin/env bash
# Builds the Debian packages with scripts/package and checks them: contents and
# dependencies, lintian, the AppStream metadata, the desktop entry and the service's
# hardening; then runs the program installed from them into a throwaway root.
# Usage: package_test.sh SOURCE_DIR WORK_DIR   (WORK_DIR keeps the Release build)
set -euo pipefail
source_dir=$1
work=$2

if ! command -v dpkg-deb >/dev/null || ! command -v apt-get >/dev/null; then
  echo "SKIP: building Debian packages needs Debian's dpkg and apt, which this system lacks"
  exit 77
fi

fail() { echo "FAIL: $*" >&2; exit 1; }

out=$work/packages
rm -rf "$out" "$work/root" "$work/installed" "$work/data" "$work/state"
"$source_dir/scripts/package" --build-dir "$work/build" "$out"

version=$(sed -n 's/^project(Fragolin VERSION \([0-9.]*\).*/\1/p' "$source_dir/CMakeLists.txt")
base=$out/fragolin_${version}_$(dpkg --print-architecture).deb
windows=$out/fragolin-windows_${version}_$(dpkg --print-architecture).deb
[[ -f "$base" && -f "$windows" ]] || fail "missing packages in $out: $(ls "$out")"
[[ $(ls "$out"/*.deb | wc -l) -eq 2 ]] || fail "more than two packages: $(ls "$out")"

# Dependencies: found by dpkg-shlibdeps (libc6 for both), no Qt for the terminal program.
base_depends=$(dpkg-deb -f "$base" Depends)
windows_depends=$(dpkg-deb -f "$windows" Depends)
echo "fragolin depends on: $base_depends"
echo "fragolin-windows depends on: $windows_depends"
[[ "$base_depends" == *libc6* ]] || fail "fragolin: no dependencies from the binary"
grep -qi 'qt' <<<"$base_depends" && fail "fragolin depends on Qt"
[[ "$windows_depends" == *"fragolin (= $version)"* ]] || fail "fragolin-windows does not depend on fragolin $version"
[[ "$windows_depends" == *libqt6webenginewidgets6* ]] || fail "fragolin-windows: no Qt dependency from the binary"
[[ $(dpkg-deb -I "$base" conffiles) == /etc/default/fragolin-server ]] || fail "fragolin: conffiles"

# Contents: each package has its files, and the windows program only the windows package.
has_files() {
  local deb=$1; shift
  local listing
  listing=$(dpkg-deb -c "$deb" | awk '{print $6}')
  for file in "$@"; do
    grep -qx "./$file" <<<"$listing" || fail "$(basename "$deb") lacks $file"
  done
}
has_files "$base" usr/bin/fragolin usr/share/man/man1/fragolin.1.gz \
  usr/share/bash-completion/completions/fragolin usr/lib/systemd/system/fragolin-server.service \
  etc/default/fragolin-server usr/share/doc/fragolin/copyright usr/share/doc/fragolin/changelog.gz
has_files "$windows" usr/libexec/fragolin/fragolin-windows usr/share/applications/fragolin.desktop \
  usr/share/icons/hicolor/scalable/apps/fragolin.svg usr/share/metainfo/fragolin.metainfo.xml \
  usr/share/doc/fragolin-windows/copyright
dpkg-deb -c "$base" | grep -Eq 'libexec|applications|metainfo' && fail "fragolin holds files of the windows"
dpkg-deb -c "$windows" | grep -q './usr/bin/' && fail "fragolin-windows holds programs of fragolin"

root=$work/root
dpkg-deb -x "$base" "$root"
dpkg-deb -x "$windows" "$root"

# Whatever the project installs is in one of the two packages (manual pages compressed).
DESTDIR=$work/installed cmake --install "$work/build" >/dev/null
while IFS= read -r file; do
  relative=${file#"$work/installed"}
  [[ -e "$root$relative" || -e "$root$relative.gz" ]] || fail "installed but in no package: $relative"
done < <(find "$work/installed" -type f)

echo "lintian:"
lintian --fail-on error "$base" "$windows" || fail "lintian found errors"

appstreamcli validate --no-net "$root/usr/share/metainfo/fragolin.metainfo.xml" || fail "AppStream metadata"
desktop-file-validate "$root/usr/share/applications/fragolin.desktop" || fail "desktop entry"
ldd "$root/usr/libexec/fragolin/fragolin-windows" | grep 'not found' && fail "fragolin-windows misses libraries"

# The service: the hardening asked of it, and systemd's own rating at "OK" or better.
unit=$root/usr/lib/systemd/system/fragolin-server.service
for setting in DynamicUser=yes StateDirectory=fragolin NoNewPrivileges=yes ProtectSystem=strict \
  ProtectHome=yes PrivateTmp=yes 'RestrictAddressFamilies=' 'SystemCallFilter=@system-service' \
  'EnvironmentFile=-/etc/default/fragolin-server' StandardOutput=journal; do
  grep -q "^$setting" "$unit" || fail "the unit lacks $setting"
done
systemd-analyze security --offline=true --root="$root" --threshold=49 \
  /usr/lib/systemd/system/fragolin-server.service | tail -1 || fail "the unit is rated worse than OK"

# The unit's command line with the installed options starts the server (on a free port
# here): it serves the chat page, and SIGTERM ends it with status 0.
command=$(sed -n 's/^ExecStart=//p' "$unit")
options=$(. "$root/etc/default/fragolin-server" && echo "$FRAGOLIN_OPTIONS")
command=${command//'${STATE_DIRECTORY}'/$work/state}
command=${command//'$FRAGOLIN_OPTIONS'/$options}
command=${command//'${FRAGOLIN_ADDRESS}'/127.0.0.1:0}
read -ra server <<<"$command"
mkdir -p "$work/state"
"$root${server[0]}" "${server[@]:1}" >"$work/server.out" &
server_pid=$!
for _ in $(seq 100); do
  address=$(sed -n 's/^Fragolin wartet auf \(http[^ ]*\) .*/\1/p' "$work/server.out")
  [[ -n "$address" ]] && break
  sleep 0.1
done
[[ -n "$address" ]] || { kill "$server_pid"; fail "the service's command did not start the server"; }
page=$(python3 -c 'import sys, urllib.request; print(urllib.request.urlopen(sys.argv[1]).read().decode())' "$address")
kill -TERM "$server_pid"
wait "$server_pid" || fail "the server did not end with status 0 on SIGTERM"
grep -q '<html' <<<"$page" || fail "the server did not serve its page"

# The installed program: its version and a dialog through a pipe.
installed_version=$("$root/usr/bin/fragolin" --version)
[[ "$installed_version" == "fragolin $version" ]] || fail "installed fragolin --version: $installed_version"
dialog=$(printf 'Hans\nWas ist 3 plus 4?\n\n' | "$root/usr/bin/fragolin" --console --seed 1 --dir "$work/data")
echo "$dialog"
grep -qx 'Hans: Was ist 3 plus 4?' <<<"$dialog" || fail "the dialog did not take the line"
grep -q '^Fragolin: .*sieben' <<<"$dialog" || fail "the installed program did not answer"
grep -qx $'Hans: Was ist 3 plus 4?\r' "$work/data/Hans.txt" || fail "the transcript was not saved"
echo "packages: $base $windows"
