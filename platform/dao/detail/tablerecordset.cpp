// The table-type recordset: a live table walked in the order of an index.
//
// The position is the current row's key and row id, never a cursor held
// open: rows are read in batches by statements that start right after (or
// before) a key in the index order, each statement reset as soon as its batch
// is read, so no read lock outlasts a call. A batch serves the moves inside
// it until anything is written through this database; then the next move
// reads again from the current row's key, so edits, inserts and deletes
// (also of the current row's key) are seen in their place.
//
// "After a key" in index order, with nulls first in ascending fields, is a
// sequence of range statements: rows equal on the whole key with a greater
// row id, then rows equal on all fields but the last and greater in it, and
// so on up to rows greater in the first field. Each is one index range scan.
#include <sqlite3.h>

#include <algorithm>
#include <cstring>
#include <span>

#include "platform/dao/daoconst.h"
#include "platform/dao/detail/damaged.h"
#include "platform/dao/detail/recordsetcore.h"
#include "platform/dao/exception.h"

namespace platform::dao::detail {
namespace {

enum class Tail : std::uint8_t {
  kNone,     // equality on the prefix only
  kRange,    // the next field beyond the anchor value
  kFrom,     // the next field at or beyond the anchor value (not null)
  kNotNull,  // the next field not null (beyond a null anchor)
  kIsNull,   // the next field null (nulls after the other values)
  kRowid,    // equal key, row id beyond the anchor
  kAll,      // no condition at all
};

struct Segment {
  int level;  // fields compared for equality
  Tail tail;
};

// Every row, in either direction.
constexpr Segment kAllRows[] = {{0, Tail::kAll}};

constexpr int kFirstBatch = 16;
constexpr int kBatchAfterSeek = 4;
constexpr int kMaxBatch = 1024;
// A batch holds at most about this many values: a wide table's batches stay
// short, so walking a month of it does not build and free tens of thousands
// of values each time a recordset is opened.
constexpr int kMaxBatchValues = 8192;

class TableRecordset final : public RecordsetCore {
 public:
  TableRecordset(std::shared_ptr<DbState> database, std::shared_ptr<TableObj> t, int opts)
      : RecordsetCore(std::move(database), dbOpenTable, opts), table_(std::move(t)) {
    name = table_->name;
    baseTable = table_->name;
    for (const auto& f : table_->fields) {
      cols.push_back(f->def);
      baseCols.push_back(f->def.name);
    }
    updatable = !(opts & dbReadOnly) && !db->readOnly;
    ncols_ = static_cast<int>(cols.size());
    maxBatch_ = std::clamp(kMaxBatchValues / std::max(1, ncols_), kFirstBatch, kMaxBatch);
    columnList_ = "rowid";
    for (const auto& c : cols) columnList_ += ", " + Quote(c.name);
    SizeShown();
    for (Batch& b : batches_) b.rows.SetColumns(ColumnRules());
    First(1);
  }

  bool IsBOF() const override { return bof_; }
  bool IsEOF() const override { return eof_; }

  void MoveFirst() override { First(kFirstBatch); }

  void MoveLast() override {
    Start();
    Land(Fill(-1, kAllRows, 0, kFirstBatch), -1, Ends::kBoth);
  }

  void MoveNext() override {
    EnsureOpen();
    editMode = 0;
    if (cur_ == Cur::kRow && stamp_ == db->stamp && pos_ + 1 < count_) {
      ++pos_;
      Serve();
      return;
    }
    Step(+1);
  }

  void MovePrevious() override {
    EnsureOpen();
    editMode = 0;
    if (cur_ == Cur::kRow && stamp_ == db->stamp && pos_ > 0) {
      --pos_;
      Serve();
      return;
    }
    Step(-1);
  }

  long RecordCount() override {
    EnsureOpen();
    CachedStmt s(*db, "SELECT count(*) FROM " + Quote(baseTable));
    s->Step();
    return static_cast<long>(s->ColumnInt(0));
  }

  std::vector<std::uint8_t> Bookmark() override { return RowidBookmark(CurrentRowid()); }

  void GoBookmark(const std::vector<std::uint8_t>& bookmark) override {
    EnsureOpen();
    editMode = 0;
    const std::int64_t rowid = BookmarkRowid(bookmark);
    if (!ReadByRowid(rowid)) ThrowDaoError(err::kRecordDeleted);
    cur_ = Cur::kRow;
    bof_ = eof_ = false;
  }

