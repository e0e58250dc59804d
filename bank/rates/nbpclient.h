#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "bank/rates/nbprates.h"
#include "bank/rates/ratefetch.h"
#include "base/dates/date.h"

// The NBP services for table A: the web API (JSON, one request per at most 93
// days, 404 when a period has no table) and, when the API cannot be reached or
// fails, the static XML tables (a yearly list of file names, then one file
// aNNNzYYMMDD.xml per table, ISO-8859-2, decimal commas, `przelicznik` units).

// The longest period of one API request, in days (both ends counted).
inline constexpr int kNbpApiMaxDays = 93;

// Paths on the two hosts.
std::string NbpApiTablesPath(const CDate& from, const CDate& to);
// "dir.txt" for the current year, "dirYYYY.txt" for earlier years.
std::string NbpStaticListPath(int year);
std::string NbpStaticTablePath(std::string_view name);

// Strict readers of the answers. An answer off the protocol gives false and
// nothing; when a value of it was refused, fault (may be null) names the
// element and the value.
// The API's array of tables (not empty: a period without tables is a 404);
// every table must be table A dated from..to and every rate one the table
// NBP can hold (MakeNbpRate).
bool ParseNbpApiTables(std::string_view json, const CDate& from, const CDate& to,
                       std::vector<NbpTable>& out, std::string* fault = nullptr);
// One static table A file; every rate one the table NBP can hold.
bool ParseNbpStaticTable(std::string_view bytes, NbpTable& out, std::string* fault = nullptr);
// The names of a yearly list whose table A falls between from and to (a BOM,
// CRs, blank lines and other tables' names are skipped), in list order. A
// line that is no table's name makes the list no list (false, names empty).
bool SelectNbpStaticTables(std::string_view list, const CDate& from, const CDate& to,
                           std::vector<std::string>& names, std::string* fault = nullptr);

// The tables A published from..to, fetched without storing or showing
// anything; the first failure that ended it in failure (may be null). False
// when the period could not be read whole (the web service failing and the
// static files giving no table although a working day before today lies in
// a period asked), or progress stopped it.
bool FetchNbpTables(const CDate& from, const CDate& to, std::vector<NbpTable>& out,
                    RateFetch* failure, const RateProgress& progress = {});

// Fetches the tables of from..to into the main database (one transaction; rows
// present kept). Failures are shown. The number of tables fetched, -1 on
// failure or when stopped.
int DownloadNbpTables(const CDate& from, const CDate& to, const RateProgress& progress = {});
