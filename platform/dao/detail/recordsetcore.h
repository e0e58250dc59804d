#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/dao/detail/fieldvalue.h"
#include "platform/dao/detail/rowbuffer.h"
#include "platform/dao/detail/sqlite.h"
#include "platform/dao/detail/state.h"
#include "platform/dao/detail/valuerows.h"
#include "platform/dao/recordset.h"
#include "platform/dao/variant.h"

namespace platform::dao::detail {

// What every kind of recordset shares: its columns, the edit buffer of Edit
// and AddNew, and the writes into its base table by row id.
class RecordsetCore {
 public:
  RecordsetCore(std::shared_ptr<DbState> db, int type, int options);
  virtual ~RecordsetCore() = default;
  RecordsetCore(const RecordsetCore&) = delete;
  RecordsetCore& operator=(const RecordsetCore&) = delete;

  std::shared_ptr<DbState> db;
  int type;
  int options;
  std::string name;
  std::vector<FieldDef> cols;
  // The base table of writes and each column's name in it (empty for a
  // column that is not a table field).
  std::string baseTable;
  std::vector<std::string> baseCols;
  bool updatable = false;
  bool noMatch = false;
  bool closed = false;
  // Every column by a hash of its name without regard to case (the first
  // of equal names is the one meant), made again when the columns are read
  // anew or change in number: wide rows (payroll's 200 fields) are written
  // by names built at run time. Until it is made, the first names asked
  // (namesAsked of kNamesCompared) are found by comparing: most recordsets
  // are asked a few names, or none.
  mutable std::vector<int> nameIndex;
  mutable std::size_t indexedCols = static_cast<std::size_t>(-1);
  static constexpr int kNamesCompared = 8;
  mutable int namesAsked = 0;
  // Where names were found, by the address of the name asked for (readers
  // pass the same literals row after row). A hit is checked against the
  // column's name, so a reused address with another name is only a miss.
  struct OrdinalSlot {
    const char* name = nullptr;
    int ord = -1;
  };
  static constexpr int kOrdinalSlotBits = 9;
  using OrdinalSlots = std::array<OrdinalSlot, std::size_t{1} << kOrdinalSlotBits>;
  // Made at the first look-up by name: a recordset read by places alone
  // clears none of its slots.
  mutable std::unique_ptr<OrdinalSlots> ordinalCache;

  virtual bool IsBOF() const = 0;
  virtual bool IsEOF() const = 0;
  virtual void MoveFirst() = 0;
  virtual void MoveLast() = 0;
  virtual void MoveNext() = 0;
  virtual void MovePrevious() = 0;
  virtual void Move(long rows);
  virtual long RecordCount() = 0;
  virtual std::vector<std::uint8_t> Bookmark() = 0;
  virtual void GoBookmark(const std::vector<std::uint8_t>& bookmark) = 0;
  virtual long AbsolutePosition();
  virtual void SetAbsolutePosition(long position);
  virtual std::string Index() const { return {}; }
  virtual void SetIndex(const std::string& name);
  virtual void Seek(std::string_view comparison, const std::vector<Variant>& keys);
  virtual void Requery();
  // Makes cols as complete as the catalog knows them (attributes, rules,
  // defaults), for a caller asking about the fields.
  virtual void CompleteColumns() {}

  // The row served as values (ServeValues), read by CdbRecordset::FieldValue
  // as Value reads it.
  ServedValues served;

