/*
 * Fills, limits, checks, files, reads back and prints PIT/B for form editions 17 to 21. Figures
 * enter through FillFromSources, which turns income sources into the amounts of the own activity
 * and partnership rows, or through ReadXml, which takes them from a stored return. Recalc then
 * settles how the IP-box income meets the loss or income; ApplyRevenueLimit and EnterIpBoxIncome
 * change an input and run it again. WriteXml and PrintInto take the final results from the d1 and
 * d3 fields, so those must be up to date before either runs. The variant index decides which
 * position numbers are used.
 */
#include "ownertax/attachments/pitb17.h"

#include <cmath>

#include "base/amount/amountrange.h"
#include "base/msgbox/msgbox.h"
#include "base/text/identifiers.h"
#include "base/text/lines.h"
#include "base/validators/polishnumbers.h"
#include "docgen/forms/makesth.h"
#include "edeclarations/kit/edekkit.h"
#include "firms/incomesources.h"

namespace {

// The page's variant is an index into these rows: 0 is edition 17, 3 is edition 20. Tests such as
// variant >= 3 rely on this order, so a new row belongs at the end. The last two rows carry the
// same edition number, so that number alone does not identify a row.
constexpr attach::Edition kB17Rows[] = {
    {"17", "PIT/B (17)", "1-0E", "2020/01/14", "PITB17"},
    {"18", "PIT/B (18)", "1-0E", "2021/01/20", "PITB18"},
    {"19", "PIT/B (19)", "1-0E", "2021/12/23", "PITB19"},
    {"20", "PIT/B (20)", "1-0E", "2022/12/05", "PITB20"},
    {"21", "PIT/B (21)", "1-0E", "2023/10/30", "PITB21"},
    {"21", "PIT/B (21)", "2-0E", "2024/10/17", "PITB21"},
};
constexpr attach::EditionTable kB17Table{"PIT/B", "PITB36", "Zalacznik_PIT_B", "PIT/B", "PITB",
                                         kB17Rows, static_cast<int>(std::size(kB17Rows))};

// The flat-rate and estate namespaces (PIT-36S, PIT-36L, PIT-36LS) by variant.
constexpr const char* kB17Other[][3][2] = {
    {{"2020/01/17", "PITB36S"}, {"2020/01/14", "PITB36L"}, {"2020/01/17", "PITB36LS"}},
    {{"2021/02/08", "PITB36X"}, {"2021/02/08", "PITB36X"}, {"2021/02/08", "PITB36X"}},
    {{"2021/12/23", "PITB36X"}, {"2021/12/23", "PITB36X"}, {"2021/12/23", "PITB36X"}},
    {{"2022/12/15", "PITB36X"}, {"2022/12/15", "PITB36X"}, {"2022/12/15", "PITB36X"}},
    {{"2023/11/06", "PITB36X"}, {"2023/11/06", "PITB36X"}, {"2023/11/06", "PITB36X"}},
    {{"2024/10/17", "PITB36X"}, {"2024/10/17", "PITB36X"}, {"2024/10/17", "PITB36X"}},
};

CAmount Smaller(CAmount a, CAmount b) { return a < b ? a : b; }

}  // namespace

const attach::EditionTable& PITB17Pg::Editions() { return kB17Table; }

