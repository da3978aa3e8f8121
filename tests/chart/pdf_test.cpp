// Graphic objects written as a PDF through libharu and checked the way a reader sees
// them: pages rendered by pdftoppm and sampled, fonts listed by pdffonts, images by
// pdfimages. Expected colours and positions are worked out by hand from the drawing
// rules (slice angles, the light tint of a hatch on paper: every component at least
// 0.75, i.e. 191 of 255) and the chart issue's pie; text widths come from Helvetica's
// published metrics, which the embedded Liberation Sans shares ("H" 722, "i" 222,
// bold "i" 278, "Ü" 722, "€" 556 thousandths).

#include "chart/pdf_surface.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "chart/toolkit.h"
#include "sheet/cells.h"

namespace vrx {
namespace {

namespace fs = std::filesystem;

// A fresh folder of its own for each test, removed with everything in it.
class TempFolder {
 public:
  TempFolder() {
    std::string pattern = ::testing::TempDir() + "vrx-pdf-XXXXXX";
    if (mkdtemp(pattern.data()) != nullptr) path_ = pattern;
  }
  ~TempFolder() {
    std::error_code ignored;
    if (!path_.empty()) fs::remove_all(path_, ignored);
  }
  const std::string& path() const { return path_; }
  std::string file(const std::string& name) const { return path_ + "/" + name; }
  std::set<std::string> names() const {
    std::set<std::string> names;
    for (const auto& entry : fs::directory_iterator(path_)) names.insert(entry.path().filename().string());
    return names;
  }

 private:
  std::string path_;
};

// The folder's paths come from mkdtemp and the names from the tests, but they are
// quoted all the same.
std::string Quoted(const std::string& path) {
  std::string quoted = "'";
  for (const char c : path) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return quoted + "'";
}

// A tool's standard output; empty when it cannot be run or fails.
std::string OutputOf(const std::string& command) {
  std::string output;
  FILE* pipe = popen(command.c_str(), "r");
  if (pipe == nullptr) return output;
  char buffer[4096];
  for (std::size_t n; (n = fread(buffer, 1, sizeof buffer, pipe)) > 0;) output.append(buffer, n);
  return pclose(pipe) == 0 ? output : std::string();
}

// A rendered page: binary PPM (P6, maximum 255) as pdftoppm writes it.
struct Page {
  int width = 0;
  int height = 0;
  std::vector<uint8_t> rgb;
  Rgb at(int x, int y) const {
    const std::size_t i = 3 * (static_cast<std::size_t>(y) * width + x);
    return {rgb[i], rgb[i + 1], rgb[i + 2]};
  }
};

bool ReadPpm(const std::string& path, Page& page) {
  std::ifstream in(path, std::ios::binary);
  std::string magic;
  int maxValue = 0;
  in >> magic >> page.width >> page.height >> maxValue;
  if (!in || magic != "P6" || maxValue != 255 || page.width <= 0 || page.height <= 0) return false;
  in.get();  // the one white-space character before the pixels
  page.rgb.resize(3 * static_cast<std::size_t>(page.width) * page.height);
  return static_cast<bool>(
      in.read(reinterpret_cast<char*>(page.rgb.data()), static_cast<std::streamsize>(page.rgb.size())));
}

constexpr int kRenderDpi = 144;

bool Render(const TempFolder& folder, const std::string& pdf, Page& page) {
  const std::string stem = folder.file("page");
  const std::string command =
      "pdftoppm -r " + std::to_string(kRenderDpi) + " -singlefile " + Quoted(pdf) + " " + Quoted(stem);
  return std::system(command.c_str()) == 0 && ReadPpm(stem + ".ppm", page);
}

// The page's margins: an inch each, so nothing lies on the paper's edge.
PdfPageSetup InchMargins() {
  PdfPageSetup setup;
  setup.leftMargin = 72;
  setup.topMargin = 72;
  return setup;
}

// The rendered pixel under a point given in page units from the margins' corner
// (x right, y down): points are page units × 72 / 2540, pixels points × dpi / 72.
struct Pixel {
  int x;
  int y;
};
Pixel PixelAt(double x, double y) {
  return {static_cast<int>(std::floor((72 + x * kPointsPerPageUnit) * kRenderDpi / 72.0)),
          static_cast<int>(std::floor((72 + y * kPointsPerPageUnit) * kRenderDpi / 72.0))};
}

void ExpectColour(const Page& page, Pixel p, Rgb expected, const std::string& where) {
  ASSERT_TRUE(p.x >= 0 && p.y >= 0 && p.x < page.width && p.y < page.height) << where;
  const Rgb got = page.at(p.x, p.y);
  EXPECT_NEAR(got.r, expected.r, 2) << where;
  EXPECT_NEAR(got.g, expected.g, 2) << where;
  EXPECT_NEAR(got.b, expected.b, 2) << where;
}

// The light tints of the hatched slices on paper.
constexpr Rgb kGreenTint{191, 255, 191};
constexpr Rgb kBlueTint{191, 191, 255};

class PdfPie : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_FALSE(folder.path().empty());
    PdfFailure failure;
    device = PdfMeasuringDevice::Create(PdfFontsFor(list), failure, kDpi);
    ASSERT_NE(device, nullptr) << failure.Message();
    // The chart's rectangle: 3000 × 2000 pixels at 600 dpi, 12.7 × 8.47 cm, so that
    // the slices stand clear of their 10-point labels. Centre (1500, 1000), R = 800.
    BeginChart(frame, 0, 0, 3000, 2000);
  }

