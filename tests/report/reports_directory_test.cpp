// Where the report archive is looked for: the command line's folder alone when given;
// else the program's folder, its ../share/vrx and the preference, in that order; never
// the current folder. Expected folders are the orders and paths stated there.

#include "report/reports_directory.h"

#include <unistd.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <string>

namespace vrx {
namespace {

struct ChoiceCase {
  const char* label;
  ReportsDirectorySources sources;
  std::set<std::string> holding;  // folders that hold the archive
  std::string expected;
};

class Choice : public testing::TestWithParam<ChoiceCase> {};

TEST_P(Choice, TakesTheFirstFolderHoldingTheArchive) {
  const ChoiceCase& c = GetParam();
  std::vector<std::string> asked;
  const std::string chosen = ChooseReportsDirectory(c.sources, [&](const std::string& folder) {
    asked.push_back(folder);
    return c.holding.count(folder) > 0;
  });
  EXPECT_EQ(chosen, c.expected);
  for (const std::string& folder : asked) EXPECT_TRUE(folder.starts_with('/')) << "asked about the folder " << folder;
}

const std::string kBin = "/opt/vrx/bin";
const std::string kShare = "/opt/vrx/share/vrx";
const std::string kMine = "/home/ann/reports";

INSTANTIATE_TEST_SUITE_P(
    Order, Choice,
    testing::Values(
        ChoiceCase{"CommandLineAloneEvenWithoutTheArchive", {"/tmp/r", kBin, kMine}, {kBin, kMine}, "/tmp/r"},
        ChoiceCase{"ProgramFolderFirst", {std::nullopt, kBin, kMine}, {kBin, kShare, kMine}, kBin},
        ChoiceCase{"ThenShare", {std::nullopt, kBin + "/", kMine}, {kShare, kMine}, kShare},
        ChoiceCase{"ThenThePreference", {std::nullopt, kBin, kMine + "/"}, {kMine}, kMine},
        ChoiceCase{"NoneHoldsItGivesTheProgramFolder", {std::nullopt, kBin, kMine}, {}, kBin},
        // A relative preference would be read against the current folder.
        ChoiceCase{"RelativePreferenceIgnored", {std::nullopt, kBin, "."}, {"."}, kBin},
        ChoiceCase{"EmptyPreferenceIgnored", {std::nullopt, kBin, ""}, {""}, kBin},
        // Without the program's folder nothing relative is tried, not even "".
        ChoiceCase{"UnknownProgramFolder", {std::nullopt, "", kMine}, {"", kMine}, kMine},
        ChoiceCase{"UnknownProgramFolderAndNoPreference", {std::nullopt, "", ""}, {"", "."}, ""},
        ChoiceCase{"RelativeProgramFolderIgnored", {std::nullopt, "bin", ""}, {"bin", "../share/vrx"}, ""}),
    [](const testing::TestParamInfo<ChoiceCase>& p) { return std::string(p.param.label); });

TEST(ReportsDirectory, ExecutableFolderIsTheLinkTargetsFolder) {
  EXPECT_EQ(ExecutableFolder("/opt/vrx/bin/vrx-cli"), "/opt/vrx/bin");
  EXPECT_EQ(ExecutableFolder("/vrx"), "/");
  EXPECT_EQ(ExecutableFolder("vrx"), "");
  EXPECT_EQ(ExecutableFolder(""), "");
  // This test program's own folder is absolute.
  EXPECT_TRUE(ExecutableFolder().starts_with('/'));
}

TEST(ReportsDirectory, ArchivePath) {
  EXPECT_EQ(ReportArchivePath("/opt/vrx/bin"), "/opt/vrx/bin/VRXAPP.rep");
  EXPECT_EQ(ReportArchivePath("/opt/vrx/bin/"), "/opt/vrx/bin/VRXAPP.rep");
  EXPECT_EQ(ReportArchivePath(""), "");
}

// Real folders: an archive planted in the current folder is never chosen.
class ReportsOnDisk : public testing::Test {
 protected:
  void SetUp() override {
    root_ = std::filesystem::temp_directory_path() / ("vrx-reports-" + std::to_string(getpid()));
    for (const char* folder : {"cwd", "app/bin", "app/share/vrx", "mine"}) {
      std::filesystem::create_directories(root_ / folder);
    }
    previous_ = std::filesystem::current_path();
    std::filesystem::current_path(root_ / "cwd");
    Plant("cwd");
  }
  void TearDown() override {
    std::filesystem::current_path(previous_);
    std::filesystem::remove_all(root_);
  }
  void Plant(const std::string& folder) { std::ofstream(root_ / folder / "VRXAPP.rep") << "x"; }
  std::string At(const std::string& folder) const { return (root_ / folder).string(); }

  std::filesystem::path root_;
  std::filesystem::path previous_;
};

TEST_F(ReportsOnDisk, ThePlantedArchiveInTheCurrentFolderIsNeverUsed) {
  // Nothing but the current folder holds an archive: the program's folder is the
  // answer (where the report then says the file could not be found).
  EXPECT_EQ(FindReportsDirectory({std::nullopt, At("app/bin"), "."}), At("app/bin"));
  EXPECT_EQ(FindReportsDirectory({std::nullopt, "", ""}), "");
  EXPECT_EQ(FindReportsDirectory({std::nullopt, "", "./"}), "");

  Plant("mine");
  EXPECT_EQ(FindReportsDirectory({std::nullopt, At("app/bin"), At("mine")}), At("mine"));
  Plant("app/share/vrx");
  EXPECT_EQ(FindReportsDirectory({std::nullopt, At("app/bin"), At("mine")}), At("app/share/vrx"));
  Plant("app/bin");
  EXPECT_EQ(FindReportsDirectory({std::nullopt, At("app/bin"), At("mine")}), At("app/bin"));
}

TEST_F(ReportsOnDisk, AFolderNamedLikeTheArchiveDoesNotCount) {
  std::filesystem::create_directories(root_ / "app/bin/VRXAPP.rep");
  Plant("mine");
  EXPECT_EQ(FindReportsDirectory({std::nullopt, At("app/bin"), At("mine")}), At("mine"));
}

}  // namespace
}  // namespace vrx
