#!/usr/bin/env bash
# The README's screenshots are the gallery's own: each docs/screenshots/NAME.svg that the
# README shows must be the file NAME.svg that `torvane-gallery --export` writes now, and
# every picture in docs/screenshots must be shown. With TORVANE_UPDATE_GOLDEN=1 the
# export's files are copied over the README's instead.
# usage: readme_screenshots.sh GALLERY SOURCE_DIR WORK_DIR
set -euo pipefail
gallery="$1" source="$2" work="$3"

# Drives and floppies the environment would mount are not the export's business.
for variable in $(compgen -e); do
  case "$variable" in TORVANE_DRIVE_* | TORVANE_FLOPPY_*) unset "$variable" ;; esac
done
rm -rf "$work"
"$gallery" --export "$work"
mapfile -t shown < <(grep -o 'docs/screenshots/[A-Za-z0-9._-]*\.svg' "$source/README.md" | sort -u)
if [ ${#shown[@]} -eq 0 ]; then
  echo "FAIL the README shows no screenshots"
  exit 1
fi
failures=0
for path in "${shown[@]}"; do
  name="${path#docs/screenshots/}"
  if [ ! -f "$work/$name" ]; then
    echo "FAIL $path: torvane-gallery --export writes no $name"
    failures=$((failures + 1))
  elif [ "${TORVANE_UPDATE_GOLDEN:-}" = 1 ]; then
    cp "$work/$name" "$source/$path"
    echo "wrote $path"
  elif cmp -s "$work/$name" "$source/$path"; then
    echo "ok   $path"
  else
    echo "FAIL $path is not what torvane-gallery --export writes now" \
         "(TORVANE_UPDATE_GOLDEN=1 rewrites it from the export)"
    failures=$((failures + 1))
  fi
done
# Looked up in the list itself: a pipe into grep -q would die of SIGPIPE under pipefail
# whenever grep stops reading early.
is_shown() {
  local s
  for s in "${shown[@]}"; do [ "$s" = "$1" ] && return 0; done
  return 1
}
for file in "$source"/docs/screenshots/*.svg; do
  path="docs/screenshots/$(basename "$file")"
  if ! is_shown "$path"; then
    echo "FAIL $path is not shown in the README"
    failures=$((failures + 1))
  fi
done
[ "$failures" -eq 0 ]
