/*
 * Holds the rules of one booked document: how its texts are split, its totals computed, its
 * posting checked and adjusted before a save, and its bad-debt dates and unpaid rest derived.
 * SaveRefusal comes before Normalize, which relies on the postings and rates it has let through.
 * ComputeRegisterMarks reads the codes that Normalize may change, so it belongs after it. The
 * deadlines and the open amount both start from GetBookAmount and take off payments converted into
 * the document's currency. The VAT and PLN figures rest on the rate set and the exchange rate kept
 * in the record.
 */
#include "documents/record/docrecord.h"

#include <cstdint>
#include <limits>

#include "bank/currency/conversions.h"
#include "bank/currency/currencyrate.h"
#include "bank/currency/ratetext.h"
#include "base/dates/clock.h"
#include "base/dates/month.h"
#include "base/text/compose.h"
#include "base/validators/euvat.h"
#include "documents/lumpsum/lumpsumrates.h"
#include "documents/record/ratetotals.h"
#include "platform/win/utf8.h"
#include "vatrates/rates/vatrates.h"

namespace {

using platform::win::Utf8Length;
using platform::win::Utf8Prefix;

// The limit counts characters, not bytes, so a Polish letter of two bytes takes one place.
std::string Cut(std::string_view text, std::size_t maxChars) {
  return std::string(Utf8Prefix(text, maxChars));
}

std::string_view TrimTrailingBlanks(std::string_view text) {
  while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
  return text;
}

std::string_view Trimmed(std::string_view text) {
  while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
  return TrimTrailingBlanks(text);
}

std::uint16_t MonthIndexOf(PackedDate date) {
  MonthIndex m;
  return m.SetFromPackedDate(date);
}

CAmount Abs(CAmount a) { return a.IsNegative() ? a.Negate() : a; }

struct KindText {
  int group;
  int subKind;  // 0: any
  const char* text;
};

// Read by SetDescriptionFromKind and by SaveRefusal, which both take the first row that matches
// group and sub-kind.
constexpr KindText kKindTexts[] = {
    {1, 1, "sprzedaż towarów/usług"},
    {1, 2, "pozostałe przychody"},
    {2, 0, "zakup towarów handlowych"},
    {3, 0, "koszty uboczne zakupu"},
    {4, 1, "pozostałe wydatki"},
    {4, 2, "wynagrodzenie"},
    {4, 3, "pozostałe wydatki"},
    {5, 0, "nabycie środka trwałego"},
    {6, 0, "działalność badawczo-rozwojowa"},
};

}  // namespace

void DocRecord::Clear() {
  // The assignment below resets every member, so the colour mark is carried across it by hand.
  const std::uint8_t mark = pal;
  *this = DocRecord();
  pal = mark;
}

void DocRecord::SetInitialPosting() {
  inBook = 1;
  group = 1;
  subKind = 1;
  specialForm = 2;
  salesRelation = 1;
  deductVat = 1;
  netToBook = 1;
}

void DocRecord::Init(int registerKind, PackedDate eventDate, std::uint8_t lumpSumRateCode) {
  Clear();
  const PackedDate today = GetToday().ToPacked();
  // An event date of 0 means today. The lump-sum rate, the VAT rate set and the VAT flag below are
  // set after Clear, and the first two read DocDate, so it must be set first.
  DocDate = cy_date = eventDate ? eventDate : today;
  cy_code = "PLN";
  xrate = 10;
  entryDate = today;
  SetInitialPosting();
  lumpSumRate = lumpSumRateCode;
  // Before 2021 the top bit of the rate code is dropped, so 0x85 would become 0x05.
  if (PackedYear(DocDate) < 2021) lumpSumRate &= 0x7F;
  // Stored one higher than the set's index, because 0 is kept for "take it from the date": set 0
  // is stored as 1.
  vatRateSet = static_cast<std::uint8_t>(VatScaleForMonth(MonthIndexOf(DocDate)) + 1);
  inVat = registerKind == regkind::kLumpSumVat || registerKind == regkind::kBookVat;
}

CAmount DocRecord::NetTotal() const { return ratetotals::Net(*this); }

CAmount DocRecord::VatTotal() const { return ratetotals::Vat(*this); }

CAmount DocRecord::TaxedNetTotal() const { return ratetotals::TaxedNet(*this); }

CAmount DocRecord::GetBookAmount() const {
  if (inVat) return GrossTotal();
  return vehicleMode >= 3 ? totalAmount : bookAmount;
}

