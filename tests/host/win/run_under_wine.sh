#!/bin/sh
# Runs a Windows test program under wine64 in a prefix of its own (made on
# the first run), without a display and without wine's .NET and HTML engines,
# and stops that prefix's wine server afterwards.
#   run_under_wine.sh WINE64 WINESERVER PREFIX PROGRAM [ARGUMENTS...]
set -u
wine64=$1
wineserver=$2
export WINEPREFIX="$3"
program=$4
shift 4
export WINEDLLOVERRIDES="mscoree,mshtml="
export WINEDEBUG=-all
unset DISPLAY WAYLAND_DISPLAY
mkdir -p "$WINEPREFIX"
"$wine64" "$program" "$@"
status=$?
"$wineserver" -k 2>/dev/null
exit $status
