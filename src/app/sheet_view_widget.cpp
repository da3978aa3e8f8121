/*
 * Shows a sheet's cells, or a generated report as a column of pages, inside a scroll area, and
 * turns mouse and keys into calls on the SheetView controller. In sheet mode paintSheet draws a
 * shaded copy of the controller's cells; each input that leaves a cell first commits the typed
 * figure through commitBeforeMove, then passes the key or click to the controller, refreshes
 * through afterInput, and handleRequest turns the controller's ViewRequest into a beep or a
 * signal. In report mode report_ holds the generated objects: generateForScreen builds them in
 * zoomed fonts with pages broken where the printer's would be, and paintReport draws only the
 * exposed pages. printReport and writeReportPdf regenerate at 100 % for their own device, then
 * regenerateReport restores the screen's pages. fontsZoom_ records the zoom the fonts were built
 * for, so syncZoom must run before anything reads fonts_ or the row height.
 */
#include "app/sheet_view_widget.h"

#include <QApplication>
#include <QClipboard>
#include <QFocusEvent>
#include <QFontMetricsF>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QPrinter>
#include <QScrollBar>
#include <QStyle>
#include <QStyleOptionButton>
#include <algorithm>
#include <cmath>
#include <optional>

#include "app/qt_measuring_device.h"
#include "chart/draw_object.h"
#include "chart/pdf_surface.h"
#include "report/report_pdf.h"

namespace vrx::app {
namespace {

// Rows of the two shaded sections of a sheet: the first row, the last row of the
// upper section, and the last row of the lower one.
struct SectionRows {
  // Indices of sheet rows, each the index of the row's label cell: rows first..upperLast take the
  // upper colour and rows upperLast+1..lowerLast take the lower one.
  int first;
  int upperLast;
  int lowerLast;
  bool withCaptions;  // the cash and input captions below the grid are shaded too
};

// Investment has no shaded sections, so shadeSections leaves it all in the background colour;
// Linked, for example, shades rows 3..7 as the upper section and rows 8..23 as the lower.
std::optional<SectionRows> SectionsOf(ShownSheet sheet) {
  switch (sheet) {
    case ShownSheet::Linked: return SectionRows{3, 7, 23, true};
    case ShownSheet::WealthBuilder: return SectionRows{2, 19, 24, true};
    case ShownSheet::HomeLoan: return SectionRows{8, 12, 16, false};
    case ShownSheet::Investment: break;
  }
  return std::nullopt;
}

// Maps a (row, column) pair to its slot in the flat values array through ValueCellIndex, returning
// a reference so callers can recolour the copied cell in place.
CCell& ValueCell(SheetCells& cells, int row, int column) {
  return cells.values[static_cast<std::size_t>(ValueCellIndex(row, column))];
}

// Any key not listed gives nothing, so keyPressEvent goes on to treat the event as typed
// characters or hands it to the base class.
std::optional<ViewKey> ViewKeyOf(int key) {
  switch (key) {
    case Qt::Key_Tab: return ViewKey::Tab;
    case Qt::Key_Backtab: return ViewKey::Up;  // Shift+Tab walks back up the column
    case Qt::Key_Down: return ViewKey::Down;
    case Qt::Key_Up: return ViewKey::Up;
    case Qt::Key_Left: return ViewKey::Left;
    case Qt::Key_Right: return ViewKey::Right;
    case Qt::Key_Return:
    case Qt::Key_Enter: return ViewKey::Enter;
    case Qt::Key_F10: return ViewKey::F10;
    case Qt::Key_Escape: return ViewKey::Escape;
    case Qt::Key_PageUp: return ViewKey::PageUp;
    case Qt::Key_PageDown: return ViewKey::PageDown;
    case Qt::Key_Backspace: return ViewKey::Backspace;
    default: return std::nullopt;
  }
}

/// Keys that leave the current cell (or open its dialog): the typed figure is
/// committed before them.
bool CommitsBefore(ViewKey key) {
  // Escape, the page keys and Backspace act within the current cell or view, so the typed text is
  // left uncommitted.
  switch (key) {
    case ViewKey::Tab:
    case ViewKey::Down:
    case ViewKey::Up:
    case ViewKey::Left:
    case ViewKey::Right:
    case ViewKey::Enter:
    case ViewKey::F10: return true;
    case ViewKey::Escape:
    case ViewKey::PageUp:
    case ViewKey::PageDown:
    case ViewKey::Backspace: return false;
  }
  return false;
}

/// The first `count` characters of a UTF-8 text.
std::string Prefix(const std::string& utf8, int count) {
  // Counts Unicode code points, not bytes or UTF-16 units, so the caret position matches
  // characters: count 2 of "€12" gives "€1", which is 4 bytes. A negative count gives an empty
  // text, and one past the end gives the whole text.
  const QList<uint> characters = QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size())).toUcs4();
  const qsizetype n = std::clamp<qsizetype>(count, 0, characters.size());
  // QList<uint> from toUcs4 holds 32-bit code points, the same width as char32_t, so its data can
  // be read as such.
  const QString prefix = QString::fromUcs4(reinterpret_cast<const char32_t*>(characters.constData()), n);
  return prefix.toStdString();
}

// A report's text is 6.2 inches wide at 100 %, on A4 paper 21 cm wide.
constexpr int kReportWidth = 15748;
constexpr int kPaperWidth = 21000;
// Page units are hundredths of a millimetre: 6.2 in × 2540 = 15748 and 210 mm = 21000. A point is
// 1/72 inch, so 10 pt is about 352.8 units.
constexpr double kPageUnitsPerPoint = 2540.0 / 72.0;

