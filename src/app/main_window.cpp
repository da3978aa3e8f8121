/*
 * Builds and runs the main window: numbered commands become QActions in the menus and toolbar, and
 * most of them lead to runCommand, runViewCommand or runDialog, while the recent-file items and
 * the summary buttons call openRecent and showReport directly. These act on the document (doc_),
 * the sheet controller (controller_) and the view (view_), then call updateTitle and
 * updateCommandStates. Enabled states and ticks are never stored: menuItemEnabled recomputes them
 * from the document and controller whenever a menu opens or a command ends. settings_ holds the
 * user's choices and is written by saveSettings; installation_ holds the country rules and logo
 * kept in the data folder; the document gets a copy of the display choices but keeps its own
 * country fields. Many commands first call commitTyping so that a half-typed figure is applied or
 * the command stops, and the std::function members, when set, take the place of the modal dialogs.
 */
#include "app/main_window.h"

#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QCloseEvent>
#include <QFileDialog>
#include <QFileInfo>
#include <QInputDialog>
#include <QProcess>
#include <QGuiApplication>
#include <QLabel>
#include <QMenuBar>
#include <QMessageBox>
#include <QScreen>
#include <QScrollBar>
#include <QStandardPaths>
#include <QEventLoop>
#include <QProgressDialog>
#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QPrinterInfo>
#include <QStatusBar>
#include <QStyle>
#include <QToolBar>
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <thread>

#include "app/grid_dialog.h"
#include "app/message_box_sink.h"
#include "app/report_generation.h"
#include "app/scenario_dialogs.h"
#include "app/settings_dialogs.h"
#include "app/sheet_view_widget.h"
#include "app/themes_dialog.h"
#include "app/zoom_dialog.h"
#include "document/components.h"
#include "document/settings_file.h"
#include "input/dialog.h"
#include "report/chart_commands.h"
#include "report/engine.h"
#include "report/export.h"
#include "report/report_pdf.h"
#include "report/reports_directory.h"
#include "rules/installation.h"
#include "rules/cgt.h"
#include "rules/tax_scales.h"
#include "sheet/maximise_run.h"
#include "sheet/scenarios.h"

// The icons are compiled into the static app library; a static library's resources
// are registered by hand, from outside any namespace.
static void RegisterAppResources() { Q_INIT_RESOURCE(resources); }

namespace vrx::app {
namespace {

/// How a menu item is served.
enum class ItemKind {
  Frame,      // a command of the window itself
  View,       // a command of the view controller
  Variable,   // opens the input dialog of a variable number
  Unbuilt,    // present, disabled until its command is built
  // A separator adds a menu line and no action, so its command 0 never enters actions_.
  Separator,
};

/// Items removed from the menus in the USA.
enum class Availability { Everywhere, NotInUsa };

// The filter of every .vrx open and save dialog; only files with this extension are listed.
const QString kVrxFilter = QStringLiteral("VRX Files (*.vrx)");

// The component dialogs' filters, in the order of ComponentKind. Both spellings of
// each extension are listed: file names on this system are case-sensitive.
const ComponentKind kComponentKinds[] = {ComponentKind::Property, ComponentKind::Finance, ComponentKind::Investor};
// The order must match kComponentKinds: loadComponent and saveComponent use the index of the
// chosen filter to pick the kind, so filter 1 means ComponentKind::Finance.
QStringList ComponentFilters() {
  return {QStringLiteral("Properties (*.PRP *.prp)"), QStringLiteral("Finance (*.FIN *.fin)"),
          QStringLiteral("Investor (*.INV *.inv)")};
}

// Asked with Answer::No as the default, so a message sink that takes the default answer never
// resets anything.
constexpr std::string_view kResetQuestion =
    "This will reset all settings to factory defaults and quit the program. Are you sure?";
// Also asked with Answer::No as the default; only an explicit Yes deletes the installation files.
constexpr std::string_view kDeleteTemplateQuestion =
    "Delete the default template and the country settings file? The next start asks for the country again.";

/// Command numbers of the menu items that are neither the frame's own (FrameCommand)
/// nor the view's (ViewCommand), grouped by menu.
enum class MenuCommand : int {
  // File
  SaveReportPdf = 32822,
  // The values of the three command enums share one switch in menuItemEnabled and in runCommand,
  // and one key space in actions_, so no number here may equal a FrameCommand or ViewCommand
  // value: a duplicate case label would not compile.
  DeleteFiles = 32844,
  Revert = 32862,
  LoadImageOfProperty = 32873,
  LoadComponent = 32850,
  SaveComponent = 32851,
  MailFile = 57612,
  MailReport = 32823,
  ExportSpreadsheet = 32852,
  PageSetup = 32802,
  Print = 57607,
  PrintPreview = 57609,
  PrintSetup = 57606,
  CompareWith = 32950,

  // Report
  ReportCashFlowAnalysis = 32815,
  ReportInvestmentAnalysis = 32783,
  ReportInvestmentAnalysisDescriptive = 32782,
  ReportFortyYearProjections = 32780,
  ReportHomeLoanAnalysis = 32849,
  ReportWealthBuilderAnalysis = 32879,
  ReportLinkedLoanAnalysis = 32830,
  ReportCapitalGainsTax = 32858,
  ReportCustomised = 32872,

  // Graphics
  ChartWhoPays = 32771,
  ChartValueAndDebt = 32772,
  ChartCashFlows = 32773,
  ChartRateOfReturn = 32774,
  ChartRentalYields = 32861,
  ChartBankComparison = 32775,
  ChartEquityAndInvestment = 32776,
  ChartWeeklyAverages = 32886,
  ChartTaxLiabilities = 32836,
  ChartInvestmentLoanPayments = 32777,
  ChartHomeLoanPayments = 32827,
  ChartHomeAndInvestmentLoanBalances = 32778,
  ChartCombinedLoanValueRatios = 32848,
  ChartHomeAndInvestmentEquity = 32857,
  ChartWealthBuilder = 32856,

  // Investor
  PersonalDetails = 32790,
  AddNotes = 32845,
  CurrentTaxableIncome = 32792,
  CurrentInvestmentPortfolio = 32791,
  TaxBenefits = 32794,
  LivingExpenses = 32795,
  InvestmentCapacity = 32796,
  MaximiseWealthBuilder = 32865,
  TaxVariation = 32784,
  AssetsAndLiabilities = 32868,
  IncomeAndExpenses = 32870,
  Sensitivity = 32951,

  // Calculator
  CalculatorAllPurpose = 32821,
  CalculatorCapitalGrowth = 32805,
  CalculatorInflation = 32806,
  CalculatorIncomeTax = 32807,
  CalculatorStampDuty = 32808,
  CalculatorSalesCommission = 32809,
  CalculatorCapitalGainsTax = 32811,
  CalculatorLandTax = 32882,
  CalculatorBorrowingCapacity = 32859,
  CalculatorLoanEligibility = 32804,
  CalculatorLoanPayments = 32810,
  CalculatorLoanRefinance = 32839,
  CalculatorRetirementGoals = 32814,
  CalculatorSuperannuation = 32820,

  // View
  DataEntryCheckList = 32826,

  // Settings
  SettingsWealthBuilderOptions = 32896,
  SettingsLinkOptions = 32888,
  SettingsCapitalGainsTax = 32860,
  SettingsStampDuties = 32799,
  SettingsSalesCommission = 32800,
  SettingsTaxScales = 32801,
  SettingsSellingCosts = 32875,
  SettingsInterestDeductibility = 32900,
  SettingsNrasOptions = 32887,
  SettingsSmsfOptions = 32889,
  SettingsCountryDefaults = 32854,
  SettingsSaveDefaultTemplate = 32824,
  SettingsDeleteDefaultTemplate = 32825,
  SettingsResetProgramDefaults = 32895,
  SettingsConsultant = 32834,
  SettingsDisclaimer = 32797,
  SettingsLogo = 32876,
  SettingsFont = 32803,
  SettingsPreferences = 32863,

  // Help
  HelpTopics = 57667,
  HelpQuickStart = 32892,
  HelpUserGuide = 32893,
  HelpFaq = 32894,
  HelpFeedback = 32832,
  HelpSupportOnline = 32833,
  HelpCheckForUpdates = 32891,
};


// One overload per command enum, so a command of any of the three enums can be used as a case
// label or an actions_ key without a cast at each use.
constexpr int Cmd(FrameCommand c) { return static_cast<int>(c); }
constexpr int Cmd(ViewCommand c) { return static_cast<int>(c); }
constexpr int Cmd(MenuCommand c) { return static_cast<int>(c); }

// Converts a UTF-8 std::string into a QString; Std below converts the other way.
QString Utf8(const std::string& text) { return QString::fromStdString(text); }

// The sheet font the preferences saved; without one the sheet is drawn in Arial at
// 10 points. A saved height is in logical units at 96 dots per inch, negative for the
// character height as the font dialogs give it.
QFont SheetFontOf(const FontChoice& choice) {
  // An unsaved choice gives Arial at 10 points; a saved one uses pixel sizes, so a height of -13
  // or of 13 both give a 13-pixel font and a height of 0 gives 1 pixel.
  if (!choice.saved()) return QFont(QStringLiteral("Arial"), 10);
  QFont font(QString::fromStdString(choice.faceName));
  font.setPixelSize(std::max(1, std::abs(choice.height)));
  // A weight of 0 or less leaves the default weight; any other is clamped to 100..900 before the
  // cast, so 1000 becomes 900.
  if (choice.weight > 0) font.setWeight(static_cast<QFont::Weight>(std::clamp(choice.weight, 100, 900)));
  font.setItalic(choice.italic);
  font.setUnderline(choice.underline);
  return font;
}
// Converts a QString to a UTF-8 std::string for the document and settings functions.
std::string Std(const QString& text) { return text.toStdString(); }

}  // namespace

// One row of a menu table in createMenus; addItem turns it into a QAction and wires it according
// to kind.
struct CMainFrame::MenuItem {
  // The text before the tab becomes the action's text, the part after it the shortcut, as parsed
  // in addItem.
  const char* text;  // the menu text with its "\t" accelerator
  // The key of the action in actions_ and the value stored as the action's data; for Frame items
  // it is also the value runCommand switches on.
  int command;
  ItemKind kind;
  // Read only for ItemKind::Variable: the variable number whose input dialog the item opens.
  int variable = 0;
  // NotInUsa items are left out entirely when the settings' country is the USA.
  Availability availability = Availability::Everywhere;
  // When set, the text shown under the icon once toolbar text is switched on.
  const char* iconText = nullptr;  // the toolbar's short text
};

// Width is 7 inches scaled by the zoom percentage; height is 93% of it. At zoom 100 and 96 dpi:
// width = 100*7/100*96 = 672, height = 0.93*672 = 624.96, rounded to 625. Each side is then
// clamped to the screen, so a 600-pixel-wide screen gives width 600.
QSize CMainFrame::DefaultWindowSize(int zoom, double dpiX, QSize screen) {
  const double width = zoom * 7.0 / 100.0 * dpiX;
  const double height = 0.93 * width;
  // std::max(0, ...) keeps the clamp's upper bound from dropping below its lower bound if the
  // screen size is empty.
  const int w = std::clamp(static_cast<int>(std::lround(width)), 0, std::max(0, screen.width()));
  const int h = std::clamp(static_cast<int>(std::lround(height)), 0, std::max(0, screen.height()));
  return {w, h};
}

// Delegates with an empty data folder: the built-in rules of the settings' country are used, there
// is no template path, and the default-template commands stay disabled.
CMainFrame::CMainFrame(UserSettings settings, std::string settingsPath, MessageSink* messages, QWidget* parent)
    : CMainFrame(std::move(settings), std::move(settingsPath), std::string(), messages, parent) {}

CMainFrame::CMainFrame(UserSettings settings, std::string settingsPath, std::string dataFolder, MessageSink* messages,
                       QWidget* parent)
    : QMainWindow(parent),
      settings_(std::move(settings)),
      settingsPath_(std::move(settingsPath)),
      dataFolder_(std::move(dataFolder)) {
  // Must run before any ":/icons/..." path is used, as the window icon and the toolbar icons are
  // below.
  RegisterAppResources();
  // A sink passed in is borrowed and must outlive the window (main.cpp passes a stack sink in the
  // screenshot run); without one the window owns a MessageBoxSink.
  if (messages) {
    messages_ = messages;
  } else {
    ownMessages_ = std::make_unique<MessageBoxSink>(this);
    messages_ = ownMessages_.get();
  }
  // Each ask and run member defaults to the real modal dialog; the commands call only these
  // members, so replacing one changes how that command gets its answer.
  askPreferences_ = [this](const UserSettings& current) {
    PreferencesDialog dialog(current, 0, this);
    dialog.exec();
    return dialog.answer();
  };
  askCountry_ = [this](Country country, Region region) {
    CountryDialog dialog(country, region, this);
    dialog.exec();
    return dialog.answer();
  };
  // The scenario dialogs (compare, sensitivity) are shown through this member, so it decides
  // whether they run modally.
  runScenarioDialog_ = [](QDialog& dialog) { dialog.exec(); };
  askPageSetup_ = [this](const PageSetupEntry& current) {
    PageSetupDialog dialog(current, this);
    dialog.exec();
    return dialog.answer();
  };
  askDisclaimer_ = [this](const DisclaimerEntry& current) {
    DisclaimerDialog dialog(current, this);
    dialog.exec();
    return dialog.answer();
  };
  askConsultant_ = [this](const std::string& current) {
    ConsultantDialog dialog(current, this);
    dialog.exec();
    return dialog.answer();
  };
  askLogo_ = [this](const PropertyPicture& logo, const LogoSettings& logoSettings) {
    LogoDialog dialog(logo, logoSettings, this);
    dialog.exec();
    return dialog.answer();
  };
  runDeleteFiles_ = [this](const QString& folder) {
    DeleteFilesDialog dialog(folder, messages_, this);
    dialog.exec();
  };

  // The installation's tables decide the country of new analyses; without a data
  // folder the built-in tables of the settings' country stand in.
  if (dataFolder_.empty()) {
    // The country comes from the user's settings here; with a data folder LoadInstallation gets
    // the same country as the fallback for its tables.
    installation_.rules = BuiltInInstallationRules(settings_.app.country);
  } else {
    std::string message;
    // A load problem is reported as a warning and the window still opens with whatever rules
    // LoadInstallation returned.
    installation_ = LoadInstallation(dataFolder_, settings_.app.country, message);
    if (!message.empty()) messages_->show(MessageKind::Warning, message);
  }
  // Done before the document is made, since doc_ is built from settings_.app and must see the
  // installation's values.
  ApplyInstallationToSettings(installation_.rules, settings_.app);
  setWindowIcon(QIcon(QStringLiteral(":/icons/vrx.svg")));

  // Without a stored zoom the default depends on the screen the window comes up on.
  if (!settings_.magnifyStored) {
    // Only when no zoom was ever stored: e.g. the primary screen's width and logical dpi decide
    // the default, and without a primary screen the loaded magnify stays.
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
      settings_.app.magnify =
          DefaultZoomForScreen(screen->geometry().width(), static_cast<int>(std::lround(screen->logicalDotsPerInchX())));
    }
  }
  // Applied before any widget is made, so every widget comes up in the chosen look.
  ApplyLook(settings_.window.applicationLook);

