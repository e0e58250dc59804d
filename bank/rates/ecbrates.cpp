#include "bank/rates/ecbrates.h"

#include <algorithm>
#include <climits>
#include <set>

#include "bank/common/transaction.h"
#include "bank/currency/currencyrate.h"
#include "bank/currency/ratetext.h"
#include "bank/rates/ratedates.h"
#include "bank/rates/ratefetch.h"
#include "base/msgbox/msgbox.h"
#include "base/text/compose.h"
#include "base/xml/xmldom.h"
#include "database/fields/fieldhelpers.h"
#include "database/pool/dbhelpers.h"
#include "database/pool/dbpool.h"
#include "platform/dao/daoconst.h"
#include "platform/dao/exception.h"

namespace dao = platform::dao;

namespace {

struct Quote {
  std::uint64_t mantissa = 0;
  int decimals = 0;
};

// A złoty value with six decimals as a stored rate; 0 when it does not fit.
std::int32_t SixDecimalRate(std::int64_t value) {
  if (value <= 0 || value > (INT32_MAX - 6) / 10) return 0;
  return static_cast<std::int32_t>(value * 10 + 6);
}

}  // namespace

bool ParseEcbRates(std::string_view xml, std::vector<EcbDay>& out, std::string* fault) {
  auto refuse = [fault](std::string_view name, std::string_view value) {
    if (fault) *fault = NamedOutsideValue(name, value);
    return false;
  };
  XmlDomDocument dom;
  if (!dom.LoadBytes(xml)) return false;
  const XmlElemRef root = XmlFromDomNode(dom.DocumentElement(), true);
  const XmlElemRef outer = root.GetChild("Cube");
  if (root.GetName() != "Envelope" || !outer) return false;
  // The envelope's and the cubes' own namespaces: another file is not read as rates.
  if (const std::string ns = XmlDomNamespace(dom.DocumentElement()); ns != kEcbEnvelopeNamespace)
    return refuse("Envelope", ns);
  if (const std::string ns = XmlDomNamespace(dom.FindElementByLocalName("Cube"));
      ns != kEcbRatesNamespace)
    return refuse("Cube", ns);
  std::vector<EcbDay> days;
  int dayCount = 0;
  for (XmlElemRef day = outer.FirstChild(); day; day = day.NextSibling()) {
    if (day.GetName() != "Cube") return false;
    ++dayCount;
    EcbDay parsed;
    parsed.date = ParseServiceDate(day.GetAttribute("time"));
    if (parsed.date.IsNull()) return refuse("time", day.GetAttribute("time"));
    std::vector<std::pair<std::string, Quote>> quotes;
    std::set<std::string> seen;
    for (XmlElemRef c = day.FirstChild(); c; c = c.NextSibling()) {
      std::string code = c.GetAttribute("currency");
      Quote q;
      if (c.GetName() != "Cube") return false;
      if (!IsCurrencyCode(code) || !seen.insert(code).second) return refuse("currency", code);
      if (!ParsePlainDecimal(c.GetAttribute("rate"), '.', q.mantissa, q.decimals) ||
          q.mantissa == 0)
        return refuse("rate", c.GetAttribute("rate"));
      quotes.emplace_back(std::move(code), q);
    }
    const auto pln = std::find_if(quotes.begin(), quotes.end(),
                                  [](const auto& q) { return q.first == kHomeCurrency; });
    if (pln == quotes.end()) continue;  // no złoty rate that day: nothing to compute from
    const Quote euro = pln->second;
    if (const std::int32_t r = SixDecimalRate(EcbCrossRate(1, 0, euro.mantissa, euro.decimals)))
      parsed.rates.emplace_back("EUR", r);
    for (const auto& [code, q] : quotes) {
      if (code == kHomeCurrency || code == "EUR") continue;
      const std::int32_t r =
          SixDecimalRate(EcbCrossRate(q.mantissa, q.decimals, euro.mantissa, euro.decimals));
      if (r) parsed.rates.emplace_back(code, r);
    }
    days.push_back(std::move(parsed));
  }
  // Days without a złoty rate are refused one by one; a file without any is
  // not the reference-rate file.
  if (dayCount == 0 || days.empty()) return false;
  out = std::move(days);
  return true;
}

int StoreEcbDays(dao::CdbDatabase& mainDb, const std::vector<EcbDay>& days) {
  return RunInTransaction([&] {
    int added = 0;
    dao::CdbRecordset byDate = mainDb.OpenRecordset("ECB", dao::dbOpenTable);
    byDate.SetIndex("dt");
    for (const EcbDay& day : days) {
      byDate.Seek("=", {RateDateKey(day.date)});
      if (!byDate.GetNoMatch()) continue;  // a stored day is kept as it is
      for (const auto& [code, rate] : day.rates) {
        byDate.AddNew();
        WriteFieldDate(byDate, "dt", &day.date);
        SetFieldString(byDate, "symbol", code);
        SetFieldLong(byDate, "rate", rate);
        byDate.Update();
      }
      ++added;
    }
    return added;
  });
}

std::vector<CDate> ReadEcbDates(dao::CdbDatabase& mainDb) {
  return ReadRateTableDates(mainDb, "ECB");
}

EcbDay ReadEcbDay(dao::CdbDatabase& mainDb, const CDate& date) {
  EcbDay day;
  day.date = date;
  ForEachRateOfDate(mainDb, "ECB", date, [&](dao::CdbRecordset& rs) {
    std::string code;
    std::int32_t rate = 0;
    ReadFieldString(rs, "symbol", &code);
    ReadFieldAsLong(rs, "rate", &rate);
    day.rates.emplace_back(std::move(code), rate);
  });
  std::sort(day.rates.begin(), day.rates.end());
  return day;
}

int DownloadEcbRates() {
  dao::CdbDatabase* db = GetMainDatabase();
  if (!db) return -1;
  RateFetch fetch = FetchRateDocument(GetEcbHost(), kEcbRatesPath);
  std::vector<EcbDay> days;
  if (fetch.status == RateFetchStatus::NotFound ||
      (fetch.status == RateFetchStatus::Ok && !ParseEcbRates(fetch.body, days, &fetch.detail)))
    fetch.status = RateFetchStatus::Invalid;
  if (fetch.status != RateFetchStatus::Ok) {
    ReportRateFetch(fetch, "EBC");
    return -1;
  }
  int added = 0;
  try {
    added = StoreEcbDays(*db, days);
  } catch (const dao::CdbException& e) {
    ShowDaoError(e);
    return -1;
  }
  if (added > 0)
    MsgBox("Zapisano kursy EBC z " + std::to_string(added) + " dni.", MB_OK | MB_ICONINFORMATION);
  else
    MsgBox("Brak nowych kursów EBC.", MB_OK | MB_ICONINFORMATION);
  return added;
}
