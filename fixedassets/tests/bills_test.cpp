// An owner's vehicle bills: the month's query with its vehicle filter, the
// kinds of expenses and the printout.
#include <gtest/gtest.h>

#include "database/schema/schemabuild.h"
#include "database/schema/schemadecl.h"
#include "fixedassets/assets/assetrow.h"
#include "fixedassets/tests/fatest.h"
#include "fixedassets/vehicles/bills.h"
#include "ledger/tests/printtest.h"

using namespace fa_test;
namespace dao = platform::dao;

namespace {

class Bills : public FixedAssetsTest {
 protected:
  Bills() {
    schema::CreateDatabaseFile(GetOwnerDatabasePath(3), schema::OwnerSchema());
    OpenOwnerDatabase(owner, 3);
  }
  ~Bills() override { owner.Release(); }
  void Bill(const std::string& nr, PackedDate d, std::int64_t grosze,
            const std::string& what = "paliwo") {
    dao::CdbRecordset rs = owner.GetDatabase()->OpenRecordset("W3", dao::dbOpenTable);
    rs.AddNew();
    SetBillFields(rs, {nr, d, "R/1", what, CAmount::FromRaw(grosze * 100)});
    rs.Update();
  }
  std::string Listed(const std::string& filter) {
    std::string out;
    for (dao::CdbRecordset rs = OpenMonthBills(*owner.GetDatabase(), 2024, 4, filter); !rs.GetEOF();
         rs.MoveNext()) {
      const BillRow b = ReadBill(rs);
      out += b.vehicle + "/" + std::to_string(PackedDay(b.date)) + " ";
    }
    return out;
  }
  DbRef owner;
};

TEST_F(Bills, TheMonthOfOneVehicleOrOfAll) {
  Bill("KR1", D(2024, 4, 30), 100);
  Bill("O'B1", D(2024, 4, 2), 200);
  Bill("KR1", D(2024, 4, 1), 300);
  Bill("KR1", D(2024, 5, 1), 400);
  Bill("KR1", D(2024, 3, 31), 500);
  struct Case {
    std::string filter, rows;
  } cases[] = {{kAllVehicles, "KR1/1 O'B1/2 KR1/30 "},
               {"KR1", "KR1/1 KR1/30 "},
               {"O'B1", "O'B1/2 "},
               {"KR1' OR '1'='1", ""},
               {"", ""}};
  for (const Case& c : cases) EXPECT_EQ(Listed(c.filter), c.rows) << c.filter;
  EXPECT_EQ(MonthBillVehicles(*owner.GetDatabase(), 2024, 4),
            (std::vector<std::string>{"KR1", "O'B1"}));
}

TEST_F(Bills, AKindAlreadyKnownIsNoError) {
  RememberExpenseKind(*db, "paliwo");
  RememberExpenseKind(*db, "Paliwo");
  RememberExpenseKind(*db, "myjnia");
  dao::CdbRecordset rs = db->OpenRecordset("SELECT COUNT(*) FROM W3_opis", dao::dbOpenSnapshot);
  std::int64_t n = 0;
  rs.FieldValue(0).ToInt64(n);
  EXPECT_EQ(n, 2);
}

TEST_F(Bills, SixtyBillsCarryTheTotalToPageTwo) {
  std::vector<BillRow> bills;
  for (int i = 0; i < 60; ++i)
    bills.push_back({"KR1", D(2024, 4, 1 + i % 30), "R/" + std::to_string(i), "paliwo",
                     CAmount::FromRaw(100000)});
  bills.back().value = CAmount::FromRaw(-50000);
  ScopedPrintHooks hooks;
  ASSERT_TRUE(PrintBills(3, "Jan Nowak", 2024, 4, bills));
  const std::vector<ParsedPage> pages = hooks.capture.Parsed();
  ASSERT_EQ(pages.size(), 2u);
  const double y0 = 827 - 73 - 59 * 12;
  EXPECT_EQ(pages[0].Row(827 - 73), "KR1|1|R/0|paliwo|10,00");
  EXPECT_EQ(pages[0].Row(y0), "Suma strony|590,00");
  EXPECT_EQ(pages[0].Row(y0 - 24), "Razem|590,00");
  EXPECT_EQ(pages[1].Row(827 - 73), "KR1|30|R/59|paliwo|-5,00");
  EXPECT_EQ(pages[1].Row(827 - 97), "Przeniesienie z poprzedniej|590,00");
  EXPECT_EQ(pages[1].Row(827 - 109), "Razem|585,00");
  EXPECT_NE(pages[0].All().find("Wydatki z tytułu używania pojazdów za KWI.2024"),
            std::string::npos);
  EXPECT_NE(pages[1].All().find("str.2"), std::string::npos);
  ASSERT_EQ(hooks.opened.size(), 1u);
  EXPECT_TRUE(QpdfCheck(hooks.opened.front()));
  EXPECT_NE(PdfToText(hooks.opened.front()).find("Jan Nowak"), std::string::npos);
}

}  // namespace
