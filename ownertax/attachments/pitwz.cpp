#include "ownertax/attachments/pitwz.h"

#include <algorithm>
#include <cstring>

#include "base/text/identifiers.h"
#include "base/text/compose.h"
#include "base/validators/polishnumbers.h"
#include "docgen/forms/makesth.h"
#include "edeclarations/kit/edekkit.h"
#include "ownertax/attachments/baddebts.h"

namespace {

const char* kPartLetters = "BCDE";

// Element, form code, system code, namespace folder and print form by variant.
struct WzKind {
  const char* element;
  const char* formCode;
  const char* systemCode;
  const char* folder;
  const char* dates[2];
  const char* form;
  const char* zqlSymbol;  // in the outside forms program
};
constexpr WzKind kWzKinds[] = {
    {"Zalacznik_PIT_WZR", "PIT/WZR", "PITWZR (2)", "PITWZR", {"2021/12/23", "2022/11/02"}, "PITWZR02", "PITWZR_2"},
    {"Zalacznik_PIT_WZ", "PIT/WZ", "PIT/WZ (2)", "PITWZ36X", {"2021/12/23", "2022/12/15"}, "PITWZ02", "PITWZ_2"},
    {"Zalacznik_PIT_WZ", "PIT/WZ", "PIT/WZ (2)", "PITWZ36", {"2021/12/23", "2022/12/05"}, "PITWZ02", "PITWZ_2"},
};
constexpr const char* kWzVersions[] = {"1-0E", "2-0E"};

bool BadPesel(const std::string& id) { return id.size() == 11 && !IsValidPesel(id); }
bool BadNip(const std::string& id) { return !id.empty() && id.size() != 11 && !IsValidNip(id, false); }

}  // namespace

int CompareRowsWZ2(const WZ2_Row& a, const WZ2_Row& b) {
  if (a.date != b.date) return static_cast<std::int32_t>(a.date) < static_cast<std::int32_t>(b.date) ? -1 : 1;
  return std::strcmp(a.number.c_str(), b.number.c_str());
}

void InsertRowSortedWZ2(std::vector<WZ2_Row>& list, WZ2_Row row) {
  auto at = std::find_if(list.begin(), list.end(), [&](const WZ2_Row& r) { return CompareRowsWZ2(row, r) < 0; });
  list.insert(at, std::move(row));
}

std::string CheckRowWZ2(WZ2_Row& row, bool receivable, int taxYear, int& control) {
  row.name = NormalizeSpaces(row.name);
  row.number = NormalizeSpaces(row.number);
  control = 8210;
  if (row.name.empty()) return std::string("Trzeba podać nazwę ") + (receivable ? "dłużnika" : "wierzyciela");
  control = 8212;
  if (row.id.size() == 11 && !IsValidPesel(row.id)) return "Niepoprawny PESEL";
  if (row.id.size() != 11 && !row.id.empty() && !IsValidNip(row.id, false)) return "Niepoprawny NIP";
  control = 8213;
  if (row.number.empty()) return "Trzeba podać numer faktury";
  control = 8214;
  if (!row.date || !IsValidPackedDate(row.date)) return "Niepoprawna data wystawienia faktury";
  if (PackedYear(row.date) > taxYear) return "Data wystawienia faktury nie może być późniejsza niż z roku podatkowego";
  control = 8216;
  if (row.amount.IsZero()) return "Wartość nie może być zerowa";
  control = 0;
  return {};
}

std::string WZ2_Pg::Namespace() const {
  const WzKind& k = kWzKinds[variant];
  return std::string(attach::kNamespaceHost) + "/xml/schematy/dziedzinowe/mf/" + k.dates[schemaIndex] + "/eD/" +
         k.folder + "/";
}

void WZ2_Pg::Changed(int part) const {
  if (host_ && displayed_) host_->Notify(static_cast<AttachNote>(static_cast<int>(AttachNote::WzPartB) + part), this, -1);
}

void WZ2_Pg::AddRow(int part, const WZ2_Row& row) {
  InsertRowSortedWZ2(rows[static_cast<std::size_t>(part)], row);
  sums[static_cast<std::size_t>(part)] += row.amount;
  Changed(part);
}

