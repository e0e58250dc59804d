#pragma once

#include <cstdint>
#include <string>

#include "base/amount/amount.h"
#include "base/dates/packeddate.h"

namespace platform::dao {
class CdbRecordset;
}

// One ZUS benefit the firm paid an employee outside the payroll lists: a row
// of benefit of the firm's database (index pay_date on ee_id, pay_date).
struct BenefitRec {
  PackedDate payDate = 0;
  PackedDate from = 0;
  PackedDate thru = 0;
  CAmount gross;
  CAmount tax;
  std::string comment;  // 60

  void Read(platform::dao::CdbRecordset& rs);
  // Every column but ee_id into the row the caller began.
  void Write(platform::dao::CdbRecordset& rs) const;
};

// The first check of a benefit's dates that fails, in the dialog's order;
// kNone when all pass.
enum class BenefitCheck { kNone, kPayDateYear, kEndBeforeStart };
BenefitCheck CheckBenefitDates(const BenefitRec& rec, int year);
