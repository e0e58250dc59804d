#include "firms/sourcestore.h"

#include "base/msgbox/msgbox.h"
#include "database/fields/fieldhelpers.h"
#include "database/pool/dbhelpers.h"
#include "database/pool/dbpool.h"
#include "firms/failedwrite.h"
#include "firms/figurechanges.h"
#include "firms/firmstore.h"
#include "firms/incomesources.h"

namespace dao = platform::dao;

namespace {

constexpr const char* kSeriesPrefix[kZrdSeriesCount] = {
    "Przych_",   "Koszty_",  "Income20_", "IncomeX_", "Income1_", "Income2_", "Income3_",
    "Income10_", "Income6_", "Income7_",  "Income8_", "Income9_", "pnpz",     "knpz",
};

}  // namespace

void ReadIncomeSourceRow(dao::CdbRecordset& rs, ZrdRecord& out) {
  std::uint8_t flag = 0;
  ReadFieldAsLong(rs, "ID", &out.id);
  ReadFieldString(rs, "nazwa", &out.name);
  ReadFieldString(rs, "strNIP", &out.nip);
  ReadFieldString(rs, "strREGON", &out.regon);
  ReadFieldString(rs, "strDzialRodzaj", &out.kind);
  ReadFieldString(rs, "strDzialMiejsce", &out.place);
  ReadFieldBool(rs, "bFirma", &flag);
  out.business = flag != 0;
  ReadFieldBool(rs, "bKsiega", &flag);
  out.generalRules = flag != 0;
  GetDateField(rs, "data_rozpocz", out.startDate);
  GetDateField(rs, "data_zakoncz", out.endDate);
}

namespace {

void WriteZrdRow(dao::CdbRecordset& rs, const ZrdRecord& source) {
  rs.SetField("nazwa", TextToVariantOrNull(source.name));
  rs.SetField("strNIP", TextToVariantOrNull(source.nip));
  rs.SetField("strREGON", TextToVariantOrNull(source.regon));
  rs.SetField("strDzialRodzaj", TextToVariantOrNull(source.kind));
  rs.SetField("strDzialMiejsce", TextToVariantOrNull(source.place));
  WriteFieldBool(rs, "bFirma", source.business);
  WriteFieldBool(rs, "bKsiega", source.generalRules);
  WriteFieldDate(rs, "data_rozpocz", &source.startDate);
  WriteFieldDate(rs, "data_zakoncz", &source.endDate);
}

bool FiguresAreZero(const ZrdStatYear& figures) {
  for (const auto& series : figures.values)
    for (const CAmount& a : series)
      if (a.GetRaw() != 0) return false;
  return true;
}

std::vector<int> AllZrdSeries() {
  std::vector<int> all;
  for (int s = 0; s < kZrdSeriesCount; ++s) all.push_back(s);
  return all;
}

// Reads the source's row of the year (zeros without one). Database errors
// pass to the caller.
void ReadZrdStatRow(dao::CdbDatabase& db, std::int32_t id, int year, ZrdStatYear& figures) {
  dao::CdbRecordset stat = db.OpenRecordset("ZrdStat", dao::dbOpenTable, dao::dbReadOnly);
  stat.SetIndex("PrimaryKey");
  stat.Seek("=", {dao::Variant(static_cast<std::int16_t>(year)), dao::Variant(id)});
  if (stat.GetNoMatch()) return;
  for (int s = 0; s < kZrdSeriesCount; ++s)
    for (int m = 1; m <= 12; ++m) GetAmountField(stat, ZrdStatColumn(s, m), figures.values[s][m - 1]);
}

// Writes the series of the source's row of the year, adding the row when
// there is none (unless the figures are all zero and addWhenZero is clear).
// Database errors pass to the caller.
void WriteZrdStatRow(dao::CdbDatabase& db, std::int32_t id, int year, const ZrdStatYear& figures,
                     const std::vector<int>& series, bool addWhenZero) {
  dao::CdbRecordset stat = db.OpenRecordset("ZrdStat", dao::dbOpenTable);
  stat.SetIndex("PrimaryKey");
  stat.Seek("=", {dao::Variant(static_cast<std::int16_t>(year)), dao::Variant(id)});
  const bool exists = !stat.GetNoMatch();
  if (!exists && !addWhenZero && FiguresAreZero(figures)) return;
  if (exists) {
    stat.Edit();
  } else {
    stat.AddNew();
    SetFieldShort(stat, "year", year);
    SetFieldLong(stat, "Zrd_ID", id);
  }
  for (int s : series)
    for (int m = 1; m <= 12; ++m)
      WriteFieldAmount(stat, ZrdStatColumn(s, m), &figures.values[s][m - 1]);
  stat.Update();
  stat.Close();
}

// The months (indexes) of the year whose figures of the series differ.
std::vector<std::uint16_t> ChangedMonths(const ZrdStatYear& before, const ZrdStatYear& after, int year,
                                         const std::vector<int>& series) {
  std::vector<std::uint16_t> months;
  for (int m = 0; m < 12; ++m)
    for (int s : series)
      if (!AmountEquals(before.values[s][m], after.values[s][m])) {
        months.push_back(static_cast<std::uint16_t>(year * 12 + m));
        break;
      }
  return months;
}

}  // namespace

