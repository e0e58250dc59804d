#include "base/ui/browser/browser2.h"

#include "database/pool/dbhelpers.h"
#include "platform/dao/dao.h"

using platform::dao::CdbException;
using platform::dao::CdbRecordset;

namespace {

constexpr platform::dao::HRESULT kNoCurrentRecord = platform::dao::DaoErrorCode(3021);

bool IsEmptyRecordset(const CdbRecordset& rs) { return rs.GetBOF() && rs.GetEOF(); }

}  // namespace

CBrowser2::CBrowser2(std::string palettePath) : CBrowser(std::move(palettePath)) {}

CBrowser2::CBrowser2(const MarkingColors* light, const MarkingColors* dark, int count)
    : CBrowser(light, dark, count) {}

CBrowser2::~CBrowser2() = default;

bool CBrowser2::IsPositionValid() {
  CdbRecordset* rs = GetRecordset();
  if (!rs) return false;
  try {
    if (IsEmptyRecordset(*rs)) return false;
    if (rs->GetEOF()) {
      rs->MoveLast();
    } else if (rs->GetBOF()) {
      rs->MoveFirst();
    }
    return true;
  } catch (const CdbException& e) {
    if (e.Code() != kNoCurrentRecord) ShowDaoError(e);
    return false;
  }
}

bool CBrowser2::GoFirst() {
  CdbRecordset* rs = GetRecordset();
  try {
    if (!rs || IsEmptyRecordset(*rs)) return false;
    rs->MoveFirst();
    return true;
  } catch (const CdbException&) {
    return false;
  }
}

bool CBrowser2::GoLast() {
  CdbRecordset* rs = GetRecordset();
  try {
    if (!rs || IsEmptyRecordset(*rs)) return false;
    rs->MoveLast();
    return true;
  } catch (const CdbException&) {
    return false;
  }
}

bool CBrowser2::GoNext() {
  CdbRecordset* rs = GetRecordset();
  try {
    if (!rs || rs->GetEOF()) return false;
    rs->MoveNext();
    return !rs->GetEOF();
  } catch (const CdbException&) {
    return false;
  }
}

bool CBrowser2::GoPrev() {
  CdbRecordset* rs = GetRecordset();
  try {
    if (!rs || rs->GetBOF()) return false;
    rs->MovePrevious();
    return !rs->GetBOF();
  } catch (const CdbException&) {
    return false;
  }
}

bool CBrowser2::SaveBookmark() {
  CdbRecordset* rs = GetRecordset();
  try {
    if (!rs) return false;
    bookmark_ = rs->GetBookmark();
    return true;
  } catch (const CdbException&) {
    return false;
  }
}

bool CBrowser2::RestoreBookmark() {
  CdbRecordset* rs = GetRecordset();
  try {
    if (!rs) return false;
    rs->SetBookmark(bookmark_);
    return true;
  } catch (const CdbException& e) {
    ShowDaoError(e);
    return false;
  }
}
