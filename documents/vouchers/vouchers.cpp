/*
 * Turns vouchers between their database form and memory, and feeds them as documents to the rest
 * of the program. A year's table holds one row per voucher; Read and Write carry its plain
 * columns, while LoadVoucherItems and SaveVoucherItems carry the packed item list separately.
 * CDWSrc walks such a table by date: Open positions it, then each Next reads a row, builds the
 * document with MakeDocumentFromVoucher and lets ApplyVoucherAccountName replace the description.
 * Posting kinds go through a single switch, KindRowOf, so the document and the account check
 * agree.
 */
#include "documents/vouchers/vouchers.h"

#include <cmath>
#include <cstdio>
#include <cstring>

#include "database/fields/fieldhelpers.h"
#include "database/pool/dbhelpers.h"
#include "database/pool/dbpool.h"
#include "database/schema/schemabuild.h"
#include "database/schema/schemadecl.h"
#include "firms/accounts.h"
#include "platform/win/codepage.h"
#include "platform/win/utf8.h"

namespace dao = platform::dao;

namespace vouchers_impl {

using platform::win::CodePage;

// The fields are packed without gaps: unit 0 to 4, price 5 to 12, quantity 13 to 20, account 21 to
// 31. Bytes 32 to 39 are written as zero and not read. Stored lists depend on these offsets, so
// changing one makes existing rows unreadable.
constexpr std::size_t kFixedPart = 40;
constexpr std::size_t kUnitOffset = 0;
constexpr std::size_t kPriceOffset = 5;
constexpr std::size_t kQuantityOffset = 13;
constexpr std::size_t kAccountOffset = 21;
// Three lines of 84 characters and two line feeds: 3 * 84 + 2 = 254 bytes, as Windows-1250 takes
// one byte per character.
constexpr std::size_t kMaxDescriptionBytes = 254;

std::string Cut(std::string_view text, std::size_t chars) {
  return std::string(platform::win::Utf8Prefix(text, chars));
}

// A NUL-terminated text of at most width - 1 bytes into the fixed part.
void PutText(std::uint8_t* at, std::size_t width, std::string_view utf8) {
  const std::string bytes = platform::win::FromUtf8(utf8, CodePage::Windows1250);
  // No NUL is written here: it is there because the caller passes a zeroed buffer and the copy
  // stops one byte short of the width.
  std::memcpy(at, bytes.data(), std::min(bytes.size(), width - 1));
}

// Stops at the width as well as at a NUL, so a field filled to its last byte does not run into the
// next one.
std::string GetText(const std::uint8_t* at, std::size_t width) {
  std::size_t n = 0;
  while (n < width && at[n]) ++n;
  return platform::win::ToUtf8(std::string_view(reinterpret_cast<const char*>(at), n),
                               CodePage::Windows1250);
}

struct KindRow {
  int group;
  int subKind;
  int accountKind;
};

// Kind 0 and unknown kinds share the default row. It differs from kind 5 just in the sub-kind (3
// against 2), which BookColumnText uses to tell other expenses from wages.
KindRow KindRowOf(int kind) {
  switch (kind) {
    case 1:
      return {1, 1, 1};
    case 2:
      return {1, 2, 1};
    case 3:
      return {2, 1, 2};
    case 4:
      return {3, 1, 3};
    case 5:
      return {4, 2, 4};
    case 6:
      return {6, 1, 6};
    default:
      return {4, 3, 4};
  }
}

// Empty segments are kept: "402-01" gives "402" and "01", "402-" gives "402" and an empty one, and
// an empty account gives one empty segment.
std::vector<std::string> Segments(std::string_view account) {
  std::vector<std::string> out;
  std::size_t start = 0;
  while (true) {
    const std::size_t dash = account.find('-', start);
    out.emplace_back(account.substr(start, dash == std::string_view::npos ? dash : dash - start));
    if (dash == std::string_view::npos) break;
    start = dash + 1;
  }
  return out;
}

std::string TwoDigits(int n) {
  char buf[8];
  std::snprintf(buf, sizeof buf, "%02d", n % 100);
  return buf;
}

}  // namespace vouchers_impl

using namespace vouchers_impl;

// Indexed by combo position, not by kind: kind 1 is entry 0, and entry 5 belongs to kind 0.
// Convert with VoucherPositionOfKind first.
const char* const kVoucherKindTexts[kVoucherKindCount] = {"sprzedaż",
                                                          "pozostałe przychody",
                                                          "zakup",
                                                          "koszty uboczne zakupu",
                                                          "wynagrodzenia",
                                                          "pozostałe wydatki",
                                                          "koszty badawczo-rozwojowe"};

