#pragma once
// A drawing surface for tests that writes down what it is asked to draw, so that
// painting cells and graphic objects can be checked to the logical unit without a
// window. Every character is 10 units wide, a line of text 40 units high, and a
// device pixel 10 units square.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "sheet/cells.h"

namespace vrx::test {

class RecordingSurface : public DrawSurface {
 public:
  enum class Op { Fill, Frame, Line, Font, Text, Picture, PenLine, Rectangle, Pie, TextBox };
  struct Call {
    Op op = Op::Fill;
    CellRect rect{};  // a line's (x1, y1, x2, y2)
    std::string text{};
    TextAlign align = TextAlign::Left;
    Rgb colour{};   // a fill's, a cell text's or a text box's
    int value = 0;  // the font index
    Pen pen{};
    Brush brush{};
    double startDegrees = 0;
    double spanDegrees = 0;
    TextStyle style{};
    // A picture's size, and its pixels when they are kept.
    int pixelWidth = 0;
    int pixelHeight = 0;
    std::vector<uint8_t> pixels{};
  };
  static constexpr int kCharWidth = 10;
  static constexpr int kLineHeight = 40;
  static constexpr int kUnitsPerPixel = 10;

  explicit RecordingSurface(bool printer = false, bool colourPrinting = false, bool twoColour = false)
      : printer_(printer), colourPrinting_(colourPrinting), twoColour_(twoColour) {}

  bool isPrinter() const override { return printer_; }
  bool colourPrinting() const override { return colourPrinting_; }
  bool twoColour() const override { return twoColour_; }

  void fillRect(const CellRect& rect, Rgb colour) override { calls.push_back({.op = Op::Fill, .rect = rect, .colour = colour}); }
  void frameRect(const CellRect& rect) override { calls.push_back({.op = Op::Frame, .rect = rect, .colour = kBlack}); }
  void line(int x1, int y1, int x2, int y2) override {
    calls.push_back({.op = Op::Line, .rect = {x1, y1, x2, y2}, .colour = kBlack});
  }
  void selectFont(int fontIndex) override { calls.push_back({.op = Op::Font, .colour = kBlack, .value = fontIndex}); }
  int textWidth(std::string_view text) override { return kCharWidth * static_cast<int>(text.size()); }
  int textHeight() override { return kLineHeight; }
  void drawText(const CellRect& rect, std::string_view text, TextAlign align, Rgb colour) override {
    calls.push_back({.op = Op::Text, .rect = rect, .text = std::string(text), .align = align, .colour = colour});
  }
  void drawPicture(const CellRect& rect, const CellPicture& picture) override {
    Call call{.op = Op::Picture, .rect = rect, .colour = kBlack};
    call.pixelWidth = picture.width;
    call.pixelHeight = picture.height;
    if (keepPictures && picture.pixels != nullptr && picture.width > 0 && picture.height > 0) {
      call.pixels.assign(picture.pixels, picture.pixels + static_cast<std::size_t>(picture.width) * picture.height * 3);
    }
    calls.push_back(std::move(call));
  }

  void drawLine(int x1, int y1, int x2, int y2, const Pen& pen) override {
    calls.push_back({.op = Op::PenLine, .rect = {x1, y1, x2, y2}, .pen = pen});
  }
  void drawRectangle(const CellRect& rect, const Pen& pen, const Brush& brush) override {
    calls.push_back({.op = Op::Rectangle, .rect = rect, .pen = pen, .brush = brush});
  }
  void drawPie(const CellRect& bounds, double startDegrees, double spanDegrees, const Pen& pen,
               const Brush& brush) override {
    calls.push_back({.op = Op::Pie,
                     .rect = bounds,
                     .pen = pen,
                     .brush = brush,
                     .startDegrees = startDegrees,
                     .spanDegrees = spanDegrees});
  }
  void drawTextBox(const CellRect& rect, std::string_view text, const TextStyle& style) override {
    calls.push_back({.op = Op::TextBox, .rect = rect, .text = std::string(text), .colour = style.colour, .style = style});
  }
  PixelSize pixelSize(const CellRect& rect) override {
    return {(rect.right - rect.left) / kUnitsPerPixel, (rect.bottom - rect.top) / kUnitsPerPixel};
  }

  std::vector<Call> Of(Op op) const {
    std::vector<Call> found;
    for (const Call& call : calls) {
      if (call.op == op) found.push_back(call);
    }
    return found;
  }

  std::vector<Call> calls;
  /// Whether a picture's pixels are copied into its call. Off, only the size is
  /// written down, so a test may pass a picture that has fewer pixels than it claims.
  bool keepPictures = false;

 private:
  bool printer_;
  bool colourPrinting_;
  bool twoColour_;
};

}  // namespace vrx::test
