#!/usr/bin/env bash
# End-to-end check of vrx-cli compare: an analysis compared with itself differs by
# nothing; two analyses that differ only in price differ in purchase costs by exactly
# what `duty --price` gives at the two prices (stamp duty, transfer fee and mortgage
# registration fee; the other purchase costs do not follow the price); a new analysis
# takes its place in the list; bad input is one line and nothing on stdout.
# Usage: compare_test.sh PATH-TO-vrx-cli
set -u

source "$(dirname "$0")/common.sh"

a=$scratch/a.vrx
b=$scratch/b.vrx
expect_success new --date 2026-07-01 -o "$a"
expect_success edit "$a" --sheet investment --row 3 --column 0 --value 600000 -o "$b"

# Itself: every difference is 0.00, and there are eleven figures.
expect_success compare "$a" "$a"
rows=$(awk 'NR > 1' "$out" | wc -l)
[[ $rows -eq 11 ]] || fail "compare F F: $rows figure rows, expected 11"
awk 'NR > 1 && $NF != "0.00" { bad = 1; print "not 0: " $0 } END { exit bad }' "$out" ||
  fail "compare F F: a difference is not 0"
expect_line "compare F F" '^Price +750000\.00 +750000\.00 +0\.00$'

# The price: 750,000 against 600,000. Purchase costs follow the duty scale.
duty_total() {
  expect_success duty --price "$1"
  awk '{ printf "%.2f", $2 + $4 + $6 }' "$out"
}
at_750=$(duty_total 750000)
at_600=$(duty_total 600000)
want=$(awk -v a="$at_750" -v b="$at_600" 'BEGIN { printf "%.2f", b - a }')
expect_success compare "$a" "$b"
expect_line "compare price" '^Price +750000\.00 +600000\.00 +-150000\.00$'
got=$(awk '/^Purchase costs/ { print $NF }' "$out")
[[ $got == "$want" ]] || fail "purchase costs differ by $got, expected $want (duty $at_600 - $at_750)"
# A cheaper property needs a smaller loan and costs less a week.
awk '/^Loan / { exit !($NF < 0) }' "$out" || fail "the loan does not fall with the price"
awk '/^Cost per week/ { exit !($NF < 0) }' "$out" || fail "the cost per week does not fall with the price"

# JSON: the names as given, the figures and their differences.
expect_success compare "$a" "$b" --json
grep -q '"name":"'"$b"'"' "$out" || fail "compare --json: no name of the second file"
grep -q '"differences":{"price":-150000.0,' "$out" || fail "compare --json: no price difference of -150000"

# --new in the list: the same as the file made new on the same day.
expect_success compare "$a" --new --date 2026-07-01
awk 'NR > 1 && $NF != "0.00" { bad = 1 } END { exit bad }' "$out" || fail "compare F --new: a difference is not 0"
expect_line "compare F --new" 'new analysis'

expect_error 2 compare "$a"
expect_error 2 compare "$a" "$b" --tsv
expect_error 2 compare "$a" notes.txt
expect_error 1 compare "$a" "$scratch/missing.vrx"
printf 'not an analysis' >"$scratch/bad.vrx"
expect_error 1 compare "$scratch/bad.vrx" "$a"

finish "all compare checks passed"
