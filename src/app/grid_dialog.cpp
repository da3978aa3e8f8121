#include "app/grid_dialog.h"

#include <QApplication>
#include <QCheckBox>
#include <QEvent>
#include <QFocusEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QShowEvent>
#include <QVBoxLayout>
#include <algorithm>
#include <map>
#include <set>
#include <utility>

#include "app/number_edit.h"

namespace vrx::app {
namespace {

constexpr std::size_t At(int index) { return static_cast<std::size_t>(index); }

// Control identifiers by cell kind, in cell order.
constexpr int kFirstCheckId = 1101;
constexpr int kFirstInputId = 1301;

// A by-year grid shows five years and the headline figure beside them.
constexpr int kYearGridColumns = kWindowYears + 1;

QString ToQString(const std::string& text) { return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())); }

enum class CellKind { Check, Label, Display, Input, TextInput };

CellKind KindOf(const CCell& cell) {
  if (cell.formatFlags & FMT_CHECK) return CellKind::Check;
  if (cell.readOnly) return cell.formatFlags == 0 ? CellKind::Label : CellKind::Display;
  return cell.formatFlags == 0 ? CellKind::TextInput : CellKind::Input;
}

/// What makes consecutive cells one group: their kind and format, and for check
/// boxes whether they carry a label of their own.
struct GroupKey {
  CellKind kind;
  FormatFlags flags;
  bool labelled;
  bool operator==(const GroupKey&) const = default;
};

/// The lines of the grid, each a list of cells placed side by side.
///  - Consecutive cells of one group share a line, at most a year grid's width of
///    them in a by-year dialog, else one per line; a label is a line of its own.
///  - Two or more consecutive groups of the same small length k are the columns of a
///    table of k lines (a rate, its check boxes and its year, for each variable);
///    the last k cells of a longer group just before them make its first column.
std::vector<std::vector<int>> LinesOf(const DialogState& state, const std::vector<int>& subset) {
  constexpr std::size_t kLongestTable = 8;
  const auto key = [&](int i) {
    const CCell& cell = state.cells[At(i)];
    const CellKind kind = KindOf(cell);
    return GroupKey{kind, cell.formatFlags, kind == CellKind::Check && !cell.text.empty()};
  };
  std::vector<std::vector<int>> groups;
  // Every cell, or only those of `subset` when the dialog placed the others itself.
  std::vector<int> order = subset;
  if (!state.HasPlacedCells()) {
    order.resize(static_cast<std::size_t>(state.cellCount()));
    for (int i = 0; i < state.cellCount(); ++i) order[At(i)] = i;
  }
  for (const int i : order) {
    if (!groups.empty() && KindOf(state.cells[At(i)]) != CellKind::Label && key(groups.back().back()) == key(i)) {
      groups.back().push_back(i);
    } else {
      groups.push_back({i});
    }
  }

  const std::size_t width = state.yearWindow ? kYearGridColumns : 1;
  std::vector<std::vector<int>> lines;
  auto addGroup = [&](const std::vector<int>& group) {
    const bool label = KindOf(state.cells[At(group.front())]) == CellKind::Label;
    for (std::size_t start = 0; start < group.size(); start += label ? 1 : width) {
      const std::size_t end = std::min(group.size(), start + (label ? 1 : width));
      lines.emplace_back(group.begin() + static_cast<std::ptrdiff_t>(start),
                         group.begin() + static_cast<std::ptrdiff_t>(end));
    }
  };
  auto tabular = [&](std::size_t g) {
    return groups[g].size() >= 2 && groups[g].size() <= kLongestTable &&
           KindOf(state.cells[At(groups[g].front())]) != CellKind::Label;
  };
  std::size_t g = 0;
  while (g < groups.size()) {
    std::size_t h = g + 1;
    const std::size_t k = groups[g].size();
    while (tabular(g) && h < groups.size() && groups[h].size() == k && tabular(h)) ++h;
    if (h - g < 2) {
      addGroup(groups[g]);
      ++g;
      continue;
    }
    std::vector<std::vector<int>> columns(groups.begin() + static_cast<std::ptrdiff_t>(g),
                                          groups.begin() + static_cast<std::ptrdiff_t>(h));
    // In a by-year grid, figures left over after whole year lines just before the
    // table are its first column.
    if (state.yearWindow && g > 0 && groups[g - 1].size() > k &&
        (groups[g - 1].size() - k) % kYearGridColumns == 0) {
      const std::vector<int>& before = groups[g - 1];
      const CellKind kind = KindOf(state.cells[At(before.front())]);
      if (kind == CellKind::Input || kind == CellKind::Display) {
        std::vector<int> head(before.end() - static_cast<std::ptrdiff_t>(k), before.end());
        // Take those cells back out of the lines already made.
        const std::size_t taken = before.size() - k;
        std::vector<int> kept(before.begin(), before.begin() + static_cast<std::ptrdiff_t>(taken));
        while (!lines.empty() && std::find(before.begin(), before.end(), lines.back().front()) != before.end()) {
          lines.pop_back();
        }
        addGroup(kept);
        columns.insert(columns.begin(), std::move(head));
      }
    }
    for (std::size_t row = 0; row < k; ++row) {
      std::vector<int> line;
      for (const std::vector<int>& column : columns) line.push_back(column[row]);
      lines.push_back(std::move(line));
    }
    g = h;
  }
  return lines;
}

}  // namespace

