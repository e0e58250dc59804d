#include "database/folder/stepframe.h"

#include <cstdio>
#include <filesystem>

#include "base/msgbox/msgbox.h"
#include "database/pool/dbhelpers.h"
#include "database/folder/dbtag.h"
#include "database/folder/upgradedriver.h"
#include "platform/dao/daoconst.h"
#include "platform/dao/exception.h"
#include "platform/win/folders.h"

namespace dao = platform::dao;

std::string WrongVersionText(const std::string& fileName) {
  return "Wersja bazy danych " + fileName + " jest niewłaściwa - ta baza danych nie zostanie zmodyfikowana";
}

UpgradeStepFrame::UpgradeStepFrame(std::string folder, WrongVersion wrongVersion, bool waitCursor)
    : folder_(std::move(folder)), wrongVersion_(wrongVersion), progress_(CreateStepProgress()) {
  progress_->SetText("Analiza bazy danych...");
  progress_->SetRange(1);
  progress_->SetPos(0);
  if (waitCursor) wait_.emplace();
}

UpgradeStepFrame::~UpgradeStepFrame() = default;

bool UpgradeStepFrame::ReadIds(const char* table,
                               const std::function<void(dao::CdbDatabase& main)>& mainChanges) {
  try {
    dao::CdbDatabase main = engine_.OpenDatabase(platform::win::JoinPath(folder_, "MAIN.MDB"), true);
    if (mainChanges) mainChanges(main);
    dao::CdbRecordset rs = main.OpenRecordset(table, dao::dbOpenTable, dao::dbReadOnly);
    rs.SetIndex("ID");
    for (rs.MoveFirst(); !rs.GetEOF() && ids_.size() < kMaxIds; rs.MoveNext())
      ids_.push_back(rs.GetField("ID").lVal());
  } catch (const dao::CdbException& e) {
    ShowDaoError(e);
    ++failures_;
    return false;
  }
  return true;
}

void UpgradeStepFrame::ConvertFiles(const char* templateName, const char* pattern, const Conversion& conversion) {
  progress_->SetRange(static_cast<int>(ids_.size()) + 1);
  position_ = 0;
  progress_->SetPos(0);
  ConvertFile(templateName, true, 0, conversion);
  for (long id : ids_) {
    char name[32];
    std::snprintf(name, sizeof name, pattern, id);
    ConvertFile(name, false, id, conversion);
  }
}

void UpgradeStepFrame::ConvertFile(const std::string& name, bool isTemplate, long id, const Conversion& conversion) {
  const std::string path = platform::win::JoinPath(folder_, name);
  std::error_code ec;
  if (std::filesystem::exists(path, ec)) {
    progress_->SetText("Modyfikacja bazy danych " + name + " ...");
    try {
      dao::CdbDatabase db = engine_.OpenDatabase(path, true);
      const int version = GetDbTag(db);
      bool expected = false;
      for (int v : conversion.expected) expected = expected || v == version;
      if (expected) {
        conversion.convert(db, isTemplate, id);
        // The mark goes last: a file that failed meets the step again.
        SetDbTag(db, HasDbTag(db), conversion.target);
      } else if (version < conversion.target) {
        if (wrongVersion_ == WrongVersion::Report) {
          MsgBox("Nie można rozpoznać wersji bazy danych firmy", MB_OK | MB_ICONSTOP);
          ++failures_;
        } else if (MsgBox(WrongVersionText(name), MB_OKCANCEL | MB_ICONSTOP) == IDCANCEL) {
          ++failures_;
        }
      }
      db.Close();
    } catch (const dao::CdbException& e) {
      ShowDaoError(e);
      ++failures_;
    }
  }
  progress_->SetPos(++position_);
}

bool UpgradeStepFrame::Finish() {
  progress_.reset();
  wait_.reset();
  if (failures_ == 0) return true;
  RegisterUpgradeStrings();
  MsgBoxId(kIdsUpgradeFailed, MB_OK);
  return false;
}
