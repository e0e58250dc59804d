#include "docgen/callbacks.h"

#include <cstdarg>
#include <cstdio>
#include <filesystem>
#include <utility>

#include "base/msgbox/msgbox.h"
#include "docgen/internal/hooks.h"
#include "docgen/internal/platform.h"

namespace quorin {
namespace {

struct Handlers {
  MessageHandler message;
  OpenFileHandler open;
  SaveFileHandler save;
  std::string lastSaveFolder;
};

Handlers& TheHandlers() {
  static Handlers handlers;
  return handlers;
}

// The id of the default button of a message-box type, as the box would answer
// when the user just pressed Enter.
int DefaultAnswer(unsigned type) {
  static const int kButtons[][3] = {
      {IDOK, 0, 0},         {IDOK, IDCANCEL, 0},      {IDABORT, IDRETRY, IDIGNORE},
      {IDYES, IDNO, IDCANCEL}, {IDYES, IDNO, 0},      {IDRETRY, IDCANCEL, 0},
      {IDCANCEL, IDTRYAGAIN, IDCONTINUE}};
  unsigned set = type & MB_TYPEMASK;
  if (set > 6) set = 0;
  unsigned pos = (type & MB_DEFMASK) >> 8;
  if (pos > 2 || kButtons[set][pos] == 0) pos = 0;
  return kButtons[set][pos];
}

}  // namespace

MessageHandler SetMessageHandler(MessageHandler handler) {
  return std::exchange(TheHandlers().message, std::move(handler));
}

OpenFileHandler SetOpenFileHandler(OpenFileHandler handler) {
  return std::exchange(TheHandlers().open, std::move(handler));
}

SaveFileHandler SetSaveFileHandler(SaveFileHandler handler) {
  return std::exchange(TheHandlers().save, std::move(handler));
}

int ShowMessage(const std::string& text, unsigned type) {
  if (TheHandlers().message) return TheHandlers().message(text, type);
  std::fprintf(stderr, "%s\n", text.c_str());
  return DefaultAnswer(type);
}

bool OpenForUser(const std::string& path) {
  if (TheHandlers().open) return TheHandlers().open(path);
  return sys::OpenWithDesktop(path);
}

bool HasSaveHandler() { return static_cast<bool>(TheHandlers().save); }

std::optional<std::string> AskSavePath(const std::string& proposedName,
                                       const std::string& filter) {
  Handlers& h = TheHandlers();
  if (!h.save) return std::nullopt;
  std::optional<std::string> path = h.save(proposedName, filter, h.lastSaveFolder);
  if (path && !path->empty()) {
    h.lastSaveFolder = std::filesystem::path(*path).parent_path().string();
  }
  if (path && path->empty()) return std::nullopt;
  return path;
}

std::string Format(const char* format, ...) {
  va_list args;
  va_start(args, format);
  va_list copy;
  va_copy(copy, args);
  int n = std::vsnprintf(nullptr, 0, format, copy);
  va_end(copy);
  std::string out(n > 0 ? static_cast<std::size_t>(n) : 0, '\0');
  if (n > 0) std::vsnprintf(out.data(), out.size() + 1, format, args);
  va_end(args);
  return out;
}

}  // namespace quorin