void DocRecord::ComputeTotals() {
  // Outside VAT there are no rate amounts to add up, so bookAmount and totalAmount stay as they
  // were entered.
  if (!inVat) return;
  totalAmount = netNotSubject + netExempt + netZero + netTaxi + netFarmer + netSuperReduced +
                netReduced + netBasic;
  bookAmount = totalAmount;
  const int m = GetVehicleMode();
  if (m < 2) {
    // With net 100 and VAT 23, a group 4 document with netToBook 0 books 123. Groups 1 and 5 book
    // the net whatever netToBook says.
    if (group != 1 && group != 5 && !netToBook) bookAmount += VatTotal();
    return;
  }
  // From mode 2 up netToBook is not read; this flag alone decides whether VAT enters the book
  // amount.
  if (docFlags & docflag::kUndeductedHalfToBook) {
    const CAmount vat = VatTotal();
    // Subtracting the rounded half, instead of adding it, makes this part and the other half sum
    // to exactly the whole VAT. The copy is there because halving works in place.
    bookAmount += vat - CAmount(vat).HalveRounded();
  }
  // The share is taken after the VAT half was added: net 200 and VAT 46 give 223, then 167.25 in
  // mode 3 or 44.60 in mode 4. totalAmount keeps the full net of 200.
  if (m == 3) bookAmount.MulDiv(75, 100).Round(2);
  if (m == 4) bookAmount.MulDiv(20, 100).Round(2);
}

namespace {

// The first of a record's figures that is null: the amounts of the rates,
// then the totals, named as the entry's table of rates names its rows.
const char* FirstNullFigure(const DocRecord& r) {
  // Null passes from a rate's amount into the totals, so the rate amounts stand first: the message
  // then names the cause and not the sum it spoiled.
  const struct {
    CAmount amount;
    const char* name;
  } figures[] = {{r.netBasic, "Kwota netto (podstawowa)"},
                 {r.vatBasic, "Kwota VAT (podstawowa)"},
                 {r.netReduced, "Kwota netto (obniżona)"},
                 {r.vatReduced, "Kwota VAT (obniżona)"},
                 {r.netZero, "Kwota netto (zerowa)"},
                 {r.netExempt, "Kwota netto (zwolnienie)"},
                 {r.netSuperReduced, "Kwota netto (superobniżona)"},
                 {r.vatSuperReduced, "Kwota VAT (superobniżona)"},
                 {r.netTaxi, "Kwota netto (TAXI)"},
                 {r.vatTaxi, "Kwota VAT (TAXI)"},
                 {r.netNotSubject, "Kwota netto (nie podlega)"},
                 {r.netFarmer, "Kwota netto (RR)"},
                 {r.vatFarmer, "Kwota VAT (RR)"},
                 {r.NetTotal(), "Suma netto"},
                 {r.VatTotal(), "Suma VAT"},
                 {r.GrossTotal(), "Kwota brutto"},
                 {r.bookAmount, "Kwota do zaksięgowania"},
                 {r.totalAmount, "Kwota razem"}};
  for (const auto& f : figures)
    if (f.amount.IsNull()) return f.name;
  return nullptr;
}

}  // namespace

// Checks the figures as they stand, then again in PLN on a copy, so the record keeps its currency
// and rate. An amount that fits in its own currency may still overflow once multiplied by the
// rate.
std::string DocRecord::FigurePastRange() const {
  if (const char* name = FirstNullFigure(*this)) return name;
  if (!NeedsConversionToPln()) return {};
  // The totals and the registers take the figures in złoty.
  DocRecord pln(*this);
  pln.ConvertToPln();
  if (const char* name = FirstNullFigure(pln)) return std::string(name) + " w złotych";
  return {};
}

std::string FigurePastRangeText(const DocRecord& r, std::string_view figure) {
  std::string text(figure);
  text += " dokumentu";
  const std::string number = TrimBlanks(r.GetNumber());
  if (!number.empty()) text += " nr " + number;
  return text + " z dnia " + FormatPackedDate(r.DocDate, true) + " przekracza zakres kwoty.";
}

void KeepPurchaseOutOfLumpSumRecord(DocRecord& r, int registerKind) {
  const bool lumpSum = registerKind == regkind::kLumpSum || registerKind == regkind::kLumpSumVat;
  if (lumpSum && r.group != 1) r.inBook = 0;
}

