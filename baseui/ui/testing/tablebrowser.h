#pragma once

#include <string>

#include "baseui/ui/browser/browser2.h"
#include "platform/dao/dao.h"

namespace kalder::testing {

// For tests and benchmarks: a database of one table "Pos" (id Long, name
// Text) with an index "id" and count rows numbered from 1, written in one
// statement.
platform::dao::CdbDatabase MakeNumberedTable(platform::dao::CdbDBEngine& engine,
                                             const std::string& path, int count);

// A list browser over "Pos" in index order, as list windows are built: the
// recordset is opened when the browser is created, then the columns added.
class TableBrowser : public CBrowser2 {
 public:
  explicit TableBrowser(platform::dao::CdbDatabase& db) : db_(db) {}

  platform::dao::CdbRecordset* GetRecordset() override { return &rs_; }
  void FetchRow() override;

  long id = 0;
  std::string name;

  struct IdColumn : CColumn2 {
    std::string GetText() const override;
  } idColumn;
  struct NameColumn : CColumn2 {
    std::string GetText() const override;
  } nameColumn;

 protected:
  bool OnCreate() override;

 private:
  platform::dao::CdbDatabase& db_;
  platform::dao::CdbRecordset rs_;
};

}  // namespace kalder::testing
