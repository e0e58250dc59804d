#include "fixedassets/equipment/equipmentprint.h"

#include <array>
#include <cmath>
#include <optional>
#include <vector>

#include "base/settings/profiles.h"
#include "database/pool/dbhelpers.h"
#include "fixedassets/vehicles/printfont.h"
#include "ledger/print/printout.h"

namespace dao = platform::dao;

namespace {

struct ReportColumn {
  const char* heading;
  int chars;
  int align;
};
constexpr std::array<ReportColumn, 8> kReportColumns{{{"Lp.", 5, 1},
                                                      {"Data nab.", 11, 1},
                                                      {"Numer faktury", 20, 0},
                                                      {"Nazwa wyposażenia", 50, 0},
                                                      {"Cena zakupu", 14, 1},
                                                      {"Poz. w księdze", 16, 0},
                                                      {"Data likw.", 11, 1},
                                                      {"Przyczyna likwidacji", 50, 0}}};

// The cells of an item (the position through the linked document's book).
std::array<std::string, 8> Cells(const EquipmentRecord& r, dao::CdbDatabase& db,
                                 std::optional<dao::CdbRecordset>& pkpir) {
  std::string position;
  if (r.Linked()) {
    if (!pkpir) {
      pkpir = db.OpenRecordset("pkpir", dao::dbOpenTable, dao::dbReadOnly);
      pkpir->SetIndex("doc");
    }
    position = BookPositionsText(*pkpir, r.DocumentId(), 1);
  } else {
    position = ShortPositionText(r.Position());
  }
  return {std::to_string(r.ord),
          FormatPackedDate(r.PurchaseDate(), true),
          r.Invoice(),
          r.Name(),
          r.Price().FormatEx(true, 2, true, false, true),
          position,
          FormatPackedDate(r.LiquidationDate(), true),
          r.Reason()};
}

}  // namespace

bool PrintEquipmentReport(dao::CdbDatabase& db, std::int32_t firmId, const std::string& firmName,
                          const EquipmentFilter& filter) {
  const bool landscape = filter.liquidated;
  const std::size_t count = landscape ? 8 : 6;
  const double T = landscape ? printout::kLandscapeTop : printout::kPortraitTop;
  const double B = landscape ? printout::kLandscapeBottom : printout::kPortraitBottom;
  const double L = landscape ? 30 : 40;
  std::array<double, 9> edge{};
  edge[0] = L;
  for (std::size_t i = 0; i < count; ++i)
    edge[i + 1] = edge[i] + std::ceil(kReportColumns[i].chars * 4.248) + 4;
  const double width = edge[count] - L;

  std::vector<std::array<std::string, 8>> rows;
  try {
    dao::CdbRecordset rs = OpenEquipmentTable(db);
    std::optional<dao::CdbRecordset> pkpir;
    for (rs.MoveFirst(); !rs.GetEOF(); rs.MoveNext()) {
      EquipmentRecord r;
      r.Read(rs);
      if (filter.Matches(r)) rows.push_back(Cells(r, db, pkpir));
    }
  } catch (const dao::CdbException& e) {
    ShowDaoError(e);
    return false;
  }

  printout::Document doc(printout::Subject::Firm, firmId, landscape);
  if (!doc.Open("Wyposaz")) return false;
  const std::string description = filter.Describe();
  const bool shading = IsAlternateItems();
  std::size_t next = 0;
  int page = 0;
  // No matching item makes no page; finishing tells the empty document.
  while (next < rows.size()) {
    ++page;
    printout::Layers l(shading);
    PdfPage& t = l.text;
    double heading;
    if (page == 1) {
      SetPrintFont(t, PdfFont::CourierBold, 12, 83);
      t.ShowFieldText(L, T - 36, width, "Ewidencja wyposażenia", 2);
      if (!description.empty()) {
        SetPrintFont(t, PdfFont::CourierOblique, 8, 83);
        t.ShowText(L, T - 52, description);
      }
      SetPrintFont(t, PdfFont::Courier, 12, 59);
      t.ShowText(L, T - 12, firmName);
      t.ShowFieldText(L, T - 12, width, "str." + std::to_string(page), 1);
      heading = description.empty() ? T - 52 : T - 55;
    } else {
      SetPrintFont(t, PdfFont::Courier, 8, 100);
      t.ShowText(L, T - 8, "Ewidencja wyposażenia firmy " + firmName);
      t.ShowFieldText(L, T - 8, width, "str." + std::to_string(page), 1);
      heading = T - 19;
      SetPrintFont(t, PdfFont::Courier, 12, 59);
    }
    l.Line(L, heading, L + width, heading);
    for (std::size_t c = 0; c < count; ++c)
      printout::Field(t, edge[c] + 2, heading - 12, edge[c + 1] - edge[c] - 4,
                      kReportColumns[c].heading, kReportColumns[c].align);
    l.Line(L, heading - 16, L + width, heading - 16);
    double y = heading - 16 - 25;
    double last = y;
    for (int row = 0; next < rows.size() && y >= B + 3; ++row, y -= 12) {
      if (row % 2 == 0) l.Band(L, y - 3, width, 12);
      for (std::size_t c = 0; c < count; ++c)
        printout::Field(t, edge[c] + 2, y, edge[c + 1] - edge[c] - 4, rows[next][c],
                        kReportColumns[c].align);
      ++next;
      last = y;
    }
    const double bottom = last - 3;
    l.Line(L, bottom, L + width, bottom);
    for (std::size_t c = 0; c <= count; ++c) l.Line(edge[c], bottom, edge[c], heading);
    doc.AddPage(l.Join());
  }
  return doc.Finish("Ewidencja wyposażenia", "Wyposaz");
}