  int Ordinal(std::string_view name) const;
  // The same, -1 for a name there is none of.
  int FindOrdinal(std::string_view name) const;
  // A value of the current row (or of the row being edited or added); the
  // common case, a column of a row already read, without a call.
  [[gnu::always_inline]] inline const Variant& Value(int ord) {
    // Editing, adding and closing leave no row served. A damaged value
    // leaves its slot unfilled (Unfill), or is an empty value of the row
    // served: it is reported at every read.
    if (served.values) {
      // A closed database has changed its stamp.
      if (served.stamp == db->stamp && static_cast<std::size_t>(ord) < served.count) {
        const Variant& v = served.values[ord];
        if (!v.IsEmpty()) return v;
      }
    } else if (fastRows_) {
      // A closed database has changed its stamp.
      if (fastStamp_ == db->stamp && static_cast<std::size_t>(ord) < shownCount_) {
        Slot& slot = shown_[static_cast<std::size_t>(ord)];
        if (slot.mark != rowMark_) {
          slot.mark = rowMark_;
          fastRows_->Decode(fastRow_, ord, slot.value);
        }
        return slot.value;
      }
    } else if (fastStmt_ && static_cast<std::size_t>(ord) < shownCount_ && !db->closed) {
      Slot& slot = shown_[static_cast<std::size_t>(ord)];
      if (slot.mark != rowMark_) {
        slot.mark = rowMark_;
        if (!ReadColumn(fastStmt_, ord + fastFirst_, rules_[static_cast<std::size_t>(ord)],
                        slot.value))
          StatementDamaged(fastStmt_, ord + fastFirst_, ord);
      }
      return slot.value;
    }
    return SlowValue(ord);
  }
  void SetValue(int ord, const Variant& value);
  // The damaged-value error of column ord's value as read, named by the
  // table and field it reads and the current row (CdbRecordset::ThrowDamaged).
  [[noreturn]] void ReportValue(int ord);

  short editMode = 0;
  std::vector<std::uint8_t> lastModified;
  void AddNew();
  void Edit();
  void Update();
  void CancelUpdate() { editMode = 0; }
  void Delete();
  void Close();
  void EnsureOpen() const {
    if (closed) ThrowDaoError(err::kObjectInvalid);
    db->EnsureOpen();
  }

  // A table recordset's bookmark: the row's rowid in eight bytes.
  static std::vector<std::uint8_t> RowidBookmark(std::int64_t rowid);
  static std::int64_t BookmarkRowid(const std::vector<std::uint8_t>& bookmark);

 protected:
  // The current row's value; errors 3021 (no current row) and 3167 (deleted).
  virtual const Variant& CurrentValue(int ord) = 0;
  virtual std::int64_t CurrentRowid() = 0;
  // Reads the current row anew from the file (3167 when it is gone).
  virtual void ReloadCurrent() = 0;
  // After a committed insert or update: the recordset's view of the row. They
  // may fail reading (the write stands); the view must then read the row anew
  // at its next use.
  virtual void AfterInsert(std::int64_t rowid) = 0;
  virtual void AfterUpdate(std::int64_t rowid) = 0;
  virtual void AfterDelete() = 0;
  virtual void OnClose() {}
  // The table and field column ord reads (the base table's, or the column's
  // own name where it reads none).
  virtual void OriginOf(int ord, std::string& table, std::string& field) const;

  // The current row's values as handed out, each decoded at its first ask:
  // a slot holds the current row while its mark is rowMark_. ShowRow makes
  // every slot stale (another row, or the row read anew); Shown gives the
  // slot and whether it is to be filled now.
  void ShowRow() { ++rowMark_; }
  void SizeShown() {
    indexedCols = static_cast<std::size_t>(-1);
    namesAsked = 0;
    shown_.assign(cols.size(), Slot{});
    shownCount_ = shown_.size();
    rules_.clear();
    rules_.reserve(cols.size());
    for (const FieldDef& c : cols) rules_.push_back(ColumnRule::Of(c));
    fastRows_ = nullptr;
    fastStmt_ = nullptr;
    served.values = nullptr;
    served.count = shownCount_;
  }
  // How each column is read, as SizeShown found it.
  const std::vector<ColumnRule>& ColumnRules() const { return rules_; }
  Variant& Shown(int ord, bool& fill) {
    Slot& slot = shown_[static_cast<std::size_t>(ord)];
    fill = slot.mark != rowMark_;
    slot.mark = rowMark_;
    return slot.value;
  }
  // The slot of a value that could not be read is not the row's value.
  void Unfill(int ord) { shown_[static_cast<std::size_t>(ord)].mark = 0; }
  // Reads column c of the statement's row as the recordset's column ord.
  void ReadStatementColumn(sqlite3_stmt* stmt, int c, int ord, Variant& out) {
    if (!ReadColumn(stmt, c, rules_[static_cast<std::size_t>(ord)], out))
      StatementDamaged(stmt, c, ord);
  }
  // The damaged-value error of column c of the statement's current row
  // (the recordset's column ord), named by the table the column reads.
  [[noreturn]] void StatementDamaged(sqlite3_stmt* stmt, int c, int ord);
  // Where Value reads the current row without asking the recordset: a row
  // of a row buffer, valid while the database's stamp is stamp, or the
  // statement's current row (from column first on). Set by the recordset
  // after each move (ShowRow too), cleared when the row is gone.
  void ServeRow(const RowBuffer* rows, int row, std::uint64_t stamp) {
    fastRows_ = rows;
    fastRow_ = row;
    fastStamp_ = stamp;
    fastStmt_ = nullptr;
    served.values = nullptr;
    ShowRow();
  }
  // The row's values themselves (ValueRows), valid while the stamp is.
  void ServeValues(const Variant* values, std::uint64_t stamp) {
    served.values = values;
    served.stamp = stamp;
    fastRows_ = nullptr;
    fastStmt_ = nullptr;
  }
  void ServeStatement(sqlite3_stmt* stmt, int first) {
    fastRows_ = nullptr;
    served.values = nullptr;
    fastStmt_ = stmt;
    fastFirst_ = first;
    ShowRow();
  }
  void ServeNothing() {
    fastRows_ = nullptr;
    fastStmt_ = nullptr;
    served.values = nullptr;
  }

