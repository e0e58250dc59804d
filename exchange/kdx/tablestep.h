#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "exchange/kdx/filecolumns.h"
#include "exchange/kdx/progress.h"
#include "exchange/kdx/tsvline.h"
#include "platform/dao/dao.h"

// The one table-restore engine of the transfer import. Every table of the
// archive is a description (file, table, database, columns with their kind and
// width, how a row is written, the Polish noun of its log lines, its
// variations and its progress) run by RunTableStep: the file is found without
// regard to case, read line by line and each line becomes a row. One table
// file is one transaction: a failure logs one counted line ("Nie odtworzono
// <noun>" for the database, "Nie odtworzono (bo nie odczytano) <noun>" for
// the file, an over-long line included), shows it when the import shows its
// errors, and leaves none of that file's rows; the import goes on.
//
// A line is a row whole or not at all: one holding more fields than its
// table, or a value its writer cannot read (UnreadField), is left out, with
// the lines of a header, and reported (unread.h); the file goes on. So a row
// writer reads every field it needs before it writes anything (a record
// built first, then stored), and a writer that keeps state of its own
// changes it only after its reads.

namespace kdx {

// Where a table's rows go.
enum class TargetDb {
  Object,  // the firm's or owner's database being built
  Main,    // the target folder's main database (at the swap for one object)
  None,    // no table opened: the row writer makes files or picks its tables
};

// One column of the default row writer: the line's field i (columns in order,
// a currency taking three fields) into the named field (none: the field is
// read but not stored).
using ColumnLayout = FileColumn;

struct RestoreContext;
struct TableLayout;

// What a row writer has: the split line, the open recordset (null for
// TargetDb::None), the run and the line's number in its file.
struct RowContext {
  const TsvFields& fields;
  platform::dao::CdbRecordset* rs;
  RestoreContext& run;
  const TableLayout& layout;
  int line;
};

// The lines of a header file that belong to one header (header/lines
// tables such as invoices and their lines).
struct LinesLayout {
  std::string file;
  int fieldCount = 0;  // 0: as the columns take
  // The lines' declared columns (read by them, TsvFields::Column).
  FileColumns columns;
  // The key of a header and of a line; lines are written in the headers'
  // order, their keys ascending as compare orders them.
  std::function<std::string(const TsvFields&)> headerKey;
  std::function<std::string(const TsvFields&)> lineKey;
  // <0, 0, >0; numbers by default (texts that are no number by bytes).
  std::function<int(const std::string&, const std::string&)> compare;
  // Writes the header and its lines (AddNew/Update of its own).
  std::function<void(RowContext& header, const std::vector<TsvFields>& lines)> writeGroup;
  // The fields' names for the reports (field i; none past the list).
  std::vector<std::string> fieldNames;
};

struct TableLayout {
  std::string file;
  std::string table;  // opened as a table-type recordset
  TargetDb database = TargetDb::Object;
  std::string noun;    // "wyposażenia": "Nie odtworzono wyposażenia"
  int fieldCount = 0;  // 0: as the columns take
  std::vector<ColumnLayout> columns;
  // The fields' names for the reports where the columns do not name them.
  std::vector<std::string> fieldNames;

  // Before AddNew: false leaves the line out without a word.
  std::function<bool(const TsvFields&, RestoreContext&)> keep;
  // Between AddNew and Update; the columns by default.
  std::function<void(RowContext&)> setFields;
  // The whole row instead (seeks, edits, several rows): no AddNew is made.
  std::function<void(RowContext&)> writeRow;
  // After the file's rows, within its transaction: a check of what the rows
  // make together, which may take rows out again (reporting them) or throw
  // to refuse the file.
  std::function<void(RestoreContext&)> afterRows;
  // A row the database refuses as a duplicate key (3022) is passed over.
  bool skipDuplicates = false;
  // Emptied first, in the same transaction ("DELETE FROM <table>").
  bool emptyFirst = false;
  // The database line of a failure at a given line instead of the noun's
  // (the numbered message of the KSeF sessions).
  std::function<std::string(const TsvFields&)> failedRowMessage;
  // Log texts other than the noun's defaults.
  std::string databaseMessage;
  std::string fileMessage;
  std::optional<LinesLayout> lines;

