/*
 * Calls the writers of single tables directly, without an archive, and checks their output files
 * against expected texts. The tests put rows into the firm's database db_ or the main one, run a
 * writer that writes into out_, and read the result back through Out. The expected texts fix the
 * format: tab-separated columns, lines ended by CR LF, empty columns at a line's end dropped, and
 * line breaks inside a text turned into the byte FF.
 */
#include <gtest/gtest.h>

#include <string>

#include "exchange/export/assetfiles.h"
#include "exchange/export/firmfiles.h"
#include "exchange/kdx/secrets.h"
#include "fixedassets/equipment/equipment.h"
#include "exchange/tests/transferfixture.h"

namespace kdx {
namespace {

namespace dao = platform::dao;

class FirmFiles : public FirmTables {};

TEST_F(FirmFiles, GoodsAccountsAndSessions) {
  // Money holds ten-thousandths, so Price0 123400 is 12.34 and comes out as 1234 hundredths, while
  // the quantity 2.5 comes out as 25000 ten-thousandths. spare3 0b1010 has bits 1 and 3 set and
  // gives two columns of 1 with an empty one between.
  AddRow(db_, "Item", {{"Code", "M1"}, {"Descr", "Młotek "}, {"Descr2", "duży"}, {"Goods", true},
                       {"Unit", "szt"}, {"Price0", Money(123400)}, {"Qty", 2.5},
                       {"spare3", std::int16_t{0b1010}}, {"TaxID", std::int16_t{23}},
                       {"GTU", std::uint8_t{6}}, {"cy_code", "EUR"}});
  // The currency PLN is left out of the output, while EUR above is written.
  AddRow(db_, "Item", {{"Code", "U2"}, {"Descr", "Usługa"}, {"cy_code", "PLN"},
                       {"appx15", true}});
  AddRow(db_, "BankAcct", {{"cy", "PLN"}, {"account", "PL 61 1090"}, {"descr", "główny"},
                           {"default", true}});
  AddRow(db_, "sesh", {{"sesh_no", "20240101-SE-1"}, {"batch", true},
                       {"failure", "Błąd\nsesji"}, {"dt", DateValue(2024, 1, 2)}});
  ExportGoods(db_, out_);
  ExportBankAccounts(db_, out_);
  ExportKsefSessions(db_, out_);
  EXPECT_EQ(Out("item.tsv"),
            "M1\tM\xB3otek du\xBFy\t1\tszt\t1234\t\t\t\t25000\t\t\t\t\t1\t\t1\t23\t\t\t6\tEUR\r\n"
            "U2\tUs\xB3uga\t\t\t\t\t\t\t\t\t\t\t\t\t\t\t\t\t\t\t\t\t\t\t1\r\n");
  EXPECT_EQ(Out("BankAcct.tsv"), "PLN\tPL 61 1090\tg\xB3\xF3wny\t1\r\n");
  // This file is UTF-8, the two above are Windows-1250: ł is C5 82 here and B3 there. The literal
  // is broken before the d, which would otherwise be read as a further digit of the hex escape.
  EXPECT_EQ(Out("sesh.tsv"), "20240101-SE-1\t1\t\tB\xC5\x82\xC4\x85""d\xFFsesji\t2024-01-02\r\n");
}

// Tokens of the firm's NIP only, as stored (sealed), a test one marked.
TEST_F(FirmFiles, TokensOfTheFirmsNip) {
  const std::string sealed1 = SealForArchive("token-produkcyjny").value();
  const std::string sealed2 = SealForArchive("token-testowy").value();
  AddRow(Main(), "tokens", {{"NIP", "1112223344"}, {"prod", true}, {"token", sealed1},
                            {"token_no", "n1"}, {"roles", std::uint8_t{0x1F}}});
  AddRow(Main(), "tokens", {{"NIP", "1112223344"}, {"prod", false}, {"token", sealed2},
                            {"token_no", "n2"}});
  AddRow(Main(), "tokens", {{"NIP", "1112223345"}, {"prod", true}, {"token", sealed1}});
  struct Case {
    std::string nip;
    bool file;
  } cases[] = {{"1112223344", true}, {"", false}, {"9999999999", false}};
  for (const Case& c : cases) {
    // A file left from the case before would make HasOut true, so the folder is emptied first.
    std::filesystem::remove_all(out_);
    std::filesystem::create_directories(out_);
    ExportFirmTokens(Main(), c.nip, out_);
    EXPECT_EQ(HasOut("tokens.tsv"), c.file) << c.nip;
  }
  ExportFirmTokens(Main(), "1112223344", out_);
  const std::string file = Out("tokens.tsv");
  // roles 0x1F is written in hexadecimal as 1f; the 1 in the last column marks the test token, and
  // the production one has no mark.
  EXPECT_EQ(file, "1112223344\t" + sealed1 + "\tn1\t1f\r\n1112223344\t" + sealed2 + "\tn2\t\t1\r\n");
  EXPECT_EQ(file.find("token-"), std::string::npos);
}

TEST_F(FirmFiles, TripsTemplatesAndSettlements) {
  // The rate keeps its four decimals, 8358 for 0.8358, while the value is brought to hundredths,
  // 123400 to 1234.
  AddRow(db_, "F1", {{"DATA", DateValue(2024, 4, 2)}, {"PZD_NR", "KR1"}, {"TRASA", "Kraków"},
                     {"DYSTANS", 0}, {"STAWKA", Money(8358)}, {"WARTOSC", Money(123400)}});
  AddRow(db_, "F1", {{"DATA", DateValue(2024, 4, 3)}, {"PZD_NR", "KR1"},
                     {"PZD_RODZAJ", std::int16_t{2}}, {"DYSTANS", 12}, {"STAWKA", Money(12345)}});
  AddRow(db_, "F1_wzor", {{"NAZWA", "Biuro"}, {"TRASA", "dom-biuro"}, {"DYSTANS", 0}});
  FieldValues december{{"rok", std::int16_t{2024}}, {"pzd_nr", "KR1"}, {"wsl_id", 3},
                       {"koszty_12", Money(50000)}};
  AddRow(db_, "Pzd_rozlicz", december);
  AddRow(db_, "Pzd_rozlicz", {{"rok", std::int16_t{2025}}, {"pzd_nr", "KR1"}, {"wsl_id", 3}});
  ExportMileage(db_, out_);
  // A 0 km trip keeps its 0 (plain numbers); a 0 km template does not.
  EXPECT_EQ(Out("f1.tsv"),
            "2024-04-02\tKR1\t0\tKrak\xF3w\t\t0\t8358\t1234\r\n"
            "2024-04-03\tKR1\t2\t\t\t12\t12345\r\n");
  EXPECT_EQ(Out("f1_wzor.tsv"), "Biuro\tdom-biuro\r\n");
  // 47 empty columns lie between wsl_id and koszty_12; the 2025 row has no amounts and ends after
  // its third column.
  EXPECT_EQ(Out("pzd_rozl.tsv"), "2024\tKR1\t3" + std::string(47, '\t') + "\t500\r\n2025\tKR1\t3\r\n");
}

TEST_F(FirmFiles, AssetsImprovementsAndConditions) {
  AddRow(db_, "Srodek", {{"Lp", 1}, {"okreslenie", "Komputer"}, {"KRST", "491"},
                         {"data_przyj", DateValue(2020, 1, 10)}, {"wart_pocz", Money(50000000)},
                         {"likwid", std::int16_t{1}}, {"data_likwid", DateValue(2023, 5, 1)},
                         {"adnotacje", "linia 1\nlinia 2"}});
  AddRow(db_, "Srodek", {{"Lp", 2}, {"okreslenie", "Grunt"}, {"spare8", true},
                         {"likwid", std::int16_t{0}}, {"data_likwid", DateValue(2022, 1, 1)}});
  AddRow(db_, "WarunkiAmort", {{"STID", 1}, {"rok", std::int16_t{2021}}, {"stawka", 0.2},
                               {"wsp", 1.0}, {"odpis_wylicz", true}, {"sezon", std::int16_t{4095}}});
  AddRow(db_, "WarunkiAmort", {{"STID", 1}, {"rok", std::int16_t{2022}}, {"stawka", 0.2},
                               {"wsp", 2.0}, {"odpis", Money(1000000)}});
  ExportFixedAssets(db_, out_);
  const std::string assets = Out("srodek.tsv");
  const std::string first = assets.substr(0, assets.find("\r\n"));
  const std::string second = assets.substr(first.size() + 2);
  // The second line still has its CR LF, so two characters are taken off before it is split.
  const TsvFields a(first, 22), b(second.substr(0, second.size() - 2), 22);
  EXPECT_EQ(a.Raw(14), "2023-05-01");
  EXPECT_EQ(a.Raw(7), "500000");
  EXPECT_EQ(a.Raw(20), "linia 1\xFFlinia 2");
  EXPECT_EQ(b.Raw(14), "");  // not liquidated: the stale date stays home
  EXPECT_EQ(b.Raw(8), "1");
  EXPECT_EQ(b.Raw(9), "");
  // The rate 0.2 becomes 2000 and the factor 2.0 becomes 200: the first is scaled by 10000, the
  // second by 100.
  EXPECT_EQ(Out("WarAmort.tsv"), "1\t2021\t2000\t100\t\t1\t4095\r\n1\t2022\t2000\t200\t10000\r\n");
  EXPECT_FALSE(HasOut("ulepsz.tsv"));
}

// A linked item carries its document, an unlinked one its book position; no
// table, no file.
TEST_F(FirmFiles, Equipment) {
  // This has to run before OpenEquipmentTable is called below, while the database has no such
  // table yet.
  ExportEquipment(db_, out_);
  EXPECT_FALSE(HasOut("equipmnt.tsv"));
  EquipmentRecord linked;
  linked.ord = 1;
  linked.SetName("Wiertarka");
  linked.SetPurchaseDate(MakePackedDate(2023, 4, 5));
  // 499 whole units and 9900 ten-thousandths are 499.99, written as 49999.
  linked.SetPrice(CAmount::FromParts(499, 9900));
  linked.SetInvoice("FV 12/2023");
  linked.SetLink(77, "");
  EquipmentRecord unlinked;
  unlinked.ord = 2;
  unlinked.SetName("Biurko");
  unlinked.SetLiquidationDate(MakePackedDate(2024, 1, 2));
  unlinked.SetReason("zużycie");
  unlinked.SetLink(0, "12/01/2023");
  dao::CdbRecordset rs = OpenEquipmentTable(db_);
  // The rows go in against the order of ord, so the expected text shows that the export sorts by
  // it.
  for (const EquipmentRecord* r : {&unlinked, &linked}) {
    rs.AddNew();
    r->Write(rs);
    if (r == &unlinked) rs.SetField("notes", "stoi w\nbiurze");
    rs.Update();
  }
  rs.Close();
  ExportEquipment(db_, out_);
  EXPECT_EQ(Out("equipmnt.tsv"), "1\tWiertarka\t2023-04-05\t49999\tFV 12/2023\t\t\t77\r\n"
                                 "2\tBiurko\t\t\t\t2024-01-02\tzu\xBFycie\t\t12/01/2023\tstoi w\xFF" "biurze\r\n");
}

}  // namespace
}  // namespace kdx
