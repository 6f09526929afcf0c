#!/usr/bin/env bash
# The desktop entry "Upload to album": valid for the desktop's menus and file
# managers (desktop-file-validate, when desktop-file-utils is installed), named
# in English and Chinese, starting the uploader's windows with the chosen
# files, and offered for every picture type the uploader reads.
# Arguments: DESKTOP_FILE
set -euo pipefail
entry=$1
fail() { echo "FAIL: $*" >&2; exit 1; }

if command -v desktop-file-validate >/dev/null; then
  report=$(desktop-file-validate "$entry" 2>&1) || fail "desktop-file-validate: $report"
  [ -z "$report" ] || fail "desktop-file-validate warns: $report"
else
  echo "note: desktop-file-validate is not installed (package desktop-file-utils); its check is left out"
fi

value() { sed -n "s/^$1=//p" "$entry"; }
[ "$(value Exec)" = "tessel-upload --gui %F" ] || fail "Exec is '$(value Exec)'"
[ "$(value Name)" = "Upload to album" ] || fail "Name is '$(value Name)'"
[ "$(value 'Name\[zh_CN\]')" = "上传到相册" ] || fail "Name[zh_CN] is '$(value 'Name\[zh_CN\]')'"
[ "$(value Type)" = "Application" ] || fail "Type is '$(value Type)'"

# One MIME type at least for each picture type the uploader reads.
mime=";$(value MimeType)"
for types in "bmp:image/bmp" "gif:image/gif" "jpeg:image/jpeg" "png:image/png" "tga:image/x-tga" \
  "pcx:image/vnd.zbrush.pcx image/x-pcx" "wmf:image/wmf image/x-wmf" "psd:image/vnd.adobe.photoshop image/x-psd"; do
  kind=${types%%:*}
  found=
  for type in ${types#*:}; do
    [[ $mime == *";$type;"* ]] && found=$type
  done
  [ -n "$found" ] || fail "no MIME type for $kind pictures in '$mime'"
done
echo "desktop entry test passed"
