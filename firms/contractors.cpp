#include "firms/contractors.h"

#include "base/validators/euvat.h"
#include "database/fields/fieldhelpers.h"
#include "database/pool/dbhelpers.h"
#include "platform/win/utf8.h"

namespace dao = platform::dao;

namespace {

std::string ContractorText(dao::CdbRecordset& rs, const char* name) {
  std::string text;
  ReadFieldString(rs, name, &text);
  return text;
}

// The first row of the table's current index under `key`; with `party` set
// (a party's key sought under an older one) only a row that is that party
// (IsPartyUnderOlderKey).
bool SeekContractor(dao::CdbRecordset& table, const std::string& key, const std::string& party,
                    ContractorData& out) {
  table.Seek("=", {dao::Variant::Text(key)});
  for (; !table.GetNoMatch() && !table.GetEOF(); table.MoveNext()) {
    if (!party.empty()) {
      if (ContractorText(table, "VATN") != key) break;
      if (!IsPartyUnderOlderKey(ContractorText(table, "country"), ContractorText(table, "NIP"),
                                party))
        continue;
    }
    out.ReadFromRecordset(table);
    return true;
  }
  return false;
}

}  // namespace

void ContractorData::ReadFromRecordset(dao::CdbRecordset& rs) {
  ReadFieldAsLong(rs, "ID", &id);
  name = ContractorText(rs, "NAZWA");
  address = ContractorText(rs, "Address");
  country = ContractorText(rs, "country");
  nip = ContractorText(rs, "NIP");
  regon = ContractorText(rs, "REGON");
  bankAccount = ContractorText(rs, "NR_KONTA");
  notes1 = ContractorText(rs, "UWAGI_1");
  notes2 = ContractorText(rs, "UWAGI_2");
  account = ContractorText(rs, "Account");
  signatory = ContractorText(rs, "InvSignatory");
  invoiceNote = ContractorText(rs, "InvNote");
  ReadFieldAsLong(rs, "proc", &proc);
  ReadFieldAsShort(rs, "InvPriceLevel", &priceLevel);
  const dao::Variant& value = rs.FieldValue("InvDiscount");
  discount = value.vt() == dao::VT_R8   ? value.dblVal()
             : value.vt() == dao::VT_R4 ? value.fltVal()
                                        : 0.0;
}

bool KtLookup::OpenTables(std::int32_t firmId) {
  try {
    firmTable_.Close();
    mainTable_.Close();
    firmDb_.Release();
    if (firmId != 0) {
      OpenFirmDatabase(firmDb_, firmId);
      firmTable_ =
          firmDb_.GetDatabase()->OpenRecordset("Kontrahent", dao::dbOpenTable, dao::dbReadOnly);
      firmTable_.SetIndex("VATN");
    }
    dao::CdbDatabase* mainDb = GetMainDatabase();
    if (mainDb) {
      mainTable_ = mainDb->OpenRecordset("Kontrahent", dao::dbOpenTable, dao::dbReadOnly);
      mainTable_.SetIndex("VATN");
    }
    return true;
  } catch (const dao::CdbException& e) {
    ShowDaoError(e);
    return false;
  }
}

bool KtLookup::FindIn(dao::CdbRecordset& table, int mode, const std::string& key,
                      ContractorData& out, const std::string& party) {
  if (!table.IsOpen()) return false;
  const char* index = mode == kByName ? "NAZWA" : "VATN";
  if (table.GetIndex() != index) table.SetIndex(index);
  return SeekContractor(table, key, party, out);
}

bool FindContractorByVatNumber(dao::CdbRecordset& table, std::string_view country, std::string_view nip,
                               ContractorData& out) {
  const std::string key = PartyVatKey(country, nip);
  if (key.empty()) return false;
  const std::string alone = MakeVatIdWithPrefix(nip);
  return SeekContractor(table, key, {}, out) ||
         (alone != key && SeekContractor(table, alone, key, out));
}

bool KtLookup::Find(int mode, std::string_view text, ContractorData& out, std::string_view country) {
  if (text.empty()) return false;
  const std::string key = mode == kByName ? std::string(text) : PartyVatKey(country, text);
  // A row stored before its number was kept beside its country is found by
  // the number alone, and one stored before it was kept in the one form
  // (blanks, small letters) by the text as it was then stored, until the
  // VAT numbers are refreshed.
  const std::string alone = MakeVatIdWithPrefix(text);
  const bool withoutCountry = mode != kByName && alone != key;
  const std::string before(platform::win::Utf8Prefix(text, 15));
  const bool older = mode != kByName && before != key && before != alone && !text.empty() &&
                     !(text[0] >= '0' && text[0] <= '9') && text.substr(0, 2) != "PL";
  try {
    // A row under an older key counts only if it is the party sought.
    return FindIn(firmTable_, mode, key, out, {}) || FindIn(mainTable_, mode, key, out, {}) ||
           (withoutCountry && (FindIn(firmTable_, mode, alone, out, key) ||
                               FindIn(mainTable_, mode, alone, out, key))) ||
           (older && (FindIn(firmTable_, mode, before, out, key) ||
                      FindIn(mainTable_, mode, before, out, key)));
  } catch (const dao::CdbException& e) {
    ShowDaoError(e);
    return false;
  }
}
