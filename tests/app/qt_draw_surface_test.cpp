// Graphic objects drawn by the window's surface on an offscreen image, one logical
// unit to one pixel (2540 dpi). Expected figures come from the documented drawing
// rules, not from the surface: the hatch rows of the table (a 0 bit shows the fill
// colour, a 1 bit white; counted by hand: 16, 23 and 32 of 64), the outline of a
// w × h rectangle covering exactly w × h pixels as the cells' frames do, the chart
// styles' default colours (style 0 blue), pie sectors counter-clockwise as seen, and
// a picture enlarged by linear interpolation between its end pixels.

#include <QImage>
#include <QPainter>
#include <QTest>

#include <array>
#include <cstdint>
#include <vector>

#include "app/qt_draw_surface.h"
#include "chart/draw_object.h"
#include "chart/objects.h"
#include "model/settings.h"

using namespace vrx;

namespace {

const QColor kGrey(100, 100, 100);

QImage Canvas(int width, int height, const QColor& colour = Qt::white) {
  QImage image(width, height, QImage::Format_RGB32);
  image.fill(colour);
  return image;
}

// Draws `objects` with one unit to one pixel and no transformation.
void Draw(QImage& image, const std::vector<CGrObj>& objects, bool twoColour = false) {
  QPainter painter(&image);
  app::UnitMapping mapping;
  mapping.dpiX = 2540.0;
  mapping.dpiY = 2540.0;
  QFont normal(QStringLiteral("Arial"));
  normal.setPixelSize(16);
  QFont bold = normal;
  bold.setBold(true);
  QFont italic = normal;
  italic.setItalic(true);
  const std::array<QFont, 3> fonts{normal, bold, italic};
  app::QtDrawSurface surface(painter, mapping, fonts, app::QtDrawSurface::Target::Screen, false, twoColour);
  for (const CGrObj& object : objects) DrawObject(object, surface, 0, 0);
}

CGrObj Rect(PageRect rect, Rgb fill, int32_t pattern) {
  CGrObj o;
  o.type = GrObjType::Rect;
  o.rect = rect;
  o.penWidth = 1;
  o.fillColour = fill;
  o.fillPattern = pattern;
  return o;
}

CGrObj Pie(PageRect rect, PagePoint start, PagePoint end, Rgb fill, int32_t pattern) {
  CGrObj o = Rect(rect, fill, pattern);
  o.type = GrObjType::Pie;
  o.radialStart = start;
  o.radialEnd = end;
  o.colour = fill;
  return o;
}

CGrObj Text(PageRect rect, const char* text, int fontRole, Rgb colour) {
  CGrObj o;
  o.type = GrObjType::Text;
  o.rect = rect;
  o.text = text;
  o.fontIndex = fontRole;
  o.format = kTextAddedBits;
  o.colour = colour;
  return o;
}

int Count(const QImage& image, const QRect& area, const QColor& colour) {
  int n = 0;
  for (int y = area.top(); y <= area.bottom(); ++y) {
    for (int x = area.left(); x <= area.right(); ++x) n += image.pixelColor(x, y) == colour ? 1 : 0;
  }
  return n;
}

// The 8 × 8-aligned inside of the 80 × 80 test rectangle, clear of its outline:
// 64 whole hatch cells.
const QRect kInside(8, 8, 64, 64);

}  // namespace

class QtDrawSurfaceTest : public QObject {
  Q_OBJECT
 private slots:
  void hatchesShowTheFillColourAtTheirZeroBits_data();
  void hatchesShowTheFillColourAtTheirZeroBits();
  void styleZeroPaintsBlueByDefault();
  void hollowLeavesTheInsideAlone();
  void twoColourModePaintsOnlyBlackAndWhite();
  void pieSectorsRunCounterClockwise_data();
  void pieSectorsRunCounterClockwise();
  void textsAreUnclippedOnWhite();
  void theThirdFontIsItalic();
  void picturesAreResizedByTheCore();
};

void QtDrawSurfaceTest::hatchesShowTheFillColourAtTheirZeroBits_data() {
  QTest::addColumn<int>("pattern");
  QTest::addColumn<int>("share");  // fill-coloured pixels of 64
  QTest::addColumn<QByteArray>("rows");
  const QByteArray sparse("\xDD\x77\xDD\x77\xDD\x77\xDD\x77", 8);
  const QByteArray dense("\xFE\x55\xBB\x55\xEE\x55\xBB\x55", 8);
  const QByteArray checker("\x55\xAA\x55\xAA\x55\xAA\x55\xAA", 8);
  QTest::newRow("1 sparse dots") << 1 << 16 << sparse;
  QTest::newRow("2 dense dots") << 2 << 23 << dense;
  QTest::newRow("3 checkerboard") << 3 << 32 << checker;
  QTest::newRow("4 as 3") << 4 << 32 << checker;
  QTest::newRow("0xFFFFFF as 3") << 0xFFFFFF << 32 << checker;
}

