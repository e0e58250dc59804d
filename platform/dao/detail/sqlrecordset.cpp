// Dynaset, snapshot and forward-only recordsets over SQL.
#include <sqlite3.h>

#include <cctype>

#include "platform/dao/daoconst.h"
#include "platform/dao/detail/damaged.h"
#include "platform/dao/detail/recordsetcore.h"
#include "platform/dao/detail/valuerows.h"
#include "platform/dao/exception.h"

namespace platform::dao::detail {
namespace {

// The first keyword of the text and whether any of the words that make a
// query's rows other than table rows appear outside brackets and quotes.
struct SelectShape {
  std::size_t selectEnd = std::string::npos;  // just after the leading SELECT
  bool plain = false;
};

SelectShape ShapeOf(const std::string& sql) {
  SelectShape shape;
  std::vector<std::string> words;
  std::size_t i = 0;
  int depth = 0;
  while (i < sql.size()) {
    const char c = sql[i];
    if (c == '\'' || c == '"' || c == '`' || c == '[') {
      const char close = c == '[' ? ']' : c;
      ++i;
      while (i < sql.size() && sql[i] != close) ++i;
      ++i;
      continue;
    }
    if (c == '-' && i + 1 < sql.size() && sql[i + 1] == '-') {
      while (i < sql.size() && sql[i] != '\n') ++i;
      continue;
    }
    if (c == '(') ++depth;
    if (c == ')') --depth;
    if (std::isalpha(static_cast<unsigned char>(c)) || c == '_') {
      const std::size_t start = i;
      while (i < sql.size() && (std::isalnum(static_cast<unsigned char>(sql[i])) || sql[i] == '_'))
        ++i;
      std::string w = sql.substr(start, i - start);
      for (auto& ch : w) ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
      if (words.empty()) {
        if (w != "SELECT") return shape;
        shape.selectEnd = i;
      }
      if (depth == 0) words.push_back(w);
      continue;
    }
    ++i;
  }
  shape.plain = true;
  for (const auto& w : words)
    if (w == "DISTINCT" || w == "GROUP" || w == "UNION" || w == "INTERSECT" || w == "EXCEPT" ||
        w == "JOIN" || w == "HAVING" || w == "VALUES")
      shape.plain = false;
  return shape;
}

std::string Text(const char* p) { return p ? std::string(p) : std::string(); }

class SqlRecordset final : public RecordsetCore, public DamageReporter {
 public:
  SqlRecordset(std::shared_ptr<DbState> database, std::string sql, int t, int opts,
               std::vector<Variant> params, std::vector<std::pair<std::string, Variant>> named)
      : RecordsetCore(std::move(database), t, opts),
        params_(std::move(params)),
        named_(std::move(named)) {
    // The recordset's name is its text.
    name = std::move(sql);
    Execute();
  }

  bool IsBOF() const override { return bof_; }
  bool IsEOF() const override { return eof_; }

  void MoveFirst() override {
    Prepare(false);
    cur_ = -1;
    bof_ = eof_ = false;
    Forward(+1);
    if (cur_ >= count_) bof_ = eof_ = true;
  }

  void MoveLast() override {
    Prepare(false);
    cur_ = count_;
    bof_ = eof_ = false;
    Forward(-1);
    if (cur_ < 0) bof_ = eof_ = true;
  }

  void MoveNext() override {
    EnsureOpen();
    editMode = 0;
    if (forwardOnly_) {
      if (eof_) ThrowDaoError(err::kNoCurrentRecord);
      StreamNext();
      return;
    }
    if (eof_) ThrowDaoError(err::kNoCurrentRecord);
    Forward(+1);
  }

  void MovePrevious() override {
    Prepare(false);
    if (bof_) ThrowDaoError(err::kNoCurrentRecord);
    Forward(-1);
  }

  long RecordCount() override {
    EnsureOpen();
    return forwardOnly_ ? count_ : count_ - goneCount_;
  }

  std::vector<std::uint8_t> Bookmark() override {
    Prepare(false);
    CheckCurrent();
    return RowidBookmark(cur_);
  }