// The size of the sheet's font in points, which the report fonts take: a font saved
// with the settings has its height in the pixels of a 96-dpi screen.
double ReportPointsOf(const QFont& font) {
  // A point size wins; a pixel size is read at 96 dpi, so 16 px gives 12 pt. A font with neither
  // falls back to 10 pt.
  if (font.pointSizeF() > 0) return font.pointSizeF();
  if (font.pixelSize() > 0) return font.pixelSize() * 72.0 / 96.0;
  return 10.0;
}

int LineHeightOf(const MeasuringDevice& measurer) {
  // A report line's height is the height of "X" in the normal font, rounded to the nearest unit of
  // the measurer, so page breaks computed with it agree with what that measurer draws.
  return static_cast<int>(std::lround(measurer.MeasureText("X", kFontNormal).height));
}

}  // namespace

// Offsets are the unprintable margin from the paper's top-left corner to the printable page's
// corner; the resolution fields hold the printable area's size in device pixels.
PrinterNumbers PrinterNumbersOf(QPrinter& printer) {
  const QRect paper = printer.paperRect(QPrinter::DevicePixel).toRect();
  const QRect page = printer.pageRect(QPrinter::DevicePixel).toRect();
  PrinterNumbers numbers;
  numbers.dpiX = printer.logicalDpiX();
  numbers.dpiY = printer.logicalDpiY();
  numbers.physicalWidth = paper.width();
  numbers.physicalHeight = paper.height();
  numbers.offsetX = page.left() - paper.left();
  numbers.offsetY = page.top() - paper.top();
  numbers.resolutionX = page.width();
  numbers.resolutionY = page.height();
  return numbers;
}

// Arial 10 serves until setSheetFont. syncZoom runs before updateScrollBars because the latter
// reads fonts_[0] and the sheet size depends on the row height. Input methods are off, so
// characters arrive as key events' text. The viewport is opaque because both paint paths fill the
// whole exposed rectangle.
CVRXView::CVRXView(SheetView& controller, QWidget* parent)
    : QAbstractScrollArea(parent), controller_(controller), baseFont_(QStringLiteral("Arial"), 10) {
  setFocusPolicy(Qt::StrongFocus);
  setAttribute(Qt::WA_InputMethodEnabled, false);
  viewport()->setAttribute(Qt::WA_OpaquePaintEvent, true);
  viewport()->setAutoFillBackground(false);
  syncZoom();
  updateScrollBars();
}

void CVRXView::setSheetFont(const QFont& font) {
  baseFont_ = font;
  // -1 matches no zoom, so syncZoom rebuilds the fonts for the new base font even when the zoom
  // has not changed.
  fontsZoom_ = -1;
  syncZoom();
  updateScrollBars();
  viewport()->update();
}

void CVRXView::setSheetColours(const SheetColours& colours) {
  colours_ = colours;
  viewport()->update();
}

// syncZoom comes first so that the controller's Refresh lays the sheet out with the row height of
// the current zoom; viewMode 0 is the sheet.
void CVRXView::refreshFromModel() {
  syncZoom();
  controller_.Refresh();
  // A sheet command or a new document has brought the sheet back; otherwise the
  // analysis or the zoom may have changed under the report.
  if (report_.showingReport() && controller_.viewMode() == 0) {
    report_.showSheet();
  } else {
    regenerateReport();
  }
  updateScrollBars();
  viewport()->update();
}

// The sheet's extent in viewport pixels; the mapping's origin is subtracted so only the size
// remains.
QSize CVRXView::sheetSizeHint() const {
  const UnitMapping m = mapping();
  const SheetGeometry& g = controller_.geometry();
  return QSize(m.toPixelX(g.width) - m.originX, m.toPixelY(g.height) - m.originY);
}

// Does nothing while the zoom is unchanged. A point font scales exactly (10 pt at 150 % is 15 pt);
// a pixel font uses integer arithmetic (13 px at 150 % gives 19 px) and never drops below 1 px.
void CVRXView::syncZoom() {
  const int zoom = controller_.zoom();
  if (zoom == fontsZoom_) return;
  QFont normal = baseFont_;
  if (baseFont_.pointSizeF() > 0) {
    normal.setPointSizeF(baseFont_.pointSizeF() * zoom / 100.0);
  } else {
    normal.setPixelSize(std::max(1, baseFont_.pixelSize() * zoom / 100));
  }
  QFont bold = normal;
  bold.setBold(true);
  fonts_ = {normal, bold};
  fontsZoom_ = zoom;
  // A row is one line of the taller of the two fonts (its line spacing, leading
  // included), in logical units, so the layout does not depend on the screen's
  // resolution.
  const double pixels =
      std::max(QFontMetricsF(normal, viewport()).lineSpacing(), QFontMetricsF(bold, viewport()).lineSpacing());
  // The row height is stored in sheet units and is at least 1, so a tiny font cannot collapse rows
  // to zero height.
  controller_.SetRowHeight(std::max(1, mapping().unitsFromPixelsY(pixels)));
}

UnitMapping CVRXView::mapping() const {
  UnitMapping m;
  m.dpiX = viewport()->logicalDpiX();
  m.dpiY = viewport()->logicalDpiY();
  return m;
}

// A sheet narrower than the viewport is centred: a 1000-px view with an 800-px sheet puts the
// sheet 100 px in. A wider sheet starts at 0 and moves left as the horizontal bar scrolls.
QPoint CVRXView::sheetOrigin() const {
  const int sheetWidth = sheetSizeHint().width();
  const int centring = std::max(0, (viewport()->width() - sheetWidth) / 2);
  return QPoint(centring - horizontalScrollBar()->value(), -verticalScrollBar()->value());
}

