#include "ownertax/attachments/pit28b.h"

#include <cmath>
#include <iterator>

#include "base/msgbox/msgbox.h"
#include "base/text/identifiers.h"
#include "base/text/lines.h"
#include "base/validators/polishnumbers.h"
#include "docgen/forms/makesth.h"
#include "edeclarations/kit/edekkit.h"

namespace {

// Variants 10 and 11 have no XML form: their rows only print.
constexpr attach::Edition k28BRows[] = {
    {"10", "", "", "", "PIT28B10"},
    {"11", "", "", "", "PIT28B11"},
    {"12", "PIT28B (12)", "1-0E", "2013/11/26", "PIT28B12"},
    {"13", "PIT28B (13)", "1-0E", "2014/11/28", "PIT28B13"},
    {"14", "PIT28B (14)", "1-0E", "2016/06/13", "PIT28B14"},
    {"15", "PIT28B (15)", "1-0E", "2018/12/17", "PIT28B15"},
    {"16", "PIT28B (16)", "1-0E", "2020/01/03", "PIT28B16"},
    {"17", "PIT28B (17)", "1-0E", "2020/12/29", "PIT28B17"},
    {"18", "PIT28B (18)", "1-0E", "2021/12/23", "PIT28B18"},
    {"19", "PIT28B (19)", "1-0E", "2022/11/02", "PIT28B19"},
    {"20", "PIT28B (20)", "1-0E", "2023/10/27", "PIT28B20"},
};
constexpr attach::EditionTable k28BTable{"PIT-28/B", "PIT28B", "Zalacznik_PIT-28_B", "PIT-28/B", "PIT28B",
                                       k28BRows, static_cast<int>(std::size(k28BRows))};

struct RateColumn {
  int slot;
  const char* caption;
};
constexpr RateColumn k28BOld[] = {{4, "3%"}, {3, "5,5%"}, {2, "8,5%"}, {5, "10%"}, {1, "17%"}, {0, "20%"}};
constexpr RateColumn k28B18[] = {{4, "3%"}, {3, "5,5%"}, {2, "8,5%"}, {5, "10%"}, {6, "12,5%"}, {1, "15%"}, {0, "17%"}};
constexpr RateColumn k28B19[] = {{4, "3%"},  {3, "5,5%"},  {2, "8,5%"}, {5, "10%"}, {8, "12%"},
                          {6, "12,5%"}, {7, "14%"}, {1, "15%"},  {0, "17%"}};

const RateColumn* RateColumns(int variant) { return variant <= 17 ? k28BOld : variant == 18 ? k28B18 : k28B19; }

// Whole numbers of the named positions of a P_C group ("P_C<n>").
std::vector<std::string> GroupPositionTexts(const XmlElemRef& group, int size) {
  std::vector<std::string> t(static_cast<std::size_t>(size));
  for (XmlElemRef f = group.FirstChild(); f; f = f.NextSibling()) {
    const std::string n = f.GetName();
    if (n.size() < 4 || n.size() > 6 || n.compare(0, 3, "P_C") != 0 ||
        n.find_first_not_of("0123456789", 3) != std::string::npos)
      continue;
    const int k = attach::NumberInName(n.substr(3));
    if (k >= 0 && k < size) t[static_cast<std::size_t>(k)] = f.GetText();
  }
  return t;
}

bool SamePartnership(const PartnershipRow& a, const PartnershipRow& b) {
  return a.name == b.name && a.activityKind == b.activityKind && a.nip == b.nip && a.regon == b.regon &&
         a.activityPlace == b.activityPlace;
}

}  // namespace

void PartnershipRow::BuildPartnershipRow(const std::string& sourceName, const ShareRatio monthShares[12],
                                         const CAmount monthRevenue[12][kLumpSumPositions], std::uint8_t rental,
                                         const std::string& kind, const std::string& sourceNip,
                                         const std::string& sourceRegon, const std::string& place) {
  *this = PartnershipRow();
  name = sourceName;
  activityKind = kind;
  nip = sourceNip;
  regon = sourceRegon;
  activityPlace = place;
  isRental = rental;
  for (int m = 0; m < 12;) {
    const ShareRatio groupShare = monthShares[m];
    Slots sums{};
    CAmount sum2;
    int end = m;
    for (; end < 12 && monthShares[end].SameValue(groupShare); ++end) {
      for (int s = 0; s < 9; ++s) sums[static_cast<std::size_t>(s)] += monthRevenue[end][s];
      sum2 += monthRevenue[end][kLumpSumPosition2];
    }
    m = end;
    if (groupShare.numerator == 0) continue;
    taxpayerRevenue2 += ShareOfAmount(sum2, groupShare);
    CAmount groupTotal;
    for (std::size_t s = 0; s < 9; ++s) {
      partnershipRevenue[s] += sums[s];
      groupTotal += sums[s];
      taxpayerRevenue[s] += ShareOfAmount(sums[s], groupShare);
    }
    partnershipRevenueTotal += groupTotal;
    taxpayerRevenueTotal += ShareOfAmount(groupTotal, groupShare);
    share = groupShare;
  }
  taxpayerRevenueBeforeExemption = taxpayerRevenue;
  taxpayerRevenueBeforeExemptionTotal = taxpayerRevenueTotal;
}

