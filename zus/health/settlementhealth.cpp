#include "zus/health/settlementhealth.h"

#include <memory>
#include <optional>
#include <string>

#include "base/dates/month.h"
#include "base/msgbox/msgbox.h"
#include "firms/ownerrecord.h"
#include "ownertax/taxhub.h"
#include "zus/health/zdrowpit.h"
#include "zus/health/zdrowppe.h"

namespace {

// The inputs the tax hub hands to its health buttons for the owner's year.
bool LoadHub(std::int32_t ownerId, int year, std::unique_ptr<TaxHub>& hub) {
  OwnerRecord owner;
  if (!owner.Load(ownerId)) return false;
  hub = std::make_unique<TaxHub>(HubOwner::FromRecord(owner, year), year);
  if (!hub->LoadData()) return false;
  hub->sw2022 = hub->Layout().sw2022;
  return true;
}

// Loads a table as the hub opens it; any is false (nothing loaded) when the
// owner has no source of the table's kind that year.
bool LoadAsOpened(ZdrowPitModel& table, const TaxHub& hub, bool& any) {
  any = !hub.general.empty();
  return !any || table.Load(hub.general, hub.flatRate != 0, hub.continues, (hub.sw2022 & 1) != 0);
}
bool LoadAsOpened(ZdrowPpeModel& table, const TaxHub& hub, bool& any) {
  any = !hub.lumpSum.empty();
  return !any || table.Load(hub.lumpSum, hub.continues, (hub.sw2022 & 2) != 0);
}

// Without the payroll parameters of February the general-rules table has no
// minimum basis and no rate: its contributions would read as zero.
bool Computable(const ZdrowPitModel& table) { return table.parmsFound; }
bool Computable(const ZdrowPpeModel&) { return true; }

// The table of a contribution year as it opens unsaved; empty when the owner
// has no business of its kind that year.
template <class Table>
bool UnsavedTable(std::int32_t ownerId, int tableYear, const CMonth& settled, std::optional<Table>& out) {
  std::unique_ptr<TaxHub> hub;
  if (!LoadHub(ownerId, tableYear, hub)) return false;
  Table table(ownerId, tableYear);
  table.firstName = hub->owner.firstName;
  table.surname = hub->owner.lastName;
  table.quiet = true;
  bool any = false;
  if (!LoadAsOpened(table, *hub, any)) return false;
  if (!any) return true;
  if (!Computable(table)) {
    MsgBox("Nie można obliczyć składki zdrowotnej " + table.firstName + " " + table.surname + " za miesiąc " +
               settled.Format(true) + ", bo brak parametrów kadrowo-płacowych za miesiąc " +
               CMonth(tableYear, 2).Format(true) + ".",
           MB_OK | MB_ICONEXCLAMATION);
    return false;
  }
  out.emplace(std::move(table));
  return true;
}

using MonthReader = bool (*)(std::int32_t, int, int, bool&, MonthHealth&, ZusAnnualHealth&, HealthRowsStored*);

template <class Table>
bool ForSettlement(MonthReader read, std::int32_t ownerId, int year, int month, int tableYear, bool& found,
                   MonthHealth& out, ZusAnnualHealth& annual) {
  HealthRowsStored stored;
  if (!read(ownerId, year, month, found, out, annual, &stored)) return false;
  const CMonth settled(year, month);
  if (!stored.month) {
    std::optional<Table> table;
    if (!UnsavedTable(ownerId, tableYear, settled, table)) return false;
    if (table) table->SettlementMonth(month, found, out);
  }
  if (month == 4 && year >= 2023 && !stored.annual) {
    std::optional<Table> table;
    if (!UnsavedTable(ownerId, year - 1, settled, table)) return false;
    if (table) table->SettlementYear(annual);
  }
  return true;
}

}  // namespace

bool GetOwnerPitHealthForSettlement(std::int32_t ownerId, int year, int month, bool& found, MonthHealth& out,
                                    ZusAnnualHealth& annual) {
  // January belongs to the contribution year before.
  return ForSettlement<ZdrowPitModel>(GetHealthContribForMonth, ownerId, year, month,
                                      month == 1 ? year - 1 : year, found, out, annual);
}

bool GetOwnerLumpHealthForSettlement(std::int32_t ownerId, int year, int month, bool& found, MonthHealth& out,
                                     ZusAnnualHealth& annual) {
  return ForSettlement<ZdrowPpeModel>(GetLumpHealthContribForMonth, ownerId, year, month, year, found, out,
                                      annual);
}
