#include "shell/app/programsettings.h"

#include "base/app/appcontext.h"
#include "base/settings/profiles.h"
#include "base/settings/registrystore.h"
#include "baseui/display/displaysettings.h"
#include "docgen/pdf/pdfoptions.h"

namespace {

constexpr const char* kSettingsSection = "Settings";

struct OptionSwitches {
  int listFontSize = 10;
  bool colorMarkingsOff = false;
  bool printUpoReminder = false;
};

OptionSwitches& Switches() {
  static OptionSwitches switches;
  return switches;
}

int ReadInt(const char* key, int def) { return GetUserIniInt(kSettingsSection, key, def); }
bool ReadFlag(const char* key, int def) { return ReadInt(key, def) != 0; }

int Clamp(int value, int low, int high) {
  if (value > high) return high;
  if (value < low) return low;
  return value;
}

}  // namespace

void ProgramSettings::Load() {
  // The registry store as it stands before the user's options apply.
  storedDisplay_.clear();
  for (const char* name : {"DlgFont", "CaptBtns", "DarkMode", "Direct2D"}) {
    constexpr std::uint32_t kAbsent = 0xFFFFFFFFu;
    const std::uint32_t value = GetRegistryDword("Settings", name, kAbsent);
    if (value != kAbsent) storedDisplay_[name] = value;
  }
  altDialog = ReadFlag("alt. dialog", 0);
  SetEnterMovesFocus(altDialog != 0);
  toolbar = ReadFlag("toolbar", 1);
  statusBar = ReadFlag("status bar", 1);
  batch = ReadInt("batch", 5);
  postingFirst = ReadFlag("menu", 1);
  confirmWrite = ReadFlag("confirm write", 0);
  editGross = ReadFlag("edit gross", 0);
  editVat = ReadFlag("edit VAT", 1);
  payAlgorithm = static_cast<std::uint8_t>(ReadInt("PayAlgorithm", 1));
  SetDialogFontIndex(Clamp(ReadInt("Dlg Font", 0), 0, 3));
  SetCommandBarMode(ReadFlag("CaptBtns", 1));
  SetColorScheme(ReadInt("DarkMode", 0));
  SetListFontSize(ReadInt("Font Size", 10));
  SetColorMarkingsOff(!ReadFlag("palettes", 1));
  SetTestGateway(ReadFlag("TestGate", 0));
  SetPrintUpoReminder(ReadFlag("PrintUPO", 0));
  autoUpdate = ReadFlag("AutoUpd", 1);
  remindBackup = ReadFlag("RemindBackup", 1);
  confirmExit = ReadFlag("ConfirmExit", 0);
  halfNetCars = ReadFlag("HalfNetCars", 0);
  bookVatWithNet = ReadFlag("KsiegujZNetto", 1);
  openFormula = ReadFlag("OpenFormula", 1);
  printRef = ReadFlag("PrintRef", 1);
  saveIncomes = ReadFlag("SaveIncomes", 1);
  instructions = ReadFlag("Pouczenia", 1);
  remindAppendix = ReadFlag("RemindAppx", 1);
  oldJpkMicro = ReadFlag("OldJPKMicro", 0);
  oldStatusVat = ReadFlag("OldStatusVAT", 0);
  numsInColumn = ReadFlag("NumsInCol", 0);
  splitAddress = ReadFlag("SplitAddr", 0);
  protectPdf = ReadFlag("PwdPDF", 1);
  series = ReadFlag("Series", 0);
  pit4CountZero = ReadFlag("PIT4CntZw", 1);
  delayCut = ReadFlag("DelayCut", 0);
  SetPdfTempMode(ReadFlag("TempPDF", 1));
  SetPdfOpenAfter(ReadFlag("OpenPDF", 1));
  initFromGus = Clamp(ReadInt("InitFromGUS", 1), 0, 2);
  cryptoki = ReadInt("Cryptoki", 0);
  cryptokiPath = GetUserIniString(kSettingsSection, "CryptokiPath", "");
  const int tabText = ReadInt("TabText", 6);
  tabSkipIcon = (tabText & 1) != 0;
  tabAlias = (tabText & 2) != 0;
  tabOwnerCode = (tabText & 4) != 0;
  stored_ = Texts();
}