// answer is both input and output. A 0 may become 1 or -1 here, and passing the same variable for
// the next source keeps one layout for the whole return. It stays 0 while a source's shares agree,
// so a later source can still raise the question.
std::vector<PartnershipPart> SplitPartnership(const IncomeSrcItem& item, const CAmount revenues[12],
                                              const CAmount costs[12], int& answer) {
  std::vector<PartnershipPart> parts;
  if (answer == 0) {
    const ShareRatio* first = nullptr;
    for (int m = 0; m < 12; ++m) {
      const ShareRatio& s = item.shares[static_cast<std::size_t>(m)];
      // Months with a zero share give no reason to ask: 1/2 from January to June and nothing
      // afterwards counts as one share.
      if (s.numerator == 0) continue;
      if (!first) {
        first = &s;
      } else if (!s.Equals(*first)) {
        answer = MsgBox("Czy różne udziały w spółce wykazać jako spółki o różnych udziałach?",
                        MB_YESNO | MB_ICONQUESTION) == IDYES ? 1 : -1;
        break;
      }
    }
  }
  // A 0 left because the shares agree is treated like -1, as one row then describes the source
  // fully.
  if (answer != 1) {
    PartnershipPart part;
    for (int m = 0; m < 12; ++m) {
      const ShareRatio& s = item.shares[static_cast<std::size_t>(m)];
      if (s.numerator == 0) continue;
      part.revenue += revenues[m];
      part.costs += costs[m];
      // Overwritten month by month, so the row ends with the last nonzero share.
      part.share = s;
    }
    // The taxpayer's part needs the monthly figures, because part.share describes only the last
    // months. With 1/2 to June, 1/4 from July and revenue of 600 in each half-year, the part is
    // 300 + 150 = 450, while a quarter of the whole 1200 would give 300.
    part.ownerRevenue = SumZrdStatIncome(revenues, item.shares.data(), 12);
    part.ownerCosts = SumZrdStatIncome(costs, item.shares.data(), 12);
    parts.push_back(part);
    return parts;
  }
  // The loop has no step of its own; m jumps to the end of the run just collected.
  for (int m = 0; m < 12;) {
    PartnershipPart part;
    part.share = item.shares[static_cast<std::size_t>(m)];
    int end = m;
    // The first pass compares a month with a copy of its own share, so end moves by at least one
    // month and the outer loop finishes.
    while (end < 12 && item.shares[static_cast<std::size_t>(end)].Equals(part.share)) {
      part.revenue += revenues[end];
      part.costs += costs[end];
      ++end;
    }
    m = end;
    // A run with a zero share gives no row but still separates its neighbours: 1/2 to March, zero
    // in April and 1/2 from May give two rows of 1/2.
    if (part.share.numerator == 0) continue;
    part.ownerRevenue = ShareOfAmount(part.revenue, part.share);
    part.ownerCosts = ShareOfAmount(part.costs, part.share);
    parts.push_back(part);
  }
  return parts;
}

// The flags form a column number: 0 for neither, 1 for estate, 2 for linear, 3 for both. Column 0
// uses the edition table, the others kB17Other at column - 1, so linear alone in variant 0 gives
// PITB36L. kB17Other must keep one row per edition, in the order of kB17Rows, and variant must be
// below the edition count, which WriteXml tests before calling.
std::string PITB17Pg::Namespace(bool linear, bool estate) const {
  const int column = 2 * linear + estate;
  if (column == 0) return attach::Namespace(kB17Table, variant);
  const auto& s = kB17Other[variant][column - 1];
  return std::string(attach::kNamespaceHost) + "/xml/schematy/dziedzinowe/mf/" + s[0] + "/eD/" + s[1] + "/";
}

