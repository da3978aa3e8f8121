#include "cli/stderr_sink.h"

#include <string>

namespace vrx::cli {
namespace {

// Messages are written for a message box and may hold line breaks; on stderr each
// message stays on one line so that scripts can read them line by line.
std::string OneLine(std::string_view text) {
  std::string line(text);
  for (char& c : line) {
    if (c == '\n' || c == '\r' || c == '\t') c = ' ';
  }
  return line;
}

std::string_view KindName(MessageKind kind) {
  switch (kind) {
    case MessageKind::Information: return "note";
    case MessageKind::Warning: return "warning";
    case MessageKind::Error: return "error";
  }
  return "note";
}

}  // namespace

StderrMessageSink::StderrMessageSink(std::ostream& out) : out_(out) {}

void StderrMessageSink::show(MessageKind kind, std::string_view text) {
  out_ << "vrx-cli: " << KindName(kind) << ": " << OneLine(text) << '\n';
}

Answer StderrMessageSink::ask(std::string_view text, Answer defaultAnswer) {
  out_ << "vrx-cli: question: " << OneLine(text) << " [answered " << (defaultAnswer == Answer::Yes ? "Yes" : "No")
       << "]\n";
  return defaultAnswer;
}

}  // namespace vrx::cli