  // A device point of the chart in page units (2540 / 600 to the pixel).
  static Pixel DevicePixel(double x, double y) {
    const double unitsPerPixel = 2540.0 / kDpi;
    return PixelAt(x * unitsPerPixel, y * unitsPerPixel);
  }
  // The point at `degrees` (counter-clockwise, device y down) and `distance` pixels
  // from the device point (cx, cy).
  static Pixel Along(double cx, double cy, double degrees, double distance) {
    const double a = degrees * 3.14159265358979 / 180.0;
    return DevicePixel(cx + distance * std::cos(a), cy - distance * std::sin(a));
  }

  bool WriteAndRender(Page& page) {
    std::string error;
    const std::string pdf = folder.file("pie.pdf");
    const bool written = WriteObjectsPdfFile(list, InchMargins(), pdf, error);
    EXPECT_TRUE(written) << error;
    EXPECT_EQ(error, "");
    return written && Render(folder, pdf, page);
  }

  static constexpr int kDpi = 600;
  static constexpr double kR = 800;
  TempFolder folder;
  CGrObjList list;
  ChartFrame frame;
  std::unique_ptr<PdfMeasuringDevice> device;
};

TEST_F(PdfPie, IssuesPieShowsItsSlicesInTheirColours) {
  DrawPie(list, frame, *device, {50, 25, 25}, {"You", "Tenant", "Taxman"}, "T");
  Page page;
  ASSERT_TRUE(WriteAndRender(page));
  // 0.35 R along each slice's middle angle. The first slice (0 .. 180 degrees) is
  // moved out by 0.1 R at 90 degrees, to (1500, 920); the others are 180 .. 270 and
  // 270 .. 360 about (1500, 1000).
  ExpectColour(page, Along(1500, 920, 90, 0.35 * kR), kRed, "red slice");
  ExpectColour(page, Along(1500, 1000, 225, 0.35 * kR), kGreenTint, "green slice");
  ExpectColour(page, Along(1500, 1000, 315, 0.35 * kR), kBlueTint, "blue slice");
  // Outside the circle, between the slices' labels, the paper stays white.
  ExpectColour(page, Along(1500, 1000, 0, 1.2 * kR), kWhite, "outside");
  // The gap the moved-out slice leaves above the blue slice's upper edge at 0
  // degrees: the red slice's lower edge is 80 pixels higher.
  ExpectColour(page, DevicePixel(1500 + 0.5 * kR, 1000 - 40), kWhite, "gap beside the moved-out slice");
}

