#include "documents/entry/entryflow.h"

#include <algorithm>

#include "bank/currency/currencyrate.h"
#include "bank/rates/ratechoice.h"
#include "base/dates/month.h"
#include "base/dates/monthnames.h"
#include "base/msgbox/msgbox.h"
#include "base/text/identifiers.h"
#include "base/validators/euvat.h"
#include "base/validators/ksefnumbers.h"
#include "documents/entry/postingkinds.h"
#include "documents/entry/vatperiodrules.h"
#include "documents/entry/vattable.h"
#include "documents/posting/docprepare.h"
#include "documents/record/doccodes.h"
#include "vatrates/rates/vatrates.h"

namespace entryflow_impl {

PackedDate Plus(PackedDate date, int days) {
  if (date) PackedDateAddDays(date, days);
  return date;
}

std::uint16_t MonthIndexOf(PackedDate date) {
  MonthIndex m;
  return m.SetFromPackedDate(date);
}

int MonthNumberOf(PackedDate date) { return PackedYear(date) * 12 + PackedMonth(date) - 1; }

// The amounts of the table into a document's rate slots.
void RowsToRecord(const EntryData& d, DocRecord& r) {
  r.netBasic = d.rows[vatrow::kBasic].net;
  r.vatBasic = d.rows[vatrow::kBasic].vat;
  r.netReduced = d.rows[vatrow::kReduced].net;
  r.vatReduced = d.rows[vatrow::kReduced].vat;
  r.netZero = d.rows[vatrow::kZero].net;
  r.netExempt = d.rows[vatrow::kExempt].net;
  r.netSuperReduced = d.rows[vatrow::kSuperReduced].net;
  r.vatSuperReduced = d.rows[vatrow::kSuperReduced].vat;
  r.netTaxi = d.rows[vatrow::kTaxi].net;
  r.vatTaxi = d.rows[vatrow::kTaxi].vat;
  r.netNotSubject = d.rows[vatrow::kNotSubject].net;
  r.netFarmer = d.rows[vatrow::kFarmer].net;
  r.vatFarmer = d.rows[vatrow::kFarmer].vat;
}

void RecordToRows(const DocRecord& r, EntryData& d) {
  d.rows = {};
  d.rows[vatrow::kBasic] = {r.netBasic, r.vatBasic, {}};
  d.rows[vatrow::kReduced] = {r.netReduced, r.vatReduced, {}};
  d.rows[vatrow::kZero] = {r.netZero, {}, {}};
  d.rows[vatrow::kExempt] = {r.netExempt, {}, {}};
  d.rows[vatrow::kSuperReduced] = {r.netSuperReduced, r.vatSuperReduced, {}};
  d.rows[vatrow::kTaxi] = {r.netTaxi, r.vatTaxi, {}};
  d.rows[vatrow::kNotSubject] = {r.netNotSubject, {}, {}};
  d.rows[vatrow::kFarmer] = {r.netFarmer, r.vatFarmer, {}};
  FillGrossFromNetAndVat(d);
}

bool Foreign(std::string_view code) { return code != "PLN"; }

// The register's VAT kind of a purchase's output VAT title (vatDueKind and the
// marks it carries).
void StorePurchaseVatDue(int title, DocRecord& r) {
  switch (title) {
    case 1:
    case 2:
      r.vatDueKind = 1;
      if (title == 2) r.vatFlags |= vatflag::kTriangular;
      break;
    case 3:
      r.vatDueKind = 4;
      break;
    case 4:
    case 5:
      r.vatDueKind = 2;
      if (title == 5) r.vatFlags |= vatflag::kArt28b;
      break;
    case 6:
    case 7:
      r.vatDueKind = 3;
      if (title == 7) r.docFlags |= docflag::kArt17Point7or8;
      break;
    default:
      r.vatDueKind = 0;
      break;
  }
}

int LoadPurchaseVatDue(const DocRecord& r, const EntryContext& c) {
  const bool triangular = (r.vatFlags & vatflag::kTriangular) != 0;
  switch (r.vatDueKind) {
    case 1:
      return triangular ? 2 : 1;
    case 2:
      return (r.vatFlags & vatflag::kArt28b) ? 5 : 4;
    case 3:
      return (r.docFlags & docflag::kArt17Point7or8) && c.MonthNumber() >= 2015 * 12 + 6 ? 7 : 6;
    case 4:
      return 3;
    default:
      return 0;
  }
}

// A stop of the confirm path: the message, the focus.
EntryCheck Stop(int focusId, std::string_view text = {}, unsigned type = MB_OK | MB_ICONEXCLAMATION,
                int row = -1) {
  if (!text.empty()) MsgBox(text, type);
  EntryCheck check;
  check.focusId = focusId;
  check.paymentRow = row;
  return check;
}
EntryCheck StopId(int focusId, unsigned stringId) {
  MsgBoxId(stringId, MB_OK | MB_ICONEXCLAMATION);
  return Stop(focusId);
}

// An OK/Cancel question; true when the user went on.
bool Goes(std::string_view text, unsigned type) { return MsgBox(text, type) == IDOK; }

// Ids of the controls the checks put the focus on.
namespace ctl {
constexpr int kCurrencyDate = 1221;
constexpr int kRate = 1216;
constexpr int kPosting = 1010;
constexpr int kFuel = 4886;
constexpr int kNip = 1134;
constexpr int kVatDueTitle = 4882;
constexpr int kNumber = 1033;
constexpr int kSettledOnTime = 4192;
constexpr int kIssueDate = 4194;
constexpr int kReceiptDate = 4200;
constexpr int kPayments = 4187;
constexpr int kPaymentTerm = 4196;
constexpr int kVatZd = 4198;
constexpr int kVatDate = 4182;
constexpr int kSalesMarks = 5016;
constexpr int kPurchaseMarks = 5017;
constexpr int kPurchaseType = 1215;
constexpr int kKsef = 8538;
}  // namespace ctl

}  // namespace entryflow_impl

