#pragma once

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "base/amount/amount.h"
#include "base/dates/packeddate.h"
#include "base/text/compose.h"
#include "base/xml/xmlelemref.h"
#include "docgen/forms/makesth.h"
#include "edeclarations/kit/edekkit.h"
#include "edeclarations/xml/storedvalues.h"
#include "ownertax/attachments/attachcore.h"
#include "ownertax/spouse.h"

// The one machinery of the bad-debt attachment PIT/WZ (PIT/WZR for the
// lump-sum return): four parts of invoices (B, C unpaid receivables and
// liabilities, D, E paid ones), each with its sum, the element both ways, the
// checks, the printed pages and the print commands. An edition is a row of
// data (`Edition`) and a page class over this template that adds only what is
// its own: the row (identifier, further dates, amount positions), the person
// as written and printed, and which stored variants it reads.
namespace pitwz {

// The form for one kind of return (by the return's variant: 0 PIT/WZR, 1
// PIT/WZ of PIT-36L and PIT-36S, 2 PIT/WZ of PIT-36).
struct Kind {
  const char* element;
  const char* formCode;
  const char* systemCode;
  const char* folder;
  const char* dates[2];   // the namespace's date by schema version
  const char* form;       // the printed form
  const char* zqlSymbol;  // in the outside forms program
};

struct Edition {
  const char* variant;      // WariantFormularza written
  const char* versions[2];  // wersjaSchemy by schema version
  Kind kinds[3];
  int first[4];  // each part's first position
  int sum[4];    // each part's sum
};

inline constexpr char kPartLetters[] = "BCDE";

// Before the first row the new one compares lower than; equal rows keep
// their order of insertion.
template <class Row>
void InsertSorted(std::vector<Row>& list, Row row, int (*compare)(const Row&, const Row&)) {
  auto at = std::find_if(list.begin(), list.end(), [&](const Row& r) { return compare(row, r) < 0; });
  list.insert(at, std::move(row));
}

// The row dialog's checks in the dialog's order, cleaning name and number:
// the edition's identifier fault (control 8212) and its further dates
// (laterDates sets its control) stand between the common ones. "" or the
// message, with the control to focus.
template <class Row, class LaterDates>
std::string CheckRow(Row& row, bool receivable, int taxYear, int& control, const char* idFault,
                     LaterDates laterDates) {
  row.name = NormalizeSpaces(row.name);
  row.number = NormalizeSpaces(row.number);
  control = 8210;
  if (row.name.empty()) return std::string("Trzeba podać nazwę ") + (receivable ? "dłużnika" : "wierzyciela");
  control = 8212;
  if (idFault) return idFault;
  control = 8213;
  if (row.number.empty()) return "Trzeba podać numer faktury";
  control = 8214;
  if (!row.date || !IsValidPackedDate(row.date)) return "Niepoprawna data wystawienia faktury";
  if (PackedYear(row.date) > taxYear) return "Data wystawienia faktury nie może być późniejsza niż z roku podatkowego";
  if (const char* fault = laterDates(control)) return fault;
  control = 8216;
  if (row.amount.IsZero()) return "Wartość nie może być zerowa";
  control = 0;
  return {};
}

// A page of an edition: Page derives from Attachment<Page, Row> and gives
//   static const Edition kEdition;
//   static constexpr bool kTellsZeroRows;  // a row of zero added or deleted is told
//   static int Compare(const Row&, const Row&);
//   CAmount Contribution(int part, const Row&) const;  // to its part's sum
//   const std::string& Id(const Row&) const;
//   const char* IdFault(const Row&) const;  // the page's check
//   const char* DatesFault(int part, const Row&) const;  // after the invoice date
//   int SchemaIndex() const;
//   std::string WritePerson(XmlElemRef& element) const;  // PIT-36's Podmiot1
//   void WriteAmounts(XmlElemRef& group, const std::string& name, int n, int part, const Row&) const;
//   std::string TakeEdition(const std::string& form, const XmlElemRef& head);  // "" or the refusal
//   Row ReadRow(int part, const std::array<std::string, 40>& texts, std::size_t n,
//               StoredValues& values, const std::string& name) const;
//   void PrintPersonId(CMakeSth& out, int mode, const TaxpayerIdFields& p) const;
//   void PrintId(CMakeSth& out, const std::string& prefix, int n, const Row&, int mode) const;
//   void PrintAmounts(CMakeSth& out, const std::string& prefix, int n, int part, const Row&, int mode) const;
template <class Page, class Row>
class Attachment {
 public:
  enum Part { B, C, D, E };

  void SetPerson(const TaxpayerIdFields* person) { person_ = person; }

  std::uint16_t taxYear = 0;
  int variant = 0;  // 0 PIT/WZR, 1 PIT/WZ of PIT-36L and PIT-36S, 2 PIT/WZ of PIT-36
  std::array<std::vector<Row>, 4> rows;
  std::array<CAmount, 4> sums{};

