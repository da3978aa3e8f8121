// The mail of a report and the support request: the exact arguments xdg-email is
// given, the recipients that are left out, the attachment's name and folder, the
// outbox purge and when mail is offered at all. Expected arguments are the issue's
// command line; the unsafe recipients are the issue's examples.

#include "report/mail.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace vrx {
namespace {

namespace fs = std::filesystem;

// A scratch folder of the test's own, removed afterwards.
class ScratchFolder {
 public:
  ScratchFolder() {
    std::string pattern = (fs::temp_directory_path() / "vrx-mail-test-XXXXXX").string();
    path_ = ::mkdtemp(pattern.data()) ? pattern : std::string();
  }
  ~ScratchFolder() {
    std::error_code ec;
    if (!path_.empty()) fs::remove_all(path_, ec);
  }
  const std::string& path() const { return path_; }

 private:
  std::string path_;
};

TEST(Mail, ReportArgumentsAreTheIssuesCommandLine) {
  const MailCommand command = ReportMailCommand("/home/u/.cache/Kestrell/VRXAPP/outbox/mail-1/Smith.pdf", "a@b.c");
  EXPECT_EQ(command.program, "xdg-email");
  const std::vector<std::string> expected = {
      "--utf8",
      "--subject",
      "Property Investment Report",
      "--body",
      "To read the attached report, you will need a PDF reader.\n"
      "Free PDF readers are available for every desktop, and most systems come with one.\n",
      "--attach",
      "/home/u/.cache/Kestrell/VRXAPP/outbox/mail-1/Smith.pdf",
      "a@b.c",
  };
  EXPECT_EQ(command.arguments, expected);
  EXPECT_TRUE(command.note.empty());
}

TEST(Mail, UnsafeRecipientsAreLeftOutWithANote) {
  // The issue's three, and a few more of the same kinds.
  for (const char* recipient : {"-x@y.z", "a b@c.d", "a@b.c?cc=e", "a@b.c,d@e.f", "a@b.c&x", "a\t@b.c", "ab.c",
                                "@b.c", "a@", "a@b@c"}) {
    const MailCommand command = ReportMailCommand("/tmp/x/r.pdf", recipient);
    ASSERT_EQ(command.arguments.size(), 7u) << recipient;
    EXPECT_EQ(command.arguments.back(), "/tmp/x/r.pdf") << recipient;
    EXPECT_FALSE(command.note.empty()) << recipient;
  }
  // No address at all is no fault: the compose window opens without a recipient.
  const MailCommand none = ReportMailCommand("/tmp/x/r.pdf", "");
  EXPECT_EQ(none.arguments.size(), 7u);
  EXPECT_TRUE(none.note.empty());
  EXPECT_TRUE(IsPlainMailAddress("first.last+tag@example.com.au"));
}

TEST(Mail, SupportRequestArguments) {
  const MailCommand command = SupportMailCommand("/o/mail-2/Smith.vrx", "help@example.com", "VRX 8.2");
  const std::vector<std::string> expected = {"--utf8", "--subject", "Support Request - VRX 8.2", "--attach",
                                             "/o/mail-2/Smith.vrx", "help@example.com"};
  EXPECT_EQ(command.arguments, expected);
  EXPECT_FALSE(SupportMailConfigured(""));
  EXPECT_FALSE(SupportMailConfigured("-help@example.com"));
  EXPECT_TRUE(SupportMailConfigured("help@example.com"));
}

TEST(Mail, AttachmentNames) {
  struct Case {
    const char* name;
    const char* extension;
    const char* expected;
  };
  const Case cases[] = {
      {"Smith_Investment_Analysis", ".pdf", "Smith_Investment_Analysis.pdf"},
      {"Smith & Co.vrx", ".vrx", "Smith _ Co.vrx"},  // the extension replaced, "&" made safe
      {"../../etc/passwd", ".pdf", "passwd.pdf"},    // no folder of its own
      {"-rf", ".pdf", "_rf.pdf"},                    // never an option
      {".hidden", ".pdf", "_hidden.pdf"},
      {"Müller;rm", ".pdf", "M__ller_rm.pdf"},  // ü is two bytes of UTF-8
      {"", ".pdf", "report.pdf"},
  };
  for (const Case& c : cases) EXPECT_EQ(AttachmentFileName(c.name, c.extension), c.expected) << c.name;
}

TEST(Mail, OutboxFolderFollowsTheCacheHome) {
  EXPECT_EQ(OutboxFolder("/c", "/home/u"), "/c/Kestrell/VRXAPP/outbox");
  EXPECT_EQ(OutboxFolder("", "/home/u"), "/home/u/.cache/Kestrell/VRXAPP/outbox");
  EXPECT_EQ(OutboxFolder("relative", "/home/u"), "/home/u/.cache/Kestrell/VRXAPP/outbox");
  EXPECT_EQ(OutboxFolder("", ""), "");
}

TEST(Mail, MailFolderIsPrivateAndTheAttachmentStays) {
  ScratchFolder scratch;
  ASSERT_FALSE(scratch.path().empty());
  const std::string outbox = scratch.path() + "/cache/Kestrell/VRXAPP/outbox";
  std::string first, second, error;
  ASSERT_TRUE(MakeMailFolder(outbox, first, error)) << error;
  ASSERT_TRUE(MakeMailFolder(outbox, second, error)) << error;
  EXPECT_NE(first, second);
  EXPECT_EQ(fs::path(first).parent_path(), fs::path(outbox));
  struct stat info {};
  ASSERT_EQ(::stat(first.c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 0777, 0700u);
  ASSERT_EQ(::stat(outbox.c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 0077, 0u);  // the outbox itself is the user's alone

  const std::string attachment = first + "/" + AttachmentFileName("Smith", ".pdf");
  std::ofstream(attachment) << "%PDF";
  // Building the command and a purge at once leave the fresh attachment where it is.
  (void)ReportMailCommand(attachment, "a@b.c");
  EXPECT_EQ(PurgeOutbox(outbox, fs::file_time_type::clock::now()), 0);
  EXPECT_TRUE(fs::exists(attachment));
}

TEST(Mail, PurgeRemovesMailFoldersOlderThanADay) {
  ScratchFolder scratch;
  const std::string outbox = scratch.path();
  std::string old, fresh, error;
  ASSERT_TRUE(MakeMailFolder(outbox, old, error));
  ASSERT_TRUE(MakeMailFolder(outbox, fresh, error));
  std::ofstream(old + "/a.pdf") << "x";
  const fs::path other = fs::path(outbox) / "not-ours";
  fs::create_directory(other);
  const auto now = fs::file_time_type::clock::now();
  fs::last_write_time(old, now - std::chrono::hours(25));
  fs::last_write_time(fresh, now - std::chrono::hours(23));
  fs::last_write_time(other, now - std::chrono::hours(48));
  EXPECT_EQ(PurgeOutbox(outbox, now), 1);
  EXPECT_FALSE(fs::exists(old));
  EXPECT_TRUE(fs::exists(fresh));
  EXPECT_TRUE(fs::exists(other));
  // A missing outbox is nothing to purge.
  EXPECT_EQ(PurgeOutbox(outbox + "/none", now), 0);
}

TEST(Mail, AvailableWithTheProgramOnThePathAndADisplay) {
  ScratchFolder scratch;
  const std::string program = scratch.path() + "/xdg-email";
  std::ofstream(program) << "#!/bin/sh\nexit 0\n";
  const std::string path = "/nonexistent:" + scratch.path();
  ::chmod(program.c_str(), 0644);
  EXPECT_FALSE(MailAvailable({path, ":0", ""}));  // not executable
  ::chmod(program.c_str(), 0755);
  EXPECT_TRUE(MailAvailable({path, ":0", ""}));
  EXPECT_EQ(FindMailProgram({path, "", ""}), program);
  EXPECT_TRUE(MailAvailable({path, "", "wayland-0"}));
  EXPECT_FALSE(MailAvailable({path, "", ""}));                  // no display
  EXPECT_FALSE(MailAvailable({"/nonexistent", ":0", ""}));      // no program
  EXPECT_FALSE(MailAvailable({"relative:", ":0", "wayland-0"}));  // only absolute folders count
}

}  // namespace
}  // namespace vrx
