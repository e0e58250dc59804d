/*
 * Holds the PIT/O deductions of a taxpayer and spouse: amounts taken from income, amounts taken
 * from tax, the gifts and the children behind them. Entered amounts go through the Enter methods
 * into RecalcIncome or RecalcTax, while the return supplies its ceilings through SetIncome and
 * SetTax; the child relief is cut to the room left under the tax ceiling. PositionOf turns an item
 * into its position number for the current edition, and writing, reading and printing depend on
 * it, so edition must be set first. Validate checks the whole attachment and returns the control
 * to focus, or 0.
 */
#include "ownertax/attachments/pito.h"

#include <algorithm>
#include <cstdio>

#include "base/dict/dict.h"
#include "base/msgbox/msgbox.h"
#include "base/amount/amount.h"
#include "base/text/identifiers.h"
#include "base/validators/polishnumbers.h"
#include "docgen/forms/makesth.h"
#include "edeclarations/kit/edekkit.h"

namespace {

using Item = PITOPg::Item;

// Part B items entering the income total, in position order.
constexpr Item kPartB[] = {PITOPg::PublicTask, PITOPg::Religious, PITOPg::Blood, PITOPg::Vocational,
                           PITOPg::Saxon, PITOPg::Covid, PITOPg::Tablets, PITOPg::SeparateActs,
                           PITOPg::Rehab, PITOPg::Refund, PITOPg::Internet, PITOPg::NewTech,
                           PITOPg::Thermo, PITOPg::Ikze, PITOPg::Union, PITOPg::Monuments,
                           PITOPg::Shares26hc, PITOPg::OtherIncome};
// The donations of part B that part D lists.
constexpr Item kDonations[] = {PITOPg::PublicTask, PITOPg::Religious, PITOPg::Blood, PITOPg::Vocational,
                               PITOPg::Saxon, PITOPg::Covid, PITOPg::Tablets, PITOPg::SeparateActs};

// Namespace date and schema by edition 19..30: PIT-28, PIT-36L, PIT-36.
// Edition 30 is PIT-28's only (PIT/O (30) Z28 1-0E, its schema
// schemas/common/crd.gov.pl/xml/schematy/dziedzinowe/mf/2025/08/27/eD/PITO28/
// PIT_O(30)_Z28_v1-0E.xsd, the attachment of PIT-28(27)): the others are
// not at hand.
struct OSpace {
  const char* date[3];
  const char* folder[3];
};
// The row is the edition minus 19, so the table needs one row for each edition up to kLastEdition:
// 12 rows for 19 to 30. An empty date marks a combination that Namespace reports as having none.
constexpr OSpace kOSpaces[] = {
    {{"2013/11/20", "2013/11/20", "2013/11/20"}, {"PITO28", "PITO3X", "PITO3X"}},
    {{"2014/11/28", "2014/12/05", "2014/12/05"}, {"PITO28", "PITO3X", "PITO3X"}},
    {{"2015/12/31", "2015/12/31", "2015/12/31"}, {"PITO28", "PITO3X", "PITO3X"}},
    {{"2016/06/13", "2016/06/13", "2016/06/13"}, {"PITO28", "PITO3X", "PITO3X"}},
    {{"2018/12/17", "2018/11/30", "2018/11/30"}, {"PITO28", "PITO3X", "PITO3X"}},
    {{"2020/01/03", "2019/12/19", "2019/12/19"}, {"PITO28", "PITO3X", "PITO3X"}},
    {{"2020/12/29", "2021/02/08", "2020/12/29"}, {"PITO28", "PITO36LX", "PITO3X"}},
    {{"2021/12/23", "2021/12/23", "2021/12/23"}, {"PITO28", "PITO36LX", "PITO3X"}},
    {{"2022/11/02", "2022/12/15", "2022/10/27"}, {"PITO28", "PITO36LX", "PITO3X"}},
    {{"2023/10/27", "2023/11/20", "2023/10/23"}, {"PITO28", "PITO36LX", "PITO3X"}},
    {{"2024/10/17", "2024/10/17", "2024/10/17"}, {"PITO28", "PITO36LX", "PITO3X"}},
    {{"2025/08/27", "", ""}, {"PITO28", "", ""}},
};
constexpr int kLastEdition = 30;

std::string Money(CAmount a) { return a.FormatEx(true, 2, true, false, true); }

// Texts longer than 511 bytes are cut. The arguments go to a C format, so strings have to be
// passed as c_str().
std::string Printf(const char* format, auto... args) {
  char buffer[512];
  std::snprintf(buffer, sizeof buffer, format, args...);
  return buffer;
}

const char* Whose(int p) { return p ? "małżonka" : "podatnika"; }

constexpr const char* kEstateChildren =
    "Przedsiębiorstwu w spadku nie przysługuje ulga na dzieci (art. 27f ustawy o podatku dochodowym od osób "
    "fizycznych): w załączniku PIT/O nie może być części E.";

}  // namespace

// Walks the items in enum order and adds up the widths of those the edition has, so the order of
// the enum is the order of the form. An amount takes two numbers, the taxpayer's and, one higher,
// the spouse's; texts, the child count and the disability mark take one. The result is 0 for an
// item the edition lacks, and ReadXml and PrintInto skip such items.
int PITOPg::PositionOf(Item item) const {
  const int e = edition;
  // Edition 17 starts two higher because its heading has two more fields, the PESEL numbers that
  // PrintInto puts in 8 and 12.
  int n = e == 17 ? 13 : 11;
  for (int k = 0; k < kItems; ++k) {
    const auto i = static_cast<Item>(k);
    bool has = true;
    int width = 2;
    switch (i) {
      case Religious: case Blood: has = e >= 19; break;
      case Vocational: case Thermo: has = e >= 24; break;
      case Saxon: has = e >= 26; break;
      case Covid: case Tablets: has = e >= 25 && e <= 27; break;
      case InternetFlags: has = e >= 19 && e <= 22; break;
      case NewTech: has = e <= 23; break;
      case Ikze: has = e >= 18; break;
      case Union: case Monuments: case Shares26hc: has = e >= 27; break;
      case OtherIncomeText: case OtherTaxText: case ChildCount: width = 1; break;
      case ChildDisabled: has = e >= 29; width = 1; break;
      default: break;
    }
    if (!has) continue;
    if (i == item) return n;
    n += width;
  }
  return 0;
}

