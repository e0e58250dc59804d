/*
 * Restores one table from its archive file, driven by a TableLayout. RunTableStep finds the file,
 * opens a transaction and recordset, and passes the lines to RunLines, or to RunHeadersAndLines
 * when a second file holds the rows belonging to each header. An UnreadField costs only its line
 * or group and the run goes on; database, file and column-declaration failures travel up as
 * exceptions and roll the step back. When a deferred list is given, main-database tables are
 * instead read into memory by ReadDeferred, and WriteDeferredTables writes them later.
 */
#include "exchange/kdx/tablestep.h"

#include <algorithm>
#include <cmath>

#include "base/files/fileerror.h"
#include "database/fields/fieldhelpers.h"
#include "database/pool/dbhelpers.h"
#include "documents/shared/joblog.h"
#include "exchange/kdx/tsvfile.h"
#include "exchange/kdx/unread.h"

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
  // Eighteen digits at most, so that std::stoll in CompareKeys cannot overflow: the largest long
  // long has nineteen. A lone minus sign is no number.
  if (i == text.size() || text.size() - i > 18) return false;
  for (; i < text.size(); ++i)
    if (text[i] < '0' || text[i] > '9') return false;
  return true;
}

// Two whole numbers compare by value, so 9 comes before 10, while as text 10 would come first. If
// either key is not such a number, both compare as text. RunHeadersAndLines uses this order when
// the layout names none, and both of its files must then be sorted by it.
int CompareKeys(const std::string& a, const std::string& b) {
  if (IsNumber(a) && IsNumber(b)) {
    const long long x = std::stoll(a), y = std::stoll(b);
    return x < y ? -1 : (x > y ? 1 : 0);
  }
  return a.compare(b) < 0 ? -1 : (a == b ? 0 : 1);
}

// Writes one line as the description says (keep already asked).
void WriteRow(const TableLayout& layout, const TsvFields& fields, dao::CdbRecordset* rs,
              RestoreContext& run, int lineNumber) {
  RowContext row{fields, rs, run, layout, lineNumber};
  // A layout's own writeRow takes over the whole row and is called even without a recordset; the
  // common way below needs one.
  if (layout.writeRow) {
    layout.writeRow(row);
    return;
  }
  if (!rs) return;
  rs->AddNew();
  if (layout.setFields)
    layout.setFields(row);
  else
    SetColumns(row);
  try {
    rs->Update();
  } catch (const dao::CdbException& e) {
    // Only a duplicate key met in Update is passed over, and only where the layout allows it. The
    // pending row must then be cancelled, or it would still be open when the next line comes.
    if (!layout.skipDuplicates || e.Number() != dao::err::kDuplicateKey) throw;
    rs->CancelUpdate();
  }
}

void WriteLine(const TableLayout& layout, const TsvFields& fields, dao::CdbRecordset* rs,
               RestoreContext& run, int lineNumber) {
  if (!layout.keep || layout.keep(fields, run)) WriteRow(layout, fields, rs, run, lineNumber);
}

// The database message of a failure at the line (when the description
// numbers its failures), thrown on with the error.
struct RowFailure {
  dao::CdbException error;
  std::string message;
};

void WriteLineNamed(const TableLayout& layout, const TsvFields& fields, dao::CdbRecordset* rs,
                    RestoreContext& run, int lineNumber) {
  try {
    WriteLine(layout, fields, rs, run, lineNumber);
  } catch (const dao::CdbException& e) {
    if (!layout.failedRowMessage) throw;
    throw RowFailure{e, layout.failedRowMessage(fields)};
  }
}

// A pending new row of the recordset is dropped.
void CancelPending(dao::CdbRecordset* rs) {
  // The value may have failed before AddNew, for instance in keep, and then there is no pending
  // row to cancel.
  if (rs && rs->GetEditMode() != dao::dbEditNone) rs->CancelUpdate();
}

// What else a header left out takes with it.
std::string HeaderNote(std::size_t lines, const std::string& file) {
  if (lines == 0) return {};
  return " (wraz z " + std::to_string(lines) + (lines == 1 ? " wierszem" : " wierszami") +
         " pliku " + file + ")";
}

// What a line of a header left out takes with it.
std::string LineNote(int headerLine, const std::string& headerFile, const std::string& linesFile) {
  return "; pominięto też wiersz " + std::to_string(headerLine) + " pliku " + headerFile +
         " i wszystkie jego wiersze w pliku " + linesFile;
}