  void GoBookmark(const std::vector<std::uint8_t>& bookmark) override {
    Prepare(false);
    const std::int64_t row = BookmarkRowid(bookmark);
    if (row < 0 || row >= count_) ThrowDaoError(err::kBadBookmark);
    if (gone_[static_cast<std::size_t>(row)]) ThrowDaoError(err::kRecordDeleted);
    editMode = 0;
    ServeNothing();
    cur_ = static_cast<long>(row);
    bof_ = eof_ = false;
  }

  long AbsolutePosition() override {
    Prepare(false);
    if (cur_ < 0 || cur_ >= count_) return -1;
    long pos = 0;
    for (long i = 0; i < cur_; ++i) pos += gone_[static_cast<std::size_t>(i)] ? 0 : 1;
    return pos;
  }

  void SetAbsolutePosition(long position) override {
    Prepare(false);
    long pos = -1;
    for (long i = 0; i < count_; ++i) {
      if (gone_[static_cast<std::size_t>(i)]) continue;
      if (++pos == position) {
        ServeNothing();
        cur_ = i;
        bof_ = eof_ = false;
        editMode = 0;
        return;
      }
    }
    ThrowDaoError(err::kInvalidArgument);
  }

  void Requery() override {
    EnsureOpen();
    editMode = 0;
    db->CheckSchema();
    Execute();
  }

 protected:
  const Variant& CurrentValue(int ord) override {
    CheckCurrent();
    bool fill;
    if (forwardOnly_) {
      // The row stays in the statement until the next move.
      Variant& v = Shown(ord, fill);
      if (fill) ReadStatementColumn(stream_.get(), ord + first_, ord, v);
      return v;
    }
    const auto row = static_cast<std::size_t>(cur_);
    if (hasRowid_ && rowStamp_[row] != db->stamp && !Refetch(row))
      ThrowDaoError(err::kRecordDeleted);
    // From here on Value reads the row itself, until it moves or the
    // database is written (a dynaset's row is then read anew).
    ServeRow(&rows_, static_cast<int>(row), hasRowid_ ? rowStamp_[row] : db->stamp);
    Variant& v = Shown(ord, fill);
    if (fill) rows_.Decode(static_cast<int>(row), ord, v);
    return v;
  }

  void ReportDamaged(const RowBuffer&, int row, int column,
                     const StoredValue& value) override {
    Unfill(column);
    const auto c = static_cast<std::size_t>(column);
    const std::int64_t* rowid = hasRowid_ ? &rowids_[static_cast<std::size_t>(row)] : nullptr;
    ThrowDamagedValue(*db, originTables_[c], originFields_[c], rowid, value);
  }

  void OriginOf(int ord, std::string& table, std::string& field) const override {
    const auto c = static_cast<std::size_t>(ord);
    if (c < originTables_.size()) {
      if (!originTables_[c].empty() && !originFields_[c].empty()) {
        table = originTables_[c];
        field = originFields_[c];
        return;
      }
    } else if (forwardOnly_ && stream_.Valid()) {
      // A forward-only walk's statement, on its current row.
      const char* t = sqlite3_column_table_name(stream_.get(), ord + first_);
      const char* f = sqlite3_column_origin_name(stream_.get(), ord + first_);
      if (t && *t && f && *f) {
        table = t;
        field = f;
        return;
      }
    }
    RecordsetCore::OriginOf(ord, table, field);
  }

  std::int64_t CurrentRowid() override {
    CheckCurrent();
    if (!hasRowid_) ThrowDaoError(err::kReadOnly);
    return rowids_[static_cast<std::size_t>(cur_)];
  }

  void ReloadCurrent() override {
    CheckCurrent();
    if (hasRowid_ && !Refetch(static_cast<std::size_t>(cur_))) ThrowDaoError(err::kRecordDeleted);
  }

  void AfterInsert(std::int64_t rowid) override {
    // A new row joins the end of the dynaset; the current row stays.
    const std::size_t row = static_cast<std::size_t>(count_);
    rows_.AppendNulls();
    rowids_.push_back(rowid);
    rowStamp_.push_back(0);  // read at its first use should Refetch fail
    gone_.push_back(0);
    ++count_;
    lastModified = RowidBookmark(static_cast<std::int64_t>(row));
    Refetch(row);
  }

