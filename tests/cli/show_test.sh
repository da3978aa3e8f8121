#!/usr/bin/env bash
# End-to-end checks of vrx-cli show: every sheet by name, the clipboard form, and a
# document's own sheet.
# Usage: show_test.sh PATH-TO-vrx-cli
set -u

source "$(dirname "$0")/common.sh"

# --- Each sheet under its title (the first line of the sheet's text). -----------
for pair in "investment:Investment Analysis" "homeloan:Home Loan Analysis" "wealth:Wealth Builder"; do
  sheet=${pair%%:*}
  title=${pair#*:}
  expect_success show --new --sheet "$sheet"
  [[ $(head -n 1 "$out") == "$title" ]] || fail "show --sheet $sheet: first line '$(head -n 1 "$out")', expected '$title'"
  [[ $(wc -l <"$out") -ge 10 ]] || fail "show --sheet $sheet: fewer than ten lines"
done
# The linked sheet shows the investment property beside the home.
expect_success show --new --sheet linked
expect_line "show --sheet linked" '^Investment property +\$750,000'
# Without --sheet a new analysis shows the Investment Analysis.
expect_success show --new
[[ $(head -n 1 "$out") == "Investment Analysis" ]] || fail "show --new: not the Investment Analysis sheet"

# --- The clipboard form: tabs between cells, CR LF at every line end. -----------
expect_success show --new --tsv
[[ $(head -n 1 "$out" | tr -d '\r') == $'Investment Analysis\t\t\t\t\t\t' ]] ||
  fail "show --tsv: the title line is not the title and six empty cells"
lines=$(wc -l <"$out")
crlf=$(grep -c $'\r$' "$out")
[[ $lines -gt 10 && $crlf -eq $lines ]] || fail "show --tsv: $crlf of $lines lines end in CR LF"
# Every line has the label and six cells: six tabs.
awk -F'\t' 'NF != 7 { bad = 1 } END { exit bad }' "$out" || fail "show --tsv: a line without six tabs"
grep -q $'^ Property value\t\\$750,000\t787,500\t' "$out" || fail "show --tsv: the property value row"

# --- A document's own sheet, and a choice that does not touch the file. ---------
doc=$scratch/a.vrx
"$cli" new --date 2026-07-01 -o "$doc" 2>/dev/null || fail "new -o failed"
cp "$doc" "$scratch/copy.vrx"
expect_success show "$doc" --sheet homeloan
[[ $(head -n 1 "$out") == "Home Loan Analysis" ]] || fail "show FILE --sheet homeloan: wrong sheet"
cmp -s "$doc" "$scratch/copy.vrx" || fail "show changed the document file"
# The day of the run is the sheet's date, not the document's purchase year.
expect_success show "$doc" --date 2031-01-15
expect_line "show FILE --date" '^End of year +2026 +1yr '

# --- Bad requests. ---------------------------------------------------------------
run show --new --sheet balance
[[ $status -eq 2 ]] || fail "show --sheet balance: exit status $status, expected 2"
run show --new --tsv=yes
[[ $status -eq 2 ]] || fail "show --tsv=yes: exit status $status, expected 2"
run dump --new --tsv
[[ $status -eq 2 ]] || fail "dump --tsv: exit status $status, expected 2"

finish "all show checks passed"
