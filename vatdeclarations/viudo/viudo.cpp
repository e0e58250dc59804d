/*
 * Computes the quarterly VIU-DO return in euro from the OSS register, checks it, writes it as XML
 * and reads a stored one back. A new return is summed into copies[0]; a stored one is read into
 * copies[1], after which the register is summed again into copies[0] and the two are compared.
 * Both paths go through ComputeFromRegister, which needs the firm, the year and the months set
 * beforehand. Checking and writing work on the copy in view, and the same row check serves the
 * computation, the form and the XML. Refusals are told to the user where they arise, so a caller
 * just sees false, a control to focus or an empty element.
 */
#include "vatdeclarations/viudo/viudo.h"

#include <cstdio>
#include <cstdlib>
#include <map>
#include <set>
#include <tuple>
#include <type_traits>
#include <utility>

#include "base/dates/clock.h"
#include "base/dates/date.h"
#include "base/msgbox/msgbox.h"
#include "base/text/identifiers.h"
#include "base/validators/euvat.h"
#include "base/validators/polishnumbers.h"
#include "base/xml/xmldate.h"
#include "database/fields/fieldhelpers.h"
#include "database/pool/dbhelpers.h"
#include "database/pool/dbpool.h"
#include "documents/record/fieldread.h"
#include "edeclarations/register/edekregister.h"
#include "firms/firmrecord.h"
#include "vatdeclarations/info/infocommon.h"
#include "vatregisters/oss/osseuro.h"
#include "vatregisters/oss/ossregister.h"
#include "vatregisters/oss/ossrules.h"

namespace dao = platform::dao;

const char* const kViuDoInstruction1 =
    "Za podanie nieprawdy lub zatajenie prawdy i przez to narażenie podatku na uszczuplenie grozi "
    "odpowiedzialność przewidziana w Kodeksie karnym skarbowym.";

