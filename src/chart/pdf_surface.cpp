/*
 * Writes a graphic object list as an A4 PDF through libharu, and measures text with the same fonts
 * so that layout and output agree. PdfDocument owns the libharu document and keeps its first
 * failure, which the error handler, check and fail all write to; the drawing steps ask the
 * document whether it is still sound and do nothing once it has failed. PdfFonts loads three
 * TrueType files in CP1252, chosen from the list's normal font, and PdfSurface turns page units
 * into points and draws each object on one page. A page break replaces the surface with one for a
 * new page, and SavePdf finally copies the finished document out of libharu's memory stream.
 */
#include "chart/pdf_surface.h"

#include <algorithm>
#include <filesystem>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <utility>
#include <vector>

#include "chart/draw_object.h"
#include "chart/resample.h"
#include "document/document.h"
#include "document/picture.h"
#include "document/text_encoding.h"

// Each drawing below is a chain of libharu calls joined by &&: a call is made only
// while every one before it succeeded, and the first failure is on the document,
// where the caller finds it.

namespace vrx {

namespace {

// pixelSize divides points by this to get inches before it multiplies by the picture resolution.
constexpr double kPointsPerInch = 72.0;

// libharu's error handler: the first error is the cause, later ones its echoes.
// Nothing may leave this function but a return.
void HPDF_STDCALL RecordError(HPDF_STATUS errorNo, HPDF_STATUS detailNo, void* userData) noexcept {
  // userData is the PdfFailure the document handed to HPDF_New; a null pointer is ignored.
  auto* failure = static_cast<PdfFailure*>(userData);
  if (failure != nullptr && !failure->failed()) {
    failure->code = errorNo;
    failure->detail = detailNo;
  }
}

// Maps 0-255 onto the 0-1 range libharu colours take: 255 gives 1.0 and 51 gives 0.2.
HPDF_REAL Component(uint8_t c) { return static_cast<HPDF_REAL>(c / 255.0); }
HPDF_REAL Real(double v) { return static_cast<HPDF_REAL>(v); }

// A hatch becomes a light tint of its colour on paper: no component below 0.75.
HPDF_REAL TintComponent(uint8_t c) { return std::max(Component(c), HPDF_REAL{0.75}); }

// The centre bit is tested first, so a format with both the centre and right bits (3) centres;
// with neither bit set the text is left aligned.
HPDF_TextAlignment AlignmentOf(int format) {
  if (format & kTextCentre) return HPDF_TALIGN_CENTER;
  if (format & kTextRight) return HPDF_TALIGN_RIGHT;
  return HPDF_TALIGN_LEFT;
}

}  // namespace

// With no libharu code the message given to fail is returned; otherwise the code is printed in at
// least four hex digits together with the detail number.
std::string PdfFailure::Message() const {
  if (code == HPDF_OK) return what;
  char text[64];
  std::snprintf(text, sizeof text, "ERROR: error_no=%04X, detail_no=%u", static_cast<unsigned>(code),
                static_cast<unsigned>(detail));
  return text;
}

PdfDocument::PdfDocument() : doc_(HPDF_New(&RecordError, &failure_)) {
  // A null document leaves no libharu code, so the cause is recorded as a message instead.
  if (doc_ == nullptr) fail("error: cannot create PdfDoc object");
}

PdfDocument::~PdfDocument() {
  if (doc_ != nullptr) HPDF_Free(doc_);
}

// True only when the status is OK and no failure has been recorded yet, so a chain of && calls
// also stops when the error handler, rather than the status, reported a fault; a failing status
// becomes the code only if nothing was recorded before it.
bool PdfDocument::check(HPDF_STATUS status) {
  if (status == HPDF_OK) return !failure_.failed();
  if (!failure_.failed()) failure_.code = status;
  return false;
}

void PdfDocument::fail(std::string what) {
  // Only the first message is kept, matching the handler's first-error rule.
  if (!failure_.failed()) failure_.what = std::move(what);
}

const std::string& PdfFontFolder() {
  // Built once, on first use, from the folder given at build time.
  static const std::string folder = VRX_FONT_DIR;
  return folder;
}

std::array<std::string, kFontRoles> PdfFontFiles(bool serif, const std::string& folder) {
  const std::string family = folder + (serif ? "/LiberationSerif-" : "/LiberationSans-");
  // Listed regular, bold, italic, so that index 0-2 lines up with the FontRole values PdfFonts
  // looks fonts up by.
  return {family + "Regular.ttf", family + "Bold.ttf", family + "Italic.ttf"};
}

PdfFontChoice PdfFontsFor(const CGrObjList& list, const std::string& folder) {
  PdfFontChoice choice;
  const std::optional<FontDescription>& normal = list.fonts[kFontNormal];
  // The serif files are chosen only when there is a normal font whose face contains "Times"; no
  // normal font gives the sans files.
  choice.files = PdfFontFiles(normal && normal->face.find("Times") != std::string::npos, folder);
  // A height of -300 or 300 both give 300 page units converted to points; a height of 0 keeps the
  // choice's default size.
  if (normal && normal->height != 0) choice.size = std::abs(normal->height) * kPointsPerPageUnit;
  return choice;
}

PdfFonts PdfFonts::Load(PdfDocument& doc, const PdfFontChoice& choice) {
  PdfFonts loaded;
  loaded.size = choice.size;
  // A document that has already failed gets the size but no fonts.
  if (!doc.ok()) return loaded;
  for (std::size_t role = 0; role < loaded.fonts.size(); ++role) {
    const std::string& file = choice.files[role];
    // libharu's own error would not say which file; a missing one is named here.
    std::error_code ec;
    // On any missing or unloadable file every font is cleared, so the caller never sees a partial
    // set.
    if (!std::filesystem::is_regular_file(file, ec)) {
      doc.fail("the font file " + file + " is missing");
      loaded.fonts = {};
      return loaded;
    }
    const char* name = HPDF_LoadTTFontFromFile(doc.get(), file.c_str(), HPDF_TRUE);
    // The fonts use the CP1252 encoding, so every text must go through Utf8ToCp1252 before it is
    // measured or shown.
    loaded.fonts[role] = name != nullptr ? HPDF_GetFont(doc.get(), name, "CP1252") : nullptr;
    if (loaded.fonts[role] == nullptr) {
      doc.fail("the font file " + file + " could not be loaded");
      loaded.fonts = {};
      return loaded;
    }
  }
  return loaded;
}

// Takes text already in CP1252 and returns points; a null font or empty text gives 0, and a width
// of 500 at size 10 gives 5 points.
double PdfFonts::textWidth(std::string_view cp1252, int role) const {
  HPDF_Font font = of(role);
  if (font == nullptr || cp1252.empty()) return 0;
  const HPDF_TextWidth width = HPDF_Font_TextWidth(font, reinterpret_cast<const HPDF_BYTE*>(cp1252.data()),
                                                   static_cast<HPDF_UINT>(cp1252.size()));
  // Glyph widths are in thousandths of the font size.
  return width.width * size / 1000.0;
}

double PdfFonts::ascent(int role) const {
  HPDF_Font font = of(role);
  return font == nullptr ? 0 : HPDF_Font_GetAscent(font) * size / 1000.0;
}

double PdfFonts::descent(int role) const {
  HPDF_Font font = of(role);
  return font == nullptr ? 0 : HPDF_Font_GetDescent(font) * size / 1000.0;
}

// With an ascent of 800 and a descent of -200 at size 10, the line is 10 points high.
double PdfFonts::lineHeight(int role) const { return ascent(role) - descent(role); }

PdfSurface::PdfSurface(PdfDocument& doc, HPDF_Page page, const PdfFonts& fonts, const PdfPageSetup& setup)
    : doc_(doc), page_(page), fonts_(fonts), setup_(setup) {
  // The page height is kept because yPoints measures down from the top of the page.
  pageHeight_ = page_ != nullptr ? HPDF_Page_GetHeight(page_) : 0;
  if (page_ == nullptr) doc_.fail("no page to draw on");
}

double PdfSurface::xPoints(int x) const { return x * kPointsPerPageUnit + setup_.leftMargin; }

double PdfSurface::yPoints(int y) const {
  // The page height, less the top margin, less y converted to points and stretched by
  // verticalScale.
  return pageHeight_ - setup_.topMargin - y * kPointsPerPageUnit * setup_.verticalScale;
}

bool PdfSurface::setPen(const Pen& pen) {
  // The pen's width is in device pixels; the thinnest pen is half a point wide.
  const double width = std::max(1.0, pen.width * kPointsPerPageUnit) * 0.5;
  if (!check(
          HPDF_Page_SetRGBStroke(page_, Component(pen.colour.r), Component(pen.colour.g), Component(pen.colour.b))) ||
      !check(HPDF_Page_SetLineWidth(page_, Real(width)))) {
    return false;
  }
  if (pen.style == PenStyle::Dotted) {
    // A single entry makes dashes and gaps the same length, 2 points each.
    const HPDF_UINT16 dash[] = {2};
    return check(HPDF_Page_SetDash(page_, dash, 1, 0));
  }
  return true;
}

bool PdfSurface::setFillColour(const Brush& brush) {
  const Rgb c = brush.colour;
  if (brush.kind == Brush::Kind::Hatch) {
    return check(HPDF_Page_SetRGBFill(page_, TintComponent(c.r), TintComponent(c.g), TintComponent(c.b)));
  }
  // A solid brush fills in the exact colour; only a hatch is lightened.
  return check(HPDF_Page_SetRGBFill(page_, Component(c.r), Component(c.g), Component(c.b)));
}

bool PdfSurface::showText(double x, double baseline, const std::string& cp1252, int role, Rgb colour) {
  // The font, size and colour are set anew inside each text object, so text never depends on the
  // state an earlier drawing left behind.
  return check(HPDF_Page_BeginText(page_)) &&
         check(HPDF_Page_SetFontAndSize(page_, fonts_.of(role), Real(fonts_.size))) &&
         check(HPDF_Page_SetRGBFill(page_, Component(colour.r), Component(colour.g), Component(colour.b))) &&
         check(HPDF_Page_MoveTextPos(page_, Real(x), Real(baseline))) &&
         check(HPDF_Page_ShowText(page_, cp1252.c_str())) && check(HPDF_Page_EndText(page_));
}

void PdfSurface::fillRect(const CellRect& rect, Rgb colour) {
  if (!doc_.ok()) return;
  const double x = xPoints(rect.left);
  const double y = yPoints(rect.bottom);
  // Wrapped in GSave and GRestore so that the fill colour does not carry over to later drawings.
  check(HPDF_Page_GSave(page_)) &&
      check(HPDF_Page_SetRGBFill(page_, Component(colour.r), Component(colour.g), Component(colour.b))) &&
      check(HPDF_Page_Rectangle(page_, Real(x), Real(y), Real(xPoints(rect.right) - x), Real(yPoints(rect.top) - y))) &&
      check(HPDF_Page_Fill(page_)) && check(HPDF_Page_GRestore(page_));
}

void PdfSurface::frameRect(const CellRect& rect) {
  if (!doc_.ok()) return;
  // A rectangle with no height is drawn as a line with the default pen.
  if (rect.top == rect.bottom) {
    line(rect.left, rect.top, rect.right, rect.bottom);
    return;
  }
  const double x = xPoints(rect.left);
  const double y = yPoints(rect.bottom);
  check(HPDF_Page_GSave(page_)) && setPen(Pen{}) &&
      check(HPDF_Page_Rectangle(page_, Real(x), Real(y), Real(xPoints(rect.right) - x), Real(yPoints(rect.top) - y))) &&
      check(HPDF_Page_Stroke(page_)) && check(HPDF_Page_GRestore(page_));
}

void PdfSurface::line(int x1, int y1, int x2, int y2) { drawLine(x1, y1, x2, y2, Pen{}); }

// Only bold is kept apart; italic and any other index fall back to the normal font.
void PdfSurface::selectFont(int fontIndex) { cellFont_ = fontIndex == kFontBold ? kFontBold : kFontNormal; }

int PdfSurface::textWidth(std::string_view text) {
  // The width comes back in page units, rounded, so the cell layout measures with the PDF's own
  // fonts.
  return static_cast<int>(std::lround(fonts_.textWidth(Utf8ToCp1252(text), cellFont_) / kPointsPerPageUnit));
}

int PdfSurface::textHeight() {
  // Divides by verticalScale as well, undoing the stretch yPoints applies, so the height matches
  // the y coordinates the layout uses.
  return static_cast<int>(std::lround(fonts_.lineHeight(cellFont_) / (kPointsPerPageUnit * setup_.verticalScale)));
}

void PdfSurface::drawText(const CellRect& rect, std::string_view text, TextAlign align, Rgb colour) {
  if (!doc_.ok() || text.empty()) return;
  const std::string s = Utf8ToCp1252(text);
  const double left = xPoints(rect.left);
  const double right = xPoints(rect.right);
  const double top = yPoints(rect.top);
  const double bottom = yPoints(rect.bottom);
  const double width = fonts_.textWidth(s, cellFont_);
  double x = left;
  // Worked example: left 100, right 200 and a text 40 points wide give x = 130.
  if (align == TextAlign::Centre) x = left + (right - left - width) / 2;
  if (align == TextAlign::Right) x = right - width;
  // A cell's text hangs from the top of its rectangle and is cut at its edges.
  const HPDF_Box box = HPDF_Font_GetBBox(fonts_.of(cellFont_));
  // The baseline is set so that the font's bounding box top touches the rectangle's top.
  const double baseline = top - box.top * fonts_.size / 1000.0;
  // Clip followed by EndPath sets the clipping rectangle without painting it; GRestore then lifts
  // the clip again.
  check(HPDF_Page_GSave(page_)) &&
      check(HPDF_Page_Rectangle(page_, Real(left), Real(bottom), Real(right - left), Real(top - bottom))) &&
      check(HPDF_Page_Clip(page_)) && check(HPDF_Page_EndPath(page_)) && showText(x, baseline, s, cellFont_, colour) &&
      check(HPDF_Page_GRestore(page_));
}

void PdfSurface::drawPicture(const CellRect& rect, const CellPicture& picture) {
  if (!doc_.ok() || picture.pixels == nullptr || picture.width <= 0 || picture.height <= 0) return;
  // The target size comes from pixelSize; a picture of a different size is resampled to it, and
  // one of the same size is copied byte for byte (3 × width × height).
  const PixelSize size = pixelSize(rect);
  if (size.width <= 0 || size.height <= 0) return;
  PropertyPicture kept;
  kept.width = static_cast<uint32_t>(size.width);
  kept.height = static_cast<uint32_t>(size.height);
  if (size.width != picture.width || size.height != picture.height) {
    kept.pixels = ResamplePixels(picture.pixels, picture.width, picture.height, size.width, size.height);
  } else {
    kept.pixels.assign(picture.pixels, picture.pixels + std::size_t{3} * static_cast<std::size_t>(size.width) *
                                                            static_cast<std::size_t>(size.height));
  }
  // Encoded in memory: two PDFs written at once never share a file.
  std::vector<uint8_t> jpeg;
  if (!EncodePictureJpeg(kept, jpeg)) {
    doc_.fail("a picture could not be encoded as JPEG");
    return;
  }
  // Loaded from memory into the document; a null image is recorded as a failure, naming the step.
  HPDF_Image image = HPDF_LoadJpegImageFromMem(doc_.get(), jpeg.data(), static_cast<HPDF_UINT>(jpeg.size()));
  if (image == nullptr) {
    doc_.fail("a picture could not be loaded into the PDF");
    return;
  }
  const double x = xPoints(rect.left);
  const double y = yPoints(rect.bottom);
  check(
      HPDF_Page_DrawImage(page_, image, Real(x), Real(y), Real(xPoints(rect.right) - x), Real(yPoints(rect.top) - y)));
}

void PdfSurface::drawLine(int x1, int y1, int x2, int y2, const Pen& pen) {
  if (!doc_.ok()) return;
  check(HPDF_Page_GSave(page_)) && setPen(pen) &&
      check(HPDF_Page_MoveTo(page_, Real(xPoints(x1)), Real(yPoints(y1)))) &&
      check(HPDF_Page_LineTo(page_, Real(xPoints(x2)), Real(yPoints(y2)))) && check(HPDF_Page_Stroke(page_)) &&
      check(HPDF_Page_GRestore(page_));
}

void PdfSurface::drawRectangle(const CellRect& rect, const Pen& pen, const Brush& brush) {
  if (!doc_.ok()) return;
  // A hollow brush skips setting the fill colour and strokes only; any other brush fills and then
  // strokes.
  const bool hollow = brush.kind == Brush::Kind::Hollow;
  const double x = xPoints(rect.left);
  const double y = yPoints(rect.bottom);
  check(HPDF_Page_GSave(page_)) && setPen(pen) && (hollow || setFillColour(brush)) &&
      check(HPDF_Page_Rectangle(page_, Real(x), Real(y), Real(xPoints(rect.right) - x), Real(yPoints(rect.top) - y))) &&
      check(hollow ? HPDF_Page_Stroke(page_) : HPDF_Page_FillStroke(page_)) && check(HPDF_Page_GRestore(page_));
}

void PdfSurface::drawPie(const CellRect& bounds, double startDegrees, double spanDegrees, const Pen& pen,
                         const Brush& brush) {
  if (!doc_.ok()) return;
  const bool hollow = brush.kind == Brush::Kind::Hollow;
  const double left = xPoints(bounds.left);
  const double bottom = yPoints(bounds.bottom);
  const double width = xPoints(bounds.right) - left;
  const double height = yPoints(bounds.top) - bottom;
  const double cx = left + width / 2;
  const double cy = bottom + height / 2;
  // The radius comes from the width alone; bounds with no width or no height draw nothing.
  const double r = width / 2;
  if (!(width > 0) || !(height > 0)) return;
  // libharu measures angles clockwise from the top and draws an arc either way
  // round: the counter-clockwise span becomes decreasing angles. It refuses an arc
  // of a whole turn, which a span just short of 360 can become in its floats.
  const HPDF_REAL a1 = Real(90.0 - startDegrees);
  const HPDF_REAL a2 = Real(90.0 - startDegrees - spanDegrees);
  // Tests both the requested span and the float angles, so either one reaching a whole turn draws
  // the full circle.
  const bool wholeCircle = spanDegrees >= 360.0 || std::fabs(a1 - a2) >= 360;
  if (!check(HPDF_Page_GSave(page_)) || !setPen(pen) || !(hollow || setFillColour(brush))) return;
  bool drawn = false;
  if (wholeCircle) {
    // The whole circle, without a radius.
    drawn = check(HPDF_Page_Circle(page_, Real(cx), Real(cy), Real(r)));
  } else {
    // Moving to the centre, drawing the arc and returning to the centre makes the two radii of the
    // slice.
    drawn = check(HPDF_Page_MoveTo(page_, Real(cx), Real(cy))) &&
            check(HPDF_Page_Arc(page_, Real(cx), Real(cy), Real(r), a1, a2)) &&
            check(HPDF_Page_LineTo(page_, Real(cx), Real(cy)));
  }
  if (drawn && check(hollow ? HPDF_Page_Stroke(page_) : HPDF_Page_FillStroke(page_))) check(HPDF_Page_GRestore(page_));
}

void PdfSurface::drawTextBox(const CellRect& rect, std::string_view text, const TextStyle& style) {
  if (!doc_.ok() || text.empty()) return;
  const std::string s = Utf8ToCp1252(text);
  const double fs = fonts_.size;
  const double left = xPoints(rect.left);
  const double right = xPoints(rect.right);
  const double bottom = yPoints(rect.bottom);
  const double height = yPoints(rect.top) - bottom;
  // The first baseline stands above the rectangle's foot by the regular font's
  // descent, scaled to the line its bounding box makes.
  HPDF_Font regular = fonts_.of(kFontNormal);
  const HPDF_Box box = HPDF_Font_GetBBox(regular);
  const double boxHeight = box.top - box.bottom;
  // The descent is scaled by the font size over the bounding box height; a box with no height
  // gives no descent.
  const double descent = boxHeight > 0 ? fs * HPDF_Font_GetDescent(regular) / boxHeight : 0;
  const double baseline = bottom - descent;
  // The block is at least one font size high, even when the rectangle is lower than that.
  const double blockHeight = std::max(height, fs);
  if (!check(HPDF_Page_GSave(page_))) return;
  // With a size of 10, a rectangle 25 points high is laid out as a block of lines, while one 15
  // points high is drawn as a single line.
  if (blockHeight > 2 * fs) {
    // A block of several lines, laid out by libharu line by line in report lines.
    const double lineSpacing = setup_.lineSpacing > 0 ? setup_.lineSpacing : fs * setup_.verticalScale;
    const bool begun = check(HPDF_Page_BeginText(page_)) &&
                       check(HPDF_Page_SetFontAndSize(page_, fonts_.of(style.fontRole), Real(fs))) &&
                       check(HPDF_Page_SetRGBFill(page_, Component(style.colour.r), Component(style.colour.g),
                                                  Component(style.colour.b))) &&
                       check(HPDF_Page_SetTextLeading(page_, Real(fs * setup_.verticalScale)));
    if (!begun) return;
    // Any spacing beyond the font size moves both the top and the foot of the block down by that
    // much, and the foot is a further line lower.
    const HPDF_STATUS status = HPDF_Page_TextRect(page_, Real(left), Real(baseline + blockHeight - (lineSpacing - fs)),
                                                  Real(right), Real(baseline - (lineSpacing - fs) - lineSpacing),
                                                  s.c_str(), AlignmentOf(style.format), nullptr);
    // Text that does not fit is cut at the foot of the block, as a page cuts it.
    if (status != HPDF_PAGE_INSUFFICIENT_SPACE && !check(status)) return;
    if (!check(HPDF_Page_EndText(page_))) return;
  } else {
    const double width = fonts_.textWidth(s, style.fontRole);
    double x = left;
    // As with AlignmentOf, the centre bit wins when both alignment bits are set.
    if (style.format & kTextCentre) {
      x = left + (right - left - width) / 2;
    } else if (style.format & kTextRight) {
      x = right - width;
    }
    // An opaque white background behind the text, as on the screen.
    const bool shown = check(HPDF_Page_SetRGBFill(page_, 1, 1, 1)) &&
                       check(HPDF_Page_Rectangle(page_, Real(x), Real(baseline), Real(width), Real(fs))) &&
                       check(HPDF_Page_Fill(page_)) && showText(x, baseline, s, style.fontRole, style.colour);
    if (!shown) return;
  }
  check(HPDF_Page_GRestore(page_));
}

PixelSize PdfSurface::pixelSize(const CellRect& rect) {
  // The pictures of a PDF are kept at the set resolution, held within the sizes a
  // picture may have so that a rectangle far off the page asks for no huge image.
  double width =
      std::abs(static_cast<double>(rect.right) - rect.left) * kPointsPerPageUnit / kPointsPerInch * setup_.pictureDpi;
  double height = std::abs(static_cast<double>(rect.bottom) - rect.top) * kPointsPerPageUnit * setup_.verticalScale /
                  kPointsPerInch * setup_.pictureDpi;
  // A rectangle with no width or no height gives an empty size, which drawPicture treats as
  // nothing to draw.
  if (!(width > 0) || !(height > 0)) return {};
  const double side = static_cast<double>(kMaxPictureSide);
  // One scale keeps the shape: a picture four times the pixel limit, within the side limits, is
  // scaled by 0.5 on each side.
  const double scale = std::min(
      {1.0, side / width, side / height, std::sqrt(static_cast<double>(kMaxPicturePixels) / (width * height))});
  width *= scale;
  height *= scale;
  // Each side is at least one pixel after rounding.
  return {std::max(1, static_cast<int>(std::lround(width))), std::max(1, static_cast<int>(std::lround(height)))};
}

std::unique_ptr<PdfMeasuringDevice> PdfMeasuringDevice::Create(const PdfFontChoice& choice, PdfFailure& failure,
                                                               int dpi) {
  // A dpi of 0 or less falls back to kDefaultDpi.
  std::unique_ptr<PdfMeasuringDevice> device(new PdfMeasuringDevice(dpi > 0 ? dpi : kDefaultDpi));
  device->fonts_ = PdfFonts::Load(device->doc_, choice);
  if (!device->doc_.ok()) {
    // On failure the caller gets the document's first failure and a null device.
    failure = device->doc_.failure();
    return nullptr;
  }
  return device;
}

TextExtent PdfMeasuringDevice::MeasureText(std::string_view text, int fontRole) const {
  // Converting to CP1252 first makes the measurement match what the PDF will show; points are
  // turned back into page units.
  const std::string s = Utf8ToCp1252(text);
  return {fonts_.textWidth(s, fontRole) / kPointsPerPageUnit, fonts_.lineHeight(fontRole) / kPointsPerPageUnit};
}

HPDF_Page AddA4Page(PdfDocument& doc, const PdfFonts& fonts) {
  if (!doc.ok()) return nullptr;
  HPDF_Page page = HPDF_AddPage(doc.get());
  if (page == nullptr) {
    doc.fail("a page could not be added");
    return nullptr;
  }
  // The normal font is set on each new page as soon as it is added.
  if (!doc.check(HPDF_Page_SetSize(page, HPDF_PAGE_SIZE_A4, HPDF_PAGE_PORTRAIT)) ||
      !doc.check(HPDF_Page_SetFontAndSize(page, fonts.of(kFontNormal), Real(fonts.size)))) {
    return nullptr;
  }
  return page;
}

bool SavePdf(PdfDocument& doc, std::vector<uint8_t>& pdf) {
  // The output is emptied first, so a failure never leaves a partial PDF in it.
  pdf.clear();
  if (!doc.ok() || !doc.check(HPDF_SaveToStream(doc.get()))) return false;
  const HPDF_UINT32 size = HPDF_GetStreamSize(doc.get());
  if (!doc.ok()) return false;
  pdf.resize(size);
  // The whole stream in as few reads as libharu gives; the last may say it reached
  // the end.
  HPDF_UINT32 read = 0;
  while (read < size) {
    HPDF_UINT32 n = size - read;
    const HPDF_STATUS status = HPDF_ReadFromStream(doc.get(), pdf.data() + read, &n);
    read += n;
    // A final read that reports EOF after filling the buffer ends the loop as a success.
    if (status == HPDF_STREAM_EOF && read == size) break;
    // A read that returns no bytes but no error would loop forever, so it is treated as a failure.
    if (!doc.check(status) || n == 0) {
      if (doc.ok()) doc.fail("the PDF could not be read back from memory");
      pdf.clear();
      return false;
    }
  }
  return doc.ok();
}

bool WriteObjectsPdf(const CGrObjList& list, const PdfPageSetup& setup, std::vector<uint8_t>& pdf, std::string& error) {
  pdf.clear();
  PdfDocument doc;
  // Compressed page contents; the fonts of the list's family in CP1252.
  if (doc.ok()) doc.check(HPDF_SetCompressionMode(doc.get(), HPDF_COMP_ALL));
  const PdfFonts fonts = PdfFonts::Load(doc, PdfFontsFor(list));
  HPDF_Page page = AddA4Page(doc, fonts);
  if (page != nullptr) {
    auto surface = std::make_unique<PdfSurface>(doc, page, fonts, setup);
    // The first page already exists, so counting starts at 1 and each break adds one.
    int pages = 1;
    for (const CGrObj& object : list.objects) {
      if (!doc.ok()) break;
      if (object.type != GrObjType::PageBreak) {
        DrawObject(object, *surface, 0, 0);
        continue;
      }
      // A page break starts the next A4 page, up to the most a PDF may have.
      if (++pages > kMostPdfPages) {
        doc.fail(std::string(kPagesExceeded));
        break;
      }
      page = AddA4Page(doc, fonts);
      if (page == nullptr) break;
      // A new surface is needed because a surface holds its page and that page's height.
      surface = std::make_unique<PdfSurface>(doc, page, fonts, setup);
    }
  }
  if (!SavePdf(doc, pdf)) {
    // The first recorded failure is reported when there is one; otherwise a general message.
    error = doc.failure().failed() ? doc.failure().Message() : "the PDF could not be written";
    return false;
  }
  return true;
}

bool WriteObjectsPdfFile(const CGrObjList& list, const PdfPageSetup& setup, const std::string& path,
                         std::string& error) {
  std::vector<uint8_t> pdf;
  // The file is written only once the whole PDF has been built in memory.
  return WriteObjectsPdf(list, setup, pdf, error) && WriteFileAtomically(path, pdf, error);
}

}  // namespace vrx
