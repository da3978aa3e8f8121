#include "cli/show.h"

#include <array>
#include <charconv>
#include <cmath>
#include <cstddef>
#include <string>
#include <system_error>

#include "input/number_format.h"
#include "sheet/sheet.h"
#include "sheet/view.h"

namespace vrx::cli {

ViewCommand SheetCommand(ShownSheet sheet) {
  switch (sheet) {
    case ShownSheet::HomeLoan: return ViewCommand::SheetHomeLoan;
    case ShownSheet::Linked: return ViewCommand::SheetLinked;
    case ShownSheet::WealthBuilder: return ViewCommand::SheetWealthBuilder;
    case ShownSheet::Investment: break;
  }
  return ViewCommand::SheetInvestment;
}

namespace {

/// The shortest text that reads back as the same double, locale-free: plain
/// decimals (100000, not 1e+05) up to the size of any figure an analysis holds.
std::string FullPrecision(double value) {
  std::array<char, 64> buffer{};
  const auto format = std::fabs(value) < 1e16 ? std::chars_format::fixed : std::chars_format::general;
  auto [end, ec] = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value, format);
  if (ec != std::errc{}) return "?";
  return std::string(buffer.data(), end);
}

/// A cell text on one line: control characters become '?'.
std::string OneLine(std::string text) {
  for (char& c : text) {
    if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) c = '?';
  }
  return text;
}

}  // namespace

void WriteSheet(std::ostream& out, CVRXDoc& doc, MessageSink& messages, std::optional<ShownSheet> sheet,
                SheetTextForm form, const CalendarDate& today) {
  SheetView view(doc, messages);
  // A view starts on the clock's day; the run's own day replaces it, as a new
  // document's does in the window.
  view.Reset(today);
  // The sheet command chooses the sheet; choosing the one already shown would go
  // back to the Investment Analysis, so that one is left as it is.
  if (sheet && *sheet != doc.shownSheet()) view.Execute(SheetCommand(*sheet));
  out << (form == SheetTextForm::Clipboard ? view.CopyText() : SheetTerminalText(view.cells()));
}

void WriteDialogCells(std::ostream& out, const DialogSession& session) {
  const DialogState& state = session.state();
  for (int i = 0; i < state.cellCount(); ++i) {
    const CCell& cell = session.cell(i);
    const bool check = state.IsCheckCell(i);
    const bool text = state.IsTextCell(i);
    const char* kind = check ? "check" : text ? "text" : "number";
    const char* role = cell.hidden ? "hidden" : cell.readOnly ? "shown" : "input";
    std::string value = "-";
    if (check) value = IsTickedCell(cell) ? "1" : "0";
    if (!check && !text) value = FullPrecision(session.value(i));
    std::string line = std::to_string(i);
    line.resize(5, ' ');
    line += kind;
    line.resize(13, ' ');
    line += role;
    line.resize(21, ' ');
    line += value;
    line += line.size() < 44 ? std::string(44 - line.size(), ' ') : std::string(" ");
    out << line << '"' << OneLine(cell.text) << "\"\n";
  }
}

}  // namespace vrx::cli
