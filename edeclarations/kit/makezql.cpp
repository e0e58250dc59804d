#include "edeclarations/kit/makezql.h"

#include <dlfcn.h>

#include <filesystem>

#include "base/msgbox/msgbox.h"
#include "base/settings/machineini.h"
#include "base/settings/registrystore.h"
#include "base/text/ansi.h"
#include "edeclarations/kit/edekform.h"
#include "platform/win/folders.h"

namespace {

constexpr const char* kLibrary = "VORNA32.so";

// The library's entry points; the last two are looked up as a check of the
// library's version only.
using CreateFn = int (*)(const char* symbol, const char* name, int flags);
using DeleteFn = int (*)(int form, int flags);
using SetTextFn = int (*)(int form, const char* text, int kind, int extra);
using OpenViewFn = int (*)(int form, const char* title, void* window, int flags);

class FormsLibrary {
 public:
  ~FormsLibrary() {
    if (module_) dlclose(module_);
  }

  bool Load() {
    const std::string path = FormsProgramLibraryPath();
    if (path.empty()) {
      MsgBoxId(65277);
      return false;
    }
    module_ = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!module_) {
      MsgBox(FormatStringId(65299, {path}));
      return false;
    }
    create_ = reinterpret_cast<CreateFn>(dlsym(module_, "CreateFormul"));
    delete_ = reinterpret_cast<DeleteFn>(dlsym(module_, "DeleteFormul"));
    setText_ = reinterpret_cast<SetTextFn>(dlsym(module_, "SetTextFormul"));
    openView_ = reinterpret_cast<OpenViewFn>(dlsym(module_, "OpenWidokFormul"));
    const bool print = dlsym(module_, "OpenWydrukFormul") && dlsym(module_, "PrintFormul");
    if (!create_ || !delete_ || !setText_ || !openView_ || !print) {
      dlclose(module_);
      module_ = nullptr;
      MsgBox(FormatStringId(65300, {path}));
      return false;
    }
    return true;
  }

  bool Run(const std::string& symbol, const std::string& title, const std::string& text, void* window,
           int viewFlag, int extra) {
    const int form = create_(Utf8ToAnsi(symbol).c_str(), "", 0);
    if (form == 0) return false;
    setText_(form, Utf8ToAnsi(text).c_str(), 1, extra);
    openView_(form, Utf8ToAnsi(title).c_str(), window, (viewFlag & 0xFF) * 64);
    delete_(form, 0);
    return true;
  }

 private:
  void* module_ = nullptr;
  CreateFn create_ = nullptr;
  DeleteFn delete_ = nullptr;
  SetTextFn setText_ = nullptr;
  OpenViewFn openView_ = nullptr;
};

}  // namespace

std::string GetZqlFormsSetting(const std::string& key, const std::string& def) {
  return GetRegistryString("Formularze ZQL", key, def);
}

std::string FormsProgramLibraryPath() {
  const std::string folder = GetMachineIniString("Formularze", "katalog", "");
  if (folder.empty() || !std::filesystem::path(folder).is_absolute()) return {};
  return platform::win::JoinPath(folder, kLibrary);
}

bool ShowFormsProgramForm(const std::string& symbol, const std::string& title, const std::string& text,
                          void* window, int viewFlag, int extra) {
  FormsLibrary library;
  return library.Load() && library.Run(symbol, title, text, window, viewFlag, extra);
}

CMakeZql::CMakeZql(const std::string& symbol, const std::string& title, void* window, int viewFlag,
                   int extra)
    : m_symbol(symbol), m_title(title), m_window(window), m_viewFlag(viewFlag), m_extra(extra) {}

CMakeZql::~CMakeZql() = default;

bool CMakeZql::Open(const std::string&) { return true; }

bool CMakeZql::SetField(const std::string& name, const std::string& value) {
  if (value.empty()) return true;
  if (!name.empty() && name[0] >= '0' && name[0] <= '9') m_text += 'p';
  m_text += name;
  m_text += '=';
  m_text += value;
  m_text += "\r\n";
  return true;
}

bool CMakeZql::SetCheckField(const std::string& name, const std::string& checks) {
  return SetField(name, checks);
}

void CMakeZql::Clear() { m_text.clear(); }

bool CMakeZql::Make() { return ShowFormsProgramForm(m_symbol, m_title, m_text, m_window, m_viewFlag, m_extra); }

bool InstallFormsProgramPrinter() {
  const std::string path = FormsProgramLibraryPath();
  std::error_code ec;
  if (path.empty() || !std::filesystem::is_regular_file(path, ec)) return false;
  SetFormsProgramPrinter([](const EdekEdition& edition, const EdekTarget& target, const PositionWriter& write) {
    const std::string symbol =
        GetZqlFormsSetting(edition.name, target.formsProgramName.empty() ? edition.name : target.formsProgramName);
    CMakeZql out(symbol, target.formsProgramTitle.empty() ? edition.name : target.formsProgramTitle, nullptr,
                 target.formsProgramView, 0);
    return out.Open("") && write(out) && out.Make();
  });
  return true;
}