TEST_F(PdfPie, SingleFigureIsAWholeCircleWithoutARadius) {
  DrawPie(list, frame, *device, {0, 5, 0}, {"You", "Tenant", "Taxman"}, "T");
  Page page;
  ASSERT_TRUE(WriteAndRender(page));
  // One green circle about (1500, 1000), not moved. Its label stands at 180
  // degrees; a radius drawn there in the green pen would show at 0.2 R on the
  // two pixel rows the centre line (y = 1000) borders.
  for (const double degrees : {0.0, 90.0, 270.0}) {
    ExpectColour(page, Along(1500, 1000, degrees, 0.35 * kR), kGreenTint, "at " + std::to_string(degrees));
  }
  const Pixel onRadius = DevicePixel(1500 - 0.2 * kR, 1000);
  ExpectColour(page, onRadius, kGreenTint, "below the centre line");
  ExpectColour(page, {onRadius.x, onRadius.y - 1}, kGreenTint, "above the centre line");
}

TEST(PdfShapes, RectanglesAreFilledTintedOrLeftHollow) {
  TempFolder folder;
  ASSERT_FALSE(folder.path().empty());
  // Three 2 × 2 cm rectangles side by side, 1 cm apart, on the page (y up).
  CGrObjList list;
  const Rgb colour{100, 200, 250};
  list.AddRect({0, 0, 2000, -2000}, colour, kFillSolid);
  list.AddRect({3000, 0, 5000, -2000}, colour, 3);
  list.AddRect({6000, 0, 8000, -2000}, colour, kFillHollow);
  std::string error;
  const std::string pdf = folder.file("shapes.pdf");
  ASSERT_TRUE(WriteObjectsPdfFile(list, InchMargins(), pdf, error)) << error;
  Page page;
  ASSERT_TRUE(Render(folder, pdf, page));
  ExpectColour(page, PixelAt(1000, 1000), colour, "solid");
  // Only the components below 191 are raised: (100, 200, 250) → (191, 200, 250).
  ExpectColour(page, PixelAt(4000, 1000), Rgb{191, 200, 250}, "hatched");
  ExpectColour(page, PixelAt(7000, 1000), kWhite, "hollow inside");
  // The hollow rectangle's black outline, half a point wide, on its left edge.
  const Pixel edge = PixelAt(6000, 1000);
  const Rgb outline = page.at(edge.x, edge.y);
  const Rgb beside = page.at(edge.x - 1, edge.y);
  EXPECT_TRUE(outline.r < 128 || beside.r < 128) << "no outline at the hollow rectangle's edge";
}

TEST(PdfShapes, PieJustShortOfATurnIsNotRefused) {
  // 80 and 80 - 359.999999 degrees are 360 apart in libharu's single-precision
  // angles, and libharu refuses an arc of a whole turn: the slice is drawn whole.
  PdfDocument doc;
  const PdfFonts fonts = PdfFonts::Load(doc, PdfFontChoice{});
  HPDF_Page page = AddA4Page(doc, fonts);
  ASSERT_NE(page, nullptr) << doc.failure().Message();
  PdfSurface surface(doc, page, fonts, InchMargins());
  surface.drawPie({0, 0, 2000, 2000}, 10, 359.999999, Pen{}, Brush{Brush::Kind::Solid, kRed, {}});
  EXPECT_TRUE(doc.ok()) << doc.failure().Message();
}

