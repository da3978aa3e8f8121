#!/usr/bin/env bash
# End-to-end checks of vrx-cli report: the investment analysis report of a new
# analysis as text (the default analysis: 750,000 growing 5 % a year gives 957,211
# after 5 years, 1.222m after 10 and 2.540m after 25), the same by a name in
# capitals, as a PDF, the archive's list, and every bad command line with its status
# and one line.
# Usage: report_test.sh PATH-TO-vrx-cli PATH-TO-vrx-repbuild
set -u

source "$(dirname "$0")/common.sh"
repbuild=${2:?usage: $(basename "$0") PATH-TO-vrx-cli PATH-TO-vrx-repbuild}

day=--date=2024-03-05
expect_success report --new --template repiaa --text $day
first_page=$(awk '/^\f$/ {exit} {print}' "$out")
for text in '05-Mar-2024' '750,000' '\$750,000' '35,672'; do
  grep -Eq -- "$text" <<<"$first_page" || fail "repiaa: page 1 shows no $text"
done
expect_line "repiaa value table" $'^Value\t957,211\t1\\.222m\t2\\.540m$'
# The value table opens page 2, whose running header carries its number.
second_page=$(awk 'BEGIN {p = 1} /^\f$/ {p++; next} p == 2 {print}' "$out")
grep -Eq $'(^|\t)Page 2$' <<<"$second_page" || fail "repiaa: page 2 does not carry 'Page 2'"
grep -q '^Value' <<<"$second_page" || fail "repiaa: the value table is not on page 2"
[[ $(grep -v '^$' "$out" | tail -1) == Disclaimer:* ]] || fail "repiaa: the last page does not end with the disclaimer"
cp "$out" "$scratch/repiaa.txt"
expect_success report --new --template REPIAA --text $day
cmp -s "$out" "$scratch/repiaa.txt" || fail "REPIAA gives another report than repiaa"

# A saved analysis gives the same report, and stays as it was.
doc=$scratch/a.vrx
"$cli" new $day -o "$doc" 2>/dev/null || fail "new -o failed"
sum=$(md5sum <"$doc")
expect_success report "$doc" --template repiaa --text $day
cmp -s "$out" "$scratch/repiaa.txt" || fail "the saved analysis gives another report"
[[ $(md5sum <"$doc") == "$sum" ]] || fail "a report changed the analysis file"

expect_success report --new --template rep40y -o "$scratch/rep40y.pdf" $day
pdftotext "$scratch/rep40y.pdf" - | grep -q '40 YEAR CASH FLOW PROJECTIONS' || fail "-o: the PDF lacks its title"

# The investment analysis as a PDF shows what the text showed, to the disclaimer.
expect_success report --new --template repiaa $day -o "$scratch/repiaa.pdf"
pdftotext -layout "$scratch/repiaa.pdf" "$scratch/repiaa.pdf.txt"
for text in '05-Mar-2024' '750,000' '\$750,000' '35,672' '1\.222m' 'Disclaimer:'; do
  grep -Eq -- "$text" "$scratch/repiaa.pdf.txt" || fail "repiaa -o: the PDF shows no $text"
done

# A PDF that cannot be written: status 1, one line naming the file and the reason,
# and nothing left behind.
mkdir "$scratch/pdfs" "$scratch/pdfs/taken.pdf"
expect_error 1 report --new --template repiaa $day -o "$scratch/pdfs/none/r.pdf"
grep -qx "vrx-cli: error: Error saving pdf file: $scratch/pdfs/none/r.pdf: No such file or directory" "$err" ||
  fail "missing folder: $(cat "$err")"
expect_error 1 report --new --template repiaa $day -o "$scratch/pdfs/taken.pdf"
grep -qx "vrx-cli: error: Error saving pdf file: $scratch/pdfs/taken.pdf: Is a directory" "$err" ||
  fail "a folder of that name: $(cat "$err")"
[[ $(find "$scratch/pdfs" | wc -l) -eq 2 ]] || fail "a failed PDF left files: $(find "$scratch/pdfs")"
# A folder nobody may write to (not even root: /proc takes no new files).
expect_error 1 report --new --template repiaa $day -o /proc/vrx-report.pdf
grep -q "^vrx-cli: error: Error saving pdf file: /proc/vrx-report.pdf: " "$err" || fail "no permission: $(cat "$err")"

# A report of 101 pages (100 page breaks) is one too many for a PDF: status 1, one
# line, no file. One break fewer gives the PDF its 100 pages.
mkdir "$scratch/many" "$scratch/many-archive"
{
  printf '{\\left\\norm\\tabs}Page 1'
  for page in $(seq 2 101); do printf '{\\page}Page %d' "$page"; done
  echo
} >"$scratch/many/many.tpl"
sed 's/{\\page}Page 101//' "$scratch/many/many.tpl" >"$scratch/many/hundrd.tpl"
"$repbuild" "$scratch/many" "$scratch/many-archive/VRXAPP.rep" >/dev/null 2>&1 || fail "vrx-repbuild refused the long reports"
expect_error 1 report --new --template many --reports "$scratch/many-archive" -o "$scratch/many.pdf"
grep -qx 'vrx-cli: error: Pages exceeded' "$err" || fail "101 pages: $(cat "$err")"
[[ -e $scratch/many.pdf ]] && fail "101 pages: a PDF was left"
expect_success report --new --template hundrd --reports "$scratch/many-archive" -o "$scratch/hundred.pdf"
[[ $(pdfinfo "$scratch/hundred.pdf" 2>/dev/null | awk '/^Pages:/ {print $2}') == 100 ]] ||
  fail "100 pages: the PDF has $(pdfinfo "$scratch/hundred.pdf" 2>/dev/null | awk '/^Pages:/ {print $2}') pages"

expect_success report --list
for name in prodc propag rep40y repcfl repcgt repiaa repiad usacgt vrx510; do
  grep -qx "$name" "$out" || fail "--list does not name $name"
done

# Bad command lines: status 2, one line.
expect_error 2 report --template repiaa --text
expect_error 2 report --new "$doc" --template repiaa --text
expect_error 2 report "$doc" "$doc" --template repiaa --text
expect_error 2 report --new --text
expect_error 2 report --new --template '' --text
expect_error 2 report --new --template repiaa
expect_error 2 report --new --template repiaa --text --dump-objects
expect_error 2 report --new --template repiaa --text --date 2024-02-30
expect_error 2 report --list --new
expect_error 2 report --list --template repiaa

# What cannot be done: status 1, one line.
expect_error 1 report --new --template zzz --text
grep -qx 'vrx-cli: error: Report template not found: zzz' "$err" || fail "zzz: $(cat "$err")"
expect_error 1 report --new --template $'re\x01p' --text
grep -qx 'vrx-cli: error: Report template not found: re?p' "$err" || fail "control character: $(cat "$err")"
expect_error 1 report --new --template repiaa --text --reports "$scratch/none"
grep -qx 'vrx-cli: error: Report file could not be found' "$err" || fail "--reports: $(cat "$err")"
expect_error 1 report --list --reports "$scratch/none"
expect_error 1 report "$scratch/missing.vrx" --template repiaa --text

# The currency of the preferences reaches the report: "£" gives "£750,000", which the
# PDF's embedded font carries back to its text.
"$cli" settings --set 'Settings/Currency=£' >/dev/null 2>&1 || fail "settings --set Currency failed"
expect_success report --new --template repiaa -o "$scratch/pound.pdf" $day
pdftotext "$scratch/pound.pdf" - | grep -q '£750,000' || fail "Currency £: the PDF does not show £750,000"

finish "report: passed"