struct GridDialog::Widgets {
  struct Line {
    std::vector<int> cells;
    QLabel* heading = nullptr;             // the label of the line's first cell
    std::vector<QLabel*> columnHeadings;   // labels of later cells, above them
  };
  std::vector<std::string> labels;         // per cell, from the description
  std::vector<QWidget*> cellWidgets;       // per cell
  std::vector<CMyEdit*> edits;             // in creation order: control 1301 + k
  std::map<int, int> cellOfEdit;           // control identifier -> cell
  std::vector<Line> lines;
  bool neighboursAssigned = false;
  bool refreshing = false;

  CMyEdit* editOfCell(int index) const {
    if (index < 0 || At(index) >= cellWidgets.size()) return nullptr;
    return qobject_cast<CMyEdit*>(cellWidgets[At(index)]);
  }
  int cellOf(const CMyEdit* edit) const {
    const auto found = cellOfEdit.find(edit->controlId());
    return found == cellOfEdit.end() ? -1 : found->second;
  }
};

GridDialog::GridDialog(std::unique_ptr<DialogSession> session, QWidget* parent)
    : QDialog(parent), owned_(std::move(session)), session_(owned_.get()), widgets_(std::make_unique<Widgets>()) {
  build();
}

GridDialog::GridDialog(DialogSession& session, QWidget* parent)
    : QDialog(parent), session_(&session), widgets_(std::make_unique<Widgets>()) {
  build();
}

GridDialog::~GridDialog() {
  // The fields must not hand their texts to a session that is going away.
  for (CMyEdit* edit : widgets_->edits) edit->removeEventFilter(this);
  if (owned_ && !owned_->finished()) owned_->Cancel();
}

bool GridDialog::Run(CVRXDoc& doc, int variable, YearIndex year, MessageSink& messages, QWidget* parent) {
  std::unique_ptr<DialogSession> session = DialogSession::Open(doc, variable, messages, year);
  if (!session) return false;
  return RunSession(std::move(session), doc, parent);
}

bool GridDialog::RunSession(std::unique_ptr<DialogSession> session, CVRXDoc& doc, QWidget* parent) {
  GridDialog dialog(std::move(session), parent);
  dialog.doc_ = &doc;
  dialog.exec();
  return dialog.modelChanged();
}

