#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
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
# through CUPS_SERVER (and the queue through LPDEST); once the command ends and
# the labels it printed are written, the server is stopped and its temporary
# folder removed. The exit status is the command's own. The server's files
# (configuration, PPD, backend) are in scripts/private-printer/, shared with
# the tests' own server.
set -uo pipefail

if [ $# -eq 0 ]; then
    echo "usage: $0 COMMAND [ARGUMENT...]" >&2
    exit 2
fi

project=$(cd "$(dirname "$0")/.." && pwd)
files=$project/scripts/private-printer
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
# The folder's path is written into the queue's device URI as it stands.
case $base in
*[!A-Za-z0-9/._-]*) base=/tmp ;;
esac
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

mkdir -p "$state/conf/ppd" "$state/bin/backend" "$state/spool/tmp" "$state/cache" "$state/state" "$state/log" \
    || exit 1

# The server's configuration, PPD and backend are the files the tests' server
# uses too, in scripts/private-printer/; only their folder (@ROOT@) is filled in.
fill() {
    local text
    text=$(<"$files/$1") || return 1
    printf '%s\n' "${text//@ROOT@/"$state"}" >"$state/conf/${1%.in}"
}
fill cupsd.conf.in && fill cups-files.conf.in || exit 1

# The server's programs: the system's own, with one backend of ours. Readable
# by its owner only, the server runs the backend as the calling user (as root
# too), so the PDFs belong to whoever started Quillet. It writes into the
# folder its device URI names: a link in the server's folder to the labels
# folder, whose own path may hold characters a URI cannot.
for dir in "$serverbin"/*; do
    [ "$(basename "$dir")" = backend ] || ln -s "$dir" "$state/bin/"
done
install -m 700 "$files/quillet-jobs" "$state/bin/backend/quillet-jobs" || exit 1
ln -s "$labels" "$state/labels" || exit 1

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
# The PPD's Letter page has margins of 0.25 in at the sides and 0.5 in at the
# top, and on it the last line of a bottom-row label ends below the label. The
# queue moves the top margin to 0.25 in (18 pt), where all nine labels of a
# 3 x 3 sheet fit, through its default page-top and page-left options, which
# the text filter takes over the PPD's imageable area: the PPD stays the one
# the tests' server shares, whose printer is meant not to fit. The left
# margin is the PPD's own, written out so both edges of the grid are set here.
if [ -z "$running" ] \
    || ! "$lpadmin" -p "$queue" -E -v "quillet-jobs:$state/labels?dated" -P "$files/text-to-pdf.ppd" \
        -o page-top-default=18 -o page-left-default=18 2>/dev/null \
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
status=$?

# Labels printed just before the command ended are still on their way: the
# server stops once each is a file, or after half a minute.
for _ in $(seq 1 600); do
    [ -z "$(LC_ALL=C lpstat -o 2>/dev/null)" ] && break
    sleep 0.05
done
if [ -n "$(LC_ALL=C lpstat -o 2>/dev/null)" ]; then
    say "The private print server stops with labels not yet written as PDF files:"
    LC_ALL=C lpstat -o >&2
fi
exit "$status"
