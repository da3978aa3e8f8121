#pragma once
// CVRXView: the window's spreadsheet. It paints the cells of the core's SheetView at
// the zoom and forwards clicks, keys and typing to it; every rule lives in the core.
// In report mode it shows a generated report instead: its pages one below the other,
// regenerated whenever the analysis, the page setup, the logo or the zoom changes;
// it prints them and writes them as PDF.

#include <QAbstractScrollArea>
#include <QFont>
#include <array>
#include <optional>
#include <string>

#include "app/qt_draw_surface.h"
#include "app/report_generation.h"
#include "report/page_metrics.h"
#include "report/report_view_state.h"
#include "sheet/view.h"

class QPrinter;

namespace vrx::app {

/// The colours of the sheet's background and of its two shaded sections. A section
/// whose colour equals the background is not shaded.
struct SheetColours {
  Rgb background = kWhite;
  Rgb upperSection{255, 255, 212};  // light yellow
  Rgb lowerSection{212, 255, 255};  // light cyan
};

/// What a printer says of its page: its paper and the rectangle it can paint in,
/// in device pixels.
PrinterNumbers PrinterNumbersOf(QPrinter& printer);

class CVRXView : public QAbstractScrollArea {
  Q_OBJECT
 public:
  CVRXView(SheetView& controller, QWidget* parent = nullptr);

  SheetView& controller() { return controller_; }
  /// The sheet font at zoom 100 (the settings font); the view scales it.
  void setSheetFont(const QFont& font);
  void setSheetColours(const SheetColours& colours);
  /// Re-reads the cells after the model changed elsewhere (undo, a dialog, a file).
  /// Also picks up a zoom set on the controller.
  void refreshFromModel();
  /// The size of the whole sheet in pixels at the current zoom.
  QSize sheetSizeHint() const;

  /// Paints the sheet as the viewport shows it into `painter` (the viewport's size
  /// and scroll position); the paint event and offscreen renders use it.
  void paintSheet(QPainter& painter, const QRect& exposed);

  // Reports ----------------------------------------------------------------------
  /// Where reports come from and where their messages go: the folder of the
  /// template archive, and the sink ("Maximum report size exceeded", a template that
  /// cannot be found). Without a sink the messages are dropped.
  void setReportSource(std::string reportsFolder, MessageSink* messages);
  /// The printer the pages are laid out for when no printing is going on: the
  /// default printer's numbers, or the virtual A4 printer when there is none.
  void setPrinterNumbers(const PrinterNumbers& printer);
  void setReportLogo(const ReportLogo& logo);
  /// The report's date; by default the day it is generated.
  void setReportDate(std::optional<CalendarDate> date) { reportDate_ = date; }
  /// The bank comparison chart's rate, in percent, kept by the window for the run.
  void setBankRate(double percent) { bankRate_ = percent; }
  double bankRate() const { return bankRate_; }

  /// Generates the report `name` and shows it: report mode, the first page at the
  /// top. False, staying as it was, when the report could not be generated.
  bool showReport(const std::string& name);
  /// Generates the report shown again under the same name, for the screen's zoom,
  /// fonts and printer; nothing when no report is shown. The settings dialogs call
  /// it after a change of the page setup, the consultant or the logo.
  void regenerateReport();
  /// Back to the sheet.
  void showSheet();
  const ReportViewState& report() const { return report_; }
  /// The lines of a page and the height of a line (page units) of the report shown.
  int reportLinesPerPage() const { return screenLines_; }
  int reportLineHeight() const { return screenLineHeight_; }

  /// Prints the report shown on `printer`: the print fonts at zoom 100, the report
  /// generated again for the printer's page, each page at the page setup's margins;
  /// the screen keeps its own pagination. False when no report is shown or the
  /// printer cannot be painted on.
  bool printReport(QPrinter& printer);
  /// Writes the report shown as a PDF at `path`: the print fonts at zoom 100, the
  /// printer's lines per page, the page setup's first-page margins. False with the
  /// reason in `error` ("Pages exceeded", "Error saving pdf file: PATH: REASON").
  bool writeReportPdf(const std::string& path, std::string& error);
  /// Paints the report as the viewport shows it; the paint event and offscreen
  /// renders use it.
  void paintReport(QPainter& painter, const QRect& exposed);

 signals:
  /// A row label or cell asks for its input dialog.
  void dialogRequested(int variable, int row, int column, int year);
  /// The model changed through the view (a committed figure).
  void modelChanged();
  /// A click on the property picture asks for an image to be loaded.
  void loadPictureRequested();
  /// The view went back from a report to the sheet of its own accord (Escape).
  void sheetShown();

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void focusInEvent(QFocusEvent* event) override;
  void focusOutEvent(QFocusEvent* event) override;
  bool focusNextPrevChild(bool next) override;  // Tab moves between cells
  void scrollContentsBy(int dx, int dy) override;

 private:
  void handleRequest(const ViewRequest& request);
  /// Commits the typed figure before an input that leaves the cell. The input goes
  /// on only when the text was a figure (else the view beeps and the text stays) and
  /// the commit left the same sheet shown: a click or key meant for the old sheet
  /// must not act on the new one.
  struct Commit {
    bool modelChanged = false;
    bool proceed = true;
  };
  Commit commitBeforeMove();
  void afterInput(bool modelChanged);
  /// Remakes the fonts for the controller's zoom and gives it the row height.
  void syncZoom();
  void updateScrollBars();
  /// Scrolls so that the current cell is in sight.
  void ensureCurrentCellVisible();
  /// Where logical 0 lies in the viewport: the sheet is centred when the viewport is
  /// wider than it, and the scroll position is taken off.
  QPoint sheetOrigin() const;
  UnitMapping mapping() const;
  /// The label cell whose row button lies under `pos` (viewport pixels), or -1.
  int rowButtonAt(const QPoint& pos) const;
  bool rowButtonsShown() const;
  void paintRowButton(QPainter& painter, QtDrawSurface& surface, const CCell& label, bool pressed);
  void shadeSections(QtDrawSurface& surface, SheetCells& cells) const;

  /// One generation of the shown report: the fonts (normal, bold, italic), the zoom,
  /// the lines of a page and the measuring device of the surface it is meant for.
  struct ReportGeneration {
    std::array<QFont, 3> fonts;
    int zoom = 100;
    int linesPerPage = 0;
    int lineHeight = 0;
  };
  /// The report fonts made from the sheet's base font: at its size times
  /// `zoom` / 100, rounded.
  std::array<QFont, 3> reportFonts(int zoom) const;
  bool generate(const std::string& name, const MeasuringDevice& measurer, int zoom, int linesPerPage, int lineHeight,
                CGrObjList& out);
  bool generateForScreen(const std::string& name, CGrObjList& out);
  int reportPageWidth() const;   // page units at the screen's zoom
  UnitMapping reportMapping() const;
  void updateReportScrollBars();
  void reportKey(QKeyEvent* event);

  SheetView& controller_;
  ReportViewState report_;
  std::string reportsFolder_;
  MessageSink* reportMessages_ = nullptr;
  PrinterNumbers printer_ = VirtualA4Printer();
  std::optional<CalendarDate> reportDate_;
  double bankRate_ = 6;
  ReportGenerator generator_;
  std::array<QFont, 3> screenFonts_;
  int screenLines_ = 0;
  int screenLineHeight_ = 0;
  QFont baseFont_;
  std::array<QFont, 2> fonts_;
  int fontsZoom_ = -1;
  SheetColours colours_;
  int pressedButton_ = -1;
};

}  // namespace vrx::app