// Empty when the edition is outside the table or its return has no schema there, and WriteXml then
// refuses. For edition 26 and returnKind 3 the row is 26 - 19 = 7 and the column 1, which gives
// the date 2021/12/23 and the folder PITO36LX.
std::string PITOPg::Namespace() const {
  if (edition < 19 || edition > kLastEdition) return {};
  const int k = returnKind == 0 ? 0 : returnKind == 3 ? 1 : 2;
  const OSpace& s = kOSpaces[edition - 19];
  if (!*s.date[k]) return {};
  return std::string(attach::kNamespaceHost) + "/xml/schematy/dziedzinowe/mf/" + s.date[k] + "/eD/" +
         s.folder[k] + "/";
}

std::string PITOPg::SystemCode() const {
  // The separate code for returnKind 3 starts with edition 25, the same edition from which the
  // namespace table gives that return its own folder.
  const char* code = returnKind == 0 ? "PPE/OD" : returnKind == 3 && edition >= 25 ? "PPL/OD" : "PIT/OD";
  return std::string(code) + " (" + std::to_string(edition) + ")";
}

// The index counts from 0: the first two children share the base rate, the third has its own, and
// the fourth and later ones the highest. From edition 20 a fourth child (index 3) with 12 months
// gets 225 * 12 = 2700. Before edition 19 the base rate applies to each child, and without months
// the relief is zero.
CAmount PITOPg::ChildRelief(int index, int months) const {
  if (months <= 0) return CAmount();
  CAmount a = CAmount::FromParts(92, 6700);
  if (edition >= 20) {
    if (index == 2) a = CAmount::FromParts(166, 6700);
    else if (index >= 3) a = CAmount::FromParts(225, 0);
  } else if (edition == 19) {
    if (index == 2) a = CAmount::FromParts(139, 100);
    else if (index >= 3) a = CAmount::FromParts(185, 3400);
  }
  a.MultiplyAmountInPlace(months);
  return a;
}

// The income ceiling plays no part here: the total may exceed it, and Validate reports that.
void PITOPg::RecalcIncome(int p, bool display) {
  CAmount sum;
  for (Item i : kPartB)
    if (Has(i)) sum += At(i, p);
  At(IncomeTotal, p) = sum;
  if (display) Send(AttachNote::IncomeDeductionsChanged, p);
}

// With limit set, the child relief is fitted into what Apprentice and Activation leave of the tax
// ceiling; without it the applied relief stays as it is. The flag notify governs the closing note
// about the total, not the one about the child relief.
void PITOPg::RecalcTax(int p, bool display, bool limit, bool notify) {
  const CAmount sum = At(Apprentice, p) + At(Activation, p);
  if (limit) {
    // The child relief belongs to the scale's returns only, and not to an
    // estate's; a lump-sum or flat-rate return's PIT/O may still carry last
    // year's children.
    const bool scale = (returnKind == 1 || returnKind == 2) && !estate;
    const CAmount full = scale ? childReliefFull[p] : CAmount();
    // Starting from the full relief lets the applied amount grow back when the ceiling rises. With
    // a full relief of 1112, a ceiling of 1000 and other deductions of 300, 700 is applied; if the
    // ceiling then becomes 2000, the room is 1700 and the whole 1112 returns.
    const CAmount candidate = full > At(ChildApplied, p) ? full : At(ChildApplied, p);
    const CAmount available = taxCap[p] - sum;
    const CAmount relief = scale ? attach::Positive(candidate < available ? candidate : available) : CAmount();
    if (relief != At(ChildApplied, p)) {
      At(ChildApplied, p) = relief;
      // TaxTotal still holds the former sum while this note goes out; it is renewed below.
      if (display) Send(AttachNote::ChildReliefChanged, p);
    }
  }
  At(TaxTotal, p) = sum + At(ChildApplied, p) + At(Abolition, p) + At(OtherTax, p);
  if (display && notify) Send(AttachNote::TaxDeductionsChanged, p);
}

void PITOPg::SetIncome(int p, CAmount a, bool display) {
  if (incomeCap[p] == a) return;
  incomeCap[p] = a;
  RecalcIncome(p, display);
}

void PITOPg::SetTax(int p, CAmount a, bool display) {
  // An unchanged ceiling ends here, without recalculation or notes. A changed one refits the child
  // relief, but no TaxDeductionsChanged goes back to the return that set it.
  if (taxCap[p] == a) return;
  taxCap[p] = a;
  RecalcTax(p, display, true, false);
}

// Renews the totals from the stored items alone: the applied child relief is kept and no note is
// sent.
void PITOPg::RecalcAll() {
  for (int p = 0; p < 2; ++p) {
    RecalcIncome(p, false);
    RecalcTax(p, false, false, false);
  }
}

// True when part of the child relief found no room in the tax: a full relief of 1112 with 700
// applied leaves 412 over.
bool PITOPg::TaxReliefsExceedTax() const {
  return At(ChildApplied, 0) + At(ChildApplied, 1) < childReliefFull[0] + childReliefFull[1];
}

// Looks for any trace of children, be it a count, a relief or a row begun, because an estate's
// attachment may hold none of them.
bool PITOPg::CarriesChildren() const {
  if (childCount != 0 || !childReliefFull[0].IsZero() || !childReliefFull[1].IsZero() ||
      !At(ChildApplied, 0).IsZero() || !At(ChildApplied, 1).IsZero())
    return true;
  return std::any_of(children.begin(), children.end(), [](const PitOChildRow& c) { return c.GetFillState() != 0; });
}

int PITOPg::GetPageCount() const {
  const int e = edition;
  // These row counts per page are repeated in PrintInto and have to change together with it.
  const int perGift = e <= 21 ? 2 : e <= 24 ? 5 : e <= 27 ? 7 : 8;
  const int perChild = e <= 21 ? 5 : e <= 26 ? 6 : 8;
  const auto gifts_ = std::count_if(gifts.begin(), gifts.end(), [](const PitOGiftRow& g) { return g.IsFilled(); });
  const auto kids = std::count_if(children.begin(), children.end(),
                                  [](const PitOChildRow& c) { return c.GetFillState() != 0; });
  // Rounds both lists up to whole pages and takes the longer one. In edition 28, 9 gifts need (9 +
  // 7) / 8 = 2 pages and 3 children need 1, so the result is 2. An attachment without rows still
  // has one page.
  const int pages = static_cast<int>(std::max((gifts_ + perGift - 1) / perGift, (kids + perChild - 1) / perChild));
  return std::max(pages, 1);
}

// The count reaches up to the last row in fill state 2 and is not the number of such rows: with
// rows 0 and 2 in that state and row 1 not, it is 3. This lets Validate and ReadXml use it as a
// bound on the row index.
void PITOPg::RecountChildren() {
  int count = 0;
  for (std::size_t i = 0; i < children.size(); ++i)
    if (children[i].GetFillState() == 2) count = static_cast<int>(i) + 1;
  childCount = static_cast<std::uint8_t>(count);
}

