#pragma once
// The dialogs of the report settings: "Printer Page Setup", "Disclaimer", "Specify
// Consultant" and "Logo". Each shows the entry the core gives it and hands back the
// entry as edited; the conversions to what is stored, and storing it, are the core's
// (report/report_settings.h) and the window's. The file chooser and the message
// shower of the logo dialog are members that tests replace.

#include <QDialog>
#include <QString>
#include <array>
#include <functional>
#include <optional>
#include <string>

#include "document/settings_file.h"
#include "report/report_settings.h"

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

namespace vrx::app {

/// "Printer Page Setup": the four margins, the colour flag, the sub-heading, the
/// running header and its text.
class PageSetupDialog : public QDialog {
  Q_OBJECT
 public:
  enum class Margin { FirstPageLeft, FirstPageTop, OtherPagesLeft, OtherPagesTop };
  static constexpr int kMargins = 4;

  explicit PageSetupDialog(const PageSetupEntry& entry, QWidget* parent = nullptr);

  /// The entry after OK; nothing after Cancel.
  std::optional<PageSetupEntry> answer() const;
  /// The entry as the dialog shows it now.
  PageSetupEntry edited() const;
  /// "Default".
  void setDefaults();

  QLineEdit* marginEdit(Margin margin) const { return margins_[static_cast<std::size_t>(margin)]; }
  QCheckBox* colourText() const { return colourText_; }
  QLineEdit* subHeading() const { return subHeading_; }
  QComboBox* header() const { return header_; }
  QLineEdit* headerText() const { return headerText_; }

 private:
  void showEntry(const PageSetupEntry& entry);

  std::array<QLineEdit*, kMargins> margins_{};
  QCheckBox* colourText_ = nullptr;
  QLineEdit* subHeading_ = nullptr;
  QComboBox* header_ = nullptr;
  QLineEdit* headerText_ = nullptr;
};

/// "Disclaimer": the standard text (read-only, ending with the organisation), the
/// organisation, the additional text, the font style, the alignment and the margins
/// as percentages of the text width.
class DisclaimerDialog : public QDialog {
  Q_OBJECT
 public:
  explicit DisclaimerDialog(const DisclaimerEntry& entry, QWidget* parent = nullptr);

  std::optional<DisclaimerEntry> answer() const;
  DisclaimerEntry edited() const;
  void setDefaults();

  QPlainTextEdit* standardText() const { return standardText_; }
  QLineEdit* organisation() const { return organisation_; }
  QPlainTextEdit* additionalText() const { return additionalText_; }
  QButtonGroup* style() const { return style_; }
  QButtonGroup* alignment() const { return alignment_; }
  QLineEdit* leftMargin() const { return left_; }
  QLineEdit* rightMargin() const { return right_; }

 private:
  void showEntry(const DisclaimerEntry& entry);
  void showStandardText();

  QPlainTextEdit* standardText_ = nullptr;
  QLineEdit* organisation_ = nullptr;
  QPlainTextEdit* additionalText_ = nullptr;
  QButtonGroup* style_ = nullptr;
  QButtonGroup* alignment_ = nullptr;
  QLineEdit* left_ = nullptr;
  QLineEdit* right_ = nullptr;
};

/// "Specify Consultant": the consultant's name.
class ConsultantDialog : public QDialog {
  Q_OBJECT
 public:
  explicit ConsultantDialog(const std::string& name, QWidget* parent = nullptr);

  std::optional<std::string> answer() const;
  QLineEdit* name() const { return name_; }

 private:
  QLineEdit* name_ = nullptr;
};

/// What the logo dialog gives after OK: the picture (empty: none) and its settings.
struct LogoAnswer {
  PropertyPicture logo;
  LogoSettings settings;
};

/// "Logo": the picture with "Load Image" and "Clear Image", its width, height, text
/// offset and "Hide logo".
class LogoDialog : public QDialog {
  Q_OBJECT
 public:
  /// The preview area's size in pixels: pictures are fitted into it when loaded.
  static constexpr int kPreviewWidth = 240;
  static constexpr int kPreviewHeight = 120;
  /// Asks for the picture file to load; empty when cancelled.
  using FileChooser = std::function<QString(QWidget* parent)>;
  /// Shows a message under a title: "Image too large to load", or a decoder's
  /// reason under "JPEG Fatal Error".
  using MessageShower = std::function<void(QWidget* parent, const QString& title, const QString& text)>;

  LogoDialog(const PropertyPicture& logo, const LogoSettings& settings, QWidget* parent = nullptr);

  std::optional<LogoAnswer> answer() const;
  LogoEntry edited() const;
  const PropertyPicture& picture() const { return picture_; }
  /// "Defaults".
  void setDefaults();
  /// "Load Image": a file from the chooser; only a ".jpg" file is loaded.
  void loadImage();
  /// Loads the file at `path` as "Load Image" does after the chooser.
  void loadImageFile(const QString& path);
  /// "Clear Image".
  void clearImage();

  void setFileChooser(FileChooser chooser) { chooseFile_ = std::move(chooser); }
  void setMessageShower(MessageShower shower) { showMessage_ = std::move(shower); }

  QLineEdit* widthEdit() const { return width_; }
  QLineEdit* heightEdit() const { return height_; }
  QLineEdit* offsetEdit() const { return offset_; }
  QCheckBox* hideLogo() const { return hideLogo_; }
  QLabel* preview() const { return preview_; }
  /// The help text the dialog shows.
  static QString HelpText();

 private:
  void showEntry(const LogoEntry& entry);
  void showPicture();

  PropertyPicture picture_;
  // The settings the dialog opened with and the texts it showed for them: a length
  // shown with two decimals of a centimetre does not always give back the stored
  // hundredths of an inch, so a field left as shown keeps its stored value.
  LogoSettings original_;
  QString shownWidth_;
  QString shownOffset_;
  FileChooser chooseFile_;
  MessageShower showMessage_;
  QLabel* preview_ = nullptr;
  QLineEdit* width_ = nullptr;
  QLineEdit* height_ = nullptr;
  QLineEdit* offset_ = nullptr;
  QCheckBox* hideLogo_ = nullptr;
};

}  // namespace vrx::app