std::string PartnershipRow::ShareText(int variant) const { return share.FormatPercent(variant >= 16 ? 2 : 6); }

const attach::EditionTable& PIT28BPg::Editions() { return k28BTable; }

int PIT28BPg::ColumnCount() const { return variantIndex <= 17 ? 6 : variantIndex == 18 ? 7 : 9; }
int PIT28BPg::ColumnSlot(int column) const { return RateColumns(variantIndex)[column].slot; }
const char* PIT28BPg::ColumnCaption(int column) const { return RateColumns(variantIndex)[column].caption; }

int PIT28BPg::TotalsPosition() const {
  switch (variantIndex) {
    case 10: return 92;
    case 11: return 91;
    case 16:
    case 17: return 36;
    case 18: return 40;
    case 19:
    case 20: return 48;
    default: return 65;
  }
}

// The number of a row block's last taxpayer rate (block from n).
int PIT28BPg::BlockEnd(int n) const { return n + 3 + ColumnCount() + RowStep() + 1 + ColumnCount(); }

PartnershipRow::Slots PIT28BPg::Totals() const {
  PartnershipRow::Slots sums{};
  for (const PartnershipRow& r : rows)
    for (std::size_t s = 0; s < 9; ++s) sums[s] += r.taxpayerRevenue[s];
  return sums;
}

std::string PIT28BPg::SuspensionText(int kind) const {
  return JoinFixedLines(&suspensionInfo[0][0], kInfoLines, kInfoLineSize, kind);
}

void PIT28BPg::SetSuspensionText(const std::string& text) {
  SplitTextIntoLines(text, &suspensionInfo[0][0], kInfoLines, kInfoLineSize);
}

int PIT28BPg::Validate() {
  for (std::size_t i = 0; i < rows.size(); ++i) {
    const PartnershipRow& r = rows[i];
    const char* fault = r.name.empty()             ? "Brak nazwy spółki"
                        : r.nip.empty()            ? "Brak NIP spółki"
                        : !IsValidNip(r.nip, false) ? "Niepoprawny NIP spółki"
                                                    : nullptr;
    if (fault) {
      selected_ = static_cast<int>(i);
      return attach::Refuse(fault, 6693);
    }
  }
  return 0;
}

void PIT28BPg::WriteRow(XmlElemRef& into, const PartnershipRow& r, int n, const char* prefix) const {
  auto name = [&](int k) { return prefix + std::to_string(k); };
  into.AddChildText(name(n), r.name);
  into.AddChildText(name(n + 1), DigitsOnly(r.nip));
  into.AddChildText(name(n + 2), r.ShareText(variantIndex));
  into.AddChildAmount(name(n + 3), r.partnershipRevenueTotal, 2, true);
  const int columns = ColumnCount();
  for (int c = 0; c < columns; ++c)
    into.AddChildAmount(name(n + 4 + c), r.partnershipRevenue[static_cast<std::size_t>(ColumnSlot(c))], 2, false);
  const int own = n + 3 + columns + RowStep() + 1;
  into.AddChildAmount(name(own), r.taxpayerRevenueTotal, 2, true);
  for (int c = 0; c < columns; ++c)
    into.AddChildAmount(name(own + 1 + c), r.taxpayerRevenue[static_cast<std::size_t>(ColumnSlot(c))], 2, false);
}

