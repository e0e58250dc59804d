// The pension and disability insurance of a person receiving the maternity
// benefit (title 12 40): insured compulsorily on the benefit (social
// insurance system act art. 6 ust. 1 pkt 19), its base the benefit paid
// (art. 18 ust. 7), the contributions financed whole by the state budget and
// reported by the payer who pays the benefit (ZUS code list, title
// "12 40 osoba pobierająca zasiłek macierzyński"). The rates are the month's
// pension and disability rates, both parts.
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "base/msgbox/msgbox.h"
#include "database/fields/fieldhelpers.h"
#include "database/pool/dbhelpers.h"
#include "database/pool/dbpool.h"
#include "payroll/contracts/contract.h"
#include "payroll/records/payrollentry.h"
#include "payroll/records/recordfields.h"
#include "platform/dao/dao.h"
#include "zus/dra/dragather.h"

namespace dao = platform::dao;

namespace {

constexpr const char* kMaternityTitle = "1240";

std::string BudgetMoney(CAmount a) { return a.FormatEx(true, 2, true, false, true); }

}  // namespace

void DraGatherer::AddMaternityBenefit(const PayrollEntry& row, const std::string& id) {
  const CAmount paid = row.MaternityBenefit();
  if (!(CAmount() < paid)) return;
  MaternityMonth& m = maternity[row.PESEL];
  if (m.id.empty()) {
    m.id = id;
    m.surname = row.nazwisko;
    m.firstName = row.imie;
    // The pension right and the disability degree are the person's own.
    m.title = kMaternityTitle;
    if (row.tytul_ub.size() == 6) m.title += row.tytul_ub.substr(4);
  }
  m.base += paid;
}

bool DraGatherer::MaternityTitles() {
  if (maternity.empty()) return true;
  if (!LoadParms()) return false;
  // The benefit's base joins the person's yearly limit (art. 19 ust. 1),
  // which the payroll keeps for the pay and the bills alone: a year that
  // with the benefits would pass it is not settled on a base the limit may
  // cut. Each person's year up to the month: his rows' pension bases, the
  // bases he stated at other payers and maternity parts of the lists of the
  // year's ZUS months, his bills' bases.
  std::map<std::string, CAmount> year;
  try {
    DbRef db;
    OpenFirmDatabase(db, d.payerId);
    std::vector<int> lists;
    for (bool more = refs.Begin(d.year * 12, monthIndex, PayRefTable::kByZus, 0); more; more = refs.Next())
      lists.push_back(refs.listMonth);
    std::map<std::int32_t, std::string> keys;
    for (const int list : lists) {
      dao::CdbRecordset rs = db.GetDatabase()->OpenRecordset(
          "SELECT * FROM payroll WHERE mth = ?", dao::dbOpenSnapshot, dao::dbForwardOnly,
          {dao::Variant(static_cast<std::int16_t>(list))});
      FieldOrdinals fields;
      for (; !rs.GetEOF(); rs.MoveNext()) {
        PayrollEntry e;
        e.Read(rs, fields);
        if (maternity.count(e.PESEL) == 0) continue;
        year[e.PESEL] += e.podst_emeryt + e.podst_zus_inna + e.MaternityBenefit();
        keys[e.ee_id] = e.PESEL;
      }
    }
    dao::CdbRecordset bills = db.GetDatabase()->OpenRecordset(
        "SELECT ee_id, podst_emeryt FROM contract WHERE bill_date >= ? AND bill_date <= ?", dao::dbOpenSnapshot,
        dao::dbForwardOnly, {DateKey(MakePackedDate(d.year, 1, 1)), DateKey(lastDay)});
    for (; !bills.GetEOF(); bills.MoveNext()) {
      std::int32_t id = 0;
      ReadFieldAsLong(bills, "ee_id", &id);
      const auto key = keys.find(id);
      if (key == keys.end()) continue;
      CAmount base;
      GetAmountField(bills, "podst_emeryt", base);
      year[key->second] += base;
    }
  } catch (const dao::CdbException& e) {
    ShowDaoError(e);
    return false;
  }
  std::string past;
  for (const auto& [key, m] : maternity)
    if (parms.max_podst_emeryt < year[key])
      past += "\n" + m.surname + " " + m.firstName + ": " + BudgetMoney(year[key]) + " zł";
  if (!past.empty()) {
    MsgBox("Nie można sporządzić rozliczenia: z zasiłkiem macierzyńskim (tytuł 12 40) roczna podstawa wymiaru "
           "składek emerytalnej i rentowych tych osób przekroczyłaby ograniczenie (" +
               BudgetMoney(parms.max_podst_emeryt) +
               " zł, art. 19 ust. 1 ustawy o systemie ubezpieczeń społecznych), którego program dla zasiłku "
               "macierzyńskiego nie rozlicza:" +
               past + "\nTakie rozliczenie trzeba sporządzić poza programem.",
           MB_OK | MB_ICONEXCLAMATION);
    return false;
  }
  const CRatio pension = CRatio::Add(parms.rt_ee_emeryt, parms.rt_er_emeryt);
  const CRatio disability = CRatio::Add(parms.rt_ee_rent, parms.rt_er_rent);
  for (const auto& [key, m] : maternity) {
    auto r = std::make_unique<ZusInsuredRec>();
    r->id = m.id;
    r->surname = m.surname;
    r->firstName = m.firstName;
    r->titleCode = m.title;
    r->titleFrom = titlesource::kPayroll;
    r->pensionBase = m.base;
    r->pensionBudget = BillTimes(m.base, pension);
    r->disabilityBudget = BillTimes(m.base, disability);
    personMap[key].push_back(std::move(r));
  }
  maternity.clear();
  return true;
}
