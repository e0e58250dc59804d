/*
 * Checks the import by its results: a test fills source databases and exports them, or writes
 * archive table files by hand, runs the import, and compares the rows, files and log lines that
 * come back. Round trips go through ExportDatabases and the wizard's import into a new folder,
 * while rule tests feed small files to one firm, one owner or a single restore step. Expected
 * values are mostly short texts built by SQL, so a case table can hold input and result side by
 * side. The count of logged problems runs on through a test, so a second import in the same test
 * adds to it. Databases opened by hand are closed before the next export, import or path-based
 * query.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "database/folder/archiveservice.h"
#include "database/folder/dbsetupstate.h"
#include "database/setup/dbsetup.h"
#include "exchange/export/tablewriter.h"
#include "exchange/kdx/container.h"
#include "exchange/kdx/label.h"
#include "exchange/kdx/secrets.h"
#include "exchange/restore/folderfiles.h"
#include "exchange/restore/ownerimport.h"
#include "exchange/restore/restoreinstall.h"
#include "exchange/restore/usertables.h"
#include "exchange/tests/restorefixture.h"
#include "bank/banks/bankrecord.h"
#include "base/text/utf8.h"
#include "documents/record/docpayment.h"
#include "documents/record/docrecord.h"
#include "documents/sums/monthsums.h"
#include "documents/vouchers/vouchers.h"
#include "fixedassets/equipment/equipment.h"
#include "ledger/stock/stocktake.h"
#include "vatdeclarations/proportion/proportion.h"
#include "database/fields/fieldhelpers.h"
#include "database/pool/dbhelpers.h"
#include "payroll/records/parms.h"
#include "platform/win/profile.h"

namespace kdx {
namespace {

namespace dao = platform::dao;
namespace fs = std::filesystem;
using kalder::testing::ReadFile;
using kalder::testing::WriteFile;

// A firm and the general data exported and imported into a new folder come
// back table by table, rows by key. Not carried, so left out of the
// comparison: the improvements' percent and rate, the time of a session's
// date.
TEST_F(RestoreTables, AWholeArchiveComesBackTableByTable) {
  // Stored amounts are in ten-thousandths of a złoty and archive amounts in grosze. Apart from
  // rates and the flagged stocktaking value, the sums below are therefore multiples of 100:
  // Money(123400) is 12,34 and travels as 1234. A finer sum would come back rounded and fail the
  // comparison.
  const std::int32_t alfa = AddFirm("Alfa", "111-222-33-44");
  const std::string name300(300, 'n');
  AddFirmRow(alfa, "Kontrahent",
             {{"NAZWA", "Dostawca Łódź"}, {"NIP", "5260000000"}, {"REGON", "12345678901234"},
              {"InvPriceLevel", std::int16_t{2}}, {"InvDiscount", 0.125}, {"proc", std::int32_t{31}},
              {"country", "DE"}});
  AddFirmRow(alfa, "BankAcct",
             {{"cy", "PLN"}, {"account", "11 2222 3333"}, {"descr", "Główny"}, {"default", true}});
  // The name fills Descr with 255 characters and goes on for 45 in Descr2, so the export has to
  // join the fields and the import has to cut at the same place. A cut one character off changes
  // both columns.
  AddFirmRow(alfa, "Item",
             {{"Code", "T1"}, {"Descr", std::string(255, 'n')}, {"Descr2", std::string(45, 'n')},
              {"Goods", true}, {"Unit", "m³"}, {"Price0", Money(123400)}, {"Price1", Money(0)},
              {"Price2", Money(0)}, {"BasePrice", Money(100)}, {"TaxID", std::int16_t{3}},
              {"Qty", 1.5}, {"spare2", 0.0}, {"MinQty", 0.0}, {"MaxQty", 2.0}, {"Account", "301"},
              {"spare3", std::int16_t{5}}, {"GTU", std::uint8_t{2}}, {"cy_code", "EUR"},
              {"zw_typ", std::uint8_t{1}}, {"zw_basis", "art. 43"}, {"appx15", false}});
  // The tab in the failure text and the line break in the UPO are the two characters that delimit
  // a table file. They come back only if they are escaped on the way out and restored on the way
  // in.
  AddFirmRow(alfa, "sesh",
             {{"sesh_no", "20240101-SE-ŻÓŁW"}, {"batch", true}, {"dt", DateValue(2024, 1, 2)},
              {"failure", "Błąd\tsesji"}, {"UPO", "<upo>\n</upo>"}});
  // WARTOSC is the distance times the rate rounded to a grosz: 210 × 0,8358 = 175,518, stored as
  // 1755200. The rate itself needs its four decimals, so it cannot travel in grosze as the value
  // does.
  AddFirmRow(alfa, "F1",
             {{"DATA", DateValue(2024, 5, 6)}, {"PZD_NR", "WA12345"},
              {"PZD_RODZAJ", std::int16_t{1}}, {"TRASA", "Warszawa–Radom"}, {"CEL", "Klient"},
              {"DYSTANS", std::int32_t{210}}, {"STAWKA", Money(8358)}, {"WARTOSC", Money(1755200)}});
  AddFirmRow(alfa, "F1_wzor",
             {{"NAZWA", "Radom"}, {"TRASA", "Warszawa–Radom"}, {"CEL", "Klient"},
              {"DYSTANS", std::int32_t{105}}});
  // The loop below appends the 48 monthly columns (12 months by 4 kinds) to these three. Month m
  // gets m złoty, so March holds 3,00 and a column restored one month off shows as a different
  // sum.
  FieldValues settlement{{"rok", std::int16_t{2024}}, {"pzd_nr", "WA12345"}, {"wsl_id", std::int32_t{7}}};
  for (int m = 1; m <= 12; ++m)
    for (const char* p : {"wartosc_przebiegu_", "wsl_wydatki_", "wydatki_", "koszty_"})
      settlement.push_back({p + std::to_string(m), Money(m * 10000)});
  AddFirmRow(alfa, "Pzd_rozlicz", settlement);
  // The liquidation mark and its date are set together because the import derives the mark from
  // the date. A mark of 1 without a date would come back as 0. The ID 17 is given explicitly,
  // since the improvements and depreciation terms below refer to it by STID.
  AddFirmRow(alfa, "Srodek",
             {{"ID", std::int32_t{17}}, {"Lp", std::int32_t{3}}, {"okreslenie", "Koparka"},
              {"KRST", "592"}, {"data_nabycia", DateValue(2020, 2, 3)},
              {"data_przyj", DateValue(2020, 2, 4)}, {"dok_nabycia", "FV 1/2020"},
              {"wart_pocz", Money(100000000)}, {"grant", Money(0)}, {"grant_rel", false},
              {"grant_descr", "Dotacja"}, {"prev_odpis", Money(50000)}, {"spare8", false},
              {"jednoraz", false}, {"degres", true}, {"data_konc", DateValue(2030, 1, 31)},
              {"wart_zakt_0", Money(0)}, {"odpisy_zakt_0", Money(0)}, {"likwid", std::int16_t{1}},
              {"data_likwid", DateValue(2023, 6, 30)}, {"opis_likwid", "Złom"},
              {"zbycie", true}, {"adnotacje", "Wiersz 1\nWiersz 2"}});
  AddFirmRow(alfa, "Ulepsz",
             {{"STID", std::int32_t{17}}, {"data_przyj", DateValue(2021, 3, 1)},
              {"wartosc", Money(2500000)}, {"opis", "Łyżka"}, {"dok_nabycia", "FV 9"},
              {"data_nabycia", DateValue(2021, 2, 20)}});
  AddFirmRow(alfa, "WarunkiAmort",
             {{"STID", std::int32_t{17}}, {"rok", std::int16_t{2024}}, {"stawka", 10.0},
              {"wsp", 1.5}, {"odpis", Money(1230000)}, {"odpis_wylicz", true},
              {"sezon", std::int16_t{0}}});
  // Declaration n gets n attachments, so one has a single file and the other two. The
  // declarations' own IDs are not set here: edek_id relies on the rows being numbered 1 and 2 in
  // the order they are added.
  for (int n = 1; n <= 2; ++n) {
    AddFirmRow(alfa, "edeklar",
               {{"sub", "ff"}, {"time_chgd", DateValue(2024, 2, n)}, {"korekta", std::uint8_t{0}},
                {"status", std::int16_t{200}}, {"time_sent", DateValue(2024, 2, 10)},
                {"ref", "REF" + std::to_string(n)}, {"auth", std::uint8_t{1}}, {"complete", true},
                {"date_filled", std::int32_t{0}}, {"first_name", "Żaneta"}, {"last_name", "Nowak"},
                {"doc", "<Deklaracja>\n</Deklaracja>"}, {"info", "Zażółć"}, {"UPO", "<UPO/>"},
                {"note", "uwaga"}, {"chgd_by", std::int32_t{5}},
                {"thru_date", std::int32_t{MakePackedDate(2024, 1, 31)}},
                {"from_date", std::int32_t{MakePackedDate(2024, 1, 1)}}, {"type", std::uint8_t{1}},
                {"symbol", "VAT-7"}, {"name", "VAT-7(23)"}});
    // The attachment's content starts with a zero byte, so its length of 5 is passed explicitly.
    // Treated as a C string it would be empty.
    for (int a = 0; a < n; ++a)
      AddFirmRow(alfa, "appx1",
                 {{"edek_id", std::int32_t{n}}, {"name", "zał" + std::to_string(a) + ".xml"},
                  {"blob", dao::Variant::Binary("\x00\x01xml", 5)}});
  }
  AddFirmRow(alfa, "edeklari",
             {{"user_id", std::int32_t{5}}, {"sub", "1a"}, {"last_seen", DateValue(2024, 3, 1)}});
  {
    // Two records cover both forms of SetLink: a document ID of 77 with no position, and no
    // document with a typed position. They are not mixed in one record, since the import drops the
    // position of a linked one.
    EquipmentRecord linked;
    linked.ord = 1;
    linked.SetName("Wiertarka");
    linked.SetPurchaseDate(MakePackedDate(2023, 4, 5));
    linked.SetPrice(CAmount::FromParts(499, 9900));
    linked.SetInvoice("FV 12/2023");
    linked.SetLink(77, "");
    EquipmentRecord unlinked;
    unlinked.ord = 2;
    unlinked.SetName("Biurko dębowe");
    unlinked.SetLiquidationDate(MakePackedDate(2024, 1, 2));
    unlinked.SetReason("zużycie");
    unlinked.SetLink(0, "12/01/2023");
    dao::CdbDatabase db = GetDbEngine().OpenDatabase(GetFirmDatabasePath(alfa));
    dao::CdbRecordset rs = OpenEquipmentTable(db);
    for (const EquipmentRecord* r : {&linked, &unlinked}) {
      rs.AddNew();
      r->Write(rs);
      // The note is put into the row directly, between Write and Update. It has both a line break
      // and a tab, so it checks the escaping in this table too.
      if (r == &unlinked) rs.SetField("notes", "stoi w\nbiurze\tpod oknem");
      rs.Update();
    }
    rs.Close();
    db.Close();
  }
  // A month is stored as year × 12 plus the month counted from zero, so 2024 × 12 + 2 = 24290
  // stands for March 2024.
  AddFirmRow(alfa, "pms",
             {{"mth", std::int16_t{2024 * 12 + 2}}, {"closed_hr", true}, {"closed_doc", false},
              {"not_pv0a", true}, {"pv0b", false}, {"pv2", std::uint8_t{3}}, {"pv1ed", Money(1250000)}});
  // An exchange rate is packed with its number of decimals as the last digit: 43212 is 4321 with 2
  // decimals, that is 43,21. The złoty rows use 10, which is 1 with no decimals.
  AddFirmRow(alfa, "payonact",
             {{"way", std::uint8_t{1}}, {"VATN", "5260000000"}, {"pay_date", DateValue(2024, 3, 4)},
              {"pay_amt", Money(10000)}, {"cy_code", "EUR"}, {"xrate2", std::int32_t{43212}},
              {"method", std::uint8_t{2}}});
  AddFirmRow(alfa, "payonact",
             {{"way", std::uint8_t{2}}, {"VATN", "5260000000"}, {"pay_date", DateValue(2024, 3, 5)},
              {"pay_amt", Money(-500)}, {"cy_code", "PLN"}, {"xrate2", std::int32_t{10}},
              {"method", std::uint8_t{0}}});
  // The first two description fields are filled to exactly 255 characters: 254 + 1 and 252 + 3.
  // Each ends in a letter of two UTF-8 bytes, so a split that counted bytes instead of characters
  // would cut inside a letter or shift the rest of the text.
  AddFirmRow(alfa, "oss",
             {{"dt", DateValue(2024, 7, 1)}, {"trg", "DE"}, {"vat", Money(1900)}, {"net", Money(10000)},
              {"rate", std::int16_t{1900}}, {"reduced", false}, {"goods", true},
              {"korekta", std::int16_t{-1}}, {"descr1", std::string(254, 'a') + "ą"},
              {"descr2", std::string(252, 'b') + "\n\tż"}, {"descr3", "koniec"}, {"src", "PL"},
              {"nip", "DE123456789"}, {"nipf", true}});
  {
    // The document is built through DocRecord and not as a plain row, because much of it lives in
    // packed columns of Ledger. Comparing the raw columns afterwards shows whether the import
    // packs the same bytes as WriteLedgerRow did here.
    DocRecord d;
    d.ID = 1;
    d.DocDate = d.DataVAT = d.InvDate = MakePackedDate(2024, 3, 5);
    d.AgeDate = MakePackedDate(2024, 3, 19);
    d.RZ = -1;
    d.SetNumber("FV 1/03/2024/BARDZO/DŁUGI/NUMER/X");
    d.SetContractorNip("5260000000");
    d.SetContractorName(std::string(60, 'k'));
    d.SetContractorAddress("ul. Długa 1, Łódź");
    d.SetDescription("Zakup towarów");
    d.inBook = d.inVat = 1;
    d.group = 2;
    d.deductVat = d.netToBook = 1;
    d.netBasic = CAmount::FromParts(1000, 0);
    d.vatBasic = CAmount::FromParts(230, 0);
    d.zeroRateKind = 1;
    d.vatFlags = 0x02 | 0x10;
    d.docFlags = 0x01 | 0x20;
    d.proc = 0x10;
    d.GTU = 0x800;
    d.hasPayments = 1;
    d.cy_date = d.DocDate;
    d.cy_code = "EUR";
    d.xrate = 43212;
    d.ref = "5260000000-20240305-ABCDEF-12";
    d.kaso_pit = true;
    const std::vector<DocPayment> payments = {
        {MakePackedDate(2024, 3, 6), CAmount::FromParts(500, 0), "PLN", 10, 10, 1},
        {MakePackedDate(2024, 3, 7), CAmount::FromParts(100, 0), "EUR", 43212, 43300, 2}};
    dao::CdbDatabase db = GetDbEngine().OpenDatabase(GetFirmDatabasePath(alfa));
    dao::CdbRecordset ledger = db.OpenRecordset("Ledger", dao::dbOpenTable);
    ledger.AddNew();
    // The ID is written by hand so that it is surely 1, the number used below by the payments, the
    // register lines and the book row. Those rows are restored only with a document of that ID.
    SetFieldLong(ledger, "ID", d.ID);
    ASSERT_TRUE(d.WriteLedgerRow(ledger, payments, true));
    ledger.Update();
    ledger.Close();
    db.Close();
    // Braced lists are evaluated left to right, so the date uses ord before it is increased and
    // the order column uses it after. The first payment gets 6 March and ord 1, the second 7 March
    // and ord 2, matching the dates in the list above.
    int ord = 0;
    for (const DocPayment& p : payments)
      AddFirmRow(alfa, "doc_pay",
                 {{"doc_id", d.ID}, {"dt", DateValue(2024, 3, 6 + ord)}, {"ord", std::int16_t(++ord)},
                  {"amt", Money(p.amount.GetRaw())}, {"cy_code", p.currency}, {"xrate1", p.rate1},
                  {"xrate2", p.rate2}, {"method", p.method}});
  }
  {
    // The block is encoded once and the bytes are cut at kBin1 into the table's two binary
    // columns. The amounts sit at the first and the sixth place and two labels are left empty, so
    // values moved by a place would be noticed.
    DeductionRatioBlock block;
    block.labels = {"korekta A", "", "zwiększenie Ż", ""};
    block.note = "uwagi";
    block.amounts[0] = CAmount::FromParts(7000, 0);
    block.amounts[5] = CAmount::FromParts(93000, 0);
    block.purchaseFlag = true;
    const auto bytes = block.Encode();
    const std::string bin(bytes.begin(), bytes.end());
    AddFirmRow(alfa, "WspOdl",
               {{"year", std::int16_t{2023}}, {"ratio1", std::int16_t{700}}, {"ratio2", std::int16_t{800}},
                {"bin1", dao::Variant::Binary(bin.data(), DeductionRatioBlock::kBin1)},
                {"bin2", dao::Variant::Binary(bin.data() + DeductionRatioBlock::kBin1, DeductionRatioBlock::kBin2)},
                {"round_up", false}, {"round_down", true}});
  }
  // The stocktaking flag shares the number with the value, in its lowest bit. The sum itself is a
  // whole number of grosze, which leaves that bit free.
  AddFirmRow(alfa, "Spis",
             {{"rok", std::int16_t{2023}}, {"miesiac", std::int16_t{12}},
              {"wartosc", Money(EncodeStockFlag(CAmount::FromParts(-12, 3400)).GetRaw())}});
  // Column x holds texts that each end in a zero byte, here an empty one, one of four bytes and
  // another empty one: 1 + 5 + 1 = 7 bytes. The middle text is not valid UTF-8, so it has to
  // return byte for byte. The explicit length keeps the leading and closing zeros.
  AddFirmRow(alfa, "VAT7",
             {{"year", std::int16_t{2010}}, {"month", std::uint8_t{5}}, {"poz36", Money(1000000)},
              {"poz39", Money(0)}, {"poz40", Money(100)}, {"poz41", Money(0)}, {"poz42", Money(0)},
              {"poz43", Money(0)}, {"poz44", Money(0)}, {"poz61", Money(0)}, {"poz62", Money(0)},
              {"poz65", Money(0)}, {"poz67", Money(0)}, {"poz68", Money(-500)}, {"poz69", "ABC"},
              {"poz70", "Kowalski"}, {"poz71", DateValue(2010, 6, 25)}, {"spare1", "x"},
              {"spare2", std::int16_t{3}}, {"spare3", std::int16_t{0}}, {"spare6", Money(0)},
              {"spare7", Money(0)}, {"spare8", Money(0)}, {"spare9", true},
              {"x", dao::Variant::Binary("\0\xBF\xF3\xB3w\0\0", 7)}});
  {
    // Vouchers are kept in a table per two-digit year, which has to be created before it can be
    // opened. The dates below are of 2023, hence DW23.
    dao::CdbDatabase db = GetDbEngine().OpenDatabase(GetFirmDatabasePath(alfa));
    CreateInternalVoucherTable("DW23", db);
    dao::CdbRecordset rs = db.OpenRecordset("DW23", dao::dbOpenTable);
    for (int n = 1; n <= 2; ++n) {
      InternalVoucher v;
      v.date = MakePackedDate(2023, 5, n);
      v.number = static_cast<std::int16_t>(n);
      v.suffix = "/05/23";
      v.postingKind = 2;
      v.account = "402";
      v.comment1 = "Zużycie\nmateriałów";
      v.total = CAmount::FromParts(12, 5000);
      rs.AddNew();
      v.Write(rs);
      VoucherItem item;
      item.unit = "kg";
      item.price = CAmount::FromParts(2, 5000);
      item.quantity = 5.0;
      item.account = "402-1";
      item.lines = {"Klej", "", "biały"};
      // Only the first voucher gets items, so the second checks that an absent list stays absent.
      // The items are part of the voucher's own row and must be saved between AddNew and Update.
      if (n == 1) SaveVoucherItems(rs, {item, item});
      rs.Update();
    }
    rs.Close();
    db.Close();
  }
  AddFirmRow(alfa, "DWLkp",
             {{"Code", "KLEJ"}, {"Descr", "Klej\nbiały"}, {"Unit", "kg"}, {"Price", Money(25000)},
              {"Qty", 1.5}, {"Account", "402-1"}});
  AddFirmRow(alfa, "InputVAT",
             {{"RegDate", std::int32_t{MakePackedDate(2024, 3, 5)}}, {"DocID", std::int32_t{1}},
              {"PayAmt", Money(12300000)}, {"RZ", std::int32_t{1}}, {"RST", std::int32_t{0}},
              {"RZB", std::int32_t{0}}});
  // These two rows are the parts of one sales line, 30,00 under mask 2 and 70,00 under mask 1,
  // sharing the document, order and number. The archive holds a single line with a total of 100,00
  // and both parts, from which the import makes the two rows again.
  for (const auto& [mask, amount] : {std::pair{2, 300000}, std::pair{1, 700000}})
    AddFirmRow(alfa, "SR",
               {{"RegDate", std::int32_t{MakePackedDate(2024, 3, 5)}}, {"DocOrd", std::int32_t{4}},
                {"DocID", std::int32_t{1}}, {"RegNum", std::int32_t{9}}, {"RegAmt", Money(amount)},
                {"Mask", std::uint8_t(mask)}});
  AddFirmRow(alfa, "pkpir",
             {{"reg_date", DateValue(2024, 3, 5)}, {"doc_ord", std::int32_t{4}},
              {"doc_id", std::int32_t{1}}, {"reg_no", std::int32_t{12}}, {"reg_amt", Money(10000000)}});
  // The token column holds the sealed form, not the plain token, so the seal is made first and
  // checked. The comparison below covers that column too.
  const auto sealed = SealForArchive("token-alfa");
  ASSERT_TRUE(sealed);
  AddRow(Main(), "tokens",
         {{"NIP", "1112223344"}, {"prod", true}, {"token", *sealed}, {"token_no", "T-1"},
          {"roles", std::uint8_t{31}}});
  // The table is emptied first, so that the comparison rests on exactly these two currencies, one
  // active and one not.
  Main().Execute("DELETE FROM waluty", dao::dbFailOnError);
  AddRow(Main(), "waluty", {{"symbol", "EUR"}, {"name", "euro"}, {"active", true}});
  AddRow(Main(), "waluty", {{"symbol", "XYZ"}, {"name", "dawna"}, {"active", false}});
  // Here the number of decimals has a column of its own: 43480 with log10 of 4 is 4,3480. That
  // differs from the packed rates of payments, where it is the last digit.
  AddRow(Main(), "NBP",
         {{"dt", DateValue(2024, 1, 2)}, {"symbol", "EUR"}, {"rate", std::int32_t{43480}},
          {"log10", std::uint8_t{4}}});
  AddRow(Main(), "W3_opis", {{"opis", "Paliwo"}});
  AddRow(Main(), "Kontrahent",
         {{"NAZWA", "Wspólny"}, {"NIP", "9990001122"}, {"InvPriceLevel", std::int16_t{0}},
          {"InvDiscount", 0.0}, {"proc", std::int32_t{0}}});
  // The set has an explicit ID of 4 because its accounts refer to it. A whole import keeps such
  // numbers, while an import of one firm gives the set a new one.
  AddRow(Main(), "KontHdr", {{"ID", std::int32_t{4}}, {"nazwa", "Handel"}});
  AddRow(Main(), "KontLin",
         {{"hdr_ID", std::int32_t{4}}, {"numer", "401"}, {"rodzaj", std::int16_t{1}},
          {"nazwa", "Zużycie"}, {"komentarz", "koszt"}, {"TaxID", std::uint8_t{2}}});
  AddRow(Main(), "auth", {{"id", "1112223344"}, {"yr", std::int16_t{2023}}, {"income", Money(1234500)}});
  AddRow(Main(), "B2",
         {{"DATA", DateValue(2023, 1, 17)}, {"STAWKA_1", Money(8358)}, {"STAWKA_2", Money(11500)},
          {"STAWKA_3", Money(0)}, {"STAWKA_4", Money(2300)}});
  AddRow(Main(), "ECB",
         {{"dt", DateValue(2024, 3, 1)}, {"symbol", "USD"}, {"rate", std::int32_t{108124}}});
  AddRow(Main(), "ECB",
         {{"dt", DateValue(2024, 3, 1)}, {"symbol", "GBP"}, {"rate", std::int32_t{8512346}}});
  {
    BankRecord bank;
    bank.Set(BankRecord::kCode, "10100000");
    bank.Set(BankRecord::kName, "Bank Północny");
    bank.Set(BankRecord::kTown, "Gdańsk");
    bank.Set(BankRecord::kCountry, "PL");
    dao::CdbRecordset rs = Main().OpenRecordset("Banki", dao::dbOpenTable);
    rs.AddNew();
    WriteBankRecord(bank, rs);
    rs.Update();
    rs.Close();
  }
  AddRow(Main(), "Grp", {{"ID", std::int32_t{3}}, {"NAME", "Księgowe"}, {"DESCR", "Biuro"}});
  AddRow(Main(), "Usr",
         {{"ID", std::int32_t{5}}, {"NAME", "anna"}, {"DESCR", "Anna Nowak"},
          {"PASSWORD", "K1$c2FsdA$aGFzaA"}, {"SARNET", std::int32_t{0}}});
  AddRow(Main(), "UsrXGrp", {{"USR_ID", std::int32_t{5}}, {"GRP_ID", std::int32_t{3}}});
  AddRow(Main(), "UsrXRit",
         {{"RIT_CLASS", std::int16_t{1}}, {"RIT_OPTION", std::int16_t{7}},
          {"RIT_OBJECT", std::int32_t{0}}, {"USR_ID", std::int32_t{5}}});
  // The right names its object by the firm's ID, so it stays meaningful only because a whole
  // import brings the firm back under the same ID. The group's right below depends on this as
  // well.
  AddRow(Main(), "UsrXRit",
         {{"RIT_CLASS", std::int16_t{2}}, {"RIT_OPTION", std::int16_t{1}},
          {"RIT_OBJECT", alfa}, {"USR_ID", std::int32_t{5}}});
  AddRow(Main(), "GrpXRit",
         {{"RIT_CLASS", std::int16_t{2}}, {"RIT_OPTION", std::int16_t{2}},
          {"RIT_OBJECT", alfa}, {"GRP_ID", std::int32_t{3}}});
  // The folder has to exist before the profile can be written into it. User 5 is the one added to
  // Usr above, whose settings are expected under the same number in the new folder.
  fs::create_directories(folder_ + "/USER/5");
  platform::win::WritePrivateProfileString("Settings", "Kolor", "12", folder_ + "/USER/5/settings.ini");
  Main().Execute("DELETE FROM parms", dao::dbFailOnError);
  {
    ParmsRec p;
    p.from_date = MakePackedDate(2024, 1, 1);
    p.placa_min = CAmount::FromParts(4242, 0);
    p.rt_ee_emeryt = CRatio(976);
    p.zal_round = 1;
    dao::CdbRecordset rs = Main().OpenRecordset("parms", dao::dbOpenTable);
    rs.AddNew();
    const CDate from(p.from_date);
    WriteFieldDate(rs, "from_date", &from);
    p.Write(rs);
    rs.Update();
    rs.Close();
  }

  // An owner's data is spread over two places. The expenses of W3 are in his own database, while
  // his vehicles, holidays and shares are rows of MAIN.MDB that carry his ID.
  const std::int32_t owner = AddOwner("Jan", "Kowalski", "555-666-77-88");
  {
    dao::CdbDatabase db = GetDbEngine().OpenDatabase(GetOwnerDatabasePath(owner));
    AddRow(db, "W3",
           {{"PZD_NR", "WA12345"}, {"DATA", DateValue(2024, 4, 5)}, {"NR", "R/1"},
            {"OPIS", "Paliwo"}, {"WARTOSC", Money(2000000)}});
    db.Close();
  }
  AddRow(Main(), "W2",
         {{"WSL_ID", owner}, {"PZD_NR", "WA12345"}, {"PZD_MARKA", "Skoda"},
          {"PZD_RODZAJ", std::int16_t{1}}});
  AddRow(Main(), "holidays",
         {{"wsl_id", owner}, {"yr", std::int16_t{2025}}, {"mth", std::uint8_t{7}},
          {"code", "A1"}, {"no_chorob", true}, {"no_FP", false}});
  AddRow(Main(), "Zrd",
         {{"ID", std::int32_t{6}}, {"nazwa", "Najem"}, {"strNIP", "1231231212"},
          {"strREGON", "123456785"}, {"strDzialRodzaj", "wynajem"}, {"strDzialMiejsce", "Łódź"},
          {"bFirma", false}, {"bKsiega", true}, {"data_rozpocz", DateValue(2020, 1, 1)}});
  AddRow(Main(), "suspensi",
         {{"zrd_id", std::int32_t{6}}, {"from_date", DateValue(2021, 3, 1)},
          {"thru_date", DateValue(2200, 12, 31)}});
  AddRow(Main(), "ZrdStat",
         {{"Zrd_ID", std::int32_t{6}}, {"year", std::int16_t{2024}}, {"Przych_3", Money(5000000)},
          {"knpz12", Money(-100)}});
  // Both tables have the same share columns and differ in the first one, which names a firm in
  // WslXFrm and source 6 in WslXZrd. The share is 50/100.
  for (const char* table : {"WslXFrm", "WslXZrd"})
    AddRow(Main(), table,
           {{std::string(table) == "WslXFrm" ? "FRM_ID" : "ZRD_ID",
             std::string(table) == "WslXFrm" ? alfa : std::int32_t{6}},
            {"WSL_ID", owner}, {"OD_ROK", std::int16_t{1800}}, {"OD_MSC", std::uint8_t{1}},
            {"DO_ROK", std::int16_t{2024}}, {"DO_MSC", std::uint8_t{6}}, {"PROCENT", true},
            {"LICZNIK", std::int16_t{50}}, {"MIANOWNIK", std::int16_t{100}}});
  // Files of the folder and of the firm.
  std::string palette(48, '\0');
  // A marking takes 48 bytes. The count of 6 makes replace copy the zero that ends the name, and
  // because it replaces as many bytes as it writes, the length stays 48. The file below holds two
  // markings, 96 bytes.
  palette.replace(0, 6, "Pilne\0", 6);
  palette[31] = 1;
  palette[32] = '\x10';
  std::string rates;
  const PackedDate since = MakePackedDate(2024, 1, 1);
  // Each entry is 6 bytes: the packed date with its lowest byte first, then a byte with the
  // counter and a zero. The 130 entries make 780 bytes, and from the 129th on the counter is above
  // 127, where a byte taken as signed would turn negative.
  for (int i = 0; i < 130; ++i) {
    for (int b = 0; b < 4; ++b) rates += static_cast<char>((since >> (8 * b)) & 0xFF);
    rates += static_cast<char>(i);
    rates += '\0';
  }
  const std::vector<std::pair<std::string, std::string>> files = {
      {"frm.pal", palette + palette},
      {"calend24", std::string(48, '\x41')},
      {"iratesl", rates},
      {"TEMPLATE/umowa.rtf", "{\\rtf1 umowa}"},
      {"BUSINESS/" + std::to_string(alfa) + "/calend25", std::string(48, '\x42')},
      {"USER/5/bset", "zestaw"},
  };
  // WriteFile needs the folder to be there. The user's folder was made above and the firm's came
  // with AddFirm, so only TEMPLATE is missing.
  fs::create_directories(folder_ + "/TEMPLATE");
  for (const auto& [name, bytes] : files) ASSERT_TRUE(WriteFile(folder_ + "/" + name, bytes));

  // The files and rows must be complete by now, since the export reads the source folder as it
  // stands. The source is left as it is afterwards, because it serves as the expected side of the
  // comparison.
  ASSERT_TRUE(ExportDatabases({kWholeDatabase, "", 0, "", false}));
  const std::string folder = ImportThroughWizard(archive_);
  for (const auto& [name, bytes] : files) {
    ASSERT_TRUE(fs::exists(folder + "/" + name)) << name;
    EXPECT_EQ(ReadFile(folder + "/" + name), bytes) << name;
  }
  // The exact closing message matters: an import that leaves something out ends with a different
  // text. On failure the import's log is printed, which names what was lost.
  EXPECT_EQ(sandbox_.answers().lastText(), "Import bazy danych zakończył się pomyślnie")
      << ReadFile(ImportLogPath(archive_));

  EXPECT_EQ(platform::win::GetPrivateProfileString("Settings", "Kolor", "", folder + "/USER/5/settings.ini", 255),
            "12");
  // The flag chooses between the firm's own database and MAIN.MDB. The query runs unchanged on the
  // source and on the restored side.
  struct Table {
    bool firm;
    const char* query;
  };
  // Each query has a fixed order, because restored rows need not lie in the order of the
  // originals. Where a table has a column that is not carried, the query lists the columns it
  // compares instead of using an asterisk.
  const Table tables[] = {
      {true, "SELECT * FROM Kontrahent ORDER BY ID"},
      {true, "SELECT * FROM BankAcct ORDER BY cy, account"},
      {true, "SELECT * FROM Item ORDER BY Code"},
      {true, "SELECT sesh_no, batch, dt, failure, UPO FROM sesh ORDER BY sesh_no"},
      {true, "SELECT * FROM F1 ORDER BY DATA"},
      {true, "SELECT * FROM F1_wzor ORDER BY NAZWA"},
      {true, "SELECT * FROM Pzd_rozlicz ORDER BY rok"},
      {true, "SELECT * FROM Srodek ORDER BY ID"},
      {true,
       "SELECT STID, data_przyj, wartosc, opis, dok_nabycia, data_nabycia FROM Ulepsz ORDER BY "
       "STID"},
      {true, "SELECT * FROM WarunkiAmort ORDER BY STID, rok"},
      {true, "SELECT * FROM edeklar ORDER BY id"},
      {true, "SELECT * FROM appx1 ORDER BY edek_id, name"},
      {true, "SELECT * FROM edeklari ORDER BY user_id"},
      {true, "SELECT * FROM Equipment ORDER BY ord"},
      {true, "SELECT * FROM pms ORDER BY mth"},
      {true, "SELECT * FROM DW23 ORDER BY Number"},
      {true, "SELECT * FROM DWLkp ORDER BY Code"},
      {true, "SELECT * FROM WspOdl ORDER BY year"},
      {true, "SELECT * FROM Spis ORDER BY rok, miesiac"},
      {true, "SELECT * FROM VAT7 ORDER BY year, month"},
      {true, "SELECT * FROM Ledger ORDER BY ID"},
      {true, "SELECT * FROM doc_pay ORDER BY doc_id, ord"},
      {true, "SELECT * FROM InputVAT ORDER BY DocID"},
      {true, "SELECT * FROM SR ORDER BY DocID, Mask"},
      {true, "SELECT * FROM pkpir ORDER BY doc_id"},
      {true, "SELECT * FROM payonact ORDER BY way, pay_date"},
      {true, "SELECT * FROM oss ORDER BY dt"},
      {false, "SELECT * FROM tokens ORDER BY NIP"},
      {false, "SELECT * FROM Wsl ORDER BY ID"},
      {false, "SELECT * FROM Zrd ORDER BY ID"},
      {false, "SELECT * FROM suspensi ORDER BY zrd_id"},
      {false, "SELECT Zrd_ID, year, Przych_3, knpz12 FROM ZrdStat ORDER BY Zrd_ID"},
      {false, "SELECT * FROM WslXFrm ORDER BY FRM_ID"},
      {false, "SELECT * FROM WslXZrd ORDER BY ZRD_ID"},
      {false, "SELECT * FROM W2 ORDER BY WSL_ID"},
      {false, "SELECT * FROM holidays ORDER BY wsl_id"},
      {false, "SELECT * FROM waluty ORDER BY symbol"},
      {false, "SELECT * FROM NBP ORDER BY symbol, dt"},
      {false, "SELECT * FROM W3_opis ORDER BY opis"},
      {false, "SELECT * FROM Kontrahent ORDER BY ID"},
      {false, "SELECT * FROM parms ORDER BY from_date"},
      {false, "SELECT * FROM KontHdr ORDER BY ID"},
      {false, "SELECT * FROM KontLin ORDER BY hdr_ID, numer"},
      {false, "SELECT * FROM auth ORDER BY id"},
      {false, "SELECT * FROM B2 ORDER BY DATA"},
      {false, "SELECT * FROM ECB ORDER BY symbol"},
      {false, "SELECT * FROM Banki ORDER BY code"},
      {false, "SELECT * FROM Usr ORDER BY ID"},
      {false, "SELECT * FROM Grp ORDER BY ID"},
      {false, "SELECT * FROM UsrXGrp ORDER BY USR_ID"},
      {false, "SELECT * FROM UsrXRit ORDER BY RIT_CLASS, RIT_OPTION"},
      {false, "SELECT * FROM GrpXRit ORDER BY RIT_CLASS, RIT_OPTION"},
      {false, "SELECT Nazwa, bin1, bin2 FROM US ORDER BY Nazwa, bin2"},
  };
  // The owner is looked up in the new folder under his old ID, so this also checks that a whole
  // import keeps owners' numbers.
  EXPECT_EQ(Rows(OwnerDatabasePathIn(folder, owner), "SELECT * FROM W3"),
            Rows(GetOwnerDatabasePath(owner), "SELECT * FROM W3"));
  // Only the first 1024 bytes of the owner's data file are compared. Differences after that point
  // do not fail the test.
  EXPECT_EQ(ReadFile(OwnerFolderIn(folder, owner) + "/wsldata").substr(0, 1024),
            ReadFile(GetOwnerFolder(owner) + "/wsldata").substr(0, 1024));
  for (const Table& t : tables) {
    const std::string from = t.firm ? GetFirmDatabasePath(alfa) : folder_ + "/MAIN.MDB";
    const std::string to = t.firm ? FirmDatabasePathIn(folder, alfa) : folder + "/MAIN.MDB";
    const auto before = Rows(from, t.query);
    // Two empty tables would be equal and prove nothing, so the source must have rows. The check
    // also covers US, to which this test adds none itself: its rows have to be in the source
    // database already.
    EXPECT_FALSE(before.empty()) << t.query;
    EXPECT_EQ(Rows(to, t.query), before) << t.query;
  }
}

// Goods: the name over three fields, the price flags, the currency, and the
// exemption and art. 100 marks only with their rates.
TEST_F(RestoreTables, GoodsFollowTheirRules) {
  struct Case {
    const char* what;
    std::string line;
    const char* expected;  // Descr lengths, spare3, cy_code, zw_typ, zw_basis, art100
  };
  // With these 14 empty columns, the next value lands in column 16, the tax rate. Counting on from
  // there, the currency is column 20, the exemption 21 and 22, and the art. 100 mark 23.
  const std::string rate = "\t\t\t\t\t\t\t\t\t\t\t\t\t\t";  // columns 2 to 15
  // A name of 600 fills 255 + 255 + 2 characters and the last 88 are dropped. Flags one and three
  // give 1 + 4 = 5. The last three lines carry the same exemption and the same mark and differ in
  // the rate: 3 keeps the exemption, 1 keeps neither, 9 keeps the mark. A set mark reads as -1.
  const Case cases[] = {
      {"name of 300", "A\t" + std::string(300, 'x'), "A 255/45/- 0 PLN - - 0"},
      {"name of 600", "B\t" + std::string(600, 'x'), "B 255/255/2 0 PLN - - 0"},
      {"flags 1, -, 1, -", "C\tx\t\t\t\t\t\t\t\t\t\t\t1\t\t1", "C 1/-/- 5 PLN - - 0"},
      {"EUR, exempt", "D\tx" + rate + "\t3\t\t\t\tEUR\t2\tart. 43\t1", "D 1/-/- 0 EUR 2 art. 43 0"},
      {"rate 1 drops the exemption", "E\tx" + rate + "\t1\t\t\t\t\t2\tart. 43\t1",
       "E 1/-/- 0 PLN - - 0"},
      {"rate 9 keeps art. 100", "F\tx" + rate + "\t9\t\t\t\t\t2\tart. 43\t1",
       "F 1/-/- 0 PLN - - -1"},
  };
  std::string file;
  for (const Case& c : cases) file += c.line + "\r\n";
  ArchiveFile("5", "item.tsv", file);
  // The query joins a row into one text. COALESCE is needed for the columns that may be null,
  // since in SQL joining a null makes the whole text null.
  const auto rows = Texts(ImportFirmFolder("5"),
                          "SELECT Code || ' ' || COALESCE(length(Descr), '-') || '/' || "
                          "COALESCE(length(Descr2), '-') || '/' || COALESCE(length(Descr3), '-') || "
                          "' ' || spare3 || ' ' || cy_code || ' ' || COALESCE(zw_typ, '-') || ' ' || "
                          "COALESCE(zw_basis, '-') || ' ' || COALESCE(art100, '-') FROM Item ORDER BY Code");
  // The count is asserted before the loop, which uses the same index for rows and cases. ORDER BY
  // Code returns the rows in the order of the cases, lettered A to F.
  ASSERT_EQ(rows.size(), std::size(cases)) << LogText();
  for (std::size_t i = 0; i < rows.size(); ++i) EXPECT_EQ(rows[i], cases[i].expected) << cases[i].what;
}

// Equipment: every line a fresh record (the columns it lacks zero), texts
// cut to the record's widths, the note unescaped and unset when empty.
TEST_F(RestoreTables, EquipmentFillsAFreshRecord) {
  struct Case {
    const char* what;
    std::string line;
    const char* expected;  // ord, name length, price, document, position, notes
  };
  // The fifth asset has no price although the line before it has 12345, which shows that nothing
  // is carried over from line to line. In the last case the literal is split because a hex escape
  // takes in every hex digit that follows: without the split, the b and c would become part of the
  // escapes.
  const Case cases[] = {
      {"only the number", "3", "3 0 0 0 [] -"},
      {"a name of 60", "4\t" + std::string(60, 'n') + "\t2023-04-05\t12345", "4 50 12345 0 [] -"},
      {"a link drops the position", "5\tA\t\t\t\t\t\t77\t1/01/2023", "5 1 0 77 [] -"},
      {"an unlinked position", "6\tB\t\t\t\t\t\t\t1/01/2023", "6 1 0 0 [1/01/2023] -"},
      {"notes with FF and FE", "7\tC\t\t\t\t\t\t\t\ta\xFF" "b\xFE" "c", "7 1 0 0 [] a|b~c"},
  };
  std::string file;
  for (const Case& c : cases) file += c.line + "\r\n";
  ArchiveFile("9", "equipmnt.tsv", file);
  dao::CdbDatabase db = GetDbEngine().OpenDatabase(ImportFirmFolder("9"));
  dao::CdbRecordset rs = OpenEquipmentTable(db);
  std::vector<std::string> rows;
  for (rs.MoveFirst(); !rs.GetEOF(); rs.MoveNext()) {
    EquipmentRecord r;
    r.Read(rs);
    // The note is taken as a raw value first, because a null and an empty text would look alike as
    // strings. The test expects null when the line has no note.
    const dao::Variant notes = rs.FieldValue("notes");
    std::string n = notes.IsNull() ? "-" : FieldText(rs, "notes");
    // Line breaks and tabs become visible characters, so that the expected texts fit on one line.
    // FF in the archive stands for a line break and FE for a tab.
    for (char& ch : n) ch = ch == '\n' ? '|' : ch == '\t' ? '~' : ch;
    // The name is measured in characters, not in bytes. The price is divided by 100 to return from
    // ten-thousandths to the grosze of the archive.
    rows.push_back(std::to_string(r.ord) + " " + std::to_string(ToCodePoints(r.Name()).size()) + " " +
                   std::to_string(r.Price().GetRaw() / 100) + " " + std::to_string(r.DocumentId()) +
                   " [" + r.Position() + "] " + n);
  }
  rs.Close();
  db.Close();
  ASSERT_EQ(rows.size(), std::size(cases)) << LogText();
  for (std::size_t i = 0; i < rows.size(); ++i) EXPECT_EQ(rows[i], cases[i].expected) << cases[i].what;
  // Cutting a name from 60 to 50 characters or dropping a position is not counted as a problem.
  // The count stays zero.
  EXPECT_EQ(JobLogProblemCount(), 0) << LogText();
}

// Columns 0 to 71 of a document line of ledger3.tsv, the given ones set.
std::string DocumentLine(std::initializer_list<std::pair<int, std::string>> set) {
  // A tab follows every column, the last one too, so the line ends in an extra empty field, which
  // the import has to accept. An index in the set must be below 72, since the vector is not
  // checked.
  std::vector<std::string> cols(72);
  for (const auto& [i, v] : set) cols[static_cast<std::size_t>(i)] = v;
  std::string out;
  for (const std::string& c : cols) out += c + "\t";
  return out + "\r\n";
}

// The documents of an imported firm database in ID order, each as the
// record reads it.
std::vector<DocRecord> ImportedDocuments(const std::string& db) {
  std::vector<DocRecord> out;
  dao::CdbDatabase firm = GetDbEngine().OpenDatabase(db);
  dao::CdbRecordset rs = firm.OpenRecordset("Ledger", dao::dbOpenTable);
  // The index gives the order by ID, on which the callers rely when they match documents to cases
  // by position.
  rs.SetIndex("ID");
  for (rs.MoveFirst(); !rs.GetEOF(); rs.MoveNext()) {
    DocRecord d;
    // EXPECT is used because ASSERT cannot return from a function that gives a value. A record
    // that fails to read is still added, so the positions of the later ones do not move.
    EXPECT_TRUE(d.ReadLedgerRow(rs, true)) << out.size();
    out.push_back(d);
  }
  rs.Close();
  firm.Close();
  return out;
}

// Documents: the codes of the columns back into the record's members, the
// currency and payment defaults, payments numbered in their order.
TEST_F(RestoreTables, DocumentsAndTheirPayments) {
  struct Case {
    const char* what;
    std::string line;
    const char* expected;  // NPR RZ, cy_code xrate, vatFlags docFlags, zero kind/art129
  };
  // Without a currency the document is in złoty at rate 10, and the 999 in the rate column is
  // ignored. The flags are printed in decimal: 10 is 2 + 8 and 41 is 1 + 8 + 32. Column 27 sets
  // the zero-rate members: code 2 gives the kind, code 1 the art. 129 mark, and code 4 neither.
  const Case cases[] = {
      {"no marks, no currency", DocumentLine({{0, "1"}, {1, "2024-01-02"}, {67, ""}, {68, "999"}}),
       "1 0 PLN 10 1 1 0/0"},
      {"marks, EUR", DocumentLine({{0, "2"}, {7, "1"}, {51, "1"}, {57, "1"}, {67, "EUR"}, {68, "421"}}),
       "0 -1 EUR 421 0 0 0/0"},
      {"kind 2, bits", DocumentLine({{0, "3"}, {27, "2"}, {51, "2"}, {52, "1"}, {56, "1"}, {59, "1"}}),
       "1 0 PLN 10 10 41 1/0"},
      {"zero-rate codes 1 and 4", DocumentLine({{0, "4"}, {27, "1"}}) + DocumentLine({{0, "5"}, {27, "4"}}),
       "1 0 PLN 10 1 1 0/1"},
  };
  std::string ledger;
  for (const Case& c : cases) ledger += c.line;
  ArchiveFile("11", "ledger3.tsv", ledger);
  // The first payment has no date and takes its document's, 2 January; its rates of 7 are ignored
  // because it has no currency. The payment of document 4, which has no date either, falls back to
  // 1990-01-01. Numbering starts again at 1 with each document.
  ArchiveFile("11", "doc_pay.tsv",
              "1\t\t100\t1\t\t7\t7\r\n1\t2024-01-05\t200\t2\tEUR\t421\t432\r\n"
              "4\t\t300\r\n");
  const std::string db = ImportFirmFolder("11");
  std::vector<std::string> rows;
  for (const DocRecord& d : ImportedDocuments(db))
    rows.push_back(std::to_string(d.NPR) + " " + std::to_string(d.RZ) + " " + d.cy_code + " " +
                   std::to_string(d.xrate) + " " + std::to_string(d.vatFlags) + " " +
                   std::to_string(d.docFlags) + " " + std::to_string(d.zeroRateKind) + "/" +
                   std::to_string(d.zeroRateArt129));
  // There are five documents for four cases, since the last case has two lines. Its second
  // document, with code 4, is checked separately after the loop.
  ASSERT_EQ(rows.size(), 5u) << LogText();
  for (std::size_t i = 0; i < std::size(cases); ++i) EXPECT_EQ(rows[i], cases[i].expected) << cases[i].what;
  EXPECT_EQ(rows[4], "1 0 PLN 10 1 1 0/0") << "code 4";
  EXPECT_EQ(Texts(db, "SELECT doc_id || ' ' || dt || ' ' || ord || ' ' || amt || ' ' || cy_code || ' ' || "
                      "xrate1 || ' ' || xrate2 || ' ' || method FROM doc_pay ORDER BY doc_id, ord"),
            (std::vector<std::string>{"1 2024-01-02 1 10000 PLN 10 10 1", "1 2024-01-05 2 20000 EUR 421 432 2",
                                      "4 1990-01-01 1 30000 PLN 10 10 0"}));
  EXPECT_EQ(JobLogProblemCount(), 0) << LogText();
}

// A document in a currency without a rate above zero would bring its euros
// into the registers as złoty: it is left out, named, with its payments.
TEST_F(RestoreTables, AForeignDocumentWithoutARateAboveZeroIsLeftOutAndNamed) {
  // The three documents differ in the rate only: 0, -4302 and 4302, the last being 4,30. The bound
  // is strict, so zero is refused just as a negative rate is.
  ArchiveFile("11", "ledger3.tsv",
              DocumentLine({{0, "1"}, {1, "2025-03-10"}, {10, "FZ 1"}, {67, "EUR"}, {68, "0"}}) +
                  DocumentLine({{0, "2"}, {1, "2025-03-10"}, {10, "FZ 2"}, {67, "EUR"}, {68, "-4302"}}) +
                  DocumentLine({{0, "3"}, {1, "2025-03-10"}, {10, "FZ 3"}, {67, "EUR"}, {68, "4302"}}));
  // The payment has a good rate of its own, yet it goes with document 2. It adds nothing to the
  // count, so the two problems are the two documents.
  ArchiveFile("11", "doc_pay.tsv", "2\t2025-03-12\t100\t1\tEUR\t4302\t4302\r\n");
  const std::string db = ImportFirmFolder("11");
  const std::vector<DocRecord> back = ImportedDocuments(db);
  ASSERT_EQ(back.size(), 1u) << LogText();
  EXPECT_EQ(back[0].GetNumber(), "FZ 3");
  EXPECT_EQ(back[0].xrate, 4302);
  EXPECT_TRUE(Texts(db, "SELECT doc_id FROM doc_pay").empty());
  EXPECT_EQ(JobLogProblemCount(), 2) << LogText();
  // The second text stops at "-4", so the test does not depend on how the decimals of the rate are
  // written. The line numbers in the messages count from 1.
  for (const char* told :
       {"Nie odtworzono dokumentu (wiersz 1 pliku ledger3.tsv): Dokument nr FZ 1 z dnia 2025-03-10 jest w walucie "
        "EUR, a nie ma kursu waluty większego od zera (kurs: 0)",
        "Nie odtworzono dokumentu (wiersz 2 pliku ledger3.tsv): Dokument nr FZ 2 z dnia 2025-03-10 jest w walucie "
        "EUR, a nie ma kursu waluty większego od zera (kurs: -4"})
    EXPECT_NE(LogText().find(told), std::string::npos) << LogText();
}

// A contractor's tax number comes back whole: an archive of the time before
// the whole number was kept holds at most 15 characters, a newer one the
// number the packed field cannot hold.
TEST_F(RestoreTables, ADocumentsTaxNumberComesBackWhole) {
  // The last two numbers have 20 and 18 characters, beyond the 15 that the shorter form can hold.
  // The first two fit into it, so both ways of keeping a number are covered.
  const std::vector<std::string> numbers = {"5260250995", "DE123456789", "CHE-123.456.789 MWST",
                                            "NO 987 654 321 MVA"};
  std::string ledger;
  // The IDs follow the order of the list. ImportedDocuments reads by ID, so the two vectors can be
  // compared directly.
  for (std::size_t i = 0; i < numbers.size(); ++i)
    ledger += DocumentLine({{0, std::to_string(i + 1)}, {1, "2024-01-02"}, {11, numbers[i]}});
  ArchiveFile("11", "ledger3.tsv", ledger);
  std::vector<std::string> read;
  for (const DocRecord& d : ImportedDocuments(ImportFirmFolder("11"))) read.push_back(d.GetContractorVatId());
  EXPECT_EQ(read, numbers) << LogText();
  EXPECT_EQ(JobLogProblemCount(), 0) << LogText();
}

// Registers: purchase lines before 2013 mark their document, later ones are
// rows; a sales line's total and parts become rows by mask.
TEST_F(RestoreTables, RegistersFollowTheirDocuments) {
  // Documents 3 to 5 for the sales lines' cases.
  ArchiveFile("12", "ledger3.tsv",
              "1\t2012-12-01\r\n2\t2013-01-01\r\n3\t2024-01-01\r\n4\t2024-01-01\r\n"
              "5\t2024-01-01\r\n");
  // The line of 31 December 2012 sets RZ on document 1 and makes no row; that of 1 January 2013
  // makes a row and leaves document 2 unmarked. The line without the mark in its fourth column,
  // the one without a date and the early one for a missing document 9 have no effect and are not
  // counted as problems.
  ArchiveFile("12", "pr.tsv",
              "2012-12-31\t1\t100\t1\r\n2013-01-01\t2\t100\t1\r\n2013-01-02\t2\t100\r\n"
              "\t2\t100\t1\r\n2012-05-05\t9\t100\t1\r\n");
  struct Case {
    const char* what;
    const char* line;  // after the date: ord, doc, number
    const char* expected;
  };
  // Expected rows read as mask:amount. Parts of 30 and 70 fill the total of 100, so they are the
  // only rows. With one part the remaining 70 goes under mask 3. Without parts the total goes
  // there, even when it is 0. Parts of 30 + 40 above a total of 50 are kept as they are, with no
  // row for the difference.
  const Case cases[] = {
      {"parts make the total", "100\t30\t70", "2:3000 1:7000"},
      {"one part", "100\t30", "2:3000 3:7000"},
      {"no parts", "100", "3:10000"},
      {"nothing", "", "3:0"},
      {"parts above the total", "50\t30\t40", "2:3000 1:4000"},
  };
  std::string sales;
  // Each case has a document of its own, numbered from 1, so its rows can be picked out by DocID
  // afterwards.
  for (std::size_t i = 0; i < std::size(cases); ++i)
    sales += "2024-01-01\t1\t" + std::to_string(i + 1) + "\t1\t" + cases[i].line + "\r\n";
  ArchiveFile("12", "sr.tsv", sales);
  ArchiveFile("12", "pkpir.tsv", "2024-01-31\t1\t1\t1\t500\r\n");
  const std::string db = ImportFirmFolder("12");
  EXPECT_EQ(Texts(db, "SELECT ID || ' ' || RZ || ' ' || RST FROM Ledger WHERE ID <= 2 ORDER BY ID"),
            (std::vector<std::string>{"1 1 0", "2 0 0"}));
  EXPECT_EQ(Texts(db, "SELECT DocID || ' ' || RegDate || ' ' || PayAmt || ' ' || RZ FROM InputVAT"),
            std::vector<std::string>{"2 " + std::to_string(MakePackedDate(2013, 1, 1)) + " 10000 1"});
  // Ordering by rowid shows the rows as they were inserted, so the test also fixes that the part
  // under mask 2 is written before the one under mask 1.
  for (std::size_t i = 0; i < std::size(cases); ++i)
    EXPECT_EQ(Texts(db, "SELECT group_concat(m, ' ') FROM (SELECT Mask || ':' || RegAmt AS m FROM SR "
                        "WHERE DocID = " + std::to_string(i + 1) + " ORDER BY rowid)"),
              std::vector<std::string>{cases[i].expected})
        << cases[i].what;
  EXPECT_EQ(Texts(db, "SELECT reg_date || ' ' || reg_amt FROM pkpir"),
            std::vector<std::string>{"2024-01-31 50000"});
  EXPECT_EQ(JobLogProblemCount(), 0) << LogText();
}

// A register line or book row whose document did not come back (its line
// not read, or an archive of an older export holding the rows of a document
// it could not read) would stop every total of the firm: each is left out
// with a counted line naming it, and the rows of the document that came
// back are restored.
TEST_F(RestoreTables, ARowWhoseDocumentDidNotComeBackIsLeftOutAndCounted) {
  // The ledger brings back document 1 only. Each of the three files then has one line for it and
  // one for document 9, which gives one restored row and one problem per file.
  ArchiveFile("12", "ledger3.tsv", "1\t2024-01-02\r\n");
  ArchiveFile("12", "pr.tsv", "2024-01-02\t1\t100\t1\r\n2024-01-03\t9\t100\t1\r\n");
  ArchiveFile("12", "sr.tsv", "2024-01-02\t1\t1\t1\t100\r\n2024-01-04\t0\t9\t2\t50\r\n");
  ArchiveFile("12", "pkpir.tsv", "2024-01-02\t1\t1\t1\t100\r\n2024-01-05\t0\t9\t2\t50\r\n");
  const std::string db = ImportFirmFolder("12");
  for (const char* sql :
       {"SELECT DocID FROM InputVAT", "SELECT DocID FROM SR", "SELECT doc_id FROM pkpir"})
    EXPECT_EQ(Texts(db, sql), std::vector<std::string>{"1"}) << sql;
  EXPECT_EQ(JobLogProblemCount(), 3);
  const std::string log = LogText();
  // Each text includes the closing line break, so the message has to end there. The date and the
  // document's number are what lets a user find the missing entry.
  for (const char* line :
       {"Nie odtworzono pozycji rejestru nabyć z dnia 2024-01-03 dokumentu o identyfikatorze 9, "
        "którego nie ma wśród odtworzonych dokumentów\r\n",
        "Nie odtworzono pozycji rejestru dostaw z dnia 2024-01-04 dokumentu o identyfikatorze 9, "
        "którego nie ma wśród odtworzonych dokumentów\r\n",
        "Nie odtworzono zapisu księgi z dnia 2024-01-05 dokumentu o identyfikatorze 9, którego nie "
        "ma wśród odtworzonych dokumentów\r\n"})
    EXPECT_NE(log.find(line), std::string::npos) << line << log;
}

// The round trip of a firm with one document its export cannot read (its
// packed column cut short): the archive holds neither it nor a row naming it
// (its book row, purchase line and payment) but lists it; the install
// wizard's import brings the firm back without it, says that not all came
// back, not that all did, and names it in its log; and every total of the
// restored firm can count what came back: March's sums hold the sale of
// 100,00 net and 23,00 VAT in the book and the sales register and nothing
// of the purchase of 200,00 (whose book row alone would stop them).
TEST_F(RestoreTables, AFirmWithADocumentItsExportCannotReadComesBackWithoutItAndSaysSo) {
  const std::int32_t alfa = AddFirm("Alfa", "111-222-33-44");
  const PackedDate march5 = MakePackedDate(2024, 3, 5), march6 = MakePackedDate(2024, 3, 6);
  std::int32_t sale = 0, purchase = 0;
  {
    dao::CdbDatabase db = GetDbEngine().OpenDatabase(GetFirmDatabasePath(alfa));
    // The record is taken by value, so ComputeTotals works on a copy and the caller's r can be
    // filled again for the next document.
    auto add = [&db](DocRecord r) {
      r.ComputeTotals();
      dao::CdbRecordset rs = db.OpenRecordset("Ledger", dao::dbOpenTable);
      rs.AddNew();
      EXPECT_TRUE(r.WriteLedgerRow(rs, {}, false));
      rs.Update();
      // After Update the recordset is not on the row just added. Moving to the last modified one
      // is what makes the ID assigned by the database readable.
      rs.SetBookmark(rs.GetLastModified());
      return rs.GetField("ID").lVal();
    };
    DocRecord r;
    r.Init(regkind::kBookVat, march5, 1);
    r.netBasic = Grosze(10000);
    r.vatBasic = Grosze(2300);
    r.DataVAT = r.InvDate = march5;
    r.ord = 1;
    r.SetNumber("FV/1");
    sale = add(r);
    // The same record is initialised again for the purchase. Group 2, the RZ of -1 and the
    // payments mark make it a document that has a purchase line and a payment as well as a book
    // row.
    r.Init(regkind::kBookVat, march6, 1);
    r.group = 2;
    r.netBasic = Grosze(20000);
    r.vatBasic = Grosze(4600);
    r.DataVAT = r.InvDate = march6;
    r.RZ = -1;
    r.hasPayments = 1;
    r.SetNumber("Z/1");
    purchase = add(r);
    // Book rows hold the net sums, 100,00 and 200,00. The register rows below hold the gross ones:
    // 123,00 is 100,00 + 23,00 and 246,00 is 200,00 + 46,00.
    AddRow(db, "pkpir", {{"reg_date", DateValue(2024, 3, 5)}, {"doc_ord", 1}, {"doc_id", sale},
                         {"reg_no", 1}, {"reg_amt", Money(1000000)}});
    AddRow(db, "pkpir", {{"reg_date", DateValue(2024, 3, 6)}, {"doc_ord", 0}, {"doc_id", purchase},
                         {"reg_no", 2}, {"reg_amt", Money(2000000)}});
    AddRow(db, "SR", {{"RegDate", std::int32_t(march5)}, {"DocOrd", 1}, {"DocID", sale},
                      {"RegAmt", Money(1230000)}, {"Mask", std::uint8_t{3}}, {"RegNum", 1}});
    AddRow(db, "InputVAT", {{"RegDate", std::int32_t(march6)}, {"DocID", purchase},
                            {"PayAmt", Money(2460000)}, {"RZ", 1}, {"RST", 0}, {"RZB", 0}});
    AddRow(db, "doc_pay",
           {{"doc_id", purchase}, {"dt", DateValue(2024, 3, 7)}, {"ord", std::int16_t{1}},
            {"amt", Money(2460000)}, {"cy_code", "PLN"}, {"xrate1", 10}, {"xrate2", 10}});
    // The packed column is cut to two bytes, so the row is still there but cannot be read as a
    // document. It is done last, once the rows that name the purchase are in place.
    db.Execute("UPDATE Ledger SET bin1 = X'0102' WHERE ID = " + std::to_string(purchase));
    db.Close();
  }
  ASSERT_TRUE(ExportDatabases({kWholeDatabase, "", 0, "", false}));
  const auto files = ArchiveFiles(archive_);
  const std::string b = "b\\" + std::to_string(alfa) + "\\";
  const std::string saleId = std::to_string(sale);
  // The list of unread documents is what lets the import name the loss. Without it the archive
  // would look like that of a firm that never had the purchase.
  EXPECT_EQ(files.at(b + "nieodczytane.tsv"), std::to_string(purchase) + "\r\n");
  // The search starts and ends at position 0, so this tests that the file begins with the sale's
  // ID.
  EXPECT_EQ(files.at(b + "ledger3.tsv").rfind(saleId + "\t", 0), 0u);
  // Amounts in grosze.
  EXPECT_EQ(files.at(b + "pkpir.tsv"), "2024-03-05\t1\t" + saleId + "\t1\t10000\r\n");
  EXPECT_EQ(files.at(b + "sr.tsv"), "2024-03-05\t1\t" + saleId + "\t1\t12300\r\n");
  // The purchase register may be absent or empty, as both mean that no line was carried. For the
  // payments the file itself must be missing.
  EXPECT_EQ(files.count(b + "pr.tsv") ? files.at(b + "pr.tsv") : "", "");
  EXPECT_EQ(files.count(b + "doc_pay.tsv"), 0u);
  EXPECT_NE(ReadFile(ExportLogPath(archive_))
                .find("Nie odczytano dokumentu o identyfikatorze " + std::to_string(purchase) +
                      "; pominięto go wraz z jego zapisami w księdze, rejestrach VAT i "
                      "płatnościami\r\n"),
            std::string::npos)
      << ReadFile(ExportLogPath(archive_));

  const std::string folder = ImportThroughWizard(archive_);
  const std::string told = sandbox_.answers().lastText();
  // Only the start of the message is compared. It has to be the one for an incomplete import,
  // because the unread document was missing from the archive already and no restore step fails on
  // it.
  EXPECT_EQ(told.rfind("Nie wszystkie dane udało się zaimportować.", 0), 0u) << told;
  const std::string log = ReadFile(ImportLogPath(archive_));
  EXPECT_NE(log.find("Nie odtworzono dokumentu o identyfikatorze " + std::to_string(purchase) +
                     " ani jego zapisów w księdze, rejestrach VAT i płatności: eksport go nie "
                     "odczytał i nie ma go w archiwum\r\n"),
            std::string::npos)
      << log;
  const std::string restored = FirmDatabasePathIn(folder, alfa);
  // The sale's ID is expected unchanged. The last two lists are empty, since the purchase line and
  // the payment belonged to the document that was left out.
  const struct {
    const char* sql;
    std::vector<std::string> ids;
  } tables[] = {{"SELECT ID FROM Ledger", {saleId}},
                {"SELECT doc_id FROM pkpir", {saleId}},
                {"SELECT DocID FROM SR", {saleId}},
                {"SELECT DocID FROM InputVAT", {}},
                {"SELECT doc_id FROM doc_pay", {}}};
  for (const auto& t : tables) EXPECT_EQ(Texts(restored, t.sql), t.ids) << t.sql;

  // The sums read the current database folder through pooled databases. The pool is closed before
  // the folder is changed, so that a database opened from the old folder is not used for the new
  // one.
  CloseDatabasePool();
  const std::string was = GetDatabaseFolder();
  SetDatabaseFolder(folder);
  {
    // The inner block ends the life of the sums before the pool is closed again and the old folder
    // is put back. The fixture's teardown then finds the folder it started with.
    MonthSumsArray sums(alfa, 2024, 3, 3);
    EXPECT_TRUE(sums.Compute(false)) << sandbox_.answers().lastText();
    // March holds the sale alone: 100,00 in the book and 100,00 with 23,00 VAT in the register.
    // The two zero checks would fail if anything of the purchase had been counted.
    EXPECT_EQ(sums[3].pz2, Grosze(10000));
    EXPECT_EQ(sums[3].net_podst, Grosze(10000));
    EXPECT_EQ(sums[3].vat_podst, Grosze(2300));
    EXPECT_EQ(sums[3].pz7, CAmount());
    EXPECT_EQ(sums[3].pv11_1, CAmount());
  }
  CloseDatabasePool();
  SetDatabaseFolder(was);
}

// Vouchers: each into its year's table (made when missing, 1923 and 2023
// alike), items gathered however many and long, a voucher without a key
// passed over, one of an impossible date left out and reported, a duplicate
// number failing its file.
TEST_F(RestoreTables, VouchersGoToTheirYearsTables) {
  // A description is 200 + 1 + 54 = 255 bytes, with FF for the line break. Price 100 is in grosze
  // and quantity 10000 in ten-thousandths, so each item is one piece at 1,00.
  std::string items;
  for (int i = 0; i < 100; ++i)
    items += "2\tszt\t100\t10000\t" + std::string(200, 'o') + "\xFF" + std::string(54, 'x') + "\t402\r\n";
  // The table comes from the last two digits of the year, so 1923 and 2023 share DW23, and numbers
  // have to differ between them: here 1, 2 and 3. A voucher without a date goes to DW00 with a
  // date of 0. The line with key 0 is skipped without being counted.
  ArchiveFile("14", "dw_hdr.tsv",
              "1\t2023-01-05\t1\t/01/23\r\n2\t2023-01-06\t2\r\n0\t2023-01-07\t3\r\n"
              "3\t1923-02-01\t3\r\n4\t\t1\r\n5\t2024-02-30\t2\r\n");
  // The hundred items belong to voucher 2, which gets 29600 bytes, 296 for each. The added last
  // line names voucher 9, which is not in the header file, and counts as one problem.
  ArchiveFile("14", "dw_lin.tsv", items + "9\tkg\r\n");
  ArchiveFile("14", "dw_lkp.tsv", "A\tKlej\xFF" "bialy\r\nB\r\n");
  const std::string db = ImportFirmFolder("14");
  EXPECT_EQ(Texts(db, "SELECT Number || ' ' || DocDate || ' ' || COALESCE(length(Items), '-') FROM DW23 "
                      "ORDER BY Number"),
            (std::vector<std::string>{"1 " + std::to_string(MakePackedDate(2023, 1, 5)) + " -",
                                      "2 " + std::to_string(MakePackedDate(2023, 1, 6)) + " 29600",
                                      "3 " + std::to_string(MakePackedDate(1923, 2, 1)) + " -"}));
  EXPECT_EQ(Texts(db, "SELECT Number || ' ' || DocDate FROM DW00 ORDER BY Number"),
            (std::vector<std::string>{"1 0"}));
  {
    dao::CdbDatabase firm = GetDbEngine().OpenDatabase(db);
    dao::CdbRecordset rs = firm.OpenRecordset("DW23", dao::dbOpenTable);
    rs.SetIndex("PrimaryKey");
    // The search goes by the voucher's number, the primary key of the year's table, and not by the
    // number that links the archive's two files. For this voucher both are 2.
    rs.Seek("=", {dao::Variant::Short(2)});
    ASSERT_FALSE(rs.GetNoMatch());
    std::vector<VoucherItem> list;
    LoadVoucherItems(rs, list);
    ASSERT_EQ(list.size(), 100u);
    // The first line of the description is cut from 200 characters to 84, while the second is
    // taken after the line break and not after the cut.
    EXPECT_EQ(list[0].lines[0], std::string(84, 'o'));
    // The register reads the first 254 bytes of a description.
    EXPECT_EQ(list[0].lines[1], std::string(53, 'x'));
    EXPECT_EQ(list[0].price, CAmount::FromParts(1, 0));
    EXPECT_EQ(list[0].quantity, 1.0);
    rs.Close();
    firm.Close();
  }
  EXPECT_EQ(Texts(db, "SELECT Code || ' ' || COALESCE(Descr, '-') || ' ' || Price || ' ' || Qty FROM DWLkp "
                      "ORDER BY Code"),
            (std::vector<std::string>{"A Klej\nbialy 0 0.0", "B - 0 0.0"}));
  // The item of voucher 9 has no voucher; voucher 5 is of 30 February.
  EXPECT_EQ(JobLogProblemCount(), 2);

  // Both vouchers have number 1 in 2023, which the primary key refuses. The whole file fails, so
  // the first voucher must not stay either. The archive folder is a new one, so the firm checked
  // above is not touched.
  ArchiveFile("15", "dw_hdr.tsv", "1\t2023-01-05\t1\r\n2\t2023-01-06\t1\r\n");
  const std::string twice = ImportFirmFolder("15");
  {
    dao::CdbDatabase firm = GetDbEngine().OpenDatabase(twice);
    // The failed file may leave DW23 uncreated or empty, and the test accepts both. What it
    // excludes is a table holding one of the two vouchers.
    const bool made = TableExists(firm, "DW23");
    firm.Close();
    if (made) {
      EXPECT_EQ(Texts(twice, "SELECT COUNT(*) FROM DW23"), std::vector<std::string>{"0"});
    }
  }
  // The count includes the two problems of the first firm, so the duplicate adds exactly one for
  // the file, not one for each voucher.
  EXPECT_EQ(JobLogProblemCount(), 3);
  const std::string log = LogText();
  EXPECT_NE(log.find("Nie odtworzono dowodów wewnętrznych"), std::string::npos) << log;
  EXPECT_NE(log.find("dw_hdr.tsv, wiersz 6, kolumna 2 (DocDate): „2024-02-30”"), std::string::npos) << log;
}

// Ratios, stocktakings and old VAT-7 figures: the roundings turned off only
// by "1", the stocktaking flag in the value's lowest bit, the texts of x.
TEST_F(RestoreTables, RatiosStocktakingsAndOldVat7) {
  // The year 2022 leaves its rounding columns empty and reads -1, which is on; 2023 has "1" in
  // both and reads 0. Its label of 50 characters is cut to 40 and its note of 90 to 80. The amount
  // of 100 grosze becomes 10000.
  ArchiveFile("13", "wsp_odl2.tsv",
              "2022\t9800\t9900\t1\t100\r\n2023\t1\t2\t\t\t\t\t\t\t\t\t\t\t" + std::string(50, 'o') +
                  "\t\t\t\t" + std::string(90, 'u') + "\t1\t1\r\n");
  // With the flag set, a value of 0 is stored as 1. The value -1234 becomes -123400 and, with the
  // flag, -123401, so for a negative value the mark moves away from zero. The line without a flag
  // stays a plain 50000.
  ArchiveFile("13", "spis.tsv", "2023\t12\t0\t1\r\n2023\t11\t-1234\t1\r\n2023\t9\t500\r\n");
  // The text stands in column 26 and is the third one of x, so two empty texts come before it: 00,
  // 00, then 61 62 63 00. When none of the texts is there, x is left null.
  ArchiveFile("13", "VAT7.tsv", "2010\t5\r\n2011\t1" + std::string(25, '\t') + "abc\r\n");
  const std::string db = ImportFirmFolder("13");
  EXPECT_EQ(Texts(db, "SELECT year || ' ' || round_up || ' ' || round_down || ' ' || length(bin1) || "
                      "' ' || length(bin2) FROM WspOdl ORDER BY year"),
            (std::vector<std::string>{"2022 -1 -1 245 128", "2023 0 0 245 128"}));
  {
    dao::CdbDatabase firm = GetDbEngine().OpenDatabase(db);
    dao::CdbRecordset rs = firm.OpenRecordset("WspOdl", dao::dbOpenTable);
    rs.SetIndex("Index1");
    std::vector<std::string> blocks;
    for (rs.MoveFirst(); !rs.GetEOF(); rs.MoveNext()) {
      // A fresh, zeroed buffer for each row keeps bytes of the previous year out of the block that
      // is decoded.
      std::array<std::uint8_t, DeductionRatioBlock::kSize> bytes{};
      ReadRatioBinFields(bytes, rs);
      const DeductionRatioBlock b = DeductionRatioBlock::Decode(bytes);
      blocks.push_back(std::to_string(b.purchaseFlag) + " " + std::to_string(b.amounts[0].GetRaw()) + " " +
                       std::to_string(b.labels[0].size()) + " " + std::to_string(b.note.size()));
    }
    rs.Close();
    firm.Close();
    EXPECT_EQ(blocks, (std::vector<std::string>{"1 10000 0 0", "0 0 40 80"}));
  }
  EXPECT_EQ(Texts(db, "SELECT miesiac || ' ' || wartosc FROM Spis ORDER BY miesiac DESC"),
            (std::vector<std::string>{"12 1", "11 -123401", "9 50000"}));
  EXPECT_EQ(Texts(db, "SELECT year || ' ' || month || ' ' || CASE WHEN x IS NULL THEN '-' ELSE hex(x) END || ' ' || "
                      "COALESCE(poz71, '-') || ' ' || spare9 FROM VAT7 ORDER BY year"),
            (std::vector<std::string>{"2010 5 - - 0", "2011 1 000061626300 - 0"}));
  EXPECT_EQ(JobLogProblemCount(), 0) << LogText();
}

// A year's exempt turnover of art. 90 ust. 5 and 6, the two last fields,
// comes back into its block; a year without them reads 0.
TEST_F(RestoreTables, RatiosKeepTheExemptTurnoverOfArt90) {
  // Twenty tabs place the two figures in columns 20 and 21, after the roundings. Being in grosze,
  // 10000000 is 100 000,00 and is stored as 1000000000. The row of 2024 is written second but read
  // first, as the index orders by year.
  ArchiveFile("13", "wsp_odl2.tsv",
              "2025" + std::string(20, '\t') + "10000000\t25000\r\n2024\t1\t2\r\n");
  const std::string db = ImportFirmFolder("13");
  dao::CdbDatabase firm = GetDbEngine().OpenDatabase(db);
  dao::CdbRecordset rs = firm.OpenRecordset("WspOdl", dao::dbOpenTable);
  rs.SetIndex("Index1");
  std::vector<std::string> exempt;
  for (rs.MoveFirst(); !rs.GetEOF(); rs.MoveNext()) {
    std::array<std::uint8_t, DeductionRatioBlock::kSize> bytes{};
    ReadRatioBinFields(bytes, rs);
    const DeductionRatioBlock b = DeductionRatioBlock::Decode(bytes);
    exempt.push_back(std::to_string(b.exempt[0].GetRaw()) + " " +
                     std::to_string(b.exempt[1].GetRaw()));
  }
  rs.Close();
  firm.Close();
  EXPECT_EQ(exempt, (std::vector<std::string>{"0 0", "1000000000 2500000"}));
  EXPECT_EQ(JobLogProblemCount(), 0) << LogText();
}

// Monthly settings, payments on account (the older file's rows added, each
// a contractor's) and the OSS description over three fields.
TEST_F(RestoreTables, MonthlySettingsPaymentsAndOss) {
  struct Case {
    const char* what;
    const char* file;
    std::string line;
    const char* query;
    const char* expected;
  };
  // The month given as 0 is stored as plain 0 and not as a month of 2024, hence the filter on mth.
  // The rate 42 with 1 decimal is packed as 421 and 395 with 2 as 3952. The older payments file
  // has neither a way nor a method: way becomes 1 and the method stays null. In the last case the
  // line break is at character 2 and the tab at 4, read together as 24.
  const Case cases[] = {
      {"2024, month 3", "pms.tsv", "2024\t3\t1\t\t\t1\t4\t-250", "SELECT mth || ' ' || closed_hr || ' ' || pv0b || ' ' || pv2 || ' ' || pv1ed FROM pms WHERE mth > 0",
       "24290 -1 -1 4 -25000"},
      {"month 0", "pms.tsv", "2024\t0", "SELECT COUNT(*) FROM pms WHERE mth = 0", "1"},
      {"empty currency", "payonact.tsv", "2\t526\t2024-03-04\t100", "SELECT cy_code || ' ' || xrate2 || ' ' || way || ' ' || method FROM payonact WHERE VATN = '526'",
       "PLN 10 2 0"},
      {"EUR 4.2", "payonact.tsv", "1\t527\t2024-03-04\t100\tEUR\t42\t1\t\t3", "SELECT cy_code || ' ' || xrate2 || ' ' || method FROM payonact WHERE VATN = '527'",
       "EUR 421 3"},
      {"older file: way 1", "OnAcct.tsv", "528\t2024-03-04\t100\tUSD\t395\t2", "SELECT cy_code || ' ' || xrate2 || ' ' || way || ' ' || COALESCE(method, '-') FROM payonact WHERE VATN = '528'",
       "USD 3952 1 -"},
      {"600 characters", "oss.tsv", "2024-07-01\tDE\t\t\t\t\t\t\t" + std::string(600, 'x'),
       "SELECT length(descr1) || '/' || length(descr2) || '/' || length(descr3) FROM oss WHERE trg = 'DE'", "255/255/90"},
      {"255 characters, escapes", "oss.tsv", "2024-07-02\tAT\t\t\t\t\t\t\ta\xFF" "b\xFE" + std::string(251, 'c'),
       "SELECT length(descr1) || '/' || length(descr2) || '/' || length(descr3) || ' ' || instr(descr1, char(10)) || instr(descr1, char(9)) FROM oss WHERE trg = 'AT'",
       "255/0/0 24"},
  };
  std::map<std::string, std::string> files;
  // Several cases share a file, so their lines are gathered by name first. Writing a file for each
  // case would need a firm for each, while here one import serves them all and each query finds
  // its row by a value of its own.
  for (const Case& c : cases) files[c.file] += c.line + "\r\n";
  for (const auto& [name, content] : files) ArchiveFile("10", name, content);
  const std::string db = ImportFirmFolder("10");
  for (const Case& c : cases) EXPECT_EQ(Texts(db, c.query), std::vector<std::string>{c.expected}) << c.what;
  EXPECT_EQ(JobLogProblemCount(), 0) << LogText();
}

// An OSS entry keeps the currency it was invoiced in; a line of an archive
// made before the currency was kept is in euro, and a currency that is none
// leaves its line out, reported.
TEST_F(RestoreTables, OssEntriesKeepTheirCurrency) {
  // The currency is the thirteenth column, which the French line does not reach. The Czech line is
  // whole apart from its currency, so the one counted problem can come from that column only.
  ArchiveFile("11", "oss.tsv",
              "2025-07-01\tDE\t80750\t425000\t1900\t\t1\t\t\t\t\t\tPLN\r\n"
              "2025-07-02\tFR\t20000\t100000\t2000\r\n"
              "2025-07-03\tCZ\t525000\t2500000\t2100\t\t1\t\t\t\t\t\tzł\r\n");
  const std::string db = ImportFirmFolder("11");
  EXPECT_EQ(Texts(db, "SELECT trg || ' ' || cy_code || ' ' || vat FROM oss ORDER BY dt"),
            (std::vector<std::string>{"DE PLN 8075000", "FR EUR 2000000"}));
  EXPECT_EQ(JobLogProblemCount(), 1);
  EXPECT_NE(LogText().find("„zł” – to nie jest kod waluty"), std::string::npos) << LogText();
}

// KSeF: roles in hexadecimal, one past a byte left out and reported, the
// test environment's mark, a duplicate token passed over without a word; a
// duplicate session number ends its file with the numbered line and none of
// its rows.
TEST_F(RestoreTables, KsefSessionsAndTokens) {
  // The tokens are sealed first because the archive carries them sealed. Two different ones are
  // used, so the lines that repeat the tax number do not simply repeat the whole row.
  const auto a = SealForArchive("A"), b = SealForArchive("B");
  ASSERT_TRUE(a && b);
  // Roles 1f and ff are 31 and 255. N2 shares its tax number with N1 but has the test mark, so
  // both stay. N3 repeats N1's number and environment and is skipped. N4's roles of 1ff are 511,
  // more than a byte holds.
  ArchiveFile("6", "tokens.tsv",
              "1112223344\t" + *a + "\tN1\t1f\r\n" + "1112223344\t" + *b + "\tN2\tff\t1\r\n" +
                  "1112223344\t" + *a + "\tN3\t1\r\n" + "1112223344\t" + *b + "\tN4\t1ff\r\n");
  // The second S-1 fails the file as a whole, so the first S-1 and S-2, though already read, do
  // not stay in the table.
  ArchiveFile("6", "sesh.tsv", "S-1\t1\r\nS-2\t\t\t\t2024-02-30\r\nS-1\r\n");
  const std::string db = ImportFirmFolder("6");
  EXPECT_EQ(Texts(folder_ + "/MAIN.MDB",
                  "SELECT token_no || ' ' || roles || ' ' || prod FROM tokens ORDER BY token_no"),
            (std::vector<std::string>{"N1 31 -1", "N2 255 0"}));
  EXPECT_TRUE(Texts(db, "SELECT sesh_no FROM sesh").empty());
  const std::string log = LogText();
  EXPECT_NE(log.find("Nie odtworzono sesji KSeF nr S-1"), std::string::npos) << log;
  EXPECT_NE(log.find("tokens.tsv, wiersz 4, kolumna 4 (roles): „1ff” – liczba poza zakresem"), std::string::npos)
      << log;
  // The absence of this word shows that no message speaks of the tokens as a group. The single bad
  // line is named, the duplicate is not.
  EXPECT_EQ(log.find("tokenów"), std::string::npos) << log;
}

// Attachments match forwards only: a record waits for its line, one whose
// line never comes is left with those behind it, and a record longer than
// the file is cut short, never read.
TEST_F(RestoreTables, DeclarationAttachmentsMatchForwards) {
  // A record is the line number in four bytes, lowest first, the name's length in one byte, the
  // data's length in four, then the name and the data. The declared length is a separate argument,
  // so a record can claim more data than it has.
  const auto record = [](std::uint32_t line, const std::string& name, const std::string& data,
                         std::uint32_t declared) {
    std::string r;
    for (int b = 0; b < 4; ++b) r += static_cast<char>(line >> (8 * b));
    r += static_cast<char>(name.size());
    for (int b = 0; b < 4; ++b) r += static_cast<char>(declared >> (8 * b));
    return r + name + data;
  };
  ArchiveFile("8", "edek1.tsv", "1\t255\r\n2\r\n3\t0\r\n");
  ArchiveFile("8", "appx1.dat",
              record(1, "a", "AA", 2) + record(3, "b", "B", 1) + record(3, "c", "C", 0xFFFFFFF0u));
  ArchiveFile("8", "edek0.tsv", "1\t1\r\n");
  ArchiveFile("8", "appx0.dat", record(5, "x", "X", 1) + record(1, "y", "Y", 1));
  const std::string db = ImportFirmFolder("8");
  EXPECT_EQ(Texts(db, "SELECT id || ' ' || COALESCE(sub, '-') FROM edeklar ORDER BY id"),
            (std::vector<std::string>{"1 ff", "2 -", "3 -"}));
  EXPECT_EQ(Texts(db, "SELECT edek_id || ' ' || name || ' ' || length(blob) FROM appx1 ORDER BY name"),
            (std::vector<std::string>{"1 a 2", "3 b 1"}));
  EXPECT_TRUE(Texts(db, "SELECT name FROM appx0").empty());
  EXPECT_EQ(JobLogProblemCount(), 0) << LogText();
}

// A one-firm import takes a copy of its account set under a new ID, with
// the set's accounts only.
TEST_F(RestoreTables, AOneFirmImportCopiesItsAccountSet) {
  // The existing set takes ID 1, so the copied one has to get 2 and cannot keep its archive number
  // of 7.
  AddRow(Main(), "KontHdr", {{"nazwa", "Istniejący"}});
  ASSERT_TRUE(WriteFile(root_ + "/kont_hdr.tsv", "3\tHandel\r\n7\tUslugi\r\n"));
  ASSERT_TRUE(WriteFile(root_ + "/kont_lin.tsv",
                        "3\t401\t1\tA\r\n7\t402\t1\tB\r\n7\t403\r\n9\t1\r\n"));
  ArchiveFile("4", "BankAcct.tsv", "PLN\t1\r\n");
  // The last argument false makes this an import of one firm, unlike ImportFirmFolder, which
  // passes true. The firm's line names set 7, so set 3 and its account 401 are not taken.
  const Outcome out =
      Import(FirmLineText("4", [](FirmLine& l) { l.record.SetAccountSetId(7); }), 0, false);
  ASSERT_TRUE(out.ok) << LogText();
  const std::string main = folder_ + "/MAIN.MDB";
  EXPECT_EQ(Texts(main, "SELECT ID || ' ' || nazwa FROM KontHdr ORDER BY ID"),
            (std::vector<std::string>{"1 Istniejący", "2 Uslugi"}));
  EXPECT_EQ(Texts(main, "SELECT hdr_ID || ' ' || numer FROM KontLin ORDER BY numer"),
            (std::vector<std::string>{"2 402", "2 403"}));
  // The firm's own record must point to the new number. With the archive's 7 it would refer to a
  // set that does not exist in this database.
  FirmRecord firm;
  ASSERT_TRUE(firm.Load(out.id));
  EXPECT_EQ(firm.AccountSetId(), 2);
}

// The set's lines are read with the firm's tables: one that does not read is
// left out and named before the question whether to keep the firm.
TEST_F(RestoreTables, AnAccountOfTheSetThatDoesNotReadIsNamedBeforeTheQuestion) {
  // The unreadable header stands before the wanted one, so a bad line must not stop the search for
  // set 7. In the accounts file the bad line is in the middle, and the accounts on both sides of
  // it are expected.
  ASSERT_TRUE(WriteFile(root_ + "/kont_hdr.tsv", "x\tZły\r\n7\tUslugi\r\n"));
  ASSERT_TRUE(WriteFile(root_ + "/kont_lin.tsv", "7\t402\t1\tB\r\n7\t403\tjeden\r\n7\t404\r\n"));
  // The firm's folder is made empty, so what the log reports comes from the two account files and
  // not from the firm's tables.
  fs::create_directories(root_ + "/b/4");
  const Outcome out =
      Import(FirmLineText("4", [](FirmLine& l) { l.record.SetAccountSetId(7); }), 0, false);
  ASSERT_TRUE(out.ok) << LogText();
  // The question is asked because something could not be read. The log therefore has to name the
  // lines by then, as it is what the user decides on.
  EXPECT_TRUE(out.asked);
  EXPECT_EQ(Texts(folder_ + "/MAIN.MDB", "SELECT numer FROM KontLin ORDER BY numer"),
            (std::vector<std::string>{"402", "404"}));
  const std::string log = LogText();
  EXPECT_NE(log.find("kont_hdr.tsv, wiersz 1, kolumna 1 (ID): „x”"), std::string::npos) << log;
  EXPECT_NE(log.find("kont_lin.tsv, wiersz 2, kolumna 3 (rodzaj): „jeden”"), std::string::npos) << log;
}

// Hostile table files: each ends as counted lines or rows, never a crash,
// and the firm is in place with what could be read.
TEST_F(RestoreTables, HostileTableFilesAreCountedNotFatal) {
  struct Case {
    const char* what;
    const char* file;
    std::string content;
    int problems;
  };
  std::string manyFields = "T1";
  // With the code in front this makes 10,001 fields, far more than a goods line has columns.
  for (int i = 0; i < 10000; ++i) manyFields += "\t1";
  // The two oversized goods files count as one problem each. A line cut off at the end of the
  // file, a zero byte within a text or a line of tabs alone is tolerated and not counted. The
  // literal with the zero byte needs its length of 14, or the string would end after S-1.
  const Case cases[] = {
      {"cut mid-line", "BankAcct.tsv", "PLN\t11 22\tOpis\t1\r\nEUR\t33", 0},
      {"10,000 fields", "item.tsv", manyFields + "\r\n", 1},
      {"a 20 MB line", "item.tsv", "T2\t" + std::string(20u << 20, 'x') + "\r\n", 1},
      {"NUL bytes", "sesh.tsv", std::string("S-1\0ukryte\t1\r\n", 14), 0},
      {"a line of TABs only", "srodek.tsv", "\t\t\t\r\n", 0},
      {"invoice lines without the invoices' file", "inv_lin.tsv", "5\t1\tA\r\n", 0},
      {"an employee cut mid-line", "ee.tsv", "7\tNow", 0},
  };
  int key = 20;
  for (const Case& c : cases) {
    const std::string k = std::to_string(++key);
    ArchiveFile(k, c.file, c.content);
    // Problems add up over the whole test, so each case is judged by the difference. Each also
    // gets a firm folder of its own, which keeps the files of earlier cases out of it.
    const int before = JobLogProblemCount();
    const std::string db = ImportFirmFolder(k);
    EXPECT_TRUE(std::filesystem::exists(db)) << c.what;
    EXPECT_EQ(JobLogProblemCount() - before, c.problems) << c.what;
  }
}

// Assets keep their IDs; the liquidation date stands for the mark; the rate
// of a trip keeps four decimals; the owner of a settlement stays.
TEST_F(RestoreTables, AssetsAndVehiclesKeepTheirValues) {
  // The first asset has a liquidation date in its last column and no mark, and is expected with
  // likwid 1. The second has no date and gets 0. The name of 70 characters is cut to 50.
  ArchiveFile("7", "srodek.tsv",
              "17\t1\t" + std::string(70, 'o') +
                  "\t\t\t\t\t\t\t\t\t\t\t\t2021-06-30\r\n"
                  "18\t2\tB\r\n");
  // The two numbers have different scales: 100000 in ten-thousandths is a rate of 10.0, and 150 in
  // hundredths is a factor of 1.5.
  ArchiveFile("7", "WarAmort.tsv", "17\t2024\t100000\t150\r\n");
  ArchiveFile("7", "f1.tsv",
              "\tWA1234567\r\n2024-03-01\tWA1\t1\tT\tC\t10\t8358\t-1250\r\n");
  ArchiveFile("7", "pzd_rozl.tsv", "2024\tWA1\t7\r\n");
  const std::string db = ImportFirmFolder("7");
  EXPECT_EQ(Texts(db, "SELECT ID || ' ' || length(okreslenie) || ' ' || likwid || ' ' || "
                      "COALESCE(data_likwid, '-') FROM Srodek ORDER BY ID"),
            (std::vector<std::string>{"17 50 1 2021-06-30", "18 1 0 -"}));
  EXPECT_EQ(Texts(db, "SELECT stawka || ' ' || wsp || ' ' || sezon FROM WarunkiAmort"),
            std::vector<std::string>{"10.0 1.5 0"});
  EXPECT_EQ(Texts(db, "SELECT COALESCE(DATA, '-') || ' ' || PZD_NR || ' ' || STAWKA || ' ' || "
                      "WARTOSC FROM F1 ORDER BY PZD_NR"),
            (std::vector<std::string>{"2024-03-01 WA1 8358 -125000", "- WA123456 0 0"}));
  EXPECT_EQ(Texts(db, "SELECT wsl_id || ' ' || koszty_12 FROM Pzd_rozlicz"),
            std::vector<std::string>{"7 0"});
  EXPECT_EQ(JobLogProblemCount(), 0) << LogText();
}

// The administrator's line becomes database.ini's values (the portal's key
// opened from its seal), every rights file is read on its own, and a failed
// one names its own kind.
TEST_F(RestoreTables, UsersAdministratorAndRights) {
  // The archive holds the portal's key sealed, whereas the value expected in database.ini is the
  // plain one. The sealed text is therefore made here and put into the profile below.
  const auto key = SealForArchive("klucz-witryny");
  ASSERT_TRUE(key);
  // The line with ID 0 is the administrator, who gets no row in Usr: his password goes to
  // database.ini. User 7 becomes a row, his password taken over as it stands.
  ASSERT_TRUE(WriteFile(root_ + "/usr.tsv",
                        "0\tAdministrator\t\tK1$a$b\r\n7\tjan\tJan\tstare\t42\r\n"));
  fs::create_directories(root_ + "/user/0");
  // In the profile a line without a leading tab opens a section and a line with one gives a key
  // and its value.
  ASSERT_TRUE(WriteFile(root_ + "/user/0/profile.tsv",
                        "Criteria\r\n\tFilter\tS1\r\nWitryna\r\n\tkey\t" + *key +
                            "\r\n\tserver\tportal.example\r\ndatabase\r\n\tid\tBAZA-1\r\n"
                            "\tupd\t39\r\nSettings\r\n\tUserName\tAdam\r\n"));
  ASSERT_TRUE(WriteFile(root_ + "/usr_frm.tsv", "4\t1\t7\r\n"));
  ASSERT_TRUE(WriteFile(root_ + "/grp_.tsv", "9\t0\t2\r\n"));
  // The same right given twice breaks the table's key, so the file fails and leaves no row. The
  // rights read from the other files are expected all the same.
  ASSERT_TRUE(WriteFile(root_ + "/grp_wsl.tsv", "1\t3\t2\r\n1\t3\t2\r\n"));
  dao::CdbWorkspace ws = GetDbEngine().CreateWorkspace("users");
  dao::CdbDatabase mainDb = ws.OpenDatabase(folder_ + "/MAIN.MDB");
  // The steps are run directly, without an import around them, so the test fills in the context
  // they work from: the open database, the archive and target folders and the archive's two format
  // marks.
  RestoreContext run;
  run.mainDb = &mainDb;
  run.workspace = &ws;
  run.archiveFolder = root_;
  run.archiveRoot = root_;
  run.databaseFolder = folder_;
  run.archiveSealed = true;
  run.archiveUtf8 = true;
  EXPECT_TRUE(RunTableStep(UsersLayout(), run));
  // The result is not checked here, because one of the files is meant to fail. The loop goes on to
  // the other files whatever a step returns.
  for (const TableLayout& rights : RightsLayouts()) RunTableStep(rights, run);
  mainDb.Close();
  ws.Close();
  const std::string ini = folder_ + "/database.ini";
  // A missing key gives an empty text, which is how the checks below tell that a section was not
  // written to a file.
  const auto value = [](const char* section, const char* key, const std::string& file) {
    return platform::win::GetPrivateProfileString(section, key, "", file, 255);
  };
  EXPECT_EQ(value("supervisor", "pwd", ini), "K1$a$b");
  EXPECT_EQ(value("supervisor", "s", ini), "S1");
  EXPECT_EQ(value("database", "id", ini), "BAZA-1");
  EXPECT_EQ(value("database", "upd", ini), "39");
  EXPECT_EQ(value("upload", "server", ini), "portal.example");
  EXPECT_EQ(value("upload", "key", ini), "klucz-witryny");
  const std::string admin = folder_ + "/USER/0/settings.ini";
  // The user's own settings stay in his profile file, while the portal and database sections have
  // moved to database.ini and must not be left here as well.
  EXPECT_EQ(value("Settings", "UserName", admin), "Adam");
  EXPECT_EQ(value("Witryna", "server", admin), "");
  EXPECT_EQ(value("database", "id", admin), "");
  const std::string main = folder_ + "/MAIN.MDB";
  EXPECT_EQ(Texts(main, "SELECT ID || ' ' || NAME || ' ' || PASSWORD || ' ' || SARNET FROM Usr"),
            std::vector<std::string>{"7 jan stare 42"});
  EXPECT_EQ(Texts(main, "SELECT RIT_CLASS || ' ' || RIT_OPTION || ' ' || RIT_OBJECT || ' ' || USR_ID "
                        "FROM UsrXRit"),
            std::vector<std::string>{"2 4 1 7"});
  EXPECT_EQ(Texts(main, "SELECT RIT_CLASS || ' ' || RIT_OPTION || ' ' || RIT_OBJECT || ' ' || GRP_ID "
                        "FROM GrpXRit"),
            std::vector<std::string>{"0 9 0 2"});
  const std::string log = LogText();
  EXPECT_NE(log.find("Nie odtworzono praw grup do właścicieli"), std::string::npos) << log;
  EXPECT_EQ(JobLogProblemCount(), 1) << log;
}

// One owner over an existing one: his vehicles and holidays are replaced in
// the swap's transaction, so rows the archive cannot give leave the old
// ones in place.
TEST_F(RestoreTables, AnOwnerReplacedKeepsHisRowsUntilTheNewOnesAreIn) {
  struct Case {
    const char* what;
    const char* w2;
    bool done;
    std::vector<std::string> vehicles;
  };
  // The cases build on each other. The second expects the vehicles of the first, because the
  // failed swap has to leave them untouched; in another order the expected lists would be wrong.
  const Case cases[] = {
      {"new vehicles", "NEW1\tFiat\t1\r\nNEW2\tKia\r\n", true, {"NEW1 Fiat", "NEW2 Kia"}},
      {"a duplicate fails the swap", "DUP\tA\r\nDUP\tB\r\n", false, {"NEW1 Fiat", "NEW2 Kia"}},
  };
  const std::int32_t owner = AddOwner("Ewa", "Nowak", "1231231212");
  AddRow(Main(), "W2", {{"WSL_ID", owner}, {"PZD_NR", "OLD"}, {"PZD_MARKA", "Fiat"}});
  AddRow(Main(), "holidays", {{"wsl_id", owner}, {"yr", std::int16_t{2024}}, {"mth", std::uint8_t{1}}});
  for (const Case& c : cases) {
    fs::remove_all(root_);
    fs::create_directories(root_ + "/p/9");
    ASSERT_TRUE(WriteFile(root_ + "/p/9/w2.tsv", c.w2));
    TsvLine line;
    // The owner is number 9 in the archive, which is the name of his folder there. The ownerId set
    // below decides whom he replaces, and the two numbers need not agree.
    line.Number(9).Text("").Text("Nowak").Text("Ewa");
    dao::CdbWorkspace ws = GetDbEngine().CreateWorkspace("owner");
    dao::CdbDatabase mainDb = ws.OpenDatabase(folder_ + "/MAIN.MDB");
    OwnerImportCall call;
    call.archiveRoot = root_;
    call.workspace = &ws;
    call.mainDb = &mainDb;
    call.databaseFolder = folder_;
    call.ownerId = owner;
    call.ownerLine = line.bytes();
    call.archiveSealed = true;
    call.archiveUtf8 = true;
    // The answer is queued before the call, because replacing an existing owner asks for consent.
    sandbox_.answers().Push(IDYES);
    EXPECT_EQ(ImportOwner(call), c.done) << c.what;
    mainDb.Close();
    ws.Close();
    EXPECT_EQ(Texts(folder_ + "/MAIN.MDB",
                    "SELECT PZD_NR || ' ' || PZD_MARKA FROM W2 WHERE WSL_ID = " + std::to_string(owner) +
                        " ORDER BY PZD_NR"),
              c.vehicles)
        << c.what;
    // The archive has no holidays file, so the first import removes the old row and puts nothing
    // in its place. The failed second one has nothing to bring back.
    EXPECT_TRUE(Texts(folder_ + "/MAIN.MDB", "SELECT yr FROM holidays").empty()) << c.what;
  }
}

// Palettes: each run of a number makes its file anew, 30 markings at most,
// a number past the four lists ends the table.
TEST_F(RestoreTables, PalettesFollowTheirRuns) {
  struct Case {
    const char* what;
    std::vector<int> numbers;
    std::vector<std::pair<const char*, std::size_t>> files;  // name, markings
  };
  // Numbers 1 to 4 stand for frm, wsl, ee and doc. In the second case the last line starts a new
  // run of 1, so frm.pal holds that one marking and not three. In the third, 5 ends the reading
  // before the 1 that follows, so frm.pal is not filled.
  const Case cases[] = {
      {"35 lines of palette 3", std::vector<int>(35, 3), {{"ee.pal", 30}}},
      {"runs 1, 1, 2, 1", {1, 1, 2, 1}, {{"frm.pal", 1}, {"wsl.pal", 1}}},
      {"palette 5 ends", {4, 5, 1}, {{"doc.pal", 1}, {"frm.pal", 0}}},
  };
  for (const Case& c : cases) {
    fs::remove_all(root_);
    fs::create_directories(root_);
    // Palettes left by the case before would be taken for results of this one, so they are removed
    // together with the old archive folder.
    for (const char* name : {"frm.pal", "wsl.pal", "ee.pal", "doc.pal"}) fs::remove(folder_ + "/" + name);
    std::string lines;
    for (int n : c.numbers) lines += std::to_string(n) + "\tZnak\t1\tff\r\n";
    ASSERT_TRUE(WriteFile(root_ + "/pal.tsv", lines));
    RestoreContext run;
    run.archiveFolder = root_;
    run.databaseFolder = folder_;
    RestorePalettes(run);
    for (const auto& [name, count] : c.files) {
      // A marking takes 48 bytes, so 30 of them are 1440. A file that does not exist counts as
      // size 0, the same as an empty one.
      const std::string path = folder_ + "/" + name;
      EXPECT_EQ(fs::exists(path) ? fs::file_size(path) : 0u, 48 * count) << c.what << " " << name;
    }
  }
  EXPECT_EQ(JobLogProblemCount(), 0);
}

// The sample archive's parameters replace every period up to its newest;
// later ones stay; no bound on the periods taken.
TEST_F(RestoreTables, TheTemplateRefreshBringsParmsUpToTheSample) {
  const std::string program = temp_.file("program");
  fs::create_directories(program);
  // The variable directs the search for the sample archive to a temporary folder. It holds until
  // the end of the test, so each refresh below finds the file written for its case.
  kalder::testing::ScopedEnv programDir("KALDER_PROGRAM_DIR", program);
  std::vector<std::string> seventy;
  // The periods run from 1950 to 2019, before the three the database has of its own. All 70 are
  // therefore added and the three stay, 73 in all.
  for (int i = 0; i < 70; ++i) seventy.push_back(std::to_string(1950 + i) + "-01-01");
  std::vector<std::string> seventyAndOwn = seventy;
  for (const char* own : {"2020-01-01", "2023-01-01", "2025-01-01"}) seventyAndOwn.push_back(own);
  struct Case {
    std::vector<std::string> periods;
    std::vector<std::string> expected;
  };
  // In the first case the newest sample period is July 2024, so the database's 2020 and 2023 give
  // way and 2025 stays. A sample with no periods has no newest one and must leave the table as it
  // was.
  const Case cases[] = {
      {{"2021-01-01", "2022-01-01", "2024-07-01"},
       {"2021-01-01", "2022-01-01", "2024-07-01", "2025-01-01"}},
      {seventy, seventyAndOwn},
      {{}, {"2020-01-01", "2023-01-01", "2025-01-01"}},
  };
  const std::string main = folder_ + "/MAIN.MDB";
  for (const Case& c : cases) {
    // The table is set back to the same three periods each time, so no case sees what an earlier
    // refresh brought.
    Main().Execute("DELETE FROM parms", dao::dbFailOnError);
    for (int year : {2020, 2023, 2025})
      AddRow(Main(), "parms", {{"from_date", DateValue(year, 1, 1)}});
    std::string parms;
    for (const std::string& d : c.periods) parms += d + "\t100\r\n";
    fs::remove_all(root_);
    fs::create_directories(root_);
    ASSERT_TRUE(WriteFile(root_ + "/parms.tsv", parms));
    fs::remove(program + "/demo.kdx");
    // The archive is written behind a label that begins with KDX, as the reader expects in front
    // of the packed files. The previous sample is removed first, so the new one is not mixed with
    // it.
    ASSERT_TRUE(ZipFolderToArchive(program + "/demo.kdx", root_, "KDX" + FormatLabel(0, "id", 0, 0, "", "", "")));
    GetArchiveService().refreshParms(folder_);
    EXPECT_EQ(Texts(main, "SELECT from_date FROM parms ORDER BY from_date"), c.expected)
        << c.periods.size();
  }
  // The last case had an empty sample, so after the table was reset nothing may be left of the
  // 1950 period that the second case had brought in.
  EXPECT_EQ(Texts(main, "SELECT koszt_prac FROM parms WHERE from_date = '1950-01-01'").size(), 0u);
}

}  // namespace
}  // namespace kdx
