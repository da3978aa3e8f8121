/*
 * Builds the settings windows: Preferences with five tabs, Country, Welcome and Delete Files. Each
 * dialog fills its widgets from the values passed in. Each of the first three offers answer(),
 * which is empty unless the dialog was accepted with OK; otherwise it reads the widgets back.
 * Preferences edits working copies (colours_, folders_) and the widgets; only edited() merges them
 * into a copy of the settings it started from. Folder, colour, information and yes/no prompts go
 * through function objects set in the constructors, so every such call goes through those members.
 * Delete Files lists the .vrx files of one folder and removes the selected one after a yes/no
 * question, reporting a failed removal to a MessageSink.
 */
#include "app/settings_dialogs.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QColorDialog>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QSpinBox>
#include <QStandardPaths>
#include <QStyledItemDelegate>
#include <QTabWidget>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>

#include "app/message_box_sink.h"
#include "document/startup.h"
#include "sheet/sheet.h"

namespace vrx::app {
namespace {

// Passes the view's data and size, so the view need not end in a null character; only its size
// bytes are converted.
QString FromUtf8(std::string_view text) { return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())); }

// A group box of radio buttons, one for each text, with the button ids 0, 1, ... in
// order; the buttons go into `group`.
QGroupBox* RadioGroup(const QString& title, const QStringList& texts, QButtonGroup* group) {
  // The layout is made with the box as its parent, so each button added to it becomes the box's
  // child; the group only tracks the buttons for exclusive checking and ids.
  auto* box = new QGroupBox(title);
  auto* layout = new QVBoxLayout(box);
  for (int i = 0; i < texts.size(); ++i) {
    auto* button = new QRadioButton(texts[i]);
    // The id equals the text's position, so checkedId() gives the index of the chosen text;
    // edited() and currencyText() read choices that way.
    group->addButton(button, i);
    layout->addWidget(button);
  }
  return box;
}

// Does nothing when no button has that id, so callers that need a fallback work it out before
// calling, as makeDisplayPage does.
void Check(QButtonGroup* group, int id) {
  if (QAbstractButton* button = group->button(id)) button->setChecked(true);
}

// A 24 by 14 pixmap filled with the colour and framed in black; the rectangle is one pixel short
// in each direction so the outline falls on the last column and row rather than past them.
QIcon Swatch(const QColor& colour) {
  QPixmap pixmap(24, 14);
  pixmap.fill(colour);
  QPainter painter(&pixmap);
  painter.setPen(Qt::black);
  painter.drawRect(0, 0, pixmap.width() - 1, pixmap.height() - 1);
  return QIcon(pixmap);
}

// Draws a "caption\tfolder" entry in two columns, the folders lined up after the
// widest caption, and shortens a long folder in its middle so that both of its ends
// stay readable.
class TabColumnsDelegate final : public QStyledItemDelegate {
 public:
  // `column` is the distance in pixels from the text area's left edge to where the second part
  // starts.
  TabColumnsDelegate(int column, QObject* parent) : QStyledItemDelegate(parent), column_(column) {}

  // Lets the style draw the item's background, selection and focus, then draws the two parts of
  // the text itself.
  void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
    QStyleOptionViewItem opt(option);
    initStyleOption(&opt, index);
    const QString text = opt.text;
    // Without clearing, the style would also draw the raw tab-separated string underneath the two
    // columns.
    opt.text.clear();
    const QWidget* widget = opt.widget;
    const QStyle* style = widget ? widget->style() : QApplication::style();
    style->drawControl(QStyle::CE_ItemViewItem, &opt, painter, widget);
    // Both parts are inset 4 pixels from the item's left and right edges.
    const QRect area = opt.rect.adjusted(4, 0, -4, 0);
    const QRect second = area.adjusted(column_, 0, 0, 0);
    painter->save();
    painter->setFont(opt.font);
    // The pen follows the selection state so the text stays readable on the highlight.
    painter->setPen(opt.palette.color(opt.state & QStyle::State_Selected ? QPalette::HighlightedText : QPalette::Text));
    // Section 0 is the text before the first tab; with no tab it is the whole text.
    painter->drawText(area, Qt::AlignVCenter | Qt::AlignLeft, text.section(QLatin1Char('\t'), 0, 0));
    // Section 1 runs to the end of the text, so any later tabs stay in the folder part; eliding to
    // second.width() keeps both ends of a long path and drops its middle.
    painter->drawText(second, Qt::AlignVCenter | Qt::AlignLeft,
                      opt.fontMetrics.elidedText(text.section(QLatin1Char('\t'), 1), Qt::ElideMiddle, second.width()));
    painter->restore();
  }

 private:
  int column_;
};

QString UserDocumentsFolder() { return QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation); }

