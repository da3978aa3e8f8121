#!/usr/bin/env bash
# End-to-end checks of vrx-cli on document files: new writes a file that dump reads
# back, edit takes a typed entry through to a saved file, and a bad entry or a bad
# file fails with one line and leaves the file as it was.
# Usage: document_test.sh PATH-TO-vrx-cli
set -u

source "$(dirname "$0")/common.sh"

# The command must fail with status 1 and say why on exactly one stderr line.
expect_failure() {
  run "$@"
  [[ $status -eq 1 ]] || fail "vrx-cli $*: exit status $status, expected 1"
  if [[ $(wc -l <"$err") -ne 1 ]] || ! grep -q '^vrx-cli: ' "$err"; then
    fail "vrx-cli $*: expected one 'vrx-cli: ...' line on stderr, got: $(head -c 300 "$err")"
  fi
}

# One figure of a dump line: field `index` (0 = year 0) of the line named `key`.
dump_value() {
  local file=$1 key=$2 index=$3
  "$cli" dump "$file" | awk -v key="$key" -v i="$index" '$1 == key":" { print $(i + 2) } $1 == key { print $3 }'
}

doc=$scratch/a.vrx

# --- new writes a document that reads back to the same tables. ------------------
# Every analysis here is made on one fixed day, so that two runs agree whenever they
# happen to run.
today=2026-07-01
expect_success new --date "$today" -o "$doc"
[[ -s $doc ]] || fail "new -o: no file written"
[[ $(head -c 13 "$doc" | od -An -c | tr -s ' ') == *"V 8 . 1 1 V R X \0 W i n \0"* ]] ||
  fail "new -o: the file does not begin with the V8.1 header"
"$cli" dump --new --date "$today" >"$scratch/new.txt" 2>/dev/null
"$cli" dump "$doc" >"$scratch/read.txt" 2>/dev/null
# Year 0 of the purchase-year row is 2026 in both.
cmp -s "$scratch/new.txt" "$scratch/read.txt" || fail "dump of the written file differs from dump --new"
grep -q '^InvestmentTable\[2\]: 2026 ' "$scratch/read.txt" || fail "the written file is not bought in 2026"
# The JSON form read by a JSON parser: one object whose tables hold the figures of
# the text form (the purchase costs of Queensland, 33,311.61; the horizon, 10).
expect_success dump "$doc" --json
if jq -e 'type == "object"' "$out" >/dev/null 2>"$scratch/jq-error"; then
  [[ $(jq '.InvestmentTable | length' "$out") == 25 ]] || fail "dump FILE --json: InvestmentTable has not 25 rows"
  [[ $(jq '.InvestmentTable[4][0]' "$out") == 33311.61 ]] || fail "dump FILE --json: purchase costs are not 33311.61"
  [[ $(jq '.HorizonYear' "$out") == 10 ]] || fail "dump FILE --json: HorizonYear is not 10"
  # Every figure is a number: NoValue is written as -9.9e10, a non-finite one as null.
  [[ $(jq '[.. | select(type == "string" or type == "boolean")] | length' "$out") == 0 ]] ||
    fail "dump FILE --json: a value that is neither a number, an array nor null"
else
  fail "dump FILE --json is not JSON: $(head -c 300 "$scratch/jq-error")"
fi

expect_success new --country NZ --state NZ --date "$today" -o "$scratch/nz.vrx"
# New Zealand has no stamp duty: the purchase costs are the 0.5 % conveyancing of the
# 750,000 default price (3,750) plus the 90 transfer fee.
[[ $(dump_value "$scratch/nz.vrx" 'InvestmentTable[4]' 0) == 3840 ]] || fail "NZ purchase costs are not 3840"

