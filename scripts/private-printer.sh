#!/usr/bin/env bash
# Runs a command (Quillet) with a printer to print on.
#
# Usage: scripts/private-printer.sh COMMAND [ARGUMENT...]
#
# With a default printer set up, the command is run as it is and nothing is
# started. Without one, a print server of the user's own runs for as long as
# the command does: cupsd as the calling user (root is not needed), its
# folders in a temporary folder, listening on a socket only, with one queue,
# the default, that turns each label into a PDF through the standard text
# filter. The PDFs land in out/labels/ of the project, or in $QUILLET_LABELS;
# the folder is named when the server starts. The command finds the server
# through CUPS_SERVER (and the queue through LPDEST); the server is stopped and
# its temporary folder removed when the command ends. The exit status is the
# command's own.
set -uo pipefail

if [ $# -eq 0 ]; then
    echo "usage: $0 COMMAND [ARGUMENT...]" >&2
    exit 2
fi

project=$(cd "$(dirname "$0")/.." && pwd)
queue=Quillet-PDF

say() { printf '%s\n' "$*" >&2; }

# The same question Quillet asks: the default destination as CUPS reports it,
# the user's lpoptions and LPDEST included.
has_default_printer() {
    command -v lpstat >/dev/null 2>&1 || return 1
    local answer
    answer=$(LC_ALL=C lpstat -d 2>/dev/null) || return 1
    case $answer in
    "system default destination: "?*) return 0 ;;
    *) return 1 ;;
    esac
}

if has_default_printer; then
    exec "$@"
fi

cupsd=$(command -v cupsd || true)
[ -n "$cupsd" ] || [ ! -x /usr/sbin/cupsd ] || cupsd=/usr/sbin/cupsd
serverbin=
for dir in /usr/lib/cups /usr/libexec/cups; do
    if [ -x "$dir/daemon/cups-exec" ] && [ -x "$dir/filter/texttopdf" ]; then
        serverbin=$dir
        break
    fi
done
lpadmin=$(command -v lpadmin || echo /usr/sbin/lpadmin)
if [ -z "$cupsd" ] || [ -z "$serverbin" ] || [ ! -x "$lpadmin" ]; then
    say "No default printer is set up, and no private one can be started: CUPS is not installed"
    say "(Debian: apt-get install cups-daemon cups-client cups-filters). Labels cannot be printed."
    exec "$@"
fi

labels=${QUILLET_LABELS:-$project/out/labels}
mkdir -p "$labels" && labels=$(cd "$labels" && pwd) || exit 1

# As root the server runs its filters as the lp user, who must reach the
# server's folder: not under root's home or a 0700 runtime folder. A short
# path also keeps the socket's name within its limit.
if [ "$(id -u)" -eq 0 ]; then
    base=/tmp
else
    base=${XDG_RUNTIME_DIR:-/tmp}
    [ -d "$base" ] && [ -w "$base" ] || base=/tmp
fi
state=$(mktemp -d "$base/quillet-printer.XXXXXX") || exit 1
chmod 755 "$state"
socket=$state/cups.sock
cupsd_pid=

stop_server() {
    if [ -n "$cupsd_pid" ]; then
        kill "$cupsd_pid" 2>/dev/null
        wait "$cupsd_pid" 2>/dev/null
        cupsd_pid=
    fi
    rm -rf "$state"
}
trap stop_server EXIT
trap 'exit 130' INT
trap 'exit 143' TERM

mkdir -p "$state/conf/ppd" "$state/bin/backend" "$state/spool/tmp" "$state/cache" "$state/state" "$state/log"

