// The designed cases of the steps of generations up to 38.
#include <algorithm>
#include <filesystem>
#include <fstream>

#include "bank/currency/currencyrate.h"
#include "database/schema/schemabuild.h"
#include "database/testing/legacyfiles.h"
#include "platform/testing/tempdir.h"
#include "documents/record/docblock.h"
#include "upgrade/tests/cases.h"

namespace upgradetest {

namespace {

dao::Variant Packed(int year, int month, int day) {
  return Long(static_cast<std::int32_t>(MakePackedDate(year, month, day)));
}

// A document in the book, followed by its payments, of 1000 zł net at the
// basic rate, of the seller's side or the buyer's.
DocRecord Followed(bool seller) {
  return Document([&](DocRecord& r) {
    r.inBook = 1;
    r.inVat = 1;
    r.group = seller ? 1 : 2;
    r.hasPayments = 1;
    r.netBasic = CAmount::FromParts(1000, 0);
  });
}

// The same figures 29 bytes lower in the block, where an older description
// put them: nothing of the block's own fields is set.
dao::Variant LowerBin1() {
  docblock::Block b{};
  for (int offset : {docblock::kInBook, docblock::kInVat, docblock::kGroup, docblock::kHasPayments})
    b[static_cast<std::size_t>(offset - 29)] = 1;
  docblock::PutAmount(b, docblock::kNetBasic - 29, CAmount::FromParts(1000, 0));
  return dao::Variant::Binary(b.data(), docblock::kBin1Size);
}

// The bad-debt dates of the documents from 2019 on: 90 days after the due
// date from 2020 (while unpaid on the 20th of the month after), for the
// buyer before 2020 only when that falls before 2016.
Case BadDebtDates() {
  return {"DP and DK of 36", 36,
          [](Folder& f) {
            const auto add = [&](std::int32_t ord, bool seller, dao::Variant docDate,
                                 dao::Variant dueDate, dao::Variant invoiceDate,
                                 dao::Variant payments = dao::Variant::Null(),
                                 dao::Variant bin1 = {}) {
              const DocRecord r = Followed(seller);
              f.AddRow(kFirm, "Ledger",
                       {{"ord", Long(ord)},
                        {"DocDate", docDate},
                        {"AgeDate", dueDate},
                        {"InvDate", invoiceDate},
                        {"Payments", payments},
                        {"bin1", bin1.IsEmpty() ? Bin1(r) : bin1},
                        {"bin2", Bin2(r)}});
            };
            const CAmount full = CAmount::FromParts(1230, 0);
            add(1, true, Packed(2020, 1, 10), Packed(2020, 2, 10), Packed(2020, 1, 10));
            add(2, false, Packed(2019, 2, 1), Packed(2019, 3, 1), Packed(2019, 2, 1));
            add(3, false, Packed(2020, 2, 1), Packed(2020, 3, 1), Packed(2020, 2, 1),
                PaymentList({{MakePackedDate(2020, 6, 20), full}}, 13));
            add(4, false, Packed(2020, 2, 1), Packed(2020, 3, 1), Packed(2020, 2, 1),
                PaymentList({{MakePackedDate(2020, 6, 21), full}}, 13));
            add(5, true, Packed(2020, 1, 10), Packed(2020, 2, 10), Packed(2020, 1, 10),
                dao::Variant::Null(), LowerBin1());
            add(6, true, Packed(2018, 12, 31), Packed(2020, 2, 10), Packed(2018, 12, 31));
            add(7, false, Packed(2019, 1, 5), Packed(2015, 6, 1), Packed(2015, 5, 20));
            add(8, false, Packed(2019, 1, 5), Packed(2015, 6, 1), Packed(2015, 3, 1));
            add(9, true, Packed(2019, 1, 5), Packed(2019, 6, 1), Packed(2019, 5, 1));
          },
          [](Folder& f, const UpgradeRun&) {
            const struct {
              std::int32_t ord;
              dao::Variant seller, buyer;
            } rows[] = {
                {1, Packed(2020, 5, 10), dao::Variant::Null()},  // unpaid sale
                {2, dao::Variant::Null(), dao::Variant::Null()},  // 2019-03-31 is after 2015
                {3, dao::Variant::Null(), dao::Variant::Null()},  // paid on the cut-off day
                {4, dao::Variant::Null(), Packed(2020, 5, 30)},   // paid a day late
                {5, dao::Variant::Null(), dao::Variant::Null()},  // figures 29 bytes lower
                {6, dao::Variant::Null(), dao::Variant::Null()},  // before 2019: not examined
                {7, dao::Variant::Null(), Packed(2015, 7, 1)},    // due within 60 days: +30
                {8, dao::Variant::Null(), dao::Variant::Null()},  // else the entry + 90 days
                {9, dao::Variant::Null(), dao::Variant::Null()},  // a sale due before 2020
            };
            for (const auto& r : rows) {
              EXPECT_EQ(f.Value(kFirm, "SELECT DP FROM Ledger WHERE ord = ?", {Long(r.ord)}),
                        r.seller)
                  << r.ord;
              EXPECT_EQ(f.Value(kFirm, "SELECT DK FROM Ledger WHERE ord = ?", {Long(r.ord)}),
                        r.buyer)
                  << r.ord;
            }
          }};
}

// The answers about NIP and VAT numbers are made anew: rows found are gone.
Case NumberAnswersMadeAnew() {
  return {"ppuslugi and VIES made anew", 23,
          [](Folder& f) {
            const schema::DatabaseDecl main = schema::SchemaOf(schema::DbKind::Main);
            for (const char* table : {"ppuslugi", "VIES"}) schema::CreateTable(f.Db(kMain), *main.FindTable(table));
            f.AddRow(kMain, "ppuslugi", {{"NIP", dao::Variant::Text("5260001246")}});
            f.AddRow(kMain, "VIES", {{"VATN", dao::Variant::Text("DE123456789")}});
          },
          [](Folder& f, const UpgradeRun&) {
            EXPECT_EQ(f.Count(kMain, "SELECT * FROM ppuslugi"), 0);
            EXPECT_EQ(f.Count(kMain, "SELECT * FROM VIES"), 0);
          }};
}

// Names and addresses widened to 255 characters keep their values; the
// contractor's name keeps its index.
Case WidenedNames() {
  return {"names of 25", 25,
          [](Folder& f) {
            for (const char* file : {kMain, kFirm})
              f.AddRow(file, "Kontrahent", {{"NAZWA", dao::Variant::Text("Zakład „Ćma”")},
                                            {"Address", dao::Variant::Text("ul. Długa 1")},
                                            {"EMail", dao::Variant::Text("a@b.pl")}});
            f.Db(kMain).Execute("UPDATE Firma SET NAZWA_PELNA = 'Pełna nazwa'");
            f.AddRow(kFirm, "Invoice", {{"Name", dao::Variant::Text("Nabywca")}, {"Address", dao::Variant::Text("Adres")},
                                        {"NazwaOdb", dao::Variant::Text("Odbiorca")}, {"AdresOdb", dao::Variant::Text("")}});
          },
          [](Folder& f, const UpgradeRun&) {
            const std::string longName(255, 'x');
            for (const char* file : {kMain, kFirm}) {
              EXPECT_EQ(QueryTexts(f.Db(file), "SELECT * FROM Kontrahent", {"NAZWA", "Address", "EMail"}),
                        std::vector<std::string>{"Zakład „Ćma”;ul. Długa 1;a@b.pl;"})
                  << file;
              f.Db(file).Execute("UPDATE Kontrahent SET NAZWA = ?", 0, {dao::Variant::Text(longName)});
              EXPECT_EQ(f.Count(file, "SELECT * FROM Kontrahent WHERE NAZWA = ?", {dao::Variant::Text(longName)}), 1);
            }
            EXPECT_EQ(QueryTexts(f.Db(kMain), "SELECT * FROM Firma", {"NAZWA_PELNA"}),
                      (std::vector<std::string>(2, "Pełna nazwa;")));
            EXPECT_EQ(QueryTexts(f.Db(kFirm), "SELECT * FROM Invoice", {"Name", "Address", "NazwaOdb", "AdresOdb"}),
                      std::vector<std::string>{"Nabywca;Adres;Odbiorca;;"});
          }};
}

// Invoices numbered by series and period: per is the year * 13, the
// advance link of an invoice moves into flags; the print settings reset.
Case NumberingByPeriod() {
  return {"per and the print settings of 27", 27,
          [](Folder& f) {
            f.AddRow(kFirm, "Invoice", {{"Year", Short(2017)}, {"Type", Short(1)}, {"No", Long(5)}, {"ApplyToID", Long(55)}});
            f.AddRow(kFirm, "Invoice", {{"Year", Short(2017)}, {"Type", Short(3)}, {"No", Long(5)}, {"ApplyToID", Long(66)}});
          },
          [](Folder& f, const UpgradeRun&) {
            EXPECT_EQ(QueryTexts(f.Db(kFirm), "SELECT * FROM Invoice ORDER BY Type",
                                 {"series", "per", "Type", "No", "flags", "ApplyToID"}),
                      (std::vector<std::string>{";26221;1;5;55;;", ";26221;3;5;0;66;"}));
            EXPECT_EQ(QueryTexts(f.Db(kMain), "SELECT * FROM Firma",
                                 {"print_logo", "logo_x", "logo_y", "logo_cx", "logo_cy", "text_ofs",
                                  "print_seller"}),
                      (std::vector<std::string>(2, "False;8;6;198;40;0;True;")));
          }};
}

// The bad-debt months of 30 for the documents from 2018 on: the seller's
// from the deadline (90 days from 2019, else 150), the buyer's while unpaid
// by the end of the deadline's month; none in a cash-method month.
Case BadDebtMonths() {
  return {"VATZD and IVA of 30", 30,
          [](Folder& f) {
            // Cash method from March 2019.
            std::filesystem::create_directories(f.path() + "/BUSINESS/1");
            const char periods[] = {static_cast<char>(24228 & 0xFF), static_cast<char>(24228 >> 8), 1, 1,
                                    static_cast<char>(24230 & 0xFF), static_cast<char>(24230 >> 8), 3, 1};
            std::ofstream(f.path() + "/BUSINESS/1/Prds_VAT", std::ios::binary).write(periods, sizeof periods);
            const auto add = [&](std::int32_t ord, bool seller, dao::Variant docDate, dao::Variant dueDate,
                                 dao::Variant vatzd, dao::Variant iva,
                                 dao::Variant payments = dao::Variant::Null(), dao::Variant bin1 = {}) {
              const DocRecord r = Followed(seller);
              f.AddRow(kFirm, "Ledger",
                       {{"ord", Long(ord)}, {"DocDate", docDate}, {"AgeDate", dueDate},
                        {"VATZD", vatzd}, {"IVA", iva}, {"Payments", payments},
                        {"bin1", bin1.IsEmpty() ? Bin1(r) : bin1}, {"bin2", Bin2(r)}});
            };
            const dao::Variant none = dao::Variant::Null();
            const auto paidOn = [](int year, int month, int day) {
              return PaymentList({{MakePackedDate(year, month, day), CAmount::FromParts(5000, 0)}}, 13);
            };
            add(1, true, Packed(2019, 1, 5), Packed(2019, 1, 10), none, none);
            add(2, true, Packed(2018, 5, 1), Packed(2018, 6, 1), Short(24220), none);
            add(3, true, Packed(2019, 1, 5), Packed(2019, 1, 10), Short(24231), none, paidOn(2019, 4, 10));
            add(4, false, Packed(2019, 1, 5), Packed(2019, 1, 10), none, Short(24231), paidOn(2019, 4, 30));
            add(5, false, Packed(2019, 1, 5), Packed(2019, 1, 10), none, none, paidOn(2019, 5, 1));
            add(6, true, Packed(2017, 12, 31), Packed(2019, 1, 10), Short(7), none);
            add(7, true, Packed(2019, 3, 5), Packed(2019, 1, 10), Short(24231), Short(24231));
            add(8, true, Packed(2019, 1, 5), Packed(2019, 1, 10), none, none, none, LowerBin1());
            add(9, false, Packed(2018, 3, 1), Packed(2018, 3, 1), none, Short(24220));
            add(10, true, Packed(2018, 12, 5), Packed(2018, 12, 15), none, none);
          },
          [](Folder& f, const UpgradeRun&) {
            const struct {
              std::int32_t ord;
              dao::Variant seller, buyer;
            } rows[] = {
                {1, Short(24231), dao::Variant::Null()},        // unpaid: April 2019
                {2, Short(24220), dao::Variant::Null()},        // deadline in 2018: kept
                {3, dao::Variant::Null(), dao::Variant::Null()},  // paid by the deadline
                {4, dao::Variant::Null(), dao::Variant::Null()},  // paid on the month's last day
                {5, dao::Variant::Null(), Short(24231)},        // paid a day later
                {6, Short(7), dao::Variant::Null()},            // before 2018: not examined
                {7, dao::Variant::Null(), dao::Variant::Null()},  // a cash-method month
                {8, dao::Variant::Null(), dao::Variant::Null()},  // figures 29 bytes lower
                {9, dao::Variant::Null(), Short(24220)},        // deadline in 2018: kept
                {10, Short(24230), dao::Variant::Null()},       // 150 days from 2018, 90 reach 2019
            };
            for (const auto& r : rows) {
              EXPECT_EQ(f.Value(kFirm, "SELECT VATZD FROM Ledger WHERE ord = ?", {Long(r.ord)}), r.seller)
                  << r.ord;
              EXPECT_EQ(f.Value(kFirm, "SELECT IVA FROM Ledger WHERE ord = ?", {Long(r.ord)}), r.buyer)
                  << r.ord;
            }
          }};
}

// auth's incomes by identifier (digits only, the first row of an
// identifier and year kept), 2010's monthly figures, and ecb.tsu's złoty
// rates through ecbx.tsu into ECB, the euro before the first code after it;
// the sources gone.
Case IncomesAndEuroRates() {
  return {"auth and ecb.tsu of 32", 32,
          [](Folder& f) {
            const auto income = [](std::int64_t zloty) { return CAmount::FromParts(zloty, 0).GetRaw(); };
            LegacyRecord first(120), second(120);
            first.Text(0, "12-345").At(24, income(100));
            for (int j = 1; j < 12; ++j) first.At(24 + 8 * j, income(-1));
            for (int j = 2; j < 12; ++j) second.At(24 + 8 * j, income(-1));
            second.Text(0, "12345").Text(12, "678").At(24, income(200)).At(32, income(300));
            // A short record: the incomes it lacks count as none.
            const std::string third = LegacyRecord(32).Text(12, "9").At(24, income(50)).bytes;
            WriteLegacyFile(f.path() + "/auth", 12, {first.bytes, second.bytes, third});
            LegacyRecord day(609), empty(609);
            day.At(0, MakePackedDate(2019, 3, 1)).At<std::int32_t>(4, 423454).At<std::uint8_t>(8, 2);
            day.At(9, PackCurrencyCode("USD")).At<std::int32_t>(11, 110004);
            day.At(15, PackCurrencyCode("CHF")).At<std::int32_t>(17, 95004);
            empty.At(0, MakePackedDate(2019, 3, 2)).At<std::uint8_t>(8, 1);
            WriteLegacyFile(f.path() + "/ecb.tsu", 4, {day.bytes, empty.bytes}, KeyType::Signed);
            f.AddRow(kMain, "ZrdStat", {{"year", Short(2010)}, {"Zrd_ID", Long(1)}, {"Przych_1", Money(5)}, {"Przych_12", Money(7)}});
          },
          [](Folder& f, const UpgradeRun&) {
            dao::CdbDatabase& main = f.Db(kMain);
            EXPECT_EQ(QueryTexts(main, "SELECT * FROM auth ORDER BY id, yr", {"id", "yr", "income"}),
                      (std::vector<std::string>{"12345;2010;100;", "12345;2011;300;",
                                                "678;2010;200;", "678;2011;300;", "9;2010;50;"}));
            EXPECT_EQ(QueryTexts(main, "SELECT * FROM ZrdStat", {"Income10_1", "Income10_2", "Income10_12"}),
                      std::vector<std::string>{"5;;7;"});
            EXPECT_EQ(QueryTexts(main, "SELECT * FROM ECB ORDER BY dt, symbol", {"dt", "symbol", "rate"}),
                      (std::vector<std::string>{"2019-03-01;CHF;44573686;", "2019-03-01;EUR;423454;",
                                                "2019-03-01;USD;38495456;"}));
            for (const char* name : {"auth", "ecb.tsu", "ecbx.tsu"})
              EXPECT_FALSE(std::filesystem::exists(f.path() + "/" + name)) << name;
          }};
}

// PrRef's months into payref; the employees' parameters of August 2019 on
// marked in eeparms.tsu (as the restructuring then carries them into
// eeparms): L = 2 without a file gives a marked record from August and an
// unmarked one from October; L = 7 over a record of 2018 with prog 2 gives a
// marked copy from August with prog 0 and nothing in 2020.
Case PaymentReferencesAndMarkedParameters() {
  return {"PrRef and eeparms.tsu of 34", 34,
          [](Folder& f) {
            const std::string firm = f.path() + "/BUSINESS/1";
            std::filesystem::create_directories(firm + "/EMPLOYEE/E1");
            std::filesystem::create_directories(firm + "/EMPLOYEE/E2");
            std::string prRef(1024, '\0');
            prRef[0] = '\x83';
            prRef[1] = '\x80';
            ASSERT_TRUE(kalder::testing::WriteFile(firm + "/PrRef", prRef));
            for (const auto& [name, length] : {std::pair{"E1", 2}, {"E2", 7}}) {
              std::string data(1024, '\0');
              data[731] = static_cast<char>(length);
              ASSERT_TRUE(kalder::testing::WriteFile(firm + "/EMPLOYEE/" + name + "/eedata", data));
            }
            WriteLegacyFile(firm + "/EMPLOYEE/E2/eeparms.tsu", 4,
                            {LegacyRecord(512)
                                 .At(0, MakePackedDate(2018, 1, 1))
                                 .At<std::uint16_t>(11, 0x0020)
                                 .bytes},
                            KeyType::Signed);
          },
          [](Folder& f, const UpgradeRun&) {
            EXPECT_FALSE(std::filesystem::exists(f.path() + "/BUSINESS/1/PrRef"));
            dao::CdbDatabase& firm = f.Db(kFirm);
            EXPECT_EQ(QueryTexts(firm, "SELECT * FROM payref ORDER BY mr", {"mr", "dw", "mzp"}),
                      (std::vector<std::string>{"24096;2008-04-10;True;",
                                                "24097;2008-02-29;True;"}));
            EXPECT_EQ(QueryTexts(firm, "SELECT * FROM eeparms ORDER BY ee_id, from_date",
                                 {"ee_id", "from_date", "n0pit", "prog"}),
                      (std::vector<std::string>{"1;2019-08-01;True;0;", "1;2019-10-01;False;0;",
                                                "2;2018-01-01;False;2;", "2;2019-08-01;True;0;"}));
          }};
}

// Invoices of 35 get the split mark, which the restructuring then moves into
// proc.
Case SplitMark() {
  return {"split of 35", 35,
          [](Folder& f) { f.AddRow(kFirm, "Invoice", {{"spare2", Short(5)}}); },
          [](Folder& f, const UpgradeRun&) {
            EXPECT_EQ(f.Count(kFirm, "SELECT * FROM Invoice WHERE proc IS NULL"), 1);
          }};
}

// A main database that has the periods' table and relation already ends with
// one of each, made anew.
Case SuspensionPeriodsMadeAnew() {
  return {"suspensi made anew", 37,
          [](Folder& f) {
            dao::CdbDatabase& main = f.Db(kMain);
            schema::CreateTable(main, schema::TableDecl("suspensi")
                                          .Long("zrd_id")
                                          .Date("from_date")
                                          .Text("note", 20));
            const auto& relations = schema::SchemaOf(schema::DbKind::Main).relations;
            schema::CreateRelation(
                main, *std::find_if(relations.begin(), relations.end(),
                                    [](const schema::RelationDecl& r) { return r.name == "suspensi"; }));
            const std::int32_t source = f.AddRow(kMain, "Zrd", {});
            f.AddRow(kMain, "suspensi", {{"zrd_id", Long(source)}, {"from_date", DateValue(2003, 1, 1)}});
          },
          [](Folder& f, const UpgradeRun&) {
            EXPECT_EQ(f.Count(kMain, "SELECT * FROM suspensi"), 0);
          }};
}

}  // namespace

std::vector<Case> CasesTo38() {
  return {NumberAnswersMadeAnew(), WidenedNames(), NumberingByPeriod(), BadDebtMonths(), IncomesAndEuroRates(), PaymentReferencesAndMarkedParameters(), SplitMark(), BadDebtDates(), SuspensionPeriodsMadeAnew()};
}

}  // namespace upgradetest