  // The document, controller and view must be built in this order: each takes a reference to the
  // one before it.
  doc_ = std::make_unique<CVRXDoc>(settings_.app, *messages_);
  // The installation is set before NewDocument so that the first new analysis is built under these
  // rules and template.
  doc_->SetInstallation(installation_.rules, templatePath());
  const CalendarDate today = Today();
  doc_->NewDocument(today);
  controller_ = std::make_unique<SheetView>(*doc_, *messages_);
  // The controller is reset to the same date as the new document.
  controller_->Reset(today);
  controller_->SetZoom(settings_.app.magnify);

  // The view is a child widget owned by Qt's parent chain, unlike doc_ and controller_, which are
  // owned through unique pointers.
  view_ = new CVRXView(*controller_, this);
  view_->setSheetFont(SheetFontOf(settings_.window.font));
  const DisplayColours& colours = settings_.app.colours;
  // The three colours are the sheet's background, upper section and lower section, in this order;
  // showPreferences sets them again the same way.
  view_->setSheetColours({RgbOf(colours.background), RgbOf(colours.upperSection), RgbOf(colours.lowerSection)});
  setCentralWidget(view_);
  // A view request carries a variable number and a year; the two middle arguments are not used
  // here.
  connect(view_, &CVRXView::dialogRequested, this,
          [this](int variable, int, int, int year) { runDialog(variable, year); });
  // Any change made inside the view updates the title (modified mark) and the enabled states at
  // once.
  connect(view_, &CVRXView::modelChanged, this, [this] {
    updateTitle();
    updateCommandStates();
  });
  // Reports read their templates from the folder chosen once at start-up; their pages
  // break where the default printer's would, or a virtual A4 printer's without one.
  view_->setReportSource(FindReportsDirectory({std::nullopt, ExecutableFolder(), settings_.window.reportsFolder}),
                         messages_);
  // Only with a default printer is the QPrinter created here; otherwise printer() is first called
  // when a print command runs, and the report keeps its own page numbers.
  if (!QPrinterInfo::defaultPrinter().isNull()) view_->setPrinterNumbers(PrinterNumbersOf(printer()));
  // Switching sheets in the view changes which commands apply, so states are recomputed.
  connect(view_, &CVRXView::sheetShown, this, &CMainFrame::updateCommandStates);
  // A change of page setup, disclaimer, consultant or logo shows in the report shown.
  applyReportLogo();
  connect(this, &CMainFrame::reportSettingsChanged, view_, &CVRXView::regenerateReport);

  // Menus come first: createToolBar only reuses actions already in actions_, and skips commands
  // that have none.
  createMenus();
  createToolBar();
  createStatusBar();
  // Must follow createToolBar, as setToolbarText changes toolBar_.
  setToolbarText(settings_.window.toolbarText);
  toolBar_->setVisible(settings_.window.toolbarVisible);
  statusBar()->setVisible(settings_.window.statusBarVisible);
  setDockNestingEnabled(true);

  // The view first shows the new analysis only once menus and toolbar exist, since the
  // recomputation below touches their actions.
  view_->refreshFromModel();
  updateRecentFiles();
  updateTitle();
  updateCommandStates();
  // Last, because placeWindow measures the finished toolbar's size hint.
  placeWindow();
}

CMainFrame::~CMainFrame() = default;

// Returns null for a command that has no action, such as a NotInUsa item in the USA; callers check
// before use.
QAction* CMainFrame::action(int command) const {
  const auto it = actions_.find(command);
  return it == actions_.end() ? nullptr : it->second;
}

QAction* CMainFrame::addItem(QMenu* menu, const MenuItem& item) {
  if (item.kind == ItemKind::Separator) {
    menu->addSeparator();
    return nullptr;
  }
  // Nothing is created for such an item, so its command has no entry in actions_ and is neither
  // enabled nor ticked later.
  if (item.availability == Availability::NotInUsa && settings_.app.country == Country::USA) return nullptr;

  // "&Save\tCtrl+S": the text before the tab is the item's (Qt reads "&" and "&&"
  // as the menu does), the accelerator after it a key sequence ("Ctrl + Z" too).
  const QString full = QString::fromUtf8(item.text);
  // For "&Undo\tCtrl + Z": tab = 5, the text is "&Undo" and the keys "Ctrl + Z" become "Ctrl+Z"
  // once the spaces are removed.
  const qsizetype tab = full.indexOf(QLatin1Char('\t'));
  auto* action = new QAction(tab < 0 ? full : full.left(tab), this);
  if (tab >= 0) {
    QString keys = full.mid(tab + 1);
    keys.remove(QLatin1Char(' '));
    // PortableText reads the English key names as written in the menu tables, whatever the locale.
    action->setShortcut(QKeySequence::fromString(keys, QKeySequence::PortableText));
  }
  if (item.iconText) action->setIconText(QString::fromUtf8(item.iconText));
  action->setData(item.command);
  menu->addAction(action);
  // A later item with the same command replaces the earlier one in actions_, so each command
  // number should appear once.
  actions_[item.command] = action;

  switch (item.kind) {
    case ItemKind::Frame:
      connect(action, &QAction::triggered, this, [this, command = item.command] { runCommand(command); });
      break;
    case ItemKind::View:
      connect(action, &QAction::triggered, this,
              [this, command = item.command] { runViewCommand(static_cast<ViewCommand>(command)); });
      break;
    case ItemKind::Variable: {
      // A variable item is live only when the variable has a dialog with a layout; otherwise it
      // behaves as Unbuilt and stays disabled.
      const VariableEntry* entry = FindVariable(item.variable);
      if (entry && entry->dialog && entry->dialog->layout) {
        // variableOf_ records which variable each live dialog item opens, keyed by command.
        variableOf_[item.command] = item.variable;
        connect(action, &QAction::triggered, this, [this, variable = item.variable] {
          // Menu dialogs always open at year 0; only dialogs asked for by the view carry a year.
          runDialog(variable, 0);
          updateCommandStates();
        });
      } else {
        // Entries in unbuilt_ are disabled by the first check in menuItemEnabled, whatever the
        // analysis holds.
        unbuilt_.insert(item.command);
      }
      break;
    }
    case ItemKind::Unbuilt:
    case ItemKind::Separator:
      unbuilt_.insert(item.command);
      break;
  }
  return action;
}

