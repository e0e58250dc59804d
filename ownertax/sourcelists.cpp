#include "ownertax/sourcelists.h"

#include "base/app/desktop.h"
#include "database/fields/fieldhelpers.h"
#include "database/pool/dbhelpers.h"
#include "database/pool/dbpool.h"
#include "firms/periods.h"
#include "firms/sourcestore.h"
#include "firms/suspensions.h"

namespace dao = platform::dao;

namespace {

int MonthKey(int year, int month) { return year * 12 + month - 1; }

int MonthKey(const CDate& date) { return MonthKey(date.year(), date.month()); }

// What a pass reads of its source table.
struct SourcePass {
  bool isFirm;
  const char* table;
  const char* index;
  const char* shareTable;
};

// The source row's record and its taxation in the year and the next one.
struct SourceRow {
  IncomeSrcRec rec;
  bool generalNextYear = false;
};

// Reads the current row; a firm's form of taxation comes from its period
// list. False after a period-file error (shown).
bool ReadSourceRow(dao::CdbRecordset& rs, bool isFirm, int year, SourceRow& out) {
  out = SourceRow();
  out.rec.isFirm = isFirm ? 1 : 0;
  if (!isFirm) {
    ZrdRecord zrd;
    ReadIncomeSourceRow(rs, zrd);
    out.rec.id = zrd.id;
    out.rec.generalRules = zrd.generalRules ? 1 : 0;
    out.rec.privateRental = zrd.business ? 0 : 1;
    out.rec.startDate = zrd.startDate;
    out.rec.endDate = zrd.endDate;
    out.rec.name = zrd.name;
    out.rec.kind = zrd.kind;
    out.rec.place = zrd.place;
    out.rec.nip = zrd.nip;
    out.rec.regon = zrd.regon;
    out.generalNextYear = zrd.generalRules;
    return true;
  }
  ReadFieldAsLong(rs, "ID", &out.rec.id);
  PitPeriods periods;
  if (!periods.Load(out.rec.id)) return false;
  out.rec.generalRules = periods.FormForYear(year) & 1;
  out.generalNextYear = (periods.FormForYear(year + 1) & 1) != 0;
  std::int16_t spare2 = 0;
  ReadFieldAsShort(rs, "spare2", &spare2);
  out.rec.privateRental = spare2 & 1;
  ReadFieldString(rs, "NAZWA_PELNA", &out.rec.name);
  ReadFieldString(rs, "DZIAL_RODZAJ", &out.rec.kind);
  ReadFieldString(rs, "DZIAL_MIEJSCE", &out.rec.place);
  ReadFieldString(rs, "NIP", &out.rec.nip);
  ReadFieldString(rs, "REGON", &out.rec.regon);
  GetDateField(rs, "DATA_ROZPOCZ", out.rec.startDate);
  GetDateField(rs, "DATA_ZAKONCZ", out.rec.endDate);
  return true;
}

// The continues test of a source with a share in January of the next year:
// general rules then, begun before February, not ended with the year, and
// that January not wholly suspended. False after a database error (shown).
bool GoesOnNextYear(const SourceRow& row, int year, bool& goesOn) {
  goesOn = false;
  if (!row.generalNextYear) return true;
  if (!row.rec.startDate.IsNull() && row.rec.startDate >= CDate(year + 1, 2, 1)) return true;
  if (!row.rec.endDate.IsNull() && row.rec.endDate <= CDate(year, 12, 31)) return true;
  SuspensionList suspensions;
  if (!suspensions.Load(row.rec.id, row.rec.isFirm != 0)) return false;
  goesOn = !suspensions.SuspendedWholeMonth(year + 1, 1);
  return true;
}

}  // namespace

bool IncomeSrcItem::HasPartialShare() const {
  for (int m = 0; m < 12; ++m) {
    const ShareRatio& s = shares[static_cast<std::size_t>(m)];
    if (s.numerator != 0 && s.numerator < s.denominator) return true;
  }
  return false;
}

bool IncomeSrcItem::HasShareUpTo(int lastMonth) const {
  for (int m = 0; m < lastMonth && m < 12; ++m)
    if (shares[static_cast<std::size_t>(m)].numerator != 0) return true;
  return false;
}

bool CollectIncomeSources(std::int32_t ownerId, int year, CIncomeSrcList0& lumpSum,
                          CIncomeSrcList0& general, CIncomeSrcList0& rental, bool* continues) {
  WaitCursorScope wait;
  if (continues) *continues = false;
  dao::CdbDatabase* db = GetMainDatabase();
  if (!db) return false;
  static constexpr SourcePass kPasses[] = {{false, "Zrd", "PrimaryKey", "WslXZrd"},
                                           {true, "Firma", "ID", "WslXFrm"}};
  try {
    for (const SourcePass& pass : kPasses) {
      dao::CdbRecordset sources = db->OpenRecordset(pass.table, dao::dbOpenTable, dao::dbReadOnly);
      sources.SetIndex(pass.index);
      dao::CdbRecordset shareRows =
          db->OpenRecordset(pass.shareTable, dao::dbOpenTable, dao::dbReadOnly);
      shareRows.SetIndex("Index1");
      for (; !sources.GetEOF(); sources.MoveNext()) {
        std::int32_t id = 0;
        ReadFieldAsLong(sources, "ID", &id);
        ShareRatio shares[13];
        ReadOwnerSourceShares(shareRows, id, ownerId, year, shares, pass.isFirm);
        bool belongs = false;
        for (int m = 0; m < 12; ++m) belongs = belongs || shares[m].numerator != 0;
        const bool testContinues = continues && !*continues && shares[12].numerator != 0;
        if (!belongs && !testContinues) continue;
        SourceRow row;
        if (!ReadSourceRow(sources, pass.isFirm, year, row)) return false;
        if (belongs) {
          auto item = std::make_unique<IncomeSrcItem>();
          static_cast<IncomeSrcRec&>(*item) = row.rec;
          for (int m = 0; m < 13; ++m) item->shares[static_cast<std::size_t>(m)] = shares[m];
          if (!row.rec.generalRules)
            lumpSum.Append(std::move(item));
          else if (row.rec.privateRental)
            rental.Append(std::move(item));
          else
            general.Append(std::move(item));
        }
        if (testContinues) {
          bool goesOn = false;
          if (!GoesOnNextYear(row, year, goesOn)) return false;
          if (goesOn) *continues = true;
        }
      }
    }
  } catch (const dao::CdbException& e) {
    ShowDaoError(e);
    return false;
  }
  return true;
}

std::uint16_t InactiveMonthsMask(int year, const CIncomeSrcList0& list) {
  std::uint16_t result = 0xFFFF;
  for (std::size_t i = 0; i < list.size() && result != 0; ++i) {
    const IncomeSrcItem& item = list[i];
    SuspensionList suspensions;
    std::uint16_t mask = 0;
    if (suspensions.Load(item.id, item.isFirm != 0)) {
      for (int m = 1; m <= 12; ++m) {
        const bool inactive =
            (!item.startDate.IsNull() && MonthKey(item.startDate) > MonthKey(year, m)) ||
            (!item.endDate.IsNull() && MonthKey(item.endDate) < MonthKey(year, m)) ||
            item.shares[static_cast<std::size_t>(m - 1)].numerator == 0 ||
            suspensions.SuspendedWholeMonth(year, m);
        if (inactive) mask |= static_cast<std::uint16_t>(1u << (m - 1));
      }
    }
    result &= mask;
  }
  return result;
}
