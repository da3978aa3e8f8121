/*
 * Converts between the stored report settings and the values the page setup, disclaimer,
 * consultant and logo dialogs show. Page margins are stored in hundredths of a centimetre,
 * disclaimer margins in units of kDisclaimerWidth and logo lengths in hundredths of an inch.
 * Current* reads settings into an entry, Default* resets some fields of an entry and keeps the
 * rest, and Apply* clamps and stores. Texts kept in the document go through SetText, which takes
 * one undo snapshot before the first real change of a call. Also recognises JPEG file names and
 * loads a property picture fitted to a preview box, refusing oversize pictures from the header
 * before decoding.
 */
#include "report/report_settings.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <utility>

#include "chart/resample.h"
#include "document/picture.h"

namespace vrx {
namespace {

// A length typed as 2.54 or 1.27 is meant exactly, but its binary value may fall a
// hair below the whole number its conversion should give; this much is added before
// rounding down.
constexpr double kRoundingSlack = 1e-9;

constexpr int kLargestPageMargin = 2100;  // hundredths of a cm: an A4 page's width
// The most lines a logo may take; the left disclaimer margin may not exceed 90 % and the right may
// not fall below 10 %.
constexpr int kLargestLogoLines = 100;
constexpr Percent kLargestLeftMargin = 90;
constexpr Percent kSmallestRightMargin = 10;

// A stored disclaimer margin as the whole percentage of the text width the dialog
// shows, rounded down.
Percent ShownDisclaimerPercent(int stored) { return std::clamp(stored, 0, kDisclaimerWidth) * 100 / kDisclaimerWidth; }

// Clamping before the cast keeps huge values from overflowing int. With the slack, 1.27 × 100 /
// 2.54, whose binary value lands just under 50, floors to 50 and not 49.
int FloorWithin(double value, int lowest, int highest) {
  const double floored = std::floor(value + kRoundingSlack);
  if (!(floored >= lowest)) return lowest;  // NaN too
  if (floored > highest) return highest;
  return static_cast<int>(floored);
}

// `value` with exactly two decimals, whatever the process locale.
std::string TwoDecimals(double value) {
  char buffer[64];
  const auto result = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, 2);
  // to_chars writes no terminator; result.ptr marks the end of the digits.
  return std::string(buffer, result.ptr);
}

// Equal text neither snapshots nor counts as a change. snapshotTaken is shared across the calls of
// one apply, so several changed slots make a single undo step.
bool SetText(CVRXDoc& document, TextSlot slot, const std::string& text, bool& snapshotTaken) {
  if (document.model().text(slot) == text) return false;
  if (!snapshotTaken) {
    document.TakeSnapshot();
    snapshotTaken = true;
  }
  document.model().text(slot) = text;
  return true;
}

}  // namespace

// ---- Page setup -------------------------------------------------------------------

PageSetupEntry CurrentPageSetup(const AppSettings& settings, const AnalysisModel& model) {
  const ReportLayout& layout = settings.reportLayout;
  PageSetupEntry entry;
  // Hundredths to centimetres: a stored 250 shows as 2.5.
  entry.firstPageLeft = layout.firstPageLeft / 100.0;
  entry.firstPageTop = layout.firstPageTop / 100.0;
  entry.otherPagesLeft = layout.otherPagesLeft / 100.0;
  entry.otherPagesTop = layout.otherPagesTop / 100.0;
  entry.colourText = settings.colourText;
  // An out-of-range stored header index shows as the first or the last choice instead of indexing
  // past the list.
  entry.header = std::clamp(settings.reportHeader, 0, static_cast<int>(kReportHeaderChoices.size()) - 1);
  entry.subHeading = model.text(TextSlot::ReportSubHeading);
  entry.headerText = model.text(TextSlot::HeaderText);
  return entry;
}