// The currency symbols with a radio button of their own; anything else is "Other".
const std::array<QString, 3> kCurrencySymbols = {QStringLiteral("$"), QString(QChar(0x00A3)), QString(QChar(0x20AC))};
// The id of the fourth radio button, one past the three listed symbols; it also marks a stored
// currency that matches none of them.
constexpr int kOtherCurrency = 3;

// Any answer other than Yes gives false.
bool QuestionByMessageBox(QWidget* parent, const QString& text) {
  // No is the preset answer: Enter alone must not remove a file.
  return QMessageBox::question(parent, QStringLiteral("VRX"), text, QMessageBox::Yes | QMessageBox::No,
                               QMessageBox::No) == QMessageBox::Yes;
}

}  // namespace

// Only the red, green and blue channels are carried across; the QColor stays fully opaque.
QColor ToQColor(ColourRef colour) { return QColor(RedOf(colour), GreenOf(colour), BlueOf(colour)); }
// The alpha channel of the QColor is dropped.
ColourRef ToColourRef(const QColor& colour) { return MakeColourRef(colour.red(), colour.green(), colour.blue()); }

// Falls back to kDefaultZoom when there is no primary screen; otherwise passes the width in pixels
// and the logical DPI rounded to whole dots, e.g. 96.4 becomes 96.
int ScreenDefaultZoom() {
  const QScreen* screen = QGuiApplication::primaryScreen();
  if (!screen) return kDefaultZoom;
  return DefaultZoomForScreen(screen->geometry().width(), static_cast<int>(std::lround(screen->logicalDotsPerInchX())));
}

// ---------------------------------------------------------------------------------
// Preferences

PreferencesDialog::PreferencesDialog(const UserSettings& settings, int defaultZoom, QWidget* parent)
    : QDialog(parent),
      original_(settings),
      defaultZoom_(defaultZoom > 0 ? defaultZoom : ScreenDefaultZoom()),
      colours_(settings.app.colours) {
  // A defaultZoom of zero or less means the screen's own default, which Reset on the Magnification
  // page uses; colours_ starts as a copy of the stored colours and is only written back through
  // edited().
  setWindowTitle(QStringLiteral("Preferences"));
  // Returns an empty string when the dialog is cancelled or nothing was selected, which
  // modifyFolder treats as no change.
  folderChooser_ = [](QWidget* owner, const QString& title, const QString& start) {
    QFileDialog dialog(owner, title, start);
    dialog.setFileMode(QFileDialog::Directory);
    dialog.setOption(QFileDialog::ShowDirsOnly);
    dialog.setLabelText(QFileDialog::LookIn, QStringLiteral("Locate directory"));
    // selectedFiles() is checked for emptiness before front(), which must not be called on an
    // empty list.
    return dialog.exec() == QDialog::Accepted && !dialog.selectedFiles().isEmpty() ? dialog.selectedFiles().front()
                                                                                   : QString();
  };
  // QColorDialog::getColor gives an invalid colour on Cancel; chooseColour checks for that.
  colourChooser_ = [](QWidget* owner, const QColor& initial, const QString& title) {
    return QColorDialog::getColor(initial, owner, title);
  };

  // Each make*Page call creates the member widgets that edited() later reads, so all five pages
  // must be built before any answer is taken.
  tabs_ = new QTabWidget;
  tabs_->addTab(makeDisplayPage(), QStringLiteral("Display"));
  tabs_->addTab(makeFolderPage(), QStringLiteral("File Locations"));
  tabs_->addTab(makeMagnificationPage(), QStringLiteral("Magnification"));
  tabs_->addTab(makeColoursPage(), QStringLiteral("Colours"));
  tabs_->addTab(makeCurrencyPage(), QStringLiteral("Currency"));

  // OK and Cancel only set the dialog's result, which answer() checks.
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
  connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(tabs_);
  layout->addWidget(buttons);
}