TEST(PdfCells, CellsPaintTheirBackgroundAndCutTheirText) {
  TempFolder folder;
  ASSERT_FALSE(folder.path().empty());
  PdfDocument doc;
  const PdfFonts fonts = PdfFonts::Load(doc, PdfFontChoice{});
  HPDF_Page page = AddA4Page(doc, fonts);
  ASSERT_NE(page, nullptr) << doc.failure().Message();
  PdfSurface surface(doc, page, fonts, InchMargins());
  // Two cells (surface units, y down), 6 mm high: a yellow one with a figure on
  // its right, and a narrow one whose long label is cut at its right edge.
  CCell figure;
  figure.hidden = false;
  figure.text = "1,234";
  figure.textRect = {0, 0, 4000, 600};
  figure.textAlign = TextAlign::Right;
  figure.background = Rgb{255, 255, 0};
  DrawCell(figure, surface, 0, 0);
  CCell label;
  label.hidden = false;
  label.text = "A label far too long for its cell";
  label.textRect = {0, 1000, 1500, 1600};
  DrawCell(label, surface, 0, 0);
  std::vector<uint8_t> bytes;
  ASSERT_TRUE(SavePdf(doc, bytes)) << doc.failure().Message();
  const std::string pdf = folder.file("cells.pdf");
  std::ofstream(pdf, std::ios::binary)
      .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  Page rendered;
  ASSERT_TRUE(Render(folder, pdf, rendered));

  // The darkest red component in a band of page units (x from, x to, y from, y to).
  const auto darkest = [&](double x0, double x1, double y0, double y1) {
    const Pixel a = PixelAt(x0, y0);
    const Pixel b = PixelAt(x1, y1);
    int least = 255;
    for (int y = a.y; y < b.y; ++y) {
      for (int x = a.x; x < b.x; ++x) least = std::min<int>(least, rendered.at(x, y).r);
    }
    return least;
  };
  ExpectColour(rendered, PixelAt(500, 300), Rgb{255, 255, 0}, "the figure cell's background");
  // "1,234" is about 9 mm wide at 10 points: black in the cell's right half only.
  EXPECT_LT(darkest(2500, 4000, 0, 600), 100);
  EXPECT_EQ(darkest(0, 1500, 0, 600), 255);
  // The label shows inside its cell and nothing of it beyond.
  EXPECT_LT(darkest(0, 1500, 1000, 1600), 100);
  EXPECT_EQ(darkest(1560, 6000, 1000, 1600), 255);
}

TEST(PdfFonts, EachRoleIsWrittenInItsOwnEmbeddedFont) {
  struct Case {
    const char* face;
    int role;
    const char* font;  // the font file's own name, as pdffonts lists it
  };
  const Case cases[] = {{"Arial", kFontNormal, "LiberationSans"},
                        {"Arial", kFontBold, "LiberationSans-Bold"},
                        {"Arial", kFontItalic, "LiberationSans-Italic"},
                        {"Times New Roman", kFontBold, "LiberationSerif-Bold"},
                        {"Times New Roman", kFontItalic, "LiberationSerif-Italic"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.face) + " role " + std::to_string(c.role));
    TempFolder folder;
    ASSERT_FALSE(folder.path().empty());
    CGrObjList list;
    list.fonts[kFontNormal] = FontDescription{c.face, -353, 400, false};
    list.AddTextInFont({0, 0, 2000, -500}, "Title", c.role, list.fonts[kFontNormal], kTextCentre, kBlack);
    std::string error;
    const std::string pdf = folder.file("font.pdf");
    ASSERT_TRUE(WriteObjectsPdfFile(list, InchMargins(), pdf, error)) << error;
    // pdffonts: a header of two lines, then one line per font: its name, its type,
    // its encoding, and whether it is embedded, a subset, and has a Unicode map.
    std::istringstream lines(OutputOf("pdffonts " + Quoted(pdf)));
    std::map<std::string, std::string> embedded;
    for (std::string line; std::getline(lines, line);) {
      std::istringstream words(line);
      std::string name, type, encoding, emb;
      words >> name >> type >> encoding >> emb;
      // A subset's name starts with a tag ("HPDFAA+"); libharu names a bold or italic
      // face after its style too ("...-Bold,Bold").
      name = name.substr(name.find('+') + 1);
      embedded[name.substr(0, name.find(','))] = emb;
    }
    ASSERT_TRUE(embedded.count(c.font)) << "fonts listed: " << OutputOf("pdffonts " + Quoted(pdf));
    EXPECT_EQ(embedded[c.font], "yes");
  }
}

TEST(PdfFonts, MissingFontFileFailsThePdfNamingIt) {
  CGrObjList list;
  list.AddText({0, 0, 2000, -500}, "Title", kFontNormal, kTextLeft, kBlack);
  PdfDocument doc;
  PdfFonts::Load(doc, PdfFontsFor(list, "/nonexistent/fonts"));
  EXPECT_FALSE(doc.ok());
  EXPECT_NE(doc.failure().Message().find("/nonexistent/fonts/LiberationSans-Regular.ttf"), std::string::npos)
      << doc.failure().Message();
}