// Only the margins and the header are reset; colourText and both texts keep what the entry holds.
PageSetupEntry DefaultPageSetup(PageSetupEntry entry) {
  const PageSetupEntry defaults;
  entry.firstPageLeft = defaults.firstPageLeft;
  entry.firstPageTop = defaults.firstPageTop;
  entry.otherPagesLeft = defaults.otherPagesLeft;
  entry.otherPagesTop = defaults.otherPagesTop;
  entry.header = kDefaultReportHeader;
  return entry;
}

int StoredMargin(Centimetres margin) {
  // Rounded rather than floored, so 2.546 cm stores as 255.
  const double hundredths = std::round(margin * 100);
  // Negative and NaN margins store as 0, and anything above 21 cm stores as 2100.
  if (!(hundredths >= 0)) return 0;
  return static_cast<int>(std::min<double>(hundredths, kLargestPageMargin));
}

// The settings are always overwritten; the return value reports only whether the document's texts
// changed.
bool ApplyPageSetup(const PageSetupEntry& entry, AppSettings& settings, CVRXDoc& document) {
  ReportLayout& layout = settings.reportLayout;
  layout.firstPageLeft = StoredMargin(entry.firstPageLeft);
  layout.firstPageTop = StoredMargin(entry.firstPageTop);
  layout.otherPagesLeft = StoredMargin(entry.otherPagesLeft);
  layout.otherPagesTop = StoredMargin(entry.otherPagesTop);
  settings.colourText = entry.colourText;
  settings.reportHeader = std::clamp(entry.header, 0, static_cast<int>(kReportHeaderChoices.size()) - 1);

  bool snapshotTaken = false;
  bool changed = SetText(document, TextSlot::ReportSubHeading, entry.subHeading, snapshotTaken);
  // SetText is called before the || so it still runs when the first text already changed.
  changed = SetText(document, TextSlot::HeaderText, entry.headerText, snapshotTaken) || changed;
  return changed;
}

// ---- Disclaimer ---------------------------------------------------------------------

// The words are joined exactly as they have always been printed, missing spaces
// included, so that reports read as they did.
std::string DisclaimerStandardText(std::string_view organisation) {
  std::string text =
      "Disclaimer: Note that the projections listed above simply illustrate the outcome "
      "calculated from the input valuesand the assumptions contained in the model.Hence the figures "
      "can be varied as requiredand are in no way intended to be a guarantee of future performance. "
      "Although the information is provided in good faith, it is also given on the basis that no person "
      "using the information, in whole or in part, shall have any claim against ";
  // The organisation is appended straight after "against ", as given.
  text += organisation;
  return text;
}

const std::string_view kDefaultDisclaimerText =
    ", its servants, employees or consultants. This information is intended as general advice only and does "
    "not take account of individual needs or financial circumstances. Intending purchasers should do their own "
    "assessment or consult a licensed investment adviser";

DisclaimerEntry CurrentDisclaimer(const AppSettings& settings) {
  const ReportLayout& layout = settings.reportLayout;
  DisclaimerEntry entry;
  entry.organisation = settings.organisation;
  entry.additionalText = layout.disclaimer;
  // Stored values are clamped into the dialog's choices, and the margins are turned into whole
  // percentages.
  entry.style = std::clamp(layout.disclaimerStyle, 0, static_cast<int>(kDisclaimerStyles.size()) - 1);
  entry.alignment = std::clamp(layout.disclaimerAlign, 0, static_cast<int>(kDisclaimerAlignments.size()) - 1);
  entry.left = ShownDisclaimerPercent(layout.disclaimerLeft);
  entry.right = ShownDisclaimerPercent(layout.disclaimerRight);
  return entry;
}

// The organisation is kept; the margins go back to the full text width.
DisclaimerEntry DefaultDisclaimer(DisclaimerEntry entry) {
  entry.additionalText = std::string(kDefaultDisclaimerText);
  entry.left = 0;
  entry.right = 100;
  entry.style = 2;
  entry.alignment = 0;
  return entry;
}