void CMainFrame::createMenus() {
  using K = ItemKind;
  // Every top menu recomputes the enabled states and ticks just before it opens, so they follow
  // changes made since the last command.
  const auto menu = [this](const char* title, std::initializer_list<MenuItem> items) {
    QMenu* m = menuBar()->addMenu(QString::fromUtf8(title));
    for (const MenuItem& item : items) addItem(m, item);
    connect(m, &QMenu::aboutToShow, this, &CMainFrame::updateCommandStates);
    return m;
  };
  // Shared by all menus; addItem turns it into a plain separator.
  const MenuItem separator{"", 0, K::Separator};

  // Frame items here go through runCommand; Unbuilt ones show but stay disabled.
  QMenu* file = menu("&File", {
      {"&New\tCtrl+N", Cmd(FrameCommand::New), K::Frame, 0, Availability::Everywhere, "New"},
      {"&Open...\tCtrl+O", Cmd(FrameCommand::Open), K::Frame, 0, Availability::Everywhere, "Open"},
      {"&Save\tCtrl+S", Cmd(FrameCommand::Save), K::Frame, 0, Availability::Everywhere, "Save"},
      {"Save &As...", Cmd(FrameCommand::SaveAs), K::Frame},
      {"Save &Report To PDF...", Cmd(MenuCommand::SaveReportPdf), K::Frame},
      separator,
      {"&Delete...\tCtrl+D", Cmd(MenuCommand::DeleteFiles), K::Frame},
      {"&Revert\tCtrl+R", Cmd(MenuCommand::Revert), K::Frame},
      separator,
      {"Load &Image of Property", Cmd(MenuCommand::LoadImageOfProperty), K::Unbuilt},
      {"Load Co&mponent", Cmd(MenuCommand::LoadComponent), K::Frame},
      {"Save &Component", Cmd(MenuCommand::SaveComponent), K::Frame},
      separator,
      {"Compare &with...", Cmd(MenuCommand::CompareWith), K::Frame},
      separator,
      {"eMail &File...", Cmd(MenuCommand::MailFile), K::Unbuilt},
      {"&eMail Report...", Cmd(MenuCommand::MailReport), K::Frame},
      {"E&xport Spreadsheet...", Cmd(MenuCommand::ExportSpreadsheet), K::Frame},
      separator,
      {"Page Set&up...", Cmd(MenuCommand::PageSetup), K::Frame},
      {"&Print...\tCtrl+P", Cmd(MenuCommand::Print), K::Frame},
      {"Print Pre&view", Cmd(MenuCommand::PrintPreview), K::Frame},
      {"Pr&int Setup...", Cmd(MenuCommand::PrintSetup), K::Frame},
      separator,
  });
  // The recent files: four numbered items, or one disabled "Recent File" while the
  // list is empty.
  recentPlaceholder_ = file->addAction(QStringLiteral("Recent File"));
  // Registered under RecentFile so that updateCommandStates disables it: menuItemEnabled always
  // returns false for that command.
  recentPlaceholder_->setData(Cmd(FrameCommand::RecentFile));
  recentPlaceholder_->setEnabled(false);
  actions_[Cmd(FrameCommand::RecentFile)] = recentPlaceholder_;
  // The numbered items start hidden and are not entered in actions_; updateRecentFiles gives them
  // text and shows them, and item i opens entry i of the recent list.
  for (int i = 0; i < kRecentFileCount; ++i) {
    QAction* recent = file->addAction(QString());
    recent->setVisible(false);
    connect(recent, &QAction::triggered, this, [this, i] { openRecent(i); });
    recentActions_[static_cast<std::size_t>(i)] = recent;
  }
  file->addSeparator();
  // Added after the recent list so Exit stays the last item of the File menu.
  addItem(file, {"E&xit\tF8", Cmd(FrameCommand::Exit), K::Frame});

  // Copy is a ViewCommand but is listed as a Frame item, so it goes through runCommand to
  // copySheet, which checks the controller first.
  menu("&Edit", {
      {"&Undo\tCtrl + Z", Cmd(FrameCommand::Undo), K::Frame, 0, Availability::Everywhere, "Undo"},
      {"&Redo\tCtrl + Y", Cmd(FrameCommand::Redo), K::Frame, 0, Availability::Everywhere, "Redo"},
      separator,
      {"&Copy\tCtrl + C", Cmd(ViewCommand::Copy), K::Frame, 0, Availability::Everywhere, "Copy"},
  });

  // Each live report item is mapped to its template by ReportTemplateOfCommand in runCommand.
  menu("&Report", {
      {"&Cash Flow Analysis", Cmd(MenuCommand::ReportCashFlowAnalysis), K::Frame},
      {"&Investment Analysis", Cmd(MenuCommand::ReportInvestmentAnalysis), K::Frame},
      {"Investment Analysis (&Descriptive)", Cmd(MenuCommand::ReportInvestmentAnalysisDescriptive), K::Frame},
      {"&40 Year Projections", Cmd(MenuCommand::ReportFortyYearProjections), K::Frame},
      {"&Home Loan Analysis", Cmd(MenuCommand::ReportHomeLoanAnalysis), K::Unbuilt},
      {"&Wealth Builder Analysis", Cmd(MenuCommand::ReportWealthBuilderAnalysis), K::Unbuilt},
      {"&Linked Loan Analysis", Cmd(MenuCommand::ReportLinkedLoanAnalysis), K::Unbuilt},
      {"Capital &Gains Tax", Cmd(MenuCommand::ReportCapitalGainsTax), K::Frame},
      separator,
      {"C&ustomised Report", Cmd(MenuCommand::ReportCustomised), K::Unbuilt},
  });

  // These commands are found by FindChartCommand, so runCommand hands them to showChart and
  // menuItemEnabled asks ChartCommandEnabledFor.
  menu("&Graphics", {
      {"Who &Pays?", Cmd(MenuCommand::ChartWhoPays), K::Frame},
      {"&Value && Debt", Cmd(MenuCommand::ChartValueAndDebt), K::Frame},
      {"Cash &Flows", Cmd(MenuCommand::ChartCashFlows), K::Frame},
      {"&Rate of Return", Cmd(MenuCommand::ChartRateOfReturn), K::Frame},
      {"Rental &Yields", Cmd(MenuCommand::ChartRentalYields), K::Frame},
      {"Bank &Comparison...", Cmd(MenuCommand::ChartBankComparison), K::Frame},
      {"&Equity && Investment", Cmd(MenuCommand::ChartEquityAndInvestment), K::Frame},
      {"Weekly &Averages", Cmd(MenuCommand::ChartWeeklyAverages), K::Frame},
      {"&Tax Liabilities", Cmd(MenuCommand::ChartTaxLiabilities), K::Frame},
      separator,
      {"&Investment Loan Payments", Cmd(MenuCommand::ChartInvestmentLoanPayments), K::Frame},
      {"&Home Loan Payments", Cmd(MenuCommand::ChartHomeLoanPayments), K::Frame},
      {"Home && Inv. Loan &Balances", Cmd(MenuCommand::ChartHomeAndInvestmentLoanBalances), K::Frame},
      {"Combined &Loan Value Ratios", Cmd(MenuCommand::ChartCombinedLoanValueRatios), K::Frame},
      {"Home && Inv. E&quity", Cmd(MenuCommand::ChartHomeAndInvestmentEquity), K::Frame},
      {"&Wealth Builder", Cmd(MenuCommand::ChartWealthBuilder), K::Frame},
  });

  // The number after each Variable item is the variable whose input dialog it opens.
  menu("&Investor", {
      {"Personal &Details...", Cmd(MenuCommand::PersonalDetails), K::Variable, 74},
      {"Add &Notes...", Cmd(MenuCommand::AddNotes), K::Unbuilt},
      separator,
      {"Current Taxable &Income...", Cmd(MenuCommand::CurrentTaxableIncome), K::Variable, 32},
      {"Current Investment &Portfolio...", Cmd(MenuCommand::CurrentInvestmentPortfolio), K::Unbuilt},
      {"Tax &Benefits...", Cmd(MenuCommand::TaxBenefits), K::Variable, 30},
      {"Living &Expenses...", Cmd(MenuCommand::LivingExpenses), K::Variable, 233},
      {"Investment &Capacity...", Cmd(MenuCommand::InvestmentCapacity), K::Unbuilt},
      {"&Maximise Wealth Builder\tCtrl+M", Cmd(MenuCommand::MaximiseWealthBuilder), K::Frame},
      {"&Tax Variation...", Cmd(MenuCommand::TaxVariation), K::Unbuilt},
      {"&Sensitivity...", Cmd(MenuCommand::Sensitivity), K::Frame},
      separator,
      {"&Assets && Liabilities", Cmd(MenuCommand::AssetsAndLiabilities), K::Variable, 101},
      {"&Income && Expenses", Cmd(MenuCommand::IncomeAndExpenses), K::Variable, 102},
  });

  // The Land Tax item is both Unbuilt and NotInUsa: in the USA it is absent, elsewhere it is shown
  // disabled.
  menu("&Calculator", {
      {"&All-purpose Calculator...", Cmd(MenuCommand::CalculatorAllPurpose), K::Unbuilt},
      separator,
      {"Capital &Growth...", Cmd(MenuCommand::CalculatorCapitalGrowth), K::Variable, 41},
      {"&Inflation...", Cmd(MenuCommand::CalculatorInflation), K::Variable, 42},
      {"Income &Tax...", Cmd(MenuCommand::CalculatorIncomeTax), K::Variable, 43},
      {"Stamp &Duty...", Cmd(MenuCommand::CalculatorStampDuty), K::Variable, 44},
      {"Sales &Commission...", Cmd(MenuCommand::CalculatorSalesCommission), K::Variable, 45},
      {"Capital Gains Ta&x...", Cmd(MenuCommand::CalculatorCapitalGainsTax), K::Variable, 86},
      {"&Land Tax...", Cmd(MenuCommand::CalculatorLandTax), K::Unbuilt, 0, Availability::NotInUsa},
      separator,
      {"&Borrowing Capacity...", Cmd(MenuCommand::CalculatorBorrowingCapacity), K::Variable, 39},
      {"Loan &Eligibility...", Cmd(MenuCommand::CalculatorLoanEligibility), K::Variable, 40},
      {"Loan &Payments...", Cmd(MenuCommand::CalculatorLoanPayments), K::Variable, 46},
      {"Loan Re&finance...", Cmd(MenuCommand::CalculatorLoanRefinance), K::Variable, 48},
      separator,
      {"&Retirement Goals...", Cmd(MenuCommand::CalculatorRetirementGoals), K::Variable, 49},
      {"&Superannuation...", Cmd(MenuCommand::CalculatorSuperannuation), K::Variable, 89},
  });

  // The sheet items are View items, run through runViewCommand and ticked by the controller.
  menu("&View", {
      {"Data Entry &Check List", Cmd(MenuCommand::DataEntryCheckList), K::Unbuilt},
      separator,
      {"&Investment Analysis", Cmd(ViewCommand::SheetInvestment), K::View, 0, Availability::Everywhere, "Investment"},
      {"&Home Loan Analysis", Cmd(ViewCommand::SheetHomeLoan), K::View, 0, Availability::Everywhere, "Home Loan"},
      {"&Wealth Builder", Cmd(ViewCommand::SheetWealthBuilder), K::View, 0, Availability::Everywhere, "Wealth"},
      {"&Linked Loans", Cmd(ViewCommand::SheetLinked), K::View, 0, Availability::Everywhere, "Linked"},
      separator,
      {"&ToolBar", Cmd(FrameCommand::ToolBar), K::Frame},
      {"&Status Bar", Cmd(FrameCommand::StatusBar), K::Frame},
      {"Theme", Cmd(FrameCommand::Theme), K::Frame},
      separator,
      {"&Zoom", Cmd(ViewCommand::Zoom), K::Frame, 0, Availability::Everywhere, "Zoom"},
  });

  // The four toggles go to the controller; the option dialogs are Variable items, two of them left
  // out in the USA.
  menu("&Settings", {
      {"C&redit Line", Cmd(ViewCommand::ToggleCreditLine), K::View},
      {"Link &Home && Investment Loans", Cmd(ViewCommand::ToggleLinkLoans), K::View},
      {"Capitalise &Interest", Cmd(ViewCommand::ToggleCapitaliseInterest), K::View},
      {"Capitalise &Expenses", Cmd(ViewCommand::ToggleCapitaliseExpenses), K::View},
      separator,
      {"&Wealth Builder Options", Cmd(MenuCommand::SettingsWealthBuilderOptions), K::Variable, 148},
      {"Link &Options...", Cmd(MenuCommand::SettingsLinkOptions), K::Variable, 113},
      {"Capital &Gains Tax...", Cmd(MenuCommand::SettingsCapitalGainsTax), K::Variable, 103},
      {"Stamp D&uties...", Cmd(MenuCommand::SettingsStampDuties), K::Variable, 50, Availability::NotInUsa},
      {"S&ales Commission...", Cmd(MenuCommand::SettingsSalesCommission), K::Variable, 51},
      {"Ta&x Scales...", Cmd(MenuCommand::SettingsTaxScales), K::Variable, 52},
      {"&Selling Costs...", Cmd(MenuCommand::SettingsSellingCosts), K::Variable, 104},
      {"Interest Deducti&bility...", Cmd(MenuCommand::SettingsInterestDeductibility), K::Variable, 149},
      {"&NRAS Options...", Cmd(MenuCommand::SettingsNrasOptions), K::Variable, 112},
      {"S&MSF Options...", Cmd(MenuCommand::SettingsSmsfOptions), K::Variable, 132, Availability::NotInUsa},
      separator,
      {"Set Countr&y Defaults...", Cmd(MenuCommand::SettingsCountryDefaults), K::Frame},
      {"Save Default &Template", Cmd(MenuCommand::SettingsSaveDefaultTemplate), K::Frame},
      {"&Delete Default Template...", Cmd(MenuCommand::SettingsDeleteDefaultTemplate), K::Frame},
      {"Reset Program Defaults...", Cmd(MenuCommand::SettingsResetProgramDefaults), K::Frame},
      separator,
      {"&Consultant...", Cmd(MenuCommand::SettingsConsultant), K::Frame},
      {"Disclaimer...", Cmd(MenuCommand::SettingsDisclaimer), K::Frame},
      {"&Logo...", Cmd(MenuCommand::SettingsLogo), K::Frame},
      {"Set &Font...", Cmd(MenuCommand::SettingsFont), K::Unbuilt},
      separator,
      {"&Preferences...", Cmd(MenuCommand::SettingsPreferences), K::Frame},
  });

  // Only Support On-line and About are live here; Support On-line is also enabled only when a
  // support address is configured.
  menu("&Help", {
      {"&Help Topics", Cmd(MenuCommand::HelpTopics), K::Unbuilt},
      {"VRX &Quick Start", Cmd(MenuCommand::HelpQuickStart), K::Unbuilt},
      {"VRX User &Guide", Cmd(MenuCommand::HelpUserGuide), K::Unbuilt},
      {"VRX FAQ's", Cmd(MenuCommand::HelpFaq), K::Unbuilt},
      separator,
      {"&Feedback", Cmd(MenuCommand::HelpFeedback), K::Unbuilt},
      {"&Support On-line", Cmd(MenuCommand::HelpSupportOnline), K::Frame},
      {"Check for &Updates", Cmd(MenuCommand::HelpCheckForUpdates), K::Unbuilt},
      separator,
      {"&About VRX...", Cmd(FrameCommand::About), K::Frame},
  });

  // The items that carry a tick.
  for (const int command :
       {Cmd(ViewCommand::SheetInvestment), Cmd(ViewCommand::SheetHomeLoan), Cmd(ViewCommand::SheetWealthBuilder),
        Cmd(ViewCommand::SheetLinked), Cmd(FrameCommand::ToolBar), Cmd(FrameCommand::StatusBar),
        Cmd(ViewCommand::ToggleCreditLine), Cmd(ViewCommand::ToggleLinkLoans), Cmd(ViewCommand::ToggleCapitaliseInterest),
        Cmd(ViewCommand::ToggleCapitaliseExpenses), Cmd(MenuCommand::SettingsNrasOptions), Cmd(MenuCommand::SettingsSmsfOptions)}) {
    // A command without an action (left out in the USA) is skipped.
    if (QAction* a = action(command)) a->setCheckable(true);
  }
}

