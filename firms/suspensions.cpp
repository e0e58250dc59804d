#include "firms/suspensions.h"

#include <algorithm>

#include "base/dates/date.h"
#include "database/fields/fieldhelpers.h"
#include "database/pool/dbhelpers.h"
#include "database/pool/dbpool.h"

namespace dao = platform::dao;

void SuspensionList::Add(PackedDate from, PackedDate thru) {
  if (static_cast<int>(periods_.size()) >= capacity_) return;
  periods_.emplace_back(from, thru);
  std::sort(periods_.begin(), periods_.end());
}

bool SuspensionList::ReadTable(dao::CdbDatabase& db, const char* table, std::int32_t sourceId) {
  dao::CdbRecordset rs = db.OpenRecordset(table, dao::dbOpenTable, dao::dbReadOnly);
  rs.SetIndex("PrimaryKey");
  if (sourceId) {
    rs.Seek(">=", {dao::Variant(sourceId)});
    if (rs.GetNoMatch()) return true;
  } else if (rs.GetEOF()) {
    return true;
  }
  for (; !rs.GetEOF(); rs.MoveNext()) {
    if (sourceId) {
      std::int32_t id = 0;
      ReadFieldAsLong(rs, "zrd_id", &id);
      if (id != sourceId) break;
    }
    Add(DateFromVariant(rs.GetField("from_date")).ToPacked(),
        DateFromVariant(rs.GetField("thru_date")).ToPacked());
  }
  return true;
}

bool SuspensionList::LoadFromDatabase(dao::CdbDatabase& firmDb) {
  Clear();
  try {
    return ReadTable(firmDb, "suspens", 0);
  } catch (const dao::CdbException& e) {
    ShowDaoError(e);
    return false;
  }
}

bool SuspensionList::Load(std::int32_t id, bool isFirm) {
  Clear();
  try {
    if (isFirm) {
      DbRef firmDb;
      OpenFirmDatabase(firmDb, id);
      return ReadTable(*firmDb.GetDatabase(), "suspens", 0);
    }
    dao::CdbDatabase* db = GetMainDatabase();
    return db && ReadTable(*db, "suspensi", id);
  } catch (const dao::CdbException& e) {
    ShowDaoError(e);
    return false;
  }
}

bool SuspensionList::SuspendedWholeMonth(int year, int month) const {
  const PackedDate first = MakePackedDate(year, month, 1);
  const PackedDate last = PackedLastDayOfMonth(year, month);
  return std::any_of(periods_.begin(), periods_.end(), [&](const Period& p) {
    return p.first <= first && (p.second == 0 || p.second >= last);
  });
}

std::uint16_t SuspensionList::NotSuspendedMonths(int year) const {
  std::uint16_t mask = 0x1FFF;
  for (int i = 0; i < 13; ++i) {
    if (SuspendedWholeMonth(year + i / 12, i % 12 + 1))
      mask &= static_cast<std::uint16_t>(~(1u << i));
  }
  return mask;
}