// Always a whole percentage with two zero decimals, such as "96.00%".
std::string DisclaimerMarginText(int stored) { return TwoDecimals(ShownDisclaimerPercent(stored)) + "%"; }

// Strips surrounding spaces, one trailing '%' and one leading '+'. Fixed format accepts no
// exponent, so " 12.5 % " gives 12.5, while "1e3", "abc", "" and any partly read text give 0. A
// leading '-' is accepted.
double ReadDecimalEntry(std::string_view text) {
  while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
  while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
  if (!text.empty() && text.back() == '%') text.remove_suffix(1);
  while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
  if (!text.empty() && text.front() == '+') text.remove_prefix(1);
  double value = 0;
  const auto result = std::from_chars(text.data(), text.data() + text.size(), value, std::chars_format::fixed);
  if (result.ec != std::errc() || result.ptr != text.data() + text.size() || !std::isfinite(value)) return 0;
  return value;
}

int StoredDisclaimerLeft(Percent left) {
  // The left margin is capped at 90 % before it is scaled to kDisclaimerWidth and floored.
  return FloorWithin(std::min(left, kLargestLeftMargin) * kDisclaimerWidth / 100, 0, kDisclaimerWidth);
}

int StoredDisclaimerRight(Percent right, int storedLeft) {
  // At least 10 %, and never left of the stored left margin, so the text width cannot be negative.
  const int stored = FloorWithin(kDisclaimerWidth * std::max(right, kSmallestRightMargin) / 100, 0, kDisclaimerWidth);
  return std::max(stored, storedLeft);
}

void ApplyDisclaimer(const DisclaimerEntry& entry, AppSettings& settings) {
  ReportLayout& layout = settings.reportLayout;
  settings.organisation = entry.organisation;
  layout.disclaimer = entry.additionalText;
  layout.disclaimerStyle = std::clamp(entry.style, 0, static_cast<int>(kDisclaimerStyles.size()) - 1);
  layout.disclaimerAlign = std::clamp(entry.alignment, 0, static_cast<int>(kDisclaimerAlignments.size()) - 1);
  // The dialog shows whole percentages, so a stored margin seldom comes back from
  // its own percentage (601 is shown as 96 %, which is 600): a margin left as shown
  // keeps what is stored.
  const DisclaimerEntry shown = CurrentDisclaimer(settings);
  // An unchanged percentage keeps the stored margin exactly. The right margin is checked against
  // the new left.
  const int left = entry.left == shown.left ? layout.disclaimerLeft : StoredDisclaimerLeft(entry.left);
  const int right =
      entry.right == shown.right ? layout.disclaimerRight : StoredDisclaimerRight(entry.right, left);
  layout.disclaimerLeft = left;
  // Repeated because a kept right margin may lie left of a newly stored left.
  layout.disclaimerRight = std::max(right, left);
}

// ---- Consultant ---------------------------------------------------------------------

bool ApplyConsultant(const std::string& name, CVRXDoc& document) {
  // Each call takes its own snapshot, and only when the name actually changes.
  bool snapshotTaken = false;
  return SetText(document, TextSlot::Consultant, name, snapshotTaken);
}

// ---- Logo ---------------------------------------------------------------------------

LogoEntry CurrentLogo(const LogoSettings& settings) {
  LogoEntry entry;
  // Stored hundredths of an inch as centimetres: 100 shows as 2.54.
  entry.width = settings.width * 2.54 / 100;
  entry.textOffset = settings.textOffset * 2.54 / 100;
  entry.height = settings.height;
  // Any nonzero stored value counts as hidden.
  entry.hideLogo = settings.hideLogo != 0;
  return entry;
}

// hideLogo is kept; only the sizes are reset.
LogoEntry DefaultLogo(LogoEntry entry) {
  const LogoEntry defaults;
  entry.width = defaults.width;
  entry.textOffset = defaults.textOffset;
  entry.height = defaults.height;
  return entry;
}