# --- edit of the property value follows through duty, loan and tax. --------------
cp "$doc" "$scratch/before.vrx"
expect_success edit "$doc" --sheet investment --row 3 --column 0 --value 800k -o "$scratch/b.vrx"
cmp -s "$doc" "$scratch/before.vrx" || fail "edit -o changed the input file"
[[ $(dump_value "$scratch/b.vrx" 'InvestmentTable[3]' 0) == 8e+05 ]] || fail "edited price is not 800,000"
# Queensland duty on 800,000: 17,325 to 540,000, then 4.5 % of 260,000 = 11,700:
# 29,025. The purchase costs add the conveyancing kept from the default price (3,750)
# and the transfer fee, 238.14 + 62 bands of 44.71 = 3,010.16: 35,785.16.
[[ $(dump_value "$scratch/b.vrx" 'ModelScalars[5]' 0) == 29025 ]] || fail "duty on 800,000 is not 29,025"
[[ $(dump_value "$scratch/b.vrx" 'InvestmentTable[4]' 0) == 35785.16 ]] || fail "purchase costs are not 35,785.16"
# The loan and the tax credit of year 1 follow the price: both grow.
loan_before=$(dump_value "$doc" 'InvestmentTable[6]' 0)
loan_after=$(dump_value "$scratch/b.vrx" 'InvestmentTable[6]' 0)
awk -v a="$loan_after" -v b="$loan_before" 'BEGIN { exit !(a > b + 50000) }' ||
  fail "the loan did not follow the price ($loan_before -> $loan_after)"
credit_before=$(dump_value "$doc" 'InvestmentTable[20]' 1)
credit_after=$(dump_value "$scratch/b.vrx" 'InvestmentTable[20]' 1)
awk -v a="$credit_after" -v b="$credit_before" 'BEGIN { exit !(a > b) }' ||
  fail "the tax credit did not follow the price ($credit_before -> $credit_after)"

# Editing in place saves over the file.
cp "$doc" "$scratch/c.vrx"
expect_success edit "$scratch/c.vrx" --sheet investment --row 3 --column 0 --value 800,000
cmp -s "$scratch/c.vrx" "$scratch/b.vrx" || fail "edit in place differs from edit -o of the same entry"

# --- entries that change nothing or are not figures leave the file alone. -------
cp "$doc" "$scratch/d.vrx"
expect_success edit "$scratch/d.vrx" --sheet investment --row 3 --column 0 --value 750,000
cmp -s "$scratch/d.vrx" "$doc" || fail "an entry equal to the value changed the file"
expect_failure edit "$scratch/d.vrx" --sheet investment --row 3 --column 0 --value 12abc
cmp -s "$scratch/d.vrx" "$doc" || fail "a garbage entry changed the file"
expect_failure edit "$scratch/d.vrx" --sheet investment --row 7 --column 0 --value 5
cmp -s "$scratch/d.vrx" "$doc" || fail "an entry into a computed row changed the file"

# --- files that are not documents fail cleanly. ---------------------------------
printf 'V9.1' >"$scratch/later.vrx"
printf '1VRX\0Win\0' >>"$scratch/later.vrx"
expect_failure dump "$scratch/later.vrx"
grep -q 'This file needs a later edition of VRX to be read' "$err" || fail "a version 9.1 file is not refused as later"
printf 'Q8.11VRX' >"$scratch/bad.vrx"
expect_failure dump "$scratch/bad.vrx"
grep -q 'Incorrect file version - Q8.1' "$err" || fail "a bad tag is not refused by its tag"
head -c 5000 "$doc" >"$scratch/cut.vrx"
cp "$scratch/cut.vrx" "$scratch/cut-before.vrx"
expect_failure edit "$scratch/cut.vrx" --sheet investment --row 3 --column 0 --value 800k
cmp -s "$scratch/cut.vrx" "$scratch/cut-before.vrx" || fail "a failed read changed the file"