void GridDialog::build() {
  const DialogState& state = session_->state();
  Widgets& w = *widgets_;
  // A number cell shows its figure, so its label comes from the description.
  w.labels = state.labels;
  w.labels.resize(state.cells.size());
  setWindowTitle(ToQString(state.caption));

  QFont boldFont = font();
  boldFont.setBold(true);

  // One widget per cell, by kind.
  int checks = 0;
  for (int i = 0; i < state.cellCount(); ++i) {
    const CCell& cell = state.cells[At(i)];
    QWidget* widget = nullptr;
    switch (KindOf(cell)) {
      case CellKind::Check: {
        QAbstractButton* box = nullptr;
        if (state.groups[At(i)] != 0) {
          auto* radio = new QRadioButton(this);
          radio->setAutoExclusive(false);  // the session keeps the group to one tick
          box = radio;
        } else {
          box = new QCheckBox(this);
        }
        box->setObjectName(QStringLiteral("check%1").arg(kFirstCheckId + checks++));
        connect(box, &QAbstractButton::clicked, this, [this, i] {
          if (widgets_->refreshing) return;
          session_->ToggleCheck(i);
          refresh();
        });
        widget = box;
        break;
      }
      case CellKind::Label:
      case CellKind::Display: {
        auto* label = new QLabel(this);
        label->setTextFormat(Qt::PlainText);
        if (cell.fontIndex == 1) label->setFont(boldFont);
        if (KindOf(cell) == CellKind::Display) label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        label->setObjectName(QStringLiteral("cell%1").arg(i));
        widget = label;
        break;
      }
      case CellKind::Input:
      case CellKind::TextInput: {
        const int id = kFirstInputId + static_cast<int>(w.edits.size());
        auto* edit = new CMyEdit(id, this);
        edit->setCharacters(KindOf(cell) == CellKind::Input ? FieldCharacters::Numeric : FieldCharacters::Everything);
        if (KindOf(cell) == CellKind::Input) edit->setAlignment(Qt::AlignRight);
        // A name field is wide enough for the longest item names of the dialogs.
        if (KindOf(cell) == CellKind::TextInput) {
          edit->setMinimumWidth(edit->fontMetrics().horizontalAdvance(QStringLiteral("Registration of 1st mortgage")) + 12);
        }
        if (cell.fontIndex == 1) edit->setFont(boldFont);
        edit->setObjectName(QStringLiteral("edit%1").arg(id));
        edit->installEventFilter(this);
        connect(edit, &CMyEdit::enterPressed, this, [this, edit] {
          // Enter takes the figure and stays in the field.
          const int index = widgets_->cellOf(edit);
          if (index >= 0) leaveEdit(index);
          edit->setFocus(Qt::OtherFocusReason);
          edit->selectAll();
        });
        connect(edit, &CMyEdit::neighbourRequested, this, &GridDialog::focusEdit);
        w.edits.push_back(edit);
        w.cellOfEdit[id] = i;
        widget = edit;
        break;
      }
    }
    w.cellWidgets.push_back(widget);
  }

  // The grid: a heading column, then the cells of each line; in a by-year grid the
  // labels of a line's later cells ("Initial", "Average") head their columns.
  auto* grid = new QGridLayout;
  grid->setColumnStretch(0, 0);
  int gridRow = 0;
  std::vector<int> unplaced;
  if (state.HasPlacedCells()) {
    // The dialog gives its cells places of their own: each widget goes where its
    // place says; a labelled field's label goes to the column before it unless a cell
    // sits there. Cells without a place follow below in the automatic arrangement.
    std::set<std::pair<int, int>> taken;
    for (int i = 0; i < state.cellCount(); ++i) {
      const CellSpot& spot = state.spots[At(i)];
      if (spot.line >= 0) taken.insert({spot.line, spot.column});
    }
    for (int i = 0; i < state.cellCount(); ++i) {
      const CellSpot& spot = state.spots[At(i)];
      if (spot.line < 0) {
        unplaced.push_back(i);
        continue;
      }
      Widgets::Line line;
      line.cells = {i};
      const CellKind kind = KindOf(state.cells[At(i)]);
      grid->addWidget(w.cellWidgets[At(i)], spot.line, spot.column, 1, spot.span);
      // A heading placed over a column of figures is centred over them.
      if (kind == CellKind::Label && spot.column > 0) {
        if (auto* heading = qobject_cast<QLabel*>(w.cellWidgets[At(i)])) heading->setAlignment(Qt::AlignHCenter | Qt::AlignBottom);
      }
      const std::string& label = w.labels[At(i)];
      if (kind != CellKind::Check && kind != CellKind::Label && !label.empty() && spot.column > 0 &&
          !taken.contains({spot.line, spot.column - 1})) {
        line.heading = new QLabel(ToQString(label), this);
        grid->addWidget(line.heading, spot.line, spot.column - 1);
        taken.insert({spot.line, spot.column - 1});
      }
      gridRow = std::max(gridRow, spot.line + 1);
      w.lines.push_back(std::move(line));
    }
    // Tab moves through the placed fields as they are read: line by line, left to right.
    std::vector<int> reading;
    for (int i = 0; i < state.cellCount(); ++i) {
      if (state.spots[At(i)].line >= 0 && qobject_cast<CMyEdit*>(w.cellWidgets[At(i)])) reading.push_back(i);
    }
    std::stable_sort(reading.begin(), reading.end(), [&](int a, int b) {
      const CellSpot& x = state.spots[At(a)];
      const CellSpot& y = state.spots[At(b)];
      return std::pair(x.line, x.column) < std::pair(y.line, y.column);
    });
    for (std::size_t k = 1; k < reading.size(); ++k) {
      QWidget::setTabOrder(w.cellWidgets[At(reading[k - 1])], w.cellWidgets[At(reading[k])]);
    }
  }
  for (std::vector<int>& cells : LinesOf(state, unplaced)) {
    Widgets::Line line;
    line.cells = cells;
    const int first = cells.front();
    const CellKind kind = KindOf(state.cells[At(first)]);
    if (cells.size() == 1 && (kind == CellKind::Label || kind == CellKind::Check)) {
      // A label shows its own text and a check box carries its label: the whole width.
      grid->addWidget(w.cellWidgets[At(first)], gridRow, 0, 1, kYearGridColumns + 1);
      w.lines.push_back(std::move(line));
      ++gridRow;
      continue;
    }
    bool headed = false;
    for (std::size_t k = 1; k < cells.size(); ++k) {
      const std::string& label = w.labels[At(cells[k])];
      const CellKind later = KindOf(state.cells[At(cells[k])]);
      if (later == CellKind::Check || later == CellKind::Label) continue;  // they show their own text
      if (!label.empty() && label != w.labels[At(first)]) {
        auto* heading = new QLabel(ToQString(label), this);
        heading->setAlignment(Qt::AlignHCenter | Qt::AlignBottom);
        grid->addWidget(heading, gridRow, static_cast<int>(k) + 1);
        line.columnHeadings.push_back(heading);
        headed = true;
      }
    }
    if (headed) ++gridRow;
    if (kind != CellKind::Check && kind != CellKind::Label && !w.labels[At(first)].empty()) {
      line.heading = new QLabel(ToQString(w.labels[At(first)]), this);
      grid->addWidget(line.heading, gridRow, 0);
    }
    for (std::size_t k = 0; k < cells.size(); ++k) {
      grid->addWidget(w.cellWidgets[At(cells[k])], gridRow, static_cast<int>(k) + 1);
    }
    w.lines.push_back(std::move(line));
    ++gridRow;
  }

  // The buttons: the year window, the dialog's own, then "?", OK and Cancel.
  auto* buttons = new QHBoxLayout;
  auto addButton = [&](const QString& text, int id) {
    auto* button = new QPushButton(text, this);
    button->setAutoDefault(false);
    button->setObjectName(QStringLiteral("button%1").arg(id));
    connect(button, &QPushButton::clicked, this, [this, id] { pressButton(id); });
    buttons->addWidget(button);
    return button;
  };
  if (state.yearWindow) {
    addButton(QStringLiteral("<<"), kWindowBackFive);
    addButton(QStringLiteral("<"), kWindowBackOne);
    addButton(QStringLiteral(">"), kWindowForwardOne);
    addButton(QStringLiteral(">>"), kWindowForwardFive);
  } else if (state.singleYear) {
    addButton(QStringLiteral("<<"), kYearBackFive);
    addButton(QStringLiteral("<"), kYearBackOne);
    addButton(QStringLiteral(">"), kYearForwardOne);
    addButton(QStringLiteral(">>"), kYearForwardFive);
  }
  for (const DialogButton& button : state.buttons) addButton(ToQString(button.label), button.id);
  buttons->addStretch(1);
  if (!state.help.empty()) {
    auto* help = new QPushButton(QStringLiteral("?"), this);
    help->setAutoDefault(false);
    help->setObjectName(QStringLiteral("button%1").arg(kHelpButton));
    connect(help, &QPushButton::clicked, this, &GridDialog::showHelp);
    buttons->addWidget(help);
  }
  auto* ok = new QPushButton(QStringLiteral("OK"), this);
  ok->setObjectName(QStringLiteral("ok"));
  ok->setAutoDefault(false);
  connect(ok, &QPushButton::clicked, this, &GridDialog::accept);
  buttons->addWidget(ok);
  auto* cancel = new QPushButton(QStringLiteral("Cancel"), this);
  cancel->setObjectName(QStringLiteral("cancel"));
  cancel->setAutoDefault(false);
  connect(cancel, &QPushButton::clicked, this, &GridDialog::reject);
  buttons->addWidget(cancel);

  auto* outer = new QVBoxLayout(this);
  outer->addLayout(grid);
  outer->addStretch(1);
  outer->addLayout(buttons);
  outer->setSizeConstraint(QLayout::SetFixedSize);

  refresh();
}

