#!/usr/bin/env bash
# The uploader package as a user gets it: CPack makes it from this build, it is
# unpacked into a throw-away root, and the unpacked tessel-upload reports its
# version and uploads into the reference album service with the build folder
# out of its sight (hidden behind an empty mount where the system allows one).
# Arguments: BUILD_DIR ALBUM_SERVICE_BINARY SAMPLES_DIR
set -euo pipefail
build=$1
service_binary=$2
samples=$3

work=$(mktemp -d)
service_pid=
cleanup() {
  if [ -n "$service_pid" ]; then kill "$service_pid" 2>/dev/null || true; wait "$service_pid" 2>/dev/null || true; fi
  rm -rf "$work"
}
trap cleanup EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

# Never the real home.
export HOME=$work/home XDG_CONFIG_HOME=$work/home/.config XDG_STATE_HOME=$work/home/.local/state
export XDG_CACHE_HOME=$work/home/.cache XDG_DATA_HOME=$work/home/.local/share TESSEL_MACHINE_SETTINGS_DIR=$work/machine
mkdir -p "$HOME" "$TESSEL_MACHINE_SETTINGS_DIR"

# From a folder of its own: what lies in the current folder must not matter.
cd "$work"
cpack --config "$build/CPackConfig.cmake" -B "$work/package" -D CPACK_COMPONENTS_ALL=uploader >"$work/cpack.log" 2>&1 ||
  { cat "$work/cpack.log"; fail "cpack"; }
deb=$(ls "$work"/package/jqmarlin-uploader_*.deb)
# (Outputs are taken whole before they are searched: "grep -q" ending a pipe
# early would fail it under pipefail.)
info=$(dpkg-deb -I "$deb")
grep -q 'Depends:.*libsqlite3-0' <<<"$info" || fail "no dependencies from shlibdeps: $info"

root=$work/root
dpkg -x "$deb" "$root"
program=$root/usr/bin/tessel-upload
libdir=$(ls -d "$root"/usr/lib/*/jqmarlin)
for file in "$program" "$libdir"/libtessel.so.2 "$libdir"/libjqplatform.so.2 \
  "$root"/usr/share/man/man1/tessel-upload.1 "$root"/usr/share/bash-completion/completions/tessel-upload \
  "$root"/usr/share/zsh/vendor-completions/_tessel-upload "$root"/usr/share/fish/vendor_completions.d/tessel-upload.fish \
  "$root"/usr/share/locale/zh/LC_MESSAGES/tessel-upload.mo "$root"/usr/share/locale/en/LC_MESSAGES/tessel-upload.mo \
  "$root"/usr/share/applications/tessel-upload.desktop; do
  [ -e "$file" ] || fail "missing ${file#"$root"}"
done
dynamic=$(readelf -d "$program" "$libdir"/libtessel.so.2)
grep -q 'RUNPATH.*\$ORIGIN/\.\./lib/.*/jqmarlin' <<<"$dynamic" || fail "no \$ORIGIN RUNPATH"
if grep -q "$build" <<<"$dynamic"; then fail "the build folder is named in a RUNPATH"; fi
libraries=$(ldd "$program")
grep -q "libtessel.so.2 => $root/usr/bin/../lib/.*/jqmarlin/" <<<"$libraries" || fail "libtessel is not taken from the package: $libraries"
man -l "$root"/usr/share/man/man1/tessel-upload.1 >/dev/null 2>"$work/man.log" || fail "man -l"
[ ! -s "$work/man.log" ] || fail "man -l warns: $(cat "$work/man.log")"
bash -n "$root"/usr/share/bash-completion/completions/tessel-upload || fail "bash -n"

# The service runs from the build; the uploader must not need it.
"$service_binary" --port 0 --data "$work/service" --seed-demo >"$work/service.log" 2>&1 &
service_pid=$!
for _ in $(seq 100); do grep -q listening "$work/service.log" && break; sleep 0.1; done
url=$(grep -o 'http://127.0.0.1:[0-9]*' "$work/service.log") || fail "the service did not start"

# Runs the unpacked program with the build folder hidden when a private mount is allowed.
run_installed() {
  if unshare -m true 2>/dev/null; then
    unshare -m sh -c 'mount -t tmpfs none "$0" && exec "$@"' "$build" "$program" "$@"
  else
    echo "note: no private mount here; the build folder stays visible" >&2
    "$program" "$@"
  fi
}

version=$(run_installed --version)
[[ $version == "tessel-upload "* ]] || fail "--version said: $version"
if grep -qix 'zh_CN.utf-\?8' <<<"$(locale -a 2>/dev/null)"; then
  help=$(LC_ALL=zh_CN.UTF-8 run_installed --help)
  grep -q '^用法: tessel-upload' <<<"$help" || fail "the installed catalogue is not used"
fi
run_installed --service "$url" -u demo -p demo -a 我的相册 "$samples/leaf.gif" "$samples/tiles.bmp" >"$work/upload.log" 2>&1 ||
  { cat "$work/upload.log"; fail "the upload"; }
inventory=$("$service_binary" --data "$work/service" --list)
grep -q '"我的相册", 2 pictures' <<<"$inventory" || fail "the album does not hold both pictures: $inventory"
echo "package test passed: $version, $(basename "$deb")"