void PITOPg::EnterAmount(Item i, int p, CAmount a) {
  At(i, p) = a;
  // Apprentice and Activation come before the child relief and change the room left for it, so it
  // is refitted. Abolition and OtherTax change the total only.
  if (i == Apprentice || i == Activation)
    RecalcTax(p, true, true, true);
  else if (i == Abolition || i == OtherTax)
    RecalcTax(p, true, false, true);
  else
    RecalcIncome(p, true);
}

void PITOPg::SumChildRelief(int p) {
  CAmount sum;
  for (const PitOChildRow& c : children) sum += c.relief[p];
  childReliefFull[p] = sum;
  // The applied relief is set to the new sum before RecalcTax cuts it. RecalcTax starts from the
  // larger of full and applied, so after a drop from 2224 to 1112 the old 2224 would otherwise
  // live on.
  At(ChildApplied, p) = sum;
  RecalcTax(p, true, true, true);
  // Sent in any case, since RecalcTax sends this note only when it had to change the amount just
  // set.
  Send(AttachNote::ChildReliefChanged, p);
}

// The child index counts from 0, and one outside the range is ignored. Rows missing up to the
// index are added empty.
void PITOPg::EnterChildRelief(int child, int p, CAmount a) {
  if (child < 0 || child >= kMaxRows) return;
  if (static_cast<int>(children.size()) <= child) children.resize(static_cast<std::size_t>(child) + 1);
  currentChild_ = child;
  children[static_cast<std::size_t>(child)].relief[p] = a;
  RecountChildren();
  SumChildRelief(p);
}

void PITOPg::EnterChildMonths(int child, int p, int months) {
  if (child < 0 || child >= kMaxRows) return;
  // The row is created before the reference to it is taken. EnterChildRelief then finds it present
  // and does not resize the list while the reference is in use.
  if (static_cast<int>(children.size()) <= child) children.resize(static_cast<std::size_t>(child) + 1);
  months = std::min(months, 12);
  PitOChildRow& row = children[static_cast<std::size_t>(child)];
  row.monthCount[p] = static_cast<std::uint8_t>(months);
  const int other = 1 - p;
  // For returnKind 2 the two persons share 12 months, and the latest entry wins: if the other has
  // 8 and 6 are entered here, the other drops to 6 and gets a new relief for them.
  if (returnKind == 2 && row.monthCount[other] + months > 12) {
    row.monthCount[other] = static_cast<std::uint8_t>(12 - months);
    EnterChildRelief(child, other, ChildRelief(child, row.monthCount[other]));
  }
  EnterChildRelief(child, p, ChildRelief(child, months));
}

CAmount PITOPg::DonationsB(int p) const {
  CAmount s;
  for (Item i : kDonations)
    if (Has(i)) s += At(i, p);
  return s;
}

// Returns 0 when there is nothing to compare: no such item, no amount, no host or a limit the host
// left unchecked. If the host could not establish the limit, the control is returned even when it
// gives no reason to show. An amount equal to the limit passes.
int PITOPg::CheckIkzeLimit(int p) {
  if (!Has(Ikze) || !(CAmount() < At(Ikze, p)) || !host_) return 0;
  const IkzeLimitAnswer answer = host_->IkzeLimitOf(p);
  switch (answer.state) {
    case IkzeLimitAnswer::State::kUnchecked:
      return 0;
    case IkzeLimitAnswer::State::kUnknown:
      if (!answer.why.empty()) MsgBox(answer.why, MB_OK | MB_ICONEXCLAMATION);
      return 6452 + p;
    case IkzeLimitAnswer::State::kKnown:
      break;
  }
  if (!(answer.limit < At(Ikze, p))) return 0;
  return attach::Refuse(
      Printf("Wpłaty na IKZE %s nie mogą być większe niż %s zł - limit na rok %d dla osoby %s",
             Whose(p), Money(answer.limit).c_str(), static_cast<int>(taxYear),
             answer.business ? "prowadzącej pozarolniczą działalność gospodarczą"
                             : "nieprowadzącej pozarolniczej działalności gospodarczej"),
      6452 + p);
}