void DocRecord::ConvertToPln() {
  // A record in PLN, or one converted already (its rate is then 0), stays;
  // converting at no rate would wipe every amount.
  if (!NeedsConversionToPln()) return;
  // These four amounts are converted here and the amounts of the VAT rates by ratetotals, all at
  // the same xrate, so the rate may be cleared only after both.
  for (CAmount DocRecord::*member : {&DocRecord::bookAmount, &DocRecord::freeColumnAmount,
                                     &DocRecord::totalAmount, &DocRecord::open_amt})
    this->*member = AmountToPlnAtRate(this->*member, xrate, true);
  ratetotals::ToPln(*this, xrate);
  // The zero rate is what stops a second conversion. The emptied code alone would not, since it
  // differs from "PLN" and so still looks foreign.
  xrate = 0;
  cy_code.clear();
}

void DocRecord::ScaleAmounts(CAmount newGross) { ratetotals::Scale(*this, newGross); }

void DocRecord::SetNumber(std::string_view text) {
  // A copy of its own, so text may point into number, which is overwritten before the tail is
  // taken.
  const std::string whole(TrimTrailingBlanks(Utf8Prefix(text, 36)));
  const std::string_view head = Utf8Prefix(whole, 20);
  number.assign(head);
  // head.size() is in bytes, so the tail starts right after the 20th character even when letters
  // take two bytes. A number of 25 characters leaves 5 here; one of 20 or fewer leaves it empty.
  NrCont.assign(std::string_view(whole).substr(head.size()));
}

// Only the end of the whole number is trimmed, so a blank that falls on the split survives and the
// join gives the number back unchanged.
std::string DocRecord::GetNumber() const { return number + NrCont; }

void DocRecord::SetContractorName(std::string_view text) {
  const std::string_view whole = TrimTrailingBlanks(Utf8Prefix(text, 255));
  // A name of 41 characters goes whole into name and its first 40 into contractorName. With 40 or
  // fewer, name must be emptied, because GetContractorName prefers it whenever it is filled.
  if (Utf8Length(whole) >= 41) {
    name.assign(whole);
    contractorName = Cut(whole, 40);
  } else {
    name.clear();
    contractorName.assign(whole);
  }
}

std::string DocRecord::GetContractorName() const { return name.empty() ? contractorName : name; }

void DocRecord::SetContractorAddress(std::string_view text) {
  // The same split as for the name, at 56 characters, but trailing blanks are kept and counted.
  if (Utf8Length(text) >= 57)
    addr = Cut(text, 255);
  else
    addr.clear();
  contractorAddress = Cut(text, 56);
}

std::string DocRecord::GetContractorAddress() const {
  return addr.empty() ? contractorAddress : addr;
}

void DocRecord::SetContractorNip(std::string_view text) {
  // GetContractorVatId leaves out a country kept apart, so writing back the number it gave would
  // lose that country without this return. It also keeps the full number in tin.
  if ((!tin.empty() || !vatPrefix.empty()) && text == GetContractorVatId()) return;
  tin.clear();
  // Up to 13 characters are stored exactly as given, blanks included; only longer texts are packed
  // below.
  if (Utf8Length(text) <= 13) {
    nip.assign(text);
    vatPrefix.clear();
    return;
  }
  std::string packed;
  for (char c : text)
    if (c != ' ') packed += c;
  // A valid EU number of 14 or 15 characters is too long for nip alone, so its two-letter prefix
  // moves to vatPrefix and the remaining 12 or 13 fit.
  if (Utf8Length(packed) > 13 && Utf8Length(packed) <= 15 && IsValidEuVatNumber(packed, false)) {
    vatPrefix = Cut(packed, 2);
    nip = Cut(std::string_view(packed).substr(vatPrefix.size()), 13);
    return;
  }
  vatPrefix.clear();
  // "DE 136 695 976" has 14 characters but packs to 11, so nip holds it whole and tin stays empty.
  // Only when the packed form is still over 13 does nip hold just its beginning.
  nip = Cut(packed, 13);
  // A number the packed field cannot hold is kept whole, as it was given.
  if (Utf8Length(packed) > 13) tin = Cut(Trimmed(text), kTinChars);
}

