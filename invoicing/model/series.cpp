#include "invoicing/model/series.h"

#include <utility>

#include "base/app/desktop.h"
#include "base/settings/profiles.h"
#include "database/fields/fieldhelpers.h"
#include "database/pool/dbhelpers.h"
#include "database/pool/dbpool.h"

namespace dao = platform::dao;

namespace {

SeriesDialog& TheSeriesDialog() {
  static SeriesDialog dialog;
  return dialog;
}

std::string RememberedSeriesKey(std::int32_t firmId) { return "Series/" + std::to_string(firmId); }

}  // namespace

SeriesDialog SetSeriesDialog(SeriesDialog dialog) { return std::exchange(TheSeriesDialog(), std::move(dialog)); }

std::vector<SeriesEntry> ReadSeriesList(dao::CdbDatabase& db, int year) {
  std::vector<SeriesEntry> list;
  dao::CdbRecordset rs = db.OpenRecordset("Invoice", dao::dbOpenTable, dao::dbReadOnly);
  rs.SetIndex("Nr");
  if (rs.GetEOF()) return list;
  rs.MoveLast();
  while (true) {
    std::string series;
    std::int16_t per = 0;
    ReadFieldString(rs, "series", &series);
    ReadFieldAsShort(rs, "per", &per);
    if (per / 13 >= year - 1) list.push_back({series, per % 13 != 0, per / 13 >= year});
    rs.Seek("<", {dao::Variant(series)});
    if (rs.GetNoMatch()) break;
  }
  return list;
}

SeriesModeChoice SeriesModeFor(const std::vector<SeriesEntry>& list, std::string_view typed) {
  for (const SeriesEntry& e : list)
    if (e.name == typed) return {e.monthly, e.used};
  return {};
}

bool ChooseInvoiceSeries(std::int32_t firmId, int year, bool useRemembered, std::string& series,
                         std::uint8_t& monthly) {
  std::vector<SeriesEntry> list;
  {
    WaitCursorScope wait;
    DbRef ref;
    OpenFirmDatabase(ref, firmId);
    if (ref.IsEmpty()) return false;
    try {
      list = ReadSeriesList(*ref.GetDatabase(), year);
    } catch (const dao::CdbException& e) {
      ShowDaoError(e);
      return false;
    }
  }
  const std::string key = RememberedSeriesKey(firmId);
  const std::string remembered = GetUserIniString("Faktura", key, "");
  if (useRemembered)
    for (const SeriesEntry& e : list)
      if (e.name == remembered && e.used) {
        series = e.name;
        monthly = e.monthly ? 1 : 0;
        return true;
      }
  if (!TheSeriesDialog()) return false;
  std::string chosen;
  bool chosenMonthly = false;
  if (!TheSeriesDialog()(list, remembered, chosen, chosenMonthly)) return false;
  if (chosen.size() > 5) chosen.resize(5);
  SetUserIniString("Faktura", key.c_str(), chosen.c_str());
  series = chosen;
  monthly = chosenMonthly ? 1 : 0;
  return true;
}
