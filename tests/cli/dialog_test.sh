#!/usr/bin/env bash
# End-to-end checks of vrx-cli dialog: an input dialog run without a window, its
# exit statuses, and what it leaves in the document file with and without --ok.
# The cells are found from the listing itself, so the checks do not depend on the
# layout of one dialog.
# Usage: dialog_test.sh PATH-TO-vrx-cli
set -u

source "$(dirname "$0")/common.sh"

# The first cell of the "before:" listing in $out with kind $1 and role input.
first_input_cell() {
  awk -v kind="$1" '/^before:/ { on = 1; next } /^after:/ { on = 0 } on && $2 == kind && $3 == "input" { print $1; exit }' "$out"
}
# The value column of cell $1 in the "after:" listing in $out.
after_value() {
  awk -v cell="$1" '/^after:/ { on = 1; next } on && $1 == cell { print $4; exit }' "$out"
}

doc=$scratch/a.vrx
"$cli" new --date 2026-07-01 -o "$doc" 2>/dev/null || fail "new -o failed"
cp "$doc" "$scratch/original.vrx"
"$cli" dump "$doc" >"$scratch/original.dump" 2>/dev/null

# --- Bad command lines: status 2. ------------------------------------------------
expect_error 2 dialog "$doc"
expect_error 2 dialog --variable 6
expect_error 2 dialog "$doc" --new --variable 6
expect_error 2 dialog "$doc" --variable six
expect_error 2 dialog "$doc" --variable 0
expect_error 2 dialog "$doc" --variable 6 --set 2500
expect_error 2 dialog "$doc" --variable 6 --set 135=1
expect_error 2 dialog "$doc" --variable 6 --check x
expect_error 2 dialog "$doc" --variable 6 --ok=yes
expect_error 2 dialog "$doc" --variable 6 --variable 7
expect_error 2 dialog "$doc" --variable 6 --sheet investment

# --- Numbers without a dialog: status 1 with the framework's message. ------------
for number in 2 11 999; do
  expect_error 1 dialog "$doc" --variable "$number"
  grep -q 'No dialog layout - notify Kestrell' "$err" || fail "dialog --variable $number: $(cat "$err")"
done

# --- The Loan Amount dialog (6): the listing before and after. ------------------
expect_success dialog "$doc" --variable 6
head -n 1 "$out" | grep -q '^dialog 6 "Loan Amount" template 206$' || fail "dialog 6: heading '$(head -n 1 "$out")'"
grep -q '^before:$' "$out" && grep -q '^after:$' "$out" || fail "dialog 6: no before and after listings"
cell=$(first_input_cell number)
[[ -n $cell ]] || fail "dialog 6: no input cell listed"
cell=${cell:-0}
display_only=$(awk '/^before:/ { on = 1; next } on && $3 == "shown" { print $1; exit }' "$out")

# Without --ok nothing is written, whatever was typed.
expect_success dialog "$doc" --variable 6 --set "$cell=123456"
[[ $(after_value "$cell") == 123456 ]] || fail "dialog --set: the after listing shows $(after_value "$cell") for cell $cell"
cmp -s "$doc" "$scratch/original.vrx" || fail "dialog without --ok changed the file"

# A refused entry and a cell without a field: status 1, the cell named, file as it was.
expect_error 1 dialog "$doc" --variable 6 --set "$cell=abc" --ok
grep -q "cell $cell " "$err" || fail "refused entry: the message does not name cell $cell: $(cat "$err")"
if [[ -n $display_only ]]; then
  expect_error 1 dialog "$doc" --variable 6 --set "$display_only=5" --ok
fi
expect_error 1 dialog "$doc" --variable 6 --set "134=5" --ok
expect_error 1 dialog "$doc" --variable 6 --check "$cell" --ok
cmp -s "$doc" "$scratch/original.vrx" || fail "a failed dialog run changed the file"

# OK without a change leaves the file byte for byte.
expect_success dialog "$doc" --variable 6 --ok
grep -q '^ok: nothing changed$' "$out" || fail "dialog --ok without entries: $(tail -n 1 "$out")"
cmp -s "$doc" "$scratch/original.vrx" || fail "dialog --ok without a change rewrote the file"

# OK with -o writes the other file and leaves the document alone.
expect_success dialog "$doc" --variable 6 --set "$cell=123456" --ok -o "$scratch/b.vrx"
grep -q '^ok: the analysis changed$' "$out" || fail "dialog --set --ok -o: $(tail -n 1 "$out")"
cmp -s "$doc" "$scratch/original.vrx" || fail "dialog -o changed the document itself"
"$cli" dump "$scratch/b.vrx" >"$scratch/b.dump" 2>/dev/null || fail "dump of the -o file failed"
cmp -s "$scratch/b.dump" "$scratch/original.dump" && fail "dialog --ok -o: dump shows no change"
grep -q ' 123456\( \|$\)' "$scratch/b.dump" || fail "dialog --ok -o: the typed 123456 is not in the dump"

# OK without -o saves into the document itself.
expect_success dialog "$doc" --variable 6 --set "$cell=123456" --ok
cmp -s "$doc" "$scratch/original.vrx" && fail "dialog --ok did not save into the document"
"$cli" dump "$doc" >"$scratch/a.dump" 2>/dev/null
cmp -s "$scratch/a.dump" "$scratch/b.dump" || fail "saving in place and with -o give different analyses"

# A new analysis with --ok and no -o has nowhere to go: nothing is written.
expect_success dialog --new --variable 6 --set "$cell=123456" --ok
grep -q '^ok: the analysis changed$' "$out" || fail "dialog --new --ok: $(tail -n 1 "$out")"

# --- A check box, in the first built dialog that has one. -------------------------
for number in 3 4 5 8 9 10 12 13 16 17 18 104; do
  run dialog --new --variable "$number"
  [[ $status -eq 0 ]] || continue
  box=$(first_input_cell check)
  [[ -n $box ]] || continue
  before=$(awk -v cell="$box" '/^before:/ { on = 1; next } /^after:/ { on = 0 } on && $1 == cell { print $4; exit }' "$out")
  expect_success dialog --new --variable "$number" --check "$box"
  [[ $(after_value "$box") == $((1 - before)) ]] ||
    fail "dialog $number --check $box: the box went from $before to $(after_value "$box")"
  break
done

# --- Link Options (113): "Use all available cash" chooses paying down the investment loans.
expect_success dialog --new --variable 113 --check 3
[[ $(after_value 3) == 1 && $(after_value 10) == 1 ]] ||
  fail "dialog 113 --check 3: cells 3 and 10 are $(after_value 3) and $(after_value 10), not both ticked"

finish "all dialog checks passed"