void DocRecord::SetContractorTaxId(std::string_view country, std::string_view number) {
  // The country's code given twice: the number is the EU VAT number itself.
  if (country.size() == 2 && number.substr(0, 2) == country && IsValidEuVatNumber(number, false)) {
    SetContractorNip(number);
    return;
  }
  const std::string whole = std::string(country) + std::string(number);
  // A country that does not form a valid EU number with this number falls through and is kept
  // apart: "US" with "123456789" leaves the digits in nip and "US" in vatPrefix.
  if (country.empty() || IsValidEuVatNumber(whole, false)) {
    SetContractorNip(whole);
    return;
  }
  tin.clear();
  vatPrefix.clear();
  if (Utf8Length(number) <= 13) {
    nip.assign(number);
  } else {
    nip = Cut(number, 13);
    tin = Cut(Trimmed(number), kTinChars);
  }
  vatPrefix = Cut(country, 2);
}

// vatPrefix has two meanings, told apart by the validity test: it is part of the number when the
// two join into a valid EU number, else a separate country. GetTaxIdCountry makes the same test
// the other way round, so the two must change together.
std::string DocRecord::GetContractorVatId() const {
  // A filled tin wins, because nip then holds only the first 13 characters.
  const std::string& number = tin.empty() ? nip : tin;
  if (Utf8Length(vatPrefix) == 2) {
    std::string whole = vatPrefix + number;
    if (IsValidEuVatNumber(whole, false)) return whole;
  }
  return number;
}

std::string DocRecord::GetTaxIdCountry() const {
  if (Utf8Length(vatPrefix) != 2) return {};
  const std::string& number = tin.empty() ? nip : tin;
  return IsValidEuVatNumber(vatPrefix + number, false) ? std::string() : vatPrefix;
}

std::string DocRecord::GetVatIdKey() const { return VatIdKey(GetTaxIdCountry(), GetContractorVatId()); }

void DocRecord::SetAccount(std::string_view text) { account = Cut(text, 10); }
void DocRecord::SetDescription(std::string_view text) { description = Cut(text, 35); }
void DocRecord::SetRemarks(std::string_view text) { remarks = Cut(text, 15); }
void DocRecord::SetRdDescription(std::string_view text) { RD = Cut(text, 80); }

void DocRecord::SetDescriptionFromKind() {
  // A sale in VAT with sprz_kor set is described as a correction with that date, ahead of the
  // table, which would call it an ordinary sale.
  if (group == 1 && inVat && sprz_kor) {
    SetDescription("Korekta-art.89a sprzedaż " + FormatPackedDate(sprz_kor));
    return;
  }
  // When no row fits, as for group 1 with sub-kind 3, the description stays as it was.
  for (const KindText& k : kKindTexts)
    if (k.group == group && (k.subKind == 0 || k.subKind == subKind)) {
      SetDescription(k.text);
      return;
    }
}

void DocRecord::DeriveOrd(std::string_view mask) {
  if (group != 1) {
    ord = 0;
    return;
  }
  // Order stays meaningful for numbers beyond the 32-bit range.
  const unsigned n = ExtractNumberSequence(mask, GetNumber());
  // Without the cap a number such as 3000000000 would turn negative in the signed ord; it is
  // stored as 2147483647.
  ord = n > static_cast<unsigned>(std::numeric_limits<std::int32_t>::max())
            ? std::numeric_limits<std::int32_t>::max()
            : static_cast<std::int32_t>(n);
}

int DocRecord::GetVatRateEra() const {
  return vatRateSet ? vatRateSet - 1 : VatScaleForMonth(MonthIndexOf(DocDate));
}

// Finds the rate set that explains the stored VAT: for each set it recomputes VAT from the net
// amounts and sums the differences. Net 100 with VAT 22 is off by 1.00 in a set with a 23% basic
// rate and by 0 in one with 22%. The result is false when even the closest set misses the
// tolerance, yet that set is still stored.
bool DocRecord::EnsureVatRateEra() {
  if (vatRateSet == 0)
    vatRateSet = static_cast<std::uint8_t>(VatScaleForMonth(MonthIndexOf(DocDate)) + 1);
  const struct {
    std::uint8_t code;
    CAmount DocRecord::*net;
    CAmount DocRecord::*vat;
  } slots[] = {
      {vatcode::kBasic, &DocRecord::netBasic, &DocRecord::vatBasic},
      {vatcode::kReduced, &DocRecord::netReduced, &DocRecord::vatReduced},
      {vatcode::kSuperReduced, &DocRecord::netSuperReduced, &DocRecord::vatSuperReduced},
      {vatcode::kFarmer, &DocRecord::netFarmer, &DocRecord::vatFarmer},
      {vatcode::kTaxi, &DocRecord::netTaxi, &DocRecord::vatTaxi},
  };
  const CAmount tolerance = CAmount::FromParts(0, 500);
  // The largest possible value, so the first set tried replaces it.
  CAmount best = CAmount::FromRaw(std::numeric_limits<std::int64_t>::max());
  const int current = vatRateSet - 1;
  int chosen = current;
  // Goes from the current set down to 0 and never tries a higher one. It ends as soon as a set is
  // within tolerance, so a fitting current set is kept. An index past the last set starts from the
  // last.
  for (int s = current < kVatScaleCount ? current : kVatScaleCount - 1; s >= 0 && best > tolerance;
       --s) {
    CAmount deviation;
    for (const auto& slot : slots) {
      const CAmount expected =
          MulAmountByRatio(this->*slot.net, VatRateForCode(slot.code, static_cast<std::uint8_t>(s)))
              .Round(2);
      deviation += Abs(expected - this->*slot.vat);
    }
    // Strictly less, so on a tie the set tried first, which has the higher index, stays.
    if (deviation < best) {
      best = deviation;
      chosen = s;
    }
  }
  vatRateSet = static_cast<std::uint8_t>(chosen + 1);
  return best <= tolerance;
}

