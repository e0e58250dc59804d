#include "edeclarations/partner/sarnet.h"

#include <dlfcn.h>

#include <algorithm>
#include "base/msgbox/msgbox.h"
#include "base/text/utf8.h"
#include "platform/win/registry.h"
#include "shell/app/appstate.h"

namespace {

constexpr const char* kSarnetKey = "Software\\Trelvik\\Sarnet";
constexpr const char* kEmptyNip = "NIP firmy jest pusty, co uniemożliwia współpracę z Sarnet";

using InitServerFn = int (*)(const char*, int, const char*);
using CloseServerFn = void (*)(int);
using LoginFn = int (*)(const char*, const char*);
using SetActiveFn = int (*)(const char*);
using RefFn = void (*)(const char*);
using ListFn = void (*)(const char*, const char*);
using GetSystemFn = char* (*)(const char*);
using FreeFn = void (*)(char*);
using InitFirmFn = int (*)(const char*, const char*);

struct SarnetState {
  void* module = nullptr;
  InitServerFn initServer = nullptr;
  CloseServerFn closeServer = nullptr;
  LoginFn login = nullptr;
  SetActiveFn setActive = nullptr;
  RefFn view = nullptr;
  RefFn print = nullptr;
  ListFn accountingList = nullptr;
  GetSystemFn getSystem = nullptr;
  FreeFn freePointer = nullptr;
  InitFirmFn initFirm = nullptr;
  bool started = false;
  bool loggedIn = false;
  bool warned = false;
  std::string activeNip;
};

SarnetState& State() {
  static SarnetState state;
  return state;
}

std::string FolderValue(const char* name) {
  const auto value =
      platform::win::RegQueryValue(platform::win::RegRoot::CurrentUser, kSarnetKey, name);
  if (!value || value->type != platform::win::RegType::String || value->text.empty()) return {};
  std::string folder = value->text;
  if (folder.back() != '/') folder += '/';
  return folder;
}

std::string Digits(std::string_view text) {
  std::string out;
  for (char c : text)
    if (c >= '0' && c <= '9') out += c;
  return out;
}

void Unload(SarnetState& s) {
  if (s.module) dlclose(s.module);
  const bool warned = s.warned;
  s = SarnetState{};
  s.warned = warned;
}

// Loads the library and resolves every entry point, in the designed order.
bool Load(SarnetState& s) {
  if (s.module) return true;
  const std::string path = SarnetLibraryPath();
  if (path.empty() || path.front() != '/' ||
      !(s.module = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL))) {
    MsgBox(FormatStringId(65299, {path.empty() ? std::string("SARNETIN.so") : path}));
    return false;
  }
  struct Entry {
    const char* name;
    void** slot;
  };
  const Entry entries[] = {
      {"SARNET_InitServer", reinterpret_cast<void**>(&s.initServer)},
      {"SARNET_CloseServer", reinterpret_cast<void**>(&s.closeServer)},
      {"SARNET_ExecuteLoginSystem", reinterpret_cast<void**>(&s.login)},
      {"SARNET_SetActiveSystemF", reinterpret_cast<void**>(&s.setActive)},
      {"SARNET_EdkView", reinterpret_cast<void**>(&s.view)},
      {"SARNET_EdkPrint", reinterpret_cast<void**>(&s.print)},
      {"SARNET_KsiegowoscLista", reinterpret_cast<void**>(&s.accountingList)},
      {"SARNET_GetSystem", reinterpret_cast<void**>(&s.getSystem)},
      {"SARNET_FreePointer", reinterpret_cast<void**>(&s.freePointer)},
      {"SARNET_InitKalderVX", reinterpret_cast<void**>(&s.initFirm)},
  };
  for (const Entry& e : entries) {
    *e.slot = dlsym(s.module, e.name);
    if (!*e.slot) {
      MsgBox("W bibliotece " + path + " brak funkcji " + e.name);
      Unload(s);
      return false;
    }
  }
  return true;
}

}  // namespace

std::string GetSarnetInstallDir() { return FolderValue("KatalogInstalacji"); }

std::string GetSarnetExportDir() {
  std::string folder = FolderValue("KatalogEksportu");
  if (folder.empty()) {
    const std::string install = GetSarnetInstallDir();
    if (!install.empty()) folder = install + "FORMAT/";
  }
  return folder;
}

bool SetSarnetExportDir(std::string_view folder) {
  return platform::win::RegSetValue(
             platform::win::RegRoot::CurrentUser, kSarnetKey, "KatalogEksportu",
             platform::win::RegValue::String(std::string(folder))) == platform::win::kErrorSuccess;
}

