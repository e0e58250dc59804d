/*
 * Exports the declarations of one firm or owner from two registers, numbered 0 and 1. For each
 * register ExportRegister writes a line per declaration, a binary file of attachments and a table
 * of when users last saw the entries. The running line number ties the attachments to their
 * declaration, so it is written to both files. A database error inside one declaration is logged
 * and shown, and the loop goes on with the next. The files are closed explicitly at the end so
 * that a failed write is reported.
 */
#include "exchange/export/declarationfiles.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <string_view>
#include <utility>
#include <vector>

#include "base/dates/packeddate.h"
#include "database/fields/fieldhelpers.h"
#include "documents/shared/joblog.h"
#include "exchange/export/tablewriter.h"
#include "exchange/kdx/codec.h"
#include "platform/win/folders.h"
#include "shell/app/apphelpers.h"

namespace kdx {

namespace dao = platform::dao;
namespace pw = platform::win;

using K = ColumnKind;

// ExportRegister appends the values by position, so its chain of calls must follow this order. It
// fills the first 26 columns for every declaration and leaves the last two to PutCipher.
const FileColumns& DeclarationColumns() {
  static const FileColumns columns = {
      {"", K::Number},   // the line's number, which the attachments name
      {"", K::Integer},  // sub: its hexadecimal text in decimal
      {"time_chgd", K::DateTime},
      {"", K::Date},  // thru_date, a number of the record
      {"", K::Date},  // from_date
      {"symbol", K::Utf8Text, 12},
      {"name", K::Utf8Text, 16},
      ByteColumn("korekta"),
      ByteColumn("type"),
      ShortColumn("status"),  // 10
      {"time_sent", K::DateTime},
      {"ref", K::Stored, 32},
      ByteColumn("auth"),
      {"complete", K::Flag},
      {"", K::Date},  // date_filled
      {"first_name", K::Utf8Text, 15},
      {"last_name", K::Utf8Text, 30},
      {"phone", K::Utf8Text, 12},
      {"US", K::Utf8Text, 40},
      {"kraj1", K::Utf8Text, 24},  // 20
      {"kraj2", K::Utf8Text, 24},
      {"chgd_by", K::Integer},
      // The return and its receipt: XML documents, kept as UTF-8 by every
      // writer, byte for byte.
      {"doc", K::Utf8Memo},
      {"info", K::Utf8Memo},
      {"UPO", K::Utf8Memo},
      {"note", K::Utf8Memo},
      {"", K::Sealed},  // iv
      {"", K::Sealed},  // k
  };
  return columns;
}

const FileColumns& DeclarationSeenColumns() {
  static const FileColumns columns = {{"user_id", K::Number}, {"", K::Integer}, {"last_seen", K::DateTime}};
  return columns;
}

namespace {

// The exact sizes in bytes that k and iv must have; PutCipher leaves out both when either differs.
constexpr std::size_t kKeySize = 32;
constexpr std::size_t kIvSize = 16;
constexpr std::size_t kMaxAttachmentName = 255;

// The sub-account: a hexadecimal text, written in decimal.
std::int32_t SubNumber(const dao::CdbRecordset& rs) {
  // "1A" becomes 26, and a text that does not begin with a hexadecimal number becomes 0.
  return static_cast<std::int32_t>(std::strtoul(FieldText(rs, "sub").c_str(), nullptr, 16));
}

// The time starts at 0, which is the result whenever ReadFieldTime does not set it.
std::int64_t TimeOf(dao::CdbRecordset& rs, const char* field) {
  std::int64_t time = 0;
  ReadFieldTime(rs, field, &time);
  return time;
}

// The attachments file, made at its first record.
class AttachmentFile {
 public:
  explicit AttachmentFile(std::string path) : path_(std::move(path)) {}
  // Covers the way out by an exception, so a failure to close goes unreported here; Close is the
  // call that reports it.
  ~AttachmentFile() {
    if (file_) std::fclose(file_);
  }
  // Two copies would close the same FILE twice.
  AttachmentFile(const AttachmentFile&) = delete;
  AttachmentFile& operator=(const AttachmentFile&) = delete;

