#include "documents/renumber/renumbermonth.h"

#include <climits>

#include "base/app/desktop.h"
#include "base/dates/date.h"
#include "base/msgbox/msgbox.h"
#include "database/pool/dbhelpers.h"
#include "database/pool/dbpool.h"
#include "documents/record/doctables.h"
#include "documents/renumber/renumbersets.h"
#include "platform/dao/exception.h"

namespace dao = platform::dao;

bool RenumberRegisters(std::int32_t firmId, int year, int month) {
  WaitCursorScope wait;
  const auto start = static_cast<std::int32_t>(MakePackedDate(year, month, 0));
  const PackedDate last = PackedLastDayOfMonth(year, month);
  if (!last) return false;
  BookRenumberSet book;
  SalesRenumberSet sales;
  PurchaseRenumberSet purchases;
  book.Add({start, INT32_MIN, INT32_MIN}, 1);
  sales.Add({start, 0, 0}, 1);
  for (int reg = 0; reg < 3; ++reg) purchases.Add(reg, static_cast<PackedDate>(start), 0, 1);

  try {
    DbRef ref;
    OpenFirmDatabase(ref, firmId);
    dao::CdbDatabase& db = *ref.GetDatabase();
    DocTransaction tx;
    db.Execute(
        "DELETE FROM SR WHERE (RegDate BETWEEN ? AND ?) AND DocID NOT IN (SELECT ID FROM Ledger)",
        dao::dbFailOnError,
        {dao::Variant::Long(start), dao::Variant::Long(static_cast<std::int32_t>(last))});
    db.Execute(
        "DELETE FROM pkpir WHERE (reg_date BETWEEN ? AND ?) AND doc_id NOT IN (SELECT ID FROM "
        "Ledger)",
        dao::dbFailOnError,
        {dao::Variant::Date(CDate(year, month, 1).ToOleDateValue()),
         dao::Variant::Date(CDate(last).ToOleDateValue())});
    DocTables t;
    t.Open(db);
    if (year >= 2013) t.inputVat.SetIndex("Reg");
    book.Apply(t.pkpir);
    purchases.Apply(t.ledger, t.inputVat);
    sales.Apply(t.sr);
    t.Close();
    tx.Commit();
  } catch (const dao::CdbException& e) {
    ShowDaoError(e);
    return false;
  }
  MsgBoxTimed("Rejestry zostały pomyślnie przenumerowane", 1200);
  return true;
}
