/*
 * Builds the four report-settings dialogs from plain Qt widgets and converts between their fields
 * and the core's entry structs. Each dialog follows one pattern: the constructor lays out the
 * widgets and calls showEntry to fill them, edited reads the fields back into an entry, answer
 * returns that entry only after OK, and the reset button runs setDefaults, which passes the
 * current entry to the core's default function and shows what comes back. Text crosses between
 * QString and the core's std::string as UTF-8, and numbers are shown and read without the locale.
 * The logo dialog also holds the picture itself, loaded from a JPEG file through a file chooser
 * and a message shower that can be replaced.
 */
#include "app/report_settings_dialogs.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QFileInfo>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>
#include <cmath>
#include <span>
#include <vector>

#include "document/document.h"

namespace vrx::app {
namespace {

// The explicit length matters because a string_view need not end in a null character.
QString FromUtf8(std::string_view text) { return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())); }
std::string ToUtf8(const QString& text) { return text.toUtf8().toStdString(); }

// Numbers are shown with QString::number, which never follows the locale, and read
// back by the core's reader, which does not either.
QString TwoDecimals(double value) { return QString::number(value, 'f', 2); }
double ReadEntry(const QLineEdit* edit) { return ReadDecimalEntry(ToUtf8(edit->text())); }

// The dialog's OK, Cancel and an extra button ("Default", "Defaults") that resets the
// fields.
QDialogButtonBox* MakeButtons(QDialog* dialog, const QString& resetText, std::function<void()> reset) {
  // The box has no parent yet; it becomes the dialog's child once the caller adds it to the
  // dialog's layout.
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
  QPushButton* resetButton = buttons->addButton(resetText, QDialogButtonBox::ResetRole);
  QObject::connect(buttons, &QDialogButtonBox::accepted, dialog, &QDialog::accept);
  QObject::connect(buttons, &QDialogButtonBox::rejected, dialog, &QDialog::reject);
  // Connected with the dialog as context, so the reset callback is dropped when the dialog is
  // destroyed.
  QObject::connect(resetButton, &QPushButton::clicked, dialog, std::move(reset));
  return buttons;
}

// A titled group box with one radio button per label; the box comes back through `box` for the
// caller's layout, and the button group is owned by `owner`.
QButtonGroup* RadioGroup(QWidget* owner, const QString& title, std::span<const std::string_view> labels,
                         QGroupBox*& box) {
  auto* group = new QButtonGroup(owner);
  box = new QGroupBox(title);
  auto* layout = new QVBoxLayout(box);
  int id = 0;
  for (const std::string_view label : labels) {
    auto* button = new QRadioButton(FromUtf8(label));
    // Ids follow label order, so checkedId() reads back the index the entry stores; with no button
    // checked it gives -1.
    group->addButton(button, id++);
    layout->addWidget(button);
  }
  return group;
}

void Check(QButtonGroup* group, int id) {
  // An id with no button, such as 5 among three labels, leaves every button as it was instead of
  // failing.
  if (QAbstractButton* button = group->button(id)) button->setChecked(true);
}

// The preview of the logo: clicking it loads a picture, as "Load Image" does.
class PreviewLabel : public QLabel {
 public:
  explicit PreviewLabel(std::function<void()> clicked) : clicked_(std::move(clicked)) {}

 protected:
  void mousePressEvent(QMouseEvent* event) override {
    // Only the left button loads a picture; other buttons do nothing here.
    if (event->button() == Qt::LeftButton) clicked_();
  }

 private:
  std::function<void()> clicked_;
};

// A picture of the documents (bottom row first, blue-green-red) as a QImage.
QImage ImageOf(const PropertyPicture& picture) {
  // An empty picture gives a null QImage, which showPicture takes as no preview.
  if (picture.empty()) return {};
  const int width = static_cast<int>(picture.width);
  const int height = static_cast<int>(picture.height);
  QImage image(width, height, QImage::Format_RGB888);
  for (int y = 0; y < height; ++y) {
    // Rows are counted from the bottom: with height 4, target row 0 reads source row 3; each
    // source row is 3 * width bytes with no padding.
    const uint8_t* source = picture.pixels.data() + static_cast<std::size_t>(height - 1 - y) * 3 * width;
    // The target row comes from scanLine because QImage rows may be padded to four bytes, so its
    // stride can differ from 3 * width.
    uchar* target = image.scanLine(y);
    for (int x = 0; x < width; ++x) {
      // Blue and red change places: source bytes B, G, R become R, G, B as Format_RGB888 expects.
      target[3 * x] = source[3 * x + 2];
      target[3 * x + 1] = source[3 * x + 1];
      target[3 * x + 2] = source[3 * x];
    }
  }
  return image;
}

}  // namespace

