#include "app/main_window.h"

#include <QApplication>
#include <QClipboard>
#include <QCloseEvent>
#include <QFileDialog>
#include <QFileInfo>
#include <QGuiApplication>
#include <QLabel>
#include <QMenuBar>
#include <QMessageBox>
#include <QScreen>
#include <QScrollBar>
#include <QStandardPaths>
#include <QStatusBar>
#include <QStyle>
#include <QToolBar>
#include <algorithm>
#include <cmath>

#include "app/grid_dialog.h"
#include "app/message_box_sink.h"
#include "app/sheet_view_widget.h"
#include "app/themes_dialog.h"
#include "app/zoom_dialog.h"
#include "input/dialog.h"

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
  Separator,
};

/// Items removed from the menus in the USA.
enum class Availability { Everywhere, NotInUsa };

const QString kVrxFilter = QStringLiteral("VRX Files (*.vrx)");

constexpr int kCmdSaveReportPdf = 32822;
constexpr int kCmdTaxBenefits = 32794;
constexpr int kCmdMaximiseWealthBuilder = 32865;
constexpr int kCmdCapitalGainsCalculator = 32811;
constexpr int kCmdWealthBuilderOptions = 32896;
constexpr int kCmdLinkOptions = 32888;
constexpr int kCmdNrasOptions = 32887;
constexpr int kCmdSmsfOptions = 32889;

// The tax-scale set that marks a self-managed super fund.
constexpr int kSmsfTaxScaleSet = 3;

constexpr int Cmd(FrameCommand c) { return static_cast<int>(c); }
constexpr int Cmd(ViewCommand c) { return static_cast<int>(c); }

QString Utf8(const std::string& text) { return QString::fromStdString(text); }
std::string Std(const QString& text) { return text.toStdString(); }

}  // namespace

struct CMainFrame::MenuItem {
  const char* text;  // the menu text with its "\t" accelerator
  int command;
  ItemKind kind;
  int variable = 0;
  Availability availability = Availability::Everywhere;
  const char* iconText = nullptr;  // the toolbar's short text
};

QSize CMainFrame::DefaultWindowSize(int zoom, double dpiX, QSize screen) {
  const double width = zoom * 7.0 / 100.0 * dpiX;
  const double height = 0.93 * width;
  const int w = std::clamp(static_cast<int>(std::lround(width)), 0, std::max(0, screen.width()));
  const int h = std::clamp(static_cast<int>(std::lround(height)), 0, std::max(0, screen.height()));
  return {w, h};
}

CMainFrame::CMainFrame(UserSettings settings, std::string settingsPath, MessageSink* messages, QWidget* parent)
    : QMainWindow(parent), settings_(std::move(settings)), settingsPath_(std::move(settingsPath)) {
  RegisterAppResources();
  if (messages) {
    messages_ = messages;
  } else {
    ownMessages_ = std::make_unique<MessageBoxSink>(this);
    messages_ = ownMessages_.get();
  }
  setWindowIcon(QIcon(QStringLiteral(":/icons/vrx.svg")));

  // Without a stored zoom the default depends on the screen the window comes up on.
  if (!settings_.magnifyStored) {
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
      settings_.app.magnify =
          DefaultZoomForScreen(screen->geometry().width(), static_cast<int>(std::lround(screen->logicalDotsPerInchX())));
    }
  }
  ApplyLook(settings_.window.applicationLook);

  doc_ = std::make_unique<CVRXDoc>(settings_.app, *messages_);
  const CalendarDate today = Today();
  doc_->NewDocument(today);
  controller_ = std::make_unique<SheetView>(*doc_, *messages_);
  controller_->Reset(today);
  controller_->SetZoom(settings_.app.magnify);

  view_ = new CVRXView(*controller_, this);
  // Without a chosen font the sheet is drawn in Arial at 10 points.
  view_->setSheetFont(QFont(QStringLiteral("Arial"), 10));
  setCentralWidget(view_);
  connect(view_, &CVRXView::dialogRequested, this,
          [this](int variable, int, int, int year) { runDialog(variable, year); });
  connect(view_, &CVRXView::modelChanged, this, [this] {
    updateTitle();
    updateCommandStates();
  });

  createMenus();
  createToolBar();
  createStatusBar();
  setToolbarText(settings_.window.toolbarText);
  toolBar_->setVisible(settings_.window.toolbarVisible);
  statusBar()->setVisible(settings_.window.statusBarVisible);
  setDockNestingEnabled(true);

  view_->refreshFromModel();
  updateRecentFiles();
  updateTitle();
  updateCommandStates();
  placeWindow();
}

