# What every end-to-end script of vrx-cli starts with: the path of vrx-cli from the
# first argument, a scratch folder removed on exit, a failure counter, and the ways
# of running a command and checking what it did. Sourced, not run by ctest.

cli=${1:?usage: $(basename "$0") PATH-TO-vrx-cli}
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
# The tool never reads or writes the user's own preferences or installation files.
export VRX_CONFIG_DIR=$scratch/config VRX_DATA_DIR=$scratch/data
out=$scratch/out
err=$scratch/err
failures=0

fail() {
  echo "FAIL: $*"
  failures=$((failures + 1))
}

run() {
  "$cli" "$@" >"$out" 2>"$err"
  status=$?
}

expect_success() {
  run "$@"
  [[ $status -eq 0 ]] || fail "vrx-cli $*: exit status $status, expected 0 ($(head -c 300 "$err"))"
}

# The command must fail with `want`, print nothing on stdout and say why on one line.
expect_error() {
  local want=$1
  shift
  run "$@"
  local what="vrx-cli $*"
  [[ $status -eq $want ]] || fail "$what: exit status $status, expected $want"
  [[ -s $out ]] && fail "$what: wrote to stdout on failure"
  if [[ $(wc -l <"$err") -ne 1 ]] || ! grep -q '^vrx-cli: ' "$err"; then
    fail "$what: expected one 'vrx-cli: ...' line on stderr, got: $(head -c 300 "$err")"
  fi
}

# The output must contain a line matching the extended regular expression.
expect_line() {
  local what=$1 pattern=$2
  grep -Eq -- "$pattern" "$out" || fail "$what: no line matches /$pattern/"
}

# Ends the script: the count of failed checks, or `passed` when there were none.
finish() {
  if [[ $failures -ne 0 ]]; then
    echo "$failures check(s) failed"
    exit 1
  fi
  echo "$1"
}
