#!/usr/bin/env bash
# End-to-end checks of the rule calculators of vrx-cli: stamp duty with the transfer
# and registration fees, land tax and sales commission. Each expected figure is
# worked by hand from the region's published scale, as noted beside it.
# Usage: rules_test.sh PATH-TO-vrx-cli
set -u

cli=${1:?usage: rules_test.sh PATH-TO-vrx-cli}
failures=0
# The calculators run on the installation's tables: here none, the built-in ones of a
# fresh Australian installation, never the files of the user who runs the test.
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
export VRX_CONFIG_DIR=$scratch/config VRX_DATA_DIR=$scratch/data

fail() {
  echo "FAIL: $*"
  failures=$((failures + 1))
}

# The command must succeed and print exactly `want` on one line.
expect_output() {
  local want=$1
  shift
  local got status
  got=$("$cli" "$@" 2>&1)
  status=$?
  [[ $status -eq 0 ]] || fail "vrx-cli $*: exit status $status ($got)"
  [[ $got == "$want" ]] || fail "vrx-cli $*: got '$got', expected '$want'"
}

expect_usage_error() {
  local got status
  got=$("$cli" "$@" 2>&1 >/dev/null)
  status=$?
  [[ $status -eq 2 ]] || fail "vrx-cli $*: exit status $status, expected 2"
  [[ $(printf '%s\n' "$got" | wc -l) -eq 1 && $got == vrx-cli:* ]] || fail "vrx-cli $*: expected one error line, got '$got'"
}

# Queensland: 1.5 % from 5,000 to 75,000 = 1,050; 3.5 % to 540,000: 17,325; 4.5 %
# to 1,000,000: 17,325 + 20,700 = 38,025. Transfer fee 238.14 up to 180,000,
# then 44.71 per 10,000 or part: 180,001 pays one more band, 282.85.
expect_output "duty 1050.00 transfer 238.14 registration 238.14" duty --state Qld --price 75000
expect_output "duty 17325.00 transfer 1847.70 registration 238.14" duty --state qld --price 540000
expect_output "duty 38025.00 transfer 3904.36 registration 238.14" duty --state 0 --price 1000000
expect_output "duty 4725.03 transfer 282.85 registration 238.14" duty --state Qld --price 180001
# Victoria: 5.5 % of the whole price from 960,000 on (55,000 at 1,000,000); 6.5 %
# above 2,000,000: 110,000 + 32,500 = 142,500. Its transfer fee is capped at 3,621.
expect_output "duty 55000.00 transfer 2451.80 registration 135.80" duty --state Vic --price 1000000
expect_output "duty 142500.00 transfer 3621.00 registration 135.80" duty --state Vic --price 2500000
expect_output "duty 305000.00 transfer 3621.00 registration 135.80" duty --state Vic --price 5000000
# The Northern Territory: 4.95 % of the whole price from 525,000 to 3,000,000.
expect_output "duty 29700.00 transfer 176.00 registration 176.00" duty --state NT --price 600000
# New Zealand has no duty; "Other" has the flat 192 fee and the 181 registration.
expect_output "duty 0.00 transfer 90.00 registration 90.00" duty --state NZ --price 500000
expect_output "duty 0.00 transfer 192.00 registration 181.00" duty --state Other --price 500000
expect_output "duty 0.00 transfer 238.14 registration 238.14" duty --state Qld --price 0

# Land tax, New South Wales: 100 at the 1,075,000 threshold, then 1.6 % above it:
# 100 + 16,000 = 16,100. Victoria: 500 at 50,000, the flat 475 step at 100,000: 975.
expect_output "landtax 16100.00" landtax --state NSW --value 2075000
expect_output "landtax 975.00" landtax --state Vic --value 100000

# Commission, New Zealand: a flat 500, 3.75 % of the next 20,000 (750) and 2 % of the
# remaining 480,000 (9,600) = 10,850, plus 15 % GST = 12,477.50.
expect_output "commission 12477.50" commission --country NZ --price 500000

# Without --state the installation's region applies; the program's own tables have none.
expect_usage_error duty --builtin --price 5
expect_usage_error landtax --builtin --value 5
expect_usage_error duty --state Qld
expect_usage_error duty --state Qld --price -5
expect_usage_error duty --state Qld --price 12k
expect_usage_error landtax --state 12 --value 5
expect_usage_error commission --country XX --price 5
expect_usage_error commission --state Qld --price 5

if [[ $failures -gt 0 ]]; then
  echo "$failures check(s) failed"
  exit 1
fi
echo "rules_test: all checks passed"