QWidget* PreferencesDialog::makeDisplayPage() {
  const AppSettings& app = original_.app;
  auto* page = new QWidget;

  QStringList measures;
  // One radio button per BottomLineMeasure, so bottomLineOpt is stored as the measure's index.
  for (int i = 0; i < static_cast<int>(BottomLineMeasure::Count); ++i) measures << FromUtf8(BottomLineLabel(i));
  bottomLine_ = new QButtonGroup(page);
  QGroupBox* bottomBox = RadioGroup(QStringLiteral("&Bottom line"), measures, bottomLine_);
  // A stored option with no matching button, such as one past the last measure, selects the first
  // measure.
  Check(bottomLine_, bottomLine_->button(app.bottomLineOpt) ? app.bottomLineOpt : 0);

  // The sheet pads its captions with a space on each side to set them off its frame.
  QStringList captions;
  // Five captions give ids 0 to 4, which edited() stores in costPerWeek.
  for (int i = 0; i < 5; ++i) captions << FromUtf8(CashSummaryCaption(i)).trimmed();
  cashSummary_ = new QButtonGroup(page);
  QGroupBox* cashBox = RadioGroup(QStringLiteral("Cash &summary"), captions, cashSummary_);
  // An out-of-range stored value falls back to the first caption, as with the bottom line.
  Check(cashSummary_, cashSummary_->button(app.costPerWeek) ? app.costPerWeek : 0);

  years_ = new QButtonGroup(page);
  QGroupBox* yearsBox = RadioGroup(
      QStringLiteral("&Years"),
      {QStringLiteral("Notional years (eg. 1yr, 2yr)"), QStringLiteral("Actual years (eg. 2004, 2005)")}, years_);
  // Only YearDisplay::Calendar selects the second button; any other value shows notional years.
  Check(years_, app.yearDisplay == YearDisplay::Calendar ? 1 : 0);

  skipCheckList_ = new QCheckBox(QStringLiteral("S&kip check list"));
  skipCheckList_->setChecked(app.skipCheckList);
  rowHighlightingOff_ = new QCheckBox(QStringLiteral("Disable row &highlighting"));
  rowHighlightingOff_->setChecked(app.rowButtonsDisabled);
  loanTerm_ = new QCheckBox(QStringLiteral("Show loan &term"));
  loanTerm_->setChecked(app.wbLoanTerm);
  // The object name lets the field be found with findChild.
  undefinedText_ = new QLineEdit(FromUtf8(app.undefinedText));
  undefinedText_->setObjectName(QStringLiteral("undefinedText"));
  auto* undefinedLabel = new QLabel(QStringLiteral("&Undefined values shown as:"));
  // The buddy makes the label's Alt+U shortcut move focus to the field.
  undefinedLabel->setBuddy(undefinedText_);

  auto* right = new QVBoxLayout;
  right->addWidget(yearsBox);
  right->addWidget(skipCheckList_);
  right->addWidget(rowHighlightingOff_);
  right->addWidget(loanTerm_);
  right->addWidget(undefinedLabel);
  right->addWidget(undefinedText_);
  // The stretches keep both columns packed at the top of the page.
  right->addStretch();
  auto* left = new QVBoxLayout;
  left->addWidget(bottomBox);
  left->addWidget(cashBox);
  left->addStretch();
  auto* layout = new QHBoxLayout(page);
  layout->addLayout(left);
  layout->addLayout(right);
  return page;
}

QWidget* PreferencesDialog::makeFolderPage() {
  const WindowSettings& window = original_.window;
  // folders_ holds the documents folder then the components folder. An empty stored folder is
  // shown as the user's documents folder, but folderChanged_ stays false, so edited() keeps the
  // stored empty value unless the user picks one.
  folders_ = {FromUtf8(window.documentsFolder), FromUtf8(window.componentsFolder)};
  for (QString& folder : folders_) {
    if (folder.isEmpty()) folder = UserDocumentsFolder();
  }
  auto* page = new QWidget;
  folderList_ = new QListWidget;
  // Two empty items are made first so showFolders can set their text by row 0 and 1.
  folderList_->addItems({QString(), QString()});
  const QFontMetrics metrics = folderList_->fontMetrics();
  // The second column starts after the wider caption plus two average character widths; e.g. a
  // 70-pixel caption with 7-pixel characters puts the folders 84 pixels into the text area.
  const int captionWidth = std::max(metrics.horizontalAdvance(QStringLiteral("Documents")),
                                    metrics.horizontalAdvance(QStringLiteral("Components")));
  folderList_->setItemDelegate(new TabColumnsDelegate(captionWidth + metrics.averageCharWidth() * 2, folderList_));
  showFolders();
  // Row 0 is selected so Modify acts on the documents folder until another row is chosen.
  folderList_->setCurrentRow(0);
  auto* modify = new QPushButton(QStringLiteral("&Modify"));
  // Without this, Enter on the page could press Modify instead of OK.
  modify->setAutoDefault(false);
  connect(modify, &QPushButton::clicked, this, &PreferencesDialog::modifyFolder);
  // Activating an item, by double-click or Enter, opens the chooser for the current row.
  connect(folderList_, &QListWidget::itemActivated, this, [this](QListWidgetItem*) { modifyFolder(); });

  auto* layout = new QVBoxLayout(page);
  layout->addWidget(folderList_);
  auto* row = new QHBoxLayout;
  row->addStretch();
  row->addWidget(modify);
  layout->addLayout(row);
  return page;
}

