#include "ownertax/attachments/pitwz1.h"

#include <algorithm>
#include <cstring>

#include "base/text/compose.h"
#include "base/text/identifiers.h"
#include "base/validators/polishnumbers.h"
#include "docgen/forms/makesth.h"
#include "edeclarations/kit/edekkit.h"
#include "ownertax/attachments/baddebts.h"

namespace {

const char* kWz1Letters = "BCDE";

struct Wz1Kind {
  const char* element;
  const char* formCode;
  const char* systemCode;
  const char* folder;
  const char* date;
  const char* form;
  const char* zqlSymbol;  // in the outside forms program
};
constexpr Wz1Kind kWz1Kinds[] = {
    {"Zalacznik_PIT_WZR", "PIT/WZR", "PITWZR (1)", "PITWZR", "2020/12/29", "PITWZR01", "PITWZR_1"},
    {"Zalacznik_PIT_WZ", "PIT/WZ", "PIT/WZ (1)", "PITWZ36X", "2021/02/08", "PITWZ01", "PITWZ_1"},
    {"Zalacznik_PIT_WZ", "PIT/WZ", "PIT/WZ (1)", "PITWZ36", "2021/01/20", "PITWZ01", "PITWZ_1"},
};

int ComparePacked(PackedDate a, PackedDate b) {
  const auto x = static_cast<std::int32_t>(a), y = static_cast<std::int32_t>(b);
  return x < y ? -1 : x > y ? 1 : 0;
}

bool AfterYear(PackedDate d, int year) { return PackedYear(d) > year; }

}  // namespace

bool WZ1_Row::IsCounted(int taxYear) const {
  if (!settled) return true;
  PackedDate relief = due;
  PackedDateAddDays(relief, 90);
  return PackedYear(settled) == taxYear && PackedYear(relief) < taxYear;
}

int CompareRowsWZ1(const WZ1_Row& a, const WZ1_Row& b) {
  if (const int c = ComparePacked(a.settled, b.settled)) return c;
  if (const int c = ComparePacked(a.due, b.due)) return c;
  return std::strcmp(a.number.c_str(), b.number.c_str());
}

void InsertRowSortedWZ1(std::vector<WZ1_Row>& list, WZ1_Row row) {
  auto at = std::find_if(list.begin(), list.end(), [&](const WZ1_Row& r) { return CompareRowsWZ1(row, r) < 0; });
  list.insert(at, std::move(row));
}

std::string CheckRowWZ1(WZ1_Row& row, bool receivable, bool settledPart, int taxYear, int& control) {
  row.name = NormalizeSpaces(row.name);
  row.number = NormalizeSpaces(row.number);
  control = 8210;
  if (row.name.empty()) return std::string("Trzeba podać nazwę ") + (receivable ? "dłużnika" : "wierzyciela");
  control = 8212;
  if (!row.nip.empty() && !IsValidNip(row.nip, false)) return "Niepoprawny NIP";
  control = 8213;
  if (row.number.empty()) return "Trzeba podać numer faktury";
  control = 8214;
  if (!row.date || !IsValidPackedDate(row.date)) return "Niepoprawna data wystawienia faktury";
  if (AfterYear(row.date, taxYear)) return "Data wystawienia faktury nie może być późniejsza niż z roku podatkowego";
  control = 8215;
  if (!row.due || !IsValidPackedDate(row.due)) return "Niepoprawny termin zapłaty";
  if (AfterYear(row.due, taxYear)) return "Termin zapłaty nie może być późniejszy niż z roku podatkowego";
  if (settledPart) {
    control = 8217;
    if (!row.settled || !IsValidPackedDate(row.settled)) return "Niepoprawna data uregulowania";
    if (PackedYear(row.settled) != taxYear) return "Data uregulowania musi być z roku podatkowego";
  }
  control = 8216;
  if (row.amount.IsZero()) return "Wartość nie może być zerowa";
  control = 0;
  return {};
}

std::string WZ1_Pg::Namespace() const {
  const Wz1Kind& k = kWz1Kinds[variant];
  return std::string(attach::kNamespaceHost) + "/xml/schematy/dziedzinowe/mf/" + k.date + "/eD/" + k.folder + "/";
}

