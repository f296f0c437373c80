#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Usage: check-install.sh <build folder> <source folder> <application id> <version>
#
# Installs the build under a prefix other than the configured one, staged in a
# temporary DESTDIR, so the desktop entry, the quillet command and the manual
# page must follow the prefix given when installing and must not carry the
# staging root: that is how CPack builds the package. A second install, into
# a folder whose name holds a quote, a space and shell syntax, runs the
# quillet command with a stand-in launcher. Everything written goes under one
# temporary folder, removed on exit. The desktop-file and AppStream
# validators and man run when they are installed.
set -uo pipefail

build=$1
source=$2
app_id=$3
version=$4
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
# there: all three must be in the one folder, and only the quillet command,
# which starts the launcher there, in the shared bin.
for program in main Quillstart; do
  [[ -f $root$folder/$program && -x $root$folder/$program ]] || fail "$folder/$program is not an installed program"
done
cmp -s "$source/assets/disc.txt" "$root$folder/disc.txt" || fail "$folder/disc.txt is not the disclaimer"
in_bin=$(ls -A "$staged/bin" 2>/dev/null)
[[ $in_bin == quillet ]] || fail "$prefix/bin holds '${in_bin//$'\n'/ }', not just quillet"
command=$staged/bin/quillet
if [[ ! -f $command || ! -x $command ]]; then
  fail "$prefix/bin/quillet is not an installed program"
else
  sh -n "$command" || fail "$prefix/bin/quillet is not a valid sh script"
  grep -qxF "cd -- '$folder' || exit 1" "$command" || fail "$prefix/bin/quillet does not go to $folder"
  grep -qF "$root" "$command" && fail "$prefix/bin/quillet names the staging root"
fi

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
release_date=
if [[ ! -f $metainfo ]]; then
  fail "no metainfo $app_id.metainfo.xml"
