/*
 * Adds up the health contributions of an owner's year through a reader function that can be
 * exchanged at run time.
 */
#include "pit36/edition30/healthpaid.h"

#include "zus/health/healthreaders.h"

namespace PIT36_30 {
namespace {

// A month without data adds nothing and is no error; after a failed read, paid holds just the
// months summed so far.
bool ZusHealthPaid(std::int32_t ownerId, int year, CAmount& paid) {
  paid = CAmount();
  for (int m = 2; m <= 13; ++m) {
    bool found = false;
    MonthHealth month;
    ZusAnnualHealth annual;
    // Month 13 is January of the next year.
    if (!GetHealthContribForMonth(ownerId, m == 13 ? year + 1 : year, m == 13 ? 1 : m, found, month,
                                  annual))
      return false;
    if (found) paid += month.contrib;
  }
  return true;
}

ScaleHealthReader g_reader = &ZusHealthPaid;

}  // namespace

// Returns the reader it replaces so that the caller can put it back; null restores ZusHealthPaid.
ScaleHealthReader SetScaleHealthReader(ScaleHealthReader reader) {
  const ScaleHealthReader previous = g_reader;
  g_reader = reader ? reader : &ZusHealthPaid;
  return previous;
}

bool ReadScaleHealthPaid(std::int32_t ownerId, int year, CAmount& paid) {
  return g_reader(ownerId, year, paid);
}

}  // namespace PIT36_30