// The ranges are how far the sheet overflows the viewport: a sheet 1200 px high in an 800-px view
// scrolls 0..400. One step is one line of the normal font.
void CVRXView::updateScrollBars() {
  if (report_.showingReport()) {
    updateReportScrollBars();
    return;
  }
  const QSize sheet = sheetSizeHint();
  const QSize view = viewport()->size();
  horizontalScrollBar()->setRange(0, std::max(0, sheet.width() - view.width()));
  horizontalScrollBar()->setPageStep(view.width());
  horizontalScrollBar()->setSingleStep(std::max(1, QFontMetrics(fonts_[0], viewport()).height()));
  verticalScrollBar()->setRange(0, std::max(0, sheet.height() - view.height()));
  verticalScrollBar()->setPageStep(view.height());
  verticalScrollBar()->setSingleStep(std::max(1, QFontMetrics(fonts_[0], viewport()).height()));
}

// Scrolls by the least amount that brings the current cell's edges into view; an index outside the
// value cells (no current cell) leaves the scroll bars alone. QScrollBar clamps the new values to
// its range.
void CVRXView::ensureCurrentCellVisible() {
  const int index = controller_.currentCell();
  if (index < 0 || index >= kValueCells) return;
  UnitMapping m = mapping();
  const QPoint origin = sheetOrigin();
  m.originX = origin.x();
  m.originY = origin.y();
  const QRect cell = m.toPixels(controller_.cells().values[static_cast<std::size_t>(index)].textRect);
  const QRect view = viewport()->rect();
  if (cell.left() < view.left()) {
    horizontalScrollBar()->setValue(horizontalScrollBar()->value() + cell.left() - view.left());
  } else if (cell.right() > view.right()) {
    horizontalScrollBar()->setValue(horizontalScrollBar()->value() + cell.right() - view.right());
  }
  if (cell.top() < view.top()) {
    verticalScrollBar()->setValue(verticalScrollBar()->value() + cell.top() - view.top());
  } else if (cell.bottom() > view.bottom()) {
    verticalScrollBar()->setValue(verticalScrollBar()->value() + cell.bottom() - view.bottom());
  }
}

// Row buttons exist only in sheet mode (viewMode 0) and only while the document's settings do not
// disable them.
bool CVRXView::rowButtonsShown() const {
  return !controller_.document().settings().rowButtonsDisabled && controller_.viewMode() == 0;
}

// Gives the index in labels of the row button under pos, or -1. The hit box is the frame rectangle
// when one is set, otherwise the text rectangle, which is the same place paintRowButton draws; the
// first matching label wins.
int CVRXView::rowButtonAt(const QPoint& pos) const {
  if (!rowButtonsShown()) return -1;
  UnitMapping m = mapping();
  const QPoint origin = sheetOrigin();
  m.originX = origin.x();
  m.originY = origin.y();
  const auto& labels = controller_.cells().labels;
  for (std::size_t k = 0; k < labels.size(); ++k) {
    const CCell& label = labels[k];
    if (label.hidden || !label.rowButton) continue;
    const CellRect& place = label.frameRect == CellRect{} ? label.textRect : label.frameRect;
    if (m.toPixels(place).contains(pos)) return static_cast<int>(k);
  }
  return -1;
}

// Painting ------------------------------------------------------------------------

void CVRXView::paintEvent(QPaintEvent* event) {
  // The controller's zoom can change without a refresh; this catch rebuilds the fonts and scroll
  // ranges before anything is drawn with stale metrics.
  if (controller_.zoom() != fontsZoom_) {
    syncZoom();
    updateScrollBars();
  }
  QPainter painter(viewport());
  if (report_.showingReport()) {
    paintReport(painter, event->rect());
  } else {
    paintSheet(painter, event->rect());
  }
}

// Fills the shaded bands on the surface and also gives the copied cells the same background, so
// DrawCell paints their text on the band's colour rather than over it. A section whose colour
// equals the background is skipped entirely.
void CVRXView::shadeSections(QtDrawSurface& surface, SheetCells& cells) const {
  const std::optional<SectionRows> rows = SectionsOf(cells.sheet);
  if (!rows) return;
  const auto& [first, upperLast, lowerLast, withCaptions] = *rows;
  auto label = [&](int k) -> CCell& { return cells.labels[static_cast<std::size_t>(k)]; };

  if (colours_.upperSection != colours_.background) {
    // The upper band runs from the top-left corner of the first row's label to the bottom-right
    // corner of the last value column in row upperLast.
    const CellRect area{label(first).textRect.left, label(first).textRect.top,
                        ValueCell(cells, upperLast, kValueColumns - 1).textRect.right,
                        ValueCell(cells, upperLast, kValueColumns - 1).textRect.bottom};
    surface.fillRect(area, colours_.upperSection);
    for (int row = first; row <= upperLast; ++row) {
      label(row).background = colours_.upperSection;
      for (int column = 0; column < kValueColumns; ++column) ValueCell(cells, row, column).background = colours_.upperSection;
    }
  }
  if (colours_.lowerSection != colours_.background) {
    const CCell& lastValue = ValueCell(cells, lowerLast, kValueColumns - 1);
    // The lower band starts at the bottom of the upperLast label, so it joins the upper band
    // without a gap.
    CellRect area{label(upperLast).textRect.left, label(upperLast).textRect.bottom, lastValue.textRect.right,
                  lastValue.textRect.bottom};
    if (withCaptions) {
      // With captions the band widens and deepens to cover the cash and input caption frames; only
      // the cash caption takes the colour as its cell background.
      area.right = std::max(area.right, label(kCashCaptionCell).frameRect.right);
      area.bottom = std::max(area.bottom, label(kInputCaptionCell).frameRect.bottom);
    }
    surface.fillRect(area, colours_.lowerSection);
    for (int row = upperLast + 1; row <= lowerLast; ++row) {
      label(row).background = colours_.lowerSection;
      for (int column = 0; column < kValueColumns; ++column) ValueCell(cells, row, column).background = colours_.lowerSection;
    }
    if (withCaptions) label(kCashCaptionCell).background = colours_.lowerSection;
  }
}