int VoucherKindOfPosition(int position) {
  if (position >= 0 && position <= 4) return position + 1;
  return position == 6 ? 6 : 0;
}

// Kinds outside 1 to 6 land on position 5, in step with the default row of KindRowOf, so the combo
// shows the kind that is really posted.
int VoucherPositionOfKind(int kind) {
  if (kind == 6) return 6;
  if (kind >= 1 && kind <= 5) return kind - 1;
  return 5;
}

void VoucherPostingOf(int kind, int& group, int& subKind, int& accountKind) {
  const KindRow row = KindRowOf(kind);
  group = row.group;
  subKind = row.subKind;
  accountKind = row.accountKind;
}

// Whole part and fraction are converted apart and added as raw units, with the fraction counted in
// ten-thousandths. 2.5 gives 2 and 5000; -1.25 gives -1 and -2500, since trunc leaves both parts
// with the same sign. A fraction that rounds up to 10000, as in 1.99999, carries into the whole
// part through the addition.
CAmount VoucherItem::QuantityAmount() const {
  const double whole = std::trunc(quantity);
  const double fraction = std::round((quantity - whole) * 10000.0);
  return CAmount::FromRaw(static_cast<std::int64_t>(whole) * CAmount::kScale +
                          static_cast<std::int64_t>(fraction));
}

CAmount VoucherItem::Value() const { return MultiplyAmounts(price, QuantityAmount()); }

std::string JoinVoucherLines(const std::array<std::string, VoucherItem::kLineCount>& lines) {
  // Drops just the trailing empty lines, so a gap inside stays: "a", "", "b" becomes "a\n\nb",
  // while "a", "", "" becomes "a". With all three empty, last ends at -1 and the result is empty.
  int last = VoucherItem::kLineCount - 1;
  while (last >= 0 && lines[last].empty()) --last;
  std::string out;
  for (int i = 0; i <= last; ++i) {
    if (i) out += '\n';
    out += lines[i];
  }
  return out;
}

std::array<std::string, VoucherItem::kLineCount> SplitVoucherLines(std::string_view text) {
  std::array<std::string, VoucherItem::kLineCount> lines;
  std::size_t line = 0;
  std::string current;
  for (char ch : text) {
    if (ch == '\r') continue;
    if (ch == '\n') {
      if (line < lines.size()) lines[line] = Cut(current, VoucherItem::kLineChars);
      // Counts on past the third line, so that the bounds checks drop the later text instead of
      // overwriting a line.
      ++line;
      current.clear();
      continue;
    }
    current += ch;
  }
  // The last line has no line feed after it and is stored here.
  if (line < lines.size()) lines[line] = Cut(current, VoucherItem::kLineChars);
  return lines;
}

// An item takes 40 bytes, its description and one NUL: a description of "abc" makes 44 bytes. Any
// change here needs the same change in DecodeVoucherItems.
std::vector<std::uint8_t> EncodeVoucherItems(const std::vector<VoucherItem>& items) {
  std::vector<std::uint8_t> out;
  for (const VoucherItem& item : items) {
    // Zeroed for each item: this ends the two texts and clears the unused tail.
    std::uint8_t fixed[kFixedPart] = {};
    PutText(fixed + kUnitOffset, 5, Cut(item.unit, 4));
    const std::int64_t price = item.price.GetRaw();
    // Copied bytewise because offset 5 is not aligned for an 8-byte value. The bytes keep the
    // machine's own order.
    std::memcpy(fixed + kPriceOffset, &price, sizeof price);
    std::memcpy(fixed + kQuantityOffset, &item.quantity, sizeof item.quantity);
    PutText(fixed + kAccountOffset, 11, Cut(item.account, 10));
    out.insert(out.end(), fixed, fixed + kFixedPart);
    const std::string text =
        platform::win::FromUtf8(JoinVoucherLines(item.lines), CodePage::Windows1250);
    out.insert(out.end(), text.begin(), text.end());
    out.push_back(0);
  }
  return out;
}

