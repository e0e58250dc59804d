#include <gtest/gtest.h>

#include <array>
#include <cstring>

#include "base/text/ansi.h"
#include "employertax/pit11/pit11manager.h"
#include "employertax/tests/employeebooks.h"

namespace {

using Bytes = std::array<std::uint8_t, Pit11Record::kSize>;

std::string Period(const Pit11MgrEntry& e) {
  char text[32];
  std::snprintf(text, sizeof text, "%d/%d-%d/%d", e.rec.fromDay, e.rec.fromMonth, e.rec.toDay, e.rec.toMonth);
  return text;
}

TEST(Pit11RecordTest, FieldsLieAtTheirOffsets) {
  Pit11Record r;
  r.fromMonth = 3, r.fromDay = 15, r.toMonth = 4, r.toDay = 20;
  r.raisedCosts = true;
  r.wages.revenue = Amt("1,00");
  r.contracts.advance = Amt("2,00");
  r.authors.revenue = Amt("3,00");
  r.otherAdvance = Amt("4,00");
  r.health = Amt("5,00");
  r.activation.costs = Amt("6,00");
  r.healthForeign = Amt("7,00");
  r.ordZu = true;
  r.signerFirstName = "Łucja";
  r.signerSurname = "Żółtowska";
  r.description = std::string(90, 'x');
  const Bytes b = r.Encode();
  const auto amount = [&b](std::size_t at) {
    std::int64_t raw = 0;
    std::memcpy(&raw, b.data() + at, 8);
    return CAmount::FromRaw(raw);
  };
  EXPECT_EQ((std::array<int, 8>{b[0], b[1], b[2], b[3], b[4], b[5], b[6], b[7]}),
            (std::array<int, 8>{3, 15, 4, 20, 0, 0, 1, 0}));
  const struct {
    std::size_t at;
    const char* amount;
  } amounts[] = {{8, "1,00"}, {128, "2,00"}, {208, "3,00"}, {240, "4,00"}, {256, "5,00"}, {288, "6,00"}, {336, "7,00"}};
  for (const auto& a : amounts) EXPECT_EQ(amount(a.at), Amt(a.amount)) << a.at;
  EXPECT_EQ(b[383], 1);
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(b.data() + 384)), Utf8ToAnsi("Łucja"));
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(b.data() + 400)), Utf8ToAnsi("Żółtowska"));
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(b.data() + 431)), std::string(80, 'x'));
  EXPECT_EQ(b[511], 0);
}

TEST(Pit11RecordTest, ARecordRoundTripsByteForByteAndOnlyWholeRecordsDecode) {
  Bytes stored{};
  for (std::size_t i = 0; i < stored.size(); ++i) stored[i] = static_cast<std::uint8_t>(i * 7 + 3);
  stored[4] = 2;                          // a mark stored as 2
  std::memcpy(stored.data() + 384, "Jan\0garbage", 11);  // bytes behind a text
  stored[430] = 0;
  stored[511] = 0;
  Pit11Record r;
  ASSERT_TRUE(r.Decode(stored));
  EXPECT_TRUE(r.filed);
  EXPECT_EQ(r.signerFirstName, "Jan");
  EXPECT_EQ(r.Encode(), stored);
  // A change writes its own bytes only.
  r.wages.advance = Amt("10,00");
  const Bytes changed = r.Encode();
  Bytes expected = stored;
  std::memcpy(expected.data() + 24, changed.data() + 24, 8);
  EXPECT_EQ(changed, expected);
  Pit11Record again;
  ASSERT_TRUE(again.Decode(changed));
  EXPECT_EQ(again.wages.advance, Amt("10,00"));

  const std::vector<std::uint8_t> shorter(511), longer(513);
  EXPECT_FALSE(Pit11Record().Decode(shorter));
  EXPECT_FALSE(Pit11Record().Decode(longer));
}