  std::string Index() const override { return indexName_; }

  void SetIndex(const std::string& indexName) override {
    EnsureOpen();
    db->LoadTableDetail(*table_);
    std::shared_ptr<IndexObj> ix;
    for (const auto& x : table_->indexes)
      if (EqualsNoCase(x->name, indexName)) ix = x;
    if (!ix) ThrowDaoError(err::kNotAnIndex, indexName);
    std::vector<KeyCol> key;
    for (const auto& f : ix->fields) {
      int ord = -1;
      for (int i = 0; i < ncols_; ++i)
        if (EqualsNoCase(cols[static_cast<std::size_t>(i)].name, f->def.name)) ord = i;
      if (ord < 0) ThrowDaoError(err::kItemNotFound, f->def.name);
      key.push_back(KeyCol{ord, (f->def.attributes & dbDescending) != 0});
    }
    key_ = std::move(key);
    std::vector<int> keyColumns;
    for (const KeyCol& k : key_) keyColumns.push_back(k.ord);
    for (Batch& b : batches_) b.rows.SetKey(keyColumns);
    indexName_ = ix->name;
    indexSql_ = ix->sqlName;
    ignoreNulls_ = ix->ignoreNulls;
    stmts_.clear();
    lastSegmentStmt_ = nullptr;
    keyTypes_.clear();
    for (const KeyCol& k : key_) {
      FieldDef f = cols[static_cast<std::size_t>(k.ord)];
      f.size = 0;  // a longer sought text simply matches nothing
      keyTypes_.push_back(std::move(f));
    }
    First(1);
  }

  void Seek(std::string_view comparison, const std::vector<Variant>& keys) override {
    // Called through CdbRecordset, which has checked that it and its
    // database are open.
    editMode = 0;
    if (indexSql_.empty()) ThrowDaoError(err::kNoCurrentIndex);
    const int m = static_cast<int>(keys.size());
    if (m == 0 || m > static_cast<int>(key_.size())) ThrowDaoError(err::kInvalidArgument);
    // A key of its field's own kind is bound as it is; the others as the
    // field would hold them.
    anchor_.resize(static_cast<std::size_t>(m));
    anchorAt_.resize(static_cast<std::size_t>(m));
    anchorNulls_ = 0;
    for (int i = 0; i < m; ++i) {
      const auto k = static_cast<std::size_t>(i);
      if (HoldsAsIs(keys[k], keyTypes_[k])) {
        anchorAt_[k] = &keys[k];
      } else {
        ConvertForField(keys[k], keyTypes_[k], anchor_[k]);
        anchorAt_[k] = &anchor_[k];
        if (anchor_[k].IsNull()) anchorNulls_ |= 1ULL << i;
      }
    }
    int dir;
    std::span<const Segment> segments;
    const Segment equal[] = {{m, Tail::kNone}};
    if (comparison == "=") {
      dir = +1;
      segments = equal;
    } else if (comparison == ">=" || comparison == ">") {
      dir = +1;
      segments = AddSeekSegments(dir, m, comparison == ">=");
    } else if (comparison == "<=" || comparison == "<") {
      dir = -1;
      segments = AddSeekSegments(dir, m, comparison == "<=");
    } else {
      ThrowDaoError(err::kInvalidArgument);
    }
    const int found = Fill(dir, segments, 0, 1);
    // A seek mostly reads on only over the rows of its key: the first batch
    // after it is short.
    nextBatch_ = kBatchAfterSeek;
    noMatch = found == 0;
    Land(found, dir, Ends::kOnlyAhead);
  }

 protected:
  const Variant& CurrentValue(int ord) override {
    // The row is read anew here when anything was written since.
    CheckCurrent();
    Serve();
    const Variant& v = Live().rows.Row(pos_)[ord];
    if (v.IsEmpty())
      ThrowDamagedValue(*db, baseTable, cols[static_cast<std::size_t>(ord)].name,
                        &Live().rowids[static_cast<std::size_t>(pos_)],
                        Live().rows.StoredAt(pos_, ord));
    return v;
  }

  std::int64_t CurrentRowid() override {
    CheckCurrent();
    return Live().rowids[static_cast<std::size_t>(pos_)];
  }

