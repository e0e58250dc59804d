#include "zus/periods/freeperiods.h"

#include "base/text/utf8.h"
#include "database/fields/fieldhelpers.h"
#include "database/pool/dbhelpers.h"
#include "database/pool/dbpool.h"
#include "firms/failedwrite.h"
#include "payroll/records/recordfields.h"
#include "zus/settings/persondb.h"

namespace dao = platform::dao;

bool LoadZusFreePeriods(std::int32_t ownerId, std::int32_t personId, std::vector<ZusFreePeriod>& periods) {
  periods.clear();
  try {
    ZusPersonDb obs(ownerId, personId);
    dao::CdbRecordset rs = obs.db().OpenRecordset("SELECT * FROM obs WHERE parent_id = ? ORDER BY from_date",
                                                  dao::dbOpenSnapshot, 0, {dao::Variant(obs.parent())});
    for (; !rs.GetEOF(); rs.MoveNext()) {
      ZusFreePeriod p;
      p.from = ReadPackedDate(rs, "from_date");
      p.thru = ReadPackedDate(rs, "thru_date");
      p.typ = ReadFieldText(rs, "typ", 3);
      p.comment = ReadFieldText(rs, "comment", 60);
      periods.push_back(std::move(p));
    }
  } catch (const dao::CdbException& e) {
    ShowDaoError(e);
    return false;
  }
  return true;
}

int FindOverlappingFreePeriod(const std::vector<ZusFreePeriod>& sorted) {
  for (std::size_t i = 1; i < sorted.size(); ++i) {
    if (sorted[i - 1].thru >= sorted[i].from) return static_cast<int>(i);
  }
  return -1;
}

bool SaveZusFreePeriods(std::int32_t ownerId, std::int32_t personId, const std::vector<ZusFreePeriod>& periods) {
  dao::CdbWorkspace workspace = GetDbEngine().DefaultWorkspace();
  try {
    ZusPersonDb obs(ownerId, personId);
    workspace.BeginTrans();
    obs.db().Execute("DELETE FROM obs WHERE parent_id = ?", dao::dbFailOnError, {dao::Variant(obs.parent())});
    dao::CdbRecordset rs = obs.db().OpenRecordset("obs", dao::dbOpenTable);
    for (const ZusFreePeriod& p : periods) {
      rs.AddNew();
      rs.SetField("parent_id", dao::Variant(obs.parent()));
      WritePackedDate(rs, "from_date", p.from);
      WritePackedDate(rs, "thru_date", p.thru);
      rs.SetField("typ", TextToVariantOrNull(CutToChars(p.typ, 3)));
      rs.SetField("comment", TextToVariantOrNull(CutToChars(p.comment, 60)));
      rs.Update();
    }
    rs.Close();
    workspace.CommitTrans();
  } catch (const dao::CdbException& e) {
    return FailedWrite(workspace, e);
  }
  return true;
}

FreePeriodCheck CheckFreePeriod(const ZusFreePeriod& period) {
  const auto valid = [](PackedDate d) { return d != 0 && IsValidPackedDate(d); };
  if (!valid(period.from)) return {"Niepoprawna data", 0};
  if (!valid(period.thru)) return {"Niepoprawna data", 1};
  if (period.thru < period.from) return {"Data końcowa nie może poprzedzać początkowej", 0};
  if (ToCodePoints(period.typ).size() != 3) return {"Trzeba podać 3-cyfrowy kod rodzaju", 2};
  return {};
}