# --- edits of the linked-loan sheet and of the capitalisation rate. --------------
# The linked sheet shows the home value in row 8 and the home-loan rate in row 15:
# a headline rate of 7.25 % goes to the home loan and into every year of its row.
cp "$doc" "$scratch/linked.vrx"
expect_success edit "$scratch/linked.vrx" --sheet linked --row 15 --column 0 --value 7.25%
[[ $(dump_value "$scratch/linked.vrx" 'HomeLoanRecord[26]' 0) == 7.25 ]] || fail "linked rate: slot 26 is not 7.25"
[[ $(dump_value "$scratch/linked.vrx" 'ProjectionTable[7]' 40) == 7.25 ]] || fail "linked rate: year 40 is not 7.25"
# A home value of 1.1m: the home, its value row and the loan-to-value ratio follow.
expect_success edit "$scratch/linked.vrx" --sheet linked --row 8 --column 0 --value 1.1m
[[ $(dump_value "$scratch/linked.vrx" 'HomeLoanRecord[25]' 0) == 1100000 ]] || fail "linked home value is not 1,100,000"
[[ $(dump_value "$scratch/linked.vrx" 'ProjectionTable[8]' 0) == 1100000 ]] || fail "home value row does not start at 1,100,000"
expect_failure edit "$scratch/linked.vrx" --sheet linked --row 6 --column 0 --value 5
# A USA analysis values the property by its capitalisation rate: the growth row of
# the sheet takes that rate (ProjectionTable row 144), not the growth rate.
expect_success new --country US --date "$today" -o "$scratch/us.vrx"
expect_success edit "$scratch/us.vrx" --sheet investment --row 8 --column 0 --value 6%
[[ $(dump_value "$scratch/us.vrx" 'ProjectionTable[144]' 1) == 6 ]] || fail "US capitalisation rate of year 1 is not 6"

# --- edits of the Wealth Builder sheet. ------------------------------------------
# Starting cash of 100,000 against the 75,000 invested in the property bought at the
# start: 25,000 of extra cash. The count at the start is shown, not typed.
cp "$doc" "$scratch/wealth.vrx"
expect_success edit "$scratch/wealth.vrx" --sheet wealth --row 18 --column 0 --value 100k
[[ $(dump_value "$scratch/wealth.vrx" 'ModelScalars[202]' 0) == 25000 ]] || fail "wealth: extra cash is not 25,000"
expect_failure edit "$scratch/wealth.vrx" --sheet wealth --row 6 --column 0 --value 2

# --- an edit of the Home Loan Analysis sheet: the home value of row 3. ----------
# 950,000 growing at the default 5 %: 997,500 after a year (hand calculation).
cp "$doc" "$scratch/home.vrx"
expect_success edit "$scratch/home.vrx" --sheet homeloan --row 3 --column 0 --value 950k
[[ $(dump_value "$scratch/home.vrx" 'ProjectionTable[8]' 0) == 950000 ]] || fail "home value is not 950,000"
[[ $(dump_value "$scratch/home.vrx" 'ProjectionTable[8]' 1) == 997500 ]] || fail "home value after a year is not 997,500"
expect_failure edit "$scratch/home.vrx" --sheet homeloan --row 5 --column 0 --value 5
# The amount owing is shown, not typed: it comes from the home loan details.
expect_failure edit "$scratch/home.vrx" --sheet homeloan --row 6 --column 0 --value 100k
# A home value typed for year 3 (column 3 of the default columns 1, 2, 3, 5, 10) is
# kept by the growth of years 3 and 4: the default 900,000 at 5 % is 992,250 after two
# years and 1,093,955.625 after four; 1,000,000 / 992,250 - 1 = 0.781053 % and
# 1,093,955.625 / 1,000,000 - 1 = 9.3955625 %; year 4 keeps its value.
cp "$doc" "$scratch/home3.vrx"
expect_success edit "$scratch/home3.vrx" --sheet homeloan --row 3 --column 3 --value 1000000
# Whether figure $1 lies within $3 of $2.
near() { awk -v v="$1" -v e="$2" -v t="$3" 'BEGIN { d = v - e; exit !(v != "" && d <= t && -d <= t) }'; }
near "$(dump_value "$scratch/home3.vrx" 'ProjectionTable[9]' 3)" 0.781053 5e-7 ||
  fail "home growth of year 3 is not 0.781053 %"
near "$(dump_value "$scratch/home3.vrx" 'ProjectionTable[9]' 4)" 9.3955625 1e-6 ||
  fail "home growth of year 4 is not 9.3955625 %"
near "$(dump_value "$scratch/home3.vrx" 'ProjectionTable[8]' 4)" 1093955.625 1e-6 ||
  fail "home value of year 4 is not 1,093,955.625"
near "$(dump_value "$scratch/home3.vrx" 'ProjectionTable[9]' 0)" 5 1e-9 ||
  fail "headline home growth is not 5 %"

finish "all document checks passed"
