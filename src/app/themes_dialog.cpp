/*
 * Maps each look number to a Qt style name and a set of colours, turns those into the application
 * palette plus a style sheet for the menu bar and toolbar, and paints a small frame as a preview
 * of a look. ThemesDialog shows the offered looks as radio buttons whose ids are indices into
 * OfferedLooks, with captions found in Looks. Each radio click or toggle of the text checkbox
 * repaints the preview. The dialog applies nothing itself: after OK the caller reads chosenLook
 * and toolbarText.
 */
#include "app/themes_dialog.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QDialogButtonBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QRadioButton>
#include <QStyle>
#include <QStyleFactory>
#include <QVBoxLayout>

#include "document/user_settings.h"

namespace vrx::app {
namespace {

// The colours of a look: the frame, the window's inside, bars, the highlight, text.
struct LookColours {
  // The name given to QStyleFactory; the table uses only "Windows" and "Fusion".
  const char* style;
  QColor window;
  QColor base;
  QColor bar;        // menu bar and toolbar
  QColor highlight;
  QColor text;
  QColor barText;
};

// An unknown number falls to the default branch, which shares its colours with 32906. ApplyLook
// range-checks first, but LookPreview passes its number straight through.
LookColours ColoursOf(int look) {
  switch (look) {
    case 32901:  // the plain grey of the classic desktop
      return {"Windows", QColor(212, 208, 200), Qt::white, QColor(212, 208, 200), QColor(10, 36, 106), Qt::black,
              Qt::black};
    case 32902:
      return {"Fusion", QColor(238, 237, 229), Qt::white, QColor(246, 245, 244), QColor(182, 189, 210), Qt::black,
              Qt::black};
    case 32903:
      return {"Windows", QColor(236, 233, 216), Qt::white, QColor(236, 233, 216), QColor(49, 106, 197), Qt::black,
              Qt::black};
    case 32904:
      return {"Fusion", QColor(195, 218, 249), Qt::white, QColor(158, 190, 245), QColor(255, 238, 194), Qt::black,
              Qt::black};
    case 32905:
      return {"Fusion", QColor(236, 233, 216), Qt::white, QColor(229, 229, 215), QColor(193, 210, 238), Qt::black,
              Qt::black};
    case 32907:
      return {"Fusion", QColor(207, 221, 238), Qt::white, QColor(191, 219, 255), QColor(255, 226, 148), Qt::black,
              QColor(21, 66, 139)};
    case 32908:
      return {"Fusion", QColor(83, 83, 83), QColor(245, 245, 245), QColor(60, 60, 60), QColor(255, 213, 110),
              Qt::white, Qt::white};
    case 32909:
      return {"Fusion", QColor(221, 224, 230), Qt::white, QColor(208, 212, 221), QColor(255, 226, 148), Qt::black,
              QColor(76, 83, 92)};
    case 32910:
      return {"Fusion", QColor(203, 217, 232), Qt::white, QColor(196, 215, 236), QColor(255, 226, 148), Qt::black,
              QColor(46, 62, 84)};
    case 32911:
      return {"Fusion", QColor(240, 240, 240), Qt::white, QColor(245, 246, 247), QColor(51, 153, 255), Qt::black,
              Qt::black};
    case 32906:
    default:
      return {"Fusion", QColor(233, 236, 238), Qt::white, QColor(214, 219, 233), QColor(51, 153, 255), Qt::black,
              Qt::black};
  }
}

// Text is black in every look while WindowText follows the look, so the light Base of the dark
// look still gets dark text even though its window text is white.
QPalette PaletteOf(const LookColours& c) {
  QPalette p;
  p.setColor(QPalette::Window, c.window);
  p.setColor(QPalette::WindowText, c.text);
  p.setColor(QPalette::Base, c.base);
  p.setColor(QPalette::AlternateBase, c.window.lighter(105));
  p.setColor(QPalette::Text, Qt::black);
  // Buttons stay light in every look: the sheet's row labels are drawn as buttons
  // with black text. The dark bars of a dark look come from the style sheet.
  const bool darkBars = c.bar.lightness() < 128;
  // Example: the dark look's bar (60,60,60) has lightness 60, below 128, so its buttons become
  // light grey with black text; every other bar in the table is 128 or lighter and is used as it
  // is.
  p.setColor(QPalette::Button, darkBars ? QColor(225, 225, 225) : c.bar);
  p.setColor(QPalette::ButtonText, darkBars ? QColor(Qt::black) : c.barText);
  // QColor lightness is (max+min)/2: the highlight (51,153,255) gives 153, not above 160, so
  // highlighted text is white; (255,226,148) gives 201, so it is black.
  p.setColor(QPalette::Highlight, c.highlight);
  // A light highlight needs dark text on it, a dark one light text.
  p.setColor(QPalette::HighlightedText, c.highlight.lightness() > 160 ? Qt::black : Qt::white);
  p.setColor(QPalette::ToolTipBase, QColor(255, 255, 225));
  p.setColor(QPalette::ToolTipText, Qt::black);
  // Disabled window text is a lighter grey (160) when the look's text is white, and mid grey (128)
  // otherwise.
  p.setColor(QPalette::Disabled, QPalette::WindowText, c.text == Qt::white ? QColor(160, 160, 160) : QColor(128, 128, 128));
  p.setColor(QPalette::Disabled, QPalette::ButtonText, QColor(128, 128, 128));
  p.setColor(QPalette::Disabled, QPalette::Text, QColor(128, 128, 128));
  return p;
}

}  // namespace

// The captions of 32902, 32909 and 32911 are empty; these are the three numbers missing from
// OfferedLooks.
const std::array<LookInfo, 11>& Looks() {
  static const std::array<LookInfo, 11> looks{{
      {32901, "Windows 2000"},
      {32902, ""},
      {32903, "Windows XP"},
      {32904, "Office 2003"},
      {32905, "MS VS2005"},
      {32906, "MS VS2008"},
      {32907, "Office Blue"},
      {32908, "Office Black"},
      {32909, ""},
      {32910, "Office Aqua"},
      {32911, ""},
  }};
  return looks;
}

// ThemesDialog's radio button ids are indices into this array, so reordering it changes the look
// each button stands for.
const std::array<int, 8>& OfferedLooks() {
  static const std::array<int, 8> offered{32901, 32903, 32904, 32905, 32906, 32907, 32908, 32910};
  return offered;
}

void ApplyLook(int look) {
  if (look < kFirstLook || look > kLastLook) look = kDefaultLook;
  const LookColours colours = ColoursOf(look);
  // The wait cursor is pushed here and popped at the end; nothing in between returns early, so the
  // two stay paired.
  QApplication::setOverrideCursor(Qt::WaitCursor);
  // When the factory knows no style of that name it returns null; the current style then stays,
  // and the palette and style sheet are still set.
  if (QStyle* style = QStyleFactory::create(QString::fromLatin1(colours.style))) QApplication::setStyle(style);
  // The style sheet then overrides the palette only for the menu bar and toolbar. They take bar
  // and barText, and a selected menu item takes the highlight with black or white text, by the
  // same lightness-above-160 rule as HighlightedText.
  QApplication::setPalette(PaletteOf(colours));
  // The menu bar and the toolbar take the bar colour, as the frame's looks do.
  qApp->setStyleSheet(QStringLiteral("QMenuBar, QToolBar { background: %1; color: %2; }"
                                     "QMenuBar::item { background: transparent; color: %2; }"
                                     "QMenuBar::item:selected { background: %3; color: %4; }")
                          .arg(colours.bar.name(), colours.barText.name(), colours.highlight.name(),
                               colours.highlight.lightness() > 160 ? QStringLiteral("#000000")
                                                                   : QStringLiteral("#ffffff")));
  QApplication::restoreOverrideCursor();
}

// Paints fixed-height bands from the top: the title bar (rows 0–13, highlight colour), the menu
// bar (14–26), and a toolbar from 27 that is 30 px tall with button texts or 20 without. Then come
// the sheet and a 12 px status bar at the bottom. The size changes only the widths and the sheet's
// height.
QPixmap LookPreview(int look, bool toolbarText, QSize size) {
  const LookColours c = ColoursOf(look);
  QPixmap pixmap(size);
  pixmap.fill(c.window);
  QPainter p(&pixmap);
  const int w = size.width();
  const int h = size.height();
  // Title bar, menu bar, toolbar with three buttons, the sheet, the status bar.
  p.fillRect(0, 0, w, 14, c.highlight);
  p.setPen(c.highlight.lightness() > 160 ? Qt::black : Qt::white);
  QFont font = p.font();
  font.setPixelSize(9);
  p.setFont(font);
  p.drawText(QRect(4, 0, w - 8, 14), Qt::AlignVCenter | Qt::AlignLeft, QStringLiteral("Untitled - VRX"));
  p.fillRect(0, 14, w, 13, c.bar);
  p.setPen(c.barText);
  int x = 6;
  for (const char* item : {"File", "Edit", "Report", "View"}) {
    const QString text = QString::fromLatin1(item);
    p.drawText(QRect(x, 14, 40, 13), Qt::AlignVCenter | Qt::AlignLeft, text);
    // Each menu caption starts 10 px after the measured width of the one before, so the spacing
    // follows the 9 px font.
    x += p.fontMetrics().horizontalAdvance(text) + 10;
  }
  const int barHeight = toolbarText ? 30 : 20;
  p.fillRect(0, 27, w, barHeight, c.bar.lighter(104));
  p.setPen(c.bar.darker(130));
  p.drawLine(0, 27 + barHeight - 1, w, 27 + barHeight - 1);
  x = 6;
  for (const char* item : {"New", "Open", "Save"}) {
    const QRect icon(x + 6, 30, 12, 12);
    p.fillRect(icon, c.base);
    p.setPen(c.barText);
    p.drawRect(icon);
    // The captions at y 42 fit only inside the 30 px toolbar; with the 20 px toolbar it ends at
    // row 46.
    if (toolbarText) p.drawText(QRect(x, 42, 24, 12), Qt::AlignCenter, QString::fromLatin1(item));
    x += 30;
  }
  // The sheet starts 4 px below the toolbar and stops 16 px above the bottom. At the default
  // 240×150 with toolbar text: top 27+30+4 = 61, height 150−61−16 = 73, leaving 4 px above the
  // status bar at 138.
  const QRect sheet(6, 27 + barHeight + 4, w - 12, h - (27 + barHeight + 4) - 16);
  p.fillRect(sheet, QColor(240, 240, 240));
  p.setPen(QColor(160, 160, 160));
  p.drawRect(sheet.adjusted(0, 0, -1, -1));
  // Every 8 px a dark line is drawn in the left third and a blue one in the right half, standing
  // for rows of the sheet.
  for (int y = sheet.top() + 8; y < sheet.bottom() - 2; y += 8) {
    p.setPen(QColor(60, 60, 60));
    p.drawLine(sheet.left() + 4, y, sheet.left() + sheet.width() / 3, y);
    p.setPen(QColor(0, 0, 255));
    p.drawLine(sheet.left() + sheet.width() / 2, y, sheet.right() - 6, y);
  }
  p.fillRect(0, h - 12, w, 12, c.window.darker(104));
  p.setPen(c.text);
  p.drawText(QRect(4, h - 12, w - 8, 12), Qt::AlignVCenter | Qt::AlignLeft, QStringLiteral("Ready"));
  p.setPen(c.window.darker(160));
  p.drawRect(0, 0, w - 1, h - 1);
  return pixmap;
}

// presetIndex_ becomes the index of currentLook in OfferedLooks. A look that is not offered leaves
// it at 0, so the first button shows as checked.
ThemesDialog::ThemesDialog(int currentLook, bool toolbarText, QWidget* parent)
    : QDialog(parent), currentLook_(currentLook), presetIndex_(0) {
  setWindowTitle(QStringLiteral("Themes"));
  const auto& offered = OfferedLooks();
  for (std::size_t i = 0; i < offered.size(); ++i) {
    if (offered[i] == currentLook) presetIndex_ = static_cast<int>(i);
  }

  auto* themeBox = new QGroupBox(QStringLiteral("Theme"));
  auto* themeLayout = new QVBoxLayout(themeBox);
  group_ = new QButtonGroup(this);
  for (std::size_t i = 0; i < offered.size(); ++i) {
    const LookInfo* info = nullptr;
    // A number missing from Looks gets an empty caption.
    for (const LookInfo& look : Looks()) {
      if (look.number == offered[i]) info = &look;
    }
    auto* button = new QRadioButton(QString::fromLatin1(info ? info->caption : ""));
    group_->addButton(button, static_cast<int>(i));
    themeLayout->addWidget(button);
  }
  // presetIndex_ is always a valid index into the eight buttons, so button() finds a button here.
  group_->button(presetIndex_)->setChecked(true);

  auto* textGroup = new QGroupBox(QStringLiteral("Text on Toolbar"));
  auto* textLayout = new QVBoxLayout(textGroup);
  textBox_ = new QCheckBox(QStringLiteral("Toolbar Text"));
  textBox_->setChecked(toolbarText);
  textLayout->addWidget(textBox_);

  preview_ = new QLabel;
  preview_->setFrameShape(QFrame::StyledPanel);
  preview_->setAlignment(Qt::AlignCenter);

  auto* right = new QVBoxLayout;
  right->addWidget(preview_);
  right->addWidget(textGroup);
  right->addStretch();
  auto* columns = new QHBoxLayout;
  columns->addWidget(themeBox);
  columns->addLayout(right);

  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
  connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(columns);
  layout->addWidget(buttons);

  // The setChecked calls above ran before these connections existed, so the last line paints the
  // first preview.
  connect(group_, &QButtonGroup::idClicked, this, [this](int) { updatePreview(); });
  connect(textBox_, &QCheckBox::toggled, this, [this](bool) { updatePreview(); });
  updatePreview();
}

// checkedId is -1 when no button is checked; index 0 is used then.
int ThemesDialog::selectedLook() const {
  const int index = group_->checkedId();
  return OfferedLooks()[static_cast<std::size_t>(index < 0 ? 0 : index)];
}

// setChecked does not emit clicked, so the preview is redrawn explicitly. A look that is not
// offered checks nothing.
void ThemesDialog::selectLook(int look) {
  const auto& offered = OfferedLooks();
  for (std::size_t i = 0; i < offered.size(); ++i) {
    if (offered[i] == look) group_->button(static_cast<int>(i))->setChecked(true);
  }
  updatePreview();
}

// Example: currentLook 32902 is not offered, so presetIndex_ is 0 and the 32901 button shows as
// checked. OK without changing the buttons returns 32902, while choosing the third button returns
// 32904.
int ThemesDialog::chosenLook() const {
  // A look that the dialog does not offer stays when the preset button is kept.
  return group_->checkedId() == presetIndex_ ? currentLook_ : selectedLook();
}

bool ThemesDialog::toolbarText() const { return textBox_->isChecked(); }

// Reads the checked button, not chosenLook, so the preview shows that button's look even where
// chosenLook would keep a look the dialog does not offer.
void ThemesDialog::updatePreview() { preview_->setPixmap(LookPreview(selectedLook(), textBox_->isChecked())); }

}  // namespace vrx::app