void WZ1_Pg::Changed(int part) const {
  if (host_ && displayed_) host_->Notify(static_cast<AttachNote>(static_cast<int>(AttachNote::WzPartB) + part), this, -1);
}

void WZ1_Pg::AddRow(int part, const WZ1_Row& row) {
  InsertRowSortedWZ1(rows[static_cast<std::size_t>(part)], row);
  const CAmount added = Contribution(part, row);
  sums[static_cast<std::size_t>(part)] += added;
  if (!added.IsZero()) Changed(part);
}

void WZ1_Pg::EditRow(int part, int index, const WZ1_Row& row) {
  WZ1_Row& old = rows[static_cast<std::size_t>(part)][static_cast<std::size_t>(index)];
  const CAmount before = Contribution(part, old), after = Contribution(part, row);
  old = row;  // keeps its place in the list
  if (before == after) return;
  sums[static_cast<std::size_t>(part)] += after - before;
  Changed(part);
}

void WZ1_Pg::DeleteRow(int part, int index) {
  auto& list = rows[static_cast<std::size_t>(part)];
  const CAmount gone = Contribution(part, list[static_cast<std::size_t>(index)]);
  sums[static_cast<std::size_t>(part)] -= gone;
  list.erase(list.begin() + index);
  if (!gone.IsZero()) Changed(part);
}

bool WZ1_Pg::FillFromBooks(const CIncomeSrcList0& sources) {
  return AnalyzeBadDebtsWZ1(taxYear, sources, rows, sums);
}

int WZ1_Pg::GetPageCount() const {
  std::size_t pages = 0;
  for (const auto& list : rows) pages = std::max(pages, (list.size() + 1) / 2);
  return static_cast<int>(pages);
}

bool WZ1_Pg::Validate() {
  for (int part = 0; part < 4; ++part) {
    const auto& list = rows[static_cast<std::size_t>(part)];
    for (std::size_t i = 0; i < list.size(); ++i) {
      const WZ1_Row& r = list[i];
      const bool settledPart = part >= D;
      const char* fault = r.name.empty()                                     ? "Brak nazwy kontrahenta"
                          : !r.nip.empty() && !IsValidNip(r.nip, false)      ? "Niepoprawny NIP kontrahenta"
                          : r.number.empty()                                 ? "Brak numeru faktury"
                          : !r.date || AfterYear(r.date, taxYear)            ? "Niepoprawna data wystawienia faktury"
                          : !r.due || AfterYear(r.due, taxYear)              ? "Niepoprawny termin zapłaty"
                          : (settledPart && !r.settled) || (r.settled && AfterYear(r.settled, taxYear))
                              ? "Niepoprawna data uregulowania"
                          : r.amount.IsZero() ? "Dług nie może być zerowy"
                                              : nullptr;
      if (fault) {
        selectedPart_ = part;
        selectedRow_ = static_cast<int>(i);
        attach::Tell(fault);
        return false;
      }
    }
  }
  return true;
}

