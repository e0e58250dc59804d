#include "zus/settings/pusettings.h"

#include <string>
#include <vector>

#include "base/msgbox/msgbox.h"
#include "database/fields/fieldhelpers.h"
#include "database/pool/dbhelpers.h"
#include "payroll/records/parms.h"
#include "payroll/records/recordfields.h"
#include "zus/settings/persondb.h"

namespace dao = platform::dao;

namespace {

// The person's rows starting on or before day, latest first.
dao::CdbRecordset RowsUpTo(ZusPersonDb& pu, PackedDate day) {
  return pu.db().OpenRecordset(
      "SELECT * FROM pu WHERE parent_id = ? AND from_date <= ? ORDER BY from_date DESC", dao::dbOpenSnapshot, 0,
      {dao::Variant(pu.parent()), DateKey(day)});
}

void ReadRow(dao::CdbRecordset& rs, PuRec& r) {
  r.fromDate = ReadPackedDate(rs, "from_date");
  r.emeryt = AmountFromVariant(rs.GetField("emeryt"));
  r.chorob = AmountFromVariant(rs.GetField("chorob"));
  r.zdrow = AmountFromVariant(rs.GetField("zdrow"));
  const int sw = LongFromVariant(rs.GetField("sw"));
  r.sw = static_cast<std::uint8_t>(sw >= PuRec::kBasesGiven && sw <= PuRec::kLeftOut ? sw : int{PuRec::kGeneralBases});
  r.krotnosc = static_cast<std::uint8_t>(LongFromVariant(rs.GetField("krotnosc")));
  r.noFp = BoolFromVariant(rs.GetField("no_fp"));
  r.noZdrow = BoolFromVariant(rs.GetField("no_zdrow"));
}

// A row's period start as a month number (year * 12 + month - 1).
int MonthNumber(PackedDate d) { return PackedYear(d) * 12 + PackedMonth(d) - 1; }

}  // namespace

int PuRec::LoadFor(std::int32_t ownerId, std::int32_t personId, const CMonth& month) {
  Reset();
  try {
    ZusPersonDb pu(ownerId, personId);
    dao::CdbRecordset rs = RowsUpTo(pu, FirstDayPacked(month));
    if (rs.GetEOF()) return 0;
    ReadRow(rs, *this);
    return 1;
  } catch (const dao::CdbException& e) {
    ShowDaoError(e);
    Reset();
    return -1;
  }
}

bool PuRec::Save(std::int32_t ownerId, std::int32_t personId, const CMonth& month) const {
  try {
    ZusPersonDb pu(ownerId, personId);
    const PackedDate first = FirstDayPacked(month);
    dao::CdbRecordset rs = pu.db().OpenRecordset("pu", dao::dbOpenTable);
    rs.SetIndex("PrimaryKey");
    rs.Seek("=", {dao::Variant(pu.parent()), DateKey(first)});
    if (rs.GetNoMatch()) {
      rs.AddNew();
      rs.SetField("parent_id", dao::Variant(pu.parent()));
      WritePackedDate(rs, "from_date", first);
    } else {
      rs.Edit();
    }
    WriteFieldAmount(rs, "emeryt", &emeryt);
    WriteFieldAmount(rs, "chorob", &chorob);
    WriteFieldAmount(rs, "zdrow", &zdrow);
    rs.SetField("sw", dao::Variant(sw));
    rs.SetField("krotnosc", dao::Variant(krotnosc));
    WriteFieldBool(rs, "no_fp", noFp);
    WriteFieldBool(rs, "no_zdrow", noZdrow);
    rs.Update();
  } catch (const dao::CdbException& e) {
    ShowDaoError(e);
    return false;
  }
  return true;
}

std::uint16_t GetHealthDueMonths(int year, std::int32_t ownerId, bool& ok) {
  ok = true;
  std::uint16_t mask = 0x1FFF;
  const int s = year * 12;
  const PackedDate start = MakePackedDate(year, 1, 1);
  // The end of the run being looked at, exclusive: 1 February of the next year.
  PackedDate end = MakePackedDate(year + 1, 2, 1);
  try {
    ZusPersonDb pu(ownerId, 0);
    // The owner's rows before the end, latest first; a run of equal no_zdrow
    // begins at its earliest row.
    dao::CdbRecordset rs = pu.db().OpenRecordset(
        "SELECT from_date, no_zdrow FROM pu WHERE parent_id = ? AND from_date < ? ORDER BY from_date DESC",
        dao::dbOpenSnapshot, 0, {dao::Variant(pu.parent()), DateKey(end)});
    while (!rs.GetEOF()) {
      const bool free = BoolFromVariant(rs.GetField("no_zdrow"));
      PackedDate d = ReadPackedDate(rs, "from_date");
      rs.MoveNext();
      while (d > start && !rs.GetEOF() && BoolFromVariant(rs.GetField("no_zdrow")) == free) {
        d = ReadPackedDate(rs, "from_date");
        rs.MoveNext();
      }
      if (free) {
        int first = d <= start ? s : MonthNumber(d) + (PackedDay(d) == 1 ? 0 : 1);
        for (int m = first; m < MonthNumber(end); ++m) {
          if (m - s >= 0 && m - s < 13) mask &= static_cast<std::uint16_t>(~(1u << (m - s)));
        }
      } else {
        end = d;
      }
      if (d <= start) break;
    }
  } catch (const dao::CdbException& e) {
    ShowDaoError(e);
    ok = false;
  }
  return mask;
}

