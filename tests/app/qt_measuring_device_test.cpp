// The window's measuring device. Expected figures come from the font file and from
// hand conversion, not from Qt's metrics: in Liberation Sans (2048 font units to
// the em; read from its hmtx and hhea tables) "M" advances 1706 units in every
// style, "x" 1024 in the regular and 1139 in the bold, and a line is ascent 1854
// plus descent 434 = 2288 units. At a pixel size of 2048 a font unit is a pixel, so
// those are pixel figures; a pixel is 2540 / dpi page units. The fonts are unhinted
// so that advances are the font's own widths, whatever the machine's font settings.

#include <QFont>
#include <QImage>
#include <QTest>

#include <algorithm>
#include <array>
#include <cmath>
#include <string>

#include "app/qt_measuring_device.h"

using namespace vrx;

namespace {

constexpr double kEm = 2048;  // font units to the em: a unit is a pixel at this size
constexpr double kLine = 1854 + 434;

std::array<QFont, 2> Fonts(double pointSize = 0, int pixelSize = 0) {
  QFont normal(QStringLiteral("Liberation Sans"));
  if (pixelSize > 0) normal.setPixelSize(pixelSize);
  if (pointSize > 0) normal.setPointSizeF(pointSize);
  normal.setHintingPreference(QFont::PreferNoHinting);
  QFont bold = normal;
  bold.setBold(true);
  return {normal, bold};
}

double UnitsPerPixel(int dpi) { return 2540.0 / dpi; }

}  // namespace

class QtMeasuringDeviceTest : public QObject {
  Q_OBJECT

 private slots:
  void textsMeasureAsTheFontDesignsThem_data();
  void textsMeasureAsTheFontDesignsThem();
  void advancesAdd();
  void pageWidthsDoNotDependOnTheResolution_data();
  void pageWidthsDoNotDependOnTheResolution();
  void theResolutionIsThePaintDevicesLogicalOne();
  void devicePointsRoundHalfAwayFromZero_data();
  void devicePointsRoundHalfAwayFromZero();
};

void QtMeasuringDeviceTest::textsMeasureAsTheFontDesignsThem_data() {
  QTest::addColumn<int>("dpi");
  QTest::addColumn<QString>("text");
  QTest::addColumn<int>("role");
  QTest::addColumn<double>("pixels");  // the advance in font units, from the font file
  QTest::newRow("M, a pixel a unit") << 2540 << "M" << 0 << 1706.0;
  QTest::newRow("M at 96 dpi") << 96 << "M" << 0 << 1706.0;
  QTest::newRow("M at 300 dpi") << 300 << "M" << 0 << 1706.0;
  QTest::newRow("normal xxx") << 2540 << "xxx" << 0 << 3 * 1024.0;
  QTest::newRow("bold xxx is wider") << 2540 << "xxx" << 1 << 3 * 1139.0;
  QTest::newRow("role 3 is normal") << 2540 << "xxx" << 3 << 3 * 1024.0;
  QTest::newRow("role -1 is normal") << 2540 << "xxx" << -1 << 3 * 1024.0;
  QTest::newRow("empty normal") << 96 << "" << 0 << 0.0;
  QTest::newRow("empty bold") << 2540 << "" << 1 << 0.0;
}

void QtMeasuringDeviceTest::textsMeasureAsTheFontDesignsThem() {
  QFETCH(int, dpi);
  QFETCH(QString, text);
  QFETCH(int, role);
  QFETCH(double, pixels);
  const app::QtMeasuringDevice device(dpi, Fonts(0, static_cast<int>(kEm)));
  QCOMPARE(device.Dpi(), dpi);
  const TextExtent extent = device.MeasureText(text.toStdString(), role);
  // Whole pixels at this size; 0.01 unit allows for nothing but the division.
  QVERIFY2(std::abs(extent.width - pixels * UnitsPerPixel(dpi)) < 0.01, qPrintable(QString::number(extent.width)));
  // Every text, the empty one too, is a line high, ascent and descent, as the other
  // devices measure a line.
  QVERIFY2(std::abs(extent.height - kLine * UnitsPerPixel(dpi)) < 0.01, qPrintable(QString::number(extent.height)));
}

void QtMeasuringDeviceTest::advancesAdd() {
  // At an everyday size an advance is a fraction of a pixel; "MM" is no kerning
  // pair, so four M advance exactly four times one.
  const app::QtMeasuringDevice device(96, Fonts(0, 20));
  const double one = device.MeasureText("M", 0).width;
  QVERIFY(one > 0);
  QCOMPARE(device.MeasureText("MMMM", 0).width, 4 * one);
  // 1706 / 2048 of 20 pixels, a pixel being 2540 / 96 units: 440.8 units, to the
  // 1/64 pixel (0.4 unit) the font engine keeps.
  QVERIFY2(std::abs(one - 1706.0 / kEm * 20 * UnitsPerPixel(96)) < 0.5, qPrintable(QString::number(one)));
}

