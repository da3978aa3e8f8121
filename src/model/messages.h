#pragma once
// Where the fixed-text messages of the computations go. The window shows a message
// box, the command-line tool prints to stderr and takes the default answer, tests
// record them. Core code never blocks on a user and never decides by itself whether
// a message is shown: callers pass whether the run follows a user action.

#include <string>
#include <string_view>
#include <vector>

namespace vrx {

enum class MessageKind { Information, Warning, Error };
enum class Answer { Yes, No };

/// Whether a run follows a user action; only such runs raise messages.
enum class Interactive { No = 0, Yes = 1 };

class MessageSink {
 public:
  virtual ~MessageSink() = default;
  virtual void show(MessageKind kind, std::string_view text) = 0;
  /// A yes/no question; a sink without a user returns `defaultAnswer`.
  virtual Answer ask(std::string_view text, Answer defaultAnswer) = 0;
};

/// Drops every message: for silent runs and batch jobs.
class NullMessageSink final : public MessageSink {
 public:
  void show(MessageKind, std::string_view) override {}
  Answer ask(std::string_view, Answer defaultAnswer) override { return defaultAnswer; }
};

/// Keeps every message in order; the questions get the default answer.
class RecordingMessageSink final : public MessageSink {
 public:
  struct Entry {
    MessageKind kind;
    std::string text;
  };
  void show(MessageKind kind, std::string_view text) override { entries.push_back({kind, std::string(text)}); }
  Answer ask(std::string_view text, Answer defaultAnswer) override {
    entries.push_back({MessageKind::Information, std::string(text)});
    return defaultAnswer;
  }
  std::vector<std::string> texts() const {
    std::vector<std::string> out;
    for (const auto& e : entries) out.push_back(e.text);
    return out;
  }
  std::vector<Entry> entries;
};

}  // namespace vrx