 private:
  Stmt& WriteStmt(char kind, const std::vector<char>& mask);
  std::int64_t InsertRow();
  // The statement giving a counter field's next number.
  Stmt& CounterStmt(std::size_t column);
  void UpdateRow(std::int64_t rowid);
  // Under the write lock: the stored row still holds the values given
  // (3197 when another writer changed it, 3167 when it is gone).
  void CheckUnchanged(std::int64_t rowid, const std::vector<Variant>& expected);

  std::vector<Variant> editValues_;
  std::vector<Variant> readValues_;  // the row as Edit read it
  std::vector<char> dirty_;
  std::vector<std::int64_t> numbers_;  // an insert's counters numbered here (0: none)
  std::int64_t editRowid_ = 0;
  std::unordered_map<std::string, CachedStmt> writeStmts_;
  Variant scratch_;
  const Variant& SlowValue(int ord);
  struct Slot {
    Variant value;
    std::uint64_t mark = 0;
  };
  std::vector<Slot> shown_;
  std::size_t shownCount_ = 0;
  std::vector<ColumnRule> rules_;  // how each column is read
  std::uint64_t rowMark_ = 1;
  const RowBuffer* fastRows_ = nullptr;
  int fastRow_ = 0;
  std::uint64_t fastStamp_ = 0;
  sqlite3_stmt* fastStmt_ = nullptr;
  int fastFirst_ = 0;
};

// Opens a table-type recordset (tablerecordset.cpp).
std::shared_ptr<RecordsetCore> OpenTableRecordset(std::shared_ptr<DbState> db,
                                                  std::shared_ptr<TableObj> t, int options);
// Opens a dynaset, snapshot or forward-only recordset over SQL (sqlrecordset.cpp).
std::shared_ptr<RecordsetCore> OpenSqlRecordset(
    std::shared_ptr<DbState> db, const std::string& sql, int type, int options,
    const std::vector<Variant>& params, const std::vector<std::pair<std::string, Variant>>& named);
// Binds positional parameters, then named ones ("name" or "#<n>").
void BindParameters(Stmt& s, const std::vector<Variant>& params,
                    const std::vector<std::pair<std::string, Variant>>& named);
// Runs a statement that changes data (error 3065 for a query that returns rows).
long ExecuteSql(DbState& db, const std::string& sql, const std::vector<Variant>& params,
                const std::vector<std::pair<std::string, Variant>>& named);

// The types of result columns that carry no declared type, read from the
// select list: aggregates, Nz and conversion functions of table columns keep
// the column's type (SUM of a currency column gives currency). 0 where
// nothing is known (sqlkinds.cpp).
std::vector<short> InferResultTypes(DbState& db, const std::string& sql, int columns);

}  // namespace platform::dao::detail
