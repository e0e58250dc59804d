#include "payroll/documents/eedocuments.h"

#include <algorithm>
#include <array>
#include <filesystem>
#include <vector>

#include "base/amount/amountwords.h"
#include "base/app/appfiles.h"
#include "base/dates/clock.h"
#include "base/dates/month.h"
#include "base/msgbox/msgbox.h"
#include "database/pool/dbhelpers.h"
#include "database/pool/dbpool.h"
#include "firms/calendar.h"
#include "firms/firmrecord.h"
#include "payroll/contracts/contract.h"
#include "payroll/documents/dayset.h"
#include "payroll/records/eerec.h"
#include "payroll/records/employment.h"
#include "payroll/records/leave.h"
#include "payroll/records/payref.h"
#include "payroll/records/payrollentry.h"
#include "payroll/records/recordfields.h"
#include "platform/dao/dao.h"

namespace dao = platform::dao;

namespace {

void AddFirmFields(TemplateFields& f, const FirmRecord& firm) {
  f.insert(f.end(), {{"MIEJSCE", firm.Town()},
                     {"FIRMA", firm.fullName},
                     {"NIP_FIRMY", firm.Nip()},
                     {"REGON", firm.Regon()},
                     {"EKD", firm.Ekd()},
                     {"SIEDZIBA", firm.FormatAddress()},
                     {"TEL", firm.Phone()}});
}

void AddPersonFields(TemplateFields& f, const EeRec& ee) {
  f.insert(f.end(), {{"IMIE", ee.imie1},
                     {"NAZWISKO", ee.nazwisko},
                     {"PESEL", ee.PESEL},
                     {"DATA_URODZ", FormatPackedDate(ee.data_urodz)},
                     {"MIEJSCE_URODZ", ee.miejsc_urodz},
                     {"IMIE_OJCA", ee.imie_ojca},
                     {"IMIE_MATKI", ee.imie_matki}});
}

// The firm when it loads (an empty record otherwise), the employee and his
// employments; false after a message.
bool LoadPersonAndEmployments(std::int32_t firmId, std::int32_t employeeId, FirmRecord& firm,
                              EeRec& ee, std::vector<EmploymentRec>& employments) {
  if (!firm.Load(firmId)) firm = FirmRecord();
  return ee.Load(firmId, employeeId) && EmploymentRec::LoadAll(firmId, employeeId, employments);
}

// The sets of the work certificate's breaks, by the codes of table leave.
struct CertificateBreaks {
  DaySet leave, onDemand, nonContributory, code111, code121, sickPay, code312;
  explicit CertificateBreaks(int baseYear)
      : leave(baseYear),
        onDemand(baseYear),
        nonContributory(baseYear),
        code111(baseYear),
        code121(baseYear),
        sickPay(baseYear),
        code312(baseYear) {}
  void Take(const LeaveRec& r) {
    const PackedDate thru = r.thru == 0 ? r.from : r.thru;
    const std::string& c = r.typ;
    if (c.empty()) return;
    if (c[0] == '3') {
      nonContributory.Add(r.from, thru);
      // Both codes are sick pay of art. 92 of the Labour Code.
      if (c == "331" || c == "333") sickPay.Add(r.from, thru);
      if (c == "312") code312.Add(r.from, thru);
    } else if (c[0] == '1') {
      nonContributory.Add(r.from, thru);
      if (c == "111" || c == "112") code111.Add(r.from, thru);
      if (c == "121" || c == "122") code121.Add(r.from, thru);
    } else if (c == "AA5") {
      leave.Add(r.from, thru);
    } else if (c == "AA6") {
      leave.Add(r.from, thru);
      onDemand.Add(r.from, thru);
    }
  }
};

}  // namespace

TemplateFields EmployeeCommonFields(const FirmRecord& firm, const EeRec* ee, PackedDate today) {
  TemplateFields f = {{"DATA", FormatPackedDate(today)}};
  if (ee) {
    AddPersonFields(f, *ee);
    f.insert(f.end(), {{"NIP", ee->NIP},
                       {"ADRES", ee->FormatAddress()},
                       {"DOWOD_OSOBISTY", ee->dow_osob_nr},
                       {"WYDANY_PRZEZ", ee->dow_osob_wydal},
                       {"URZAD_SKARBOWY", ee->us},
                       {"KOD_NFZ", ee->oddzial_NFZ}});
  }
  AddFirmFields(f, firm);
  return f;
}

