#include "annualreturn/ui/returntransfer.h"

#include <cstdio>

#include "base/dates/clock.h"
#include "firms/address.h"
#include "ownertax/spouse.h"

namespace annualui {

AdvanceTransfer ReturnTransfer(const TaxpayerIdFields& payer, const std::string& town,
                               const std::string& street, const std::string& house,
                               const std::string& flat, int taxYear) {
  AdvanceTransfer t;
  t.date = GetToday().ToPacked();
  t.accountIndex = payer.nip.empty() ? 6 : 5;
  t.payerName = payer.firstName + " " + payer.lastName;
  t.payerAddress = JoinCommaSeparated(town, FormatStreetLine(street, house, flat));
  t.nip = payer.nip;
  t.pesel = payer.pesel;
  char period[8];
  std::snprintf(period, sizeof period, "%02dR", taxYear % 100);
  t.period = period;
  return t;
}

}  // namespace annualui