std::string SarnetLibraryPath() {
  const std::string folder = GetSarnetInstallDir();
  return folder.empty() ? std::string() : folder + "SARNETIN.so";
}

bool StartSarnet() {
  SarnetState& s = State();
  if (s.loggedIn) return true;
  const CurrentUser* user = GetCurrentUser();
  const int operatorId = user ? user->operatorId : 0;
  if (operatorId == 0 && IsLoginSecurityOn() && user && user->userId != 0 && !s.warned) {
    if (MsgBox("Nie masz przypisanego identyfikatora operatora Sarnet.\nBędziesz zalogowany do "
               "Sarnet jako anonimowy operator (\"SARNET\").",
               MB_OKCANCEL | MB_ICONWARNING) != IDOK)
      return false;
    s.warned = true;
  }
  if (!s.started) {
    if (!Load(s)) return false;
    if (!s.initServer("", operatorId ? operatorId : -1, GetSarnetInstallDir().c_str())) {
      MsgBox("Nie udało się uruchomić Sarnet");
      return false;
    }
    s.started = true;
    s.loggedIn = operatorId != 0;
  }
  if (!s.loggedIn) s.loggedIn = s.login("SARNET", "") != 0;
  return s.loggedIn;
}

std::string SarnetSystemOfNip(std::string_view nipDigits) {
  SarnetState& s = State();
  if (!s.getSystem) return {};
  const std::string nip(nipDigits);
  char* text = s.getSystem(nip.c_str());
  if (!text) return {};
  std::string id(text);
  s.freePointer(text);
  return id;
}

std::string EnsureSarnetSystem(std::string_view nipDigits, std::string_view firmName, bool report) {
  if (nipDigits.empty()) {
    MsgBox(kEmptyNip);
    return {};
  }
  std::string id = SarnetSystemOfNip(nipDigits);
  if (!id.empty()) {
    if (report)
      MsgBox("Tej firmie odpowiada w Sarnet system o identyfikatorze " + id,
             MB_OK | MB_ICONINFORMATION);
    return id;
  }
  if (MsgBox("Dla tej firmy nie ma systemu w Sarnet.\nCzy chcesz go teraz utworzyć?",
             MB_YESNO | MB_ICONQUESTION) != IDYES)
    return {};
  const std::u32string points = ToCodePoints(firmName);
  const std::string name = FromCodePoints(
      std::u32string_view(points).substr(0, std::min<std::size_t>(50, points.size())));
  if (!State().initFirm(name.c_str(), std::string(nipDigits).c_str())) return {};
  id = SarnetSystemOfNip(nipDigits);
  if (!id.empty())
    MsgBox("W Sarnet utworzono dla tej firmy system o identyfikatorze " + id,
           MB_OK | MB_ICONINFORMATION);
  else
    MsgBox("Utworzono system w Sarnet, ale nie udało się odczytać jego identyfikatora");
  return id;
}

bool ActivateSarnetSystem(std::string_view nip, std::string_view firmName) {
  SarnetState& s = State();
  const std::string digits = Digits(nip);
  if (digits.empty()) {
    MsgBox(kEmptyNip);
    return false;
  }
  if (digits == s.activeNip) return true;
  const std::string id = EnsureSarnetSystem(digits, firmName, false);
  if (id.empty() || !s.setActive(id.c_str())) return false;
  s.activeNip = digits;
  return true;
}

void SarnetExportFirm(std::string_view nip, std::string_view firmName) {
  const std::string digits = Digits(nip);
  // A firm without NIP is refused before the library is touched.
  if (digits.empty()) {
    MsgBox(kEmptyNip);
    return;
  }
  if (StartSarnet()) EnsureSarnetSystem(digits, firmName, true);
}

bool SarnetCall(std::string_view nip, std::string_view firmName) {
  if (Digits(nip).empty()) {
    MsgBox(kEmptyNip);
    return false;
  }
  if (!StartSarnet() || !ActivateSarnetSystem(nip, firmName)) return false;
  State().accountingList(std::string(nip).c_str(), std::string(firmName).c_str());
  return true;
}

void SarnetCallWithFlag(std::string_view nip, std::string_view firmName,
                        std::string_view documentRef, bool print) {
  if (Digits(nip).empty()) {
    MsgBox(kEmptyNip);
    return;
  }
  if (!StartSarnet() || !ActivateSarnetSystem(nip, firmName)) return;
  const std::string ref(documentRef);
  (print ? State().print : State().view)(ref.c_str());
}

void ShutdownSarnet(int argument) {
  SarnetState& s = State();
  if (!s.module) return;
  if (s.started) s.closeServer(argument);
  Unload(s);
  s.warned = false;
}
