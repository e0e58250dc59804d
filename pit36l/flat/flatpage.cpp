/*
 * Writes, reads and prints the month tables and the settlement part of a flat-rate page. When
 * writing, a running number advances with each call, so the order of the calls is itself the
 * numbering and a value that is left out must still use up its position. Reading and printing
 * compute the same positions as offsets from a known number. A change in the layout therefore has
 * to be made in all three.
 */
#include "pit36l/flat/flatpage.h"

#include "base/dict/dict.h"
#include "base/msgbox/msgbox.h"
#include "base/text/identifiers.h"
#include "docgen/forms/makesth.h"
#include "pit36l/flat/positions.h"

namespace flat {

// Leaves w at the position right after OppInfo, where WriteSettlement goes on with the attachment
// marks.
void FlatPage::WriteSettlementHead(Numbered& w, const Settlement& s) const {
  w.Amount(s.paid, 0);
  w.Text("0");
  w.Amount(s.taxArt30);
  w.Amount(s.r1);
  w.Amount(s.r2);
  w.Amount(s.r1MinusR2);
  w.Amount(s.pitIp, 0);
  // Only some forms have this position; where it is present every later number is one higher.
  if (s.art21) w.Amount(*s.art21, 0);
  w.OneOf(s.toPay, s.overpayment, 2);
  w.Skip(12);
  for (const CAmount& m : Interest) w.Amount(m, 0);
  w.Skip();
  // Both branches use four numbers, so what follows keeps its place with or without an OPP amount.
  if (!s.opp.IsZero()) {
    w.Text(KrsNumber);
    w.Amount(s.opp, 1, true);
    w.Text(OppPurpose);
    w.Mark(OppConsent);
  } else {
    w.Skip(4);
  }
  w.Text(OppInfo);
}

bool FlatPage::WriteSettlement(XmlElemRef& into, Numbered& w, const Settlement& s, const AttachFlags& flags,
                               int last) const {
  WriteSettlementHead(w, s);
  w.Mark(flags.pitB);
  // PIT/BR stands right after the PIT/B mark; its number comes after the
  // PIT/ZG count.
  if (s.research) into.AddChildText("zbr", "1");
  w.Mark(!s.pitIp.IsZero());
  w.Text(flags.zgCountries > 0 ? std::to_string(flags.zgCountries) : "");
  // The placeholder takes the number reached after the PIT/ZG count but keeps its earlier place in
  // the document. If PIT/B is 139, the IP tax is 140 and the count 141, so "zbr" becomes 142 while
  // standing second.
  into.RenameElements("zbr", PosName(w.n), false);
  w.Skip(4);
  w.Mark(NeedsPitO());
  w.Skip(2);
  if (s.wzMarkPlace) w.Mark(flags.wz);
  w.Skip();
  // The account part takes the last five numbers. With last = 200 the running number must now be
  // 196; otherwise a position was missed or counted twice, and the document is refused.
  if (w.n != last - 4) {
    MsgBoxId(11105, MB_OK | MB_ICONSTOP);
    return false;
  }
  WriteAccount(into, s, last - 4, last);
  return true;
}

// The account is written only for an overpayment above zero with a holder given. With last = 200
// and holder = 196 the country is 197A, the currency 198, the IBAN 199_1 and the SWIFT code 199_2.
void FlatPage::WriteAccount(XmlElemRef& into, const Settlement& s, int holder, int last) const {
  if (CAmount() < s.overpayment && !AccountHolder.empty()) {
    const std::string country = AccountIban.substr(0, 2);
    // Any account not beginning with PL counts as foreign, including one entered as bare digits.
    const bool foreign = country != "PL";
    into.AddChildText(PosName(holder), AccountHolder);
    if (foreign) into.AddChildText(PosName(holder + 1, "A"), country);
    if (foreign) into.AddChildText(PosName(last - 1, "_2"), AccountSwift);
    // A settlement with its own holder position has no currency position.
    if (!s.holder) into.AddChildText(PosName(last - 2), AccountCurrency);
    into.AddChildText(PosName(last - 1, "_1"), AccountIban);
  }
  // Stands outside the condition because the card does not depend on an overpayment.
  into.AddChildText(PosName(last), LargeFamilyCard ? "1" : "");
}

void FlatPage::WriteMonthTable(XmlElemRef& into, const Numbering& due, const Numbering& paid, CAmount dueTotal,
                               CAmount paidTotal) const {
  // Rows 0 to 11 are the months and row 12 is the total, so both numberings must answer for 13
  // rows. Due and paid alternate row by row in the document.
  for (int row = 0; row < 13; ++row) {
    const std::size_t i = static_cast<std::size_t>(row);
    into.AddChildAmount(PosName(due(row)), row < 12 ? Due[i] : dueTotal, 0, false);
    into.AddChildAmount(PosName(paid(row)), row < 12 ? Paid[i] : paidTotal, 0, false);
  }
}

void FlatPage::ReadMonthTable(const PositionTexts& t, const Numbering& due, const Numbering& paid,
                              const Numbering& interest) {
  // Only the twelve months are read; the totals in row 12 are not taken from the document here.
  for (int m = 0; m < 12; ++m) {
    const std::size_t i = static_cast<std::size_t>(m);
    Due[i] = t.Amount(due(m));
    Paid[i] = t.Amount(paid(m));
    Interest[i] = t.Amount(interest(m));
  }
}

// The number after the KRS is the OPP amount, which is not read here. With last = 200 the holder
// is at 196 if the form has a currency, else at 197.
void FlatPage::ReadSettlementTexts(const PositionTexts& t, int krsNumber, int last, bool currency) {
  KrsNumber = t.Text(krsNumber);
  OppPurpose = t.Text(krsNumber + 2);
  OppConsent = t.Mark(krsNumber + 3);
  OppInfo = t.Text(krsNumber + 4);
  AccountHolder = t.Text(currency ? last - 4 : last - 3);
  AccountCurrency = currency ? t.Text(last - 2) : std::string();
  AccountIban = t.Lettered(std::to_string(last - 1) + "_1");
  AccountSwift = t.Lettered(std::to_string(last - 1) + "_2");
  LargeFamilyCard = t.Mark(last);
}

void FlatPage::PrintSettlement(CMakeSth& out, const std::function<std::string(int)>& num, int paidPosition,
                               const Settlement& s, const PrintCounts& counts) const {
  auto money = [&](int p, CAmount a, int decimals, bool showZero = false) {
    out.SetField(num(p), FormatAmountVariant(a, 0, decimals, showZero));
  };
  auto text = [&](int p, const std::string& t) { out.SetField(num(p), t); };
  auto mark = [&](int p, bool on) { out.SetCheckField(num(p), on ? "01" : "00"); };
  int p = paidPosition;
  money(p, s.paid, 0);
  text(p + 1, "0");
  money(p + 2, s.taxArt30, 2);
  money(p + 3, s.r1, 2);
  money(p + 4, s.r2, 2);
  money(p + 5, s.r1MinusR2, 2);
  money(p + 6, s.pitIp, 0);
  // Raises p itself, so every later offset shifts by one. With the paid advances at 100 this
  // amount is 107 and the first interest month 122; without it that month is 121.
  if (s.art21) money(++p + 6, *s.art21, 0);
  // Both amounts are printed, zeros included, whereas the XML passes them as a pair of which one
  // is written.
  money(p + 7, s.toPay, 2, true);
  money(p + 8, s.overpayment, 2, true);
  for (int m = 0; m < 12; ++m) money(p + 21 + m, Interest[static_cast<std::size_t>(m)], 0);
  text(p + 34, KrsNumber);
  money(p + 35, s.opp, 2);
  text(p + 36, OppPurpose);
  mark(p + 37, OppConsent);
  text(p + 38, OppInfo);
  // The printed form shows page counts for PIT/B, PIT/O and PIT/WZ where the XML has a plain mark.
  if (counts.pitBPages) text(p + 39, std::to_string(counts.pitBPages));
  if (!s.pitIp.IsZero()) text(p + 40, "1");
  if (counts.zgCountries) text(p + 41, std::to_string(counts.zgCountries));
  if (s.research) text(p + 42, "1");
  if (NeedsPitO()) text(p + 46, std::to_string(counts.pitOPages));
  if (s.wzMarkPlace && counts.wzPages) text(p + 49, std::to_string(counts.wzPages));
  // Holder, the bank's country, (the currency,) the IBAN, the card.
  const int holder = s.holder ? s.holder : p + 51;
  // Without a currency field the IBAN is one place nearer to the holder, and the card mark always
  // follows the IBAN directly.
  const int iban = s.holder ? holder + 2 : holder + 3;
  if (CAmount() < s.overpayment && !AccountHolder.empty()) {
    text(holder, AccountHolder);
    const std::string country = AccountIban.substr(0, 2);
    if (country != "PL") {
      text(holder + 1, LookupCodeText("country", country, true));
      out.SetField("SWIFT", AccountSwift);
    }
    if (!s.holder) text(holder + 2, AccountCurrency);
    text(iban, GroupAccountDigits(AccountIban));
  }
  mark(iban + 1, LargeFamilyCard);
}

void FlatPage::PrintMonthTable(CMakeSth& out, const std::function<std::string(int)>& num, const Numbering& due,
                               const Numbering& paid, CAmount dueTotal, CAmount paidTotal) const {
  // Uses the same 13 rows as WriteMonthTable, with the total in row 12.
  for (int row = 0; row < 13; ++row) {
    const std::size_t i = static_cast<std::size_t>(row);
    out.SetField(num(due(row)), FormatAmountVariant(row < 12 ? Due[i] : dueTotal, 0, 0, false));
    out.SetField(num(paid(row)), FormatAmountVariant(row < 12 ? Paid[i] : paidTotal, 0, 0, false));
  }
}

}  // namespace flat
