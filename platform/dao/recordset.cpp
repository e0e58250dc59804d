#include "platform/dao/recordset.h"

#include "platform/dao/daoconst.h"
#include "platform/dao/detail/recordsetcore.h"
#include "platform/dao/exception.h"

namespace platform::dao {

CdbRecordset::CdbRecordset() = default;

CdbRecordset::CdbRecordset(std::shared_ptr<detail::RecordsetCore> core)
    : Fields(core), core_(std::move(core)) {
  if (core_) served_ = &core_->served;
}

CdbRecordset::CdbRecordset(CdbRecordset&& other) noexcept
    : Fields(std::move(other.Fields)), core_(std::move(other.core_)), served_(other.served_) {
  other.served_ = &detail::kNoValuesServed;
}

CdbRecordset& CdbRecordset::operator=(CdbRecordset&& other) noexcept {
  if (this != &other) {
    Fields = std::move(other.Fields);
    core_ = std::move(other.core_);
    served_ = other.served_;
    other.served_ = &detail::kNoValuesServed;
  }
  return *this;
}

detail::RecordsetCore& CdbRecordset::C() const {
  if (!core_) ThrowDaoError(err::kObjectInvalid);
  core_->EnsureOpen();
  return *core_;
}

bool CdbRecordset::IsOpen() const { return core_ && !core_->closed && !core_->db->closed; }

void CdbRecordset::Close() {
  if (core_) core_->Close();
}

bool CdbRecordset::GetBOF() const { return C().IsBOF(); }
bool CdbRecordset::GetEOF() const {
  // A walk asks at every row: C() inline.
  if (!core_) ThrowDaoError(err::kObjectInvalid);
  core_->EnsureOpen();
  return core_->IsEOF();
}
bool CdbRecordset::GetNoMatch() const { return C().noMatch; }
short CdbRecordset::GetEditMode() const { return C().editMode; }
short CdbRecordset::GetType() const { return static_cast<short>(C().type); }
std::string CdbRecordset::GetName() const { return C().name; }
bool CdbRecordset::GetUpdatable() const { return C().updatable; }
long CdbRecordset::GetRecordCount() const { return C().RecordCount(); }
long CdbRecordset::GetAbsolutePosition() const { return C().AbsolutePosition(); }
void CdbRecordset::SetAbsolutePosition(long position) { C().SetAbsolutePosition(position); }

void CdbRecordset::MoveFirst() { C().MoveFirst(); }
void CdbRecordset::MoveLast() { C().MoveLast(); }
void CdbRecordset::MoveNext() {
  // Every recordset's MoveNext checks that it is open; C() would check it twice.
  if (!core_) ThrowDaoError(err::kObjectInvalid);
  core_->MoveNext();
}
void CdbRecordset::MovePrevious() { C().MovePrevious(); }
void CdbRecordset::Move(long rows) { C().Move(rows); }

std::string CdbRecordset::GetIndex() const { return C().Index(); }
void CdbRecordset::SetIndex(const std::string& name) { C().SetIndex(name); }

void CdbRecordset::Seek(std::string_view comparison, std::initializer_list<Variant> keys) {
  C().Seek(comparison, std::vector<Variant>(keys));
}

void CdbRecordset::Seek(std::string_view comparison, const std::vector<Variant>& keys) {
  C().Seek(comparison, keys);
}

std::vector<std::uint8_t> CdbRecordset::GetBookmark() const { return C().Bookmark(); }
void CdbRecordset::SetBookmark(const std::vector<std::uint8_t>& bookmark) {
  C().GoBookmark(bookmark);
}

std::int64_t CdbRecordset::TableBookmarkRowid(const std::vector<std::uint8_t>& bookmark) {
  return detail::RecordsetCore::BookmarkRowid(bookmark);
}

std::vector<std::uint8_t> CdbRecordset::TableRowidBookmark(std::int64_t rowid) {
  return detail::RecordsetCore::RowidBookmark(rowid);
}

std::vector<std::uint8_t> CdbRecordset::GetLastModified() const {
  const auto& lm = C().lastModified;
  if (lm.empty()) ThrowDaoError(err::kNoCurrentRecord);
  return lm;
}

void CdbRecordset::AddNew() { C().AddNew(); }
void CdbRecordset::Edit() { C().Edit(); }
void CdbRecordset::Update() { C().Update(); }
void CdbRecordset::CancelUpdate() { C().CancelUpdate(); }
void CdbRecordset::Delete() { C().Delete(); }
void CdbRecordset::Requery() { C().Requery(); }

Variant CdbRecordset::GetField(std::string_view name) const {
  auto& c = C();
  return c.Value(c.Ordinal(name));
}

Variant CdbRecordset::GetField(int index) const { return C().Value(index); }

const Variant& CdbRecordset::FieldValue(std::string_view name) const {
  auto& c = C();
  return c.Value(c.Ordinal(name));
}

const Variant& CdbRecordset::RecordsetFieldValue(int index) const {
  // Value checks that the recordset is open; C() would check it twice.
  if (!core_) ThrowDaoError(err::kObjectInvalid);
  return core_->Value(index);
}

void CdbRecordset::SetField(std::string_view name, const Variant& value) {
  auto& c = C();
  c.SetValue(c.Ordinal(name), value);
}

void CdbRecordset::SetField(int index, const Variant& value) { C().SetValue(index, value); }

int CdbRecordset::FieldIndex(std::string_view name) const { return C().Ordinal(name); }

int CdbRecordset::FindFieldIndex(std::string_view name) const { return C().FindOrdinal(name); }

void CdbRecordset::ThrowDamaged(int index) const { C().ReportValue(index); }

void CdbRecordset::ThrowDamaged(std::string_view name) const {
  auto& c = C();
  c.ReportValue(c.Ordinal(name));
}

}  // namespace platform::dao