namespace {

// The index is the version number used by the whole form: 0 for variant 1, 1 for variant 2.
// FormVersionForPeriod returns it and LoadStored finds it again, so the order of the entries
// matters. Both entries have the same schema version, which leaves the variant to tell them apart.
const ViuDoEdition kViuEditions[kViuDoVersions] = {
    {"VIU-DO(1)", "VIU-DO (1)", "1", "1-0E", "/wzor/2021/08/09/10797/",
     "W przypadku niewpłacenia w obowiązującym terminie kwoty podatku VAT należnej Rzeczpospolitej "
     "Polskiej lub wpłacenia jej w niepełnej wysokości, niniejsza deklaracja stanowi podstawę do "
     "wystawienia tytułu wykonawczego, zgodnie z art. 3a § 1 pkt 1 ustawy z dnia 17 czerwca 1966 "
     "r. o postępowaniu egzekucyjnym w administracji (Dz. U. z 2020 r. poz. 1427, z późn. zm.)."},
    {"VIU-DO(2)", "VIU-DO (2)", "2", "1-0E", "/wzor/2024/05/14/13428/",
     "W przypadku niewpłacenia w obowiązującym terminie kwoty podatku VAT należnej Rzeczpospolitej "
     "Polskiej lub wpłacenia jej w niepełnej wysokości, niniejsza deklaracja stanowi podstawę do "
     "wystawienia tytułu wykonawczego zgodnie z przepisami ustawy z dnia 17 czerwca 1966 r. o "
     "postępowaniu egzekucyjnym w administracji (Dz. U. z 2022 r. poz. 479, z późn. zm.)."},
};

constexpr const char* kDtoPath = "/xml/schematy/dziedzinowe/mf/2021/03/12/eD/DefinicjeTypyOss/";
// Months are counted as year * 12 + month - 1, here 2023 * 12 + 12 - 1 = 24287.
constexpr int kLastMonthOf2023 = 24287;  // December 2023

std::string Cut(std::string_view text, std::size_t n) { return CutToChars(text, n); }

std::string EurText(CAmount a) { return a.FormatEx(false, 2, true, false, false); }

// An amount element in euro; a zero amount only when forced.
void AddEurAmount(XmlElemRef& parent, const char* name, CAmount amount, bool forced) {
  if (amount.IsZero() && !forced) return;
  XmlElemRef e = XmlElemRef::New(name, EurText(amount));
  e.SetAttribute("currency", "EUR");
  parent.AppendChild(e);
}

// The new element is appended while still empty and filled through the returned handle, so the
// handle has to refer to the same node as the parent's child.
XmlElemRef Child(XmlElemRef& parent, const char* name) {
  XmlElemRef e = XmlElemRef::New(name);
  parent.AppendChild(e);
  return e;
}

void AppendDetail(XmlElemRef& parent, const char* name, bool goods, bool reduced, CRatio rate,
                  CAmount taxable, CAmount vat) {
  XmlElemRef d = Child(parent, name);
  d.AddChildText("dto:SupplyType", goods ? "GOODS" : "SERVICES");
  XmlElemRef r = XmlElemRef::New("dto:VATRate", ViuRateText(rate));
  r.SetAttribute("type", reduced ? "REDUCED" : "STANDARD");
  d.AppendChild(r);
  // Both amounts are forced, so a row with a zero base or zero tax still has its two elements.
  AddEurAmount(d, "dto:TaxableAmount", taxable, true);
  AddEurAmount(d, "dto:VATAmount", vat, true);
}

// The detail of a stored supply: kind, rate, reduced flag, amounts.
template <class Row>
void ReadDetail(const XmlElemRef& d, Row& row, StoredValues& values) {
  // Elements are matched by local name, whatever their prefix: BuildXml writes the detail itself
  // with a prefix for one list and without it for the other. An element not named here is passed
  // over, and a field whose element is absent keeps the value the row came with.
  for (XmlElemRef c = d.FirstChild(); c; c = c.NextSibling()) {
    const std::string name = LocalNameOf(c);
    if (name == "SupplyType") {
      // Any text but GOODS is read as services, just as any type but REDUCED is read as the
      // standard rate below.
      row.goods = c.GetText() == "GOODS" ? 1 : 0;
    } else if (name == "VATRate") {
      (void)values.Note(name, c.GetText(), ReadViuRate(c.GetText(), row.rate));
      row.reduced = c.GetAttribute("type") == "REDUCED" ? 1 : 0;
    } else if (name == "TaxableAmount") {
      row.taxable = values.Amount(name, c.GetText());
    } else if (name == "VATAmount") {
      row.vat = values.Amount(name, c.GetText());
    }
  }
}

// Closes the refusals told while the return is being computed. Validate and BuildXml show the same
// row faults without it, because a return is already there by then.
constexpr const char* kNotFilled = "Deklaracja VIU-DO nie została wypełniona.";

// The row's key (Key(), which refers to the row's texts) held by value,
// with a currency.
template <class Row>
auto SumKey(const Row& row, const std::string& currency) {
  // References would dangle in the map once the row they came from is gone. The decayed copies
  // live as long as the map's entry.
  return std::apply(
      [&currency](const auto&... v) {
        return std::make_tuple(std::decay_t<decltype(v)>(v)..., currency);
      },
      row.Key());
}

// The currency stands in the key and again beside the row, so ConvertSums can read it without
// taking the key tuple apart. One row of the return met in two currencies makes two sums.
template <class Row>
using Sums = std::map<decltype(SumKey(std::declval<const Row&>(), std::string())),
                      std::pair<Row, std::string>>;

// Adds the row's amounts to the sum of its key in its currency.
template <class Row>
void Add(Sums<Row>& sums, const Row& row, const std::string& currency) {
  // When the key is already there, try_emplace leaves the stored sum alone and Merge adds to it. A
  // first row is stored with its amounts, so merging it as well would count it twice.
  auto [at, inserted] = sums.try_emplace(SumKey(row, currency), row, currency);
  if (!inserted) at->second.first.Merge(row);
}

// The quarter whose rate a row takes: a correction the corrected quarter's,
// as its amounts were converted in the return it corrects.
std::uint16_t RateQuarter(const Supply1Row&, std::uint16_t quarterEnd) { return quarterEnd; }
std::uint16_t RateQuarter(const Supply2Row&, std::uint16_t quarterEnd) { return quarterEnd; }
// In a return for the second quarter of 2024 (quarter end 2024 * 12 + 5 = 24293), a correction of
// the first quarter is converted at the rate of 24290, while the supplies take that of 24293.
std::uint16_t RateQuarter(const CorrectionRow& r, std::uint16_t) { return r.quarter; }

// The row's amounts in euro; false when one does not fit.
template <class Row>
bool ToEuroRow(Row& r, const oss::EuroRate& rate) {
  // Base and tax are converted each on its own; the tax is not worked out again from the converted
  // base. A null result means that the amount did not fit.
  r.taxable = oss::ToEuro(r.taxable, rate);
  r.vat = oss::ToEuro(r.vat, rate);
  return !r.taxable.IsNull() && !r.vat.IsNull();
}
// Being no template, this overload is preferred for a correction, which has a tax amount but no
// base to convert.
bool ToEuroRow(CorrectionRow& r, const oss::EuroRate& rate) {
  r.vat = oss::ToEuro(r.vat, rate);
  return !r.vat.IsNull();
}

// Each sum converted once and added to the list; false after a told
// refusal (a rate not at hand, a sum past the amount's range).
template <class Row, class List>
bool ConvertSums(Sums<Row>& sums, oss::EuroRateBook& rates, std::uint16_t quarterEnd, List& list) {
  for (auto& entry : sums) {
    // The names refer into the map, so ToEuroRow overwrites the sum with its euro amounts. The
    // same sums must therefore not be passed here a second time.
    auto& [row, currency] = entry.second;
    const oss::EuroRate* rate = rates.Get(RateQuarter(row, quarterEnd), currency);
    if (!rate) return false;
    if (!ToEuroRow(row, *rate)) {
      MsgBox("Suma kwot rejestru OSS dla " + row.country + " w walucie " + currency +
                 " przekracza zakres kwoty.\n" + kNotFilled,
             MB_OK | MB_ICONEXCLAMATION);
      return false;
    }
    // Sums that differ just in currency reach the list as separate additions with the same row
    // key, each already in euro.
    list.Add(row);
  }
  return true;
}

// How a row of the lists is named in a refusal.
std::string RateWords(bool goods, bool reduced, CRatio rate) {
  return std::string(oss::SupplyKindText(goods)) + ", stawka " + oss::RateText(rate) + " " +
         oss::RateKindText(reduced);
}
std::string SupplyName(const std::string& from, const std::string& to, bool goods, bool reduced,
                       CRatio rate) {
  return "Dostawy z " + from + " do " + to + " (" + RateWords(goods, reduced, rate) + ")";
}

std::string NegativeText(const std::string& name, CAmount taxable, CAmount vat) {
  return name + " mają w sumie wartość ujemną: podstawa " + taxable.FormatEx(true, 2, true, false, true) +
         " EUR, VAT " + vat.FormatEx(true, 2, true, false, true) +
         " EUR.\nZmniejszenie sprzedaży wcześniejszego kwartału wykazuje się jako korektę "
         "deklaracji za kwartał, w którym dokonano sprzedaży (pozycja rejestru OSS z korektą tego "
         "kwartału).";
}

}  // namespace

// Every version other than 1 gives the first edition, so an odd number cannot index past the
// table.
const ViuDoEdition& ViuDoEditionOf(int version) {
  return kViuEditions[version == 1 ? 1 : 0];
}