// ---- Page setup -------------------------------------------------------------------------

PageSetupDialog::PageSetupDialog(const PageSetupEntry& entry, QWidget* parent) : QDialog(parent) {
  setWindowTitle(QStringLiteral("Printer Page Setup"));
  // The edits must exist before the grid is built, since marginEdit only indexes margins_ and
  // would give null before this.
  for (QLineEdit*& edit : margins_) edit = new QLineEdit;

  auto* marginBox = new QGroupBox(QStringLiteral("Margins"));
  auto* grid = new QGridLayout(marginBox);
  grid->addWidget(new QLabel(QStringLiteral("Left margin (cm)")), 0, 1);
  grid->addWidget(new QLabel(QStringLiteral("Top margin (cm)")), 0, 2);
  grid->addWidget(new QLabel(QStringLiteral("First Page")), 1, 0);
  grid->addWidget(marginEdit(Margin::FirstPageLeft), 1, 1);
  grid->addWidget(marginEdit(Margin::FirstPageTop), 1, 2);
  grid->addWidget(new QLabel(QStringLiteral("Other Pages")), 2, 0);
  grid->addWidget(marginEdit(Margin::OtherPagesLeft), 2, 1);
  grid->addWidget(marginEdit(Margin::OtherPagesTop), 2, 2);

  colourText_ = new QCheckBox(QStringLiteral("Print text in colour"));
  subHeading_ = new QLineEdit;
  header_ = new QComboBox;
  // A combo index is the choice's position in kReportHeaderChoices, which is what entry.header
  // holds.
  for (const std::string_view choice : kReportHeaderChoices) header_->addItem(FromUtf8(choice));
  headerText_ = new QLineEdit;
  // Typing a header text means the header is to show it.
  connect(headerText_, &QLineEdit::textEdited, this, [this] { header_->setCurrentIndex(kHeaderTextChoice); });

  auto* form = new QFormLayout;
  form->addRow(QStringLiteral("Sub-heading:"), subHeading_);
  form->addRow(QStringLiteral("Header:"), header_);
  form->addRow(QStringLiteral("Header text:"), headerText_);

  auto* layout = new QVBoxLayout(this);
  layout->addWidget(marginBox);
  layout->addWidget(colourText_);
  layout->addLayout(form);
  layout->addWidget(MakeButtons(this, QStringLiteral("Default"), [this] { setDefaults(); }));
  showEntry(entry);
}

void PageSetupDialog::showEntry(const PageSetupEntry& entry) {
  marginEdit(Margin::FirstPageLeft)->setText(TwoDecimals(entry.firstPageLeft));
  marginEdit(Margin::FirstPageTop)->setText(TwoDecimals(entry.firstPageTop));
  marginEdit(Margin::OtherPagesLeft)->setText(TwoDecimals(entry.otherPagesLeft));
  marginEdit(Margin::OtherPagesTop)->setText(TwoDecimals(entry.otherPagesTop));
  colourText_->setChecked(entry.colourText);
  subHeading_->setText(FromUtf8(entry.subHeading));
  header_->setCurrentIndex(entry.header);
  headerText_->setText(FromUtf8(entry.headerText));
}

PageSetupEntry PageSetupDialog::edited() const {
  PageSetupEntry entry;
  entry.firstPageLeft = ReadEntry(marginEdit(Margin::FirstPageLeft));
  entry.firstPageTop = ReadEntry(marginEdit(Margin::FirstPageTop));
  entry.otherPagesLeft = ReadEntry(marginEdit(Margin::OtherPagesLeft));
  entry.otherPagesTop = ReadEntry(marginEdit(Margin::OtherPagesTop));
  entry.colourText = colourText_->isChecked();
  // currentIndex gives -1 when the combo has no current item.
  entry.header = header_->currentIndex();
  entry.subHeading = ToUtf8(subHeading_->text());
  entry.headerText = ToUtf8(headerText_->text());
  return entry;
}

