#include "bank/rates/nbpclient.h"

#include <algorithm>
#include <cstdio>

#include "bank/currency/ratetext.h"
#include "bank/rates/ratedates.h"
#include "base/dates/clock.h"
#include "base/json/jsonnode.h"
#include "base/xml/xmldom.h"
#include "database/pool/dbhelpers.h"
#include "database/pool/dbpool.h"
#include "platform/dao/exception.h"

namespace {

constexpr const char* kStaticFolder = "/dane/kursy/xml/";

// A JSON number as mantissa and decimals. The reader gives doubles; ten
// decimals rounded from the double give back the few decimals the bank wrote.
bool JsonNumberAsDecimal(const JsonNode* node, std::uint64_t& mantissa, int& decimals) {
  if (node->kind == JsonKind::Integer) {
    if (node->intValue <= 0) return false;
    mantissa = static_cast<std::uint64_t>(node->intValue);
    decimals = 0;
    return true;
  }
  if (node->kind != JsonKind::Double || !(node->dblValue > 0) || node->dblValue > 1e7) return false;
  char text[64];
  std::snprintf(text, sizeof text, "%.10f", node->dblValue);
  std::string digits = text;
  while (digits.back() == '0') digits.pop_back();
  if (digits.back() == '.') digits.pop_back();
  return ParsePlainDecimal(digits, '.', mantissa, decimals);
}

const char* JsonText(const JsonNode* node) {
  return node->kind == JsonKind::String && node->textValue ? node->textValue : nullptr;
}

std::string ChildText(const XmlElemRef& parent, std::string_view name) {
  return std::string(TrimServiceText(parent.GetChild(name).GetText()));
}

// Keeps one table per date, the first that came, in date order.
void AddTables(std::vector<NbpTable>& out, std::vector<NbpTable> tables) {
  for (NbpTable& t : tables) {
    const bool known =
        std::any_of(out.begin(), out.end(), [&](const NbpTable& o) { return o.date == t.date; });
    if (!known) out.push_back(std::move(t));
  }
}

// The tables of from..to from the static files.
bool FetchStaticTables(const CDate& from, const CDate& to, std::vector<NbpTable>& out,
                       RateFetch& failure) {
  const std::string host = GetNbpTablesHost();
  std::vector<NbpTable> tables;
  for (int year = from.year(); year <= to.year(); ++year) {
    RateFetch list = FetchRateDocument(host, NbpStaticListPath(year));
    if (list.status == RateFetchStatus::NotFound) continue;  // no table that year yet
    if (list.status != RateFetchStatus::Ok) {
      failure = std::move(list);
      return false;
    }
    for (const std::string& name : SelectNbpStaticTables(list.body, from, to)) {
      RateFetch file = FetchRateDocument(host, NbpStaticTablePath(name));
      NbpTable table;
      if (file.status == RateFetchStatus::Ok && !ParseNbpStaticTable(file.body, table))
        file.status = RateFetchStatus::Invalid;
      if (file.status == RateFetchStatus::NotFound) file.status = RateFetchStatus::Invalid;
      if (file.status != RateFetchStatus::Ok) {
        failure = std::move(file);
        return false;
      }
      tables.push_back(std::move(table));
    }
  }
  AddTables(out, std::move(tables));
  return true;
}

}  // namespace

std::string NbpApiTablesPath(const CDate& from, const CDate& to) {
  return "/api/exchangerates/tables/A/" + from.ToIsoString() + "/" + to.ToIsoString() +
         "/?format=json";
}

std::string NbpStaticListPath(int year) {
  if (year >= GetToday().year()) return std::string(kStaticFolder) + "dir.txt";
  return std::string(kStaticFolder) + "dir" + std::to_string(year) + ".txt";
}

std::string NbpStaticTablePath(std::string_view name) {
  return std::string(kStaticFolder) + std::string(name) + ".xml";
}

bool ParseNbpApiTables(std::string_view json, const CDate& from, const CDate& to,
                       std::vector<NbpTable>& out) {
  std::string text(json);
  const JsonTree root(JsonParse(text.data()));
  if (!root || root->kind != JsonKind::Array) return false;
  std::vector<NbpTable> tables;
  for (const JsonNode* t = root->child; t; t = t->next) {
    const char* kind = JsonText(JsonGet(t, "table"));
    const char* date = JsonText(JsonGet(t, "effectiveDate"));
    const JsonNode* rates = JsonGet(t, "rates");
    if (t->kind != JsonKind::Object || !kind || std::string_view(kind) != "A" || !date ||
        rates->kind != JsonKind::Array)
      return false;
    NbpTable table;
    table.date = ParseServiceDate(date);
    if (table.date.IsNull() || table.date < from || table.date > to) return false;
    if (const char* no = JsonText(JsonGet(t, "no"))) table.number = no;
    for (const JsonNode* r = rates->child; r; r = r->next) {
      const char* code = JsonText(JsonGet(r, "code"));
      std::uint64_t mantissa = 0;
      int decimals = 0;
      if (!code || !IsCurrencyCode(code) ||
          !JsonNumberAsDecimal(JsonGet(r, "mid"), mantissa, decimals))
        return false;
      NbpRate rate;
      if (MakeNbpRate(code, mantissa, decimals, 1, rate)) table.rates.push_back(std::move(rate));
    }
    tables.push_back(std::move(table));
  }
  out = std::move(tables);
  return true;
}

