/*
 * Writes the item table to a TAB-separated text file and reads such a file back as new items. Both
 * directions share one order of 20 fields, so a change to the array in ExportGoods needs the same
 * change in ReadGoodsLine and kFieldNames. Export builds the whole text in memory before it
 * touches the target file. Import checks each line in full before adding a row, counts faulty
 * lines and duplicate codes and goes on, and stops at other database errors. Text is Windows-1250
 * in the file and UTF-8 in ItemRecord.
 */
#include "invoicing/goods/goodsfile.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <vector>

#include "base/files/fileerror.h"
#include "base/msgbox/msgbox.h"
#include "base/settings/machineini.h"
#include "base/text/compose.h"
#include "base/text/tabfields.h"
#include "database/fields/fieldhelpers.h"
#include "database/pool/dbhelpers.h"
#include "invoicing/goods/itemrecord.h"
#include "invoicing/model/invline.h"
#include "platform/win/codepage.h"
#include "platform/win/fileupdate.h"

namespace dao = platform::dao;

namespace {

using platform::win::CodePage;

// Stands for a line break inside the description, because a real LF would end the item's line. A
// text byte equal to it is blanked on export, or it would come back as a line break.
constexpr char kLineMark = '\xFF';

// A text field in Windows-1250 that cannot break the line or the fields.
std::string FileText(std::string_view utf8) {
  // Converted first, so that the comparison with the mark is made on single Windows-1250 bytes and
  // not on parts of UTF-8 sequences.
  std::string bytes = platform::win::FromUtf8(utf8, CodePage::Windows1250);
  for (char& c : bytes)
    if (c == '\t' || c == '\r' || c == '\n' || c == kLineMark) c = ' ';
  return bytes;
}

// A price with its decimals (up to the four the reader takes), two at least.
std::string FileAmount(CAmount a) { return a.FormatEx(false, AmountDecimals(a, 2), true, false, false); }

// With a point whatever the locale's separator (the reader takes a point).
std::string FileQuantity(double q) { return QuantityAsAmount(q).FormatEx(false, 4, true, false, false); }

std::string Utf8(std::string_view bytes) { return platform::win::ToUtf8(bytes, CodePage::Windows1250); }

// An empty text is not a digit code.
bool IsDigitCode(std::string_view s) {
  for (char c : s)
    if (c < '0' || c > '9') return false;
  return !s.empty();
}

// The whole field must read as an amount: blanks, an optional '-', digits and
// an optional '.' with up to four decimals, within the amount's range. A field
// the parser would read only in part ("12,50") or too large for the column
// makes the line faulty rather than a wrong or empty price.
bool ParseAmount(std::string_view text, CAmount& out) {
  std::size_t i = 0;
  while (i < text.size() && text[i] == ' ') ++i;
  const std::size_t start = i;
  if (i < text.size() && text[i] == '-') ++i;
  const std::size_t digits = i;
  while (i < text.size() && text[i] >= '0' && text[i] <= '9') ++i;
  // At least one digit must stand before the point, so "-" and ".5" are refused.
  if (i == digits) return false;
  if (i < text.size() && text[i] == '.') {
    const std::size_t decimals = ++i;
    while (i < text.size() && text[i] >= '0' && text[i] <= '9') ++i;
    // "1.2345" has four decimals and passes, "1.23456" is refused rather than rounded.
    if (i - decimals > 4) return false;
  }
  // Text left after the number, such as the comma in "12,50", leaves i short of the end and
  // refuses the field. The parser gets the text without its leading blanks.
  return i == text.size() && ParseDecimalAmount(text.substr(start), out);
}

// The whole field as a decimal integer (blanks before it, an optional '-')
// within from..to.
bool ParseInteger(std::string_view text, long from, long to, long& out) {
  std::size_t i = 0;
  while (i < text.size() && text[i] == ' ') ++i;
  const bool negative = i < text.size() && text[i] == '-';
  if (negative) ++i;
  if (i == text.size()) return false;
  long value = 0;
  for (; i < text.size(); ++i) {
    if (text[i] < '0' || text[i] > '9') return false;
    value = value * 10 + (text[i] - '0');
    // Checked after each digit, so value never grows beyond a few millions and cannot overflow a
    // 32-bit long however many digits follow. The limit lies above the ranges the callers pass.
    if (value > 1000000) return false;
  }
  out = negative ? -value : value;
  // out is set even when the range check fails, so it counts only with a true result.
  return out >= from && out <= to;
}

// What the summary names of the first faulty line.
const char* const kFieldNames[20] = {"kod",
                                     "PKWiU/CN",
                                     "j.m.",
                                     "cena A",
                                     "cena B",
                                     "cena C",
                                     "cena nabycia",
                                     "brutto",
                                     "stawka VAT",
                                     "magazynowy",
                                     "stan",
                                     "stan minimalny",
                                     "stan maksymalny",
                                     "konto",
                                     "nazwa",
                                     "waluta",
                                     "rodzaj zwolnienia",
                                     "podstawa zwolnienia",
                                     "art. 100",
                                     "załącznik 15"};

// Kalder.ini [Towary] ImportMaxMB: the largest goods file read, in megabytes.
int GoodsImportMaxMB() {
  const int mb = GetMachineIniInt("Towary", "ImportMaxMB", 100);
  // A zero or negative setting falls back to the default instead of refusing each non-empty file.
  return mb > 0 ? mb : 100;
}

// One line of the file as an item; false, with what is wrong in fault, for a
// faulty line.
bool ReadGoodsLine(const std::vector<std::string_view>& f, int found, ItemRecord& item,
                   std::string& fault) {
  // Must come first: the code below indexes f up to 19 without further checks.
  if (found < 20) {
    fault = "za mało pól";
    return false;
  }
  // Names the field and its raw value for the summary and returns false, so a check can end with
  // "return refuse(n)".
  auto refuse = [&](int field) {
    fault = NamedOutsideValue(kFieldNames[field], Utf8(f[static_cast<std::size_t>(field)]));
    return false;
  };
  const std::string_view code = f[0];
  // Up to 10 bytes may hold anything, 11 to 14 only digits. The field is still Windows-1250 here,
  // so bytes are characters.
  if (code.empty() || (code.size() > 10 && (code.size() > 14 || !IsDigitCode(code))))
    return refuse(0);
  CAmount amounts[7];
  for (int i = 0; i < 7; ++i) {
    // The amounts are not adjacent in the file: indexes 0 to 3 are fields 3 to 6 (three sale
    // prices and the purchase price), 4 to 6 are fields 10 to 12 (the quantities).
    const int field = i < 4 ? 3 + i : 10 + i - 4;
    if (!ParseAmount(f[static_cast<std::size_t>(field)], amounts[i])) return refuse(field);
  }
  long grossFlags = 0, rateCode = 0, exemptKind = 0;
  if (!ParseInteger(f[7], INT16_MIN, INT16_MAX, grossFlags)) return refuse(7);
  // Taken as unsigned 16-bit; the export writes the stored signed value.
  if (!ParseInteger(f[8], INT16_MIN, UINT16_MAX, rateCode)) return refuse(8);
  // Both spellings of a 16-bit code end up the same: 65535 and -1 are each stored as -1.
  item.rateCode = static_cast<std::int16_t>(static_cast<std::uint16_t>(rateCode));
  // The exemption kind is read only for code 3, so a bad value there does not make a line with
  // another code faulty.
  if (item.rateCode == 3 && !ParseInteger(f[16], 0, UINT8_MAX, exemptKind)) return refuse(16);
  item.code = Utf8(code);
  // Texts are cut to the column's length before the conversion to UTF-8, while one byte is one
  // character. Cutting afterwards could split a Polish letter.
  item.symbol = Utf8(f[1].substr(0, 16));
  item.unit = Utf8(f[2].substr(0, 4));
  for (int i = 0; i < 3; ++i) item.prices[i] = amounts[i];
  item.basePrice = amounts[3];
  item.grossFlags = static_cast<std::int16_t>(grossFlags);
  item.stock = f[9] == "1";
  item.quantity = amounts[4].ToDouble();
  item.minimum = amounts[5].ToDouble();
  item.maximum = amounts[6].ToDouble();
  item.account = Utf8(f[13].substr(0, 10));
  std::string descr(f[14].substr(0, 512));
  // The mark goes back to LF before the conversion; afterwards the byte would already be a
  // two-byte UTF-8 character.
  for (char& c : descr)
    if (c == kLineMark) c = '\n';
  item.description = SplitDescription(Utf8(descr));
  item.currency = Utf8(f[15].substr(0, 3));
  // A file without a currency means PLN, as Load does for an empty column.
  if (item.currency.empty()) item.currency = "PLN";
  if (item.rateCode == 3) {
    item.exemptKind = static_cast<std::uint8_t>(exemptKind);
    item.exemptBasis = Utf8(f[17].substr(0, 127));
  }
  // The flag counts only with rate code 9, the same rule as in ItemRecord::Save.
  item.art100 = item.rateCode == 9 && f[18] == "1";
  item.annex15 = f[19] == "1";
  return true;
}

}  // namespace

