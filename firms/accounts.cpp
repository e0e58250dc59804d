#include "firms/accounts.h"

#include "database/fields/fieldhelpers.h"
#include "database/pool/dbhelpers.h"
#include "database/pool/dbpool.h"
#include "firms/firmservices.h"

namespace dao = platform::dao;

std::string AcctKindText(int kind) {
  switch (kind) {
    case acctkind::kSale:
      return "sprzedaż";
    case acctkind::kPurchase:
      return "zakup";
    case acctkind::kSideCost:
      return "koszt ub.";
    case acctkind::kExpense:
      return "wydatek";
    case acctkind::kFixedAsset:
      return "śr. trwały";
    case acctkind::kResearchCost:
      return "koszt B+R";
  }
  return {};
}

AcctLookup::AcctLookup(std::int32_t firmId) : setId(GetFirmAccountSetId(firmId)) {}

bool OpenKontLinTable(AcctLookup& lookup) {
  dao::CdbDatabase* db = GetMainDatabase();
  if (!db) return false;
  try {
    dao::CdbRecordset table = db->OpenRecordset("KontLin", dao::dbOpenTable, dao::dbReadOnly);
    table.SetIndex("PrimaryKey");
    lookup.recordset = table;
    lookup.opened = 1;
    return true;
  } catch (const dao::CdbException& e) {
    ShowDaoError(e);
    return false;
  }
}

bool AcctLookup::Find(AcctEntry& entry, std::string_view number) {
  if (!opened) return false;
  try {
    recordset.Seek(
        "=", {dao::Variant(setId), number.empty() ? dao::Variant::Null() : dao::Variant(number)});
    if (recordset.GetNoMatch()) return false;
    entry.setId = setId;
    entry.number = std::string(number);
    ReadFieldString(recordset, "nazwa", &entry.name);
    ReadFieldString(recordset, "komentarz", &entry.comment);
    ReadFieldAsShort(recordset, "rodzaj", &entry.kind);
    ReadFieldByte(recordset, "TaxID", &entry.taxId);
    return true;
  } catch (const dao::CdbException& e) {
    ShowDaoError(e);
    return false;
  }
}
