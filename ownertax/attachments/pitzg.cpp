/*
 * Keeps the foreign-income attachment of one person: up to twelve country slots, of which the
 * first tabCount_ are in use, edited through current_. Entries update a slot, its column sums and
 * the number of tabs, and notify the host while the page is displayed. Whether a country is empty
 * is judged from its code and its sums, and that one test steers the tabs, writing and printing.
 * Position numbers shift with the edition, so XML and print both take them from ForEachPosition
 * and FlatFirst. variantIndex must therefore be right before anything is read, written or
 * numbered.
 */
#include "ownertax/attachments/pitzg.h"

#include "base/dict/dict.h"
#include "docgen/forms/makesth.h"

namespace {

// variantIndex is an index into this table and into kZgSpaces, so both need the same entries in
// the same order. Other code tests the indexes 0 and 6 directly (row count, dialog, revenue
// position), so inserting an entry before the end would shift those meanings.
constexpr attach::Edition kZgRows[] = {
    {"5", "PIT/ZG (5)", "2-0E", "2016/06/13", "PITZG05"},
    {"6", "PIT/ZG (6)", "1-0E", "2018/11/30", "PITZG06"},
    {"7", "PIT/ZG (7)", "1-0E", "2020/01/14", "PITZG07_"},
    {"7", "PIT/ZG (7)", "2-0E", "2021/01/20", "PITZG07_"},
    {"7", "PIT/ZG (7)", "3-0E", "2021/12/23", "PITZG07_"},
    {"7", "PIT/ZG (7)", "4-0E", "2022/12/05", "PITZG07_"},
    {"8", "PIT/ZG (8)", "1-0E", "2023/10/30", "PITZG08"},
};

constexpr attach::EditionTable kZgTable{"PIT/ZG", "PITZG36", "Zalacznik_PIT_ZG", "PIT/ZG", "PITZG",
                                        kZgRows, static_cast<int>(std::size(kZgRows))};

// Namespace date and folder by variant: scale, scale estate, flat rate, flat rate estate.
struct ZgSpace {
  const char* date;
  const char* folder;
};
// A null date marks a combination without a namespace; only the first edition has such gaps, for
// both estate columns.
constexpr ZgSpace kZgSpaces[][4] = {
    {{"2016/06/13", "PITZG36"}, {nullptr, nullptr}, {"2016/06/13", "PITZG36L"}, {nullptr, nullptr}},
    {{"2018/11/30", "PITZG36"}, {"2018/11/30", "PITZG36S"}, {"2018/11/30", "PITZG36L"}, {"2018/11/30", "PITZG36LS"}},
    {{"2020/01/14", "PITZG36"}, {"2020/01/17", "PITZG36S"}, {"2020/01/14", "PITZG36L"}, {"2020/01/17", "PITZG36LS"}},
    {{"2021/01/20", "PITZG36"}, {"2021/02/10", "PITZG36S"}, {"2021/02/08", "PITZG36L"}, {"2021/02/10", "PITZG36LS"}},
    {{"2021/12/23", "PITZG36"}, {"2021/12/23", "PITZG36S"}, {"2021/12/23", "PITZG36L"}, {"2021/12/23", "PITZG36LS"}},
    {{"2022/12/05", "PITZG36"}, {"2022/12/15", "PITZG36S"}, {"2022/12/15", "PITZG36LX"}, {"2022/12/15", "PITZG36LX"}},
    {{"2023/10/30", "PITZG36"}, {"2023/11/06", "PITZG36S"}, {"2023/11/20", "PITZG36LX"}, {"2023/11/20", "PITZG36LX"}},
};

constexpr int kFirstPosition = 8;

}  // namespace

const attach::EditionTable& PITZGPg::Editions() { return kZgTable; }

std::string PITZGPg::Namespace(bool estate) const {
  // Columns run scale, scale estate, flat, flat estate: a flat-rate estate gives 2 + 1 = 3. The
  // caller must have checked variantIndex, as WriteXml does, because the table is indexed
  // directly.
  const ZgSpace& s = kZgSpaces[variantIndex][(flatRate_ ? 2 : 0) + (estate ? 1 : 0)];
  if (!s.date) return {};
  return std::string(attach::kNamespaceHost) + "/xml/schematy/dziedzinowe/mf/" + s.date + "/eD/" +
         s.folder + "/";
}

