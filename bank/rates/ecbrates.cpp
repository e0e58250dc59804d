#include "bank/rates/ecbrates.h"

#include <algorithm>
#include <climits>
#include <set>

#include "bank/common/transaction.h"
#include "bank/currency/currencyrate.h"
#include "bank/currency/ratetext.h"
#include "bank/rates/ratedates.h"
#include "bank/rates/ratefetch.h"
#include "base/dates/clock.h"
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

namespace {

// What a file held besides its days: the first and last day in it and
// whether a day of it was left out (no złoty rate).
struct EcbFileDays {
  CDate first;
  CDate last;
  bool dayLeftOut = false;
};

// A figure as the ECB published it, as a stored rate; 0 when its digits do
// not fit one (never rounded to fit).
std::int32_t PublishedRate(const Quote& q) {
  if (q.decimals > 9 || q.mantissa > 99999999u) return 0;
  return static_cast<std::int32_t>(q.mantissa * 10u + static_cast<unsigned>(q.decimals));
}

bool ParseEcbFile(std::string_view xml, std::vector<EcbDay>& out, std::string* fault,
                  EcbFileDays* file) {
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
  EcbFileDays seen;
  int dayCount = 0;
  for (XmlElemRef day = outer.FirstChild(); day; day = day.NextSibling()) {
    if (day.GetName() != "Cube") return false;
    ++dayCount;
    EcbDay parsed;
    parsed.date = ParseServiceDate(day.GetAttribute("time"));
    if (parsed.date.IsNull()) return refuse("time", day.GetAttribute("time"));
    if (seen.first.IsNull() || parsed.date < seen.first) seen.first = parsed.date;
    if (seen.last.IsNull() || seen.last < parsed.date) seen.last = parsed.date;
    std::vector<std::pair<std::string, Quote>> quotes;
    std::set<std::string> codes;
    for (XmlElemRef c = day.FirstChild(); c; c = c.NextSibling()) {
      std::string code = c.GetAttribute("currency");
      Quote q;
      if (c.GetName() != "Cube") return false;
      if (!IsCurrencyCode(code) || !codes.insert(code).second) return refuse("currency", code);
      if (!ParsePlainDecimal(c.GetAttribute("rate"), '.', q.mantissa, q.decimals) ||
          q.mantissa == 0)
        return refuse("rate", c.GetAttribute("rate"));
      quotes.emplace_back(std::move(code), q);
    }
    const auto pln = std::find_if(quotes.begin(), quotes.end(),
                                  [](const auto& q) { return q.first == kHomeCurrency; });
    if (pln == quotes.end()) {
      seen.dayLeftOut = true;
      continue;  // no złoty rate that day: nothing to compute from
    }
    const Quote euro = pln->second;
    if (const std::int32_t r = SixDecimalRate(EcbCrossRate(1, 0, euro.mantissa, euro.decimals)))
      parsed.rates.emplace_back("EUR", r);
    for (const auto& [code, q] : quotes) {
      if (const std::int32_t p = PublishedRate(q)) parsed.published.emplace_back(code, p);
      if (code == kHomeCurrency || code == "EUR") continue;
      const std::int32_t r =
          SixDecimalRate(EcbCrossRate(q.mantissa, q.decimals, euro.mantissa, euro.decimals));
      if (r) parsed.rates.emplace_back(code, r);
    }
    std::sort(parsed.published.begin(), parsed.published.end());
    days.push_back(std::move(parsed));
  }
  // Days without a złoty rate are refused one by one; a file without any is
  // not the reference-rate file.
  if (dayCount == 0 || days.empty()) return false;
  out = std::move(days);
  if (file) *file = seen;
  return true;
}

// The published figure a row of the code carries: the currency's own, the
// złoty's for EUR; 0 when the day has none.
std::int32_t PublishedFor(const EcbDay& day, std::string_view rowCode) {
  const std::string_view code = rowCode == "EUR" ? std::string_view(kHomeCurrency) : rowCode;
  for (const auto& [c, rate] : day.published)
    if (c == code) return rate;
  return 0;
}

void AddRateRow(dao::CdbRecordset& rs, const EcbDay& day, const std::string& code,
                std::int32_t rate) {
  rs.AddNew();
  WriteFieldDate(rs, "dt", &day.date);
  SetFieldString(rs, "symbol", code);
  SetFieldLong(rs, "rate", rate);
  if (const std::int32_t published = PublishedFor(day, code)) SetFieldLong(rs, "eur", published);
  rs.Update();
}

// Completes a stored day (the recordset at its first row): the figures its
// rows lack and the currencies it lacks; the złoty values it holds stay as
// they are. True when something was added.
bool CompleteStoredDay(dao::CdbRecordset& byDate, const EcbDay& day) {
  bool filled = false;
  std::set<std::string> stored;
  for (; !byDate.GetNoMatch() && !byDate.GetEOF(); byDate.MoveNext()) {
    CDate dt;
    GetDateField(byDate, "dt", dt);
    if (dt != day.date) break;
    std::string code;
    ReadFieldString(byDate, "symbol", &code);
    stored.insert(code);
    if (!byDate.FieldValue("eur").IsNull()) continue;
    const std::int32_t published = PublishedFor(day, code);
    if (!published) continue;
    byDate.Edit();
    SetFieldLong(byDate, "eur", published);
    byDate.Update();
    filled = true;
  }
  for (const auto& [code, rate] : day.rates)
    if (!stored.count(code)) {
      AddRateRow(byDate, day, code, rate);
      filled = true;
    }
  return filled;
}

// Downloads one file and stores its days within [from, to] (all of them for
// null ends); told as DownloadEcbRates.
int DownloadEcbFile(const char* path, std::size_t limit, const CDate& from, const CDate& to,
                    EcbCoverage* coverage) {
  dao::CdbDatabase* db = GetMainDatabase();
  if (!db) return -1;
  RateFetch fetch = FetchRateDocument(GetEcbHost(), path, limit);
  std::vector<EcbDay> days;
  EcbFileDays file;
  if (fetch.status == RateFetchStatus::NotFound ||
      (fetch.status == RateFetchStatus::Ok && !ParseEcbFile(fetch.body, days, &fetch.detail, &file)))
    fetch.status = RateFetchStatus::Invalid;
  if (fetch.status != RateFetchStatus::Ok) {
    ReportRateFetch(fetch, "EBC");
    return -1;
  }
  std::erase_if(days, [&](const EcbDay& d) {
    return (!from.IsNull() && d.date < from) || (!to.IsNull() && to < d.date);
  });
  int added = 0;
  try {
    added = StoreEcbDays(*db, days);
  } catch (const dao::CdbException& e) {
    ShowDaoError(e);
    return -1;
  }
  // A file that left a day out cannot tell which days were not published.
  if (coverage && !file.dayLeftOut) {
    coverage->first = !from.IsNull() && file.first < from ? from : file.first;
    coverage->last = !to.IsNull() && to < file.last ? to : file.last;
    if (coverage->last < coverage->first) *coverage = {};
  }
  if (added > 0)
    MsgBox("Zapisano kursy EBC z " + std::to_string(added) + " dni.", MB_OK | MB_ICONINFORMATION);
  else
    MsgBox("Brak nowych kursów EBC.", MB_OK | MB_ICONINFORMATION);
  return added;
}

}  // namespace