void CMainFrame::createToolBar() {
  toolBar_ = addToolBar(QStringLiteral("Standard"));
  toolBar_->setObjectName(QStringLiteral("Standard"));
  toolBar_->setAllowedAreas(Qt::AllToolBarAreas);
  // Looks up an existing action and adds it with the icon ":/icons/<name>.svg"; a command without
  // an action adds no button.
  const auto add = [this](int command, const char* icon) {
    QAction* a = action(command);
    if (!a) return;
    a->setIcon(QIcon(QStringLiteral(":/icons/%1.svg").arg(QString::fromLatin1(icon))));
    toolBar_->addAction(a);
  };
  add(Cmd(FrameCommand::New), "new");
  add(Cmd(FrameCommand::Open), "open");
  add(Cmd(FrameCommand::Save), "save");
  toolBar_->addSeparator();
  add(Cmd(ViewCommand::Copy), "copy");
  add(Cmd(FrameCommand::Undo), "undo");
  add(Cmd(FrameCommand::Redo), "redo");
  toolBar_->addSeparator();
  add(Cmd(ViewCommand::SheetInvestment), "investment");
  add(Cmd(ViewCommand::SheetHomeLoan), "homeloan");
  add(Cmd(ViewCommand::SheetLinked), "linked");
  add(Cmd(ViewCommand::SheetWealthBuilder), "wealth");
  toolBar_->addSeparator();
  // The year steps are the sheet's own controls: they live on the toolbar only.
  struct YearStep {
    ViewCommand command;
    const char* text;
    const char* tip;
    const char* icon;
  };
  // The year steps are created here rather than in a menu, yet entered in actions_, so
  // updateCommandStates enables them from the controller like the other view commands.
  for (const YearStep& step : {YearStep{ViewCommand::PreviousFiveYears, "-5yrs", "Display previous five years", "back5"},
                               YearStep{ViewCommand::PreviousYear, "-1yr", "Display previous year", "back1"},
                               YearStep{ViewCommand::NextYear, "+1yr", "Display next year", "fwd1"},
                               YearStep{ViewCommand::NextFiveYears, "+5yrs", "Display next five years", "fwd5"}}) {
    auto* a = new QAction(QString::fromLatin1(step.text), this);
    a->setToolTip(QString::fromLatin1(step.tip));
    a->setData(Cmd(step.command));
    actions_[Cmd(step.command)] = a;
    connect(a, &QAction::triggered, this, [this, command = step.command] { runViewCommand(command); });
    add(Cmd(step.command), step.icon);
  }
  toolBar_->addSeparator();
  add(Cmd(ViewCommand::Zoom), "zoom");
  // The two summary reports have a button and no menu item; the tooltip is the
  // command's text.
  toolBar_->addSeparator();
  struct SummaryButton {
    const char* name;
    const char* text;
    const char* tip;
  };
  // These two actions are not entered in actions_, so updateCommandStates never disables them;
  // each shows the report template of its name.
  for (const auto& [name, text, tip] :
       {SummaryButton{"vrx510", "Summary", "A brief summary of investment assumptions and projections"},
        SummaryButton{"propag", "One Page", "Simple one-page summary of investment projections and returns"}}) {
    auto* a = new QAction(QString::fromLatin1(text), this);
    a->setObjectName(QString::fromLatin1(name));
    a->setToolTip(QString::fromLatin1(tip));
    connect(a, &QAction::triggered, this, [this, name = std::string(name)] { showReport(name); });
    toolBar_->addAction(a);
  }
}

void CMainFrame::createStatusBar() {
  // The stretch factor 1 gives this label the spare width; the permanent panes sit at the right.
  messagePane_ = new QLabel(QStringLiteral("Ready"));
  statusBar()->addWidget(messagePane_, 1);
  // Qt cannot read the lock keys' states on every platform, so the three panes show
  // their names only, as a reminder of the keys, and never light up.
  for (const char* name : {"CAP", "NUM", "SCRL"}) {
    auto* pane = new QLabel(QString::fromLatin1(name));
    pane->setFrameShape(QFrame::Panel);
    pane->setFrameShadow(QFrame::Sunken);
    pane->setAlignment(Qt::AlignCenter);
    // Every pane is as wide as "SCRL" plus 10 pixels, so the three panes have equal widths.
    pane->setMinimumWidth(pane->fontMetrics().horizontalAdvance(QStringLiteral("SCRL")) + 10);
    pane->setEnabled(false);
    statusBar()->addPermanentWidget(pane);
  }
}

// Only updates settings_; the choice reaches the file when saveSettings next runs.
void CMainFrame::setToolbarText(bool on) {
  settings_.window.toolbarText = on;
  toolBar_->setToolButtonStyle(on ? Qt::ToolButtonTextUnderIcon : Qt::ToolButtonIconOnly);
}

// Unlike setToolbarText, a new look is saved at once.
void CMainFrame::applyLook(int look) {
  ApplyLook(look);
  settings_.window.applicationLook = look;
  saveSettings();
}

// Uses the stored placement when it is still on some screen; otherwise sizes the window from the
// zoom and centres it on the primary screen's available area.
void CMainFrame::placeWindow() {
  const QScreen* screen = QGuiApplication::primaryScreen();
  if (!screen) return;
  const QRect available = screen->availableGeometry();
  // Where the window was when it last closed, as long as that is still on a screen.
  const WindowPlacement& placed = settings_.window.placement;
  if (placed.stored) {
    const QRect last(placed.left, placed.top, placed.width, placed.height);
    // Any overlap with the whole virtual desktop is enough, so a window left partly off a screen
    // is restored where it was.
    if (screen->virtualGeometry().intersects(last)) {
      resize(last.size());
      move(last.topLeft());
      // The stored rectangle is the normal one (see closeEvent), so the maximised state is applied
      // on top of it.
      if (placed.maximised) setWindowState(windowState() | Qt::WindowMaximized);
      return;
    }
  }
  const QSize size = DefaultWindowSize(settings_.app.magnify, screen->logicalDotsPerInchX(), available.size());
  // The window is at least as wide as its computed width and its toolbar with the
  // frame and a scroll bar beside it, but never wider than the screen.
  const int border = 2 * style()->pixelMetric(QStyle::PM_DefaultFrameWidth);
  const int scrollBar = style()->pixelMetric(QStyle::PM_ScrollBarExtent);
  // E.g. a computed width of 672 and a toolbar hint of 800 with a frame of 4 and a scroll bar of
  // 16 give min(max(672, 820), 1920) = 820 on a 1920-wide screen.
  const int minimum = std::min(std::max(size.width(), toolBar_->sizeHint().width() + border + scrollBar), available.width());
  setMinimumWidth(minimum);
  resize(std::max(size.width(), minimum), size.height());
  // The max with 0 keeps the window's left and top edges on the screen when it is larger than the
  // available area.
  const int x = available.left() + std::max(0, (available.width() - width()) / 2);
  const int y = available.top() + std::max(0, (available.height() - height()) / 2);
  move(x, y);
}

// The title shows the document's title followed by " - VRX".
void CMainFrame::updateTitle() { setWindowTitle(Utf8(doc_->title()) + QStringLiteral(" - VRX")); }

// Checks run in order: unbuilt items are always off, then chart commands, then the support item,
// then the switch; any other command is enabled.
bool CMainFrame::menuItemEnabled(int command) const {
  if (unbuilt_.count(command)) return false;
  const AnalysisModel& model = doc_->model();
  // Non-zero when the analysis uses the Wealth Builder sheet; the maximise command and its options
  // depend on it.
  const bool wealthBuilderShown = model.option(OptionSlot::SheetWealthBuilder) != 0;
  if (const ChartCommand* chart = FindChartCommand(command)) return ChartCommandEnabledFor(*chart, model);
  if (command == Cmd(MenuCommand::HelpSupportOnline)) return SupportMailConfigured(settings_.window.supportAddress);
  switch (command) {
    case Cmd(FrameCommand::Save):
      return doc_->isModified();
    case Cmd(FrameCommand::Undo):
      // Undo depends on undoAvailable while Redo depends on redoCount; both enable only when the
      // count is above zero.
      return doc_->undoAvailable() > 0;
    case Cmd(FrameCommand::Redo):
      return doc_->redoCount() > 0;
    case Cmd(FrameCommand::RecentFile):
      return false;
    case Cmd(MenuCommand::Revert):
      // Revert needs both unsaved changes and a file to read again; an untitled analysis cannot
      // revert.
      return doc_->isModified() && !doc_->fileName().empty();
    case Cmd(MenuCommand::SettingsSaveDefaultTemplate):
    case Cmd(MenuCommand::SettingsDeleteDefaultTemplate):
      // Both default-template commands need a data folder to act on.
      return !dataFolder_.empty();
    case Cmd(ViewCommand::Copy):
    case Cmd(ViewCommand::Zoom):
    case Cmd(ViewCommand::PreviousYear):
    case Cmd(ViewCommand::NextYear):
    case Cmd(ViewCommand::PreviousFiveYears):
    case Cmd(ViewCommand::NextFiveYears):
    case Cmd(ViewCommand::SheetInvestment):
    case Cmd(ViewCommand::SheetHomeLoan):
    case Cmd(ViewCommand::SheetWealthBuilder):
    case Cmd(ViewCommand::SheetLinked):
    case Cmd(ViewCommand::ToggleCreditLine):
    case Cmd(ViewCommand::ToggleLinkLoans):
    case Cmd(ViewCommand::ToggleCapitaliseInterest):
    case Cmd(ViewCommand::ToggleCapitaliseExpenses):
      // The controller decides for all sheet, year-step, zoom, copy and toggle commands.
      return controller_->IsEnabled(static_cast<ViewCommand>(command));
    case Cmd(MenuCommand::TaxBenefits):
      // Tax Benefits is disabled when the analysis is taxed at a flat rate.
      return model.taxMode() != TaxMode::FlatRate;
    case Cmd(MenuCommand::MaximiseWealthBuilder):
    case Cmd(MenuCommand::SettingsWealthBuilderOptions):
      return wealthBuilderShown;
    case Cmd(MenuCommand::SettingsLinkOptions):
      return model.option(OptionSlot::SheetLinked) != 0;
    case Cmd(MenuCommand::SaveReportPdf):
    case Cmd(MenuCommand::Print):
    case Cmd(MenuCommand::PrintPreview):
      // Saving, printing and previewing need a report on screen, not the sheet.
      return view_->report().showingReport();
    case Cmd(MenuCommand::CalculatorCapitalGainsTax):
      // The calculator is enabled only for the Discount and FixedRate capital gains methods of the
      // document's settings.
      return doc_->settings().capitalGainsMethod == static_cast<int>(CgtMethod::Discount) ||
             doc_->settings().capitalGainsMethod == static_cast<int>(CgtMethod::FixedRate);
    default:
      return true;
  }
}

