#!/usr/bin/env bash
# Gathers the Windows deliverable from the build trees into
# ROOT/out/dist/velmora-<version>-windows.zip, which unpacks into the one
# folder velmora-<version>-windows/ (also left unpacked beside the zip).
#   bash dist/mkdist.sh ROOT
# Reproducible: every file and zip entry gets the time of the commit
# (SOURCE_DATE_EPOCH when set), fixed permissions and a sorted place.
set -eEuo pipefail
trap 'echo "mkdist: \"$BASH_COMMAND\" failed with exit $?" >&2' ERR
ROOT=$(cd "${1:?usage: mkdist.sh ROOT}" && pwd)
version=$(sed -nE 's/^project\(velmora VERSION ([0-9.]+).*/\1/p' "$ROOT/CMakeLists.txt")
name=velmora-$version-windows
dist=$ROOT/out/dist
stage=$dist/$name
zip=$dist/$name.zip
epoch=${SOURCE_DATE_EPOCH:-$(git -C "$ROOT" log -1 --format=%ct 2>/dev/null || echo 315532800)}
rm -rf "$stage" "$zip"

put() { # DEST_DIR FILE...
  local dest=$1; shift
  mkdir -p "$stage/$dest"
  for f in "$@"; do
    [ -f "$f" ] || { echo "mkdist: $f is missing; build the Windows trees first (./run build)" >&2; exit 1; }
    cp "$f" "$stage/$dest/"
  done
}

# Each binary with its PDB beside it; the CodeView record names it by file
# name only, so a debugger finds it there or on a symbol path.
for spec in x64:win64 x86:win32; do
  IFS=: read -r arch tree <<<"$spec"
  tree=$ROOT/build/$tree
  for bin in driver/ljpeg/um/VELMORAJ.dll driver/dchkfcs/VELMORAZ.dll bin/fcsview.exe \
             tools/velmoraj/velmoraj.exe tools/vmdtool/vmdtool.exe; do
    put "$arch" "$tree/$bin" "$tree/${bin%.*}.pdb"
  done
  put "$arch" "$tree"/driver/ljpeg/um/{libvelmoraj.dll.a,VELMORAJ.lib} \
    "$tree"/driver/dchkfcs/{libvelmoraz.dll.a,VELMORAZ.lib}
done
# ARM64: the DLLs with their PDBs and import libraries; the tools are the
# x64 ones, which Windows 11 on ARM runs under emulation.
tree=$ROOT/build/winarm64
put arm64 "$tree"/driver/ljpeg/um/{VELMORAJ.dll,VELMORAJ.pdb,libvelmoraj.dll.a,VELMORAJ.lib} \
  "$tree"/driver/dchkfcs/{VELMORAZ.dll,VELMORAZ.pdb,libvelmoraz.dll.a,VELMORAZ.lib}
put include "$ROOT/driver/ljpeg/um/velmoraj.h" "$ROOT/driver/dchkfcs/velmoraz.h"
put lang/ja "$ROOT/build/win64/lang/ja/VELMORAD.VMD" "$ROOT/driver/dchkfcs/lang/ja.txt"
put . "$ROOT/dist/README-windows.txt"
put help "$ROOT/dist/help/VELMORA_.hhp" "$ROOT/dist/help/preview.htm"

# license NAME FILE: the text of a licence from a Debian copyright file (the
# first "License: NAME" paragraph that carries the text).
license() {
  awk -v want="License: $1" '
    found && /^[^ ]/ { exit }
    found { sub(/^ /, ""); if ($0 == ".") $0 = ""; print }
    $0 == want { getline next_line; if (next_line ~ /^ /) { found = 1; sub(/^ /, "", next_line); print next_line } }
  ' "$2"
}
mingw=/usr/share/doc/mingw-w64-common/copyright
gcc=/usr/share/doc/gcc-mingw-w64-base/copyright
{
  cat <<TEXT
Velmora $version for Windows: the code of others linked into each file.

VELMORAJ.dll, VELMORAZ.dll (x64, x86 and arm64)
  No code of others: these DLLs link no C or compiler runtime. Their import
  tables were made with the import libraries of mingw-w64 (ZPL 2.1, below);
  on arm64 with import libraries made from lists of this project's own.

fcsview.exe, velmoraj.exe, vmdtool.exe (x64 and x86)
  The mingw-w64 runtime: start-up code and libmingwex (ZPL 2.1; its
  formatted-output and number conversion code: Lucent), winpthreads (expat;
  pthread.h: BSD-3-clause, Lockless Inc.); GCC's runtime libraries libstdc++
  and libgcc (GPL 3 with the GCC Runtime Library Exception 3.1).

== mingw-w64: ZPL 2.1 (Copyright 2009-2016 the mingw-w64 project)
TEXT
  license ZPL-2.1 "$mingw"
  echo; echo "== mingw-w64 gdtoa and formatted output (Copyright 1997-2001 Lucent Technologies)"
  license Lucent "$mingw"
  echo; echo "== winpthreads: expat (Copyright 2011-2016 mingw-w64 project)"
  license expat "$mingw"
  echo; echo "== winpthreads pthread.h (Copyright 2010 Lockless Inc.)"
  license BSD-3-clause-Lockless "$mingw"
  echo; echo "== libstdc++, libgcc: GNU GPL 3 with the GCC Runtime Library Exception"
  echo "(Copyright Free Software Foundation, Inc.). The exception lets programs"
  echo "compiled with GCC's libraries be shipped under terms of their own:"
  echo
  sed -n '/^GCC RUNTIME LIBRARY EXCEPTION$/,/requirements of the license of GCC\.$/p' "$gcc"
} > "$stage/NOTICES.txt"

(cd "$stage" && find . -type f ! -name SHA256SUMS -printf '%P\n' | LC_ALL=C sort | xargs sha256sum > SHA256SUMS)
find "$stage" -type d -exec chmod 755 {} + -o -type f -exec chmod 644 {} +
find "$stage" -exec touch -h -d "@$epoch" {} +
(cd "$dist" && find "$name" -type f | LC_ALL=C sort | TZ=UTC zip -qX -D "$zip" -@)
echo "made $zip:"
unzip -l "$zip" | sed '1,3d;$d' | sed '$d'
