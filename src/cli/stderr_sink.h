#pragma once
// The message sink of the command-line tool: there is no user to ask, so every
// message is printed to stderr on one line and questions take their default answer.

#include <ostream>

#include "model/messages.h"

namespace vrx::cli {

class StderrMessageSink final : public MessageSink {
 public:
  explicit StderrMessageSink(std::ostream& out);
  void show(MessageKind kind, std::string_view text) override;
  Answer ask(std::string_view text, Answer defaultAnswer) override;

 private:
  std::ostream& out_;
};

}  // namespace vrx::cli
