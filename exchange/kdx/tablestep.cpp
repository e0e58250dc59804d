#include "exchange/kdx/tablestep.h"

#include <cmath>

#include "base/files/fileerror.h"
#include "database/fields/fieldhelpers.h"
#include "database/pool/dbhelpers.h"
#include "documents/shared/joblog.h"
#include "exchange/kdx/tsvfile.h"

namespace kdx {

namespace dao = platform::dao;

namespace {

// A file failure inside a step: the file cannot be opened or read, or a line
// is past the bound.
struct FileFailure {
  FileError error;
};

FileError LineTooLong(const std::string& path, int line) {
  FileError error;
  error.cause = FileErrorCause::InvalidFile;
  error.fileName = path;
  error.description = "Wiersz " + std::to_string(line) + " pliku " + path + " jest za długi";
  return error;
}

// The next line of the file; false at its end. Failures throw FileFailure.
bool NextLine(TsvReader& reader, const std::string& path, std::string& line) {
  switch (reader.Next(line)) {
    case LineStatus::Ok:
      return true;
    case LineStatus::End:
      return false;
    case LineStatus::TooLong:
      throw FileFailure{LineTooLong(path, reader.lineNumber() + 1)};
    case LineStatus::Failed:
      break;
  }
  throw FileFailure{reader.error()};
}

void OpenReader(TsvReader& reader, const std::string& path, std::size_t maxLine) {
  if (!reader.Open(path, maxLine)) throw FileFailure{reader.error()};
}

bool IsNumber(const std::string& text) {
  if (text.empty()) return false;
  std::size_t i = text[0] == '-' ? 1 : 0;
  if (i == text.size() || text.size() - i > 18) return false;
  for (; i < text.size(); ++i)
    if (text[i] < '0' || text[i] > '9') return false;
  return true;
}

int CompareKeys(const std::string& a, const std::string& b) {
  if (IsNumber(a) && IsNumber(b)) {
    const long long x = std::stoll(a), y = std::stoll(b);
    return x < y ? -1 : (x > y ? 1 : 0);
  }
  return a.compare(b) < 0 ? -1 : (a == b ? 0 : 1);
}

// Writes one line as the description says (keep already asked).
void WriteRow(const TableSpec& spec, const TsvFields& fields, dao::CdbRecordset* rs,
              RestoreContext& run, int lineNumber) {
  RowContext row{fields, rs, run, spec, lineNumber};
  if (spec.writeRow) {
    spec.writeRow(row);
    return;
  }
  if (!rs) return;
  rs->AddNew();
  if (spec.setFields)
    spec.setFields(row);
  else
    SetColumns(row);
  try {
    rs->Update();
  } catch (const dao::CdbException& e) {
    if (!spec.skipDuplicates || e.Number() != dao::err::kDuplicateKey) throw;
    rs->CancelUpdate();
  }
}

void WriteLine(const TableSpec& spec, const TsvFields& fields, dao::CdbRecordset* rs,
               RestoreContext& run, int lineNumber) {
  if (!spec.keep || spec.keep(fields, run)) WriteRow(spec, fields, rs, run, lineNumber);
}

// The database message of a failure at the line (when the description
// numbers its failures), thrown on with the error.
struct RowFailure {
  dao::CdbException error;
  std::string message;
};

void WriteLineNamed(const TableSpec& spec, const TsvFields& fields, dao::CdbRecordset* rs,
                    RestoreContext& run, int lineNumber) {
  try {
    WriteLine(spec, fields, rs, run, lineNumber);
  } catch (const dao::CdbException& e) {
    if (!spec.failedRowMessage) throw;
    throw RowFailure{e, spec.failedRowMessage(fields)};
  }
}

void Spread(const TableSpec& spec, RestoreContext& run, int start, const TsvReader& reader) {
  if (!spec.spread || !run.progress || spec.progress <= 0) return;
  run.progress->AdvanceTo(start + static_cast<int>(std::floor(reader.Fraction() * spec.progress)));
}

void RunLines(const TableSpec& spec, RestoreContext& run, dao::CdbRecordset* rs,
              const std::string& path, int start) {
  TsvReader reader;
  OpenReader(reader, path, spec.maxLine);
  std::string line;
  while (NextLine(reader, path, line)) {
    WriteLineNamed(spec, TsvFields(line, spec.FieldCount()), rs, run, reader.lineNumber());
    Spread(spec, run, start, reader);
  }
}

void RunHeadersAndLines(const TableSpec& spec, RestoreContext& run, dao::CdbRecordset* rs,
                        const std::string& path, int start) {
  const LinesSpec& ls = *spec.lines;
  const auto compare = ls.compare ? ls.compare : CompareKeys;
  TsvReader headers;
  OpenReader(headers, path, spec.maxLine);
  TsvReader lines;
  const auto linesPath = FindArchiveFile(run.archiveFolder, ls.file);
  if (linesPath) OpenReader(lines, *linesPath, spec.maxLine);
  std::optional<TsvFields> next;
  std::string text;
  auto advance = [&] {
    next.reset();
    if (linesPath && NextLine(lines, *linesPath, text)) next.emplace(text, ls.fieldCount);
  };
  auto orphan = [&] {
    JobLogProblem("Nie odtworzono wiersza %d pliku %s: w pliku %s brak jego nagłówka",
                  lines.lineNumber(), ls.file.c_str(), spec.file.c_str());
    advance();
  };
  advance();
  std::string line;
  while (NextLine(headers, path, line)) {
    const TsvFields header(line, spec.FieldCount());
    const std::string key = ls.headerKey(header);
    std::vector<TsvFields> group;
    while (next) {
      const int c = compare(ls.lineKey(*next), key);
      if (c > 0) break;
      if (c < 0) {
        orphan();
        continue;
      }
      group.push_back(std::move(*next));
      advance();
    }
    if (!spec.keep || spec.keep(header, run)) {
      RowContext row{header, rs, run, spec, headers.lineNumber()};
      try {
        ls.writeGroup(row, group);
      } catch (const dao::CdbException& e) {
        if (!spec.failedRowMessage) throw;
        throw RowFailure{e, spec.failedRowMessage(header)};
      }
    }
    Spread(spec, run, start, headers);
  }
  while (next) orphan();
}

void Rollback(dao::CdbWorkspace* workspace) {
  try {
    if (workspace && workspace->GetTransactionLevel() > 0) workspace->Rollback();
  } catch (const dao::CdbException&) {
  }
}

std::string DatabaseMessage(const TableSpec& spec) {
  return spec.databaseMessage.empty() ? "Nie odtworzono " + spec.noun : spec.databaseMessage;
}

std::string FileMessage(const TableSpec& spec) {
  return spec.fileMessage.empty() ? "Nie odtworzono (bo nie odczytano) " + spec.noun
                                  : spec.fileMessage;
}

// Reads a main-database table of a one-object import for the swap.
bool ReadDeferred(const TableSpec& spec, RestoreContext& run, const std::string& path) {
  DeferredTable table;
  table.spec = &spec;
  try {
    TsvReader reader;
    OpenReader(reader, path, spec.maxLine);
    std::string line;
    while (NextLine(reader, path, line)) {
      TsvFields fields(line, spec.FieldCount());
      if (spec.keep && !spec.keep(fields, run)) continue;
      table.rows.push_back(std::move(fields));
      table.lineNumbers.push_back(reader.lineNumber());
    }
  } catch (const FileFailure& f) {
    JobLogProblem("%s", FileMessage(spec).c_str());
    if (GetImportShowErrors()) ShowFileException(f.error);
    return false;
  }
  run.deferred->push_back(std::move(table));
  return true;
}

}  // namespace

bool RowOfImportedFirm(std::string_view nip, const RestoreContext& run) {
  if (run.wholeDatabase) return true;
  auto digits = [](std::string_view text) {
    std::string out;
    for (const char c : text)
      if (c >= '0' && c <= '9') out += c;
    return out;
  };
  return !run.firmNip.empty() && digits(nip) == digits(run.firmNip);
}

int TableSpec::FieldCount() const {
  if (fieldCount > 0) return fieldCount;
  int n = 0;
  for (const ColumnSpec& c : columns) n += ColumnWidthOf(c.kind);
  return n;
}

void SetColumns(RowContext& row) {
  int i = 0;
  for (const ColumnSpec& c : row.spec.columns) {
    if (!c.field.empty() && row.rs) {
      if (c.kind == ColumnKind::Sealed) {
        const SealedValue v = row.fields.Sealed(i, row.run.archiveSealed);
        // A value this workstation cannot open is kept as it came, so that
        // whoever holds the key still reads it.
        row.rs->SetField(c.field, TextToVariantOrNull(v.unreadable ? v.stored : v.plain));
      } else {
        row.rs->SetField(c.field, row.fields.Value(c.kind, i, c.width));
      }
    }
    i += ColumnWidthOf(c.kind);
  }
}

bool RunTableStep(const TableSpec& spec, RestoreContext& run) {
  const int start = run.progress ? run.progress->position() : 0;
  auto finish = [&](bool ok) {
    if (run.progress) run.progress->AdvanceTo(start + spec.progress);
    return ok;
  };
  const auto path = FindArchiveFile(run.archiveFolder, spec.file);
  if (!path) return finish(true);
  if (spec.database == TargetDb::Main && run.deferred)
    return finish(ReadDeferred(spec, run, *path));

  dao::CdbDatabase* db = spec.database == TargetDb::Object ? run.objectDb
                         : spec.database == TargetDb::Main ? run.mainDb
                                                           : nullptr;
  bool ok = true;
  try {
    if (run.workspace) run.workspace->BeginTrans();
    if (db && spec.emptyFirst) db->Execute("DELETE FROM [" + spec.table + "]", dao::dbFailOnError);
    dao::CdbRecordset rs;
    if (db) rs = db->OpenRecordset(spec.table, dao::dbOpenTable);
    dao::CdbRecordset* target = db ? &rs : nullptr;
    if (spec.lines)
      RunHeadersAndLines(spec, run, target, *path, start);
    else
      RunLines(spec, run, target, *path, start);
    if (db) rs.Close();
    if (run.workspace) run.workspace->CommitTrans();
  } catch (const RowFailure& f) {
    Rollback(run.workspace);
    JobLogProblem("%s", f.message.c_str());
    if (GetImportShowErrors()) ShowDaoError(f.error);
    ok = false;
  } catch (const dao::CdbException& e) {
    Rollback(run.workspace);
    JobLogProblem("%s", DatabaseMessage(spec).c_str());
    if (GetImportShowErrors()) ShowDaoError(e);
    ok = false;
  } catch (const FileFailure& f) {
    Rollback(run.workspace);
    JobLogProblem("%s", FileMessage(spec).c_str());
    if (GetImportShowErrors()) ShowFileException(f.error);
    ok = false;
  }
  return finish(ok);
}

void WriteDeferredTables(std::vector<DeferredTable>& deferred, RestoreContext& run) {
  for (DeferredTable& table : deferred) {
    const TableSpec& spec = *table.spec;
    if (spec.emptyFirst)
      run.mainDb->Execute("DELETE FROM [" + spec.table + "]", dao::dbFailOnError);
    dao::CdbRecordset rs = run.mainDb->OpenRecordset(spec.table, dao::dbOpenTable);
    // keep was asked when the file was read.
    for (std::size_t i = 0; i < table.rows.size(); ++i)
      WriteRow(spec, table.rows[i], &rs, run, table.lineNumbers[i]);
    rs.Close();
  }
}

}  // namespace kdx