// The flat-rate pair follows right after the last sum that ForEachPosition numbers. Index 0 gives
// 8 + 0 + 18 + 3 = 29, indexes 1 to 5 give 30, and index 6 with its five rows gives 8 + 1 + 15 + 3
// = 27.
int PITZGPg::FlatFirst() const { return kFirstPosition + (variantIndex ? 1 : 0) + RowCount() * 3 + 3; }

template <typename C, typename F>
void PITZGPg::ForEachPosition(C& c, F&& f) const {
  // f(number, amount, kind, row): kind 0 revenue, 1 a row's amount, 2 a sum.
  int n = kFirstPosition;
  // From index 1 the revenue takes a number just before the second row: the first row has 8 to 10,
  // revenue 11, the second row 12 to 14. At index 0 there is no revenue and the second row starts
  // at 11. C may be a const or a mutable Country, so one walk serves both writing and reading.
  for (int r = 0; r < RowCount(); ++r) {
    if (variantIndex != 0 && r == 1) f(n++, c.revenue, 0, r);
    for (auto& cell : c.rows[static_cast<std::size_t>(r)]) f(n++, cell, 1, r);
  }
  for (auto& sum : c.sums) f(n++, sum, 2, -1);
}

// Looks at the sums and not at the rows, so the sums must be current; RecalcColumn sees to that
// after each entry. Amounts of the other kind of taxation are ignored.
bool PITZGPg::AreAmountsEmpty(int slot) const {
  const Country& c = Slot(slot);
  if (flatRate_) return c.flatIncome.IsZero() && c.flatTax.IsZero();
  return c.revenue.IsZero() && c.sums[0].IsZero() && c.sums[1].IsZero() && c.sums[2].IsZero();
}

bool PITZGPg::IsCountryEmpty(int slot) const { return Slot(slot).code.empty() && AreAmountsEmpty(slot); }

int PITZGPg::FilledCount() const {
  int n = 0;
  for (int i = 0; i < tabCount_; ++i)
    if (!IsCountryEmpty(i)) ++n;
  return n;
}

int PITZGPg::CountCountries() const { return FilledCount(); }

CAmount PITZGPg::SumColumn(int column) const {
  CAmount s;
  for (int i = 0; i < tabCount_; ++i) s += Slot(i).sums[static_cast<std::size_t>(column)];
  return s;
}

CAmount PITZGPg::SumFirstAmount() const {
  CAmount s;
  for (int i = 0; i < tabCount_; ++i) s += Slot(i).flatIncome;
  return s;
}

CAmount PITZGPg::SumSecondAmount() const {
  CAmount s;
  for (int i = 0; i < tabCount_; ++i) s += Slot(i).flatTax;
  return s;
}

void PITZGPg::CopyCountries(const PITZGPg& other) {
  tabCount_ = other.tabCount_;
  for (std::size_t i = 0; i < slots_.size(); ++i) {
    slots_[i].flatIncome = other.slots_[i].flatIncome;
    slots_[i].flatTax = other.slots_[i].flatTax;
  }
}

bool PITZGPg::SyncTabs() {
  bool changed = false;
  const int filled = FilledCount();
  // Drops tabs from the end only, and never the current one, so an empty tab between filled
  // countries stays. With 2 filled countries, 5 tabs and the first one current, two empty tabs at
  // the end go and 3 remain. The filled count holds throughout, since only empty tabs are dropped
  // or added.
  while (tabCount_ > filled + 1 && current_ != tabCount_ - 1 && IsCountryEmpty(tabCount_ - 1)) {
    --tabCount_;
    changed = true;
  }
  while (tabCount_ <= filled && tabCount_ < kMaxCountries) {
    // The slot is reset because dropping a tab only lowers the count and leaves its old content in
    // place. With all twelve countries filled no further tab is added.
    slots_[static_cast<std::size_t>(tabCount_++)] = Country{};
    changed = true;
  }
  return changed;
}

void PITZGPg::SelectCountry(int slot) {
  if (slot >= 0 && slot < kMaxCountries) {
    current_ = slot;
    // Selecting a slot beyond the tabs extends them up to it; a slot outside 0 to 11 is ignored.
    if (tabCount_ <= slot) tabCount_ = slot + 1;
  }
}

void PITZGPg::SetCountryCode(const std::string& code) {
  // An edit on a page that has no tabs yet goes into slot 0, which has to be counted or it would
  // be neither written nor printed.
  if (tabCount_ == 0) tabCount_ = 1;
  Country& c = Cur();
  if (code == c.code) return;
  const bool wasEmpty = c.code.empty();
  c.code = code;
  // A code that is not two characters long gets an empty name, and Validate refuses a country by
  // its empty name. So a half-typed code is accepted while typing and stopped later.
  c.name = code.size() == 2 ? LookupCodeText("country", code, true) : std::string();
  if (wasEmpty != code.empty()) SyncTabs();
}

