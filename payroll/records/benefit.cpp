/*
 * Moves a benefit between its record and the current database row and checks its dates before it
 * is accepted for a year.
 */
#include "payroll/records/benefit.h"

#include "base/text/utf8.h"
#include "database/fields/fieldhelpers.h"
#include "payroll/records/recordfields.h"

void BenefitRec::Read(platform::dao::CdbRecordset& rs) {
  payDate = ReadPackedDate(rs, "pay_date");
  from = ReadPackedDate(rs, "from_date");
  thru = ReadPackedDate(rs, "thru_date");
  GetAmountField(rs, "gross", gross);
  GetAmountField(rs, "tax", tax);
  comment = ReadFieldText(rs, "comment", 60);
}

void BenefitRec::Write(platform::dao::CdbRecordset& rs) const {
  WritePackedDate(rs, "pay_date", payDate);
  WritePackedDate(rs, "from_date", from);
  WritePackedDate(rs, "thru_date", thru);
  WriteFieldAmount(rs, "gross", &gross);
  WriteFieldAmount(rs, "tax", &tax);
  // Cut to the 60 characters that Read takes back.
  SetFieldString(rs, "comment", CutToChars(comment, 60));
}

BenefitCheck CheckBenefitDates(const BenefitRec& rec, int year) {
  if (PackedYear(rec.payDate) != year) return BenefitCheck::kPayDateYear;
  // Equal dates pass, so a benefit may last one day. The payment year is tested first and hides
  // this result when both are wrong.
  if (rec.thru < rec.from) return BenefitCheck::kEndBeforeStart;
  return BenefitCheck::kNone;
}
