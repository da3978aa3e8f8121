#pragma once
// Graphic objects and cells on a PDF page, through libharu. A page is drawn through
// the same DrawSurface as the window and the printer, so the PDF shows what they
// show; texts are measured with the metrics of the very fonts the PDF uses, so a
// chart laid out for the PDF fits its own texts.
//
// libharu reports an error by calling a handler and returning a status. The handler
// here only writes the error down: nothing is thrown through the C library and no
// jump leaves it. Every status is checked, and once a document has failed every
// further drawing on it is skipped; the caller asks the document whether it failed.

#include <hpdf.h>

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "chart/measuring.h"
#include "chart/objects.h"
#include "sheet/cells.h"

namespace vrx {

/// Points per page unit: 72 points to the inch, 2540 page units.
inline constexpr double kPointsPerPageUnit = 72.0 / 2540.0;

/// Why a PDF could not be made: the first error libharu reported (its number and
/// detail), or a failure of our own around it (`what`).
struct PdfFailure {
  HPDF_STATUS code = HPDF_OK;
  HPDF_STATUS detail = 0;
  std::string what;

  bool failed() const { return code != HPDF_OK || !what.empty(); }
  /// "ERROR: error_no=%04X, detail_no=%u" for a libharu error, else `what`.
  std::string Message() const;
};

/// Owns one libharu document. Its error handler records the first error into the
/// document's PdfFailure and does nothing else. Neither copied nor moved: libharu
/// holds the failure's address.
class PdfDocument {
 public:
  PdfDocument();
  ~PdfDocument();
  PdfDocument(const PdfDocument&) = delete;
  PdfDocument& operator=(const PdfDocument&) = delete;

  /// The handle; null when libharu could not create a document.
  HPDF_Doc get() const { return doc_; }
  /// A document was created and nothing has failed on it.
  bool ok() const { return doc_ != nullptr && !failure_.failed(); }
  const PdfFailure& failure() const { return failure_; }

  /// Checks a status libharu returned: false when it is not HPDF_OK, recording it
  /// unless an earlier failure is already recorded (libharu's handler has usually
  /// seen it first).
  bool check(HPDF_STATUS status);
  /// Records a failure of our own unless an earlier one is recorded.
  void fail(std::string what);

 private:
  PdfFailure failure_;
  HPDF_Doc doc_ = nullptr;
};

/// The folder of the TrueType files that PDFs embed, as found when the program was
/// built.
const std::string& PdfFontFolder();

/// The font files of the normal, bold and italic roles: Liberation Serif (the
/// metric twin of Times) or Liberation Sans (that of Helvetica and Arial) in
/// `folder`.
std::array<std::string, kFontRoles> PdfFontFiles(bool serif, const std::string& folder = PdfFontFolder());

/// The three fonts of a PDF, for the roles normal, bold and italic, and their size.
/// The files are embedded whole, so that every viewer shows and copies the text
/// exactly, "£" and "€" included.
struct PdfFontChoice {
  std::array<std::string, kFontRoles> files = PdfFontFiles(false);
  double size = 10;  // points
};

/// The fonts of a list's PDF: the serif family when the face of the list's normal
/// font contains "Times", else the sans-serif family; the size is that font's height
/// in points (10 points when the list has no normal font). The writer and the
/// measuring device both take their fonts from here.
PdfFontChoice PdfFontsFor(const CGrObjList& list, const std::string& folder = PdfFontFolder());

/// The chosen fonts loaded into a document, in the CP1252 encoding.
struct PdfFonts {
  std::array<HPDF_Font, kFontRoles> fonts{};
  double size = 10;

  /// Null handles (and a failure recorded on `doc`) when a font cannot be loaded.
  static PdfFonts Load(PdfDocument& doc, const PdfFontChoice& choice);
  HPDF_Font of(int role) const { return fonts[static_cast<std::size_t>(role >= 0 && role < kFontRoles ? role : 0)]; }
  /// The advance width of CP1252 text in `role`'s font, in points.
  double textWidth(std::string_view cp1252, int role) const;
  /// The height of a line of text, from the font's descent to its ascent, in points.
  double lineHeight(int role) const;
  /// The font's ascent (above the baseline, positive) and descent (below it,
  /// negative), in points.
  double ascent(int role) const;
  double descent(int role) const;
};

/// Where page units land on a PDF page. A point (x, y) of the surface (page units,
/// y down) lies at x × k + leftMargin and pageHeight − topMargin − y × k × verticalScale
/// points, k being kPointsPerPageUnit; the page height is the page's own.
struct PdfPageSetup {
  double leftMargin = 0;  // points
  double topMargin = 0;   // points
  /// Stretches the page vertically so that a report's lines fill the PDF page
  /// whatever the printer's page was; horizontal sizes keep their scale.
  double verticalScale = 1;
  /// Points from one report line to the next (0: the font size × verticalScale);
  /// texts of several lines are laid out by it.
  double lineSpacing = 0;
  /// The resolution at which pictures are kept in the PDF.
  double pictureDpi = 200;
};

/// A DrawSurface on one libharu page. The document, the page and the fonts must
/// outlive it. It is not a printer: texts keep their colours.
class PdfSurface final : public DrawSurface {
 public:
  PdfSurface(PdfDocument& doc, HPDF_Page page, const PdfFonts& fonts, const PdfPageSetup& setup);

