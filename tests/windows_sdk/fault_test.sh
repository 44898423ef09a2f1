#!/bin/sh
# The hardening's two run-time checks, each fault in a process of its own:
# the stack guard is seeded per process, a smashed cookie ends the process,
# and an indirect call to a non-target ends it where the loader enforces
# CFG (Wine does not: it leaves the image's own pass-through routine).
#   fault_test.sh CHILD_EXE WINE_RUN...
child=$1; shift
run() { "$@" "$child" "$mode" 2>/dev/null | tr -d '\r'; }
mode=guard
a=$(run "$@")
[ -n "$a" ] || { "$@" "$child" guard >/dev/null 2>&1; [ $? -eq 77 ] && exit 77; echo "FAILED  fault_child guard"; exit 1; }
b=$(run "$@")
case $a in 2b992ddfa232|bb40e64e) echo "FAILED  the guard kept its default value $a"; exit 1 ;; esac
[ "$a" != "$b" ] || { echo "FAILED  two processes got the same guard $a"; exit 1; }
echo "ok      stack guard seeded per process ($a, $b)"

mode=smash
out=$(run "$@")
case $out in
  *returned*) echo "FAILED  a smashed cookie returned"; exit 1 ;;
  "8 bytes fit") echo "ok      a smashed cookie ended the process" ;;
  *) echo "FAILED  fault_child smash: $out"; exit 1 ;;
esac

mode=cfg
"$@" "$child" cfg >/dev/null 2>&1
case $? in
  77) echo "ok      CFG not enforced by this loader (Wine): the non-target call was not made" ;;
  0) echo "FAILED  a call to a non-target returned"; exit 1 ;;
  *) echo "ok      a call to a non-target ended the process" ;;
esac