// The tab splits caption from folder for the delegate; the tooltip shows the whole path, which the
// delegate may shorten.
void PreferencesDialog::showFolders() {
  folderList_->item(0)->setText(QStringLiteral("Documents\t") + folders_[0]);
  folderList_->item(1)->setText(QStringLiteral("Components\t") + folders_[1]);
  folderList_->item(0)->setToolTip(folders_[0]);
  folderList_->item(1)->setToolTip(folders_[1]);
}

void PreferencesDialog::modifyFolder() {
  const int row = folderList_->currentRow();
  // currentRow() is -1 when no row is current, so nothing happens then.
  if (row < 0 || row >= static_cast<int>(folders_.size())) return;
  const auto slot = static_cast<std::size_t>(row);
  const QString chosen = folderChooser_(this, QStringLiteral("Select Directory"), folders_[slot]);
  if (chosen.isEmpty()) return;
  folders_[slot] = chosen;
  // Marks the slot so edited() writes this folder, even if it equals the one already shown.
  folderChanged_[slot] = true;
  showFolders();
}

QWidget* PreferencesDialog::makeMagnificationPage() {
  auto* page = new QWidget;
  zoom_ = new QSpinBox;
  zoom_->setObjectName(QStringLiteral("zoom"));
  // The spin box keeps its value within 1 to 500, so setValue moves a stored magnification outside
  // that range to the nearer end.
  zoom_->setRange(1, 500);
  zoom_->setSuffix(QStringLiteral("%"));
  zoom_->setValue(original_.app.magnify);
  auto* label = new QLabel(QStringLiteral("&Specify percentage:"));
  label->setBuddy(zoom_);
  auto* reset = new QPushButton(QStringLiteral("&Reset"));
  reset->setAutoDefault(false);
  // Reset only changes the spin box; it counts as a change in edited() only if the default differs
  // from the stored magnification.
  connect(reset, &QPushButton::clicked, this, [this] { zoom_->setValue(defaultZoom_); });

  auto* layout = new QGridLayout(page);
  layout->addWidget(label, 0, 0);
  layout->addWidget(zoom_, 0, 1);
  layout->addWidget(reset, 0, 2);
  layout->setColumnStretch(3, 1);
  layout->setRowStretch(1, 1);
  return page;
}

QWidget* PreferencesDialog::makeColoursPage() {
  auto* page = new QWidget;
  // The texts follow ColourSlot's order, three to a group.
  const std::array<QString, kColourSlots> texts = {
      QStringLiteral("&Spreadsheet"), QStringLiteral("&Upper Sheet"), QStringLiteral("&Lower Sheet"),
      QStringLiteral("&Active"),      QStringLiteral("&Inactive"),    QStringLiteral("&Negatives"),
      QStringLiteral("&You"),         QStringLiteral("T&enant"),      QStringLiteral("Ta&xman")};
  const std::array<QString, 3> groups = {QStringLiteral("Background colours"), QStringLiteral("Text cell colours"),
                                         QStringLiteral("Graphics colours")};
  auto* layout = new QGridLayout(page);
  for (std::size_t g = 0; g < groups.size(); ++g) {
    auto* box = new QGroupBox(groups[g]);
    auto* column = new QVBoxLayout(box);
    // Group g holds slots 3g to 3g+2; e.g. group 1, "Text cell colours", gets Active, Inactive and
    // Negatives (3, 4, 5).
    for (std::size_t i = 3 * g; i < 3 * g + 3; ++i) {
      auto* button = new QPushButton(texts[i]);
      button->setAutoDefault(false);
      // The index is cast straight to ColourSlot, so the enum's order must match the order of
      // `texts`.
      const auto slot = static_cast<ColourSlot>(i);
      // Each button captures its own slot by value.
      connect(button, &QPushButton::clicked, this, [this, slot] { chooseColour(slot); });
      // Stored by slot index so showColours and colourButton() can find each button.
      colourButtons_[i] = button;
      column->addWidget(button);
    }
    column->addStretch();
    layout->addWidget(box, 0, static_cast<int>(g));
  }
  auto* defaults = new QPushButton(QStringLiteral("&Defaults"));
  defaults->setAutoDefault(false);
  connect(defaults, &QPushButton::clicked, this, &PreferencesDialog::setDefaultColours);
  layout->addWidget(defaults, 1, 2, Qt::AlignRight);
  layout->setRowStretch(2, 1);
  // Called after every button exists, since it walks all of them.
  showColours();
  return page;
}

