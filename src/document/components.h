#pragma once
// Component files: the property, the finance set-up or the investor of an analysis
// saved on its own, to be loaded into another analysis. A component file has the
// document header with its own kind tag, then the component's fields in a fixed
// order. Loading one changes only that component's fields of the open analysis.

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "document/document_file.h"
#include "model/messages.h"
#include "model/model.h"

namespace vrx {

class CVRXDoc;

enum class ComponentKind { Property, Finance, Investor };

/// The file extension of a kind, without the dot: "PRP", "FIN" or "INV". The header's
/// kind tag is the same three letters with a zero byte.
std::string_view ComponentExtension(ComponentKind kind);
/// The header kind of a component kind.
DocumentKind DocumentKindOf(ComponentKind kind);

inline constexpr std::string_view kUnableToCreateComponent = "Unable to create component file";

/// The file image of one component of `content`: the header of this program's version
/// with the kind's tag, then the component's fields, every counted block with its
/// full capacity.
std::vector<uint8_t> ComponentBytes(const DocumentContent& content, ComponentKind kind);

/// Writes ComponentBytes to `path` atomically, so a failed write leaves any file that
/// was there whole. On failure `error` begins with "Unable to create component file"
/// and names the path and the reason.
[[nodiscard]] bool WriteComponent(const std::string& path, const DocumentContent& content, ComponentKind kind,
                                  std::string& error);

/// Reads a component file of `kind` into `content`. The file is read into a copy; only
/// when the whole file reads are that component's fields (and nothing else) put into
/// `content`, so a cut or damaged file changes nothing. Every version of the layout
/// is read, and a file written on a big-endian machine has every number reversed.
/// Another kind's file gives "Wrong file type"; a count or a block that does not fit
/// gives "This file needs a later edition of VRX to be read" for a property or a
/// finance file, "Problem with file structure" for an investor file. Read values are
/// checked as a document's are (index-like values in range, non-finite figures
/// NoValue).
///
/// An investor file keeps the total of the living expenses, not the list; the list
/// is rescaled to that total (RescaleLivingExpenses), since the projection sums the
/// list again and would otherwise put the old total back.
[[nodiscard]] ReadOutcome ReadComponent(std::span<const uint8_t> file, ComponentKind kind, DocumentContent& content,
                                        MessageSink& messages);

/// Rescales the living-expense list so that it totals `total`, when the two differ
/// by a whole unit after rounding: each amount becomes total / (list total) x amount,
/// or total / (number of items) when the list totals 0. An empty list gets one item,
/// "Living expenses", holding the total. A total without a value (NoValue or not a
/// number) leaves the list as it is. `TotalLivingExpenses` is set to the list's new
/// total in every case.
void RescaleLivingExpenses(AnalysisModel& model, Money total);

/// Loads a component file into the open document: read into a copy as ReadComponent
/// does; on success one undo step is taken, the component's fields are put in, the
/// document is marked modified and recalculated (`interactive`: whether the
/// recalculation may raise its messages, as after a user's command). On failure the
/// message has been shown and the document is exactly as it was, with no undo step
/// added. A file that cannot be read shows "Cannot open " and the path.
[[nodiscard]] ReadOutcome LoadComponent(CVRXDoc& doc, const std::string& path, ComponentKind kind,
                                        MessageSink& messages, Interactive interactive = Interactive::Yes);
/// The same from bytes already in memory.
[[nodiscard]] ReadOutcome LoadComponentBytes(CVRXDoc& doc, std::span<const uint8_t> bytes, ComponentKind kind,
                                             MessageSink& messages, Interactive interactive = Interactive::Yes);

}  // namespace vrx