int DocRecord::GetVehicleMode() const {
  // In VAT the stored mode counts only for vehicle-cost postings and reads as 0 elsewhere; outside
  // VAT it is taken as stored.
  return inVat && !IsVehicleCostDocument() ? 0 : vehicleMode;
}

bool DocRecord::IsVehicleCostDocument() const {
  // deductVat is required, so in VAT a purchase without deduction has vehicle mode 0 and
  // ComputeTotals goes by its netToBook.
  return inVat && deductVat &&
         (group == 5 || group == 6 || (group == 4 && (subKind == 1 || subKind == 3)));
}

bool DocRecord::IsVatInBook() const { return inVat && vatDueKind != 0; }

bool DocRecord::IsFuelOrCarVat() const {
  return inVat && group != 1 && !deductVat && (vatFlags & (vatflag::kFuel | vatflag::kVehicles));
}

bool DocRecord::IsCashPitAllowed() const {
  // The leading :: is needed, as the member of the same name hides the free function here.
  return ::IsCashPitAllowed(inBook != 0, group, PackedYear(DocDate));
}

bool DocRecord::IsOrdinarySale() const { return inVat && group == 1 && vatDueKind == 0; }

bool DocRecord::IsBuyerLiableSupply() const {
  return inVat && group == 1 && subKind == 1 && vatDueKind == 3;
}

bool DocRecord::CountsInEventMonth() const { return IsVatInBook() || IsFuelOrCarVat(); }

namespace {

// "Dokument nr ... z dnia ... ", as the refusals begin.
std::string NamedDocument(const DocRecord& r) {
  std::string document = "Dokument";
  if (const std::string number = TrimBlanks(r.GetNumber()); !number.empty()) document += " nr " + number;
  return document + " z dnia " + FormatPackedDate(r.DocDate, true) + " ";
}

}  // namespace

std::string DocRecord::RateRefusal() const {
  // An empty code passes: ConvertToPln leaves it together with rate 0, and such a record is in PLN
  // already.
  if (cy_code.empty() || cy_code == "PLN" || IsPositiveRate(xrate)) return {};
  return NamedDocument(*this) + "jest w walucie " + cy_code +
         ", a nie ma kursu waluty większego od zera (kurs: " +
         (xrate < 0 ? "-" + FormatExchangeRate(-xrate) : std::string("0")) +
         "): bez niego jego kwot nie da się przeliczyć na złote.";
}

