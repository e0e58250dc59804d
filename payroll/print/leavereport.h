#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "base/dates/month.h"
#include "payroll/employees/eerows.h"
#include "payroll/records/leave.h"

// What the report of breaks and benefits covers: the months (null: open),
// the order, and one employee (0: all).
struct LeaveReportSetup {
  std::int32_t firmId = 0;
  std::string firmName;
  std::int32_t employeeId = 0;
  CMonth first, last;
  bool byDate = false;  // "dat, nazwisk"; one employee is always by date
};

// "Przerwy i świadczenia" with " pracownika", " od <month>", " do <month>".
std::string LeaveReportTitle(const LeaveReportSetup& setup);

struct LeaveReportItem {
  const EeListRow* person;
  LeaveRec leave;
};
// The rows of the period, sorted, pointing into people. False after a
// database failure (shown).
bool CollectLeaveReport(const LeaveReportSetup& setup, std::vector<EeListRow>& people,
                        std::vector<LeaveReportItem>& items);

// Commands 42264 and 57607: the rows of table leave of the period ("Przerwy"),
// portrait, a block per person. "Nie ma przerw do wydrukowania" when there
// is none; nothing after a database failure. False when no file was made.
bool PrintLeaveReport(const LeaveReportSetup& setup);
