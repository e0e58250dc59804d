#include "base/msgbox/msgbox.h"

#include <cstdio>
#include <map>
#include <utility>

#include "base/msgbox/stringtable.h"

namespace {

MsgBoxHandler& Handler() {
  static MsgBoxHandler handler;
  return handler;
}

std::string& AppName() {
  static std::string name = "Kalder";
  return name;
}

std::map<unsigned, std::string>& StringTable() {
  static std::map<unsigned, std::string> table = [] {
    std::map<unsigned, std::string> t;
    for (const StringTableEntry& e : DesignedStrings()) t[e.id] = e.text;
    return t;
  }();
  return table;
}

void (*&BeforeMsgBox())() {
  static void (*hook)() = nullptr;
  return hook;
}

int ShowRequest(MsgBoxRequest request) {
  if (const auto hook = BeforeMsgBox()) hook();
  if (const auto& h = Handler()) return h(request);
  // Without a window only the caption: texts name persons, their PESEL and pay.
  std::fprintf(stderr, "[%s]\n", request.caption.c_str());
  const MsgBoxButtons b = MsgBoxButtonsOf(request.type);
  return b.code[MsgBoxDefaultPosition(request.type)];
}

}  // namespace

void SetBeforeMsgBox(void (*hook)()) { BeforeMsgBox() = hook; }

MsgBoxHandler SetMsgBoxHandler(MsgBoxHandler handler) {
  return std::exchange(Handler(), std::move(handler));
}

void SetApplicationName(std::string name) { AppName() = std::move(name); }
const std::string& GetApplicationName() { return AppName(); }

MsgBoxButtons MsgBoxButtonsOf(unsigned type) {
  switch (type & MB_TYPEMASK) {
    case MB_OK:
      return {{0, 0, IDOK}};
    case MB_OKCANCEL:
      return {{0, IDOK, IDCANCEL}};
    case MB_ABORTRETRYIGNORE:
      return {{IDABORT, IDRETRY, IDIGNORE}};
    case MB_YESNOCANCEL:
      return {{IDYES, IDNO, IDCANCEL}};
    case MB_YESNO:
      return {{0, IDYES, IDNO}};
    case MB_RETRYCANCEL:
      return {{0, IDRETRY, IDCANCEL}};
    case MB_CANCELTRYCONTINUE:
      return {{IDCANCEL, IDTRYAGAIN, IDCONTINUE}};
    default:
      return {{0, 0, IDOK}};
  }
}

int MsgBoxDefaultPosition(unsigned type) {
  const MsgBoxButtons b = MsgBoxButtonsOf(type);
  int first = 0;
  while (first < 2 && b.code[first] == 0) ++first;
  const int d = static_cast<int>((type & MB_DEFMASK) >> 8);
  return first + d < 3 ? first + d : first;
}

int MsgBoxEscapeAnswer(unsigned type) {
  if ((type & MB_TYPEMASK) == MB_OK) return IDOK;
  for (int code : MsgBoxButtonsOf(type).code)
    if (code == IDCANCEL) return IDCANCEL;
  return 0;
}

int MsgBox(std::string_view text, unsigned type, unsigned helpId) {
  if ((type & MB_ICONMASK) == 0) {
    switch (type & MB_TYPEMASK) {
      case MB_OK:
      case MB_OKCANCEL:
        type |= MB_ICONWARNING;
        break;
      case MB_YESNOCANCEL:
      case MB_YESNO:
        type |= MB_ICONQUESTION;
        break;
      default:
        break;
    }
  }
  return ShowRequest({std::string(text), AppName(), type, static_cast<int>(helpId), 0});
}

int MsgBoxId(unsigned stringId, unsigned type, int helpId) {
  if (helpId == -1) helpId = static_cast<int>(stringId);
  return MsgBox(LoadStringId(stringId), type, static_cast<unsigned>(helpId));
}

int MsgBoxCaption(std::string_view text, const char* caption, unsigned type) {
  return ShowRequest({std::string(text), caption ? caption : "Błąd", type, 0, 0});
}

int MsgBoxTimed(std::string_view text, unsigned milliseconds) {
  return ShowRequest({std::string(text), AppName(), MB_OK | MB_ICONINFORMATION, 0, milliseconds});
}

std::string LoadStringId(unsigned id) {
  const auto& table = StringTable();
  auto it = table.find(id);
  return it == table.end() ? std::string() : it->second;
}

void RegisterStrings(std::initializer_list<std::pair<unsigned, const char*>> entries) {
  for (const auto& [id, text] : entries) StringTable()[id] = text;
}

std::string FormatString(std::string_view pattern, std::initializer_list<std::string_view> args) {
  std::string out;
  out.reserve(pattern.size());
  for (std::size_t i = 0; i < pattern.size(); ++i) {
    const char c = pattern[i];
    if (c == '%' && i + 1 < pattern.size() && pattern[i + 1] >= '1' && pattern[i + 1] <= '9') {
      const std::size_t n = static_cast<std::size_t>(pattern[i + 1] - '1');
      if (n < args.size()) out += *(args.begin() + n);
      ++i;
      continue;
    }
    out += c;
  }
  return out;
}

std::string FormatStringId(unsigned id, std::initializer_list<std::string_view> args) {
  return FormatString(LoadStringId(id), args);
}