bool IsHealthDueInPeriod(PackedDate from, PackedDate to, std::int32_t ownerId, std::int32_t personId, bool& ok) {
  ok = true;
  try {
    ZusPersonDb pu(ownerId, personId);
    dao::CdbRecordset rs = RowsUpTo(pu, to);
    for (; !rs.GetEOF(); rs.MoveNext()) {
      if (!BoolFromVariant(rs.GetField("no_zdrow"))) return true;
      if (ReadPackedDate(rs, "from_date") <= from) return false;
    }
  } catch (const dao::CdbException& e) {
    ShowDaoError(e);
    ok = false;
  }
  return true;
}

bool LoadPuMonths(std::int32_t ownerId, std::int32_t personId, std::vector<CMonth>& months) {
  months.clear();
  try {
    ZusPersonDb pu(ownerId, personId);
    dao::CdbRecordset rs = pu.db().OpenRecordset("SELECT from_date FROM pu WHERE parent_id = ? ORDER BY from_date",
                                                 dao::dbOpenSnapshot, 0, {dao::Variant(pu.parent())});
    for (; !rs.GetEOF(); rs.MoveNext()) {
      const PackedDate d = ReadPackedDate(rs, "from_date");
      months.emplace_back(PackedYear(d), PackedMonth(d));
    }
  } catch (const dao::CdbException& e) {
    ShowDaoError(e);
    months.clear();
    return false;
  }
  return true;
}

bool DeletePuMonth(std::int32_t ownerId, std::int32_t personId, const CMonth& month) {
  try {
    ZusPersonDb pu(ownerId, personId);
    dao::CdbRecordset rs = pu.db().OpenRecordset("pu", dao::dbOpenTable);
    rs.SetIndex("PrimaryKey");
    rs.Seek("=", {dao::Variant(pu.parent()), DateKey(FirstDayPacked(month))});
    if (!rs.GetNoMatch()) rs.Delete();
  } catch (const dao::CdbException& e) {
    ShowDaoError(e);
    return false;
  }
  return true;
}

CAmount ZusBaseFloor(CAmount minimumWage) {
  minimumWage.MulDiv(30, 100).Round(2);
  return minimumWage;
}

namespace {

std::string Zl(CAmount a) { return a.FormatEx(true, 2, true, false, true) + " zł"; }

}  // namespace

ZusLeastBase OwnerLeastBase(CAmount minimumWage, const CMonth& month) {
  return {ZusBaseFloor(minimumWage), "30% minimalnego wynagrodzenia (" + Zl(minimumWage) +
                                         ") w miesiącu " + month.Format(true)};
}

bool OwnerLeastBaseOfMonth(const CMonth& month, ZusLeastBase& out) {
  ParmsRec parms;
  MonthIndex m;
  m.Set(month.year(), month.month());
  if (!ParmsHistory::Lookup(parms, &m, &m)) return false;
  out = OwnerLeastBase(parms.placa_min, month);
  return true;
}

bool CooperatingLeastBaseOfMonth(const CMonth& month, ZusLeastBase& out) {
  const std::string year = std::to_string(month.year());
  const char* const law = "art. 18 ust. 8 ustawy o systemie ubezpieczeń społecznych";
  for (const ForecastAverageWageRow& r : kForecastAverageWages) {
    if (r.year != month.year()) continue;
    const CAmount wage = Zloty(r.zloty);
    out = {Grosze(r.zloty * 60),
           "60% prognozowanego przeciętnego wynagrodzenia na rok " + year + " (" + Zl(wage) +
               ", obwieszczenie ministra właściwego do spraw zabezpieczenia społecznego; " + law +
               ")"};
    return true;
  }
  ParmsRec parms;
  const int found = parms.LoadForMonth(month);
  if (found < 0) return false;
  if (found > 0 && PackedYear(parms.from_date) == month.year() && CAmount() < parms.min_podst) {
    out = {parms.min_podst,
           "minimalna podstawa wymiaru składek z parametrów kadrowo-płacowych od " +
               CMonth(PackedYear(parms.from_date), PackedMonth(parms.from_date)).Format(true) +
               " (60% prognozowanego przeciętnego wynagrodzenia na rok " + year + "; " + law + ")"};
    return true;
  }
  MsgBox("Brak prognozowanego przeciętnego wynagrodzenia na rok " + year +
             ": ta wersja programu go nie zna, a parametry kadrowo-płacowe nie mają minimalnej "
             "podstawy wymiaru składek z tego roku, więc nie można sprawdzić podstaw osoby "
             "współpracującej (co najmniej 60% tego wynagrodzenia). Wpisz ją w parametrach "
             "kadrowo-płacowych.",
         MB_OK | MB_ICONEXCLAMATION);
  return false;
}

std::string ZusBaseBelowLeastText(const char* insurances, CAmount base, const ZusLeastBase& least) {
  return std::string("Podstawa wymiaru składek na ubezpieczenia ") + insurances + " (" + Zl(base) +
         ") nie może być niższa niż " + Zl(least.amount) + ": " + least.source + ".";
}
