#include "pit28/edition25/additions.h"

#include "zus/health/healthreaders.h"

namespace PIT28_25 {
namespace {
LumpSumHealthReader g_healthReader = &GetLumpSumHealthContrib;

CAmount HalfRounded(CAmount a) { return a.HalveRounded(); }
}  // namespace

LumpSumHealthReader SetLumpSumHealthReader(LumpSumHealthReader reader) {
  const LumpSumHealthReader previous = g_healthReader;
  g_healthReader = reader;
  return previous;
}

LumpSumHealthReader GetLumpSumHealthReader() { return g_healthReader; }

CAmount ExemptAdditionsOf(bool read, CAmount due, CAmount annual, std::optional<CAmount> lastYear104) {
  if (!read || !(annual < due)) return CAmount();
  const CAmount x = lastYear104 ? *lastYear104 : HalfRounded(due);
  const CAmount d = x - HalfRounded(annual);
  return CAmount() < d ? d : CAmount();
}

CAmount ReadExemptAdditions(std::int32_t ownerId, int taxYear, int variant, std::optional<CAmount> lastYear104) {
  if (variant == 0 || !g_healthReader) return CAmount();
  CAmount due, annual;
  const bool read = g_healthReader(ownerId, taxYear - 1, due, annual);
  return ExemptAdditionsOf(read, due, annual, lastYear104);
}

}  // namespace PIT28_25
