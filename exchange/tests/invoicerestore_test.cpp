/*
 * Checks how a firm's invoicing files are turned into database rows. Most tests write inv_hdr.tsv
 * and its companions as archive files, import them with ImportFirmFolder, and compare the rows,
 * the line blocks and the job log's problems with what the text should give. Headers carry the
 * invoice IDs that lines, payments and advances refer to, so a record whose header is absent is
 * counted and left out. The last test fills a real firm, exports it, imports the archive through
 * the wizard and compares both databases.
 */
#include <gtest/gtest.h>

#include <initializer_list>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "bank/currency/currencyrate.h"
#include "database/fields/fieldhelpers.h"
#include "exchange/tests/restorefixture.h"
#include "invoicing/model/invlineblock.h"
#include "invoicing/model/invoicerow.h"

namespace kdx {
namespace {

namespace dao = platform::dao;

// A header line has 59 columns, and set numbers them from 0. The log counts from 1, so column 7
// here is reported as kolumna 8.
std::string Header(std::initializer_list<std::pair<int, std::string>> set) { return ColumnsLine(59, set); }

// The lines of a line array as "position:code:name" joined by blanks.
std::string LinesText(const LinePtrArray& lines) {
  std::string out;
  for (int i = 0; i < LinePtrArray::kSlots; ++i)
    if (const InvLine* l = lines.At(i)) {
      if (!out.empty()) out += ' ';
      out += std::to_string(l->position);
      out += ':';
      out += DecodeBase36Digits(*l);
      out += ':';
      out += l->JoinedDescription();
    }
  return out;
}

// Each invoice as "ID own-lines | entry-lines | ..." from its line block.
std::vector<std::string> Blocks(const std::string& database) {
  dao::CdbDatabase db = GetDbEngine().OpenDatabase(database);
  dao::CdbRecordset rs = db.OpenRecordset("Invoice", dao::dbOpenTable);
  // The index gives the rows in ID order, which the expected lists rely on. An invoice without
  // lines of its own comes out as its ID and a blank, as in "11 ".
  rs.SetIndex("PrimaryKey");
  std::vector<std::string> out;
  for (rs.MoveFirst(); !rs.GetEOF(); rs.MoveNext()) {
    InvLineBlock block;
    block.ReadFromRecord(rs);
    LinePtrArray own;
    block.GetLines(own);
    std::string text = std::to_string(rs.GetField("ID").lVal()) + " " + LinesText(own);
    for (int i = 0; i < block.CorrCount(); ++i) {
      LinePtrArray entry;
      block.CorrectionLinesAt(i, entry);
      text += " | " + LinesText(entry);
    }
    out.push_back(text);
  }
  rs.Close();
  db.Close();
  return out;
}

// The header columns by the document's kind: the notes in pieces of 255,
// the currency's default, the option bits and margin kind, the base invoice
// and the settlement; an impossible date leaves its invoice out, reported.
TEST_F(RestoreTables, InvoicesFollowTheirKinds) {
  const std::string bal = std::to_string(MakePackedDate(2024, 2, 1));
  struct Case {
    const char* what;
    std::string line;
    // Bal and BalDate come apart by kind. The first invoice has a settlement date and gets 1 with
    // that date; the correction with ID 4 also has one in its line, yet gets 1 with date 0.
    std::string expected;  // note lengths, spare2, ApplyToID, Bal, BalDate, DocDate; "" not kept
  };
  // A note of 256 is split 255 + 1, and one of 511 is split 255 + 255 + 1. Which column feeds
  // ApplyToID depends on the kind: invoice 2 takes 1 from column 38 and ignores the 2 in column
  // 39, correction 4 takes column 39, and an order takes column 39 when column 4 marks it as
  // correcting, so 6 gets 5 while pro forma 5 gets none.
  const Case cases[] = {
      {"notes 255, no currency, signatures",
       Header({{0, "1"}, {3, "0"}, {5, "1"}, {7, "2024-01-31"}, {18, std::string(255, 'a')},
               {35, "2024-02-01"}}),
       "255 0 0 6 - 1 " + bal + " 2024-01-31"},
      {"notes 256, based on 1, gross, both sign",
       Header({{0, "2"}, {3, "0"}, {5, "2"}, {18, std::string(256, 'b')}, {28, "EUR"}, {29, "43215"},
               {30, "4"}, {38, "1"}, {39, "2"}, {44, "1"}, {46, "1"}, {47, "1"}}),
       "255 1 0 1 1 0 0 -"},
      {"notes 510, bill, margin 2, rate set 3",
       Header({{0, "3"}, {3, "1"}, {5, "3"}, {18, std::string(510, 'c')}, {24, "3"}, {38, "1"},
               {39, "1"}, {43, "2"}, {45, "1"}}),
       "255 255 0 830 - 0 0 -"},
      {"notes 511, correction",
       Header({{0, "4"}, {3, "2"}, {5, "4"}, {18, std::string(511, 'd')}, {35, "2024-01-01"},
               {39, "1"}}),
       "255 255 1 6 1 1 0 -"},
      {"pro forma", Header({{0, "5"}, {3, "-1"}, {5, "5"}, {39, "1"}}), "0 0 0 6 - 1 0 -"},
      {"correcting order", Header({{0, "6"}, {3, "-1"}, {4, "2"}, {5, "6"}, {39, "5"}}),
       "0 0 0 6 5 1 0 -"},
      {"30 February",
       Header({{0, "7"}, {3, "0"}, {5, "7"}, {7, "2023-02-30"}, {35, "2023-02-30"}}),
       ""},
  };
  // The cases go into one file in ID order, so the row number in the log equals the ID: the
  // impossible date is in wiersz 7.
  std::string file;
  for (const Case& c : cases) file += c.line;
  ArchiveFile("30", "inv_hdr.tsv", file);
  const std::string db = ImportFirmFolder("30");
  // COALESCE is needed because a single NULL would turn the whole joined text into NULL. abs lets
  // a true value stored as -1 read as 1.
  const auto rows = Texts(
      db,
      "SELECT length(COALESCE(note1, '')) || ' ' || length(COALESCE(note2, '')) || ' ' || "
      "length(COALESCE(note3, '')) || ' ' || spare2 || ' ' || COALESCE(ApplyToID, '-') || ' ' || "
      "abs(Bal) || ' ' || BalDate || ' ' || COALESCE(DocDate, '-') FROM Invoice ORDER BY ID");
  std::vector<std::string> kept;
  for (const Case& c : cases)
    if (!c.expected.empty()) kept.push_back(c.expected);
  EXPECT_EQ(rows, kept) << LogText();

  dao::CdbDatabase firm = GetDbEngine().OpenDatabase(db);
  dao::CdbRecordset rs = firm.OpenRecordset("SELECT spare1 FROM Invoice ORDER BY ID", dao::dbOpenSnapshot);
  std::vector<std::string> rates;
  for (; !rs.GetEOF(); rs.MoveNext()) {
    // The encoded number is the rate times ten plus the digit of column 30: 43215 and 4 give
    // 432154. An invoice without a currency gets PLN and 10.
    const CurrencyRate rate = ReadStoredCurrency(rs);
    rates.push_back(rate.Code() + " " + std::to_string(rate.Encode()));
  }
  rs.Close();
  firm.Close();
  EXPECT_EQ(rates[0], "PLN 10");
  EXPECT_EQ(rates[1], "EUR 432154");
  // Invoice 7 holds two impossible dates but counts as one problem.
  EXPECT_EQ(JobLogProblemCount(), 1) << LogText();
  EXPECT_NE(LogText().find("inv_hdr.tsv, wiersz 7, kolumna 8 (DocDate): „2023-02-30” – nie ma takiego dnia"),
            std::string::npos)
      << LogText();
}

// An invoice in a currency without a rate above zero would bring its euros
// into the registers as złoty: it is left out, named; one of a negative rate
// is no rate either.
TEST_F(RestoreTables, AForeignInvoiceWithoutARateAboveZeroIsLeftOutAndNamed) {
  // Invoice 1 has no rate and invoice 2 a negative one, so 3 alone is kept. The log names the
  // first by its document number 7 from column 5, not by its ID, and the second by the rate's
  // column, 29 here and 30 in the log.
  ArchiveFile("30", "inv_hdr.tsv",
              Header({{0, "1"}, {3, "0"}, {5, "7"}, {7, "2025-03-10"}, {28, "EUR"}}) +
                  Header({{0, "2"}, {3, "0"}, {5, "8"}, {7, "2025-03-10"}, {28, "EUR"}, {29, "-430"}, {30, "2"}}) +
                  Header({{0, "3"}, {3, "0"}, {5, "9"}, {7, "2025-03-10"}, {28, "EUR"}, {29, "430"}, {30, "2"}}));
  const std::string db = ImportFirmFolder("30");
  EXPECT_EQ(Texts(db, "SELECT ID FROM Invoice"), (std::vector<std::string>{"3"})) << LogText();
  EXPECT_EQ(JobLogProblemCount(), 2) << LogText();
  EXPECT_NE(LogText().find("Nie odtworzono faktury (wiersz 1 pliku inv_hdr.tsv): Dokument nr 7 jest w walucie "
                           "EUR, a nie ma kursu waluty większego od zera"),
            std::string::npos)
      << LogText();
  EXPECT_NE(LogText().find("inv_hdr.tsv, wiersz 2, kolumna 30: „-430”"), std::string::npos) << LogText();
}

// Lines go to their invoice by position (the later of one position wins), a
// correction's to an entry of the invoice it corrects; a correction whose
// invoice is missing and a line without its invoice are counted lines, and
// the lines after them still find their invoices.
TEST_F(RestoreTables, InvoiceLinesAndCorrections) {
  // Amounts in the files are in hundredths and are stored in ten-thousandths: the -1000 of
  // correction 11 becomes a CorrAmt of -100000 on invoice 10, and a purchase price of 12345 reads
  // back as 123.45.
  ArchiveFile("31", "inv_hdr.tsv",
              Header({{0, "10"}, {3, "0"}, {5, "1"}, {7, "2024-03-01"}}) +
                  Header({{0, "11"}, {3, "2"}, {5, "2"}, {7, "2024-03-05"}, {27, "-1000"}, {39, "10"}}) +
                  Header({{0, "12"}, {3, "2"}, {5, "3"}, {7, "2024-03-06"}, {39, "99"}}) +
                  Header({{0, "14"}, {3, "1"}, {5, "4"}}));
  // Position 2 of invoice 10 comes before position 1 and then again, so both the ordering and the
  // later line's win are tested. The byte FF stands for a line break. Its literal is split because
  // the d of duzy is a hex digit and would be read as part of the escape.
  ArchiveFile("31", "inv_lin.tsv",
              ColumnsLine(17, {{0, "10"}, {1, "2"}, {2, "B"}, {3, "pierwsza"}}) +
                  ColumnsLine(17, {{0, "10"}, {1, "1"}, {2, "A"}, {3, "Mlotek\xFF" "duzy"}}) +
                  ColumnsLine(17, {{0, "10"}, {1, "2"}, {2, "B2"}, {3, "druga"}}) +
                  ColumnsLine(17, {{0, "11"}, {1, "1"}, {2, "A"}, {3, "po korekcie"}}) +
                  ColumnsLine(17, {{0, "12"}, {1, "1"}, {2, "X"}}) +
                  ColumnsLine(17, {{0, "13"}, {1, "1"}, {2, "S"}}) +
                  ColumnsLine(17, {{0, "14"}, {1, "1"}, {2, "12345678901234"}, {10, "12345"}}));
  const std::string db = ImportFirmFolder("31");
  // The line of correction 11 moves to invoice 10 after the bar, leaving 11 empty. Header 12 stays
  // although the invoice it corrects, 99, is absent; its line alone is lost.
  EXPECT_EQ(Blocks(db), (std::vector<std::string>{"10 1:A:Mlotek\nduzy 2:B2:druga | 1:A:po korekcie",
                                                  "11 ", "12 ", "14 1:12345678901234:"}));
  EXPECT_EQ(Texts(db, "SELECT ID || ' ' || CorrCnt || ' ' || CorrAmt FROM Invoice WHERE ID = 10"),
            std::vector<std::string>{"10 1 -100000"});
  dao::CdbDatabase firm = GetDbEngine().OpenDatabase(db);
  dao::CdbRecordset rs = firm.OpenRecordset("SELECT * FROM Invoice WHERE ID = 14", dao::dbOpenSnapshot);
  InvLineBlock block;
  block.ReadFromRecord(rs);
  LinePtrArray own;
  block.GetLines(own);
  // At gives null for an empty slot, so the test has to stop before the next line reads through
  // it.
  ASSERT_NE(own.At(0), nullptr);
  EXPECT_EQ(own.At(0)->PurchasePrice(), CAmount::FromParts(123, 4500));
  rs.Close();
  firm.Close();
  const std::string log = LogText();
  EXPECT_NE(log.find("Nie odtworzono pozycji korekty nr 3: brak dokumentu, który koryguje"),
            std::string::npos)
      << log;
  EXPECT_NE(log.find("Nie odtworzono wiersza 6 pliku inv_lin.tsv: w pliku inv_hdr.tsv brak jego nagłówka"),
            std::string::npos)
      << log;
  EXPECT_EQ(JobLogProblemCount(), 2) << log;
}

// Payments: the currency's defaults, the second rate only for a foreign
// currency, a rate too large to store; previous advances numbered in runs;
// notes unescaped, cut and stored optional unless marked; a payment of no
// invoice counted.
TEST_F(RestoreTables, InvoicePaymentsAdvancesAndNotes) {
  ArchiveFile("32", "inv_hdr.tsv", Header({{0, "7"}, {5, "1"}}) + Header({{0, "9"}, {5, "2"}}));
  // A PLN payment gets 10 for both rates whatever its line says, so the 5 and the 99 are dropped.
  // For EUR, 4321 and 3 join into 43213. The USD rate is too large and is stored as 0, while its
  // second rate 432 is kept; this adds no problem to the count, which is 1 for the payment of the
  // absent invoice 8.
  ArchiveFile("32", "inv_pay.tsv",
              "7\t2024-01-02\t100\r\n"
              "7\t\t200\tPLN\t5\t1\t\t2\t99\r\n"
              "9\t\t300\tEUR\t4321\t3\t\t1\r\n"
              "9\t\t400\tUSD\t100000000\t1\t\t\t432\r\n"
              "8\t\t500\r\n");
  // Numbering restarts whenever the invoice changes from one row to the next, so the return to 7
  // after 9 gets 1 again, not 3.
  ArchiveFile("32", "prev_adv.tsv",
              "7\t2024-01-01\tFZ 1/24\r\n7\t\tFZ 2/24\tKSEF-2\r\n9\r\n7\t\tFZ 3/24\r\n");
  // A third column of 1 makes a note not optional; a missing one or 0 leaves it optional. The 300
  // characters of C are cut to 255.
  ArchiveFile("32", "InvNotes.tsv",
              "A\tx\xFFy\t1\r\nB\tz\r\nC\t" + std::string(300, 'n') + "\t0\r\n");
  const std::string db = ImportFirmFolder("32");
  EXPECT_EQ(Texts(db, "SELECT inv_id || ' ' || COALESCE(pay_date, '-') || ' ' || pay_amt || ' ' || "
                      "cy_code || ' ' || xrate1 || ' ' || xrate2 || ' ' || method FROM inv_pay "
                      "ORDER BY pay_amt"),
            (std::vector<std::string>{"7 2024-01-02 10000 PLN 10 10 0", "7 - 20000 PLN 10 10 2",
                                      "9 - 30000 EUR 43213 0 1", "9 - 40000 USD 0 432 0"}));
  EXPECT_EQ(Texts(db, "SELECT inv_id || ' ' || ord || ' ' || COALESCE(full_no, '-') || ' ' || "
                      "COALESCE(ref, '-') FROM prev_adv ORDER BY rowid"),
            (std::vector<std::string>{"7 1 FZ 1/24 -", "7 2 FZ 2/24 KSEF-2", "9 1 - -", "7 1 FZ 3/24 -"}));
  EXPECT_EQ(Texts(db, "SELECT cat || ' ' || abs(optional) || ' ' || length(note1) || ' ' || "
                      "replace(substr(note1, 1, 3), char(10), '/') FROM InvNotes ORDER BY cat"),
            (std::vector<std::string>{"A 0 3 x/y", "B 1 1 z", "C 1 255 nnn"}));
  const std::string log = LogText();
  EXPECT_NE(log.find("Nie odtworzono wiersza 5 pliku inv_pay.tsv: w pliku inv_hdr.tsv brak jego nagłówka"),
            std::string::npos)
      << log;
  EXPECT_EQ(JobLogProblemCount(), 1) << log;
}

// The invoicing of a firm exported and imported into a new folder comes back
// row by row, the line blocks byte for byte (a correction's entry too).
TEST_F(RestoreTables, InvoicesComeBackWhole) {
  const std::int32_t firm = AddFirm("Alfa", "111-222-33-44");
  CurrencyRate euro;
  euro.Set("EUR", 43215);
  const auto line = [](std::uint16_t position, const char* code, const char* name) {
    auto l = std::make_unique<InvLine>();
    l->position = position;
    EXPECT_TRUE(EncodeLongDigits(*l, code));
    l->SetDescription(name);
    l->SetUnit("szt");
    l->price = CAmount::FromParts(12, 3400);
    l->quantity = 2.5;
    l->rateCode = 1;
    l->SetClassification("25.73");
    l->SetAccount("701");
    l->gtu = 6;
    return l;
  };
  {
    dao::CdbDatabase db = GetDbEngine().OpenDatabase(GetFirmDatabasePath(firm));
    dao::CdbRecordset rs = db.OpenRecordset("Invoice", dao::dbOpenTable);
    struct Doc {
      std::int16_t type;
      std::int32_t applyTo;
      const char* notes;
    };
    // The second and fourth correct the first, the fourth with no line changed.
    const Doc docs[] = {{0, 0, "Zapłacono\tprzelewem\nDziękujemy"}, {2, 1, ""}, {1, 0, ""}, {2, 1, ""}};
    // The rows are given no ID. Numbers from 1 are expected of the empty table, since the
    // corrections and the Seek below refer to the first invoice as 1.
    std::int32_t no = 0;
    for (const Doc& d : docs) {
      ++no;
      // Every column as the invoicing writes it.
      const FieldValues values = {
          {"series", "FV"}, {"per", std::int16_t{2024}}, {"Type", d.type}, {"typex", std::uint8_t{0}},
          {"No", no}, {"NoSuffix", "/24"}, {"DocDate", DateValue(2024, 3, no)},
          {"AgeDate", DateValue(2024, 4, no)}, {"ShipDate", DateValue(2024, 2, 28)},
          {"ShipMonthly", false}, {"NIP", "DE123"}, {"VATN", "DE123"}, {"Name", "Nabywca Łódź"},
          {"Address", "Hauptstraße 1"}, {"country", "DE"}, {"Regon", "12345678901234"},
          {"NazwaOdb", "Odbiorca"}, {"AdresOdb", "ul. Krótka 2"}, {"rola_odb", std::uint8_t{2}},
          {"Signatory", "Anna"}, {"note1", TextToVariantOrNull(d.notes)}, {"dok_nab", "ZAM 7"},
          {"reason", TextToVariantOrNull(d.type == 2 ? "Rabat" : "")}, {"PriceLevel", std::int16_t{1}}, {"Discount", 2.5},
          {"TaxByItem", true}, {"spare2", std::int16_t{0x0306}}, {"DocAmt", Money(1500000 * no)},
          {"Payment", std::int16_t{1}}, {"Paid", d.type == 1}, {"spare1", Money(euro.ToStoredRaw())},
          {"flags", std::int32_t{2}}, {"doc_type", std::uint8_t{4}}, {"proc", std::int32_t{0x1001}},
          {"BankAcct", "11 2222 3333"}, {"ApplyNo", std::int32_t{0}},
          {"Bal", d.type != 1}, {"BalDate", d.type == 0 ? std::int32_t(MakePackedDate(2024, 4, 2)) : 0},
          {"P_15ZK", Money(-20000)}, {"ref", "KSEF-" + std::to_string(no)}, {"sesh_no", "S-1"},
          {"full_no", "FV " + std::to_string(no) + "/24"}, {"time_sent", TimeToVariant(1710000000)},
          {"time_done", TimeToVariant(1710000060)}, {"failure", "zła\nsesja"}, {"digest", "abc="}};
      rs.AddNew();
      for (const auto& [field, value] : values) rs.SetField(field, value);
      // Left unset for a document that corrects none, because the import leaves the column NULL
      // there and the rows are compared whole.
      if (d.applyTo != 0) rs.SetField("ApplyToID", d.applyTo);
      // A correction's lines are an entry of the invoice it corrects.
      if (d.type != 2) {
        InvLineBlock block;
        LinePtrArray lines;
        lines.Put(0, line(1, "12345678901234", "Młotek\nduży"));
        // A unit Windows-1250 lacks comes back as typed.
        std::unique_ptr<InvLine> floor = line(3, "U1", "Cyklinowanie");
        floor->SetUnit("m²");
        // Slot 2 holds position 3 and slot 1 stays empty, so a gap in the lines has to survive the
        // trip too.
        lines.Put(2, std::move(floor));
        ASSERT_TRUE(block.SetLines(lines));
        block.WriteToRecord(rs);
      }
      rs.Update();
    }
    // The correction's entry in the first invoice.
    rs.SetIndex("PrimaryKey");
    rs.Seek("=", {dao::Variant(std::int32_t{1})});
    ASSERT_FALSE(rs.GetNoMatch());
    InvLineBlock block;
    block.ReadFromRecord(rs);
    LinePtrArray changed;
    changed.Put(0, line(1, "12345678901234", "Młotek\nmniejszy"));
    // The entries must agree with the correcting documents, as the import rebuilds them from
    // those. Document 2 is dated 2 March and has a DocAmt of 1500000 * 2 = 3000000
    // ten-thousandths, which is 300; document 4 likewise gives 4 March and 600.
    ASSERT_GE(block.AddCorrection(MakePackedDate(2024, 3, 2), 2, "/24", CAmount::FromParts(300, 0),
                                  changed),
              0);
    ASSERT_GE(block.AddCorrection(MakePackedDate(2024, 3, 4), 4, "/24", CAmount::FromParts(600, 0),
                                  LinePtrArray()),
              0);
    // The recordset still stands on the row found by Seek, and Edit opens that row so that the
    // block with both entries replaces the earlier one.
    rs.Edit();
    block.WriteToRecord(rs);
    rs.Update();
    rs.Close();
    AddRow(db, "inv_pay",
           {{"inv_id", std::int32_t{1}}, {"pay_date", DateValue(2024, 4, 2)}, {"pay_amt", Money(1000000)},
            {"cy_code", "EUR"}, {"xrate1", std::int32_t{43215}}, {"xrate2", std::int32_t{43300}},
            {"method", std::uint8_t{2}}});
    AddRow(db, "inv_pay",
           {{"inv_id", std::int32_t{3}}, {"pay_date", DateValue(2024, 4, 3)}, {"pay_amt", Money(500)},
            {"cy_code", "PLN"}, {"xrate1", std::int32_t{10}}, {"xrate2", std::int32_t{10}},
            {"method", std::uint8_t{0}}});
    // ord has to run from 1 without gaps, since the import numbers the advances itself and the
    // column is compared.
    for (std::int16_t ord = 1; ord <= 2; ++ord)
      AddRow(db, "prev_adv",
             {{"inv_id", std::int32_t{1}}, {"ord", ord}, {"full_no", "FZ " + std::to_string(ord) + "/24"},
              {"ref", "KSEF-" + std::to_string(ord)}, {"inv_date", DateValue(2024, 1, ord)}});
    AddRow(db, "InvNotes", {{"cat", "Płatność"}, {"optional", false}, {"note1", "Termin\n14 dni"}});
    db.Close();
  }
  ASSERT_TRUE(ExportDatabases({kWholeDatabase, "", 0, "", false}));
  const std::string folder = ImportThroughWizard(archive_);
  EXPECT_EQ(sandbox_.answers().lastText(), "Import bazy danych zakończył się pomyślnie")
      << kalder::testing::ReadFile(ImportLogPath(archive_));
  for (const char* query : {"SELECT * FROM Invoice ORDER BY ID", "SELECT * FROM inv_pay ORDER BY inv_id",
                            "SELECT * FROM prev_adv ORDER BY inv_id, ord",
                            "SELECT * FROM InvNotes ORDER BY cat"}) {
    // Two empty results would be equal as well, so the source must be shown to have rows before
    // the comparison means anything.
    const auto before = Rows(GetFirmDatabasePath(firm), query);
    EXPECT_FALSE(before.empty()) << query;
    EXPECT_EQ(Rows(FirmDatabasePathIn(folder, firm), query), before) << query;
  }
  EXPECT_EQ(SchemaDifferences(FirmDatabasePathIn(folder, firm), schema::FirmSchema()), "");
  EXPECT_EQ(SchemaDifferences(folder + "/MAIN.MDB", schema::MainSchema()), "");
}

}  // namespace
}  // namespace kdx