  // The list operations of the page: each keeps the part's sum and, when the
  // sum changed, tells the return.
  void AddRow(int part, const Row& row) {
    InsertSorted(rows[Index(part)], row, &Page::Compare);
    const CAmount added = Self().Contribution(part, row);
    sums[Index(part)] += added;
    if (Page::kTellsZeroRows || !added.IsZero()) Changed(part);
  }
  void EditRow(int part, int index, const Row& row) {
    Row& old = rows[Index(part)][Index(index)];
    const CAmount before = Self().Contribution(part, old), after = Self().Contribution(part, row);
    old = row;  // keeps its place in the list
    if (before == after) return;
    sums[Index(part)] += after - before;
    Changed(part);
  }
  void DeleteRow(int part, int index) {
    auto& list = rows[Index(part)];
    const CAmount gone = Self().Contribution(part, list[Index(index)]);
    sums[Index(part)] -= gone;
    list.erase(list.begin() + index);
    if (Page::kTellsZeroRows || !gone.IsZero()) Changed(part);
  }

  int GetPageCount() const {
    std::size_t pages = 0;
    for (const auto& list : rows) pages = std::max(pages, (list.size() + 1) / 2);
    return static_cast<int>(pages);
  }
  bool Validate();
  bool WriteXml(XmlElemRef& parent) const;
  [[nodiscard]] int ReadXml(const XmlElemRef& parent, bool showMessages, int year, int variantOfReturn);
  bool PrintInto(CMakeSth& out, int mode) const;
  bool PrintByCommand(int command);

  std::string Namespace() const {
    const Kind& k = ThisKind();
    return std::string(attach::kNamespaceHost) + "/xml/schematy/dziedzinowe/mf/" + k.dates[Self().SchemaIndex()] +
           "/eD/" + k.folder + "/";
  }
  const char* Suffix() const { return variant == 0 ? "R" : ""; }
  int SelectedPart() const { return selectedPart_; }
  int SelectedRow() const { return selectedRow_; }
  void SetHost(AttachmentHost* host) { host_ = host; }
  void SetDisplayed(bool on) { displayed_ = on; }

 protected:
  explicit Attachment(std::int32_t ownerId) : ownerId_(ownerId) {}
  const TaxpayerIdFields& Person() const {
    static const TaxpayerIdFields kNobody;
    return person_ ? *person_ : kNobody;
  }
  const TaxpayerIdFields* person_ = nullptr;
  std::int32_t ownerId_ = 0;

 private:
  static std::size_t Index(int i) { return static_cast<std::size_t>(i); }
  const Page& Self() const { return static_cast<const Page&>(*this); }
  Page& Self() { return static_cast<Page&>(*this); }
  const Kind& ThisKind() const { return Page::kEdition.kinds[variant]; }
  void Changed(int part) const {
    if (host_ && displayed_)
      host_->Notify(static_cast<AttachNote>(static_cast<int>(AttachNote::WzPartB) + part), &Self(), -1);
  }