// The rate is held in hundredths: 2350 gives "23.50" and 805 gives "8.05". The sign is written
// apart because -50 / 100 is 0 in integers and would lose it, while -50 has to give "-0.50".
std::string ViuRateText(CRatio rate) {
  const int v = rate.GetValue();
  char buf[16];
  std::snprintf(buf, sizeof buf, "%s%d.%02d", v < 0 ? "-" : "", std::abs(v) / 100,
                std::abs(v) % 100);
  return buf;
}

// Reads the rate as an amount and cuts it to hundredths; out is changed only when the text was
// read. An empty text does not count as a zero rate.
ReadAnswer ReadViuRate(std::string_view text, CRatio& out) {
  AmountForm form = StoredAmountForm();
  form.emptyIsZero = false;
  // The raw amount counts ten-thousandths, so 327.6799 is 3276799, and divided by 100 it gives
  // 32767, the largest 16-bit value. With wider limits the cast below could wrap to a different
  // rate.
  form.min = CAmount::FromParts(-327, -6799);  // the ratio's range, cut toward zero
  form.max = CAmount::FromParts(327, 6799);
  CAmount a;
  ReadAnswer answer = ReadOutsideAmount(text, form, a);
  if (answer) out = CRatio(static_cast<std::int16_t>(a.GetRaw() / 100));
  return answer;
}

// Null stands for a text that is no rate, which keeps it apart from a rate of zero.
CRatio ViuRateOf(std::string_view text) {
  CRatio rate = CRatio::Null();
  return ReadViuRate(text, rate) ? rate : CRatio::Null();
}

// Rebuilds totals and balances from nothing out of the three row lists, so it has to run after
// they are filled and may be run again after they change.
void ViuCopy::ComputeTotals() {
  totals = {};
  balances.Clear();
  for (const Supply1Row& r : supply1.Rows()) {
    totals[r.goods ? kTotalIdGoods : kTotalIdServices] += r.vat;
    totals[kGrandTotal] += r.vat;
    balances.Add({r.country, r.vat});
  }
  for (const Supply2Row& r : supply2.Rows()) {
    totals[r.goods ? kTotalEstGoods : kTotalEstServices] += r.vat;
    totals[kGrandTotal] += r.vat;
    balances.Add({r.country, r.vat});
  }
  // Corrections enter the balances but not the grand total, which covers the supplies of this
  // quarter alone.
  for (const CorrectionRow& r : corrections.Rows()) balances.Add({r.country, r.vat});
  // Only positive balances are summed: 70 for one state and -30 for another give 70 due, not 40.
  // What is overpaid to one state does not lower the debt to the next.
  for (const BalanceRow& r : balances.Rows())
    if (CAmount() < r.balance) totals[kTotalDue] += r.balance;
}

// Gives the first fault found, looking through the supplies from Poland, then those from other
// states, then the corrections. The row is an index into the list named by focus. Callers take a
// zero focus as "no fault", so a new kind of fault must set a control here.
ViuRowFault FindViuRowFault(const ViuCopy& c, std::uint16_t quarterEnd) {
  const auto fault = [](int focus, std::size_t row, std::string text) {
    return ViuRowFault{focus, row, std::move(text)};
  };
  for (std::size_t i = 0; i < c.supply1.Count(); ++i) {
    const Supply1Row& r = c.supply1[i];
    const std::string name = SupplyName("Polski", r.country, r.goods, r.reduced, r.rate);
    // An empty state of dispatch is passed for a supply from Poland; supplies from elsewhere pass
    // their own state below.
    if (std::string why = oss::SupplyOutsideSchemeText(r.country, "", r.goods); !why.empty())
      return fault(viuctl::kSupply1List, i, name + ": " + why + ".");
    if (r.taxable.IsNegative() || r.vat.IsNegative())
      return fault(viuctl::kSupply1List, i, NegativeText(name, r.taxable, r.vat));
  }
  for (std::size_t i = 0; i < c.supply2.Count(); ++i) {
    const Supply2Row& r = c.supply2[i];
    const std::string name = SupplyName(r.fromCountry, r.country, r.goods, r.reduced, r.rate);
    if (std::string why = oss::SupplyOutsideSchemeText(r.country, r.fromCountry, r.goods);
        !why.empty())
      return fault(viuctl::kSupply2List, i, name + ": " + why + ".");
    if (r.taxable.IsNegative() || r.vat.IsNegative())
      return fault(viuctl::kSupply2List, i, NegativeText(name, r.taxable, r.vat));
  }
  // A correction may be negative, since that is how a reduction of an earlier quarter's sales is
  // declared. Just its state and its quarter are checked.
  for (std::size_t i = 0; i < c.corrections.Count(); ++i) {
    const CorrectionRow& r = c.corrections[i];
    std::string why = oss::ConsumptionStateFault(r.country);
    // The quarter is looked at only when the state is in order, so the message gives one reason.
    if (why.empty()) why = oss::CorrectionQuarterFault(r.quarter, quarterEnd);
    if (!why.empty())
      return fault(viuctl::kCorrectionList, i,
                   "Korekta dla " + r.country + " za " + oss::CorrectionText(r.quarter) + ": " +
                       why + ".");
  }
  return {};
}

std::string ViuDoForm::DisplayName() const {
  return natural ? surname + " " + firstName : fullName;
}

// The period decides the edition, not the day of filling in. The last quarter of 2023 gives 24287
// and index 0; the first of 2024 gives 2024 * 12 + 3 - 1 = 24290 and index 1.
int ViuDoForm::FormVersionForPeriod() const {
  return year * 12 + lastMonth - 1 <= kLastMonthOf2023 ? 0 : 1;
}