  void ReloadCurrent() override {
    CheckCurrent();
    if (!ReadByRowid(Live().rowids[static_cast<std::size_t>(pos_)])) {
      Gone();
      ThrowDaoError(err::kRecordDeleted);
    }
  }

  void AfterInsert(std::int64_t) override {}

  void AfterUpdate(std::int64_t rowid) override {
    // The edited row stays current, in its new place when its key changed;
    // should this read fail, the next move reads the row first.
    keyStale_ = true;
    if (!ReadByRowid(rowid)) Gone();
  }

  void AfterDelete() override { Gone(); }

  void OnClose() override {
    stmts_.clear();
    lastSegmentStmt_ = nullptr;
    byRowid_.Release();
    hold_.Release();
  }

 private:
  struct KeyCol {
    int ord;
    bool desc;
  };
  enum class Cur { kNone, kRow, kDeleted };
  // The rows served and their row ids. A read fills the spare batch and
  // makes it the live one when it succeeded: a read that fails (another
  // workstation's lock) leaves the live batch, and the position in it, as
  // they were.
  struct Batch {
    ValueRows rows;
    std::vector<std::int64_t> rowids;
  };
  Batch& Live() { return batches_[live_]; }
  Batch& Spare() { return batches_[live_ ^ 1]; }
  // The current row for Value (see RecordsetCore::ServeRow).
  void Serve() { ServeValues(Live().rows.Row(pos_), stamp_); }
  void Gone() {
    cur_ = Cur::kDeleted;
    ServeNothing();
  }
  void MakeSpareLive(int rows) {
    live_ ^= 1;
    count_ = rows;
    stamp_ = db->stamp;
    keyStale_ = false;
  }

  // On the first row, read with the rows after it up to batch rows. Opening
  // and choosing an index land there too, but mostly a seek follows: they
  // read the one row.
  void First(int batch) {
    Start();
    Land(Fill(+1, kAllRows, 0, batch), +1, Ends::kBoth);
  }

  void Start() {
    EnsureOpen();
    editMode = 0;
    noMatch = false;
    nextBatch_ = kFirstBatch;
  }

  // Where a read in direction dir lands: on the first row read, or with no
  // current row at an end: both ends (an empty table), the end ahead (a step
  // past the last row), or the end ahead alone (a failed seek).
  enum class Ends { kBoth, kAhead, kOnlyAhead };
  void Land(int found, int dir, Ends ends) {
    if (found) {
      pos_ = dir > 0 ? 0 : count_ - 1;
      cur_ = Cur::kRow;
      bof_ = eof_ = false;
      Serve();
      return;
    }
    cur_ = Cur::kNone;
    ServeNothing();
    if (ends == Ends::kBoth) {
      bof_ = eof_ = true;
      return;
    }
    if (ends == Ends::kOnlyAhead) bof_ = eof_ = false;
    (dir > 0 ? eof_ : bof_) = true;
  }

  // One step from the current position when the batch does not serve it.
  void Step(int dir) {
    noMatch = false;
    if (cur_ == Cur::kNone) {
      if (dir > 0 ? eof_ : bof_) ThrowDaoError(err::kNoCurrentRecord);
      // Before the first row going forward (or after the last going back).
      Start();
      Land(Fill(dir, kAllRows, 0, kFirstBatch), dir, Ends::kBoth);
      return;
    }
    // From the current (or deleted) row's key.
    if (keyStale_ && cur_ == Cur::kRow &&
        !ReadByRowid(Live().rowids[static_cast<std::size_t>(pos_)]))
      Gone();
    // The key as it is stored: a value read otherwise (a damaged one) would
    // bind as another key and could find the same row again.
    anchor_.resize(key_.size());
    anchorAt_.resize(key_.size());
    anchorNulls_ = 0;
    for (std::size_t i = 0; i < key_.size(); ++i) {
      Live().rows.Key(pos_, static_cast<int>(i), anchor_[i]);
      anchorAt_[i] = &anchor_[i];
      if (anchor_[i].IsNull()) anchorNulls_ |= 1ULL << i;
    }
    const std::int64_t rowid = Live().rowids[static_cast<std::size_t>(pos_)];
    std::vector<Segment>& segments = scratchSegments_;
    segments.clear();
    segments.push_back({static_cast<int>(key_.size()), Tail::kRowid});
    AddRangeSegments(segments, dir, static_cast<int>(key_.size()));
    const int found = Fill(dir, segments, rowid, nextBatch_);
    nextBatch_ = std::min(maxBatch_, nextBatch_ * 4);
    Land(found, dir, Ends::kAhead);
  }

