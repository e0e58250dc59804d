#pragma once

#include <cstdint>
#include <map>
#include <string>

// The logged-in user's program options, kept in section "Settings" of the
// per-user settings.ini. Load runs once after the login and also applies the
// display switches and the program-wide flags that the options drive; Save
// writes the changed keys back at exit when the user keeps the final settings.
struct ProgramSettings {
  std::int32_t toolbar = 1;         // "toolbar"
  std::int32_t statusBar = 1;       // "status bar"
  std::int32_t altDialog = 0;       // "alt. dialog": Enter moves between fields
  std::int32_t batch = 5;           // "batch"
  std::int32_t postingFirst = 1;    // "menu"
  std::int32_t confirmWrite = 0;    // "confirm write"
  std::int32_t editGross = 0;       // "edit gross"
  std::int32_t editVat = 1;         // "edit VAT"
  std::uint8_t payAlgorithm = 1;    // "PayAlgorithm"
  std::uint8_t autoUpdate = 1;      // "AutoUpd"
  std::uint8_t remindBackup = 1;    // "RemindBackup"
  std::uint8_t confirmExit = 0;     // "ConfirmExit"
  std::uint8_t halfNetCars = 0;     // "HalfNetCars"
  std::uint8_t bookVatWithNet = 1;  // "KsiegujZNetto"
  std::uint8_t openFormula = 1;     // "OpenFormula"
  std::uint8_t printRef = 1;        // "PrintRef"
  std::uint8_t saveIncomes = 1;     // "SaveIncomes"
  std::uint8_t instructions = 1;    // "Pouczenia"
  std::uint8_t remindAppendix = 1;  // "RemindAppx"
  std::uint8_t oldJpkMicro = 0;     // "OldJPKMicro"
  std::uint8_t oldStatusVat = 0;    // "OldStatusVAT"
  std::uint8_t numsInColumn = 0;    // "NumsInCol"
  std::int32_t initFromGus = 1;     // "InitFromGUS" 0..2
  std::uint8_t splitAddress = 0;    // "SplitAddr"
  std::uint8_t protectPdf = 1;      // "PwdPDF"
  std::uint8_t series = 0;          // "Series"
  std::uint8_t pit4CountZero = 1;   // "PIT4CntZw"
  std::uint8_t delayCut = 0;        // "DelayCut"
  std::int32_t cryptoki = 0;        // "Cryptoki"
  std::string cryptokiPath;         // "CryptokiPath"
  std::uint8_t tabSkipIcon = 0;     // "TabText" bit 0
  std::uint8_t tabAlias = 1;        // "TabText" bit 1
  std::uint8_t tabOwnerCode = 1;    // "TabText" bit 2

  // Reads every key of the current user's settings.ini and applies the
  // display switches and flags (a missing key gives its default).
  void Load();
  // Writes the keys whose values changed since Load (or the last Save), each
  // on its own: another program sharing the file keeps the keys it changed,
  // and an interrupted save loses no other key. Before any Load every key
  // counts as changed. A failed write is told (once per file).
  void Save();
  // Writes the display values of the registry store ("DlgFont", "CaptBtns",
  // "DarkMode", "Direct2D") that differ from what the store held at Load.
  void SaveDisplayToRegistry();

 private:
  // Each key of settings.ini with the text of its current value.
  std::map<std::string, std::string> Texts() const;
  std::map<std::string, std::uint32_t> DisplayValues() const;

  std::map<std::string, std::string> stored_;           // settings.ini as loaded or saved
  std::map<std::string, std::uint32_t> storedDisplay_;  // the registry store as loaded
};

// The switches the options drive that live outside the record: the list font
// size in points and colour markings in lists (the list windows' font and
// switch follow them), and the reminder below. The two options of protected
// PDF files are the document library's (docgen/pdf/pdfoptions.h).
int GetListFontSize();
void SetListFontSize(int points);
bool GetColorMarkingsOff();
void SetColorMarkingsOff(bool off);
// The reminder of official receipts fetched and not printed, asked at exit.
bool GetPrintUpoReminder();
void SetPrintUpoReminder(bool on);

// The list font sizes of the steps 0 to 3: 8, 10, 12, 14 points.
int ListFontStepPoints(int step);