TEST(PdfMeasuring, TextsMeasureInTheFontsOfThePdf) {
  PdfFailure failure;
  const auto device = PdfMeasuringDevice::Create(PdfFontChoice{}, failure);
  ASSERT_NE(device, nullptr) << failure.Message();
  EXPECT_EQ(device->Dpi(), 600);
  // 10-point Liberation Sans, whose advance widths are Helvetica's published ones
  // ("H" 722, "i" 222, bold "i" 278, "Ü" 722, "€" 556): a thousandth of the size per
  // metric unit, 2540 / 72 page units to the point.
  constexpr double kUnits = 10.0 / 1000.0 * 2540.0 / 72.0;
  // A line runs from the descent to the ascent: the font files' hhea table gives
  // 1854 and -434 in 2048ths of the size, kept in whole thousandths as 905 and -211.
  constexpr double kLine = 905 + 211;
  struct Case {
    const char* text;
    int role;
    double width;   // metric units
    double height;  // metric units
  };
  const Case cases[] = {{"Hi", kFontNormal, 722 + 222, kLine},
                        {"Hi", kFontBold, 722 + 278, kLine},
                        {"Hi", 7, 722 + 222, kLine},                              // an unknown role measures as normal
                        {"\xC3\x9C\xE2\x82\xAC", kFontNormal, 722 + 556, kLine},  // "Ü€", one byte each in CP1252
                        {"", kFontNormal, 0, kLine}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.text) + " role " + std::to_string(c.role));
    const TextExtent extent = device->MeasureText(c.text, c.role);
    // Within one metric unit: the files' widths are in 2048ths, rounded to thousandths.
    EXPECT_NEAR(extent.width, c.width * kUnits, 1.01 * kUnits);
    EXPECT_NEAR(extent.height, c.height * kUnits, 0.01);
  }
}

// A picture of 40 × 30 pixels, bottom row first, blue-green-red.
std::vector<uint8_t> Gradient() {
  std::vector<uint8_t> pixels;
  for (int y = 0; y < 30; ++y) {
    for (int x = 0; x < 40; ++x) {
      pixels.push_back(static_cast<uint8_t>(6 * x));
      pixels.push_back(static_cast<uint8_t>(8 * y));
      pixels.push_back(200);
    }
  }
  return pixels;
}

TEST(PdfImages, PictureIsAJpegMadeInMemory) {
  TempFolder folder;
  ASSERT_FALSE(folder.path().empty());
  const std::vector<uint8_t> pixels = Gradient();
  CGrObjList list;
  const int slot = list.RegisterImage(pixels.data(), 40, 30);
  // One inch by three quarters: the picture's own shape, kept at 200 dpi as
  // 200 × 150 pixels.
  list.AddImage({0, 0, 2540, -1905}, pixels.data(), 40, 30, kTextCentre, slot);
  // Any temporary file a writer made without a folder of its own would land here.
  const char* oldTmp = getenv("TMPDIR");
  const std::string savedTmp = oldTmp != nullptr ? oldTmp : "";
  setenv("TMPDIR", folder.path().c_str(), 1);
  std::string error;
  const std::string pdf = folder.file("picture.pdf");
  const bool written = WriteObjectsPdfFile(list, InchMargins(), pdf, error);
  if (oldTmp != nullptr) {
    setenv("TMPDIR", savedTmp.c_str(), 1);
  } else {
    unsetenv("TMPDIR");
  }
  ASSERT_TRUE(written) << error;
  EXPECT_EQ(folder.names(), std::set<std::string>{"picture.pdf"});

  // pdfimages -list: two header lines, then "page num type width height color comp
  // bpc enc ...".
  std::istringstream lines(OutputOf("pdfimages -list " + Quoted(pdf)));
  std::vector<std::string> images;
  for (std::string line; std::getline(lines, line);) images.push_back(line);
  ASSERT_EQ(images.size(), 3u) << ::testing::PrintToString(images);
  std::istringstream words(images[2]);
  std::string pageNo, num, type, width, height, colour, comp, bpc, enc;
  words >> pageNo >> num >> type >> width >> height >> colour >> comp >> bpc >> enc;
  EXPECT_EQ(type, "image");
  EXPECT_EQ(width, "200");
  EXPECT_EQ(height, "150");
  EXPECT_EQ(colour, "rgb");
  EXPECT_EQ(enc, "jpeg");
}

