// vrx-repbuild SOURCE-FOLDER OUTPUT: builds the report archive from the templates of
// SOURCE-FOLDER (NAME.tpl, with include/ beside them) into OUTPUT. Each fault is one
// line "FILE:LINE: message" on stderr; then the exit status is 1 and no archive is
// left at OUTPUT.
#include <iostream>
#include <string>
#include <vector>

#include "report/archive_builder.h"

int main(int argc, char** argv) {
  if (argc != 3) {
    std::cerr << "usage: vrx-repbuild SOURCE-FOLDER OUTPUT\n";
    return 2;
  }
  std::vector<vrx::BuildError> errors;
  if (vrx::BuildReportArchive(argv[1], argv[2], errors)) return 0;
  for (const vrx::BuildError& error : errors) std::cerr << vrx::FormatBuildError(error) << '\n';
  return 1;
}