// A stored record through the oldest form and back is the same record, byte
// for byte: every amount and mark has its field on the form.
TEST(Pit11RecordTest, ThroughTheFormAndBack) {
  Bytes stored{};
  for (std::size_t i = 8; i < 344; i += 8) {
    const std::int64_t raw = static_cast<std::int64_t>(i) * 10000 + 123;
    std::memcpy(stored.data() + i, &raw, 8);
  }
  stored[0] = 1, stored[1] = 1, stored[2] = 6, stored[3] = 30;
  stored[5] = 1, stored[7] = 1, stored[383] = 1;
  std::memcpy(stored.data() + 384, "Jan", 3);
  std::memcpy(stored.data() + 400, Utf8ToAnsi("Żak").data(), 3);
  Pit11MgrEntry entry;
  ASSERT_TRUE(entry.rec.Decode(stored));
  entry.ordZuText = "uzasadnienie";
  Pit11OldData form;
  RecordToForm(entry, form);
  EXPECT_EQ(form.Amount(5853), CAmount::FromRaw(216 * 10000 + 123));  // authors' costs
  EXPECT_TRUE(form.severalEmployments && form.pitR && form.correction);
  EXPECT_EQ(form.fillerSurname, "Żak");
  Pit11MgrEntry back;  // a new record
  FormToRecord(form, back);
  back.rec.fromMonth = 1, back.rec.fromDay = 1, back.rec.toMonth = 6, back.rec.toDay = 30;
  Bytes expected = stored;
  std::memset(expected.data() + 160, 0, 48);  // the reserved groups have no field
  EXPECT_EQ(back.rec.Encode(), expected);
  EXPECT_EQ(back.ordZuText, "uzasadnienie");
  // Names longer than their fields are cut to them.
  form.fillerFirstName = std::string(20, 'a');
  FormToRecord(form, back);
  const Bytes cut = back.rec.Encode();
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(cut.data() + 384)), std::string(15, 'a'));
}

class Pit11ManagerTest : public EmployeeBooksTest {
 protected:
  void Wage(int month) {
    PayrollEntry r = Row("1000,00");
    r.zal = Amt("100,00");
    AddRow(M(2010, month), r);
  }
  void StoreRow(int nr, const std::vector<std::uint8_t>& bytes, const std::string& descr = {}) {
    Run("INSERT INTO pit11 (ee_id, yr, nr, descr, struct) VALUES (?, ?, ?, ?, ?)",
        {dao::Variant(ee), dao::Variant(static_cast<std::int16_t>(2010)),
         dao::Variant(static_cast<std::uint8_t>(nr)), dao::Variant(descr), dao::Variant::Binary(bytes)});
  }
  void StoreForm(int nr, int fromMonth, int toMonth, bool ordZu = false) {
    Pit11Record r;
    r.fromMonth = static_cast<std::uint8_t>(fromMonth);
    r.toMonth = static_cast<std::uint8_t>(toMonth);
    r.toDay = static_cast<std::uint8_t>(PackedDay(PackedLastDayOfMonth(2010, toMonth)));
    r.description = "form " + std::to_string(nr);
    r.ordZu = ordZu;
    const Bytes b = r.Encode();
    StoreRow(nr, std::vector<std::uint8_t>(b.begin(), b.end()), ordZu ? "uzasadnienie" : "");
  }
  std::vector<std::string> StoredDescriptions() {
    std::vector<std::string> out;
    dao::CdbRecordset rs = FirmDb().OpenRecordset("SELECT nr, descr, struct FROM pit11 ORDER BY nr",
                                                  dao::dbOpenSnapshot, dao::dbForwardOnly, {});
    for (; !rs.GetEOF(); rs.MoveNext()) {
      Pit11Record r;
      r.Decode(rs.GetField("struct").bytes());
      std::string descr;
      TextFromVariant(rs.GetField("descr"), descr);
      out.push_back(r.description + "|" + descr);
    }
    return out;
  }

  Pit11Manager mgr{kFirm, ee, kPesel, 2010};
};

TEST_F(Pit11ManagerTest, TheProposalCoversTheFirstUncoveredActivity) {
  struct Case {
    const char* what;
    std::vector<int> payrollMonths;
    std::vector<PackedDate> bills;
    std::vector<std::pair<int, int>> forms;  // from month, to month
    const char* proposal;
  } cases[] = {
      {"no activity", {}, {}, {}, "1/1-31/12"},
      {"payroll every month, January to June covered", {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}, {}, {{1, 6}},
       "1/7-31/12"},
      {"a bill inside a form starts nothing", {}, {MakePackedDate(2010, 3, 10)}, {{3, 3}}, "1/1-31/12"},
      {"a bill outside a form starts it", {}, {MakePackedDate(2010, 3, 10), MakePackedDate(2010, 5, 2)}, {{3, 3}},
       "2/5-2/5"},
      {"activity before a form ends at the form", {2, 8}, {}, {{5, 6}}, "1/2-28/2"},
  };
  for (const Case& c : cases) {
    Run("DELETE FROM payroll");
    Run("DELETE FROM contract");
    Run("DELETE FROM pit11");
    for (int m : c.payrollMonths) Wage(m);
    for (PackedDate d : c.bills) AddBill(Bill(d, "500,00"));
    for (std::size_t i = 0; i < c.forms.size(); ++i) StoreForm(static_cast<int>(i), c.forms[i].first, c.forms[i].second);
    Pit11Manager m{kFirm, ee, kPesel, 2010};
    ASSERT_TRUE(m.Load()) << c.what;
    EXPECT_EQ(Period(m.proposal), c.proposal) << c.what;
    EXPECT_FALSE(m.proposal.differs) << c.what;
  }
}