// Returns a reference into the working copy colours_, so callers can read or assign through it.
// Taxman, and any value outside the listed cases, maps to areas[0]; You and Tenant map to areas[1]
// and areas[2].
ColourRef& PreferencesDialog::colourOf(ColourSlot slot) {
  switch (slot) {
    case ColourSlot::Spreadsheet: return colours_.background;
    case ColourSlot::UpperSheet: return colours_.upperSection;
    case ColourSlot::LowerSheet: return colours_.lowerSection;
    case ColourSlot::Active: return colours_.input;
    case ColourSlot::Inactive: return colours_.computed;
    case ColourSlot::Negatives: return colours_.negative;
    case ColourSlot::You: return colours_.areas[1];
    case ColourSlot::Tenant: return colours_.areas[2];
    case ColourSlot::Taxman: break;
  }
  return colours_.areas[0];
}

void PreferencesDialog::showColours() {
  for (std::size_t i = 0; i < colourButtons_.size(); ++i) {
    // Redraws every swatch from colours_, so any change shows on all buttons at once.
    colourButtons_[i]->setIcon(Swatch(ToQColor(colourOf(static_cast<ColourSlot>(i)))));
  }
}

void PreferencesDialog::chooseColour(ColourSlot slot) {
  ColourRef& colour = colourOf(slot);
  // The window title is the button text without its mnemonic mark, e.g. "T&enant" becomes
  // "Tenant".
  QString title = colourButton(slot)->text();
  title.remove(QLatin1Char('&'));
  const QColor chosen = colourChooser_(this, ToQColor(colour), title);
  // An invalid colour means the chooser was cancelled; the colour stays as it was.
  if (!chosen.isValid()) return;
  colour = ToColourRef(chosen);
  showColours();
}

// Changes only colours_; nothing reaches the settings until edited() is called.
void PreferencesDialog::setDefaultColours() {
  // The sections of the loan sheets lose their shading: every background becomes the
  // spreadsheet's default.
  const DisplayColours defaults;
  colours_.background = colours_.upperSection = colours_.lowerSection = defaults.background;
  colours_.input = MakeColourRef(0, 0, 255);
  colours_.computed = MakeColourRef(0, 0, 0);
  colours_.negative = MakeColourRef(255, 0, 0);
  colourOf(ColourSlot::You) = MakeColourRef(255, 0, 0);
  colourOf(ColourSlot::Tenant) = MakeColourRef(0, 255, 0);
  colourOf(ColourSlot::Taxman) = MakeColourRef(0, 0, 255);
  showColours();
}

QWidget* PreferencesDialog::makeCurrencyPage() {
  auto* page = new QWidget;
  currency_ = new QButtonGroup(page);
  // Ids 0 to 2 match the indices of kCurrencySymbols; id 3 is Other.
  QGroupBox* box = RadioGroup(QStringLiteral("Currency symbol"),
                              {QStringLiteral("$ - Dollar"), kCurrencySymbols[1] + QStringLiteral(" - Pound"),
                               kCurrencySymbols[2] + QStringLiteral(" - Euro"), QStringLiteral("&Other (specify)")},
                              currency_);
  otherCurrency_ = new QLineEdit;
  otherCurrency_->setObjectName(QStringLiteral("otherCurrency"));
  // The field takes a single character.
  otherCurrency_->setMaxLength(1);
  otherCurrency_->setFixedWidth(otherCurrency_->fontMetrics().horizontalAdvance(QStringLiteral("WW")) + 12);
  // The "Other" button and its field share a row.
  auto* boxLayout = static_cast<QVBoxLayout*>(box->layout());
  QWidget* otherButton = currency_->button(kOtherCurrency);
  // removeWidget takes the button out of the column without deleting it; the new row is added at
  // the end, so Other stays last.
  boxLayout->removeWidget(otherButton);
  auto* otherRow = new QHBoxLayout;
  otherRow->addWidget(otherButton);
  otherRow->addWidget(otherCurrency_);
  otherRow->addStretch();
  boxLayout->addLayout(otherRow);

  const QString current = FromUtf8(original_.app.currency);
  // A stored symbol that matches none of the three chooses Other, with only its first character
  // kept; e.g. "CHF" shows Other with "C".
  int preset = kOtherCurrency;
  for (std::size_t i = 0; i < kCurrencySymbols.size(); ++i) {
    if (current == kCurrencySymbols[i]) preset = static_cast<int>(i);
  }
  if (preset == kOtherCurrency) otherCurrency_->setText(current.left(1));
  Check(currency_, preset);
  // The field is usable only while Other is checked.
  otherCurrency_->setEnabled(preset == kOtherCurrency);

  currencySample_ = new QLabel;
  currencySample_->setObjectName(QStringLiteral("currencySample"));
  // idToggled fires for the button unchecked as well as the one checked; focus moves to the field
  // only when Other becomes checked.
  connect(currency_, &QButtonGroup::idToggled, this, [this](int id, bool checked) {
    if (id == kOtherCurrency) {
      otherCurrency_->setEnabled(checked);
      if (checked) otherCurrency_->setFocus();
    }
    showCurrencySample();
  });
  // Typing in the field updates the sample at once.
  connect(otherCurrency_, &QLineEdit::textChanged, this, [this] { showCurrencySample(); });
  // Shows the sample for the preset choice before any toggle happens.
  showCurrencySample();

  auto* sampleRow = new QHBoxLayout;
  sampleRow->addWidget(new QLabel(QStringLiteral("Sample:")));
  sampleRow->addWidget(currencySample_);
  sampleRow->addStretch();
  auto* layout = new QVBoxLayout(page);
  layout->addWidget(box);
  layout->addLayout(sampleRow);
  layout->addStretch();
  return page;
}

