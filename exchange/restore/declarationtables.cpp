#include "exchange/restore/declarationtables.h"

#include <sys/stat.h>

#include <cstdio>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "base/files/fileerror.h"
#include "base/text/utf8.h"
#include "database/fields/fieldhelpers.h"
#include "database/pool/dbhelpers.h"
#include "documents/shared/joblog.h"
#include "exchange/export/declarationfiles.h"
#include "exchange/kdx/codec.h"
#include "exchange/kdx/tsvfile.h"
#include "platform/win/codepage.h"
#include "shell/app/apphelpers.h"

namespace kdx {

namespace dao = platform::dao;
namespace pw = platform::win;

namespace {

using K = ColumnKind;

// The attachments file, read forwards: each record waits for the line of its
// declaration.
class AttachmentRecords {
 public:
  AttachmentRecords() = default;
  ~AttachmentRecords() {
    if (file_) std::fclose(file_);
  }
  AttachmentRecords(const AttachmentRecords&) = delete;
  AttachmentRecords& operator=(const AttachmentRecords&) = delete;

  void Open(const std::string& path) {
    file_ = std::fopen(path.c_str(), "rb");
    struct stat st {};
    if (file_ && ::fstat(::fileno(file_), &st) == 0) left_ = static_cast<std::uint64_t>(st.st_size);
    NextHeader();
  }
  std::int32_t pending() const { return pending_; }

  // The pending record's name (Windows-1250) and bytes; false when cut short
  // (then no record follows).
  bool Take(std::string& name, std::string& data) {
    if (!Read(name, nameLength_) || !Read(data, dataLength_)) {
      pending_ = 0;
      return false;
    }
    NextHeader();
    return true;
  }

 private:
  bool Read(std::string& out, std::uint64_t size) {
    // A length past the file's end is a cut record, never an allocation.
    if (!file_ || size > left_) return false;
    out.resize(static_cast<std::size_t>(size));
    if (size > 0 && std::fread(out.data(), 1, out.size(), file_) != out.size()) return false;
    left_ -= size;
    return true;
  }
  void NextHeader() {
    pending_ = 0;
    std::string head;
    if (!Read(head, 9)) return;
    const auto* p = reinterpret_cast<const unsigned char*>(head.data());
    const auto le = [p](int at) {
      return static_cast<std::uint32_t>(p[at] | p[at + 1] << 8 | p[at + 2] << 16) |
             static_cast<std::uint32_t>(p[at + 3]) << 24;
    };
    pending_ = static_cast<std::int32_t>(le(0));
    nameLength_ = p[4];
    dataLength_ = le(5);
  }

