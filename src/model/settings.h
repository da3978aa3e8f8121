#pragma once
// The application settings that the computations read. Persistence (the per-user
// INI file) comes with the settings code; here they are plain values with the
// defaults a fresh installation has.

#include <array>
#include <cstdint>
#include <string>

#include "model/model.h"

namespace vrx {

/// What the bottom line (row 23 of the Investment Analysis) shows for the years.
enum class BottomLine : int {
  CostPerWeek = 0,    // " Your cost /(income) per week "
  IncomePerWeek = 1,  // " Your income /(cost) per week "
  CashFlowPerWeek = 2,
  CashFlowPerMonth = 3,
  AnnualSurplus = 4,
};

/// The measure the bottom line shows in its first column (the "BottomLineOpt" choice).
enum class BottomLineMeasure : int {
  PreTaxEquivalent = 0,
  NetPresentValue = 1,
  RealRateOfReturn = 2,
  CashOnCashReturn = 3,
  RateOfReturnIfSold = 4,
  Count = 5
};

enum class YearDisplay : int { Notional = 0, Calendar = 1 };

/// A colour as the preferences store it: the decimal number of 0x00BBGGRR.
using ColourRef = std::uint32_t;
constexpr ColourRef MakeColourRef(int red, int green, int blue) {
  return static_cast<ColourRef>(red & 0xFF) | static_cast<ColourRef>(green & 0xFF) << 8 |
         static_cast<ColourRef>(blue & 0xFF) << 16;
}
constexpr int RedOf(ColourRef c) { return static_cast<int>(c & 0xFF); }
constexpr int GreenOf(ColourRef c) { return static_cast<int>((c >> 8) & 0xFF); }
constexpr int BlueOf(ColourRef c) { return static_cast<int>((c >> 16) & 0xFF); }
inline constexpr ColourRef kLargestColourRef = 0xFFFFFF;

/// The colours of the sheet and of the chart areas.
struct DisplayColours {
  ColourRef background = MakeColourRef(240, 240, 240);
  ColourRef upperSection = MakeColourRef(255, 255, 212);  // linked, Wealth Builder and Home Loan sheets
  ColourRef lowerSection = MakeColourRef(212, 255, 255);
  ColourRef input = MakeColourRef(0, 0, 255);
  ColourRef computed = MakeColourRef(0, 0, 0);
  ColourRef negative = MakeColourRef(255, 0, 0);
  // The chart areas of the tax man, the investor and the tenant.
  std::array<ColourRef, 3> areas = {MakeColourRef(0, 0, 255), MakeColourRef(255, 0, 0), MakeColourRef(0, 255, 0)};
  bool operator==(const DisplayColours&) const = default;
};

/// Where the report pages put their disclaimer and margins: the disclaimer's margins
/// in hundredths of an inch (0-625, the 6.25-inch text width), the pages' margins in
/// hundredths of a cm.
struct ReportLayout {
  std::string disclaimer;
  int disclaimerLeft = 0;
  int disclaimerRight = 625;
  int disclaimerAlign = 0;
  int disclaimerStyle = 2;
  int firstPageLeft = 254;
  int otherPagesLeft = 254;
  int firstPageTop = 0;
  int otherPagesTop = 0;
  bool operator==(const ReportLayout&) const = default;
};

/// The customised report's headings and the blocks chosen for it.
inline constexpr int kCustomReportBlocks = 20;
struct CustomReportChoice {
  std::string heading;
  std::string subHeading;
  std::array<bool, kCustomReportBlocks> blocks{};
  bool operator==(const CustomReportChoice&) const = default;
};

struct AppSettings {
  // Chosen for new analyses (the country set-up and the tax-scale defaults).
  Country country = Country::Australia;
  // Until a user has picked a state, an Australian installation uses Queensland.
  Region region = Region::Qld;
  Entity entity = Entity::Investor;
  int capitalGainsMethod = 1;  // 1 discount, 2 not applicable, 3 fixed rate
  int defaultTaxSet = 0;       // index into the installation's tax scale table
  // The month the financial year begins in (1 January .. 12 December): July in
  // Australia and the USA, April in New Zealand. It follows the country; the tax
  // variation calculator counts its months from it.
  int financialYearMonth = 7;

  // "CostPerWeek": the cash-summary choice, 0..4; any other value reads as 0.
  int costPerWeek = 0;
  // "BottomLineOpt": the bottom-line measure of the sheet, a BottomLineMeasure.
  int bottomLineOpt = 0;
  YearDisplay yearDisplay = YearDisplay::Notional;
  std::string currency = "$";
  std::string undefinedText = "?????";
  int magnify = 92;
  bool colourText = false;
  int reportHeader = 1;
  // The consultant's organisation: the reports' heading and the last words of the
  // disclaimer name it. Empty until the user gives one.
  std::string organisation;
  bool wbLoanTerm = false;
  bool rowButtonsDisabled = false;
  int welcomeOption = 2;
  bool skipCheckList = false;

  DisplayColours colours;
  ReportLayout reportLayout;
  CustomReportChoice customReport;
};

/// The settings of a fresh installation set up for `country`: its region, the
/// default tax scale set of its list, its capital gains method, its financial year
/// and its cash summary.
inline AppSettings DefaultSettingsFor(Country country) {
  AppSettings s;
  s.country = country;
  switch (country) {
    case Country::NewZealand:
      s.region = Region::NZ;
      s.defaultTaxSet = 1;
      s.capitalGainsMethod = 2;
      s.financialYearMonth = 4;
      break;
    case Country::USA:
      s.region = Region::Other;
      s.defaultTaxSet = 0;
      s.capitalGainsMethod = 3;
      s.costPerWeek = 3;  // American users read the cash flow per month
      break;
    case Country::Australia:
      break;
  }
  return s;
}

}  // namespace vrx