// The report of a value not read, the field named by its file's layout.
void ReportUnread(const UnreadField& u, const TableLayout& layout, std::string_view more = {},
                  const std::string* linesPath = nullptr) {
  std::string name;
  if (layout.lines && linesPath && u.file == *linesPath) {
    const auto& names = layout.lines->fieldNames;
    if (u.column >= 0 && u.column < static_cast<int>(names.size()))
      name = names[static_cast<std::size_t>(u.column)];
  } else {
    name = layout.FieldName(u.column);
  }
  ReportUnreadField(u, name, more);
}

// A line of the file split and named, its stored columns read as the
// archive's writer wrote them.
void Prepare(TsvFields& fields, const std::string& path, int line, const RestoreContext& run,
             const FileColumns& declared, OlderTexts older = OlderTexts::Utf8) {
  fields.Tag(path, line);
  if (!declared.empty()) fields.SetDeclared(&declared);
  fields.SetWriter(ArchiveWriterOf(run.archiveSealed, run.archiveUtf8));
  fields.SetOlderTexts(older);
}

// How the file's older columns read, told from all its lines at once; a
// reading chosen without a sure sign is said in the log.
OlderTexts OlderTextsOf(const TableLayout& layout, const RestoreContext& run,
                        const std::string& path) {
  // The extra pass over the file is made only for older sealed archives, and only when at least
  // one column has olderWindows1250 set.
  if (ArchiveWriterOf(run.archiveSealed, run.archiveUtf8) != ArchiveWriter::OlderSealed ||
      std::none_of(layout.columns.begin(), layout.columns.end(),
                   [](const FileColumn& c) { return c.olderWindows1250; }))
    return OlderTexts::Utf8;
  // A reader of its own goes through the whole file first, because the encoding must be settled
  // before the first line is written.
  TsvReader reader;
  OpenReader(reader, path, layout.maxLine);
  OlderTextsOfFile weighed;
  std::string line;
  while (NextLine(reader, path, line)) {
    TsvFields fields(line, layout.FieldCount());
    Prepare(fields, path, reader.lineNumber(), run, layout.columns);
    weighed.Add(fields);
  }
  const OlderTexts reading = weighed.reading();
  if (weighed.guessed())
    JobLogLine("Plik %s: kodowanie tekstów odczytano jako %s – bez pewności, po ich literach",
               layout.file.c_str(), reading == OlderTexts::Windows1250 ? "Windows-1250" : "UTF-8");
  return reading;
}

void Spread(const TableLayout& layout, RestoreContext& run, int start, const TsvReader& reader) {
  if (!layout.spread || !run.progress || layout.progress <= 0) return;
  // With start 40, progress 10 and 0.55 of the file read, the position becomes 40 + floor(5.5) =
  // 45. The end of the step is set by finish in RunTableStep.
  run.progress->AdvanceTo(start + static_cast<int>(std::floor(reader.Fraction() * layout.progress)));
}

void RunLines(const TableLayout& layout, RestoreContext& run, dao::CdbRecordset* rs,
              const std::string& path, int start) {
  const OlderTexts older = OlderTextsOf(layout, run, path);
  TsvReader reader;
  OpenReader(reader, path, layout.maxLine);
  std::string line;
  while (NextLine(reader, path, line)) {
    TsvFields fields(line, layout.FieldCount());
    Prepare(fields, path, reader.lineNumber(), run, layout.columns, older);
    if (fields.extra() > 0) {
      ReportExtraFields(fields);
    } else {
      try {
        WriteLineNamed(layout, fields, rs, run, reader.lineNumber());
      } catch (const UnreadField& u) {
        // The throw may come between AddNew and Update; without the cancel the half-filled row
        // would still be pending at the next line.
        CancelPending(rs);
        ReportUnread(u, layout);
      }
    }
    Spread(layout, run, start, reader);
  }
}

