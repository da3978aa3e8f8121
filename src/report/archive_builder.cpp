#include "report/archive_builder.h"

#include <algorithm>
#include <climits>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <span>
#include <system_error>

#include "document/document.h"
#include "document/text_encoding.h"
#include "report/archive.h"

namespace vrx {
namespace {

namespace fs = std::filesystem;

constexpr std::string_view kTemplateExtension = ".tpl";
constexpr std::string_view kIncludeFolder = "include";
constexpr std::string_view kIncludeDirective = "%include";
constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

char LowerAscii(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

std::string LowerAscii(std::string_view text) {
  std::string lower(text);
  std::transform(lower.begin(), lower.end(), lower.begin(), [](char c) { return LowerAscii(c); });
  return lower;
}

// Reads a regular file whole; false when it is something else or cannot be read.
bool ReadSource(const fs::path& path, std::string& text) {
  std::error_code error;
  if (!fs::is_regular_file(path, error)) return false;
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  text.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  return !in.bad();
}

// An include's name is a plain file name in the include folder: no folder part, no
// way up and out of it, nothing hidden.
bool IsIncludeName(std::string_view name) {
  if (name.empty() || name.front() == '.') return false;
  return std::all_of(name.begin(), name.end(), [](char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '.' || c == '_' ||
           c == '-';
  });
}

// Where line `line` (1 for the first) of `text` starts; CR LF, a lone CR and a lone
// LF each end a line, as the template checker counts them.
std::size_t OffsetOfLine(std::string_view text, int line) {
  std::size_t at = 0;
  for (int l = 1; l < line && at < text.size(); ++l) {
    const std::size_t end = text.find_first_of("\r\n", at);
    if (end == std::string_view::npos) return text.size();
    at = end + (text[end] == '\r' && end + 1 < text.size() && text[end + 1] == '\n' ? 2 : 1);
  }
  return std::min(at, text.size());
}

std::size_t CountQuestionMarks(std::string_view text) {
  return static_cast<std::size_t>(std::count(text.begin(), text.end(), '?'));
}

// Expands one file into `out`; the includes being expanded are on `stack` (as indexes
// into out.files), so that a file including itself, directly or not, is caught.
class Expander {
 public:
  Expander(const fs::path& includeFolder, ExpandedTemplate& out) : includeFolder_(includeFolder), out_(out) {}

  // Appends the expansion of out.files[fileIndex] (whose text is `text`); false with
  // `error` set at the first fault.
  bool Expand(std::size_t fileIndex, std::string_view text, std::vector<std::size_t>& stack, BuildError& error) {
    if (text.starts_with(kByteOrderMark)) text.remove_prefix(kByteOrderMark.size());
    int lineNumber = 0;
    while (!text.empty()) {
      ++lineNumber;
      const std::size_t lf = text.find('\n');
      const bool endsWithLf = lf != std::string_view::npos;
      std::string_view line = text.substr(0, endsWithLf ? lf : text.size());
      text.remove_prefix(endsWithLf ? lf + 1 : text.size());
      if (endsWithLf && line.ends_with('\r')) line.remove_suffix(1);

      const auto fault = [&](std::string message) {
        error = {out_.files[fileIndex], lineNumber, std::move(message)};
        return false;
      };
      if (line.starts_with(kIncludeDirective)) {
        std::string_view rest = line.substr(kIncludeDirective.size());
        if (rest.empty() || (rest.front() != ' ' && rest.front() != '\t')) {
          return fault("expected \"%include NAME\"");
        }
        const auto first = rest.find_first_not_of(" \t");
        const auto last = rest.find_last_not_of(" \t");
        const std::string_view name =
            first == std::string_view::npos ? std::string_view() : rest.substr(first, last - first + 1);
        if (!IsIncludeName(name)) {
          return fault("an include is named by letters, digits, '.', '_' and '-' and cannot start with '.': \"" +
                       std::string(name) + "\"");
        }
        const fs::path path = includeFolder_ / std::string(name);
        for (const std::size_t open : stack) {
          if (out_.files[open] == path.string()) {
            std::string chain;
            for (const std::size_t k : stack) chain += fs::path(out_.files[k]).filename().string() + " -> ";
            return fault("include cycle: " + chain + std::string(name));
          }
        }
        std::string included;
        if (!ReadSource(path, included)) return fault("include not found: " + path.string());
        const std::size_t index = out_.files.size();
        out_.files.push_back(path.string());
        stack.push_back(index);
        const std::size_t before = out_.text.size();
        if (!Expand(index, included, stack, error)) return false;
        stack.pop_back();
        // The included text takes the place of the directive's line: when its last
        // line has no line end, the directive's own LF ends it.
        if (endsWithLf && out_.text.size() > before && out_.text.back() != '\n') out_.text += '\n';
        continue;
      }

      const std::string converted = Utf8ToCp1252(line);
      // The conversion puts '?' for each character it cannot hold and each byte that
      // is not UTF-8; a '?' of the source itself stays one.
      if (CountQuestionMarks(converted) != CountQuestionMarks(line)) {
        return fault("a character that code page 1252 cannot hold, or bytes that are not UTF-8");
      }
      out_.lines.push_back({out_.text.size(), fileIndex, lineNumber});
      out_.text += converted;
      if (endsWithLf) out_.text += '\n';
    }
    return true;
  }

 private:
  fs::path includeFolder_;
  ExpandedTemplate& out_;
};

// True when `name` may name an entry: 1-6 printable ASCII characters.
bool IsEntryName(std::string_view name) {
  if (name.empty() || name.size() > kArchiveNameLength) return false;
  return std::all_of(name.begin(), name.end(), [](char c) { return c > 0x20 && c < 0x7F; });
}

void PutInt16(std::string& out, int v) {
  const auto u = static_cast<uint16_t>(static_cast<int16_t>(v));
  out += static_cast<char>(u & 0xFF);
  out += static_cast<char>(u >> 8);
}

void PutInt32(std::string& out, std::size_t v) {
  const auto u = static_cast<uint32_t>(v);
  for (int shift = 0; shift < 32; shift += 8) out += static_cast<char>((u >> shift) & 0xFF);
}

}  // namespace

std::string FormatBuildError(const BuildError& error) {
  if (error.line <= 0) return error.file + ": " + error.message;
  return error.file + ":" + std::to_string(error.line) + ": " + error.message;
}

BuildError ExpandedTemplate::ErrorAt(std::size_t offset, std::string message) const {
  const auto after =
      std::upper_bound(lines.begin(), lines.end(), offset,
                       [](std::size_t value, const LineOrigin& origin) { return value < origin.offset; });
  if (after == lines.begin()) return {files.empty() ? name : files.front(), 0, std::move(message)};
  const LineOrigin& origin = *std::prev(after);
  return {files[origin.file], origin.line, std::move(message)};
}

std::vector<ExpandedTemplate> ExpandTemplateSources(const std::string& folder, std::vector<BuildError>& errors) {
  std::vector<fs::path> sources;
  std::error_code error;
  for (fs::directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) {
    const fs::path path = it->path();
    if (path.filename().string().ends_with(kTemplateExtension)) sources.push_back(path);
  }
  if (error) {
    errors.push_back({folder, 0, "the template folder cannot be read: " + error.message()});
    return {};
  }
  // Entry order: names without regard to ASCII case, ties by their bytes.
  const auto stem = [](const fs::path& path) {
    const std::string file = path.filename().string();
    return file.substr(0, file.size() - kTemplateExtension.size());
  };
  std::sort(sources.begin(), sources.end(), [&stem](const fs::path& a, const fs::path& b) {
    const std::string sa = stem(a), sb = stem(b);
    const std::string la = LowerAscii(sa), lb = LowerAscii(sb);
    return la != lb ? la < lb : sa < sb;
  });

  const fs::path includeFolder = fs::path(folder) / std::string(kIncludeFolder);
  std::vector<ExpandedTemplate> templates;
  for (const fs::path& path : sources) {
    ExpandedTemplate expanded;
    expanded.name = stem(path);
    expanded.files.push_back(path.string());
    std::string text;
    if (!ReadSource(path, text)) {
      errors.push_back({path.string(), 0, "cannot be read, or is not a regular file"});
      continue;
    }
    std::vector<std::size_t> stack{0};
    BuildError fault;
    if (!Expander(includeFolder, expanded).Expand(0, text, stack, fault)) {
      errors.push_back(std::move(fault));
      continue;
    }
    templates.push_back(std::move(expanded));
  }
  return templates;
}

std::vector<ChunkRange> CutIntoChunks(std::string_view text, std::size_t& longLineOffset) {
  constexpr auto kMax = static_cast<std::size_t>(kArchiveMaxCount);
  std::vector<ChunkRange> chunks;
  std::size_t start = 0;
  while (start < text.size()) {
    std::size_t length = text.size() - start;
    if (length > kMax) {
      // The last LF that still fits: the chunk ends just after it.
      const std::size_t lf = text.substr(start, kMax).rfind('\n');
      if (lf == std::string_view::npos) {
        longLineOffset = start;
        return {};
      }
      length = lf + 1;
    }
    chunks.push_back({start, length});
    start += length;
  }
  return chunks;
}

std::vector<TemplateProblem> CheckTemplateLanguage(std::string_view text) { return CheckTemplate(text); }

bool CheckSources(const std::vector<ExpandedTemplate>& templates, std::vector<BuildError>& errors,
                  const TemplateLanguageCheck& languageCheck) {
  const std::size_t before = errors.size();
  if (templates.size() > static_cast<std::size_t>(kArchiveMaxCount)) {
    errors.push_back({templates.front().files.front(), 0,
                      "more templates than an archive can hold (" + std::to_string(kArchiveMaxCount) + ")"});
  }
  for (std::size_t i = 0; i < templates.size(); ++i) {
    const ExpandedTemplate& t = templates[i];
    const std::string& file = t.files.front();
    if (!IsEntryName(t.name)) {
      errors.push_back({file, 0,
                        "a template's name (the file name before .tpl) is 1 to 6 ASCII letters, digits or signs: \"" +
                            t.name + "\""});
      continue;
    }
    // The lookup takes the first entry that matches a request, so an entry that
    // its own name finds an earlier one for could never be shown.
    for (std::size_t k = 0; k < i; ++k) {
      if (ArchiveNameMatches(t.name, templates[k].name)) {
        errors.push_back({file, 0,
                          "the name \"" + t.name + "\" finds the earlier template \"" + templates[k].name + "\" (" +
                              templates[k].files.front() + ") first, so this one could never be shown"});
        break;
      }
    }
    std::size_t longLine = 0;
    const std::vector<ChunkRange> chunks = CutIntoChunks(t.text, longLine);
    if (chunks.empty() && !t.text.empty()) {
      errors.push_back(
          t.ErrorAt(longLine, "a line longer than " + std::to_string(kArchiveMaxCount) + " bytes cannot be stored"));
    } else if (chunks.size() > static_cast<std::size_t>(kArchiveMaxCount)) {
      errors.push_back({file, 0, "too long a template for the archive"});
    }
    // The template language's own check, placed in the file (an include's, maybe)
    // that the faulty line came from.
    for (const TemplateProblem& problem : languageCheck ? languageCheck(t.text) : std::vector<TemplateProblem>{}) {
      errors.push_back(t.ErrorAt(OffsetOfLine(t.text, problem.line), problem.message));
    }
  }
  return errors.size() == before;
}

std::string WriteArchiveBytes(const std::vector<ExpandedTemplate>& templates) {
  // The directory comes first, right after its offset; then each template's header
  // followed by its chunks' texts.
  constexpr std::size_t kDirectory = 4;
  std::string body;
  const std::size_t bodyStart = kDirectory + 2 + kArchiveEntrySize * templates.size();
  std::string directory;
  PutInt16(directory, static_cast<int>(templates.size()));
  for (const ExpandedTemplate& t : templates) {
    std::size_t unused = 0;
    const std::vector<ChunkRange> chunks = CutIntoChunks(t.text, unused);
    const std::size_t headerAt = bodyStart + body.size();
    std::string name = t.name.substr(0, kArchiveNameLength);
    name.resize(kArchiveNameField, '\0');
    directory += name;
    PutInt32(directory, headerAt);
    PutInt16(body, static_cast<int>(chunks.size()));
    std::size_t textAt = headerAt + 2 + kArchiveChunkRecordSize * chunks.size();
    for (const ChunkRange& chunk : chunks) {
      PutInt32(body, textAt);
      PutInt16(body, static_cast<int>(chunk.length));
      textAt += chunk.length;
    }
    for (const ChunkRange& chunk : chunks) body.append(t.text, chunk.offset, chunk.length);
  }
  std::string archive;
  PutInt32(archive, kDirectory);
  archive += directory;
  archive += body;
  return archive;
}

bool BuildReportArchive(const std::string& sourceFolder, const std::string& outputPath,
                        std::vector<BuildError>& errors, const TemplateLanguageCheck& languageCheck) {
  const std::size_t before = errors.size();
  const std::vector<ExpandedTemplate> templates = ExpandTemplateSources(sourceFolder, errors);
  std::string bytes;
  if (CheckSources(templates, errors, languageCheck) && errors.size() == before) {
    bytes = WriteArchiveBytes(templates);
    if (bytes.size() > static_cast<std::size_t>(INT32_MAX)) {
      errors.push_back({sourceFolder, 0, "the archive would be larger than its 32-bit offsets can address"});
    }
  }
  if (errors.size() == before) {
    const auto* data = reinterpret_cast<const uint8_t*>(bytes.data());
    std::string why;
    if (WriteFileAtomically(outputPath, std::span<const uint8_t>(data, bytes.size()), why)) return true;
    errors.push_back({outputPath, 0, "cannot be written: " + why});
  }
  std::error_code ignored;
  if (fs::is_regular_file(fs::symlink_status(outputPath, ignored))) fs::remove(outputPath, ignored);
  return false;
}

}  // namespace vrx
