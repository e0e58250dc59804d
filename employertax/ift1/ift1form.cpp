#include "employertax/ift1/ift1form.h"

#include <algorithm>

#include "base/msgbox/msgbox.h"

#include "base/validators/email.h"
#include "edeclarations/kit/edekform.h"
#include "firms/firmrecord.h"
#include "payroll/contracts/contractstore.h"
#include "payroll/records/eerec.h"
#include "vatdeclarations/common/taxpayer.h"
#include "database/fields/fieldhelpers.h"
#include "database/pool/dbhelpers.h"
#include "database/pool/dbpool.h"
#include "payroll/contracts/contract.h"
#include "payroll/records/recordfields.h"
#include "platform/dao/dao.h"

namespace dao = platform::dao;

const std::array<Ift1Kind, kIft1Kinds>& Ift1KindTable() {
  static const std::array<Ift1Kind, kIft1Kinds> kinds = {{
      {'E', "8", "Żegluga, transport lotniczy", 1000, 0, false},
      {'F', "10", "Dywidendy", 1900, 0, false},
      {'G', "11", "Odsetki", 2000, 2, false},
      {'H', "12", "Należności licencyjne", 2000, 0, false},
      {'I', "14", "Wolne zawody", 2000, 0, false},
      {'J', "16", "Wynagrodzenie dyrektorów", 2000, 0, false},
      {'K', "17", "Działalność sportowa lub artystyczna", 2000, 0, false},
      {'L', "18", "Emerytury, renty itp.", 2000, 0, false},
      {'M', "21", "Inne dochody", 2000, 0, false},
      {'N', "99", "Art. 29 ustawy", 2000, 2, true},
      {'O', "99", "Art. 30 ustawy", 7500, 2, false},
      {'P', "99", "Art. 30a ustawy", 2000, 2, true},
  }};
  return kinds;
}

CAmount Ift1RatePercent(CRatio rate) {
  return rate.IsNull() ? CAmount() : CAmount::FromRaw(std::int64_t{rate.GetValue()} * 100);
}

CAmount Ift1LineTax(CAmount taxed, CRatio rate, int decimals) {
  CAmount tax = taxed;
  tax.MulRatio(rate);
  return tax.Round(decimals);
}

bool SumForeignContractBills(std::int32_t firmId, std::int32_t employeeId, int year, Ift1Computed& c) {
  const PackedDate first = MakePackedDate(year, 1, 1), last = MakePackedDate(year, 12, 31);
  const auto widen = [&c](PackedDate from, PackedDate to) {
    if (c.from == 0 || from < c.from) c.from = from;
    if (c.to == 0 || to > c.to) c.to = to;
  };
  try {
    ForEachComputedBill(firmId, employeeId, first, last, [&](const ContractRec& b, const ContractCalc& calc) {
      if (!b.IsArt29()) return;
      const CRatio rate = b.Art29Rate();
      auto line = std::find_if(c.lines.begin(), c.lines.end(), [&](const Ift1Line& l) { return l.rate == rate; });
      if (line == c.lines.end()) {
        c.lines.emplace_back().rate = rate;
        line = c.lines.end() - 1;
      }
      (rate.GetValue() == 0 ? line->exempt : line->taxed) += calc.tax_base;
      line->tax += calc.advance;
      // The payout decides the year; the contract's period within it widens.
      widen(b.bill_date, b.bill_date);
      if (b.from_date != 0 && b.thru_date != 0 && PackedYear(b.from_date) <= year && PackedYear(b.thru_date) >= year)
        widen(std::max(b.from_date, first), std::min(b.thru_date, last));
    });
  } catch (const dao::CdbException& e) {
    ShowDaoError(e);
    return false;
  }
  return true;
}

bool Ift1ComputedFits(const Ift1Computed& c, std::size_t lines) {
  if (c.lines.size() <= lines) return true;
  std::string rates;
  for (const Ift1Line& l : c.lines)
    rates += (rates.empty() ? "" : ", ") + l.rate.Format(true, true, true, true, true);
  MsgBox("Rachunki pracownika opodatkowane według art. 29 ustawy mają w roku " + std::to_string(c.lines.size()) +
             " stawki podatku (" + rates + "), a formularz mieści ich " + std::to_string(lines) +
             ".\nInformacji nie można wypełnić z rachunków.",
         MB_OK | MB_ICONEXCLAMATION);
  return false;
}