void RunHeadersAndLines(const TableLayout& layout, RestoreContext& run, dao::CdbRecordset* rs,
                        const std::string& path, int start) {
  const LinesLayout& ls = *layout.lines;
  const auto compare = ls.compare ? ls.compare : CompareKeys;
  const OlderTexts older = OlderTextsOf(layout, run, path);
  TsvReader headers;
  OpenReader(headers, path, layout.maxLine);
  TsvReader lines;
  // A missing lines file is no failure: next stays empty and each header is handled with an empty
  // group.
  const auto linesPath = FindArchiveFile(run.archiveFolder, ls.file);
  if (linesPath) OpenReader(lines, *linesPath, layout.maxLine);
  std::optional<TsvFields> next;
  std::string nextKey;
  std::string text;
  // The next line whose key reads; one that does not (or has too many
  // fields) is reported and passed over.
  auto advance = [&] {
    for (;;) {
      next.reset();
      if (!linesPath || !NextLine(lines, *linesPath, text)) return;
      next.emplace(text, ls.fieldCount > 0 ? ls.fieldCount : FieldCountOf(ls.columns));
      Prepare(*next, *linesPath, lines.lineNumber(), run, ls.columns);
      try {
        nextKey = ls.lineKey(*next);
        return;
      } catch (const UnreadField& u) {
        ReportUnread(u, layout, {}, &*linesPath);
      }
    }
  };
  auto orphan = [&] {
    // Logged before advance, while the reader's line number still belongs to the line held in
    // next.
    LogLineWithoutHeader(lines.lineNumber(), ls.file, layout.file);
    advance();
  };
  advance();
  std::string line;
  while (NextLine(headers, path, line)) {
    TsvFields header(line, layout.FieldCount());
    Prepare(header, path, headers.lineNumber(), run, layout.columns, older);
    std::optional<std::string> key;
    try {
      key = ls.headerKey(header);
    } catch (const UnreadField& u) {
      // Its lines meet the next header as lines without one.
      ReportUnread(u, layout);
    }
    if (!key) {
      Spread(layout, run, start, headers);
      continue;
    }
    std::vector<TsvFields> group;
    while (next) {
      const int c = compare(nextKey, *key);
      if (c > 0) break;
      if (c < 0) {
        orphan();
        continue;
      }
      // Moving out leaves next with a value but no usable fields, so advance must refill it at
      // once.
      group.push_back(std::move(*next));
      advance();
    }
    const std::string more = HeaderNote(group.size(), ls.file);
    const std::string withHeader = LineNote(headers.lineNumber(), layout.file, ls.file);
    // One overfull line drops its header and the whole group, so that no header is stored with
    // part of its lines. The header is looked at first, and the first overfull line is the one
    // reported.
    const TsvFields* overfull = header.extra() > 0 ? &header : nullptr;
    for (const TsvFields& l : group)
      if (!overfull && l.extra() > 0) overfull = &l;
    if (overfull) {
      ReportExtraFields(*overfull, overfull == &header ? more : withHeader);
    } else {
      try {
        if (!layout.keep || layout.keep(header, run)) {
          RowContext row{header, rs, run, layout, headers.lineNumber()};
          try {
            ls.writeGroup(row, group);
          } catch (const dao::CdbException& e) {
            if (!layout.failedRowMessage) throw;
            throw RowFailure{e, layout.failedRowMessage(header)};
          }
        }
      } catch (const UnreadField& u) {
        CancelPending(rs);
        // The note depends on where the bad value stood: a bad header names the number of lines
        // lost with it, a bad line names the header and the lines file.
        const bool inHeader = u.file == path && u.line == headers.lineNumber();
        ReportUnread(u, layout, inHeader ? more : withHeader, linesPath ? &*linesPath : nullptr);
      }
    }
    Spread(layout, run, start, headers);
  }
  while (next) orphan();
}

// Swallows a failure of its own, because callers are already handling the first error and that is
// the one to report. The level is checked so that nothing is rolled back when no transaction is
// open.
void Rollback(dao::CdbWorkspace* workspace) {
  try {
    if (workspace && workspace->GetTransactionLevel() > 0) workspace->Rollback();
  } catch (const dao::CdbException&) {
  }
}

std::string DatabaseMessage(const TableLayout& layout) {
  return layout.databaseMessage.empty() ? "Nie odtworzono " + layout.noun : layout.databaseMessage;
}

std::string FileMessage(const TableLayout& layout) {
  return layout.fileMessage.empty() ? "Nie odtworzono (bo nie odczytano) " + layout.noun
                                  : layout.fileMessage;
}

// The file's columns and the declaration its reader reads by differ: a fault
// of the program, told as the table's failure.
std::string MismatchMessage(const TableLayout& layout, const ColumnMismatch& e) {
  return DatabaseMessage(layout) + " – kolumny pliku " + layout.file +
         " nie zgadzają się z jego opisem (" + e.what() + ")";
}

