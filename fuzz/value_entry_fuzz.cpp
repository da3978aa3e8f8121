// Feeds the value parser and the entry test arbitrary typed texts, currency symbols,
// format flags, figures and purchase years; also the paste filter and the neighbour
// links of a dialog's edits. The sanitizers catch memory errors and undefined
// behaviour; the checks below catch broken promises of the contracts:
//  - a parsed figure is NoValue or a finite value, never -0;
//  - what the formatter shows under a usable symbol reads back as the figure it
//    shows, to within half a unit of its last shown digit;
//  - an entry that is not a change leaves its cell alone, and one that is leaves it
//    holding a finite figure and exactly the text the formatter gives for it;
//  - a numeric paste that is accepted is a figure.

#include <fuzzer/FuzzedDataProvider.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "fuzz_support.h"
#include "input/cell.h"
#include "input/edit_filter.h"
#include "input/number_format.h"
#include "input/value_entry.h"
#include "model/model.h"
#include "model/settings.h"

namespace {

using fuzz::Require;

constexpr const char* kCodes[] = {"0,m", ",0m",   "#,m",   "$,0m", ",0m(",  "$,0m(", "0.00%", "#.00%",
                                  "0.0%", "#,00%", "0%",    "0.00", "0.00,m", "0.0",   "#0.0",  "0",
                                  "0yr",  "#y",    "#",     "*",    "a",      "0,",    "$0%",   "0%y"};

constexpr const char* kSymbols[] = {"$", "\xC2\xA3", "\xE2\x82\xAC", "US$", "kr", "", "Fr.", "R"};

/// A finite figure: half of the time a plausible amount, otherwise anywhere.
double Figure(FuzzedDataProvider& in) {
  switch (in.ConsumeIntegralInRange<int>(0, 3)) {
    case 0: return in.ConsumeFloatingPointInRange<double>(-1e7, 1e7);
    case 1: return static_cast<double>(in.ConsumeIntegralInRange<int>(-100'000, 100'000)) / 100.0;
    case 2: return in.ConsumeBool() ? vrx::NoValue : 1e20;
    default: return in.ConsumeFloatingPoint<double>();
  }
}

vrx::AppSettings Settings(FuzzedDataProvider& in) {
  vrx::AppSettings settings;
  if (in.ConsumeBool()) {
    settings.currency = kSymbols[in.ConsumeIntegralInRange<std::size_t>(0, std::size(kSymbols) - 1)];
  } else {
    settings.currency = in.ConsumeRandomLengthString(6);
  }
  settings.yearDisplay = in.ConsumeBool() ? vrx::YearDisplay::Calendar : vrx::YearDisplay::Notional;
  return settings;
}

vrx::FormatFlags Flags(FuzzedDataProvider& in) {
  if (in.ConsumeBool()) return in.ConsumeIntegral<vrx::FormatFlags>();
  return vrx::ParseFormatCode(kCodes[in.ConsumeIntegralInRange<std::size_t>(0, std::size(kCodes) - 1)]);
}

/// Half a unit of the last digit `flags` shows `value` with.
double HalfUnitShown(vrx::FormatFlags flags, double value) {
  if ((flags & vrx::FMT_MILLIONS) && std::fabs(value) > 999'990.0) return 500.0;
  if (flags & vrx::FMT_ONE_DECIMAL) return 0.05;
  if (flags & vrx::FMT_TWO_DECIMALS) return 0.005;
  return 0.5;
}

void CheckShownTextReadsBack(vrx::FormatFlags flags, double value, const vrx::AppSettings& settings,
                             double purchaseYear) {
  const std::string shown = vrx::FormatValue(flags, value, settings, purchaseYear);
  if (flags == 0 || (flags & vrx::FMT_CHECK)) {
    Require(shown.empty() || shown == "*", "a text or check cell shows no figure");
    return;
  }
  if (shown.empty() || shown == settings.undefinedText || shown == vrx::kOverflowText) return;
  // The symbol is the user's own text and may spell anything; the figure may not.
  std::string figure = shown;
  if (!settings.currency.empty()) {
    for (auto at = figure.find(settings.currency); at != std::string::npos; at = figure.find(settings.currency, at))
      figure.erase(at, settings.currency.size());
  }
  Require(figure.find("nan") == std::string::npos && figure.find("inf") == std::string::npos,
          "no NaN or infinity is ever shown");
  if (!vrx::IsUsableCurrencySymbol(settings.currency)) return;
  const bool calendarYear = (flags & vrx::FMT_YEARS) && !(flags & (vrx::FMT_CURRENCY | vrx::FMT_PERCENT)) &&
                            settings.yearDisplay == vrx::YearDisplay::Calendar;
  if (calendarYear) return;

  const double back = vrx::ParseValue(shown, settings);
  Require(vrx::hasValue(back), "a shown figure reads back as a figure");
  // Shortest decimal forms carry up to 17 significant digits; allow for the last.
  const double slack = HalfUnitShown(flags, value) + std::fabs(value) * 1e-15;
  Require(std::fabs(back - value) <= slack, "a shown figure reads back to within its last digit");
}

void FuzzParseAndShow(FuzzedDataProvider& in) {
  const vrx::AppSettings settings = Settings(in);
  const vrx::FormatFlags flags = Flags(in);
  const double value = Figure(in);
  const double purchaseYear = in.ConsumeBool() ? 2010 : in.ConsumeFloatingPoint<double>();
  const std::string text = in.ConsumeRemainingBytesAsString();

  const double parsed = vrx::ParseValue(text, settings);
  Require(parsed == vrx::NoValue || (std::isfinite(parsed) && vrx::hasValue(parsed)),
          "a parsed figure is NoValue or a finite value");
  Require(!(parsed == 0 && std::signbit(parsed)), "a parsed figure is never -0");

  CheckShownTextReadsBack(flags, value, settings, purchaseYear);
  if (vrx::hasValue(parsed)) CheckShownTextReadsBack(flags, parsed, settings, purchaseYear);
}

void FuzzAcceptEntry(FuzzedDataProvider& in) {
  const vrx::AppSettings settings = Settings(in);
  const double purchaseYear = in.ConsumeBool() ? 2010 : in.ConsumeFloatingPoint<double>();
  vrx::CCell cell;
  cell.hidden = false;
  cell.formatFlags = Flags(in);
  if (in.ConsumeBool()) {
    vrx::SetValue(cell, Figure(in), settings, purchaseYear);
  } else {
    cell.text = in.ConsumeRandomLengthString(24);  // a text written directly
  }
  const std::string text = in.ConsumeRemainingBytesAsString();

  const vrx::CCell before = cell;
  const vrx::EntryResult same = vrx::AcceptEntry(cell, cell.text, settings, purchaseYear);
  Require(same.outcome == vrx::EntryOutcome::Unchanged, "the shown text left as it was is no change");
  Require(cell.text == before.text && cell.value == before.value, "no change leaves the cell alone");

  const vrx::EntryResult result = vrx::AcceptEntry(cell, text, settings, purchaseYear);
  const bool numberCell = cell.formatFlags != 0 && !(cell.formatFlags & vrx::FMT_CHECK);
  if (result.outcome != vrx::EntryOutcome::Changed) {
    Require(cell.text == before.text && cell.value == before.value, "an entry without change leaves the cell");
    return;
  }
  Require(cell.formatFlags != 0 || cell.text == text, "a text cell takes the text");
  Require(!(cell.formatFlags & vrx::FMT_CHECK), "a check cell is never changed by text");
  if (numberCell) {
    Require(cell.value.has_value() && std::isfinite(*cell.value) && !vrx::IsShownUndefined(*cell.value),
            "a changed number cell holds a finite figure");
    Require(cell.text == vrx::FormatValue(cell.formatFlags, *cell.value, settings, purchaseYear),
            "a changed number cell shows its figure");
  }
}

void FuzzPaste(FuzzedDataProvider& in) {
  const vrx::AppSettings settings;
  const auto mask = in.ConsumeIntegral<vrx::CharClassMask>();
  const std::string text = in.ConsumeRemainingBytesAsString();
  const vrx::PasteDecision paste = vrx::FilterPastedText(mask, text);
  if (!paste.accepted) return;
  Require(paste.text.size() <= text.size(), "a paste never grows");
  if (mask == vrx::kMaskNumeric) {
    for (char c : paste.text) {
      Require(vrx::IsNumericEntryChar(static_cast<unsigned char>(c)), "a numeric paste has only entry characters");
    }
    // Fewer than 300 digits times a million cannot overflow a double; a negative
    // figure at or below the no-value marker is rightly no figure.
    if (paste.text.size() < 300 && paste.text.find('-') == std::string::npos) {
      Require(vrx::hasValue(vrx::ParseValue(paste.text, settings)), "an accepted numeric paste is a figure");
    }
  }
}

void FuzzNeighbours(FuzzedDataProvider& in) {
  std::vector<vrx::EditPlacement> edits(in.ConsumeIntegralInRange<std::size_t>(0, 24));
  int id = 1301;
  for (vrx::EditPlacement& e : edits) {
    e.controlId = id++;
    const bool nearby = in.ConsumeBool();
    e.x = nearby ? in.ConsumeIntegralInRange<int>(0, 600) : in.ConsumeIntegral<int>();
    e.y = nearby ? in.ConsumeIntegralInRange<int>(0, 400) : in.ConsumeIntegral<int>();
  }
  const std::vector<vrx::EditNeighbours> links = vrx::AssignEditNeighbours(edits);
  Require(links.size() == edits.size(), "one set of links per edit");
  for (std::size_t i = 0; i < links.size(); ++i) {
    for (int link : {links[i].up, links[i].down, links[i].left, links[i].right}) {
      Require(link == -1 || (link >= 1301 && link < id && link != edits[i].controlId),
              "a link names another edit of the dialog");
    }
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  FuzzedDataProvider in(data, size);
  switch (in.ConsumeIntegralInRange<int>(0, 3)) {
    case 0: FuzzParseAndShow(in); break;
    case 1: FuzzAcceptEntry(in); break;
    case 2: FuzzPaste(in); break;
    default: FuzzNeighbours(in); break;
  }
  return 0;
}
