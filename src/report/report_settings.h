#pragma once
// The settings that shape every report, as their dialogs show and take them: the
// page setup with its running header, the disclaimer, the consultant's name and the
// logo, and the loading of a picture (logo or property picture) into a preview. The
// dialogs only show these values and hand the entries back; every conversion between
// what the user types and what is stored is here.

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "document/document.h"
#include "document/settings_file.h"
#include "model/settings.h"

namespace vrx {

// ---- Page setup -------------------------------------------------------------------

/// The running header of report pages 2 onward, in the order of the "Header:" choice
/// (the stored "ReportHeader" value is the index).
inline constexpr std::array<std::string_view, 7> kReportHeaderChoices = {
    "None",
    "Licensee's name",
    "Client's name",
    "Property address",
    "Property description",
    "Report subheading",
    "Header text (specify below)",
};
inline constexpr int kDefaultReportHeader = 1;
inline constexpr int kHeaderTextChoice = 6;

/// A page margin in centimetres as the dialog shows and takes it.
using Centimetres = double;

/// What the page setup dialog shows and edits. The margins and the colour flag are
/// preferences; the sub-heading and the header text belong to the analysis.
struct PageSetupEntry {
  Centimetres firstPageLeft = 2.54;
  Centimetres firstPageTop = 0;
  Centimetres otherPagesLeft = 2.54;
  Centimetres otherPagesTop = 0;
  bool colourText = false;
  int header = kDefaultReportHeader;
  std::string subHeading;
  std::string headerText;
  bool operator==(const PageSetupEntry&) const = default;
};

/// The page setup as it stands: margins from hundredths of a centimetre.
PageSetupEntry CurrentPageSetup(const AppSettings& settings, const AnalysisModel& model);
/// What "Default" puts in the dialog: the margins 2.54, 0, 2.54, 0 and the header
/// choice "Licensee's name"; the colour flag and the two texts stay as entered.
PageSetupEntry DefaultPageSetup(PageSetupEntry entry);
/// A margin in hundredths of a centimetre, rounded to the nearest, limited to 0..2100
/// (the width of an A4 page).
int StoredMargin(Centimetres margin);

/// Stores an accepted page setup. The margins, the colour flag and the header choice
/// go to `settings`; a changed sub-heading or header text goes to the analysis as one
/// undo step, marking it modified. Returns whether the analysis changed.
bool ApplyPageSetup(const PageSetupEntry& entry, AppSettings& settings, CVRXDoc& document);

// ---- Disclaimer ---------------------------------------------------------------------

/// The font styles and alignments the disclaimer offers, as stored.
inline constexpr std::array<std::string_view, 3> kDisclaimerStyles = {"Normal", "Bold", "Italic"};
inline constexpr std::array<std::string_view, 3> kDisclaimerAlignments = {"Left", "Centre", "Right"};
/// The disclaimer's text width in hundredths of an inch: its margins run from 0 to this.
inline constexpr int kDisclaimerWidth = 625;

/// The disclaimer's fixed words, ending with the organisation's name.
std::string DisclaimerStandardText(std::string_view organisation);
/// The additional text "Default" puts back.
extern const std::string_view kDefaultDisclaimerText;

/// What the disclaimer dialog edits. The margins are the percentages as typed.
struct DisclaimerEntry {
  std::string organisation;
  std::string additionalText;
  int style = 2;  // an index of kDisclaimerStyles
  int alignment = 0;  // an index of kDisclaimerAlignments
  Percent left = 0;
  Percent right = 100;
  bool operator==(const DisclaimerEntry&) const = default;
};

DisclaimerEntry CurrentDisclaimer(const AppSettings& settings);
/// "Default": the default additional text, margins 0 and 100 %, italic, left; the
/// organisation stays.
DisclaimerEntry DefaultDisclaimer(DisclaimerEntry entry);
/// A stored margin as the dialog shows it: the whole percentage of the text width
/// (rounded down) with two decimals and a percent sign, 62 → "9.00%".
std::string DisclaimerMarginText(int stored);
/// A typed number of the report settings (a percentage, centimetres, lines): digits
/// with an optional sign and decimal point, surrounding spaces and a trailing "%"
/// allowed, whatever the process locale. Anything else reads as 0.
double ReadDecimalEntry(std::string_view text);
/// The stored margins of typed percentages: the left one at most 90 %, the right one
/// at least 10 %, each as floor(percent × 625 / 100) within 0..625, and the right one
/// never left of the left one.
int StoredDisclaimerLeft(Percent left);
int StoredDisclaimerRight(Percent right, int storedLeft);
/// Stores an accepted disclaimer entry in the settings. A margin whose percentage is
/// still the one CurrentDisclaimer shows keeps its stored value (the percentages are
/// whole, the stored margins finer); the right margin is never left of the left one.
void ApplyDisclaimer(const DisclaimerEntry& entry, AppSettings& settings);

// ---- Consultant ---------------------------------------------------------------------

/// Stores the consultant's name in the analysis when it differs from the one there,
/// as one undo step that marks the document modified. Returns whether it changed.
bool ApplyConsultant(const std::string& name, CVRXDoc& document);

// ---- Logo ---------------------------------------------------------------------------

/// What the logo dialog edits: the width and text offset in centimetres, the height
/// in lines as typed.
struct LogoEntry {
  Centimetres width = 2.54;
  Centimetres textOffset = 2.54;
  double height = 5;
  bool hideLogo = false;
  bool operator==(const LogoEntry&) const = default;
};

LogoEntry CurrentLogo(const LogoSettings& settings);
/// "Defaults": height 5 lines, width and offset 2.54 cm; "Hide logo" stays.
LogoEntry DefaultLogo(LogoEntry entry);
/// A length stored in hundredths of an inch as the dialog shows it, in centimetres
/// with two decimals: 100 → "2.54".
std::string LogoCentimetresText(int stored);
/// Centimetres in hundredths of an inch, rounded down, within 0..625 (the report's
/// text width): 2.54 → 100, 1.27 → 50.
int16_t StoredLogoLength(Centimetres length);
/// The logo's settings of an accepted entry; the height is the whole number of lines
/// typed, within 0..100.
LogoSettings ApplyLogo(const LogoEntry& entry);

// ---- Pictures -----------------------------------------------------------------------

inline constexpr std::string_view kImageTooLarge = "Image too large to load";
inline constexpr std::string_view kJpegFatalErrorTitle = "JPEG Fatal Error";
/// A picture file larger than this is refused before it is read: no picture within
/// the decoder's limits needs as many bytes.
inline constexpr std::uint64_t kLargestPictureFile = 64ull << 20;
/// Pictures shown below this percentage of their size in the preview are refused.
inline constexpr double kSmallestPictureScale = 5.5;

/// Whether a file is one the picture dialogs load: its extension is ".jpg" in any
/// letter case. Other files are ignored.
bool IsJpegFileName(std::string_view path);

enum class PictureLoadStatus {
  Loaded,
  TooLarge,  // "Image too large to load"
  Broken,    // shown under "JPEG Fatal Error" with libjpeg's reason
};

/// Loads a JPEG into a preview of previewWidth × previewHeight pixels: the picture
/// is fitted into the preview (scale = the smaller of the two ratios) and resampled
/// to the fitted size unless that is its own size. The size is read from the header
/// first, so a picture that would be shown below 5.5 % of its size is refused before
/// any pixel is decoded; a stream that is cut short or damaged is refused too. On
/// any refusal `picture` is left as it was and `error` says why.
PictureLoadStatus LoadPreviewPicture(std::span<const uint8_t> jpeg, int previewWidth, int previewHeight,
                                     PropertyPicture& picture, std::string& error);

}  // namespace vrx