using namespace entryflow_impl;

PackedDate EntryContext::Day(int day) const {
  const int days = DaysInMonth();
  return MakePackedDate(year, month, std::clamp(day, 1, days > 0 ? days : 1));
}

int EntryContext::DaysInMonth() const {
  if (year <= 0 || month < 1 || month > 12) return 31;
  return PackedDay(PackedLastDayOfMonth(year, month));
}

CAmount EntryData::NetTotal() const {
  CAmount sum;
  for (const RowAmounts& a : rows) sum += a.net;
  return sum;
}

CAmount EntryData::VatTotal() const {
  CAmount sum;
  for (int row = 0; row < vatrow::kCount; ++row)
    if (VatRowOf(row).hasVat) sum += rows[row].vat;
  return sum;
}

CAmount EntryData::AmountToSettle() const { return p.toVat ? GrossTotal() : amount; }

bool EntryData::IsCashMethodPurchase() const { return !p.IsSale() && p.purchaseDocType == kJpkMK; }

bool EntryData::IsOutsideCashMethod() const {
  return p.IsSale() && (p.zeroRateChoice == 3 || p.zeroRateChoice == 4) &&
         !rows[vatrow::kZero].net.IsZero();
}

bool LoadEntry(const DocRecord& r, const std::vector<RegisterLine>& lines,
               std::span<const DocPayment> payments, const EntryContext& c, EntryData& d) {
  PostingState& p = d.p;
  d.base = r;
  d.currencyDate.Set(r.cy_date ? r.cy_date : r.DocDate);
  d.currency = r.cy_code.empty() ? "PLN" : r.cy_code;
  d.rate = r.xrate;
  d.rateDate = d.currencyDate.date;
  d.eventDay = PackedDay(r.DocDate) ? PackedDay(r.DocDate) : 1;
  d.numberCore = r.ord;
  d.number = r.GetNumber();
  d.nip = r.GetContractorVatId();
  d.name = r.GetContractorName();
  d.address = r.GetContractorAddress();
  d.account = r.account;
  d.accountDescription = r.description;
  d.remarks = r.remarks;
  d.amount = CAmount();

  p.toBook = r.inBook != 0;
  p.toVat = r.inVat != 0;
  p.group = r.group;
  p.subKind = r.subKind;
  p.saleManner = r.specialForm;
  p.activityLink = r.salesRelation;
  p.deductVat = r.deductVat != 0;
  p.grossToBook = !r.netToBook;
  d.lines = lines;

  if (r.group == 1) {
    p.salesDocType = r.jpkDocType;
    p.salesProcedures = r.proc;
  } else {
    p.purchaseDocType = r.jpkDocType;
    p.purchaseProcedures = r.proc;
  }
  p.rateSet = r.GetVatRateEra();
  p.vehicle = false;
  p.deductionShare = 0;
  p.bookShare = 0;

  p.settledOnTime = !(r.hasPayments || r.kaso_pit);
  d.payments.clear();
  if (r.hasPayments) d.payments.assign(payments.begin(), payments.end());
  d.loadedPayments = d.payments;

  const PackedDate event = r.DocDate;
  d.issueDate.Set(r.InvDate);
  d.receiptDate.Set(r.receiptDate);
  d.paymentTerm.Set(r.AgeDate);
  d.followIssue = !r.InvDate || r.InvDate == event;
  d.followReceipt = !r.receiptDate || r.receiptDate == event;
  d.termFollowsIssue = r.AgeDate == r.InvDate;
  d.vatZdField = MonthField{r.VATZD, false};
  d.followVat = false;
  d.followCurrency = d.currencyDate.date == event;

  if (r.inVat) {
    d.vatDate.Set(r.DataVAT);
    switch (r.zeroRateKind) {
      case 0:
        p.zeroRateChoice = r.zeroRateArt129 ? 1 : 0;
        break;
      case 1:
        p.zeroRateChoice = 2;
        break;
      default:
        p.zeroRateChoice = (r.vatFlags & vatflag::kTriangular) ? 4 : 3;
        break;
    }
    if (r.group == 1) {
      if (r.vatDueKind) {
        p.vatDueTitle = 6;
        p.art17Point = (r.docFlags & docflag::kBuyerLiableServices) ? 1 : 0;
      }
      p.activeVatBuyer = !(r.docFlags & docflag::kNotActiveVatPayer);
      p.notSubjectKind = (r.vatFlags & vatflag::kNotSubjectNoDeduction) ? 2
                         : (r.vatFlags & vatflag::kArt100)              ? 1
                                                                        : 0;
      p.gtu = r.GTU;
    } else {
      if (c.MonthNumber() <= 2014 * 12 + 2) {
        p.fuel = (r.vatFlags & vatflag::kFuel) != 0;
        p.vehicles = (r.vatFlags & vatflag::kVehicles) != 0;
      } else {
        const int mode = r.GetVehicleMode();
        p.vehicle = mode != 0;
        p.deductionShare = mode >= 2 ? 1 : 0;
        p.bookShare = mode == 3 ? 1 : mode == 4 ? 2 : 0;
        p.bookNetOfUndeducted = (r.docFlags & docflag::kUndeductedHalfToBook) != 0;
      }
      p.vatDueTitle = LoadPurchaseVatDue(r, c);
    }
  } else {
    d.vatDate = DateField{};
  }

  // A sale whose payments live only as register lines gets them back.
  if (r.group == 1 && d.payments.empty() && !lines.empty()) {
    for (const RegisterLine& line : lines) {
      if (line.mask & 1) continue;
      DocPayment pay;
      pay.date = line.date;
      pay.amount = line.amount;
      pay.currency = d.currency;
      pay.rate1 = pay.rate2 = Foreign(d.currency) ? d.rate : 10;
      d.payments.push_back(pay);
    }
    if (!d.payments.empty()) p.settledOnTime = false;
  }

  RecordToRows(r, d);
  if (r.inBook) {
    if (c.IsBook() && !r.inVat && r.vehicleMode >= 2 && r.vehicleMode <= 4) {
      p.vehicle = true;
      p.bookShare = r.vehicleMode - 2;
    }
    d.amount = r.totalAmount;
    if (d.amount.IsZero()) {
      if (r.bookAmount.IsZero() || !r.inVat) {
        d.amount = r.bookAmount;
      } else if (r.deductVat || r.netToBook) {
        d.amount = r.NetTotal();
        if (r.vehicleMode > 1 && (r.docFlags & docflag::kUndeductedHalfToBook)) {
          const CAmount vat = r.VatTotal();
          CAmount half = vat;
          d.amount += vat - half.HalveRounded();
        }
      } else {
        d.amount = r.GrossTotal();
      }
    }
  }
  if (c.IsBook()) {
    d.freeColumn = r.freeColumnAmount;
  } else {
    d.entryDate.Set(r.entryDate);
    p.lumpSumRate = r.lumpSumRate;
  }
  d.rdDescription = r.RD;
  d.ksefNumber = r.ref;
  d.ksefMark = r.ksefMark;
  p.noHealthContribution = r.np_zdrow;
  p.cashPit = r.kaso_pit;
  d.rowsHeldAmounts = false;
  return r.IsBadDebtCorrection();
}

