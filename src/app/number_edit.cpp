/*
 * Keeps a QLineEdit field to the characters its mask allows by passing every input path through
 * the core's filters. Typed keys, Ctrl+V, a middle-button paste and the context menu's Paste all
 * go through `FilterTypedCharacter` or `FilterPastedText`, and refused input beeps. Enter and
 * unmodified arrow keys become the `enterPressed` and `neighbourRequested` signals for the dialog.
 * `AssignNeighbours` reads the fields' positions, so it gives correct links only once the fields
 * have been laid out.
 */
#include "app/number_edit.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>

#include <optional>

#include "input/edit_filter.h"

namespace vrx::app {
namespace {

// A character with this value in a key's text is skipped by the filter loop, so such a key reaches
// QLineEdit as one that types nothing.
constexpr char32_t kDelete = 0x7F;

CharClassMask MaskOf(FieldCharacters characters) { return static_cast<CharClassMask>(characters); }
// These checks keep the enum equal to the core's masks, so the plain cast in `MaskOf` stays exact.
static_assert(static_cast<CharClassMask>(FieldCharacters::Unset) == kMaskUnset);
static_assert(static_cast<CharClassMask>(FieldCharacters::Numeric) == kMaskNumeric);
static_assert(static_cast<CharClassMask>(FieldCharacters::Everything) == kMaskEverything);

EditNeighbours ToCore(const FieldNeighbours& n) { return {n.up, n.down, n.left, n.right}; }

std::optional<ArrowKey> ArrowOf(int key) {
  switch (key) {
    case Qt::Key_Up: return ArrowKey::Up;
    case Qt::Key_Down: return ArrowKey::Down;
    case Qt::Key_Left: return ArrowKey::Left;
    case Qt::Key_Right: return ArrowKey::Right;
    default: return std::nullopt;
  }
}

}  // namespace

CMyEdit::CMyEdit(int controlId, QWidget* parent) : QLineEdit(parent), controlId_(controlId) {
  // A drop would bypass the character filter as a paste does; fields take none.
  setAcceptDrops(false);
}

bool CMyEdit::pasteText(const QString& text) {
  const QByteArray utf8 = text.toUtf8();
  // The whole text is judged at once, and what goes in is `decision.text`, which may differ from
  // what was pasted.
  const PasteDecision decision = FilterPastedText(MaskOf(characters_), std::string_view(utf8.constData(), utf8.size()));
  if (!decision.accepted) {
    QApplication::beep();
    return false;
  }
  insert(QString::fromUtf8(decision.text.data(), static_cast<qsizetype>(decision.text.size())));
  return true;
}

void CMyEdit::pasteFromClipboard() {
  // A read-only field ignores the paste without a beep.
  if (isReadOnly()) return;
  pasteText(QGuiApplication::clipboard()->text(QClipboard::Clipboard));
}

void CMyEdit::keyPressEvent(QKeyEvent* event) {
  if (event->matches(QKeySequence::Paste)) {
    pasteFromClipboard();
    event->accept();
    return;
  }
  if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
    emit enterPressed(controlId_);
    event->accept();
    return;
  }
  if (const auto arrow = ArrowOf(event->key());
      arrow && (event->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier) {
    const int target = ArrowKeyTarget(MaskOf(characters_), ToCore(neighbours_), *arrow);
    // A negative target means no neighbour, so the arrow moves the cursor as usual.
    if (target >= 0) {
      emit neighbourRequested(target);
      event->accept();
      return;
    }
    QLineEdit::keyPressEvent(event);
    return;
  }

  // Keys that type characters go through the filter; a key that types nothing
  // (Home, End, Delete, the function keys) is the field's own business.
  const QString text = event->text();
  // The first refused character drops the whole key event. Empty text skips the loop.
  for (const char32_t c : text.toUcs4()) {
    if (c == kDelete) continue;
    switch (FilterTypedCharacter(MaskOf(characters_), c)) {
      case KeyDecision::Insert: break;
      case KeyDecision::SendEnterCommand:
        emit enterPressed(controlId_);
        event->accept();
        return;
      case KeyDecision::Refuse:
        QApplication::beep();
        event->accept();
        return;
    }
  }
  QLineEdit::keyPressEvent(event);
}

void CMyEdit::mousePressEvent(QMouseEvent* event) {
  // The middle button pastes the selection on X11; it obeys the paste filter too.
  if (event->button() == Qt::MiddleButton) {
    if (!isReadOnly()) {
      // Moving the cursor to the click point first makes the paste land where the user clicked.
      setCursorPosition(cursorPositionAt(event->position().toPoint()));
      pasteText(QGuiApplication::clipboard()->text(QClipboard::Selection));
    }
    event->accept();
    return;
  }
  QLineEdit::mousePressEvent(event);
}

void CMyEdit::contextMenuEvent(QContextMenuEvent* event) {
  QMenu* menu = createStandardContextMenu();
  // `popup` does not block, so the menu deletes itself when it closes.
  menu->setAttribute(Qt::WA_DeleteOnClose);
  // The menu's Paste goes through the same filter as Ctrl+V.
  for (QAction* action : menu->actions()) {
    if (action->objectName() == QLatin1String("edit-paste")) {
      // This removes QLineEdit's own paste connection, which would bypass the filter; only the
      // action named "edit-paste" is rewired.
      disconnect(action, &QAction::triggered, nullptr, nullptr);
      connect(action, &QAction::triggered, this, &CMyEdit::pasteFromClipboard);
    }
  }
  menu->popup(event->globalPos());
}

void AssignNeighbours(const std::vector<CMyEdit*>& edits, const QWidget* frame) {
  std::vector<EditPlacement> placements;
  std::vector<CMyEdit*> placed;
  for (CMyEdit* edit : edits) {
    // Every field is cleared first, so hidden fields end with all links at -1.
    edit->setNeighbours({});
    if (edit->isHidden()) continue;  // a hidden field is no place to move to
    const QPoint corner = edit->mapTo(frame, QPoint(0, 0));
    placements.push_back({edit->controlId(), corner.x(), corner.y()});
    placed.push_back(edit);
  }
  const std::vector<EditNeighbours> neighbours = AssignEditNeighbours(placements);
  // `placed` and `placements` are filled in the same order, so entry k of the result belongs to
  // `placed[k]`.
  for (std::size_t k = 0; k < placed.size(); ++k) {
    const EditNeighbours& n = neighbours[k];
    placed[k]->setNeighbours({n.up, n.down, n.left, n.right});
  }
}

}  // namespace vrx::app