// Stops at the first failure, tells the user and returns the control to focus; most control ids
// are the taxpayer's, with the spouse's one higher. It is not const: it moves the current gift or
// child to the row at fault and fills in the country names that PrintInto prints.
int PITOPg::Validate() {
  const int e = edition;
  if (estate && CarriesChildren()) return attach::Refuse(kEstateChildren, 6503);
  for (int p = 0; p < Persons(); ++p) {
    // The ceiling is 6% of the income given by the return: 10000 allows 600. Just these four kinds
    // of donation count towards it.
    CAmount limit = donationBaseIncome[p];
    limit.MulDiv(6, 100);
    limit.Round(2);
    CAmount sum = At(PublicTask, p) + At(Religious, p) + At(Blood, p) + At(Vocational, p);
    if (limit < sum)
      return attach::Refuse("Suma darowizn wg art. 26 ust. 1 pkt 9 nie może być większa niż 6% dochodu - tj. " + Money(limit),
                            6416 + p);
  }
  for (int p = 0; p < Persons(); ++p) {
    if (e >= 19 && At(Internet, p) > CAmount::FromParts(760, 0))
      return attach::Refuse("Wydatki na Internet nie mogą być większe niż 760 zł", 6446 + p);
    if (e >= 24 && At(Thermo, p) > CAmount::FromParts(53000, 0))
      return attach::Refuse("Wydatki na termomodernizację nie mogą być większe niż 53000 zł", 6450 + p);
    if (const int c = CheckIkzeLimit(p)) return c;
    // Zero means that no limit is checked, as before edition 27.
    const int unionLimit = e == 27 ? 500 : e >= 28 ? 840 : 0;
    if (unionLimit && At(Union, p) > CAmount::FromParts(unionLimit, 0))
      return attach::Refuse(Printf("Składki na związki zawodowe nie mogą przekraczać %u zł", unionLimit), 6454 + p);
  }
  // One limit for both persons together. The focus goes to the spouse's amount when the taxpayer
  // has none.
  if (e == 27 && At(Monuments, 0) + At(Monuments, 1) > CAmount::FromParts(500000, 0))
    return attach::Refuse("Wydatki w ramach ulgi na zabytki nie mogą być większe niż 500000 zł",
                          At(Monuments, 0).IsZero() ? 6457 : 6456);
  if (e >= 19 && childCount == 1 && !childDisabled &&
      (!At(ChildApplied, 0).IsZero() || !At(ChildApplied, 1).IsZero()) && host_) {
    const ChildReliefAnswer answer = host_->CheckOneChildRelief();
    // The host chooses both the text and the buttons. Any answer but Yes blocks, so a box with a
    // mere OK button makes this a plain refusal.
    if (!answer.allowed && MsgBox(answer.text, answer.boxType) != IDYES) return 6469;
  }
  if (e >= 20)
    for (int i = 0; i < childCount && i < static_cast<int>(children.size()); ++i)
      for (int p = 0; p < 2; ++p) {
        const PitOChildRow& c = children[static_cast<std::size_t>(i)];
        // The rate depends on the child's place in the list, so moving a row can change its
        // maximum. Less than the maximum is accepted.
        const CAmount max = ChildRelief(i, c.monthCount[p]);
        if (c.relief[p] > max) {
          currentChild_ = i;
          return attach::Refuse(Printf("Odliczenie %s na %d. dziecko nie może być większe niż %s zł", Whose(p), i + 1,
                                       Money(max).c_str()),
                                6536 + p);
        }
      }
  for (int p = 0; p < Persons(); ++p) {
    constexpr const char* kExcess = "Suma odliczeń od %s %s wykazanych w PIT/O nie może być większa niż %s zł. Zmniejsz te odliczenia o %s zł.";
    // The amount to take off is the excess: a total of 5300 over an income ceiling of 5000 asks
    // for 300 less.
    if (incomeCap[p] < At(IncomeTotal, p))
      return attach::Refuse(Printf(kExcess, "dochodu", Whose(p), Money(incomeCap[p]).c_str(),
                                   Money(At(IncomeTotal, p) - incomeCap[p]).c_str()),
                            6416 + p);
    if (taxCap[p] < At(TaxTotal, p))
      return attach::Refuse(Printf(kExcess, "podatku", Whose(p), Money(taxCap[p]).c_str(),
                                   Money(At(TaxTotal, p) - taxCap[p]).c_str()),
                            6465 + p);
  }
  for (int p = 0; p < 2; ++p) {
    CAmount rows;
    for (const PitOGiftRow& g : gifts) rows += g.amount[p];
    const CAmount donations = DonationsB(p);
    // Donations in part B without any amounts in the gift rows are refused outright. Any other
    // difference between the two sums is put as a question, with No as the default button.
    if (rows.IsZero() && !donations.IsZero())
      return attach::Refuse("Trzeba podać informacje o darowiznach", 6491 + p);
    if (rows != donations &&
        MsgBox(Printf("Nie zgadzają się sumy darowizn %s z części B. i D. załącznika PIT/O.\nTak ma być?", Whose(p)),
               MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON2) != IDYES)
      return 6491 + p;
  }
  for (std::size_t i = 0; i < gifts.size(); ++i) {
    PitOGiftRow& g = gifts[i];
    if (!g.IsFilled()) continue;
    currentGift_ = static_cast<int>(i);
    if (g.name.empty()) return attach::Refuse("Brak nazwy obdarowanego", 6482);
    if (g.countryCode.empty()) return attach::Refuse("Brak kodu kraju obdarowanego", 6483);
    const std::string name = LookupCodeText("country", g.countryCode, true);
    // An unknown code can be confirmed by the user, but then countryName stays as it was.
    if (name.empty()) {
      if (MsgBox("Nieznany kod kraju obdarowanego: \"" + g.countryCode + "\".\nNa pewno jest poprawny?",
                 MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON2) != IDYES)
        return 6483;
    } else {
      g.countryName = name;
    }
    // WriteXml and PrintInto use the address up to edition 22 and not after it.
    if (e < 23 && g.town.empty()) return attach::Refuse("Brak miejscowości obdarowanego", 6485);
  }
  for (int i = 0; i < childCount && i < static_cast<int>(children.size()); ++i) {
    const PitOChildRow& c = children[static_cast<std::size_t>(i)];
    if (c.relief[0].IsZero() && c.relief[1].IsZero()) {
      currentChild_ = i;
      return attach::Refuse(Printf("W załączniku PIT/O brak kwoty odliczenia na %d. dziecko", i + 1), 6503);
    }
  }
  if (e >= 27) {
    // Without a host the family relief counts as not due, so any child flagged for it is refused.
    // When it is due, at least four must be flagged.
    const bool due = host_ && host_->IsFamilyReliefDue();
    int flagged = 0, first = -1;
    for (std::size_t i = 0; i < children.size(); ++i)
      if (children[i].family[0] || children[i].family[1]) {
        ++flagged;
        if (first < 0) first = static_cast<int>(i);
      }
    if (!due && first >= 0) {
      currentChild_ = first;
      return attach::Refuse(
          Printf("W załączniku PIT/O niepotrzebnie zaznaczono dla %d. dziecka, że uprawnia do ulgi dla rodziny", first + 1),
          6503);
    }
    if (due && flagged < 4)
      return attach::Refuse("W załączniku PIT/O trzeba podać co najmniej 4 dzieci uprawniających do ulgi dla rodziny", 6503);
  }
  // The list the page shows holds the rows and one empty entry after them.
  const std::size_t entries = children.size() + 1;
  for (std::size_t i = 0; i < children.size(); ++i) {
    const PitOChildRow& c = children[i];
    if (c.GetFillState() == 0) continue;
    currentChild_ = static_cast<int>(i);
    // A PESEL stands in for name and birth date, as in WriteXml, which writes one or the other.
    // Without it the first missing item is reported.
    if (c.pesel.empty()) {
      const char* missing = c.firstName.empty() ? "imienia" : c.surname.empty() ? "nazwiska" : c.birth == 0 ? "daty urodzenia" : nullptr;
      if (missing) {
        // With a single row there are 2 entries and the message leaves out the child's number.
        const std::string number = entries > 2 ? Printf(" %d-ego", static_cast<int>(i) + 1) : std::string();
        return attach::Refuse(Printf("W załączniku PIT/O brak %s%s dziecka", missing, number.c_str()), 6503);
      }
    } else if (!IsValidPesel(c.pesel)) {
      return attach::Refuse("W załączniku PIT/O jest błędny PESEL dziecka: " + c.pesel, 6503);
    }
  }
  if (e >= 23)
    for (int i = 0; i < childCount && i < static_cast<int>(children.size()); ++i) {
      const PitOChildRow& c = children[static_cast<std::size_t>(i)];
      // The limit covers both persons together: 7 and 6 months make 13 and are refused. The focus
      // goes to the larger count, and to the spouse's when they are equal.
      if (c.GetFillState() != 0 && c.monthCount[0] + c.monthCount[1] > 12) {
        currentChild_ = i;
        return attach::Refuse("Liczba miesięcy, za które przysługuje odliczenie na dziecko, nie może być większa niż 12",
                              c.monthCount[1] < c.monthCount[0] ? 6510 : 6523);
      }
    }
  // One description serves both persons, so the first amount found settles the question.
  for (int p = 0; p < 2; ++p)
    if (!At(OtherIncome, p).IsZero()) {
      if (otherIncomeText.empty()) return attach::Refuse("Trzeba podać rodzaj innych odliczeń od dochodu", 6460);
      break;
    }
  for (int p = 0; p < 2; ++p)
    if (!At(OtherTax, p).IsZero()) {
      if (otherTaxText.empty()) return attach::Refuse("Trzeba podać rodzaj innych odliczeń od podatku", 6474);
      break;
    }
  return 0;
}

