// A new PIT-40 from the firm, the employee and his year: the books' figures,
// the record of an earlier version and the faults that open no form.
#include <gtest/gtest.h>

#include "base/text/numbers.h"
#include "edeclarations/register/edekregister.h"
#include "employertax/pit40/pit40load.h"
#include "employertax/tests/employeebooks.h"
#include "employertax/tests/payerfirm.h"
#include "firms/firmrecord.h"

namespace {

namespace p = pit40;

// Each test fills the database with wages, bills or an old record, calls LoadPit40ForYear and
// looks at its two results: d, the form as it opens, and sums, what the books gave. Keeping them
// apart lets a test tell a figure of the record from a figure of the books. The messages shown
// pile up in answers, so tests compare their number before and after a call.
class Pit40LoadTest : public EmployeeBooksTest {
 protected:
  // EXPECT_TRUE because gtest's ASSERT macros return from the function and so cannot stand in a
  // constructor.
  Pit40LoadTest() {
    FirmRecord firm = LegalPersonPayerFirm();
    EXPECT_TRUE(firm.Save());
  }
  // The cost and the two contributions are the same in every row, so the year's totals are
  // multiples of them: two months give costs of 2 x 111,25 = 222,50.
  void Wage(int year, int month, const char* gross, const char* advance) {
    PayrollEntry r = Row(gross);
    r.cost = Amt("111,25");
    r.zal = Amt(advance);
    r.ee_emeryt = Amt("97,60");
    r.zdrow_odl = Amt("77,66");
    AddRow(M(year, month), r);
  }
  void StoreRecord(int year, std::vector<std::uint8_t> bytes) {
    Run("INSERT INTO pit40 (ee_id, yr, struct) VALUES (?, ?, ?)",
        {dao::Variant(ee), dao::Variant(static_cast<std::int16_t>(year)), dao::Variant::Binary(std::move(bytes))});
  }
  // A record with wages of 9999 and a child relief of 300.
  static std::vector<std::uint8_t> Record(std::size_t size = Pit40Record::kSize) {
    // The size must be at least 14, as the wages are written to bytes 6 to 13 without a check.
    std::vector<std::uint8_t> b(size, 0);
    auto raw = static_cast<std::uint64_t>(Amt("9999,00").GetRaw());
    // Lowest byte first: each turn stores the low eight bits of the raw amount and shifts the next
    // ones down.
    for (std::size_t i = 0; i < 8; ++i, raw >>= 8) b[6 + i] = static_cast<std::uint8_t>(raw & 0xFF);
    raw = static_cast<std::uint64_t>(Amt("300,00").GetRaw());
    // The relief takes bytes 214 to 221, so a buffer shorter than 222 bytes goes without it.
    for (std::size_t i = 0; i < 8 && size >= 222; ++i, raw >>= 8) b[214 + i] = static_cast<std::uint8_t>(raw & 0xFF);
    return b;
  }
  void RegisterPit40(int year) {
    const EdekRegKey key(0, kFirm, FormatHex(ee));
    ASSERT_TRUE(key.SaveToRegister("PIT-40", "PIT-40(16)", MakePackedDate(year, 1, 1), MakePackedDate(year, 12, 31),
                                   0, 0, 0, {}, "<Deklaracja/>", "", "", "", "", nullptr, 0));
  }