// Ids 0 to 2 give the listed symbol; Other, or no checked button (-1), gives the field's text.
QString PreferencesDialog::currencyText() const {
  const int id = currency_->checkedId();
  if (id >= 0 && id < static_cast<int>(kCurrencySymbols.size())) return kCurrencySymbols[static_cast<std::size_t>(id)];
  // An empty field means figures without a symbol.
  return otherCurrency_->text();
}

// The sample is the symbol before a fixed figure, e.g. "$100,000".
void PreferencesDialog::showCurrencySample() { currencySample_->setText(currencyText() + QStringLiteral("100,000")); }

UserSettings PreferencesDialog::edited() const {
  // Starting from original_ passes through unchanged every setting these pages do not show.
  UserSettings s = original_;
  AppSettings& app = s.app;
  app.bottomLineOpt = bottomLine_->checkedId();
  app.costPerWeek = cashSummary_->checkedId();
  // Any id but 1 stores notional years.
  app.yearDisplay = years_->checkedId() == 1 ? YearDisplay::Calendar : YearDisplay::Notional;
  app.skipCheckList = skipCheckList_->isChecked();
  app.rowButtonsDisabled = rowHighlightingOff_->isChecked();
  app.undefinedText = undefinedText_->text().toStdString();
  app.wbLoanTerm = loanTerm_->isChecked();
  // An empty folder stands for the user's documents folder; it stays so unless the
  // user picked one.
  if (folderChanged_[0]) s.window.documentsFolder = folders_[0].toStdString();
  if (folderChanged_[1]) s.window.componentsFolder = folders_[1].toStdString();
  // Magnification is written, and magnifyStored set, only when the value differs from the stored
  // one; otherwise magnifyStored keeps its incoming value.
  if (zoom_->value() != original_.app.magnify) {
    app.magnify = zoom_->value();
    s.magnifyStored = true;
  }
  // The whole colour set is written, whether or not any colour changed.
  app.colours = colours_;
  app.currency = currencyText().toStdString();
  return s;
}

std::optional<UserSettings> PreferencesDialog::answer() const {
  // Meant to be read after exec(); the result is Accepted only after OK.
  if (result() != QDialog::Accepted) return std::nullopt;
  return edited();
}

// ---------------------------------------------------------------------------------
// Country

CountryDialog::CountryDialog(Country country, Region region, QWidget* parent) : QDialog(parent) {
  setWindowTitle(QStringLiteral("Specify Country Defaults"));
  // The Help button calls this, so the information box goes through this member.
  showInformation_ = [](QWidget* owner, const QString& title, const QString& text) {
    QMessageBox::information(owner, title, text);
  };

  countries_ = new QButtonGroup(this);
  auto* box = new QGroupBox(QStringLiteral("Country"));
  auto* boxLayout = new QVBoxLayout(box);
  // Each button's id is the Country value rather than its position, so checkedId() casts straight
  // back to Country.
  for (const CountryChoice& choice : kOfferedCountries) {
    // The leading & makes each country's first letter its shortcut.
    auto* button = new QRadioButton(QLatin1Char('&') + FromUtf8(choice.label));
    countries_->addButton(button, static_cast<int>(choice.country));
    boxLayout->addWidget(button);
  }

  stateBox_ = new QComboBox;
  // The states run from Qld to ACT by enum value; each item's data holds that value.
  for (int r = static_cast<int>(Region::Qld); r <= static_cast<int>(Region::ACT); ++r) {
    stateBox_->addItem(QString::fromLatin1(RegionName(static_cast<Region>(r))), r);
  }
  // A region not in the list selects the first state.
  const int presetState = stateBox_->findData(static_cast<int>(region));
  stateBox_->setCurrentIndex(presetState >= 0 ? presetState : 0);
  auto* stateLabel = new QLabel(QStringLiteral("&State:"));
  stateLabel->setBuddy(stateBox_);
  auto* stateRow = new QHBoxLayout;
  // The state belongs to Australia: it lines up with the countries' names.
  stateRow->setContentsMargins(style()->pixelMetric(QStyle::PM_ExclusiveIndicatorWidth) +
                                   style()->pixelMetric(QStyle::PM_RadioButtonLabelSpacing),
                               0, 0, 0);
  stateRow->addWidget(stateLabel);
  stateRow->addWidget(stateBox_);
  stateRow->addStretch();
  boxLayout->addLayout(stateRow);

  // On every toggle the state box is enabled only while Australia is checked.
  connect(countries_, &QButtonGroup::idToggled, this, [this](int, bool) {
    stateBox_->setEnabled(countries_->checkedId() == static_cast<int>(Country::Australia));
  });
  // Called after stateBox_ exists, since choose() sets its enabled state.
  choose(country);

  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
  // A help-role button does not close the dialog.
  helpButton_ = buttons->addButton(QStringLiteral("?"), QDialogButtonBox::HelpRole);
  helpButton_->setToolTip(QStringLiteral("What the country decides"));
  connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  // Shows the help list in a box titled like this dialog.
  connect(helpButton_, &QPushButton::clicked, this, [this] { showInformation_(this, windowTitle(), HelpText()); });

  auto* layout = new QVBoxLayout(this);
  layout->addWidget(box);
  layout->addWidget(buttons);
}