void PITZGPg::RecalcColumn(int column) {
  Country& c = Cur();
  const CAmount before = c.sums[static_cast<std::size_t>(column)];
  CAmount sum;
  for (int r = 0; r < RowCount(); ++r) sum += c.rows[static_cast<std::size_t>(r)][static_cast<std::size_t>(column)];
  c.sums[static_cast<std::size_t>(column)] = sum;
  // The sum alone can change whether the tab counts as empty, so the tabs are synchronised only
  // when it moves to or from zero.
  if (before.IsZero() != sum.IsZero()) SyncTabs();
  if (host_ && displayed_)
    host_->Notify(column == 0 ? AttachNote::ExemptIncomeChanged : AttachNote::CreditChanged, this, -1);
}

void PITZGPg::EnterAmount(int row, int column, CAmount a) {
  if (tabCount_ == 0) tabCount_ = 1;
  // The row is counted from 1 as on the form, the column from 0.
  Cur().rows[static_cast<std::size_t>(row - 1)][static_cast<std::size_t>(column)] = a;
  RecalcColumn(column);
}

void PITZGPg::EnterRevenue(CAmount a) {
  if (tabCount_ == 0) tabCount_ = 1;
  Cur().revenue = a;
}

void PITZGPg::EnterFlat(bool tax, CAmount a) {
  if (tabCount_ == 0) tabCount_ = 1;
  (tax ? Cur().flatTax : Cur().flatIncome) = a;
  if (host_ && displayed_) host_->Notify(AttachNote::CreditChanged, this, -1);
}

// Returns 0 when every tab is acceptable, otherwise the result of the refusal. A refusal first
// makes the offending tab current, so that the control named belongs to the country shown.
int PITZGPg::Validate() {
  for (int i = 0; i < tabCount_; ++i) {
    const Country& c = Slot(i);
    auto fail = [&](const char* text, int control) {
      current_ = i;
      return attach::Refuse(text, control);
    };
    if (AreAmountsEmpty(i)) {
      if (!c.code.empty()) return fail("Brak kwot w załączniku", flatRate_ ? 7591 : 7551);
      continue;
    }
    if (c.name.empty()) return fail(c.code.empty() ? "Brak kodu kraju" : "Nieznany kod kraju", 7542);
    if (flatRate_) {
      // The amounts are known not to be both zero at this point, so a zero income means that there
      // is a tax without income.
      if (variantIndex != 0 && c.flatIncome.IsZero())
        return fail("W załączniku PIT/ZG dochód musi być większy od zera skoro podatek jest niezerowy", 7591);
    } else if (!c.sums[0].IsZero() && (!c.sums[1].IsZero() || !c.sums[2].IsZero())) {
      int control = 7551;
      // Points at the first row with exempt income: if that is the third row, r is 2 and the
      // control 7553, the number the page gives to that box.
      for (int r = 0; r < 6; ++r)
        if (!c.rows[static_cast<std::size_t>(r)][0].IsZero()) {
          control = 7551 + r;
          break;
        }
      return fail("W załączniku PIT/ZG nie może być równocześnie podany dochód z art. 27 ust. 8 i dochód "
                  "lub podatek z art. 27 ust. 9 i 9a",
                  control);
    }
  }
  return 0;
}

bool PITZGPg::WriteXml(XmlElemRef& parent, bool estate) const {
  if (variantIndex >= kZgTable.count) return false;
  const std::string space = Namespace(estate);
  // Elements are collected first and attached only at the end, so an error in the person's data
  // for any country leaves parent untouched.
  std::vector<XmlElemRef> made;
  for (int i = 0; i < tabCount_; ++i) {
    if (IsCountryEmpty(i)) continue;
    const Country& c = Slot(i);
    XmlElemRef element = attach::NewAttachment(kZgTable, variantIndex, false, &space);
    if (!flatRate_ && !estate) {
      static const TaxpayerIdFields kNobody;
      const std::string error = attach::AppendPerson(element, "Podmiot1", "", person_ ? *person_ : kNobody, true);
      if (!error.empty()) {
        attach::Tell(error);
        return false;
      }
    }
    XmlElemRef positions = XmlElemRef::New("PozycjeSzczegolowe");
    positions.AddChildText("P_7", c.code);
    if (flatRate_) {
      positions.AddChildAmount(attach::FieldName(FlatFirst()), c.flatIncome, 2, true);
      positions.AddChildAmount(attach::FieldName(FlatFirst() + 1), c.flatTax, 2, true);
    } else {
      const bool forced = variantIndex == 0;
      ForEachPosition(c, [&](int n, const CAmount& a, int kind, int row) {
        if (kind == 1) {
          const auto& r = c.rows[static_cast<std::size_t>(row)];
          // A row is left out only when its three amounts are all zero; with 100.00 of income and
          // no tax, all three go to AddChildAmount.
          if (r[0].IsZero() && r[1].IsZero() && r[2].IsZero()) return;
        }
        positions.AddChildAmount(attach::FieldName(n), a, 2, kind != 0 && forced);
      });
    }
    element.AppendChild(positions);
    made.push_back(element);
  }
  for (const XmlElemRef& e : made) parent.AppendChild(e);
  return true;
}

