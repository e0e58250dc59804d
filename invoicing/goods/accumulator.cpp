#include "invoicing/goods/accumulator.h"

#include <algorithm>

#include "base/msgbox/msgbox.h"
#include "database/fields/fieldhelpers.h"
#include "database/pool/dbhelpers.h"
#include "invoicing/model/invline.h"

namespace dao = platform::dao;

void GoodsQtyAccumulator::Reset() {
  entries_.clear();
  overflow_ = false;
  consolidated_ = true;
}

namespace {

// A quantity column of the row as four decimals (null when it holds none).
CAmount StoredQuantity(dao::CdbRecordset& item, const char* field) {
  double stored = 0;
  ReadFieldDouble(item, field, &stored);
  return QuantityAsAmount(stored);
}

}  // namespace

void GoodsQtyAccumulator::Add(std::string_view code, CAmount change) {
  if (overflow_) return;
  if (static_cast<int>(entries_.size()) >= kMaxEntries) {
    if (!consolidated_) Consolidate();
    if (static_cast<int>(entries_.size()) >= kMaxEntries) {
      overflow_ = true;
      return;
    }
  }
  entries_.push_back({std::string(code.substr(0, kMaxCodeBytes)), change});
  consolidated_ = false;
}

void GoodsQtyAccumulator::AddAll(const GoodsQtyAccumulator& other) {
  if (other.overflow_) {
    overflow_ = true;
    return;
  }
  for (const Entry& e : other.entries_) Add(e.code, e.change);
}

void GoodsQtyAccumulator::Consolidate() {
  if (overflow_) return;
  std::stable_sort(entries_.begin(), entries_.end(),
                   [](const Entry& a, const Entry& b) { return a.code < b.code; });
  std::vector<Entry> merged;
  for (const Entry& e : entries_) {
    if (!merged.empty() && merged.back().code == e.code)
      merged.back().change += e.change;
    else
      merged.push_back(e);
  }
  std::erase_if(merged, [](const Entry& e) { return e.change.IsZero(); });
  entries_ = std::move(merged);
  consolidated_ = true;
}

bool GoodsQtyAccumulator::Check() {
  if (overflow_) {
    MsgBoxId(65251, MB_OK);
    return false;
  }
  if (!consolidated_) Consolidate();
  if (entries_.empty()) return true;
  try {
    dao::CdbRecordset item = db_->OpenRecordset("Item", dao::dbOpenTable, dao::dbReadOnly);
    item.SetIndex("PrimaryKey");
    for (const Entry& e : entries_) {
      item.Seek("=", {dao::Variant(e.code)});
      unsigned message = 0;
      std::uint8_t goods = 0;
      if (!item.GetNoMatch()) ReadFieldBool(item, "Goods", &goods);
      if (!goods) {
        message = 65250;
      } else {
        // A null (an unreadable stored quantity) is below every figure.
        const CAmount left = StoredQuantity(item, "Qty") - StoredQuantity(item, "spare2") + e.change;
        if (left < CAmount()) message = 65249;
      }
      if (message && MsgBox(FormatStringId(message, {e.code}), MB_OKCANCEL | MB_ICONWARNING) != IDOK)
        return false;
    }
  } catch (const dao::CdbException& ex) {
    ShowDaoError(ex);
    return false;
  }
  return true;
}

void GoodsQtyAccumulator::Apply() {
  if (overflow_) return;
  if (!consolidated_) Consolidate();
  if (entries_.empty()) return;
  dao::CdbRecordset item = db_->OpenRecordset("Item", dao::dbOpenTable);
  item.SetIndex("PrimaryKey");
  const char* field = mode_ == kStock ? "Qty" : "spare2";
  for (const Entry& e : entries_) {
    item.Seek("=", {dao::Variant(e.code)});
    if (item.GetNoMatch()) continue;
    const CAmount now = StoredQuantity(item, field);
    const CAmount next = mode_ == kStock ? now + e.change : now - e.change;
    if (next.IsNull()) dao::ThrowDaoError(dao::err::kInvalidArgument);
    item.Edit();
    item.SetField(field, dao::Variant(next.ToDouble()));
    item.Update();
  }
}