std::map<std::string, std::string> ProgramSettings::Texts() const {
  std::map<std::string, std::string> t;
  auto flag = [&t](const char* key, bool on) { t[key] = on ? "1" : "0"; };
  auto number = [&t](const char* key, int value) { t[key] = std::to_string(value); };
  flag("alt. dialog", altDialog != 0);
  flag("toolbar", toolbar != 0);
  flag("status bar", statusBar != 0);
  number("batch", batch);
  flag("menu", postingFirst != 0);
  flag("confirm write", confirmWrite != 0);
  flag("edit gross", editGross != 0);
  flag("edit VAT", editVat != 0);
  number("PayAlgorithm", payAlgorithm);
  number("Dlg Font", GetDialogFontIndex());
  flag("CaptBtns", UseCaptionButtons());
  number("DarkMode", GetColorScheme());
  number("Font Size", GetListFontSize());
  flag("palettes", !GetColorMarkingsOff());
  flag("TestGate", GetTestGateway());
  flag("PrintUPO", GetPrintUpoReminder());
  flag("AutoUpd", autoUpdate != 0);
  flag("RemindBackup", remindBackup != 0);
  flag("ConfirmExit", confirmExit != 0);
  flag("HalfNetCars", halfNetCars != 0);
  flag("KsiegujZNetto", bookVatWithNet != 0);
  flag("OpenFormula", openFormula != 0);
  flag("PrintRef", printRef != 0);
  flag("SaveIncomes", saveIncomes != 0);
  flag("Pouczenia", instructions != 0);
  flag("RemindAppx", remindAppendix != 0);
  flag("OldJPKMicro", oldJpkMicro != 0);
  flag("OldStatusVAT", oldStatusVat != 0);
  flag("NumsInCol", numsInColumn != 0);
  flag("SplitAddr", splitAddress != 0);
  flag("PwdPDF", protectPdf != 0);
  flag("Series", series != 0);
  flag("PIT4CntZw", pit4CountZero != 0);
  flag("DelayCut", delayCut != 0);
  flag("TempPDF", GetPdfTempMode());
  flag("OpenPDF", GetPdfOpenAfter());
  number("InitFromGUS", initFromGus);
  number("Cryptoki", cryptoki);
  t["CryptokiPath"] = cryptokiPath;
  number("TabText", (tabSkipIcon ? 1 : 0) | (tabAlias ? 2 : 0) | (tabOwnerCode ? 4 : 0));
  return t;
}

void ProgramSettings::Save() {
  for (const auto& [key, text] : Texts()) {
    const auto old = stored_.find(key);
    if (old != stored_.end() && old->second == text) continue;
    if (SetUserIniString(kSettingsSection, key.c_str(), text.c_str())) stored_[key] = text;
  }
}

std::map<std::string, std::uint32_t> ProgramSettings::DisplayValues() const {
  std::map<std::string, std::uint32_t> v;
  v["DlgFont"] = static_cast<std::uint32_t>(GetDialogFontIndex());
  v["CaptBtns"] = UseCaptionButtons() ? 1 : 0;
  v["DarkMode"] = static_cast<std::uint32_t>(GetColorScheme());
  v["Direct2D"] = GetDirect2DDrawing() ? 1 : 0;
  return v;
}

void ProgramSettings::SaveDisplayToRegistry() {
  for (const auto& [name, value] : DisplayValues()) {
    const auto old = storedDisplay_.find(name);
    if (old != storedDisplay_.end() && old->second == value) continue;
    if (SetRegistryDword("Settings", name, value) == 0) storedDisplay_[name] = value;
  }
}

int GetListFontSize() { return Switches().listFontSize; }
void SetListFontSize(int points) { Switches().listFontSize = points; }
bool GetColorMarkingsOff() { return Switches().colorMarkingsOff; }
void SetColorMarkingsOff(bool off) { Switches().colorMarkingsOff = off; }
bool GetPrintUpoReminder() { return Switches().printUpoReminder; }
void SetPrintUpoReminder(bool on) { Switches().printUpoReminder = on; }

int ListFontStepPoints(int step) {
  static const int kPoints[] = {8, 10, 12, 14};
  return kPoints[Clamp(step, 0, 3)];
}