# The server's programs: the system's own, with one backend of ours.
for dir in "$serverbin"/*; do
    [ "$(basename "$dir")" = backend ] || ln -s "$dir" "$state/bin/"
done
# The backend writes each job under another name and renames it once whole.
# Readable by its owner only, the server runs it as the calling user (as root
# too), so the PDFs belong to whoever started Quillet.
{
    printf '#!/bin/sh\n'
    printf 'labels=%q\n' "$labels"
    cat <<'EOF'
if [ $# -eq 0 ]; then
    echo 'direct quillet-pdf "Unknown" "Quillet labels as PDF files"'
    exit 0
fi
name="$labels/label-$(date +%Y%m%d-%H%M%S)-$1.pdf"
if [ $# -ge 6 ]; then
    cat -- "$6" >"$labels/.label-$1.part" || exit 1
else
    cat >"$labels/.label-$1.part" || exit 1
fi
chmod 644 "$labels/.label-$1.part" && mv -f -- "$labels/.label-$1.part" "$name"
EOF
} >"$state/bin/backend/quillet-pdf"
chmod 700 "$state/bin/backend/quillet-pdf"

# A generic printer taking PDF, on Letter paper: 8 inches wide inside its
# margins, the 80 columns of a sheet of labels at 10 characters per inch.
cat >"$state/labels.ppd" <<'EOF'
*PPD-Adobe: "4.3"
*FormatVersion: "4.3"
*FileVersion: "1.0"
*LanguageVersion: English
*LanguageEncoding: ISOLatin1
*PCFileName: "LABELPDF.PPD"
*Manufacturer: "Generic"
*Product: "(Labels as PDF)"
*ModelName: "Quillet labels as PDF"
*ShortNickName: "Quillet labels as PDF"
*NickName: "Quillet labels as PDF"
*PSVersion: "(3010.000) 0"
*LanguageLevel: "3"
*ColorDevice: False
*DefaultColorSpace: Gray
*FileSystem: False
*Throughput: "1"
*TTRasterizer: Type42
*cupsVersion: 2.4
*cupsManualCopies: True
*cupsFilter2: "application/pdf application/pdf 0 -"
*OpenUI *PageSize/Page Size: PickOne
*OrderDependency: 10 AnySetup *PageSize
*DefaultPageSize: Letter
*PageSize Letter/Letter: ""
*CloseUI: *PageSize
*OpenUI *PageRegion/Page Region: PickOne
*OrderDependency: 10 AnySetup *PageRegion
*DefaultPageRegion: Letter
*PageRegion Letter/Letter: ""
*CloseUI: *PageRegion
*DefaultImageableArea: Letter
*ImageableArea Letter/Letter: "18 36 594 756"
*DefaultPaperDimension: Letter
*PaperDimension Letter/Letter: "612 792"
EOF

cat >"$state/conf/cups-files.conf" <<EOF
ServerRoot $state/conf
ServerBin $state/bin
RequestRoot $state/spool
TempDir $state/spool/tmp
CacheDir $state/cache
StateDir $state/state
Printcap $state/state/printcap
AccessLog $state/log/access_log
ErrorLog $state/log/error_log
PageLog $state/log/page_log
EOF
# The socket only, no network port; whoever can reach the socket may do
# anything, as this server is the user's own.
cat >"$state/conf/cupsd.conf" <<EOF
Listen $socket
LogLevel warn
Browsing Off
WebInterface No
DefaultAuthType None
<Location />
  Order allow,deny
  Allow all
</Location>
<Policy default>
  <Limit All>
    Order deny,allow
  </Limit>
</Policy>
EOF

"$cupsd" -f -c "$state/conf/cupsd.conf" -s "$state/conf/cups-files.conf" >"$state/log/cupsd.out" 2>&1 &
cupsd_pid=$!

export CUPS_SERVER=$socket
running=
for _ in $(seq 1 200); do
    if [ -S "$socket" ] && LC_ALL=C lpstat -r 2>/dev/null | grep -qx 'scheduler is running'; then
        running=yes
        break
    fi
    kill -0 "$cupsd_pid" 2>/dev/null || break
    sleep 0.05
done
if [ -z "$running" ] \
    || ! "$lpadmin" -p "$queue" -E -v quillet-pdf:/labels -P "$state/labels.ppd" 2>/dev/null \
    || ! "$lpadmin" -d "$queue"; then
    say "No default printer is set up, and the private print server did not start:"
    cat "$state/log/cupsd.out" "$state/log/error_log" >&2 2>/dev/null
    stop_server
    unset CUPS_SERVER
    exec "$@"
fi
export LPDEST=$queue

say "No default printer is set up: Quillet prints on a private print server of your own,"
say "whose printer $queue turns each label into a PDF file in"
say "    $labels/"
say "The server stops when Quillet ends. To print on paper, set up a printer and make it the default."

"$@"