// Works in four steps: sum the register rows by key and currency, convert the sums to euro, derive
// totals and balances, check the rows. The copy and the date range are reset first, so after a
// false copies[0] may be empty or partly filled and must not be shown as a result.
bool ViuDoForm::ComputeFromRegister() {
  ViuCopy& c = copies[0];
  c = ViuCopy();
  earliest = latest = 0;
  const CDate first(year, firstMonth, 1);
  const CDate last(LastDay());
  const std::uint16_t quarterEnd = QuarterEnd();
  // The quarter's amounts summed per row of the return and currency.
  Sums<Supply1Row> s1;
  Sums<Supply2Row> s2;
  Sums<CorrectionRow> cr;
  try {
    DbRef ref;
    OpenFirmDatabase(ref, firmId);
    dao::CdbRecordset rs = ref.GetDatabase()->OpenRecordset("oss", dao::dbOpenTable, dao::dbReadOnly);
    // The scan relies on the date order of this index: Seek finds the first row on or after the
    // quarter's first day, and the loop stops at the first row past its last day. In another order
    // that stop would cut off rows of the quarter.
    rs.SetIndex("dt");
    rs.Seek(">=", {docfield::DateValue(first.ToPacked())});
    std::set<std::string> asked;  // the states of dispatch and consumption asked about
    // The no-match test covers a register without any row from the first day on.
    for (; !rs.GetNoMatch() && !rs.GetEOF(); rs.MoveNext()) {
      oss::OssEntry e;
      oss::ReadOssRow(rs, e);
      if (e.dt.IsNull() || last < e.dt) break;
      const PackedDate dt = e.dt.ToPacked();
      // The range is noted before corrections are told apart from supplies, so it spans both. Zero
      // means that no row was met, which Validate relies on.
      if (!earliest) earliest = dt;
      if (!latest || latest < dt) latest = dt;
      const oss::OssRowCheck check = oss::CheckOssEntry(e, quarterEnd);
      // A refused row ends the whole computation. Leaving out just that row would give a return
      // that lacks part of the register.
      if (check.kind == oss::OssRowCheck::kRefused) {
        MsgBox(oss::NamedOssRow(e, check.text) + "\n" + kNotFilled, MB_OK | MB_ICONEXCLAMATION);
        return false;
      }
      // The set lets a question through once per pair of states: insert reports false for a pair
      // already there, and the box is then not shown. A Yes thus holds for the pair's later rows,
      // while a No gives up the return.
      if (check.kind == oss::OssRowCheck::kQuestion && asked.insert(e.src + e.trg).second &&
          MsgBox(oss::OssRowName(e) + ".\n" + check.text, MB_YESNO | MB_ICONQUESTION) != IDYES)
        return false;
      const std::string country = Cut(e.trg, 2);
      // A nonzero value is the quarter being corrected. Such a row brings just its tax and is
      // taken out here, before it could be counted as a supply of this quarter.
      if (e.korekta != 0) {
        Add(cr, {country, e.korekta, e.vat}, e.currency);
        continue;
      }
      // An empty state of dispatch counts as Poland, so such a row goes to the first list.
      if (!e.src.empty() && e.src != "PL") {
        Supply2Row r;
        r.country = country;
        r.fromCountry = Cut(e.src, 2);
        // Kind 0 is a VAT identification number, 1 a tax reference number. BuildXml picks the
        // element by it, and Validate checks only kind 0 as an EU VAT number.
        r.numberKind = e.nipf ? 1 : 0;
        r.number = Cut(e.nip, 20);
        r.goods = e.goods;
        r.reduced = e.reduced;
        r.rate = e.rate;
        r.taxable = e.net;
        r.vat = e.vat;
        Add(s2, r, e.currency);
      } else {
        Add(s1, {country, e.goods, e.reduced, e.rate, e.net, e.vat}, e.currency);
      }
    }
  } catch (const dao::CdbException& e) {
    ShowDaoError(e);
    return false;
  }
  try {
    oss::EuroRateBook rates;
    if (!ConvertSums(s1, rates, quarterEnd, c.supply1) ||
        !ConvertSums(s2, rates, quarterEnd, c.supply2) ||
        !ConvertSums(cr, rates, quarterEnd, c.corrections))
      return false;
    // The totals are inside the try as well, because they add rows to the balance list, which can
    // overflow like the others.
    c.ComputeTotals();
  } catch (const ViuOverflow&) {
    return TellTooManyRows();
  }
  // The check sees sums, not register rows. A sale of 100 and a return of 30 with the same key
  // pass as 70; a return that outweighs the quarter's sales is refused.
  if (const ViuRowFault fault = FindViuRowFault(c, quarterEnd); fault.focus) {
    MsgBox(fault.text + "\n" + kNotFilled, MB_OK | MB_ICONEXCLAMATION);
    return false;
  }
  return true;
}

// Takes the taxpayer from the firm's record and the figures from the register. The firm and the
// period must be set before the call; after a false the form is only partly filled.
bool ViuDoForm::InitNew() {
  isNew = true;
  // Set from the period, so that BuildXml finds no difference in edition to ask about.
  version = FormVersionForPeriod();
  FirmRecord firm;
  if (!firm.Load(firmId)) return false;
  const XmlSubject taxpayer = LoadFirmTaxpayer(firm).subject;
  natural = taxpayer.natural;
  nip = taxpayer.nip;
  if (natural) {
    firstName = taxpayer.firstName;
    surname = taxpayer.surname;
    birth = taxpayer.birth;
  } else {
    fullName = Cut(taxpayer.fullName, 100);
  }
  if (!ComputeFromRegister()) return false;
  // The proposed date is the day after the quarter or today, whichever is later. For the second
  // quarter of 2024 it is 1 July when filled in during May and 5 July when filled in on that day.
  // Either way it meets Validate's rule that the date lies after the quarter.
  PackedDate next = PackedLastDayOfMonth(year, lastMonth);
  PackedDateAddDays(next, 1);
  const PackedDate today = GetToday().ToPacked();
  fillDate = next >= today ? next : today;
  view = 0;
  mask = 0;
  return true;
}

