#include "invoicing/goods/warehouse.h"

#include <limits>

#include "base/dates/clock.h"
#include "base/msgbox/msgbox.h"
#include "base/report/reportdata.h"
#include "base/text/compose.h"
#include "database/fields/fieldhelpers.h"
#include "database/pool/dbhelpers.h"
#include "invoicing/goods/goodsprices.h"
#include "invoicing/goods/itemrecord.h"
#include "invoicing/model/invline.h"
#include "invoicing/model/vatrates.h"

namespace dao = platform::dao;

namespace {

// A quantity into a report's number cell; one that cannot be read shows as
// "błąd", never as the null's raw value.
void AddQuantity(ReportData& report, CAmount quantity) {
  report.AddDouble(quantity.IsNull() ? std::numeric_limits<double>::quiet_NaN() : quantity.ToDouble());
}

// The net purchase price of an item (a gross one loses its VAT at the rate
// of the current month).
CAmount NetPurchasePrice(const ItemRecord& item, const VatRateTable& rates) {
  if (!(item.grossFlags & 8)) return item.basePrice;
  const auto code = static_cast<std::size_t>(item.rateCode >= 0 && item.rateCode < 12 ? item.rateCode : 0);
  return GrossToNet(item.basePrice, rates[code]);
}

// Walks the stock-kept items in code order.
template <typename Fn>
void ForStockItems(dao::CdbDatabase& db, Fn fn) {
  dao::CdbRecordset rs = db.OpenRecordset("Item", dao::dbOpenTable, dao::dbReadOnly);
  rs.SetIndex("PrimaryKey");
  for (; !rs.GetEOF(); rs.MoveNext()) {
    ItemRecord item;
    item.Load(rs);
    if (item.stock) fn(item);
  }
}

// The leading columns of the item reports.
void AddItemColumns(ReportData& report) {
  report.AddColumn("Lp.", 7, 1, 0, 2);
  report.AddColumn("Kod", 13, 0, 0, 2);
  report.AddColumn("Nazwa towaru", 41, 0, 0, 2);
  report.AddColumn("J.m.", 4, 0, 0, 2);
}

// Starts a row of an item report with its leading cells.
void AddItemRow(ReportData& report, int n, const ItemRecord& item) {
  report.AddRow();
  report.AddInt(n);
  report.AddText(item.code);
  report.AddText(item.description[0]);
  report.AddText(item.unit);
}

// Fills the report by `fill` (which returns the rows added) and shows it, or
// tells why nothing was shown.
template <typename Fill>
bool FillAndShow(std::int32_t firmId, ReportData& report, Fill fill, const char* none, const char* caption) {
  int n = 0;
  try {
    n = fill();
  } catch (const dao::CdbException& e) {
    ShowDaoError(e);
    return false;
  }
  if (n == 0) {
    MsgBox(none, MB_OK | MB_ICONINFORMATION);
    return false;
  }
  report.Show(caption, false, firmId, 0);
  return true;
}

}  // namespace

bool ReportStock(std::int32_t firmId, dao::CdbDatabase& db) {
  const CDate today = GetToday();
  const VatRateTable rates = VatRatesOfSet(VatSetForDate(today));
  ReportData report;
  AddItemColumns(report);
  report.AddColumn("Ilość", 11, 1, 0, 4);
  report.AddColumn("Cena zakupu", 10, 1, 0, 2);
  report.AddColumn("Wartość", 13, 1, 1, 2);
  report.title = "Stan magazynu na dzień " + today.Format(true);
  const auto fill = [&] {
    int n = 0;
    ForStockItems(db, [&](const ItemRecord& item) {
      const CAmount price = NetPurchasePrice(item, rates);
      AddItemRow(report, ++n, item);
      // Quantity x unit price, rounded once (half up) as an invoice line is.
      const CAmount quantity = QuantityAsAmount(item.quantity);
      AddQuantity(report, quantity);
      report.AddAmount(price);
      report.AddAmount(MultiplyAmounts(price, quantity));
    });
    return n;
  };
  return FillAndShow(firmId, report, fill, "Żaden towar nie jest magazynowany", "Magazyn");
}

bool ReportShortages(std::int32_t firmId, dao::CdbDatabase& db) {
  const CDate today = GetToday();
  const VatRateTable rates = VatRatesOfSet(VatSetForDate(today));
  ReportData report;
  AddItemColumns(report);
  report.AddColumn("Ilość min.", 10, 1, 0, 4);
  report.AddColumn("Ilość aktualna", 11, 1, 0, 4);
  report.AddColumn("Rezerwacja", 10, 1, 0, 4);
  report.AddColumn("Niedobór", 10, 1, 0, 4);
  report.AddColumn("Cena zakupu", 11, 1, 0, 2);
  report.AddColumn("Wartość niedoboru", 15, 1, 1, 2);
  report.title = "Niedobory w magazynie na dzień " + today.Format(true);
  const auto fill = [&] {
    int n = 0;
    ForStockItems(db, [&](const ItemRecord& item) {
      const CAmount minimum = QuantityAsAmount(item.minimum);
      const CAmount quantity = QuantityAsAmount(item.quantity);
      const CAmount reserved = QuantityAsAmount(item.reserved);
      const CAmount shortage = minimum - quantity + reserved;
      // A quantity that cannot be read is listed, its figures shown as errors.
      if (!shortage.IsNull() && !(CAmount() < shortage)) return;
      const CAmount price = NetPurchasePrice(item, rates);
      AddItemRow(report, ++n, item);
      AddQuantity(report, minimum);
      AddQuantity(report, quantity);
      AddQuantity(report, reserved);
      AddQuantity(report, shortage);
      report.AddAmount(price);
      report.AddAmount(MultiplyAmounts(price, shortage));
    });
    return n;
  };
  return FillAndShow(firmId, report, fill, "Nie stwierdzono niedoborów", "Niedobory");
}

bool ReportReservations(std::int32_t firmId, dao::CdbDatabase& db) {
  ReportData report;
  report.AddColumn("Nr", 15, 0, 0, 2);
  report.AddColumn("Nabywca", 50, 0, 0, 2);
  report.AddColumn("Data wystaw.", 13, 0, 0, 2);
  report.AddColumn("Termin płatności", 13, 0, 0, 2);
  report.title = "Dokumenty pro forma rezerwujące towary na dzień " + GetToday().Format(true);
  const auto fill = [&] {
    int n = 0;
    dao::CdbRecordset rs = db.OpenRecordset(
        "SELECT [No], NoSuffix, series, Name, DocDate, AgeDate, doc_type FROM Invoice WHERE Type = -1 ORDER BY AgeDate",
        dao::dbOpenSnapshot);
    for (; !rs.GetEOF(); rs.MoveNext()) {
      std::uint8_t docType = 0;
      ReadFieldByte(rs, "doc_type", &docType);
      if (docType != 1) continue;
      std::int32_t number = 0;
      std::string suffix, series, name;
      CDate issued, due;
      ReadFieldAsLong(rs, "No", &number);
      ReadFieldString(rs, "NoSuffix", &suffix);
      ReadFieldString(rs, "series", &series);
      ReadFieldString(rs, "Name", &name);
      GetDateField(rs, "DocDate", issued);
      GetDateField(rs, "AgeDate", due);
      report.AddRow();
      report.AddText(std::to_string(number) + AppendSlashPart(suffix, series));
      report.AddText(name);
      report.AddDate(issued.ToPacked());
      report.AddDate(due.ToPacked());
      ++n;
    }
    return n;
  };
  return FillAndShow(firmId, report, fill, "Nie ma dokumentów rezerwujących towary", "Rezerwacje");
}