// Reads a main-database table of a one-object import for the swap.
bool ReadDeferred(const TableLayout& layout, RestoreContext& run, const std::string& path) {
  // Filled locally and added to the deferred list only once the whole file has been read, so a
  // failure leaves no partial table there. It keeps a pointer to the layout, which must therefore
  // live until WriteDeferredTables has run.
  DeferredTable table;
  table.layout = &layout;
  try {
    const OlderTexts older = OlderTextsOf(layout, run, path);
    TsvReader reader;
    OpenReader(reader, path, layout.maxLine);
    std::string line;
    while (NextLine(reader, path, line)) {
      TsvFields fields(line, layout.FieldCount());
      Prepare(fields, path, reader.lineNumber(), run, layout.columns, older);
      if (fields.extra() > 0) {
        ReportExtraFields(fields);
        continue;
      }
      try {
        if (layout.keep && !layout.keep(fields, run)) continue;
        // Read now, so that what is reported is known before the swap.
        CheckColumns(layout, fields);
      } catch (const UnreadField& u) {
        ReportUnread(u, layout);
        continue;
      }
      table.rows.push_back(std::move(fields));
      table.lineNumbers.push_back(reader.lineNumber());
    }
  } catch (const FileFailure& f) {
    JobLogProblem("%s", FileMessage(layout).c_str());
    if (GetImportShowErrors()) ShowFileException(f.error);
    return false;
  } catch (const ColumnMismatch& e) {
    JobLogProblem("%s", MismatchMessage(layout, e).c_str());
    return false;
  }
  run.deferred->push_back(std::move(table));
  return true;
}

}  // namespace

void CheckColumns(const TableLayout& layout, const TsvFields& fields) {
  int i = 0;
  for (const ColumnLayout& c : layout.columns) {
    fields.Check(c.kind, i, c.bits);
    // A kind may take up more than one field, so the field index moves by the kind's width and not
    // by one.
    i += ColumnWidthOf(c.kind);
  }
}

bool RowOfImportedFirm(std::string_view nip, const RestoreContext& run) {
  if (run.wholeDatabase) return true;
  auto digits = [](std::string_view text) {
    std::string out;
    for (const char c : text)
      if (c >= '0' && c <= '9') out += c;
    return out;
  };
  // Only digits count, so 123-45-67 equals 1234567. With no firmNip set no row matches, rather
  // than every row without a number.
  return !run.firmNip.empty() && digits(nip) == digits(run.firmNip);
}

void LogLineWithoutHeader(int line, const std::string& file, const std::string& headerFile) {
  JobLogProblem("Nie odtworzono wiersza %d pliku %s: w pliku %s brak jego nagłówka", line,
                file.c_str(), headerFile.c_str());
}

std::string TableLayout::FieldName(int i) const {
  int at = 0;
  for (const ColumnLayout& c : columns) {
    const int width = ColumnWidthOf(c.kind);
    // With widths 1, 2 and 1, index 2 lies in the second column, which covers 1 and 2. A column
    // without a field name leaves the loop, and fieldNames is tried with the same index.
    if (i < at + width) {
      if (!c.field.empty()) return c.field;
      break;
    }
    at += width;
  }
  if (i >= 0 && i < static_cast<int>(fieldNames.size()))
    return fieldNames[static_cast<std::size_t>(i)];
  return {};
}

int TableLayout::FieldCount() const { return fieldCount > 0 ? fieldCount : FieldCountOf(columns); }

void SetDeclaredColumns(const FileColumns& columns, const TsvFields& fields, dao::CdbRecordset* rs,
                        const RestoreContext& run) {
  int i = 0;
  for (const ColumnLayout& c : columns) {
    // A column kept nowhere is still read: the line is taken whole or not at all.
    if (c.field.empty()) fields.Check(c.kind, i, c.bits);
    if (!c.field.empty() && rs) {
      if (c.kind == ColumnKind::Sealed) {
        const SealedValue v = fields.Sealed(i, run.archiveSealed);
        // A value this workstation cannot open is kept as it came, so that
        // whoever holds the key still reads it.
        rs->SetField(c.field, TextToVariantOrNull(v.unreadable ? v.stored : v.plain));
      } else if (c.bits == 8) {
        SetFieldByte(*rs, c.field, static_cast<int>(fields.Value(c.kind, i, 0, 8).lVal()));
      } else if (c.bits == 16) {
        SetFieldShort(*rs, c.field, static_cast<int>(fields.Value(c.kind, i, 0, 16).lVal()));
      } else {
        rs->SetField(c.field, fields.Value(c.kind, i, c.width));
      }
    }
    i += ColumnWidthOf(c.kind);
  }
}

void SetColumns(RowContext& row) { SetDeclaredColumns(row.layout.columns, row.fields, row.rs, row.run); }

