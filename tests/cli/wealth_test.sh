#!/usr/bin/env bash
# End-to-end checks of the Wealth Builder through vrx-cli: the year table, purchases
# set by --buy, the search of --maximise (fast and plain give the same table), its
# progress lines, Ctrl+C during a search, and bad command lines, none of which write
# anything.
# Usage: wealth_test.sh PATH-TO-vrx-cli
set -u

source "$(dirname "$0")/common.sh"

day=--date=2026-03-01
doc=$scratch/wealth.vrx
"$cli" new $day -o "$doc" 2>/dev/null || fail "new -o failed"
sum_before=$(md5sum <"$doc")

# The table: a header, the 40 years, the rate of return. The new analysis buys its
# one property at the start and nothing later.
expect_success wealth "$doc"
[[ $(head -1 "$out") == "year bought held lvr dsr cash networth" ]] || fail "wealth: header is '$(head -1 "$out")'"
[[ $(wc -l <"$out") -eq 42 ]] || fail "wealth: $(wc -l <"$out") lines, expected 42"
expect_line "wealth year 1" '^1 1 1 -?[0-9]+\.[0-9]{2} -?[0-9]+\.[0-9]{2} -?[0-9]+\.[0-9]{2} -?[0-9]+\.[0-9]{2}$'
expect_line "wealth year 40" '^40 0 1 '
expect_line "wealth irr" '^irr (-?[0-9]+\.[0-9]{2}|-)$'

# Limits no projection can break: every year keeps 98, by either search, and the
# JSON says the same.
generous=(--maximise --min-cash -1e15 --max-lvr 1e9 --max-dsr 1e9)
expect_success wealth "$doc" "${generous[@]}"
[[ $(awk 'NR > 1 && $1 != "irr" && $2 == 98' "$out" | wc -l) -eq 40 ]] || fail "generous limits: not 98 bought in every year"
cp "$out" "$scratch/fast"
expect_success wealth "$doc" "${generous[@]}" --linear
cmp -s "$out" "$scratch/fast" || fail "generous limits: the plain scan gives another table"
expect_success wealth "$doc" "${generous[@]}" --json
[[ $(jq '[.years[] | select(.bought == 98)] | length' "$out") -eq 40 ]] || fail "--json: not 98 bought in every year"
[[ $(jq '.years[0] | keys | join(",")' "$out") == '"bought,cash,dsr,held,lvr,netWorth,year"' ]] ||
  fail "--json: year keys are $(jq -c '.years[0] | keys' "$out")"
jq -e '.irr | numbers' "$out" >/dev/null || fail "--json: no irr figure"

# The analysis's own limits (no cash below 0, 80 % LVR, 100 % ratio), fast and plain.
expect_success wealth "$doc" --maximise
cp "$out" "$scratch/fast"
expect_success wealth "$doc" --maximise --linear
cmp -s "$out" "$scratch/fast" || fail "own limits: the plain scan gives another table"

# An LVR limit of 0 % buys nothing in any year.
expect_success wealth "$doc" --maximise --max-lvr 0
[[ $(awk 'NR > 1 && $1 != "irr" && $2 == 0' "$out" | wc -l) -eq 40 ]] || fail "--max-lvr 0: something bought"

# --progress: one line for each year, in order, on stderr.
expect_success wealth "$doc" --maximise --progress
seq 1 40 | sed 's/.*/maximise: year & of 40/' | cmp -s - "$err" || fail "--progress: $(head -c 200 "$err")"

# --buy sets the counts; year 1 also becomes the initial count, which -o keeps.
saved=$scratch/saved.vrx
expect_success wealth "$doc" --buy 1=2 --buy 5=3 -o "$saved"
expect_line "--buy 1=2" '^1 2 2 '
expect_line "--buy 5=3" '^5 3 5 '
expect_success dump "$saved" --json
[[ $(jq '.ModelScalars[44]' "$out") == 2 ]] || fail "--buy 1=2: the initial count is $(jq '.ModelScalars[44]' "$out")"
[[ $(jq '.ProjectionTable[36][5]' "$out") == 3 ]] || fail "--buy 5=3 was not saved"

# Bad command lines: one line, status 2; an unreadable file or output: status 1.
expect_error 2 wealth "$doc" --buy 41=1
expect_error 2 wealth "$doc" --buy 0=1
expect_error 2 wealth "$doc" --buy 1=99
expect_error 2 wealth "$doc" --buy 1
expect_error 2 wealth "$doc" --maximise --max-lvr abc
expect_error 2 wealth "$doc" --maximise --min-cash ''
expect_error 2 wealth "$doc" --linear
expect_error 2 wealth "$doc" --max-dsr 50
expect_error 2 wealth "$doc" --progress
expect_error 2 wealth
expect_error 2 wealth --new "$doc"
expect_error 1 wealth "$scratch/missing.vrx"
expect_error 1 wealth "$doc" --buy 2=1 -o "$scratch/no/such/folder/out.vrx"
[[ $(md5sum <"$doc") == "$sum_before" ]] || fail "a run without -o changed the analysis file"
[[ -e $scratch/missing.vrx || -e $scratch/no ]] && fail "a failed run wrote a file"

# Ctrl+C during a search: the search stops, nothing is written, status 130. To make
# the signal arrive during the search, stderr is a pipe already full: the first
# progress line blocks until the signal has been sent, then the pipe is emptied.
pipe=$scratch/stderr.pipe
mkfifo "$pipe"
exec 4<>"$pipe"
head -c 65536 /dev/zero >&4
"$cli" wealth "$doc" "${generous[@]}" --progress -o "$scratch/cancelled.vrx" >"$out" 2>"$pipe" &
pid=$!
blocked=no
for _ in $(seq 1 200); do
  # The call it waits in: write (1) to stderr (2).
  if [[ $(cut -d' ' -f1,2 "/proc/$pid/syscall" 2>/dev/null) == "1 0x2" ]]; then
    blocked=yes
    break
  fi
  sleep 0.05
done
[[ $blocked == yes ]] || fail "Ctrl+C: the search never blocked on its progress line"
kill -INT "$pid"
head -c 65536 <&4 >/dev/null
wait "$pid"
status=$?
lines=()
while IFS= read -r -t 1 line <&4; do lines+=("$line"); done
exec 4>&-
[[ $status -eq 130 ]] || fail "Ctrl+C: exit status $status, expected 130"
[[ ${lines[-1]:-} == "vrx-cli: Maximise cancelled" ]] || fail "Ctrl+C: last stderr line '${lines[-1]:-}'"
[[ ${#lines[@]} -lt 41 ]] || fail "Ctrl+C: the search went on to the end"
[[ -e $scratch/cancelled.vrx ]] && fail "Ctrl+C: the analysis was written"
[[ -s $out ]] && fail "Ctrl+C: the table was printed"

finish "wealth: passed"