std::vector<VoucherItem> DecodeVoucherItems(const std::vector<std::uint8_t>& bytes) {
  std::vector<VoucherItem> items;
  std::size_t pos = 0;
  // The subtraction cannot wrap: pos becomes end + 1 with end below the size, so it is at most the
  // size. An empty column gives no items.
  while (bytes.size() - pos >= kFixedPart) {
    const std::uint8_t* fixed = bytes.data() + pos;
    // The search for the terminator starts after the fixed part, which contains zero bytes of its
    // own.
    std::size_t end = pos + kFixedPart;
    while (end < bytes.size() && bytes[end]) ++end;
    if (end >= bytes.size()) break;  // no terminator: the item was cut
    VoucherItem item;
    item.unit = GetText(fixed + kUnitOffset, 5);
    std::int64_t price = 0;
    std::memcpy(&price, fixed + kPriceOffset, sizeof price);
    item.price = CAmount::FromRaw(price);
    std::memcpy(&item.quantity, fixed + kQuantityOffset, sizeof item.quantity);
    // An infinite or NaN quantity could not be converted to an integer in QuantityAmount, so it
    // counts as zero.
    if (!std::isfinite(item.quantity)) item.quantity = 0;
    item.account = GetText(fixed + kAccountOffset, 11);
    // Limits just the text that is used. The next item is still found from the real terminator, so
    // a longer description does not shift the items after it.
    const std::size_t length = std::min(end - pos - kFixedPart, kMaxDescriptionBytes);
    const std::string text = platform::win::ToUtf8(
        std::string_view(reinterpret_cast<const char*>(fixed + kFixedPart), length),
        CodePage::Windows1250);
    item.lines = SplitVoucherLines(text);
    items.push_back(std::move(item));
    pos = end + 1;
  }
  return items;
}

CAmount VoucherItemsTotal(const std::vector<VoucherItem>& items) {
  CAmount total;
  for (const VoucherItem& item : items) total += item.Value();
  return total;
}

// Compares whole segments, not characters: "402-01-1" and "402-01-2" give "402-01", but "402-1"
// and "402-10" give "402". The common list starts as the first account and can only shrink, so the
// order of the items does not matter.
std::string CommonAccount(const std::vector<VoucherItem>& items) {
  if (items.empty()) return {};
  std::vector<std::string> common = Segments(items.front().account);
  for (const VoucherItem& item : items) {
    if (item.account.empty()) return {};
    const std::vector<std::string> s = Segments(item.account);
    std::size_t n = 0;
    while (n < common.size() && n < s.size() && common[n] == s[n]) ++n;
    common.resize(n);
    if (common.empty()) return {};
  }
  std::string out;
  for (std::size_t i = 0; i < common.size(); ++i) {
    if (i) out += '-';
    out += common[i];
  }
  return out;
}

std::string InternalVoucher::DisplayNumber() const { return std::to_string(number) + suffix; }

// Reads the row the recordset stands on, without the items. The posting kind is kept in the column
// spare1.
void InternalVoucher::Read(dao::CdbRecordset& rs) {
  std::int32_t d = 0;
  ReadFieldAsLong(rs, "DocDate", &d);
  date = static_cast<PackedDate>(d);
  ReadFieldAsShort(rs, "Number", &number);
  ReadFieldString(rs, "Suffix", &suffix);
  ReadFieldString(rs, "Account", &account);
  ReadFieldString(rs, "Comment1", &comment1);
  ReadFieldString(rs, "Comment2", &comment2);
  total = CAmount();
  GetAmountField(rs, "Total", total);
  ReadFieldAsShort(rs, "spare1", &postingKind);
}

// Just sets fields: the caller begins the edit and updates the row, and saves the items with
// SaveVoucherItems. The cuts match the text widths in VoucherTableDecl and must change with them.
void InternalVoucher::Write(dao::CdbRecordset& rs) const {
  SetFieldLong(rs, "DocDate", static_cast<std::int32_t>(date));
  SetFieldInt16(rs, "Number", number);
  WriteFieldAmount(rs, "Total", &total);
  SetFieldString(rs, "Suffix", Cut(suffix, 12));
  SetFieldString(rs, "Account", Cut(account, 10));
  SetFieldString(rs, "Comment1", Cut(comment1, 80));
  SetFieldString(rs, "Comment2", Cut(comment2, 80));
  SetFieldInt16(rs, "spare1", postingKind);
}

std::string VoucherTableName(int year) { return "DW" + TwoDigits(year); }

// With the key on Number alone, a number can occur once in a year's table, whatever its suffix.
// CDWSrc depends on Index1 for its date order.
schema::TableDecl VoucherTableDecl(const std::string& name) {
  schema::TableDecl t(name);
  t.Long("DocDate").Integer("Number").Text("Suffix", 12, true).Text("Account", 10, true);
  t.Text("Comment1", 80, true).Text("Comment2", 80, true).Currency("Total");
  t.Integer("spare1").Integer("spare2").Text("spare3", 30, true).LongBinary("Items");
  t.Primary("PrimaryKey", {"Number"}).Index("Index1", {"DocDate", "Number"});
  return t;
}

void CreateInternalVoucherTable(const std::string& name, dao::CdbDatabase& db) {
  schema::CreateTable(db, VoucherTableDecl(name));
}