PackedDate ProposeVatDate(const EntryData& d, const EntryContext& c, PackedDate event) {
  if (!d.p.IsSale()) {
    if (c.cashVatFirm) return 0;
    if (c.year < 2013) return d.IsCashMethodPurchase() ? Plus(event, 90) : event;
    return d.IsCashMethodPurchase() ? 0 : event;
  }
  if (!d.UnderCashMethod(c)) return event;
  if (c.year < 2013) return Plus(event, 90);
  return d.p.activeVatBuyer ? 0 : Plus(event, 180);
}

void ComputeVatZdMonth(EntryData& d, const EntryContext& c) {
  PostingState& p = d.p;
  p.vatZdMonth = 0;
  if (p.settledOnTime || !p.toVat || !p.IsSale() || c.cashVatFirm) return;
  if (!(c.year < 2013 || p.activeVatBuyer)) return;
  const PackedDate base = d.paymentTerm.date ? d.paymentTerm.date : d.EventDate(c);
  const PackedDate first = MakePackedDate(2011, 1, 1);
  if (base < first || d.issueDate.date < first) return;
  DocRecord scratch;
  scratch.AgeDate = base;
  scratch.InvDate = d.issueDate.date;  // a sale past the relief's limit has no VAT-ZD month
  scratch.cy_code = d.currency;
  scratch.xrate = d.rate;
  p.vatZdMonth = VatZdMonthOfUnpaidSale(scratch, d.payments, d.GrossTotal());
  if (p.vatZdMonth && !d.vatZdField.invalid &&
      (d.vatZdField.month == 0 || d.vatZdField.month < p.vatZdMonth))
    d.vatZdField.month = p.vatZdMonth;
}

void PropagateEventDate(EntryData& d, const EntryContext& c) {
  const PackedDate event = d.EventDate(c);
  if (d.followCurrency) d.currencyDate.Set(event);
  if (d.p.toVat && d.followVat) d.vatDate.Set(ProposeVatDate(d, c, event));
  if (d.followIssue) {
    d.issueDate.Set(event);
    if (d.termFollowsIssue) d.paymentTerm.Set(event);
    ComputeVatZdMonth(d, c);
  }
  if (d.followReceipt) d.receiptDate.Set(event);
}

void OnIssueDateEdited(EntryData& d, const EntryContext& c, DateField value) {
  d.issueDate = value;
  if (value.date) d.followIssue = false;
  if (d.termFollowsIssue && value.date) d.paymentTerm.Set(value.date);
  ComputeVatZdMonth(d, c);
}

void OnPaymentTermEdited(EntryData& d, const EntryContext& c, DateField value) {
  d.paymentTerm = value;
  if (value.IsValid()) d.termFollowsIssue = false;
  ComputeVatZdMonth(d, c);
}