bool ConfirmIft1LineTax(const Ift1Line& line, int decimals, const std::string& name, int focusCtrl,
                        Pit11Prompter& ui) {
  const CAmount expected = Ift1LineTax(line.taxed, line.rate, decimals);
  if (line.tax == expected) return true;
  const auto money = [decimals](CAmount a) { return a.FormatEx(true, decimals, true, false, true); };
  if (ui.AskOkCancel("Pobrany podatek w pozycji " + name + " (" + money(line.tax) + " zł) nie jest równy dochodowi "
                     "opodatkowanemu " + money(line.taxed) + " zł razy stawka " +
                     line.rate.Format(true, true, true, true, true) + " (" + money(expected) +
                     " zł).\nCzy mimo to kontynuować?"))
    return true;
  ui.Focus(focusCtrl);
  return false;
}

void TakeComputedLine(Ift1Line& shown, const Ift1Line& computed) {
  shown.rate = computed.rate;
  shown.exempt = computed.exempt;
  shown.taxed = computed.taxed;
  shown.tax = computed.tax;
}

bool ShowsComputedLine(const Ift1Line& shown, const Ift1Line& computed) {
  return shown.rate == computed.rate && shown.exempt == computed.exempt && shown.taxed == computed.taxed &&
         shown.tax == computed.tax;
}

void Ift1Data::TakeComputed() {
  from = computed.from;
  to = computed.to;
  for (std::size_t l = 0; l < 2; ++l) TakeComputedLine(lines[kIft1BillKind][l], computed.Line(l));
}

bool Ift1Data::DiffersFromComputed() const {
  if (from != computed.from || to != computed.to) return true;
  for (std::size_t l = 0; l < 2; ++l)
    if (!ShowsComputedLine(lines[kIft1BillKind][l], computed.Line(l))) return true;
  return false;
}

bool CheckIft1Date(PackedDate minDate, int ctrl, PackedDate date, const std::string& label, Pit11Prompter& ui) {
  if (date == 0) {
    ui.Tell(label + " nie może być pusta", ctrl);
    return false;
  }
  if (!IsValidPackedDate(date)) {
    ui.Tell(label + " jest błędna", ctrl);
    return false;
  }
  if (date < minDate) {
    ui.Tell(label + " nie może być wcześniejsza niż " + FormatPackedDate(minDate, true), ctrl);
    return false;
  }
  return true;
}

bool ValidateIft1Dates(const Ift1Common& d, PackedDate minDate, Pit11Prompter& ui) {
  if (!CheckIft1Date(minDate, ift1::kFrom, d.from, "Data początkowa okresu", ui) ||
      !CheckIft1Date(minDate, ift1::kTo, d.to, "Data końcowa okresu", ui))
    return false;
  if (d.from > d.to) {
    ui.Tell("Data początkowa okresu nie może być późniejsza niż jego data końcowa", ift1::kFrom);
    return false;
  }
  if (!d.annual) {
    if (!CheckIft1Date(minDate, ift1::kRequest, d.requested, "Data złożenia wniosku przez podatnika", ui)) return false;
    if (d.requested < d.from) {
      ui.Tell("Data złożenia wniosku przez podatnika nie może być wcześniejsza niż data początkowa okresu",
              ift1::kRequest);
      return false;
    }
  }
  if (!CheckIft1Date(minDate, ift1::kPassed, d.passed, "Data przekazania informacji podatnikowi", ui)) return false;
  if (d.annual && d.passed < d.from) {
    ui.Tell("Data przekazania informacji podatnikowi nie może być wcześniejsza niż data początkowa okresu",
            ift1::kPassed);
    return false;
  }
  if (!d.annual && d.passed < d.requested) {
    ui.Tell("Data przekazania informacji podatnikowi nie może być wcześniejsza niż data złożenia wniosku przez "
            "podatnika",
            ift1::kPassed);
    return false;
  }
  return true;
}