void GridDialog::refresh() {
  const DialogState& state = session_->state();
  Widgets& w = *widgets_;
  w.refreshing = true;
  bool visibilityChanged = false;
  for (int i = 0; i < state.cellCount() && At(i) < w.cellWidgets.size(); ++i) {
    const CCell& cell = state.cells[At(i)];
    QWidget* widget = w.cellWidgets[At(i)];
    if (widget->isHidden() != cell.hidden) {
      widget->setHidden(cell.hidden);
      visibilityChanged = true;
    }
    const QString text = ToQString(cell.text);
    if (auto* edit = qobject_cast<CMyEdit*>(widget)) {
      if (edit->text() != text) edit->setText(text);
    } else if (auto* label = qobject_cast<QLabel*>(widget)) {
      label->setText(text);
    } else if (auto* box = qobject_cast<QAbstractButton*>(widget)) {
      box->setChecked(IsTickedCell(cell));
      box->setText(text);
      box->setEnabled(!cell.readOnly);
    }
  }
  // A line's headings show while any of its cells does.
  for (const Widgets::Line& line : w.lines) {
    const bool shown = std::any_of(line.cells.begin(), line.cells.end(),
                                   [&](int i) { return !state.cells[At(i)].hidden; });
    if (line.heading) line.heading->setHidden(!shown);
    for (QLabel* heading : line.columnHeadings) heading->setHidden(!shown);
  }
  setWindowTitle(ToQString(state.caption));
  w.refreshing = false;
  if (visibilityChanged && w.neighboursAssigned) assignNeighbours();
}

