#!/usr/bin/env bash
# End-to-end check of vrx-cli sweep: growth of 3 % to 7 % on the new analysis bought
# on 1 July 2026 gives five rows whose IRRs rise with growth, and the middle one
# (5 %, the analysis's own growth) is the IRR that `dump` prints; a point equals what
# `edit` leaves in the file after the same entry; two inputs print a grid; bad ranges
# are one line and exit 2.
# Usage: sweep_test.sh PATH-TO-vrx-cli
set -u

source "$(dirname "$0")/common.sh"

expect_success sweep --new --date 2026-07-01 --vary growth=3:7:1
rows=$(awk 'NR > 1' "$out" | wc -l)
[[ $rows -eq 5 ]] || fail "sweep growth=3:7:1: $rows rows, expected 5"
awk 'NR > 2 && !($2 > last) { bad = 1 } NR > 1 { last = $2 } END { exit bad }' "$out" ||
  fail "the IRR does not rise with growth: $(cat "$out")"

# The middle row against dump, at full precision (--tsv).
expect_success sweep --new --date 2026-07-01 --vary growth=3:7:1 --tsv
middle=$(awk -F'\t' '$1 == "5" { print $2 }' "$out")
expect_success dump --new --date 2026-07-01
dumped=$(awk '/^InvestmentTable\[22\]:/ { print $2 }' "$out")
awk -v a="$middle" -v b="$dumped" 'BEGIN { exit !(a != "" && a == b + 0) }' ||
  fail "the IRR at 5 % is '$middle', dump says '$dumped'"

# A point against the file `edit` writes after typing the same rent.
a=$scratch/a.vrx
expect_success new --date 2026-07-01 -o "$a"
expect_success edit "$a" --sheet investment --row 10 --column 0 --value 650 -o "$scratch/rent.vrx"
expect_success dump "$scratch/rent.vrx"
edited=$(awk '/^InvestmentTable\[22\]:/ { print $2 }' "$out")
expect_success sweep "$a" --vary rent=600:700:50 --tsv
swept=$(awk -F'\t' '$1 == "650" { print $2 }' "$out")
awk -v a="$swept" -v b="$edited" 'BEGIN { exit !(a != "" && a == b + 0) }' ||
  fail "the IRR at a rent of 650 is '$swept', the edited file's is '$edited'"

# Two inputs: a grid per result, the first input down and the second across.
expect_success sweep --new --date 2026-07-01 --vary growth=4:6:1 --vary interest=5:7:0.5
expect_line "grid" '^irr \(growth down, interest across\)$'
expect_line "grid" '^growth\\interest +5 +5\.5 +6 +6\.5 +7$'
grids=$(grep -c '^growth\\interest' "$out")
[[ $grids -eq 3 ]] || fail "a two-way sweep printed $grids grids, expected 3"
# Across a row of the grid the IRR falls as the interest rises.
awk '/^irr /{ on = 1; next } on && /^ +5 / { for (i = 3; i <= NF; ++i) if (!($i < $(i - 1))) bad = 1; exit }
     END { exit bad }' "$out" || fail "the IRR does not fall with the interest rate"

expect_success sweep --new --date 2026-07-01 --vary price=500000:600000:50000 --json
grep -q '^{"inputs":\["price"\],"points":\[{"price":500000.0,"irr":' "$out" || fail "sweep --json: $(head -c 200 "$out")"

expect_error 2 sweep --new --vary growth=7:3:1
expect_error 2 sweep --new --vary growth=3:7:0
expect_error 2 sweep --new --vary growth=0:100:0.001
expect_error 2 sweep --new --vary growth=1:100:1 --vary cpi=0:100:1
expect_error 2 sweep --new --vary height=1:2:1
expect_error 2 sweep --new
expect_error 1 sweep "$scratch/missing.vrx" --vary growth=3:7:1

finish "all sweep checks passed"