TEST_F(Pit11ManagerTest, TheProposalTakesTheBooksAndFormsAreComparedWithThem) {
  Wage(7);
  Wage(8);
  StoreForm(0, 1, 6);
  ASSERT_TRUE(mgr.Load());
  EXPECT_EQ(mgr.proposal.rec.wages.revenue, Amt("2000,00"));
  EXPECT_EQ(mgr.proposal.rec.wages.advance, Amt("200,00"));
  EXPECT_FALSE(mgr.entries[0].differs);  // nothing in the books, nothing on the form
  Pit11MgrEntry& adopted = mgr.AdoptProposal();
  EXPECT_EQ(Period(adopted), "1/7-31/8");
  EXPECT_EQ(Period(mgr.proposal), "1/1-31/12");  // no activity left uncovered
  adopted.rec.wages.advance = Amt("201,00");
  adopted.Compare();
  EXPECT_TRUE(adopted.differs);
  // Deleting the only form over the payroll offers its activity again.
  mgr.Remove(1);
  EXPECT_EQ(Period(mgr.proposal), "1/7-31/8");
  mgr.ChangePeriod(mgr.entries[0], MakePackedDate(2010, 1, 1), MakePackedDate(2010, 7, 31));
  EXPECT_EQ(mgr.entries[0].rec.wages.revenue, CAmount());  // figures kept
  EXPECT_TRUE(mgr.entries[0].differs);
  EXPECT_EQ(Period(mgr.proposal), "1/8-31/8");
}

TEST_F(Pit11ManagerTest, SavingRewritesTheYearInListOrder) {
  StoreForm(0, 1, 3, true);
  StoreForm(1, 4, 6);
  StoreForm(2, 7, 9);
  ASSERT_TRUE(mgr.Load());
  ASSERT_EQ(mgr.entries.size(), 3u);
  EXPECT_EQ(mgr.entries[0].ordZuText, "uzasadnienie");
  mgr.Remove(1);
  mgr.entries[0].rec.ordZu = false;  // its text is no longer stored
  mgr.entries[1].ordZuText = "nowe";
  mgr.entries[1].rec.ordZu = true;
  ASSERT_TRUE(mgr.Save());
  EXPECT_FALSE(mgr.modified);
  EXPECT_EQ(StoredDescriptions(), (std::vector<std::string>{"form 0|", "form 2|nowe"}));

  // A failure while writing keeps the old rows.
  Run("CREATE TRIGGER refuse BEFORE INSERT ON pit11 BEGIN SELECT RAISE(ABORT, 'refused'); END");
  mgr.Remove(0);
  const std::size_t before = answers.asked().size();
  EXPECT_FALSE(mgr.Save());
  EXPECT_GT(answers.asked().size(), before);
  EXPECT_TRUE(mgr.modified);
  Run("DROP TRIGGER refuse");
  EXPECT_EQ(StoredDescriptions(), (std::vector<std::string>{"form 0|", "form 2|nowe"}));
}

TEST_F(Pit11ManagerTest, ARecordOfAnotherLengthOrAReadErrorOpensNothing) {
  StoreForm(0, 1, 3);
  StoreRow(1, std::vector<std::uint8_t>(511, 0));
  EXPECT_FALSE(mgr.Load());
  EXPECT_EQ(answers.lastText(), "Zapisana deklaracja jest niekompletna lub nie można jej odczytać");
  EXPECT_TRUE(mgr.entries.empty());
  Run("DELETE FROM pit11 WHERE nr = 1");
  Run("ALTER TABLE pit11 RENAME TO gone");
  const std::size_t before = answers.asked().size();
  EXPECT_FALSE(mgr.Load());
  EXPECT_GT(answers.asked().size(), before);
  Run("ALTER TABLE gone RENAME TO pit11");
  ASSERT_TRUE(mgr.Load());
  EXPECT_EQ(mgr.entries.size(), 1u);
}

}  // namespace
