#!/usr/bin/env bash
# End-to-end check of the rates of return in vrx-cli dump: a new analysis of each
# country has a finite after-tax rate of return (InvestmentTable row 22 [0], equal to
# row 22 [HorizonYear]) and a SaleTable filled for years 1 to the horizon.
# Usage: returns_test.sh PATH-TO-vrx-cli
set -u

cli=${1:?usage: returns_test.sh PATH-TO-vrx-cli}
failures=0

fail() {
  echo "FAIL: $*"
  failures=$((failures + 1))
}

for country in AU NZ US; do
  dump=$("$cli" dump --new --country "$country" 2>&1) || { fail "dump --new --country $country: $dump"; continue; }
  horizon=$(printf '%s\n' "$dump" | awk -F' = ' '/^HorizonYear = /{print $2}')
  [[ -n $horizon ]] || { fail "$country: no HorizonYear in the dump"; continue; }

  # Fields: 1 is the label, 2 is year 0, so year y is field y + 2.
  rate=$(printf '%s\n' "$dump" | awk '/^InvestmentTable\[22\]:/{print $2}')
  rate_at_horizon=$(printf '%s\n' "$dump" | awk -v f=$((horizon + 2)) '/^InvestmentTable\[22\]:/{print $f}')
  awk -v r="$rate" 'BEGIN{exit !(r > -9.9e10 && r < 1e6 && r == r + 0)}' ||
    fail "$country: rate of return '$rate' is not a finite figure"
  [[ $rate == "$rate_at_horizon" ]] || fail "$country: row 22 [0] $rate differs from row 22 [$horizon] $rate_at_horizon"

  # Every SaleTable row but the IRR if sold holds a figure for years 1..horizon; the
  # IRR if sold is filled for the horizon year.
  for row in 0 1 2 3 4 5 7 8 9; do
    printf '%s\n' "$dump" | awk -v h="$horizon" -v row="SaleTable[$row]:" '
      $1 == row { for (y = 1; y <= h; ++y) if (!($(y + 2) > -9.9e10)) exit 1; found = 1 }
      END { exit !found }' || fail "$country: SaleTable[$row] is not filled for years 1..$horizon"
  done
  if_sold=$(printf '%s\n' "$dump" | awk -v f=$((horizon + 2)) '/^SaleTable\[6\]:/{print $f}')
  awk -v r="$if_sold" 'BEGIN{exit !(r > -9.9e10 && r < 1e6)}' || fail "$country: IRR if sold '$if_sold' is not a figure"
done

if [[ $failures -gt 0 ]]; then
  echo "$failures failure(s)"
  exit 1
fi
echo "all returns checks passed"
