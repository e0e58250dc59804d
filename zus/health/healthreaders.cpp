#include "zus/health/healthreaders.h"

#include <string>

#include "database/fields/fieldhelpers.h"
#include "database/pool/dbhelpers.h"
#include "database/pool/dbpool.h"
#include "zus/health/healthcolumns.h"
#include "zus/health/healthyears.h"

namespace dao = platform::dao;
using healthcol::Nth;

namespace {


CAmount Column(dao::CdbRecordset& rs, const std::string& name) {
  return AmountFromVariant(rs.GetField(name));
}

bool Flag(dao::CdbRecordset& rs, const std::string& name) { return BoolFromVariant(rs.GetField(name)); }


// The row of the year of a health table; empty (EOF) when there is none.
dao::CdbRecordset YearRow(dao::CdbDatabase& db, const char* table, int year) {
  return db.OpenRecordset(std::string("SELECT * FROM ") + table + " WHERE yr = ?", dao::dbOpenSnapshot, 0,
                          {dao::Variant(static_cast<std::int16_t>(year))});
}

// The owner's database for one reader; errors pass to the caller.
struct OwnerDb {
  explicit OwnerDb(std::int32_t ownerId) { OpenOwnerDatabase(ref, ownerId); }
  dao::CdbDatabase& operator*() { return *ref.GetDatabase(); }
  DbRef ref;
};

}  // namespace

LumpSumHealth LumpSumHealthBasis(int year, CAmount revenueLessSocial, CAmount averagePay) {
  const HealthRatesRow& rates = HealthRatesOf(year);
  const int band = revenueLessSocial <= Zloty(rates.bandUpTo[0])   ? 0
                   : revenueLessSocial <= Zloty(rates.bandUpTo[1]) ? 1
                                                                   : 2;
  LumpSumHealth r;
  r.percent = CRatio(rates.bandShare[band]);
  r.basis = MulAmountByRatio(averagePay, r.percent).Round(2);
  r.contrib = MulAmountByRatio(r.basis, CRatio(rates.rate)).Round(2);
  return r;
}

bool GetLumpSumHealthContrib(std::int32_t ownerId, int year, CAmount& due, CAmount& annual) {
  due = annual = CAmount();
  try {
    OwnerDb db(ownerId);
    dao::CdbRecordset rs = YearRow(*db, "zdr_ppe", year);
    if (!rs.GetEOF()) {
      due = Column(rs, "due");
      annual = Column(rs, "a_contrib");
    }
  } catch (const dao::CdbException& e) {
    ShowDaoError(e);
    due = annual = CAmount();
    return false;
  }
  return true;
}

bool GetLinearHealthContrib(std::int32_t ownerId, int year, CAmount& monthly, CAmount& annual) {
  monthly = annual = CAmount();
  try {
    OwnerDb db(ownerId);
    dao::CdbRecordset rs = YearRow(*db, "zdr_pit", year);
    if (!rs.GetEOF() && Flag(rs, "linear")) {
      annual = Column(rs, "a_contrib");
      for (int n = 2; n <= 13; ++n) monthly += Column(rs, Nth("contrib", n));
    }
  } catch (const dao::CdbException& e) {
    ShowDaoError(e);
    monthly = annual = CAmount();
    return false;
  }
  return true;
}

bool GetHealthContribForMonth(std::int32_t ownerId, int year, int month, bool& found, MonthHealth& out,
                              ZusAnnualHealth& annual, HealthRowsStored* stored) {
  HealthRowsStored rows;
  found = false;
  out = MonthHealth();
  // January is the last month of the contribution year before.
  const int n = month == 1 ? 13 : month;
  const int rowYear = month == 1 ? year - 1 : year;
  try {
    OwnerDb db(ownerId);
    {
      dao::CdbRecordset rs = YearRow(*db, "zdr_pit", rowYear);
      rows.month = !rs.GetEOF();
      if (rows.month && Flag(rs, Nth("active", n))) {
        found = true;
        out.flag = Flag(rs, n == 13 ? "linear13" : "linear");
        out.income = Column(rs, Nth("net", n));
        out.basis = Column(rs, Nth("basis", n));
        out.contrib = Column(rs, Nth("contrib", n));
      }
    }
    if (n == 4 && year >= 2023) {
      dao::CdbRecordset prev = YearRow(*db, "zdr_pit", year - 1);
      rows.annual = !prev.GetEOF();
      if (rows.annual) {
        annual.linear = Flag(prev, "linear");
        annual.switched2022 = Flag(prev, "sw2022");
        annual.income = Column(prev, "a_net");
        annual.base = Column(prev, "a_basis");
        annual.due = Column(prev, "a_contrib");
        if (!annual.due.IsZero()) {
          annual.paid = CAmount();
          for (int k = 2; k <= 13; ++k) annual.paid += Column(prev, Nth("contrib", k));
        }
      }
    }
  } catch (const dao::CdbException& e) {
    ShowDaoError(e);
    found = false;
    out = MonthHealth();
    return false;
  }
  if (stored) *stored = rows;
  return true;
}

bool GetLumpHealthContribForMonth(std::int32_t ownerId, int year, int month, bool& found, MonthHealth& out,
                                  ZusAnnualHealth& annual, HealthRowsStored* stored) {
  HealthRowsStored rows;
  found = false;
  out = MonthHealth();
  try {
    OwnerDb db(ownerId);
    {
      dao::CdbRecordset rs = YearRow(*db, "zdr_ppe", year);
      rows.month = !rs.GetEOF();
      if (rows.month && Flag(rs, Nth("active", month))) {
        found = true;
        out.flag = Flag(rs, "prev");
        const int k = out.flag ? 0 : month;
        out.income = Column(rs, Nth("income", k));
        out.basis = Column(rs, Nth("basis", k));
        out.contrib = Column(rs, Nth("contrib", k));
      }
    }
    if (month == 4 && year >= 2023) {
      dao::CdbRecordset prev = YearRow(*db, "zdr_ppe", year - 1);
      rows.annual = !prev.GetEOF();
      if (rows.annual) {
        annual.switched2022 = Flag(prev, "sw2022");
        annual.income = Column(prev, "a_net");
        annual.base = Column(prev, "a_basis");
        annual.due = Column(prev, "a_contrib");
        annual.paid = Column(prev, "due");
      }
    }
  } catch (const dao::CdbException& e) {
    ShowDaoError(e);
    found = false;
    out = MonthHealth();
    return false;
  }
  if (stored) *stored = rows;
  return true;
}
