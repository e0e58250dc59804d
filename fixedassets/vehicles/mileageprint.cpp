#include "fixedassets/vehicles/mileageprint.h"

#include <array>
#include <cmath>

#include "base/dates/monthnames.h"
#include "base/settings/profiles.h"
#include "firms/ownerrecord.h"
#include "fixedassets/vehicles/printfont.h"
#include "ledger/print/printout.h"

namespace {

struct MileageColumn {
  const char* heading;
  int chars;
  int align;
};
constexpr std::array<MileageColumn, 9> kMileageColumns{{{"Lp.", 3, 1},
                                                        {"Data", 10, 0},
                                                        {"Trasa", 50, 0},
                                                        {"Cel wyjazdu", 50, 0},
                                                        {"km", 5, 1},
                                                        {"Stawka", 7, 1},
                                                        {"Wartość", 10, 1},
                                                        {"Podpis", 14, 0},
                                                        {"Uwagi", 20, 0}}};
constexpr double kLeft = 42, T = printout::kLandscapeTop, B = printout::kLandscapeBottom;

// Column i's left edge; edges[9] is the table's right edge (800).
std::array<double, 10> Edges() {
  std::array<double, 10> e{};
  e[0] = kLeft;
  for (std::size_t i = 0; i < kMileageColumns.size(); ++i)
    e[i + 1] = e[i] + std::ceil(kMileageColumns[i].chars * 4.248) + 4;
  return e;
}

void Cell(PdfPage& t, const std::array<double, 10>& e, std::size_t col, double y,
          const std::string& text) {
  printout::Field(t, e[col] + 2, y, e[col + 1] - e[col] - 4, text, kMileageColumns[col].align);
}

std::string Money(CAmount a, bool blankZero) {
  return blankZero ? a.FormatEx(true, 2, false, false, true) : a.FormatOrDash(2);
}

}  // namespace

bool PrintMileageRecord(const MileageRecordKey& key, std::int16_t kind, std::int32_t ownerId,
                        const std::string& firmName, const std::vector<TripRow>& trips) {
  printout::Document doc(printout::Subject::Owner, ownerId, true);
  if (!doc.Open("Przebieg")) return false;
  const auto e = Edges();
  const double width = e[9] - e[0];
  const bool shading = IsAlternateItems();

  OwnerRecord owner;
  const bool known = owner.Load(ownerId);
  const std::string dots(30, '.');
  printout::Layers header(false);
  {
    PdfPage& h = header.text;
    SetPrintFont(h, PdfFont::Courier, 12, 59);
    h.ShowText(kLeft, T - 12, "             firma: " + firmName);
    h.ShowText(kLeft, T - 24,
               "użytkownik pojazdu: " + (known ? owner.FirstName() + " " + owner.Surname() : dots));
    h.ShowText(kLeft, T - 36, "adres zamieszkania: " + (known ? owner.FormatAddress() : dots));
    h.ShowText(420, T - 30, VehicleKindLine(kind));
    SetPrintFont(h, PdfFont::CourierBold, 12, 83);
    h.ShowText(420, T - 18,
               "Ewidencja przebiegu pojazdu " + key.registration + " za " +
                   FormatMonthYear(key.year, key.month));
    SetPrintFont(h, PdfFont::Courier, 8, 83);
    for (std::size_t i = 0; i < kMileageColumns.size(); ++i)
      Cell(h, e, i, T - 51, kMileageColumns[i].heading);
    header.rules.Rectangle(kLeft, T - 53, width, 9);
  }
  const PdfPage headerContent = header.Join();

  std::size_t next = 0;
  int page = 0;
  std::int64_t carriedKm = 0;
  CAmount carried;
  do {
    ++page;
    printout::Layers l(shading);
    PdfPage& t = l.text;
    SetPrintFont(t, PdfFont::Courier, 12, 59);
    std::int64_t pageKm = 0;
    CAmount pageValue;
    double y = T - 62;
    for (int row = 0; next < trips.size() && y >= B + 39; ++row, y -= 12) {
      const TripRow& trip = trips[next++];
      if (row % 2 == 0) l.Band(kLeft, y - 3, width, 12);
      const std::string cells[] = {std::to_string(next),
                                   FormatPackedDate(trip.date, true),
                                   trip.route,
                                   trip.purpose,
                                   std::to_string(trip.distance),
                                   trip.rate.FormatEx(true, 4, false, false, true),
                                   Money(trip.value, shading),
                                   {},
                                   {}};
      for (std::size_t c = 0; c < kMileageColumns.size(); ++c) Cell(t, e, c, y, cells[c]);
      pageKm += trip.distance;
      pageValue += trip.value;
    }
    const double y0 = y;
    const auto sums = [&](double at, const char* label, std::int64_t km, CAmount value) {
      Cell(t, e, 3, at, label);
      if (km) Cell(t, e, 4, at, std::to_string(km));
      Cell(t, e, 6, at, Money(value, shading));
    };
    sums(y0, "Suma strony", pageKm, pageValue);
    sums(y0 - 12, "Przeniesienie z poprzedniej", carriedKm, carried);
    carriedKm += pageKm;
    carried += pageValue;
    sums(y0 - 24, "Razem od początku miesiąca", carriedKm, carried);
    printout::Field(t, e[8], T - 18, e[9] - e[8], "str." + std::to_string(page), 1);
    for (double x : {e[0], e[1], e[2], e[8], e[9]}) l.Line(x, T - 44, x, y0 + 9);
    for (double x : {e[3], e[4], e[5], e[6], e[7]}) l.Line(x, T - 44, x, y0 - 27);
    l.Line(e[0], y0 + 9, e[9], y0 + 9);
    l.Line(e[3], y0 - 15, e[7], y0 - 15);
    l.Line(e[3], y0 - 27, e[7], y0 - 27);
    PdfPage content = l.Join();
    content.AppendPage(headerContent);
    doc.AddPage(content);
  } while (next < trips.size());
  return doc.Finish("Ewidencja przebiegu pojazdu " + key.registration, "Przebieg");
}