void CMainFrame::updateCommandStates() {
  // Covers every action in actions_, including the recent-file placeholder and the year steps, but
  // not the numbered recent items or the summary buttons.
  for (const auto& [command, a] : actions_) a->setEnabled(menuItemEnabled(command));
  const auto tick = [this](int command, bool on) {
    if (QAction* a = action(command)) a->setChecked(on);
  };
  for (const ViewCommand c : {ViewCommand::SheetInvestment, ViewCommand::SheetHomeLoan, ViewCommand::SheetWealthBuilder,
                              ViewCommand::SheetLinked, ViewCommand::ToggleCreditLine, ViewCommand::ToggleLinkLoans,
                              ViewCommand::ToggleCapitaliseInterest, ViewCommand::ToggleCapitaliseExpenses}) {
    tick(Cmd(c), controller_->IsChecked(c));
  }
  tick(Cmd(FrameCommand::ToolBar), !toolBar_->isHidden());
  tick(Cmd(FrameCommand::StatusBar), !statusBar()->isHidden());
  const AnalysisModel& model = doc_->model();
  tick(Cmd(MenuCommand::SettingsNrasOptions), model.option(OptionSlot::Nras) != 0);
  // SMSF Options is ticked when the analysis uses the superannuation tax scale set.
  tick(Cmd(MenuCommand::SettingsSmsfOptions), model.option(OptionSlot::TaxScaleSet) == kSuperannuationScaleSet);
  // Outside Australia the NRAS options are offered only to an analysis that uses them.
  if (QAction* nras = action(Cmd(MenuCommand::SettingsNrasOptions))) {
    // In Australia the item is always visible; elsewhere only when the Nras option is above zero.
    nras->setVisible(doc_->settings().country == Country::Australia || model.option(OptionSlot::Nras) > 0);
  }
}

void CMainFrame::runCommand(int command) {
  // Chart commands are handled before the switch and refresh the title and states themselves.
  if (FindChartCommand(command) != nullptr) {
    showChart(command);
    updateTitle();
    updateCommandStates();
    return;
  }
  switch (command) {
    case Cmd(FrameCommand::New):
      newDocument();
      break;
    case Cmd(FrameCommand::Open):
      openWithDialog();
      break;
    case Cmd(FrameCommand::Save):
      save();
      break;
    case Cmd(FrameCommand::SaveAs):
      saveAs();
      break;
    case Cmd(FrameCommand::Exit):
      close();
      break;
    case Cmd(FrameCommand::Undo):
      undoOrRedo(true);
      break;
    case Cmd(FrameCommand::Redo):
      undoOrRedo(false);
      break;
    case Cmd(ViewCommand::Copy):
      copySheet();
      break;
    case Cmd(FrameCommand::ToolBar):
      // setVisible(isHidden()) flips visibility, and the new state is copied into settings_ for
      // the next save.
      toolBar_->setVisible(toolBar_->isHidden());
      settings_.window.toolbarVisible = !toolBar_->isHidden();
      break;
    case Cmd(FrameCommand::StatusBar):
      statusBar()->setVisible(statusBar()->isHidden());
      settings_.window.statusBarVisible = !statusBar()->isHidden();
      break;
    case Cmd(FrameCommand::Theme):
      chooseTheme();
      break;
    case Cmd(ViewCommand::Zoom):
      chooseZoom();
      break;
    case Cmd(MenuCommand::SettingsPreferences):
      showPreferences();
      break;
    case Cmd(MenuCommand::SettingsCountryDefaults):
      setCountryDefaults();
      break;
    case Cmd(MenuCommand::SettingsResetProgramDefaults):
      resetProgramDefaults();
      break;
    case Cmd(MenuCommand::SettingsSaveDefaultTemplate):
      saveDefaultTemplate();
      break;
    case Cmd(MenuCommand::SettingsDeleteDefaultTemplate):
      deleteDefaultTemplate();
      break;
    case Cmd(MenuCommand::Revert):
      revertDocument();
      break;
    case Cmd(MenuCommand::DeleteFiles):
      showDeleteFiles();
      break;
    case Cmd(MenuCommand::LoadComponent):
      loadComponent();
      break;
    case Cmd(MenuCommand::SaveComponent):
      saveComponent();
      break;
    case Cmd(MenuCommand::ExportSpreadsheet):
      exportSpreadsheet();
      break;
    case Cmd(MenuCommand::MaximiseWealthBuilder):
      maximiseWealthBuilder();
      break;
    case Cmd(MenuCommand::CompareWith):
      compareWith();
      break;
    case Cmd(MenuCommand::Sensitivity):
      showSensitivity();
      break;
    case Cmd(MenuCommand::ReportCashFlowAnalysis):
    case Cmd(MenuCommand::ReportInvestmentAnalysis):
    case Cmd(MenuCommand::ReportInvestmentAnalysisDescriptive):
    case Cmd(MenuCommand::ReportFortyYearProjections):
    case Cmd(MenuCommand::ReportCapitalGainsTax):
      showReport(ReportTemplateOfCommand(command));
      break;
    case Cmd(MenuCommand::SaveReportPdf):
      saveReportPdf();
      break;
    case Cmd(MenuCommand::MailReport):
      mailReport();
      break;
    case Cmd(MenuCommand::HelpSupportOnline):
      mailSupportRequest();
      break;
    case Cmd(MenuCommand::Print):
      printReport();
      break;
    case Cmd(MenuCommand::PrintPreview):
      printPreview();
      break;
    case Cmd(MenuCommand::PrintSetup): {
      QPrintDialog dialog(&printer(), this);
      dialog.setWindowTitle(QStringLiteral("Print Setup"));
      // runPrintDialog_, when set, decides acceptance in place of exec; the chosen printer's
      // numbers then go to the view for page breaks.
      if (runPrintDialog_ ? runPrintDialog_(dialog) : dialog.exec() == QDialog::Accepted) {
        view_->setPrinterNumbers(PrinterNumbersOf(printer()));
      }
      break;
    }
    case Cmd(MenuCommand::PageSetup):
      showPageSetup();
      break;
    case Cmd(MenuCommand::SettingsDisclaimer):
      showDisclaimer();
      break;
    case Cmd(MenuCommand::SettingsConsultant):
      showConsultant();
      break;
    case Cmd(MenuCommand::SettingsLogo):
      showLogo();
      break;
    case Cmd(FrameCommand::About):
      QMessageBox::about(this, QStringLiteral("About VRX"),
                         QStringLiteral("VRX %1\nProperty investment analysis").arg(QStringLiteral(VRX_VERSION)));
      break;
    default:
      break;
  }
  // After every command, whatever it did, the title and states are brought up to date.
  updateTitle();
  updateCommandStates();
}

void CMainFrame::runViewCommand(ViewCommand command) {
  // A view command may change the model or the shown sheet, so the view is redrawn from the model
  // after it.
  controller_->Execute(command);
  view_->refreshFromModel();
  updateTitle();
  updateCommandStates();
}

void CMainFrame::runDialog(int variable, YearIndex year) {
  // The controller is refreshed only when OK changed the model; the view is redrawn either way.
  if (GridDialog::Run(*doc_, variable, year, *messages_, this)) controller_->Refresh();
  view_->refreshFromModel();
  updateTitle();
  updateCommandStates();
}

void CMainFrame::maximiseWealthBuilder() {
  // maximising_ stops a second search from starting while the event loop below still runs menu
  // shortcuts.
  if (maximising_ || !menuItemEnabled(Cmd(MenuCommand::MaximiseWealthBuilder))) return;
  if (!commitTyping()) return;
  MaximiseRun run(*doc_, *messages_);
  std::unique_ptr<DialogSession> dialog = run.OpenLimitsDialog();
  // A null session means the limits dialog could not be opened, and nothing is changed.
  if (!dialog) return;
  // askLimits_, when set, answers in place of the grid dialog; false means Cancel.
  const bool ok = askLimits_ ? askLimits_(std::move(dialog)) : GridDialog::RunSession(std::move(dialog), *doc_, this);
  if (!ok) {
    // Abandon undoes what opening the limits dialog prepared; the view is redrawn in case it shows
    // a change.
    run.Abandon();
    view_->refreshFromModel();
    return;
  }
  run.PrepareSearch();

  // The search runs on its own thread on the run's copy of the analysis; this thread
  // keeps the window painted and the Cancel button live until it is over.
  maximiseCancelled_ = false;
  maximising_ = true;
  // The bar runs from 0 to kLastYear in years; it appears only after 300 ms, and with auto close
  // and reset off it stays up until closed below.
  QProgressDialog progress(QStringLiteral("Maximising the Wealth Builder..."), QStringLiteral("Cancel"), 0, kLastYear,
                           this);
  progress.setWindowTitle(QStringLiteral("Maximise Wealth Builder"));
  progress.setWindowModality(Qt::WindowModal);
  progress.setMinimumDuration(300);
  progress.setAutoClose(false);
  progress.setAutoReset(false);
  // Cancel calls cancelMaximise; the search asks whether to stop through control.cancelled, which
  // reads maximiseCancelled_.
  connect(&progress, &QProgressDialog::canceled, this, [this] { cancelMaximise(); });

  QEventLoop loop;
  MaximiseControl control;
  // Updates are posted as queued calls, so the dialog is only touched on this thread, whichever
  // thread the search reports from; maximiseObserver_, when set, is called directly with the year.
  control.progress = [this, &progress](int year, int of) {
    QMetaObject::invokeMethod(
        &progress,
        [&progress, year, of] {
          progress.setLabelText(QStringLiteral("Maximise: year %1 of %2").arg(year).arg(of));
          progress.setValue(year);
        },
        Qt::QueuedConnection);
    if (maximiseObserver_) maximiseObserver_(year);
  };
  control.cancelled = [this] { return maximiseCancelled_.load(); };
  MaximiseResult result = MaximiseResult::Cancelled;
  // The worker captures locals by reference; they stay valid because loop.exec returns only after
  // the worker posts quit, and join follows before any of them go.
  std::thread worker([&] {
    result = run.Search(control);
    QMetaObject::invokeMethod(&loop, [&loop] { loop.quit(); }, Qt::QueuedConnection);
  });
  loop.exec();
  // The thread must be joined before result is read and before the locals it captured are
  // destroyed.
  worker.join();
  // Progress reports still queued would reach a dialog about to go.
  QCoreApplication::removePostedEvents(&progress);
  progress.close();
  // Cleared only after the worker is joined, so closeEvent keeps ignoring close requests while the
  // search runs.
  maximising_ = false;

  // Finish receives the search's result, which may be Cancelled, and decides what reaches the
  // document; the sheet is then rebuilt from it.
  run.Finish(result);
  controller_->Rebuild();
  view_->refreshFromModel();
  updateTitle();
  updateCommandStates();
}

void CMainFrame::undoOrRedo(bool undo) {
  const bool done = undo ? doc_->Undo() : doc_->Redo();
  // Nothing to undo or redo leaves the view as it is.
  if (!done) return;
  // The images hold the computed tables of their moment; the display choices may have
  // changed since (the cash summary in the preferences), so the restored analysis is
  // computed again under the choices in force. The same choices give the same tables.
  doc_->RecalculateDocument();
  controller_->Rebuild();
  view_->refreshFromModel();
}