std::optional<PageSetupEntry> PageSetupDialog::answer() const {
  // result() is Accepted only once OK has closed the dialog; after Cancel, or before the dialog
  // has run, the answer is nothing.
  if (result() != QDialog::Accepted) return std::nullopt;
  return edited();
}

// The current fields go to DefaultPageSetup, so the core decides what the defaults keep of what is
// shown; the dialog stays open with the result.
void PageSetupDialog::setDefaults() { showEntry(DefaultPageSetup(edited())); }

// ---- Disclaimer -------------------------------------------------------------------------

DisclaimerDialog::DisclaimerDialog(const DisclaimerEntry& entry, QWidget* parent) : QDialog(parent) {
  setWindowTitle(QStringLiteral("Disclaimer"));
  standardText_ = new QPlainTextEdit;
  standardText_->setReadOnly(true);
  organisation_ = new QLineEdit;
  additionalText_ = new QPlainTextEdit;
  // textChanged also fires on setText, so the read-only standard text follows the organisation
  // both when an entry is shown and when the user types.
  connect(organisation_, &QLineEdit::textChanged, this, [this] { showStandardText(); });

  // RadioGroup fills these two boxes, which are laid out in the row below.
  QGroupBox* styleBox = nullptr;
  QGroupBox* alignmentBox = nullptr;
  style_ = RadioGroup(this, QStringLiteral("Font Style"), kDisclaimerStyles, styleBox);
  alignment_ = RadioGroup(this, QStringLiteral("Alignment"), kDisclaimerAlignments, alignmentBox);

  left_ = new QLineEdit;
  right_ = new QLineEdit;
  auto* marginBox = new QGroupBox(QStringLiteral("Margins"));
  auto* marginForm = new QFormLayout(marginBox);
  marginForm->addRow(QStringLiteral("Left:"), left_);
  marginForm->addRow(QStringLiteral("Right:"), right_);
  marginForm->addRow(new QLabel(QStringLiteral("(% of page width)")));

  auto* layoutRow = new QHBoxLayout;
  layoutRow->addWidget(styleBox);
  layoutRow->addWidget(alignmentBox);
  layoutRow->addWidget(marginBox);

  auto* organisationRow = new QFormLayout;
  organisationRow->addRow(QStringLiteral("Organisation:"), organisation_);

  auto* layout = new QVBoxLayout(this);
  layout->addWidget(new QLabel(QStringLiteral("Standard Text")));
  layout->addWidget(standardText_);
  layout->addLayout(organisationRow);
  layout->addWidget(new QLabel(QStringLiteral("Additional Text")));
  layout->addWidget(additionalText_);
  layout->addLayout(layoutRow);
  layout->addWidget(MakeButtons(this, QStringLiteral("Default"), [this] { setDefaults(); }));
  showEntry(entry);
}

void DisclaimerDialog::showEntry(const DisclaimerEntry& entry) {
  organisation_->setText(FromUtf8(entry.organisation));
  additionalText_->setPlainText(FromUtf8(entry.additionalText));
  Check(style_, entry.style);
  Check(alignment_, entry.alignment);
  // The percent sign becomes part of the field text, and that text is what ReadEntry later gets
  // back.
  left_->setText(TwoDecimals(entry.left) + QLatin1Char('%'));
  right_->setText(TwoDecimals(entry.right) + QLatin1Char('%'));
  // Refreshed directly so the standard text does not depend on whether setText above emitted
  // textChanged.
  showStandardText();
}

void DisclaimerDialog::showStandardText() {
  standardText_->setPlainText(FromUtf8(DisclaimerStandardText(ToUtf8(organisation_->text()))));
}

DisclaimerEntry DisclaimerDialog::edited() const {
  DisclaimerEntry entry;
  entry.organisation = ToUtf8(organisation_->text());
  entry.additionalText = ToUtf8(additionalText_->toPlainText());
  entry.style = style_->checkedId();
  // -1 when no button is checked, as after showEntry gave an id with no button.
  entry.alignment = alignment_->checkedId();
  entry.left = ReadEntry(left_);
  entry.right = ReadEntry(right_);
  return entry;
}