  std::size_t maxLine = 4u << 20;
  // Progress after the step (also when the file is missing), spread over the
  // file while it is read when spread is set.
  int progress = 0;
  bool spread = false;

  int FieldCount() const;
  // The name of field i in the reports ("" when none).
  std::string FieldName(int i) const;
};

// A main-database table of a one-object import, read now and written in the
// short transaction of the swap.
struct DeferredTable {
  const TableLayout* layout = nullptr;
  std::vector<TsvFields> rows;
  std::vector<int> lineNumbers;
};

// The run a table step belongs to.
struct RestoreContext {
  platform::dao::CdbDatabase* objectDb = nullptr;
  platform::dao::CdbDatabase* mainDb = nullptr;
  // The workspace whose transactions the steps use (the import's own).
  platform::dao::CdbWorkspace* workspace = nullptr;
  std::string archiveFolder;   // the object's folder of the unpacked archive
  std::string archiveRoot;     // the unpacked archive
  std::string databaseFolder;  // the target folder
  std::string objectFolder;    // the object's (pending) folder
  std::int32_t objectId = 0;   // 0 while a new object has no ID yet
  bool wholeDatabase = false;
  bool otherDatabase = false;
  std::uint32_t sourceSeed = 0;
  bool archiveSealed = false;
  bool archiveUtf8 = false;  // the label's line 11
  // A one-firm import keeps only the KSeF tokens of this NIP.
  std::string firmNip;
  RunProgress* progress = nullptr;
  // Set: main-database tables wait here for the swap.
  std::vector<DeferredTable>* deferred = nullptr;
};

// The run of one object's import (a firm's or an owner's call): the
// databases and folders the call names, the object's archive folder and its
// pending folder.
template <class ImportCall>
RestoreContext ObjectRestoreContext(const ImportCall& call, const std::string& archiveFolder,
                                    const std::string& objectFolder, std::int32_t objectId) {
  RestoreContext run;
  run.mainDb = call.mainDb;
  run.workspace = call.workspace;
  run.archiveFolder = archiveFolder;
  run.archiveRoot = call.archiveRoot;
  run.databaseFolder = call.databaseFolder;
  run.objectFolder = objectFolder;
  run.objectId = objectId;
  run.wholeDatabase = call.wholeDatabase;
  run.archiveSealed = call.archiveSealed;
  run.archiveUtf8 = call.archiveUtf8;
  return run;
}

// Whether a main-database row of a one-firm import belongs to the firm: its
// NIP is the firm's (digits compared, dashes and blanks aside). Every row
// does in a whole-database import.
bool RowOfImportedFirm(std::string_view nip, const RestoreContext& run);

// Runs the step. True when its file was restored whole or is not there.
bool RunTableStep(const TableLayout& layout, RestoreContext& run);

// Runs an object's table steps in one transaction of the run's workspace, so
// that its database is written to disk once: each table file's own
// transaction is then a savepoint in it, and a file that fails still leaves
// none of its rows. A database error of the whole (its commit) rolls it all
// back and passes to the caller.
void RunInOneTransaction(RestoreContext& run, const std::function<void()>& steps);

// Closes a database after a failure, its own error passed over.
void CloseQuietly(platform::dao::CdbDatabase& db);

// Writes the waiting main-database rows (inside the caller's transaction);
// a database error passes to the caller.
void WriteDeferredTables(std::vector<DeferredTable>& deferred, RestoreContext& run);

// The default row writer: each column into its field (one without a field
// still read).
void SetColumns(RowContext& row);
// The same of declared columns (a header's or its lines'), into rs.
void SetDeclaredColumns(const FileColumns& columns, const TsvFields& fields,
                        platform::dao::CdbRecordset* rs, const RestoreContext& run);
// Reads every declared column of the line (UnreadField for one that does not
// read), for a writer whose state must not move for a line left out.
void CheckColumns(const TableLayout& layout, const TsvFields& fields);

// State carried from line to line of one table file (a run's numbering),
// started afresh at the file's first line.
template <class State>
class FileState {
 public:
  State& At(const RowContext& row) {
    if (row.line <= line_) state_ = State{};
    line_ = row.line;
    return state_;
  }

 private:
  int line_ = 0;
  State state_{};
};

// The counted line of a row whose header (in headerFile) is not there.
void LogLineWithoutHeader(int line, const std::string& file, const std::string& headerFile);

}  // namespace kdx
