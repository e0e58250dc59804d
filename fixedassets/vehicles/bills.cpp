#include "fixedassets/vehicles/bills.h"

#include <array>
#include <cmath>

#include "base/dates/monthnames.h"
#include "base/settings/profiles.h"
#include "database/fields/fieldhelpers.h"
#include "fixedassets/assets/assetrow.h"
#include "fixedassets/vehicles/printfont.h"
#include "ledger/print/printout.h"

namespace dao = platform::dao;

dao::CdbRecordset OpenMonthBills(dao::CdbDatabase& owner, int year, int month,
                                 const std::string& filter) {
  std::vector<dao::Variant> params{DateVariant(MakePackedDate(year, month, 1)),
                                   DateVariant(PackedLastDayOfMonth(year, month))};
  std::string sql = "SELECT * FROM W3 WHERE (DATA >= ? AND DATA <= ?)";
  if (filter == kAllVehicles) {
    sql += " ORDER BY DATA";
  } else {
    sql += " AND PZD_NR = ? ORDER BY PZD_NR, DATA";
    params.emplace_back(filter);
  }
  return owner.OpenRecordset(sql, dao::dbOpenDynaset, 0, params);
}

BillRow ReadBill(const dao::CdbRecordset& rs) {
  BillRow b;
  TextFromVariant(rs.FieldValue("PZD_NR"), b.vehicle);
  b.date = PackedFromVariant(rs.FieldValue("DATA"));
  TextFromVariant(rs.FieldValue("NR"), b.number);
  TextFromVariant(rs.FieldValue("OPIS"), b.description);
  b.value = AmountFromVariant(rs.FieldValue("WARTOSC"));
  return b;
}

void SetBillFields(dao::CdbRecordset& rs, const BillRow& b) {
  rs.SetField("PZD_NR", dao::Variant(b.vehicle));
  rs.SetField("DATA", DateVariant(b.date));
  rs.SetField("NR", TextToVariantOrNull(b.number));
  rs.SetField("OPIS", TextToVariantOrNull(b.description));
  rs.SetField("WARTOSC", dao::Variant::Currency(b.value.GetRaw()));
}

std::vector<std::string> MonthBillVehicles(dao::CdbDatabase& owner, int year, int month) {
  dao::CdbRecordset rs = owner.OpenRecordset(
      "SELECT DISTINCT PZD_NR FROM W3 WHERE (DATA >= ?) AND (DATA <= ?)", dao::dbOpenSnapshot, 0,
      {DateVariant(MakePackedDate(year, month, 1)),
       DateVariant(PackedLastDayOfMonth(year, month))});
  std::vector<std::string> numbers;
  for (; !rs.GetEOF(); rs.MoveNext()) {
    std::string n;
    TextFromVariant(rs.FieldValue(0), n);
    numbers.push_back(std::move(n));
  }
  return numbers;
}

void RememberExpenseKind(dao::CdbDatabase& main, const std::string& text) {
  dao::CdbRecordset rs = main.OpenRecordset("W3_opis", dao::dbOpenTable);
  rs.AddNew();
  rs.SetField("opis", dao::Variant(text));
  try {
    rs.Update();
  } catch (const dao::CdbException& e) {
    rs.CancelUpdate();
    if (e.Number() != dao::err::kDuplicateKey) throw;
  }
}

namespace {

struct BillColumn {
  const char* heading;
  int chars;
  int align;
};
constexpr std::array<BillColumn, 5> kBillColumns{
    {{"Nr rej.", 8, 0}, {"Dn", 2, 1}, {"Nr rachunku", 15, 0}, {"Opis", 50, 0}, {"Wartość", 12, 1}}};

}  // namespace

bool PrintBills(std::int32_t ownerId, const std::string& displayName, int year, int month,
                const std::vector<BillRow>& bills) {
  constexpr double L = printout::kPortraitLeft, T = printout::kPortraitTop,
                   B = printout::kPortraitBottom;
  std::array<double, 6> edge{};
  std::array<double, 5> width{};
  edge[0] = L;
  for (std::size_t i = 0; i < kBillColumns.size(); ++i) {
    width[i] = std::ceil(kBillColumns[i].chars * 5.976);
    edge[i + 1] = edge[i] + width[i] + 4;
  }
  const double right = edge[5];
  printout::Document doc(printout::Subject::Owner, ownerId, false);
  if (!doc.Open("WydatPoj")) return false;
  const std::string title = "Wydatki z tytułu używania pojazdów za " + FormatMonthYear(year, month);
  const bool shading = IsAlternateItems();
  const auto cell = [&](PdfPage& t, std::size_t c, double y, const std::string& text) {
    printout::Field(t, edge[c] + 2, y, width[c], text, kBillColumns[c].align);
  };
  std::size_t next = 0;
  int page = 0;
  CAmount carried;
  do {
    ++page;
    printout::Layers l(shading);
    PdfPage& t = l.text;
    SetPrintFont(t, PdfFont::Courier, 12, 83);
    t.ShowText(L, T - 12, displayName);
    SetPrintFont(t, PdfFont::CourierBold, 12, 83);
    t.ShowFieldText(L, T - 36, right - L, title, 2);
    SetPrintFont(t, PdfFont::Courier, 12, 59);
    cell(t, 4, T - 36, "str." + std::to_string(page));
    SetPrintFont(t, PdfFont::Courier, 12, 83);
    for (std::size_t c = 0; c < kBillColumns.size(); ++c)
      cell(t, c, T - 60, kBillColumns[c].heading);
    l.rules.Rectangle(L, T - 64, right - L, 16);
    CAmount sum;
    double y = T - 73;
    for (int row = 0; next < bills.size() && y >= B + 39; ++row, y -= 12) {
      const BillRow& b = bills[next++];
      if (row % 2 == 0) l.Band(L, y - 3, right - L, 12);
      cell(t, 0, y, b.vehicle);
      cell(t, 1, y, std::to_string(PackedDay(b.date)));
      cell(t, 2, y, b.number);
      cell(t, 3, y, b.description);
      cell(t, 4, y, b.value.FormatEx(true, 2, true, false, true));
      sum += b.value;
    }
    const double y0 = y;
    const auto foot = [&](double at, const char* label, CAmount value) {
      cell(t, 3, at, label);
      cell(t, 4, at, value.FormatEx(true, 2, true, false, true));
    };
    foot(y0, "Suma strony", sum);
    foot(y0 - 12, "Przeniesienie z poprzedniej", carried);
    carried += sum;
    foot(y0 - 24, "Razem", carried);
    for (std::size_t c = 0; c <= 5; ++c)
      l.Line(edge[c], T - 64, edge[c], c >= 3 ? y0 - 27 : y0 + 9);
    l.Line(L, y0 + 9, right, y0 + 9);
    l.Line(edge[3], y0 - 15, right, y0 - 15);
    l.Line(edge[3], y0 - 27, right, y0 - 27);
    doc.AddPage(l.Join(), title.c_str());
  } while (next < bills.size());
  return doc.Finish(title, "WydatPoj");
}