// Amounts are added to what the page holds and rows are appended, so the page should start empty.
// A false return can come after some sources were already added, leaving the page with part of the
// figures.
bool PITB17Pg::FillFromSources(const CIncomeSrcList0& sources, int& answer) {
  // No sum past the amount's range is filled in or compared.
  AmountRangeCheck check;
  const auto tell = [&] { return check.Tell(SumsPeriodText(taxYear, 1, 12), attach::kPitBNotFilled); };
  for (std::size_t i = 0; i < sources.size(); ++i) {
    const IncomeSrcItem& item = sources[i];
    CAmount revenues[12], costs[12];
    // Here part is the page's member with the covered days of the year; the loop over
    // SplitPartnership below reuses the name for a partnership's amounts.
    if (!LoadSourceFiguresOf(item, taxYear, part, false, revenues, costs)) return false;
    // Sources without a partial share merge into the single activity carried on alone and make no
    // row. ownActivity is set even if their figures are zero, so the activity is still reported.
    if (!item.HasPartialShare()) {
      const CAmount revenue = SumZrdStatIncome(revenues, item.shares.data(), 12);
      const CAmount cost = SumZrdStatIncome(costs, item.shares.data(), 12);
      check.Whole(revenue, [&] { return SourceSumName(item.name, false); });
      check.Whole(cost, [&] { return SourceSumName(item.name, true); });
      if (tell()) return false;
      ownRevenue += revenue;
      ownCosts += cost;
      ownActivity = true;
      continue;
    }
    for (const PartnershipPart& part : SplitPartnership(item, revenues, costs, answer)) {
      for (const CAmount* a : {&part.revenue, &part.ownerRevenue})
        check.Whole(*a, [&] { return SourceSumName(item.name, false); });
      for (const CAmount* a : {&part.costs, &part.ownerCosts})
        check.Whole(*a, [&] { return SourceSumName(item.name, true); });
      // Tested before the row is stored and added, so an amount past the range does not get into
      // the totals.
      if (tell()) return false;
      PITB17_C_Row row;
      row.name = item.name;
      row.nip = DigitsOnly(item.nip);
      row.share = part.share;
      row.revenue = part.revenue;
      row.costs = part.costs;
      // Both fields start equal. ApplyRevenueLimit later lowers ownerRevenue and goes back to the
      // filled amount as its starting point.
      row.ownerRevenue = row.ownerRevenueFilled = part.ownerRevenue;
      row.ownerCosts = part.ownerCosts;
      totalRevenue += row.ownerRevenue;
      totalCosts += row.ownerCosts;
      rows.push_back(row);
    }
  }
  ownRevenueFilled = ownRevenue;
  // The rows joined the totals inside the loop, but the activity joins once, after its sources are
  // merged. Adding the running ownRevenue inside the loop would count earlier sources again.
  totalRevenue += ownRevenue;
  totalCosts += ownCosts;
  check.Whole(totalRevenue, "Suma przychodów źródeł");
  check.Whole(totalCosts, "Suma kosztów źródeł");
  if (tell()) return false;
  // Only one of the two fields is set, and a tie counts as income of zero. Revenue 100 with costs
  // 130 gives d1Loss 30.
  if (totalRevenue < totalCosts)
    d1Loss = totalCosts - totalRevenue;
  else
    d1Income = totalRevenue - totalCosts;
  Recalc();
  return true;
}

// The IP-box income first reduces the loss, and only what is left over becomes income. With a loss
// of 100, an IP-box income of 30 leaves a loss of 70 and adds nothing; 130 leaves no loss and adds
// 30. Without a loss the whole amount is added to d1Income. Call it after any change to d1Income,
// d1Loss or ipBoxIncome.
void PITB17Pg::Recalc() {
  if (!(d1Loss < ipBoxIncome)) {
    lossAfterReduction = d1Loss - ipBoxIncome;
    incomeToAdd = CAmount();
  } else {
    lossAfterReduction = CAmount();
    incomeToAdd = ipBoxIncome - d1Loss;
  }
  incomeAfterAdding = d1Income + incomeToAdd;
  d3Income = incomeAfterAdding;
  d3Loss = lossAfterReduction;
}

// Takes rest off the revenues, first from the activity and then from the rows in order, each by no
// more than its own income, so no item turns into a loss. With own 100 - 60, one row 50 - 20 and
// rest 60, the activity gives up 40 and the row 20, leaving revenues of 60 and 30. Whatever
// exceeds the combined income is dropped.
void PITB17Pg::ApplyRevenueLimit(CAmount rest) {
  const CAmount ownPart = Smaller(rest, attach::Positive(ownRevenueFilled - ownCosts));
  // Computed from the filled amount, not the current one, so a second call replaces the first
  // reduction instead of adding to it.
  ownRevenue = ownRevenueFilled - ownPart;
  totalRevenue = ownRevenue;
  rest -= ownPart;
  for (PITB17_C_Row& r : rows) {
    const CAmount part = Smaller(rest, attach::Positive(r.ownerRevenueFilled - r.ownerCosts));
    r.ownerRevenue = r.ownerRevenueFilled - part;
    totalRevenue += r.ownerRevenue;
    rest -= part;
  }
  // Costs are untouched by the reduction, so totalCosts must already hold their sum. Both fields
  // are assigned, which clears a result left from an earlier call.
  d1Income = attach::Positive(totalRevenue - totalCosts);
  d1Loss = attach::Positive(totalCosts - totalRevenue);
  Recalc();
}

