// The desktop application: vrx [FILE], --version, --help, --screenshot FILE.
#include <QApplication>
#include <QTimer>
#include <cstdio>
#include <string>
#include <string_view>

#include "app/main_window.h"
#include "document/user_settings.h"

namespace {

constexpr const char* kUsage =
    "Usage: vrx [options] [FILE]\n"
    "Opens the property analysis FILE (a .vrx document), or a new analysis.\n"
    "\n"
    "Options:\n"
    "  --version          print the version and exit\n"
    "  --help             print this help and exit\n"
    "  --screenshot PNG   show the window, save a picture of it to PNG and exit\n"
    "\n"
    "The per-user settings are kept in $VRX_CONFIG_DIR/VRX.ini, else in\n"
    "$XDG_CONFIG_HOME/Kestrell/VRX.ini (by default ~/.config/Kestrell/VRX.ini).\n";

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
  StderrSink stderrSink;
  // A screenshot reads the user's settings but leaves them (and the recent list) as
  // they were.
  vrx::app::CMainFrame frame(vrx::LoadUserSettings(settingsPath), screenshot.isEmpty() ? settingsPath : std::string(),
                             screenshot.isEmpty() ? nullptr : &stderrSink);
  if (!file.isEmpty() && !frame.openFile(file) && !screenshot.isEmpty()) return 1;
  frame.show();

  if (!screenshot.isEmpty()) {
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
  return QApplication::exec();
}
