#pragma once
// The displayed cell as far as number display and entry need it: its text, its
// compiled format, its role and the figure behind the text. The sheets and the grid
// dialogs hold arrays of it; the sheet code extends it with geometry and colours.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "input/number_format.h"
#include "model/settings.h"

namespace vrx {

/// A rectangle in the view's logical units (0.01 mm on a sheet; y grows downwards,
/// so top <= bottom).
struct CellRect {
  int left = 0;
  int top = 0;
  int right = 0;
  int bottom = 0;
  bool operator==(const CellRect&) const = default;
};

struct Rgb {
  uint8_t r = 0;
  uint8_t g = 0;
  uint8_t b = 0;
  bool operator==(const Rgb&) const = default;
};
inline constexpr Rgb kBlack{0, 0, 0};
inline constexpr Rgb kWhite{255, 255, 255};
inline constexpr Rgb kRed{255, 0, 0};
inline constexpr Rgb kBlue{0, 0, 255};
/// A colour of the preferences as the cells paint it.
constexpr Rgb RgbOf(ColourRef c) {
  return {static_cast<uint8_t>(RedOf(c)), static_cast<uint8_t>(GreenOf(c)), static_cast<uint8_t>(BlueOf(c))};
}

/// A picture a cell shows: 24-bit pixels, top row first, three bytes per pixel, no
/// row padding. The cell does not own it.
struct CellPicture {
  const uint8_t* pixels = nullptr;
  int width = 0;
  int height = 0;
};

enum class TextAlign : int { Left = 0, Centre = 1, Right = 2 };

struct CCell {
  std::string text;             // what the cell shows: a formatted figure or a label
  FormatFlags formatFlags = 0;  // 0 = plain text; FMT_CHECK = a yes/no cell
  int fontIndex = 0;            // into the view's font table: 0 normal, 1 bold
  bool readOnly = true;         // a computed figure or a label; false = an input cell
  bool hidden = true;           // every cell starts hidden until it is given a format

  // Placement and looks, set by the sheet layouts and the view's geometry.
  int row = 0;
  CellRect textRect;
  TextAlign textAlign = TextAlign::Left;
  Rgb textColour = kBlack;
  Rgb negativeColour = kRed;
  Rgb background = kWhite;
  bool rowButton = false;  // a row label shown as the push-button of the row's dialog
  bool framed = false;
  CellRect frameRect;  // a frame of zero height is drawn as a line
  // Neighbouring input cells, -1 for none (LinkInputCells).
  int up = -1;
  int down = -1;
  int left = -1;
  int right = -1;
  std::optional<CellPicture> picture;
  bool pictureFramed = false;
  // The figure `text` shows, at full precision, once SetValue or an accepted entry
  // has given the cell one. A cell whose text was written directly has none; its
  // figure is then read back from the text. NoValue is a figure too (the cell shows
  // the "Undefined" text).
  std::optional<double> value;
};

/// Whether a cell's figure is shown to be read (an output) or may be typed over.
enum class CellRole { Input, Output };

/// Compiles `code` into the cell's flags, makes it visible, and sets its role, its
/// font and its text (the label; a number cell's text is replaced by SetValue).
void SetFormat(CCell& cell, std::string_view code, CellRole role, int fontIndex, std::string_view label);

/// Shows `value` in the cell: its text becomes FormatValue of its flags and the
/// figure is kept. A check cell takes only the ticked state (IsTicked), held in its
/// FMT_NUMBER bit. A text cell and a hidden cell are left as they are.
void SetValue(CCell& cell, double value, const AppSettings& settings, double purchaseYear);

/// True when a check cell is ticked.
constexpr bool IsTickedCell(const CCell& cell) {
  return (cell.formatFlags & FMT_CHECK) && (cell.formatFlags & FMT_NUMBER);
}

}  // namespace vrx
