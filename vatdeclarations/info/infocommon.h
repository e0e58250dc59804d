#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "base/dates/packeddate.h"
#include "base/xml/xmlelemref.h"
#include "edeclarations/kit/edekform.h"
#include "edeclarations/register/edekregister.h"
#include "edeclarations/xml/idblocks.h"
#include "edeclarations/xml/storedvalues.h"
#include "vatdeclarations/common/schemapaths.h"
#include "vatdeclarations/common/taxpayer.h"

class CMakeSth;
class DbRef;
class FirmRecord;
namespace platform::dao {
class CdbRecordset;
}

// What the information returns (VAT-27, VAT-UE, VAT-UEK) share: the period,
// the taxpayer, the tax office and the filler.

inline constexpr const char* kIncompleteStored =
    "Zapisana deklaracja jest niekompletna lub nie można jej odczytać";  // 65371
inline constexpr const char* kStatementText =
    "Za podanie nieprawdy lub zatajenie prawdy grozi odpowiedzialność przewidziana w Kodeksie "
    "karnym skarbowym.";
inline constexpr const char* kOldDeclarationText =
    "Oświadczam, że są mi znane przepisy Kodeksu karnego skarbowego o odpowiedzialności za podanie "
    "danych niezgodnych z rzeczywistością.";

// The register symbol family whose newest row prefills the filler.
inline constexpr const char* kFillerSymbolPrefix = "VAT";

// The status a register row counts as filed with.
inline bool IsFiledStatus(int status) { return status >= 32 && status <= 3999; }

struct InfoHeader {
  std::int32_t firmId = 0;
  int year = 0;
  int firstMonth = 0;
  int lastMonth = 0;
  bool isNew = false;
  std::string refNo;
  std::string officeCode;
  std::string officeName;
  XmlSubject taxpayer;
  XmlAddress address;        // editions with the address
  std::string countryName;   // the address's country text
  std::string firstName;     // filler, 15
  std::string surname;       // 30
  std::string phone;         // 12 (VAT-27 40)
  PackedDate fillDate = 0;

  bool Monthly() const { return firstMonth == lastMonth; }
  int Quarter() const { return lastMonth / 3; }
  bool HasPeriod() const { return year != 0 && firstMonth != 0 && lastMonth != 0; }
  PackedDate FirstDay() const { return MakePackedDate(year, firstMonth, 1); }
  PackedDate LastDay() const { return PackedLastDayOfMonth(year, lastMonth); }
  // "STY.2024" for a month, "1 kw. 2024" for a quarter.
  std::string PeriodText() const;
  // The register's filler data of the form.
  EdekFillerData Filler() const;
  // Takes the tax office, the filler and the date from the register's data.
  void TakeFiller(const EdekFillerData& filler);
  // Takes only the filler's first name, surname and phone, cut to size.
  void TakeFillerNames(const EdekFillerData& filler);
  // Whose information it is and for which period, under the identity line.
  EdekTarget Target(const std::string& identityLine, bool korekta) const;
};

// The taxpayer of a firm: the owner who holds the whole firm when the firm is
// not a legal person (a natural person), else the firm. NIPs are digits
// only; REGON for a firm, PESEL for a person; with the address the owner's or
// the firm's seat (province, county and commune only in Poland). The tax
// office: the firm's text and, when the office is known, its code. False when
// the firm is not found (told).
bool LoadInfoTaxpayer(std::int32_t firmId, InfoHeader& h, bool withAddress,
                      FirmRecord* firmOut = nullptr);
// The address the printed forms show: the taxpayer's, but the firm's seat
// for a person whose firm asks for its business address; its country text.
XmlAddress PrintedAddress(const InfoHeader& h, std::string& country);
// The filler's first name, surname and phone of the newest "VAT..." row of
// the firm's register; today as the date.
void PrefillInfoFiller(InfoHeader& h);

// The identity line: "Nazwisko Imię, data" (and ", PESEL") of a person, the
// full name (and ", REGON") of a firm.
std::string InfoIdentityLine(const XmlSubject& s, bool withPesel, bool withRegon);

// VAT-UE and VAT-UEK: the identity line, its label and the closing
// statement of the older form's edition (0 to 3) or of the fifth form.
std::string EuIdentityLine(const InfoHeader& h, bool fifth, int edition);
std::string EuIdentityLabel(const InfoHeader& h, bool fifth, int edition);
const char* EuStatementText(bool fifth, int edition);

// The output of the print commands 41985, 41986 and 41988 under the name,
// on the printed form formId; null for another command.
std::unique_ptr<CMakeSth> NewInfoPrintOutput(int command, std::int32_t firmId, const char* name,
                                             const std::string& formId);

// An integer text (blanks around), 0 when it is not wholly one.
int IntOf(std::string_view text);

// "Ta wersja programu nie obsługuje <form>(<variant>)" and " v<schema>".
std::string UnsupportedEditionText(std::string_view form, std::string_view variant,
                                   std::string_view schema);
// "Deklaracja zostanie %s w postaci %s".
bool ConfirmOtherEdition(bool sending, const std::string& editionName);

// The key fields of a row of the firm's declaration register.
struct RegisterRow {
  std::string sub;
  std::string symbol;
  PackedDate thru = 0;
  std::uint8_t korekta = 0;
  int status = 0;
};
// The firm's register of the current mode (the test twin while the test
// gateway is on), read-only, on the index. Database failures pass to the
// caller.
platform::dao::CdbRecordset OpenFirmRegister(DbRef& ref, std::int32_t firmId, const char* index);
// The current row's key fields; false before the first row or after the last.
bool ReadRegisterRow(platform::dao::CdbRecordset& rs, RegisterRow& row);
// The newest filed document of the symbol for the month or for its quarter
// in the firm's register (rs opened on "symbol"): 1 for the month, 2 for the
// quarter, 0 when none; its root into root, rs left on its row. With
// declarationsOnly the corrections are passed over. Database failures pass
// to the caller.
int FindFiledInfo(platform::dao::CdbRecordset& rs, const char* symbol, int year, int month,
                  bool declarationsOnly, XmlElemRef& root);
// A text column of the current row (the document "doc").
std::string RegisterText(platform::dao::CdbRecordset& rs, const char* column);

// The messages of a list too long for its capacity and of a stored document
// that cannot be read (65371, with the values not read); all return false
// for the caller to pass on.
bool TellTooManyRows();
bool TellIncompleteStored();
bool TellIncompleteStored(const StoredValues& values);
