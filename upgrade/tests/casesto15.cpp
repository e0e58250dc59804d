// The designed cases of the steps of generations 11 to 15.
#include <filesystem>

#include "database/testing/legacyfiles.h"
#include "platform/testing/tempdir.h"
#include "upgrade/tests/cases.h"

namespace upgradetest {

namespace {

constexpr const char* kFirm2 = "FRM0002.MDB";

dao::Variant PackedLong(int year, int month, int day) {
  return Long(static_cast<std::int32_t>(MakePackedDate(year, month, day)));
}

// The right to edit exchange rates is added once.
Case RateRight() {
  return {"the right of 11", 11, [](Folder&) {},
          [](Folder& f, const UpgradeRun&) {
            EXPECT_EQ(QueryTexts(f.Db(kMain), "SELECT * FROM Rit WHERE CLASS = 1 AND OPTION = 7", {"DESCR"}),
                      std::vector<std::string>{"Edycja kursów walut;"});
          }};
}

// The purchase register from 2013: the documents with a register number and
// a whole block get the total of their thirteen amounts.
Case PurchaseRegister() {
  return {"InputVAT of 12", 12,
          [](Folder& f) {
            const DocRecord r = Document([](DocRecord& d) {
              d.netBasic = CAmount::FromParts(1000, 0);
              d.vatBasic = CAmount::FromParts(230, 0);
              d.netReduced = CAmount::FromParts(100, 0);
              d.vatReduced = CAmount::FromParts(8, 0);
              d.netExempt = CAmount::FromParts(2, 0);
            });
            const auto add = [&](std::int32_t ord, dao::Variant date, std::int32_t rz, std::int32_t rst,
                                 dao::Variant bin1) {
              return f.AddRow(kFirm, "Ledger",
                              {{"ord", Long(ord)}, {"DocDate", date}, {"DataVAT", date}, {"RZ", Long(rz)},
                               {"RST", Long(rst)}, {"RZB", Long(0)}, {"NPR", dao::Variant::Bool(false)},
                               {"bin1", bin1}, {"bin2", Bin2(r)}});
            };
            add(1, PackedLong(2013, 1, 1), 4, 0, Bin1(r));
            add(2, PackedLong(2012, 12, 31), 3, 0, Bin1(r));   // before 2013
            add(3, PackedLong(2013, 3, 1), 0, 0, Bin1(r));     // no register number
            add(4, PackedLong(2013, 3, 2), 0, 5, dao::Variant::Binary("\x01\x02", 2));  // a short block
            add(5, PackedLong(2013, 4, 2), 0, 6, Bin1(r));
          },
          [](Folder& f, const UpgradeRun&) {
            const std::int32_t first = f.Value(kFirm, "SELECT ID FROM Ledger WHERE ord = 1").lVal();
            const std::int32_t fifth = f.Value(kFirm, "SELECT ID FROM Ledger WHERE ord = 5").lVal();
            EXPECT_EQ(QueryTexts(f.Db(kFirm), "SELECT * FROM InputVAT ORDER BY RegDate",
                                 {"RegDate", "DocID", "PayAmt", "RZ", "RST", "RZB"}),
                      (std::vector<std::string>{
                          std::to_string(MakePackedDate(2013, 1, 1)) + ";" + std::to_string(first) + ";1340;4;0;0;",
                          std::to_string(MakePackedDate(2013, 4, 2)) + ";" + std::to_string(fifth) + ";1340;0;6;0;"}));
          }};
}

// The firm's account (an apostrophe kept) becomes its account in złoty and
// every invoice's; a firm without one gets none. At 13 the payment list of a
// document is kept through its new shape, which 57 carries into doc_pay.
Case BankAccounts(int generation) {
  return {generation == 13 ? "bank accounts of 13" : "bank accounts of 14", generation,
          [](Folder& f) {
            f.Db(kMain).Execute("UPDATE Firma SET BANK_NR_RACH = ? WHERE ID = 1", 0,
                                {Text("61 1090 1014 'O' 0000")});
            f.Db(kMain).Execute("UPDATE Firma SET BANK_NR_RACH = NULL WHERE ID = 2");
            for (const char* file : {kFirm, kFirm2}) {
              f.AddRow(file, "Invoice", {{"Year", Short(2005)}, {"Type", Short(0)}, {"No", Long(1)}});
              f.AddRow(file, "Invoice", {{"Year", Short(2005)}, {"Type", Short(0)}, {"No", Long(2)}});
            }
            f.AddRow(kFirm, "Ledger",
                     {{"ord", Long(77)}, {"DocDate", PackedLong(2005, 6, 1)},
                      {"Payments", PaymentList({{MakePackedDate(2005, 6, 10), CAmount::FromParts(123, 4500), 1}}, 13)}});
          },
          [](Folder& f, const UpgradeRun&) {
            EXPECT_EQ(QueryTexts(f.Db(kFirm), "SELECT * FROM BankAcct", {"cy", "account", "descr", "default"}),
                      std::vector<std::string>{"PLN;61 1090 1014 'O' 0000;;True;"});
            EXPECT_EQ(f.Count(kFirm, "SELECT * FROM Invoice WHERE BankAcct = ?", {Text("61 1090 1014 'O' 0000")}), 2);
            EXPECT_EQ(f.Count(kFirm2, "SELECT * FROM BankAcct"), 0);
            EXPECT_EQ(f.Count(kFirm2, "SELECT * FROM Invoice WHERE BankAcct IS NULL"), 2);
            const std::int32_t doc = f.Value(kFirm, "SELECT ID FROM Ledger WHERE ord = 77").lVal();
            EXPECT_EQ(f.Value(kFirm, "SELECT amt FROM doc_pay WHERE doc_id = ?", {Long(doc)}), Money(123, 45));
            EXPECT_EQ(f.Value(kFirm, "SELECT dt FROM doc_pay WHERE doc_id = ?", {Long(doc)}), DateValue(2005, 6, 10));
          }};
}

// The VAT periods from the quarter list (cash method quarterly from the
// first quarter of 2005, the payer since 15 February: 46 days into it) and
// the VAT-UE list of the marked firm; the unmarked firm, no VAT payer, loses
// both lists. The contractors' addresses joined from their lines.
Case QuarterLists() {
  return {"VAT periods and addresses of 15", 15,
          [](Folder& f) {
            f.Db(kMain).Execute(
                "UPDATE Firma SET PODATNIK_VAT = (ID = 1), DATA_VAT = ?, spare2 = (CASE WHEN ID = 1 THEN 3 ELSE 1 END)",
                0, {DateValue(2005, 2, 15)});
            for (const char* id : {"1", "2"}) std::filesystem::create_directories(f.path() + "/BUSINESS/" + id);
            const char quarter[] = {8, 0, 3, 0};  // 2005, first quarter, quarterly cash
            ASSERT_TRUE(kalder::testing::WriteFile(f.path() + "/BUSINESS/1/QUARTERS", std::string(quarter, 4)));
            ASSERT_TRUE(kalder::testing::WriteFile(f.path() + "/BUSINESS/2/QUARTERS", std::string(quarter, 4)));
            ASSERT_TRUE(kalder::testing::WriteFile(f.path() + "/BUSINESS/2/Prds_VAT", std::string(4, '\x01')));
            ASSERT_TRUE(kalder::testing::WriteFile(f.path() + "/BUSINESS/2/Prds_UE", std::string(4, '\x01')));
            for (const char* file : {kMain, kFirm}) {
              f.AddRow(file, "Kontrahent", {{"NAZWA", Text("A")}, {"ADRES_1", Text("ul. Długa 1")}, {"ADRES_2", Text("00-950 Warszawa")}});
              f.AddRow(file, "Kontrahent", {{"NAZWA", Text("B")}, {"ADRES_1", dao::Variant::Null()}, {"ADRES_2", Text("Kraków")}});
              f.AddRow(file, "Kontrahent", {{"NAZWA", Text("C")}});
            }
          },
          [](Folder& f, const UpgradeRun&) {
            const std::uint16_t january = 2005 * 12;
            const std::string periods{static_cast<char>(january & 0xFF), static_cast<char>(january >> 8), 3, 46};
            EXPECT_EQ(kalder::testing::ReadFile(f.path() + "/BUSINESS/1/Prds_VAT"), periods);
            EXPECT_EQ(kalder::testing::ReadFile(f.path() + "/BUSINESS/1/Prds_UE"), std::string("\0\0\xFF\xFF", 4));
            EXPECT_FALSE(std::filesystem::exists(f.path() + "/BUSINESS/2/Prds_VAT"));
            EXPECT_FALSE(std::filesystem::exists(f.path() + "/BUSINESS/2/Prds_UE"));
            for (const char* file : {kMain, kFirm})
              EXPECT_EQ(QueryTexts(f.Db(file), "SELECT * FROM Kontrahent ORDER BY NAZWA", {"Address"}),
                        (std::vector<std::string>{"ul. Długa 1, 00-950 Warszawa;", "Kraków;", ";"}))
                  << file;
          }};
}

}  // namespace

std::vector<Case> CasesTo15() {
  return {RateRight(), PurchaseRegister(), BankAccounts(13), BankAccounts(14), QuarterLists()};
}

}  // namespace upgradetest
