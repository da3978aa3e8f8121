#pragma once
// The document file: one analysis in one `.vrx` file, a little-endian image of the
// model's tables behind a short header, with the text lists, the notes, the property
// picture and the active scale records of the analysis. One writer produces the
// current layout; the reader also converts every older layout it knows on the fly.

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "model/messages.h"
#include "model/model.h"
#include "rules/duty.h"
#include "rules/installation.h"
#include "rules/selling.h"
#include "rules/tax_scales.h"

namespace vrx {

/// Which kind of file a header announces: an analysis document or one of the
/// three component kinds.
enum class DocumentKind { Analysis, Property, Finance, Investor };

/// The four bytes of a kind's tag: "VRX", "PRP", "FIN" or "INV" and a zero byte.
std::string_view DocumentKindTag(DocumentKind kind);

/// The version this program writes: tag "V8.1" and revision digit "1".
inline constexpr std::string_view kProgramVersionTag = "V8.1";
inline constexpr char kProgramRevisionDigit = '1';
/// FileVersion = 100 x (tag byte 2) + 10 x (tag byte 4) + revision digit.
inline constexpr int ProgramVersion = 811;

/// The property picture: width x height 24-bit pixels in blue-green-red order, the
/// bottom row first, rows packed without padding. Width 0 means no picture.
struct PropertyPicture {
  uint32_t width = 0;
  uint32_t height = 0;
  std::vector<uint8_t> pixels;

  bool empty() const { return width == 0 || height == 0 || pixels.empty(); }
  void clear() {
    width = 0;
    height = 0;
    pixels.clear();
    pixels.shrink_to_fit();
  }
  bool operator==(const PropertyPicture&) const = default;
};

/// Everything a document file holds: the model with its text lists and living-expense
/// list, the notes, the picture, and the scales the analysis was made with.
struct DocumentContent {
  AnalysisModel model;
  std::string propertyNotes;
  PropertyPicture picture;
  ActiveStampDutyScale dutyScale;
  ActiveCommissionScale commissionScale;
  ActiveTaxScale taxScale;
  // The version tag and revision digit read, or those this program writes.
  std::string versionText = "V8.11";
};

/// What went wrong in a read, for a caller to branch on; the message the user sees
/// has been shown beside it. Every value but PictureDropped is a failed read.
enum class ReadProblem {
  None,
  FileUnreadable,  // the file could not be opened or read
  VersionRefused,  // no version tag, or that of a layout not converted (4, 5, the P lineage)
  LaterVersion,    // a version after the one this program writes
  WrongKind,       // an analysis where a component was wanted, or the other way round
  Structure,       // a count outside its block's capacity
  Truncated,       // the bytes end inside the header or a block
  PictureDropped,  // read, but the stored picture did not decode and was left out
};

/// What a read found beside its success.
struct ReadOutcome {
  bool ok = false;
  ReadProblem problem = ReadProblem::None;
  int fileVersion = 0;
  bool countryChanged = false;  // the file's country differs from the one in force before
  // For a component kind only the header is read here; its body starts at this
  // offset, in the byte order given.
  std::size_t bodyOffset = 0;
  bool bigEndian = false;

  explicit operator bool() const { return ok; }
};

// The fixed messages of the reader and writer.
inline constexpr std::string_view kWrongFileType = "Wrong file type";
inline constexpr std::string_view kFileStructureProblem = "Problem with file structure";
inline constexpr std::string_view kIncorrectFileVersion = "Incorrect file version - ";
inline constexpr std::string_view kNeedsLaterEdition = "This file needs a later edition of VRX to be read";
inline constexpr std::string_view kBadFilePointer = "Bad file pointer";
inline constexpr std::string_view kPictureDropped = "The property picture could not be read and has been left out";

/// Writes the header and the body of `kind` at the end of `file`: every counted block
/// with its full capacity, text converted to CP1252; a component kind writes its own
/// fields (ComponentBytes). A missing buffer shows "Bad file pointer" and writes
/// nothing.
[[nodiscard]] bool WriteDocument(std::vector<uint8_t>* file, DocumentKind kind, const DocumentContent& content,
                   MessageSink& messages);

/// Reads a document of `kind` from `file` into `content`, which should hold the
/// defaults (and the country in force) beforehand: blocks the file does not have keep
/// them. Nothing in the bytes is trusted: every count, length, code and version is
/// checked, every read checks the bytes left, and after the read the index-like values
/// are brought into range and non-finite figures become NoValue. On failure the
/// message has been shown and `content` holds what was read so far; callers read into
/// a fresh content and keep it only on success. For a component kind only the header
/// is read and checked (version, kind, byte order); the component code reads its
/// body from ReadOutcome::bodyOffset. ReadOutcome::problem says what went wrong, or
/// that the picture was left out of a document that read. A scale that cannot be used
/// is replaced from `rules`, the installation's tables (the built-in ones when null).
[[nodiscard]] ReadOutcome ReadDocument(std::span<const uint8_t> file, DocumentKind kind,
                                       DocumentContent& content, MessageSink& messages,
                                       const InstallationRules* rules = nullptr);

/// Brings the values of a read model that index tables into range, and replaces every
/// double that is not a finite number by NoValue, so no later step reads outside a
/// table. Also checks the active scales and derives the tax scale's list, levy rules
/// and name from the country and the set index; a scale that cannot be used takes
/// the one of `rules` (the built-in tables when null). Returns the number of values
/// changed.
int CheckReadContent(DocumentContent& content, const InstallationRules* rules = nullptr);

}  // namespace vrx