namespace {

std::string XmlDate(PackedDate d) {
  if (!IsValidPackedDate(d)) return {};
  return Printf("%04d-%02d-%02d", PackedYear(d), PackedMonth(d), PackedDay(d));
}

}  // namespace

// Builds the element completely and appends it to the parent last, so a refusal leaves the parent
// unchanged.
bool PITOPg::WriteXml(XmlElemRef& parent) const {
  const int e = edition;
  if (e < 19 || e > kLastEdition) return false;
  if (estate && CarriesChildren()) {
    attach::Refuse(kEstateChildren, 6503);
    return false;
  }
  const std::string variant = std::to_string(e), code = SystemCode(), space = Namespace();
  if (space.empty()) return false;
  const std::string form = "PITO" + variant;
  // Made here and not in a fixed table because the system code depends on the return as well as on
  // the edition. The row holds pointers into the strings above, which must outlive it.
  const attach::Edition row{variant.c_str(), code.c_str(), "1-0E", "", form.c_str()};
  const attach::EditionTable table{"PIT/O", "", "Zalacznik_PIT_O", "PIT/O", "PITO", &row, 1};
  XmlElemRef element = attach::NewAttachment(table, 0, false, &space);
  // ReadXml makes the same exception for edition 21 when it reads the spouse; the two have to
  // agree.
  const bool prefix = e != 21;
  if (!attach::AppendTaxpayers(element, persons_, SpousePresent(), prefix)) return false;
  XmlElemRef pos = XmlElemRef::New("PozycjeSzczegolowe");
  auto pair = [&](Item i) {
    if (!Has(i)) return;
    pos.AddChildAmount(attach::FieldName(PositionOf(i)), At(i, 0), 2, false);
    pos.AddChildAmount(attach::FieldName(PositionOf(i) + 1), At(i, 1), 2, false);
  };
  auto total = [&](Item i) {
    pos.AddChildAmount(attach::FieldName(PositionOf(i)), At(i, 0), 2, true);
    // The spouse's total is forced for returnKind 2 alone, the taxpayer's in every case.
    pos.AddChildAmount(attach::FieldName(PositionOf(i) + 1), At(i, 1), 2, returnKind == 2);
  };
  auto other = [&](Item text, Item amount, const std::string& description) {
    // The description goes out together with its amounts; without an amount neither is written.
    if (At(amount, 0).IsZero() && At(amount, 1).IsZero()) return;
    pos.AddChildText(attach::FieldName(PositionOf(text)), description);
    pair(amount);
  };
  // On paper, position 4 is the page number. Here all rows go into one element, so it is constant.
  if (e < 27 || (e == 27 && returnKind != 3)) pos.AddChildText("P_4", "1");
  bool anyDonation = false;
  for (Item i : kDonations) {
    pair(i);
    if (Has(i) && (!At(i, 0).IsZero() || !At(i, 1).IsZero())) anyDonation = true;
  }
  // Gift rows depend on part B: if all its donations are zero, none is written.
  if (anyDonation)
    for (const PitOGiftRow& g : gifts) {
      if (!g.IsFilled()) continue;
      XmlElemRef d = XmlElemRef::New("P_D");
      d.SetAttribute("typ", "G");
      d.AddChildText("P_D1", g.name);
      d.AddChildText("P_D3", g.countryCode);
      if (e < 23) {
        d.AddChildText("P_D4", g.town);
        d.AddChildText("P_D5", g.street);
        d.AddChildText("P_D6", g.house);
        d.AddChildText("P_D7", g.flat);
        d.AddChildText("P_D8", g.postalCode);
        d.AddChildText("P_D9", g.postOffice);
        d.AddChildAmount("P_D10", g.amount[0], 2, true);
        d.AddChildAmount("P_D11", g.amount[1], 2, false);
      } else {
        d.AddChildAmount("P_D4", g.amount[0], 2, true);
        d.AddChildAmount("P_D5", g.amount[1], 2, false);
      }
      pos.AppendChild(d);
    }
  pair(Rehab);
  pair(Refund);
  if (Has(InternetFlags))
    for (int p = 0; p < 2; ++p)
      for (int k = 0; k < 2; ++k)
        if (internetUsed[p][k])
          pos.AddChildText(attach::FieldName(PositionOf(InternetFlags) + p) + "_" + std::to_string(k + 1), "1");
  for (Item i : {Internet, NewTech, Thermo, Ikze, Union, Monuments}) pair(i);
  if (e < 30 || returnKind != 0) pair(Shares26hc);  // PIT-28's 30th has no 37
  other(OtherIncomeText, OtherIncome, otherIncomeText);
  total(IncomeTotal);
  pair(Apprentice);
  pair(Activation);
  const int countAt = PositionOf(ChildCount);
  // PIT-28's 30th has no count of children nor a child relief.
  const bool childRelief = e < 30 || returnKind != 0;
  if (childCount && childRelief) pos.AddChildText(attach::FieldName(countAt), std::to_string(childCount));
  if (e == 29 && childCount == 1 && childDisabled) pos.AddChildText(attach::FieldName(countAt + 1), "1");
  for (int p = 0; p < 2 && childRelief; ++p) {
    const std::string applied = attach::FieldName(PositionOf(ChildApplied) + p);
    if (e >= 20) {
      // Full and applied relief are written as a pair as soon as either is positive, so that a
      // relief cut to nothing by the tax still shows its full amount. The full one takes the
      // number of the child count with A or B added.
      if (At(ChildApplied, p) > CAmount() || childReliefFull[p] > CAmount()) {
        pos.AddChildAmount(attach::FieldName(countAt) + (p ? "B" : "A"), childReliefFull[p], 2, true);
        pos.AddChildAmount(applied, At(ChildApplied, p), 2, true);
      }
    } else {
      pos.AddChildAmount(applied, At(ChildApplied, p), 2, false);
    }
  }
  // For returnKind 3 the tax items come before the P_E rows and cover the taxpayer alone. The
  // other returns get them after the rows, at the end of this method.
  if (returnKind == 3) {
    pos.AddChildAmount(attach::FieldName(PositionOf(Abolition)), At(Abolition, 0), 2, false);
    if (!At(OtherTax, 0).IsZero()) {
      pos.AddChildText(attach::FieldName(PositionOf(OtherTaxText)), otherTaxText);
      pos.AddChildAmount(attach::FieldName(PositionOf(OtherTax)), At(OtherTax, 0), 2, false);
    }
    pos.AddChildAmount(attach::FieldName(PositionOf(TaxTotal)), At(TaxTotal, 0), 2, true);
  }
  for (const PitOChildRow& c : children) {
    if (c.GetFillState() == 0) continue;
    XmlElemRef x = XmlElemRef::New("P_E");
    x.SetAttribute("typ", "G");
    if (!c.pesel.empty()) {
      x.AddChildText("P_E1", c.pesel);
    } else {
      x.AddChildText("P_E2", c.firstName);
      x.AddChildText("P_E3", c.surname);
      x.AddChildText("P_E4", XmlDate(c.birth));
    }
    for (int p = 0; p < 2; ++p) {
      const std::string monthsName = p ? "P_E6" : "P_E5", reliefName = p ? "P_E8" : "P_E7";
      // Up to edition 22 the months are ticks, either one for the whole year or one for each
      // month, such as P_E5_3 for March. Later editions write a number of months, and only beside
      // a relief that is not zero.
      if (e < 23) {
        bool any = c.wholeYear[p] != 0;
        if (c.wholeYear[p]) {
          x.AddChildText(monthsName, "1");
        } else {
          for (int m = 0; m < 12; ++m)
            if (c.months[p][m]) {
              x.AddChildText(monthsName + "_" + std::to_string(m + 1), "1");
              any = true;
            }
        }
        if (e >= 20 && (any || !c.relief[p].IsZero())) x.AddChildAmount(reliefName, c.relief[p], 2, true);
      } else if (!c.relief[p].IsZero()) {
        x.AddChildText(monthsName, std::to_string(c.monthCount[p]));
        x.AddChildAmount(reliefName, c.relief[p], 2, true);
      }
    }
    if (e >= 27) {
      if (c.family[0]) x.AddChildText("P_E9", "1");
      if (c.family[1]) x.AddChildText("P_E10", "1");
    }
    if (returnKind == 1 || returnKind == 2)
      x.AddChildText("P_E" + std::to_string(e == 19 ? 7 : e <= 26 ? 9 : 11), "1");
    pos.AppendChild(x);
  }
  if (returnKind != 3) {
    pair(Abolition);
    other(OtherTaxText, OtherTax, otherTaxText);
    total(TaxTotal);
  }
  element.AppendChild(pos);
  parent.AppendChild(element);
  return true;
}

