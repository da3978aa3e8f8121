#pragma once
// CMainFrame: the frame around the sheet view. It holds the open document, the
// view's controller, the per-user settings and the installation's rule tables (read
// from the settings file of the data folder), builds the menu bar, the "Standard"
// toolbar and the status bar, and forwards every command to the document, the view
// controller or a dialog. Enabled states and ticks come from the document and the
// controller, read again whenever a menu opens and after every command.

#include <QMainWindow>
#include <QStringList>
#include <functional>
#include <array>
#include <atomic>
#include <map>
#include <set>
#include <memory>
#include <optional>
#include <string>

#include "app/report_settings_dialogs.h"
#include "app/settings_dialogs.h"
#include "document/document.h"
#include "document/startup.h"
#include "document/user_settings.h"
#include "report/mail.h"
#include "sheet/dialog_session.h"
#include "sheet/view.h"

class QAction;
class QDialog;
class QLabel;
class QMenu;
class QToolBar;
class QPrinter;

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
  enum class FileDialogKind { Open, SaveAs, LoadComponent, SaveComponent, Compare, Export, SaveReportPdf };
  /// What a file dialog gave: the path (empty when cancelled) and the index of the
  /// chosen filter (for the component dialogs 0 Properties, 1 Finance, 2 Investor).
  /// "Compare with..." takes several files: all of them in `paths` (a chooser that
  /// gives only `path` gives that one).
  struct ChosenFile {
    QString path;
    int filter = 0;
    QStringList paths;
    ChosenFile() = default;
    ChosenFile(QString chosenPath, int chosenFilter = 0) : path(std::move(chosenPath)), filter(chosenFilter) {}
  };
  /// Asks for a file; tests put their own in place of the file dialogs.
  using FileChooser = std::function<ChosenFile(FileDialogKind kind, const QString& start)>;
  /// The questions of the preferences and the country set-up: the answer, or nothing
  /// when cancelled. By default they run PreferencesDialog and CountryDialog; tests
  /// answer them instead.
  using PreferencesQuestion = std::function<std::optional<UserSettings>(const UserSettings& current)>;
  using CountryQuestion = std::function<std::optional<CountryAnswer>(Country country, Region region)>;
  /// The questions of the report settings: the entry as edited, or nothing when
  /// cancelled. By default they run their dialogs; tests answer them instead.
  using PageSetupQuestion = std::function<std::optional<PageSetupEntry>(const PageSetupEntry& current)>;
  using DisclaimerQuestion = std::function<std::optional<DisclaimerEntry>(const DisclaimerEntry& current)>;
  using ConsultantQuestion = std::function<std::optional<std::string>(const std::string& current)>;
  using LogoQuestion =
      std::function<std::optional<LogoAnswer>(const PropertyPicture& logo, const LogoSettings& settings)>;
  /// Shows "Delete Files" for a folder.
  using DeleteFilesRunner = std::function<void(const QString& folder)>;
  /// Runs the "Wealth Maximiser" dialog of "Maximise" and says whether it ended with
  /// OK; by default a grid dialog, tests drive the session instead.
  using LimitsQuestion = std::function<bool(std::unique_ptr<DialogSession> dialog)>;
  /// Told on the search's own thread after each year searched; for tests, which
  /// cancel part-way as the progress dialog's Cancel does.
  using MaximiseObserver = std::function<void(int year)>;
  /// Asks for the bank comparison's rate (percent), proposing `proposed`; nothing
  /// when cancelled. By default a one-field dialog; tests answer it instead.
  using BankRateQuestion = std::function<std::optional<double>(double proposed)>;
  /// Starts the mail program with its arguments, never through a shell; by default
  /// QProcess::startDetached. Tests record the call instead.
  using MailStarter = std::function<bool(const QString& program, const QStringList& arguments)>;
  /// Runs the window of "Compare with..." or "Sensitivity..."; by default modally,
  /// tests read and drive it instead.
  using ScenarioDialogRunner = std::function<void(QDialog& dialog)>;
  /// Runs the print dialog or the print preview of "Print..." and "Print Preview" on
  /// a dialog made for the window's printer: true when it was accepted. By default
  /// modally; tests accept or print themselves.
  using PrintDialogRunner = std::function<bool(QDialog& dialog)>;

  /// `messages` receives the document's and the view's messages; when null the
  /// window shows them in message boxes. `settingsPath` is where the per-user
  /// settings are written (empty: never written). `dataFolder` holds the
  /// installation's settings file and default template; with none (the first form,
  /// or an empty folder) no installation file is read or written and the built-in
  /// tables of the settings' country are used.
  CMainFrame(UserSettings settings, std::string settingsPath, MessageSink* messages = nullptr,
             QWidget* parent = nullptr);
  CMainFrame(UserSettings settings, std::string settingsPath, std::string dataFolder,
             MessageSink* messages = nullptr, QWidget* parent = nullptr);
  ~CMainFrame() override;

  CVRXDoc& document() { return *doc_; }
  SheetView& controller() { return *controller_; }
  CVRXView* view() const { return view_; }
  const UserSettings& settings() const { return settings_; }
  QToolBar* toolBar() const { return toolBar_; }

  /// The menu item of a command, or null when the menu does not have it.
  QAction* action(int command) const;
  void setFileChooser(FileChooser chooser) { fileChooser_ = std::move(chooser); }
  void setPreferencesQuestion(PreferencesQuestion question) { askPreferences_ = std::move(question); }
  void setCountryQuestion(CountryQuestion question) { askCountry_ = std::move(question); }
  void setDeleteFilesRunner(DeleteFilesRunner runner) { runDeleteFiles_ = std::move(runner); }
  void setLimitsQuestion(LimitsQuestion question) { askLimits_ = std::move(question); }
  void setMaximiseObserver(MaximiseObserver observer) { maximiseObserver_ = std::move(observer); }
  void setBankRateQuestion(BankRateQuestion question) { askBankRate_ = std::move(question); }
  void setMailStarter(MailStarter starter) { startMail_ = std::move(starter); }
  /// The environment mail is looked for in (the PATH, the displays); by default the
  /// process's own.
  void setMailEnvironment(MailEnvironment environment) { mailEnvironment_ = std::move(environment); }

  /// "eMail Report...": the report shown as a PDF in a private outbox folder, handed
  /// to the mail program with the client's address when it is a plain one. Without a
  /// mail program the PDF is saved in the documents folder and its path shown.
  bool mailReport();
  /// "Support On-line": the analysis file to the support address of the settings.
  bool mailSupportRequest();
  /// A Graphics command: its chart page shown in the view (the bank comparison asks
  /// for its rate first). False when none is shown.
  bool showChart(int command);
  void setScenarioDialogRunner(ScenarioDialogRunner runner) { runScenarioDialog_ = std::move(runner); }
  void setPrintDialogRunner(PrintDialogRunner runner) { runPrintDialog_ = std::move(runner); }

  /// A report command: the template `name` (a capital gains command's by the
  /// country's rule) generated and shown in the view. False when none is shown.
  bool showReport(const std::string& name);
  /// "Save Report To PDF...": the report shown written at the name the file chooser
  /// gives, proposed in the documents folder after the document and the report.
  bool saveReportPdf();
  /// "Print..." and "Print Preview" of the report shown.
  bool printReport();
  void printPreview();
  /// The printer the window prints on, made when first needed.
  QPrinter& printer();
  void setPageSetupQuestion(PageSetupQuestion question) { askPageSetup_ = std::move(question); }
  void setDisclaimerQuestion(DisclaimerQuestion question) { askDisclaimer_ = std::move(question); }
  void setConsultantQuestion(ConsultantQuestion question) { askConsultant_ = std::move(question); }
  void setLogoQuestion(LogoQuestion question) { askLogo_ = std::move(question); }

  /// The report logo of the installation and its settings.
  const PropertyPicture& logo() const { return installation_.logo; }
  const LogoSettings& logoSettings() const { return installation_.logoSettings; }

  /// File > "Compare with...": the key figures of the open analysis and of the files
  /// chosen, side by side, in a table that Copy puts on the clipboard.
  void compareWith();
  /// Investor > "Sensitivity...": the IRR, the year-1 after-tax cash flow and the
  /// equity at the horizon over a range of one input, worked out on copies.
  void showSensitivity();

  /// "Maximise Wealth Builder": the limits dialog, then the search on its own thread
  /// behind a progress dialog with Cancel. OK and the search are one undo step; a
  /// cancel leaves the document as it was before the dialog.
  void maximiseWealthBuilder();
  /// Asks a running search to stop, as its Cancel button does; safe from any thread.
  void cancelMaximise() { maximiseCancelled_ = true; }

  const std::string& dataFolder() const { return dataFolder_; }
  /// The rule tables in force for new analyses.
  const InstallationRules& installationRules() const { return installation_.rules; }

  // The file commands; each asks about unsaved changes first where it replaces the
  // document.
  void newDocument();
  bool openFile(const QString& path);
  bool save();
  /// Saves under a new name: `path`, or the one the file chooser gives when empty.
  bool saveAs(const QString& path = {});
  /// The open dialog; false when it was cancelled or the file did not open.
  bool openWithDialog();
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

 signals:
  /// The page setup, the disclaimer, the consultant's name or the logo changed: a
  /// report that is shown is to be generated again.
  void reportSettingsChanged();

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
  void openRecent(int index);
  void updateRecentFiles();
  void afterDocumentChange();
  void placeWindow();
  void updateTitle();
  bool menuItemEnabled(int command) const;
  // The installation and preference commands.
  bool commitTyping();
  void refreshAfterSettings();
  void showPreferences();
  void setCountryDefaults();
  void resetProgramDefaults();
  void saveDefaultTemplate();
  void deleteDefaultTemplate();
  void revertDocument();
  void showDeleteFiles();
  void loadComponent();
  void saveComponent();
  void exportSpreadsheet();
  QString componentsFolder() const;
  std::string templatePath() const;
  bool writeClearedPreferences();
  // The report settings' commands.
  void showPageSetup();
  void showDisclaimer();
  void showConsultant();
  void showLogo();
  void afterReportSettings();
  /// The installation's logo and its settings, as the reports show them.
  void applyReportLogo();

  UserSettings settings_;
  std::string settingsPath_;
  std::string dataFolder_;
  Installation installation_;
  // "Reset Program Defaults" was confirmed: from then on the preference sections are
  // written empty instead of the settings.
  bool resetPending_ = false;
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
  PreferencesQuestion askPreferences_;
  CountryQuestion askCountry_;
  DeleteFilesRunner runDeleteFiles_;
  LimitsQuestion askLimits_;
  BankRateQuestion askBankRate_;
  MailStarter startMail_;
  std::optional<MailEnvironment> mailEnvironment_;
  /// Starts the mail of `command`, or says mail is not there; false then.
  bool startMail(const MailCommand& command, const MailEnvironment& environment);
  MaximiseObserver maximiseObserver_;
  ScenarioDialogRunner runScenarioDialog_;
  PrintDialogRunner runPrintDialog_;
  std::unique_ptr<QPrinter> printer_;
  PageSetupQuestion askPageSetup_;
  DisclaimerQuestion askDisclaimer_;
  ConsultantQuestion askConsultant_;
  LogoQuestion askLogo_;
  std::atomic<bool> maximiseCancelled_{false};
  bool maximising_ = false;
};

}  // namespace vrx::app