void CMainFrame::copySheet() {
  // The same check that enables the Copy item; the Copy command does nothing when the controller
  // refuses it.
  if (!controller_->IsEnabled(ViewCommand::Copy)) return;
  if (QClipboard* clipboard = QGuiApplication::clipboard()) {
    // The controller's CopyText goes to the clipboard as plain text.
    clipboard->setText(Utf8(controller_->CopyText()));
  } else {
    messages_->show(MessageKind::Error, "Failed to open clipboard");
  }
}

void CMainFrame::chooseTheme() {
  ThemesDialog dialog(settings_.window.applicationLook, settings_.window.toolbarText, this);
  if (dialog.exec() != QDialog::Accepted) return;
  // Each choice is applied only when it differs, so pressing OK unchanged saves nothing.
  if (dialog.toolbarText() != settings_.window.toolbarText) setToolbarText(dialog.toolbarText());
  if (dialog.chosenLook() != settings_.window.applicationLook) applyLook(dialog.chosenLook());
}

void CMainFrame::chooseZoom() {
  ZoomDialog dialog(controller_->zoom(), settings_.app.magnify, doc_->settings(), this);
  if (dialog.exec() != QDialog::Accepted) return;
  // Only the view's zoom changes; settings_.app.magnify, which the dialog also receives, is left
  // as it is.
  controller_->SetZoom(dialog.zoom());
  view_->refreshFromModel();
}

bool CMainFrame::queryClose() {
  // An unchanged analysis closes without asking.
  if (!doc_->isModified()) return true;
  // A named file is handled by the document's own question and save.
  if (!doc_->fileName().empty()) return doc_->QueryClose();
  // A new analysis has no file to save to: a yes asks for a name, and closing goes
  // ahead only when the save under that name succeeds.
  if (messages_->ask("Save changes to " + doc_->title() + "?", Answer::Yes) == Answer::No) return true;
  // Any answer other than No is treated as yes here, and closing waits on the save.
  return saveAs();
}

void CMainFrame::newDocument() {
  // Declining to close leaves the open analysis untouched.
  if (!queryClose()) return;
  doc_->NewDocument(Today());
  afterDocumentChange();
}

bool CMainFrame::openFile(const QString& path) {
  if (!queryClose()) return false;
  const std::string file = Std(path);
  // OpenDocument reports its own problems; here only the outcome's ok and problem are read.
  const ReadOutcome outcome = doc_->OpenDocument(file);
  if (!outcome.ok) {
    // A file that has gone leaves the recent list; one that did not read stays.
    if (outcome.problem == ReadProblem::FileUnreadable && !QFileInfo::exists(path)) {
      // E.g. a recent entry whose file was deleted is removed from the list and the list is saved,
      // while an existing but unreadable file keeps its entry.
      std::erase(settings_.window.recentFiles, file);
      updateRecentFiles();
      saveSettings();
    }
    return false;
  }
  // A successful open makes its folder the documents folder and moves the file into the recent
  // list.
  settings_.window.documentsFolder = Std(QFileInfo(path).absolutePath());
  AddRecentFile(settings_.window, file);
  updateRecentFiles();
  saveSettings();
  afterDocumentChange();
  return true;
}

bool CMainFrame::openWithDialog() {
  QString start = Utf8(settings_.window.documentsFolder);
  if (start.isEmpty()) start = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
  // fileChooser_, when set, gives the path in place of the open dialog; an empty path means the
  // choice was cancelled.
  const QString path = fileChooser_ ? fileChooser_(FileDialogKind::Open, start).path
                                    : QFileDialog::getOpenFileName(this, QString(), start, kVrxFilter);
  if (path.isEmpty()) return false;
  return openFile(path);
}

void CMainFrame::openRecent(int index) {
  const auto& recent = settings_.window.recentFiles;
  // An index outside the recent list does nothing.
  if (index < 0 || index >= static_cast<int>(recent.size())) return;
  openFile(Utf8(recent[static_cast<std::size_t>(index)]));
  updateCommandStates();
}

bool CMainFrame::save() {
  // An untitled analysis is saved through Save As, which asks for a name.
  if (doc_->fileName().empty()) return saveAs();
  const bool saved = doc_->SaveDocument(doc_->fileName());
  // Only a successful save touches the recent list and the settings; the title and states are
  // updated either way.
  if (saved) {
    AddRecentFile(settings_.window, doc_->fileName());
    updateRecentFiles();
    saveSettings();
  }
  updateTitle();
  updateCommandStates();
  return saved;
}

bool CMainFrame::saveAs(const QString& chosen) {
  QString path = chosen;
  if (path.isEmpty()) {
    QString folder = Utf8(settings_.window.documentsFolder);
    if (folder.isEmpty()) folder = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    // The proposed name is the document's title with ".vrx" added unless it already ends in it in
    // any case.
    QString name = Utf8(doc_->title());
    if (!name.endsWith(QStringLiteral(".vrx"), Qt::CaseInsensitive)) name += QStringLiteral(".vrx");
    const QString start = folder + QLatin1Char('/') + name;
    path = fileChooser_ ? fileChooser_(FileDialogKind::SaveAs, start).path
                        : QFileDialog::getSaveFileName(this, QString(), start, kVrxFilter);
    if (path.isEmpty()) return false;
  }
  // A name without a suffix gets ".vrx": "house" becomes "house.vrx", while "house.v1" keeps its
  // suffix "v1".
  if (QFileInfo(path).suffix().isEmpty()) path += QStringLiteral(".vrx");
  const bool saved = doc_->SaveDocument(Std(path));
  if (saved) {
    // The folder of a successful save becomes the documents folder.
    settings_.window.documentsFolder = Std(QFileInfo(path).absolutePath());
    AddRecentFile(settings_.window, doc_->fileName());
    updateRecentFiles();
    saveSettings();
  }
  updateTitle();
  updateCommandStates();
  return saved;
}

void CMainFrame::updateRecentFiles() {
  const auto& recent = settings_.window.recentFiles;
  for (int i = 0; i < kRecentFileCount; ++i) {
    QAction* a = recentActions_[static_cast<std::size_t>(i)];
    if (i < static_cast<int>(recent.size())) {
      QString shown = Utf8(recent[static_cast<std::size_t>(i)]);
      // Doubling "&" shows it literally: "a&b.vrx" in the first slot becomes "&1 a&&b.vrx", which
      // the menu shows as "1 a&b.vrx" with 1 as its mnemonic.
      shown.replace(QLatin1Char('&'), QStringLiteral("&&"));
      a->setText(QStringLiteral("&%1 %2").arg(i + 1).arg(shown));
      a->setVisible(true);
    } else {
      a->setVisible(false);
    }
  }
  // The placeholder shows only while the list is empty.
  recentPlaceholder_->setVisible(recent.empty());
}

void CMainFrame::afterDocumentChange() {
  // A new or newly opened analysis resets the controller to today's date, as at start-up.
  controller_->Reset(Today());
  view_->refreshFromModel();
  updateTitle();
  updateCommandStates();
}

void CMainFrame::saveSettings() {
  // An empty settings path turns off all saving; the screenshot run in main.cpp constructs the
  // window this way.
  if (settingsPath_.empty()) return;
  if (resetPending_) {
    (void)writeClearedPreferences();
    return;
  }
  std::string error;
  if (!SaveUserSettings(settingsPath_, settings_, error)) {
    // A failed save is only noted in the status bar for 5 seconds; the window goes on.
    statusBar()->showMessage(QStringLiteral("The settings could not be saved: %1").arg(Utf8(error)), 5000);
  }
}

void CMainFrame::closeEvent(QCloseEvent* event) {
  // A search in progress holds the document: it is asked to stop, and the window
  // stays until it has.
  if (maximising_) {
    // The close is refused until the search has stopped; a later close request can then go
    // through.
    cancelMaximise();
    event->ignore();
    return;
  }
  if (!queryClose()) {
    event->ignore();
    return;
  }
  // The bars' visibility and the window placement are written into settings_ just before the final
  // save.
  settings_.window.toolbarVisible = !toolBar_->isHidden();
  settings_.window.statusBarVisible = !statusBar()->isHidden();
  WindowPlacement& placed = settings_.window.placement;
  const QRect normal = normalGeometry();
  // normalGeometry gives the unmaximised rectangle, so a maximised window is stored with the size
  // it returns to.
  placed = {true, normal.left(), normal.top(), normal.width(), normal.height(), isMaximized()};
  saveSettings();
  event->accept();
}

// The installation and preference commands -----------------------------------------

std::string CMainFrame::templatePath() const {
  // Without a data folder there is no default template, and the empty path is passed on.
  return dataFolder_.empty() ? std::string() : DefaultTemplatePath(dataFolder_);
}

QString CMainFrame::componentsFolder() const {
  const QString folder = Utf8(settings_.window.componentsFolder);
  // The documents location stands in until a component folder has been chosen.
  return folder.isEmpty() ? QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation) : folder;
}

// A figure still being typed belongs to the analysis the command works on, so it is
// applied first; one that does not read stops the command with a beep, as a move out
// of the cell does.
bool CMainFrame::commitTyping() {
  // CommitEdit returns whether the model changed; a refused entry shows in lastCommitRefused, not
  // in the return value.
  const bool changed = controller_->CommitEdit();
  if (controller_->lastCommitRefused()) {
    QApplication::beep();
    return false;
  }
  // The view is redrawn only when the typed figure changed the model.
  if (changed) view_->refreshFromModel();
  return true;
}

// After the settings the sheet reads have changed: the sheet is built anew, so that
// its labels, figures and colours follow them.
void CMainFrame::refreshAfterSettings() {
  // Rebuild, not Refresh: labels and colours follow the new settings only when the sheet is built
  // again.
  controller_->Rebuild();
  view_->refreshFromModel();
  updateTitle();
  updateCommandStates();
}

void CMainFrame::showPreferences() {
  if (!commitTyping()) return;
  // A cancelled dialog changes nothing.
  const std::optional<UserSettings> chosen = askPreferences_(settings_);
  if (!chosen) return;
  // The old zoom is kept so the controller's zoom is set only when the preference changed.
  const int oldZoom = settings_.app.magnify;
  settings_ = *chosen;

  // The display choices reach the open analysis; its country and the rules that
  // follow the country stay its own.
  AppSettings shown = settings_.app;
  const AppSettings& own = doc_->settings();
  shown.country = own.country;
  shown.region = own.region;
  shown.entity = own.entity;
  shown.capitalGainsMethod = own.capitalGainsMethod;
  shown.defaultTaxSet = own.defaultTaxSet;
  shown.financialYearMonth = own.financialYearMonth;
  // E.g. a Canadian analysis opened under Australian preferences keeps its country, region,
  // entity, capital gains method, tax set and financial year month, and takes everything else.
  doc_->SetSettings(shown);
  // The cash summary and the bottom line are computed from the display choices.
  doc_->RecalculateDocument(Interactive::No);

  // An unchanged zoom preference keeps any zoom chosen with the Zoom command.
  if (settings_.app.magnify != oldZoom) controller_->SetZoom(settings_.app.magnify);
  const DisplayColours& colours = settings_.app.colours;
  view_->setSheetColours({RgbOf(colours.background), RgbOf(colours.upperSection), RgbOf(colours.lowerSection)});
  refreshAfterSettings();
  saveSettings();
}

