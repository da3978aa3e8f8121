#pragma once
// The visual styles of the frame ("looks") and the "Themes" dialog that chooses one.
// Each look is a Qt style with a palette of its own; the dialog offers eight of the
// eleven numbers and shows a small painted preview of the frame in the chosen look.

#include <QDialog>
#include <QPixmap>
#include <array>

class QButtonGroup;
class QCheckBox;
class QLabel;

namespace vrx::app {

struct LookInfo {
  int number;
  const char* caption;  // empty for a look that the dialog does not offer
};

/// Every look number with the caption the dialog offers it under.
const std::array<LookInfo, 11>& Looks();
/// The looks the dialog offers, in the order of its radio buttons.
const std::array<int, 8>& OfferedLooks();

/// Sets the application's style and palette for `look` (a number outside the table
/// gets the default look), with the wait cursor while the widgets restyle.
void ApplyLook(int look);
/// A small picture of a frame in `look`, with or without texts under the toolbar
/// buttons.
QPixmap LookPreview(int look, bool toolbarText, QSize size = QSize(240, 150));

class ThemesDialog : public QDialog {
  Q_OBJECT
 public:
  ThemesDialog(int currentLook, bool toolbarText, QWidget* parent = nullptr);

  /// The look to apply after OK: the current one unless another radio button than
  /// the preset one was chosen.
  int chosenLook() const;
  bool toolbarText() const;
  /// The radio button's look that is selected (for tests).
  int selectedLook() const;
  void selectLook(int look);

 private:
  void updatePreview();

  int currentLook_;
  int presetIndex_;
  QButtonGroup* group_;
  QCheckBox* textBox_;
  QLabel* preview_;
};

}  // namespace vrx::app
