// The desktop application: vrx [FILE], --version, --help, --screenshot FILE [--report NAME].
#include <QApplication>
#include <QFileInfo>
#include <QTimer>
#include <cstdio>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "app/main_window.h"
#include "app/message_box_sink.h"
#include "app/settings_dialogs.h"
#include "document/settings_file.h"
#include "document/startup.h"
#include "document/user_settings.h"
#include "report/mail.h"

namespace {

constexpr const char* kUsage =
    "Usage: vrx [options] [FILE]\n"
    "Opens the property analysis FILE (a .vrx document), or a new analysis.\n"
    "\n"
    "Options:\n"
    "  --version          print the version and exit\n"
    "  --help             print this help and exit\n"
    "  --screenshot PNG   show the window, save a picture of it to PNG and exit\n"
    "  --report NAME      with --screenshot: show the report NAME (e.g. repiaa) first\n"
    "\n"
    "The per-user settings are kept in $VRX_CONFIG_DIR/VRX.ini, else in\n"
    "$XDG_CONFIG_HOME/Kestrell/VRX.ini (by default ~/.config/Kestrell/VRX.ini).\n"
    "The country settings file and the default template are kept in $VRX_DATA_DIR,\n"
    "else in $XDG_DATA_HOME/Kestrell/VRXAPP (by default ~/.local/share/Kestrell/VRXAPP).\n";

// While a screenshot is taken nobody is there to click a message box away, so the
// messages go to stderr and questions take their default answer.
class StderrSink final : public vrx::MessageSink {
 public:
  void show(vrx::MessageKind, std::string_view text) override {
    std::fprintf(stderr, "vrx: %.*s\n", static_cast<int>(text.size()), text.data());
  }
  vrx::Answer ask(std::string_view text, vrx::Answer defaultAnswer) override {
    show(vrx::MessageKind::Information, text);
    return defaultAnswer;
  }
};

}  // namespace