// Compares the stored copy with the computed one and sets one mask bit for each total and each
// list that differs. Both copies must be filled by then. The stored copy is left in view, so
// opening a return does not replace its figures.
void ViuDoForm::MarkDifferences() {
  const ViuCopy& a = copies[0];
  const ViuCopy& b = copies[1];
  mask = 0;
  for (int t = 0; t < 6; ++t)
    if (!AmountEquals(a.totals[static_cast<std::size_t>(t)], b.totals[static_cast<std::size_t>(t)]))
      mask |= viumask::Total(t);
  if (b.supply1.Differs(a.supply1)) mask |= viumask::kSupply1;
  if (b.supply2.Differs(a.supply2)) mask |= viumask::kSupply2;
  if (b.corrections.Differs(a.corrections)) mask |= viumask::kCorrections;
  if (b.balances.Differs(a.balances)) mask |= viumask::kBalances;
  view = 1;
}

// Only the view changes: the stored copy and the mask stay as they are. The form counts as
// modified because the copy in view is the one BuildXml writes.
void ViuDoForm::ShowComputed() {
  view = 0;
  modified = true;
}

// Returns 0 when the return may go on, otherwise the control that should take the focus. badRow
// may be null and is set only for a fault in a list, so it means nothing after a fault in a date.
int ViuDoForm::Validate(const ViuDoDateBoxes& boxes, std::size_t* badRow) const {
  auto refuse = [](const char* text, int focus) {
    MsgBox(text, MB_OK | MB_ICONEXCLAMATION);
    return focus;
  };
  // Whether the boxes hold readable dates is asked before the values are compared.
  if (!boxes.fillValid || !fillDate) return refuse("Niepoprawna data", viuctl::kFillDate);
  if (fillDate <= LastDay())
    return refuse("Data wypełnienia musi być późniejsza niż rozliczany kwartał", viuctl::kFillDate);
  if (!boxes.startValid) return refuse("Niepoprawna data", viuctl::kPeriodStart);
  if (!boxes.endValid) return refuse("Niepoprawna data", viuctl::kPeriodEnd);
  // True when exactly one of the two dates is given; the period is either whole or left out.
  if (!periodStart != !periodEnd)
    return periodStart ? refuse("Brak daty końcowej okresu", viuctl::kPeriodEnd)
                       : refuse("Brak daty początkowej okresu", viuctl::kPeriodStart);
  // Together the three tests put both dates inside the quarter: the start is not before its first
  // day, the end not after its last, and the start not after the end. Register dates outside the
  // period raise only a question, and a No leads to the box that disagrees.
  if (periodStart) {
    if (periodStart < FirstDay())
      return refuse("Data początkowa okresu musi być z raportowanego kwartału",
                    viuctl::kPeriodStart);
    if (periodEnd > LastDay())
      return refuse("Data końcowa okresu musi być z raportowanego kwartału", viuctl::kPeriodEnd);
    if (periodStart > periodEnd)
      return refuse("Data początkowa okresu nie może być późniejsza niż końcowa",
                    viuctl::kPeriodStart);
    // Without register rows there are no dates to compare.
    if (earliest && (earliest < periodStart || latest > periodEnd) &&
        MsgBox("W deklaracji uwzględniono dokumenty z datami od " + CDate(earliest).Format(true) +
                   " do " + CDate(latest).Format(true) +
                   ".\nOkres podany w deklaracji się z tym nie zgadza.\nCzy mimo to kontynuować?",
               MB_YESNO | MB_ICONEXCLAMATION) != IDYES)
      return earliest < periodStart ? viuctl::kPeriodStart : viuctl::kPeriodEnd;
  }
  // The copy in view may be the stored one, whose rows came from XML and have not been through the
  // check in ComputeFromRegister.
  if (const ViuRowFault fault = FindViuRowFault(InView(), QuarterEnd()); fault.focus) {
    MsgBox(fault.text, MB_OK | MB_ICONEXCLAMATION);
    if (badRow) *badRow = fault.row;
    return fault.focus;
  }
  // An empty number is accepted, since BuildXml then gives the country of dispatch instead. A true
  // from the check means a bad number and ends the validation at that row.
  const Supply2List& s2 = InView().supply2;
  for (std::size_t i = 0; i < s2.Count(); ++i)
    if (s2[i].numberKind == 0 && !s2[i].number.empty() &&
        CheckEuVatNumberMsg(s2[i].number, false)) {
      if (badRow) *badRow = i;
      return viuctl::kSupply2List;
    }
  return 0;
}

