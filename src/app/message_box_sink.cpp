/*
 * Shows the core's messages and yes/no questions as Qt message boxes over `parent_`, each
 * captioned `kCaption`, with UTF-8 text converted to QString first. `parent_` is a QPointer, so if
 * the parent widget is destroyed it reads as null and the box then opens without a parent.
 */
#include "app/message_box_sink.h"

#include <QMessageBox>

namespace vrx::app {
namespace {

const QString kCaption = QStringLiteral("VRX");

QString FromUtf8(std::string_view text) { return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())); }

}  // namespace

void MessageBoxSink::show(MessageKind kind, std::string_view text) {
  switch (kind) {
    case MessageKind::Information:
      QMessageBox::information(parent_, kCaption, FromUtf8(text));
      break;
    case MessageKind::Warning:
      QMessageBox::warning(parent_, kCaption, FromUtf8(text));
      break;
    case MessageKind::Error:
      QMessageBox::critical(parent_, kCaption, FromUtf8(text));
      break;
  }
}

Answer MessageBoxSink::ask(std::string_view text, Answer defaultAnswer) {
  const QMessageBox::StandardButton preset = defaultAnswer == Answer::Yes ? QMessageBox::Yes : QMessageBox::No;
  const QMessageBox::StandardButton button =
      QMessageBox::question(parent_, kCaption, FromUtf8(text), QMessageBox::Yes | QMessageBox::No, preset);
  // Any result other than Yes, such as a box closed with Escape, is returned as No.
  return button == QMessageBox::Yes ? Answer::Yes : Answer::No;
}

}  // namespace vrx::app