void QtMeasuringDeviceTest::pageWidthsDoNotDependOnTheResolution_data() {
  QTest::addColumn<QString>("text");
  QTest::addColumn<int>("role");
  QTest::addColumn<int>("dpi");
  QTest::newRow("normal 96/192") << "Taxman 1,250,000" << 0 << 96;
  QTest::newRow("bold 96/192") << "Taxman 1,250,000" << 1 << 96;
  QTest::newRow("italic 72/144") << "Tenant" << 2 << 72;
  QTest::newRow("normal 150/300") << "You" << 0 << 150;
}

void QtMeasuringDeviceTest::pageWidthsDoNotDependOnTheResolution() {
  // A font sized in points is twice as many pixels at twice the resolution, and a
  // pixel half as many page units: the page size stays. The font engine keeps each
  // advance to 1/64 pixel, so each character may be off by half of that at either
  // resolution: 1.5 × 2540 / (128 × dpi) units a character, or a unit if more.
  QFETCH(QString, text);
  QFETCH(int, role);
  QFETCH(int, dpi);
  const std::array<QFont, 2> fonts = Fonts(12);
  const TextExtent low = app::QtMeasuringDevice(dpi, fonts).MeasureText(text.toStdString(), role);
  const TextExtent high = app::QtMeasuringDevice(2 * dpi, fonts).MeasureText(text.toStdString(), role);
  QVERIFY(low.width > 0);
  const double slack = std::max(1.0, static_cast<double>(text.size()) * 1.5 * 2540 / (128.0 * dpi));
  QVERIFY2(std::abs(low.width - high.width) <= slack, qPrintable(QStringLiteral("%1 %2").arg(low.width).arg(high.width)));
  QVERIFY2(std::abs(low.height - high.height) <= 1,
           qPrintable(QStringLiteral("%1 %2").arg(low.height).arg(high.height)));
  // And 12 points are 12 × 2540 / 72 = 423.3 units to the em at either resolution:
  // "M" is 1706 / 2048 of that, 352.6 units.
  for (const int d : {dpi, 2 * dpi}) {
    const double m = app::QtMeasuringDevice(d, fonts).MeasureText("M", 0).width;
    QVERIFY2(std::abs(m - 1706.0 / kEm * 12 * 2540 / 72) < 1, qPrintable(QString::number(m)));
  }
}

void QtMeasuringDeviceTest::theResolutionIsThePaintDevicesLogicalOne() {
  // 7559 dots a metre are 7559 × 0.0254 = 192.0 dots an inch.
  QImage image(10, 10, QImage::Format_RGB32);
  image.setDotsPerMeterX(7559);
  image.setDotsPerMeterY(7559);
  QCOMPARE(app::QtMeasuringDevice::DpiOf(image), 192);
  const app::QtMeasuringDevice device(app::QtMeasuringDevice::DpiOf(image), Fonts(0, static_cast<int>(kEm)));
  // 1706 pixels at 192 dpi.
  QVERIFY(std::abs(device.MeasureText("M", 0).width - 1706.0 * 2540 / 192) < 0.01);
  // 2540 units, an inch, are 192 pixels.
  QCOMPARE(device.PageLengthToDevice(2540), 192.0);
  // A resolution the device cannot have is taken as the usual 96.
  QCOMPARE(app::QtMeasuringDevice(0, Fonts(12)).Dpi(), 96);
}

void QtMeasuringDeviceTest::devicePointsRoundHalfAwayFromZero_data() {
  QTest::addColumn<int>("dpi");
  QTest::addColumn<double>("x");
  QTest::addColumn<double>("y");
  QTest::addColumn<int>("pageX");
  QTest::addColumn<int>("pageY");
  // At 5080 dpi a pixel is half a unit: 1 px is 0.5, 3 px 1.5; the window's y points
  // down and the page's up, so device y is page -y.
  QTest::newRow("halves, right and down") << 5080 << 1.0 << 3.0 << 1 << -2;
  QTest::newRow("halves, left and up") << 5080 << -1.0 << -3.0 << -1 << 2;
  // At 96 dpi, 96 px are an inch, 2540 units; 1 px is 26.46 units.
  QTest::newRow("an inch and half an inch") << 96 << 96.0 << 48.0 << 2540 << -1270;
  QTest::newRow("one pixel") << 96 << 1.0 << -1.0 << 26 << 26;
}

void QtMeasuringDeviceTest::devicePointsRoundHalfAwayFromZero() {
  QFETCH(int, dpi);
  QFETCH(double, x);
  QFETCH(double, y);
  QFETCH(int, pageX);
  QFETCH(int, pageY);
  const app::QtMeasuringDevice device(dpi, Fonts(12));
  const PagePoint p = device.DeviceToPage(x, y);
  QCOMPARE(p.x, pageX);
  QCOMPARE(p.y, pageY);
}

QTEST_MAIN(QtMeasuringDeviceTest)
#include "qt_measuring_device_test.moc"
