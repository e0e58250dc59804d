/*
 * Reads SQLite result rows into typed values laid out row after row in one array, with a quick
 * path for the common kinds and ReadWhole for the rest. SetColumns must come before SetKey, which
 * decides from the chosen kinds which index fields need a stored copy; both empty the batch.
 * Append and AppendFields put a row at the next place through ReadFields, which reuses what it
 * learned of the statement's memory layout. Key answers from the value, the stored copy or the
 * damaged list, so SwapRows has to keep all three in step.
 */
#include "platform/dao/detail/valuerows.h"

#include <sqlite3.h>

#include <algorithm>
#include <cmath>

#include "platform/dao/daoconst.h"

namespace platform::dao::detail {

void ValueRows::SetColumns(std::vector<ColumnRule> rules) {
  rules_ = std::move(rules);
  read_.clear();
  read_.reserve(rules_.size());
  for (const ColumnRule& rule : rules_) {
    const TypeRule& t = TypeRuleOf(rule.type);
    Column c;
    if (t.kind == TypeKind::kText) {
      c.read = Read::kText;
      // A UTF-8 text never has more characters than bytes, so a byte count within maxChars proves
      // that it fits. With a limit of 50, a text of 60 bytes may still fit and goes to ReadWhole.
      // Without a limit, maxBytes stays at its maximum.
      if (rule.maxChars > 0) c.maxBytes = static_cast<std::uint32_t>(rule.maxChars);
    } else if (rule.strict) {
      switch (t.kind) {
        case TypeKind::kInteger:
          c.read = Read::kInteger;
          c.vt = t.vt;
          c.lo = static_cast<std::uint64_t>(t.lo);
          // Unsigned subtraction gives the width even for a negative lo: -32768 to 32767 gives a
          // span of 65535.
          c.span = static_cast<std::uint64_t>(t.hi) - c.lo;
          break;
        case TypeKind::kCurrency:
          c.read = Read::kCurrency;
          break;
        case TypeKind::kReal:
          // A Single is read whole (ReadWhole): its range is checked there.
          if (t.vt == VT_R8) c.read = Read::kDouble;
          break;
        case TypeKind::kDate:
          c.read = Read::kDate;
          break;
        case TypeKind::kBinary:
          c.read = Read::kBytes;
          break;
        // A kind without a case keeps Read::kOther, as does a column that is neither text nor
        // strict.
        default:
          break;
      }
    }
    c.at = static_cast<std::uint32_t>(read_.size());
    read_.push_back(c);
  }
  // Each kind's columns in column order: counted, then placed.
  std::size_t place[kReads] = {};
  for (const Column& c : read_) ++place[static_cast<int>(c.read)];
  // Turns the counts into starting places. Counts of 2, 1 and 0 become starts 0, 2 and 3, with
  // kindEnd_ 2, 3 and 3, so a kind without columns is an empty range.
  std::size_t end = 0;
  for (int k = 0; k < kReads; ++k) {
    const std::size_t count = place[k];
    place[k] = end;
    end += count;
    kindEnd_[k] = end;
  }
  byKind_.resize(read_.size());
  for (const Column& c : read_) byKind_[place[static_cast<int>(c.read)]++] = c;
  columns_ = rules_.size();
  // The layout was checked for the old number of columns, so the next row must learn it again even
  // from the same statement.
  layoutStmt_ = nullptr;
  values_.clear();
  keys_.clear();
  Clear();
}

bool ValueRows::BindsAsStored(std::size_t column) const {
  // Integers, currency, texts, doubles and bytes of a field read strictly
  // bind as they are stored; a Single (widened), a date (read from its
  // text) and a value read as SQLite gives it may not.
  switch (read_[column].read) {
    case Read::kText:
      // A text column is read as text whatever it holds. If it is not strict, a stored number 12
      // would come out as the text "12" and bind differently, so its key needs the stored copy.
      return rules_[column].strict;
    case Read::kInteger:
    case Read::kCurrency:
    case Read::kDouble:
    case Read::kBytes:
      return true;
    default:
      return false;
  }
}

void ValueRows::SetKey(std::vector<int> columns) {
  keyColumns_ = std::move(columns);
  storedKeys_.clear();
  int stored = 0;
  // Only fields that need a copy get a slot, numbered in key order. If just the second of three
  // key fields is a date, storedKeys_ becomes -1, 0, -1 and storedCount_ is 1.
  for (const int c : keyColumns_)
    storedKeys_.push_back(BindsAsStored(static_cast<std::size_t>(c)) ? -1 : stored++);
  storedCount_ = static_cast<std::size_t>(stored);
  keys_.clear();
  Clear();
}

void ValueRows::AsStored(const StoredValue& v, Variant& out) {
  switch (v.kind) {
    case Stored::kInt:
      out.SetCurrency(v.i);  // binds as the integer
      return;
    case Stored::kReal:
      out.SetDouble(v.d);
      return;
    case Stored::kText:
      out.SetText(v.bytes);
      return;
    case Stored::kBlob:
      out.SetBinary(v.bytes.data(), v.bytes.size());
      return;
    default:
      out.SetNull();
      return;
  }
}

void ValueRows::Clear() {
  rows_ = 0;
  // The entries name cells by number, and the next batch uses the same numbers again. A leftover
  // entry would be taken for a new row's value.
  damaged_.clear();
}

void ValueRows::Damaged(sqlite3_value* v, std::size_t cell) {
  // Empty is the mark of a damaged value, distinct from the Null set for a stored null; Key relies
  // on the difference.
  values_[cell].Clear();
  damaged_.emplace_back(cell, StoredValue::Of(v));
}

// Each kind's reading; what the field may not hold goes to ReadWhole.
[[gnu::always_inline]] inline void ValueRows::ReadText(sqlite3_value* v, const Column& c,
                                                       Variant& out) {
  const auto* p = reinterpret_cast<const char*>(sqlite3_value_text(v));
  if (!p) {
    out.SetNull();
    return;
  }
  // The size is asked for after the text, because sqlite3_value_text may convert the value and the
  // bytes counted must be those of the converted text.
  const auto size = static_cast<std::uint32_t>(sqlite3_value_bytes(v));
  if (size <= c.maxBytes) {
    out.SetText(std::string_view(p, size));
    return;
  }
  ReadWhole(v, c, out);
}

// A value stored as the kind's storage class, made by make (false: not one
// the field holds), or a null; anything else is read whole.
template <class Make>
[[gnu::always_inline]] inline void ValueRows::ReadStored(sqlite3_value* v, int storage,
                                                         const Column& c, Variant& out, Make make) {
  const int type = sqlite3_value_type(v);
  if (type == storage) {
    // A refusal by make falls through to ReadWhole, as does a value of another storage class, such
    // as an integer in a column of doubles.
    if (make(v, out)) return;
  } else if (type == SQLITE_NULL) {
    out.SetNull();
    return;
  }
  ReadWhole(v, c, out);
}

// The out argument must be an element of values_: its distance from the start is the cell number a
// refused value is recorded under.
void ValueRows::ReadWhole(sqlite3_value* v, const Column& c, Variant& out) {
  // The rest, and what the field may not hold: read and judged whole.
  if (!ReadValue(v, rules_[c.at], out)) Damaged(v, static_cast<std::size_t>(&out - values_.data()));
}

template <class At>
[[gnu::always_inline]] inline void ValueRows::ReadRow(At at, Variant* out) {
  const Column* const kinds = byKind_.data();
  // This one pointer runs on through all the loops below, so they must stand in the order of the
  // Read enum, which is the order of byKind_.
  const Column* c = kinds;
  const auto upTo = [&](Read kind) { return kinds + kindEnd_[static_cast<int>(kind)]; };
  for (const Column* end = upTo(Read::kText); c != end; ++c) ReadText(at(c->at), *c, out[c->at]);
  for (const Column* end = upTo(Read::kInteger); c != end; ++c)
    ReadStored(at(c->at), SQLITE_INTEGER, *c, out[c->at], [c](sqlite3_value* v, Variant& o) {
      const std::int64_t i = sqlite3_value_int64(v);
      // One unsigned comparison tests both ends. For -32768 to 32767, 32768 gives 65536, above the
      // span of 65535, and -32769 wraps to a huge number, refused too.
      if (static_cast<std::uint64_t>(i) - c->lo > c->span) return false;
      o.SetInteger(c->vt, i);
      return true;
    });
  for (const Column* end = upTo(Read::kCurrency); c != end; ++c)
    ReadStored(at(c->at), SQLITE_INTEGER, *c, out[c->at], [](sqlite3_value* v, Variant& o) {
      o.SetCurrency(sqlite3_value_int64(v));
      return true;
    });
  for (const Column* end = upTo(Read::kDouble); c != end; ++c)
    ReadStored(at(c->at), SQLITE_FLOAT, *c, out[c->at], [](sqlite3_value* v, Variant& o) {
      const double d = sqlite3_value_double(v);
      // Infinities are left to ReadWhole to judge.
      if (!std::isfinite(d)) return false;
      o.SetDouble(d);
      return true;
    });
  for (const Column* end = upTo(Read::kDate); c != end; ++c)
    ReadStored(at(c->at), SQLITE_TEXT, *c, out[c->at], [](sqlite3_value* v, Variant& o) {
      const auto* p = reinterpret_cast<const char*>(sqlite3_value_text(v));
      const auto size = static_cast<std::size_t>(sqlite3_value_bytes(v));
      double ole;
      // The day form is tried first and the general text form only if that fails; a text that is
      // neither goes to ReadWhole.
      if (!OleDateFromIsoDay(p, size, ole) && !OleDateFromIsoText(std::string_view(p, size), ole))
        return false;
      o.SetDate(ole);
      return true;
    });
  for (const Column* end = upTo(Read::kBytes); c != end; ++c)
    ReadStored(at(c->at), SQLITE_BLOB, *c, out[c->at], [](sqlite3_value* v, Variant& o) {
      // For a zero-length blob SQLite returns a null pointer, so SetBinary gets null with a size
      // of 0.
      o.SetBinary(sqlite3_value_blob(v), static_cast<std::size_t>(sqlite3_value_bytes(v)));
      return true;
    });
  for (const Column* end = upTo(Read::kOther); c != end; ++c) ReadWhole(at(c->at), *c, out[c->at]);
}

void ValueRows::LearnLayout(sqlite3_stmt* s, sqlite3_value* column0, int first) {
  layoutStmt_ = s;
  layoutFirst_ = reinterpret_cast<const char*>(column0);
  layoutFields_ = first;
  // Set before the checks, so every early return leaves reading call by call.
  layoutStride_ = 0;
  const std::size_t last = static_cast<std::size_t>(first) + columns_;  // past the last field
  if (columns_ == 0 || last < 2) return;
  const std::ptrdiff_t stride =
      reinterpret_cast<const char*>(sqlite3_column_value(s, 1)) - layoutFirst_;
  if (stride <= 0) return;
  // One distance proves nothing about the rest, so each column is compared. With column 0 at
  // address 1000 and column 1 at 1056, column 5 must lie at 1280.
  for (std::size_t c = 2; c < last; ++c)
    if (reinterpret_cast<const char*>(sqlite3_column_value(s, static_cast<int>(c))) !=
        layoutFirst_ + static_cast<std::ptrdiff_t>(c) * stride)
      return;
  layoutStride_ = stride;
}

void ValueRows::ReadFields(sqlite3_stmt* s, sqlite3_value* column0, int first) {
  if (s != layoutStmt_ || reinterpret_cast<const char*>(column0) != layoutFirst_ ||
      first != layoutFields_)
    LearnLayout(s, column0, first);
  const std::size_t at = static_cast<std::size_t>(rows_) * columns_;
  // Grows only when the batch is larger than any before it. The pointer to the row is taken
  // afterwards, since growing may move the array.
  if (values_.size() < at + columns_) values_.resize(at + columns_);
  Variant* const out = values_.data() + at;
  if (const std::ptrdiff_t stride = layoutStride_; stride != 0) {
    // Points at the first field, so that c counts fields: with first at 1, field 3 is the
    // statement's column 4.
    char* const base = reinterpret_cast<char*>(column0) + first * stride;
    ReadRow(
        [base, stride](std::uint32_t c) {
          return reinterpret_cast<sqlite3_value*>(base + static_cast<std::ptrdiff_t>(c) * stride);
        },
        out);
  } else {
    ReadRow([s, first](
                std::uint32_t c) { return sqlite3_column_value(s, static_cast<int>(c) + first); },
            out);
  }
}

std::int64_t ValueRows::Append(sqlite3_stmt* s) {
  sqlite3_value* const column0 = sqlite3_column_value(s, 0);
  const std::int64_t rowid = sqlite3_value_int64(column0);
  ReadFields(s, column0, 1);
  if (storedCount_ != 0) KeepStoredKeys(s);
  // Counted last, because ReadFields and KeepStoredKeys both use rows_ as the number of the row
  // being added.
  ++rows_;
  return rowid;
}

void ValueRows::AppendFields(sqlite3_stmt* s, int first) {
  ReadFields(s, sqlite3_column_value(s, 0), first);
  if (storedCount_ != 0) KeepStoredKeys(s);
  ++rows_;
}

void ValueRows::KeepStoredKeys(sqlite3_stmt* s) {
  // The index fields that would not bind as stored, kept as stored.
  const auto row = static_cast<std::size_t>(rows_);
  for (std::size_t k = 0; k < keyColumns_.size(); ++k) {
    if (storedKeys_[k] < 0) continue;
    // Copies are packed storedCount_ to a row: with 2 a row, slot 1 of row 3 is at place 7.
    const std::size_t place = row * storedCount_ + static_cast<std::size_t>(storedKeys_[k]);
    if (keys_.size() <= place) keys_.resize(place + 1);
    AsStored(StoredValue::Of(sqlite3_column_value(s, keyColumns_[k] + 1)), keys_[place]);
  }
}

void ValueRows::Key(int row, int k, Variant& out) const {
  const auto kk = static_cast<std::size_t>(k);
  if (storedKeys_[kk] >= 0) {
    out = keys_[static_cast<std::size_t>(row) * storedCount_ +
                static_cast<std::size_t>(storedKeys_[kk])];
    return;
  }
  const Variant& v = Row(row)[keyColumns_[kk]];
  // Only a damaged value is empty here, so the key comes from its stored form; a null is copied
  // like other values.
  if (v.IsEmpty())
    AsStored(StoredAt(row, keyColumns_[kk]), out);
  else
    out = v;
}

void ValueRows::SwapRows(int a, int b) {
  const auto ra = static_cast<std::size_t>(a), rb = static_cast<std::size_t>(b);
  for (std::size_t c = 0; c < columns_; ++c)
    std::swap(values_[ra * columns_ + c], values_[rb * columns_ + c]);
  for (std::size_t k = 0; k < storedCount_; ++k)
    std::swap(keys_[ra * storedCount_ + k], keys_[rb * storedCount_ + k]);
  // Damaged entries stay where they are in the list and only their cell numbers change. With 4
  // columns, swapping rows 1 and 3 turns cell 6 (row 1, column 2) into cell 14.
  for (auto& [cell, value] : damaged_) {
    const std::size_t row = cell / columns_;
    if (row == ra)
      cell = rb * columns_ + cell % columns_;
    else if (row == rb)
      cell = ra * columns_ + cell % columns_;
  }
}

// Searches the damaged list in turn. A cell not in it gives a default StoredValue, not the cell's
// value, so callers ask only after finding the value empty.
StoredValue ValueRows::StoredAt(int row, int column) const {
  const std::size_t cell =
      static_cast<std::size_t>(row) * columns_ + static_cast<std::size_t>(column);
  for (const auto& [at, value] : damaged_)
    if (at == cell) return value;
  return {};
}

}  // namespace platform::dao::detail