bool ParseEcbRates(std::string_view xml, std::vector<EcbDay>& out, std::string* fault) {
  return ParseEcbFile(xml, out, fault, nullptr);
}

int StoreEcbDays(dao::CdbDatabase& mainDb, const std::vector<EcbDay>& days) {
  return RunInTransaction([&] {
    int added = 0;
    dao::CdbRecordset byDate = mainDb.OpenRecordset("ECB", dao::dbOpenTable);
    byDate.SetIndex("dt");
    for (const EcbDay& day : days) {
      byDate.Seek(">=", {RateDateKey(day.date)});
      CDate at;
      if (!byDate.GetNoMatch() && !byDate.GetEOF()) GetDateField(byDate, "dt", at);
      if (at == day.date) {
        // A stored day keeps its złoty values; only the figures it lacks come.
        if (CompleteStoredDay(byDate, day)) ++added;
        continue;
      }
      for (const auto& [code, rate] : day.rates) AddRateRow(byDate, day, code, rate);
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
    if (const dao::Variant eur = rs.FieldValue("eur"); !eur.IsNull())
      day.published.emplace_back(code == "EUR" ? kHomeCurrency : code, LongFromVariant(eur));
    day.rates.emplace_back(std::move(code), rate);
  });
  std::sort(day.rates.begin(), day.rates.end());
  std::sort(day.published.begin(), day.published.end());
  return day;
}

int DownloadEcbRates() { return DownloadEcbFile(kEcbRatesPath, kRateAnswerLimit, {}, {}, nullptr); }

int DownloadEcbRatesFrom(const CDate& day, EcbCoverage* coverage) {
  if (coverage) *coverage = {};
  CDate to = day;
  to.AddDays(31);
  // The 90-day file holds about 64 publication days: a day of the last 85
  // calendar days is surely in it.
  if (GetToday().DaysSince(day) <= 85)
    return DownloadEcbFile(kEcbRatesPath, kRateAnswerLimit, day, to, coverage);
  return DownloadEcbFile(kEcbHistoryPath, kEcbHistoryLimit, day, to, coverage);
}

bool IsEcbClosingDay(const CDate& day) {
  const int weekday = day.DayOfWeek();
  if (weekday == 0 || weekday == 6) return true;
  const int m = day.month(), d = day.day();
  if ((m == 1 && d == 1) || (m == 5 && d == 1) || (m == 12 && (d == 25 || d == 26))) return true;
  const CDate easter = EasterSunday(day.year());
  const int fromEaster = day.DaysSince(easter);
  return fromEaster == -2 || fromEaster == 1;
}

EcbEuroRate FindEcbEuroRate(dao::CdbDatabase& mainDb, std::string_view currency, const CDate& day,
                            const EcbCoverage& coverage) {
  EcbEuroRate out;
  out.date = day;
  if (currency == "EUR") {
    out.status = EcbEuroRate::kFound;
    out.mantissa = 1;
    return out;
  }
  // The złoty's figure is kept on the row of EUR.
  const std::string row = currency == kHomeCurrency ? std::string("EUR") : std::string(currency);
  CDate d = day;
  for (int i = 0; i <= 31; ++i, d.AddDays(1)) {
    bool stored = false, found = false;
    dao::Variant eur;
    ForEachRateOfDate(mainDb, "ECB", d, [&](dao::CdbRecordset& rs) {
      stored = true;
      std::string code;
      ReadFieldString(rs, "symbol", &code);
      if (code != row) return;
      found = true;
      eur = rs.FieldValue("eur");
    });
    if (found) {
      out.date = d;
      if (eur.IsNull()) return out;  // stored before the figures were kept
      const std::int32_t figure = LongFromVariant(eur);
      if (figure < 10) return out;  // no figure that reads: download it again
      out.status = EcbEuroRate::kFound;
      out.mantissa = static_cast<std::uint64_t>(figure / 10);
      out.decimals = figure % 10;
      return out;
    }
    // A stored day without the currency: not published that day.
    if (stored || IsEcbClosingDay(d) || coverage.Holds(d)) continue;
    out.date = d;
    return out;
  }
  out.status = EcbEuroRate::kNotPublished;
  return out;
}
