#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "database/fields/fieldhelpers.h"
#include "documents/shared/joblog.h"
#include "exchange/export/stafffiles.h"
#include "exchange/tests/transferfixture.h"

namespace kdx {
namespace {

namespace dao = platform::dao;

class StaffFiles : public FirmTables {
 protected:
  std::int32_t AddEmployee(const FieldValues& values) {
    AddRow(db_, "ee", values);
    dao::CdbRecordset rs = db_.OpenRecordset("SELECT MAX(id) FROM ee", dao::dbOpenSnapshot);
    return LongFromVariant(rs.FieldValue(0));
  }
  void ExportAll() {
    RunProgress progress;
    progress.SetRange(10);
    ExportEmployeesAndPayroll(db_, out_, progress);
    EXPECT_EQ(progress.position(), 10);
  }
};

TEST_F(StaffFiles, EmployeesAndTheirHistories) {
  const std::int32_t ee = AddEmployee({{"nazwisko", "Kowalska\tNowak"},
                                       {"imie1", "Anna"},
                                       {"data_urodz", DateValue(1980, 2, 29)},
                                       {"PESEL", "80022912345"},
                                       {"male", false},
                                       {"kod_kraju", "PL"},
                                       {"miejscowosc", "Kraków"},
                                       {"grupa", "AB"},
                                       {"notes", "pierwsza\nlinia\tdruga"},
                                       {"pal_sel", std::uint8_t{2}}});
  const std::int32_t bare = AddEmployee({{"nazwisko", "Bez"}, {"kod_kraju", ""}});
  FieldValues ini{{"ee_id", ee},
                  {"zero_mth", std::int16_t{24290}},
                  {"job_days3", std::uint8_t{20}},
                  {"salary3", Money(50000000)},
                  {"stopa_spol3", std::int16_t{-1371}}};
  AddRow(db_, "ee_ini", ini);
  AddRow(db_, "ee_ini", {{"ee_id", bare}});
  AddRow(db_, "employmt",
         {{"ee_id", ee},
          {"from_date", DateValue(2020, 1, 1)},
          {"annex", std::int16_t{0}},
          {"indef", true},
          {"tpn", std::int16_t{1}},
          {"tpd", 1},
          {"wynagr", Money(60000000)},
          {"stanowisko", "księgowa"}});
  AddRow(db_, "employmt",
         {{"ee_id", ee},
          {"from_date", DateValue(2021, 1, 1)},
          {"annex", std::int16_t{2}},
          {"tpn", std::int16_t{1}},
          {"tpd", 2}});
  AddRow(db_, "leave",
         {{"ee_id", ee},
          {"from_date", DateValue(2024, 2, 1)},
          {"thru_date", DateValue(2024, 2, 5)},
          {"typ", "CH"},
          {"kod_choroby", "B"},
          {"pay_rate", std::int16_t{8000}},
          {"amt", Money(1000000)}});
  ExportAll();
  const std::string id = std::to_string(ee), b = std::to_string(bare);
  // A TAB in a name is a blank, in the notes 0xFE; the group keeps its first
  // character; nothing follows the last field with a value.
  EXPECT_EQ(Out("ee.tsv"), id + "\tKowalska Nowak\t\tAnna\t\t\t\t1980-02-29\t\t\t80022912345" +
                               std::string(9, '\t') + "PL\t\t\t\t\t\t\t\tKrak\xF3w" +
                               std::string(9, '\t') + "A" + std::string(10, '\t') +
                               "pierwsza\xFFlinia\xFE"
                               "druga\t2\r\n" +
                               b + "\tBez\r\n");
  EXPECT_EQ(Out("ee_ini.tsv"), id + "\t2024\t3" + std::string(11, '\t') +
                                   "20\t\t500000\t-1371\r\n" + b + "\t0\t1\r\n");
  EXPECT_EQ(Out("employmt.tsv"), id + "\t2020-01-01\t\t\t1\t1\t1\t600000\t\t\tksi\xEAgowa\r\n" +
                                     id + "\t2021-01-01\t\t1\t\t1\t2\r\n");
  EXPECT_EQ(Out("leave.tsv"), id + "\t2024-02-01\t2024-02-05\tCH\tB\t8000\t10000\r\n");
  for (const char* name : {"benefit.tsv", "eeparms.tsv", "PIT11.tsv", "payroll.tsv", "PIT4.tsv"})
    EXPECT_FALSE(HasOut(name)) << name;
}

TEST_F(StaffFiles, DeclarationsContractsAndPayroll) {
  const std::int32_t ee = AddEmployee({{"nazwisko", "Nowak"}});
  std::vector<std::uint8_t> block(512, 0);
  block[0] = 1;
  block[1] = 1;
  block[2] = 12;
  block[3] = 31;
  block[383] = 1;
  const std::int64_t amount = 1234500;  // 123.45 at offset 8; 200 at 160 stays home
  std::memcpy(&block[8], &amount, 8);
  std::memcpy(&block[160], &amount, 8);
  std::memcpy(&block[336], &amount, 8);
  std::memcpy(&block[384],
              "Urz\xB9"
              "d",
              5);
  AddRow(db_, "pit11",
         {{"ee_id", ee},
          {"yr", std::int16_t{2023}},
          {"nr", std::uint8_t{5}},
          {"struct", dao::Variant::Binary(block.data(), block.size())},
          {"descr", "opis"}});
  AddRow(db_, "pit11",
         {{"ee_id", ee},
          {"yr", std::int16_t{2023}},
          {"nr", std::uint8_t{9}},
          {"struct", dao::Variant::Binary("\x01", 1)}});
  AddRow(db_, "contract",
         {{"ee_id", ee},
          {"doc_mth", std::int16_t{24290}},
          {"doc_day", std::uint8_t{15}},
          {"number", 3},
          {"dzielo", true},
          {"resident", true},
          {"bill_amt", Money(10000000)},
          {"rt_ee_emeryt", std::int16_t{976}},
          {"ulgi", std::uint8_t{0x1A}}});
  AddRow(db_, "contract",
         {{"ee_id", ee},
          {"doc_mth", std::int16_t{24290}},
          {"doc_day", std::uint8_t{0}},
          {"number", 4},
          {"resident", false}});
  AddRow(db_, "payroll",
         {{"mth", std::int16_t{24290}},
          {"PESEL", "80022912345"},
          {"basic", true},
          {"nazwisko", "Nowak"},
          {"gross", Money(60000000)},
          {"rt_ee_emeryt", std::int16_t{976}},
          {"ee_id", ee},
          {"unions_rt", std::int16_t{100}}});
  AddRow(db_, "payroll",
         {{"mth", std::int16_t{24290}},
          {"PESEL", "*" + std::to_string(ee)},
          {"basic", false},
          {"ee_id", ee}});
  AddRow(db_, "payref",
         {{"mr", std::int16_t{24290}}, {"dw", DateValue(2024, 4, 10)}, {"ppkmw", true}});
  AddRow(db_, "pit4",
         {{"mth", std::int16_t{24290}}, {"p44", Money(10000)}, {"bonus", Money(20000)}});
  AddRow(db_, "pit4",
         {{"mth", std::int16_t{24291}},
          {"cnt2", std::int16_t{3}},
          {"adv8", Money(30000)},
          {"last_name", "Nowak"}});
  AddRow(db_, "pit4_zal",
         {{"mth", std::int16_t{24290}},
          {"pay_date", DateValue(2024, 4, 20)},
          {"way", std::uint8_t{0}}});
  ExportAll();
  const std::string id = std::to_string(ee);
  // Two rows of a year in nr order, nr itself not carried; a block of the
  // wrong size travels cleared.
  EXPECT_EQ(Out("PIT11.tsv"), id + "\t2023\t1\t1\t12\t31\t1\t\t\t\t\t12345" +
                                  std::string(29, '\t') + "12345" + std::string(7, '\t') +
                                  "Urz\xB9"
                                  "d\t\t\topis\r\n" +
                                  id + "\t2023\t0\t0\t0\t0\r\n");
  EXPECT_EQ(Out("contract.tsv"), id + "\t2024-03-15\t3\t\t\t\t1\t\t\t\t\t\t1\t\t100000\t\t\t976" +
                                     std::string(31, '\t') + "1a\r\n" + id + "\t\t4\r\n");
  // The person without PESEL sorts first.
  const std::string payroll = Out("payroll.tsv");
  const std::string extra = payroll.substr(0, payroll.find("\r\n"));
  const std::string basic = payroll.substr(extra.size() + 2, payroll.size() - extra.size() - 4);
  const TsvFields p(basic, 98), q(extra, 98);
  const std::pair<int, std::string> fields[] = {
      {1, "2024"}, {2, "3"},       {3, "80022912345"}, {4, ""},  {5, "Nowak"}, {16, "1"},
      {17, "1"},   {37, "600000"}, {57, "976"},        {86, id}, {98, "100"}};
  for (const auto& [n, expected] : fields) EXPECT_EQ(p.Raw(n - 1), expected) << "field " << n;
  EXPECT_EQ(q.Raw(2), "*" + id);
  EXPECT_EQ(q.Raw(3), "1");
  EXPECT_EQ(Out("payref.tsv"), "2024\t3\t2024-04-10\t\t1\r\n");
  EXPECT_EQ(Out("PIT4.tsv"), "2024\t3\t100" + std::string(7, '\t') +
                                 "200\r\n"
                                 "2024\t4" +
                                 std::string(12, '\t') + "3" + std::string(20, '\t') +
                                 "300\t\tNowak\r\n");
  EXPECT_EQ(Out("PIT4_zal.tsv"), "2024\t3\t2024-04-20\r\n");
}

// PIT-4's table missing: its line in the log, the advances still written.
TEST_F(StaffFiles, AMissingPit4IsLoggedAndTheAdvancesFollow) {
  AddRow(db_, "pit4_zal", {{"mth", std::int16_t{24290}}, {"way", std::uint8_t{2}}});
  db_.Execute("DROP TABLE pit4");
  ExportAll();
  EXPECT_EQ(Out("PIT4_zal.tsv"), "2024\t3\t\t2\r\n");
  EXPECT_EQ(JobLogProblemCount(), 1);
  EXPECT_NE(Log().find("Nie wyeksportowano PIT-4\r\n"), std::string::npos);
}

}  // namespace
}  // namespace kdx
