#pragma once
// Value entry: the one parser of typed and displayed figures, and the test that
// decides whether what the user left in a field changed its cell. The parser reads
// only ASCII digits, "." as the decimal mark and "," as a separator it ignores,
// whatever the process locale.

#include <string_view>

#include "input/cell.h"
#include "model/model.h"
#include "model/settings.h"

namespace vrx {

/// The value of a typed or displayed text, or NoValue when it is not a figure.
///  1. An empty text is 0.
///  2. The currency symbol of the settings and "$" are removed as whole strings,
///     then every "V", ",", "y" and "r" (so "$2,000" and "5yr" read as 2000 and 5).
///  3. Nothing left: 0.
///  4. A text between "(" and ")" (spaces around allowed) is a negative figure, as
///     the formatter shows them: "(1,234)" is -1234. A sign inside is refused.
///  5. A character outside NUMERIC_ENTRY_CHARS: NoValue.
///  6. Multiplier 1,000,000 when the text has "m" or "M", else 1,000 for "k" or
///     "K", else 1; then "%", "m", "M", "k", "K" are removed ("5%" is 5: a percent
///     is held as the percentage). Nothing left: 0.
///  7. The longest leading decimal number (spaces skipped, an optional sign, digits
///     with at most one point; 0 when there is none) times the multiplier: "12 5" is
///     12, "2m500" is 2,500,000,000, "1.5k" is 1500.
/// A figure too large for a double is NoValue. Never returns -0.
[[nodiscard]] double ParseValue(std::string_view text, const AppSettings& settings);

/// Two figures closer than this are the same entry.
inline constexpr double kEntryTolerance = 0.001;

enum class EntryOutcome {
  Unchanged,  // nothing to do; the caller puts the cell's text back into the field
  Changed,    // the cell has the new value and its text
  Refused,    // not a figure: the caller beeps; the cell keeps its value and text
};

struct EntryResult {
  EntryOutcome outcome = EntryOutcome::Unchanged;
  double value = 0;  // the cell's figure after the entry (0 for text and check cells)
};

/// Takes the text the user left in a field into its cell (`AcceptEntry`).
///  - A check cell is never changed by text.
///  - A text cell (flags 0) changes when the text differs, case-sensitively; its
///    text becomes the new text.
///  - A number cell: a text identical to the cell's text is no change. Otherwise
///    the text is parsed; with the calendar-year display, a FMT_YEARS figure above
///    40 is a calendar year and `purchaseYear` is taken off it (2015 typed with 2010
///    is year 5; 40 or less is a year number as typed). A text that is not a figure,
///    or a figure that would show as the "Undefined" text, is refused. The entry
///    changes the cell when the figure differs from the cell's figure by more than
///    kEntryTolerance; the comparison is made on the figures, never on their display
///    texts, so 1,455,400 typed over a cell that shows "1.455m" is a change. Then
///    the cell's figure becomes the typed one and its text FormatValue of it.
[[nodiscard]] EntryResult AcceptEntry(CCell& cell, std::string_view text, const AppSettings& settings,
                                      double purchaseYear);

}  // namespace vrx