  // The rows a seek other than "=" meets in direction dir, nearest first:
  // with equal, those equal on the m anchor values, then the ranges beyond.
  // Rows equal on the last value and those beyond it in that field are one
  // range (one statement read instead of two), followed by the field's
  // nulls where they lie ahead.
  std::span<const Segment> AddSeekSegments(int dir, int m, bool equal) {
    std::vector<Segment>& segments = scratchSegments_;
    segments.clear();
    const auto last = static_cast<std::size_t>(m - 1);
    if (equal && !Anchor(last).IsNull()) {
      segments.push_back({m - 1, Tail::kFrom});
      if ((dir > 0) == key_[last].desc) segments.push_back({m - 1, Tail::kIsNull});
      AddRangeSegments(segments, dir, m - 1);
    } else {
      if (equal) segments.push_back({m, Tail::kNone});
      AddRangeSegments(segments, dir, m);
    }
    return segments;
  }

  // The ranges beyond the first m anchor values, nearest first.
  void AddRangeSegments(std::vector<Segment>& segments, int dir, int m) const {
    for (int level = m - 1; level >= 0; --level) {
      const bool null = Anchor(static_cast<std::size_t>(level)).IsNull();
      // Going forward in an ascending field, or back in a descending one,
      // nulls lie before every value.
      const bool nullsBehind = (dir > 0) != key_[static_cast<std::size_t>(level)].desc;
      if (nullsBehind) {
        segments.push_back({level, null ? Tail::kNotNull : Tail::kRange});
      } else if (!null) {
        segments.push_back({level, Tail::kRange});
        segments.push_back({level, Tail::kIsNull});
      }
    }
  }

  void CheckCurrent() {
    EnsureOpen();
    if (cur_ == Cur::kDeleted) ThrowDaoError(err::kRecordDeleted);
    if (cur_ != Cur::kRow) ThrowDaoError(err::kNoCurrentRecord);
    if (stamp_ != db->stamp && !ReadByRowid(Live().rowids[static_cast<std::size_t>(pos_)])) {
      Gone();
      ThrowDaoError(err::kRecordDeleted);
    }
  }

  // The current row read anew as a batch of one; false when it is gone.
  bool ReadByRowid(std::int64_t rowid) {
    if (!byRowid_.Valid())
      byRowid_ = CachedStmt(
          *db, "SELECT " + columnList_ + " FROM " + Quote(baseTable) + " WHERE rowid = ?");
    byRowid_->BindInt(1, rowid);
    const bool found = byRowid_->Step();
    keyStale_ = false;
    if (found) {
      Batch& b = Spare();
      b.rows.Clear();
      b.rowids.assign(1, b.rows.Append(byRowid_.get()));
      byRowid_->Reset();
      MakeSpareLive(1);
      pos_ = 0;
      Serve();
    }
    return found;
  }

  // Reads up to limit rows in direction dir through the segments, into the
  // batch in index order. Returns the number read.
  int Fill(int dir, std::span<const Segment> segments, std::int64_t rowid, int limit) {
    Batch& b = Spare();
    b.rows.Clear();
    b.rowids.clear();
    BatchRead read(*this, segments.size() > 1);
    int n = 0;
    for (const Segment& seg : segments) {
      if (n >= limit) break;
      Stmt& s = SegmentStmt(dir, seg);
      int p = 1;
      for (int i = 0; i < seg.level; ++i)
        if (!(anchorNulls_ >> i & 1)) BindKey(s, p++, Anchor(static_cast<std::size_t>(i)));
      if (seg.tail == Tail::kRange || seg.tail == Tail::kFrom)
        BindKey(s, p, Anchor(static_cast<std::size_t>(seg.level)));
      if (seg.tail == Tail::kRowid) s.BindInt(p, rowid);
      sqlite3_stmt* st = s.get();
      while (n < limit) {
        const int rc = sqlite3_step(st);
        if (rc == SQLITE_ROW) {
          b.rowids.push_back(b.rows.Append(st));
          ++n;
          continue;
        }
        if (rc != SQLITE_DONE) Failed(st, rc);
        break;
      }
      sqlite3_reset(st);
    }
    if (dir < 0 && n > 1) {
      // Read backwards: keep the batch in index order.
      for (int a = 0, z = n - 1; a < z; ++a, --z) {
        std::swap(b.rowids[static_cast<std::size_t>(a)], b.rowids[static_cast<std::size_t>(z)]);
        b.rows.SwapRows(a, z);
      }
    }
    MakeSpareLive(n);
    return n;
  }