void EnsureVoucherTable(dao::CdbDatabase& db, int year) {
  const std::string name = VoucherTableName(year);
  if (!TableExists(db, name)) CreateInternalVoucherTable(name, db);
}

// Replaces the list, so items of a previously loaded voucher do not stay when the column is Null.
void LoadVoucherItems(dao::CdbRecordset& rs, std::vector<VoucherItem>& items) {
  const dao::Variant value = rs.GetField("Items");
  items = value.IsNull() || value.IsEmpty() ? std::vector<VoucherItem>()
                                            : DecodeVoucherItems(value.bytes());
}

void SaveVoucherItems(dao::CdbRecordset& rs, const std::vector<VoucherItem>& items) {
  const std::vector<std::uint8_t> bytes = EncodeVoucherItems(items);
  dao::Variant value;
  MakeBinaryVariant(value, bytes.data(), static_cast<std::int32_t>(bytes.size()));
  rs.SetField("Items", value);
}

// The account kind has no place in the document, so it is dropped here and ApplyVoucherAccountName
// derives it again from the posting kind.
void MakeDocumentFromVoucher(const InternalVoucher& v, DocRecord& doc) {
  doc.Init(regkind::kBook, v.date, 1);
  doc.inBook = 1;
  doc.SetNumber(v.DisplayNumber());
  doc.bookAmount = v.total;
  doc.SetAccount(v.account);
  doc.SetDescription("dowód wewnętrzny");
  int group = 4, subKind = 3, accountKind = 4;
  VoucherPostingOf(v.postingKind, group, subKind, accountKind);
  doc.group = static_cast<std::uint8_t>(group);
  doc.subKind = static_cast<std::uint8_t>(subKind);
}

// Must run after MakeDocumentFromVoucher, which sets the account and the default description. That
// description stays when the account is empty, the chart cannot be opened, or the account is
// absent or of another kind. For posting kind 3, for example, the entry must have account kind 2.
void ApplyVoucherAccountName(std::int32_t firmId, int postingKind, DocRecord& doc) {
  if (doc.account.empty()) return;
  int group = 0, subKind = 0, accountKind = 0;
  VoucherPostingOf(postingKind, group, subKind, accountKind);
  AcctLookup lookup(firmId);
  if (!OpenKontLinTable(lookup)) return;
  AcctEntry entry;
  if (lookup.Find(entry, doc.account) && entry.kind == accountKind) doc.SetDescription(entry.name);
}

// MoveLast follows the index current on the table, so the caller must have set Index1 for the last
// row to be the latest by date. After 12 and "/03/24", a voucher of April 2024 gets 13 and
// "/04/24".
void NextVoucherNumber(dao::CdbRecordset& table, PackedDate date, std::int16_t& number,
                       std::string& suffix) {
  std::vector<std::uint8_t> mark;
  const bool hadRow = !table.GetBOF() && !table.GetEOF();
  // Remembers the caller's row, as MoveLast leaves it. Without a current row there is no bookmark
  // to take or restore.
  if (hadRow) mark = table.GetBookmark();
  table.MoveLast();
  if (table.GetEOF()) {
    number = 1;
    suffix = "/" + TwoDigits(PackedMonth(date)) + "/" + TwoDigits(PackedYear(date));
    return;
  }
  InternalVoucher last;
  last.Read(table);
  number = static_cast<std::int16_t>(last.number + 1);
  suffix = AdaptNumberToDate(last.suffix, last.date, date);
  if (hadRow) table.SetBookmark(mark);
}

// Goes through the text digit run by digit run and copies everything else unchanged. "/03/24"
// moved from March 2024 to January 2025 becomes "/01/25". If either date is zero, the text comes
// back as it was.
std::string AdaptNumberToDate(std::string_view text, PackedDate oldDate, PackedDate newDate) {
  if (!oldDate || !newDate) return std::string(text);
  const int oldMonth = PackedMonth(oldDate);
  const int newMonth = PackedMonth(newDate);
  const int oldYear = PackedYear(oldDate);
  const int newYear = PackedYear(newDate);
  std::string out;
  bool monthDone = false;
  std::size_t i = 0;
  while (i < text.size()) {
    if (text[i] < '0' || text[i] > '9') {
      out += text[i++];
      continue;
    }
    std::size_t j = i;
    while (j < text.size() && text[j] >= '0' && text[j] <= '9') ++j;
    const std::string run(text.substr(i, j - i));
    // Runs of more than nine digits could overflow a 32-bit long in stol. They get -1, which
    // matches neither month nor year, and are copied.
    const long value = run.size() <= 9 ? std::stol(run) : -1;
    // The month is tested before the year and replaced once. For "/12/12" moved from December 2012
    // to November 2013, the first 12 becomes the month 11 and the second the year 13.
    if (!monthDone && run.size() <= 2 && value == oldMonth) {
      if (newMonth >= 10)
        out += std::to_string(newMonth);
      else
        out += (run.size() == 2 && value < 10 ? "0" : "") + std::to_string(newMonth);
      monthDone = true;
    } else if (run.size() == 2 && run == TwoDigits(oldYear)) {
      out += TwoDigits(newYear);
    } else if (run.size() >= 3 && value == oldYear) {
      out += std::to_string(newYear);
    } else {
      out += run;
    }
    i = j;
  }
  return out;
}

