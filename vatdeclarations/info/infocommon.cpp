#include "vatdeclarations/info/infocommon.h"

#include <cstdio>
#include <utility>

#include "base/app/apphelpers.h"
#include "base/dates/clock.h"
#include "base/dates/monthnames.h"
#include "base/msgbox/msgbox.h"
#include "base/text/identifiers.h"
#include "base/xml/xmldom.h"
#include "database/fields/fieldhelpers.h"
#include "database/pool/dbpool.h"
#include "docgen/forms/makefieldsbyfrm.h"
#include "docgen/forms/makepdfbyfrm.h"
#include "docgen/forms/maketxt.h"
#include "edeclarations/kit/edekform.h"
#include "edeclarations/kit/edekkit.h"
#include "firms/firmrecord.h"
#include "firms/firmservices.h"
#include "platform/dao/dao.h"
#include "vatdeclarations/common/filler.h"
#include "vatdeclarations/info/inforows.h"

std::string InfoHeader::PeriodText() const {
  if (Monthly()) return FormatMonthYear(year, lastMonth);
  char buf[32];
  std::snprintf(buf, sizeof buf, "%d kw. %d", Quarter(), year);
  return buf;
}

EdekFillerData InfoHeader::Filler() const {
  return MakeFillerData(officeName, countryName, firstName, surname, phone, fillDate);
}

void InfoHeader::TakeFiller(const EdekFillerData& f) {
  officeName = f.US;
  if (!f.kraj1.empty()) countryName = f.kraj1;
  TakeFillerNames(f);
  fillDate = f.date_filled;
}

void InfoHeader::TakeFillerNames(const EdekFillerData& f) {
  firstName = CutToChars(f.first_name, 15);
  surname = CutToChars(f.last_name, 30);
  phone = CutToChars(f.phone, 12);
}

EdekTarget InfoHeader::Target(const std::string& identityLine, bool korekta) const {
  EdekTarget t;
  t.displayName = identityLine;
  t.id = firmId;
  t.firstDay = FirstDay();
  t.lastDay = LastDay();
  t.korekta = korekta ? 1 : 0;
  t.filler = Filler();
  t.birthHint = taxpayer.birth;
  return t;
}

bool LoadInfoTaxpayer(std::int32_t firmId, InfoHeader& h, bool withAddress, FirmRecord* firmOut) {
  FirmRecord firm;
  if (!firm.Load(firmId)) return false;
  h.firmId = firmId;
  FirmTaxpayer taxpayer = LoadFirmTaxpayer(firm);
  h.taxpayer = std::move(taxpayer.subject);
  if (withAddress) {
    h.address = std::move(taxpayer.address);
    h.countryName = std::move(taxpayer.countryName);
  }
  h.officeName = firm.TaxOffice();
  h.officeCode = TaxOfficeCodeOf(firm);
  if (firmOut) *firmOut = firm;
  return true;
}

XmlAddress PrintedAddress(const InfoHeader& h, std::string& country) {
  country = h.countryName;
  if (!h.taxpayer.natural) return h.address;
  FirmRecord firm;
  if (!firm.Load(h.firmId) || !firm.HasFlag(firmflag::kVat7BusinessAddress)) return h.address;
  return FirmSeatAddress(firm, country);
}

void PrefillInfoFiller(InfoHeader& h) {
  EdekFillerData f;
  if (EdekRegKey(0, h.firmId, "").LoadLatestFillerData(kFillerSymbolPrefix, f))
    h.TakeFillerNames(f);
  h.fillDate = GetToday().ToPacked();
}

std::string InfoIdentityLine(const XmlSubject& s, bool withPesel, bool withRegon) {
  if (s.natural) {
    std::string line = NaturalIdentityLine(s, true);
    if (withPesel && !s.pesel.empty()) line += ", " + s.pesel;
    return line;
  }
  std::string line = s.fullName;
  if (withRegon && !s.regon.empty()) line += ", " + s.regon;
  return line;
}

std::string EuIdentityLine(const InfoHeader& h, bool fifth, int edition) {
  if (fifth) return InfoIdentityLine(h.taxpayer, false, false);
  return InfoIdentityLine(h.taxpayer, edition <= 1, true);
}

std::string EuIdentityLabel(const InfoHeader& h, bool fifth, int edition) {
  if (h.taxpayer.natural)
    return !fifth && edition <= 1 ? "Nazwisko, pierwsze imię, data urodzenia, PESEL"
                                  : "Nazwisko, pierwsze imię, data urodzenia";
  return fifth ? "Nazwa pełna" : "Nazwa pełna, REGON";
}

const char* EuStatementText(bool fifth, int edition) {
  return !fifth && edition <= 1 ? kOldDeclarationText : kStatementText;
}