std::string LogoCentimetresText(int stored) { return TwoDecimals(stored * 2.54 / 100); }

int16_t StoredLogoLength(Centimetres length) {
  // Centimetres back to hundredths of an inch, floored with the slack so 2.54 gives 100, and
  // capped at kDisclaimerWidth.
  return static_cast<int16_t>(FloorWithin(length * 100 / 2.54, 0, kDisclaimerWidth));
}

LogoSettings ApplyLogo(const LogoEntry& entry) {
  LogoSettings settings;
  settings.width = StoredLogoLength(entry.width);
  settings.textOffset = StoredLogoLength(entry.textOffset);
  // Height is in lines, clamped to 0..100.
  settings.height = static_cast<int16_t>(FloorWithin(entry.height, 0, kLargestLogoLines));
  settings.hideLogo = entry.hideLogo ? 1 : 0;
  return settings;
}

// ---- Pictures -----------------------------------------------------------------------

bool IsJpegFileName(std::string_view path) {
  // Only '/' separates folders here; the name must be longer than ".jpg" itself, and ".jpeg" is
  // not accepted.
  const std::size_t slash = path.find_last_of('/');
  const std::string_view name = slash == std::string_view::npos ? path : path.substr(slash + 1);
  if (name.size() <= 4) return false;
  const std::string_view extension = name.substr(name.size() - 4);
  constexpr std::string_view kJpg = ".jpg";
  return std::equal(extension.begin(), extension.end(), kJpg.begin(), [](char a, char b) {
    return (a >= 'A' && a <= 'Z' ? static_cast<char>(a - 'A' + 'a') : a) == b;
  });
}

PictureLoadStatus LoadPreviewPicture(std::span<const uint8_t> jpeg, int previewWidth, int previewHeight,
                                     PropertyPicture& picture, std::string& error) {
  uint32_t width = 0;
  uint32_t height = 0;
  if (!ReadJpegSize(jpeg, width, height, error)) return PictureLoadStatus::Broken;
  // A header with a zero side would otherwise divide by zero in the scale below.
  if (width == 0 || height == 0) {
    error = "picture has no pixels";
    return PictureLoadStatus::Broken;
  }
  // The fitted scale in percent, decided from the header alone: a picture that
  // would be refused is never decoded.
  const double scale =
      100 * std::min(std::max(previewWidth, 1) / static_cast<double>(width),
                     std::max(previewHeight, 1) / static_cast<double>(height));
  if (scale < kSmallestPictureScale) {
    error = std::string(kImageTooLarge);
    return PictureLoadStatus::TooLarge;
  }

  PropertyPicture decoded;
  switch (DecodePictureJpeg(jpeg, decoded, error, JpegWarnings::Refuse)) {
    case JpegDecodeStatus::Decoded:
      break;
    case JpegDecodeStatus::TooLarge:
      error = std::string(kImageTooLarge);
      return PictureLoadStatus::TooLarge;
    case JpegDecodeStatus::Broken:
      return PictureLoadStatus::Broken;
  }
  // Within 0.01 % of full size the decoded pixels are used as they are, without resampling.
  if (scale < 99.99 || scale > 100.01) {
    // Rounded and kept at least 1, so a very thin picture keeps a row or a column.
    const int fittedWidth = std::max(1, static_cast<int>(std::lround(decoded.width * scale / 100)));
    const int fittedHeight = std::max(1, static_cast<int>(std::lround(decoded.height * scale / 100)));
    decoded.pixels = ResamplePixels(decoded.pixels.data(), static_cast<int>(decoded.width),
                                    static_cast<int>(decoded.height), fittedWidth, fittedHeight);
    decoded.width = static_cast<uint32_t>(fittedWidth);
    decoded.height = static_cast<uint32_t>(fittedHeight);
  }
  // `picture` is replaced only on success; every failure above leaves the caller's picture as it
  // was.
  picture = std::move(decoded);
  return PictureLoadStatus::Loaded;
}

}  // namespace vrx
