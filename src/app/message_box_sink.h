#pragma once
// The window's MessageSink: the core's messages in message boxes over the main
// window. Tests give the window a recording sink instead, so nothing waits for a
// click on the offscreen platform.

#include <QPointer>
#include <QWidget>

#include "model/messages.h"

namespace vrx::app {

class MessageBoxSink final : public MessageSink {
 public:
  explicit MessageBoxSink(QWidget* parent = nullptr) : parent_(parent) {}
  void setParent(QWidget* parent) { parent_ = parent; }

  void show(MessageKind kind, std::string_view text) override;
  Answer ask(std::string_view text, Answer defaultAnswer) override;

 private:
  QPointer<QWidget> parent_;
};

}  // namespace vrx::app
