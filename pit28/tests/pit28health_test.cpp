// The lump-sum taxpayer's health contributions from 2022: half of what was
// paid lowers the revenue (lump-sum act art. 11 ust. 1a), in the months and
// in the return, from the books through the data file to the document.
#include <gtest/gtest.h>

#include "documents/install/documentsinstall.h"
#include "documents/posting/docseries.h"
#include "documents/record/doctables.h"
#include "firms/firmrecord.h"
#include "firms/firmstore.h"
#include "firms/incomesources.h"
#include "firms/periods.h"
#include "ledger/lumpsum/lumpsumcalc.h"
#include "pit28/edition25/pit28pg.h"
#include "pit28/tests/pit28ownertest.h"

namespace pit28health_test {

using PIT28_25::PIT28Pg;
using PIT28_25::PIT28Return;

// A year of twelve equal months as the return takes it from the books: 2025,
// 120 000 at 8,5 % and 30 000 at 3 %, social 12 000 spread 9 600 / 2 400;
// health paid 12 × 769,43 = 9 233,16, half of it 4 616,58 (position 104)
// spread 3 693,26 / 923,32; bases 106 707 and 26 677, lump sum 9 070,10 +
// 800,31, due 9 870 (the whole contribution gave 9 529). 2023: 240 000 at
// 5,5 %, social 16 800, health 12 × 626,93 = 7 523,16, half 3 761,58; base
// 219 438, lump sum 12 069,09, due 12 069.
TEST(Pit28Health, TheReturnDeductsHalfOfTheHealthPaid) {
  struct Case {
    int year, variant;
    std::vector<std::pair<int, const char*>> revenue;  // rate slot, amount
    const char *social, *health, *deducted;
    std::vector<std::pair<int, std::int64_t>> bases;  // position, złoty
    std::int64_t due;
  };
  const Case cases[] = {
      {2025,
       3,
       {{2, "120000"}, {4, "30000"}},
       "12000",
       "9233.16",
       "4616.58",
       {{199, 106707}, {196, 26677}},
       9870},
      {2023, 1, {{3, "240000"}}, "16800", "7523.16", "3761.58", {{197, 219438}}, 12069},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.year);
    PIT28Pg pg;
    pg.TaxYear = static_cast<std::int16_t>(c.year);
    pg.VariantIndex = static_cast<std::uint8_t>(c.variant);
    for (const auto& [slot, amount] : c.revenue)
      pg.OwnRevenueByRate[static_cast<std::size_t>(slot)] = A(amount);
    pg.SocialContribFromBooks = A(c.social);
    pg.HealthContribFromBooks = A(c.health);
    pg.TakeOverYearData(Pit28YearTotals{}, false);
    EXPECT_EQ(pg.P(104), A(c.deducted));
    for (const auto& [position, zl] : c.bases) EXPECT_EQ(pg.P(position), Zloty(zl)) << position;
    EXPECT_EQ(pg.P(231), Zloty(c.due));
  }
}

// The same 2025 year as a lump-sum firm's documents: each month 10 000 at
// 8,5 % and 2 500 at 3 %, social 1 000 and health 769,43 paid. Every month's
// lump sum is 823 (the whole contribution gave 794; see the months' own test
// for the figures), twelve paid 9 876; the return deducts 4 616,58 and owes
// 9 870, so 6 is overpaid; its document and printout show the halved
// contribution at PIT-28(27)'s position 105.
class Pit28HealthBooksTest : public Pit28OwnerTest {
 protected:
  Pit28HealthBooksTest() { InstallDocumentsServices(); }
  ~Pit28HealthBooksTest() override { SetFirmFiguresSource(nullptr); }