bool WZ1_Pg::WriteXml(XmlElemRef& parent) const {
  const Wz1Kind& k = kWz1Kinds[variant];
  XmlElemRef element = XmlElemRef::New(k.element);
  element.SetAttribute("xmlns", Namespace());
  XmlElemRef head = XmlElemRef::New("Naglowek");
  XmlElemRef code = XmlElemRef::New("KodFormularza", k.formCode);
  code.SetAttribute("kodSystemowy", k.systemCode);
  code.SetAttribute("wersjaSchemy", "1-0E");
  head.AppendChild(code);
  head.AddChildText("WariantFormularza", "1");
  element.AppendChild(head);
  if (variant == 2) {
    static const TaxpayerIdFields kNobody;
    TaxpayerIdFields byNip = person_ ? *person_ : kNobody;
    byNip.pesel.clear();  // always by NIP
    const std::string error = byNip.nip.empty() ? "Podatnik ma niepoprawny NIP"
                                                : attach::AppendPerson(element, "Podmiot1", "", byNip, true);
    if (!error.empty()) {
      attach::Tell(error);
      return false;
    }
  }
  XmlElemRef pos = XmlElemRef::New("PozycjeSzczegolowe");
  for (int part = 0; part < 4; ++part) {
    const auto& list = rows[static_cast<std::size_t>(part)];
    if (list.empty()) continue;
    const char letter = kWz1Letters[part];
    const int n = kFirst[part];
    auto name = [&](int k) { return std::string("P_") + letter + std::to_string(k); };
    for (const WZ1_Row& r : list) {
      XmlElemRef g = XmlElemRef::New(std::string("P_") + letter);
      g.SetAttribute("typ", "G");
      g.AddChildText(name(n), r.name);
      g.AddChildText(name(n + 1), r.nip);
      g.AddChildText(name(n + 2), r.number);
      g.AddChildText(name(n + 3), attach::DateYMD(r.date));
      g.AddChildText(name(n + 4), attach::DateYMD(r.due));
      if (part <= C) {
        g.AddChildAmount(name(n + 5), r.amount, 2, true);
      } else {
        const bool counted = r.IsCounted(taxYear);
        g.AddChildText(name(n + 5), attach::DateYMD(r.settled));
        g.AddChildAmount(name(n + 6), counted ? CAmount() : r.amount, 2, true);
        g.AddChildAmount(name(n + 7), counted ? r.amount : CAmount(), 2, true);
      }
      pos.AppendChild(g);
    }
    pos.AddChildAmount(attach::FieldName(kSum[part]), sums[static_cast<std::size_t>(part)], 2, true);
  }
  element.AppendChild(pos);
  parent.AppendChild(element);
  return true;
}

int WZ1_Pg::ReadXml(const XmlElemRef& parent, bool showMessages, int year, int variantOfReturn) {
  taxYear = static_cast<std::uint16_t>(year);
  variant = variantOfReturn;
  const Wz1Kind& k = kWz1Kinds[variant];
  int result = 0;
  for (XmlElemRef e = parent.FirstChild(); e; e = e.NextSibling()) {
    if (e.GetName() != k.element) continue;
    result = 1;
    const XmlElemRef head = e.GetChild("Naglowek");
    const std::string form = head ? head.GetDescendantText("WariantFormularza") : std::string();
    const int number = attach::NumberInName(form);
    if (number < 0 || number > 1 || form.empty()) {
      if (showMessages) attach::Tell(std::string("Ta wersja programu nie obsługuje PIT/WZ") + Suffix() + "(" + form + ")");
      return -1;
    }
    formVariant = static_cast<std::uint8_t>(number);
    if (attach::NamesOtherPerson(e, person_)) continue;
    std::array<CAmount, 4> readSums{}, partSums{};
    StoredValues values(std::string("PIT/WZ") + Suffix());
    const XmlElemRef pos = e.GetChild("PozycjeSzczegolowe");
    for (XmlElemRef c = pos ? pos.FirstChild() : XmlElemRef(); c; c = c.NextSibling()) {
      const std::string name = c.GetName();
      if (name.size() < 3 || name.compare(0, 2, "P_") != 0) continue;
      if (name[2] >= '0' && name[2] <= '9') {
        const int n = attach::NumberInName(name.substr(2));
        for (int part = 0; part < 4; ++part)
          if (n == kSum[part])
            readSums[static_cast<std::size_t>(part)] = values.Amount(name, c.GetText());
      } else if (name.size() == 3 && name[2] >= 'B' && name[2] <= 'E') {
        const int part = name[2] - 'B';
        std::array<std::string, 40> slots;
        for (XmlElemRef f = c.FirstChild(); f; f = f.NextSibling()) {
          const std::string fn = f.GetName();
          if (fn.size() < 4 || fn.size() > 6 || fn.compare(0, 3, name) != 0 ||
              fn.find_first_not_of("0123456789", 3) != std::string::npos)
            continue;
          const int slot = attach::NumberInName(fn.substr(3));
          if (slot >= 0 && slot < 40) slots[static_cast<std::size_t>(slot)] = f.GetText();
        }
        const auto n = static_cast<std::size_t>(kFirst[part]);
        const auto slot = [&](std::size_t at) { return name + std::to_string(at); };
        WZ1_Row r;
        r.name = slots[n];
        r.nip = slots[n + 1];
        r.number = slots[n + 2];
        r.date = values.Date(slot(n + 3), slots[n + 3]);
        r.due = values.Date(slot(n + 4), slots[n + 4]);
        if (part <= C) {
          r.amount = values.Amount(slot(n + 5), slots[n + 5]);
        } else {
          r.settled = values.Date(slot(n + 5), slots[n + 5]);
          const CAmount notCounted = values.Amount(slot(n + 6), slots[n + 6]);
          const CAmount counted = values.Amount(slot(n + 7), slots[n + 7]);
          r.amount = r.IsCounted(taxYear) || !counted.IsZero() ? counted : notCounted;
        }
        const CAmount added = Contribution(part, r);
        partSums[static_cast<std::size_t>(part)] += added;
        sums[static_cast<std::size_t>(part)] += added;
        rows[static_cast<std::size_t>(part)].push_back(std::move(r));
      }
    }
    if (attach::RefuseUnread(values, showMessages)) return -1;
    attach::TellWzPartSumMismatches(readSums, partSums, Suffix());
  }
  return result;
}