void OnCurrencyDateEdited(EntryData& d, const EntryContext& c, DateField value) {
  d.currencyDate = value;
  d.followCurrency = value.date == d.EventDate(c);
}

std::int32_t NumberCoreOf(const EntryData& d, const EntryContext& c) {
  return static_cast<std::int32_t>(ExtractNumberSequence(c.numberFormat, d.number));
}

int FirstMarkNotAllowed(std::int32_t marks, bool sale, int year) {
  const auto bits = static_cast<std::uint32_t>(marks);
  for (int bit = 0; bit < 32; ++bit) {
    if (!(bits & (1u << bit))) continue;
    bool refused;
    if (sale)
      refused = year < 2022 ? (bit == 3 || bit >= 14)
                            : (bit == 0 || bit == 3 || bit == 5 || bit == 6 || bit > 15);
    else
      refused = bit == 5 || bit == 6 || bit >= 8 || (year >= 2022 && bit == 0);
    if (refused) return bit;
  }
  return -1;
}

EntryCheck ValidateEntry(EntryData& d, const EntryContext& c, bool confirmationGiven) {
  PostingState& p = d.p;
  const bool sale = p.IsSale();
  const PackedDate event = d.EventDate(c);
  d.lines.clear();

  // Currency.
  if (d.currencyDate.invalid) return StopId(ctl::kCurrencyDate, 61223);
  const bool anyForeign =
      d.IsForeign() || std::any_of(d.payments.begin(), d.payments.end(),
                                   [](const DocPayment& pay) { return Foreign(pay.currency); });
  if (anyForeign) {
    if (d.currencyDate.IsEmpty()) return StopId(ctl::kCurrencyDate, 61223);
    if (d.rate < 0) return Stop(ctl::kRate, "Kurs waluty musi być większy od zera");
    if (!IsPositiveRate(d.rate)) return Stop(ctl::kRate, "Trzeba podać kurs waluty");
    if (d.IsForeign() && d.currencyDate.date != d.rateDate)
      return Stop(ctl::kRate,
                  "Zmieniłeś datę zdarzenia ale nie ustawiłeś dla niej kursu waluty. Trzeba to "
                  "zrobić teraz.");
    if (const std::string late = RateAfterTaxPointQuestion(CDate(d.rateDate), CDate(event));
        d.IsForeign() && !late.empty() && !Goes(late, MB_OKCANCEL | MB_ICONQUESTION | MB_DEFBUTTON2))
      return Stop(ctl::kCurrencyDate);
  }

  if (sale && p.vatDueTitle != 0 && c.MonthNumber() >= 2020 * 12 + 9)
    return Stop(ctl::kPosting,
                "Dostawa, dla której podatnikiem jest nabywca, nie jest uwzględniana w JPK_V7; "
                "dlatego nie można jej zarejestrować");

  const RowAmounts& taxi = d.rows[vatrow::kTaxi];
  if ((p.group == 2 || p.group == 5) && (!taxi.net.IsZero() || !taxi.vat.IsZero()) &&
      !Goes("Dziwna dekretacja usług taksówek osobowych", MB_OKCANCEL | MB_ICONWARNING))
    return Stop(ctl::kPosting);
  const RowAmounts& rr = d.rows[vatrow::kFarmer];
  if ((p.group == 1 || p.group == 3 || p.group == 5 || (p.group == 4 && p.subKind == 2)) &&
      (!rr.net.IsZero() || !rr.vat.IsZero()) &&
      !Goes("Dziwna dekretacja faktury RR", MB_OKCANCEL | MB_ICONWARNING))
    return Stop(ctl::kPosting);

  if (p.fuel && p.vehicles)
    return Stop(ctl::kFuel, "Paliwa i pojazdy nie mogą być zaznaczone równocześnie");

  if (!d.nip.empty()) {
    if (CheckEuVatNumberMsg(d.nip, false)) return Stop(ctl::kNip);
    if (!c.firmNipDigits.empty() && c.firmNipDigits == DigitsOnly(d.nip) &&
        !Goes("NIP kontrahenta jest taki sam jak firmy, w której rejestrowane jest zdarzenie",
              MB_OKCANCEL | MB_ICONWARNING | MB_DEFBUTTON2))
      return Stop(ctl::kNip);
  }

  if (c.IsNonVatKind() && !sale && p.toVat) {
    if (p.vatDueTitle == 0)
      return Stop(ctl::kVatDueTitle, "Rejestrując podatek należny trzeba wybrać z jakiego tytułu");
    if (p.vatDueTitle == 3)
      return Stop(ctl::kVatDueTitle,
                  "Wybrany tytuł podatku należnego nie dotyczy firmy niebędącej podatnikiem VAT");
  }

  if (p.toBook && p.cashPit) {
    if (d.number.empty())
      return Stop(ctl::kNumber, "Trzeba podać numer faktury by zastosować kasowy PIT");
    if (d.nip.empty())
      return Stop(ctl::kNip,
                  "Trzeba podać NIP kontrahenta-przedsiębiorcy by zastosować kasowy PIT");
    if (p.settledOnTime)
      return Stop(ctl::kSettledOnTime,
                  "Nie może być równocześnie zaznaczony \"Kasowy PIT\" i \"Uregulowano na czas\"");
  }

  const CAmount toSettle = d.AmountToSettle();

  if (d.issueDate.invalid) return StopId(ctl::kIssueDate, 61223);
  const bool issueRequired =
      p.toVat || (!p.settledOnTime && !sale && p.toBook) || (p.cashPit && p.group >= 2);
  if (issueRequired && d.issueDate.IsEmpty()) return StopId(ctl::kIssueDate, 61223);

  if (p.toVat && !sale) {
    if (!d.receiptDate.date || d.receiptDate.invalid) return StopId(ctl::kReceiptDate, 61223);
    if (d.issueDate.date && d.receiptDate.date < d.issueDate.date)
      return Stop(ctl::kReceiptDate,
                  "Data wpływu faktury nie może być wcześniejsza niż data jej wystawienia");
  }

  ComputeVatZdMonth(d, c);
  if (!p.settledOnTime) {
    CAmount rest = toSettle;
    for (std::size_t i = 0; i < d.payments.size(); ++i) {
      DocPayment& pay = d.payments[i];
      const int row = static_cast<int>(i);
      if (Foreign(pay.currency)) {
        if (pay.currency == d.currency) pay.rate1 = d.rate;
        if (!IsPositiveRate(pay.rate1))
          return Stop(ctl::kPayments, "W płatności brak kursu waluty", MB_OK | MB_ICONEXCLAMATION,
                      row);
      } else {
        pay.rate1 = pay.rate2 = 10;
      }
      const CAmount converted = pay.ToPln(d.currency, d.rate);
      if (toSettle.IsNegative()) {
        if (!pay.amount.IsNegative())
          return Stop(ctl::kPayments, "Kwota płatności musi być mniejsza od zera",
                      MB_OK | MB_ICONEXCLAMATION, row);
        if (converted < rest)
          return Stop(ctl::kPayments, "Suma płatności nie może przekraczać kwoty do uregulowania",
                      MB_OK | MB_ICONEXCLAMATION, row);
      } else {
        if (!(pay.amount > CAmount()))
          return Stop(ctl::kPayments, "Kwota płatności musi być większa od zera",
                      MB_OK | MB_ICONEXCLAMATION, row);
        if (converted > rest)
          return Stop(ctl::kPayments, "Suma płatności nie może przekraczać kwoty do uregulowania",
                      MB_OK | MB_ICONEXCLAMATION, row);
      }
      rest -= converted;
    }
    if (d.paymentTerm.invalid) return StopId(ctl::kPaymentTerm, 61223);
    const bool termRequired = (p.toVat && sale && !c.cashVatFirm) || (!sale && p.toBook) ||
                              (p.toVat && !sale && !c.cashVatFirm && !d.IsCashMethodPurchase());
    if (termRequired && d.paymentTerm.IsEmpty()) return StopId(ctl::kPaymentTerm, 61223);
    if (d.issueDate.date && d.paymentTerm.date && PackedYear(d.issueDate.date) < 2014 &&
        d.paymentTerm.date < d.issueDate.date)
      return Stop(ctl::kPaymentTerm,
                  "Termin płatności nie może być wcześniejszy niż data wystawienia");
    if (p.vatZdMonth) {
      if (d.vatZdField.invalid) return StopId(ctl::kVatZd, 65228);
      if (d.vatZdField.month) {
        if (d.vatZdField.month < p.vatZdMonth)
          return Stop(ctl::kVatZd, "Miesiąc VAT-ZD nie może być wcześniejszy niż " +
                                       FormatMonthIndex(p.vatZdMonth));
        const int lastYear = LastYearOfVatBadDebtRelief(PackedYear(d.issueDate.date));
        if (d.issueDate.date && d.vatZdField.month / 12 > lastYear)
          return Stop(ctl::kVatZd, "Miesiąc VAT-ZD nie może być późniejszy niż " +
                                       FormatMonthYear(lastYear, 12));
      }
    }
  }

  if (p.toVat) {
    if (d.vatDate.invalid) return StopId(ctl::kVatDate, 61223);
    if (d.vatDate.IsEmpty()) {
      bool accepted = false;
      if (!p.settledOnTime) {
        if (d.UnderCashMethod(c)) {
          if (sale && !p.activeVatBuyer) {
            DocRecord scratch;
            scratch.cy_code = d.currency;
            scratch.xrate = d.rate;
            accepted = !(PaidUpTo(scratch, d.payments, Plus(event, 180)) < toSettle);
          } else {
            accepted = true;
          }
        } else {
          accepted = d.IsCashMethodPurchase();
        }
      }
      if (!accepted) return StopId(ctl::kVatDate, 61223);
    } else {
      const PackedDate vat = d.vatDate.date;
      if (vat < event) {
        if (c.year >= 2014) {
          if (MonthNumberOf(vat) < MonthNumberOf(event) - 1)
            return Stop(ctl::kVatDate,
                        "Data VAT nie może być wcześniejsza niż z poprzedniego miesiąca");
        } else {
          return Stop(ctl::kVatDate, "Data VAT nie może być wcześniejsza niż data zdarzenia");
        }
      }
      if (sale) {
        int limit = 0;
        if (d.UnderCashMethod(c))
          limit = c.year < 2013 ? 90 : (p.activeVatBuyer ? 0 : 180);
        else
          limit = c.year < 2014 ? 7 : 0;
        if (limit && PackedDateDiffDays(vat, event) > limit) {
          const std::string text = "Data VAT jest późniejsza od daty zdarzenia o więcej niż " +
                                   std::to_string(limit) + " dni";
          if (!Goes(text, MB_OKCANCEL)) return Stop(ctl::kVatDate);
        }
      } else if (!c.cashVatFirm) {
        if (d.IsCashMethodPurchase()) {
          if (c.year < 2013 && PackedDateDiffDays(vat, event) > 90) {
            if (!Goes("Data VAT jest późniejsza od daty zdarzenia o więcej niż 90 dni",
                      MB_OKCANCEL))
              return Stop(ctl::kVatDate);
          }
        } else {
          // The periods count from the month the invoice came in, which a
          // document booked in a later month keeps as its receipt date.
          const PackedDate received = d.receiptDate.date ? d.receiptDate.date : event;
          const int latest = LastDeductionMonth(received, c.year, c.quarterlyVat);
          if (MonthNumberOf(vat) > latest) {
            const CMonth in(PackedYear(received), PackedMonth(received));
            const CMonth last = CMonth::FromMonthIndex(static_cast<std::uint16_t>(latest));
            const std::string text =
                "Data VAT jest zbyt późna na odliczenie: podatek naliczony z faktury otrzymanej "
                "w " +
                FormatMonthYear(in.year(), in.month()) +
                " można odliczyć najpóźniej w rozliczeniu za " +
                FormatMonthYear(last.year(), last.month()) +
                " (art. 86 ust. 11 ustawy o VAT), a później tylko w korekcie rozliczenia za " +
                FormatMonthYear(in.year(), in.month()) + " (art. 86 ust. 13)";
            if (!Goes(text, MB_OKCANCEL)) return Stop(ctl::kVatDate);
          }
        }
      }
    }
  }

  // The output tax of an intra-Community acquisition belongs to the month of
  // its tax point, which is the month the document is booked in.
  if (p.toVat && !sale && p.vatDueTitle == 1 && d.issueDate.date) {
    const PackedDate point = AcquisitionTaxPoint(event, d.issueDate.date);
    if (MonthNumberOf(point) != MonthNumberOf(event)) {
      const std::string text =
          "Obowiązek podatkowy z tytułu wewnątrzwspólnotowego nabycia towarów powstał " +
          FormatPackedDate(point, true) +
          " (art. 20 ust. 5 ustawy o VAT), więc podatek należny trzeba wykazać w rozliczeniu za " +
          FormatMonthYear(PackedYear(point), PackedMonth(point)) +
          " i tam zarejestrować ten dokument";
      if (!Goes(text, MB_OKCANCEL | MB_ICONWARNING)) return Stop(ctl::kIssueDate);
    }
  }

  const EntryVisibility vis = ComputeVisibility(d, c, ShowFlags{});
  const int markYear = d.vatDate.date ? PackedYear(d.vatDate.date) : c.year;
  if (vis.salesMarks) {
    const int bit = FirstMarkNotAllowed(p.salesProcedures, true, markYear);
    if (bit >= 0)
      return Stop(ctl::kSalesMarks, "Procedury " + ProcedureMarkName(1 << bit) +
                                        " nie stosuje się w " + std::to_string(markYear) + " r.");
  }
  if (vis.purchaseMarks) {
    const int bit = FirstMarkNotAllowed(p.purchaseProcedures, false, markYear);
    if (bit >= 0)
      return Stop(ctl::kPurchaseMarks, "Procedury " + ProcedureMarkNameOld(1 << bit) +
                                           " nie stosuje się w " + std::to_string(markYear) +
                                           " r.");
    const bool rrType = p.purchaseDocType == kJpkVatRR;
    const bool rrAmount = !rr.net.IsZero() || !rr.vat.IsZero() || !rr.gross.IsZero();
    if (rrType != rrAmount &&
        !Goes("Ustawienie typu dokumentu nie zgadza się z kwotami dla stawki RR",
              MB_OKCANCEL | MB_ICONWARNING))
      return Stop(ctl::kPurchaseType);
    if (p.vatDueTitle == 3 && !(p.purchaseProcedures & procmark::kIMP) &&
        !Goes("Brak procedury IMP a wybrano import towarów wg art.33a",
              MB_OKCANCEL | MB_ICONWARNING))
      return Stop(ctl::kPurchaseMarks);
  }
  const bool beforeMpp = c.MonthNumber() < 2019 * 12 + 10;
  if (beforeMpp && vis.salesMarks && (p.salesProcedures & procmark::kMPP))
    return Stop(ctl::kSalesMarks,
                "Mechanizm podzielonej płatności stosuje się od listopada 2019 r.");
  if (beforeMpp && vis.purchaseMarks && (p.purchaseProcedures & procmark::kMPP))
    return Stop(ctl::kPurchaseMarks,
                "Mechanizm podzielonej płatności stosuje się od listopada 2019 r.");

  // The register lines of a VAT document.
  if (p.toVat && (sale || c.year >= 2013 || PackedYear(d.vatDate.date) >= 2013)) {
    DocRecord scratch;
    std::vector<RegisterLine> unused;
    std::vector<DocPayment> pays;
    StoreEntry(d, c, scratch, unused, pays);
    const bool fromPayments =
        !p.settledOnTime && ((sale && d.UnderCashMethod(c)) ||
                             (!sale && (c.year >= 2013 || PackedYear(d.vatDate.date) >= 2013) &&
                              (c.cashVatFirm || d.IsCashMethodPurchase())));
    d.lines = RegisterLinesFromPayments(scratch, pays, fromPayments, d.UnderCashMethod(c));
  }

  if (p.toVat && !sale && p.deductVat && d.nip.empty() &&
      !Goes("Niepoprawny (pusty) NIP", MB_OKCANCEL))
    return Stop(ctl::kNip);

  if (sale && !d.nip.empty() && c.MonthNumber() >= 2019 * 12 + 10 &&
      c.MonthNumber() <= 2021 * 12 + 5 && toSettle > CAmount::FromParts(15000, 0) &&
      !(p.salesProcedures & procmark::kMPP)) {
    const std::string text =
        FormatStringId(59403, {"oznaczenia procedury MPP (mechanizm podzielonej płatności)"});
    if (!Goes(text, MB_OKCANCEL | MB_ICONWARNING | MB_DEFBUTTON2)) return Stop(ctl::kSalesMarks);
  }

  if (!d.ksefNumber.empty()) {
    const std::string reason = ValidateKsefNumber(d.ksefNumber);
    if (!reason.empty() &&
        !Goes("Niepoprawny numer KSeF (" + reason + ")", MB_OKCANCEL | MB_ICONWARNING))
      return Stop(ctl::kKsef);
  }

  if (c.settings.confirmWrite && !confirmationGiven &&
      MsgBox("Czy zapisać dokument?", MB_YESNO | MB_ICONSTOP) != IDYES)
    return Stop(0);

  EntryCheck ok;
  ok.ok = true;
  return ok;
}