EntryOutcome GridDialog::leaveEdit(int index) {
  if (session_->finished()) return EntryOutcome::Unchanged;
  CMyEdit* edit = widgets_->editOfCell(index);
  if (edit == nullptr) return EntryOutcome::Unchanged;
  const QByteArray text = edit->text().toUtf8();
  const EntryOutcome outcome = session_->Type(index, std::string_view(text.constData(), text.size()));
  switch (outcome) {
    case EntryOutcome::Refused:
      // Not a figure: the field keeps what was typed, to be corrected.
      QApplication::beep();
      break;
    case EntryOutcome::Unchanged: edit->setText(ToQString(session_->cell(index).text)); break;
    case EntryOutcome::Changed: refresh(); break;
  }
  return outcome;
}

bool GridDialog::takeAllEdits() {
  // The field with the focus first, as leaving it would, then any other whose text
  // is not its cell's.
  std::vector<int> order;
  if (auto* focused = qobject_cast<CMyEdit*>(focusWidget())) {
    if (const int index = widgets_->cellOf(focused); index >= 0) order.push_back(index);
  }
  for (const auto& [id, index] : widgets_->cellOfEdit) {
    if (std::find(order.begin(), order.end(), index) == order.end()) order.push_back(index);
  }
  for (const int index : order) {
    CMyEdit* edit = widgets_->editOfCell(index);
    const CCell& cell = session_->cell(index);
    if (cell.hidden || edit->text() == ToQString(cell.text)) continue;
    if (leaveEdit(index) == EntryOutcome::Refused) {
      edit->setFocus(Qt::OtherFocusReason);
      edit->selectAll();
      return false;
    }
  }
  return true;
}