  void AfterUpdate(std::int64_t) override {
    lastModified = RowidBookmark(cur_);
    Refetch(static_cast<std::size_t>(cur_));
  }

  void AfterDelete() override {
    ServeNothing();
    gone_[static_cast<std::size_t>(cur_)] = 1;
    ++goneCount_;
  }

  void OnClose() override {
    stream_.Release();
    refetch_.Release();
  }

  void CompleteColumns() override {
    if (described_) return;
    CachedStmt s(*db, Sql());
    std::vector<FieldDef> read = cols;
    try {
      Describe(*s, true);
    } catch (const CdbException&) {
      // The catalog could not be read: the columns stay as they were read,
      // to be described at the next ask.
      cols = std::move(read);
      baseCols.assign(cols.size(), std::string());
      baseTable.clear();
      described_ = false;
      WalkNamesOrigins();
      throw;
    }
    WalkNamesOrigins();
    bool same = cols.size() == read.size();
    for (std::size_t c = 0; same && c < cols.size(); ++c)
      same = EqualsNoCase(cols[c].name, read[c].name);
    if (!same) {
      // The query means other columns now (the schema changed since):
      // the columns stay as they were read.
      cols = std::move(read);
    } else {
      // The rows were read as the types first found, which are the same.
      for (std::size_t c = 0; c < cols.size(); ++c) cols[c].type = read[c].type;
    }
    baseCols.assign(cols.size(), std::string());
    baseTable.clear();
  }

 private:
  const std::string& Sql() const { return name; }

  // A forward-only walk's values are named by the table and field its own
  // statement gives (OriginOf), not by those of a description made since.
  void WalkNamesOrigins() {
    if (!forwardOnly_) return;
    originTables_.clear();
    originFields_.clear();
  }

  void Prepare(bool) {
    EnsureOpen();
    if (forwardOnly_) ThrowDaoError(err::kNotSupported);
    editMode = 0;
  }

  void CheckCurrent() {
    EnsureOpen();
    if (cur_ < 0 || cur_ >= count_ || bof_ || eof_) ThrowDaoError(err::kNoCurrentRecord);
    if (!forwardOnly_ && gone_[static_cast<std::size_t>(cur_)]) ThrowDaoError(err::kRecordDeleted);
  }

  // Moves one row, passing over deleted rows.
  void Forward(int dir) {
    ServeNothing();
    long next = cur_ + dir;
    while (next >= 0 && next < count_ && gone_[static_cast<std::size_t>(next)]) next += dir;
    cur_ = next;
    bof_ = next < 0;
    eof_ = next >= count_;
    if (bof_) cur_ = -1;
    if (eof_) cur_ = count_;
  }