  // The cases of a loop share d and sums, so each load must replace what the one before left:
  // 2000,00 is expected right after a case with 9999,00.
  Pit40Data d;
  Pit11PeriodSums sums;
};

TEST_F(Pit40LoadTest, TheBooksFillANewForm) {
  for (int month : {1, 2}) Wage(2014, month, "3000,00", "200,00");
  ContractRec author = Bill(MakePackedDate(2014, 3, 10), "1000,00");
  author.SetCostKind(ContractCostKind::kAuthor);
  AddBill(author);  // zero costs: edit 5327 from 2013
  ASSERT_TRUE(LoadPit40ForYear(kFirm, ee, 2014, d, sums)) << answers.lastText();
  EXPECT_EQ(d.variant, 4);
  EXPECT_EQ(d.taxpayer.surname, "Nowak");
  EXPECT_EQ(d.Amount(5306), Amt("6000,00"));
  EXPECT_EQ(d.Amount(5307), Amt("222,50"));
  EXPECT_EQ(d.Amount(5309), Amt("400,00"));
  EXPECT_EQ(d.Amount(p::kSocialPaid), Amt("195,20"));
  EXPECT_EQ(d.Amount(p::kHealthPaid), Amt("155,32"));
  EXPECT_EQ(d.Amount(p::kAuthorZeroCost), Amt("1000,00"));
  // The bill's 1000,00 stands in the zero-cost edit alone and adds nothing to 5328.
  EXPECT_EQ(d.Amount(5328), CAmount());
  EXPECT_FALSE(Pit40Differs(d, sums, 5306));
  // One grosz away from the books is enough for a difference.
  d.SetAmount(5306, Amt("6000,01"));
  EXPECT_TRUE(Pit40Differs(d, sums, 5306));
  EXPECT_TRUE(answers.asked().empty()) << answers.lastText();
}

// Up to 2011 a record of an earlier version fills the form unless the
// register has a PIT-40 of the year; only a record of 384 bytes counts.
TEST_F(Pit40LoadTest, TheRecordOfAnEarlierVersion) {
  // The books hold wages in 2010 only, so a 2012 form whose record is not read shows 0,00.
  Wage(2010, 5, "2000,00", "150,00");
  const struct {
    const char* what;
    int year;
    std::size_t size;
    bool registered;
    const char* wages;
  } cases[] = {
      {"a record of 2010", 2010, Pit40Record::kSize, false, "9999,00"},
      {"a record of 2010 with a PIT-40 in the register", 2010, Pit40Record::kSize, true, "2000,00"},
      {"a record of 383 bytes", 2010, 383, false, "2000,00"},
      {"a record of 2012 is no longer read", 2012, Pit40Record::kSize, false, "0,00"},
  };
  for (const auto& c : cases) {
    // Both tables are emptied first; a PIT-40 left in the register by the second case would hide
    // whether the third record is refused for its size.
    Run("DELETE FROM pit40");
    Run("DELETE FROM " + EdekRegisterTableName());
    StoreRecord(c.year, Record(c.size));
    if (c.registered) RegisterPit40(c.year);
    const std::size_t before = answers.asked().size();
    ASSERT_TRUE(LoadPit40ForYear(kFirm, ee, c.year, d, sums)) << c.what;
    EXPECT_EQ(d.Amount(5306), Amt(c.wages)) << c.what;
    // The expected wages also tell which source was used: 9999,00 can come from the record only,
    // and then exactly one message is due.
    const bool legacy = std::string(c.wages) == "9999,00";
    EXPECT_EQ(answers.asked().size() - before, legacy ? 1u : 0u) << c.what;
    if (!legacy) continue;
    EXPECT_EQ(answers.lastText(),
              "Pola deklaracji zostaną wstępnie wypełnione danymi zapisanymi poza rejestrem deklaracji");
    EXPECT_EQ(d.Amount(p::kOtherTaxTyped), Amt("300,00"));
    EXPECT_EQ(d.otherTaxText, "Ulga - wychowywanie dzieci");
    // The books stay beside the record for the marks and Aktualizuj.
    EXPECT_TRUE(Pit40Differs(d, sums, 5306));
  }
}

TEST_F(Pit40LoadTest, AFaultOpensNoForm) {
  Wage(2010, 5, "2000,00", "150,00");
  // Renaming a table makes its reading fail. It gets its name back before the next turn, since all
  // of them use the same name, gone.
  for (const char* table : {"pit40", "payroll", "contract"}) {
    Run(std::string("ALTER TABLE ") + table + " RENAME TO gone");
    const std::size_t before = answers.asked().size();
    EXPECT_FALSE(LoadPit40ForYear(kFirm, ee, 2010, d, sums)) << table;
    EXPECT_GT(answers.asked().size(), before) << table;
    Run(std::string("ALTER TABLE gone RENAME TO ") + table);
  }
  // The register's search failing is passed over.
  Run("ALTER TABLE " + EdekRegisterTableName() + " RENAME TO gone");
  const std::size_t before = answers.asked().size();
  EXPECT_TRUE(LoadPit40ForYear(kFirm, ee, 2010, d, sums));
  EXPECT_EQ(answers.asked().size(), before);
  Run("ALTER TABLE gone RENAME TO " + EdekRegisterTableName());
  // Every table is back in place here, so the refusal comes from the employee's id alone.
  EXPECT_FALSE(LoadPit40ForYear(kFirm, ee + 100, 2010, d, sums));
}

}  // namespace