std::optional<DisclaimerEntry> DisclaimerDialog::answer() const {
  if (result() != QDialog::Accepted) return std::nullopt;
  return edited();
}

void DisclaimerDialog::setDefaults() { showEntry(DefaultDisclaimer(edited())); }

// ---- Consultant -------------------------------------------------------------------------

ConsultantDialog::ConsultantDialog(const std::string& name, QWidget* parent) : QDialog(parent) {
  setWindowTitle(QStringLiteral("Specify Consultant"));
  name_ = new QLineEdit(FromUtf8(name));
  auto* form = new QFormLayout;
  form->addRow(QStringLiteral("Consultant:"), name_);
  // This dialog has no reset, so it builds its own OK and Cancel box instead of using MakeButtons.
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
  connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(form);
  layout->addWidget(buttons);
}

std::optional<std::string> ConsultantDialog::answer() const {
  if (result() != QDialog::Accepted) return std::nullopt;
  // An empty name comes back as an empty string; only Cancel gives nothing.
  return ToUtf8(name_->text());
}

// ---- Logo -------------------------------------------------------------------------------

QString LogoDialog::HelpText() {
  return QStringLiteral(
      "The Logo dialog allows you to load an jpeg image of a logo to be used in reports. "
      "The logo is shown at the top left of the first page of each report, the given width across and the "
      "given number of lines down; the report's heading starts the text offset to the right of the page's "
      "left margin. Tick \"Hide logo\" to print the reports without it.");
}

LogoDialog::LogoDialog(const PropertyPicture& logo, const LogoSettings& settings, QWidget* parent)
    : QDialog(parent), picture_(logo), original_(settings) {
  setWindowTitle(QStringLiteral("Logo"));
  // The default chooser and shower open real Qt dialogs; setFileChooser and setMessageShower
  // replace them.
  chooseFile_ = [](QWidget* owner) {
    return QFileDialog::getOpenFileName(owner, QStringLiteral("File to load"), QString(),
                                        QStringLiteral("JPG File (*.JPG *.jpg);;BMP (*.BMP *.bmp);;All files (*)"));
  };
  showMessage_ = [](QWidget* owner, const QString& title, const QString& text) {
    QMessageBox::information(owner, title, text);
  };

  auto* help = new QLabel(HelpText());
  help->setWordWrap(true);
  // Clicking the preview runs the same loadImage as the "Load Image" button.
  preview_ = new PreviewLabel([this] { loadImage(); });
  preview_->setFixedSize(kPreviewWidth, kPreviewHeight);
  preview_->setAlignment(Qt::AlignCenter);
  preview_->setFrameShape(QFrame::StyledPanel);

  auto* load = new QPushButton(QStringLiteral("Load Image"));
  auto* clear = new QPushButton(QStringLiteral("Clear Image"));
  connect(load, &QPushButton::clicked, this, [this] { loadImage(); });
  connect(clear, &QPushButton::clicked, this, [this] { clearImage(); });
  auto* pictureButtons = new QVBoxLayout;
  pictureButtons->addWidget(load);
  pictureButtons->addWidget(clear);
  pictureButtons->addStretch();
  auto* pictureRow = new QHBoxLayout;
  pictureRow->addWidget(preview_);
  pictureRow->addLayout(pictureButtons);

  width_ = new QLineEdit;
  height_ = new QLineEdit;
  offset_ = new QLineEdit;
  hideLogo_ = new QCheckBox(QStringLiteral("Hide logo"));
  auto* form = new QFormLayout;
  form->addRow(QStringLiteral("Width (cm)"), width_);
  form->addRow(QStringLiteral("Height (lines)"), height_);
  form->addRow(QStringLiteral("Text Offset (cm)"), offset_);
  form->addRow(hideLogo_);

  auto* layout = new QVBoxLayout(this);
  layout->addWidget(help);
  layout->addLayout(pictureRow);
  layout->addLayout(form);
  layout->addWidget(MakeButtons(this, QStringLiteral("Defaults"), [this] { setDefaults(); }));

  // The stored lengths are shown through the core's centimetre text, and those exact texts are
  // kept so answer can tell a field left untouched.
  shownWidth_ = FromUtf8(LogoCentimetresText(settings.width));
  shownOffset_ = FromUtf8(LogoCentimetresText(settings.textOffset));
  width_->setText(shownWidth_);
  offset_->setText(shownOffset_);
  height_->setText(QString::number(settings.height));
  // A stored nonzero hideLogo of any value ticks the box.
  hideLogo_->setChecked(settings.hideLogo != 0);
  showPicture();
}