bool ParseNbpStaticTable(std::string_view bytes, NbpTable& out) {
  XmlDomDocument dom;
  if (!dom.LoadBytes(bytes)) return false;
  const XmlElemRef root = XmlFromDomNode(dom.DocumentElement(), true);
  if (root.GetName() != "tabela_kursow" || root.GetAttribute("typ") != "A") return false;
  NbpTable table;
  table.date = ParseServiceDate(ChildText(root, "data_publikacji"));
  table.number = ChildText(root, "numer_tabeli");
  if (table.date.IsNull()) return false;
  for (XmlElemRef p = root.FirstChild(); p; p = p.NextSibling()) {
    if (p.GetName() != "pozycja") continue;
    const std::string code = ChildText(p, "kod_waluty");
    std::uint64_t units = 0, mantissa = 0;
    int unitDecimals = 0, decimals = 0;
    if (!IsCurrencyCode(code) ||
        !ParsePlainDecimal(ChildText(p, "przelicznik"), ',', units, unitDecimals) ||
        unitDecimals != 0 ||
        !ParsePlainDecimal(ChildText(p, "kurs_sredni"), ',', mantissa, decimals))
      return false;
    NbpRate rate;
    if (MakeNbpRate(code, mantissa, decimals, units, rate)) table.rates.push_back(std::move(rate));
  }
  if (table.rates.empty()) return false;
  out = std::move(table);
  return true;
}

std::vector<std::string> SelectNbpStaticTables(std::string_view list, const CDate& from,
                                               const CDate& to) {
  if (list.substr(0, 3) == "\xEF\xBB\xBF") list.remove_prefix(3);
  std::vector<std::string> names;
  while (!list.empty()) {
    const std::size_t end = list.find('\n');
    const std::string_view name = TrimServiceText(list.substr(0, end));
    list = end == std::string_view::npos ? std::string_view() : list.substr(end + 1);
    // aNNNzYYMMDD: table A, number, the date of the table.
    if (name.size() != 11 || name[0] != 'a' || name[4] != 'z') continue;
    if (!std::all_of(name.begin() + 1, name.begin() + 4,
                     [](char c) { return c >= '0' && c <= '9'; }))
      continue;
    const CDate date =
        ParseServiceDate("20" + std::string(name.substr(5, 2)) + "-" +
                         std::string(name.substr(7, 2)) + "-" + std::string(name.substr(9, 2)));
    if (!date.IsNull() && date >= from && date <= to) names.emplace_back(name);
  }
  return names;
}

bool FetchNbpTables(const CDate& from, const CDate& to, std::vector<NbpTable>& out,
                    RateFetch* failure, const RateProgress& progress) {
  out.clear();
  if (from.IsNull() || to.IsNull() || from > to) return true;
  const int days = to.DaysSince(from) + 1;
  const int total = (days + kNbpApiMaxDays - 1) / kNbpApiMaxDays;
  std::vector<NbpTable> tables;
  CDate start = from;
  for (int done = 0; done < total; ++done) {
    const CDate end = std::min(start.MinusDays(-(kNbpApiMaxDays - 1)), to);
    RateFetch api = FetchRateDocument(GetNbpApiHost(), NbpApiTablesPath(start, end));
    std::vector<NbpTable> part;
    if (api.status == RateFetchStatus::Ok && ParseNbpApiTables(api.body, start, end, part)) {
      AddTables(tables, std::move(part));
    } else if (api.status != RateFetchStatus::NotFound) {
      // The API is unreachable or answers off the protocol: the static files.
      RateFetch staticFailure;
      if (!FetchStaticTables(start, end, tables, staticFailure)) {
        if (failure) *failure = std::move(staticFailure);
        return false;
      }
    }
    if (progress && !progress(done + 1, total)) {
      if (failure) failure->status = RateFetchStatus::Stopped;
      return false;
    }
    start = end.MinusDays(-1);
  }
  std::sort(tables.begin(), tables.end(),
            [](const NbpTable& a, const NbpTable& b) { return a.date < b.date; });
  out = std::move(tables);
  return true;
}

int DownloadNbpTables(const CDate& from, const CDate& to, const RateProgress& progress) {
  platform::dao::CdbDatabase* db = GetMainDatabase();
  if (!db) return -1;
  std::vector<NbpTable> tables;
  RateFetch failure;
  if (!FetchNbpTables(from, to, tables, &failure, progress)) {
    ReportRateFetch(failure, "NBP");
    return -1;
  }
  try {
    StoreNbpTables(*db, tables);
  } catch (const platform::dao::CdbException& e) {
    ShowDaoError(e);
    return -1;
  }
  return static_cast<int>(tables.size());
}
