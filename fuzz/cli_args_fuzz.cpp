// Splits the input into command-line words (at newlines and NUL bytes) and runs the
// argument parser of vrx-cli on them. Only the parser: no analysis is made and no
// file is touched.

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string_view>
#include <vector>

#include "fuzz_support.h"
#include "cli/args.h"

namespace {

using fuzz::Require;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  std::vector<std::string_view> words;
  std::size_t start = 0;
  for (std::size_t i = 0; i <= text.size(); ++i) {
    if (i == text.size() || text[i] == '\n' || text[i] == '\0') {
      words.push_back(text.substr(start, i - start));
      start = i + 1;
    }
  }

  const vrx::cli::ParseOutcome outcome = vrx::cli::ParseArguments(words);
  if (!outcome.ok()) {
    // Errors are printed as one line: no input may smuggle a line break into them.
    Require(outcome.error.find_first_of("\r\n") == std::string::npos, "a parse error is one line");
    return 0;
  }
  const vrx::cli::CliOptions& options = outcome.options;
  Require(std::isfinite(options.income), "an accepted income is a finite number");
  if (options.taxSet) Require(*options.taxSet >= 0 && *options.taxSet <= 5, "a tax set index is 0..5");
  if (options.date) {
    Require(options.date->year >= 1900 && options.date->year <= 9999, "a day's year has four digits, from 1900");
    Require(options.date->month >= 1 && options.date->month <= 12, "a day's month is 1..12");
    Require(options.date->day >= 1 && options.date->day <= 31, "a day of the month is 1..31");
  }
  if (options.region) {
    const int code = static_cast<int>(*options.region);
    Require(code >= 0 && code < vrx::kRegionCount, "a region code is 0..9");
  }
  return 0;
}
