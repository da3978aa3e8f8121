/*
 * Shows scenario results as tables. FillTable turns a TableCells grid, whose first row holds the
 * headings, into a read-only QTableWidget, and each dialog keeps the cells it shows in cells_, so
 * Copy puts exactly those on the clipboard as tab-separated text. ScenarioTableDialog shows cells
 * it is given. SensitivityDialog reads an input and a From, To and Step range, has the core check
 * it, runs the sweep on the document's model and refills the table; a rejected range clears the
 * table and shows the reason.
 */
#include "app/scenario_dialogs.h"

#include <QClipboard>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>
#include <charconv>
#include <optional>
#include <system_error>

namespace vrx::app {
namespace {

QString Utf8(const std::string& text) { return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())); }

/// A number typed into a field, read without the locale: a decimal point, or a
/// decimal comma as a German or French user types it; nothing else around it.
std::optional<double> TypedNumber(const QLineEdit& field) {
  // toStdString gives UTF-8, and trimming lets spaces around the number pass.
  std::string text = field.text().trimmed().toStdString();
  for (char& c : text)
    if (c == ',') c = '.';
  double value = 0;
  const char* last = text.data() + text.size();
  auto [end, ec] = std::from_chars(text.data(), last, value);
  // Empty text, text from_chars cannot read, or anything after the number gives nothing: "7%"
  // fails, " 7 " passes after trimming.
  if (text.empty() || ec != std::errc{} || end != last) return std::nullopt;
  return value;
}

void PutOnClipboard(const TableCells& cells) {
  // The clipboard pointer is checked, so with none nothing is copied.
  if (QClipboard* clipboard = QGuiApplication::clipboard()) clipboard->setText(Utf8(TabSeparatedText(cells)));
}

QTableWidget* MakeTable(QWidget* parent) {
  auto* table = new QTableWidget(parent);
  // Cells cannot be edited, rows carry no numbers, and columns size to their contents.
  table->setEditTriggers(QAbstractItemView::NoEditTriggers);
  table->verticalHeader()->setVisible(false);
  table->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
  return table;
}

}  // namespace

void FillTable(QTableWidget& table, const TableCells& cells) {
  table.clear();
  // The first row is the headings, so three rows of cells give two table rows; the heading row
  // sets the column count.
  const int rows = cells.empty() ? 0 : static_cast<int>(cells.size()) - 1;
  const int columns = cells.empty() ? 0 : static_cast<int>(cells.front().size());
  table.setRowCount(rows);
  table.setColumnCount(columns);
  // An empty grid leaves an empty table with no headings.
  if (cells.empty()) return;
  QStringList headings;
  for (const std::string& heading : cells.front()) headings << Utf8(heading);
  table.setHorizontalHeaderLabels(headings);
  for (int r = 0; r < rows; ++r) {
    const auto& row = cells[static_cast<std::size_t>(r + 1)];
    // A short row leaves its last cells empty; cells past the heading count are dropped.
    for (int c = 0; c < columns && c < static_cast<int>(row.size()); ++c) {
      auto* item = new QTableWidgetItem(Utf8(row[static_cast<std::size_t>(c)]));
      // The first column is left-aligned as a label, the others right-aligned as numbers.
      item->setTextAlignment(c == 0 ? (Qt::AlignLeft | Qt::AlignVCenter) : (Qt::AlignRight | Qt::AlignVCenter));
      table.setItem(r, c, item);
    }
  }
}

// --- the table dialog ---------------------------------------------------------------

ScenarioTableDialog::ScenarioTableDialog(const QString& title, TableCells cells, QWidget* parent)
    : QDialog(parent), cells_(std::move(cells)), table_(MakeTable(this)) {
  setWindowTitle(title);
  FillTable(*table_, cells_);
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Close, this);
  copy_ = buttons->addButton(QStringLiteral("Copy"), QDialogButtonBox::ActionRole);
  connect(copy_, &QPushButton::clicked, this, &ScenarioTableDialog::copyTable);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(table_);
  layout->addWidget(buttons);
  resize(720, 420);
}

void ScenarioTableDialog::copyTable() { PutOnClipboard(cells_); }

// --- sensitivity --------------------------------------------------------------------

SensitivityDialog::SensitivityDialog(CVRXDoc& doc, QWidget* parent)
    : QDialog(parent),
      doc_(doc),
      input_(new QComboBox(this)),
      from_(new QLineEdit(QStringLiteral("3"), this)),
      to_(new QLineEdit(QStringLiteral("7"), this)),
      step_(new QLineEdit(QStringLiteral("1"), this)),
      problem_(new QLabel(this)),
      table_(MakeTable(this)) {
  setWindowTitle(QStringLiteral("Sensitivity"));
  // Items are added in SweepInput order 0 to kSweepInputCount - 1, so a combo index is the enum
  // value.
  for (int i = 0; i < kSweepInputCount; ++i) input_->addItem(Utf8(std::string(SweepInputName(static_cast<SweepInput>(i)))));
  auto* form = new QFormLayout;
  form->addRow(QStringLiteral("Input"), input_);
  form->addRow(QStringLiteral("From"), from_);
  form->addRow(QStringLiteral("To"), to_);
  form->addRow(QStringLiteral("Step"), step_);

  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Close, this);
  show_ = buttons->addButton(QStringLiteral("Show"), QDialogButtonBox::ActionRole);
  copy_ = buttons->addButton(QStringLiteral("Copy"), QDialogButtonBox::ActionRole);
  connect(show_, &QPushButton::clicked, this, [this] { showSweep(); });
  connect(copy_, &QPushButton::clicked, this, &SensitivityDialog::copyTable);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

  auto* layout = new QVBoxLayout(this);
  layout->addLayout(form);
  layout->addWidget(problem_);
  layout->addWidget(table_);
  layout->addWidget(buttons);
  resize(560, 460);
}

bool SensitivityDialog::showSweep() {
  // All three fields are read before any check, so one message covers any of them missing.
  const auto from = TypedNumber(*from_);
  const auto to = TypedNumber(*to_);
  const auto step = TypedNumber(*step_);
  std::string problem;
  SweepAxis axis;
  if (!from || !to || !step) {
    problem = "From, To and Step need a number each";
  } else {
    axis = SweepAxis{static_cast<SweepInput>(input_->currentIndex()), *from, *to, *step};
    // An empty problem text means the core accepts the axis.
    problem = SweepAxesProblem({&axis, 1});
  }
  problem_->setText(Utf8(problem));
  if (!problem.empty()) {
    // cells_ is cleared as well, so Copy never copies a sweep the table no longer shows.
    cells_.clear();
    FillTable(*table_, cells_);
    return false;
  }
  // The sweep runs on the document's model with a context made with Interactive::No.
  const std::vector<SweepResult> results = RunSweep(doc_.model(), doc_.MakeContext(Interactive::No), {&axis, 1});
  // cells_ is set before the table is filled, so the table shows exactly what Copy puts on the
  // clipboard.
  cells_ = SweepTableCells(axis.input, SweepAxisValues(axis), results);
  FillTable(*table_, cells_);
  return true;
}

void SensitivityDialog::copyTable() { PutOnClipboard(cells_); }

}  // namespace vrx::app
