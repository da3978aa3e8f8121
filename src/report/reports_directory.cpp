/*
 * Chooses the folder the report archive is read from and builds the archive's path in it.
 * ChooseReportsDirectory takes the archive test as a function, FindReportsDirectory gives it one
 * that looks on disk, and ExecutableFolder supplies the program's folder.
 */
#include "report/reports_directory.h"

#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <filesystem>

#include "report/archive.h"

namespace vrx {
namespace {

bool IsAbsolute(const std::string& folder) { return !folder.empty() && folder.front() == '/'; }

std::string Normal(const std::string& folder) {
  // Resolves ".." without touching the disk: "/usr/bin/../share/vrx" becomes "/usr/share/vrx".
  std::string normal = std::filesystem::path(folder).lexically_normal().string();
  // "/opt/vrx/" and "/opt/vrx" are one folder.
  while (normal.size() > 1 && normal.back() == '/') normal.pop_back();
  return normal;
}

}  // namespace

std::string ReportArchivePath(const std::string& folder) {
  if (folder.empty()) return {};
  return folder.back() == '/' ? folder + std::string(kReportArchiveName)
                              : folder + "/" + std::string(kReportArchiveName);
}

std::string ChooseReportsDirectory(const ReportsDirectorySources& sources,
                                   const std::function<bool(const std::string&)>& holdsArchive) {
  // The command line's folder is the user's explicit choice and stands alone, though
  // a relative one is read against the current folder as any path argument is.
  if (sources.commandLine) return *sources.commandLine;
  // A relative or unknown program folder yields neither the program candidate nor the share
  // candidate.
  const std::string program = IsAbsolute(sources.executableFolder) ? Normal(sources.executableFolder) : "";
  const std::array<std::string, 3> candidates = {
      program,
      program.empty() ? std::string() : Normal(program + "/../share/vrx"),
      IsAbsolute(sources.preference) ? Normal(sources.preference) : std::string(),
  };
  for (const std::string& folder : candidates) {
    if (!folder.empty() && holdsArchive(folder)) return folder;
  }
  // This is also the result when an absolute preference lacks the archive, and it is empty when
  // the program folder is not known.
  return program;
}

std::string FindReportsDirectory(const ReportsDirectorySources& sources) {
  return ChooseReportsDirectory(sources, [](const std::string& folder) {
    struct stat info {};
    // stat follows links, so a link to a regular file counts; a directory of that name does not.
    return stat(ReportArchivePath(folder).c_str(), &info) == 0 && S_ISREG(info.st_mode);
  });
}

std::string ExecutableFolder(std::string_view exeLink) {
  if (exeLink.empty() || exeLink.front() != '/') return {};
  const std::size_t slash = exeLink.find_last_of('/');
  // "/vrx" gives "/", and "/opt/vrx/bin/vrx" gives "/opt/vrx/bin".
  return slash == 0 ? std::string("/") : std::string(exeLink.substr(0, slash));
}

std::string ExecutableFolder() {
  std::error_code error;
  // This overload sets error instead of throwing.
  const std::filesystem::path target = std::filesystem::read_symlink("/proc/self/exe", error);
  if (error) return {};
  return ExecutableFolder(target.string());
}

}  // namespace vrx
