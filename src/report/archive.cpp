#include "report/archive.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>

namespace vrx {
namespace {

// Read a signed little-endian integer at `offset`; the caller has checked that the
// bytes are there.
int32_t ReadInt32(std::string_view bytes, std::size_t offset) {
  uint32_t v = 0;
  for (std::size_t k = 0; k < 4; ++k) {
    v |= static_cast<uint32_t>(static_cast<unsigned char>(bytes[offset + k])) << (8 * k);
  }
  return static_cast<int32_t>(v);
}

int16_t ReadInt16(std::string_view bytes, std::size_t offset) {
  const auto v = static_cast<uint16_t>(static_cast<unsigned char>(bytes[offset]) |
                                       (static_cast<unsigned char>(bytes[offset + 1]) << 8));
  return static_cast<int16_t>(v);
}

char LowerAscii(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

// The bytes before the first zero of a name field.
std::string_view FieldName(std::string_view field) { return field.substr(0, std::min(field.find('\0'), field.size())); }

// Where the offset of the directory lies: nothing else may overlap it.
constexpr std::size_t kDirectoryOffsetSize = 4;

}  // namespace

std::string ReportTemplateNotFound(std::string_view name) {
  std::string message = "Report template not found: ";
  for (const char c : name) {
    const auto u = static_cast<unsigned char>(c);
    message += u < 0x20 || u == 0x7F ? '?' : c;
  }
  return message;
}

bool ArchiveNameMatches(std::string_view name, std::string_view entryName) {
  name = FieldName(name);
  if (name.empty()) return false;
  const std::size_t n = std::min(name.size(), kArchiveNameLength);
  // An entry's name is zero-padded in its field, so a position past its end holds a
  // zero, which no character of the request equals.
  for (std::size_t k = 0; k < n; ++k) {
    const char stored = k < entryName.size() ? entryName[k] : '\0';
    if (LowerAscii(name[k]) != LowerAscii(stored)) return false;
  }
  return true;
}

std::optional<ReportArchive> ReportArchive::FromBytes(std::string bytes, std::string& error) {
  const std::string_view file(bytes);
  const std::size_t size = file.size();
  const auto refuse = [&error]() -> std::optional<ReportArchive> {
    error = std::string(kReportFileNotFound);
    return std::nullopt;
  };
  if (size < kDirectoryOffsetSize) return refuse();
  const int32_t directory = ReadInt32(file, 0);
  // The directory may not overlap its own offset and must hold its count.
  if (directory < static_cast<int32_t>(kDirectoryOffsetSize) || static_cast<std::size_t>(directory) > size ||
      size - static_cast<std::size_t>(directory) < 2) {
    return refuse();
  }
  const auto start = static_cast<std::size_t>(directory);
  const int16_t count = ReadInt16(file, start);
  if (count < 0) return refuse();
  const std::size_t entries = static_cast<std::size_t>(count);
  if ((size - start - 2) / kArchiveEntrySize < entries) return refuse();

  ReportArchive archive;
  archive.directory_ = {start, start + 2 + kArchiveEntrySize * entries};
  archive.names_.reserve(entries);
  archive.headerOffsets_.reserve(entries);
  for (std::size_t i = 0; i < entries; ++i) {
    const std::size_t at = start + 2 + kArchiveEntrySize * i;
    archive.names_.emplace_back(FieldName(file.substr(at, kArchiveNameField)));
    const int32_t header = ReadInt32(file, at + kArchiveNameField);
    // A negative offset is kept as one past any file, so that the entry reads as
    // unsound when it is looked up.
    archive.headerOffsets_.push_back(header < 0 ? SIZE_MAX : static_cast<std::size_t>(header));
  }
  // The headers whose count and chunk table lie inside the file: no chunk text may
  // overlap them. A header that runs past the end is refused with its entry.
  for (const std::size_t header : archive.headerOffsets_) {
    if (header > size || size - header < 2) continue;
    const int16_t chunks = ReadInt16(file, header);
    if (chunks < 0) continue;
    const std::size_t length = 2 + kArchiveChunkRecordSize * static_cast<std::size_t>(chunks);
    if (size - header < length) continue;
    archive.headers_.push_back({header, header + length});
  }
  std::sort(archive.headers_.begin(), archive.headers_.end(),
            [](const Range& a, const Range& b) { return a.begin < b.begin; });
  std::vector<Range> merged;
  for (const Range& r : archive.headers_) {
    if (!merged.empty() && r.begin <= merged.back().end) {
      merged.back().end = std::max(merged.back().end, r.end);
    } else {
      merged.push_back(r);
    }
  }
  archive.headers_ = std::move(merged);
  archive.bytes_ = std::make_shared<const std::string>(std::move(bytes));
  return archive;
}

bool ReportArchive::OverlapsStructure(Range range) const {
  if (range.begin >= range.end) return false;  // an empty text overlaps nothing
  const auto overlaps = [&range](const Range& other) { return range.begin < other.end && other.begin < range.end; };
  if (overlaps({0, kDirectoryOffsetSize}) || overlaps(directory_)) return true;
  // The first merged header that ends after the range starts is the only one that
  // can overlap it.
  const auto it = std::upper_bound(headers_.begin(), headers_.end(), range.begin,
                                   [](std::size_t value, const Range& r) { return value < r.end; });
  return it != headers_.end() && overlaps(*it);
}

std::optional<ArchiveTemplate> ReportArchive::ReadEntry(std::size_t index) const {
  const std::string_view file(*bytes_);
  const std::size_t size = file.size();
  const std::size_t header = headerOffsets_[index];
  if (header > size || size - header < 2) return std::nullopt;
  const int16_t count = ReadInt16(file, header);
  if (count < 0) return std::nullopt;
  const std::size_t chunks = static_cast<std::size_t>(count);
  if ((size - header - 2) / kArchiveChunkRecordSize < chunks) return std::nullopt;
  const Range table{header, header + 2 + kArchiveChunkRecordSize * chunks};
  // The header may not overlap the directory or its offset. (Other headers it may
  // share: two names can stand for one template.)
  const auto overlaps = [&table](const Range& other) { return table.begin < other.end && other.begin < table.end; };
  if (overlaps({0, kDirectoryOffsetSize}) || overlaps(directory_)) return std::nullopt;

  ArchiveTemplate found;
  found.name = names_[index];
  found.bytes = bytes_;
  found.chunks.reserve(chunks);
  for (std::size_t j = 0; j < chunks; ++j) {
    const std::size_t at = header + 2 + kArchiveChunkRecordSize * j;
    const int32_t offset = ReadInt32(file, at);
    const int16_t length = ReadInt16(file, at + 4);
    if (offset < 0 || length < 0) return std::nullopt;
    const auto begin = static_cast<std::size_t>(offset);
    const auto bytes = static_cast<std::size_t>(length);
    if (begin > size || size - begin < bytes) return std::nullopt;
    if (OverlapsStructure({begin, begin + bytes})) return std::nullopt;
    found.chunks.push_back(file.substr(begin, bytes));
  }
  return found;
}

std::optional<ArchiveTemplate> ReportArchive::Find(std::string_view name, std::string& error) const {
  for (std::size_t i = 0; i < names_.size(); ++i) {
    if (!ArchiveNameMatches(name, names_[i])) continue;
    std::optional<ArchiveTemplate> found = ReadEntry(i);
    if (!found) break;
    return found;
  }
  error = ReportTemplateNotFound(name);
  return std::nullopt;
}

std::optional<ReportArchive> ReadReportArchive(const std::string& path, std::string& error) {
  error = std::string(kReportFileNotFound);
  // Non-blocking, so that a named pipe planted at the path cannot hang the program
  // before the check below turns it away.
  const int fd = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return std::nullopt;
  std::string bytes;
  struct stat info {};
  bool ok = fstat(fd, &info) == 0 && S_ISREG(info.st_mode) && info.st_size >= 0;
  // No offset of the file can address a byte beyond the 32-bit range.
  if (ok && info.st_size > INT32_MAX) ok = false;
  if (ok) {
    bytes.resize(static_cast<std::size_t>(info.st_size));
    std::size_t done = 0;
    while (done < bytes.size()) {
      const ssize_t n = read(fd, bytes.data() + done, bytes.size() - done);
      if (n < 0 && errno == EINTR) continue;
      if (n <= 0) break;
      done += static_cast<std::size_t>(n);
    }
    // A file that shrank while it was read is taken as it was read.
    bytes.resize(done);
  }
  close(fd);
  if (!ok) return std::nullopt;
  return ReportArchive::FromBytes(std::move(bytes), error);
}

}  // namespace vrx