  // A key bound as Stmt::BindVariant binds it, the kinds keys mostly have
  // without its dispatch. A text is bound in place, not copied (a copy is an
  // allocation and its release, some 290 instructions): SQLite reads a
  // binding only when the statement is stepped, and a range statement is
  // stepped only here, right after all its values were bound from keys that
  // live through the call (a seek's own or anchor_). It is this recordset's
  // alone until it goes back to the cache, which clears its bindings.
  static void BindKey(Stmt& s, int i, const Variant& v) {
    int rc;
    switch (v.vt()) {
      case VT_BSTR:
        rc = sqlite3_bind_text64(s.get(), i, v.bstrVal().data(), v.bstrVal().size(),
                                 SQLITE_STATIC, SQLITE_UTF8);
        break;
      case VT_BOOL:
      case VT_UI1:
      case VT_I2:
      case VT_I4:
      case VT_CY:
        rc = sqlite3_bind_int64(s.get(), i, v.intVal());
        break;
      default:
        s.BindVariant(i, v);
        return;
    }
    if (rc != SQLITE_OK) ThrowSqlite(s.db(), rc);
  }

  // The error of a statement's step, the statement reset.
  [[noreturn]] void Failed(sqlite3_stmt* st, int rc) {
    const std::string msg = sqlite3_errmsg(db->db);
    sqlite3_reset(st);
    ThrowSqliteMessage(rc, msg, FileArgument(db->db, rc, {}));
  }

  // The statements of one batch read in one read transaction. Each statement
  // run on its own begins and ends one (the file's shared lock taken and
  // given back, the journal looked for: some five system calls), and a walk
  // runs three or four a batch. A statement over the table stepped to its
  // first row holds the transaction while the batch is read and is reset
  // with it, so no read lock outlasts the call, as before. Inside a
  // transaction the lock is held already; an empty table holds nothing (its
  // batch reads nothing either).
  class BatchRead {
   public:
    BatchRead(TableRecordset& rs, bool several) {
      if (!several || !sqlite3_get_autocommit(rs.db->db)) return;
      if (!rs.hold_.Valid())
        rs.hold_ = CachedStmt(*rs.db, "SELECT 1 FROM " + Quote(rs.baseTable) + " LIMIT 1");
      sqlite3_stmt* st = rs.hold_.get();
      const int rc = sqlite3_step(st);
      if (rc == SQLITE_ROW) {
        held_ = st;
        return;
      }
      // A lock met here is met as the batch's own statement would meet it.
      if (rc != SQLITE_DONE) rs.Failed(st, rc);
      sqlite3_reset(st);
    }
    ~BatchRead() {
      if (held_) sqlite3_reset(held_);
    }
    BatchRead(const BatchRead&) = delete;
    BatchRead& operator=(const BatchRead&) = delete;

   private:
    sqlite3_stmt* held_ = nullptr;
  };

  Stmt& SegmentStmt(int dir, const Segment& seg) {
    const int compared =
        seg.level + (seg.tail == Tail::kRange || seg.tail == Tail::kFrom ? 1 : 0);
    const std::uint64_t nulls = anchorNulls_ & ((1ULL << compared) - 1);
    const std::uint64_t id = (dir > 0 ? 1u : 0u) | (static_cast<std::uint64_t>(seg.level) << 1) |
                             (static_cast<std::uint64_t>(seg.tail) << 7) | (nulls << 10);
    // Seeks of one shape ask for the same statement again and again.
    if (id == lastSegment_ && lastSegmentStmt_) return *lastSegmentStmt_;
    auto it = stmts_.find(id);
    if (it == stmts_.end()) it = stmts_.emplace(id, CachedStmt(*db, SegmentSql(dir, seg))).first;
    lastSegment_ = id;
    lastSegmentStmt_ = &*it->second;
    return *lastSegmentStmt_;
  }

