#!/usr/bin/env bash
# End-to-end checks of the home loan through vrx-cli: the Home Loan Analysis sheet of
# a new analysis, and a regular repayment typed there that no longer covers the
# interest.
# Usage: home_loan_test.sh PATH-TO-vrx-cli
set -u

source "$(dirname "$0")/common.sh"

# 630,000 owed at 6.5 %, repaid by the 25-year annuity of the 720,000 loan
# (4,861.49 a month): 612,084.62 owed after year 1, repaid after 18.673 years.
expect_success show --new --sheet homeloan --date 2026-07-01
expect_line "show --sheet homeloan" '^Term remaining +18\.7yr'
expect_line "show --sheet homeloan" '^Loan balance +\$630,000 +612,085 '

# 3,000 a month against 3,412.50 of interest: the loan grows, the sheet says so, and
# no remaining term is kept.
doc=$scratch/home.vrx
"$cli" new --date 2026-07-01 -o "$doc" 2>/dev/null || fail "new -o failed"
expect_success edit "$doc" --sheet homeloan --row 9 --column 0 --value 3000
grep -q 'Interest bill exceeds net payment - loan is increasing' "$err" ||
  fail "edit --row 9 3000: no message about the interest bill ($(head -c 300 "$err"))"
expect_success dump "$doc" --json
[[ $(jq '.HomeLoanRecord[49]' "$out") == 3000 ]] || fail "edit --row 9: the regular repayment was not stored"
[[ $(jq '.ModelScalars[178]' "$out") == -99000000000 ]] || fail "edit --row 9: the term remaining is not 'no value'"

finish "home loan: passed"