void GridDialog::accept() {
  if (session_->finished()) {
    QDialog::accept();
    return;
  }
  if (!takeAllEdits()) return;
  modelChanged_ = session_->Ok();
  QDialog::accept();
}

void GridDialog::reject() {
  if (!session_->finished()) session_->Cancel();
  QDialog::reject();
}

void GridDialog::pressButton(int id) {
  if (session_->finished() || !takeAllEdits()) return;
  session_->PressButton(id);
  if (DialogSession* sub = session_->subDialog()) {
    GridDialog dialog(*sub, this);
    dialog.doc_ = doc_;
    dialog.exec();
    if (!sub->finished()) sub->Cancel();
    session_->subDialog();  // the outer session takes up the sub-dialog's outcome
  }
  refresh();
}

void GridDialog::showHelp() {
  if (session_->finished() || !takeAllEdits()) return;
  const std::string help = session_->Help();
  refresh();
  if (help.empty()) return;
  QMessageBox box(QMessageBox::Information, QStringLiteral("Information on ") + ToQString(session_->state().caption),
                  ToQString(help), QMessageBox::Cancel, this);
  box.exec();
}

void GridDialog::focusEdit(int controlId) {
  const auto found = widgets_->cellOfEdit.find(controlId);
  if (found == widgets_->cellOfEdit.end()) return;
  if (CMyEdit* edit = widgets_->editOfCell(found->second); edit && !edit->isHidden()) {
    edit->setFocus(Qt::OtherFocusReason);
    edit->selectAll();
  }
}

void GridDialog::assignNeighbours() {
  if (layout()) layout()->activate();
  AssignNeighbours(widgets_->edits, this);
  widgets_->neighboursAssigned = true;
}

void GridDialog::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  if (widgets_->neighboursAssigned) return;
  assignNeighbours();
  const int focus = session_->state().focus;
  if (focus >= 0 && At(focus) < widgets_->cellWidgets.size()) {
    QWidget* widget = widgets_->cellWidgets[At(focus)];
    widget->setFocus(Qt::OtherFocusReason);
    if (auto* edit = qobject_cast<CMyEdit*>(widget)) edit->selectAll();
  }
}

bool GridDialog::eventFilter(QObject* watched, QEvent* event) {
  auto* edit = qobject_cast<CMyEdit*>(watched);
  if (edit == nullptr) return QDialog::eventFilter(watched, event);
  if (event->type() == QEvent::FocusOut) {
    const auto reason = static_cast<QFocusEvent*>(event)->reason();
    // The window losing the activation or a menu opening does not leave the field.
    if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason) {
      if (const int index = widgets_->cellOf(edit); index >= 0) leaveEdit(index);
    }
  } else if (event->type() == QEvent::FocusIn) {
    const auto reason = static_cast<QFocusEvent*>(event)->reason();
    if (reason != Qt::MouseFocusReason) edit->selectAll();
  }
  return QDialog::eventFilter(watched, event);
}

}  // namespace vrx::app