void QtDrawSurfaceTest::hatchesShowTheFillColourAtTheirZeroBits() {
  QFETCH(int, pattern);
  QFETCH(int, share);
  QFETCH(QByteArray, rows);
  const QColor green(0, 255, 0);
  QImage image = Canvas(80, 80, kGrey);
  Draw(image, {Rect({0, 0, 80, -80}, Rgb{0, 255, 0}, pattern)});
  QCOMPARE(Count(image, kInside, green), share * 64);
  QCOMPARE(Count(image, kInside, Qt::white), (64 - share) * 64);
  // Each cell lies on the device's 8 × 8 grid: row y, bit 7 − x of the table.
  for (int y = 0; y < 8; ++y) {
    for (int x = 0; x < 8; ++x) {
      const bool fill = ((static_cast<uint8_t>(rows[y]) >> (7 - x)) & 1) == 0;
      QCOMPARE(image.pixelColor(16 + x, 24 + y), fill ? green : QColor(Qt::white));
    }
  }
}

void QtDrawSurfaceTest::styleZeroPaintsBlueByDefault() {
  // Style 0 is "AreaColor0", blue by default, in the sparse hatch: 16 of 64 blue.
  const ChartStyle style = ChartStyleOf(0, AppSettings{}.colours);
  QImage image = Canvas(80, 80);
  Draw(image, {Rect({0, 0, 80, -80}, style.colour, style.pattern)});
  QCOMPARE(Count(image, kInside, QColor(0, 0, 255)), 16 * 64);
}

void QtDrawSurfaceTest::hollowLeavesTheInsideAlone() {
  // A hollow rectangle from (10, 10) to (70, 70) in a red pen: the outline on its
  // first and last pixel rows and columns, everything else untouched.
  CGrObj hollow = Rect({10, -10, 70, -70}, kWhite, kFillHollow);
  hollow.colour = kRed;
  QImage image = Canvas(80, 80, kGrey);
  Draw(image, {hollow});
  QCOMPARE(Count(image, QRect(11, 11, 58, 58), kGrey), 58 * 58);
  const QColor red(255, 0, 0);
  QCOMPARE(Count(image, QRect(10, 10, 60, 1), red), 60);
  QCOMPARE(Count(image, QRect(10, 69, 60, 1), red), 60);
  QCOMPARE(Count(image, QRect(10, 10, 1, 60), red), 60);
  QCOMPARE(Count(image, QRect(69, 10, 1, 60), red), 60);
  QCOMPARE(image.pixelColor(9, 40), kGrey);
  QCOMPARE(image.pixelColor(70, 40), kGrey);
}

void QtDrawSurfaceTest::twoColourModePaintsOnlyBlackAndWhite() {
  CGrObj dotted;
  dotted.type = GrObjType::Line;
  dotted.rect = {0, -150, 160, -10};
  dotted.colour = kBlue;
  dotted.penStyle = kPenDotted;
  dotted.penWidth = 2;
  const std::vector<CGrObj> objects{Rect({0, 0, 80, -80}, Rgb{255, 255, 0}, kFillSolid),
                                    Pie({80, 0, 160, -80}, {160, -40}, {80, -40}, Rgb{0, 255, 0}, 2),
                                    Rect({0, -80, 80, -160}, Rgb{255, 0, 255}, 3), dotted,
                                    Text({90, -100, 150, -140}, "Taxman", kFontBold, kRed)};
  QImage colour = Canvas(160, 160);
  Draw(colour, objects);
  QImage twoColour = Canvas(160, 160);
  Draw(twoColour, objects, true);

  int black = 0;
  int white = 0;
  int other = 0;
  for (int y = 0; y < twoColour.height(); ++y) {
    for (int x = 0; x < twoColour.width(); ++x) {
      const QColor c = twoColour.pixelColor(x, y);
      if (c == Qt::black) {
        ++black;
      } else if (c == Qt::white) {
        ++white;
      } else {
        ++other;
      }
    }
  }
  QCOMPARE(other, 0);
  QVERIFY(black > 80 * 80);  // at least the solid square
  QVERIFY(white > 0);
  // In colour the same objects are not black and white.
  QCOMPARE(colour.pixelColor(40, 40), QColor(255, 255, 0));
}

