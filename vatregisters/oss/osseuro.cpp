#include "vatregisters/oss/osseuro.h"

#include <limits>

#include "bank/rates/ecbrates.h"
#include "base/msgbox/msgbox.h"
#include "database/pool/dbhelpers.h"
#include "database/pool/dbpool.h"
#include "platform/dao/dao.h"
#include "platform/dao/exception.h"
#include "vatregisters/oss/ossregister.h"

namespace dao = platform::dao;

namespace oss {

namespace {

EcbEuroRate Find(const std::string& currency, const CDate& day, const EcbCoverage& coverage) {
  dao::CdbDatabase* db = GetMainDatabase();
  if (!db) throw dao::CdbException(dao::DaoErrorCode(3024), "Brak głównej bazy danych");
  return FindEcbEuroRate(*db, currency, day, coverage);
}

std::string MissingText(const std::string& currency, const CDate& day, std::uint16_t quarterEnd) {
  return "Brak kursu EBC waluty " + currency + " z dnia " + day.Format(true) +
         ", potrzebnego do przeliczenia na euro kwot rejestru OSS za " + QuarterText(quarterEnd) +
         " (kurs z ostatniego dnia kwartału, a gdy EBC go nie ogłosił, z pierwszego następnego "
         "dnia, w którym ogłosił).";
}

}  // namespace

std::string EuroRate::Text() const {
  std::string digits = std::to_string(mantissa);
  if (decimals <= 0) return digits;
  const auto places = static_cast<std::size_t>(decimals);
  if (digits.size() <= places) digits.insert(0, places - digits.size() + 1, '0');
  digits.insert(digits.size() - places, ",");
  return digits;
}

CAmount ToEuro(CAmount amount, const EuroRate& rate) {
  if (amount.IsNull() || rate.mantissa == 0) return CAmount::Null();
  // Cents = raw / 100 * 10^decimals / mantissa, rounded once.
  __int128 scaled = amount.GetRaw();
  for (int i = 0; i < rate.decimals; ++i) scaled *= 10;
  const __int128 divisor = static_cast<__int128>(rate.mantissa) * 100;
  const bool negative = scaled < 0;
  const __int128 magnitude = negative ? -scaled : scaled;
  __int128 cents = (magnitude * 2 + divisor) / (divisor * 2);
  if (negative) cents = -cents;
  const __int128 raw = cents * 100;
  if (raw >= std::numeric_limits<std::int64_t>::max() ||
      raw <= std::numeric_limits<std::int64_t>::min())
    return CAmount::Null();
  return CAmount::FromRaw(static_cast<std::int64_t>(raw));
}

const EuroRate* QuarterEuroRates::Get(const std::string& currency) {
  if (auto at = rates_.find(currency); at != rates_.end()) return &at->second;
  if (currency == "EUR") return &rates_.emplace(currency, EuroRate{currency, {}, 1, 0}).first->second;
  const CDate end = QuarterLastDay(quarterEnd_);
  try {
    EcbEuroRate found = Find(currency, end, {});
    if (found.status == EcbEuroRate::kMissing) {
      if (MsgBox(MissingText(currency, found.date, quarterEnd_) + "\nCzy pobrać kursy EBC?",
                 MB_YESNO | MB_ICONQUESTION) != IDYES)
        return nullptr;
      EcbCoverage coverage;
      if (DownloadEcbRatesFrom(found.date, &coverage) < 0) return nullptr;
      found = Find(currency, end, coverage);
      if (found.status == EcbEuroRate::kMissing) {
        MsgBox(MissingText(currency, found.date, quarterEnd_) +
                   "\nBez niego kwot nie można przeliczyć na euro.",
               MB_OK | MB_ICONEXCLAMATION);
        return nullptr;
      }
    }
    if (found.status == EcbEuroRate::kNotPublished) {
      MsgBox("EBC nie ogłosił kursu waluty " + currency + " w dniu " + end.Format(true) +
                 " ani w 31 dniach po nim: kwot rejestru OSS za " + QuarterText(quarterEnd_) +
                 " w tej walucie nie można przeliczyć na euro.",
             MB_OK | MB_ICONEXCLAMATION);
      return nullptr;
    }
    const EuroRate rate{currency, found.date, found.mantissa, found.decimals};
    return &rates_.emplace(currency, rate).first->second;
  } catch (const dao::CdbException& e) {
    ShowDaoError(e);
    return nullptr;
  }
}

const EuroRate* EuroRateBook::Get(std::uint16_t quarterEnd, const std::string& currency) {
  auto at = quarters_.try_emplace(quarterEnd, quarterEnd).first;
  return at->second.Get(currency);
}

}  // namespace oss