// Returns 0 when there is no PIT/O, 1 when it was read and -1 when it was refused. An unsupported
// edition is refused before anything in the model changes; later refusals come after the old rows
// are cleared.
int PITOPg::ReadXml(const XmlElemRef& parent, bool showMessages) {
  const XmlElemRef element = parent.GetChild("Zalacznik_PIT_O");
  if (!element) return 0;
  const std::string variant = element.GetChild("Naglowek").GetDescendantText("WariantFormularza");
  const int e = attach::NumberInName(variant);
  if (e < 19 || e > kLastEdition) {
    if (showMessages) attach::Tell("Ta wersja programu nie obsługuje PIT/O(" + variant + ")");
    return -1;
  }
  // PositionOf works from this member, so it is set before the positions are given to items.
  edition = static_cast<std::uint8_t>(e);
  StoredValues values("PIT/O");
  if (persons_)
    if (const XmlElemRef spouse = element.GetChild("Podmiot2"))
      attach::ReadPerson(spouse, persons_[1], e != 21, values);
  gifts.clear();
  children.clear();
  std::array<std::string, 70> texts;
  for (auto& f : internetUsed) f[0] = f[1] = 0;
  const XmlElemRef pos = element.GetChild("PozycjeSzczegolowe");
  for (XmlElemRef c = pos ? pos.FirstChild() : XmlElemRef(); c; c = c.NextSibling()) {
    const std::string name = c.GetName();
    if (name == "P_D") {
      if (gifts.size() >= kMaxRows) {
        if (showMessages) attach::Tell("W załączniku PIT/O jest zbyt wiele darowizn");
        return -1;
      }
      PitOGiftRow& g = gifts.emplace_back();
      for (XmlElemRef f = c.FirstChild(); f; f = f.NextSibling()) {
        const std::string n = f.GetName(), t = f.GetText();
        // P_D4 and P_D5 are town and street up to edition 22 and the two amounts from 23 on, hence
        // the edition test before the names.
        if (n == "P_D1") g.name = t;
        else if (n == "P_D3") g.countryCode = t;
        else if (e < 23) {
          if (n == "P_D4") g.town = t;
          else if (n == "P_D5") g.street = t;
          else if (n == "P_D6") g.house = t;
          else if (n == "P_D7") g.flat = t;
          else if (n == "P_D8") g.postalCode = t;
          else if (n == "P_D9") g.postOffice = t;
          else if (n == "P_D10") g.amount[0] = values.Amount(n, t);
          else if (n == "P_D11") g.amount[1] = values.Amount(n, t);
        } else if (n == "P_D4") g.amount[0] = values.Amount(n, t);
        else if (n == "P_D5") g.amount[1] = values.Amount(n, t);
      }
    } else if (name == "P_E") {
      if (children.size() >= kMaxRows) {
        if (showMessages) attach::Tell("W załączniku PIT/O jest zbyt wiele dzieci");
        return -1;
      }
      PitOChildRow& k = children.emplace_back();
      for (XmlElemRef f = c.FirstChild(); f; f = f.NextSibling()) {
        const std::string n = f.GetName(), t = f.GetText();
        // The edition tests keep the mark that WriteXml adds last apart from real data: P_E7 is
        // that mark in edition 19 and a relief from 20 on; P_E9 is the mark in 20 to 26 and a
        // family flag from 27 on.
        if (n == "P_E1") k.pesel = t;
        else if (n == "P_E2") k.firstName = t;
        else if (n == "P_E3") k.surname = t;
        else if (n == "P_E4") k.birth = values.Date(n, t);
        else if (e >= 20 && (n == "P_E7" || n == "P_E8")) k.relief[n == "P_E8"] = values.Amount(n, t);
        else if (e >= 27 && (n == "P_E9" || n == "P_E10")) k.family[n == "P_E10"] = t == "1";
        else if (n.compare(0, 4, "P_E5") == 0 || n.compare(0, 4, "P_E6") == 0) {
          const int p = n[3] == '6';
          if (e >= 23 && n.size() == 4) {
            k.monthCount[p] = static_cast<std::uint8_t>(values.Integer(n, t, 0, 255));
          } else if (e < 23 && t == "1") {
            if (n.size() == 4) k.wholeYear[p] = 1;
            else if (n[4] == '_') {
              // For P_E5_10 the text after the underscore gives 10, which sets index 9.
              const int m = attach::NumberInName(n.substr(5));
              if (m >= 1 && m <= 12) k.months[p][static_cast<std::size_t>(m - 1)] = 1;
            }
          }
        }
      }
    } else if (e >= 19 && e <= 22 && (name == "P_23_1" || name == "P_23_2" || name == "P_24_1" || name == "P_24_2")) {
      // The fourth character picks the person and the sixth the box: P_24_1 sets
      // internetUsed[1][0].
      internetUsed[name[3] == '4'][name[5] == '2'] = 1;
    } else if (name.size() <= 4 && name.size() > 2 && name.compare(0, 2, "P_") == 0 &&
               name.find_first_not_of("0123456789", 2) == std::string::npos) {
      // Plain positions are collected first and given to items after the loop. Names with a letter
      // or suffix at the end do not get here, so the full relief stored with A or B is not read
      // but summed from the rows below.
      const int n = attach::NumberInName(name.substr(2));
      if (n >= 1 && n < 70) texts[static_cast<std::size_t>(n)] = c.GetText();
    }
  }
  for (int k = 0; k < kItems; ++k) {
    const auto i = static_cast<Item>(k);
    const int at = PositionOf(i);
    if (!at || i == InternetFlags) continue;
    const std::string& t = texts[static_cast<std::size_t>(at)];
    if (i == OtherIncomeText) otherIncomeText = t;
    else if (i == OtherTaxText) otherTaxText = t;
    else if (i == ChildCount)
      childCount = static_cast<std::uint8_t>(std::min(values.Integer(attach::FieldName(at), t, 0, 255), kMaxRows));
    else if (i == ChildDisabled) childDisabled = t == "1";
    else {
      At(i, 0) = values.Amount(attach::FieldName(at), t);
      At(i, 1) = values.Amount(attach::FieldName(at + 1), texts[static_cast<std::size_t>(at + 1)]);
    }
  }
  if (attach::RefuseUnread(values, showMessages)) return -1;
  // Asked only when messages are allowed; a silent reading goes on with the mismatch.
  if (e < 27 && showMessages && childCount != children.size() &&
      MsgBox("Informacja o dzieciach w części E. załącznika PIT/O nie zgadza się z liczbą dzieci",
             MB_OKCANCEL | MB_ICONWARNING) == IDCANCEL)
    return -1;
  // Takes the smaller number, so a count above the rows present cannot run past the list, and rows
  // beyond the count add nothing to the full relief.
  const std::size_t counted = std::min<std::size_t>(childCount, children.size());
  for (std::size_t i = 0; i < counted; ++i) {
    PitOChildRow& k = children[i];
    for (int p = 0; p < 2 && e < 23; ++p) {
      // Ticks become a number, so the rest of the class can work with monthCount in all editions.
      // A whole-year tick gives 12.
      k.monthCount[p] = k.wholeYear[p] ? 12 : static_cast<std::uint8_t>(std::count(k.months[p].begin(), k.months[p].end(), 1));
      // Edition 19 stores no relief for the single child, so it is worked out from the months and
      // the child's place.
      if (e < 20) k.relief[p] = ChildRelief(static_cast<int>(i), k.monthCount[p]);
    }
  }
  for (int p = 0; p < 2; ++p) {
    childReliefFull[p] = CAmount();
    for (std::size_t i = 0; i < counted; ++i) childReliefFull[p] += children[i].relief[p];
  }
  return 1;
}

