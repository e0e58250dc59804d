#pragma once

#include <cstdint>

#include "platform/dao/dao.h"

// The warehouse reports of the goods dictionary on today's date, shown as
// report windows: the stock at net purchase prices ("Magazyn"), the
// shortages below the minimum quantities ("Niedobory") and the pro formas
// and orders that reserve goods ("Rezerwacje"). False when nothing was shown
// (after a message or a shown database error).
bool ReportStock(std::int32_t firmId, platform::dao::CdbDatabase& db);
bool ReportShortages(std::int32_t firmId, platform::dao::CdbDatabase& db);
bool ReportReservations(std::int32_t firmId, platform::dao::CdbDatabase& db);