// Keeps a reference to the database, which must outlive this source.
CDWSrc::CDWSrc(dao::CdbDatabase& db, std::int32_t firmId, PackedDate first, PackedDate last)
    : db_(db), firmId_(firmId), first_(first), last_(last) {}

CDWSrc::~CDWSrc() = default;

// Returns 0 when there is a row to read and 1 when the table or a row is missing. The table is
// chosen by the year of the first date alone, so both dates must lie in one year.
int CDWSrc::Open() {
  // Set before anything can fail, so that Next returns false unless the seek has found a row.
  end_ = true;
  const std::string name = VoucherTableName(PackedYear(first_));
  if (!TableExists(db_, name)) return 1;
  table_ = db_.OpenRecordset(name, dao::dbOpenTable);
  table_.SetIndex("Index1");
  // Only the date part of the two-part key is given, which finds the first voucher dated on or
  // after the first date.
  table_.Seek(">=", {dao::Variant::Long(static_cast<std::int32_t>(first_))});
  end_ = table_.GetNoMatch();
  return end_ ? 1 : 0;
}

bool CDWSrc::Next(DocRecord& document, std::vector<DocPayment>& lines) {
  if (end_) return false;
  InternalVoucher v;
  v.Read(table_);
  // Index1 gives the rows by date, so the first one past the range ends the walk. The table is not
  // moved then, and further calls return false on the same row.
  if (v.date > last_) return false;
  MakeDocumentFromVoucher(v, document);
  // The list is reused between calls, and a voucher brings no payments of its own.
  lines.clear();
  ApplyVoucherAccountName(firmId_, v.postingKind, document);
  table_.MoveNext();
  end_ = table_.GetEOF();
  return true;
}

void CDWSrc::Close() {
  if (table_.IsOpen()) table_.Close();
  end_ = true;
}

void VoucherTemplate::Read(dao::CdbRecordset& rs) {
  ReadFieldString(rs, "Code", &code);
  ReadFieldString(rs, "Unit", &unit);
  price = CAmount();
  GetAmountField(rs, "Price", price);
  quantity = 0;
  ReadFieldDouble(rs, "Qty", &quantity);
  ReadFieldString(rs, "Account", &account);
  std::string text;
  ReadFieldString(rs, "Descr", &text);
  lines = SplitVoucherLines(text);
}

void VoucherTemplate::Write(dao::CdbRecordset& rs) const {
  SetFieldString(rs, "Code", Cut(code, 10));
  SetFieldString(rs, "Unit", Cut(unit, 4));
  WriteFieldAmount(rs, "Price", &price);
  SetFieldDouble(rs, "Qty", quantity);
  SetFieldString(rs, "Account", Cut(account, 10));
  // Each line is cut before joining, so the text has at most 254 characters and the cut to 255
  // takes nothing from the last line.
  std::array<std::string, VoucherItem::kLineCount> cut;
  for (int i = 0; i < VoucherItem::kLineCount; ++i) cut[i] = Cut(lines[i], VoucherItem::kLineChars);
  SetFieldString(rs, "Descr", Cut(JoinVoucherLines(cut), 255));
}

// Takes the columns from the firm's schema, so the table under another name cannot drift from
// them. If the schema lacks the template table, nothing is created.
void CreateVoucherTemplateTable(dao::CdbDatabase& db, const std::string& name) {
  for (const schema::TableDecl& t : schema::FirmSchema().tables) {
    if (t.name() != kVoucherTemplateTable) continue;
    schema::TableDecl copy = t;
    if (name != t.name()) {
      // A declaration gets its name when constructed, so a renamed one is built field by field and
      // its key on Code is declared again.
      schema::TableDecl renamed(name);
      for (const schema::FieldDecl& f : t.fields()) renamed.Field(f);
      copy = renamed.Primary("PrimaryKey", {"Code"});
    }
    schema::CreateTable(db, copy);
    return;
  }
}