// Uses the filled revenues, so the result does not change after ApplyRevenueLimit and shows how
// much that method can take off. Losses count as zero and do not offset other items: an income of
// 40 beside a loss of 20 gives 40.
CAmount PITB17Pg::GetTotalIncome() const {
  CAmount sum = attach::Positive(ownRevenueFilled - ownCosts);
  for (const PITB17_C_Row& r : rows) sum += attach::Positive(r.ownerRevenueFilled - r.ownerCosts);
  return sum;
}

// The totals are not consulted: an IP-box income or a line of information is enough to need the
// attachment without any activity.
bool PITB17Pg::HasData() const {
  if (ownActivity || !rows.empty() || !ipBoxIncome.IsZero()) return true;
  for (const auto& line : info)
    if (line[0]) return true;
  return false;
}

// A sheet holds two partnerships, so three rows need (3 + 1) / 2 = 2 sheets. Without rows one
// sheet is still needed if there is other data.
int PITB17Pg::GetPageCount() const {
  if (rows.empty()) return HasData() ? 1 : 0;
  return static_cast<int>((rows.size() + 1) / 2);
}

void PITB17Pg::EnterIpBoxIncome(CAmount a) {
  ipBoxIncome = a;
  // Recalculated before the notice, so the host finds the new results when it reads the page.
  Recalc();
  if (host_ && displayed_) host_->Notify(AttachNote::EnteredAmountChanged, this, -1);
}

std::string PITB17Pg::InfoText() const { return JoinFixedLines(&info[0][0], kInfoLines, kInfoLineSize, 1); }

// Returns 0 when nothing is refused. The partnership's NIP may be empty and is tested only when
// given, while the name is required.
int PITB17Pg::Validate() {
  for (std::size_t i = 0; i < rows.size(); ++i) {
    const PITB17_C_Row& r = rows[i];
    const char* fault = r.name.empty() ? "Brak nazwy spółki"
                        : !r.nip.empty() && !IsValidNip(r.nip, false) ? "Niepoprawny NIP spółki"
                                                                       : nullptr;
    if (fault) {
      // Kept for SelectedRow, which lets the caller show the partnership that was refused.
      selected_ = static_cast<int>(i);
      return attach::Refuse(fault, 6762);
    }
  }
  // These amounts are compared from edition 20 on. Each is a part of its total, so equality is
  // accepted.
  if (variant >= 3) {
    if (totalRevenue < suspensionRevenue)
      return attach::Refuse("Przychody w okresie zawieszenia nie mogą być większe niż łączny przychód", 2557);
    if (totalCosts < suspensionCosts)
      return attach::Refuse("Koszty w okresie zawieszenia nie mogą być większe niż łączne koszty", 2558);
    if (totalCosts < unreductedContributions)
      return attach::Refuse("Nieodliczone składki społeczne nie mogą być większe niż łączne koszty", 6798);
  }
  return 0;
}

