/*
 * Proposes, stores and deletes the PIT-4 advance payments kept in a firm's pit4_zal table. A month
 * is one running number, year * 12 plus the month counted from 0, which serves as the key.
 * Database errors are shown here and come back as false.
 */
#include "employertax/pit4/pit4advances.h"

#include "base/msgbox/msgbox.h"
#include "database/fields/fieldhelpers.h"
#include "database/pool/dbhelpers.h"
#include "database/pool/dbpool.h"
#include "documents/record/doctables.h"
#include "payroll/records/recordfields.h"
#include "platform/dao/dao.h"
#include "platform/dao/daoconst.h"

namespace dao = platform::dao;

std::string Pit4AdvanceWayText(int way) {
  switch (way) {
    case 0:
      return "przelew bankowy";
    case 1:
      return "przekaz pocztowy";
    case 2:
      return "wpłata gotówki";
    default:
      return {};
  }
}

// Gives the 20th of the following month. December 2020 is 24251; the next number, 24252, splits
// into year 2021 and month 1.
PackedDate Pit4AdvanceDueDate(int month) {
  const int next = month + 1;
  return MakePackedDate(next / 12, next % 12 + 1, 20);
}

Pit4AdvanceRow ProposePit4Advance(const Pit4AdvanceRow* current, PackedDate today) {
  Pit4AdvanceRow row;
  if (current) {
    row.month = current->month + 1;
    row.payDate = Pit4AdvanceDueDate(row.month);
    return row;
  }
  // The previous month: 1 to reach counting from 0 and 1 to go back. January 2021 gives 24253 - 2
  // = 24251, December 2020.
  row.month = PackedYear(today) * 12 + PackedMonth(today) - 2;
  row.payDate = PackedDay(today) > 20 ? MakePackedDate(PackedYear(today), PackedMonth(today), 20) : today;
  return row;
}

// A negative oldMonth means a new entry; otherwise the row is sought by its old month, so the
// month itself can be changed.
bool StorePit4Advance(std::int32_t firmId, const Pit4AdvanceRow& row, int oldMonth) {
  try {
    DbRef db;
    OpenFirmDatabase(db, firmId);
    DocTransaction transaction;
    db.GetDatabase()->LockForWriting();
    dao::CdbRecordset rs = OpenFirmTable(db, firmId, "pit4_zal", "PrimaryKey", 0);
    if (oldMonth < 0) {
      rs.AddNew();
    } else {
      rs.Seek("=", {dao::Variant(static_cast<std::int16_t>(oldMonth))});
      // A row that has disappeared meanwhile is added anew.
      if (rs.GetNoMatch()) rs.AddNew();
      else rs.Edit();
    }
    SetFieldInt16(rs, "mth", static_cast<std::int16_t>(row.month));
    WritePackedDate(rs, "pay_date", row.payDate);
    SetFieldByte(rs, "way", row.way);
    rs.Update();
    rs.Close();
    transaction.Commit();
  } catch (const dao::CdbException& e) {
    // Happens when the new month already has another row.
    if (e.Number() == dao::err::kDuplicateKey)
      MsgBox("Jest już wpis dla danego miesiąca", MB_OK | MB_ICONEXCLAMATION);
    else
      ShowDaoError(e);
    return false;
  }
  return true;
}

bool DeletePit4Advance(std::int32_t firmId, int month) {
  try {
    DbRef db;
    OpenFirmDatabase(db, firmId);
    // dbFailOnError turns a failed delete into an exception; a month without a row still gives
    // true.
    db.GetDatabase()->Execute("DELETE FROM pit4_zal WHERE mth = ?", dao::dbFailOnError,
                              {dao::Variant(static_cast<std::int16_t>(month))});
  } catch (const dao::CdbException& e) {
    ShowDaoError(e);
    return false;
  }
  return true;
}