std::string ZrdStatColumn(int series, int month) {
  return kSeriesPrefix[series] + std::to_string(month);
}

namespace {

// The rates of positions 0 upwards that the year knows.
int ContiguousRates(int year) { return year <= 2020 ? 6 : (year == 2021 ? 7 : 9); }

}  // namespace

int LumpSumRateCount(int year) { return ContiguousRates(year) + (year >= kLumpSum2FirstYear ? 1 : 0); }

int LumpSumRatePosition(int year, int index) {
  return index < ContiguousRates(year) ? index : kLumpSumPosition2;
}

std::string LumpSumRateLabel(int year, int position) {
  if (position == kLumpSumPosition2) return year >= kLumpSum2FirstYear ? "2%" : "?!";
  if (position < 0 || position >= ContiguousRates(year)) return "?!";
  static const char* const kUpTo2020[] = {"20%", "17%", "8,5%", "5,5%", "3,0%", "10%"};
  static const char* const kFrom2021[] = {"17%", "15%",          "8,5%", "5,5%", "3%",
                                          "10%", "8,5% / 12,5%", "14%",  "12%"};
  return year <= 2020 ? kUpTo2020[position] : kFrom2021[position];
}

bool LoadIncomeSource(std::int32_t id, int year, ZrdRecord& source, ZrdStatYear& figures,
                      std::vector<SuspensionList::Period>& suspensions) {
  source = ZrdRecord{};
  figures = ZrdStatYear{};
  suspensions.clear();
  dao::CdbDatabase* db = GetMainDatabase();
  if (!db) return false;
  try {
    dao::CdbRecordset rs = db->OpenRecordset("Zrd", dao::dbOpenTable, dao::dbReadOnly);
    rs.SetIndex("PrimaryKey");
    rs.Seek("=", {dao::Variant(id)});
    if (rs.GetNoMatch()) return false;
    ReadIncomeSourceRow(rs, source);
    ReadZrdStatRow(*db, id, year, figures);
  } catch (const dao::CdbException& e) {
    ShowDaoError(e);
    return false;
  }
  SuspensionList list;
  if (!list.Load(id, false)) return false;
  suspensions = list.Periods();
  return true;
}