// A pressed button draws sunken and its text shifts 1 px right and down. The focus state is
// cleared so the style draws no focus frame on the button.
void CVRXView::paintRowButton(QPainter& painter, QtDrawSurface& surface, const CCell& label, bool pressed) {
  const CellRect& place = label.frameRect == CellRect{} ? label.textRect : label.frameRect;
  QStyleOptionButton option;
  option.initFrom(viewport());
  option.rect = surface.mapping().toPixels(place);
  option.state |= pressed ? QStyle::State_Sunken : QStyle::State_Raised;
  option.state &= ~QStyle::State_HasFocus;
  style()->drawControl(QStyle::CE_PushButtonBevel, &option, &painter, this);
  // The label keeps its own alignment, so the buttons' texts line up with the labels
  // drawn as plain cells; a small inset keeps them off the bevel.
  painter.save();
  // Font index 1 is bold; any other index draws in the normal font.
  painter.setFont(fonts_[label.fontIndex == 1 ? 1 : 0]);
  painter.setPen(ToQColor(label.textColour));
  const QRect textArea = option.rect.adjusted(2, 0, -2, 0);
  painter.setClipRect(textArea, Qt::IntersectClip);
  Qt::Alignment align = Qt::AlignLeft;
  if (label.textAlign == TextAlign::Centre) align = Qt::AlignHCenter;
  if (label.textAlign == TextAlign::Right) align = Qt::AlignRight;
  // A label too long for its button ends in an ellipsis, as a clipped cell ends in
  // its overflow mark.
  const QString text = QFontMetrics(painter.font(), painter.device())
                           .elidedText(QString::fromStdString(label.text), Qt::ElideRight, textArea.width());
  painter.drawText(textArea.translated(pressed ? 1 : 0, pressed ? 1 : 0),
                   static_cast<int>(align | Qt::AlignVCenter | Qt::TextSingleLine), text);
  painter.restore();
}

void CVRXView::paintSheet(QPainter& painter, const QRect& exposed) {
  UnitMapping m = mapping();
  const QPoint origin = sheetOrigin();
  m.originX = origin.x();
  m.originY = origin.y();
  QtDrawSurface surface(painter, m, fonts_);

  // The background, and the workspace beside a sheet narrower than the window with a
  // black line down each edge of the sheet.
  const QRect view = viewport()->rect();
  painter.fillRect(exposed, ToQColor(colours_.background));
  const int sheetLeft = origin.x();
  const int sheetRight = sheetLeft + sheetSizeHint().width();
  // The workspace is painted only on sides where the viewport shows beyond the sheet; the two
  // black lines sit just outside the sheet's left and right edges.
  if (sheetLeft > 0 || sheetRight < view.right()) {
    const QColor workspace = palette().color(QPalette::Dark);
    if (sheetLeft > 0) painter.fillRect(QRect(0, view.top(), sheetLeft, view.height()), workspace);
    if (sheetRight < view.right()) {
      painter.fillRect(QRect(sheetRight, view.top(), view.right() - sheetRight + 1, view.height()), workspace);
    }
    painter.setPen(QPen(Qt::black, 0));
    painter.drawLine(sheetLeft - 1, view.top(), sheetLeft - 1, view.bottom());
    painter.drawLine(sheetRight, view.top(), sheetRight, view.bottom());
  }

  // The cells are painted from a copy that takes the sheet's background colours.
  SheetCells cells = controller_.cells();
  for (int row = 1; row <= kLastSheetRow; ++row) {
    cells.labels[static_cast<std::size_t>(row)].background = colours_.background;
    for (int column = 0; column < kValueColumns; ++column) ValueCell(cells, row, column).background = colours_.background;
  }
  cells.labels[kCashCaptionCell].background = colours_.background;
  shadeSections(surface, cells);

  const bool buttons = rowButtonsShown();
  for (std::size_t k = 0; k < cells.labels.size(); ++k) {
    const CCell& label = cells.labels[k];
    if (label.hidden) continue;
    if (buttons && label.rowButton) {
      paintRowButton(painter, surface, label, static_cast<int>(k) == pressedButton_);
    } else {
      DrawCell(label, surface, 0, 0);
    }
  }
  for (const CCell& cell : cells.values) DrawCell(cell, surface, 0, 0);
  for (const CCell& cell : cells.panel) DrawCell(cell, surface, 0, 0);

  // The current cell, highlighted, with the typed text and the caret after it.
  const int current = controller_.currentCell();
  // The edit overlay appears only in sheet mode with a valid current cell; a hidden or framed edit
  // cell, or a hidden cell under it, gets no overlay.
  if (controller_.viewMode() != 0 || current < 0 || current >= kValueCells) return;
  const CCell& placed = cells.values[static_cast<std::size_t>(current)];
  CCell edit = controller_.editCell();
  if (edit.hidden || edit.framed || placed.hidden) return;
  edit.textRect = placed.textRect;
  edit.background = ToRgb(palette().color(QPalette::Highlight));
  edit.textColour = ToRgb(palette().color(QPalette::HighlightedText));
  // The negative colour is set to the highlighted text colour too, so a negative figure stays
  // readable on the highlight.
  edit.negativeColour = edit.textColour;
  DrawCell(edit, surface, 0, 0);

  if (!hasFocus()) return;
  surface.selectFont(edit.fontIndex);
  // A right-aligned or centred edit puts the caret at the right edge. A left-aligned one measures
  // the typed text up to caretPos, counted in characters through Prefix.
  int caretX = edit.textRect.right;
  if (edit.textAlign == TextAlign::Left) {
    caretX = edit.textRect.left + surface.textWidth(Prefix(controller_.editBuffer(), controller_.caretPos()));
  }
  const QRect cellPixels = m.toPixels(edit.textRect);
  // The caret is clamped inside the cell's pixels, staying 1 px short of the right edge; it is 1
  // px wide and inset 1 px at the top and bottom.
  const int x = std::clamp(m.toPixelX(caretX), cellPixels.left(), std::max(cellPixels.left(), cellPixels.right() - 1));
  painter.fillRect(QRect(x, cellPixels.top() + 1, 1, std::max(1, cellPixels.height() - 2)), ToQColor(edit.textColour));
}

