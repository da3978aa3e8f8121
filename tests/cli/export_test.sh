#!/usr/bin/env bash
# End-to-end checks of vrx-cli export: the file of each sheet, the same bytes on
# stdout, in a file and under a German locale, a document's own sheet, and every bad
# request with its status. The figures are the default analysis's: bought in the
# year of --date, 750,000 growing 5 % a year (787,500, 826,875), rent 700 a week,
# 35,672 in year 1 after 2 % vacancy.
# Usage: export_test.sh PATH-TO-vrx-cli
set -u

source "$(dirname "$0")/common.sh"

day=--date=2026-07-01

# --- The Investment Analysis on stdout: the year line, figures with six decimals,
# CR LF at every line end. -----------------------------------------------------------
expect_success export --new $day -o -
years="End of Year"$'\t'2026.000000
for y in $(seq 1 40); do years+=$'\t'$y.000000; done
[[ $(head -n 1 "$out") == "$years"$'\r' ]] || fail "export -o -: the first line is not the year line"
grep -q $'^ Property value\t750000.000000\t787500.000000\t826875.000000\t868218.750000\t' "$out" ||
  fail "export -o -: the property value line"
grep -q $'^Gross rent /week\t700.000000\t35672.000000\t36742.160000\t' "$out" || fail "export -o -: the rent line"
lines=$(wc -l <"$out")
crlf=$(grep -c $'\r$' "$out")
[[ $lines -eq 24 && $crlf -eq $lines ]] || fail "export -o -: $crlf of $lines lines end in CR LF, expected 24"
[[ -s $err ]] && fail "export -o -: wrote to stderr: $(head -c 300 "$err")"
cp "$out" "$scratch/investment.txt"

# The same bytes in a file, and under a locale with a decimal comma.
expect_success export --new $day -o "$scratch/written.txt"
[[ -s $out ]] && fail "export -o FILE: wrote to stdout"
cmp -s "$scratch/written.txt" "$scratch/investment.txt" || fail "export -o FILE: other bytes than -o -"
LC_ALL=de_DE.UTF-8 "$cli" export --new $day -o - >"$scratch/german.txt" 2>"$err" || fail "export under de_DE failed"
cmp -s "$scratch/german.txt" "$scratch/investment.txt" || fail "export under de_DE: other bytes"

# --- Each sheet by name, by its first line. ------------------------------------------
for pair in "homeloan:End of Year" "linked:End of Year" "wealth:Wealth Builder"; do
  sheet=${pair%%:*}
  first=${pair#*:}
  expect_success export --new $day --sheet "$sheet" -o -
  [[ $(head -n 1 "$out" | cut -f 1 | tr -d '\r') == "$first" ]] || fail "export --sheet $sheet: first line"
done
expect_success export --new $day --sheet homeloan -o -
[[ $(sed -n 2p "$out" | cut -f 1) == "Home value" ]] || fail "export --sheet homeloan: no home value line"
expect_success export --new $day --sheet linked -o -
grep -q $'^ Investment loan\t' "$out" || fail "export --sheet linked: no investment loan line"

# --- A document's own sheet, and a choice that does not touch the file. ------------
doc=$scratch/a.vrx
"$cli" new $day -o "$doc" 2>/dev/null || fail "new -o failed"
"$cli" edit "$doc" --sheet homeloan --row 3 --column 0 --value 800000 >/dev/null 2>&1 || fail "edit failed"
sum=$(md5sum <"$doc")
expect_success export "$doc" $day -o -
grep -q $'^Home value\t800000.000000\t' "$out" || fail "export FILE: not the document's own Home Loan sheet"
expect_success export "$doc" $day --sheet investment -o "$scratch/doc_investment.txt"
head -n 2 "$scratch/doc_investment.txt" | grep -q '^ Property value' || fail "export FILE --sheet investment"
[[ $(md5sum <"$doc") == "$sum" ]] || fail "export changed the analysis file"

# --- Bad requests. -------------------------------------------------------------------
expect_error 2 export --new $day
grep -qx 'vrx-cli: export needs -o FILE (- for stdout)' "$err" || fail "export without -o: $(cat "$err")"
expect_error 2 export --new $day --sheet balance -o -
expect_error 2 export -o -
expect_error 2 export --new $day --tsv -o -
expect_error 1 export "$scratch/missing.vrx" -o "$scratch/missing.txt"
[[ -e $scratch/missing.txt ]] && fail "export of an unreadable file left a file"

# A file that cannot be created: a missing folder, and a folder in the file's place.
# Nothing is left behind, not even a part of the file.
before=$(ls -A "$scratch" | sort)
expect_error 1 export --new $day -o "$scratch/nowhere/x.txt"
grep -q "^vrx-cli: error: Unable to create file (.*nowhere/x.txt: " "$err" || fail "missing folder: $(cat "$err")"
[[ -e $scratch/nowhere ]] && fail "missing folder: something was created"
mkdir "$scratch/taken"
before=$(ls -A "$scratch" | sort)
expect_error 1 export --new $day -o "$scratch/taken"
grep -q '^vrx-cli: error: Unable to create file (' "$err" || fail "a folder as the file: $(cat "$err")"
[[ $(ls -A "$scratch" | sort) == "$before" ]] || fail "a folder as the file: a file was left: $(ls -A "$scratch")"
[[ -z $(ls -A "$scratch/taken") ]] || fail "a folder as the file: something was written into it"

# --help names the command.
expect_success --help
grep -q '^  export ANALYSIS \[--sheet investment|homeloan|linked|wealth\] -o FILE' "$out" || fail "--help: no export line"

finish "all export checks passed"
