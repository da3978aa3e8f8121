#!/usr/bin/env bash
# End-to-end checks of vrx-cli on an installation: setup writes the settings file and
# the country's preferences, every command then runs on its tables, its country and
# its default template, and --builtin reads none of them. A damaged settings file is
# reported once and never changed; a bad set-up writes nothing.
# Usage: installation_test.sh PATH-TO-vrx-cli
set -u

source "$(dirname "$0")/common.sh"

settings_file=$VRX_DATA_DIR/VRXAPP.set
template=$VRX_DATA_DIR/VRXAPP.dat
ini=$VRX_CONFIG_DIR/VRX.ini

# The command must succeed and print exactly `want`, with nothing on stderr.
expect_output() {
  local want=$1
  shift
  expect_success "$@"
  [[ $(cat "$out") == "$want" ]] || fail "vrx-cli $*: printed '$(cat "$out")', expected '$want'"
  [[ -s $err ]] && fail "vrx-cli $*: said '$(head -c 300 "$err")'"
}

# One figure of a dump line: field `index` (0 = year 0) of the line named `key`.
dump_value() {
  local file=$1 key=$2 index=$3
  "$cli" dump "$file" 2>/dev/null | awk -v key="$key" -v i="$index" '$1 == key":" { print $(i + 2) }'
}

today=2026-07-01

# --- New Zealand: the installation's tax sets, with or without --country. ---------
expect_output "$settings_file" setup --country NZ
[[ -f $settings_file ]] || fail "setup --country NZ: no settings file"
# The company rate of a New Zealand installation is New Zealand's 28 %; the program's
# own Australia/New Zealand list taxes a company at 25 % (flat rates of 100,000).
while IFS='|' read -r want words; do
  # shellcheck disable=SC2086 # the words of each case are split on purpose
  expect_output "$want" $words
done <<'CASES'
tax 28000.00 marginal 0.28|tax --income 100000 --country NZ --set Company
tax 28000.00 marginal 0.28|tax --income 100000 --set Company
tax 25000.00 marginal 0.25|tax --income 100000 --country NZ --set Company --builtin
CASES
# A new analysis is New Zealand's: no stamp duty, so the purchase costs are the 0.5 %
# conveyancing of the 750,000 default price (3,750) and the 90 transfer fee.
expect_success new --date "$today" -o "$scratch/nz.vrx"
[[ $(dump_value "$scratch/nz.vrx" 'InvestmentTable[4]' 0) == 3840 ]] ||
  fail "new on an NZ installation: purchase costs are not 3840"
# --builtin: Australia's Queensland, as the program has it without an installation.
expect_success new --builtin --date "$today" -o "$scratch/builtin.vrx"
[[ $(dump_value "$scratch/builtin.vrx" 'InvestmentTable[4]' 0) == 33311.61 ]] ||
  fail "new --builtin: purchase costs are not Queensland's 33311.61"

# --- Australia, Victoria: duty without --state is Victoria's. ----------------------
expect_output "$settings_file" setup --country AU --state Vic
# Victoria on 1,000,000: 55,000 duty, 2,451.80 transfer fee, 135.80 registration
# (worked by hand in rules_test.sh); --builtin with --state Vic gives the same.
expect_output "duty 55000.00 transfer 2451.80 registration 135.80" duty --price 1000000
expect_output "duty 55000.00 transfer 2451.80 registration 135.80" duty --builtin --state Vic --price 1000000
# Victoria's land tax: 500 at 50,000, the flat 475 step at 100,000: 975.
expect_output "landtax 975.00" landtax --value 100000
grep -qx 'CostPerWeek=0' "$ini" || fail "setup --country AU: the INI has no CostPerWeek=0"
grep -qx 'Currency=\$' "$ini" || fail "setup --country AU: the INI has no Currency=\$"
# A key of the user's own survives the next set-up.
printf '[Elsewhere]\nMine=7\n' >>"$ini"
# American users read the cash flow per month: cash summary 3.
expect_output "$settings_file" setup --country US
grep -qx 'CostPerWeek=3' "$ini" || fail "setup --country US: the INI has no CostPerWeek=3"
grep -qx 'Mine=7' "$ini" || fail "setup: dropped a preference it does not know"