CMainFrame::~CMainFrame() = default;

QAction* CMainFrame::action(int command) const {
  const auto it = actions_.find(command);
  return it == actions_.end() ? nullptr : it->second;
}

QAction* CMainFrame::addItem(QMenu* menu, const MenuItem& item) {
  if (item.kind == ItemKind::Separator) {
    menu->addSeparator();
    return nullptr;
  }
  if (item.availability == Availability::NotInUsa && settings_.app.country == Country::USA) return nullptr;

  // "&Save\tCtrl+S": the text before the tab is the item's (Qt reads "&" and "&&"
  // as the menu does), the accelerator after it a key sequence ("Ctrl + Z" too).
  const QString full = QString::fromUtf8(item.text);
  const qsizetype tab = full.indexOf(QLatin1Char('\t'));
  auto* action = new QAction(tab < 0 ? full : full.left(tab), this);
  if (tab >= 0) {
    QString keys = full.mid(tab + 1);
    keys.remove(QLatin1Char(' '));
    action->setShortcut(QKeySequence::fromString(keys, QKeySequence::PortableText));
  }
  if (item.iconText) action->setIconText(QString::fromUtf8(item.iconText));
  action->setData(item.command);
  menu->addAction(action);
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
      const VariableEntry* entry = FindVariable(item.variable);
      if (entry && entry->dialog && entry->dialog->layout) {
        variableOf_[item.command] = item.variable;
        connect(action, &QAction::triggered, this, [this, variable = item.variable] {
          runDialog(variable, 0);
          updateCommandStates();
        });
      } else {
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
  const auto menu = [this](const char* title, std::initializer_list<MenuItem> items) {
    QMenu* m = menuBar()->addMenu(QString::fromUtf8(title));
    for (const MenuItem& item : items) addItem(m, item);
    connect(m, &QMenu::aboutToShow, this, &CMainFrame::updateCommandStates);
    return m;
  };
  const MenuItem separator{"", 0, K::Separator};

  QMenu* file = menu("&File", {
      {"&New\tCtrl+N", Cmd(FrameCommand::New), K::Frame, 0, Availability::Everywhere, "New"},
      {"&Open...\tCtrl+O", Cmd(FrameCommand::Open), K::Frame, 0, Availability::Everywhere, "Open"},
      {"&Save\tCtrl+S", Cmd(FrameCommand::Save), K::Frame, 0, Availability::Everywhere, "Save"},
      {"Save &As...", Cmd(FrameCommand::SaveAs), K::Frame},
      {"Save &Report To PDF...", kCmdSaveReportPdf, K::Unbuilt},
      separator,
      {"&Delete...\tCtrl+D", 32844, K::Unbuilt},
      {"&Revert\tCtrl+R", 32862, K::Unbuilt},
      separator,
      {"Load &Image of Property", 32873, K::Unbuilt},
      {"Load Co&mponent", 32850, K::Unbuilt},
      {"Save &Component", 32851, K::Unbuilt},
      separator,
      {"eMail &File...", 57612, K::Unbuilt},
      {"&eMail Report...", 32823, K::Unbuilt},
      {"E&xport Spreadsheet...", 32852, K::Unbuilt},
      separator,
      {"Page Set&up...", 32802, K::Unbuilt},
      {"&Print...\tCtrl+P", 57607, K::Unbuilt},
      {"Print Pre&view", 57609, K::Unbuilt},
      {"Pr&int Setup...", 57606, K::Unbuilt},
      separator,
  });
  // The recent files: four numbered items, or one disabled "Recent File" while the
  // list is empty.
  recentPlaceholder_ = file->addAction(QStringLiteral("Recent File"));
  recentPlaceholder_->setData(Cmd(FrameCommand::RecentFile));
  recentPlaceholder_->setEnabled(false);
  actions_[Cmd(FrameCommand::RecentFile)] = recentPlaceholder_;
  for (int i = 0; i < kRecentFileCount; ++i) {
    QAction* recent = file->addAction(QString());
    recent->setVisible(false);
    connect(recent, &QAction::triggered, this, [this, i] { openRecent(i); });
    recentActions_[static_cast<std::size_t>(i)] = recent;
  }
  file->addSeparator();
  addItem(file, {"E&xit\tF8", Cmd(FrameCommand::Exit), K::Frame});

  menu("&Edit", {
      {"&Undo\tCtrl + Z", Cmd(FrameCommand::Undo), K::Frame, 0, Availability::Everywhere, "Undo"},
      {"&Redo\tCtrl + Y", Cmd(FrameCommand::Redo), K::Frame, 0, Availability::Everywhere, "Redo"},
      separator,
      {"&Copy\tCtrl + C", Cmd(ViewCommand::Copy), K::Frame, 0, Availability::Everywhere, "Copy"},
  });

  menu("&Report", {
      {"&Cash Flow Analysis", 32815, K::Unbuilt},
      {"&Investment Analysis", 32783, K::Unbuilt},
      {"Investment Analysis (&Descriptive)", 32782, K::Unbuilt},
      {"&40 Year Projections", 32780, K::Unbuilt},
      {"&Home Loan Analysis", 32849, K::Unbuilt},
      {"&Wealth Builder Analysis", 32879, K::Unbuilt},
      {"&Linked Loan Analysis", 32830, K::Unbuilt},
      {"Capital &Gains Tax", 32858, K::Unbuilt},
      separator,
      {"C&ustomised Report", 32872, K::Unbuilt},
  });

  menu("&Graphics", {
      {"Who &Pays?", 32771, K::Unbuilt},
      {"&Value && Debt", 32772, K::Unbuilt},
      {"Cash &Flows", 32773, K::Unbuilt},
      {"&Rate of Return", 32774, K::Unbuilt},
      {"Rental &Yields", 32861, K::Unbuilt},
      {"Bank &Comparison...", 32775, K::Unbuilt},
      {"&Equity && Investment", 32776, K::Unbuilt},
      {"Weekly &Averages", 32886, K::Unbuilt},
      {"&Tax Liabilities", 32836, K::Unbuilt},
      separator,
      {"&Investment Loan Payments", 32777, K::Unbuilt},
      {"&Home Loan Payments", 32827, K::Unbuilt},
      {"Home && Inv. Loan &Balances", 32778, K::Unbuilt},
      {"Combined &Loan Value Ratios", 32848, K::Unbuilt},
      {"Home && Inv. E&quity", 32857, K::Unbuilt},
      {"&Wealth Builder", 32856, K::Unbuilt},
  });

  menu("&Investor", {
      {"Personal &Details...", 32790, K::Variable, 74},
      {"Add &Notes...", 32845, K::Unbuilt},
      separator,
      {"Current Taxable &Income...", 32792, K::Variable, 32},
      {"Current Investment &Portfolio...", 32791, K::Unbuilt},
      {"Tax &Benefits...", kCmdTaxBenefits, K::Variable, 30},
      {"Living &Expenses...", 32795, K::Variable, 233},
      {"Investment &Capacity...", 32796, K::Unbuilt},
      {"&Maximise Wealth Builder\tCtrl+M", kCmdMaximiseWealthBuilder, K::Variable, 99},
      {"&Tax Variation...", 32784, K::Unbuilt},
      separator,
      {"&Assets && Liabilities", 32868, K::Variable, 101},
      {"&Income && Expenses", 32870, K::Variable, 102},
  });

  menu("&Calculator", {
      {"&All-purpose Calculator...", 32821, K::Unbuilt},
      separator,
      {"Capital &Growth...", 32805, K::Variable, 41},
      {"&Inflation...", 32806, K::Variable, 42},
      {"Income &Tax...", 32807, K::Variable, 43},
      {"Stamp &Duty...", 32808, K::Variable, 44},
      {"Sales &Commission...", 32809, K::Variable, 45},
      {"Capital Gains Ta&x...", kCmdCapitalGainsCalculator, K::Variable, 86},
      {"&Land Tax...", 32882, K::Unbuilt, 0, Availability::NotInUsa},
      separator,
      {"&Borrowing Capacity...", 32859, K::Variable, 39},
      {"Loan &Eligibility...", 32804, K::Variable, 40},
      {"Loan &Payments...", 32810, K::Variable, 46},
      {"Loan Re&finance...", 32839, K::Variable, 48},
      separator,
      {"&Retirement Goals...", 32814, K::Variable, 49},
      {"&Superannuation...", 32820, K::Variable, 89},
  });

  menu("&View", {
      {"Data Entry &Check List", 32826, K::Unbuilt},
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

  menu("&Settings", {
      {"C&redit Line", Cmd(ViewCommand::ToggleCreditLine), K::View},
      {"Link &Home && Investment Loans", Cmd(ViewCommand::ToggleLinkLoans), K::View},
      {"Capitalise &Interest", Cmd(ViewCommand::ToggleCapitaliseInterest), K::View},
      {"Capitalise &Expenses", Cmd(ViewCommand::ToggleCapitaliseExpenses), K::View},
      separator,
      {"&Wealth Builder Options", kCmdWealthBuilderOptions, K::Variable, 148},
      {"Link &Options...", kCmdLinkOptions, K::Variable, 113},
      {"Capital &Gains Tax...", 32860, K::Variable, 103},
      {"Stamp D&uties...", 32799, K::Variable, 50, Availability::NotInUsa},
      {"S&ales Commission...", 32800, K::Variable, 51},
      {"Ta&x Scales...", 32801, K::Variable, 52},
      {"&Selling Costs...", 32875, K::Variable, 104},
      {"Interest Deducti&bility...", 32900, K::Variable, 149},
      {"&NRAS Options...", kCmdNrasOptions, K::Variable, 112},
      {"S&MSF Options...", kCmdSmsfOptions, K::Variable, 132, Availability::NotInUsa},
      separator,
      {"Set Countr&y Defaults...", 32854, K::Unbuilt},
      {"Save Default &Template", 32824, K::Unbuilt},
      {"&Delete Default Template...", 32825, K::Unbuilt},
      {"Reset Program Defaults...", 32895, K::Unbuilt},
      separator,
      {"&Consultant...", 32834, K::Unbuilt},
      {"Disclaimer...", 32797, K::Unbuilt},
      {"&Logo...", 32876, K::Unbuilt},
      {"Set &Font...", 32803, K::Unbuilt},
      separator,
      {"&Preferences...", 32863, K::Unbuilt},
  });

  menu("&Help", {
      {"&Help Topics", 57667, K::Unbuilt},
      {"VRX &Quick Start", 32892, K::Unbuilt},
      {"VRX User &Guide", 32893, K::Unbuilt},
      {"VRX FAQ's", 32894, K::Unbuilt},
      separator,
      {"&Feedback", 32832, K::Unbuilt},
      {"&Support On-line", 32833, K::Unbuilt},
      {"Check for &Updates", 32891, K::Unbuilt},
      separator,
      {"&About VRX...", Cmd(FrameCommand::About), K::Frame},
  });

  // The items that carry a tick.
  for (const int command :
       {Cmd(ViewCommand::SheetInvestment), Cmd(ViewCommand::SheetHomeLoan), Cmd(ViewCommand::SheetWealthBuilder),
        Cmd(ViewCommand::SheetLinked), Cmd(FrameCommand::ToolBar), Cmd(FrameCommand::StatusBar),
        Cmd(ViewCommand::ToggleCreditLine), Cmd(ViewCommand::ToggleLinkLoans), Cmd(ViewCommand::ToggleCapitaliseInterest),
        Cmd(ViewCommand::ToggleCapitaliseExpenses), kCmdNrasOptions, kCmdSmsfOptions}) {
    if (QAction* a = action(command)) a->setCheckable(true);
  }
}

void CMainFrame::createToolBar() {
  toolBar_ = addToolBar(QStringLiteral("Standard"));
  toolBar_->setObjectName(QStringLiteral("Standard"));
  toolBar_->setAllowedAreas(Qt::AllToolBarAreas);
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
}

void CMainFrame::createStatusBar() {
  messagePane_ = new QLabel(QStringLiteral("Ready"));
  statusBar()->addWidget(messagePane_, 1);
  // Qt cannot read the lock keys' states on every platform, so the three panes show
  // their names only, as a reminder of the keys, and never light up.
  for (const char* name : {"CAP", "NUM", "SCRL"}) {
    auto* pane = new QLabel(QString::fromLatin1(name));
    pane->setFrameShape(QFrame::Panel);
    pane->setFrameShadow(QFrame::Sunken);
    pane->setAlignment(Qt::AlignCenter);
    pane->setMinimumWidth(pane->fontMetrics().horizontalAdvance(QStringLiteral("SCRL")) + 10);
    pane->setEnabled(false);
    statusBar()->addPermanentWidget(pane);
  }
}

void CMainFrame::setToolbarText(bool on) {
  settings_.window.toolbarText = on;
  toolBar_->setToolButtonStyle(on ? Qt::ToolButtonTextUnderIcon : Qt::ToolButtonIconOnly);
}

void CMainFrame::applyLook(int look) {
  ApplyLook(look);
  settings_.window.applicationLook = look;
  saveSettings();
}

void CMainFrame::placeWindow() {
  const QScreen* screen = QGuiApplication::primaryScreen();
  if (!screen) return;
  const QRect available = screen->availableGeometry();
  const QSize size = DefaultWindowSize(settings_.app.magnify, screen->logicalDotsPerInchX(), available.size());
  // The window is at least as wide as its computed width and its toolbar with the
  // frame and a scroll bar beside it, but never wider than the screen.
  const int border = 2 * style()->pixelMetric(QStyle::PM_DefaultFrameWidth);
  const int scrollBar = style()->pixelMetric(QStyle::PM_ScrollBarExtent);
  const int minimum = std::min(std::max(size.width(), toolBar_->sizeHint().width() + border + scrollBar), available.width());
  setMinimumWidth(minimum);
  resize(std::max(size.width(), minimum), size.height());
  const int x = available.left() + std::max(0, (available.width() - width()) / 2);
  const int y = available.top() + std::max(0, (available.height() - height()) / 2);
  move(x, y);
}

void CMainFrame::updateTitle() { setWindowTitle(Utf8(doc_->title()) + QStringLiteral(" - VRX")); }

bool CMainFrame::menuItemEnabled(int command) const {
  if (unbuilt_.count(command)) return false;
  const AnalysisModel& model = doc_->model();
  const bool wealthBuilderShown = model.option(OptionSlot::SheetWealthBuilder) != 0;
  switch (command) {
    case Cmd(FrameCommand::Save):
      return doc_->isModified();
    case Cmd(FrameCommand::Undo):
      return doc_->undoAvailable() > 0;
    case Cmd(FrameCommand::Redo):
      return doc_->redoCount() > 0;
    case Cmd(FrameCommand::RecentFile):
      return false;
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
      return controller_->IsEnabled(static_cast<ViewCommand>(command));
    case kCmdTaxBenefits:
      return model.option(OptionSlot::TaxMode) != 0;
    case kCmdMaximiseWealthBuilder:
    case kCmdWealthBuilderOptions:
      return wealthBuilderShown;
    case kCmdLinkOptions:
      return model.option(OptionSlot::SheetLinked) != 0;
    case kCmdCapitalGainsCalculator:
      return doc_->settings().capitalGainsMethod == 1 || doc_->settings().capitalGainsMethod == 3;
    default:
      return true;
  }
}

void CMainFrame::updateCommandStates() {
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
  tick(kCmdNrasOptions, model.option(OptionSlot::Nras) != 0);
  tick(kCmdSmsfOptions, model.option(OptionSlot::TaxScaleSet) == kSmsfTaxScaleSet);
  // Outside Australia the NRAS options are offered only to an analysis that uses them.
  if (QAction* nras = action(kCmdNrasOptions)) {
    nras->setVisible(doc_->settings().country == Country::Australia || model.option(OptionSlot::Nras) > 0);
  }
}

void CMainFrame::runCommand(int command) {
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
    case Cmd(FrameCommand::About):
      QMessageBox::about(this, QStringLiteral("About VRX"),
                         QStringLiteral("VRX %1\nProperty investment analysis").arg(QStringLiteral(VRX_VERSION)));
      break;
    default:
      break;
  }
  updateTitle();
  updateCommandStates();
}

void CMainFrame::runViewCommand(ViewCommand command) {
  controller_->Execute(command);
  view_->refreshFromModel();
  updateTitle();
  updateCommandStates();
}

void CMainFrame::runDialog(int variable, YearIndex year) {
  if (GridDialog::Run(*doc_, variable, year, *messages_, this)) controller_->Refresh();
  view_->refreshFromModel();
  updateTitle();
  updateCommandStates();
}

void CMainFrame::undoOrRedo(bool undo) {
  const bool done = undo ? doc_->Undo() : doc_->Redo();
  if (!done) return;
  // The images hold the computed tables, so the sheet is only rebuilt and refilled.
  controller_->Rebuild();
  view_->refreshFromModel();
}

void CMainFrame::copySheet() {
  if (!controller_->IsEnabled(ViewCommand::Copy)) return;
  if (QClipboard* clipboard = QGuiApplication::clipboard()) {
    clipboard->setText(Utf8(controller_->CopyText()));
  } else {
    messages_->show(MessageKind::Error, "Failed to open clipboard");
  }
}

void CMainFrame::chooseTheme() {
  ThemesDialog dialog(settings_.window.applicationLook, settings_.window.toolbarText, this);
  if (dialog.exec() != QDialog::Accepted) return;
  if (dialog.toolbarText() != settings_.window.toolbarText) setToolbarText(dialog.toolbarText());
  if (dialog.chosenLook() != settings_.window.applicationLook) applyLook(dialog.chosenLook());
}

void CMainFrame::chooseZoom() {
  ZoomDialog dialog(controller_->zoom(), settings_.app.magnify, doc_->settings(), this);
  if (dialog.exec() != QDialog::Accepted) return;
  controller_->SetZoom(dialog.zoom());
  view_->refreshFromModel();
}

bool CMainFrame::queryClose() {
  if (!doc_->isModified()) return true;
  if (!doc_->fileName().empty()) return doc_->QueryClose();
  // A new analysis has no file to save to: a yes asks for a name, and closing goes
  // ahead only when the save under that name succeeds.
  if (messages_->ask("Save changes to " + doc_->title() + "?", Answer::Yes) == Answer::No) return true;
  return saveAs();
}

void CMainFrame::newDocument() {
  if (!queryClose()) return;
  doc_->NewDocument(Today());
  afterDocumentChange();
}

bool CMainFrame::openFile(const QString& path) {
  if (!queryClose()) return false;
  const std::string file = Std(path);
  const ReadOutcome outcome = doc_->OpenDocument(file);
  if (!outcome.ok) {
    // A file that has gone leaves the recent list; one that did not read stays.
    if (outcome.problem == ReadProblem::FileUnreadable && !QFileInfo::exists(path)) {
      std::erase(settings_.window.recentFiles, file);
      updateRecentFiles();
      saveSettings();
    }
    return false;
  }
  settings_.window.documentsFolder = Std(QFileInfo(path).absolutePath());
  AddRecentFile(settings_.window, file);
  updateRecentFiles();
  saveSettings();
  afterDocumentChange();
  return true;
}

void CMainFrame::openWithDialog() {
  QString start = Utf8(settings_.window.documentsFolder);
  if (start.isEmpty()) start = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
  const QString path = fileChooser_ ? fileChooser_(FileDialogKind::Open, start)
                                    : QFileDialog::getOpenFileName(this, QString(), start, kVrxFilter);
  if (path.isEmpty()) return;
  openFile(path);
}

void CMainFrame::openRecent(int index) {
  const auto& recent = settings_.window.recentFiles;
  if (index < 0 || index >= static_cast<int>(recent.size())) return;
  openFile(Utf8(recent[static_cast<std::size_t>(index)]));
  updateCommandStates();
}

bool CMainFrame::save() {
  if (doc_->fileName().empty()) return saveAs();
  const bool saved = doc_->SaveDocument(doc_->fileName());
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
    QString name = Utf8(doc_->title());
    if (!name.endsWith(QStringLiteral(".vrx"), Qt::CaseInsensitive)) name += QStringLiteral(".vrx");
    const QString start = folder + QLatin1Char('/') + name;
    path = fileChooser_ ? fileChooser_(FileDialogKind::SaveAs, start)
                        : QFileDialog::getSaveFileName(this, QString(), start, kVrxFilter);
    if (path.isEmpty()) return false;
  }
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
      shown.replace(QLatin1Char('&'), QStringLiteral("&&"));
      a->setText(QStringLiteral("&%1 %2").arg(i + 1).arg(shown));
      a->setVisible(true);
    } else {
      a->setVisible(false);
    }
  }
  recentPlaceholder_->setVisible(recent.empty());
}

void CMainFrame::afterDocumentChange() {
  controller_->Reset(Today());
  view_->refreshFromModel();
  updateTitle();
  updateCommandStates();
}

void CMainFrame::saveSettings() {
  if (settingsPath_.empty()) return;
  std::string error;
  if (!SaveUserSettings(settingsPath_, settings_, error)) {
    statusBar()->showMessage(QStringLiteral("The settings could not be saved: %1").arg(Utf8(error)), 5000);
  }
}

void CMainFrame::closeEvent(QCloseEvent* event) {
  if (!queryClose()) {
    event->ignore();
    return;
  }
  settings_.window.toolbarVisible = !toolBar_->isHidden();
  settings_.window.statusBarVisible = !statusBar()->isHidden();
  saveSettings();
  event->accept();
}

}  // namespace vrx::app
