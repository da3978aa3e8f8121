#pragma once
// The dialogs of the preferences and of start-up: the "Preferences" property sheet,
// the country set-up, the welcome choice of what to open, and "Delete Files". Each
// only asks: it returns the values chosen and leaves writing them to its caller (the
// one exception is "Delete Files", whose whole purpose is to remove files). The
// choosers and questions they open are members that tests replace, so that nothing
// waits for a click on the offscreen platform.

#include <QColor>
#include <QDialog>
#include <array>
#include <functional>
#include <memory>
#include <optional>

#include "document/user_settings.h"
#include "model/messages.h"
#include "model/model.h"
#include "model/settings.h"

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QListWidgetItem;
class QPushButton;
class QSpinBox;
class QTabWidget;

namespace vrx::app {

/// Asks for a folder under the window title `title`, starting at `start`; empty when
/// cancelled.
using FolderChooser = std::function<QString(QWidget* parent, const QString& title, const QString& start)>;
/// Asks for a colour starting at `initial`; an invalid colour when cancelled.
using ColourChooser = std::function<QColor(QWidget* parent, const QColor& initial, const QString& title)>;
/// Shows a text for the user to read.
using InformationShower = std::function<void(QWidget* parent, const QString& title, const QString& text)>;
/// Asks a yes/no question; true for yes.
using YesNoQuestion = std::function<bool(QWidget* parent, const QString& text)>;

QColor ToQColor(ColourRef colour);
ColourRef ToColourRef(const QColor& colour);

/// The zoom of the spreadsheet when none is stored, for the primary screen; kDefaultZoom
/// without a screen.
int ScreenDefaultZoom();

/// "Preferences": the pages "Display", "File Locations", "Magnification", "Colours"
/// and "Currency" over a copy of the settings.
class PreferencesDialog : public QDialog {
  Q_OBJECT
 public:
  /// The colour buttons in the order the page shows them.
  enum class ColourSlot { Spreadsheet, UpperSheet, LowerSheet, Active, Inactive, Negatives, You, Tenant, Taxman };
  static constexpr int kColourSlots = 9;
  /// The File Locations entries.
  enum class FolderSlot { Documents = 0, Components = 1 };

  /// `defaultZoom` is what "Reset" puts back; 0 takes ScreenDefaultZoom().
  explicit PreferencesDialog(const UserSettings& settings, int defaultZoom = 0, QWidget* parent = nullptr);

  /// The settings as edited, after OK; nothing after Cancel (or before the dialog
  /// ended).
  std::optional<UserSettings> answer() const;
  /// The settings as the pages show them now.
  UserSettings edited() const;

  void setFolderChooser(FolderChooser chooser) { folderChooser_ = std::move(chooser); }
  void setColourChooser(ColourChooser chooser) { colourChooser_ = std::move(chooser); }

  QTabWidget* tabs() const { return tabs_; }
  QListWidget* folderList() const { return folderList_; }
  QPushButton* colourButton(ColourSlot slot) const { return colourButtons_[static_cast<std::size_t>(slot)]; }
  QLabel* currencySample() const { return currencySample_; }
  int defaultZoom() const { return defaultZoom_; }

  /// What the buttons do (the tests call them too).
  void modifyFolder();
  void chooseColour(ColourSlot slot);
  void setDefaultColours();

 private:
  QWidget* makeDisplayPage();
  QWidget* makeFolderPage();
  QWidget* makeMagnificationPage();
  QWidget* makeColoursPage();
  QWidget* makeCurrencyPage();
  void showFolders();
  void showColours();
  void showCurrencySample();
  ColourRef& colourOf(ColourSlot slot);
  QString currencyText() const;

  UserSettings original_;
  int defaultZoom_;
  std::array<QString, 2> folders_;       // as the list shows them
  std::array<bool, 2> folderChanged_{};  // an untouched empty folder stays empty
  DisplayColours colours_;
  FolderChooser folderChooser_;
  ColourChooser colourChooser_;

  QTabWidget* tabs_ = nullptr;
  QButtonGroup* bottomLine_ = nullptr;
  QButtonGroup* cashSummary_ = nullptr;
  QButtonGroup* years_ = nullptr;
  QCheckBox* skipCheckList_ = nullptr;
  QCheckBox* rowHighlightingOff_ = nullptr;
  QLineEdit* undefinedText_ = nullptr;
  QCheckBox* loanTerm_ = nullptr;
  QListWidget* folderList_ = nullptr;
  QSpinBox* zoom_ = nullptr;
  std::array<QPushButton*, kColourSlots> colourButtons_{};
  QButtonGroup* currency_ = nullptr;
  QLineEdit* otherCurrency_ = nullptr;
  QLabel* currencySample_ = nullptr;
};

/// The country and, for Australia, the state the user chose.
struct CountryAnswer {
  Country country = Country::Australia;
  Region region = Region::Qld;
  bool operator==(const CountryAnswer&) const = default;
};

/// "Specify Country Defaults": the offered countries, and the state for Australia.
class CountryDialog : public QDialog {
  Q_OBJECT
 public:
  /// `region` presets the state box; a region that is no Australian state presets
  /// Queensland.
  explicit CountryDialog(Country country, Region region = Region::Qld, QWidget* parent = nullptr);

  /// The choice after OK; nothing after Cancel.
  std::optional<CountryAnswer> answer() const;
  /// The choice the dialog shows now.
  CountryAnswer chosen() const;
  void choose(Country country);

  QComboBox* stateBox() const { return stateBox_; }
  QPushButton* helpButton() const { return helpButton_; }
  void setInformationShower(InformationShower shower) { showInformation_ = std::move(shower); }
  /// The lines the "?" button shows.
  static QString HelpText();

 private:
  QButtonGroup* countries_;
  QComboBox* stateBox_;
  QPushButton* helpButton_;
  InformationShower showInformation_;
};

/// The welcome choice of what to open: 0 the latest file, 1 an existing file, 2 a new
/// file (the "Option" setting).
class WelcomeDialog : public QDialog {
  Q_OBJECT
 public:
  /// An option outside 0..2 presets 2.
  explicit WelcomeDialog(int option, QWidget* parent = nullptr);

  /// The option after OK; nothing after Cancel (the program then ends).
  std::optional<int> answer() const;
  int chosen() const;
  void choose(int option);

 private:
  QButtonGroup* options_;
};

/// "Delete Files": the documents of a folder, each of which can be removed after a
/// question.
class DeleteFilesDialog : public QDialog {
  Q_OBJECT
 public:
  /// Lists `folder` (the current folder when empty; the process's current folder is
  /// never changed). `messages` receives "Cannot delete ..."; when null a message box
  /// shows it.
  explicit DeleteFilesDialog(const QString& folder, MessageSink* messages = nullptr, QWidget* parent = nullptr);
  ~DeleteFilesDialog() override;

  void setQuestion(YesNoQuestion question) { question_ = std::move(question); }

  /// The names listed, or none when the list shows "[no files]".
  QStringList files() const;
  QListWidget* list() const { return list_; }
  QPushButton* deleteButton() const { return deleteButton_; }
  /// Asks about the selected file and removes it on yes.
  void deleteSelected();

 private:
  void fill();
  void updateButtons();

  QString folder_;
  MessageSink* messages_;
  std::unique_ptr<MessageSink> ownMessages_;
  YesNoQuestion question_;
  QListWidget* list_;
  QPushButton* deleteButton_;
};

}  // namespace vrx::app
