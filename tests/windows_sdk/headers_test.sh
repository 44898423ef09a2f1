#!/bin/sh
# Compiles the C consumers of the public headers as C89, C99 and C++ with
# the mingw-w64 compiler of one architecture, and velmoraj.h (which needs
# only <stdint.h>) also for the MSVC ABI with clang (syntax only; mingw-w64's
# <windows.h> does not compile for that target). Hosts that pack their
# records to 1 byte get the job record's own layout, and the header's
# layout check stops a build whose layout differs. The C samples of both
# READMEs compile as C and as C++, and the sample help project maps 22200.
#   headers_test.sh i686|x86_64 TEST_DIR ROOT WORK_DIR
set -u
arch=$1 src=$2 root=$3 work=$4
inc="-I$root/driver/ljpeg/um -I$root/driver/dchkfcs -I$src"
failed=0
check() { # WHAT COMMAND...
  what=$1; shift
  if out=$("$@" 2>&1) && [ -z "$out" ]; then
    echo "ok      $what"
  else
    echo "FAILED  $what: $*"; echo "$out"; failed=1
  fi
}
gcc="$arch-w64-mingw32-gcc"
msvc="clang --target=$arch-pc-windows-msvc -ffreestanding"

rm -rf "$work" && mkdir -p "$work/unguarded"
# The samples: README.md's C block, and README-windows.txt's indented blocks
# that include a header of ours.
sed -n '/^```c$/,/^```$/p' "$root/README.md" | sed '1d;$d' >"$work/readme_sample.c"
awk -v out="$work/readme_windows_sample" '
  function flush() { if (block ~ /#include <velmora/) printf "%s", block > (out (++n) ".c"); block = "" }
  /^    / || /^$/ { block = block substr($0, 5) "\n"; next }
  { flush() }
  END { flush() }' "$root/dist/README-windows.txt"
samples="readme_sample $(cd "$work" && ls readme_windows_sample*.c | sed 's/\.c$//')"
# velmoraj.h without its packing pragmas, to see its layout check react.
grep -v '^#pragma pack' "$root/driver/ljpeg/um/velmoraj.h" >"$work/unguarded/velmoraj.h"

for std in c89 c99 c++; do
  case $std in
    c++) lang="-x c++ -std=c++11" ;;
    *) lang="-x c -std=$std -pedantic" ;;
  esac
  for consumer in encode_consumer preview_consumer bind_consumer; do
    # shellcheck disable=SC2086
    check "$consumer as $std, $arch-w64-mingw32" $gcc -fsyntax-only -Wall -Werror $lang $inc "$src/$consumer.c"
  done
  for sample in $samples; do
    # shellcheck disable=SC2086
    check "$sample as $std, $arch-w64-mingw32" $gcc -fsyntax-only -Wall -Werror $lang $inc "$work/$sample.c"
  done
  for cc in "$gcc" "$msvc"; do
    case $cc in clang*) name="clang $arch-pc-windows-msvc" ;; *) name=$gcc ;; esac
    # shellcheck disable=SC2086
    check "encode_consumer as $std, $name" $cc -fsyntax-only -Wall -Werror $lang $inc "$src/encode_consumer.c"
    # shellcheck disable=SC2086
    check "packed_host as $std, $name" $cc -fsyntax-only -Wall -Werror $lang $inc "$src/packed_host.c"
    # shellcheck disable=SC2086
    check "encode_consumer with -fpack-struct=1 as $std, $name" \
      $cc -fpack-struct=1 -fsyntax-only -Wall -Werror $lang $inc "$src/encode_consumer.c"
    # shellcheck disable=SC2086
    out=$($cc -fpack-struct=1 -fsyntax-only $lang -I"$work/unguarded" $inc "$src/encode_consumer.c" 2>&1)
    if echo "$out" | grep -q "JpegJobLayoutCheck.*negative\|negative.*JpegJobLayoutCheck"; then
      echo "ok      without its pragmas the layout check stops a packed $std build, $name"
    else
      echo "FAILED  the layout check let a packed $std build through, $name:"; echo "$out"; failed=1
    fi
  done
done
# The sample help project maps the preview's context 22200 to a page it holds.
hhp=$root/dist/help/VELMORA_.hhp
alias=$(sed -n 's/^#define \([A-Za-z_]*\) 22200$/\1/p' "$hhp")
page=$(sed -n "s/^$alias=//p" "$hhp")
if [ -n "$alias" ] && grep -qx "$page" "$hhp" && [ -f "$root/dist/help/$page" ]; then
  echo "ok      help/VELMORA_.hhp maps context 22200 to $page"
else
  echo "FAILED  help/VELMORA_.hhp does not map context 22200 to a page it lists"; failed=1
fi
exit $failed
