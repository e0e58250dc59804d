#include "database/folder/daoerrorbox.h"

#include "base/msgbox/msgbox.h"

void ReportDaoError(const platform::dao::CdbException& e) {
  const std::string text = e.Description().empty() ? std::string(e.what()) : e.Description();
  MsgBox(text, MB_OK | MB_ICONSTOP);
}
