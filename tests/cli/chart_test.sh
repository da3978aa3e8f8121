#!/usr/bin/env bash
# End-to-end checks of vrx-cli chart: the default analysis's value-and-debt chart as
# a PDF (750,000 growing 5 % a year stays under 3m over 25 years, so the y axis ends
# at 3.000m), its objects, the catalogue's names, the chart pages of every country
# through report, and every bad command line with its status and one line.
# Usage: chart_test.sh PATH-TO-vrx-cli
set -u

source "$(dirname "$0")/common.sh"

day=--date=2024-03-05
expect_success chart --new --chart pvd -o "$scratch/pvd.pdf" $day
[[ -s $err ]] && fail "chart -o: said $(head -c 300 "$err")"
pdftotext "$scratch/pvd.pdf" "$scratch/pvd.txt" || fail "pvd.pdf is no PDF"
for text in 'Investment Property Value & Debt' 'Year from purchase' '3.000m'; do
  grep -qF "$text" "$scratch/pvd.txt" || fail "pvd.pdf shows no $text"
done
[[ $(pdfinfo "$scratch/pvd.pdf" | awk '/^Pages:/ {print $2}') == 1 ]] || fail "pvd.pdf is not one page"

expect_success chart --new --chart pvd40 --dump-objects $day
expect_line "pvd40 objects" '"40"'
expect_line "pvd40 title" 'Investment Property Value & Debt'
cp "$out" "$scratch/pvd40.txt"
expect_success chart --new --chart pvd40 --dump-objects $day
cmp -s "$out" "$scratch/pvd40.txt" || fail "pvd40 drawn twice differs"

# A saved analysis is left as it was by the charts that recompute figures.
doc=$scratch/a.vrx
"$cli" new $day -o "$doc" 2>/dev/null || fail "new -o failed"
sum=$(md5sum <"$doc")
for name in ror hiecha xtotpie; do
  expect_success chart "$doc" --chart $name --dump-objects $day
done
[[ $(md5sum <"$doc") == "$sum" ]] || fail "a chart changed the analysis file"

expect_success chart --new --chart bnk --bank-rate 4.5 --dump-objects $day
expect_line "bank rate" 'Cash \(4\.50%\)'
expect_success report --new --template bnkchart --bank-rate 4.5 --text $day
expect_line "report bank rate" 'Cash \(4\.50%\)'

expect_success chart --list
[[ $(wc -l <"$out") -eq 30 ]] || fail "--list: $(wc -l <"$out") names"
for name in pie totpie whogr pvd40 ror bnk tic6 yield wbatax; do
  grep -qx "$name" "$out" || fail "--list does not name $name"
done

# Every chart page in every country: a PDF without complaint, showing its title.
declare -A titles=(
  [piecha]='WHO PAYS?' [pvdcha]='PROPERTY VALUE & DEBT' [cfchar]='CASH FLOWS'
  [bwcfch]='WEALTH BUILDER CASH FLOWS' [rorcha]='RATE OF RETURN' [bnkchart]='PROPERTY VS CASH'
  [ieqcha]='EQUITY & INVESTMENT' [ilpcha]='INVESTMENT LOAN PAYMENTS' [blbcha]='LOAN BALANCES'
  [hlpcha]='HOME LOAN PAYMENTS' [taxcha]='TAX LIABILITIES' [lvrcha]='COMBINED LOAN VALUE RATIOS'
  [bwchar]='BUILDING WEALTH' [hiecha]='HOME & INVESTMENT EQUITY' [yldcha]='RENTAL YIELDS'
  [ticcha]='WEEKLY AVERAGES')
for country in AU NZ US; do
  for page in "${!titles[@]}"; do
    pdf=$scratch/$page-$country.pdf
    expect_success report --new --country $country --template $page -o "$pdf" $day
    [[ -s $err ]] && fail "$page ($country): said $(head -c 300 "$err")"
    pdftotext "$pdf" - 2>/dev/null | grep -qF "${titles[$page]}" || fail "$page ($country): no ${titles[$page]}"
  done
done

# Bad command lines: status 2, one line.
expect_error 2 chart --chart pvd --dump-objects
grep -qx 'vrx-cli: chart needs an analysis: --new or a .vrx file' "$err" || fail "no analysis: $(cat "$err")"
expect_error 2 chart --new "$doc" --chart pvd --dump-objects
expect_error 2 chart --new --dump-objects
grep -qx 'vrx-cli: chart needs --chart NAME' "$err" || fail "no --chart: $(cat "$err")"
expect_error 2 chart --new --chart pvd
expect_error 2 chart --new --chart pvd --dump-objects -o "$scratch/x.pdf"
for name in gr zzz ''; do
  expect_error 2 chart --new --chart "$name" --dump-objects
  grep -qxF "vrx-cli: unknown chart '$name' (chart --list names them)" "$err" || fail "'$name': $(cat "$err")"
done
for rate in x -1 100.5 ''; do
  expect_error 2 chart --new --chart bnk --dump-objects --bank-rate "$rate"
done
expect_error 2 report --new --template bnkchart --text --bank-rate abc
expect_error 2 report --list --bank-rate 5
expect_error 2 chart --list --new
expect_error 2 chart --list --chart pvd
expect_error 2 chart --list --bank-rate 5

# What cannot be done: status 1, one line, no file left.
expect_error 1 chart "$scratch/missing.vrx" --chart pvd --dump-objects
expect_error 1 chart --new --chart pvd -o "$scratch/none/pvd.pdf"
[[ -e $scratch/none/pvd.pdf ]] && fail "a PDF not written was left"

finish "chart: passed"
