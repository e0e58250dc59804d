/*
 * Keeps, totals, stores and prints the PIT/M amounts of one person: two parts with up to four
 * income rows each. The Enter methods store an amount, derive the row's income or loss and go on
 * to RecalcIncome or RecalcAdvances, which renew the part's totals, the halves of the second part
 * and the summary, then notify the host while the page is displayed. WriteXml, ReadXml and
 * PrintInto all take their position numbers from ForEachField, so they agree on them. variantIndex
 * decides which fields that walk visits and must be right before it runs.
 */
#include "ownertax/attachments/pitm.h"

#include "docgen/forms/makesth.h"

namespace {

// variantIndex points into these rows, and HasRow, ForEachField and GetDialogId compare it with
// fixed limits: 0 to 2 are the schemas of edition 7, 3 is edition 8, 4 is edition 9, 5 is edition
// 10. A new row goes at the end; one put in between would shift those limits.
constexpr attach::Edition kMRows[] = {
    {"7", "PIT/M (7)", "2-0E", "2016/06/13", "PITM07"},
    {"7", "PIT/M (7)", "3-0E", "2018/11/30", "PITM07"},
    {"7", "PIT/M (7)", "4-0E", "2021/01/20", "PITM07"},
    {"8", "PIT/M (8)", "1-0E", "2021/12/23", "PITM08"},
    {"9", "PIT/M (9)", "1-0E", "2022/12/05", "PITM09"},
    {"10", "PIT/M (10)", "1-0E", "2023/10/30", "PITM10"},
};

constexpr attach::EditionTable kMTable{"PIT/M", "PITM", "Zalacznik_PIT_M", "PIT/M", "PITM",
                                       kMRows, static_cast<int>(std::size(kMRows))};

// Halves first and rounds to two decimals afterwards: 250.50 gives 125.25.
CAmount Half(CAmount a) {
  a.MulDiv(1, 2);
  a.Round(2);
  return a;
}

// The kinds of field in the walk, for writing: the row field's role.
enum Field { Revenue, Costs, Income, Loss, Advance, Total, HalfOrSummary };

}  // namespace

const attach::EditionTable& PITMPg::Editions() { return kMTable; }

// Index 4 still has Rental but no Pensions, index 5 has neither.
bool PITMPg::HasRow(int row) const {
  switch (row) {
    case Pensions: return variantIndex <= 3;
    case Rental: return variantIndex <= 4;
    default: return true;
  }
}

// Numbers come from counting, so a field more or less moves all later ones. With index 0 to 3 a
// part takes 3 + 3 * 5 + 4 = 22 numbers: the first part has 6 to 27, the second 28 to 49, the
// halves 50 and 51, the summary 52 and 53. With index 4 the summary is 44 and 45, with index 5 it
// is 36 and 37.
template <typename Self, typename F>
void PITMPg::ForEachField(Self& self, F&& f) {
  // f(number, amount, decimals, row, field, part)
  int n = 6;
  for (int p = 0; p < 2; ++p) {
    auto& part = self.parts[static_cast<std::size_t>(p)];
    for (int r = Pensions; r <= Other; ++r) {
      if (!self.HasRow(r)) continue;
      const auto i = static_cast<std::size_t>(r);
      f(n++, part.revenue[i], 2, r, Revenue, p);
      if (r != Pensions) f(n++, part.costs[i], 2, r, Costs, p);
      f(n++, part.income[i], 2, r, Income, p);
      if (r != Pensions) f(n++, part.loss[i], 2, r, Loss, p);
      if (r != Rental || self.variantIndex <= 3) f(n++, part.advance[i], 0, r, Advance, p);
    }
    f(n++, part.totalRevenue, 2, -1, Total, p);
    // Has the role Costs although it is a total, so that WriteXml treats it as unforced, like the
    // costs of a row.
    f(n++, part.totalCosts, 2, -1, Costs, p);
    f(n++, part.totalIncome, 2, -1, Total, p);
    f(n++, part.totalAdvance, 0, -1, Total, p);
    if (p == 1) {
      f(n++, self.halfIncome, 2, -1, HalfOrSummary, p);
      f(n++, self.halfAdvance, 2, -1, HalfOrSummary, p);
    }
  }
  // Part number 2 means neither part and takes the summary past WriteXml's test for empty parts.
  f(n++, self.summaryIncome, 2, -1, HalfOrSummary, 2);
  f(n++, self.summaryAdvances, 2, -1, HalfOrSummary, 2);
}

void PITMPg::RecalcIncome(int p) {
  Part& part = parts[static_cast<std::size_t>(p)];
  part.totalRevenue = part.totalCosts = part.totalIncome = CAmount();
  for (int r = Pensions; r <= Other; ++r) {
    const auto i = static_cast<std::size_t>(r);
    part.totalRevenue += part.revenue[i];
    if (r != Pensions) part.totalCosts += part.costs[i];
    part.totalIncome += part.income[i];
  }
  if (p == 1) halfIncome = Half(part.totalIncome);
  // Built from both parts whichever one changed: 1000 in the first and 500.50 in the second give
  // 1000 + 250.25 = 1250.25.
  summaryIncome = parts[0].totalIncome + halfIncome;
  if (host_ && displayed_) host_->Notify(AttachNote::SummaryIncomeChanged, this, -1);
}