// Writes the copy in view and returns an empty element after any refusal, before a single node is
// built. The callback may be empty, in which case the form's own validation is skipped but the
// checks below still run.
XmlElemRef ViuDoForm::BuildXml(bool sending, const std::function<bool()>& validate) {
  // The edition written follows the period. The form's version serves only to notice that the
  // return was made or read in another edition, which the user must then confirm.
  const int e = FormVersionForPeriod();
  const ViuDoEdition& ed = kViuEditions[e];
  if (e != version && !ConfirmOtherEdition(sending, ed.name)) return {};
  if (validate && !validate()) return {};
  // Whatever the form checked: no return with a row the scheme does not take.
  if (const ViuRowFault fault = FindViuRowFault(InView(), QuarterEnd()); fault.focus) {
    MsgBox(fault.text, MB_OK | MB_ICONEXCLAMATION);
    return {};
  }
  const std::string digits = DigitsOnly(nip);
  // The length is tested first, so the digits can be indexed. The first digit may not be 0, nor
  // the second and third both 0: a number starting with 100 is refused here, one starting with 101
  // goes on to the NIP check.
  if (digits.size() != 10 || digits[0] == '0' || (digits[1] == '0' && digits[2] == '0') ||
      !IsValidNip(digits, true)) {
    MsgBox("Podatnik ma niepoprawny NIP", MB_OK | MB_ICONEXCLAMATION);
    return {};
  }
  // A natural person needs both names, any other taxpayer the full name; the first one lacking is
  // told. The date of birth is not asked for, as it is not written to the XML.
  const char* missing = nullptr;
  if (natural && firstName.empty())
    missing = "Brak imienia podatnika";
  else if (natural && surname.empty())
    missing = "Brak nazwiska podatnika";
  else if (!natural && fullName.empty())
    missing = "Brak nazwy podatnika";
  if (missing) {
    MsgBox(missing, MB_OK | MB_ICONEXCLAMATION);
    return {};
  }
  XmlElemRef root = XmlElemRef::New("Deklaracja");
  root.SetAttribute("xmlns", SchemaNamespace(ed.nsPath));
  root.SetAttribute("xmlns:dto", SchemaNamespace(kDtoPath));
  XmlElemRef head = Child(root, "Naglowek");
  XmlElemRef code = XmlElemRef::New("KodFormularza", "VIU-DO");
  code.SetAttribute("kodPodatku", "VIU");
  code.SetAttribute("kodSystemowy", ed.systemCode);
  code.SetAttribute("rodzajZobowiazania", "Z");
  code.SetAttribute("wersjaSchemy", ed.schemaVersion);
  head.AppendChild(code);
  head.AddChildText("WariantFormularza", ed.variant);
  head.AddChildText("DataWypelnienia", FormatXmlDate(fillDate));
  // The form keeps the purpose as 0 or 1 where the XML has 1 or 2; LoadStored turns it back.
  head.AddChildText("CelZlozenia", purpose == 1 ? "2" : "1");
  head.AddChildText("Rok", std::to_string(year));
  head.AddChildText("Kwartal", std::to_string(Quarter()));
  head.AddChildText("KodUrzedu", "1436");
  XmlElemRef subject = Child(root, "Podmiot1");
  subject.SetAttribute("rola", "Podatnik");
  XmlElemRef who = Child(subject, natural ? "dto:OsobaFizyczna" : "dto:OsobaNiefizyczna");
  who.AddChildText("dto:NIP", nip);
  if (natural) {
    who.AddChildText("dto:ImiePierwsze", firstName);
    who.AddChildText("dto:Nazwisko", surname);
  } else {
    who.AddChildText("dto:PelnaNazwa", fullName);
  }
  const ViuCopy& c = InView();
  XmlElemRef items = Child(root, "PozycjeSzczegolowe");
  // By Validate's rule both dates are set or neither is, so the start speaks for both.
  if (periodStart) {
    XmlElemRef period = Child(items, "Period");
    period.AddChildText("dto:StartDate", FormatXmlDate(periodStart));
    period.AddChildText("dto:EndDate", FormatXmlDate(periodEnd));
  }
  const bool supplies = !c.supply1.Empty() || !c.supply2.Empty();
  // A quarter without supplies and corrections gets no such element; the total due at the end is
  // still written, as zero.
  if (supplies || !c.corrections.Empty()) {
    XmlElemRef mscon = Child(items, "VATReturnMSCON");
    if (supplies) {
      XmlElemRef s = Child(mscon, "Supplies");
      const auto& s1 = c.supply1.Rows();
      // Each pass writes one group for a run of rows with the same state, so the rows of a state
      // must lie side by side or it would get several groups. The inner loop moves i and takes at
      // least the row it started from, so the outer loop needs no step of its own.
      for (std::size_t i = 0; i < s1.size();) {
        XmlElemRef group = Child(s, "MSIDSupplies");
        group.AddChildText("MSCONCountryCode", s1[i].country);
        XmlElemRef supply = Child(group, "MSIDSupply");
        const std::string& country = s1[i].country;
        for (; i < s1.size() && s1[i].country == country; ++i)
          AppendDetail(supply, "dto:OSSVATReturnDetail", s1[i].goods, s1[i].reduced, s1[i].rate,
                       s1[i].taxable, s1[i].vat);
      }
      // A zero subtotal is left out, and in LoadStored it then keeps its initial value. The grand
      // total below is forced and so present whenever there are supplies.
      AddEurAmount(s, "GrandTotalMSIDServices", c.totals[kTotalIdServices], false);
      AddEurAmount(s, "GrandTotalMSIDGoods", c.totals[kTotalIdGoods], false);
      const auto& s2 = c.supply2.Rows();
      for (std::size_t i = 0; i < s2.size();) {
        XmlElemRef group = Child(s, "MSESTSupplies");
        group.AddChildText("MSCONCountryCode", s2[i].country);
        const std::string& country = s2[i].country;
        // Unlike the supplies from Poland, which share one MSIDSupply per state, each row here
        // gets its own MSESTSupply, because the trader's number belongs to the row.
        for (; i < s2.size() && s2[i].country == country; ++i) {
          const Supply2Row& r = s2[i];
          XmlElemRef supply = Child(group, "MSESTSupply");
          XmlElemRef details = Child(supply, "VATReturnDetails");
          // The state of dispatch is written once: as the issuer of the number when there is one,
          // else as a country code. LoadStored takes it back from either place.
          if (!r.number.empty()) {
            XmlElemRef trader = Child(details, "EUTraderID");
            XmlElemRef id = XmlElemRef::New(
                r.numberKind == 0 ? "dto:VATIdentificationNumber" : "dto:TaxReferenceNumber",
                r.number);
            id.SetAttribute("issuedBy", r.fromCountry);
            trader.AppendChild(id);
          } else {
            details.AddChildText("CountryCode", r.fromCountry);
          }
          AppendDetail(details, "OSSVATReturnDetail", r.goods, r.reduced, r.rate, r.taxable, r.vat);
        }
      }
      AddEurAmount(s, "GrandTotalMSESTServices", c.totals[kTotalEstServices], false);
      AddEurAmount(s, "GrandTotalMSESTGoods", c.totals[kTotalEstGoods], false);
      AddEurAmount(s, "GrandTotal", c.totals[kGrandTotal], true);
    }
    const auto& cr = c.corrections.Rows();
    for (std::size_t i = 0; i < cr.size();) {
      XmlElemRef group = Child(mscon, "Corrections");
      group.AddChildText("MSCONCountryCode", cr[i].country);
      XmlElemRef list = Child(group, "MSCONCorrections");
      const std::string& country = cr[i].country;
      for (; i < cr.size() && cr[i].country == country; ++i) {
        XmlElemRef one = Child(list, "dto:Correction");
        XmlElemRef period = Child(one, "dto:Period");
        // The quarter is stored as its last month: 24293 / 12 = 2024, and 24293 % 12 = 5 gives (5
        // + 1) / 3 = 2, the second quarter.
        period.AddChildText("dto:Year", std::to_string(cr[i].quarter / 12));
        period.AddChildText("dto:Quarter", std::to_string((cr[i].quarter % 12 + 1) / 3));
        AddEurAmount(one, "dto:TotalVATAmountCorrection", cr[i].vat, true);
      }
    }
  }
  // Negative balances are written too; they are left out only of the total due.
  for (const BalanceRow& r : c.balances.Rows()) {
    XmlElemRef b = Child(items, "MSCONBalance");
    b.AddChildText("MSCONCountryCode", r.country);
    AddEurAmount(b, "BalanceOfVATDue", r.balance, true);
  }
  AddEurAmount(items, "TotalAmountOfVATDue", c.totals[kTotalDue], true);
  root.AddChildText("Pouczenie1", kViuDoInstruction1);
  root.AddChildText("Pouczenie2", ed.instruction2);
  return root;
}

