#include <cstring>
#include <fstream>
#include <string>

#include "base/report/reportdata.h"
#include "base/settings/profiles.h"
#include "firms/periods.h"
#include "vatdeclarations/info/vatuequarter.h"
#include "vatdeclarations/report/vatreport.h"
#include "vatdeclarations/tests/infotest.h"

namespace {

// The expected kinds as their column names, joined.
std::string Expected(int year, int month, VatReportFirm firm, const FirmMonthSums& sums) {
  const auto e = ExpectedVatDeclarations(year, month, firm, sums);
  std::string s;
  for (int k = 0; k < kVatReportKinds; ++k)
    if (e[static_cast<std::size_t>(k)]) s += std::string(s.empty() ? "" : " ") + kVatReportSymbols[k];
  return s;
}

VatReportFirm Firm(int kind, bool ue = false, bool monthlyUe = false) {
  VatReportFirm f;
  f.kind = kind;
  f.vatUePayer = ue;
  f.monthlyVatUe = monthlyUe;
  return f;
}

TEST(VatReportTest, TheExpectedDeclarationsFollowThePeriodsTheEraAndTheSums) {
  auto sumsWith = [](int year, int month, auto set) {
    FirmMonthSums sums(1);
    MonthSums s;
    set(s);
    sums.Set(year * 12 + month - 1, s);
    return sums;
  };
  const FirmMonthSums none(1);
  const FirmMonthSums january27 =
      sumsWith(2016, 1, [](MonthSums& s) { s.dostawy_art17ust1pkt7lub8 = Zloty(10); });
  struct Case {
    const char* name;
    int year, month;
    VatReportFirm firm;
    const FirmMonthSums& sums;
    const char* expected;
  } cases[] = {
      {"quarterly, February 2016", 2016, 2, Firm(2), january27, ""},
      {"quarterly, March 2016: VAT-27 over the quarter", 2016, 3, Firm(2), january27,
       "VAT-7 VAT-27"},
      {"monthly, October 2020", 2020, 10, Firm(1), none, "JPK_V7M"},
      {"monthly, September 2020", 2020, 9, Firm(1), none, "VAT-7 JPK_VAT"},
      {"taxi, November 2020", 2020, 11, Firm(1),
       sumsWith(2020, 11, [](MonthSums& s) { s.vat_taxi = Zloty(8); }), "VAT-12 JPK_VAT JPK_V7M"},
      {"exempt, VAT-UE", 2020, 11, Firm(0, true, true), none, "VAT-8"},
      {"exempt, services under art. 28b", 2020, 11, Firm(0, false, true),
       sumsWith(2020, 11, [](MonthSums& s) { s.art28b_net = Zloty(1); }), "VAT-9M"},
      {"quarterly VAT-UE, May 2016", 2016, 5, Firm(0, true),
       sumsWith(2016, 4, [](MonthSums& s) { s.wdt = Zloty(1); }), "VAT-8"},
      {"quarterly VAT-UE, June 2016", 2016, 6, Firm(0, true),
       sumsWith(2016, 4, [](MonthSums& s) { s.wdt = Zloty(1); }), "VAT-8 VAT-UE"},
  };
  for (const Case& c : cases) EXPECT_EQ(Expected(c.year, c.month, c.firm, c.sums), c.expected) << c.name;
}

TEST(VatReportTest, CellsMarkWhatIsFiledButNotDueAndWhatIsDueButMissing) {
  EXPECT_EQ(VatReportCell(2100, false), "UPO*");
  EXPECT_EQ(VatReportCell(32, true), "przekazana");
  EXPECT_EQ(VatReportCell(48, true), "złożona");
  EXPECT_EQ(VatReportCell(3100, true), "sprawdź");
  EXPECT_EQ(VatReportCell(0, true), "**");
  EXPECT_EQ(VatReportCell(0, false), "");
  EXPECT_EQ(SkippedForRightsText(1),
            "Nie uwzględniono 1 firmy z powodu braku uprawnień do sporządzania deklaracji VAT");
  EXPECT_EQ(SkippedForRightsText(5),
            "Nie uwzględniono 5 firm z powodu braku uprawnień do sporządzania deklaracji VAT");
}

class VatReportRunTest : public InfoTest {};

TEST_F(VatReportRunTest, TheFirmsOfTheListAreReportedWithTheirRegister) {
  const VatPeriodEntry monthly{static_cast<std::uint16_t>(2015 * 12), 1, 1};
  ASSERT_TRUE(WriteVatPeriods(kFirm, &monthly, 1));
  const std::string bset = BuildUserFilePath("BSET", true);
  std::int32_t ids[2] = {kFirm, 77};  // 77 does not exist
  std::ofstream(bset, std::ios::binary).write(reinterpret_cast<const char*>(ids), sizeof ids);
  RegisterRow("VAT-UE", "VAT-UE(5)", D(2021, 6, 1), D(2021, 6, 30), 0, 2100, "<Deklaracja/>");
  RegisterRow("VAT-7", "VAT-7(21)", D(2021, 6, 1), D(2021, 6, 30), 0, 16, "<Deklaracja/>");
  RegisterRow("JPK_V7M", "JPK_V7M(1)", D(2021, 6, 1), D(2021, 6, 30), 0, 2200, "<X/>");
  std::vector<ReportContent> shown;
  const ReportShowHandler old = SetReportShowHandler([&](ReportContent c) { shown.push_back(std::move(c)); });
  RunVatDeclarationsReport(2021, 6);
  SetReportShowHandler(old);
  ASSERT_EQ(shown.size(), 1u);
  const ReportContent& r = shown[0];
  EXPECT_EQ(r.name, "VATS4");
  EXPECT_EQ(r.title, "Raport deklaracji VAT za CZE.2021 r.");
  ASSERT_EQ(r.rows.size(), 1u);
  std::vector<std::string> cells;
  for (std::size_t i = 0; i < r.columns.size(); ++i) cells.push_back((*r.rows[0])[i].Format(0));
  EXPECT_EQ(cells[0], "Firma testowa");
  EXPECT_EQ(cells[2], "miesięcznie");
  EXPECT_EQ(cells[4 + 5], "UPO*");  // VAT-UE filed, nothing intra-Community
  EXPECT_EQ(cells[4 + 7], "UPO");   // JPK_V7M filed and due
  EXPECT_EQ(cells[4 + 0], "");      // VAT-7 ready to sign only, and not due
  EXPECT_EQ(r.footnote, "* jest deklaracja, a nie powinno być;   ** brak deklaracji, a powinna być");
}

}  // namespace