// The element is attached to parent at the very end, so a false return leaves parent unchanged.
bool PITB17Pg::WriteXml(XmlElemRef& parent, bool linear, bool estate) const {
  if (variant >= kB17Table.count) return false;
  const std::string space = Namespace(linear, estate);
  XmlElemRef element = attach::NewAttachment(kB17Table, variant, false, &space);
  // Only the attachment of the scale return names the taxpayer. The PESEL is cleared in a copy,
  // leaving the shared person data intact, and an empty NIP stops the writing.
  if (!linear && !estate) {
    static const TaxpayerIdFields kNobody;
    TaxpayerIdFields byNip = person_ ? *person_ : kNobody;
    byNip.pesel.clear();  // identified by NIP
    const std::string error = byNip.nip.empty() ? "Podatnik ma niepoprawny NIP"
                                                : attach::AppendPerson(element, "Podmiot1", "", byNip, true);
    if (!error.empty()) {
      attach::Tell(error);
      return false;
    }
  }
  XmlElemRef pos = XmlElemRef::New("PozycjeSzczegolowe");
  auto amount = [&](int n, CAmount a, bool forced) { pos.AddChildAmount(attach::FieldName(n), a, 2, forced); };
  if (variant == 0) pos.AddChildText("P_3", "1");
  if (ownActivity) {
    amount(7, ownRevenue, true);
    amount(8, ownCosts, true);
    if (ownRevenue < ownCosts) amount(10, ownCosts - ownRevenue, true);
    else amount(9, ownRevenue - ownCosts, true);
  }
  for (const PITB17_C_Row& r : rows) {
    XmlElemRef c = XmlElemRef::New("P_C");
    c.SetAttribute("typ", "G");
    c.AddChildText("P_C11", r.name);
    c.AddChildText("P_C12", r.share.FormatPercent(0));
    c.AddChildText("P_C13", r.nip);
    c.AddChildAmount("P_C14", r.revenue, 2, true);
    c.AddChildAmount("P_C15", r.ownerRevenue, 2, true);
    c.AddChildAmount("P_C16", r.costs, 2, true);
    c.AddChildAmount("P_C17", r.ownerCosts, 2, true);
    // One comparison picks both pairs. With revenue 100, costs 130 and a share of 1/2, P_C20 is 30
    // and P_C21 is 15; otherwise P_C18 and P_C19 are written.
    if (r.revenue < r.costs) {
      c.AddChildAmount("P_C20", r.costs - r.revenue, 2, true);
      c.AddChildAmount("P_C21", r.ownerCosts - r.ownerRevenue, 2, true);
    } else {
      c.AddChildAmount("P_C18", r.revenue - r.costs, 2, true);
      c.AddChildAmount("P_C19", r.ownerRevenue - r.ownerCosts, 2, true);
    }
    pos.AppendChild(c);
  }
  const bool totals = !totalRevenue.IsZero() || !totalCosts.IsZero();
  if (totals) {
    amount(22, totalRevenue, true);
    amount(23, totalCosts, true);
    if (totalRevenue < totalCosts) amount(25, d1Loss, true);
    else amount(24, d1Income, true);
  }
  amount(26, ipBoxIncome, true);
  // Only one of P_27 and P_28 is written, matching Recalc, which leaves at least one of them zero.
  if (lossAfterReduction.IsZero()) amount(28, incomeToAdd, true);
  else amount(27, lossAfterReduction, true);
  amount(29, incomeAfterAdding, false);
  // The order is not numeric: P_34 follows P_30, and P_35 and P_36 follow P_31, so each suspension
  // amount stands after its total.
  if (totals) {
    amount(30, totalRevenue, true);
    if (variant >= 3) amount(34, suspensionRevenue, false);
    amount(31, totalCosts, true);
    if (variant >= 3) {
      amount(35, suspensionCosts, false);
      amount(36, unreductedContributions, false);
    }
    if (d3Loss > CAmount()) amount(33, d3Loss, true);
    else amount(32, d3Income, true);
  }
  // In variants 1 and 2 P_34 holds the contributions, while from variant 3 that number is the
  // suspension revenue. ReadXml and PrintInto make the same distinction and must change together
  // with this.
  if (variant == 1 || variant == 2) amount(34, unreductedContributions, false);
  const std::string text = InfoText();
  if (!text.empty()) pos.AddChildText(attach::FieldName(variant == 0 ? 34 : variant <= 2 ? 35 : 37), text);
  element.AppendChild(pos);
  parent.AppendChild(element);
  return true;
}

