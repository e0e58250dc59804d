#include "bank/rates/ratechoice.h"

#include <utility>

#include "bank/rates/nbprates.h"

namespace {

NbpRateDialog& RateDialog() {
  static NbpRateDialog dialog;
  return dialog;
}

EuroRateDialog& EuroDialog() {
  static EuroRateDialog dialog;
  return dialog;
}

}  // namespace

NbpRateDialog SetNbpRateDialog(NbpRateDialog dialog) {
  return std::exchange(RateDialog(), std::move(dialog));
}

EuroRateDialog SetEuroRateDialog(EuroRateDialog dialog) {
  return std::exchange(EuroDialog(), std::move(dialog));
}

bool ChooseNbpRateForDocument(const CDate& date, std::string_view code, std::int32_t& storedRate,
                              std::string_view cancelText) {
  NbpRateOffer offer;
  offer.found = FindNbpRate(code, date, offer.rate, &offer.tableDate);
  if (RateDialog()) {
    std::int32_t chosen = storedRate;
    if (!RateDialog()(date, code, offer, cancelText, chosen)) return false;
    storedRate = chosen;
    return true;
  }
  if (!offer.found || offer.rate.Encode() == 0) return false;
  storedRate = offer.rate.Encode();
  return true;
}

std::string RateAfterTaxPointQuestion(const CDate& chosenFor, const CDate& taxPoint) {
  if (chosenFor.IsNull() || taxPoint.IsNull() || !(taxPoint < chosenFor)) return {};
  return "Kurs waluty wybrano dla dnia " + chosenFor.Format(true) + ", późniejszego niż dzień powstania obowiązku "
         "podatkowego " + taxPoint.Format(true) + ", więc może pochodzić z tabeli NBP z tego dnia lub późniejszej. "
         "Kwoty przelicza się po kursie średnim NBP z ostatniego dnia roboczego poprzedzającego dzień powstania "
         "obowiązku podatkowego (art. 31a ust. 1 ustawy o VAT, art. 11a ust. 1 ustawy o PIT).\nKontynuować?";
}

bool GetEuroRateForDate(const CDate& date, CurrencyRate& out) {
  CurrencyRate rate;
  if (FindNbpRate("EUR", date, rate)) {
    out = rate;
    return true;
  }
  if (!EuroDialog()) return false;
  rate.Set("EUR", 0);
  if (!EuroDialog()(date, rate)) return false;
  out = rate;
  return true;
}
