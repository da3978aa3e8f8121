#!/usr/bin/env bash
# End-to-end checks of vrx-cli: exit codes and one-line errors for bad command
# lines, the shape of the dumps, and a few figures worked out by hand.
# Usage: cli_test.sh PATH-TO-vrx-cli
set -u

source "$(dirname "$0")/common.sh"

# The shape of a JSON document, read by jq: per top-level key, the number of elements
# of its array ("scalar" for a plain value) and the length of the inner arrays ("-"
# where there are none, "mixed" when they differ). Nothing, and jq's error, when the
# text is not JSON.
json_shape() {
  jq -r 'to_entries[] | [(.key | tojson),
      (if (.value | type) == "array" then (.value | length) else "scalar" end),
      (if (.value | type) == "array" and (.value[0] | type) == "array"
       then ([.value[] | length] | unique | if length == 1 then .[0] else "mixed" end)
       else "-" end)] | join(" ")'
}

# --- Bad command lines: exit status 2 and one line on stderr. ---------------
expect_error 2
expect_error 2 frobnicate
expect_error 2 --new dump
expect_error 2 dump
expect_error 2 dump --new --new
expect_error 2 dump --new --frobnicate
expect_error 2 dump --new stray-word
expect_error 2 dump --new --country XX
expect_error 2 dump --new --country
expect_error 2 show --new --state 10
expect_error 2 show --new --state Narnia
expect_error 2 show --new --sheet balance
expect_error 2 show --new --json
expect_error 2 tax
expect_error 2 tax --income
expect_error 2 tax --income --country AU
expect_error 2 tax --income 30k
expect_error 2 tax --income 30,000
expect_error 2 tax --income " 30000"
expect_error 2 tax --income 0x10
expect_error 2 tax --income nan
expect_error 2 tax --income inf
expect_error 2 tax --income 1e999
expect_error 2 tax --income ""
expect_error 2 tax --income 30000 --set Single
expect_error 2 tax --income 30000 --country US --set Super
expect_error 2 tax --income 30000 --json
expect_error 2 tax --income 30000 --new
# --date takes a real day as YYYY-MM-DD, and only where an analysis is made or shown.
for date in 2026-13-01 2026-02-30 2026-02-29 26-07-01 "" 2026-07-01x " 2026-07-01" 2026/07/01 1899-12-31; do
  expect_error 2 dump --new --date "$date"
done
expect_error 2 dump --new --date
expect_error 2 new -o "$scratch/a.vrx" --date 2026-07-01 --date 2026-07-02
expect_error 2 tax --income 30000 --date 2026-07-01
expect_error 2 edit "$scratch/a.vrx" --sheet investment --row 3 --column 0 --value 1 --date 2026-07-01
# The cell options end where the sheets and dialogs end, and say so.
expect_error 2 edit "$scratch/a.vrx" --sheet investment --row 25 --column 0 --value 1
grep -q -- '--row needs a row number 0-24' "$err" || fail "--row 25: $(cat "$err")"
expect_error 2 edit "$scratch/a.vrx" --sheet investment --row 3 --column 6 --value 1
grep -q -- '--column needs a column number 0-5' "$err" || fail "--column 6: $(cat "$err")"

# --- Known requests that cannot be served yet: exit status 1, one line. --------
expect_error 1 dump sample.vrx
grep -q 'cannot read sample.vrx' "$err" || fail "dump sample.vrx: the message should name the file it cannot read"
# A folder named like a document is no document: one line, not a crash.
mkdir "$scratch/folder.vrx"
expect_error 1 dump "$scratch/folder.vrx"
expect_error 1 edit "$scratch/folder.vrx" --sheet investment --row 3 --column 0 --value 1

# --- Help and accepted spellings. ----------------------------------------------
expect_success --help
expect_line "--help" '^usage: vrx-cli'
expect_success tax --income=30000 --set au --country au
expect_success tax --income 3e4 --country us --set head
expect_success show --new --state 7
expect_success show --new --state nsw
expect_success show --new --state OTHER --country nz

# --- The dumps: every table with its full size. --------------------------------
expect_success dump --new --json
if ! json_shape <"$out" >"$scratch/shape" 2>"$scratch/jq-error"; then
  fail "dump --new --json is not valid JSON: $(head -c 300 "$scratch/jq-error")"
else
  expected_shape='"InvestmentTable" 25 41
"ProjectionTable" 199 41
"IncomeTable" 50 41
"SaleTable" 10 41
"ModelScalars" 300 -
"HomeLoanRecord" 200 -
"ModelOptions" 150 -
"ColumnYears" 6 -
"HorizonYear" scalar -
"ChattelValues" 9 -
"ChattelRates" 9 -'
  [[ $(cat "$scratch/shape") == "$expected_shape" ]] ||
    fail "dump --new --json: keys and sizes differ: $(tr '\n' ';' <"$scratch/shape")"
fi

