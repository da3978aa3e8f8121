#pragma once
// The report template archive VRXAPP.rep: every report and chart page template in one
// file of little-endian records. The file is read whole into memory each time a report
// is generated and closed at once, so an archive replaced while the program runs is
// picked up by the next report.
//
// Layout (all integers signed, little-endian):
//   0                       int32  offset of the directory
//   directory + 0           int16  number of entries N
//   directory + 2 + 11 i    7 bytes entry i's name, zero-padded (at most 6 characters)
//   directory + 2 + 11 i + 7 int32 offset of entry i's template header
//   header + 0              int16  number of chunks K
//   header + 2 + 6 j        int32  offset of chunk j's text
//   header + 2 + 6 j + 4    int16  length of chunk j's text in bytes
// A chunk's text is exactly its length of CP1252 bytes, with no terminator. The chunks
// of a template are interpreted one after another in the order of its header.
//
// The reader trusts nothing in the file: every offset, count and length is checked
// against the file's size, and the directory, the template headers and the chunk texts
// may not overlap where a sound archive never lets them.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vrx {

/// The archive's file name: the program's stem with ".rep".
inline constexpr std::string_view kReportArchiveName = "VRXAPP.rep";

/// Names, counts and lengths as the file can express them.
inline constexpr std::size_t kArchiveNameLength = 6;       // significant characters of a name
inline constexpr std::size_t kArchiveNameField = 7;        // the name's bytes in an entry
inline constexpr std::size_t kArchiveEntrySize = 11;       // name field and header offset
inline constexpr std::size_t kArchiveChunkRecordSize = 6;  // text offset and length
inline constexpr int kArchiveMaxCount = 32767;             // entries, chunks and chunk bytes

/// The message when the archive is missing, unreadable, or its directory is unsound.
inline constexpr std::string_view kReportFileNotFound = "Report file could not be found";

/// The message when no sound entry answers to `name`. Control characters of the name
/// are shown as '?', so that a name never breaks the line of a message.
std::string ReportTemplateNotFound(std::string_view name);

/// One template of the archive: its name as stored and its chunks' texts. The texts
/// point into the archive's bytes, which the template shares, so that they stay valid
/// as long as the template does, whatever becomes of the archive.
struct ArchiveTemplate {
  std::string name;
  std::vector<std::string_view> chunks;
  std::shared_ptr<const std::string> bytes;  // what `chunks` point into
};

/// True when a requested `name` selects the entry named `entryName`: the first n
/// characters of the request, n being its length but at most 6, equal those of the
/// entry without regard to the case of ASCII letters. A request ends at its first NUL
/// character, and an empty request selects nothing.
bool ArchiveNameMatches(std::string_view name, std::string_view entryName);

class ReportArchive {
 public:
  /// Reads an archive from the bytes of a whole file. Only the directory is checked
  /// here; each entry is checked when it is looked up. Nothing, with `error` set to
  /// kReportFileNotFound, when the directory is unsound.
  [[nodiscard]] static std::optional<ReportArchive> FromBytes(std::string bytes, std::string& error);

  /// The template the first entry matching `name` holds (ArchiveNameMatches). Nothing,
  /// with `error` set to ReportTemplateNotFound(name), when no entry matches or the
  /// first that does has an unsound header or chunk table. A later entry of the same
  /// name is never used instead: it would not be the template the name asks for.
  [[nodiscard]] std::optional<ArchiveTemplate> Find(std::string_view name, std::string& error) const;

  /// The entries' names in archive order, each up to its first zero byte.
  const std::vector<std::string>& names() const { return names_; }

 private:
  struct Range {
    std::size_t begin = 0;
    std::size_t end = 0;  // one past the last byte
  };
  ReportArchive() = default;
  std::optional<ArchiveTemplate> ReadEntry(std::size_t index) const;
  bool OverlapsStructure(Range range) const;

  // Shared, so that copies of the archive and the texts of the templates found in it
  // all point at one buffer that lives as long as the last of them.
  std::shared_ptr<const std::string> bytes_;
  Range directory_;
  std::vector<std::string> names_;
  std::vector<std::size_t> headerOffsets_;
  // Every entry's header, sound or not, sorted by start and merged where they touch:
  // chunk texts may not overlap any of them.
  std::vector<Range> headers_;
};

/// Reads the archive at `path` whole, read-only, and closes it again. Nothing, with
/// `error` set to kReportFileNotFound, when the path is not a regular file, cannot be
/// read, or holds an unsound directory.
[[nodiscard]] std::optional<ReportArchive> ReadReportArchive(const std::string& path, std::string& error);

}  // namespace vrx