// The file is written only after the last row has been read, so a database error on the way leaves
// an existing file as it was.
bool ExportGoods(dao::CdbDatabase& db, const std::string& path) {
  std::string content;
  try {
    // A table-type recordset is needed for SetIndex, and the index gives the order of the rows.
    dao::CdbRecordset rs = db.OpenRecordset("Item", dao::dbOpenTable, dao::dbReadOnly);
    rs.SetIndex("PrimaryKey");
    for (; !rs.GetEOF(); rs.MoveNext()) {
      ItemRecord item;
      item.Load(rs);
      // The description's own line breaks travel as the mark.
      std::string joined = platform::win::FromUtf8(JoinDescription(item.description), CodePage::Windows1250);
      // The description does not go through FileText, which would blank its line breaks. LF
      // becomes the mark, while a mark byte already in the text becomes a blank.
      for (char& c : joined) {
        if (c == '\n')
          c = kLineMark;
        else if (c == '\t' || c == '\r' || c == kLineMark)
          c = ' ';
      }
      const std::string fields[20] = {
          FileText(item.code), FileText(item.symbol), FileText(item.unit), FileAmount(item.prices[0]),
          FileAmount(item.prices[1]), FileAmount(item.prices[2]), FileAmount(item.basePrice),
          std::to_string(item.grossFlags), std::to_string(item.rateCode), item.stock ? "1" : "0",
          FileQuantity(item.quantity), FileQuantity(item.minimum), FileQuantity(item.maximum),
          FileText(item.account), joined, FileText(item.currency), std::to_string(item.exemptKind),
          FileText(item.exemptBasis), item.art100 ? "1" : "0", item.annex15 ? "1" : "0"};
      // The TAB goes before each field but the first, so a line has exactly 19 of them and empty
      // fields keep their place.
      for (int i = 0; i < 20; ++i) {
        if (i) content += '\t';
        content += fields[i];
      }
      content += "\r\n";
    }
  } catch (const dao::CdbException& e) {
    ShowDaoError(e);
    return false;
  }
  if (!platform::win::WriteFileReplacing(path, content)) {
    ShowFileException(FileError::FromErrno(errno, path));
    return false;
  }
  MsgBox("Eksport zakończony pomyślnie", MB_OK | MB_ICONINFORMATION);
  return true;
}