bool ValidateIft1(const Ift1Data& d, Pit11Prompter& ui) {
  if (!ValidateIft1Dates(d, MakePackedDate(2024, 1, 1), ui)) return false;
  for (int k = 0; k < kIft1Kinds; ++k) {
    const Ift1Kind& kind = Ift1KindTable()[static_cast<std::size_t>(k)];
    for (int l = 0; l < 2; ++l) {
      const Ift1Line& line = d.lines[static_cast<std::size_t>(k)][static_cast<std::size_t>(l)];
      if (line.rate.GetValue() > kind.maxRate) {
        ui.Tell("Stawka podatku nie może być wyższa niż " + CRatio(kind.maxRate).Format(true, true, true, true, true),
                ift1::Cell(k, l, 0));
        return false;
      }
      if (kind.art41 && line.tax < line.art41) {
        ui.Tell("Kwota wg art. 41 ust. 12 nie może być większa niż pobrany podatek", ift1::Cell(k, l, 4));
        return false;
      }
      if (!ConfirmIft1LineTax(line, kind.decimals, std::string(1, kind.letter) + ", wiersz " + std::to_string(l + 1),
                              ift1::Cell(k, l, 3), ui))
        return false;
    }
  }
  if (!d.email.empty()) {
    const std::string reason = ValidateEmailAddress(d.email);
    if (!reason.empty()) {
      ui.Tell("Niepoprawny adres e-mail.\n" + reason, ift1::kEmail);
      return false;
    }
  }
  return true;
}

bool PrepareNewIft1Common(std::int32_t firmId, std::int32_t employeeId, const std::string& firstName,
                          const std::string& surname, int year, PackedDate today, Ift1Common& d) {
  d.firmId = firmId;
  d.employeeId = employeeId;
  d.year = year;
  FirmRecord firm;
  if (!firm.Load(firmId)) return false;
  const FirmTaxpayer payer = LoadFirmTaxpayer(firm);
  d.payer = payer.subject;
  if (!d.payer.natural) d.payer.fullName = firm.fullName;
  d.payerAddress = payer.address;
  d.payerCountryName = payer.countryName;
  d.payerPostOffice = payer.address.postOffice.value_or("");
  d.signerFirstName = firm.SignerFirstName();
  d.signerSurname = firm.SignerSurname();
  d.phone = firm.Phone();
  d.email = firm.Email();
  Ift1Recipient& r = d.recipient;
  r.firstName = firstName;
  r.surname = surname;
  EeRec ee;
  try {
    if (ee.Load(firmId, employeeId)) {
      r.surname = ee.nazwisko;
      r.firstName = ee.imie1;
      r.fatherName = ee.imie_ojca;
      r.motherName = ee.imie_matki;
      r.birth = ee.data_urodz;
      r.birthPlace = ee.miejsc_urodz;
      r.foreignId = ee.zagr_id;
      r.foreignIdKind = ee.rodz_zagr_id;
      r.foreignIdCountry = ee.kraj_zagr_id;
      r.countryCode = ee.kod_kraju;
      r.countryName = ee.kraj;
      r.town = ee.miejscowosc;
      r.postalCode = ee.kod_poczt;
      r.street = ee.ulica;
      r.house = ee.nr_domu;
      r.flat = ee.nr_lokalu;
      d.officeName = ee.us;
      std::string name;
      LookupTaxOffice(ee.us, d.officeCode, name);
    }
  } catch (const dao::CdbException& e) {
    ShowDaoError(e);
  }
  d.requested = d.passed = d.filled = today;
  if (!SumForeignContractBills(firmId, employeeId, year, d.computed)) return false;
  d.from = d.computed.from;
  d.to = d.computed.to;
  return true;
}

bool PrepareNewIft1(std::int32_t firmId, std::int32_t employeeId, const std::string& firstName,
                    const std::string& surname, int year, PackedDate today, Ift1Data& d) {
  d = Ift1Data();
  if (!PrepareNewIft1Common(firmId, employeeId, firstName, surname, year, today, d) ||
      !Ift1ComputedFits(d.computed, 2))
    return false;
  d.TakeComputed();
  return true;
}