void WZ2_Pg::EditRow(int part, int index, const WZ2_Row& row) {
  WZ2_Row& old = rows[static_cast<std::size_t>(part)][static_cast<std::size_t>(index)];
  const bool amountChanged = old.amount != row.amount;
  sums[static_cast<std::size_t>(part)] += row.amount - old.amount;
  old = row;  // keeps its place in the list
  if (amountChanged) Changed(part);
}

void WZ2_Pg::DeleteRow(int part, int index) {
  auto& list = rows[static_cast<std::size_t>(part)];
  sums[static_cast<std::size_t>(part)] -= list[static_cast<std::size_t>(index)].amount;
  list.erase(list.begin() + index);
  Changed(part);
}

bool WZ2_Pg::FillFromBooks(const CIncomeSrcList0& sources) {
  return AnalyzeBadDebtsWZ2(taxYear, sources, rows, sums);
}

int WZ2_Pg::GetPageCount() const {
  std::size_t pages = 0;
  for (const auto& list : rows) pages = std::max(pages, (list.size() + 1) / 2);
  return static_cast<int>(pages);
}

bool WZ2_Pg::Validate() {
  for (int part = 0; part < 4; ++part) {
    const auto& list = rows[static_cast<std::size_t>(part)];
    for (std::size_t i = 0; i < list.size(); ++i) {
      const WZ2_Row& r = list[i];
      const char* fault = r.name.empty()                              ? "Brak nazwy kontrahenta"
                          : BadPesel(r.id)                            ? "Niepoprawny PESEL kontrahenta"
                          : BadNip(r.id)                              ? "Niepoprawny NIP kontrahenta"
                          : r.number.empty()                          ? "Brak numeru faktury"
                          : !r.date || PackedYear(r.date) > taxYear   ? "Niepoprawna data wystawienia faktury"
                          : r.amount.IsZero()                         ? "Dług nie może być zerowy"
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

bool WZ2_Pg::WriteXml(XmlElemRef& parent) const {
  const WzKind& k = kWzKinds[variant];
  XmlElemRef element = XmlElemRef::New(k.element);
  element.SetAttribute("xmlns", Namespace());
  XmlElemRef head = XmlElemRef::New("Naglowek");
  XmlElemRef code = XmlElemRef::New("KodFormularza", k.formCode);
  code.SetAttribute("kodSystemowy", k.systemCode);
  code.SetAttribute("wersjaSchemy", kWzVersions[schemaIndex]);
  head.AppendChild(code);
  head.AddChildText("WariantFormularza", "2");
  element.AppendChild(head);
  if (variant == 2) {
    static const TaxpayerIdFields kNobody;
    const std::string error = attach::AppendPerson(element, "Podmiot1", "", person_ ? *person_ : kNobody, true);
    if (!error.empty()) {
      attach::Tell(error);
      return false;
    }
  }
  XmlElemRef pos = XmlElemRef::New("PozycjeSzczegolowe");
  for (int part = 0; part < 4; ++part) {
    const auto& list = rows[static_cast<std::size_t>(part)];
    if (list.empty()) continue;
    const char letter = kPartLetters[part];
    const int n = kFirst[part];
    auto name = [&](int k) { return std::string("P_") + letter + std::to_string(k); };
    for (const WZ2_Row& r : list) {
      XmlElemRef g = XmlElemRef::New(std::string("P_") + letter);
      g.SetAttribute("typ", "G");
      g.AddChildText(name(n), r.name);
      g.AddChildText(name(n + 1), r.id);
      g.AddChildText(name(n + 2), r.number);
      g.AddChildText(name(n + 3), attach::DateYMD(r.date));
      g.AddChildAmount(name(n + 4), r.amount, 2, true);
      pos.AppendChild(g);
    }
    pos.AddChildAmount(attach::FieldName(n + 5), sums[static_cast<std::size_t>(part)], 2, true);
  }
  element.AppendChild(pos);
  parent.AppendChild(element);
  return true;
}

int WZ2_Pg::ReadXml(const XmlElemRef& parent, bool showMessages, int year, int variantOfReturn) {
  taxYear = static_cast<std::uint16_t>(year);
  variant = variantOfReturn;
  const WzKind& k = kWzKinds[variant];
  int result = 0;
  for (XmlElemRef e = parent.FirstChild(); e; e = e.NextSibling()) {
    if (e.GetName() != k.element) continue;
    result = 1;
    const XmlElemRef head = e.GetChild("Naglowek");
    const std::string form = head ? head.GetDescendantText("WariantFormularza") : std::string();
    const std::string version = head && head.GetChild("KodFormularza") ? head.GetChild("KodFormularza").GetAttribute("wersjaSchemy") : std::string();
    int index = -1;
    for (int s = 0; s < 2; ++s)
      if (form == "2" && version == kWzVersions[s]) index = s;
    if (index < 0) {
      if (showMessages) {
        std::string text = std::string("Ta wersja programu nie obsługuje PIT/WZ") + Suffix() + "(" + form + ")";
        if (!version.empty()) text += " v" + version;
        attach::Tell(text);
      }
      return -1;
    }
    schemaIndex = static_cast<std::uint8_t>(index);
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
          if (n == kFirst[part] + 5)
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
        WZ2_Row r{slots[n], slots[n + 1], slots[n + 2], values.Date(slot(n + 3), slots[n + 3]),
                  values.Amount(slot(n + 4), slots[n + 4])};
        partSums[static_cast<std::size_t>(part)] += r.amount;
        sums[static_cast<std::size_t>(part)] += r.amount;
        rows[static_cast<std::size_t>(part)].push_back(std::move(r));
      }
    }
    if (attach::RefuseUnread(values, showMessages)) return -1;
    attach::TellWzPartSumMismatches(readSums, partSums, Suffix());
  }
  return result;
}

bool WZ2_Pg::PrintInto(CMakeSth& out, int mode) const {
  if (GetPageCount() == 0) return false;
  static const TaxpayerIdFields kNobody;
  const TaxpayerIdFields& p = person_ ? *person_ : kNobody;
  const int pages = GetPageCount();
  for (int page = 0; page < pages; ++page) {
    if (page) out.Make();
    out.Clear();
    if (mode == 2)
      out.SetField("1", p.nip.empty() ? p.pesel : p.nip);
    else
      attach::PrintPersonId(out, mode == 1, 1, p, "_________", "__________________");
    out.SetField("2", std::to_string(taxYear));
    out.SetField("3", std::to_string(page + 1));
    attach::PrintPersonNames(out, 4, p);
    for (int part = 0; part < 4; ++part) {
      const auto& list = rows[static_cast<std::size_t>(part)];
      const int n = kFirst[part];
      for (int r = 1; r <= 2; ++r) {
        const std::size_t i = static_cast<std::size_t>(page * 2 + r - 1);
        if (i >= list.size()) break;
        const WZ2_Row& row = list[i];
        char prefix[16];
        std::snprintf(prefix, sizeof prefix, "%c.%d.", kPartLetters[part], r);
        const std::string pre = prefix;
        const bool pesel = row.id.size() == 11;
        out.SetField(pre + std::to_string(n), row.name);
        out.SetField(pre + std::to_string(n + 1), mode == 1 ? (pesel ? "PESEL " : "NIP ") + row.id : row.id);
        if (mode == 0) out.SetField(pre + (pesel ? "P" : "N"), pesel ? "__________________" : "_________");
        out.SetField(pre + std::to_string(n + 2), row.number);
        out.SetField(pre + std::to_string(n + 3), attach::DateDMY(row.date));
        out.SetField(pre + std::to_string(n + 4), FormatAmountVariant(row.amount, mode, 2, false));
      }
    }
    if (page == pages - 1)
      for (int part = 0; part < 4; ++part)
        out.SetField(std::to_string(kFirst[part] + 5), FormatAmountVariant(sums[static_cast<std::size_t>(part)], mode, 2, true));
  }
  return true;
}

bool WZ2_Pg::PrintByCommand(int command) {
  if (GetPageCount() == 0) return false;
  if (displayed_ && !Validate()) return false;
  const WzKind& k = kWzKinds[variant];
  const attach::Edition row{"2", k.systemCode, kWzVersions[schemaIndex], k.dates[schemaIndex], k.form};
  const attach::EditionTable table{k.formCode, k.folder, k.element, k.formCode, "PITWZ", &row, 1};
  const int mode = command == edekcmd::kPrintPositions ? 1 : command == edekcmd::kPrintFormsProgram ? 2 : 0;
  const attach::FormsProgramForm zql{k.zqlSymbol, "PITWZ"};
  return attach::Print(
      command, table, 0, ownerId_, taxYear, [this, mode](CMakeSth& out, bool) { return PrintInto(out, mode); }, &zql);
}
