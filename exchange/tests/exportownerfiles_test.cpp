#include <gtest/gtest.h>

#include <string>

#include "database/fields/fieldhelpers.h"
#include "exchange/export/ownerfiles.h"
#include "exchange/tests/transferfixture.h"

namespace kdx {
namespace {

namespace dao = platform::dao;

class OwnerFiles : public TransferFixture {
 protected:
  void SetUp() override {
    TransferFixture::SetUp();
    owner_ = AddOwner("Jan", "Kowalski", "1112223344");
    db_ = GetDbEngine().OpenDatabase(GetOwnerDatabasePath(owner_));
  }
  void TearDown() override {
    db_.Close();
    TransferFixture::TearDown();
  }
  void Fresh() {
    std::filesystem::remove_all(out_);
    std::filesystem::create_directories(out_);
  }
  std::int32_t owner_ = 0;
  dao::CdbDatabase db_;
};

TEST_F(OwnerFiles, HealthContributions) {
  AddRow(db_, "zdr_ppe",
         {{"yr", std::int16_t{2023}},
          {"active1", true},
          {"active12", true},
          {"income0", Money(10000)},
          {"contrib12", Money(20000)},
          {"due", Money(30000)},
          {"sw2022", true}});
  AddRow(db_, "zdr_ppe", {{"yr", std::int16_t{2024}}, {"prev", true}});
  AddRow(db_, "zdr_pit",
         {{"yr", std::int16_t{2023}},
          {"linear", true},
          {"linear13", false},
          {"active13", true},
          {"income2", Money(10000)},
          {"a_contrib", Money(5000)}});
  AddRow(db_, "zdr_pit", {{"yr", std::int16_t{2024}}, {"linear", false}, {"linear13", false}});
  AddRow(db_, "zdr_pit", {{"yr", std::int16_t{2025}}, {"linear", false}, {"linear13", true}});
  ExportTable(db_, out_, LumpSumHealthLayout());
  ExportTable(db_, out_, ScaleHealthLayout());
  EXPECT_EQ(Out("zdr_ppe.tsv"), "2023\t\t801\t100" + std::string(38, '\t') + "200\t300" +
                                    std::string(4, '\t') + "1\r\n2024\t1\r\n");
  EXPECT_EQ(Out("zdr_pit.tsv"), "2023\t3\t800\t100" + std::string(77, '\t') +
                                    "50\r\n"
                                    "2024\r\n2025\t2\r\n");
}

// Unchanged years once, under the first; a change gives its year's line.
TEST_F(OwnerFiles, SpouseByYear) {
  const auto spouse = [this](std::int16_t year, const char* town) {
    AddRow(db_, "spouse",
           {{"from_year", year},
            {"NIP", "5260000000"},
            {"last_name", "Kowalska"},
            {"first_name", "Ewa"},
            {"kod_kraju", "PL"},
            {"miejscowosc", town}});
  };
  AddRow(db_, "spouse", {{"from_year", std::int16_t{2018}}, {"kod_kraju", ""}});
  spouse(2019, "Kraków");
  spouse(2020, "Kraków");
  spouse(2021, "Tarnów");
  AddRow(db_, "spouse",
         {{"from_year", std::int16_t{2022}},
          {"NIP", "5260000000"},
          {"kod_kraju", "!-"},
          {"miejscowosc", "pominięta"}});
  ExportSpouses(db_, out_);
  EXPECT_EQ(Out("spouse.tsv"),
            "2019\t5260000000\tKowalska\tEwa\t\t\t\tPL\t\t\t\t\tKrak\xF3w\r\n"
            "2021\t5260000000\tKowalska\tEwa\t\t\t\tPL\t\t\t\t\tTarn\xF3w\r\n"
            "2022\t5260000000\t\t\t\t\t\t!-\r\n");
}

TEST_F(OwnerFiles, CooperatingPersonsAndTheirZusRows) {
  // Nobody: no file at all.
  ExportCooperatingPersons(Main(), db_, owner_, out_);
  for (const char* name : {"pu.tsv", "obs.tsv", "aso25.tsv"}) EXPECT_FALSE(HasOut(name)) << name;
  // One person with settings, no free period anywhere.
  AddRow(db_, "aso",
         {{"nazwisko", "Nowak"},
          {"imie1", "Piotr"},
          {"kod_kraju", "PL"},
          {"miejscowosc", "Kraków"},
          {"emeryt", true},
          {"notes", "linia\ndruga"}});
  dao::CdbRecordset rs = db_.OpenRecordset("SELECT MAX(id) FROM aso", dao::dbOpenSnapshot);
  const std::int32_t person = LongFromVariant(rs.FieldValue(0));
  rs.Close();
  AddRow(db_, "pu",
         {{"parent_id", person},
          {"from_date", DateValue(2024, 1, 1)},
          {"emeryt", Money(4000000)},
          {"sw", std::uint8_t{0}},
          {"krotnosc", std::uint8_t{0}}});
  ExportCooperatingPersons(Main(), db_, owner_, out_);
  const std::string p = std::to_string(person);
  EXPECT_EQ(Out("aso25.tsv"), p + "\tNowak\tPiotr\t\t\t\t\tPL\t\t\t\t\t\t\t\tKrak\xF3w" +
                                  std::string(8, '\t') +
                                  "1\t\t\t\t\t\tlinia\xFF"
                                  "druga\r\n");
  EXPECT_EQ(Out("pu.tsv"), p + "\t2024-01-01\t40000\t\t\t0\t0\r\n");
  EXPECT_FALSE(HasOut("obs.tsv"));
  // The owner's own rows first, with an empty first column.
  Fresh();
  AddRow(Main(), "obs",
         {{"parent_id", owner_},
          {"from_date", DateValue(2023, 5, 1)},
          {"thru_date", DateValue(2023, 5, 31)},
          {"typ", "U"}});
  AddRow(Main(), "pu",
         {{"parent_id", owner_},
          {"from_date", DateValue(2023, 1, 1)},
          {"sw", std::uint8_t{1}},
          {"krotnosc", std::uint8_t{2}},
          {"no_fp", true}});
  ExportCooperatingPersons(Main(), db_, owner_, out_);
  EXPECT_EQ(Out("pu.tsv"),
            "\t2023-01-01\t\t\t\t1\t2\t1\r\n" + p + "\t2024-01-01\t40000\t\t\t0\t0\r\n");
  EXPECT_EQ(Out("obs.tsv"), "\t2023-05-01\t2023-05-31\tU\r\n");
}

}  // namespace
}  // namespace kdx
