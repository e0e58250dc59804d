#include "documents/closing/monthclosing.h"

#include <functional>

#include "base/dates/month.h"
#include "base/dates/monthnames.h"
#include "base/msgbox/msgbox.h"
#include "database/pool/dbhelpers.h"
#include "database/pool/dbpool.h"
#include "documents/record/fieldread.h"
#include "platform/dao/exception.h"

namespace dao = platform::dao;

namespace {

std::int16_t MonthKey(int year, int month) {
  MonthIndex m;
  return static_cast<std::int16_t>(m.Set(year, month));
}

dao::CdbRecordset OpenPms(dao::CdbDatabase& db) {
  dao::CdbRecordset rs = db.OpenRecordset("pms", dao::dbOpenTable);
  rs.SetIndex("mth");
  return rs;
}

MonthState ReadFlag(dao::CdbDatabase& db, int year, int month, const char* column) {
  try {
    dao::CdbRecordset rs = OpenPms(db);
    rs.Seek("=", {dao::Variant::Short(MonthKey(year, month))});
    if (rs.GetNoMatch()) return MonthState::Open;
    return docfield::Bool(rs, column) ? MonthState::Closed : MonthState::Open;
  } catch (const dao::CdbException& e) {
    ShowDaoError(e);
    return MonthState::Unknown;
  }
}

MonthState ReadFlag(std::int32_t firmId, int year, int month, const char* column) {
  try {
    DbRef ref;
    OpenFirmDatabase(ref, firmId);
    return ReadFlag(*ref.GetDatabase(), year, month, column);
  } catch (const dao::CdbException& e) {
    ShowDaoError(e);
    return MonthState::Unknown;
  }
}

// Adds or edits the month's row and lets set fill it.
bool WriteMonthRow(std::int32_t firmId, int year, int month,
                   const std::function<void(dao::CdbRecordset&)>& set) {
  try {
    DbRef ref;
    OpenFirmDatabase(ref, firmId);
    dao::CdbRecordset rs = OpenPms(*ref.GetDatabase());
    const std::int16_t key = MonthKey(year, month);
    rs.Seek("=", {dao::Variant::Short(key)});
    if (rs.GetNoMatch()) {
      rs.AddNew();
      rs.SetField("mth", dao::Variant::Short(key));
    } else {
      rs.Edit();
    }
    set(rs);
    rs.Update();
    return true;
  } catch (const dao::CdbException& e) {
    ShowDaoError(e);
    return false;
  }
}

}  // namespace

MonthState GetMonthStateForDocuments(std::int32_t firmId, int year, int month) {
  return ReadFlag(firmId, year, month, "closed_doc");
}

MonthState GetMonthStateForPayroll(std::int32_t firmId, int year, int month) {
  return ReadFlag(firmId, year, month, "closed_hr");
}

MonthState GetMonthStateForDocuments(dao::CdbDatabase& db, int year, int month) {
  return ReadFlag(db, year, month, "closed_doc");
}

bool IsMonthClosedForDocuments(std::int32_t firmId, int year, int month) {
  return GetMonthStateForDocuments(firmId, year, month) != MonthState::Open;
}

bool IsMonthClosedForPayroll(std::int32_t firmId, int year, int month) {
  return GetMonthStateForPayroll(firmId, year, month) != MonthState::Open;
}

bool CheckMonthOpenForDocuments(dao::CdbDatabase& db, int year, int month,
                                unsigned closedMessageId) {
  switch (GetMonthStateForDocuments(db, year, month)) {
    case MonthState::Open:
      return true;
    case MonthState::Closed:
      MsgBox(FormatStringId(closedMessageId, {FormatMonthYear(year, month)}), MB_ICONEXCLAMATION);
      return false;
    case MonthState::Unknown:
      break;
  }
  return false;
}

bool SetMonthClosedForDocuments(std::int32_t firmId, int year, int month, bool closed) {
  return WriteMonthRow(firmId, year, month, [&](dao::CdbRecordset& rs) {
    rs.SetField("closed_doc", dao::Variant::Bool(closed));
  });
}

bool SetMonthClosedForPayroll(std::int32_t firmId, int year, int month, bool closed) {
  return WriteMonthRow(firmId, year, month, [&](dao::CdbRecordset& rs) {
    rs.SetField("closed_hr", dao::Variant::Bool(closed));
  });
}

int FirstClosedPayrollMonth(std::int32_t firmId, PackedDate from, PackedDate to) {
  MonthIndex first, last;
  first.SetFromPackedDate(from);
  last.SetFromPackedDate(to);
  try {
    DbRef ref;
    OpenFirmDatabase(ref, firmId);
    // A statement of its own over the key's range: a table recordset of pms
    // loaded the table's catalog detail for a few rows.
    dao::CdbRecordset rs = ref.GetDatabase()->OpenRecordset(
        "SELECT mth, closed_hr FROM pms WHERE mth >= ? AND mth <= ? ORDER BY mth",
        dao::dbOpenForwardOnly, dao::dbReadOnly,
        {dao::Variant::Short(static_cast<std::int16_t>(first.value)),
         dao::Variant(std::int32_t{last.value})});
    for (; !rs.GetEOF(); rs.MoveNext()) {
      std::int16_t mth = 0;
      ReadFieldAsShort(rs, "mth", &mth);
      if (docfield::Bool(rs, "closed_hr")) return static_cast<std::uint16_t>(mth);
    }
    return 0;
  } catch (const dao::CdbException& e) {
    ShowDaoError(e);
    return -1;
  }
}

MonthSettings::MonthSettings(std::int32_t firm, int y, int first, int last)
    : firmId(firm),
      year(static_cast<std::int16_t>(y)),
      firstMonth(static_cast<std::uint8_t>(first)),
      lastMonth(static_cast<std::uint8_t>(last)) {}

bool MonthSettings::Load() {
  try {
    DbRef ref;
    OpenFirmDatabase(ref, firmId);
    // A statement of its own over the key's range: a table recordset of pms
    // loaded the table's catalog detail for a few rows.
    dao::CdbRecordset rs = ref.GetDatabase()->OpenRecordset(
        "SELECT mth, not_pv0a, pv0b, pv2, pv1ed FROM pms WHERE mth >= ? AND mth <= ? ORDER BY mth",
        dao::dbOpenForwardOnly, dao::dbReadOnly,
        {dao::Variant::Short(MonthKey(year, firstMonth)),
         dao::Variant::Short(MonthKey(year, lastMonth))});
    for (; !rs.GetEOF(); rs.MoveNext()) {
      const auto mth = static_cast<std::int16_t>(docfield::Long(rs, 0));
      Row& row = rows[static_cast<std::size_t>(static_cast<std::uint16_t>(mth) % 12)];
      row.not_pv0a = docfield::Bool(rs, 1);
      row.pv0b = docfield::Bool(rs, 2);
      row.pv2 = ByteFromVariant(rs.FieldValue(3));
      row.pv1ed = docfield::Amount(rs, 4);
    }
    return true;
  } catch (const dao::CdbException& e) {
    ShowDaoError(e);
    return false;
  }
}

bool SaveMonthVatSettings(std::int32_t firmId, int year, int month, bool flagA, bool flagB,
                          std::uint8_t selector, CAmount typedAmount) {
  return WriteMonthRow(firmId, year, month, [&](dao::CdbRecordset& rs) {
    rs.SetField("not_pv0a", dao::Variant::Bool(!flagA));
    rs.SetField("pv0b", dao::Variant::Bool(flagB));
    rs.SetField("pv2", dao::Variant::Byte(selector));
    rs.SetField("pv1ed", docfield::AmountValue(typedAmount));
  });
}