// Input ---------------------------------------------------------------------------

CVRXView::Commit CVRXView::commitBeforeMove() {
  // A refused commit beeps and gives false for both parts, so the key or click is dropped.
  // Otherwise the result carries whether the model changed and whether the shown sheet is still
  // the same one, since a commit that switches sheets invalidates the position the click or key
  // referred to.
  const ShownSheet shown = controller_.cells().sheet;
  const bool changed = controller_.CommitEdit();
  if (controller_.lastCommitRefused()) {
    QApplication::beep();
    return {false, false};
  }
  return {changed, controller_.cells().sheet == shown};
}

// Every input refreshes the scroll ranges and repaints; modelChanged is emitted only when the
// commit altered the model.
void CVRXView::afterInput(bool changed) {
  updateScrollBars();
  viewport()->update();
  if (changed) emit modelChanged();
}

void CVRXView::handleRequest(const ViewRequest& request) {
  switch (request.kind) {
    case ViewRequest::Kind::None:
    case ViewRequest::Kind::NoDialog: break;  // the core has said "No dialog template"
    case ViewRequest::Kind::Beep: QApplication::beep(); break;
    case ViewRequest::Kind::OpenDialog:
      emit dialogRequested(request.variable, request.row, request.column, request.year);
      break;
    case ViewRequest::Kind::LoadPicture: emit loadPictureRequested(); break;
  }
}

// A left press on a row button only records and draws the press; the button acts on release.
// Anywhere else the press commits, then passes the click to the controller in sheet units measured
// from the sheet's origin.
void CVRXView::mousePressEvent(QMouseEvent* event) {
  if (report_.showingReport()) return;  // a report's page takes no clicks
  if (event->button() != Qt::LeftButton) {
    QAbstractScrollArea::mousePressEvent(event);
    return;
  }
  const QPoint pos = event->position().toPoint();
  if (const int button = rowButtonAt(pos); button >= 0) {
    pressedButton_ = button;
    viewport()->update();
    return;
  }
  const QPoint origin = sheetOrigin();
  const UnitMapping m = mapping();
  // A click commits the typed figure wherever it lands, as leaving the cell does.
  const Commit commit = commitBeforeMove();
  ViewRequest request;
  if (commit.proceed) {
    request = controller_.OnClick(m.unitsFromPixelsX(pos.x() - origin.x()), m.unitsFromPixelsY(pos.y() - origin.y()));
  }
  afterInput(commit.modelChanged);
  handleRequest(request);
}

// The press is cleared whatever happens; the button acts only when the release lands on the same
// button that was pressed.
void CVRXView::mouseReleaseEvent(QMouseEvent* event) {
  if (report_.showingReport()) return;  // a report's page takes no clicks
  if (event->button() != Qt::LeftButton || pressedButton_ < 0) {
    QAbstractScrollArea::mouseReleaseEvent(event);
    return;
  }
  const int button = pressedButton_;
  pressedButton_ = -1;
  viewport()->update();
  if (rowButtonAt(event->position().toPoint()) != button) return;  // released elsewhere: no press
  const Commit commit = commitBeforeMove();
  ViewRequest request;
  if (commit.proceed) request = controller_.OnRowButton(button);
  afterInput(commit.modelChanged);
  handleRequest(request);
}

void CVRXView::mouseDoubleClickEvent(QMouseEvent* event) {
  if (report_.showingReport()) return;  // a report's page takes no clicks
  if (event->button() != Qt::LeftButton) {
    QAbstractScrollArea::mouseDoubleClickEvent(event);
    return;
  }
  const QPoint pos = event->position().toPoint();
  if (rowButtonAt(pos) >= 0) {
    // The second click of a double click on a button is a press of its own.
    pressedButton_ = rowButtonAt(pos);
    viewport()->update();
    return;
  }
  const QPoint origin = sheetOrigin();
  const UnitMapping m = mapping();
  // As for a single click, the typed figure is committed before the double click reaches the
  // controller.
  const Commit commit = commitBeforeMove();
  ViewRequest request;
  if (commit.proceed) {
    request = controller_.OnDoubleClick(m.unitsFromPixelsX(pos.x() - origin.x()),
                                        m.unitsFromPixelsY(pos.y() - origin.y()));
  }
  afterInput(commit.modelChanged);
  handleRequest(request);
}

