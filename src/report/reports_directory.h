#pragma once
// Where the report archive is looked for. The folder is chosen once, at start-up, and
// every report reads the archive from it.
//
// The current folder is never searched: a program started in a folder that somebody
// else can write to (a download folder, a shared drive) would otherwise print that
// person's templates. A folder from the preferences counts only when it is absolute,
// for a relative one would be read against the current folder too.

#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace vrx {

/// What the choice of the reports folder starts from.
struct ReportsDirectorySources {
  // The folder given on the command line (--reports DIR): when set, it is the only one.
  std::optional<std::string> commandLine;
  // The folder of the running program (ExecutableFolder()); empty when unknown.
  std::string executableFolder;
  // The preference "Reports" of the section "Directories"; empty when there is none.
  std::string preference;
};

/// The reports folder: the command line's folder when one is given; otherwise the
/// first of the program's folder, its ../share/vrx/ and the preference that
/// `holdsArchive` says holds VRXAPP.rep; when none does, the program's folder (where
/// the archive belongs, so that the report says it could not be found). Only absolute
/// folders are tried; the result is empty when there is no absolute folder at all.
/// `holdsArchive` is given a folder and answers whether VRXAPP.rep is in it.
std::string ChooseReportsDirectory(const ReportsDirectorySources& sources,
                                   const std::function<bool(const std::string&)>& holdsArchive);

/// The same choice, looking on disk for a regular file VRXAPP.rep.
std::string FindReportsDirectory(const ReportsDirectorySources& sources);

/// The folder of a program file, from the target of /proc/self/exe as `exeLink`
/// reads: everything before its last '/'. Empty when `exeLink` is not an absolute path.
std::string ExecutableFolder(std::string_view exeLink);

/// The folder of the running program; empty when /proc/self/exe cannot be read.
std::string ExecutableFolder();

/// The archive's path in `folder` (empty when `folder` is empty).
std::string ReportArchivePath(const std::string& folder);

}  // namespace vrx