void CMainFrame::setCountryDefaults() {
  if (!commitTyping()) return;
  // The dialog proposes the installation's country and its stamp duty default region.
  const std::optional<CountryAnswer> chosen =
      askCountry_(installation_.rules.country, installation_.rules.stampDuty.defaultRegion);
  // Cancel keeps the installation as it is; the open analysis is still brought in
  // line with it below.
  if (chosen) {
    if (!dataFolder_.empty()) {
      std::vector<std::string> removed;
      std::string error;
      // The old installation files are deleted before new ones are written; a failure stops the
      // command with nothing else changed.
      if (!DeleteInstallationFiles(dataFolder_, removed, error)) {
        messages_->show(MessageKind::Error, error);
        return;
      }
    }
    // The new rules replace installation_'s rules; the logo and logo settings stay as they were
    // and are written back with them.
    const CountryDefaults defaults = ApplyCountryDefaults(chosen->country, chosen->region);
    installation_.rules = defaults.rules;
    if (!dataFolder_.empty()) {
      std::string error;
      if (!WriteSettingsFile(SettingsFilePath(dataFolder_), installation_.rules, installation_.logo,
                             installation_.logoSettings, error)) {
        messages_->show(MessageKind::Error, "The settings file could not be written: " + error);
      }
    }
    // The user's settings take the new country's defaults, and the document is given the new rules
    // and template before saveSettings runs.
    defaults.applyTo(settings_.app);
    doc_->SetInstallation(installation_.rules, templatePath());
    saveSettings();
  }
  // Runs after Cancel too, so the open analysis is always brought back in line with the current
  // settings and country rules.
  doc_->SetSettings(settings_.app);
  doc_->ReapplyCountryDefaults();
  refreshAfterSettings();
}

// The report settings reach the open analysis's copy of the settings (its country
// and rules stay its own), are saved, and a report that is shown is told to follow.
void CMainFrame::afterReportSettings() {
  // Starts from the document's copy so that only the four report fields come from settings_; the
  // rest of the document's settings stay as they were.
  AppSettings shown = doc_->settings();
  shown.reportLayout = settings_.app.reportLayout;
  shown.colourText = settings_.app.colourText;
  shown.reportHeader = settings_.app.reportHeader;
  shown.organisation = settings_.app.organisation;
  doc_->SetSettings(shown);
  saveSettings();
  updateTitle();
  updateCommandStates();
  emit reportSettingsChanged();
}

void CMainFrame::showPageSetup() {
  if (!commitTyping()) return;
  // The current page setup is read from both the settings and the analysis, and ApplyPageSetup may
  // write to both.
  const std::optional<PageSetupEntry> chosen = askPageSetup_(CurrentPageSetup(settings_.app, doc_->model()));
  if (!chosen) return;
  // The chosen entry is applied into settings_.app and the document, then passed on by
  // afterReportSettings.
  ApplyPageSetup(*chosen, settings_.app, *doc_);
  afterReportSettings();
}

void CMainFrame::showDisclaimer() {
  if (!commitTyping()) return;
  const std::optional<DisclaimerEntry> chosen = askDisclaimer_(CurrentDisclaimer(settings_.app));
  if (!chosen) return;
  // The disclaimer is kept in settings_.app, then copied to the document and saved by
  // afterReportSettings.
  ApplyDisclaimer(*chosen, settings_.app);
  afterReportSettings();
  // The disclaimer page shows what the disclaimer now looks like.
  showReport("prodc");
}

void CMainFrame::showConsultant() {
  if (!commitTyping()) return;
  const std::optional<std::string> chosen = askConsultant_(doc_->model().text(TextSlot::Consultant));
  // The consultant text belongs to the analysis; when ApplyConsultant returns false nothing is
  // updated.
  if (!chosen || !ApplyConsultant(*chosen, *doc_)) return;
  updateTitle();
  updateCommandStates();
  emit reportSettingsChanged();
}

void CMainFrame::showLogo() {
  if (!commitTyping()) return;
  std::optional<LogoAnswer> chosen = askLogo_(installation_.logo, installation_.logoSettings);
  if (!chosen) return;
  // The answer's pixel buffer is moved into installation_ rather than copied.
  installation_.logo = std::move(chosen->logo);
  installation_.logoSettings = chosen->settings;
  // The logo is kept in the installation's settings file, beside the rule tables.
  if (!dataFolder_.empty()) {
    std::string error;
    if (!WriteSettingsFile(SettingsFilePath(dataFolder_), installation_.rules, installation_.logo,
                           installation_.logoSettings, error)) {
      messages_->show(MessageKind::Error, "The settings file could not be written: " + error);
    }
  }
  // The view gets the new logo before the shown report is told to follow.
  applyReportLogo();
  emit reportSettingsChanged();
}

void CMainFrame::applyReportLogo() {
  ReportLogo logo;
  const PropertyPicture& picture = installation_.logo;
  // An empty logo leaves logo.picture at its default; a present one is passed as a pointer into
  // installation_.logo's pixels with its width and height.
  if (!picture.empty()) {
    logo.picture = {picture.pixels.data(), static_cast<int32_t>(picture.width), static_cast<int32_t>(picture.height)};
  }
  const LogoSettings& settings = installation_.logoSettings;
  logo.width = settings.width;
  logo.heightLines = settings.height;
  logo.textOffset = settings.textOffset;
  // Any non-zero hideLogo hides the logo.
  logo.hidden = settings.hideLogo != 0;
  view_->setReportLogo(logo);
}

bool CMainFrame::writeClearedPreferences() {
  // With no settings path there is nothing to write, and that counts as success.
  if (settingsPath_.empty()) return true;
  // The current settings with the preference sections emptied: the recent files and
  // the keys of other programs stay.
  IniFile ini = IniFile::Parse(WriteUserSettings(settings_));
  // The settings are written out, parsed back and cleared section by section, so only the
  // preference sections go.
  ClearPreferenceSections(ini);
  const std::string text = ini.Write();
  std::string error;
  // The settings folder is created first, as the file may be the first one written there.
  const QString folder = QFileInfo(Utf8(settingsPath_)).absolutePath();
  if (!QDir().mkpath(folder) ||
      !WriteFileAtomically(settingsPath_, std::span(reinterpret_cast<const uint8_t*>(text.data()), text.size()),
                           error)) {
    statusBar()->showMessage(QStringLiteral("The settings could not be saved: %1").arg(Utf8(error)), 5000);
    return false;
  }
  return true;
}

void CMainFrame::resetProgramDefaults() {
  if (!commitTyping()) return;
  // Only an explicit Yes goes on.
  if (messages_->ask(kResetQuestion, Answer::No) != Answer::Yes) return;
  // Set before saving: this save and every later one, including the one in closeEvent, write the
  // cleared preferences for the rest of the run.
  resetPending_ = true;
  saveSettings();
  if (!dataFolder_.empty()) {
    std::vector<std::string> removed;
    std::string error;
    // A failed delete is reported and the reset still goes on to close the window.
    if (!DeleteInstallationFiles(dataFolder_, removed, error)) messages_->show(MessageKind::Error, error);
  }
  // Closing goes through closeEvent, which may still ask to save the analysis.
  close();
}

void CMainFrame::saveDefaultTemplate() {
  // Both the typing check and a data folder are needed; without a folder the command does nothing.
  if (!commitTyping() || dataFolder_.empty()) return;
  const std::string path = DefaultTemplatePath(dataFolder_);
  std::string error;
  // The folder is created if needed; the template is the document's current bytes, and the error
  // names the path and the reason.
  if (!QDir().mkpath(Utf8(dataFolder_)) || !WriteFileAtomically(path, doc_->DocumentBytes(), error)) {
    messages_->show(MessageKind::Error, "The default template could not be saved (" + path + ": " + error + ")");
  }
}

void CMainFrame::deleteDefaultTemplate() {
  if (!commitTyping() || dataFolder_.empty()) return;
  // Only an explicit Yes deletes the files.
  if (messages_->ask(kDeleteTemplateQuestion, Answer::No) != Answer::Yes) return;
  std::vector<std::string> removed;
  std::string error;
  if (!DeleteInstallationFiles(dataFolder_, removed, error)) messages_->show(MessageKind::Error, error);
}

void CMainFrame::revertDocument() {
  if (!commitTyping()) return;
  // Checked again here since the command can be run while the menu state is stale.
  if (!doc_->isModified() || doc_->fileName().empty()) return;
  // A file that cannot be read again leaves the analysis, its mark and its undo
  // steps as they are; the reason has been shown.
  if (!doc_->RevertDocument()) return;
  afterDocumentChange();
}

void CMainFrame::showDeleteFiles() {
  if (!commitTyping()) return;
  QString folder = Utf8(settings_.window.documentsFolder);
  if (folder.isEmpty()) folder = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
  // The dialog is run through runDeleteFiles_, starting in the documents folder or the documents
  // location.
  runDeleteFiles_(folder);
}

void CMainFrame::loadComponent() {
  if (!commitTyping()) return;
  const QString start = componentsFolder();
  ChosenFile chosen;
  if (fileChooser_) {
    chosen = fileChooser_(FileDialogKind::LoadComponent, start);
  } else {
    const QStringList filters = ComponentFilters();
    QString selected = filters.front();
    chosen.path = QFileDialog::getOpenFileName(this, QStringLiteral("Load Component"), start,
                                               filters.join(QStringLiteral(";;")), &selected);
    // An unknown selected filter gives indexOf -1, which max turns into 0, so the component is
    // then read as a property.
    chosen.filter = static_cast<int>(std::max<qsizetype>(0, filters.indexOf(selected)));
  }
  // An empty path or a filter index outside kComponentKinds cancels the command.
  if (chosen.path.isEmpty() || chosen.filter < 0 || chosen.filter >= static_cast<int>(std::size(kComponentKinds))) {
    return;
  }
  // The folder is remembered even if the component then fails to load.
  settings_.window.componentsFolder = Std(QFileInfo(chosen.path).absolutePath());
  saveSettings();
  const ComponentKind kind = kComponentKinds[chosen.filter];
  // LoadComponent reports its own failures and may ask questions; nothing more happens when it
  // fails.
  if (!LoadComponent(*doc_, Std(chosen.path), kind, *messages_, Interactive::Yes).ok) return;
  // The component may carry the sheet flags, so the sheet is chosen and built again.
  controller_->Rebuild();
  view_->refreshFromModel();
}

void CMainFrame::saveComponent() {
  if (!commitTyping()) return;
  const QString folder = componentsFolder();
  // completeBaseName drops only the last suffix: "/a/house.v1.vrx" proposes "house.v1"; an
  // untitled analysis proposes the folder alone.
  const QString name = doc_->fileName().empty() ? QString() : QFileInfo(Utf8(doc_->fileName())).completeBaseName();
  const QString start = name.isEmpty() ? folder : folder + QLatin1Char('/') + name;
  ChosenFile chosen;
  if (fileChooser_) {
    chosen = fileChooser_(FileDialogKind::SaveComponent, start);
  } else {
    const QStringList filters = ComponentFilters();
    QString selected = filters.front();
    chosen.path = QFileDialog::getSaveFileName(this, QStringLiteral("Save Component"), start,
                                               filters.join(QStringLiteral(";;")), &selected);
    chosen.filter = static_cast<int>(std::max<qsizetype>(0, filters.indexOf(selected)));
  }
  if (chosen.path.isEmpty() || chosen.filter < 0 || chosen.filter >= static_cast<int>(std::size(kComponentKinds))) {
    return;
  }
  const ComponentKind kind = kComponentKinds[chosen.filter];
  QString path = chosen.path;
  // A name without a suffix gets the extension of the chosen kind.
  if (QFileInfo(path).suffix().isEmpty()) path += QLatin1Char('.') + Utf8(std::string(ComponentExtension(kind)));
  settings_.window.componentsFolder = Std(QFileInfo(path).absolutePath());
  saveSettings();
  std::string error;
  // WriteComponent writes the part of the content that the kind names; its error text is shown as
  // it is.
  if (!WriteComponent(Std(path), doc_->content(), kind, error)) messages_->show(MessageKind::Error, error);
}