// Returns the first reason found. The rate comes first, then the group and sub-kind, then what the
// register kind takes, and last the lump-sum rate of the event year.
std::string DocRecord::SaveRefusal(int registerKind) const {
  const bool lumpSumKind =
      registerKind == regkind::kLumpSum || registerKind == regkind::kLumpSumVat;
  const char* const book = lumpSumKind ? "ewidencji przychodów" : "księdze przychodów i rozchodów";
  // The lump-sum record takes what is not in VAT alone (kind 1) or what is
  // posted to it (kind 2).
  const bool inRecord = lumpSumKind && (inBook || (registerKind == regkind::kLumpSum && !inVat));
  const std::string document = NamedDocument(*this);
  if (std::string refusal = RateRefusal(); !refusal.empty()) return refusal;
  const auto posting = [&] {
    for (const KindText& k : kKindTexts)
      if (k.group == group && (k.subKind == 0 || k.subKind == subKind))
        return std::string("ma dekret „") + k.text + "”";
    return std::string("ma dekret");
  };

  // Group 6 exists only in the tax book; the lump-sum kinds end at group 5.
  if (group == 0 || group > (lumpSumKind ? 5 : 6))
    return document + "ma dekret do grupy " + std::to_string(group) + ", której nie ma w " + book +
           ".";
  // A lump-sum sale is not held to its sub-kind, since Normalize sets a wrong one to 1.
  if ((group == 1 && !lumpSumKind && subKind != 1 && subKind != 2) ||
      (group == 4 && (subKind < 1 || subKind > 3)))
    return document + "ma dekret do grupy " + std::to_string(group) + " z rodzajem " +
           std::to_string(subKind) + ", którego nie ma w " + book + ".";
  if (inRecord && group != 1)
    return document + posting() + " do ewidencji przychodów, która przyjmuje tylko przychody.";
  // A fixed asset is no entry of the tax book: its costs are its write-offs.
  if (group == 5 && registerKind == regkind::kBook)
    return document + posting() +
           ": środka trwałego nie zapisuje się w księdze przychodów i rozchodów (w koszty idą jego "
           "odpisy amortyzacyjne), a firma nie prowadzi rejestrów VAT.";
  if (group == 5 && registerKind == regkind::kBookVat && inBook)
    return document + posting() +
           " do księgi przychodów i rozchodów: środek trwały zapisuje się tylko w rejestrze VAT (w "
           "koszty idą jego odpisy amortyzacyjne).";

  const int year = PackedYear(DocDate);
  // The rate matters only for documents that enter the lump-sum record; for the others Normalize
  // replaces a code the year lacks.
  if (!inRecord || !GetRateCodeText(year, lumpSumRate).empty()) return {};
  // The code's rate as the latest years name it, where any year has it.
  const std::string rate = GetRateCodeText(std::numeric_limits<std::int16_t>::max(), lumpSumRate);
  std::string rates;
  const RateEntry* list = GetRateList(year);
  for (int i = 0, n = GetRateListCount(year); i < n; ++i)
    rates += (i ? ", " : "") + std::string(list[i].text);
  const std::string ofYear = " (stawki roku " + std::to_string(year) + ": " + rates + ").";
  if (lumpSumRate == 0) return document + "nie ma stawki ryczałtu" + ofYear;
  return document + "ma " +
         (rate.empty() ? "kod stawki ryczałtu " + std::to_string(lumpSumRate) + ", którego"
                       : "stawkę ryczałtu " + rate + ", której") +
         " nie ma w roku " + std::to_string(year) + ofYear;
}

bool DocRecord::Normalize(int registerKind, int daysInMonth, bool computeTotals) {
  // The posting and the lump-sum rate of the record are as SaveRefusal
  // allows; a rate outside the record means nothing.
  if (GetRateCodeText(PackedYear(DocDate), lumpSumRate).empty()) lumpSumRate = 1;
  if (group == 1 && subKind != 1 && subKind != 2) subKind = 1;
  if (group == 6) subKind = 1;

  if (specialForm != 1 && specialForm != 2) specialForm = 2;
  if (salesRelation < 1 || salesRelation > 3) salesRelation = 1;

  // Must follow the posting corrections above, as the book amount depends on group and subKind.
  if (computeTotals) ComputeTotals();

  // Day 0 becomes 1, and day 31 in a month of 30 days becomes 30.
  int day = PackedDay(DocDate);
  if (day == 0) day = 1;
  if (day > daysInMonth) day = daysInMonth;
  DocDate = MakePackedDate(PackedYear(DocDate), PackedMonth(DocDate), day);

  switch (registerKind) {
    case regkind::kLumpSum:
      // Outside VAT this kind knows one posting only, so all the posting codes are overwritten,
      // inBook included.
      if (!inVat) SetInitialPosting();
      break;
    case regkind::kLumpSumVat:
      // A document not posted to the record has to be in VAT, or it would belong to no register.
      if (!inBook) inVat = 1;
      subKind = 1;
      break;
    case regkind::kBook:
      lumpSumRate = 1;
      break;
    case regkind::kBookVat:
      // Likewise for the tax book: a document in neither place goes to VAT if it is a fixed asset,
      // which the book refuses, and to the book otherwise.
      if (!inBook && !inVat) {
        if (group == 5)
          inVat = 1;
        else
          inBook = 1;
      }
      // Runs after the step above, so a group 3 document just posted to the book keeps its group.
      // One in VAT alone moves to group 4, sub-kind 3, where vehicle modes can apply.
      if (!inBook && inVat && group == 3) {
        group = 4;
        subKind = 3;
      }
      lumpSumRate = 1;
      break;
    default:
      break;
  }

  if (!inVat && !(group == 1 && vatDueKind)) jpkDocType = 0;

  // Asked only now, because the switch above may have changed inBook and group.
  const bool cashPit = IsCashPitAllowed();
  if (!cashPit) kaso_pit = false;
  // Without hasPayments the deadlines and the open amount would ignore the payments that the cash
  // method depends on.
  if (kaso_pit) hasPayments = 1;
  // Tells whether the cash method is allowed, not whether the preparation succeeded.
  return cashPit;
}