void LogoDialog::showEntry(const LogoEntry& entry) {
  // Defaults show lengths with TwoDecimals; answer then compares the field texts with those shown
  // at opening, and only a differing text replaces the stored length.
  width_->setText(TwoDecimals(entry.width));
  offset_->setText(TwoDecimals(entry.textOffset));
  height_->setText(QString::number(entry.height));
  hideLogo_->setChecked(entry.hideLogo);
}

LogoEntry LogoDialog::edited() const {
  LogoEntry entry;
  entry.width = ReadEntry(width_);
  entry.textOffset = ReadEntry(offset_);
  entry.height = ReadEntry(height_);
  entry.hideLogo = hideLogo_->isChecked();
  return entry;
}

std::optional<LogoAnswer> LogoDialog::answer() const {
  if (result() != QDialog::Accepted) return std::nullopt;
  // ApplyLogo turns the edited centimetres into stored settings; each length whose field still
  // holds its opening text then gets its stored value back, so opening and pressing OK changes no
  // length even where centimetres round.
  LogoSettings settings = ApplyLogo(edited());
  if (width_->text() == shownWidth_) settings.width = original_.width;
  if (offset_->text() == shownOffset_) settings.textOffset = original_.textOffset;
  // The picture goes back as it stands: loaded, cleared (empty, no logo) or unchanged.
  return LogoAnswer{picture_, settings};
}

void LogoDialog::setDefaults() { showEntry(DefaultLogo(edited())); }

void LogoDialog::loadImage() {
  const QString path = chooseFile_(this);
  // An empty path means the chooser was cancelled, and nothing changes.
  if (!path.isEmpty()) loadImageFile(path);
}

void LogoDialog::loadImageFile(const QString& path) {
  const std::string file = ToUtf8(path);
  // Only JPEG files are loaded; a file of another kind is passed over in silence.
  if (!IsJpegFileName(file)) return;
  // The size is checked before any bytes are read; a missing file has size 0 here and is caught by
  // ReadFileBytes below.
  if (static_cast<std::uint64_t>(QFileInfo(path).size()) > kLargestPictureFile) {
    showMessage_(this, windowTitle(), FromUtf8(kImageTooLarge));
    return;
  }
  std::vector<uint8_t> bytes;
  // Filled only by LoadPreviewPicture, and shown only in its Broken case.
  std::string error;
  if (!ReadFileBytes(file, bytes)) {
    showMessage_(this, QStringLiteral("JPEG Fatal Error"), QStringLiteral("Cannot read %1").arg(path));
    return;
  }
  // The decoder fits the picture to the preview's size; on TooLarge or Broken a message is shown
  // and the preview is not redrawn.
  switch (LoadPreviewPicture(bytes, kPreviewWidth, kPreviewHeight, picture_, error)) {
    case PictureLoadStatus::Loaded:
      showPicture();
      break;
    case PictureLoadStatus::TooLarge:
      showMessage_(this, windowTitle(), FromUtf8(kImageTooLarge));
      break;
    case PictureLoadStatus::Broken:
      showMessage_(this, FromUtf8(kJpegFatalErrorTitle), FromUtf8(error));
      break;
  }
}

void LogoDialog::clearImage() {
  // An empty picture_ is what answer hands back as no logo.
  picture_.clear();
  showPicture();
}

void LogoDialog::showPicture() {
  const QImage image = ImageOf(picture_);
  if (image.isNull()) {
    // An empty pixmap blanks the preview.
    preview_->setPixmap(QPixmap());
    return;
  }
  // A picture kept from before may be larger than the preview: it is shown scaled
  // down, and stored as it is.
  preview_->setPixmap(QPixmap::fromImage(image).scaled(kPreviewWidth, kPreviewHeight, Qt::KeepAspectRatio,
                                                       Qt::SmoothTransformation));
}

}  // namespace vrx::app