expect_success dump --new
[[ $(grep -c '^InvestmentTable\[[0-9]*\]:' "$out") -eq 25 ]] || fail "dump --new: expected 25 InvestmentTable rows"
[[ $(grep -c '^ProjectionTable\[[0-9]*\]:' "$out") -eq 199 ]] || fail "dump --new: expected 199 ProjectionTable rows"
[[ $(grep -c '^ModelScalars\[[0-9]*\] = ' "$out") -eq 300 ]] || fail "dump --new: expected 300 ModelScalars lines"
[[ $(grep '^IncomeTable\[49\]:' "$out" | wc -w) -eq 42 ]] || fail "dump --new: a row has the name and 41 values"
# Default inputs of a new analysis: price 750,000, display years 0 1 2 3 5 10.
expect_line "dump --new: purchase price" '^ModelScalars\[1\] = 750000$'
[[ $(grep '^ColumnYears' "$out" | sed 's/.* = //' | tr '\n' ' ') == "0 1 2 3 5 10 " ]] ||
  fail "dump --new: display years are not 0 1 2 3 5 10"
expect_line "dump --new: horizon" '^HorizonYear = 10$'

# --- The day of the analysis. ---------------------------------------------------
# A new analysis is bought in the year of --date: the sheet's first column shows it.
expect_success show --new --date 2030-02-28
expect_line "show --new --date 2030-02-28" '^End of year +2030 +1yr '
expect_success dump --new --date 2024-02-29
expect_line "dump --new --date 2024-02-29: purchase year" '^InvestmentTable\[2\]: 2024 1 2 '
# New Zealand: an analysis made before 1 April 2025 has 20 % of the year-1 interest
# not deductible; one made on that day or later has none (ProjectionTable row 152).
expect_success dump --new --country NZ --date 2025-03-31 --json
[[ $(jq '.ProjectionTable[152][1]' "$out") == 20 ]] || fail "NZ on 31 March 2025: year-1 non-deductible interest is not 20 %"
expect_success dump --new --country NZ --date 2025-04-01 --json
[[ $(jq '.ProjectionTable[152][1]' "$out") == 0 ]] || fail "NZ on 1 April 2025: year-1 non-deductible interest is not 0"
# The NRAS incentive years left: min(10, 2026 - purchase year), so 6 for 2020.
expect_success dump --new --date 2020-06-30 --json
[[ $(jq '.ModelScalars[238]' "$out") == 6 ]] || fail "bought in 2020: NRAS years left are not 6"

# --- The Investment Analysis sheet. ---------------------------------------------
expect_success show --new
expect_line "show --new" '^ Property value '
# The default property, 750,000 growing at the default 5 % a year, in the display
# years 0, 1, 2, 3, 5, 10: 750,000 x 1.05^y = 787,500; 826,875; 868,218.75;
# 957,211.17; 1,221,670.97.
# The purchase column shows the currency symbol; figures above 999,990 show in
# millions: 1,221,671 is 1.222m.
expect_line "show --new: property value row" \
  '^ Property value +\$750,000 +787,500 +826,875 +868,219 +957,211 +1\.222m$'
expect_line "show --new: growth headline" '^ Capital growth rate +5\.00%'
expect_line "show --new: CPI headline" '^ Inflation rate \(CPI\) +3\.00%'
expect_line "show --new: bottom line label" '^Pre-tax equivalent '
expect_success show --new --country NZ
expect_line "show --new --country NZ: fittings are chattels" '^ Deprec\.of chattels'
expect_success show --new --country US
expect_line "show --new --country US: building is property" '^ Deprec\.of property'

# --- Tax from the built-in scales. ----------------------------------------------
# Australia at 30,000: income tax 16 % of (30,000 - 18,200) = 1,888; low income
# offset 700; Medicare levy min(2 % of 30,000 = 600, 10 % of (30,000 - 27,222)
# = 277.80) = 277.80. Tax 1,888 - 700 + 277.80 = 1,465.80; marginal 16 % + 2 %.
expect_success tax --income 30000
expect_line "tax --income 30000" '^tax 1465\.80 marginal 0\.18$'
# New Zealand at 200,000: 10.5 % of 15,600 = 1,638; 17.5 % of 37,900 = 6,632.50;
# 30 % of 24,600 = 7,380; 33 % of 101,900 = 33,627; 39 % of 20,000 = 7,800;
# together 57,077.50. ACC levy capped at 1.67 % of 152,790 = 2,551.593.
# Tax 59,629.093; marginal 39 %, the capped levy adds nothing.
expect_success tax --income 200000 --country NZ
expect_line "tax --income 200000 --country NZ" '^tax 59629\.09 marginal 0\.39$'
# USA single at 150,000: 10 % of 9,700 = 970; 12 % of 29,775 = 3,573; 22 % of
# 44,725 = 9,839.50; 24 % of 65,800 = 15,792; together 30,174.50. FICA 7.65 % of
# the 132,900 wage base = 10,166.85; no state tax in the built-in set.
# Tax 40,341.35; marginal 24 % + 7.65 % (FICA counts above the wage base too).
expect_success tax --income 150000 --country US
expect_line "tax --income 150000 --country US" '^tax 40341\.35 marginal 0\.3165$'

finish "all vrx-cli checks passed"