bool WorkCertificateFields(std::int32_t firmId, std::int32_t employeeId, PackedDate today,
                           TemplateFields& out) {
  out.clear();
  FirmRecord firm;
  EeRec ee;
  std::vector<EmploymentRec> employments;
  if (!LoadPersonAndEmployments(firmId, employeeId, firm, ee, employments)) return false;
  const int base = PackedYear(today);
  DaySet employed(base);
  PackedDate ends = 0;
  for (const EmploymentRec& e : employments)
    if (!e.annex && e.from_date <= today) {
      const PackedDate thru = e.thru_date == 0 || e.thru_date > today ? today : e.thru_date;
      employed.Add(e.from_date, thru);
      ends = std::max(ends, thru);
    }
  if (employed.Count() == 0) {
    MsgBox("Pracownik nie był zatrudniony na umowę o pracę");
    return false;
  }
  // The leave used is the leave of the calendar year the employment ends in,
  // in the working days it took: leave is granted in working days (Labour
  // Code art. 154²); the certificate states that year's (the work
  // certificate regulation, § 2). A calendar that cannot be read is told.
  Calendar calendar;
  if (ReadCalendarFile(firmId, PackedYear(ends), calendar) == 0) return false;
  DaySet yearsWorkdays(base);
  for (int month = 1; month <= 12; ++month)
    yearsWorkdays.AddMask(PackedYear(ends), month, calendar.WorkdayMask(month));
  CertificateBreaks breaks(base);
  try {
    DbRef db;
    dao::CdbRecordset rs = OpenFirmTable(db, firmId, "leave", "from_date", dao::dbReadOnly);
    rs.Seek("<=", {dao::Variant(employeeId), DateKey(today)});
    for (; IsEmployeeRow(rs, employeeId); rs.MovePrevious()) {
      LeaveRec r;
      r.Read(rs);
      breaks.Take(r);
    }
  } catch (const dao::CdbException& e) {
    ShowDaoError(e);
    return false;
  }
  DaySet upToToday(base);
  upToToday.AddUpTo(today);
  upToToday.Intersect(employed);
  for (DaySet* s : {&breaks.leave, &breaks.onDemand, &breaks.sickPay, &breaks.code312})
    s->Intersect(upToToday);
  for (DaySet* s : {&breaks.leave, &breaks.onDemand}) s->Intersect(yearsWorkdays);
  // Sick pay likewise: the days of art. 92 of the Labour Code in the calendar
  // year the employment ends (the work certificate regulation, § 2 ust. 1).
  DaySet endYear(base);
  endYear.Add(MakePackedDate(PackedYear(ends), 1, 1), MakePackedDate(PackedYear(ends), 12, 31));
  breaks.sickPay.Intersect(endYear);
  for (DaySet* s : {&breaks.nonContributory, &breaks.code111, &breaks.code121})
    s->Intersect(employed);

  out = {{"DATA", FormatPackedDate(today)}};
  AddFirmFields(out, firm);
  out.push_back({"FAX", firm.Fax()});
  AddPersonFields(out, ee);
  out.push_back({"OKRES", employed.Text()});
  for (auto e = employments.rbegin(); e != employments.rend(); ++e) {
    if (e->from_date > today) continue;
    out.push_back({"WYMIAR", DocFraction(e->fraction)});
    out.push_back({"STANOWISKO", e->stanowisko});
    break;
  }
  out.insert(out.end(), {{"DNI_AA5_AA6", std::to_string(breaks.leave.Count())},
                         {"DNI_AA6", std::to_string(breaks.onDemand.Count())},
                         {"OKRESY_111_112", breaks.code111.Text()},
                         {"OKRESY_121_122", breaks.code121.Text()},
                         {"DNI_331", std::to_string(breaks.sickPay.Count())},
                         {"DNI_312", std::to_string(breaks.code312.Count())},
                         {"OKRESY_NIESKLADKOWE", breaks.nonContributory.Text()}});
  return true;
}