void CVRXView::keyPressEvent(QKeyEvent* event) {
  if (report_.showingReport()) {
    reportKey(event);
    return;
  }
  // Pasted text goes to the controller as UTF-8; a paste it rejects beeps, and nothing is reported
  // as a model change.
  if (event->matches(QKeySequence::Paste)) {
    const QByteArray text = QGuiApplication::clipboard()->text().toUtf8();
    if (!controller_.PasteText(std::string_view(text.constData(), static_cast<std::size_t>(text.size())))) {
      QApplication::beep();
    }
    ensureCurrentCellVisible();
    afterInput(false);
    event->accept();
    return;
  }
  // Only Shift and the keypad flag may accompany a key, so Ctrl or Alt combinations fall to the
  // base class. Shift+Tab still arrives, because Qt reports it as Key_Backtab.
  const bool plain = (event->modifiers() & ~(Qt::KeypadModifier | Qt::ShiftModifier)) == Qt::NoModifier;
  if (const auto key = ViewKeyOf(event->key()); key && plain) {
    Commit commit;
    if (CommitsBefore(*key)) commit = commitBeforeMove();
    ViewRequest request;
    if (commit.proceed) request = controller_.OnKey(*key);
    ensureCurrentCellVisible();
    afterInput(commit.modelChanged);
    handleRequest(request);
    event->accept();
    return;
  }
  const QString text = event->text();
  bool typed = false;
  if (plain) {
    for (const char32_t c : text.toUcs4()) {
      // Characters below 32 and DEL, such as the "\r" of Return or the "\b" of Backspace, are
      // skipped.
      if (c < 32 || c == 0x7F) continue;  // editing keys have their own handling
      controller_.OnChar(c);
      typed = true;
    }
  }
  // An event that typed nothing, such as a modified key or a bare Shift, goes to the scroll area.
  if (!typed) {
    QAbstractScrollArea::keyPressEvent(event);
    return;
  }
  ensureCurrentCellVisible();
  afterInput(false);
  event->accept();
}

void CVRXView::resizeEvent(QResizeEvent* event) {
  QAbstractScrollArea::resizeEvent(event);
  updateScrollBars();
}

void CVRXView::focusInEvent(QFocusEvent* event) {
  QAbstractScrollArea::focusInEvent(event);
  viewport()->update();  // the caret shows only with the focus
}

void CVRXView::focusOutEvent(QFocusEvent* event) {
  QAbstractScrollArea::focusOutEvent(event);
  viewport()->update();
}

// Returning false keeps Tab and Shift+Tab from moving the focus to another widget.
bool CVRXView::focusNextPrevChild(bool) {
  return false;  // Tab and Shift+Tab reach keyPressEvent and move between cells
}

// Nothing is scrolled in place: sheetOrigin and reportMapping read the scroll values at paint
// time, so a full repaint is enough.
void CVRXView::scrollContentsBy(int, int) {
  viewport()->update();
}

// Reports ------------------------------------------------------------------------

void CVRXView::setReportSource(std::string reportsFolder, MessageSink* messages) {
  reportsFolder_ = std::move(reportsFolder);
  reportMessages_ = messages;
}

// New printer numbers change where pages break, so a shown report is regenerated; with the sheet
// shown, regenerateReport does nothing.
void CVRXView::setPrinterNumbers(const PrinterNumbers& printer) {
  printer_ = printer;
  regenerateReport();
}

void CVRXView::setReportLogo(const ReportLogo& logo) {
  generator_.setLogo(logo);
  regenerateReport();
}

// For example, 10 pt becomes 353 units; at zoom 150 that is floor(529.5 + 0.5) = 530 units, about
// 15.02 pt. The fonts come back in the order normal, bold, italic.
std::array<QFont, 3> CVRXView::reportFonts(int zoom) const {
  // The sheet's font is the report's; its height in page units is scaled by the
  // zoom and rounded, so that the screen's text grows in the same steps as its lines.
  const double points = ReportPointsOf(baseFont_);
  const long baseUnits = std::lround(points * kPageUnitsPerPoint);
  const long units = static_cast<long>(std::floor(zoom * static_cast<double>(baseUnits) / 100.0 + 0.5));
  QFont normal = baseFont_;
  normal.setPointSizeF(std::max(1.0, static_cast<double>(units) / kPageUnitsPerPoint));
  normal.setWeight(QFont::Normal);
  normal.setItalic(false);
  QFont bold = normal;
  bold.setWeight(QFont::Bold);
  QFont italic = normal;
  italic.setItalic(true);
  return {normal, bold, italic};
}

// The date is reportDate_ when set, otherwise today. The page height is the number of lines times
// the line height, widened to 64 bits, and messages go to reportMessages_ or are dropped.
bool CVRXView::generate(const std::string& name, const MeasuringDevice& measurer, int zoom, int linesPerPage,
                        int lineHeight, CGrObjList& out) {
  NullMessageSink quiet;
  ReportRequestOf request;
  request.reportsFolder = reportsFolder_;
  request.today = reportDate_ ? *reportDate_ : Today();
  request.face = baseFont_.family().toStdString();
  request.pointSize = static_cast<int>(std::lround(ReportPointsOf(baseFont_)));
  request.zoom = zoom;
  request.pageHeight = int64_t{linesPerPage} * lineHeight;
  request.bankRate = bankRate_;
  return generator_.generate(controller_.document(), name, request, measurer, out,
                             reportMessages_ ? *reportMessages_ : quiet);
}

