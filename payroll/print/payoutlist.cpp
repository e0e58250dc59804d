#include "base/dates/month.h"
#include "base/settings/profiles.h"
#include "base/text/identifiers.h"
#include "ledger/print/printout.h"
#include "payroll/print/payrollprint.h"
#include "payroll/records/eerec.h"

namespace {

struct PayoutColumn {
  const char* heading;
  double x, width;
  int align;
};

constexpr PayoutColumn kPayoutColumns[] = {
    {"Nazwisko i imię", 72, 200, 0},
    {"Numer rachunku bankowego", 276, 170, 0},
    {"Do wypłaty", 450, 65, 1},
};
constexpr double kPayoutRules[] = {70, 274, 448, 517};

}  // namespace

bool PrintPayoutList(const PayrollPrintSetup& setup) {
  std::vector<PayrollEntry> rows;
  if (!LoadRowsToPrint(setup, rows)) return false;
  printout::Document doc(printout::Subject::Firm, setup.firmId, false);
  if (!doc.Open("Wyplaty")) return false;
  const std::string title =
      "Wypłaty za " + CMonth::FromMonthIndex(static_cast<std::uint16_t>(setup.listMonth)).Format(true);
  const bool shading = IsAlternateItems();
  constexpr double kTop = printout::kPortraitTop;
  std::size_t next = 0;
  while (next < rows.size()) {
    printout::Layers l(shading);
    PdfPage& t = l.text;
    t.SelectFont(true, false, false, 9);
    t.SetHorizontalScale(100);
    t.ShowText(70, kTop - 21, setup.firmName);
    t.ShowFieldText(70, kTop - 45, 447, title, 2);
    l.Line(70, kTop - 57, 517, kTop - 57);
    for (const PayoutColumn& c : kPayoutColumns) t.ShowFieldText(c.x, kTop - 66, c.width, c.heading, c.align);
    l.Line(70, kTop - 69, 517, kTop - 69);
    double top = kTop - 69;
    for (int n = 0; next < rows.size() && top >= printout::kPortraitBottom + 12; ++next, ++n, top -= 12) {
      const PayrollEntry& e = rows[next];
      EeRec ee;
      const std::string account = ee.Load(setup.firmId, e.ee_id) ? FormatBankAccount(ee.bank_acct, false, false) : "";
      const std::string texts[] = {e.nazwisko + " " + e.imie, account, FormatAmountOrDash(e.payment, shading)};
      for (std::size_t c = 0; c < 3; ++c)
        printout::Field(t, kPayoutColumns[c].x, top - 9, kPayoutColumns[c].width, texts[c], kPayoutColumns[c].align);
      if (n % 2 == 0) l.Band(70, top - 12, 447, 12);
    }
    l.Line(70, top, 517, top);
    for (double x : kPayoutRules) l.Line(x, top, x, kTop - 57);
    doc.AddPage(l.Join());
  }
  return doc.Finish(title, "Wyplaty");
}
