// Formatting and parsing give the same texts and figures whatever the process locale:
// under a German or French locale (decimal comma, other grouping) the formatter still
// writes "6.50%" and "1,234,567", and the parser still reads "," as a separator it
// ignores. scripts/install-deps generates both locales, so a missing one fails the
// test instead of skipping it: a skip would hide the very case this file is about.

#include <gtest/gtest.h>

#include <clocale>
#include <locale>
#include <ostream>
#include <stdexcept>
#include <string>

#include "input/number_format.h"
#include "input/value_entry.h"
#include "model/settings.h"

namespace vrx {
namespace {

// Restores the "C" locale (both the C and the C++ global one) when a test ends.
class LocaleGuard {
 public:
  LocaleGuard() = default;
  LocaleGuard(const LocaleGuard&) = delete;
  LocaleGuard& operator=(const LocaleGuard&) = delete;
  ~LocaleGuard() {
    std::setlocale(LC_ALL, "C");
    std::locale::global(std::locale::classic());
  }
};

// Texts and figures from the documented examples; the same as under the "C" locale.
void ExpectLocaleIndependentResults() {
  const AppSettings settings;
  EXPECT_EQ(FormatWithCode("0.00%", 6.5, settings, 0), "6.50%");
  EXPECT_EQ(FormatWithCode("0.0", 1.26, settings, 0), "1.3");
  EXPECT_EQ(FormatWithCode("0,m", 2'500'000, settings, 0), "2.500m");
  EXPECT_EQ(FormatWithCode("0,", 1'234'567, settings, 0), "1,234,567");
  EXPECT_EQ(FormatWithCode("$,0m(", -1234, settings, 0), "($1,234)");
  EXPECT_EQ(ParseValue("1.5m", settings), 1'500'000);
  EXPECT_EQ(ParseValue("$2,000", settings), 2000);
  // A decimal comma is not a decimal mark here: "6,5" is 65 (the comma is dropped).
  EXPECT_EQ(ParseValue("6,5", settings), 65);
  EXPECT_EQ(ParseValue("1.234,5", settings), 1.2345);
}

class ProcessLocaleTest : public testing::TestWithParam<const char*> {};

TEST_P(ProcessLocaleTest, CLocaleChangesNothing) {
  LocaleGuard guard;
  ASSERT_NE(std::setlocale(LC_ALL, GetParam()), nullptr)
      << GetParam() << " is not installed (scripts/install-deps generates it)";
  ExpectLocaleIndependentResults();
}

TEST_P(ProcessLocaleTest, GlobalCppLocaleChangesNothing) {
  LocaleGuard guard;
  try {
    std::locale::global(std::locale(GetParam()));
  } catch (const std::runtime_error&) {
    FAIL() << GetParam() << " is not installed (scripts/install-deps generates it)";
  }
  ExpectLocaleIndependentResults();
}

INSTANTIATE_TEST_SUITE_P(Locales, ProcessLocaleTest, testing::Values("de_DE.UTF-8", "fr_FR.UTF-8"),
                         [](const testing::TestParamInfo<const char*>& param) {
                           return std::string(param.param).substr(0, 2);
                         });

TEST(ClassicLocaleTest, GivesTheDocumentedResults) {
  LocaleGuard guard;
  ExpectLocaleIndependentResults();
}

}  // namespace
}  // namespace vrx