void StoreEntry(const EntryData& d, const EntryContext& c, DocRecord& r,
                std::vector<RegisterLine>& lines, std::vector<DocPayment>& payments,
                bool* paymentsChanged) {
  const PostingState& p = d.p;
  const bool sale = p.IsSale();
  r = DocRecord();
  r.ID = d.base.ID;
  r.xid = d.base.xid;
  r.spareLong = d.base.spareLong;
  r.spareAmount1 = d.base.spareAmount1;
  r.spareAmount2 = d.base.spareAmount2;
  r.spareByte1 = d.base.spareByte1;
  r.spareByte2 = d.base.spareByte2;
  r.sprz_kor = d.base.sprz_kor;
  r.pal = d.base.pal;

  r.DocDate = d.EventDate(c);
  r.cy_date = d.currencyDate.date ? d.currencyDate.date : r.DocDate;
  r.cy_code = d.currency;
  r.xrate = d.rate;
  r.SetNumber(d.number);
  r.SetContractorNip(d.nip);
  r.SetContractorName(d.name);
  r.SetContractorAddress(d.address);
  r.SetAccount(d.account);
  r.SetDescription(d.accountDescription);
  r.SetRemarks(d.remarks);

  r.inBook = p.toBook;
  r.inVat = p.toVat;
  r.group = static_cast<std::uint8_t>(p.group);
  r.specialForm = static_cast<std::uint8_t>(p.saleManner);
  r.salesRelation = static_cast<std::uint8_t>(p.activityLink);
  r.deductVat = p.deductVat;
  r.netToBook = !p.grossToBook;
  if (c.IsLumpSum()) {
    r.entryDate = d.entryDate.date;
    r.lumpSumRate = p.lumpSumRate;
    r.subKind = 1;
  } else {
    r.subKind = static_cast<std::uint8_t>(p.subKind);
    if (p.group != 6) r.freeColumnAmount = d.freeColumn;
    r.entryDate = r.DocDate;
    r.lumpSumRate = 1;
  }
  r.ord = sale ? d.numberCore : 0;

  lines.clear();
  if (sale && p.vatDueTitle != 0) {
    r.inVat = 1;
    r.subKind = 1;
    r.vatDueKind = 3;
    if (p.art17Point == 1) r.docFlags |= docflag::kBuyerLiableServices;
    r.DataVAT = r.DocDate;
    r.vatRateSet = static_cast<std::uint8_t>(VatScaleForYearMonth(c.year, c.month) + 1);
    r.totalAmount = r.bookAmount = r.netBasic = d.amount;
  } else if (p.toVat) {
    r.vatRateSet = static_cast<std::uint8_t>(p.rateSet + 1);
    r.DataVAT = d.vatDate.date;
    switch (p.zeroRateChoice) {
      case 1:
        r.zeroRateArt129 = 1;
        break;
      case 2:
        r.zeroRateKind = 1;
        break;
      case 3:
        r.zeroRateKind = 2;
        break;
      case 4:
        r.zeroRateKind = 2;
        r.vatFlags |= vatflag::kTriangular;
        break;
      default:
        break;
    }
    if (sale) {
      if (!p.activeVatBuyer) r.docFlags |= docflag::kNotActiveVatPayer;
      if (p.notSubjectKind == 2) r.vatFlags |= vatflag::kNotSubjectNoDeduction;
      if (p.notSubjectKind == 1) r.vatFlags |= vatflag::kArt100;
    } else {
      if (c.MonthNumber() <= 2014 * 12 + 2) {
        if (p.fuel) r.vatFlags |= vatflag::kFuel;
        if (p.vehicles) r.vatFlags |= vatflag::kVehicles;
      } else if (r.IsVehicleCostDocument()) {
        r.vehicleMode = !p.vehicle ? 0 : p.deductionShare == 0 ? 1 : 2 + p.bookShare;
        if (c.registerKind == regkind::kBookVat && p.toBook && p.bookNetOfUndeducted)
          r.docFlags |= docflag::kUndeductedHalfToBook;
      }
      StorePurchaseVatDue(p.vatDueTitle, r);
    }
    RowsToRecord(d, r);
    lines = d.lines;
    if (p.toBook) {
      r.totalAmount = r.bookAmount = d.amount;
      const bool grossWithoutDeduction = !sale && p.grossToBook && !p.deductVat;
      if ((r.vehicleMode == 3 || r.vehicleMode == 4) && !grossWithoutDeduction)
        r.bookAmount.MulDiv(r.vehicleMode == 3 ? 75 : 20, 100).Round(2);
    }
  } else {
    r.totalAmount = r.bookAmount = d.amount;
    if (c.IsBook() && p.vehicle && ((p.group == 4 && p.subKind == 3) || p.group == 6)) {
      r.vehicleMode = static_cast<std::uint8_t>(2 + p.bookShare);
      if (r.vehicleMode >= 3) r.bookAmount.MulDiv(r.vehicleMode == 3 ? 75 : 20, 100).Round(2);
    }
  }

  const EntryVisibility vis = ComputeVisibility(d, c, ShowFlags{});
  if (sale && vis.salesMarks) {
    r.jpkDocType = static_cast<std::uint8_t>(p.salesDocType);
    r.proc = p.salesProcedures;
    r.GTU = p.gtu;
  } else if (!sale && vis.purchaseMarks) {
    r.jpkDocType = static_cast<std::uint8_t>(p.purchaseDocType);
    r.proc = p.purchaseProcedures;
  }

  r.InvDate = d.issueDate.date;
  r.receiptDate = d.receiptDate.date;
  r.AgeDate = d.paymentTerm.date;
  r.VATZD = p.vatZdMonth ? d.vatZdField.month : 0;

  payments.clear();
  if (!p.settledOnTime) payments = d.payments;
  r.hasPayments = !p.settledOnTime;
  if (paymentsChanged) *paymentsChanged = payments != d.loadedPayments;

  if (p.toVat && !sale && !c.cashVatFirm && !d.IsCashMethodPurchase() && p.vatDueTitle == 0 &&
      r.GrossTotal() > CAmount() && r.AgeDate)
    r.IVA = IvaMonthOfUnpaidPurchase(r, payments, r.GrossTotal());

  if (p.group == 6) r.SetRdDescription(d.rdDescription);
  r.ref = d.ksefNumber;
  r.ksefMark = d.ksefMark;
  r.kaso_pit = p.toBook && c.cashPitFirm && p.cashPit;
  r.np_zdrow = p.toBook && p.group >= 1 && p.group <= 4 && p.noHealthContribution;
}