int PITZGPg::ReadXml(const XmlElemRef& parent, bool showMessages) {
  tabCount_ = 0;
  current_ = 0;
  for (XmlElemRef e = parent.FirstChild(); e && tabCount_ < kMaxCountries; e = e.NextSibling()) {
    if (e.GetName() != kZgTable.element) continue;
    const int index = attach::MatchEdition(kZgTable, e, showMessages);
    if (index < 0) return -1;
    // All attachments kept must share one edition, because the object has a single variantIndex
    // for its slots.
    if (tabCount_ > 0 && index != variantIndex) {
      if (showMessages) attach::Tell("Nie zgadzają się wersje załączników PIT/ZG");
      return -1;
    }
    // Set before any position is looked up, since ForEachPosition and FlatFirst number by it. The
    // text table of 40 leaves room: the highest position used is 31.
    variantIndex = static_cast<std::uint8_t>(index);
    if (attach::NamesOtherPerson(e, person_)) continue;
    const auto t = attach::ReadPositionTexts(e, 40);
    StoredValues values(kZgTable.title);
    auto amount = [&](int n) {
      return values.Amount(attach::FieldName(n), t[static_cast<std::size_t>(n)]);
    };
    Country c;
    c.code = t[7];
    c.name = LookupCodeText("country", c.code, true);
    ForEachPosition(c, [&](int n, CAmount& a, int, int) { a = amount(n); });
    c.flatIncome = amount(FlatFirst());
    c.flatTax = amount(FlatFirst() + 1);
    // Returning -1 leaves the countries read so far in the slots, and the earlier content is
    // already given up, so the caller has to test the result. The sums are taken as stored, not
    // added up again from the rows.
    if (attach::RefuseUnread(values, showMessages)) return -1;
    slots_[static_cast<std::size_t>(tabCount_++)] = c;
  }
  return tabCount_;
}

bool PITZGPg::PrintInto(CMakeSth& out, bool listMode) const {
  static const TaxpayerIdFields kNobody;
  const TaxpayerIdFields& p = person_ ? *person_ : kNobody;
  bool first = true;
  for (int i = 0; i < tabCount_; ++i) {
    if (IsCountryEmpty(i)) continue;
    // Make runs between countries, not after the last one, so the last filled form is left for the
    // caller to finish. Clear then removes the previous country's fields.
    if (!first) out.Make();
    first = false;
    out.Clear();
    const Country& c = Slot(i);
    attach::PrintPersonId(out, listMode, 1, p, "_______", "__________________");
    out.SetField("2", std::to_string(taxYear));
    attach::PrintPersonNames(out, 3, p);
    out.SetField("6", c.name);
    out.SetField("7", c.code);
    ForEachPosition(c, [&](int n, const CAmount& a, int, int) { out.SetField(std::to_string(n), attach::PrintAmount(a)); });
    out.SetField(std::to_string(FlatFirst()), attach::PrintAmount(c.flatIncome));
    out.SetField(std::to_string(FlatFirst() + 1), attach::PrintAmount(c.flatTax));
  }
  return !first;
}

bool PITZGPg::PrintByCommand(int command) {
  if (variantIndex >= kZgTable.count || CountCountries() == 0) return false;
  // Checked only while the page is displayed, as Validate can change the current tab and ask for a
  // control to be focused.
  if (displayed_ && Validate() != 0) return false;
  return attach::Print(command, kZgTable, variantIndex, ownerId_, taxYear,
                       [this](CMakeSth& out, bool list) { return PrintInto(out, list); });
}
