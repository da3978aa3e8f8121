#pragma once
// The what-if windows: "Compare with..." shows the key figures of the open analysis
// and the files chosen side by side; "Sensitivity..." shows the IRR, the year-1
// after-tax cash flow and the equity at the horizon over a range of one input. Both
// show a table of text cells the core worked out and put it on the clipboard,
// tab-separated, with Copy.

#include <QDialog>
#include <string>
#include <vector>

#include "document/document.h"
#include "sheet/scenarios.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableWidget;

namespace vrx::app {

/// Rows of text cells, the first being the heading.
using TableCells = std::vector<std::vector<std::string>>;

/// Fills `table` with `cells`: the first row as the column headings, the first
/// column's text left-aligned and every other cell right-aligned; read-only.
void FillTable(QTableWidget& table, const TableCells& cells);

/// A table of figures with Copy and Close.
class ScenarioTableDialog : public QDialog {
  Q_OBJECT
 public:
  ScenarioTableDialog(const QString& title, TableCells cells, QWidget* parent = nullptr);
  QTableWidget* table() const { return table_; }
  QPushButton* copyButton() const { return copy_; }
  /// Puts the table on the clipboard as tab-separated text with CR LF line ends.
  void copyTable();

 private:
  TableCells cells_;
  QTableWidget* table_;
  QPushButton* copy_;
};

/// "Sensitivity": the input to vary, FROM, TO and STEP, and Show, which works the
/// range out on copies of the document's analysis and fills the table (a range that
/// cannot be swept is said in the line under the form, and the table is emptied).
class SensitivityDialog : public QDialog {
  Q_OBJECT
 public:
  explicit SensitivityDialog(CVRXDoc& doc, QWidget* parent = nullptr);
  QComboBox* input() const { return input_; }
  QLineEdit* from() const { return from_; }
  QLineEdit* to() const { return to_; }
  QLineEdit* step() const { return step_; }
  QPushButton* showButton() const { return show_; }
  QPushButton* copyButton() const { return copy_; }
  QTableWidget* table() const { return table_; }
  QLabel* problem() const { return problem_; }
  /// Works the range out and fills the table; false (with the reason shown) when the
  /// inputs are no range that can be swept.
  bool showSweep();
  void copyTable();

 private:
  CVRXDoc& doc_;
  TableCells cells_;
  QComboBox* input_;
  QLineEdit* from_;
  QLineEdit* to_;
  QLineEdit* step_;
  QPushButton* show_;
  QPushButton* copy_;
  QLabel* problem_;
  QTableWidget* table_;
};

}  // namespace vrx::app