bool EarningsCertificateFields(std::int32_t firmId, std::int32_t employeeId, PackedDate today,
                               TemplateFields& out) {
  out.clear();
  FirmRecord firm;
  EeRec ee;
  std::vector<EmploymentRec> employments;
  if (!LoadPersonAndEmployments(firmId, employeeId, firm, ee, employments)) return false;
  std::size_t current = employments.size();
  for (std::size_t i = 0; i < employments.size(); ++i) {
    const EmploymentRec& e = employments[i];
    if (!e.annex && e.from_date <= today && (e.thru_date == 0 || e.thru_date >= today)) {
      current = i;
      break;
    }
  }
  if (current == employments.size()) {
    MsgBox("Brak aktualnej umowy o pracę");
    return false;
  }
  const EmploymentRec& contract = employments[current];
  const std::string period = contract.indef
                                 ? "czas nieokreślony od " + FormatPackedDate(contract.from_date)
                                 : "czas określony od " + FormatPackedDate(contract.from_date) +
                                       " do " + FormatPackedDate(contract.thru_date);
  CFraction fraction = contract.fraction;
  std::string position = contract.stanowisko;
  for (std::size_t i = current + 1; i < employments.size() && employments[i].annex; ++i) {
    if (employments[i].from_date > today) continue;
    fraction = employments[i].fraction;
    position = employments[i].stanowisko;
  }

  // The three months before today's, those a contract covers.
  const int thisMonth = MonthOfPacked(today);
  std::array<bool, 3> counted{};
  int n = 0;
  for (int k = 0; k < 3; ++k) {
    const int m = thisMonth - 3 + k;
    counted[static_cast<std::size_t>(k)] =
        EmploymentsCoverMonth(employments, CMonth(m / 12, m % 12 + 1));
    n += counted[static_cast<std::size_t>(k)] ? 1 : 0;
  }
  auto isCounted = [&](int month) {
    const int k = month - (thisMonth - 3);
    return k >= 0 && k < 3 && counted[static_cast<std::size_t>(k)];
  };
  CAmount gross, net;
  if (n > 0) {
    PayRefTable refs(firmId);
    if (!refs.Load()) return false;
    PayrollPersonKeys keys;
    keys.Set(ee.PESEL, employeeId);
    try {
      DbRef db;
      dao::CdbRecordset rs = OpenFirmTable(db, firmId, "payroll", "main", dao::dbReadOnly);
      for (bool more = refs.Begin(thisMonth - 3, thisMonth - 1, PayRefTable::kByPayout, 0); more;
           more = refs.Next()) {
        if (!isCounted(refs.GetCurrentMonth())) continue;
        ForEachPersonRow(rs, refs.listMonth, keys, [&](const PayrollEntry& e) {
          gross += e.gross;
          net += e.payment - e.dodatek1 - e.dodatek2 - e.zasil_rodzin - e.zasil_pieleg;
        });
      }
      const PackedDate first = MakePackedDate((thisMonth - 3) / 12, (thisMonth - 3) % 12 + 1, 1);
      dao::CdbRecordset bills = OpenFirmTable(db, firmId, "contract", "bill", dao::dbReadOnly);
      bills.Seek(">=", {dao::Variant(employeeId), DateKey(first)});
      for (; IsEmployeeRow(bills, employeeId); bills.MoveNext()) {
        ContractRec r;
        r.Read(bills);
        if (MonthOfPacked(r.bill_date) >= thisMonth) break;
        if (!isCounted(MonthOfPacked(r.bill_date))) continue;
        ContractCalc c;
        c.Compute(r);
        gross += r.bill_amt;
        net += c.net_pay - r.bonus1 - r.bonus2;
      }
    } catch (const dao::CdbException& e) {
      // The designed certificate went on with what was read: a lower average
      // would be certified.
      ShowDaoError(e);
      return false;
    }
    gross.MulDiv(1, static_cast<std::uint16_t>(n)).Round(2);
    net.MulDiv(1, static_cast<std::uint16_t>(n)).Round(2);
  }
  out = {{"DATA", FormatPackedDate(today)}, {"MIEJSCE", firm.Town()},
         {"REGON", firm.Regon()},           {"NIP_FIRMY", firm.Nip()},
         {"FIRMA", firm.fullName},          {"SIEDZIBA", firm.FormatAddress()}};
  AddPersonFields(out, ee);
  out.insert(out.end(), {{"ADRES", ee.FormatAddress()},
                         {"DOWOD_OSOBISTY", ee.dow_osob_nr},
                         {"WYDANY_PRZEZ", ee.dow_osob_wydal},
                         {"OKRES", period},
                         {"WYMIAR", DocFraction(fraction)},
                         {"STANOWISKO", position},
                         {"BRUTTO", DocAmount(gross)},
                         {"NETTO", DocAmount(net)},
                         {"BRUTTO_SLOWNIE", AmountInWords(gross, "PLN")},
                         {"NETTO_SLOWNIE", AmountInWords(net, "PLN")}});
  return true;
}

bool PrintWorkCertificate(std::int32_t firmId, std::int32_t employeeId) {
  const PrintoutNet net;
  TemplateFields fields;
  if (!WorkCertificateFields(firmId, employeeId, GetToday().ToPacked(), fields)) return false;
  return MakeTemplateDocument(GetTemplatePath(kWorkCertificateTemplate), kWorkCertificateTemplate,
                              fields, net);
}

bool PrintEarningsCertificate(std::int32_t firmId, std::int32_t employeeId) {
  const PrintoutNet net;
  TemplateFields fields;
  if (!EarningsCertificateFields(firmId, employeeId, GetToday().ToPacked(), fields)) return false;
  return MakeTemplateDocument(GetTemplatePath(kEarningsCertificateTemplate),
                              kEarningsCertificateTemplate, fields, net);
}

bool FillEmployeeTemplate(std::int32_t firmId, std::int32_t employeeId,
                          const std::string& templatePath) {
  FirmRecord firm;
  if (!firm.Load(firmId)) firm = FirmRecord();
  EeRec ee;
  const bool loaded = ee.Load(firmId, employeeId);
  const PrintoutNet net;
  const TemplateFields fields =
      EmployeeCommonFields(firm, loaded ? &ee : nullptr, GetToday().ToPacked());
  return MakeTemplateDocument(templatePath, std::filesystem::path(templatePath).stem().string(),
                              fields, net);
}