// Returns 0 if there is no PIT/B, 1 if one was found and -1 on refusal, when some fields may
// already be overwritten. Rows are appended to those on the page.
int PITB17Pg::ReadXml(const XmlElemRef& root, bool showMessages, const std::string& nip, int year, int& answer,
                      bool skipShareTest) {
  taxYear = static_cast<std::uint16_t>(year);
  int result = 0;
  for (XmlElemRef e = root.FirstChild(); e; e = e.NextSibling()) {
    if (e.GetName() != kB17Table.element) continue;
    result = 1;
    const int index = attach::MatchEdition(kB17Table, e, showMessages);
    if (index < 0) return -1;
    variant = static_cast<std::uint8_t>(index);
    // An attachment whose Podmiot1 begins with another NIP is skipped. One without Podmiot1, as
    // WriteXml makes for flat-rate and estate returns, is accepted.
    if (const XmlElemRef subject = e.GetChild("Podmiot1")) {
      const XmlElemRef first = subject.FirstChild();
      if (!first || first.GetText() != nip) continue;
    }
    // Texts are collected by position number first, because what a number means depends on the
    // variant.
    std::vector<std::string> t(60);
    StoredValues values(kB17Table.title);
    const XmlElemRef pos = e.GetChild("PozycjeSzczegolowe");
    for (XmlElemRef c = pos ? pos.FirstChild() : XmlElemRef(); c; c = c.NextSibling()) {
      const std::string name = c.GetName();
      if (name == "P_C") {
        std::vector<std::string> own(30);
        for (XmlElemRef f = c.FirstChild(); f; f = f.NextSibling()) {
          const std::string n = f.GetName();
          // Accepts only P_C followed by digits; the length and range tests below keep the index
          // inside own.
          if (n.size() < 4 || n.compare(0, 3, "P_C") != 0 || n.find_first_not_of("0123456789", 3) != std::string::npos)
            continue;
          const int k = attach::NumberInName(n.substr(3));
          if (n.size() <= 5 && k >= 0 && k < 30) own[static_cast<std::size_t>(k)] = f.GetText();
        }
        auto ownAmount = [&](int k) {
          return values.Amount("P_C" + std::to_string(k), own[static_cast<std::size_t>(k)]);
        };
        PITB17_C_Row r;
        r.name = own[11];
        r.share = attach::ReadShare(values, "P_C12", own[12]);
        r.nip = own[13];
        r.revenue = ownAmount(14);
        r.ownerRevenue = r.ownerRevenueFilled = ownAmount(15);
        r.costs = ownAmount(16);
        r.ownerCosts = ownAmount(17);
        // Recovers the layout chosen when the return was made. Revenue 1000 with an owner's part
        // of 375 and a share of 1/4 gives 0.375 against 0.25, so months of different shares were
        // merged and answer becomes -1. Otherwise a repeated name and NIP means rows per run of
        // shares, so it becomes 1. The first finding stands for later rows.
        if (answer == 0) {
          if (!skipShareTest && r.revenue > CAmount() &&
              std::fabs(r.ownerRevenue.Ratio(r.revenue) - r.share.ToDouble()) >= 0.01)
            answer = -1;
          if (answer == 0)
            for (const PITB17_C_Row& o : rows)
              if (o.name == r.name && o.nip == r.nip) answer = 1;
        }
        rows.push_back(r);
      } else if (name.size() > 2 && name.size() <= 4 && name.compare(0, 2, "P_") == 0 &&
                 name.find_first_not_of("0123456789", 2) == std::string::npos) {
        const int n = attach::NumberInName(name.substr(2));
        if (n >= 0 && n < 60) t[static_cast<std::size_t>(n)] = c.GetText();
      }
    }
    auto a = [&](int n) {
      return values.Amount(attach::FieldName(n), t[static_cast<std::size_t>(n)]);
    };
    // WriteXml adds P_7 only for an own activity, so the presence of its text, not its value,
    // restores the flag.
    ownActivity = !t[7].empty();
    ownRevenue = ownRevenueFilled = a(7);
    ownCosts = a(8);
    totalRevenue = a(22);
    totalCosts = a(23);
    d1Income = a(24);
    d1Loss = a(25);
    ipBoxIncome = a(26);
    lossAfterReduction = a(27);
    incomeToAdd = a(28);
    incomeAfterAdding = a(29);
    // The later pair of totals takes precedence over P_22 and P_23 when either is present.
    if (!t[30].empty() || !t[31].empty()) {
      totalRevenue = a(30);
      totalCosts = a(31);
    }
    d3Income = a(32);
    d3Loss = a(33);
    int next = variant == 0 ? 34 : 35;
    if (variant >= 3) {
      suspensionRevenue = a(34);
      suspensionCosts = a(35);
      unreductedContributions = a(36);
      next = 37;
    } else if (variant >= 1) {
      unreductedContributions = a(34);
    }
    // next must agree with the number WriteXml gives the text: 34 in variant 0, 35 in variants 1
    // and 2, 37 from variant 3.
    SplitTextIntoLines(t[static_cast<std::size_t>(next)], &info[0][0], kInfoLines, kInfoLineSize);
    if (attach::RefuseUnread(values, showMessages)) return -1;
  }
  return result;
}

