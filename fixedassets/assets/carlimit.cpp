#include "fixedassets/assets/carlimit.h"

#include "bank/currency/conversions.h"
#include "bank/currency/ratetext.h"
#include "bank/rates/ratechoice.h"
#include "base/dates/date.h"

std::string CarDriveText(int drive) {
  switch (drive) {
    case kCarElectric:
      return "elektryczny";
    case kCarHydrogen:
      return "wodorowy";
    case kCarLowEmission:
      return "spalinowy, emisja CO2 poniżej 50 g/km";
    default:
      return "spalinowy";
  }
}

long CarLimitCheck::ZlotyLimit(PackedDate accepted, int drive) {
  if (PackedYear(accepted) < 2019) return 0;
  if (drive == kCarElectric || drive == kCarHydrogen) return 225000;
  if (PackedYear(accepted) < 2026 || drive == kCarLowEmission) return 150000;
  return 100000;
}

bool CarLimitCheck::Check(const Values& v, Offer& offer) {
  if (!AppliesTo(v.krst) || v.accepted == 0) return false;
  // A part that is no cost for another reason is left alone; one of the
  // program's own surpluses is settled again (the drive or date may have
  // changed).
  if (!v.grant.IsZero() && v.grantDescription.find("nadwyżka ponad ") == std::string::npos) return false;
  CAmount limit;
  if (const long zloty = ZlotyLimit(v.accepted, v.drive)) {
    limit = CAmount::FromParts(zloty, 0);
    const std::string text = std::to_string(zloty);
    offer.description = "nadwyżka ponad " + text + " zł";
    offer.question = "Wartość początkowa samochodu przekracza ustawowy limit " + text +
                     " zł o %1 zł.\nWpisać tę nadwyżkę w pole \"w tym nie stanowi kosztów\"?";
  } else {
    if (v.initialValue.Less(CAmount::FromParts(60000, 0)) || v.accepted == settled_) return false;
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
  if (!limit.Less(v.initialValue)) {
    // A surplus the program wrote for another limit goes.
    if (v.grant.IsZero()) return false;
    offer.surplus = CAmount();
    offer.description.clear();
    offer.question = "Wartość początkowa samochodu nie przekracza ustawowego limitu.\nUsunąć nadwyżkę z pola "
                     "\"w tym nie stanowi kosztów\"?";
    return true;
  }
  offer.surplus = v.initialValue - limit;
  if (offer.surplus == v.grant) return false;
  const std::string amount = offer.surplus.FormatEx(true, 2, true, false, true);
  const std::size_t at = offer.question.find("%1");
  offer.question.replace(at, 2, amount);
  return true;
}