namespace {

// Mode 0 fills the form, 1 lists the positions and 2 feeds the forms program, which gets bare
// digits, or the PESEL when there is no NIP.
void PrintId(CMakeSth& out, int mode, int k, const TaxpayerIdFields& p, int e) {
  const std::string field = std::to_string(k);
  if (e == 17) {
    out.SetField(field, FormatNipDashed(p.nip, false));
    return;
  }
  if (mode == 2) {
    out.SetField(field, p.nip.empty() ? p.pesel : DigitsOnly(p.nip));
    return;
  }
  attach::PrintPersonId(out, mode == 1, k, p, "______", "__________________");
}

}  // namespace

// Spreads the rows over as many pages as the longer list needs. Each page repeats the persons, the
// year and its own number. Make is called before each further page, so the last page is still in
// out on return.
bool PITOPg::PrintInto(CMakeSth& out, int mode) const {
  static const TaxpayerIdFields kNobody;
  const TaxpayerIdFields& taxpayer = persons_ ? persons_[0] : kNobody;
  const int e = edition;
  const bool spouse = persons_ && (returnKind == 2 || (e >= 19 && SpousePresent()));
  const int perGift = e <= 21 ? 2 : e <= 24 ? 5 : e <= 27 ? 7 : 8;
  const int perChild = e <= 21 ? 5 : e <= 26 ? 6 : 8;
  std::vector<const PitOGiftRow*> giftList;
  for (const PitOGiftRow& g : gifts)
    if (g.IsFilled()) giftList.push_back(&g);
  std::vector<const PitOChildRow*> childList;
  for (const PitOChildRow& c : children)
    if (c.GetFillState() != 0) childList.push_back(&c);
  auto amount = [&](const std::string& field, CAmount a) { out.SetField(field, FormatAmountVariant(a, mode, 2, false)); };
  auto date = [](PackedDate d) {
    return d ? Printf("%02d-%02d-%04d", PackedDay(d), PackedMonth(d), PackedYear(d)) : std::string();
  };
  std::size_t g = 0, k = 0;
  for (int page = 1; page == 1 || g < giftList.size() || k < childList.size(); ++page) {
    if (page > 1) out.Make();
    out.Clear();
    PrintId(out, mode, 1, taxpayer, e);
    if (spouse) PrintId(out, mode, 2, persons_[1], e);
    out.SetField("3", std::to_string(taxYear));
    out.SetField("4", std::to_string(page));
    // Edition 17 has the taxpayer's PESEL in 8, which moves the spouse's fields one up.
    const int namesAt = 5, spouseAt = e == 17 ? 9 : 8;
    out.SetField(std::to_string(namesAt), taxpayer.lastName);
    out.SetField(std::to_string(namesAt + 1), taxpayer.firstName);
    out.SetField(std::to_string(namesAt + 2), date(taxpayer.birthDate));
    if (e == 17) out.SetField("8", taxpayer.pesel);
    if (spouse) {
      const TaxpayerIdFields& s = persons_[1];
      out.SetField(std::to_string(spouseAt), s.lastName);
      out.SetField(std::to_string(spouseAt + 1), s.firstName);
      out.SetField(std::to_string(spouseAt + 2), date(s.birthDate));
      if (e == 17 && returnKind == 2) out.SetField("12", s.pesel);
    }
    // The amounts of parts B and C belong to the first page; further pages carry rows alone.
    if (page == 1) {
      for (int i = 0; i < kItems; ++i) {
        const auto item = static_cast<Item>(i);
        const int at = PositionOf(item);
        if (!at) continue;
        switch (item) {
          case InternetFlags:
            // A check field takes a leading 0 and then one digit for each box: the first ticked
            // and the second not gives 010.
            for (int p = 0; p < 2; ++p)
              out.SetCheckField(std::to_string(at + p), std::string("0") + (internetUsed[p][0] ? "1" : "0") +
                                                            (internetUsed[p][1] ? "1" : "0"));
            break;
          case OtherIncomeText:
          case OtherTaxText: {
            const Item a = item == OtherIncomeText ? OtherIncome : OtherTax;
            if (!At(a, 0).IsZero() || !At(a, 1).IsZero())
              out.SetField(std::to_string(at), item == OtherIncomeText ? otherIncomeText : otherTaxText);
            break;
          }
          case ChildCount:
            if (childCount) out.SetField(std::to_string(at), std::to_string(childCount));
            break;
          case ChildDisabled:
            out.SetCheckField(std::to_string(at), childCount == 1 && childDisabled ? "01" : "00");
            break;
          default:
            amount(std::to_string(at), At(item, 0));
            amount(std::to_string(at + 1), At(item, 1));
        }
      }
    }
    // The row number in the field name starts again on each page while g runs on: with 8 rows to a
    // page the ninth gift is pD.1 on page 2.
    for (int n = 1; n <= perGift && g < giftList.size(); ++n, ++g) {
      const PitOGiftRow& r = *giftList[g];
      auto f = [&](int field, const std::string& v) { out.SetField(Printf("pD.%d.%02d", n, field), v); };
      f(1, r.name);
      f(2, r.countryName);
      f(3, r.countryCode);
      if (e >= 23) {
        amount(Printf("pD.%d.04", n), r.amount[0]);
        amount(Printf("pD.%d.05", n), r.amount[1]);
      } else {
        f(4, r.town); f(5, r.street); f(6, r.house); f(7, r.flat); f(8, r.postalCode); f(9, r.postOffice);
        amount(Printf("pD.%d.10", n), r.amount[0]);
        amount(Printf("pD.%d.11", n), r.amount[1]);
      }
    }
    for (int n = 1; n <= perChild && k < childList.size(); ++n, ++k) {
      const PitOChildRow& c = *childList[k];
      auto f = [&](int field) { return Printf("pE.%d.%d", n, field); };
      if (!c.pesel.empty()) {
        out.SetField(f(1), c.pesel);
      } else {
        out.SetField(f(2), c.firstName);
        out.SetField(f(3), c.surname);
        out.SetField(f(4), date(c.birth));
      }
      for (int p = 0; p < 2; ++p) {
        if (e >= 23) {
          if (c.monthCount[p]) out.SetField(f(5 + p), std::to_string(c.monthCount[p]));
        } else {
          // A leading 0, twelve months, then the whole year, 14 characters in all. January and
          // March give 01010000000000; a whole year gives 00000000000001, with the single months
          // left blank.
          std::string checks = "0";
          for (int m = 0; m < 12; ++m) checks += !c.wholeYear[p] && c.months[p][m] ? '1' : '0';
          checks += c.wholeYear[p] ? '1' : '0';
          out.SetCheckField(f(5 + p), checks);
        }
        if (e >= 20) amount(f(7 + p), c.relief[p]);
        if (e >= 27) out.SetCheckField(f(9 + p), c.family[p] ? "01" : "00");
      }
    }
  }
  return true;
}

