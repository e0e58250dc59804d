#include "baseui/ui/browser/browser2.h"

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

// Runs a move of the recordset; any database error ends it with false.
template <class Move>
bool CBrowser2::TryMove(Move move) {
  CdbRecordset* rs = GetRecordset();
  if (!rs) return false;
  try {
    return move(*rs);
  } catch (const CdbException&) {
    return false;
  }
}

bool CBrowser2::GoFirst() {
  return TryMove([](CdbRecordset& rs) {
    if (IsEmptyRecordset(rs)) return false;
    rs.MoveFirst();
    return true;
  });
}

bool CBrowser2::GoLast() {
  return TryMove([](CdbRecordset& rs) {
    if (IsEmptyRecordset(rs)) return false;
    rs.MoveLast();
    return true;
  });
}

// Past the last record the recordset stays at its end; the callers return to
// their bookmark and IsPositionValid moves back to the last record.
bool CBrowser2::GoNext() {
  return TryMove([](CdbRecordset& rs) {
    if (rs.GetEOF()) return false;
    rs.MoveNext();
    return !rs.GetEOF();
  });
}

bool CBrowser2::GoPrev() {
  return TryMove([](CdbRecordset& rs) {
    if (rs.GetBOF()) return false;
    rs.MovePrevious();
    return !rs.GetBOF();
  });
}

bool CBrowser2::SaveBookmark() {
  return TryMove([this](CdbRecordset& rs) {
    bookmark_ = rs.GetBookmark();
    return true;
  });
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
