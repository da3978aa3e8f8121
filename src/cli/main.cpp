// vrx-cli: the headless tool. Parses the command line, runs one command, and exits
// 0 on success, 1 when the command failed, 2 on a bad command line; every failure
// is one line on stderr.

#include <iostream>
#include <string_view>
#include <vector>

#include "cli/args.h"
#include "cli/commands.h"

int main(int argc, char** argv) {
  const std::vector<std::string_view> words(argv + 1, argv + argc);
  const vrx::cli::ParseOutcome parsed = vrx::cli::ParseArguments(words);
  if (!parsed.ok()) {
    std::cerr << "vrx-cli: " << parsed.error << '\n';
    return vrx::cli::kExitUsage;
  }
  return vrx::cli::RunCommand(parsed.options, std::cout, std::cerr);
}