bool ImportGoods(dao::CdbDatabase& db, const std::string& path, GoodsImportCounts& counts) {
  counts = {};
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    // A stream need not set errno when it fails to open; ENOENT then stands in so that some error
    // is shown.
    ShowFileException(FileError::FromErrno(errno ? errno : ENOENT, path));
    return false;
  }
  const int limit = GoodsImportMaxMB();
  struct stat st {};
  // Multiplied as long long, since 2048 MB in bytes would already overflow an int.
  if (::stat(path.c_str(), &st) == 0 &&
      static_cast<long long>(st.st_size) > static_cast<long long>(limit) * 1024 * 1024) {
    MsgBox("Plik jest za duży, by go zaimportować (ponad " + std::to_string(limit) + " MB)");
    return false;
  }
  std::stringstream whole;
  whole << in.rdbuf();
  const std::string data = whole.str();
  bool ok = true;
  std::string firstFault;
  try {
    dao::CdbRecordset rs = db.OpenRecordset("Item", dao::dbOpenTable);
    std::size_t at = 0;
    int lineNo = 0;
    // Holds views and not copies, so its contents are used only within the pass that filled it.
    std::vector<std::string_view> f;
    while (at < data.size()) {
      ++lineNo;
      std::size_t end = data.find('\n', at);
      // The line keeps its LF; the last line may lack one and then runs to the end of the data.
      std::string line = data.substr(at, end == std::string::npos ? std::string::npos : end + 1 - at);
      at = end == std::string::npos ? data.size() : end + 1;
      // Text mode: CR LF reads as LF.
      if (line.size() >= 2 && line[line.size() - 2] == '\r' && line.back() == '\n') line.erase(line.size() - 2, 1);
      const int found = SplitTabFields(line, f, 20);
      // A new item for each line, so that fields set only for some rate codes do not carry over
      // from the line before.
      ItemRecord item;
      std::string fault;
      if (!ReadGoodsLine(f, found, item, fault)) {
        // The old value of the count is tested, so only the first faulty line gives its number and
        // reason.
        if (counts.faulty++ == 0) firstFault = "wiersz " + std::to_string(lineNo) + ": " + fault;
        continue;
      }
      // The inner try keeps a duplicate code from ending the import. Other database errors are
      // thrown on to the outer catch, which ends the loop.
      try {
        rs.AddNew();
        item.Save(rs);
        rs.Update();
        // Counted only after Update has succeeded, so created and lastCode speak of stored rows.
        ++counts.created;
        counts.lastCode = item.code;
      } catch (const dao::CdbException& e) {
        // The pending new row is dropped before the next AddNew. The edit mode is tested because
        // AddNew itself may have thrown, leaving nothing to cancel.
        if (rs.GetEditMode() != 0) rs.CancelUpdate();
        if (e.Number() != dao::err::kDuplicateKey) throw;
        ++counts.duplicates;
      }
    }
  } catch (const dao::CdbException& e) {
    ShowDaoError(e);
    ok = false;
  }
  // Shown after a database error too, with the counts reached up to that point.
  std::string text = "Import zakończony. Ilość utworzonych rekordów: " + std::to_string(counts.created);
  if (counts.duplicates)
    text += "\nIlość pominiętych z powodu powtórzonego kodu: " + std::to_string(counts.duplicates);
  if (counts.faulty)
    text += "\nIlość pominiętych, wadliwych pozycji: " + std::to_string(counts.faulty) +
            "\nPierwsza wadliwa pozycja - " + firstFault;
  MsgBox(text, MB_OK | MB_ICONINFORMATION);
  return ok;
}
