#pragma once

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/dao/field.h"
#include "platform/dao/variant.h"

namespace platform::dao {

namespace detail {
class RecordsetCore;

// The current row's values where a recordset holds them as values (a
// table-type recordset's batch), valid while the database's stamp is stamp:
// FieldValue reads them without a call into the recordset. values is null
// while no row is served so (editing, adding, closed, another kind).
struct ServedValues {
  const Variant* values = nullptr;
  std::size_t count = 0;
  std::uint64_t stamp = 0;
  const std::uint64_t* databaseStamp = nullptr;
};
inline const ServedValues kNoValuesServed{};
}  // namespace detail

// Rows of a table or of a query.
//
// Table-type (dbOpenTable): the live table in the order of its current index
// (SetIndex; row order without one), with Seek on the index fields. Rows
// added elsewhere are seen as they come; the row stays current after Edit and
// Update, in its new place when its key changed; after AddNew and Update the
// row current before stays current (LastModified names the new one).
//
// Dynaset (dbOpenDynaset): the rows a query selected when it was opened, read
// anew when they changed; updatable when every column comes from one table.
// Snapshot (dbOpenSnapshot): a copy of the rows. Forward-only
// (dbOpenForwardOnly): rows read once, MoveNext only.
//
// Failures throw CdbException with the designed error numbers.
class CdbRecordset {
 public:
  CdbRecordset();
  explicit CdbRecordset(std::shared_ptr<detail::RecordsetCore> core);
  CdbRecordset(const CdbRecordset&) = default;
  CdbRecordset& operator=(const CdbRecordset&) = default;
  // A recordset moved from holds nothing, its served values neither.
  CdbRecordset(CdbRecordset&& other) noexcept;
  CdbRecordset& operator=(CdbRecordset&& other) noexcept;

  bool IsOpen() const;
  void Close();

  bool GetBOF() const;
  bool GetEOF() const;
  bool GetNoMatch() const;
  short GetEditMode() const;
  short GetType() const;
  std::string GetName() const;
  bool GetUpdatable() const;
  bool GetBookmarkable() const { return true; }
  // Table-type: the rows of the table; the others: the rows selected.
  long GetRecordCount() const;
  long GetAbsolutePosition() const;
  void SetAbsolutePosition(long position);

  void MoveFirst();
  void MoveLast();
  void MoveNext();
  void MovePrevious();
  void Move(long rows);

  // Table-type only. The index by its name; error 3015 for an unknown one.
  // The first row of the new order becomes current.
  std::string GetIndex() const;
  void SetIndex(const std::string& name);
  // comparison: "=", "<", "<=", ">=", ">"; keys: the values of the first
  // fields of the current index (at most as many as it has). "=", ">=" and
  // ">" find the first row of the index order that compares so, "<" and "<="
  // the last. Without a match NoMatch is true and there is no current row.
  void Seek(std::string_view comparison, std::initializer_list<Variant> keys);
  void Seek(std::string_view comparison, const std::vector<Variant>& keys);

  std::vector<std::uint8_t> GetBookmark() const;
  void SetBookmark(const std::vector<std::uint8_t>& bookmark);
  std::vector<std::uint8_t> GetLastModified() const;
  // The rowid of the row a bookmark of a table recordset names (a query's
  // bookmark names the row's place in the query instead). A malformed
  // bookmark throws.
  static std::int64_t TableBookmarkRowid(const std::vector<std::uint8_t>& bookmark);
  // The bookmark of a table recordset for the row of a rowid.
  static std::vector<std::uint8_t> TableRowidBookmark(std::int64_t rowid);

  void AddNew();
  void Edit();
  void Update();
  void CancelUpdate();
  void Delete();
  void Requery();

  // Field values of the current row, or of the row being edited or added.
  Variant GetField(std::string_view name) const;
  Variant GetField(int index) const;
  // The same without a copy: valid until the next move or change.
  const Variant& FieldValue(std::string_view name) const;
  const Variant& FieldValue(int index) const {
    // A walk reads every field of every row: a value of the row served is
    // no call; the rest (and every error) as the recordset gives it.
    const detail::ServedValues& s = *served_;
    if (s.values && s.stamp == *s.databaseStamp && static_cast<std::size_t>(index) < s.count) {
      const Variant& v = s.values[index];
      if (!v.IsEmpty()) return v;
    }
    return RecordsetFieldValue(index);
  }
  void SetField(std::string_view name, const Variant& value);
  void SetField(int index, const Variant& value);
  // The ordinal of a field (error 3265 for an unknown name), for repeated use.
  int FieldIndex(std::string_view name) const;
  // The same, -1 when the recordset has no field of the name.
  int FindFieldIndex(std::string_view name) const;
  // Raises the damaged-value error (3049) of the current row's field, named
  // as a value its field cannot hold is named (table, field, row, value):
  // for a reader that cannot take the value whole (a date read from a field
  // another program declared as text, holding "05.03.2024").
  [[noreturn]] void ThrowDamaged(int index) const;
  [[noreturn]] void ThrowDamaged(std::string_view name) const;

  CdbFields Fields;

  const std::shared_ptr<detail::RecordsetCore>& Core() const { return core_; }

 private:
  detail::RecordsetCore& C() const;
  const Variant& RecordsetFieldValue(int index) const;
  std::shared_ptr<detail::RecordsetCore> core_;
  const detail::ServedValues* served_ = &detail::kNoValuesServed;
};

}  // namespace platform::dao