  void Execute() {
    db->EnsureOpen();
    rowids_.clear();
    rowStamp_.clear();
    gone_.clear();
    count_ = goneCount_ = 0;
    ServeNothing();
    stream_.Release();
    refetch_.Release();
    CachedStmt s(*db, Sql());
    if (s->HasMoreStatements()) ThrowDaoError(err::kSyntaxError, Sql());
    if (s->ColumnCount() == 0) ThrowDaoError(err::kInvalidOperation);
    forwardOnly_ = type == dbOpenForwardOnly || (options & dbForwardOnly);
    const bool writable =
        type == dbOpenDynaset && !(options & dbReadOnly) && !db->readOnly && !forwardOnly_;
    Describe(*s, writable);
    hasRowid_ = false;
    if (writable && !baseTable.empty()) {
      const SelectShape shape = ShapeOf(Sql());
      if (shape.plain && shape.selectEnd != std::string::npos) {
        const std::string withRowid = Sql().substr(0, shape.selectEnd) + " rowid AS \"~rowid\"," +
                                      Sql().substr(shape.selectEnd);
        try {
          CachedStmt r(*db, withRowid);
          if (EqualsNoCase(Text(sqlite3_column_table_name(r.get(), 0)), baseTable) &&
              EqualsNoCase(Text(sqlite3_column_origin_name(r.get(), 0)), "rowid") &&
              r->ColumnCount() == s->ColumnCount() + 1) {
            s = std::move(r);
            hasRowid_ = true;
          }
        } catch (const CdbException& e) {
          // Not a query whose rows are table rows: read-only. A lock met while
          // reading the schema is no reason to give a read-only dynaset.
          if (e.Number() == err::kLockedOnSave) throw;
        }
      }
    }
    // Described for reading alone, it names no base table already.
    if (!hasRowid_ && writable) {
      baseCols.assign(cols.size(), std::string());
      baseTable.clear();
    }
    updatable = hasRowid_;
    BindParameters(*s, params_, named_);
    if (s->ParameterCount() > static_cast<int>(params_.size() + named_.size()))
      ThrowDaoError(err::kTooFewParameters, std::to_string(s->ParameterCount()));
    const int first = hasRowid_ ? 1 : 0;
    SizeShown();
    if (forwardOnly_) {
      wholeRows_ = false;
      stream_ = std::move(s);
      first_ = first;
      bof_ = false;
      eof_ = false;
      cur_ = -1;
      StreamNext();
      if (eof_) bof_ = true;
      return;
    }
    rows_.SetColumns(cols, this);
    while (s->Step()) {
      rows_.Append(s.get(), first);
      ++count_;
      if (hasRowid_) rowids_.push_back(s->ColumnInt(0));
      rowStamp_.push_back(db->stamp);
      gone_.push_back(0);
    }
    cur_ = -1;
    bof_ = eof_ = false;
    Forward(+1);
    if (eof_) bof_ = true;
  }

  // Columns: names, types (declared, else read from the select list) and
  // the table each comes from. A recordset that cannot be updated needs only
  // their names and types (decoding takes no more), which the statement
  // gives; the rest of what the catalog knows of a table's field
  // (attributes, rules, default) is looked up when a caller asks its
  // fields (CompleteColumns). A forward-only walk keeps no table and field
  // of its columns: its statement names them while a row is current, which
  // is when a value is reported (OriginOf).
  void Describe(const Stmt& s, bool full) {
    described_ = full;
    const bool origins = full || !forwardOnly_;
    const auto n = static_cast<std::size_t>(s.ColumnCount());
    cols.assign(n, FieldDef());
    baseCols.assign(n, std::string());
    originTables_.assign(origins ? n : 0, std::string());
    originFields_.assign(origins ? n : 0, std::string());
    baseTable.clear();
    bool oneTable = true;
    std::vector<short> inferred;
    for (std::size_t c = 0; c < n; ++c) {
      const int i = static_cast<int>(c);
      FieldDef& f = cols[c];
      f.name = Text(sqlite3_column_name(s.get(), i));
      const char* table = sqlite3_column_table_name(s.get(), i);
      if (origins) {
        originTables_[c] = Text(table);
        originFields_[c] = Text(sqlite3_column_origin_name(s.get(), i));
      }
      bool matched = false;
      if (full && !originTables_[c].empty() && !originFields_[c].empty()) {
        const std::string& origin = originFields_[c];
        if (auto t = db->FindTable(originTables_[c])) {
          db->LoadTableDetail(*t);
          for (const auto& tf : t->fields) {
            if (!EqualsNoCase(tf->def.name, origin)) continue;
            f = tf->def;
            f.name = Text(sqlite3_column_name(s.get(), i));
            matched = true;
          }
          if (baseTable.empty())
            baseTable = t->name;
          else if (!EqualsNoCase(baseTable, t->name))
            oneTable = false;
          if (matched) baseCols[c] = origin;
        }
      }
      if (!matched) {
        const char* decl = sqlite3_column_decltype(s.get(), i);
        if (decl) {
          bool counter;
          f.untyped = !ParseDeclaredType(decl, f.type, f.size, counter) || !table || !*table;
        } else {
          if (inferred.empty()) inferred = InferResultTypes(*db, Sql(), static_cast<int>(n));
          f.type = inferred[c];
          f.size = FixedSize(f.type);
          f.untyped = true;
        }
        f.allowZeroLength = true;
      }
    }
    if (!oneTable) baseTable.clear();
  }

