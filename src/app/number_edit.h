#pragma once
// CMyEdit: the edit field of every grid dialog. It takes only the characters its mask
// allows (the core's filter decides; the field beeps and drops the rest), refuses a
// paste as a whole when any of its characters would be refused, turns Enter into the
// dialog's Enter command, and hands the arrow keys to the neighbour the dialog
// computed for it.

#include <QLineEdit>
#include <cstdint>
#include <vector>

// The core's filter header is included by the source only: it must not meet the
// dialog framework's header in one translation unit (both define the Enter command).

namespace vrx::app {

/// The character classes a field takes (the core's masks).
enum class FieldCharacters : std::uint16_t {
  Unset = 0,           // nothing at all, until the dialog says
  Numeric = 1,         // the figure characters and the editing keys
  Everything = 0xFFFF, // any character
};

/// The identifiers of the fields an arrow key moves to; -1 for none.
struct FieldNeighbours {
  int up = -1;
  int down = -1;
  int left = -1;
  int right = -1;
};

class CMyEdit : public QLineEdit {
  Q_OBJECT
 public:
  /// `controlId` is the identifier the neighbour links name (1301, 1302, ...).
  CMyEdit(int controlId, QWidget* parent = nullptr);

  int controlId() const { return controlId_; }
  FieldCharacters characters() const { return characters_; }
  /// Until it is set the field takes nothing at all, not even the editing keys.
  void setCharacters(FieldCharacters characters) { characters_ = characters; }
  const FieldNeighbours& neighbours() const { return neighbours_; }
  void setNeighbours(const FieldNeighbours& neighbours) { neighbours_ = neighbours; }

  /// Inserts `text` at the cursor when the paste filter takes it, else beeps.
  /// Returns whether the text went in.
  bool pasteText(const QString& text);

 signals:
  /// Enter was pressed (the dialog's Enter command).
  void enterPressed(int controlId);
  /// An arrow key asks for the focus to move to the field `targetId`.
  void neighbourRequested(int targetId);

 protected:
  void keyPressEvent(QKeyEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void contextMenuEvent(QContextMenuEvent* event) override;

 private:
  void pasteFromClipboard();

  int controlId_;
  FieldCharacters characters_ = FieldCharacters::Unset;
  FieldNeighbours neighbours_;
};

/// Gives each of `edits` its neighbours by the core's placement scores over the
/// top-left corners of the fields in `frame`'s coordinates, in the order given.
/// Hidden fields take no part and get no neighbours.
void AssignNeighbours(const std::vector<CMyEdit*>& edits, const QWidget* frame);

}  // namespace vrx::app
