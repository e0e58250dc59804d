#include "fixedassets/assets/carlimit.h"

#include "bank/currency/conversions.h"
#include "bank/currency/ratetext.h"
#include "bank/rates/ratechoice.h"
#include "base/dates/date.h"

bool CarLimitCheck::Check(const Values& v, Offer& offer) {
  if (v.krst != "741" || v.accepted == 0) return false;
  CAmount limit;
  if (PackedYear(v.accepted) >= 2019) {
    if (!v.grant.IsZero() && v.grantDescription.find("150000") == std::string::npos) return false;
    limit = CAmount::FromParts(150000, 0);
    offer.description = "nadwyżka ponad 150000 zł";
    offer.question =
        "Wartość początkowa samochodu przekracza ustawowy limit 150000 zł o %1 zł.\n"
        "Wpisać tę nadwyżkę w pole \"w tym nie stanowi kosztów\"?";
  } else {
    if (v.initialValue.Less(CAmount::FromParts(60000, 0)) || v.accepted == settled_) return false;
    if (!v.grant.IsZero() && v.grantDescription.find("20000 EUR") == std::string::npos) return false;
    CurrencyRate rate;
    if (!GetEuroRateForDate(CDate(v.accepted), rate)) {
      settled_ = v.accepted;
      return false;
    }
    limit = ConvertAmountToCurrency(CAmount::FromParts(20000, 0), rate);
    offer.description = "nadwyżka ponad 20000 EUR wg kursu 1 EUR" + FormatRateInPln(rate);
    offer.question =
        "Według kursu euro z dnia przyjęcia samochodu do używania wartość początkowa przekracza "
        "ustawowy limit 20000 euro o %1 zł.\nWpisać tę nadwyżkę w pole \"w tym nie stanowi "
        "kosztów\"?";
  }
  if (!limit.Less(v.initialValue)) return false;
  offer.surplus = v.initialValue - limit;
  if (offer.surplus == v.grant) return false;
  const std::string amount = offer.surplus.FormatEx(true, 2, true, false, true);
  const std::size_t at = offer.question.find("%1");
  offer.question.replace(at, 2, amount);
  return true;
}