void DocRecord::ComputeRegisterMarks(int registerKind) {
  RZ = RST = RZB = 0;
  if (inVat && group != 1 &&
      (registerKind == regkind::kLumpSumVat || registerKind == regkind::kBookVat)) {
    // Independent of the marks below, so a group 2 document can carry both RZB and RZ.
    if (group == 2 && specialForm != 1) RZB = -1;
    // Exempt and not-subject amounts are left out: a purchase with nothing else gets neither RZ
    // nor RST.
    const bool anyTaxed = !vatBasic.IsZero() || !netBasic.IsZero() || !vatReduced.IsZero() ||
                          !netReduced.IsZero() || !vatSuperReduced.IsZero() ||
                          !netSuperReduced.IsZero() || !vatFarmer.IsZero() || !netFarmer.IsZero() ||
                          !vatTaxi.IsZero() || !netTaxi.IsZero() || !netZero.IsZero();
    if (salesRelation != 2 && deductVat && anyTaxed) {
      if (group == 5)
        RST = -1;
      else
        RZ = -1;
    }
  }
  // Sales and documents outside VAT never get a mark above, so NPR is true for them.
  NPR = !RZ && !RST && !RZB;
}

void DocRecord::ComputeDeadlines(std::span<const DocPayment> payments, PackedDate& dk,
                                 PackedDate& dp) const {
  ComputeBadDebtDeadlines(*this, payments, dk, dp);
}

void DocRecord::ComputeOpenAmount(std::span<const DocPayment> payments) {
  open_amt = RemainingAfterPayments(*this, payments);
}

void DocRecord::MoveDatesToMonth(int year, int month) {
  // A date already in the month keeps its day; others move to the 1st, and empty dates are filled
  // too. Moving to April 2024 turns 15 March into 1 April.
  for (PackedDate* date : {&DocDate, &DataVAT, &entryDate, &receiptDate, &InvDate, &AgeDate})
    if (*date == 0 || PackedYear(*date) != year || PackedMonth(*date) != month)
      *date = MakePackedDate(year, month, 1);
}

std::unique_ptr<ReportDocument> DocRecord::Clone() const {
  return std::make_unique<DocRecord>(*this);
}

bool IsCashPitAllowed(bool inBook, int group, int eventYear) {
  return inBook && (group != 6 || eventYear >= 2016);
}

void NormalizeProcedureFlags(int vatYear, int group, std::int32_t& proc) {
  if (vatYear >= 2022) {
    // The newer mark is set before the masks remove EE and SW, or their meaning would be lost. A
    // sale with MPP and EE (33) becomes 16417 and then 16384.
    if (proc & (procmark::kEE | procmark::kSW)) proc |= procmark::kWSTO_EE;
    // Both masks drop MPP, EE and SW. The sale mask also drops IMP, while the purchase mask drops
    // everything above 255, WSTO_EE included.
    proc &= group == 1 ? 0xFF96 : 0x9E;
  } else {
    // Up to 2021 sales lose IMP and WSTO_EE but keep MPP, EE and SW; purchases keep MPP and IMP
    // but lose EE and SW.
    proc &= group == 1 ? 0x3FF7 : 0x9F;
  }
}

namespace {

// The book amount less the payments taken in order while their date is not
// after the limit (0: all), each in the document's currency.
CAmount RestAfterPaymentsUpTo(const DocRecord& r, CAmount amount,
                              std::span<const DocPayment> payments, PackedDate limit) {
  CAmount rest = amount;
  for (const DocPayment& p : payments) {
    // The walk ends at the first later payment, so the list must be in date order for the limit to
    // hold. A payment on the limit day still counts.
    if (limit && p.date > limit) break;
    // Despite its name, ToPln converts into the currency it is given, here the document's.
    rest -= p.ToPln(r.cy_code, r.xrate);
  }
  return rest;
}

PackedDate AddDays(PackedDate date, int days) {
  PackedDateAddDays(date, days);
  return date;
}

}  // namespace

