#!/usr/bin/env bash
# End-to-end check of the rates of return in vrx-cli dump: a new analysis of each
# country, bought on 1 July 2026, keeps the after-tax rate of return worked out by
# hand (InvestmentTable row 22 [0], equal to row 22 [HorizonYear]) and a SaleTable
# filled for years 1 to the horizon.
# Usage: returns_test.sh PATH-TO-vrx-cli
set -u

source "$(dirname "$0")/common.sh"

# The after-tax IRR over the ten-year horizon, to four decimals, of the monthly series
# -75,000 at purchase, each year's after-tax cash flow in twelfths, and the equity of
# year 10 one month later; the flows are the hand projections of the default
# analyses that vrx-tests-cli pins year by year:
#  - AU (Queensland): flows -11,217.37 in year 1 rising to -5,048.28 in year 10
#    (tax credits 10,429 down to 9,008), equity 505,510.56: 14.8780 %;
#  - NZ: losses ring-fenced, no credits, flows -19,756.96 to -12,187.26, equity
#    535,607.33: 11.6156 %;
#  - US: flows -5,770.88 to -4,595.10 (credits 14,541 down to 8,318), equity
#    535,698.24: 17.5528 %.
for pair in AU:14.8780 NZ:11.6156 US:17.5528; do
  country=${pair%%:*}
  want=${pair#*:}
  expect_success dump --new --country "$country" --date 2026-07-01
  dump=$(cat "$out")
  horizon=$(printf '%s\n' "$dump" | awk -F' = ' '/^HorizonYear = /{print $2}')
  [[ $horizon == 10 ]] || { fail "$country: HorizonYear is '$horizon', not 10"; continue; }

  # Fields: 1 is the label, 2 is year 0, so year y is field y + 2.
  rate=$(printf '%s\n' "$dump" | awk '/^InvestmentTable\[22\]:/{printf "%.4f", $2}')
  rate_at_horizon=$(printf '%s\n' "$dump" | awk -v f=$((horizon + 2)) '/^InvestmentTable\[22\]:/{printf "%.4f", $f}')
  [[ $rate == "$want" ]] || fail "$country: rate of return $rate %, expected $want %"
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

finish "all returns checks passed"
