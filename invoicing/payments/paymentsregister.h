#pragma once

#include <cstdint>

#include "base/dates/date.h"
#include "platform/dao/dao.h"

// Every payment of the period, of invoices and on account, as a report
// window "Wplaty4": refused above 1000 payments ("W zadanym okresie jest
// zbyt wiele wpłat.\nProszę zawęzić okres."), "Nie było wpłat w zadanym
// okresie" without any. False when no report was shown.
bool ReportPaymentsInPeriod(std::int32_t firmId, platform::dao::CdbDatabase& db, const CDate& from,
                            const CDate& to);