bool PIT28BPg::WriteXml(XmlElemRef& parent) const {
  if (rows.empty()) return true;
  if (variantIndex < 12 || variantIndex > kLastVariant) {
    attach::Tell(std::string("Ta wersja programu nie obsługuje PIT-28/B(") + std::to_string(variantIndex) + ")");
    return false;
  }
  const bool grouped = variantIndex >= 16;
  const std::size_t perElement = grouped ? rows.size() : 2;
  std::vector<XmlElemRef> elements;
  for (std::size_t first = 0; first < rows.size(); first += perElement) {
    XmlElemRef element = attach::NewAttachment(k28BTable, EditionIndex(), false);
    XmlElemRef pos = XmlElemRef::New("PozycjeSzczegolowe");
    pos.AddChildText(attach::FieldName(FirstPosition() - 1),
                     grouped ? std::string("1") : std::to_string((rows.size() + 1) / 2));
    PartnershipRow::Slots sums{};
    int n = FirstPosition();
    for (std::size_t i = first; i < rows.size() && i < first + perElement; ++i) {
      const PartnershipRow& r = rows[i];
      if (grouped) {
        XmlElemRef group = XmlElemRef::New("P_C");
        group.SetAttribute("typ", "G");
        WriteRow(group, r, FirstPosition(), "P_C");
        pos.AppendChild(group);
      } else {
        WriteRow(pos, r, n, "P_");
        n = BlockEnd(n) + RowStep() + 1;
      }
      for (std::size_t s = 0; s < 9; ++s) sums[s] += r.taxpayerRevenue[s];
    }
    for (int c = 0; c < ColumnCount(); ++c)
      pos.AddChildAmount(attach::FieldName(TotalsPosition() + c), sums[static_cast<std::size_t>(ColumnSlot(c))], 2,
                         false);
    if (grouped) pos.AddChildText(attach::FieldName(SuspensionPosition()), SuspensionText(0));
    element.AppendChild(pos);
    elements.push_back(element);
  }
  for (const XmlElemRef& e : elements) parent.AppendChild(e);
  return true;
}

PartnershipRow PIT28BPg::ReadRow(const std::vector<std::string>& t, int n, const char* prefix,
                                 StoredValues& values) const {
  auto at = [&](int k) -> const std::string& { return t[static_cast<std::size_t>(k)]; };
  auto name = [prefix](int k) { return prefix + std::to_string(k); };
  auto amount = [&](int k) { return values.Amount(name(k), at(k)); };
  PartnershipRow r;
  r.name = at(n);
  r.nip = at(n + 1);
  r.share = attach::ReadShare(values, name(n + 2), at(n + 2));
  r.partnershipRevenueTotal = amount(n + 3);
  const int columns = ColumnCount();
  for (int c = 0; c < columns; ++c)
    r.partnershipRevenue[static_cast<std::size_t>(ColumnSlot(c))] = amount(n + 4 + c);
  const int own = n + 3 + columns + RowStep() + 1;
  r.taxpayerRevenueTotal = amount(own);
  for (int c = 0; c < columns; ++c)
    r.taxpayerRevenue[static_cast<std::size_t>(ColumnSlot(c))] = amount(own + 1 + c);
  // The recalculation derives the filed parts from these: a read return keeps its amounts.
  r.taxpayerRevenueBeforeExemption = r.taxpayerRevenue;
  r.taxpayerRevenueBeforeExemptionTotal = r.taxpayerRevenueTotal;
  return r;
}

int PIT28BPg::ReadXml(const XmlElemRef& parent, bool showMessages, int year, int* splitShareRows,
                      bool skipShareTest) {
  int result = 0;
  for (XmlElemRef e = parent.FirstChild(); e; e = e.NextSibling()) {
    if (e.GetName() != k28BTable.element) continue;
    const std::string text = e.GetChild("Naglowek").GetDescendantText("WariantFormularza");
    const int variant = attach::NumberInName(text);
    if (variant < 12 || variant > kLastVariant || text != std::to_string(variant)) {
      if (showMessages) attach::Tell("Ta wersja programu nie obsługuje PIT-28/B(" + text + ")");
      return -1;
    }
    variantIndex = static_cast<std::uint8_t>(variant);
    std::vector<PartnershipRow> read;
    StoredValues values(k28BTable.title);
    if (HasSuspension()) {
      const auto t = attach::ReadPositionTexts(e, SuspensionPosition() + 1);
      SetSuspensionText(t[static_cast<std::size_t>(SuspensionPosition())]);
      const XmlElemRef pos = e.GetChild("PozycjeSzczegolowe");
      for (XmlElemRef g = pos ? pos.FirstChild() : XmlElemRef(); g; g = g.NextSibling()) {
        if (g.GetName() != "P_C") continue;
        const auto own = GroupPositionTexts(g, BlockEnd(FirstPosition()) + 1);
        if (!own[static_cast<std::size_t>(FirstPosition())].empty())
          read.push_back(ReadRow(own, FirstPosition(), "P_C", values));
      }
    } else {
      const auto t = attach::ReadPositionTexts(e, TotalsPosition());
      const int second = BlockEnd(FirstPosition()) + RowStep() + 1;
      for (int n : {FirstPosition(), second})
        if (!t[static_cast<std::size_t>(n)].empty()) read.push_back(ReadRow(t, n, "P_", values));
    }
    if (attach::RefuseUnread(values, showMessages)) return -1;
    for (PartnershipRow& r : read) {
      if (splitShareRows && *splitShareRows == 0) {
        if (!skipShareTest && r.partnershipRevenueTotal > CAmount() &&
            std::fabs(r.taxpayerRevenueTotal.Ratio(r.partnershipRevenueTotal) - r.share.ToDouble()) >= 0.01)
          *splitShareRows = -1;
        if (*splitShareRows == 0)
          for (const PartnershipRow& o : rows)
            if (SamePartnership(o, r)) *splitShareRows = 1;
      }
      rows.push_back(std::move(r));
    }
    result = 1;
  }
  taxYear = static_cast<std::uint16_t>(year);
  return result;
}