  AttachmentHost* host_ = nullptr;
  bool displayed_ = false;
  int selectedPart_ = -1, selectedRow_ = -1;
};

template <class Page, class Row>
bool Attachment<Page, Row>::Validate() {
  for (int part = 0; part < 4; ++part) {
    const auto& list = rows[Index(part)];
    for (std::size_t i = 0; i < list.size(); ++i) {
      const Row& r = list[i];
      const char* fault = r.name.empty()                            ? "Brak nazwy kontrahenta"
                          : Self().IdFault(r)                       ? Self().IdFault(r)
                          : r.number.empty()                        ? "Brak numeru faktury"
                          : !r.date || PackedYear(r.date) > taxYear ? "Niepoprawna data wystawienia faktury"
                          : Self().DatesFault(part, r)              ? Self().DatesFault(part, r)
                          : r.amount.IsZero()                       ? "Dług nie może być zerowy"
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

template <class Page, class Row>
bool Attachment<Page, Row>::WriteXml(XmlElemRef& parent) const {
  const Kind& k = ThisKind();
  XmlElemRef element = XmlElemRef::New(k.element);
  element.SetAttribute("xmlns", Namespace());
  XmlElemRef head = XmlElemRef::New("Naglowek");
  XmlElemRef code = XmlElemRef::New("KodFormularza", k.formCode);
  code.SetAttribute("kodSystemowy", k.systemCode);
  code.SetAttribute("wersjaSchemy", Page::kEdition.versions[Self().SchemaIndex()]);
  head.AppendChild(code);
  head.AddChildText("WariantFormularza", Page::kEdition.variant);
  element.AppendChild(head);
  if (variant == 2) {
    const std::string error = Self().WritePerson(element);
    if (!error.empty()) {
      attach::Tell(error);
      return false;
    }
  }
  XmlElemRef pos = XmlElemRef::New("PozycjeSzczegolowe");
  for (int part = 0; part < 4; ++part) {
    const auto& list = rows[Index(part)];
    if (list.empty()) continue;
    const std::string name = std::string("P_") + kPartLetters[part];
    const int n = Page::kEdition.first[part];
    for (const Row& r : list) {
      XmlElemRef g = XmlElemRef::New(name);
      g.SetAttribute("typ", "G");
      g.AddChildText(name + std::to_string(n), r.name);
      g.AddChildText(name + std::to_string(n + 1), Self().Id(r));
      g.AddChildText(name + std::to_string(n + 2), r.number);
      g.AddChildText(name + std::to_string(n + 3), attach::DateYMD(r.date));
      Self().WriteAmounts(g, name, n, part, r);
      pos.AppendChild(g);
    }
    pos.AddChildAmount(attach::FieldName(Page::kEdition.sum[part]), sums[Index(part)], 2, true);
  }
  element.AppendChild(pos);
  parent.AppendChild(element);
  return true;
}

template <class Page, class Row>
int Attachment<Page, Row>::ReadXml(const XmlElemRef& parent, bool showMessages, int year, int variantOfReturn) {
  taxYear = static_cast<std::uint16_t>(year);
  variant = variantOfReturn;
  const Kind& k = ThisKind();
  int result = 0;
  for (XmlElemRef e = parent.FirstChild(); e; e = e.NextSibling()) {
    if (e.GetName() != k.element) continue;
    result = 1;
    const XmlElemRef head = e.GetChild("Naglowek");
    const std::string form = head ? head.GetDescendantText("WariantFormularza") : std::string();
    const std::string refusal = Self().TakeEdition(form, head);
    if (!refusal.empty()) {
      if (showMessages) attach::Tell(refusal);
      return -1;
    }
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
          if (n == Page::kEdition.sum[part]) readSums[Index(part)] = values.Amount(name, c.GetText());
      } else if (name.size() == 3 && name[2] >= 'B' && name[2] <= 'E') {
        const int part = name[2] - 'B';
        std::array<std::string, 40> texts;
        for (XmlElemRef f = c.FirstChild(); f; f = f.NextSibling()) {
          const std::string fn = f.GetName();
          if (fn.size() < 4 || fn.size() > 6 || fn.compare(0, 3, name) != 0 ||
              fn.find_first_not_of("0123456789", 3) != std::string::npos)
            continue;
          const int slot = attach::NumberInName(fn.substr(3));
          if (slot >= 0 && slot < 40) texts[Index(slot)] = f.GetText();
        }
        Row r = Self().ReadRow(part, texts, Index(Page::kEdition.first[part]), values, name);
        const CAmount added = Self().Contribution(part, r);
        partSums[Index(part)] += added;
        sums[Index(part)] += added;
        rows[Index(part)].push_back(std::move(r));
      }
    }
    if (attach::RefuseUnread(values, showMessages)) return -1;
    attach::TellWzPartSumMismatches(readSums, partSums, Suffix());
  }
  return result;
}

template <class Page, class Row>
bool Attachment<Page, Row>::PrintInto(CMakeSth& out, int mode) const {
  if (GetPageCount() == 0) return false;
  const TaxpayerIdFields& p = Person();
  const int pages = GetPageCount();
  for (int page = 0; page < pages; ++page) {
    if (page) out.Make();
    out.Clear();
    Self().PrintPersonId(out, mode, p);
    out.SetField("2", std::to_string(taxYear));
    out.SetField("3", std::to_string(page + 1));
    attach::PrintPersonNames(out, 4, p);
    for (int part = 0; part < 4; ++part) {
      const auto& list = rows[Index(part)];
      const int n = Page::kEdition.first[part];
      for (int r = 1; r <= 2; ++r) {
        const std::size_t i = Index(page * 2 + r - 1);
        if (i >= list.size()) break;
        const Row& row = list[i];
        char prefix[16];
        std::snprintf(prefix, sizeof prefix, "%c.%d.", kPartLetters[part], r);
        const std::string pre = prefix;
        out.SetField(pre + std::to_string(n), row.name);
        Self().PrintId(out, pre, n, row, mode);
        out.SetField(pre + std::to_string(n + 2), row.number);
        out.SetField(pre + std::to_string(n + 3), attach::DateDMY(row.date));
        Self().PrintAmounts(out, pre, n, part, row, mode);
      }
    }
    if (page == pages - 1)
      for (int part = 0; part < 4; ++part)
        out.SetField(std::to_string(Page::kEdition.sum[part]), FormatAmountVariant(sums[Index(part)], mode, 2, true));
  }
  return true;
}

template <class Page, class Row>
bool Attachment<Page, Row>::PrintByCommand(int command) {
  if (GetPageCount() == 0) return false;
  if (displayed_ && !Validate()) return false;
  const Kind& k = ThisKind();
  const int schema = Self().SchemaIndex();
  const attach::Edition row{Page::kEdition.variant, k.systemCode, Page::kEdition.versions[schema], k.dates[schema],
                            k.form};
  const attach::EditionTable table{k.formCode, k.folder, k.element, k.formCode, "PITWZ", &row, 1};
  const int mode = command == edekcmd::kPrintPositions ? 1 : command == edekcmd::kPrintFormsProgram ? 2 : 0;
  const attach::FormsProgramForm zql{k.zqlSymbol, "PITWZ"};
  return attach::Print(
      command, table, 0, ownerId_, taxYear, [this, mode](CMakeSth& out, bool) { return PrintInto(out, mode); }, &zql);
}

}  // namespace pitwz
