#!/bin/sh
# Runs a Windows program with the screen at another DPI:
#   run_at_dpi.sh DPI WINE_RUN PREFIX 64|32 PROGRAM [ARGS...]
# Wine reads the DPI (LogPixels) from a prefix's registry when a process
# starts, so the program runs in a prefix of its own, made afresh beside
# PREFIX: hard links to PREFIX's files, which costs next to nothing, and real
# copies of what Wine writes (the registry, the users' folders with their
# temporary files). Its wineserver is stopped after.
dpi=$1 wine_run=$2 prefix=$3 bits=$4
shift 4
copy=$prefix-dpi$dpi-$bits

[ -f "$prefix/.unmanaged" ] || sh "$wine_run" "$prefix" --prepare || exit 1
WINEPREFIX="$copy" wineserver -k 2>/dev/null
rm -rf "$copy"
cp -al "$prefix" "$copy" || exit 1
for f in system.reg user.reg userdef.reg .update-timestamp; do
  cp --remove-destination "$prefix/$f" "$copy/$f" || exit 1
done
rm -rf "$copy/drive_c/users" && cp -a "$prefix/drive_c/users" "$copy/drive_c/" || exit 1
sed -i "s/^\"LogPixels\"=dword:.*/\"LogPixels\"=dword:$(printf %08x "$dpi")/" \
  "$copy/system.reg" "$copy/user.reg"

rc=0
sh "$wine_run" "$copy" "$bits" "$@" || rc=$?
WINEPREFIX="$copy" wineserver -k 2>/dev/null
exit $rc