int PIT28BPg::PrintRow(CMakeSth& out, const PartnershipRow& r, int n, const std::string& prefix, int mode) const {
  auto field = [&](int k) { return prefix + std::to_string(k); };
  auto money = [&](int k, CAmount a, bool zero) { out.SetField(field(k), FormatAmountVariant(a, mode, 2, zero)); };
  out.SetField(field(n), r.name);
  if (variantIndex < 12) {
    n += 11;
    out.SetField(field(n), variantIndex < 11 ? r.nip : DigitsOnly(r.nip));
    out.SetField(field(++n), r.regon);
    out.SetField(field(++n), r.activityPlace);
    out.SetField(field(++n), r.activityKind);
  } else {
    out.SetField(field(++n), DigitsOnly(r.nip));
  }
  out.SetField(field(++n), r.ShareText(variantIndex));
  money(++n, r.partnershipRevenueTotal, true);
  const int columns = ColumnCount();
  for (int c = 0; c < columns; ++c) money(++n, r.partnershipRevenue[static_cast<std::size_t>(ColumnSlot(c))], false);
  n += RowStep() + 1;
  money(n, r.taxpayerRevenueTotal, true);
  for (int c = 0; c < columns; ++c) money(++n, r.taxpayerRevenue[static_cast<std::size_t>(ColumnSlot(c))], false);
  return n;
}

bool PIT28BPg::PrintInto(CMakeSth& out, int mode) const {
  if (rows.empty()) return false;
  static const TaxpayerIdFields kNobody;
  const TaxpayerIdFields& p = persons_ ? persons_[0] : kNobody;
  const bool grouped = variantIndex >= 16;
  for (std::size_t first = 0; first < rows.size(); first += 2) {
    if (first) out.Make();
    out.Clear();
    out.SetField("1", variantIndex < 11 ? FormatNipDashed(p.nip, mode != 0) : DigitsOnly(p.nip));
    out.SetField("2", std::to_string(taxYear));
    attach::PrintPersonNames(out, 3, p);
    if (variantIndex == 10) out.SetField("6", p.pesel);
    out.SetField(std::to_string(variantIndex == 10 ? 7 : 6), std::to_string(GetPageCount()));
    PartnershipRow::Slots sums{};
    int n = FirstPosition();
    for (std::size_t i = first; i < rows.size() && i < first + 2; ++i) {
      const PartnershipRow& r = rows[i];
      if (grouped)
        PrintRow(out, r, FirstPosition(), i == first ? "C1_" : "C2_", mode);
      else
        n = PrintRow(out, r, n, "", mode) + RowStep() + 1;
      for (std::size_t s = 0; s < 9; ++s) sums[s] += r.taxpayerRevenue[s];
    }
    for (int c = 0; c < ColumnCount(); ++c)
      out.SetField(std::to_string(TotalsPosition() + c),
                   FormatAmountVariant(sums[static_cast<std::size_t>(ColumnSlot(c))], mode, 2, true));
    if (grouped && first == 0) {
      if (mode == 2)
        out.SetField(std::to_string(SuspensionPosition()), SuspensionText(2));
      else
        for (int l = 0; l < kInfoLines; ++l) out.SetField("info." + std::to_string(l + 1), suspensionInfo[l]);
    }
  }
  return true;
}

bool PIT28BPg::PrintByCommand(int command) {
  if (rows.empty() || variantIndex < kFirstVariant || variantIndex > kLastVariant) return false;
  if (displayed_ && Validate() != 0) return false;
  if (variantIndex < 12 &&
      MsgBox("Uwaga: na wydruku nie będzie imion i nazwisk wspólników", MB_OKCANCEL | MB_ICONWARNING) != IDOK)
    return false;
  const int mode = command == edekcmd::kPrintPositions ? 1 : command == edekcmd::kPrintFormsProgram ? 2 : 0;
  // Variant 10 keeps its printed form's name in the outside forms program.
  const std::string variant = k28BRows[EditionIndex()].variant;
  const attach::FormsProgramForm zql{variant == "10" ? "PIT28B10" : "P28B_" + variant, "PIT-28/B"};
  return attach::Print(
      command, k28BTable, EditionIndex(), ownerId_, taxYear,
      [this, mode](CMakeSth& out, bool) { return PrintInto(out, mode); }, &zql);
}