bool RunTableStep(const TableLayout& layout, RestoreContext& run) {
  const int start = run.progress ? run.progress->position() : 0;
  // Every return goes through here, so the progress stands at the end of the step even when the
  // file is missing or the restore failed, and the next step starts from the right place.
  auto finish = [&](bool ok) {
    if (run.progress) run.progress->AdvanceTo(start + layout.progress);
    return ok;
  };
  const auto path = FindArchiveFile(run.archiveFolder, layout.file);
  // An archive need not hold the file; the step then succeeds, and emptyFirst does not empty the
  // table.
  if (!path) return finish(true);
  if (layout.database == TargetDb::Main && run.deferred)
    return finish(ReadDeferred(layout, run, *path));

  // Stays null for other targets or a database not given; the lines are then still read and handed
  // to the layout's hooks with a null recordset.
  dao::CdbDatabase* db = layout.database == TargetDb::Object ? run.objectDb
                         : layout.database == TargetDb::Main ? run.mainDb
                                                           : nullptr;
  bool ok = true;
  try {
    // The delete, the rows and afterRows share one transaction, so a failed step leaves the table
    // as it was. Without a workspace there is nothing to roll back.
    if (run.workspace) run.workspace->BeginTrans();
    if (db && layout.emptyFirst) db->Execute("DELETE FROM [" + layout.table + "]", dao::dbFailOnError);
    dao::CdbRecordset rs;
    if (db) rs = db->OpenRecordset(layout.table, dao::dbOpenTable);
    dao::CdbRecordset* target = db ? &rs : nullptr;
    if (layout.lines)
      RunHeadersAndLines(layout, run, target, *path, start);
    else
      RunLines(layout, run, target, *path, start);
    if (db) rs.Close();
    if (layout.afterRows) layout.afterRows(run);
    if (run.workspace) run.workspace->CommitTrans();
  } catch (const RowFailure& f) {
    Rollback(run.workspace);
    JobLogProblem("%s", f.message.c_str());
    if (GetImportShowErrors()) ShowDaoError(f.error);
    ok = false;
  } catch (const dao::CdbException& e) {
    Rollback(run.workspace);
    JobLogProblem("%s", DatabaseMessage(layout).c_str());
    if (GetImportShowErrors()) ShowDaoError(e);
    ok = false;
  } catch (const FileFailure& f) {
    Rollback(run.workspace);
    JobLogProblem("%s", FileMessage(layout).c_str());
    if (GetImportShowErrors()) ShowFileException(f.error);
    ok = false;
  } catch (const ColumnMismatch& e) {
    Rollback(run.workspace);
    JobLogProblem("%s", MismatchMessage(layout, e).c_str());
    ok = false;
  }
  return finish(ok);
}

// Steps run inside can open transactions of their own, as RunTableStep does; DAO nests them, and
// an inner commit lasts only if the outer one is committed too. Only an exception undoes the
// whole: a step that merely returns false is not noticed here, so steps must throw to have it
// undone.
void RunInOneTransaction(RestoreContext& run, const std::function<void()>& steps) {
  if (!run.workspace) {
    steps();
    return;
  }
  run.workspace->BeginTrans();
  try {
    steps();
    run.workspace->CommitTrans();
  } catch (...) {
    Rollback(run.workspace);
    throw;
  }
}

void CloseQuietly(dao::CdbDatabase& db) {
  try {
    db.Close();
  } catch (const dao::CdbException&) {
  }
}

// Writes what ReadDeferred collected, in the order collected. It opens no transaction and lets
// database errors through, so a caller that wants all or nothing wraps it in RunInOneTransaction.
// run.mainDb must be set.
void WriteDeferredTables(std::vector<DeferredTable>& deferred, RestoreContext& run) {
  for (DeferredTable& table : deferred) {
    const TableLayout& layout = *table.layout;
    if (layout.emptyFirst)
      run.mainDb->Execute("DELETE FROM [" + layout.table + "]", dao::dbFailOnError);
    dao::CdbRecordset rs = run.mainDb->OpenRecordset(layout.table, dao::dbOpenTable);
    // keep was asked and the columns read when the file was read.
    for (std::size_t i = 0; i < table.rows.size(); ++i) {
      try {
        WriteRow(layout, table.rows[i], &rs, run, table.lineNumbers[i]);
      } catch (const UnreadField& u) {
        CancelPending(&rs);
        ReportUnread(u, layout);
      }
    }
    rs.Close();
    if (layout.afterRows) layout.afterRows(run);
  }
}

}  // namespace kdx
