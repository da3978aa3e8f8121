#pragma once
// CMainFrame: the frame around the sheet view. It holds the open document, the
// view's controller and the per-user settings, builds the menu bar, the "Standard"
// toolbar and the status bar, and forwards every command to the document, the view
// controller or a dialog. Enabled states and ticks come from the document and the
// controller, read again whenever a menu opens and after every command.

#include <QMainWindow>
#include <functional>
#include <array>
#include <map>
#include <set>
#include <memory>
#include <string>

#include "document/document.h"
#include "document/user_settings.h"
#include "sheet/view.h"

class QAction;
class QLabel;
class QMenu;
class QToolBar;

namespace vrx::app {

class CVRXView;

/// Command numbers of the frame's own items (the view's are ViewCommand).
enum class FrameCommand : int {
  New = 57600,
  Open = 57601,
  Save = 57603,
  SaveAs = 57604,
  RecentFile = 57616,
  Exit = 57665,
  Undo = 57643,
  Redo = 57644,
  ToolBar = 59392,
  StatusBar = 59393,
  Theme = 32912,
  About = 57664,
};

class CMainFrame : public QMainWindow {
  Q_OBJECT
 public:
  enum class FileDialogKind { Open, SaveAs };
  /// Asks for a file name (empty when cancelled); tests put their own in place of
  /// the file dialogs.
  using FileChooser = std::function<QString(FileDialogKind kind, const QString& start)>;

  /// `messages` receives the document's and the view's messages; when null the
  /// window shows them in message boxes. `settingsPath` is where the per-user
  /// settings are written (empty: never written).
  CMainFrame(UserSettings settings, std::string settingsPath, MessageSink* messages = nullptr,
             QWidget* parent = nullptr);
  ~CMainFrame() override;

  CVRXDoc& document() { return *doc_; }
  SheetView& controller() { return *controller_; }
  CVRXView* view() const { return view_; }
  const UserSettings& settings() const { return settings_; }
  QToolBar* toolBar() const { return toolBar_; }

  /// The menu item of a command, or null when the menu does not have it.
  QAction* action(int command) const;
  void setFileChooser(FileChooser chooser) { fileChooser_ = std::move(chooser); }

  // The file commands; each asks about unsaved changes first where it replaces the
  // document.
  void newDocument();
  bool openFile(const QString& path);
  bool save();
  /// Saves under a new name: `path`, or the one the file chooser gives when empty.
  bool saveAs(const QString& path = {});
  /// Whether the open document may be closed: asks to save a modified one.
  bool queryClose();

  void applyLook(int look);
  void setToolbarText(bool on);
  /// Re-reads the enabled states and ticks of every item.
  void updateCommandStates();
  /// Writes the per-user settings file now.
  void saveSettings();

  /// The first window size for a default zoom on a screen: width = zoom × 7 / 100
  /// inches at `dpiX`, height 0.93 × width, each limited to the screen.
  static QSize DefaultWindowSize(int zoom, double dpiX, QSize screen);

 protected:
  void closeEvent(QCloseEvent* event) override;

 private:
  struct MenuItem;
  void createMenus();
  void createToolBar();
  void createStatusBar();
  QAction* addItem(QMenu* menu, const MenuItem& item);
  void runCommand(int command);
  void runViewCommand(ViewCommand command);
  void runDialog(int variable, YearIndex year);
  void undoOrRedo(bool undo);
  void copySheet();
  void chooseTheme();
  void chooseZoom();
  void openWithDialog();
  void openRecent(int index);
  void updateRecentFiles();
  void afterDocumentChange();
  void placeWindow();
  void updateTitle();
  bool menuItemEnabled(int command) const;

  UserSettings settings_;
  std::string settingsPath_;
  std::unique_ptr<MessageSink> ownMessages_;
  MessageSink* messages_;
  std::unique_ptr<CVRXDoc> doc_;
  std::unique_ptr<SheetView> controller_;
  CVRXView* view_ = nullptr;
  QToolBar* toolBar_ = nullptr;
  QLabel* messagePane_ = nullptr;
  std::map<int, QAction*> actions_;
  std::map<int, int> variableOf_;  // command -> variable number of its input dialog
  std::set<int> unbuilt_;          // commands whose work is not built yet
  QAction* recentPlaceholder_ = nullptr;
  std::array<QAction*, kRecentFileCount> recentActions_{};
  FileChooser fileChooser_;
};

}  // namespace vrx::app
