#include "payroll/contracts/contractlist.h"

#include <algorithm>

#include "database/fields/fieldhelpers.h"
#include "database/pool/dbhelpers.h"
#include "database/pool/dbpool.h"
#include "payroll/contracts/contract.h"
#include "payroll/records/recordfields.h"
#include "platform/dao/dao.h"
#include "platform/win/collate.h"

namespace dao = platform::dao;

bool LoadContractList(std::int32_t firmId, int month, std::vector<ContractListEntry>& out) {
  out.clear();
  try {
    DbRef db;
    dao::CdbRecordset rs = OpenFirmTable(db, firmId, "contract", "numb", dao::dbReadOnly);
    rs.Seek(">=", {dao::Variant(static_cast<std::int16_t>(month))});
    for (; !rs.GetNoMatch() && !rs.GetEOF(); rs.MoveNext()) {
      std::int16_t mth = 0;
      ReadFieldAsShort(rs, "doc_mth", &mth);
      if (static_cast<std::uint16_t>(mth) != month) break;
      ContractRec r;
      r.Read(rs);
      ContractListEntry e;
      ReadFieldAsLong(rs, "ee_id", &e.employeeId);
      e.surname = ReadFieldText(rs, "nazwisko", 30);
      e.firstName = ReadFieldText(rs, "imie", 15);
      e.number = r.number;
      e.contractDate = r.doc_date;
      e.billDate = r.bill_date;
      e.docAmount = r.doc_amt;
      e.billAmount = r.bill_amt;
      e.flatRate = r.IsFlatRate();
      out.push_back(std::move(e));
    }
  } catch (const dao::CdbException& e) {
    out.clear();
    ShowDaoError(e);
    return false;
  }
  return true;
}

void SortContractList(std::vector<ContractListEntry>& entries, bool byName) {
  std::stable_sort(entries.begin(), entries.end(), [byName](const ContractListEntry& a, const ContractListEntry& b) {
    if (byName) {
      if (const int c = platform::win::ComparePolish(a.surname, b.surname, true)) return c < 0;
      if (const int c = platform::win::ComparePolish(a.firstName, b.firstName, true)) return c < 0;
    }
    return a.number < b.number;
  });
}
