#include "fixedassets/vehicles/writerow.h"

#include "base/msgbox/msgbox.h"
#include "database/pool/dbhelpers.h"

namespace dao = platform::dao;

WriteResult WriteRow(dao::CdbRecordset* rs, const std::string& duplicateText,
                     const std::function<void()>& write) {
  try {
    write();
    return WriteResult::kWritten;
  } catch (const dao::CdbException& e) {
    if (rs && rs->IsOpen() && rs->GetEditMode() != dao::dbEditNone) {
      try {
        rs->CancelUpdate();
      } catch (const dao::CdbException&) {
        // The window reads the recordset anew.
      }
    }
    if (!duplicateText.empty() && e.Number() == dao::err::kDuplicateKey) {
      MsgBox(duplicateText, MB_OK | MB_ICONEXCLAMATION);
      return WriteResult::kDuplicate;
    }
    ShowDaoError(e);
    return WriteResult::kFailed;
  }
}