  void Write(std::uint32_t line, std::string_view name, const std::vector<std::uint8_t>& data) {
    // Opened at the first record, so a register with no attachments creates no file.
    if (!file_ && !(file_ = std::fopen(path_.c_str(), "wb")))
      throw FileError::FromErrno(errno, path_);
    std::string head;
    const auto le32 = [&head](std::uint32_t v) {
      for (int b = 0; b < 4; ++b) head += static_cast<char>(v >> (8 * b));
    };
    le32(line);
    head += static_cast<char>(name.size());
    le32(static_cast<std::uint32_t>(data.size()));
    head.append(name);
    // A short write need not set errno, so EIO stands in when it is 0.
    if (std::fwrite(head.data(), 1, head.size(), file_) != head.size() ||
        (!data.empty() && std::fwrite(data.data(), 1, data.size(), file_) != data.size()))
      throw FileError::FromErrno(errno ? errno : EIO, path_);
  }
  void Close() {
    // fclose writes out what is still buffered, so a full disk may show only here. The pointer is
    // cleared first, which keeps the destructor from closing the file again.
    if (file_ && std::fclose(std::exchange(file_, nullptr)) != 0)
      throw FileError::FromErrno(errno, path_);
  }

 private:
  std::string path_;
  std::FILE* file_ = nullptr;
};

// The name as the record's length byte can hold it: at most 255 bytes, cut
// at a character's start (the designed length byte wrapped silently).
std::string AttachmentName(std::string name, const std::string& symbol, std::uint32_t line) {
  if (name.size() <= kMaxAttachmentName) return name;
  // name[cut] is the first byte to be dropped. While it is a UTF-8 continuation byte the cut moves
  // back: a two-byte character at 254 and 255 gives a cut of 254, so no half character remains.
  std::size_t cut = kMaxAttachmentName;
  while (cut > 0 && (static_cast<unsigned char>(name[cut]) & 0xC0) == 0x80) --cut;
  // Logged before the cut, so that the log shows the full name.
  JobLogProblem("Skrócono nazwę załącznika deklaracji %s (pozycja %u): %s", symbol.c_str(), line,
                name.c_str());
  name.resize(cut);
  return name;
}

// Columns 27 and 28: the cipher's vector and key, sealed. Rows of this
// program keep none, so both stay empty; parameters of a wrong size are
// logged and left out.
void PutCipher(TsvLine& line, const dao::CdbRecordset& rs, const std::string& symbol, int reg) {
  const dao::Variant& iv = rs.FieldValue("iv");
  const dao::Variant& k = rs.FieldValue("k");
  // Tells parameters that are simply absent, which need no message, from ones that are present but
  // unusable.
  const bool none = (iv.IsNull() || iv.IsEmpty()) && (k.IsNull() || k.IsEmpty());
  // Both must be right: an iv of 16 bytes with a k of 24 leaves both columns empty and is logged.
  const bool valid = iv.vt() == dao::VT_BINARY && iv.bytes().size() == kIvSize &&
                     k.vt() == dao::VT_BINARY && k.bytes().size() == kKeySize;
  if (!valid) {
    if (!none)
      JobLogProblem("Nie wyeksportowano parametrów szyfru dla %s%s za %s", symbol.c_str(),
                    reg == 0 ? " na niby" : "",
                    FormatPeriod(static_cast<PackedDate>(LongFromVariant(rs.FieldValue("from_date"))),
                                 static_cast<PackedDate>(LongFromVariant(rs.FieldValue("thru_date"))))
                        .c_str());
    line.Bytes({}).Bytes({});  // both sealed columns empty
    return;
  }
  const auto bytes = [](const dao::Variant& v) {
    // The length is given explicitly because binary data may contain zero bytes.
    return std::string_view(reinterpret_cast<const char*>(v.bytes().data()), v.bytes().size());
  };
  line.Sealed(bytes(iv)).Sealed(bytes(k));
}

void ExportRegister(dao::CdbDatabase& db, const std::string& folder, std::int32_t objectId,
                    bool firm, int reg) {
  const std::string table = reg == 0 ? "edektest" : "edeklar";
  const std::string r = std::to_string(reg);
  LazyTsvFile declarations(pw::JoinPath(folder, "edek" + r + ".tsv"));
  AttachmentFile attachments(pw::JoinPath(folder, "appx" + r + ".dat"));
  dao::CdbRecordset rs = db.OpenRecordset(table, dao::dbOpenTable);
  rs.SetIndex("symbol");
  dao::CdbRecordset appx = db.OpenRecordset("appx" + r, dao::dbOpenTable);
  // Seek works on the current index of a table-type recordset, so the index must be set before the
  // loop.
  appx.SetIndex("PrimaryKey");
  std::uint32_t number = 1;
  // The number grows in the loop header, so a declaration that failed still uses one up and the
  // file may have gaps. An attachment's number therefore stays that of its own declaration.
  for (; !rs.GetEOF(); rs.MoveNext(), ++number) {
    try {
      const std::string symbol = FieldText(rs, "symbol");
      std::string receipt = FieldText(rs, "UPO");
      std::int32_t status = ShortFromVariant(rs.FieldValue("status"));
      // A ministry's receipt is not carried: the status says it was received.
      if (receipt.find("Ministerstwo Finansów") != std::string::npos) {
        receipt.clear();
        // Replaces the thousands and keeps the rest: 1200 and 200 both become 3200.
        status = status % 1000 + 3000;
      }
      const std::int32_t type = LongFromVariant(rs.FieldValue("type"));
      const auto thru = static_cast<PackedDate>(LongFromVariant(rs.FieldValue("thru_date")));
      TsvLine line(&DeclarationColumns());
      line.Number(number)
          .Integer(SubNumber(rs))
          .DateTime(TimeOf(rs, "time_chgd"))
          .Date(thru)
          .Date(static_cast<PackedDate>(LongFromVariant(rs.FieldValue("from_date"))))
          .Utf8Text(symbol)
          .Utf8Text(FieldText(rs, "name"))
          .Integer(LongFromVariant(rs.FieldValue("korekta")))
          .Integer(type)
          .Integer(status)
          .DateTime(TimeOf(rs, "time_sent"))
          .Stored(FieldText(rs, "ref"))
          .Integer(LongFromVariant(rs.FieldValue("auth")))
          .Flag(BoolFromVariant(rs.FieldValue("complete")))
          .Date(static_cast<PackedDate>(LongFromVariant(rs.FieldValue("date_filled"))));
      for (const char* f : {"first_name", "last_name", "phone", "US", "kraj1", "kraj2"})
        line.Utf8Text(FieldText(rs, f));
      line.Integer(LongFromVariant(rs.FieldValue("chgd_by")));
      line.Utf8Memo(FieldText(rs, "doc"))
          .Utf8Memo(FieldText(rs, "info"))
          .Utf8Memo(receipt)
          .Utf8Memo(FieldText(rs, "note"));
      // For type 0 nothing is appended after column 26.
      if (type != 0) PutCipher(line, rs, symbol, reg);
      declarations.Write(line);
      // Declarations of type 0 have their attachments exported only for an owner, and only when
      // the period ends in 2023 or later.
      if (type != 0 || (!firm && PackedYear(thru) >= 2023)) {
        const std::int32_t id = LongFromVariant(rs.FieldValue("id"));
        // Seeks by the declaration's id alone, to land on the first of its attachments; the loop
        // ends when edek_id changes.
        appx.Seek(">=", {dao::Variant(id)});
        for (; !appx.GetNoMatch() && !appx.GetEOF() &&
               LongFromVariant(appx.FieldValue("edek_id")) == id;
             appx.MoveNext()) {
          const dao::Variant& blob = appx.FieldValue("blob");
          // An attachment whose blob is not binary, such as a null, is passed over; the loop
          // header still moves to the next record.
          if (blob.vt() != dao::VT_BINARY) continue;
          attachments.Write(number, AttachmentName(FieldText(appx, "name"), symbol, number),
                            blob.bytes());
        }
      }
    } catch (const dao::CdbException& e) {
      // The catch is inside the loop, so one unreadable declaration does not end the export.
      // Errors from MoveNext are raised outside it and pass to the caller.
      JobLogProblem("Błąd odczytu pojedynczej deklaracji %s nr %ld", firm ? "firmy" : "właściciela",
                    static_cast<long>(objectId));
      ShowExportDbError(e);
    }
  }
  appx.Close();
  rs.Close();
  declarations.Close();
  attachments.Close();
  // The table's name is the register's with an "i" added: "edektesti" for 0 and "edeklari" for 1.
  ExportTable(db, folder,
              {"edeki" + r + ".tsv", table + "i", "PrimaryKey", DeclarationSeenColumns(), [](dao::CdbRecordset& s, TsvLine& line) {
                 std::int64_t seen = 0;
                 ReadFieldTime(s, "last_seen", &seen);
                 line.Number(LongFromVariant(s.FieldValue("user_id"))).Integer(SubNumber(s)).DateTime(seen);
               }, {}, {}});
}

}  // namespace

void ExportDeclarations(dao::CdbDatabase& db, const std::string& folder, std::int32_t objectId,
                        bool firm) {
  // Both registers are exported in turn, and the register number in the file names keeps their
  // files apart.
  ExportRegister(db, folder, objectId, firm, 0);
  ExportRegister(db, folder, objectId, firm, 1);
}

}  // namespace kdx