// Makes each finished sheet when the next one begins and leaves the last one set but not made, for
// the caller to finish.
bool PITB17Pg::PrintInto(CMakeSth& out, int mode) const {
  static const TaxpayerIdFields kNobody;
  const TaxpayerIdFields& p = person_ ? *person_ : kNobody;
  auto money = [&](const std::string& field, CAmount a, bool zero) {
    out.SetField(field, zero ? FormatAmountVariant(a, mode, 2, true) : FormatAmountVariant(a, mode, 2, false));
  };
  const int sheets = std::max(1, static_cast<int>((rows.size() + 1) / 2));
  if (!HasData()) return false;
  for (int sheet = 0; sheet < sheets; ++sheet) {
    if (sheet) out.Make();
    out.Clear();
    out.SetField("1", DigitsOnly(p.nip));
    out.SetField("2", std::to_string(taxYear));
    // Variant 0 expects the number of sheets here, later variants the number of this sheet.
    out.SetField("3", std::to_string(variant == 0 ? GetPageCount() : sheet + 1));
    attach::PrintPersonNames(out, 4, p);
    if (sheet == 0 && ownActivity) {
      money("7", ownRevenue, true);
      money("8", ownCosts, true);
      if (ownRevenue < ownCosts) money("10", ownCosts - ownRevenue, true);
      else money("9", ownRevenue - ownCosts, true);
    }
    for (int k = 0; k < 2; ++k) {
      // Sheet 0 takes rows 0 and 1, sheet 1 rows 2 and 3; an odd count leaves the second block of
      // the last sheet blank.
      const std::size_t i = static_cast<std::size_t>(sheet * 2 + k);
      if (i >= rows.size()) break;
      const PITB17_C_Row& r = rows[i];
      const std::string c = k ? "C2_" : "C1_";
      out.SetField(c + "11", r.name);
      out.SetField(c + "12", r.share.FormatPercentComma());
      out.SetField(c + "13", r.nip);
      money(c + "14", r.revenue, false);
      money(c + "15", r.ownerRevenue, false);
      money(c + "16", r.costs, false);
      money(c + "17", r.ownerCosts, false);
      if (r.revenue < r.costs) {
        money(c + "20", r.costs - r.revenue, false);
        money(c + "21", r.ownerCosts - r.ownerRevenue, false);
      } else {
        money(c + "18", r.revenue - r.costs, false);
        money(c + "19", r.ownerRevenue - r.ownerCosts, false);
      }
    }
    // The sums cover all sheets, so they appear once, on the last. With a single sheet that is
    // also the one showing the own activity.
    if (sheet == sheets - 1) {
      money("22", totalRevenue, true);
      money("23", totalCosts, true);
      if (totalRevenue < totalCosts) money("25", d1Loss, true);
      else money("24", d1Income, true);
      money("26", ipBoxIncome, false);
      money("27", lossAfterReduction, true);
      money("28", incomeToAdd, true);
      money("29", incomeAfterAdding, true);
      money("30", totalRevenue, true);
      money("31", totalCosts, true);
      if (d3Loss > CAmount()) money("33", d3Loss, true);
      else money("32", d3Income, true);
      if (variant >= 3) {
        money("34", suspensionRevenue, false);
        money("35", suspensionCosts, false);
      }
      if (variant >= 1) money(variant <= 2 ? "34" : "36", unreductedContributions, false);
      for (int l = 0; l < kInfoLines; ++l) out.SetField("info." + std::to_string(l + 1), info[l]);
    }
  }
  return true;
}

bool PITB17Pg::PrintByCommand(int command) {
  if (variant >= kB17Table.count || GetPageCount() == 0) return false;
  // Validation runs only for a displayed page, where a refusal can be answered by correcting the
  // entry.
  if (displayed_ && Validate() != 0) return false;
  const int mode = command == edekcmd::kPrintPositions ? 1 : 0;
  return attach::Print(command, kB17Table, variant, ownerId_, taxYear,
                       [this, mode](CMakeSth& out, bool) { return PrintInto(out, mode); });
}