  std::FILE* file_ = nullptr;
  std::uint64_t left_ = 0;
  std::int32_t pending_ = 0;
  std::uint64_t nameLength_ = 0;
  std::uint64_t dataLength_ = 0;
};

std::string SubText(std::uint32_t number) { return number == 0 ? std::string() : EncodeHex(number); }

// One of the cipher's parameters: sealed in this program's archives, Base64
// in the designed writer's (which wrote them only so); nothing for an empty
// field. A key or vector padded or cut would open nothing, so one of
// another size is not read, as one that is no Base64 or whose seal this
// workstation cannot open: the answer is then why.
std::optional<std::string> ReadCipher(const RowContext& row, int column, std::size_t size,
                                      std::string& problem) {
  if (row.fields.Raw(column).empty()) return std::nullopt;
  std::string bytes;
  if (!row.run.archiveSealed) {
    try {
      bytes = row.fields.Binary(column);
    } catch (const UnreadField& unread) {
      problem = unread.reason;
      return std::nullopt;
    }
  } else {
    const SealedValue value = row.fields.Sealed(column, true);
    if (value.unreadable) {
      problem = "na tym stanowisku brak klucza, którym je zaszyfrowano";
      return std::nullopt;
    }
    bytes = value.plain;
  }
  if (bytes.size() != size) {
    problem = "długość " + std::to_string(bytes.size()) + " zamiast " + std::to_string(size) + " bajtów";
    return std::nullopt;
  }
  return bytes;
}

// The vector and the key open the authorisation data only together: when
// either is not read or only one is there, the declaration (its return and
// receipt) is kept without both, and the log names it.
void SetCipher(const RowContext& row) {
  const struct {
    const char* field;
    const char* what;
    int column;
    std::size_t size;
  } params[] = {{"iv", "wektor", 26, 16}, {"k", "klucz", 27, 32}};
  std::optional<std::string> bytes[2];
  std::string why;
  for (int i = 0; i < 2; ++i) {
    std::string problem;
    bytes[i] = ReadCipher(row, params[i].column, params[i].size, problem);
    if (!problem.empty())
      why += (why.empty() ? "" : "; ") + std::string(params[i].what) + " " + params[i].field +
             " (kolumna " + std::to_string(params[i].column + 1) + "): " + problem;
  }
  // One of the pair alone opens nothing either.
  if (why.empty() && bytes[0].has_value() != bytes[1].has_value()) {
    const int given = bytes[0] ? 0 : 1;
    why = std::string(params[given].what) + " " + params[given].field + " bez " +
          (given == 0 ? "klucza k" : "wektora iv") + " (kolumna " +
          std::to_string(params[1 - given].column + 1) + " pusta)";
  }
  if (!why.empty()) {
    const TsvFields& f = row.fields;
    JobLogProblem("Nie odtworzono parametrów szyfru deklaracji %s za %s (wiersz %d pliku %s) – %s",
                  f.Utf8Text(5).c_str(), FormatPeriod(f.Date(4), f.Date(3)).c_str(), row.line,
                  row.layout.file.c_str(), why.c_str());
    return;
  }
  for (int i = 0; i < 2; ++i) {
    if (!bytes[i]) continue;
    dao::Variant blob;
    MakeBinaryVariant(blob, bytes[i]->data(), static_cast<std::int32_t>(bytes[i]->size()));
    row.rs->SetField(params[i].field, blob);
  }
}

void WriteDeclaration(RowContext& row, AttachmentRecords& attachments,
                      std::shared_ptr<dao::CdbRecordset>& appx, const std::string& appxTable) {
  const TsvFields& f = row.fields;
  dao::CdbRecordset& rs = *row.rs;
  // Read before the row is written (a value not read leaves the line out).
  const std::int32_t line = f.Int(0);
  rs.AddNew();
  SetDeclaredColumns(DeclarationColumns(), f, &rs, row.run);
  rs.SetField("sub", TextToVariantOrNull(SubText(f.ULong(1))));
  SetFieldLong(rs, "thru_date", static_cast<std::int32_t>(f.Date(3)));
  SetFieldLong(rs, "from_date", static_cast<std::int32_t>(f.Date(4)));
  SetFieldLong(rs, "date_filled", static_cast<std::int32_t>(f.Date(14)));
  SetCipher(row);
  rs.Update();
  rs.SetBookmark(rs.GetLastModified());
  std::int32_t id = 0;
  ReadFieldAsLong(rs, "id", &id);
  // The attachments of a declaration left out before this one go with it.
  std::string name, data;
  while (attachments.pending() != 0 && attachments.pending() < line)
    if (!attachments.Take(name, data)) break;
  while (attachments.pending() != 0 && attachments.pending() == line) {
    if (!attachments.Take(name, data)) break;
    if (!appx)
      appx = std::make_shared<dao::CdbRecordset>(
          row.run.objectDb->OpenRecordset(appxTable, dao::dbOpenTable));
    appx->AddNew();
    SetFieldLong(*appx, "edek_id", id);
    // Windows-1250 as designed; this program's own exports wrote UTF-8.
    appx->SetField("name", TextToVariantOrNull(CutToChars(pw::Utf8OrWindows1250(name), 128)));
    dao::Variant blob;
    MakeBinaryVariant(blob, data.data(), static_cast<std::int32_t>(data.size()));
    appx->SetField("blob", blob);
    appx->Update();
  }
}

}  // namespace

void RestoreDeclarationRegisters(RestoreContext& run, bool blankSubjects) {
  for (int k = 0; k < 2; ++k) {
    const std::string r = std::to_string(k);
    const std::string table = k == 0 ? "edektest" : "edeklar";
    auto attachments = std::make_shared<AttachmentRecords>();
    auto appx = std::make_shared<std::shared_ptr<dao::CdbRecordset>>();
    if (const auto path = FindArchiveFile(run.archiveFolder, "appx" + r + ".dat"))
      attachments->Open(*path);
    TableLayout declarations;
    declarations.file = "edek" + r + ".tsv";
    declarations.table = table;
    declarations.noun = "deklaracji";
    declarations.columns = DeclarationColumns();
    const std::string appxTable = "appx" + r;
    declarations.writeRow = [attachments, appx, appxTable](RowContext& row) {
      WriteDeclaration(row, *attachments, *appx, appxTable);
    };
    RunTableStep(declarations, run);
    if (*appx) {
      try {
        (*appx)->Close();
      } catch (const dao::CdbException&) {
      }
    }
    TableLayout seen;
    seen.file = "edeki" + r + ".tsv";
    seen.table = table + "i";
    seen.noun = "informacji o przejrzanych deklaracjach";
    seen.columns = DeclarationSeenColumns();
    seen.setFields = [blankSubjects](RowContext& row) {
      SetColumns(row);
      // The subject's number read whole (the designed width of 8 kept its
      // leading digits only).
      const std::string sub = blankSubjects ? std::string() : SubText(row.fields.ULong(1));
      // The subject is part of the row's key, which holds no Null: none is
      // the empty text (every owner's row failed as Null).
      row.rs->SetField("sub", dao::Variant(sub));
    };
    RunTableStep(seen, run);
  }
}

}  // namespace kdx
