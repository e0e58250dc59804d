#include "employertax/pit11/periodsums.h"

#include "database/fields/fieldhelpers.h"
#include "database/pool/dbhelpers.h"
#include "database/pool/dbpool.h"
#include "payroll/contracts/contract.h"
#include "payroll/records/payref.h"
#include "payroll/records/payrollentry.h"
#include "payroll/records/recordfields.h"
#include "platform/dao/dao.h"

namespace dao = platform::dao;

bool GatherPayrollMonths(PayrollYear& out, std::int32_t firmId, int year, const std::string& pesel,
                         std::int32_t employeeId) {
  PayrollYear months{};
  PayrollPersonKeys keys;
  keys.Set(pesel, employeeId);
  if (keys.count == 0) {
    out = months;
    return true;
  }
  PayRefTable refs(firmId);
  if (!refs.Load()) return false;
  try {
    DbRef db;
    dao::CdbRecordset rs = OpenFirmTable(db, firmId, "payroll", "main", dao::dbReadOnly);
    for (bool more = refs.Begin(year * 12, year * 12 + 11, PayRefTable::kByPayout, 0); more; more = refs.Next()) {
      PayrollMonthSums& m = months[static_cast<std::size_t>(refs.GetCurrentMonth() % 12)];
      ForEachPersonRow(rs, refs.listMonth, keys, [&m](const PayrollEntry& r) {
        if (r.tax_free) return;
        m.onPayroll = true;
        if (r.other_src) {
          m.otherGross += r.gross, m.otherCost += r.cost, m.otherAdvance += r.zal;
        } else {
          m.gross += r.gross, m.cost += r.cost, m.advance += r.zal;
        }
        m.social += r.ee_emeryt + r.ee_rent + r.chorob;
        m.health += r.zdrow_odl;
      });
    }
  } catch (const dao::CdbException& e) {
    ShowDaoError(e);
    return false;
  }
  out = months;
  return true;
}

bool GatherBillDates(BillDates& out, std::int32_t firmId, std::int32_t employeeId, int year) {
  BillDates bills;
  try {
    DbRef db;
    OpenFirmDatabase(db, firmId);
    dao::CdbRecordset rs = db.GetDatabase()->OpenRecordset(
        "SELECT * FROM contract WHERE ee_id = ? AND bill_date >= ? AND bill_date <= ? ORDER BY bill_date",
        dao::dbOpenSnapshot, dao::dbForwardOnly,
        {dao::Variant(employeeId), DateKey(MakePackedDate(year, 1, 1)), DateKey(MakePackedDate(year, 12, 31))});
    for (; !rs.GetEOF(); rs.MoveNext()) {
      ContractRec b;
      b.Read(rs);
      if (b.IsFlatRate() || !b.IsResident()) continue;
      if (bills.empty() || bills.back().date != b.bill_date) {
        bills.emplace_back();
        bills.back().date = b.bill_date;
      }
      BillDateSums& d = bills.back();
      ContractCalc calc;
      calc.Compute(b);
      if (b.CostKind() == ContractCostKind::kAuthor) {
        d.authorAmount += b.bill_amt, d.authorCost += b.cost, d.authorAdvance += calc.advance;
        if (b.cost.IsZero()) d.authorZeroCost += b.bill_amt;
      } else {
        d.amount += b.bill_amt, d.cost += b.cost, d.advance += calc.advance;
      }
      d.social += calc.EmployeeTotal();
      d.health += calc.health_deducted;
    }
  } catch (const dao::CdbException& e) {
    ShowDaoError(e);
    return false;
  }
  out = std::move(bills);
  return true;
}

void SumPayrollMonths(const PayrollYear& months, PackedDate from, PackedDate to, Pit11PeriodSums& s,
                      bool otherAsIncome) {
  for (int month = PackedMonth(from); month <= PackedMonth(to) && month <= 12; ++month) {
    const PayrollMonthSums& m = months[static_cast<std::size_t>(month - 1)];
    if (!m.onPayroll) continue;
    s.wagesRevenue += m.gross, s.wagesCosts += m.cost, s.wagesAdvance += m.advance;
    s.otherRevenue += m.otherGross, s.otherCosts += m.otherCost, s.otherAdvance += m.otherAdvance;
    s.social += m.social, s.health += m.health;
  }
  if (otherAsIncome) {
    s.otherRevenue -= s.otherCosts;
    s.otherCosts = CAmount();
  }
}

void SumBillDates(const BillDates& bills, PackedDate from, PackedDate to, Pit11PeriodSums& s) {
  for (const BillDateSums& d : bills) {
    if (d.date > to) break;
    if (d.date < from) continue;
    s.contractRevenue += d.amount, s.contractCosts += d.cost, s.contractAdvance += d.advance;
    s.authorRevenue += d.authorAmount, s.authorZeroCost += d.authorZeroCost;
    s.authorCosts += d.authorCost, s.authorAdvance += d.authorAdvance;
    s.social += d.social, s.health += d.health;
  }
}

void RoundAdvances(Pit11PeriodSums& s) {
  for (CAmount* a : {&s.wagesAdvance, &s.contractAdvance, &s.authorAdvance, &s.otherAdvance}) a->Round(0);
}

bool Pit11YearBooks::Gather(std::int32_t firmId, std::int32_t employeeId, const std::string& pesel, int year) {
  PayrollYear m{};
  BillDates b;
  if (!GatherPayrollMonths(m, firmId, year, pesel, employeeId) || !GatherBillDates(b, firmId, employeeId, year))
    return false;
  months = m;
  bills = std::move(b);
  return true;
}

Pit11PeriodSums Pit11YearBooks::Sum(PackedDate from, PackedDate to, bool otherAsIncome) const {
  Pit11PeriodSums s;
  SumPayrollMonths(months, from, to, s, otherAsIncome);
  SumBillDates(bills, from, to, s);
  RoundAdvances(s);
  return s;
}