// The figures of the shown sheet as a tab-delimited file. The name proposed is the
// document's with the sheet's suffix (for an untitled document in the documents
// folder), given the default extension as the dialog gives a name without one.
void CMainFrame::exportSpreadsheet() {
  if (!commitTyping()) return;
  const std::string& document = doc_->fileName();
  // ExportFileName combines the document name with the shown sheet; an untitled document gets the
  // documents folder in front.
  QString start = Utf8(ExportFileName(document, SheetOfModel(doc_->model())));
  if (document.empty()) {
    QString folder = Utf8(settings_.window.documentsFolder);
    if (folder.isEmpty()) folder = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    start = folder + QLatin1Char('/') + start;
  }
  const QString extension = Utf8(std::string(kExportExtension));
  // The export extension is added to the proposed name before the dialog shows it.
  start += QLatin1Char('.') + extension;
  QString path;
  if (fileChooser_) {
    path = fileChooser_(FileDialogKind::Export, start).path;
  } else {
    // The dialog asks before replacing a file (with the default extension added).
    QFileDialog dialog(this, QStringLiteral("Export"), QString(), QStringLiteral("Export (*.txt)"));
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    // The default suffix is added by the dialog to a typed name that has none.
    dialog.setDefaultSuffix(extension);
    dialog.selectFile(start);
    if (dialog.exec() == QDialog::Accepted && !dialog.selectedFiles().isEmpty()) path = dialog.selectedFiles().front();
  }
  if (path.isEmpty()) return;
  // The check looks for any dot in the file name, so "report" gets the export extension while
  // "report.v1" does not.
  if (!QFileInfo(path).fileName().contains(QLatin1Char('.'))) path += QLatin1Char('.') + extension;
  std::string error;
  // The file is written from the model and the controller's current cells, that is, the sheet as
  // shown.
  if (!WriteExportFile(Std(path), doc_->model(), controller_->cells(), error)) {
    messages_->show(MessageKind::Error, kUnableToCreateFile);
  }
}

// The key figures of the open analysis and of each file chosen, side by side with
// their differences to the open one. A file that does not read is said as opening it
// says it, and nothing is shown.
void CMainFrame::compareWith() {
  if (!commitTyping()) return;
  QString start = Utf8(settings_.window.documentsFolder);
  if (start.isEmpty()) start = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
  QStringList paths;
  if (fileChooser_) {
    const ChosenFile chosen = fileChooser_(FileDialogKind::Compare, start);
    // A chooser that returns only a single path is treated as a one-file choice.
    paths = chosen.paths.isEmpty() && !chosen.path.isEmpty() ? QStringList{chosen.path} : chosen.paths;
  } else {
    paths = QFileDialog::getOpenFileNames(this, QStringLiteral("Compare with"), start, kVrxFilter);
  }
  if (paths.isEmpty()) return;

  // The first column names the open analysis by its file name, or "This analysis" when untitled.
  const QString own = doc_->fileName().empty() ? QStringLiteral("This analysis")
                                               : QFileInfo(Utf8(doc_->fileName())).fileName();
  std::vector<std::string> names{Std(own)};
  // Column 0 holds the open analysis's figures; each chosen file adds one column in the order
  // chosen.
  std::vector<KeyFigures> figures{ReadKeyFigures(doc_->model())};
  for (const QString& path : paths) {
    // Each file is read into its own document with the same settings and installation, so the open
    // analysis is never touched.
    auto other = std::make_unique<CVRXDoc>(settings_.app, *messages_);
    other->SetInstallation(installation_.rules, templatePath());
    // The first file that fails to open ends the command; files read before it are discarded and
    // no table is shown.
    if (!other->OpenDocument(Std(path))) return;
    names.push_back(Std(QFileInfo(path).fileName()));
    figures.push_back(ReadKeyFigures(other->model()));
  }
  // CompareTableCells gets the names and figures, with the open analysis first, to fill the table.
  ScenarioTableDialog dialog(QStringLiteral("Compare"), CompareTableCells(names, figures), this);
  runScenarioDialog_(dialog);
}

// The IRR, the year-1 cash flow and the equity over a range of one input of the open
// analysis, each worked out on a copy: the document does not change.
void CMainFrame::showSensitivity() {
  if (!commitTyping()) return;
  // The dialog works on the document and is run through runScenarioDialog_ like the compare table.
  SensitivityDialog dialog(*doc_, this);
  runScenarioDialog_(dialog);
}

// Reports, printing and PDF --------------------------------------------------------

QPrinter& CMainFrame::printer() {
  // Created on first use at high resolution and kept for the run, so choices made in Print Setup
  // carry over to the next print.
  if (!printer_) printer_ = std::make_unique<QPrinter>(QPrinter::HighResolution);
  return *printer_;
}

bool CMainFrame::showReport(const std::string& name) {
  if (!commitTyping()) return false;
  // The capital gains command's report follows the country's rule; where there is no
  // capital gains tax it says so and shows none.
  const std::string chosen = ChooseReportTemplate(*doc_, name, *messages_);
  // An empty template name means there is no report to show, and ChooseReportTemplate has said
  // why.
  if (chosen.empty()) return false;
  // The states are recomputed after showing, since a shown report enables save, print and preview.
  const bool shown = view_->showReport(chosen);
  updateCommandStates();
  return shown;
}

bool CMainFrame::showChart(int command) {
  const ChartCommand* chart = FindChartCommand(command);
  // A disabled chart command is refused even when called directly, and a refused typed figure
  // stops it too.
  if (chart == nullptr || !menuItemEnabled(command) || !commitTyping()) return false;
  if (chart->before == ChartCommandStep::BankRateDialog) {
    // The rate is the window's for the rest of the run; it is proposed again next time.
    const double proposed = BankRateForDialog(view_->bankRate(), doc_->model());
    std::optional<double> rate;
    if (askBankRate_) {
      rate = askBankRate_(proposed);
    } else {
      bool ok = false;
      // The typed rate must lie between 0 and 100 with two decimals; Cancel leaves ok false and no
      // chart is shown.
      const double typed = QInputDialog::getDouble(this, Utf8(std::string(kBankComparisonCaption)),
                                                   QStringLiteral("Specify interest rate:"), proposed, 0, 100, 2, &ok);
      if (ok) rate = typed;
    }
    if (!rate) return false;
    view_->setBankRate(*rate);
  }
  // The template depends on the chart and on the analysis, so the same command can show a
  // different template.
  const bool shown = view_->showReport(std::string(ChartTemplateFor(*chart, doc_->model())));
  updateCommandStates();
  return shown;
}

bool CMainFrame::startMail(const MailCommand& command, const MailEnvironment& environment) {
  // The note is shown before the program is started, and shown even when no mail program is found.
  const std::string program = FindMailProgram(environment);
  QStringList arguments;
  for (const std::string& a : command.arguments) arguments << Utf8(a);
  if (!command.note.empty()) messages_->show(MessageKind::Information, command.note);
  if (program.empty()) return false;
  // startMail_, when set, starts the program in place of QProcess::startDetached; either way the
  // result says whether it started.
  return startMail_ ? startMail_(Utf8(program), arguments) : QProcess::startDetached(Utf8(program), arguments);
}

bool CMainFrame::mailReport() {
  // A report must be on screen to mail it; the user is told so otherwise.
  if (!view_->report().showingReport()) {
    messages_->show(MessageKind::Information, kReportNotShownForMail);
    return false;
  }
  // The attachment name is the report's PDF file name made suitable for an attachment with the
  // ".pdf" extension.
  const std::string name = AttachmentFileName(ReportPdfFileName(*doc_, view_->report().reportName()), ".pdf");
  // mailEnvironment_, when set, replaces the environment read from the system.
  const MailEnvironment environment = mailEnvironment_ ? *mailEnvironment_ : CurrentMailEnvironment();
  std::string error;
  if (MailAvailable(environment)) {
    // The mail program may read the file long after it has started: it stays in its
    // own outbox folder until the outbox is cleared at a later start.
    std::string folder;
    // Each mail gets its own folder under the outbox, so two mails never share a file.
    if (!MakeMailFolder(OutboxFolder(), folder, error)) {
      messages_->show(MessageKind::Error, std::string(kReportAttachFailed) + ": " + error);
      return false;
    }
    const std::string path = (std::filesystem::path(folder) / name).string();
    if (!view_->writeReportPdf(path, error)) {
      messages_->show(MessageKind::Error, std::string(kReportAttachFailed) + ": " + error);
      return false;
    }
    // Success stops here; if the program fails to start, control falls through to saving the PDF
    // in the documents folder.
    if (startMail(ReportMailCommand(path, doc_->model().text(TextSlot::ClientEmail)), environment)) return true;
  }
  // No mail program to hand it to: the PDF goes to the documents folder instead.
  const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
  // The documents folder is created if it is missing, before the PDF is written there.
  QDir().mkpath(documents);
  const std::string saved = QDir(documents).filePath(Utf8(name)).toStdString();
  if (!view_->writeReportPdf(saved, error)) {
    messages_->show(MessageKind::Error, std::string(kMailNotFound) + ". " + error);
    return false;
  }
  messages_->show(MessageKind::Information, std::string(kMailNotFound) + ". The report was saved as " + saved);
  // The result is false even when the PDF was saved, since no mail was started.
  return false;
}

bool CMainFrame::mailSupportRequest() {
  // Without a configured support address the command does nothing and reports nothing.
  if (!SupportMailConfigured(settings_.window.supportAddress)) return false;
  const MailEnvironment environment = mailEnvironment_ ? *mailEnvironment_ : CurrentMailEnvironment();
  if (!MailAvailable(environment)) {
    messages_->show(MessageKind::Information, kMailNotFound);
    return false;
  }
  std::string folder;
  std::string error;
  if (!MakeMailFolder(OutboxFolder(), folder, error)) {
    messages_->show(MessageKind::Error, std::string(kFileAttachFailed) + ": " + error);
    return false;
  }
  const std::string path =
      (std::filesystem::path(folder) / AttachmentFileName(doc_->title(), ".vrx")).string();
  const std::vector<uint8_t> bytes = doc_->DocumentBytes();
  if (!WriteFileAtomically(path, bytes, error)) {
    messages_->show(MessageKind::Error, std::string(kFileAttachFailed) + ": " + error);
    return false;
  }
  // The version sent is the program's version tag followed by its revision digit.
  const std::string version = std::string(kProgramVersionTag) + kProgramRevisionDigit;
  if (startMail(SupportMailCommand(path, settings_.window.supportAddress, version), environment)) return true;
  messages_->show(MessageKind::Information, kMailNotFound);
  return false;
}

bool CMainFrame::saveReportPdf() {
  if (!view_->report().showingReport()) return false;
  const std::string file = ReportPdfFileName(*doc_, view_->report().reportName());
  const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
  const QString start = QDir(documents).filePath(Utf8(file));
  const QString path =
      fileChooser_ ? fileChooser_(FileDialogKind::SaveReportPdf, start).path
                   : QFileDialog::getSaveFileName(this, QString(), start, QStringLiteral("Acrobat Files (*.pdf)"));
  if (path.isEmpty()) return false;
  std::string error;
  if (!view_->writeReportPdf(Std(path), error)) {
    messages_->show(MessageKind::Error, kErrorSavingPdf);
    return false;
  }
  return true;
}

bool CMainFrame::printReport() {
  if (!view_->report().showingReport()) return false;
  QPrintDialog dialog(&printer(), this);
  // The dialog offers pages 1 to the report's page count.
  dialog.setMinMax(1, view_->report().pageCount());
  // runPrintDialog_, when set, decides acceptance; a refusal prints nothing and returns false.
  if (!(runPrintDialog_ ? runPrintDialog_(dialog) : dialog.exec() == QDialog::Accepted)) return false;
  return view_->printReport(printer());
}

void CMainFrame::printPreview() {
  if (!view_->report().showingReport()) return;
  QPrintPreviewDialog preview(&printer(), this);
  // The preview asks the view to print the report onto its own printer each time it repaints, so
  // it shows what printing would give.
  connect(&preview, &QPrintPreviewDialog::paintRequested, this, [this](QPrinter* target) { view_->printReport(*target); });
  if (runPrintDialog_) {
    runPrintDialog_(preview);
  } else {
    preview.exec();
  }
}

}  // namespace vrx::app
