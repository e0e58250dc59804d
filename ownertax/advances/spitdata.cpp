/*
 * Computes the simplified advances month by month and reads and writes the year's record they
 * start from. SimplifiedAdvanceMonth holds the rule for one month; ComputeAdvances runs it over
 * the record, handing each month's unused health contributions to the next. The twelfth is passed
 * in, so a caller first gets it from SimplifiedTwelfth or ComputeTwelfth.
 */
#include "ownertax/advances/spitdata.h"

#include <cstdio>

#include "database/pool/dbhelpers.h"
#include "ownertax/taxscale.h"
#include "platform/win/folders.h"

CAmount RoundSimplifiedAdvance(int year, CAmount amount) { return amount.Round(year < 2006 ? 1 : 0); }

CAmount SimplifiedTwelfth(int year, CAmount income, bool flatRate, bool taxFreeAmount) {
  // At the flat rate an income of 50000.00 gives a tax of 9500.00 and a twelfth of 791.67.
  const CAmount tax = flatRate ? MulAmountByRatio(income, FlatIncomeTaxRate).Round(2)
                               : TaxByScale(year, 1, income, taxFreeAmount, false);
  return CAmount(tax).MulDiv(1, 12).Round(2);
}

SimplifiedMonth SimplifiedAdvanceMonth(int year, CAmount twelfth, bool suspended, CAmount carryIn, CAmount health,
                                       bool reducedByHealth) {
  const CAmount base = suspended ? CAmount() : twelfth;
  if (!reducedByHealth) return {RoundSimplifiedAdvance(year, base), CAmount()};
  const CAmount avail = carryIn + health;
  // With a twelfth of 100.00, contributions of 130.00 give no advance and carry 30.00; 20.00 more
  // in the next month makes 50.00 available and leaves an advance of 50.00. A suspended month has
  // a zero base, so its contributions are carried whole. Equal amounts fall through to a zero
  // advance with nothing carried.
  if (base < avail) return {CAmount(), avail - base};
  return {RoundSimplifiedAdvance(year, base - avail), CAmount()};
}

void SimplifiedAdvanceData::ComputeAdvances(int year, CAmount twelfth, int monthCount, CAmount& dueTotal,
                                            CAmount& paidTotal, CAmount* dueByMonth,
                                            CAmount* paidByMonth) const {
  dueTotal = CAmount();
  // Clears all twelve entries because the loop may stop earlier. paidByMonth is not cleared: its
  // entries past monthCount keep the caller's values.
  if (dueByMonth)
    for (int i = 0; i < 12; ++i) dueByMonth[i] = CAmount();
  CAmount carry;
  for (int i = 0; i < monthCount && i < 12; ++i) {
    const SimplifiedMonth m = SimplifiedAdvanceMonth(year, twelfth, (SuspendedMonthsMask() >> i) & 1, carry,
                                                     HealthContrib(i), DueReducedByHealth());
    carry = m.carryOut;
    if (dueByMonth) dueByMonth[i] = m.due;
    dueTotal += m.due;
    const CAmount paid = (PaidEnteredMask() >> i) & 1 ? Paid(i) : m.due;
    if (paidByMonth) paidByMonth[i] = paid;
    paidTotal += paid;
  }
}

std::string BuildSimplifiedAdvanceFilePath(std::int32_t ownerId, int year) {
  char name[16];
  // The second remainder keeps the two digits non-negative for a negative year as well: -1 gives
  // 99.
  std::snprintf(name, sizeof name, "SPIT%02d", ((year % 100) + 100) % 100);
  return platform::win::JoinPath(GetOwnerFolder(ownerId), name);
}

int ReadSimplifiedAdvanceFile(SimplifiedAdvanceData& record, std::int32_t ownerId, int year) {
  std::string content;
  const int read = ReadAdvanceFile(BuildSimplifiedAdvanceFilePath(ownerId, year), spit::kRecordSize, content);
  if (read == 1) record.FromBytes(content);
  return read;
}

bool WriteSimplifiedAdvanceFile(const SimplifiedAdvanceData& record, std::int32_t ownerId, int year) {
  return WriteAdvanceFilePart(BuildSimplifiedAdvanceFilePath(ownerId, year), record.Bytes(), 0,
                              spit::kRecordSize);
}

CAmount ComputeTwelfth(int year, CAmount returnIncome, bool linearTax, bool applyReducingAmount) {
  return SimplifiedTwelfth(year, returnIncome.Round(0), linearTax, applyReducingAmount);
}

CAmount GetSimplifiedHealthContrib(std::int32_t ownerId, int year, int month, bool wholeYear) {
  SimplifiedAdvanceData record;
  if (ReadSimplifiedAdvanceFile(record, ownerId, year) != 1) return CAmount();
  if (!wholeYear) return record.HealthContrib(month - 1);
  CAmount sum;
  for (int m = 0; m < 12; ++m) sum += record.HealthContrib(m);
  return sum;
}
