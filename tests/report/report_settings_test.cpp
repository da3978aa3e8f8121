// The report settings as their dialogs take them: the disclaimer's and the logo's
// conversions, the page setup's texts in the analysis with their undo step, and the
// loading of a picture into a preview. Expected figures are the issue's or follow by
// hand from the conversions (each case says which).

#include "report/report_settings.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <new>
#include <string>
#include <vector>

#include <jpeglib.h>

#include "document/picture.h"

// The largest single allocation made through operator new since the last reset: a
// picture whose pixels were allocated shows here, whatever the decoder did after.
// The replacements pair malloc with free, which the compiler cannot see through.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
static std::atomic<std::size_t> gLargestAllocation{0};

void* operator new(std::size_t size) {
  std::size_t seen = gLargestAllocation.load(std::memory_order_relaxed);
  while (size > seen && !gLargestAllocation.compare_exchange_weak(seen, size, std::memory_order_relaxed)) {
  }
  if (void* p = std::malloc(size == 0 ? 1 : size)) return p;
  throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }

namespace vrx {
namespace {

// ---- Disclaimer -----------------------------------------------------------------------

struct DisclaimerCase {
  const char* name;
  Percent left;
  Percent right;
  int storedLeft;
  int storedRight;
};
const DisclaimerCase kDisclaimerCases[] = {
    // The issue's figures: right 5 % is raised to 10 %, floor(625 × 10 / 100) = 62.
    {"RightBelowTenIsTen", 0, 5, 0, 62},
    // Left 95 % is lowered to 90 %: floor(90 × 625 / 100) = floor(562.5) = 562.
    {"LeftAboveNinetyIsNinety", 95, 100, 562, 625},
    // Left 50 % → 312; right 40 % → 250, below the left margin, so 312.
    {"RightBelowLeftIsLeft", 50, 40, 312, 312},
    // Both in range: 12.5 % → 78.125 → 78; 80 % → 500.
    {"InRange", 12.5, 80, 78, 500},
    // Out of the width: negative and above 100 % are limited to 0..625.
    {"LimitedToTheWidth", -20, 150, 0, 625},
};

class DisclaimerMargins : public testing::TestWithParam<DisclaimerCase> {};

TEST_P(DisclaimerMargins, StoredAsTheIssueSays) {
  const DisclaimerCase& c = GetParam();
  AppSettings settings;
  DisclaimerEntry entry = CurrentDisclaimer(settings);
  entry.left = c.left;
  entry.right = c.right;
  ApplyDisclaimer(entry, settings);
  EXPECT_EQ(settings.reportLayout.disclaimerLeft, c.storedLeft);
  EXPECT_EQ(settings.reportLayout.disclaimerRight, c.storedRight);
}

INSTANTIATE_TEST_SUITE_P(Cases, DisclaimerMargins, testing::ValuesIn(kDisclaimerCases),
                         [](const auto& caseInfo) { return std::string(caseInfo.param.name); });

TEST(Disclaimer, MarginsLeftAsShownKeepTheirStoredValue) {
  AppSettings settings;
  settings.reportLayout.disclaimerLeft = 13;    // shown as floor(2.08) = 2 %, which would store 12
  settings.reportLayout.disclaimerRight = 601;  // shown as 96 %, which would store 600
  ApplyDisclaimer(CurrentDisclaimer(settings), settings);
  EXPECT_EQ(settings.reportLayout.disclaimerLeft, 13);
  EXPECT_EQ(settings.reportLayout.disclaimerRight, 601);

  // Only the left margin typed, past the right one: 97 % is 90 %, 562, and the right
  // margin left as shown follows it.
  DisclaimerEntry entry = CurrentDisclaimer(settings);
  entry.left = 97;
  settings.reportLayout.disclaimerRight = 300;
  entry.right = CurrentDisclaimer(settings).right;
  ApplyDisclaimer(entry, settings);
  EXPECT_EQ(settings.reportLayout.disclaimerLeft, 562);
  EXPECT_EQ(settings.reportLayout.disclaimerRight, 562);
}

TEST(Disclaimer, MarginsShownAsWholePercentagesWithTwoDecimals) {
  // floor(62 × 100 / 625) = floor(9.92) = 9; floor(562 × 100 / 625) = 89; 625 is 100 %.
  EXPECT_EQ(DisclaimerMarginText(62), "9.00%");
  EXPECT_EQ(DisclaimerMarginText(562), "89.00%");
  EXPECT_EQ(DisclaimerMarginText(625), "100.00%");
  EXPECT_EQ(DisclaimerMarginText(0), "0.00%");
  // What the dialog shows reads back as the percentage it says.
  EXPECT_DOUBLE_EQ(ReadDecimalEntry("89.00%"), 89);
  EXPECT_DOUBLE_EQ(ReadDecimalEntry(" 12.5 % "), 12.5);
  EXPECT_DOUBLE_EQ(ReadDecimalEntry("abc"), 0);
}

TEST(Disclaimer, DefaultAndStandardText) {
  DisclaimerEntry entry;
  entry.organisation = "Acme Realty";
  entry.additionalText = "mine";
  entry.style = 0;
  entry.alignment = 2;
  entry.left = 30;
  entry.right = 60;
  const DisclaimerEntry defaults = DefaultDisclaimer(entry);
  EXPECT_EQ(defaults.organisation, "Acme Realty");
  EXPECT_EQ(defaults.additionalText.substr(0, 40), ", its servants, employees or consultants");
  EXPECT_EQ(defaults.style, 2);
  EXPECT_EQ(defaults.alignment, 0);
  EXPECT_EQ(defaults.left, 0);
  EXPECT_EQ(defaults.right, 100);

  // The five pieces are joined without separators, the missing spaces included.
  const std::string text = DisclaimerStandardText("Acme Realty");
  EXPECT_NE(text.find("input valuesand the assumptions"), std::string::npos);
  EXPECT_NE(text.find("model.Hence the figures"), std::string::npos);
  EXPECT_TRUE(text.ends_with(" person using the information, in whole or in part, shall have any claim against Acme Realty"))
      << text;
}

// ---- Logo -----------------------------------------------------------------------------

TEST(Logo, CentimetresAndHundredthsOfAnInch) {
  // The issue's figures: 2.54 cm is one inch, 100; 1.27 cm is exactly 50.
  EXPECT_EQ(StoredLogoLength(2.54), 100);
  EXPECT_EQ(StoredLogoLength(1.27), 50);
  // By hand: 1 cm = 39.37 hundredths of an inch, rounded down.
  EXPECT_EQ(StoredLogoLength(1.0), 39);
  EXPECT_EQ(StoredLogoLength(-3), 0);
  EXPECT_EQ(LogoCentimetresText(100), "2.54");
  EXPECT_EQ(LogoCentimetresText(50), "1.27");
  // Whole and half inches survive being shown and taken back; 39 is shown as
  // "0.99" cm, which is 38.98 hundredths: the dialog keeps a value whose field was
  // not edited for that reason.
  for (int stored : {0, 50, 100, 250, 625}) {
    EXPECT_EQ(StoredLogoLength(ReadDecimalEntry(LogoCentimetresText(stored))), stored) << stored;
  }
  EXPECT_EQ(StoredLogoLength(ReadDecimalEntry(LogoCentimetresText(39))), 38);
}

TEST(Logo, OkAndDefaults) {
  LogoEntry entry{5.08, 1.27, 7.9, true};
  const LogoSettings stored = ApplyLogo(entry);
  // 5.08 cm = 2 inches = 200; 1.27 cm = 50; 7.9 lines rounded down to 7.
  EXPECT_EQ(stored, (LogoSettings{200, 50, 7, 1}));
  EXPECT_EQ(CurrentLogo(stored).width, 5.08);
  const LogoEntry defaults = DefaultLogo(entry);
  EXPECT_EQ(defaults, (LogoEntry{2.54, 2.54, 5, true}));
  EXPECT_EQ(ApplyLogo(defaults), (LogoSettings{100, 100, 5, 1}));
}

// ---- Page setup and consultant -------------------------------------------------------

std::unique_ptr<CVRXDoc> NewDoc(MessageSink& sink) {
  auto doc = std::make_unique<CVRXDoc>(DefaultSettingsFor(Country::Australia), sink);
  doc->NewDocument(CalendarDate{2026, 3, 1});
  return doc;
}

TEST(PageSetup, MarginsInHundredthsOfACentimetre) {
  NullMessageSink sink;
  auto doc = NewDoc(sink);
  AppSettings settings;
  PageSetupEntry entry = CurrentPageSetup(settings, doc->model());
  // The defaults of the settings: 254 hundredths of a cm is 2.54 cm.
  EXPECT_EQ(entry, DefaultPageSetup(entry));
  entry.firstPageLeft = 3.175;  // rounds to 318
  entry.firstPageTop = 1.5;
  entry.otherPagesLeft = 2;
  entry.otherPagesTop = 40;  // more than a page: limited to 21 cm
  entry.colourText = true;
  entry.header = 3;
  EXPECT_FALSE(ApplyPageSetup(entry, settings, *doc));
  EXPECT_EQ(settings.reportLayout.firstPageLeft, 318);
  EXPECT_EQ(settings.reportLayout.firstPageTop, 150);
  EXPECT_EQ(settings.reportLayout.otherPagesLeft, 200);
  EXPECT_EQ(settings.reportLayout.otherPagesTop, 2100);
  EXPECT_TRUE(settings.colourText);
  EXPECT_EQ(settings.reportHeader, 3);
  EXPECT_FALSE(doc->isModified());  // the margins are preferences, not the analysis

  const PageSetupEntry defaults = DefaultPageSetup(entry);
  EXPECT_EQ(defaults.firstPageLeft, 2.54);
  EXPECT_EQ(defaults.otherPagesTop, 0);
  EXPECT_EQ(defaults.header, 1);
  EXPECT_TRUE(defaults.colourText);
}

TEST(PageSetup, NewSubHeadingMarksTheAnalysisModifiedAndUndoRestoresIt) {
  NullMessageSink sink;
  auto doc = NewDoc(sink);
  doc->model().text(TextSlot::ReportSubHeading) = "Before";
  AppSettings settings;
  PageSetupEntry entry = CurrentPageSetup(settings, doc->model());
  ASSERT_FALSE(doc->isModified());
  entry.subHeading = "After";
  entry.headerText = "Prepared for the bank";
  EXPECT_TRUE(ApplyPageSetup(entry, settings, *doc));
  EXPECT_TRUE(doc->isModified());
  EXPECT_EQ(doc->model().text(TextSlot::ReportSubHeading), "After");
  EXPECT_EQ(doc->model().text(TextSlot::HeaderText), "Prepared for the bank");
  // Both texts are one step.
  EXPECT_EQ(doc->undoAvailable(), 1);
  ASSERT_TRUE(doc->Undo());
  EXPECT_EQ(doc->model().text(TextSlot::ReportSubHeading), "Before");
  EXPECT_EQ(doc->model().text(TextSlot::HeaderText), "");
  EXPECT_FALSE(doc->isModified());
}

TEST(Consultant, ChangedNameIsAnUndoStepAndTheSameNameIsNone) {
  NullMessageSink sink;
  auto doc = NewDoc(sink);
  EXPECT_FALSE(ApplyConsultant(doc->model().text(TextSlot::Consultant), *doc));
  EXPECT_FALSE(doc->isModified());
  EXPECT_EQ(doc->undoAvailable(), 0);
  EXPECT_TRUE(ApplyConsultant("J. Citizen", *doc));
  EXPECT_TRUE(doc->isModified());
  EXPECT_EQ(doc->model().text(TextSlot::Consultant), "J. Citizen");
  ASSERT_TRUE(doc->Undo());
  EXPECT_NE(doc->model().text(TextSlot::Consultant), "J. Citizen");
}

// ---- Pictures -------------------------------------------------------------------------

PropertyPicture Flat(uint32_t width, uint32_t height, uint8_t blue, uint8_t green, uint8_t red) {
  PropertyPicture p;
  p.width = width;
  p.height = height;
  for (uint32_t i = 0; i < width * height; ++i) p.pixels.insert(p.pixels.end(), {blue, green, red});
  return p;
}

std::vector<uint8_t> Jpeg(const PropertyPicture& picture) {
  std::vector<uint8_t> jpeg;
  EXPECT_TRUE(EncodePictureJpeg(picture, jpeg));
  return jpeg;
}

// A one-component (grey) JPEG of a flat grey level, written with libjpeg directly:
// the program itself only ever writes colour pictures.
std::vector<uint8_t> GreyJpeg(uint32_t width, uint32_t height, uint8_t level) {
  jpeg_compress_struct info{};
  jpeg_error_mgr errors{};
  info.err = jpeg_std_error(&errors);
  jpeg_create_compress(&info);
  unsigned char* buffer = nullptr;
  unsigned long size = 0;
  jpeg_mem_dest(&info, &buffer, &size);
  info.image_width = width;
  info.image_height = height;
  info.input_components = 1;
  info.in_color_space = JCS_GRAYSCALE;
  jpeg_set_defaults(&info);
  jpeg_start_compress(&info, TRUE);
  std::vector<uint8_t> row(width, level);
  while (info.next_scanline < info.image_height) {
    JSAMPROW rows[1] = {row.data()};
    jpeg_write_scanlines(&info, rows, 1);
  }
  jpeg_finish_compress(&info);
  std::vector<uint8_t> jpeg(buffer, buffer + size);
  jpeg_destroy_compress(&info);
  std::free(buffer);
  return jpeg;
}

// Sets the frame size a baseline JPEG's header declares.
void DeclareSize(std::vector<uint8_t>& jpeg, uint16_t width, uint16_t height) {
  for (std::size_t i = 0; i + 8 < jpeg.size(); ++i) {
    if (jpeg[i] == 0xFF && jpeg[i + 1] == 0xC0) {
      jpeg[i + 5] = static_cast<uint8_t>(height >> 8);
      jpeg[i + 6] = static_cast<uint8_t>(height);
      jpeg[i + 7] = static_cast<uint8_t>(width >> 8);
      jpeg[i + 8] = static_cast<uint8_t>(width);
      return;
    }
  }
  ADD_FAILURE() << "no frame header";
}

TEST(Pictures, OnlyJpgFilesInAnyCase) {
  EXPECT_TRUE(IsJpegFileName("/home/a/logo.jpg"));
  EXPECT_TRUE(IsJpegFileName("LOGO.JPG"));
  EXPECT_TRUE(IsJpegFileName("house.JpG"));
  EXPECT_FALSE(IsJpegFileName("logo.bmp"));
  EXPECT_FALSE(IsJpegFileName("logo.jpeg"));
  EXPECT_FALSE(IsJpegFileName("/pictures.jpg/logo"));
  EXPECT_FALSE(IsJpegFileName(".jpg"));
}

TEST(Pictures, HugeDeclaredSizeRefusedWithoutALargeAllocation) {
  std::vector<uint8_t> jpeg = Jpeg(Flat(8, 8, 10, 20, 30));
  DeclareSize(jpeg, 60000, 60000);
  PropertyPicture picture = Flat(2, 2, 1, 2, 3);
  const PropertyPicture old = picture;
  std::string error;
  gLargestAllocation = 0;
  // Into a 300 × 200 preview the picture would be shown at 0.33 %.
  EXPECT_EQ(LoadPreviewPicture(jpeg, 300, 200, picture, error), PictureLoadStatus::TooLarge);
  EXPECT_EQ(error, kImageTooLarge);
  // Even into a preview big enough to pass the 5.5 % test, the decoder's own limit
  // refuses it from the header.
  EXPECT_EQ(LoadPreviewPicture(jpeg, 60000, 60000, picture, error), PictureLoadStatus::TooLarge);
  EXPECT_LT(gLargestAllocation.load(), 1u << 20);  // not a row of pixels was allocated
  EXPECT_EQ(picture, old);
}

TEST(Pictures, TruncatedOrNoisyJpegKeepsTheOldPicture) {
  std::vector<uint8_t> jpeg = Jpeg(Flat(64, 48, 200, 100, 50));
  jpeg.resize(jpeg.size() * 2 / 3);
  PropertyPicture picture = Flat(2, 2, 1, 2, 3);
  const PropertyPicture old = picture;
  std::string error;
  EXPECT_EQ(LoadPreviewPicture(jpeg, 300, 200, picture, error), PictureLoadStatus::Broken);
  EXPECT_FALSE(error.empty());
  EXPECT_EQ(LoadPreviewPicture(std::vector<uint8_t>(300, 0x42), 300, 200, picture, error),
            PictureLoadStatus::Broken);
  EXPECT_EQ(picture, old);
}

TEST(Pictures, GreyJpegGivesThreeEqualChannels) {
  PropertyPicture picture;
  std::string error;
  ASSERT_EQ(LoadPreviewPicture(GreyJpeg(16, 8, 128), 16, 8, picture, error), PictureLoadStatus::Loaded) << error;
  ASSERT_EQ(picture.width, 16u);
  ASSERT_EQ(picture.height, 8u);
  for (std::size_t i = 0; i < picture.pixels.size(); i += 3) {
    EXPECT_EQ(picture.pixels[i], picture.pixels[i + 1]);
    EXPECT_EQ(picture.pixels[i], picture.pixels[i + 2]);
    EXPECT_NEAR(picture.pixels[i], 128, 2);  // a flat level survives JPEG within a step or two
  }
}

TEST(Pictures, FittedIntoThePreview) {
  const std::vector<uint8_t> jpeg = Jpeg(Flat(400, 100, 0, 0, 255));
  struct Case {
    int previewWidth, previewHeight;
    uint32_t width, height;
  };
  // By hand: scale = min(pw / 400, ph / 100); the fitted size is the picture's times it.
  const Case cases[] = {
      {200, 200, 200, 50},   // 50 %: the width decides
      {400, 100, 400, 100},  // 100 %: kept as it is
      {800, 150, 600, 150},  // 150 %: the height decides, enlarged
      {22, 100, 22, 6},      // 5.5 %: just allowed (400 × 0.055 = 22, 100 × 0.055 = 5.5 → 6)
  };
  for (const Case& c : cases) {
    PropertyPicture picture;
    std::string error;
    ASSERT_EQ(LoadPreviewPicture(jpeg, c.previewWidth, c.previewHeight, picture, error), PictureLoadStatus::Loaded);
    EXPECT_EQ(picture.width, c.width) << c.previewWidth;
    EXPECT_EQ(picture.height, c.height) << c.previewWidth;
    EXPECT_EQ(picture.pixels.size(), 3ull * c.width * c.height);
    EXPECT_NEAR(picture.pixels[2], 255, 3);  // still red
  }
  PropertyPicture picture;
  std::string error;
  // 21 / 400 = 5.25 %: refused.
  EXPECT_EQ(LoadPreviewPicture(jpeg, 21, 100, picture, error), PictureLoadStatus::TooLarge);
  EXPECT_TRUE(picture.empty());
}

}  // namespace
}  // namespace vrx