# --- a bad set-up command line: exit 2, nothing written. ---------------------------
cp "$settings_file" "$scratch/set-before"
cp "$ini" "$scratch/ini-before"
for words in "--country NZ --state Vic" "--country XX" "" "--country AU --state NZ" "--country AU --builtin"; do
  # shellcheck disable=SC2086 # the words of each case are split on purpose
  expect_error 2 setup $words
  cmp -s "$settings_file" "$scratch/set-before" || fail "setup $words: the settings file changed"
  cmp -s "$ini" "$scratch/ini-before" || fail "setup $words: the INI changed"
done

# --- a damaged settings file: said once, the command answers, the file stays. -----
expect_output "$settings_file" setup --country NZ
head -c 100 "$settings_file" >"$scratch/cut.set"
cp "$scratch/cut.set" "$settings_file"
for words in "tax --income 100000" "dump --new --date $today"; do
  # shellcheck disable=SC2086 # the words of each case are split on purpose
  expect_success $words
  [[ -s $out ]] || fail "$words on a damaged settings file: no answer"
  [[ $(wc -l <"$err") -eq 1 ]] && grep -q '^vrx-cli: The settings file is damaged' "$err" ||
    fail "$words on a damaged settings file: stderr '$(head -c 300 "$err")'"
  cmp -s "$settings_file" "$scratch/cut.set" || fail "$words: the damaged settings file changed"
done
# --builtin does not read it, so it says nothing.
expect_output "tax 25000.00 marginal 0.25" tax --income 100000 --country NZ --set Company --builtin

# --- the template: new analyses take its figures, bought this year. ----------------
"$cli" template delete >/dev/null
expect_success new --date 2020-07-01 -o "$scratch/donor.vrx"
expect_success edit "$scratch/donor.vrx" --sheet investment --row 3 --column 0 --value 800k
expect_output "$template" template save "$scratch/donor.vrx"
expect_success new --date "$today" -o "$scratch/from-template.vrx"
[[ $(dump_value "$scratch/from-template.vrx" 'InvestmentTable[3]' 0) == 8e+05 ]] ||
  fail "new after template save: the price is not the template's 800,000"
[[ $(dump_value "$scratch/from-template.vrx" 'InvestmentTable[2]' 0) == 2026 ]] ||
  fail "new after template save: not bought in 2026"
expect_success new --builtin --date "$today" -o "$scratch/defaults.vrx"
[[ $(dump_value "$scratch/defaults.vrx" 'InvestmentTable[3]' 0) == 750000 ]] ||
  fail "new --builtin: the price is not the default 750,000"
# Another country than the installation's takes no template.
expect_success new --country NZ --date "$today" -o "$scratch/other-country.vrx"
[[ $(dump_value "$scratch/other-country.vrx" 'InvestmentTable[3]' 0) == 750000 ]] ||
  fail "new --country NZ: read the Australian template"

# --- the preferences' display choices reach the sheet; --builtin keeps its own. ---
expect_success settings --set 'Settings/Currency=NZ$'
expect_success show --new --date "$today"
expect_line "show with the preferences' currency" '^ Property value +NZ\$[0-9]'
expect_success show --new --date "$today" --builtin
expect_line "show --builtin" '^ Property value +\$750,000 '

# --- a data folder that cannot be made: exit 1, one line, nothing written. ---------
touch "$scratch/plain"
rm -f "$ini"
VRX_DATA_DIR=$scratch/plain/sub expect_error 1 setup --country AU
[[ -e $ini ]] && fail "setup without a data folder: wrote the INI"

finish "installation: passed"
