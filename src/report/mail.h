#pragma once
// Handing a report or a support request to the user's mail program. The attachment
// is written to a private folder of its own in the outbox, and the mail program is
// started through xdg-email with an argument vector built here, never through a
// shell. The attachment stays in the outbox after the mail program has been started
// (it may read the file long after xdg-email has returned); outbox folders older than
// a day are removed at the next start.

#include <chrono>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace vrx {

inline constexpr std::string_view kMailNotFound = "Mail support not found";
inline constexpr std::string_view kReportNotShownForMail = "You must first generate a report before you can send it";
inline constexpr std::string_view kReportAttachFailed = "Failed to attach reort";
inline constexpr std::string_view kFileAttachFailed = "Failed to attach file";
inline constexpr std::string_view kReportMailSubject = "Property Investment Report";
inline constexpr std::string_view kSupportSubjectPrefix = "Support Request - ";
inline constexpr std::string_view kMailProgram = "xdg-email";

/// What the environment says about mail: the PATH and the two display variables.
struct MailEnvironment {
  std::string path;
  std::string display;
  std::string waylandDisplay;
};
/// The process's own environment.
MailEnvironment CurrentMailEnvironment();

/// The absolute path of xdg-email in the first of the PATH's absolute folders that
/// has it as an executable file; empty when none has. The app starts this path, so
/// the program run is the one found here.
std::string FindMailProgram(const MailEnvironment& environment);

/// Whether mail can be offered: xdg-email is an executable file in one of the PATH's
/// folders, and a display (X11 or Wayland) is there for the mail program to show its
/// compose window on.
bool MailAvailable(const MailEnvironment& environment);

/// The outbox: $XDG_CACHE_HOME/Kestrell/VRXAPP/outbox, else
/// $HOME/.cache/Kestrell/VRXAPP/outbox (an XDG_CACHE_HOME that is not an absolute
/// path is ignored, as the base-directory rules say). Empty when neither is set.
std::string OutboxFolder(std::string_view xdgCacheHome, std::string_view home);
/// The outbox of the process's own environment.
std::string OutboxFolder();

/// Makes a new folder of its own in `outbox` (created as needed, private to the user)
/// for one mail's attachment: a fresh name no other process can have taken, mode
/// 0700. False with the reason in `error`.
[[nodiscard]] bool MakeMailFolder(const std::string& outbox, std::string& folder, std::string& error);

/// Removes the mail folders of `outbox` last changed more than a day before `now`,
/// with everything in them. Other entries, and links, are left alone. Returns how
/// many folders went.
int PurgeOutbox(const std::string& outbox, std::filesystem::file_time_type now);

/// The file name an attachment is given: `name` with any extension replaced by
/// `extension` (".pdf", ".vrx"), keeping letters, digits, spaces and "._-" only
/// (anything else becomes "_"), never starting with "." or "-". An empty name
/// becomes "report".
std::string AttachmentFileName(std::string_view name, std::string_view extension);

/// Whether `address` may be passed to the mail program as a recipient: a plain
/// address "local@domain" with no leading "-", no blank or control character and
/// none of "?", "&", "," (each of which could add recipients or change the mail).
bool IsPlainMailAddress(std::string_view address);

/// The program to start and its arguments, and a note for the user when something
/// was left out.
struct MailCommand {
  std::string program;
  std::vector<std::string> arguments;
  std::string note;
};

/// The body of the report mail.
std::string ReportMailBody();

/// The mail of a report: the PDF at `attachment`, to `recipient` (the client's
/// address; left out, with a note, when it is empty or not a plain address).
MailCommand ReportMailCommand(const std::string& attachment, std::string_view recipient);

/// The support request: the analysis file at `attachment`, to the support address,
/// with the program's version in the subject.
MailCommand SupportMailCommand(const std::string& attachment, std::string_view supportAddress,
                               std::string_view version);
/// Whether "Support On-line" can be offered: the support address is a plain address.
bool SupportMailConfigured(std::string_view supportAddress);

}  // namespace vrx