int main(int argc, char** argv) {
  // --version and --help need no display, so they are answered before Qt starts.
  QString screenshot;
  std::string report;
  QString file;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg == "--version" || arg == "-v") {
      std::printf("vrx %s\n", VRX_VERSION);
      return 0;
    }
    if (arg == "--help" || arg == "-h") {
      std::fputs(kUsage, stdout);
      return 0;
    }
    if (arg == "--screenshot" || arg.rfind("--screenshot=", 0) == 0) {
      if (arg == "--screenshot") {
        if (i + 1 >= argc) {
          std::fputs("vrx: --screenshot needs a file name\n", stderr);
          return 2;
        }
        screenshot = QString::fromLocal8Bit(argv[++i]);
      } else {
        screenshot = QString::fromLocal8Bit(arg.substr(13).c_str());
      }
      continue;
    }
    if (arg == "--report") {
      if (i + 1 >= argc) {
        std::fputs("vrx: --report needs a report name\n", stderr);
        return 2;
      }
      report = argv[++i];
      continue;
    }
    if (arg.size() > 1 && arg[0] == '-') {
      std::fprintf(stderr, "vrx: unknown option %s\n%s", arg.c_str(), kUsage);
      return 2;
    }
    if (!file.isEmpty()) {
      std::fputs("vrx: only one file can be opened\n", stderr);
      return 2;
    }
    file = QString::fromLocal8Bit(argv[i]);
  }

  QApplication app(argc, argv);
  QApplication::setApplicationName(QStringLiteral("VRX"));
  QApplication::setOrganizationName(QStringLiteral("Kestrell"));
  QApplication::setApplicationVersion(QStringLiteral(VRX_VERSION));

  const std::string settingsPath = vrx::UserSettingsPath();
  const std::string dataFolder = vrx::UserDataFolder();

  if (!screenshot.isEmpty()) {
    // A screenshot reads the user's settings and the installation's files but leaves
    // them (and the recent list) as they were, and asks nothing.
    StderrSink stderrSink;
    vrx::app::CMainFrame frame(vrx::LoadUserSettings(settingsPath), std::string(), dataFolder, &stderrSink);
    if (!file.isEmpty() && !frame.openFile(file)) return 1;
    frame.show();
    if (!report.empty() && !frame.showReport(report)) return 1;
    // The picture is taken once the window has been laid out and painted.
    int status = 0;
    QTimer::singleShot(500, &frame, [&] {
      QApplication::processEvents();
      if (!frame.grab().save(screenshot, "PNG")) {
        std::fprintf(stderr, "vrx: cannot write %s\n", screenshot.toLocal8Bit().constData());
        status = 1;
      }
      // The window closes without asking: the shown analysis was not changed.
      QApplication::exit(status);
    });
    return QApplication::exec();
  }
  if (!report.empty()) {
    std::fputs("vrx: --report goes with --screenshot\n", stderr);
    return 2;
  }

  // Before the window opens: the installation's files are checked, and a first start
  // (or one after a reset) asks for the country and writes the settings file.
  vrx::app::MessageBoxSink startUpMessages;
  vrx::UserSettings settings = vrx::LoadUserSettings(settingsPath);
  std::vector<std::string> messages;
  const vrx::StartUpDecision decision = vrx::RunStartUp(dataFolder, settings.ini, messages);
  for (const std::string& message : messages) {
    // The window reports an unreadable settings file itself when it reads the
    // installation; telling it twice helps nobody.
    if (message == vrx::kSettingsFileUnreadable) continue;
    startUpMessages.show(vrx::MessageKind::Warning, message);
  }
  // Cleared sections read as their defaults.
  if (decision.clearPreferences) settings = vrx::ReadUserSettings(settings.ini.Write());

  if (decision.runCountrySetUp) {
    vrx::app::CountryDialog dialog(vrx::Country::Australia, vrx::Region::Qld);
    dialog.exec();
    // Cancel writes nothing: the built-in Australian tables serve this run, and the
    // next start asks again.
    if (const std::optional<vrx::app::CountryAnswer> chosen = dialog.answer()) {
      const vrx::CountryDefaults defaults = vrx::ApplyCountryDefaults(chosen->country, chosen->region);
      std::string error;
      if (!vrx::WriteSettingsFile(vrx::SettingsFilePath(dataFolder), defaults.rules, {}, {}, error)) {
        startUpMessages.show(vrx::MessageKind::Error, "The settings file could not be written: " + error);
      }
      defaults.applyTo(settings.app);
      if (!vrx::SaveUserSettings(settingsPath, settings, error)) {
        startUpMessages.show(vrx::MessageKind::Error, "The settings could not be saved: " + error);
      }
    }
  }

  // The welcome choice of what to open, unless a file was named.
  int welcome = -1;
  if (file.isEmpty()) {
    vrx::app::WelcomeDialog dialog(decision.welcomeNewFile ? 2 : settings.app.welcomeOption);
    dialog.exec();
    const std::optional<int> chosen = dialog.answer();
    if (!chosen) return 0;  // Cancel ends the program; nothing is written
    welcome = *chosen;
    settings.app.welcomeOption = welcome;
  }

  // Mail attachments stay in the outbox while the mail program may still read them;
  // those of earlier days go now.
  vrx::PurgeOutbox(vrx::OutboxFolder(), std::filesystem::file_time_type::clock::now());

  vrx::app::CMainFrame frame(std::move(settings), settingsPath, dataFolder);
  if (!file.isEmpty()) {
    (void)frame.openFile(file);
  } else if (welcome == 0) {
    // The latest file when it is still there; otherwise the new analysis stays.
    const std::vector<std::string>& recent = frame.settings().window.recentFiles;
    if (!recent.empty() && QFileInfo::exists(QString::fromStdString(recent.front()))) {
      (void)frame.openFile(QString::fromStdString(recent.front()));
    }
  } else if (welcome == 1) {
    // A cancelled open dialog leaves the new analysis.
    (void)frame.openWithDialog();
  }
  frame.saveSettings();
  frame.show();
  return QApplication::exec();
}