// A country with no button falls back to the first offered one, which requires kOfferedCountries
// to be non-empty.
void CountryDialog::choose(Country country) {
  QAbstractButton* button = countries_->button(static_cast<int>(country));
  if (!button) button = countries_->buttons().front();
  button->setChecked(true);
  // Set here as well because checking a button that is already checked emits no toggle.
  stateBox_->setEnabled(countries_->checkedId() == static_cast<int>(Country::Australia));
}

// The region is read from the combo box whatever country is chosen, so callers always get a
// region.
CountryAnswer CountryDialog::chosen() const {
  CountryAnswer answer;
  answer.country = static_cast<Country>(countries_->checkedId());
  answer.region = static_cast<Region>(stateBox_->currentData().toInt());
  return answer;
}

std::optional<CountryAnswer> CountryDialog::answer() const {
  if (result() != QDialog::Accepted) return std::nullopt;
  return chosen();
}

QString CountryDialog::HelpText() {
  // Ten numbered lines joined by newlines, numbers right-aligned to two places.
  return QStringList{QStringLiteral(" 1. Tax scales"),
                     QStringLiteral(" 2. Stamp duties (none in NZ)"),
                     QStringLiteral(" 3. Sales commission"),
                     QStringLiteral(" 4. Financial year dates"),
                     QStringLiteral(" 5. Capital allowance rules"),
                     QStringLiteral(" 6. Depreciation rates"),
                     QStringLiteral(" 7. Terminology eg fittings (Aus) v chattels (NZ)"),
                     QStringLiteral(" 8. Loan cost items"),
                     QStringLiteral(" 9. Loan cost write-off period"),
                     QStringLiteral("10. Capital gains tax (none in NZ)")}
      .join(QLatin1Char('\n'));
}

// ---------------------------------------------------------------------------------
// Welcome

WelcomeDialog::WelcomeDialog(int option, QWidget* parent) : QDialog(parent) {
  setWindowTitle(QStringLiteral("Welcome to VRX"));
  options_ = new QButtonGroup(this);
  // Ids 0, 1 and 2 stand for latest file, existing file and new file.
  QGroupBox* box = RadioGroup(QStringLiteral("What would you like to do?"),
                              {QStringLiteral("Open your &latest property file"),
                               QStringLiteral("Open an &existing property file"),
                               QStringLiteral("&Create a new property file")},
                              options_);
  choose(option);
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
  connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(box);
  layout->addWidget(buttons);
}

// Any option outside 0 to 2 selects creating a new file.
void WelcomeDialog::choose(int option) { Check(options_, option >= 0 && option <= 2 ? option : 2); }

// -1 only if no button is checked; choose() always checks one.
int WelcomeDialog::chosen() const { return options_->checkedId(); }

std::optional<int> WelcomeDialog::answer() const {
  if (result() != QDialog::Accepted) return std::nullopt;
  return chosen();
}

// ---------------------------------------------------------------------------------
// Delete Files