void PITMPg::RecalcAdvances(int p) {
  Part& part = parts[static_cast<std::size_t>(p)];
  part.totalAdvance = CAmount();
  for (CAmount a : part.advance) part.totalAdvance += a;
  if (p == 1) halfAdvance = Half(part.totalAdvance);
  summaryAdvances = parts[0].totalAdvance + halfAdvance;
  if (host_ && displayed_) host_->Notify(AttachNote::SummaryAdvancesChanged, this, -1);
}

void PITMPg::EnterRevenue(int p, int row, CAmount a) {
  Part& part = parts[static_cast<std::size_t>(p)];
  const auto i = static_cast<std::size_t>(row);
  part.revenue[i] = a;
  if (row == Pensions) {
    part.income[i] = a;
  } else {
    // The difference is taken both ways: revenue 300 with costs 450 gives no income and a loss of
    // 150. The loss enters no total.
    part.income[i] = attach::Positive(part.revenue[i] - part.costs[i]);
    part.loss[i] = attach::Positive(part.costs[i] - part.revenue[i]);
  }
  RecalcIncome(p);
}

void PITMPg::EnterCosts(int p, int row, CAmount a) {
  if (row == Pensions) return;
  parts[static_cast<std::size_t>(p)].costs[static_cast<std::size_t>(row)] = a;
  // Entering the stored revenue again derives income, loss and totals from the new costs.
  EnterRevenue(p, row, parts[static_cast<std::size_t>(p)].revenue[static_cast<std::size_t>(row)]);
}

void PITMPg::EnterAdvance(int p, int row, CAmount a) {
  parts[static_cast<std::size_t>(p)].advance[static_cast<std::size_t>(row)] = a;
  RecalcAdvances(p);
}

bool PITMPg::IsEmpty() const {
  for (const Part& part : parts)
    for (int r = Pensions; r <= Other; ++r) {
      const auto i = static_cast<std::size_t>(r);
      if (!part.revenue[i].IsZero() || !part.advance[i].IsZero()) return false;
      if (r != Pensions && !part.costs[i].IsZero()) return false;
    }
  return true;
}

bool PITMPg::WriteXml(XmlElemRef& parent) const {
  if (variantIndex >= kMTable.count) return false;
  XmlElemRef element = attach::NewAttachment(kMTable, variantIndex, false);
  static const TaxpayerIdFields kNobody;
  const std::string error = attach::AppendPerson(element, "Podmiot1", "", person_ ? *person_ : kNobody, true);
  if (!error.empty()) {
    attach::Tell(error);
    return false;
  }
  XmlElemRef positions = XmlElemRef::New("PozycjeSzczegolowe");
  // A row is written when any entered amount of it is not zero; a part
  // whose rows are all empty writes nothing, not even its totals.
  auto rowFilled = [this](int p, int r) {
    const Part& part = parts[static_cast<std::size_t>(p)];
    const auto i = static_cast<std::size_t>(r);
    return !part.revenue[i].IsZero() || !part.costs[i].IsZero() || !part.advance[i].IsZero();
  };
  auto partFilled = [&](int p) {
    for (int r = Pensions; r <= Other; ++r)
      if (HasRow(r) && rowFilled(p, r)) return true;
    return false;
  };
  ForEachField(*this, [&](int n, const CAmount& a, int decimals, int row, int field, int p) {
    if (p < 2 && !partFilled(p)) return;
    if (row >= 0 && !rowFilled(p, row)) return;
    const bool forced = field != Costs && field != Loss;
    positions.AddChildAmount(attach::FieldName(n), a, decimals, forced);
  });
  element.AppendChild(positions);
  parent.AppendChild(element);
  return true;
}

int PITMPg::ReadXml(const XmlElemRef& parent, bool showMessages) {
  // 0 means no PIT/M was found, 1 that there was one, even if it names another person, and -1 that
  // reading was refused.
  int result = 0;
  for (XmlElemRef e = parent.FirstChild(); e; e = e.NextSibling()) {
    if (e.GetName() != kMTable.element) continue;
    result = 1;
    const int index = attach::MatchEdition(kMTable, e, showMessages);
    if (index < 0) return -1;
    if (attach::NamesOtherPerson(e, person_)) continue;
    // Has to be set before the walk, which numbers the fields by it.
    variantIndex = static_cast<std::uint8_t>(index);
    const auto t = attach::ReadPositionTexts(e, 60);
    StoredValues values(kMTable.title);
    ForEachField(*this, [&](int n, CAmount& a, int, int, int, int) {
      a = values.Amount(attach::FieldName(n), t[static_cast<std::size_t>(n)]);
    });
    if (attach::RefuseUnread(values, showMessages)) return -1;
  }
  return result;
}

bool PITMPg::PrintInto(CMakeSth& out, bool listMode) const {
  static const TaxpayerIdFields kNobody;
  const TaxpayerIdFields& p = person_ ? *person_ : kNobody;
  attach::PrintPersonId(out, listMode, 1, p, "________", "_________________");
  out.SetField("2", std::to_string(taxYear));
  attach::PrintPersonNames(out, 3, p);
  ForEachField(*this, [&](int n, const CAmount& a, int decimals, int, int, int) {
    out.SetField(std::to_string(n), a.FormatEx(true, decimals, false, false, true));
  });
  return true;
}

bool PITMPg::PrintByCommand(int command) const {
  if (variantIndex >= kMTable.count || IsEmpty()) return false;
  return attach::Print(command, kMTable, variantIndex, ownerId_, taxYear,
                       [this](CMakeSth& out, bool list) { return PrintInto(out, list); });
}