std::unique_ptr<CMakeSth> NewInfoPrintOutput(int command, std::int32_t firmId, const char* name,
                                             const std::string& formId) {
  const std::string user = GetLoggedUserName();
  switch (command) {
    case edekcmd::kPrintPositions:
      return std::make_unique<CMakeTxt>(name);
    case edekcmd::kPrintOnBlankForm:
      return std::make_unique<CMakeFieldsByFrm>(user, name, formId, false);
    case edekcmd::kPrintFilledPdf: {
      const std::string password = GetFirmPdfPassword(firmId);
      return std::make_unique<CMakePdfByFrm>(name, user, password, password, formId);
    }
    default:
      return nullptr;
  }
}

int IntOf(std::string_view text) {
  std::int64_t n = 0;
  return ReadOutsideInteger(text, 0, 99999999, n) ? static_cast<int>(n) : 0;
}

std::string UnsupportedEditionText(std::string_view form, std::string_view variant,
                                   std::string_view schema) {
  std::string text = "Ta wersja programu nie obsługuje " + std::string(form) + "(" +
                     std::string(variant) + ")";
  if (!schema.empty()) text += " v" + std::string(schema);
  return text;
}

bool ConfirmOtherEdition(bool sending, const std::string& editionName) {
  return MsgBox("Deklaracja zostanie " + std::string(sending ? "wysłana" : "zarejestrowana") +
                    " w postaci " + editionName,
                MB_OKCANCEL | MB_ICONEXCLAMATION) == IDOK;
}

bool TellTooManyRows() {
  MsgBox(kTooManyRowsText, MB_OK | MB_ICONEXCLAMATION);
  return false;
}

bool TellIncompleteStored() {
  MsgBox(kIncompleteStored, MB_OK | MB_ICONEXCLAMATION);
  return false;
}

bool TellIncompleteStored(const StoredValues& values) {
  MsgBox(values.Message(), MB_OK | MB_ICONEXCLAMATION);
  return false;
}

platform::dao::CdbRecordset OpenFirmRegister(DbRef& ref, std::int32_t firmId, const char* index) {
  OpenFirmDatabase(ref, firmId);
  platform::dao::CdbRecordset rs = ref.GetDatabase()->OpenRecordset(
      EdekRegisterTableName(), platform::dao::dbOpenTable, platform::dao::dbReadOnly);
  rs.SetIndex(index);
  return rs;
}

bool ReadRegisterRow(platform::dao::CdbRecordset& rs, RegisterRow& row) {
  if (rs.GetNoMatch() || rs.GetBOF() || rs.GetEOF()) return false;
  row = RegisterRow();
  ReadFieldString(rs, "sub", &row.sub);
  ReadFieldString(rs, "symbol", &row.symbol);
  std::int32_t thru = 0;
  ReadFieldAsLong(rs, "thru_date", &thru);
  row.thru = static_cast<PackedDate>(thru);
  ReadFieldByte(rs, "korekta", &row.korekta);
  std::int32_t status = 0;
  ReadFieldAsLong(rs, "status", &status);
  row.status = status;
  return true;
}

int FindFiledInfo(platform::dao::CdbRecordset& rs, const char* symbol, int year, int month,
                  bool declarationsOnly, XmlElemRef& root) {
  namespace dao = platform::dao;
  const int q = (month + 2) / 3;
  const PackedDate monthEnd = PackedLastDayOfMonth(year, month);
  // From the newest row of the quarter's end: every correction number, or
  // the declarations' only.
  const std::uint8_t korekta = declarationsOnly ? 0 : 255;
  rs.Seek("<=", {dao::Variant(""), dao::Variant(symbol),
                 dao::Variant(static_cast<std::int32_t>(PackedLastDayOfMonth(year, 3 * q))),
                 dao::Variant(korekta), dao::Variant(std::int32_t{2147483647})});
  RegisterRow row;
  for (; ReadRegisterRow(rs, row) && row.sub.empty() && row.symbol == symbol &&
         row.thru >= monthEnd;
       rs.MovePrevious()) {
    if ((declarationsOnly && row.korekta) || !IsFiledStatus(row.status)) continue;
    root = ParseXml(RegisterText(rs, "doc"), "Deklaracja", true);
    const XmlElemRef head = root.GetChild("Naglowek");
    if (!head) continue;
    if (head.GetChild("Miesiac")) {
      if (IntOf(ChildText(head, "Miesiac")) == month) return 1;
    } else if (head.GetChild("Kwartal") && IntOf(ChildText(head, "Kwartal")) == q) {
      return 2;
    }
  }
  root = XmlElemRef();
  return 0;
}

std::string RegisterText(platform::dao::CdbRecordset& rs, const char* column) {
  std::string s;
  ReadFieldString(rs, column, &s);
  return s;
}
