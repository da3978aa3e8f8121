#!/usr/bin/env bash
# End-to-end checks of vrx-cli settings: the list of every preference with the value
# in force, one value with --get, and --set, which writes all its values or none.
# Usage: settings_test.sh PATH-TO-vrx-cli
set -u

source "$(dirname "$0")/common.sh"

ini=$VRX_CONFIG_DIR/VRX.ini

# --- an empty config folder: every key with its default, nothing written. ----------
expect_success settings
cp "$out" "$scratch/list.txt"
# The colours are decimal 0x00BBGGRR: red is 0x0000FF = 255, blue 0xFF0000 = 16,711,680.
expect_line "settings" '^Settings/NegativeColor=255$'
expect_line "settings" '^Settings/ActiveColor=16711680$'
# The zoom follows the screen until one is stored, so no value is in force here.
expect_line "settings" '^Settings/Magnify=$'
expect_line "settings" '^Settings/Currency=\$$'
expect_line "settings" '^Workspace/ApplicationLook=32906$'
grep -Evq '^[^/=]+/[^/=]+=' "$out" && fail "settings: a line that is not SECTION/KEY=VALUE"
[[ -e $ini ]] && fail "settings: listing wrote the INI file"
# --get of each listed key prints the listed value alone.
while IFS= read -r line; do
  name=${line%%=*}
  expect_success settings --get "$name"
  [[ $(cat "$out") == "${line#*=}" ]] || fail "settings --get $name: '$(cat "$out")', the list says '${line#*=}'"
done <"$scratch/list.txt"

# --- --set writes silently and --get reads it back, in any case of the names. -------
expect_success settings --set Settings/NegativeColor=16711680
[[ -s $out || -s $err ]] && fail "settings --set: not silent"
expect_success settings --get settings/negativecolor
[[ $(cat "$out") == 16711680 ]] || fail "settings --get after --set: '$(cat "$out")', expected 16711680"
expect_success settings
expect_line "settings after --set" '^Settings/NegativeColor=16711680$'
# A key this program does not know, written by hand, survives a later --set.
printf '[Elsewhere]\nMine=7\n' >>"$ini"
expect_success settings --set Settings/Magnify=150 --set Settings/CostPerWeek=1
grep -q '^Mine=7' "$ini" || fail "settings --set: dropped a key it does not know"
grep -q '^NegativeColor=16711680' "$ini" || fail "settings --set: lost an earlier value"
expect_success settings --get Settings/Magnify
[[ $(cat "$out") == 150 ]] || fail "settings --get Settings/Magnify: '$(cat "$out")', expected 150"

# --- every listed key takes a value, and the file holds no key the list lacks. -------
# Values for the keys that are only written once set (the zoom, the font, the window's
# place, the folders, the recent files) and for the texts that are empty by default.
words=()
for pair in Settings/Magnify=120 Settings/Disclaimer=Mine Settings/Organisation=Ours \
  Settings/SupportAddress=help@example.com CustomReport/Heading=Heading \
  CustomReport/SubHeading=Sub Font/Height=-13 Font/Weight=700 Font/Italic=1 Font/Underline=1 \
  Font/PitchAndFamily=34 Font/FaceName=Sans Workspace/Left=10 Workspace/Top=20 Workspace/Width=800 \
  Workspace/Height=600 Workspace/Maximized=1 Directories/Components=/c Directories/Reports=/r \
  Directories/Files=/f 'Recent File List/File1=/1.vrx' 'Recent File List/File2=/2.vrx' \
  'Recent File List/File3=/3.vrx' 'Recent File List/File4=/4.vrx'; do
  words+=(--set "$pair")
done
expect_success settings "${words[@]}"
expect_success settings
while IFS= read -r line; do
  fail "settings: $line has no value after every key was set"
done < <(grep -E '=$' "$out")
cut -d= -f1 "$out" >"$scratch/names.txt"
section=
while IFS= read -r line; do
  case $line in
    \[*\]) section=${line:1:${#line}-2} ;;
    *=*) [[ $section == Elsewhere ]] || grep -qixF "$section/${line%%=*}" "$scratch/names.txt" ||
      fail "settings: the file holds $section/${line%%=*}, which the list lacks" ;;
  esac
done <"$ini"

# --- unknown keys and values the setting would not keep: exit 2, nothing written. ---
cp "$ini" "$scratch/before.ini"
while IFS='|' read -r label words; do
  # shellcheck disable=SC2086 # the words of each case are split on purpose
  expect_error 2 settings $words
  cmp -s "$ini" "$scratch/before.ini" || fail "settings ($label): the INI changed"
done <<'CASES'
unknown key to set|--set Settings/NoSuchKey=1
unknown section|--set Nowhere/Magnify=100
unknown key to get|--get Settings/NoSuchKey
a zoom of 0 reads as 100|--set Settings/Magnify=0
a zoom above 500 reads as 100|--set Settings/Magnify=501
a colour that is no number|--set Settings/NegativeColor=abc
a colour above 0xFFFFFF|--set Settings/NegativeColor=16777216
a flag of 2|--set Settings/ColourText=2
one bad of two, the good one first|--set Settings/AreaColor0=255 --set Settings/Magnify=0
one bad of two, the bad one first|--set Settings/NegativeColor=abc --set Settings/AreaColor0=255
one key twice|--set Settings/Magnify=0 --set Settings/Magnify=150
CASES
expect_error 2 settings --set Settings/NegativeColor=abc
grep -qF "Settings/NegativeColor does not take 'abc'" "$err" || fail "settings: the refusal does not say which value"

# An INI path that cannot be read (here a folder) is not taken for the defaults,
# which --set would write over it.
VRX_CONFIG_DIR=$scratch/folder-config
mkdir -p "$VRX_CONFIG_DIR/VRX.ini"
expect_error 1 settings
expect_error 1 settings --set Settings/Magnify=150
[[ -d $VRX_CONFIG_DIR/VRX.ini ]] || fail "settings --set: replaced an INI it could not read"

finish "settings: passed"