void QtDrawSurfaceTest::pieSectorsRunCounterClockwise_data() {
  QTest::addColumn<QPoint>("end");
  QTest::addColumn<QByteArray>("filled");  // quarters: top right, top left, bottom left, bottom right
  // From the ray to the right (100, -50) counter-clockwise: to the top (50, 0) a
  // quarter above right, to the left (0, -50) the upper half, back to the right the
  // whole circle.
  QTest::newRow("quarter") << QPoint(50, 0) << QByteArray("1000");
  QTest::newRow("half") << QPoint(0, -50) << QByteArray("1100");
  QTest::newRow("three quarters") << QPoint(50, -100) << QByteArray("1110");
  QTest::newRow("whole") << QPoint(100, -50) << QByteArray("1111");
}

void QtDrawSurfaceTest::pieSectorsRunCounterClockwise() {
  QFETCH(QPoint, end);
  QFETCH(QByteArray, filled);
  QImage image = Canvas(100, 100);
  Draw(image, {Pie({0, 0, 100, -100}, {100, -50}, {end.x(), end.y()}, kRed, kFillSolid)});
  const std::array<QPoint, 4> quarters{QPoint(70, 30), QPoint(30, 30), QPoint(30, 70), QPoint(70, 70)};
  for (std::size_t i = 0; i < quarters.size(); ++i) {
    const QColor expected = filled[static_cast<qsizetype>(i)] == '1' ? QColor(255, 0, 0) : QColor(Qt::white);
    QCOMPARE(image.pixelColor(quarters[i]), expected);
  }
}

void QtDrawSurfaceTest::textsAreUnclippedOnWhite() {
  // A left-aligned text in a rectangle of no width at x = 20: it runs on to the right,
  // black on a white background, over the grey canvas.
  QImage image = Canvas(200, 60, kGrey);
  Draw(image, {Text({20, -10, 20, -50}, "Rent and tax", kFontNormal, kBlack)});
  const QRect right(21, 0, 179, 60);
  QVERIFY(Count(image, right, Qt::white) > 100);
  int dark = 0;
  for (int y = 0; y < 60; ++y) {
    for (int x = 21; x < 200; ++x) dark += image.pixelColor(x, y).value() < 60 ? 1 : 0;
  }
  QVERIFY(dark > 20);
  QCOMPARE(Count(image, QRect(0, 0, 20, 60), kGrey), 20 * 60);  // nothing left of it
}

void QtDrawSurfaceTest::theThirdFontIsItalic() {
  // The cells' two-font table: the italic role is the normal font slanted, so it
  // differs from both the normal and the bold text.
  auto render = [](int role) {
    QImage image = Canvas(200, 40);
    QPainter painter(&image);
    app::UnitMapping mapping;
    mapping.dpiX = mapping.dpiY = 2540.0;
    QFont normal(QStringLiteral("Arial"));
    normal.setPixelSize(20);
    QFont bold = normal;
    bold.setBold(true);
    const std::array<QFont, 2> fonts{normal, bold};
    app::QtDrawSurface surface(painter, mapping, fonts);
    DrawObject(Text({0, 0, 200, -40}, "Illinois", role, kBlack), surface, 0, 0);
    painter.end();
    return image;
  };
  const QImage normal = render(kFontNormal);
  const QImage bold = render(kFontBold);
  const QImage italic = render(kFontItalic);
  QVERIFY(italic != normal);
  QVERIFY(italic != bold);
  QVERIFY(render(kFontNormal) == normal);  // the same text draws the same
}

void QtDrawSurfaceTest::picturesAreResizedByTheCore() {
  // Red then blue (one row, blue-green-red) into 40 × 20 pixels: enlarged by linear
  // interpolation with the end pixels kept, pixel 13 lies a third of the way from
  // red to blue: (170, 0, 85). Qt's smoothing would place it nearer red.
  const std::array<uint8_t, 6> redBlue{0, 0, 255, 255, 0, 0};
  CGrObj picture;
  picture.type = GrObjType::Image;
  picture.rect = {0, 0, 40, -20};
  picture.imagePixels = redBlue.data();
  picture.imageWidth = 2;
  picture.imageHeight = 1;
  QImage image = Canvas(40, 20);
  Draw(image, {picture});
  QCOMPARE(image.pixelColor(0, 0), QColor(255, 0, 0));
  QCOMPARE(image.pixelColor(39, 19), QColor(0, 0, 255));
  QCOMPARE(image.pixelColor(13, 10), QColor(170, 0, 85));
}

QTEST_MAIN(QtDrawSurfaceTest)
#include "qt_draw_surface_test.moc"
