#pragma once
// Builds the report archive VRXAPP.rep from its sources: a folder of templates
// NAME.tpl in UTF-8 and the pieces they include from its include/ folder. The build
// program vrx-repbuild is a thin shell around BuildReportArchive; the steps are
// public so that tests can look at each.
//
// A source is made into an archive entry in these steps:
//   - a UTF-8 byte order mark at the start of a file is dropped;
//   - every CR LF becomes LF (a bare CR stays, and ends a line in a report as LF does);
//   - a line "%include NAME" is replaced by the expanded text of include/NAME;
//   - the text is converted to code page 1252; a character the code page cannot hold,
//     or bytes that are not UTF-8, are an error;
//   - the text is cut into chunks of at most 32767 bytes, each cut made just after an
//     LF, so that no directive, condition or substitution is ever split.
// Entries are written in the order of their names compared without regard to ASCII
// case (ties by their bytes), so that a name always comes before every longer name it
// begins and the lookup, which takes the first entry matching a request, finds each
// entry by its own name. Every error is reported as FILE:LINE: message and no archive
// is left behind.

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "report/template_check.h"

namespace vrx {

/// One fault in the sources. `line` is 1-based; 0 when the fault concerns a whole file.
struct BuildError {
  std::string file;
  int line = 0;
  std::string message;
};

/// "FILE:LINE: message", or "FILE: message" when no line applies.
std::string FormatBuildError(const BuildError& error);

/// Where a line of an expanded template came from.
struct LineOrigin {
  std::size_t offset = 0;  // where the line starts in the expanded text
  std::size_t file = 0;    // index into ExpandedTemplate::files
  int line = 0;            // 1-based line in that file
};

/// A template with its includes expanded, in code page 1252, and the origin of each of
/// its lines, so that a fault found in the text can be reported where it was written.
struct ExpandedTemplate {
  std::string name;                // the file's stem: the entry's name
  std::string text;                // CP1252
  std::vector<std::string> files;  // files[0] is the template; then its includes
  std::vector<LineOrigin> lines;   // sorted by offset

  /// The file and line of the byte at `offset` of the text.
  BuildError ErrorAt(std::size_t offset, std::string message) const;
};

/// The templates of `folder` (its files NAME.tpl, in entry order) with their includes
/// expanded. Each template with a fault is left out and its first fault added to
/// `errors`; the others are still read, so that one build reports every broken file.
std::vector<ExpandedTemplate> ExpandTemplateSources(const std::string& folder, std::vector<BuildError>& errors);

/// The byte ranges (start, length) of the chunks `text` is cut into: at most 32767
/// bytes each, every cut just after an LF. Empty when the text is empty. When a line
/// (its LF included) is longer than a chunk can be, nothing is cut and
/// `longLineOffset` is set to where that line starts.
struct ChunkRange {
  std::size_t offset = 0;
  std::size_t length = 0;
};
std::vector<ChunkRange> CutIntoChunks(std::string_view text, std::size_t& longLineOffset);

/// The check of one expanded template's CP1252 text in the template language.
using TemplateLanguageCheck = std::function<std::vector<TemplateProblem>(std::string_view text)>;
/// The template language's own checker.
std::vector<TemplateProblem> CheckTemplateLanguage(std::string_view text);

/// Everything checked about the expanded templates before the archive is written:
/// each name is 1-6 printable ASCII characters, no entry is hidden by an earlier one
/// under the lookup rule, the texts cut into chunks and the counts fit the file's
/// fields, and `languageCheck` passes each text. Faults are added to `errors`; true
/// when there were none.
bool CheckSources(const std::vector<ExpandedTemplate>& templates, std::vector<BuildError>& errors,
                  const TemplateLanguageCheck& languageCheck = CheckTemplateLanguage);

/// The archive's bytes for templates that passed CheckSources.
std::string WriteArchiveBytes(const std::vector<ExpandedTemplate>& templates);

/// Reads the sources of `sourceFolder`, checks them and writes the archive to
/// `outputPath` atomically. On any fault nothing is written, an archive already at
/// `outputPath` is removed (so that no build uses a stale one), the faults are in
/// `errors` and the result is false.
bool BuildReportArchive(const std::string& sourceFolder, const std::string& outputPath,
                        std::vector<BuildError>& errors,
                        const TemplateLanguageCheck& languageCheck = CheckTemplateLanguage);

}  // namespace vrx
