/*
 * Finds and prepares what is needed to hand a file to xdg-email. The PATH is searched in its
 * absolute folders only, each mail gets a fresh private folder under the outbox, and old mail
 * folders are purged by age. Attachment names and recipient addresses are screened byte by byte
 * before they enter an argument vector. The two command builders put the options first and the
 * recipient, when it passes, last. CurrentMailEnvironment and the overload of OutboxFolder without
 * arguments read the process's own variables; the other functions take them as arguments.
 */
#include "report/mail.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <system_error>

namespace vrx {
namespace {

namespace fs = std::filesystem;

// Mail folders are recognised by this prefix both when made and when purged; an outbox entry
// without it is never removed.
constexpr std::string_view kMailFolderPrefix = "mail-";
// A folder whose last change is exactly this old is still kept: only older ones go.
constexpr auto kOutboxLifetime = std::chrono::hours(24);

// An unset variable and an empty one both give "", so callers treat them alike.
std::string EnvText(const char* name) {
  const char* value = std::getenv(name);
  return value ? std::string(value) : std::string();
}

// stat follows links, so a link to an executable regular file counts; access checks execute
// permission for the real user.
bool IsExecutableFile(const std::string& path) {
  struct stat info {};
  return ::stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode) && ::access(path.c_str(), X_OK) == 0;
}

bool IsLetterOrDigit(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9'); }

// Creates `folder` and the folders above it that are missing, each private to the
// user; an existing folder is kept as it is.
bool MakeFolders(const fs::path& folder, std::string& error) {
  fs::path built;
  // Walks the path part by part; for an absolute path the first part is "/", whose mkdir fails
  // with EEXIST and is passed over. New folders get 0700 less the umask, and existing ones keep
  // their mode.
  for (const fs::path& part : folder) {
    built /= part;
    if (::mkdir(built.c_str(), 0700) != 0 && errno != EEXIST) {
      error = built.string() + ": " + std::strerror(errno);
      return false;
    }
  }
  return true;
}

}  // namespace

MailEnvironment CurrentMailEnvironment() {
  return MailEnvironment{EnvText("PATH"), EnvText("DISPLAY"), EnvText("WAYLAND_DISPLAY")};
}

std::string FindMailProgram(const MailEnvironment& environment) {
  std::string_view rest = environment.path;
  while (true) {
    // With "/usr/bin::bin" the entries are "/usr/bin", "" and "bin", and only the first is tried.
    // A trailing colon leaves an empty last entry, which ends the loop with no match.
    const std::size_t colon = rest.find(':');
    const std::string_view folder = rest.substr(0, colon);
    // Only absolute folders count: an empty entry or a relative one would make the
    // current folder decide which program runs.
    if (!folder.empty() && folder.front() == '/') {
      std::string candidate = std::string(folder) + "/" + std::string(kMailProgram);
      if (IsExecutableFile(candidate)) return candidate;
    }
    if (colon == std::string_view::npos) return {};
    rest.remove_prefix(colon + 1);
  }
}

bool MailAvailable(const MailEnvironment& environment) {
  // The display check comes first, so without a display the PATH is not searched.
  if (environment.display.empty() && environment.waylandDisplay.empty()) return false;
  return !FindMailProgram(environment).empty();
}

std::string OutboxFolder(std::string_view xdgCacheHome, std::string_view home) {
  std::string cache;
  if (!xdgCacheHome.empty() && xdgCacheHome.front() == '/') {
    cache = xdgCacheHome;
  } else if (!home.empty()) {
    cache = std::string(home) + "/.cache";
  } else {
    return {};
  }
  return cache + "/Kestrell/VRXAPP/outbox";
}

std::string OutboxFolder() { return OutboxFolder(EnvText("XDG_CACHE_HOME"), EnvText("HOME")); }

bool MakeMailFolder(const std::string& outbox, std::string& folder, std::string& error) {
  folder.clear();
  error.clear();
  if (outbox.empty()) {
    error = "no folder for the outbox (neither XDG_CACHE_HOME nor HOME is set)";
    return false;
  }
  if (!MakeFolders(fs::path(outbox), error)) return false;
  // mkdtemp needs the pattern to end in six X characters, which it replaces in place; the writable
  // buffer of `pattern` is passed for that reason and then copied to `folder`.
  std::string pattern = outbox + "/" + std::string(kMailFolderPrefix) + "XXXXXX";
  // mkdtemp makes the folder with mode 0700 under a name no other process holds.
  if (::mkdtemp(pattern.data()) == nullptr) {
    error = outbox + ": " + std::strerror(errno);
    return false;
  }
  folder = pattern;
  return true;
}

int PurgeOutbox(const std::string& outbox, fs::file_time_type now) {
  std::error_code ec;
  fs::directory_iterator it(outbox, ec);
  // An outbox that cannot be opened, including one never made, gives 0 removed.
  if (ec) return 0;
  int removed = 0;
  for (const fs::directory_entry& entry : it) {
    const std::string name = entry.path().filename().string();
    // rfind at position 0 is a starts-with test.
    if (name.rfind(kMailFolderPrefix, 0) != 0) continue;
    // symlink_status: a link is never followed out of the outbox.
    if (!fs::is_directory(entry.symlink_status(ec)) || ec) continue;
    const fs::file_time_type changed = fs::last_write_time(entry.path(), ec);
    // An entry whose time cannot be read is kept.
    if (ec || now - changed <= kOutboxLifetime) continue;
    // A folder counts only when something was removed without error.
    if (fs::remove_all(entry.path(), ec) > 0 && !ec) ++removed;
  }
  return removed;
}

std::string AttachmentFileName(std::string_view name, std::string_view extension) {
  const std::size_t slash = name.find_last_of('/');
  if (slash != std::string_view::npos) name.remove_prefix(slash + 1);
  // dot > 0 keeps a name such as ".profile" whole; "/a/client.old.vrx" with ".pdf" becomes
  // "client.old.pdf".
  if (const std::size_t dot = name.find_last_of('.'); dot != std::string_view::npos && dot > 0) {
    name = name.substr(0, dot);
  }
  std::string safe;
  for (const char c : name) {
    // Works byte by byte, so each byte of a non-ASCII character becomes its own '_'.
    const bool kept = IsLetterOrDigit(c) || c == ' ' || c == '.' || c == '_' || c == '-';
    safe += kept ? c : '_';
  }
  if (safe.empty()) safe = "report";
  // Replacing the first character keeps the name from reading as an option or a hidden file: ".."
  // loses its last dot to the extension cut, leaving ".", which becomes "_" plus the extension.
  if (safe.front() == '.' || safe.front() == '-') safe.front() = '_';
  return safe + std::string(extension);
}

bool IsPlainMailAddress(std::string_view address) {
  if (address.empty() || address.front() == '-') return false;
  for (const char c : address) {
    const auto byte = static_cast<unsigned char>(c);
    // Bytes at or below 0x20 cover the space and every control character; bytes from 0x80 up pass.
    if (byte <= 0x20 || byte == 0x7F || c == '?' || c == '&' || c == ',') return false;
  }
  // Exactly one '@', neither first nor last: "a@b" passes, while "@b", "a@" and "a@b@c" do not.
  const std::size_t at = address.find('@');
  return at != std::string_view::npos && at > 0 && at + 1 < address.size() &&
         address.find('@', at + 1) == std::string_view::npos;
}

std::string ReportMailBody() {
  return "To read the attached report, you will need a PDF reader.\n"
         "Free PDF readers are available for every desktop, and most systems come with one.\n";
}

MailCommand ReportMailCommand(const std::string& attachment, std::string_view recipient) {
  MailCommand command;
  command.program = std::string(kMailProgram);
  // Each entry is one argument, so the multi-line body and an attachment path with spaces reach
  // xdg-email unsplit.
  command.arguments = {"--utf8", "--subject", std::string(kReportMailSubject), "--body", ReportMailBody(),
                       "--attach", attachment};
  // An empty recipient is left out without a note; only a non-empty rejected one gets the note.
  if (IsPlainMailAddress(recipient)) {
    command.arguments.emplace_back(recipient);
  } else if (!recipient.empty()) {
    command.note = "The client's e-mail address is not a plain address and was left out: add the recipient in "
                   "the mail program.";
  }
  return command;
}

MailCommand SupportMailCommand(const std::string& attachment, std::string_view supportAddress,
                               std::string_view version) {
  MailCommand command;
  command.program = std::string(kMailProgram);
  command.arguments = {"--utf8", "--subject", std::string(kSupportSubjectPrefix) + std::string(version), "--attach",
                       attachment};
  if (IsPlainMailAddress(supportAddress)) {
    command.arguments.emplace_back(supportAddress);
  } else {
    // Unlike the report mail, an empty support address also gets the note.
    command.note = "The support address is not a plain address and was left out.";
  }
  return command;
}

bool SupportMailConfigured(std::string_view supportAddress) { return IsPlainMailAddress(supportAddress); }

}  // namespace vrx
