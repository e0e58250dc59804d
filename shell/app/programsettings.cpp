#include "shell/app/programsettings.h"

#include "base/app/appcontext.h"
#include "base/display/displaysettings.h"
#include "base/settings/profiles.h"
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
void WriteInt(const char* key, int value) { SetUserIniInt(kSettingsSection, key, value); }
void WriteFlag(const char* key, bool value) { WriteInt(key, value ? 1 : 0); }

int Clamp(int value, int low, int high) {
  if (value > high) return high;
  if (value < low) return low;
  return value;
}

}  // namespace

void ProgramSettings::Load() {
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
}

void ProgramSettings::Save() const {
  WriteFlag("alt. dialog", altDialog != 0);
  WriteFlag("toolbar", toolbar != 0);
  WriteFlag("status bar", statusBar != 0);
  WriteInt("batch", batch);
  WriteFlag("menu", postingFirst != 0);
  WriteFlag("confirm write", confirmWrite != 0);
  WriteFlag("edit gross", editGross != 0);
  WriteFlag("edit VAT", editVat != 0);
  WriteInt("PayAlgorithm", payAlgorithm);
  WriteInt("Dlg Font", GetDialogFontIndex());
  WriteFlag("CaptBtns", UseCaptionButtons());
  WriteInt("DarkMode", GetColorScheme());
  WriteInt("Font Size", GetListFontSize());
  WriteFlag("palettes", !GetColorMarkingsOff());
  WriteFlag("TestGate", GetTestGateway());
  WriteFlag("PrintUPO", GetPrintUpoReminder());
  WriteFlag("AutoUpd", autoUpdate != 0);
  WriteFlag("RemindBackup", remindBackup != 0);
  WriteFlag("ConfirmExit", confirmExit != 0);
  WriteFlag("HalfNetCars", halfNetCars != 0);
  WriteFlag("KsiegujZNetto", bookVatWithNet != 0);
  WriteFlag("OpenFormula", openFormula != 0);
  WriteFlag("PrintRef", printRef != 0);
  WriteFlag("SaveIncomes", saveIncomes != 0);
  WriteFlag("Pouczenia", instructions != 0);
  WriteFlag("RemindAppx", remindAppendix != 0);
  WriteFlag("OldJPKMicro", oldJpkMicro != 0);
  WriteFlag("OldStatusVAT", oldStatusVat != 0);
  WriteFlag("NumsInCol", numsInColumn != 0);
  WriteFlag("SplitAddr", splitAddress != 0);
  WriteFlag("PwdPDF", protectPdf != 0);
  WriteFlag("Series", series != 0);
  WriteFlag("PIT4CntZw", pit4CountZero != 0);
  WriteFlag("DelayCut", delayCut != 0);
  WriteFlag("TempPDF", GetPdfTempMode());
  WriteFlag("OpenPDF", GetPdfOpenAfter());
  WriteInt("InitFromGUS", initFromGus);
  WriteInt("Cryptoki", cryptoki);
  SetUserIniString(kSettingsSection, "CryptokiPath", cryptokiPath.c_str());
  WriteInt("TabText", (tabSkipIcon ? 1 : 0) | (tabAlias ? 2 : 0) | (tabOwnerCode ? 4 : 0));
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