  void StreamNext() {
    // A walk that read every column of its first row reads the rest whole.
    // Its columns are read as they were when it was opened (a caller asking
    // about the fields since completes cols, not how they read).
    if (count_ == 1 && !wholeRows_ && EveryColumnRead()) {
      whole_.SetColumns(ColumnRules());
      wholeRows_ = true;
    }
    ServeNothing();
    bool row = false;
    if (stream_.Valid()) {
      try {
        row = stream_->Step();
      } catch (const CdbException&) {
        // A step that failed leaves no current row, and the next move does
        // not start the walk again from its first row.
        StreamDone();
        throw;
      }
    }
    if (!row) {
      StreamDone();
      return;
    }
    if (wholeRows_)
      ServeWholeRow();
    else
      ServeStatement(stream_.get(), first_);
    ++count_;
    cur_ = count_ - 1;
    bof_ = false;
  }

  // Whether every column of the row shown was read (marks them read).
  bool EveryColumnRead() {
    bool every = true;
    for (std::size_t c = 0; c < cols.size(); ++c) {
      bool fill;
      Shown(static_cast<int>(c), fill);
      if (fill) every = false;
    }
    return every;
  }

  // The statement's row decoded whole and served as values: a walk reading
  // every field of every row then reads each without a call, and each is
  // read as a table recordset's batch reads it (ValueRows). A value that
  // cannot be read stays empty, so reading it goes to CurrentValue, which
  // reports it as a value read alone is reported.
  void ServeWholeRow() {
    ShowRow();
    whole_.Clear();
    whole_.AppendFields(stream_.get(), first_);
    ServeValues(whole_.Row(0), db->stamp);
  }

  void StreamDone() {
    eof_ = true;
    cur_ = count_;
    // The statement goes back to the connection's cache.
    stream_.Release();
  }

  // Reads a row of an updatable dynaset anew; false when it is gone.
  bool Refetch(std::size_t row) {
    if (!refetch_.Valid()) {
      std::string list;
      for (const auto& b : baseCols)
        list += (list.empty() ? "" : ", ") + (b.empty() ? std::string("NULL") : Quote(b));
      refetch_ =
          CachedStmt(*db, "SELECT " + list + " FROM " + Quote(baseTable) + " WHERE rowid = ?");
      refetchTake_.clear();
      for (const auto& b : baseCols) refetchTake_.push_back(b.empty() ? 0 : 1);
    }
    refetch_->BindInt(1, rowids_[row]);
    if (!refetch_->Step()) {
      if (!gone_[row]) {
        gone_[row] = 1;
        ++goneCount_;
      }
      return false;
    }
    rows_.Replace(static_cast<int>(row), refetch_.get(), 0, refetchTake_);
    refetch_->Reset();
    rowStamp_[row] = db->stamp;
    if (static_cast<long>(row) == cur_) ServeNothing();
    return true;
  }

  std::vector<Variant> params_;
  std::vector<std::pair<std::string, Variant>> named_;
  CachedStmt stream_;
  CachedStmt refetch_;
  std::vector<char> refetchTake_;  // the columns a refetch reads (those of the table)
  int first_ = 0;
  bool forwardOnly_ = false;
  // A forward-only walk's rows served whole (ServeWholeRow), and the row's
  // values.
  bool wholeRows_ = false;
  ValueRows whole_;
  bool hasRowid_ = false;
  RowBuffer rows_;
  // The table and field each column reads (empty for an expression).
  std::vector<std::string> originTables_;
  std::vector<std::string> originFields_;
  bool described_ = false;  // the columns as the catalog knows them
  std::vector<std::int64_t> rowids_;
  std::vector<std::uint64_t> rowStamp_;
  std::vector<char> gone_;
  long count_ = 0;
  long goneCount_ = 0;
  long cur_ = -1;
  bool bof_ = true;
  bool eof_ = true;
};

}  // namespace

std::shared_ptr<RecordsetCore> OpenSqlRecordset(
    std::shared_ptr<DbState> db, const std::string& sql, int type, int options,
    const std::vector<Variant>& params, const std::vector<std::pair<std::string, Variant>>& named) {
  return std::make_shared<SqlRecordset>(std::move(db), sql, type, options, params, named);
}

}  // namespace platform::dao::detail