bool CVRXView::generateForScreen(const std::string& name, CGrObjList& out) {
  // The pages break where the printer's would: its lines per page are counted in the
  // print font, and the screen's page holds as many lines of the screen font.
  const int dpi = QtMeasuringDevice::DpiOf(*viewport());
  const QtMeasuringDevice print(dpi, reportFonts(100));
  const int zoom = controller_.zoom();
  screenFonts_ = reportFonts(zoom);
  const QtMeasuringDevice screen(dpi, screenFonts_);
  screenLineHeight_ = LineHeightOf(screen);
  // The number of lines per page comes from the stored printer numbers and the print font's line
  // height, so a printer page of 60 lines gives screen pages of 60 lines, each taller at a larger
  // zoom.
  screenLines_ = MeasurePage(printer_, LineHeightOf(print)).linesPerPage;
  return generate(name, screen, zoom, screenLines_, screenLineHeight_, out);
}

// Returns false when generation fails, leaving the view mode and the display unchanged; on success
// the view switches to report mode at the first page's top-left.
bool CVRXView::showReport(const std::string& name) {
  CGrObjList report;
  if (!generateForScreen(name, report)) return false;
  NullMessageSink quiet;
  report_.show(name, std::move(report), reportMessages_ ? *reportMessages_ : quiet);
  controller_.setViewMode(static_cast<int>(ViewMode::Report));
  updateScrollBars();
  verticalScrollBar()->setValue(0);
  horizontalScrollBar()->setValue(0);
  viewport()->update();
  return true;
}

void CVRXView::regenerateReport() {
  if (!report_.showingReport()) return;
  const std::string name = report_.reportName();
  CGrObjList report;
  // A report that can no longer be generated (its archive gone) leaves the last one.
  if (!generateForScreen(name, report)) return;
  // The vertical position is kept across the regeneration; QScrollBar clamps it if the new column
  // is shorter.
  const int scrolled = verticalScrollBar()->value();
  NullMessageSink quiet;
  report_.show(name, std::move(report), reportMessages_ ? *reportMessages_ : quiet);
  updateScrollBars();
  verticalScrollBar()->setValue(scrolled);
  viewport()->update();
}

void CVRXView::showSheet() {
  if (!report_.showingReport()) return;
  report_.showSheet();
  controller_.setViewMode(static_cast<int>(ViewMode::Sheet));
  updateScrollBars();
  viewport()->update();
}

// The paper width in page units at the current zoom: 150 % gives 31500.
int CVRXView::reportPageWidth() const { return controller_.zoom() * kPaperWidth / 100; }

UnitMapping CVRXView::reportMapping() const {
  UnitMapping m = mapping();
  const int pageWidth = m.toPixelX(reportPageWidth());
  m.originX = PageColumnLeft(viewport()->width(), pageWidth) - horizontalScrollBar()->value();
  m.originY = -verticalScrollBar()->value();
  return m;
}

// One page step is a whole page pitch, so PageUp and PageDown move exactly one page; one line step
// is one report line.
void CVRXView::updateReportScrollBars() {
  const UnitMapping m = mapping();
  const PageColumn column{screenLines_, screenLineHeight_, report_.pageCount()};
  const QSize view = viewport()->size();
  horizontalScrollBar()->setRange(0, std::max(0, m.toPixelX(reportPageWidth()) - view.width()));
  horizontalScrollBar()->setPageStep(view.width());
  verticalScrollBar()->setRange(0, std::max(0, m.toPixelY(column.height()) - view.height()));
  verticalScrollBar()->setPageStep(std::max(1, m.toPixelY(column.pitch())));
  verticalScrollBar()->setSingleStep(std::max(1, m.toPixelY(screenLineHeight_)));
}

void CVRXView::paintReport(QPainter& painter, const QRect& exposed) {
  const UnitMapping m = reportMapping();
  painter.fillRect(exposed, palette().color(QPalette::Dark));
  const PageColumn column{screenLines_, screenLineHeight_, report_.pageCount()};
  const int line = screenLineHeight_;
  // The band of the column to paint, in page units.
  const int top = m.unitsFromPixelsY(exposed.top() - m.originY);
  const int bottom = m.unitsFromPixelsY(exposed.bottom() + 1 - m.originY) + 1;
  const auto [first, last] = column.pagesIn(top, bottom);
  const int pageWidth = reportPageWidth();
  // The text stands in the middle of the paper, a line below the page's top.
  const int inset = (pageWidth - controller_.zoom() * kReportWidth / 100) / 2;
  QtDrawSurface surface(painter, m, screenFonts_);
  for (int page = first; page <= last; ++page) {
    const int pageTop = page * column.pitch();
    // A half-line of the background shows between pages.
    painter.fillRect(m.toPixels(CellRect{0, pageTop + line / 2, pageWidth, pageTop + column.pitch() - line / 2}),
                     Qt::white);
    const auto [begin, end] = report_.pageObjects(page);
    for (std::size_t i = begin; i < end; ++i) DrawObject(report_.objects().objects[i], surface, inset, -(pageTop + line));
  }
}