  std::string SegmentSql(int dir, const Segment& seg) const {
    std::string where;
    auto add = [&](const std::string& cond) {
      where += (where.empty() ? " WHERE " : " AND ") + cond;
    };
    auto col = [&](int i) {
      return Quote(cols[static_cast<std::size_t>(key_[static_cast<std::size_t>(i)].ord)].name);
    };
    if (ignoreNulls_)
      for (std::size_t i = 0; i < key_.size(); ++i) add(col(static_cast<int>(i)) + " IS NOT NULL");
    if (seg.tail != Tail::kAll) {
      for (int i = 0; i < seg.level; ++i)
        add(col(i) + (Anchor(static_cast<std::size_t>(i)).IsNull() ? " IS NULL" : " = ?"));
      const bool up = (dir > 0) != (seg.level < static_cast<int>(key_.size()) &&
                                    key_[static_cast<std::size_t>(seg.level)].desc);
      switch (seg.tail) {
        case Tail::kRange:
          add(col(seg.level) + (up ? " > ?" : " < ?"));
          break;
        case Tail::kFrom:
          add(col(seg.level) + (up ? " >= ?" : " <= ?"));
          break;
        case Tail::kNotNull:
          add(col(seg.level) + " IS NOT NULL");
          break;
        case Tail::kIsNull:
          add(col(seg.level) + " IS NULL");
          break;
        case Tail::kRowid:
          add(dir > 0 ? "rowid > ?" : "rowid < ?");
          break;
        default:
          break;
      }
    }
    std::string order;
    for (std::size_t i = 0; i < key_.size(); ++i) {
      const bool desc = key_[i].desc != (dir < 0);
      order += (order.empty() ? " ORDER BY " : ", ") + col(static_cast<int>(i)) +
               (desc ? " DESC" : " ASC");
    }
    order +=
        (order.empty() ? " ORDER BY " : ", ") + std::string(dir > 0 ? "rowid ASC" : "rowid DESC");
    std::string from = " FROM " + Quote(baseTable);
    if (!indexSql_.empty()) from += " INDEXED BY " + Quote(indexSql_);
    return "SELECT " + columnList_ + from + where + order;
  }

  std::shared_ptr<TableObj> table_;
  int ncols_ = 0;
  int maxBatch_ = kMaxBatch;
  std::string columnList_;
  std::vector<KeyCol> key_;
  std::string indexName_;
  std::string indexSql_;
  bool ignoreNulls_ = false;

  std::vector<FieldDef> keyTypes_;  // the index fields as a seek converts its keys

  Batch batches_[2];
  int live_ = 0;
  // The current row's key may have changed since it was read (an update
  // whose read-back failed).
  bool keyStale_ = false;
  int count_ = 0;
  int pos_ = 0;
  std::uint64_t stamp_ = 0;
  Cur cur_ = Cur::kNone;
  bool bof_ = true;
  bool eof_ = true;
  int nextBatch_ = kFirstBatch;

  // The key a read starts from: a seek's keys (those of their field's kind
  // as given, the others converted into anchor_), or the current row's key
  // (in anchor_). anchorAt_ is set by the call that reads and valid only
  // within it.
  const Variant& Anchor(std::size_t i) const { return *anchorAt_[i]; }
  std::vector<Variant> anchor_;
  std::vector<const Variant*> anchorAt_;
  std::uint64_t anchorNulls_ = 0;  // which of them are null
  std::vector<Segment> scratchSegments_;
  std::unordered_map<std::uint64_t, CachedStmt> stmts_;
  std::uint64_t lastSegment_ = 0;
  Stmt* lastSegmentStmt_ = nullptr;
  CachedStmt byRowid_;
  CachedStmt hold_;  // holds a batch's read transaction (BatchRead)
};

}  // namespace

std::shared_ptr<RecordsetCore> OpenTableRecordset(std::shared_ptr<DbState> db,
                                                  std::shared_ptr<TableObj> t, int options) {
  db->LoadTableDetail(*t);
  return std::make_shared<TableRecordset>(std::move(db), std::move(t), options);
}

}  // namespace platform::dao::detail