void ClearForNextDocument(EntryData& d, const EntryContext& c) {
  PostingState& p = d.p;
  d.ksefNumber.clear();
  d.ksefMark = 0;
  d.number.clear();
  d.nip.clear();
  d.name.clear();
  d.address.clear();
  d.account.clear();
  d.accountDescription.clear();
  d.remarks.clear();
  d.numberCore = 0;
  p.deductionShare = 0;
  p.bookShare = 0;
  p.vehicle = false;
  p.rateSet = VatScaleForYearMonth(c.year, c.month);
  d.currencyDate.Set(d.EventDate(c));
  d.payments.clear();
  d.lines.clear();
  d.followCurrency = d.followVat = d.followIssue = d.termFollowsIssue = d.followReceipt = true;
  for (RowAmounts& a : d.rows) a = RowAmounts{};
  d.amount = CAmount();
  d.freeColumn = CAmount();
  p.zeroRateChoice = 0;
  p.notSubjectKind = HasMarginMark(p) ? 2 : 0;
  if (!p.IsSale() && !(c.IsNonVatKind() && p.toVat)) p.vatDueTitle = 0;
  p.art17Point = 0;
  p.activeVatBuyer = true;
  p.salesDocType = 0;
  p.purchaseDocType = 0;
  p.salesProcedures &= procmark::kMR_T | procmark::kMR_UZ;
  p.purchaseProcedures &= procmark::kMR_T | procmark::kMR_UZ;
  p.gtu = 0;
  p.settledOnTime = !(c.cashVatFirm || c.cashPitFirm);
  p.noHealthContribution = false;
  p.cashPit = c.cashPitFirm;
  d.base = DocRecord();
  d.loadedPayments.clear();
  d.rowsHeldAmounts = false;
  d.vatDate = DateField{};
  d.issueDate = DateField{};
  d.paymentTerm = DateField{};
  d.receiptDate = DateField{};
  d.vatZdField = MonthField{};
  PropagateEventDate(d, c);
  ComputeVatZdMonth(d, c);
}

void ExchangeDiffAmounts(const EntryData& d, const EntryContext& c, CAmount& gross, CAmount& net) {
  DocRecord r;
  std::vector<RegisterLine> lines;
  std::vector<DocPayment> payments;
  StoreEntry(d, c, r, lines, payments);
  gross = net = CAmount();
  if (r.inVat) {
    gross = r.GrossTotal();
    net = r.inBook ? r.bookAmount : r.NetTotal();
  } else if (r.inBook) {
    net = r.bookAmount;
    gross = r.vehicleMode >= 3 ? r.totalAmount : r.bookAmount;
  }
}