// Keys scroll the report's column of pages; Escape tells the controller, returns to the sheet and
// emits sheetShown. Any other key goes to the base class without being accepted here.
void CVRXView::reportKey(QKeyEvent* event) {
  QScrollBar* bar = verticalScrollBar();
  switch (event->key()) {
    case Qt::Key_PageDown: bar->setValue(bar->value() + bar->pageStep()); break;
    case Qt::Key_PageUp: bar->setValue(bar->value() - bar->pageStep()); break;
    case Qt::Key_Down: bar->setValue(bar->value() + bar->singleStep()); break;
    case Qt::Key_Up: bar->setValue(bar->value() - bar->singleStep()); break;
    case Qt::Key_Home: bar->setValue(0); break;
    case Qt::Key_End: bar->setValue(bar->maximum()); break;
    case Qt::Key_Escape:
      controller_.OnKey(ViewKey::Escape);
      showSheet();
      emit sheetShown();
      break;
    default: QAbstractScrollArea::keyPressEvent(event); return;
  }
  event->accept();
}

bool CVRXView::printReport(QPrinter& printer) {
  if (!report_.showingReport()) return false;
  // Preparing: the zoom in force is kept for afterwards.
  report_.savedZoom = controller_.zoom();
  // Beginning: the print fonts at 100 %, the chosen printer's metrics, and the report
  // generated again for its page. The lines of a page are those left below the
  // printer's top edge and the larger top margin, so no line falls off the foot.
  const std::array<QFont, 3> fonts = reportFonts(100);
  const QtMeasuringDevice measurer(QtMeasuringDevice::DpiOf(printer), fonts);
  const int lineHeight = LineHeightOf(measurer);
  const PageMetrics metrics = MeasurePage(PrinterNumbersOf(printer), lineHeight);
  const ReportLayout& layout = controller_.document().settings().reportLayout;
  const int lines = PrintLinesPerPage(metrics, layout, lineHeight);
  CGrObjList printed;
  bool done = generate(report_.reportName(), measurer, 100, lines, lineHeight, printed);
  ReportViewState pages;
  NullMessageSink quiet;  // the screen's generation has said it already
  if (done) pages.show(report_.reportName(), std::move(printed), quiet);
  QPainter painter;
  // printReport is false when generation fails or the painter cannot start on the printer; the
  // screen's report is regenerated afterwards either way.
  done = done && painter.begin(&printer);
  if (done) {
    UnitMapping m;
    m.dpiX = printer.logicalDpiX();
    m.dpiY = printer.logicalDpiY();
    const bool colourText = controller_.document().settings().colourText;
    // A grayscale print mode selects the surface's two-colour output.
    const bool twoColour = printer.colorMode() == QPrinter::GrayScale;
    QtDrawSurface surface(painter, m, fonts, QtDrawSurface::Target::Printer, colourText, twoColour);
    // The pages the print dialog chose (0 for none: all of them).
    const int from = printer.fromPage() > 0 ? printer.fromPage() : 1;
    // A range of 2..9 on a 5-page report prints pages 2..5; a first page beyond the count prints
    // nothing.
    const int to = printer.toPage() > 0 ? std::min(printer.toPage(), pages.pageCount()) : pages.pageCount();
    for (int page = from; page <= to; ++page) {
      // printPage is zero-based, and newPage runs before every page except the first.
      report_.printPage = page - 1;
      if (page > from) printer.newPage();
      const PrintOrigin origin = PrintPageOrigin(page, layout, metrics);
      const auto [begin, end] = pages.pageObjects(page - 1);
      for (std::size_t i = begin; i < end; ++i) DrawObject(pages.objects().objects[i], surface, origin.dx, origin.dy);
    }
    painter.end();
  }
  // Ending: the screen's fonts, zoom and pagination again.
  report_.printPage = 0;
  report_.savedZoom = 0;
  regenerateReport();
  return done;
}

// Sets error on each failure path: no report shown, the PDF fonts unavailable, or generation
// failing. In every path after the first the screen's report is regenerated.
bool CVRXView::writeReportPdf(const std::string& path, std::string& error) {
  if (!report_.showingReport()) {
    error = "No report is shown";
    return false;
  }
  report_.savedZoom = controller_.zoom();
  // Texts are measured in the fonts the PDF embeds, at 100 %; the pages break where
  // the printer's would.
  CGrObjList fontsOnly;
  const int points = static_cast<int>(std::lround(ReportPointsOf(baseFont_)));
  // The normal font's height is stored as a negative count of page units: 10 pt gives -353.
  const int fontHeight = -static_cast<int>(points * kPageUnitsPerPoint + 0.5);
  const std::string face = baseFont_.family().toStdString();
  // Only the normal face is described, at weight 400; it is all the PDF measurer needs to build
  // its fonts.
  fontsOnly.fonts[kFontNormal] = FontDescription{face, fontHeight, 400, false};
  PdfFailure failure;
  const auto measurer = PdfMeasuringDevice::Create(PdfFontsFor(fontsOnly), failure);
  bool written = false;
  if (!measurer) {
    error = failure.Message();
  } else {
    const int lineHeight = LineHeightOf(*measurer);
    // Pages break by the stored printer numbers, as the screen's do, with lines measured in the
    // PDF font.
    const PageMetrics metrics = MeasurePage(printer_, lineHeight);
    CGrObjList report;
    if (!generate(report_.reportName(), *measurer, 100, metrics.linesPerPage, lineHeight, report)) {
      error = "The report could not be generated";
    } else {
      const ReportLayout& layout = controller_.document().settings().reportLayout;
      // The report layout's first-page left and top are divided by 100 before they reach the PDF
      // setup.
      written = WritePdf(report,
                         ReportPdfSetup(metrics.linesPerPage, lineHeight, layout.firstPageLeft / 100.0,
                                        layout.firstPageTop / 100.0),
                         path, error);
    }
  }
  report_.savedZoom = 0;
  regenerateReport();
  return written;
}

}  // namespace vrx::app
