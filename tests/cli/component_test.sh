#!/usr/bin/env bash
# End-to-end checks of vrx-cli component and template: a component saved from one
# analysis and loaded into another brings exactly its own figures; a file of another
# kind or a cut one changes nothing; the template is written to the data folder and
# deleted from it.
# Usage: component_test.sh PATH-TO-vrx-cli
set -u

source "$(dirname "$0")/common.sh"

# One figure of the JSON dump, by a jq path.
figure() {
  "$cli" dump "$1" --json 2>/dev/null | jq "$2"
}

today=2026-07-01
base=$scratch/base.vrx
donor=$scratch/donor.vrx
expect_success new --date "$today" -o "$base"
# The donor differs from the defaults in one property figure and one finance figure:
# a price of 800,000 (default 750,000) and a loan rate of 9 % (default 6.5 %).
cp "$base" "$donor"
expect_success edit "$donor" --sheet investment --row 3 --column 0 --value 800000
expect_success dialog "$donor" --variable 12 --set 1=9% --ok
[[ $(figure "$donor" '.ModelScalars[1]') == 800000 ]] || fail "donor: the price is not 800000"
[[ $(figure "$donor" '.InvestmentTable[0][0]') == 9 ]] || fail "donor: the loan rate is not 9"

# --- save: each kind, silently. ----------------------------------------------------
for kind in prp fin inv; do
  expect_success component save "$donor" --kind "$kind" -o "$scratch/donor.$kind"
  [[ -s $out || -s $err ]] && fail "component save --kind $kind: not silent"
  [[ -s $scratch/donor.$kind ]] || fail "component save --kind $kind: no file"
done
expect_success component save --new --date "$today" --kind fin -o "$scratch/new.fin"
# Every counted block is written at its full capacity, so a finance and an investor
# file have one size whatever they hold: 2,817 and 17,307 bytes.
[[ $(stat -c %s "$scratch/donor.fin") == 2817 ]] || fail "the finance file is not 2817 bytes"
[[ $(stat -c %s "$scratch/donor.inv") == 17307 ]] || fail "the investor file is not 17307 bytes"
"$cli" component save "$base" --kind fin -o "$scratch/base.fin"
cmp -s "$scratch/new.fin" "$scratch/base.fin" || fail "component save --new differs from the same analysis saved as a file"

# --- load: that kind's figures change, the others stay. ----------------------------
# Property: the price 750,000 becomes the donor's 800,000; the loan rate stays 6.5 %.
cp "$base" "$scratch/p.vrx"
expect_success component load "$scratch/p.vrx" "$scratch/donor.prp" --kind prp
[[ -s $out || -s $err ]] && fail "component load: not silent"
[[ $(figure "$scratch/p.vrx" '.ModelScalars[1]') == 800000 ]] || fail "load prp: the price is not 800000"
[[ $(figure "$scratch/p.vrx" '.InvestmentTable[0][0]') == 6.5 ]] || fail "load prp: the loan rate changed"
# Finance, into another file with -o: the rate becomes 9 %, the price stays 750,000,
# and the analysis read is left as it was.
cp "$base" "$scratch/f.vrx"
expect_success component load "$scratch/f.vrx" "$scratch/donor.fin" --kind fin -o "$scratch/f-out.vrx"
[[ $(figure "$scratch/f-out.vrx" '.InvestmentTable[0][0]') == 9 ]] || fail "load fin: the loan rate is not 9"
[[ $(figure "$scratch/f-out.vrx" '.ModelScalars[1]') == 750000 ]] || fail "load fin: the price changed"
cmp -s "$base" "$scratch/f.vrx" || fail "load fin -o: the analysis read was changed"

# Investor: the file keeps the living-expense total (slot 71), 45,000 by default, not
# the list. One with 60,000 written in its place must carry through the projection's
# living expenses, which the recalculation sums from the list again: 60,000 in year 1
# and, indexed as the default's 45,000 -> 46,350 is (3 %), 60,000 x 1.03 = 61,800 in
# year 2. A list left as it was would put 45,000 back.
python3 - "$scratch/donor.inv" "$scratch/rich.inv" <<'PY'
import struct, sys
data = open(sys.argv[1], 'rb').read()
old = struct.pack('<d', 45000.0)
assert data.count(old) == 1, "the total 45000 is not in the file exactly once"
open(sys.argv[2], 'wb').write(data.replace(old, struct.pack('<d', 60000.0)))
PY
cp "$base" "$scratch/i.vrx"
expect_success component load "$scratch/i.vrx" "$scratch/rich.inv" --kind inv
[[ $(figure "$scratch/i.vrx" '.ModelScalars[71]') == 60000 ]] || fail "load inv: the living expenses are not 60000"
[[ $(figure "$scratch/i.vrx" '.ProjectionTable[48][1:3]' | tr -d ' \n') == '[60000,61800]' ]] ||
  fail "load inv: the projected living expenses are not 60000, 61800"
[[ $(figure "$scratch/i.vrx" '.ModelScalars[1]') == 750000 ]] || fail "load inv: the price changed"

# --- failures: one line, exit 1, nothing written. ----------------------------------
head -c 1000 "$scratch/donor.inv" >"$scratch/cut.inv"
cp "$base" "$scratch/target.vrx"
while IFS='|' read -r label component kind message; do
  expect_error 1 component load "$scratch/target.vrx" "$scratch/$component" --kind "$kind" -o "$scratch/never.vrx"
  grep -qF -- "$message" "$err" || fail "load ($label): '$message' not said: $(cat "$err")"
  expect_error 1 component load "$scratch/target.vrx" "$scratch/$component" --kind "$kind"
  cmp -s "$base" "$scratch/target.vrx" || fail "load ($label): the analysis changed"
  [[ -e $scratch/never.vrx ]] && fail "load ($label): the output was written"
done <<'CASES'
a property file as an investor|donor.prp|inv|Wrong file type
an investor file as a finance|donor.inv|fin|Wrong file type
an investor file cut short|cut.inv|inv|Problem with file structure
a component that is not there|missing.inv|inv|Cannot open
CASES
expect_error 1 component save "$base" --kind prp -o "$scratch/no-folder/a.prp"
grep -q 'Unable to create component file' "$err" || fail "save into a missing folder: $(cat "$err")"

# --- the template: saved into the data folder, deleted with the settings file. -----
template=$VRX_DATA_DIR/VRXAPP.dat
expect_success template save "$donor"
[[ $(cat "$out") == "$template" ]] || fail "template save: printed '$(cat "$out")', expected $template"
cmp -s "$template" "$donor" || fail "template save: the template is not the analysis"
touch "$VRX_DATA_DIR/VRXAPP.set"
expect_success template delete
[[ $(cat "$out") == "$VRX_DATA_DIR/VRXAPP.set"$'\n'"$template" ]] ||
  fail "template delete: printed '$(cat "$out")', expected both paths"
[[ -e $template || -e $VRX_DATA_DIR/VRXAPP.set ]] && fail "template delete: a file is left"
# With nothing left to delete, nothing is printed and nothing fails.
expect_success template delete
[[ -s $out ]] && fail "template delete of nothing: printed '$(cat "$out")'"
expect_error 1 template save "$scratch/missing.vrx"
# A data folder that cannot be made: its parent is a plain file.
touch "$scratch/plain"
VRX_DATA_DIR=$scratch/plain/data expect_error 1 template save "$donor"
grep -q 'data folder' "$err" || fail "template save without a data folder: $(cat "$err")"

finish "component: passed"