TEST(PdfErrors, LibharuErrorIsAFailureAndLeavesNoFile) {
  TempFolder folder;
  ASSERT_FALSE(folder.path().empty());
  // A 700-point normal font: libharu takes sizes up to 600 points and refuses it
  // with HPDF_PAGE_INVALID_FONT_SIZE (0x1050).
  CGrObjList list;
  list.fonts[kFontNormal] = FontDescription{"Arial", 700 * 2540 / 72, 400, false};
  list.AddText({0, 0, 2000, -500}, "Title", kFontNormal, kTextLeft, kBlack);
  std::string error;
  const std::string pdf = folder.file("refused.pdf");
  EXPECT_FALSE(WriteObjectsPdfFile(list, InchMargins(), pdf, error));
  EXPECT_EQ(error.rfind("ERROR: error_no=1050, detail_no=", 0), 0u) << error;
  EXPECT_TRUE(folder.names().empty());

  std::vector<uint8_t> bytes{1, 2, 3};
  EXPECT_FALSE(WriteObjectsPdf(list, InchMargins(), bytes, error));
  EXPECT_TRUE(bytes.empty());
}

// A list with a text on each page: 100 pages are written whole, each with its own
// text; one page break more is "Pages exceeded" and no file.
TEST(PdfPages, EachPageBreakStartsAPageUpToOneHundred) {
  const auto listOfPages = [](int pages) {
    CGrObjList list;
    for (int p = 1; p <= pages; ++p) {
      if (p > 1) list.AddPageBreak();
      list.AddText({0, 0, 4000, -500}, "Page text " + std::to_string(p), kFontNormal, kTextLeft, kBlack);
    }
    return list;
  };
  TempFolder folder;
  ASSERT_FALSE(folder.path().empty());
  std::string error;
  const std::string pdf = folder.file("pages.pdf");
  ASSERT_TRUE(WriteObjectsPdfFile(listOfPages(100), InchMargins(), pdf, error)) << error;
  const std::string info = OutputOf("pdfinfo " + Quoted(pdf));
  EXPECT_TRUE(std::regex_search(info, std::regex("Pages: +100\n"))) << info;
  EXPECT_NE(OutputOf("pdftotext -f 37 -l 37 " + Quoted(pdf) + " -").find("Page text 37"), std::string::npos);

  const std::string over = folder.file("over.pdf");
  EXPECT_FALSE(WriteObjectsPdfFile(listOfPages(101), InchMargins(), over, error));
  EXPECT_EQ(error, "Pages exceeded");
  EXPECT_EQ(folder.names(), std::set<std::string>{"pages.pdf"});
}

TEST(PdfErrors, DocumentRecordsTheFirstErrorOnly) {
  PdfDocument doc;
  ASSERT_TRUE(doc.ok());
  HPDF_Page page = HPDF_AddPage(doc.get());
  ASSERT_NE(page, nullptr);
  // A negative line width: libharu reports HPDF_PAGE_OUT_OF_RANGE (0x1056) through
  // the handler and returns it.
  EXPECT_FALSE(doc.check(HPDF_Page_SetLineWidth(page, -1)));
  EXPECT_FALSE(doc.ok());
  EXPECT_EQ(doc.failure().code, static_cast<HPDF_STATUS>(0x1056));
  // A later error (a font size over 600 points) does not replace the cause.
  EXPECT_FALSE(doc.check(HPDF_Page_SetFontAndSize(page, HPDF_GetFont(doc.get(), "Helvetica", "CP1252"), 700)));
  EXPECT_EQ(doc.failure().Message(), "ERROR: error_no=1056, detail_no=0");
}

}  // namespace
}  // namespace vrx
