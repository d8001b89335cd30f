#!/usr/bin/env bash
# The documentation's screenshots are the gallery's own: every picture that the README
# (docs/screenshots/NAME.svg), the guide (docs/guide.md: screenshots/NAME.svg) or the
# reference (docs/reference/*.dox: \image html NAME.svg) shows must be the file
# docs/screenshots/NAME.svg, and that file must be NAME.svg as `torvane-gallery --export`
# writes it now; every picture in docs/screenshots must be shown somewhere. With
# TORVANE_UPDATE_GOLDEN=1 the export's files are copied over docs/screenshots instead.
# usage: doc_screenshots.sh GALLERY SOURCE_DIR WORK_DIR
set -euo pipefail
gallery="$1" source="$2" work="$3"

# Drives and floppies the environment would mount are not the export's business.
for variable in $(compgen -e); do
  case "$variable" in TORVANE_DRIVE_* | TORVANE_FLOPPY_*) unset "$variable" ;; esac
done
rm -rf "$work"
"$gallery" --export "$work"

failures=0
# shown DOCUMENT PATTERN: the picture names DOCUMENT shows (PATTERN's last group), one per
# line; the document must show at least one.
shown() {
  local document="$1" pattern="$2" names
  names=$(grep -ohE "$pattern" "$source"/$document 2>/dev/null | grep -oE '[A-Za-z0-9._-]+\.svg' | sort -u)
  if [ -z "$names" ]; then
    echo "FAIL $document shows no screenshots" >&2
    return 1
  fi
  printf '%s\n' "$names"
}
all=()
for spec in "README.md|docs/screenshots/[A-Za-z0-9._-]+\.svg" \
            "docs/guide.md|\(screenshots/[A-Za-z0-9._-]+\.svg" \
            "docs/reference/*.dox|\\\\image html [A-Za-z0-9._-]+\.svg"; do
  document="${spec%%|*}" pattern="${spec#*|}"
  if ! names=$(shown "$document" "$pattern"); then
    failures=$((failures + 1))
    continue
  fi
  while read -r name; do
    all+=("$name")
    path="docs/screenshots/$name"
    if [ ! -f "$work/$name" ]; then
      echo "FAIL $document shows $name, which torvane-gallery --export does not write"
      failures=$((failures + 1))
    elif [ "${TORVANE_UPDATE_GOLDEN:-}" = 1 ]; then
      cmp -s "$work/$name" "$source/$path" || { cp "$work/$name" "$source/$path"; echo "wrote $path"; }
    elif cmp -s "$work/$name" "$source/$path"; then
      echo "ok   $path ($document)"
    else
      echo "FAIL $path ($document) is not what torvane-gallery --export writes now" \
           "(TORVANE_UPDATE_GOLDEN=1 rewrites it from the export)"
      failures=$((failures + 1))
    fi
  done <<<"$names"
done
for file in "$source"/docs/screenshots/*.svg; do
  name=$(basename "$file")
  if ! printf '%s\n' "${all[@]}" | grep -qxF "$name"; then
    echo "FAIL docs/screenshots/$name is shown nowhere (README, guide, reference)"
    failures=$((failures + 1))
  fi
done
[ "$failures" -eq 0 ]