DeleteFilesDialog::DeleteFilesDialog(const QString& folder, MessageSink* messages, QWidget* parent)
    : QDialog(parent), folder_(folder.isEmpty() ? QDir::currentPath() : folder), messages_(messages) {
  // An empty folder was replaced by the current path in the initialiser.
  setWindowTitle(QStringLiteral("Delete Files"));
  // Without a sink from the caller the dialog makes its own; ownMessages_ keeps it alive as long
  // as the dialog, and messages_ points to whichever is used.
  if (!messages_) {
    ownMessages_ = std::make_unique<MessageBoxSink>(this);
    messages_ = ownMessages_.get();
  }
  // The default prompt asks in a message box whose preset answer is No.
  question_ = QuestionByMessageBox;

  list_ = new QListWidget;
  // One item at a time, so each delete acts on a single file.
  list_->setSelectionMode(QAbstractItemView::SingleSelection);
  deleteButton_ = new QPushButton(QStringLiteral("&Delete"));
  // Enter presses Delete, but still goes through the question first.
  deleteButton_->setDefault(true);
  auto* close = new QPushButton(QStringLiteral("Close"));
  close->setAutoDefault(false);
  connect(deleteButton_, &QPushButton::clicked, this, &DeleteFilesDialog::deleteSelected);
  connect(close, &QPushButton::clicked, this, &QDialog::reject);
  // Every selection change enables or disables Delete.
  connect(list_, &QListWidget::itemSelectionChanged, this, &DeleteFilesDialog::updateButtons);
  // A double-click deletes too, again only after the question.
  connect(list_, &QListWidget::itemDoubleClicked, this, [this](QListWidgetItem*) { deleteSelected(); });

  // The folder is shown with the platform's separators.
  auto* folderLabel = new QLabel(QStringLiteral("&Files in ") + QDir::toNativeSeparators(folder_) + QLatin1Char(':'));
  // Plain text keeps any markup-like characters in a folder name literal.
  folderLabel->setTextFormat(Qt::PlainText);
  folderLabel->setBuddy(list_);
  folderLabel->setToolTip(QDir::toNativeSeparators(folder_));
  // A long folder must not widen the dialog; the tooltip shows it whole.
  folderLabel->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);

  auto* column = new QVBoxLayout;
  column->addWidget(deleteButton_);
  column->addWidget(close);
  column->addStretch();
  auto* layout = new QGridLayout(this);
  layout->addWidget(folderLabel, 0, 0, 1, 2);
  layout->addWidget(list_, 1, 0);
  layout->addLayout(column, 1, 1);
  // Filled last, since updateButtons uses deleteButton_.
  fill();
}

// Defaulted here, where MessageBoxSink is a complete type, so the unique_ptr can destroy it.
DeleteFilesDialog::~DeleteFilesDialog() = default;

void DeleteFilesDialog::fill() {
  list_->clear();
  // QDir compares name filters without regard to case, so "B.VRX" is listed too.
  // Links are left out: only files that are documents themselves are offered.
  const QDir dir(folder_);
  // Hidden files are included; names are sorted alphabetically without regard to case.
  const QStringList names = dir.entryList({QStringLiteral("*.vrx")}, QDir::Files | QDir::NoSymLinks | QDir::Hidden,
                                          QDir::Name | QDir::IgnoreCase);
  for (const QString& name : names) list_->addItem(name);
  if (names.isEmpty()) {
    auto* none = new QListWidgetItem(QStringLiteral("[no files]"), list_);
    // With no flags the placeholder cannot be selected, and files() and updateButtons skip it.
    none->setFlags(Qt::NoItemFlags);
  }
  updateButtons();
}

QStringList DeleteFilesDialog::files() const {
  QStringList names;
  for (int i = 0; i < list_->count(); ++i) {
    const QListWidgetItem* item = list_->item(i);
    // Only enabled items count, so the placeholder leaves the list empty.
    if (item->flags() & Qt::ItemIsEnabled) names << item->text();
  }
  return names;
}

void DeleteFilesDialog::updateButtons() {
  const QList<QListWidgetItem*> selected = list_->selectedItems();
  // Delete is enabled only when a real file, not the placeholder, is selected.
  deleteButton_->setEnabled(!selected.isEmpty() && (selected.front()->flags() & Qt::ItemIsEnabled));
}

void DeleteFilesDialog::deleteSelected() {
  const QList<QListWidgetItem*> selected = list_->selectedItems();
  // The check is repeated because a double-click reaches here without Delete's enabled state.
  if (selected.isEmpty() || !(selected.front()->flags() & Qt::ItemIsEnabled)) return;
  QListWidgetItem* item = selected.front();
  const QString name = item->text();
  // Declining leaves the file and the list as they are.
  if (!question_(this, QStringLiteral("Delete file: ") + name)) return;
  // The path is built from the folder, never from the current folder.
  if (!QFile::remove(QDir(folder_).filePath(name))) {
    // On failure the item stays in the list and the error goes to the sink.
    messages_->show(MessageKind::Error, (QStringLiteral("Cannot delete ") + name).toStdString());
    return;
  }
  // Deleting the item removes it from the list.
  delete item;
  // Once the last file is gone the placeholder is put back, as fill() would.
  if (list_->count() == 0) {
    auto* none = new QListWidgetItem(QStringLiteral("[no files]"), list_);
    none->setFlags(Qt::NoItemFlags);
  }
  updateButtons();
}

}  // namespace vrx::app
