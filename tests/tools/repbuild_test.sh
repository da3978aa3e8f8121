#!/usr/bin/env bash
# End-to-end checks of vrx-repbuild as the build runs it: a sound folder gives an
# archive and exit status 0 with nothing said; a fault is one FILE:LINE: message line
# on stderr, exit status 1, and no archive (an older one is removed). The expected
# bytes of the one-template archive are worked out by hand from the record layout.
# Usage: repbuild_test.sh PATH-TO-vrx-repbuild
set -u

build=${1:?usage: $(basename "$0") PATH-TO-vrx-repbuild}
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
failures=0
fail() {
  echo "FAIL: $*"
  failures=$((failures + 1))
}

src=$scratch/reports
out=$scratch/out/VRXAPP.rep
mkdir -p "$src/include" "$scratch/out"

# --- a sound folder. -----------------------------------------------------------------
printf '{\\left\\norm\\tabs}AB\r\n' >"$src/x.tpl"
printf 'notes\n' >"$src/README.md"
"$build" "$src" "$out" >"$scratch/stdout" 2>"$scratch/stderr"
status=$?
[[ $status -eq 0 ]] || fail "sound folder: exit status $status ($(cat "$scratch/stderr"))"
[[ -s $scratch/stdout || -s $scratch/stderr ]] && fail "sound folder: not silent"
# Offset 4; count 1; "x" padded to 7 bytes; header at 17; one chunk at 25 of 20 bytes
# (the CR LF became LF); "{\left\norm\tabs}AB\n".
expected='04000000010078000000000000110000000100190000001400'
expected+='7b5c6c6566745c6e6f726d5c746162737d41420a'
actual=$(od -An -v -tx1 "$out" | tr -d ' \n')
[[ $actual == "$expected" ]] || fail "archive bytes: $actual, expected $expected"
# No temporary file is left beside the archive.
[[ $(ls "$scratch/out") == VRXAPP.rep ]] || fail "files left beside the archive: $(ls "$scratch/out")"

# --- a fault: the message names the file and line, and the old archive goes. -------
printf 'fine\nsnow \xe2\x98\x83\n' >"$src/snow.tpl"
"$build" "$src" "$out" >"$scratch/stdout" 2>"$scratch/stderr"
status=$?
[[ $status -eq 1 ]] || fail "fault: exit status $status, expected 1"
[[ -s $scratch/stdout ]] && fail "fault: wrote to stdout"
[[ $(wc -l <"$scratch/stderr") -eq 1 ]] || fail "fault: expected one line on stderr, got: $(cat "$scratch/stderr")"
grep -q "^$src/snow.tpl:2: " "$scratch/stderr" || fail "fault: no '$src/snow.tpl:2: ' in: $(cat "$scratch/stderr")"
[[ -e $out ]] && fail "fault: an archive was left"

# --- two faults in two files are both reported. -------------------------------------
printf '%%include missing\n' >"$src/inc.tpl"
"$build" "$src" "$out" >"$scratch/stdout" 2>"$scratch/stderr"
[[ $(wc -l <"$scratch/stderr") -eq 2 ]] || fail "two faults: expected two lines, got: $(cat "$scratch/stderr")"
grep -q "^$src/inc.tpl:1: include not found" "$scratch/stderr" || fail "two faults: $(cat "$scratch/stderr")"

# --- wrong use. ---------------------------------------------------------------------
"$build" "$src" >/dev/null 2>"$scratch/stderr"
status=$?
[[ $status -eq 2 ]] || fail "usage: exit status $status, expected 2"
grep -q '^usage: ' "$scratch/stderr" || fail "usage: no usage line"

[[ $failures -eq 0 ]] || exit 1
echo "all repbuild checks passed"