bool IsOutsideCashMethod(const DocRecord& r) {
  return r.group == 1 && r.zeroRateKind == 2 && !r.netZero.IsZero();
}

int LastYearOfVatBadDebtRelief(int issueYear) {
  // Three years from 2021 (a relief made in 2021 or later), two before.
  return issueYear + 3 >= 2021 ? issueYear + 3 : issueYear + 2;
}

int LastYearOfPitBadDebtDecrease(int issueYear) { return issueYear + 2; }

PackedDate BadDebtIssueDate(const DocRecord& r) { return r.InvDate ? r.InvDate : r.DocDate; }

void ComputeBadDebtDeadlines(const DocRecord& r, std::span<const DocPayment> payments,
                             PackedDate& dk, PackedDate& dp) {
  // Cleared first, so every early return below means that there is no deadline.
  dk = dp = 0;
  const CAmount a = r.GetBookAmount();
  if (!r.hasPayments || !r.inBook || !(a > CAmount()) || !r.AgeDate) return;
  if (PackedYear(r.AgeDate) >= 2020) {
    // A due date of 10 January 2024 gives 9 April 2024 here, and payments count up to 20 May 2024.
    // The date returned is the 90th day, not that limit.
    const PackedDate e = AddDays(r.AgeDate, 90);
    CMonth next(PackedYear(e), PackedMonth(e));
    next.AddMonths(1);
    const PackedDate limit = MakePackedDate(next.year(), next.month(), 20);
    // A sale issued in 2020 has its last year in 2022, so a 90th day in 2023 gives no DP.
    if (r.group == 1 &&
        PackedYear(e) > LastYearOfPitBadDebtDecrease(PackedYear(BadDebtIssueDate(r))))
      return;
    if (RestAfterPaymentsUpTo(r, a, payments, limit) > CAmount()) (r.group == 1 ? dp : dk) = e;
    return;
  }
  // For due dates before 2020 only purchases have a deadline, and they need an invoice date to
  // measure the payment term.
  if (r.group == 1 || !r.InvDate) return;
  // A term over 60 days counts 90 days from the event date, a shorter one 30 days from the due
  // date: issued 1 March 2014 and due 31 March gives 30 April.
  const PackedDate l = PackedDateDiffDays(r.AgeDate, r.InvDate) > 60 ? AddDays(r.DocDate, 90)
                                                                     : AddDays(r.AgeDate, 30);
  if (PackedYear(l) <= 2015 && RestAfterPaymentsUpTo(r, a, payments, l) > CAmount()) dk = l;
}

CAmount RemainingAfterPayments(const DocRecord& r, std::span<const DocPayment> payments) {
  const CAmount a = r.GetBookAmount();
  if (!r.hasPayments || a.IsZero()) return CAmount();
  const CAmount rest = RestAfterPaymentsUpTo(r, a, payments, 0);
  // An overpaid document has nothing open: 100 with 120 paid leaves -20, returned as 0. A
  // correction of -100 with -40 paid keeps -60.
  return rest.IsNegative() != a.IsNegative() ? CAmount() : rest;
}

// With number "FV/2024/17" the format "FV/" gives 2024, and "FV//" passes the second slash and
// gives 17.
unsigned ExtractNumberSequence(std::string_view format, std::string_view number) {
  std::size_t pos = 0;
  for (std::size_t f = 0; f < format.size();) {
    std::size_t next = f;
    // Steps over one whole UTF-8 character, so a letter of several bytes is searched for as a
    // unit.
    platform::win::DecodeUtf8(format, next);
    const std::size_t found = number.find(format.substr(f, next - f), pos);
    if (found == std::string_view::npos) return 0;
    pos = found + (next - f);
    f = next;
  }
  while (pos < number.size() && (number[pos] < '0' || number[pos] > '9')) ++pos;
  std::uint64_t value = 0;
  for (; pos < number.size() && number[pos] >= '0' && number[pos] <= '9'; ++pos) {
    value = value * 10 + static_cast<unsigned>(number[pos] - '0');
    // Capped at every digit, so the 64-bit value cannot overflow however long the run of digits
    // is.
    if (value > std::numeric_limits<unsigned>::max()) value = std::numeric_limits<unsigned>::max();
  }
  return static_cast<unsigned>(value);
}