bool SaveIncomeSource(ZrdRecord& source, int year, const ZrdStatYear& figures,
                      const std::vector<SuspensionList::Period>& suspensions) {
  dao::CdbDatabase* db = GetMainDatabase();
  if (!db) return false;
  dao::CdbWorkspace workspace = GetDbEngine().DefaultWorkspace();
  std::int32_t id = source.id;
  std::vector<std::uint16_t> changed;
  try {
    workspace.BeginTrans();
    dao::CdbRecordset rs = db->OpenRecordset("Zrd", dao::dbOpenTable);
    rs.SetIndex("PrimaryKey");
    if (id == 0) {
      rs.AddNew();
    } else {
      rs.Seek("=", {dao::Variant(id)});
      if (rs.GetNoMatch()) {
        workspace.Rollback();
        MsgBox("Nie znaleziono źródła przychodów", MB_OK | MB_ICONEXCLAMATION);
        return false;
      }
      rs.Edit();
    }
    WriteZrdRow(rs, source);
    rs.Update();
    if (id == 0) {
      rs.SetBookmark(rs.GetLastModified());
      ReadFieldAsLong(rs, "ID", &id);
    }
    rs.Close();

    // A year without figures gets no row; one that had a row keeps it.
    ZrdStatYear before;
    if (source.id != 0) ReadZrdStatRow(*db, id, year, before);
    changed = ChangedMonths(before, figures, year, AllZrdSeries());
    WriteZrdStatRow(*db, id, year, figures, AllZrdSeries(), false);

    db->Execute("DELETE FROM suspensi WHERE zrd_id = ?", dao::dbFailOnError, {dao::Variant(id)});
    dao::CdbRecordset susp = db->OpenRecordset("suspensi", dao::dbOpenTable);
    WriteSuspensionRows(susp, suspensions, "zrd_id", id);
    susp.Close();
    workspace.CommitTrans();
  } catch (const dao::CdbException& e) {
    return FailedWrite(workspace, e);
  }
  source.id = id;
  TellSourceFiguresChanged(false, id, changed);
  return true;
}

bool LoadZrdStatYear(std::int32_t sourceId, int year, ZrdStatYear& figures) {
  figures = ZrdStatYear{};
  dao::CdbDatabase* db = GetMainDatabase();
  if (!db) return false;
  try {
    ReadZrdStatRow(*db, sourceId, year, figures);
  } catch (const dao::CdbException& e) {
    ShowDaoError(e);
    return false;
  }
  return true;
}

bool SaveZrdStatSeries(std::int32_t sourceId, int year, const ZrdStatYear& figures,
                       const std::vector<int>& series) {
  dao::CdbDatabase* db = GetMainDatabase();
  if (!db) return false;
  dao::CdbWorkspace workspace = GetDbEngine().DefaultWorkspace();
  std::vector<std::uint16_t> changed;
  try {
    workspace.BeginTrans();
    ZrdStatYear before;
    ReadZrdStatRow(*db, sourceId, year, before);
    changed = ChangedMonths(before, figures, year, series);
    WriteZrdStatRow(*db, sourceId, year, figures, series, true);
    workspace.CommitTrans();
  } catch (const dao::CdbException& e) {
    return FailedWrite(workspace, e);
  }
  TellSourceFiguresChanged(false, sourceId, changed);
  return true;
}

bool DeleteIncomeSource(std::int32_t id) {
  dao::CdbDatabase* db = GetMainDatabase();
  if (!db) return false;
  dao::CdbWorkspace workspace = GetDbEngine().DefaultWorkspace();
  try {
    dao::CdbRecordset shares =
        db->OpenRecordset("SELECT COUNT(*) AS n FROM WslXZrd WHERE ZRD_ID = ?", dao::dbOpenSnapshot,
                          0, {dao::Variant(id)});
    std::int32_t n = 0;
    ReadFieldAsLong(shares, "n", &n);
    if (n > 0) {
      MsgBox("Nie można usunąć tego źródła przychodów\nIstnieją zapisy dot. udziałów",
             MB_OK | MB_ICONEXCLAMATION);
      return false;
    }
    workspace.BeginTrans();
    db->Execute("DELETE FROM ZrdStat WHERE Zrd_ID = ?", dao::dbFailOnError, {dao::Variant(id)});
    // The suspensions go with the row (cascading relation).
    db->Execute("DELETE FROM Zrd WHERE ID = ?", dao::dbFailOnError, {dao::Variant(id)});
    workspace.CommitTrans();
    return true;
  } catch (const dao::CdbException& e) {
    return FailedWrite(workspace, e);
  }
}

bool ListIncomeSources(std::vector<ZrdRecord>& sources) {
  sources.clear();
  dao::CdbDatabase* db = GetMainDatabase();
  if (!db) return false;
  try {
    dao::CdbRecordset rs =
        db->OpenRecordset("SELECT * FROM Zrd ORDER BY nazwa", dao::dbOpenSnapshot);
    for (; !rs.GetEOF(); rs.MoveNext()) {
      ZrdRecord r;
      ReadIncomeSourceRow(rs, r);
      sources.push_back(r);
    }
    return true;
  } catch (const dao::CdbException& e) {
    ShowDaoError(e);
    return false;
  }
}
