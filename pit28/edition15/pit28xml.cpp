/*
 * Moves the main page's values between the page, the e-declaration and the printed form. Two
 * tables pair a layout key with the page row behind it, and NumberOf turns the key into the
 * position number of the year's layout, with 0 for a position that layout lacks. Writing, reading,
 * printing and the position list all go through these tables, so a row keeps the same number and
 * columns in each. Writing follows the order of the document, while reading and printing fetch
 * positions by number and can loop over the tables.
 */
#include <algorithm>
#include <cstdlib>
#include <string>

#include "base/dict/dict.h"
#include "base/msgbox/msgbox.h"
#include "base/text/identifiers.h"
#include "docgen/forms/makesth.h"
#include "ownertax/attachments/attachcore.h"
#include "pit28/edition15/layouts.h"
#include "pit28/edition15/pit28pg.h"
#include "pit28/edition15/variants.h"

namespace PIT28_15 {

using pit28::PositionName;

// Both texts are needed: form variant 19 occurs twice, with schema 1-0E giving 4 and 2-0E giving
// 5. The search also covers variants 0 and 1, which have no e-declaration, so a result of 0 or
// more does not yet mean a readable document.
int FindVariant(std::string_view formVariant, std::string_view schemaVersion) {
  for (int v = 0; v < kVariantCount; ++v)
    if (kVariants[v].formVariant == formVariant && kVariants[v].schemaVersion == schemaVersion) return v;
  return -1;
}

namespace {

// A row of the layout: its key and the page's row behind it.
struct RateRow {
  Key key;
  Row row;
  // with125 takes effect only from layout 2 on; the callers combine it with the layout before
  // asking for the columns. withTotal is false where the row has no total or where the total has a
  // key of its own, as for AfterDed and Tax.
  bool with125, withTotal;
  int decimals;
};

// The rows of rates in document order.
constexpr RateRow kRateRows[] = {
    {Key::Own, Row::Own, false, true, 2},         {Key::Partner, Row::Partner, false, true, 2},
    {Key::TotalRow, Row::Total, true, true, 2},   {Key::DedCol, Row::DedCol, true, false, 2},
    {Key::AfterDed, Row::AfterDed, true, false, 0}, {Key::Dec, Row::Dec, false, true, 2},
    {Key::AfterDec, Row::AfterDec, false, true, 2}, {Key::Inc, Row::Inc, false, true, 2},
    {Key::AfterInc, Row::AfterInc, false, true, 2}, {Key::Taxed, Row::Taxed, false, false, 0},
    {Key::Tax, Row::Tax, true, false, 2},
};

// The key must stand in kRateRows, since the search result is dereferenced directly.
const RateRow& RateRowOf(Key key) {
  return *std::find_if(std::begin(kRateRows), std::end(kRateRows), [key](const RateRow& r) { return r.key == key; });
}

// The single amounts: key, row, decimals.
struct Single {
  Key key;
  Row row;
  int decimals;
};
// Reading, printing and the position list loop over this table and pick up a new entry by
// themselves; WritePositions needs its own call at the right place in the document.
constexpr Single kSingles[] = {
    {Key::Losses, Row::Losses, 2},         {Key::Social, Row::Social, 2},
    {Key::SocialAbroad, Row::SocialAbroad, 2}, {Key::PitO, Row::PitO, 2},
    {Key::AfterThree, Row::AfterThree, 2}, {Key::Interest, Row::Interest, 2},
    {Key::AfterInterest, Row::AfterInterest, 2}, {Key::Housing, Row::Housing, 2},
    {Key::HousingNot, Row::HousingNot, 2}, {Key::DedTotal, Row::DedTotal, 2},
    {Key::DecApplied, Row::DecApplied, 2}, {Key::DecCarried, Row::DecCarried, 2},
    {Key::IncTotal, Row::IncTotal, 2},     {Key::Additions, Row::Additions, 2},
    {Key::TaxAbroad, Row::TaxAbroad, 2},   {Key::LumpSum, Row::LumpSum, 2},
    {Key::Health, Row::Health, 2},         {Key::HealthAbroad, Row::HealthAbroad, 2},
    {Key::PitOTax, Row::PitOTax, 2},       {Key::AfterHealthPitO, Row::AfterHealthPitO, 2},
    {Key::HousingTax, Row::HousingTax, 2}, {Key::HousingTaxNot, Row::HousingTaxNot, 2},
    {Key::TaxDue, Row::TaxDue, 0},         {Key::Exempt20, Row::Exempt20, 0},
    {Key::Paid, Row::Paid, 0},             {Key::ToPay, Row::ToPay, 0},
    {Key::Overpay, Row::Overpay, 0},       {Key::Opp, Row::Opp, 1},
};

std::string RatioText(CRatio r) { return r.IsNull() ? "" : r.Format(false, false, true, false, true); }

}  // namespace

// Lists the positions in table order, not by number. Variants 0 and 1 borrow layout 0, with
// variant 0 one number higher throughout: a key numbered 50 there becomes 51.
std::vector<PagePosition> PagePositionsOf(int variant) {
  const int layout = variant < 2 ? 0 : kVariants[variant].layout;
  const int shift = variant == 0 ? 1 : 0;
  std::vector<PagePosition> out;
  auto add = [&](Key k, Row r, int column, int offset = 0) {
    if (NumberOf(k, layout)) out.push_back({NumberOf(k, layout) + shift + offset, k, static_cast<int>(r), column});
  };
  for (const RateRow& r : kRateRows) {
    int i = 0;
    // The counter, not the column index, gives the offset, because a row's positions are numbered
    // without gaps even where a column is left out.
    for (int c : ColumnsOf(r.with125 && layout >= 2, r.withTotal)) add(r.key, r.row, c, i++);
  }
  add(Key::Rental85, Row::Rental, kRental85);
  add(Key::Rental125, Row::Rental, kRental125);
  add(Key::RentalTotal, Row::Rental, kTotal);
  add(Key::AfterDedTotal, Row::AfterDed, kTotal);
  add(Key::TaxTotal, Row::Tax, kTotal);
  for (const Single& s : kSingles) add(s.key, s.row, 0);
  for (int m = 0; m < 11; ++m) add(Key::Months, Row::Months, m, m);
  add(Key::December, Row::Months, 11);
  return out;
}

// Adds the elements in document order, so the order of the calls below matters. On false the
// elements written so far remain in the target, and the caller must not use it.
bool PIT28Pg::WritePositions(XmlElemRef& into, int variant, const pit28::AttachFlags& flags,
                             CAmount pitDHousing, CAmount pitDRelief) const {
  const int layout = kVariants[variant].layout;
  const bool upTo2017 = layout <= 1, pit28s = IsPit28S && variant >= 7;
  auto num = [layout](Key k) { return NumberOf(k, layout); };
  // A key without a number in this layout writes nothing, which lets the sequence below name the
  // positions of all years in one run.
  auto amount = [&](Key k, CAmount a, int decimals, bool always) {
    if (num(k)) into.AddChildAmount(PositionName(num(k)), a, decimals, always);
  };
  auto single = [&](Key k, bool always = false) {
    const Single& s = *std::find_if(std::begin(kSingles), std::end(kSingles), [k](const Single& x) { return x.key == k; });
    amount(k, V(s.row), s.decimals, always);
  };
  auto text = [&](Key k, const std::string& t) {
    if (num(k)) into.AddChildText(PositionName(num(k)), t);
  };
  auto rates = [&](Key k, bool totalAlways = false) {
    if (!num(k)) return;
    const RateRow& r = RateRowOf(k);
    int n = num(k);
    for (int c : ColumnsOf(r.with125 && layout >= 2, r.withTotal))
      into.AddChildAmount(PositionName(n++), V(r.row, c), r.decimals, c == kTotal && totalAlways);
  };

  // Purpose 0 leaves the element out; 2 writes "2" and any other value "1".
  if (variant >= 8 && Purpose) into.AddChildText("P_6A", Purpose == 2 ? "2" : "1");
  rates(Key::Own);
  rates(Key::Partner);
  if (!V(Row::Rental, kTotal).IsZero()) {
    amount(Key::Rental85, V(Row::Rental, kRental85), 2, upTo2017);
    amount(Key::Rental125, V(Row::Rental, kRental125), 2, false);
    amount(Key::RentalTotal, V(Row::Rental, kTotal), 2, true);
  }
  rates(Key::TotalRow, upTo2017);
  text(Key::ZeroText, "0");
  // The numbers run on from the first share, one per column. The sum has the fixed name P_UDZ and
  // is a constant 100 from layout 3 on.
  int n = num(Key::Proportions);
  for (int c : ColumnsOf(layout >= 2, false)) into.AddChildText(PositionName(n++), RatioText(Proportions[c]));
  into.AddChildText("P_UDZ", layout >= 3 ? "100" : RatioText(ProportionSum));
  for (Key k : {Key::Losses, Key::Social, Key::SocialAbroad, Key::PitO}) single(k);
  single(Key::AfterThree, true);
  single(Key::Interest);
  single(Key::AfterInterest);
  amount(Key::HousingPitD, pitDHousing, 2, false);
  single(Key::Housing);
  single(Key::HousingNot);
  single(Key::DedTotal);
  rates(Key::DedCol);
  rates(Key::AfterDed);
  amount(Key::AfterDedTotal, V(Row::AfterDed, kTotal), 0, true);
  single(Key::DecApplied);
  rates(Key::Dec);
  single(Key::DecCarried);
  rates(Key::AfterDec);
  single(Key::IncTotal);
  rates(Key::Inc);
  rates(Key::AfterInc);
  rates(Key::Taxed);
  rates(Key::Tax);
  amount(Key::TaxTotal, V(Row::Tax, kTotal), 2, true);
  single(Key::Additions);
  single(Key::TaxAbroad);
  single(Key::LumpSum, true);
  // The part paid abroad is written only together with a health contribution that is not zero.
  if (!V(Row::Health).IsZero()) {
    single(Key::Health);
    single(Key::HealthAbroad);
  }
  single(Key::PitOTax);
  // Up to layout 1 the three housing positions appear as a group, zeros included, and only when
  // PIT/D gives a relief. Later layouts carry the subtotal in any case.
  if (upTo2017) {
    if (!pitDRelief.IsZero()) {
      amount(Key::HousingTaxPitD, pitDRelief, 2, false);
      single(Key::HousingTax, true);
      single(Key::HousingTaxNot, true);
    }
  } else {
    single(Key::AfterHealthPitO, true);
    single(Key::HousingTax);
  }
  single(Key::TaxDue);
  if (!V(Row::Exempt20).IsZero()) {
    amount(Key::ExemptYear, CAmount::FromParts(ExemptionYear, 0), 0, true);
    single(Key::Exempt20);
  }
  // The page counts the kinds from 0 and the document from 1, so 0 is written as "1". PIT-28S from
  // variant 7 on has no such position.
  if (!pit28s) text(Key::ExemptionKind, std::to_string(ExemptionKind + 1));
  single(Key::Paid);
  // Just one of the two is written: the amount to pay, even when zero, unless there is an
  // overpayment.
  if (V(Row::Overpay).IsZero()) single(Key::ToPay, true);
  if (!V(Row::Overpay).IsZero()) single(Key::Overpay, true);
  n = num(Key::Months);
  // Covers the eleven months before December. With 100 in each of them and 50 in December the sum
  // is 1100, and the 50 follows in its own position.
  CAmount sum;
  for (int m = 0; m < 11; ++m) {
    into.AddChildAmount(PositionName(n++), V(Row::Months, m), 0, false);
    sum += V(Row::Months, m);
  }
  amount(Key::MonthsSum, sum, 0, upTo2017);
  amount(Key::December, V(Row::Months, 11), 0, false);
  if (!V(Row::Opp).IsZero()) {
    text(Key::Krs, KrsNumber);
    single(Key::Opp, true);
    text(Key::OppPurpose, OppPurpose);
    text(Key::Consent, OppConsent ? "1" : "");
  }
  text(Key::OppInfo, OppInfo);
  text(Key::FlagPitO, flags.pitO ? "1" : "");
  text(Key::FlagPitD, flags.pitD ? "1" : "");
  text(Key::FlagPit2K, flags.pitD && flags.pit2K ? "1" : "");
  // From 2015 PIT/D filed elsewhere stands here, numbered after the flags
  // that follow it; before, it is written in its place.
  if (layout >= 1) WriteElsewhere(into, flags.pitD);
  text(Key::FlagPit28A, flags.activities ? "1" : "");
  // Three forms give "3" up to layout 2 but "1" from layout 3 on, where the position is a mere
  // flag.
  if (flags.partnershipForms) text(Key::FlagPit28B, layout >= 3 ? "1" : std::to_string(flags.partnershipForms));
  text(Key::FlagWz, flags.wz ? "1" : "");
  if (layout >= 1) {
    pit28::PositionWriter w(into, num(Key::ElsewhereWho));
    w.RenameElsewhere();
  } else {
    // In layout 0 these positions come after the flags. They are built and renamed under a
    // temporary element, then copied by name and text to the end of the document; the renaming has
    // to come before the copying.
    XmlElemRef temp = XmlElemRef::New("temp");
    WriteElsewhere(temp, flags.pitD);
    pit28::PositionWriter w(temp, num(Key::ElsewhereWho));
    w.RenameElsewhere();
    for (XmlElemRef c = temp.FirstChild(); c; c = c.NextSibling()) into.AddChildText(c.GetName(), c.GetText());
  }
  text(Key::FamilyCard, HasLargeFamilyCard ? "1" : "");
  // Layout 3 writes a numbered sub-element only for a choice that is set; layout 4 gives each
  // choice a position of its own.
  if (layout == 3) {
    if (QuarterlyLumpSum) into.AddChildText("P_152_1", "1");
    if (RevenueDateArt14) into.AddChildText("P_152_2", "1");
  } else if (layout == 4) {
    into.AddChildChoice(PositionName(num(Key::Quarterly)), QuarterlyLumpSum, false);
    into.AddChildChoice(PositionName(num(Key::Art14)), RevenueDateArt14, false);
  }
  // Cross-checks the numbering layout against the variant table, for instance 147 for variants 4
  // to 6. A new or changed layout must be matched by lastPosition, or no document of that variant
  // can be written.
  if (LastNumberOf(layout) != kVariants[variant].lastPosition) {
    MsgBoxId(11105, MB_OK | MB_ICONSTOP);
    return false;
  }
  // The account follows only for an overpayment with a named holder. Its positions are added after
  // the check above.
  if (num(Key::Holder) && CAmount() < V(Row::Overpay) && !AccountHolder.empty()) {
    const int h = num(Key::Holder);
    const std::string country = AccountIban.substr(0, 2);
    into.AddChildText(PositionName(h), AccountHolder);
    // An account outside Poland also needs the country, taken from the first two characters of the
    // IBAN, and the SWIFT code. The latter goes before the IBAN although its suffix is the higher
    // one.
    if (country != "PL") {
      into.AddChildText(PositionName(h + 1, "A"), country);
      into.AddChildText(PositionName(h + 2, "_2"), AccountSwift);
    }
    into.AddChildText(PositionName(h + 2, "_1"), AccountIban);
  }
  return true;
}

// Reverses WritePositions with the same tables and column choice, so a change to one must be made
// in the other. IsPit28S must be set beforehand, as it decides whether the exemption kind is read.
// Rows whose key the layout lacks are mostly set to zero rather than left alone.
void PIT28Pg::ReadPositions(const XmlElemRef& from, int variant) {
  const int layout = kVariants[variant].layout;
  const pit28::PositionTexts t(from, 199, Stored);
  auto num = [layout](Key k) { return NumberOf(k, layout); };
  auto read = [&](Key k) { return num(k) ? t.Amount(num(k)) : CAmount(); };
  auto text = [&](Key k) { return num(k) ? t.Text(num(k)) : std::string(); };
  // Only "2" changes Purpose; with any other text it keeps the value it had.
  if (variant >= 8 && t.Named("6A") == "2") Purpose = 2;
  for (const RateRow& r : kRateRows) {
    if (!num(r.key)) continue;
    int n = num(r.key);
    for (int c : ColumnsOf(r.with125 && layout >= 2, r.withTotal)) V(r.row, c) = t.Amount(n++);
  }
  V(Row::Rental, kRental85) = read(Key::Rental85);
  V(Row::Rental, kRental125) = read(Key::Rental125);
  V(Row::Rental, kTotal) = read(Key::RentalTotal);
  for (const Single& s : kSingles) V(s.row) = read(s.key);
  // The rate table leaves out these two totals, so the loop above has not read them.
  V(Row::AfterDed, kTotal) = read(Key::AfterDedTotal);
  V(Row::Tax, kTotal) = read(Key::TaxTotal);
  for (int m = 0; m < 11; ++m) V(Row::Months, m) = t.Amount(num(Key::Months) + m);
  V(Row::Months, 11) = read(Key::December);
  // The shares are worked out again from the total row instead of being read from the document:
  // 300 and 700 out of 1000 give three and seven tenths. Without a positive total there is nothing
  // to divide by, and the earlier shares stay.
  if (CAmount() < V(Row::Total, kTotal)) {
    ProportionSum = CRatio();
    for (int k = 0; k < kColumns; ++k) {
      Proportions[static_cast<std::size_t>(k)] = CRatio::FromDouble(V(Row::Total, k).Ratio(V(Row::Total, kTotal)));
      ProportionSum = CRatio::Add(ProportionSum, Proportions[static_cast<std::size_t>(k)]);
    }
  }
  // Not read from a position but summed from the six columns of the Taxed row, so it must follow
  // the loop over the rate rows.
  TaxBaseTotal = CAmount();
  for (int k = 0; k < 6; ++k) TaxBaseTotal += V(Row::Taxed, k);
  ExemptionYear = static_cast<std::int16_t>(t.Whole(num(Key::ExemptYear), 0, 9999));
  // Turns the document's count from 1 back into the page's count from 0, so 3 becomes 2. The lower
  // bound keeps a 0 from becoming -1, which would wrap to 255 in the unsigned byte.
  if (!(IsPit28S && variant >= 7))
    ExemptionKind =
        static_cast<std::uint8_t>(std::max(0, t.Whole(num(Key::ExemptionKind), 0, 256) - 1));
  KrsNumber = text(Key::Krs);
  OppPurpose = text(Key::OppPurpose);
  OppConsent = text(Key::Consent) == "1";
  OppInfo = text(Key::OppInfo);
  ReadElsewhere(t, num(Key::ElsewhereWho), num(Key::ElsewhereKind), num(Key::ElsewhereSpouse));
  HasLargeFamilyCard = text(Key::FamilyCard) == "1";
  if (layout == 3) {
    QuarterlyLumpSum = t.Named("152_1") == "1";
    RevenueDateArt14 = t.Named("152_2") == "1";
  } else if (layout == 4) {
    QuarterlyLumpSum = text(Key::Quarterly) == "1";
    RevenueDateArt14 = text(Key::Art14) == "1";
  }
  // The country element is not read, since the IBAN begins with the same two letters.
  if (num(Key::Holder)) {
    const int h = num(Key::Holder);
    AccountHolder = t.Text(h);
    AccountIban = t.Named(std::to_string(h + 2) + "_1");
    AccountSwift = t.Named(std::to_string(h + 2) + "_2");
  }
}

// Takes the variant from the page itself, unlike writing and reading, which are given one.
void PIT28Pg::PrintPositionsInto(CMakeSth& out, int mode, const pit28::PrintCounts& counts, CAmount pitDHousing,
                                 CAmount pitDRelief) const {
  // Variant 1 prints on the numbers of 2013-2014, variant 0 one higher up
  // to the PIT-2K flag.
  const int layout = VariantIndex < 2 ? 0 : kVariants[VariantIndex].layout;
  const int shift = VariantIndex == 0 ? 1 : 0;
  const bool upTo2017 = VariantIndex <= 6;
  // The shift is added only to a real number; added to the 0 of an absent key, it would make field
  // 1 out of a position the form lacks.
  auto num = [&](Key k) { return NumberOf(k, layout) ? NumberOf(k, layout) + shift : 0; };
  auto field = [&](int n, const std::string& text) {
    if (n) pit28::PrintField(out, n, text);
  };
  auto amount = [&](Key k, CAmount a, int decimals, bool showZero) {
    field(num(k), FormatAmountVariant(a, mode, decimals, showZero));
  };
  for (const RateRow& r : kRateRows) {
    if (!num(r.key)) continue;
    int n = num(r.key);
    for (int c : ColumnsOf(r.with125 && layout >= 2, r.withTotal))
      field(n++, FormatAmountVariant(V(r.row, c), mode, r.decimals, r.key == Key::TotalRow && c == kTotal && upTo2017));
  }
  amount(Key::Rental85, V(Row::Rental, kRental85), 2, false);
  amount(Key::Rental125, V(Row::Rental, kRental125), 2, false);
  amount(Key::RentalTotal, V(Row::Rental, kTotal), 2, false);
  int n = num(Key::Proportions);
  for (int c : ColumnsOf(layout >= 2, false))
    field(n++, Proportions[static_cast<std::size_t>(c)].Format(false, false, true, true, false));
  for (const Single& s : kSingles) {
    // On paper both the amount to pay and the overpayment show a zero, whereas the document holds
    // only one of them.
    const bool zeroShown = s.key == Key::AfterThree || s.key == Key::AfterHealthPitO || s.key == Key::ToPay ||
                           s.key == Key::Overpay;
    amount(s.key, V(s.row), s.key == Key::Opp ? 2 : s.decimals, zeroShown);
  }
  amount(Key::AfterDedTotal, V(Row::AfterDed, kTotal), 0, false);
  amount(Key::TaxTotal, V(Row::Tax, kTotal), 2, false);
  amount(Key::HousingPitD, pitDHousing, 2, false);
  amount(Key::HousingTaxPitD, pitDRelief, 2, false);
  if (ExemptionYear != 0) field(num(Key::ExemptYear), std::to_string(ExemptionYear));
  if (num(Key::ExemptionKind)) out.SetCheckField(std::to_string(num(Key::ExemptionKind)), pit28::Boxes(ExemptionKind + 1, 3));
  n = num(Key::Months);
  CAmount sum;
  for (int m = 0; m < 11; ++m) {
    field(n++, FormatAmountVariant(V(Row::Months, m), mode, 0, false));
    sum += V(Row::Months, m);
  }
  amount(Key::MonthsSum, sum, 0, false);
  amount(Key::December, V(Row::Months, 11), 0, false);
  field(num(Key::Krs), KrsNumber);
  field(num(Key::OppPurpose), OppPurpose);
  out.SetCheckField(std::to_string(num(Key::Consent)), OppConsent ? "01" : "00");
  field(num(Key::OppInfo), OppInfo);
  if (counts.pitOPages) field(num(Key::FlagPitO), std::to_string(counts.pitOPages));
  if (counts.pitD) field(num(Key::FlagPitD), "1");
  if (counts.pitD && counts.pit2K) field(num(Key::FlagPit2K), "1");
  // Variant 0 ends on its own numbers.
  const int activities = VariantIndex == 0 ? 136 : num(Key::FlagPit28A);
  const int partnerships = VariantIndex == 0 ? 137 : num(Key::FlagPit28B);
  const int elsewhere = VariantIndex == 0 ? 138 : num(Key::ElsewhereWho);
  if (counts.activities) field(activities, "1");
  if (counts.partnershipPages) field(partnerships, std::to_string(counts.partnershipPages));
  if (counts.wzPages) field(num(Key::FlagWz), std::to_string(counts.wzPages));
  if (PitDElsewhere()) {
    out.SetCheckField(std::to_string(elsewhere), pit28::Boxes(PitDFiler, 2));
    out.SetCheckField(std::to_string(elsewhere + 1), pit28::Boxes(PitDReturnKind + 1, 3));
  }
  if (PitDFiler == 2 && Persons) {
    const TaxpayerIdFields& s = Persons[1];
    std::string p = "p";
    p += std::to_string(elsewhere + 2);
    // Variant 0 prints the NIP even when it is empty; later variants fall back to the PESEL.
    out.SetField(p + "A", s.nip.empty() && VariantIndex > 0 ? s.pesel : s.nip);
    out.SetField(p + "B", s.lastName + " " + s.firstName);
    if (!SpouseTaxOffice.empty()) out.SetField(p + "C", SpouseTaxOffice);
  }
  if (num(Key::FamilyCard)) out.SetCheckField(std::to_string(num(Key::FamilyCard)), HasLargeFamilyCard ? "01" : "00");
  if (layout == 3) {
    // One field holds both choices behind a leading 0: quarterly alone gives "010", both give
    // "011".
    std::string boxes = "0";
    boxes += QuarterlyLumpSum ? '1' : '0';
    boxes += RevenueDateArt14 ? '1' : '0';
    out.SetCheckField("152", boxes);
  } else if (layout == 4) {
    // These two numbers are fixed here, while writing and reading take them from the layout, so a
    // renumbering must reach both places.
    out.SetCheckField("189", QuarterlyLumpSum ? "01" : "00");
    out.SetCheckField("190", RevenueDateArt14 ? "01" : "00");
  }
  if (num(Key::Holder) && CAmount() < V(Row::Overpay) && !AccountHolder.empty()) {
    const int h = num(Key::Holder);
    field(h, AccountHolder);
    // Tests for a leading PL, so an empty IBAN also counts as foreign.
    if (AccountIban.rfind("PL", 0) != 0) {
      field(h + 1, LookupCodeText("country", AccountIban.substr(0, 2), true));
      if (!AccountSwift.empty()) out.SetField("SWIFT", AccountSwift);
    }
    field(h + 2, GroupAccountDigits(AccountIban));
  }
}

}  // namespace PIT28_15