// Reads the return into copies[1], then computes the same quarter from the register and marks what
// differs. Stored totals and balances are kept as read and not derived from the rows, so a figure
// that disagrees with its own rows shows up in the comparison.
bool ViuDoForm::LoadStored(const XmlElemRef& root) {
  // Cleared first, so that a header without a year or a quarter is noticed after the reading.
  year = firstMonth = lastMonth = 0;
  version = 0;
  isNew = false;
  ViuCopy& c = copies[1];
  c = ViuCopy();
  StoredValues values("VIU-DO");
  const auto amount = [&values](const XmlElemRef& e) {
    return values.Amount(LocalNameOf(e), e.GetText());
  };
  try {
    for (XmlElemRef n = root.FirstChild(); n; n = n.NextSibling()) {
      const std::string name = LocalNameOf(n);
      if (name == "Naglowek") {
        std::string schema, variant;
        for (XmlElemRef h = n.FirstChild(); h; h = h.NextSibling()) {
          const std::string hn = LocalNameOf(h);
          const std::string text = h.GetText();
          if (hn == "KodFormularza") {
            schema = h.GetAttribute("wersjaSchemy");
          } else if (hn == "WariantFormularza") {
            variant = text;
            // The schema version comes from KodFormularza, which has to stand before this element,
            // as BuildXml writes it. Both values must match one entry of the table, or the return
            // is refused at once.
            int found = -1;
            for (int v = 0; v < kViuDoVersions; ++v)
              if (variant == kViuEditions[v].variant && schema == kViuEditions[v].schemaVersion)
                found = v;
            if (found < 0) {
              MsgBox(UnsupportedEditionText("VIU-DO", variant, schema),
                     MB_OK | MB_ICONEXCLAMATION);
              return false;
            }
            version = found;
          } else if (hn == "DataWypelnienia") {
            fillDate = values.Date(hn, text);
          } else if (hn == "CelZlozenia") {
            purpose = text == "2" ? 1 : 0;
          } else if (hn == "Rok") {
            year = values.Integer(hn, text, 1, 9999);
          } else if (hn == "Kwartal") {
            const int q = values.Integer(hn, text, 1, 4);
            // Quarter 2 gives months 4 to 6. If the number was not read and is 0, both months stay
            // 0 and the return is refused as incomplete.
            lastMonth = 3 * q;
            firstMonth = lastMonth ? lastMonth - 2 : 0;
          }
        }
      } else if (name == "Podmiot1") {
        const XmlElemRef who = n.FirstChild();
        natural = LocalNameOf(who) == "OsobaFizyczna";
        nip = ChildText(who, "NIP");
        if (natural) {
          firstName = ChildText(who, "ImiePierwsze");
          surname = ChildText(who, "Nazwisko");
        } else {
          fullName = ChildText(who, "PelnaNazwa");
        }
      } else if (name == "PozycjeSzczegolowe") {
        for (XmlElemRef p = n.FirstChild(); p; p = p.NextSibling()) {
          const std::string pn = LocalNameOf(p);
          if (pn == "Period") {
            periodStart = values.Date("StartDate", ChildText(p, "StartDate"));
            periodEnd = values.Date("EndDate", ChildText(p, "EndDate"));
          } else if (pn == "VATReturnMSCON") {
            for (XmlElemRef m = p.FirstChild(); m; m = m.NextSibling()) {
              const std::string mn = LocalNameOf(m);
              if (mn == "Supplies") {
                for (XmlElemRef s = m.FirstChild(); s; s = s.NextSibling()) {
                  const std::string sn = LocalNameOf(s);
                  const std::string country = Cut(ChildText(s, "MSCONCountryCode"), 2);
                  if (sn == "MSIDSupplies") {
                    for (XmlElemRef g = s.FirstChild(); g; g = g.NextSibling())
                      if (LocalNameOf(g) == "MSIDSupply")
                        for (XmlElemRef d = g.FirstChild(); d; d = d.NextSibling()) {
                          // Each detail is a row of its own; the state comes from the group around
                          // it.
                          Supply1Row r;
                          r.country = country;
                          ReadDetail(d, r, values);
                          c.supply1.Add(r);
                        }
                  } else if (sn == "MSESTSupplies") {
                    for (XmlElemRef g = s.FirstChild(); g; g = g.NextSibling()) {
                      if (LocalNameOf(g) != "MSESTSupply") continue;
                      const XmlElemRef details = g.FirstChild();
                      // One row for the whole MSESTSupply: the trader and the detail are siblings
                      // that each fill a part of it, so it is added only after both have been
                      // seen.
                      Supply2Row r;
                      r.country = country;
                      for (XmlElemRef d = details.FirstChild(); d; d = d.NextSibling()) {
                        const std::string dn = LocalNameOf(d);
                        if (dn == "EUTraderID") {
                          const XmlElemRef id = d.FirstChild();
                          r.numberKind = LocalNameOf(id) == "VATIdentificationNumber" ? 0 : 1;
                          r.number = Cut(id.GetText(), 20);
                          r.fromCountry = Cut(id.GetAttribute("issuedBy"), 2);
                        } else if (dn == "CountryCode") {
                          r.fromCountry = Cut(d.GetText(), 2);
                        } else if (dn == "OSSVATReturnDetail") {
                          ReadDetail(d, r, values);
                        }
                      }
                      c.supply2.Add(r);
                    }
                  } else if (sn == "GrandTotalMSIDServices") {
                    c.totals[kTotalIdServices] = amount(s);
                  } else if (sn == "GrandTotalMSIDGoods") {
                    c.totals[kTotalIdGoods] = amount(s);
                  } else if (sn == "GrandTotalMSESTServices") {
                    c.totals[kTotalEstServices] = amount(s);
                  } else if (sn == "GrandTotalMSESTGoods") {
                    c.totals[kTotalEstGoods] = amount(s);
                  } else if (sn == "GrandTotal") {
                    c.totals[kGrandTotal] = amount(s);
                  }
                }
              } else if (mn == "Corrections") {
                const std::string country = Cut(ChildText(m, "MSCONCountryCode"), 2);
                for (XmlElemRef l = m.FirstChild(); l; l = l.NextSibling()) {
                  if (LocalNameOf(l) != "MSCONCorrections") continue;
                  for (XmlElemRef one = l.FirstChild(); one; one = one.NextSibling()) {
                    // Zero means "not read", which neither a year nor a quarter can be.
                    int y = 0, q = 0;
                    CAmount vat;
                    for (XmlElemRef f = one.FirstChild(); f; f = f.NextSibling()) {
                      const std::string fn = LocalNameOf(f);
                      if (fn == "Period") {
                        y = values.Integer("Year", ChildText(f, "Year"), 1, 9999);
                        q = values.Integer("Quarter", ChildText(f, "Quarter"), 1, 4);
                      } else if (fn == "TotalVATAmountCorrection") {
                        vat = amount(f);
                      }
                    }
                    // Without both parts no quarter can be formed, so the row is not added.
                    // Otherwise the formula reverses BuildXml's split: 2024 and 2 give 2024 * 12 +
                    // 2 * 3 - 1 = 24293.
                    if (y && q)
                      c.corrections.Add(
                          {country, static_cast<std::uint16_t>(y * 12 + q * 3 - 1), vat});
                  }
                }
              }
            }
          } else if (pn == "MSCONBalance") {
            c.balances.Add({Cut(ChildText(p, "MSCONCountryCode"), 2),
                            values.Amount("BalanceOfVATDue", ChildText(p, "BalanceOfVATDue"))});
          } else if (pn == "TotalAmountOfVATDue") {
            c.totals[kTotalDue] = amount(p);
          }
        }
      }
    }
  } catch (const ViuOverflow&) {
    return TellTooManyRows();
  }
  // The period must be known before the register is read, and one value that could not be read is
  // enough to refuse the whole return.
  if (!year || !firstMonth || !lastMonth || !values.AllRead()) return TellIncompleteStored(values);
  // A refusal while computing, such as a rate not at hand, fails the loading too, although the
  // stored copy has been read by then.
  if (!ComputeFromRegister()) return false;
  MarkDifferences();
  return true;
}

// Takes the edition of the period, as BuildXml does, so the data given for sending agree with the
// document written.
EdekEdition ViuDoForm::Edek() const {
  const ViuDoEdition& ed = kViuEditions[FormVersionForPeriod()];
  return EdekEdition{"VIU-DO", ed.name, ed.systemCode, ed.schemaVersion, ed.variant,
                     SchemaNamespace(ed.nsPath), ""};
}

EdekTarget ViuDoForm::Target() const {
  EdekTarget t;
  t.displayName = DisplayName();
  t.id = firmId;
  t.firstDay = FirstDay();
  t.lastDay = LastDay();
  t.filler.date_filled = fillDate;
  t.birthHint = birth;
  return t;
}

// Names the edition the return was made or read in, which may differ from that of its period. For
// the second quarter of 2024 the text ends in " za 2 kw. 2024".
std::string ViuDoForm::Caption() const {
  char buf[64];
  std::snprintf(buf, sizeof buf, " za %d kw. %d", Quarter(), year);
  return std::string(isNew ? "Nowo tworzony " : "") + ViuDoEditionOf(version).name + buf;
}
