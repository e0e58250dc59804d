/*
 * Builds two kinds of text for a firm's windows: keys that identify an open window and captions
 * that the user reads. Keys are made from ids, periods and free text alone, so changing a tab
 * setting or renaming a firm does not alter them. Captions come in pairs: the title spells
 * everything out, while the tab follows the options that CurrentTabCaptionOptions takes from the
 * program settings.
 */
#include "shell/firms/firmwindows.h"

#include "base/dates/monthnames.h"
#include "shell/app/appstate.h"

namespace {

// The kind keeps different windows of one firm apart: firm 7 gives "firm-assets:7" and
// "firm-equipment:7".
std::string FirmKey(const char* kind, std::int32_t firmId) {
  return std::string("firm-") + kind + ":" + std::to_string(firmId);
}

// Callers pass the word with its trailing blank, so leaving it out leaves no blank at the start of
// the tab.
std::string KindWord(const char* word, const TabCaptionOptions& o) {
  return o.kindWord ? std::string(word) : std::string();
}

}  // namespace

std::string DocumentsWindowKey(std::int32_t firmId, int year, int month) {
  // Year and month are packed into one number, distinct for each month: March 2025 gives 2025 *
  // 65536 + 3 = 132710403.
  return FirmKey("documents", firmId) + ":" + std::to_string(year * 65536 + month);
}

std::string MileageWindowKey(std::int32_t firmId, int year, int month,
                             const std::string& registration) {
  // The registration is free text and stands last, so a colon inside it cannot be confused with
  // the separators before it.
  return FirmKey("mileage", firmId) + ":" + std::to_string(year) + ":" + std::to_string(month) +
         ":" + registration;
}

// The contractors window keeps the key it had before the firm list joined.
std::string ContractorsWindowKey(std::int32_t firmId) { return "Kt:" + std::to_string(firmId); }
std::string FixedAssetsWindowKey(std::int32_t firmId) { return FirmKey("assets", firmId); }
std::string EmployeesWindowKey(std::int32_t firmId) { return FirmKey("employees", firmId); }

std::string PayrollWindowKey(std::int32_t firmId, int year, int month) {
  return FirmKey("payroll", firmId) + ":" + std::to_string(year * 65536 + month);
}

std::string InvoicesWindowKey(std::int32_t firmId, const std::string& series, int year) {
  // The series comes after the year for the same reason: "firm-invoices:7:2025:A".
  return FirmKey("invoices", firmId) + ":" + std::to_string(year) + ":" + series;
}

std::string InternalVouchersWindowKey(std::int32_t firmId, int year) {
  return FirmKey("vouchers", firmId) + ":" + std::to_string(year);
}

std::string EquipmentWindowKey(std::int32_t firmId) { return FirmKey("equipment", firmId); }

TabCaptionOptions CurrentTabCaptionOptions() {
  const ProgramSettings& s = GetProgramSettings();
  // The first setting is stored as "skip the word" and is turned round here: 0, its default, shows
  // the word.
  return TabCaptionOptions{s.tabSkipIcon == 0, s.tabAlias != 0};
}

std::string TabFirmName(const std::string& shortName, const std::string& alias,
                        const TabCaptionOptions& options) {
  return options.alias && !alias.empty() ? alias : shortName;
}

WindowCaptions InternalVouchersCaptions(int year, const std::string& shortName,
                                        const std::string& alias, const TabCaptionOptions& o) {
  const std::string y = std::to_string(year);
  // With the word off and the alias on, 2025, "Alfa" and alias "A1" give the title "Dowody
  // wewnętrzne 2025 r. Alfa" and the tab "2025 r. A1".
  return {"Dowody wewnętrzne " + y + " r. " + shortName,
          KindWord("Dowody wewnętrzne ", o) + y + " r. " + TabFirmName(shortName, alias, o)};
}

WindowCaptions MileageCaptions(int year, int month, const std::string& registration,
                               const std::string& shortName, const std::string& alias,
                               const TabCaptionOptions& o) {
  // Title and tab share this middle part; the tab puts a shorter word before it.
  const std::string period = FormatMonthYear(year, month) + ", " + registration + " w ";
  return {"Ewidencja przebiegu " + period + shortName,
          KindWord("Przebieg ", o) + period + TabFirmName(shortName, alias, o)};
}

WindowCaptions FixedAssetsCaptions(const std::string& shortName, const std::string& alias,
                                   const TabCaptionOptions& o) {
  // With the word off the tab is the bare firm name, the same as for the equipment window; the
  // title still tells them apart.
  return {"Środki trwałe " + shortName,
          KindWord("Środki trwałe ", o) + TabFirmName(shortName, alias, o)};
}

WindowCaptions EquipmentCaptions(const std::string& shortName, const std::string& alias,
                                 const TabCaptionOptions& o) {
  return {"Wyposażenie " + shortName,
          KindWord("Wyposażenie ", o) + TabFirmName(shortName, alias, o)};
}