  std::int32_t MakeLumpSumFirm(int year) {
    FirmRecord firm;
    firm.SetShortName("Usługi");
    firm.fullName = "Usługi Nowak";
    firm.SetNip("7740001454");
    EXPECT_TRUE(CreateFirm(firm));
    PitPeriodEntry lumpSum;
    lumpSum.yearCode = static_cast<std::uint8_t>(year - 2015);
    lumpSum.form = 0;
    EXPECT_TRUE(WritePitPeriods(firm.id, &lumpSum, 1));
    return firm.id;
  }
  // One sale of the month at a rate code, outside the VAT registers.
  void Sale(std::int32_t firmId, int year, int month, int day, std::uint8_t rateCode, CAmount net) {
    DbRef ref;
    OpenFirmDatabase(ref, firmId);
    DocTables t;
    t.Open(*ref.GetDatabase());
    DocSeries series(t, regkind::kLumpSum, firmId, year, month, false);
    DocRecord r;
    r.Init(regkind::kLumpSum, MakePackedDate(year, month, day), rateCode);
    r.group = 1;
    r.subKind = 1;
    r.bookAmount = r.totalAmount = net;
    r.ord = day;
    const std::string number = "R/" + std::to_string(month) + "/" + std::to_string(day);
    r.SetNumber(number);
    r.InvDate = r.receiptDate = r.DocDate;
    series.Add(r, {}, {});
    EXPECT_TRUE(series.Save()) << number << " " << answers.lastText();
    t.Close();
  }
};

TEST_F(Pit28HealthBooksTest, AFirmsYearThroughTheMonthsIntoTheReturn) {
  constexpr int kYear = 2025;
  const std::int32_t firm = MakeLumpSumFirm(kYear);
  ownertaxdata::SetShares(owner, {ownertaxdata::Share(true, firm, kYear, 1, kYear, 12)});
  Pit28Data data;
  for (int m = 1; m <= 12; ++m) {
    Sale(firm, kYear, m, 1, 3, Zloty(10000));  // code 3: 8,5 %
    Sale(firm, kYear, m, 2, 1, Zloty(2500));   // code 1: 3 %
    data.month(m).SetAmount(pit28::kSocial, A("1000"));
    data.month(m).SetAmount(pit28::kHealthRevenue, A("769.43"));
  }
  ASSERT_TRUE(WritePit28DataFile(owner, kYear, data, Pit28Fields::Whole));

  OwnerRecord record;
  ASSERT_TRUE(record.Load(owner));
  TaxHub hub(HubOwner::FromRecord(record, kYear), kYear);
  ASSERT_TRUE(hub.LoadData());
  for (int m = 1; m <= 12; ++m) {
    LumpSumComputation month(hub.LumpSumOwnerFor(m, m));
    ASSERT_TRUE(month.Prepare(hub.LumpSumSources())) << m << " " << answers.lastText();
    month.Recompute();
    EXPECT_EQ(month.due(), Zloty(823)) << m;
    ASSERT_TRUE(month.Save(month.due()));
  }

  PIT28Return r(owner, kYear);
  Start(r, kYear);
  ASSERT_TRUE(r.FillFromRecords(Sources(kYear))) << answers.lastText();
  EXPECT_EQ(r.Page.HealthContribFromBooks, A("9233.16"));  // what was paid
  EXPECT_EQ(r.Page.P(104), A("4616.58"));
  EXPECT_EQ(r.Page.P(199), Zloty(106707));
  EXPECT_EQ(r.Page.P(196), Zloty(26677));
  EXPECT_EQ(r.Page.P(231), Zloty(9870));
  EXPECT_EQ(r.Page.P(235), Zloty(9876));
  EXPECT_EQ(r.Page.P(237), Zloty(6));

  XmlElemRef doc;
  std::string formName, symbol;
  ASSERT_TRUE(Write(r, doc, formName, symbol, false)) << answers.lastText();
  EXPECT_NE(doc.ToXmlText(false).find("<P_105>4616.58</P_105>"), std::string::npos);
  Recording out;
  r.PrintInto(out, 0, false);
  EXPECT_EQ(out.At("105"), A("4616.58").FormatEx(true, 2, true, false, true));
}

}  // namespace pit28health_test
