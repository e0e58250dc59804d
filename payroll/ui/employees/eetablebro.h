#pragma once

#include <cstdint>

#include "database/pool/dbpool.h"
#include "firms/ui/recordbrowser.h"

// A browser over the rows of one employee in a table whose open index starts
// with ee_id: navigation keeps to his rows.
class EmployeeTableBro : public RecordBrowser {
  Q_OBJECT
 public:
  EmployeeTableBro(std::int32_t firmId, std::int32_t employeeId) : firmId_(firmId), employeeId_(employeeId) {}

  std::int32_t EmployeeId() const { return employeeId_; }
  // The recordset stands on one of his rows.
  bool InRange();
  bool IsPositionValid() override;
  bool GoFirst() override;
  bool GoLast() override;
  bool GoNext() override;
  bool GoPrev() override;

 protected:
  std::int32_t firmId_;
  std::int32_t employeeId_;
  DbRef db_;
};
