#!/usr/bin/env bash
# Usage: check-install.sh <build folder> <source folder> <application id>
#
# Installs the build under a prefix other than the configured one, staged in a
# temporary DESTDIR, so the desktop entry must follow the prefix given when
# installing and must not carry the staging root: that is how CPack builds the
# package. Everything written goes under one temporary folder, removed on exit.
# The desktop-file and AppStream validators run when they are installed.
set -uo pipefail

build=$1
source=$2
app_id=$3
prefix=/opt/quillet-install-check
sizes=(48 64 128 256)

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
root=$work/root
failures=0
fail() {
  echo "FAIL: $*"
  failures=$((failures + 1))
}

if ! DESTDIR=$root cmake --install "$build" --prefix "$prefix" >"$work/install.log" 2>&1; then
  cat "$work/install.log"
  echo "FAIL: cmake --install"
  exit 1
fi
staged=$root$prefix
folder=$prefix/lib/quillet

# The launcher starts main from the current directory and main reads disc.txt
# there: all three must be in the one folder, and nothing in a shared bin.
for program in main Quillstart; do
  [[ -f $root$folder/$program && -x $root$folder/$program ]] || fail "$folder/$program is not an installed program"
done
cmp -s "$source/assets/disc.txt" "$root$folder/disc.txt" || fail "$folder/disc.txt is not the disclaimer"
[[ ! -e $staged/bin ]] || fail "something was installed into $prefix/bin"

desktop=$staged/share/applications/$app_id.desktop
value() { sed -n "s/^$1=//p" "$desktop"; }
if [[ ! -f $desktop ]]; then
  fail "no desktop entry $app_id.desktop"
else
  [[ $(value Exec) == "$folder/Quillstart" ]] || fail "Exec is '$(value Exec)', not $folder/Quillstart"
  [[ $(value Path) == "$folder" ]] || fail "Path is '$(value Path)', not $folder"
  # One main category, so that a menu lists the program once.
  categories=";$(value Categories)"
  [[ $categories == *";Utility;"* ]] || fail "Categories lack Utility: $categories"
  main_categories=(AudioVideo Audio Video Development Education Game Graphics Network Office Science Settings System)
  for category in "${main_categories[@]}"; do
    [[ $categories != *";$category;"* ]] || fail "Categories name a second main category, $category: $categories"
  done
  icon=$(value Icon)
  [[ -n $icon ]] || fail "the desktop entry names no icon"
fi

# PNG keeps width and height as big-endian 32-bit numbers at bytes 16 to 23.
png_size() {
  local -a b
  read -ra b < <(od -An -v -tu1 -j16 -N8 "$1")
  echo "$(((b[0] << 24) | (b[1] << 16) | (b[2] << 8) | b[3]))x$(((b[4] << 24) | (b[5] << 16) | (b[6] << 8) | b[7]))"
}
for size in "${sizes[@]}"; do
  png=$staged/share/icons/hicolor/${size}x${size}/apps/${icon:-quillet}.png
  if [[ ! -f $png ]]; then
    fail "no ${size}x${size} icon"
  elif [[ $(png_size "$png") != "${size}x${size}" ]]; then
    fail "the ${size}x${size} icon is $(png_size "$png") pixels"
  fi
done

metainfo=$staged/share/metainfo/$app_id.metainfo.xml
if [[ ! -f $metainfo ]]; then
  fail "no metainfo $app_id.metainfo.xml"
else
  grep -q "<launchable type=\"desktop-id\">$app_id.desktop</launchable>" "$metainfo" ||
    fail "the metainfo does not launch $app_id.desktop"
  # The screenshot's address points into this repository's main branch.
  url=$(sed -n 's|.*<image[^>]*>\(.*\)</image>.*|\1|p' "$metainfo" | head -n 1)
  if [[ -z $url ]]; then
    fail "the metainfo has no screenshot image"
  elif [[ $url != */main/* || ! -f $source/${url#*/main/} ]]; then
    fail "the screenshot $url is not a file of this repository"
  fi
fi

if command -v desktop-file-validate >/dev/null; then
  # Not a hint even: whatever the validator prints is a problem.
  report=$(desktop-file-validate "$desktop" 2>&1) || fail "desktop-file-validate failed"
  [[ -z $report ]] || fail "desktop-file-validate printed: $report"
else
  echo "SKIP: desktop-file-validate is not installed"
fi
if command -v appstreamcli >/dev/null; then
  appstreamcli validate --no-net --strict "$metainfo" || fail "appstreamcli validate failed"
else
  echo "SKIP: appstreamcli is not installed"
fi

if ((failures > 0)); then
  echo "$failures problem(s); the install log:"
  cat "$work/install.log"
  exit 1
fi
echo "installed and checked under $prefix"