bool PITOPg::PrintByCommand(int command) {
  if (command != edekcmd::kPrintPositions && command != edekcmd::kPrintOnBlankForm &&
      command != edekcmd::kPrintFormsProgram && command != edekcmd::kPrintFilledPdf)
    return false;
  // The checks run while the page is displayed. Validate has already told the user the reason, so
  // the command just ends.
  if (displayed_) {
    const int control = Validate();
    if (control) return false;
  }
  // From edition 27 the host decides, and without a host the attachment counts as superfluous.
  // Before that it is superfluous when all four totals are zero and, from edition 20, no child
  // relief is left over. The user may print it all the same.
  const bool superfluous =
      edition >= 27 ? !(host_ && host_->IsAttachmentNeeded())
                    : At(IncomeTotal, 0).IsZero() && At(IncomeTotal, 1).IsZero() && At(TaxTotal, 0).IsZero() &&
                          At(TaxTotal, 1).IsZero() && (edition < 20 || !TaxReliefsExceedTax());
  if (superfluous && MsgBox("Załącznik PIT/O jest zbędny. Czy mimo to go wydrukować?", MB_YESNO | MB_ICONINFORMATION) != IDYES)
    return false;
  const std::string variant = std::to_string(edition), code = SystemCode(), form = "PITO" + variant;
  const attach::Edition row{variant.c_str(), code.c_str(), "1-0E", "", form.c_str()};
  const attach::EditionTable table{"PIT/O", "", "Zalacznik_PIT_O", "PIT/O", "PITO", &row, 1};
  const int mode = command == edekcmd::kPrintPositions ? 1 : command == edekcmd::kPrintFormsProgram ? 2 : 0;
  const attach::FormsProgramForm zql{"PITO_" + variant, "PIT/O"};
  return attach::Print(
      command, table, 0, ownerId_, taxYear, [this, mode](CMakeSth& out, bool) { return PrintInto(out, mode); }, &zql);
}