else
  grep -q "<launchable type=\"desktop-id\">$app_id.desktop</launchable>" "$metainfo" ||
    fail "the metainfo does not launch $app_id.desktop"
  grep -q "<project_license>GPL-3.0-or-later</project_license>" "$metainfo" ||
    fail "the metainfo does not name the licence GPL-3.0-or-later"
  # The newest release is this build's version, on a real day.
  release=$(grep -m 1 '<release ' "$metainfo")
  [[ $release == *"version=\"$version\""* ]] || fail "the newest release is not $version: $release"
  release_date=$(sed -n 's/.*date="\([^"]*\)".*/\1/p' <<<"$release")
  if [[ ! $release_date =~ ^[0-9]{4}-[0-9]{2}-[0-9]{2}$ ]] || ! date -u -d "$release_date" >/dev/null 2>&1; then
    fail "the newest release's date '$release_date' is not a day"
    release_date=
  fi
  # The screenshot's address points into this repository's main branch.
  url=$(sed -n 's|.*<image[^>]*>\(.*\)</image>.*|\1|p' "$metainfo" | head -n 1)
  if [[ -z $url ]]; then
    fail "the metainfo has no screenshot image"
  elif [[ $url != */main/* || ! -f $source/${url#*/main/} ]]; then
    fail "the screenshot $url is not a file of this repository"
  else
    # The size given is the picture's (scripts/screenshot.sh retakes it).
    given=$(sed -n 's|.*<image[^>]* width="\([0-9]*\)" height="\([0-9]*\)".*|\1x\2|p' "$metainfo" | head -n 1)
    [[ $given == "$(png_size "$source/${url#*/main/}")" ]] ||
      fail "the metainfo gives the screenshot as $given, the picture is $(png_size "$source/${url#*/main/}")"
  fi
fi

# The licence and changelog as Debian reads them, the changelog written from
# the metainfo's notes: its newest entry is the newest release, dated with
# that release's day and its right weekday.
docs=$staged/share/doc/quillet
copyright=$docs/copyright
if [[ ! -f $copyright ]]; then
  fail "no copyright file share/doc/quillet/copyright"
else
  [[ $(head -n 1 "$copyright") == "Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/" ]] ||
    fail "the copyright file is not in the machine-readable format"
  grep -qx "License: GPL-3+" "$copyright" || fail "the copyright file does not name the licence GPL-3+"
fi
changelog=$docs/changelog.gz
if ! gzip -t "$changelog" 2>/dev/null; then
  fail "share/doc/quillet/changelog.gz is not a gzip file"
else
  [[ $(gzip -dc "$changelog" | head -n 1) == "quillet ($version) unstable; urgency=medium" ]] ||
    fail "the changelog's newest entry is not $version: $(gzip -dc "$changelog" | head -n 1)"
  trailer=$(gzip -dc "$changelog" | grep -m 1 '^ -- ')
  if [[ -n $release_date ]]; then
    day=$(LC_ALL=C date -u -d "$release_date" '+%a, %d %b %Y 00:00:00 +0000')
    [[ $trailer == *"  $day" ]] || fail "the changelog's newest entry is not dated $day: $trailer"
  fi
  signed='^ -- [^<]+ <[^@>]+@[^>]+>  '
  [[ $trailer =~ $signed ]] || fail "the changelog's entry has no maintainer address: $trailer"
fi
[[ -f $staged/share/lintian/overrides/quillet ]] || fail "no lintian overrides share/lintian/overrides/quillet"

manual=$staged/share/man/man1/quillet.1.gz
if ! gzip -t "$manual" 2>/dev/null; then
  fail "share/man/man1/quillet.1.gz is not a gzip file"
else
  gzip -dc "$manual" | grep -qF "$folder" || fail "the manual page does not name $folder"
  gzip -dc "$manual" | grep -qF "$root" && fail "the manual page names the staging root"
  if command -v man >/dev/null; then
    # Warnings as lintian reads them: any is a problem.
    report=$(LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -E UTF-8 -l "$manual" 2>&1 >/dev/null)
    [[ -z $report ]] || fail "man printed: $report"
  else
    echo "SKIP: man is not installed"
  fi
fi

# The quillet command from another folder, installed where the folder's name
# would break a command that did not quote it: the launcher must start in
# its own folder, with no arguments, and a wrong argument must start nothing.
odd=$work/"it's \$(touch ran) \`touch ran\` here"
if ! cmake --install "$build" --prefix "$odd" >"$work/odd-install.log" 2>&1; then
  cat "$work/odd-install.log"
  fail "cmake --install into a folder with a quote in its name"
else
  cat >"$odd/lib/quillet/Quillstart" <<'STANDIN'
#!/bin/sh
pwd >"$QUILLET_CHECK_RECORD"
echo "$#" >>"$QUILLET_CHECK_RECORD"
STANDIN
  record=$work/started
  (cd "$work" && QUILLET_CHECK_RECORD=$record "$odd/bin/quillet") || fail "quillet failed with the stand-in launcher"
  [[ $(sed -n 1p "$record" 2>/dev/null) == "$odd/lib/quillet" ]] ||
    fail "quillet started the launcher in '$(sed -n 1p "$record" 2>/dev/null)', not $odd/lib/quillet"
  [[ $(sed -n 2p "$record" 2>/dev/null) == 0 ]] || fail "quillet passed arguments to the launcher"
  [[ ! -e $work/ran && ! -e $odd/lib/quillet/ran ]] || fail "quillet ran a command from its folder's name"
  [[ $("$odd/bin/quillet" --version) == "quillet $version" ]] || fail "quillet --version is not 'quillet $version'"
  rm -f "$record"
  QUILLET_CHECK_RECORD=$record "$odd/bin/quillet" --bogus 2>/dev/null
  status=$?
  ((status == 2)) || fail "quillet --bogus ended with $status, not 2"
  [[ ! -e $record ]] || fail "quillet --bogus started the launcher"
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