bool WZ1_Pg::PrintInto(CMakeSth& out, int mode) const {
  if (GetPageCount() == 0) return false;
  static const TaxpayerIdFields kNobody;
  const TaxpayerIdFields& p = person_ ? *person_ : kNobody;
  const int pages = GetPageCount();
  for (int page = 0; page < pages; ++page) {
    if (page) out.Make();
    out.Clear();
    out.SetField("1", DigitsOnly(p.nip));
    out.SetField("2", std::to_string(taxYear));
    out.SetField("3", std::to_string(page + 1));
    attach::PrintPersonNames(out, 4, p);
    for (int part = 0; part < 4; ++part) {
      const auto& list = rows[static_cast<std::size_t>(part)];
      const int n = kFirst[part];
      for (int r = 1; r <= 2; ++r) {
        const std::size_t i = static_cast<std::size_t>(page * 2 + r - 1);
        if (i >= list.size()) break;
        const WZ1_Row& row = list[i];
        char prefix[16];
        std::snprintf(prefix, sizeof prefix, "%c.%d.", kWz1Letters[part], r);
        auto field = [&](int k) { return prefix + std::to_string(n + k); };
        out.SetField(field(0), row.name);
        out.SetField(field(1), row.nip);
        out.SetField(field(2), row.number);
        out.SetField(field(3), attach::DateDMY(row.date));
        out.SetField(field(4), attach::DateDMY(row.due));
        if (part <= C) {
          out.SetField(field(5), FormatAmountVariant(row.amount, mode, 2, false));
        } else {
          const bool counted = row.IsCounted(taxYear);
          out.SetField(field(5), attach::DateDMY(row.settled));
          out.SetField(field(6), FormatAmountVariant(counted ? CAmount() : row.amount, mode, 2, true));
          out.SetField(field(7), FormatAmountVariant(counted ? row.amount : CAmount(), mode, 2, true));
        }
      }
    }
    if (page == pages - 1)
      for (int part = 0; part < 4; ++part)
        out.SetField(std::to_string(kSum[part]), FormatAmountVariant(sums[static_cast<std::size_t>(part)], mode, 2, true));
  }
  return true;
}

bool WZ1_Pg::PrintByCommand(int command) {
  if (GetPageCount() == 0) return false;
  if (displayed_ && !Validate()) return false;
  const Wz1Kind& k = kWz1Kinds[variant];
  const attach::Edition row{"1", k.systemCode, "1-0E", k.date, k.form};
  const attach::EditionTable table{k.formCode, k.folder, k.element, k.formCode, "PITWZ", &row, 1};
  const int mode = command == edekcmd::kPrintPositions ? 1 : command == edekcmd::kPrintFormsProgram ? 2 : 0;
  const attach::FormsProgramForm zql{k.zqlSymbol, "PITWZ"};
  return attach::Print(
      command, table, 0, ownerId_, taxYear, [this, mode](CMakeSth& out, bool) { return PrintInto(out, mode); }, &zql);
}