  bool isPrinter() const override { return false; }
  bool twoColour() const override { return false; }

  void fillRect(const CellRect& rect, Rgb colour) override;
  void frameRect(const CellRect& rect) override;
  void line(int x1, int y1, int x2, int y2) override;
  void selectFont(int fontIndex) override;
  int textWidth(std::string_view text) override;
  int textHeight() override;
  void drawText(const CellRect& rect, std::string_view text, TextAlign align, Rgb colour) override;
  void drawPicture(const CellRect& rect, const CellPicture& picture) override;

  void drawLine(int x1, int y1, int x2, int y2, const Pen& pen) override;
  void drawRectangle(const CellRect& rect, const Pen& pen, const Brush& brush) override;
  void drawPie(const CellRect& bounds, double startDegrees, double spanDegrees, const Pen& pen,
               const Brush& brush) override;
  void drawTextBox(const CellRect& rect, std::string_view text, const TextStyle& style) override;
  PixelSize pixelSize(const CellRect& rect) override;

  /// A surface coordinate in points on the page.
  double xPoints(int x) const;
  double yPoints(int y) const;

 private:
  bool check(HPDF_STATUS status) { return doc_.check(status); }
  bool setPen(const Pen& pen);
  bool setFillColour(const Brush& brush);
  // One line of CP1252 text with its baseline at (x, baseline) points.
  bool showText(double x, double baseline, const std::string& cp1252, int role, Rgb colour);

  PdfDocument& doc_;
  HPDF_Page page_;
  PdfFonts fonts_;
  PdfPageSetup setup_;
  double pageHeight_ = 0;
  int cellFont_ = 0;
};

/// The measuring device of charts laid out for a PDF: the metrics of the PDF's own
/// fonts at a printer's resolution.
class PdfMeasuringDevice final : public MeasuringDevice {
 public:
  static constexpr int kDefaultDpi = 600;

  /// Null, with `failure` set, when libharu cannot load the fonts.
  static std::unique_ptr<PdfMeasuringDevice> Create(const PdfFontChoice& choice, PdfFailure& failure,
                                                    int dpi = kDefaultDpi);

  int Dpi() const override { return dpi_; }
  /// The advance width and the line height of the text in CP1252, in page units.
  TextExtent MeasureText(std::string_view text, int fontRole) const override;

 private:
  explicit PdfMeasuringDevice(int dpi) : dpi_(dpi) {}

  PdfDocument doc_;  // holds the fonts
  PdfFonts fonts_;
  int dpi_;
};

/// A new A4 portrait page at the end of the document, its text state in the normal
/// font at the fonts' size. Null, with the failure on `doc`, when libharu refuses.
HPDF_Page AddA4Page(PdfDocument& doc, const PdfFonts& fonts);

/// The document's bytes as a PDF file. False, with the failure on `doc` and `pdf`
/// empty, when the document has failed before or fails now.
[[nodiscard]] bool SavePdf(PdfDocument& doc, std::vector<uint8_t>& pdf);

/// A PDF has at most this many pages; a list that breaks onto one more writes none.
inline constexpr int kMostPdfPages = 100;
inline constexpr std::string_view kPagesExceeded = "Pages exceeded";

/// Draws every object of `list` on A4 portrait pages, a new page after each page
/// break, and gives the PDF's bytes. False, with the reason in `error`, on any
/// failure, "Pages exceeded" among them.
[[nodiscard]] bool WriteObjectsPdf(const CGrObjList& list, const PdfPageSetup& setup, std::vector<uint8_t>& pdf,
                                   std::string& error);
/// The same written to `path` atomically: on failure no file is left and an old one
/// is untouched.
[[nodiscard]] bool WriteObjectsPdfFile(const CGrObjList& list, const PdfPageSetup& setup, const std::string& path,
                                       std::string& error);

}  // namespace vrx
