// The per-user settings reader on arbitrary text. Whatever it reads must give
// settings within their ranges, and writing them out and reading that back must give
// the same settings: a user's file can never grow into something the program cannot
// read again.
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "document/user_settings.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const vrx::UserSettings first = vrx::ReadUserSettings(text);
  if (first.app.magnify < 1 || first.app.magnify > 500) std::abort();
  if (first.window.recentFiles.size() > static_cast<size_t>(vrx::kRecentFileCount)) std::abort();

  const vrx::UserSettings second = vrx::ReadUserSettings(vrx::WriteUserSettings(first));
  if (second.app.magnify != first.app.magnify || second.app.costPerWeek != first.app.costPerWeek ||
      second.app.currency != first.app.currency || second.window.applicationLook != first.window.applicationLook ||
      second.window.recentFiles != first.window.recentFiles) {
    std::abort();
  }
  return 0;
}
