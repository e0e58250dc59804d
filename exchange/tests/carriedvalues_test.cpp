#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <memory>

#include "base/app/appcontext.h"
#include "base/text/utf8.h"
#include "database/pool/dbpool.h"
#include "database/fields/fieldhelpers.h"
#include "exchange/kdx/secrets.h"
#include "exchange/restore/generaltables.h"
#include "exchange/tests/restorefixture.h"
#include "invoicing/model/invlineblock.h"
#include "invoicing/window/ksefrecords.h"
#include "ksef/offline/ksefoffline.h"

// Texts the archive carries as the database stores them (the e-invoice
// system's numbers, an advance invoice's number, a declaration's return and
// receipt) and the declarant's names come back as they went, through an
// export of all databases and the import into a new folder; archives of
// the designed writer and older ones of this program still read right.

namespace kdx {
namespace carriedvalues_test {

namespace dao = platform::dao;

// Characters Windows-1250 lacks (ø, ✓) in a stored column stay; a TAB, a
// line feed and CR LF inside it do not split the line.
const char* const kStoredTexts[] = {
    "FV 1/2024 Łódź",
    "FV\t2/2024",
    "FV 3/2024\nbis",
    "Søren ✓ \r\n",
};

std::string Row(const std::string& db, const std::string& sql) {
  const auto rows = Texts(db, sql);
  return rows.empty() ? "<none>" : rows.front();
}

TEST_F(RestoreTables, TextsKeptAsStoredComeBackAsStored) {
  const std::int32_t firm = AddFirm("Alfa", "111-222-33-44");
  std::int32_t no = 0;
  for (const char* text : kStoredTexts) {
    ++no;
    AddFirmRow(firm, "Invoice",
               {{"series", "FV"}, {"per", std::int16_t{2024}}, {"Type", std::int16_t{0}}, {"No", no},
                {"DocDate", DateValue(2024, 3, 1)}, {"ref", text}, {"sesh_no", text},
                {"full_no", text}, {"digest", text}});
    AddFirmRow(firm, "prev_adv",
               {{"inv_id", no}, {"ord", std::int16_t{1}}, {"full_no", text}, {"ref", text},
                {"inv_date", DateValue(2024, 1, 5)}});
  }
  // A return and its receipt as filed: XML of UTF-8 with line ends of both
  // kinds, an indent by TAB and a character Windows-1250 lacks.
  const std::string doc =
      "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<Deklaracja>\n\t<Nazwa>Spółka „Zorza” Łódź ø</Nazwa>"
      "\r\n</Deklaracja>";
  const std::string upo =
      "<Potwierdzenie>\n\t<NazwaPodmiotu>Spółka „Zorza” sp. z o.o., Łódź</NazwaPodmiotu>\n"
      "\t<Skrot>Łódź ✓</Skrot>\n</Potwierdzenie>";
  AddFirmRow(firm, "edeklar",
             {{"symbol", "VAT-7"}, {"status", std::int16_t{200}}, {"ref", "ab12cd ✓"},
              {"thru_date", std::int32_t(MakePackedDate(2024, 1, 31))}, {"doc", doc}, {"UPO", upo},
              {"info", "Złożono\tw terminie\n"}, {"note", "Uwaga: Łódź\r\n"}});
  ASSERT_TRUE(ExportDatabases({kWholeDatabase, "", 0, "", false}));
  const std::string folder = ImportThroughWizard(archive_);
  const std::string db = FirmDatabasePathIn(folder, firm);
  no = 0;
  for (const char* text : kStoredTexts) {
    ++no;
    const std::string n = std::to_string(no);
    for (const char* field : {"ref", "sesh_no", "full_no", "digest"})
      EXPECT_EQ(Row(db, std::string("SELECT ") + field + " FROM Invoice WHERE No = " + n), text)
          << field << " " << text;
    for (const char* field : {"full_no", "ref"})
      EXPECT_EQ(Row(db, std::string("SELECT ") + field + " FROM prev_adv WHERE inv_id = " + n), text)
          << "prev_adv." << field << " " << text;
  }
  EXPECT_EQ(Row(db, "SELECT doc FROM edeklar"), doc);
  EXPECT_EQ(Row(db, "SELECT UPO FROM edeklar"), upo);
  EXPECT_EQ(Row(db, "SELECT ref FROM edeklar"), "ab12cd ✓");
  EXPECT_EQ(Row(db, "SELECT info FROM edeklar"), "Złożono\tw terminie\n");
  EXPECT_EQ(Row(db, "SELECT note FROM edeklar"), "Uwaga: Łódź\r\n");
}

// The declarant's names and tax office fill their columns with Polish
// letters: cut in characters, never in bytes.
TEST_F(RestoreTables, ADeclarantsNamesComeBackWholeInCharacters) {
  const std::int32_t firm = AddFirm("Alfa", "111-222-33-44");
  struct Case {
    const char* field;
    std::string text;  // as long as its column, or nearly
  };
  const Case cases[] = {
      {"first_name", "Małgorzata-Łęż"},
      {"last_name", "Żółkiewska-Chrząszczyńsk-Łęcka"},
      {"US", "Pierwszy Urząd Skarbowy Łódź-Śródmieście"},
      {"kraj1", "Rzeczpospolita Polska żó"},
      {"kraj2", "Rzeczpospolita Polska żó"},
      {"phone", "+48 600 ąę 1"},
  };
  FieldValues row = {{"symbol", "PIT-36"}, {"thru_date", std::int32_t(MakePackedDate(2023, 12, 31))}};
  for (const Case& c : cases) row.push_back({c.field, c.text});
  AddFirmRow(firm, "edeklar", row);
  ASSERT_TRUE(ExportDatabases({kWholeDatabase, "", 0, "", false}));
  const std::string folder = ImportThroughWizard(archive_);
  const std::string after = FirmDatabasePathIn(folder, firm);
  for (const Case& c : cases)
    EXPECT_EQ(Row(after, std::string("SELECT ") + c.field + " FROM edeklar"), c.text) << c.field;
  EXPECT_EQ(ToCodePoints(Row(after, "SELECT last_name FROM edeklar")).size(), 30u);
}

// A designed writer's archive holds Windows-1250 in the stored columns its
// database kept so (an invoice's number, a note's category) and the UTF-8 of
// the XML documents it kept as UTF-8 (a return, its receipt, a KSeF
// session's receipt: escaped memos). This program's archives hold UTF-8,
// but its earliest ones held a note's category (unescaped) and a session's
// receipt (escaped) in Windows-1250, and later ones without the label's
// line "utf8" held both as escaped UTF-8, under the same label. Each reads
// as its writer meant; the bytes below are what each writer put there.
// The earliest writer's "ZESPÓŁ" is also valid UTF-8 ("ZESPӣ"), beside
// "Różne", which is not: the file is read one way.
TEST_F(RestoreTables, StoredTextsOfOlderArchivesReadAsTheirWritersWroteThem) {
  struct Case {
    const char* what;
    bool sealed;  // the label's lines 10 and 11
    bool utf8;
    std::string number;          // inv_hdr column 54 and prev_adv column 3 as written
    std::string receipt;         // edek1 column 25 as written
    std::string sessionReceipt;  // sesh column 3 as written
    std::vector<std::string> categories;  // InvNotes column 1 as written
    std::vector<std::string> categoriesRead;
  };
  const Case cases[] = {
      {"designed writer", false, false, "FV 1/2024 \xA3\xF3\x64\x9F", "Spółka\xFF" "Łódź",
       "<UPO>\xFF\xFE<N>Ministerstwo Finansów</N>\xFF</UPO>", {"ZESP\xD3\xA3"}, {"ZESPÓŁ"}},
      {"this program, category and receipt in Windows-1250", true, false, "FV 1/2024 Łódź",
       "Spółka\xFF" "Łódź", "<UPO>\xFF\xFE<N>Ministerstwo Finans\xF3w</N>\xFF</UPO>",
       {"ZESP\xD3\xA3", "R\xF3\xBFne"}, {"Różne", "ZESPÓŁ"}},
      // A TAB in the category escaped as in a memo.
      {"this program, all UTF-8 before its line 11", true, false, "FV 1/2024 Łódź",
       "Spółka\xFF" "Łódź", "<UPO>\xFF\xFE<N>Ministerstwo Finansów</N>\xFF</UPO>",
       {"ZESPÓŁ\xFE" "2", "Różne"}, {"Różne", "ZESPÓŁ\t2"}},
      {"this program now", true, true, "FV 1/2024 Łódź", "Spółka\xFF" "Łódź",
       "<UPO>\xFF\xFE<N>Ministerstwo Finansów</N>\xFF</UPO>", {"ZESPÓŁ"}, {"ZESPÓŁ"}},
  };
  const std::string doc = "<Deklaracja>\xFF\xFE<Nazwa>Spółka „Zorza” Łódź</Nazwa>\xFF</Deklaracja>";
  int key = 40;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string k = std::to_string(++key);
    ArchiveFile(k, "inv_hdr.tsv", ColumnsLine(59, {{0, "1"}, {3, "0"}, {5, "1"}, {53, c.number}}));
    ArchiveFile(k, "prev_adv.tsv", "1\t2024-01-05\t" + c.number + "\r\n");
    ArchiveFile(k, "edek1.tsv", ColumnsLine(28, {{0, "1"}, {5, "VAT-7"}, {22, doc}, {24, c.receipt}}));
    ArchiveFile(k, "sesh.tsv", "S-1\t\t" + c.sessionReceipt + "\r\n");
    std::string notes;
    for (const std::string& category : c.categories) notes += category + "\tUwaga\t1\r\n";
    ArchiveFile(k, "InvNotes.tsv", notes);
    const Outcome out = Import(FirmLineText(k), 0, true, c.sealed, 0, c.utf8);
    ASSERT_TRUE(out.ok);
    const std::string db = FirmDatabasePathIn(folder_, out.id);
    EXPECT_EQ(Row(db, "SELECT full_no FROM Invoice"), "FV 1/2024 Łódź");
    EXPECT_EQ(Row(db, "SELECT full_no FROM prev_adv"), "FV 1/2024 Łódź");
    EXPECT_EQ(Row(db, "SELECT doc FROM edeklar"),
              "<Deklaracja>\n\t<Nazwa>Spółka „Zorza” Łódź</Nazwa>\n</Deklaracja>");
    EXPECT_EQ(Row(db, "SELECT UPO FROM edeklar"), "Spółka\nŁódź");
    EXPECT_EQ(Row(db, "SELECT UPO FROM sesh"), "<UPO>\n\t<N>Ministerstwo Finansów</N>\n</UPO>");
    EXPECT_EQ(Texts(db, "SELECT cat FROM InvNotes ORDER BY cat"), c.categoriesRead);
  }
  const std::string log = LogText();
  EXPECT_EQ(JobLogProblemCount(), 0) << log;
  // The later writer's receipt, "Finansów" alone, reads both ways: said once.
  const std::string guess =
      "Plik sesh.tsv: kodowanie tekstów odczytano jako UTF-8 – bez pewności, po ich literach";
  EXPECT_NE(log.find(guess), std::string::npos) << log;
  EXPECT_EQ(log.find("bez pewności"), log.rfind("bez pewności")) << log;
}

// A file of an older archive whose every text is readable both ways. A
// category never held a character Windows-1250 lacks, so "ZESPÓŁ" of the
// earliest writer alone still tells it; a receipt may, so the same bytes
// there are read as the reading of Polish letters, and the log says so. A
// byte Windows-1250 leaves undefined is no earliest writer's.
TEST_F(RestoreTables, AnOlderArchivesFileReadableBothWaysIsReadByItsLettersAndSaidSo) {
  struct Case {
    const char* what;
    std::string category, sessionReceipt;  // as written
    std::string categoryRead, sessionReceiptRead;
  };
  const Case cases[] = {
      {"earliest writer", "ZESP\xD3\xA3", "<UPO>ZESP\xD3\xA3</UPO>", "ZESPÓŁ", "<UPO>ZESPÓŁ</UPO>"},
      {"later writer", "zesp\xC3\xB3\xC5\x82", "<UPO>ZESP\xC3\x93\xC5\x81</UPO>", "zespół",
       "<UPO>ZESPÓŁ</UPO>"},
  };
  int key = 40;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string k = std::to_string(++key);
    ArchiveFile(k, "sesh.tsv", "S-1\t\t" + c.sessionReceipt + "\r\n");
    ArchiveFile(k, "InvNotes.tsv", c.category + "\tUwaga\t1\r\n");
    const Outcome out = Import(FirmLineText(k), 0, true, true, 0, false);
    ASSERT_TRUE(out.ok);
    const std::string db = FirmDatabasePathIn(folder_, out.id);
    EXPECT_EQ(Row(db, "SELECT cat FROM InvNotes"), c.categoryRead);
    EXPECT_EQ(Row(db, "SELECT UPO FROM sesh"), c.sessionReceiptRead);
  }
  const std::string log = LogText();
  EXPECT_EQ(JobLogProblemCount(), 0) << log;
  const auto count = [&log](const std::string& text) {
    int n = 0;
    for (auto at = log.find(text); at != std::string::npos; at = log.find(text, at + 1)) ++n;
    return n;
  };
  EXPECT_EQ(count("bez pewności"), 2) << log;
  EXPECT_EQ(count("Plik sesh.tsv: kodowanie tekstów odczytano jako Windows-1250 – bez pewności, po "
                  "ich literach"),
            1)
      << log;
  EXPECT_EQ(count("Plik InvNotes.tsv: kodowanie tekstów odczytano jako UTF-8 – bez pewności, po "
                  "ich literach"),
            1)
      << log;
}

// A declaration's cipher vector and key come back as their 16 and 32 bytes,
// from the designed writer's Base64 and from this program's seal. One that
// is no Base64 or of another size (a key padded or cut opens nothing) is
// not read: the declaration still comes back with its return and receipt,
// without the pair, and the log names the declaration, the field and why.
TEST_F(RestoreTables, ADeclarationsCipherParametersComeBackWholeOrAreNamed) {
  std::string ivBytes, keyBytes;  // 00 01 … 0F and FF FE … E0
  for (int b = 0x00; b <= 0x0F; ++b) ivBytes += static_cast<char>(b);
  for (int b = 0xFF; b >= 0xE0; --b) keyBytes += static_cast<char>(b);
  const auto seal = [](std::string_view plain) { return SealForArchive(plain).value(); };
  struct Case {
    const char* what;
    bool sealed;
    std::string iv, key;        // the good pair as written
    std::string badIv, badKey;  // PIT-36's vector not read, PIT-37's key of 15 bytes
    const char* badIvWhy;
  };
  const Case cases[] = {
      {"designed writer", false, "AAECAwQFBgcICQoLDA0ODw==",
       "//79/Pv6+fj39vX08/Lx8O/u7ezr6uno5+bl5OPi4eA=", "AAECAwQF*gcICQoLDA0ODw==",
       "AAAAAAAAAAAAAAAAAAAA", "to nie jest zapis Base64"},
      {"this program", true, seal(ivBytes), seal(keyBytes), seal(ivBytes.substr(0, 15)),
       seal(std::string(15, 'k')),
       "długość 15 zamiast 16 bajtów"},
  };
  int objectKey = 40;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const auto line = [](int no, const char* symbol, const std::string& v, const std::string& key) {
      return ColumnsLine(28, {{0, std::to_string(no)}, {3, "2023-12-31"}, {4, "2023-01-01"},
                              {5, symbol}, {8, "1"}, {22, "<Deklaracja/>"}, {24, "<UPO/>"},
                              {26, v}, {27, key}});
    };
    const std::string k = std::to_string(++objectKey);
    ArchiveFile(k, "edek1.tsv",
                line(1, "VAT-7", c.iv, c.key) + line(2, "PIT-36", c.badIv, c.key) +
                    line(3, "PIT-37", c.iv, c.badKey) + line(4, "CIT-8", "", "") +
                    line(5, "PIT-28", c.iv, "") + line(6, "PIT-38", "", c.key));
    const Outcome out = Import(FirmLineText(k), 0, true, c.sealed);
    ASSERT_TRUE(out.ok);
    const std::string db = FirmDatabasePathIn(folder_, out.id);
    EXPECT_EQ(Texts(db, "SELECT symbol || ' ' || doc || ' ' || UPO FROM edeklar ORDER BY symbol"),
              (std::vector<std::string>{"CIT-8 <Deklaracja/> <UPO/>", "PIT-28 <Deklaracja/> <UPO/>",
                                        "PIT-36 <Deklaracja/> <UPO/>", "PIT-37 <Deklaracja/> <UPO/>",
                                        "PIT-38 <Deklaracja/> <UPO/>", "VAT-7 <Deklaracja/> <UPO/>"}));
    EXPECT_EQ(Row(db, "SELECT hex(iv) FROM edeklar WHERE symbol = 'VAT-7'"),
              "000102030405060708090A0B0C0D0E0F");
    EXPECT_EQ(Row(db, "SELECT hex(k) FROM edeklar WHERE symbol = 'VAT-7'"),
              "FFFEFDFCFBFAF9F8F7F6F5F4F3F2F1F0EFEEEDECEBEAE9E8E7E6E5E4E3E2E1E0");
    EXPECT_EQ(Texts(db, "SELECT typeof(iv) || typeof(k) FROM edeklar WHERE symbol <> 'VAT-7'"),
              (std::vector<std::string>(5, "nullnull")));
  }
  const std::string log = LogText();
  EXPECT_EQ(JobLogProblemCount(), 8) << log;
  for (const Case& c : cases)
    EXPECT_NE(log.find(std::string("deklaracji PIT-36 za 2023 (wiersz 2 pliku edek1.tsv) – wektor iv "
                                   "(kolumna 27): ") +
                       c.badIvWhy),
              std::string::npos)
        << c.what << "\n" << log;
  const std::string keyLine =
      "deklaracji PIT-37 za 2023 (wiersz 3 pliku edek1.tsv) – klucz k (kolumna 28): długość 15 "
      "zamiast 32 bajtów";
  EXPECT_NE(log.find(keyLine), log.rfind(keyLine)) << "once for each archive\n" << log;
  for (const char* alone : {"deklaracji PIT-28 za 2023 (wiersz 5 pliku edek1.tsv) – wektor iv bez "
                            "klucza k (kolumna 28 pusta)",
                            "deklaracji PIT-38 za 2023 (wiersz 6 pliku edek1.tsv) – klucz k bez "
                            "wektora iv (kolumna 27 pusta)"})
    EXPECT_NE(log.find(alone), log.rfind(alone)) << "once for each archive\n" << log;
}

// Unit prices keep their four decimals: an invoice line's price and a
// margin line's purchase price, and a goods item's prices.
TEST_F(RestoreTables, UnitPricesComeBackWithTheirDecimals) {
  const std::int32_t firm = AddFirm("Alfa", "111-222-33-44");
  const std::int64_t prices[] = {123456, 125, -125, 99999999999999};  // ten-thousandths
  {
    dao::CdbDatabase db = GetDbEngine().OpenDatabase(GetFirmDatabasePath(firm));
    // Kind 0, a margin invoice (bit 3 of spare2): its lines keep a purchase price.
    for (const std::int16_t spare2 : {std::int16_t{0}, std::int16_t{0x08}}) {
      dao::CdbRecordset rs = db.OpenRecordset("Invoice", dao::dbOpenTable);
      rs.AddNew();
      rs.SetField("series", dao::Variant("FV"));
      rs.SetField("Type", dao::Variant(std::int16_t{0}));
      rs.SetField("No", dao::Variant(std::int32_t{spare2 == 0 ? 1 : 2}));
      rs.SetField("spare2", dao::Variant(spare2));
      InvLineBlock block;
      LinePtrArray lines;
      for (std::size_t i = 0; i < std::size(prices); ++i) {
        auto l = std::make_unique<InvLine>();
        l->position = static_cast<std::uint16_t>(i + 1);
        l->SetDescription("Towar");
        l->price = CAmount::FromRaw(prices[i]);
        l->quantity = 2.5;
        if (spare2 != 0) l->SetPurchasePrice(CAmount::FromRaw(prices[i]));
        lines.Put(static_cast<int>(i), std::move(l));
      }
      ASSERT_TRUE(block.SetLines(lines));
      block.WriteToRecord(rs);
      rs.Update();
      rs.Close();
    }
    AddRow(db, "Item",
           {{"Code", "T1"}, {"Price0", Money(prices[0])}, {"Price1", Money(prices[1])},
            {"Price2", Money(prices[2])}, {"BasePrice", Money(prices[3])}});
    db.Close();
  }
  ASSERT_TRUE(ExportDatabases({kWholeDatabase, "", 0, "", false}));
  const std::string folder = ImportThroughWizard(archive_);
  dao::CdbDatabase db = GetDbEngine().OpenDatabase(FirmDatabasePathIn(folder, firm));
  dao::CdbRecordset rs = db.OpenRecordset("SELECT * FROM Invoice ORDER BY No", dao::dbOpenSnapshot);
  for (int invoice = 0; invoice < 2; ++invoice, rs.MoveNext()) {
    ASSERT_FALSE(rs.GetEOF());
    InvLineBlock block;
    block.ReadFromRecord(rs);
    LinePtrArray lines;
    block.GetLines(lines);
    for (std::size_t i = 0; i < std::size(prices); ++i) {
      const InvLine* l = lines.At(static_cast<int>(i));
      ASSERT_NE(l, nullptr);
      EXPECT_EQ(l->price.GetRaw(), prices[i]) << invoice << " " << i;
      if (invoice == 1) {
        EXPECT_EQ(l->PurchasePrice().GetRaw(), prices[i]) << i;
      }
    }
  }
  rs.Close();
  db.Close();
  // The database keeps ten-thousandths.
  EXPECT_EQ(Texts(FirmDatabasePathIn(folder, firm),
                  "SELECT Price0 || ' ' || Price1 || ' ' || Price2 || ' ' || BasePrice FROM Item"),
            (std::vector<std::string>{"123456 125 -125 99999999999999"}));
}

// An invoice issued offline and not sent yet keeps the FA file it was
// issued with: after the move the send takes that file, byte for byte,
// whose digest its printout's codes carry.
TEST_F(RestoreTables, AnInvoiceIssuedOfflineIsSentAfterTheMoveAsTheFileItWasIssuedWith) {
  const std::int32_t firm = AddFirm("Alfa", "111-222-33-44");
  const auto fa = [](const std::string& written) {
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<Faktura>\n\t<Naglowek>\n\t\t<DataWytworzeniaFa>" +
           written +
           "</DataWytworzeniaFa>\n\t</Naglowek>\n\t<Podmiot2><Nazwa>Spółka „Zorza” Łódź ø</Nazwa>"
           "</Podmiot2>\r\n</Faktura>\n";
  };
  const std::string issued = fa("2024-03-01T10:15:00Z");
  AddFirmRow(firm, "Invoice",
             {{"series", "FV"}, {"per", std::int16_t{2024}}, {"Type", std::int16_t{0}},
              {"No", std::int32_t{1}}, {"DocDate", DateValue(2024, 3, 1)}, {"fa_off", issued},
              {"digest", KsefDigestOf(issued)}});
  ASSERT_TRUE(ExportDatabases({kWholeDatabase, "", 0, "", false}));
  const std::string folder = ImportThroughWizard(archive_);
  const std::string db = FirmDatabasePathIn(folder, firm);
  EXPECT_EQ(Row(db, "SELECT fa_off FROM Invoice"), issued);
  EXPECT_EQ(Row(db, "SELECT digest FROM Invoice"), KsefDigestOf(issued));

  // The send writes the document anew (another time in it) and takes the
  // file the invoice was issued with.
  CloseDatabasePool();
  const std::string was = GetDatabaseFolder();
  SetDatabaseFolder(folder);
  bool offline = false;
  const std::string sent = KsefIssuedFile(firm, 1, fa("2024-03-02T08:00:00Z"), offline);
  CloseDatabasePool();
  SetDatabaseFolder(was);
  EXPECT_EQ(sent, issued);
  EXPECT_TRUE(offline);
}

// An income source's year keeps every series of its months, the 2 % lump
// sum among them; an archive written before the 2 % columns reads its
// series as written and the 2 % as zero.
TEST_F(RestoreTables, AnIncomeSourcesYearKeepsItsTwoPercentRevenue) {
  AddRow(Main(), "Zrd", {{"ID", std::int32_t{6}}, {"nazwa", "Najem"}});
  FieldValues year = {{"Zrd_ID", std::int32_t{6}}, {"year", std::int16_t{2024}}};
  // Every series of every month its own amount, the largest of the book's.
  std::int64_t grosze = 99999999999;
  for (const char* p : {"Przych_", "Koszty_", "Income20_", "IncomeX_", "Income1_", "Income2_", "Income3_",
                        "Income10_", "Income6_", "Income7_", "Income8_", "Income9_", "pnpz", "knpz"})
    for (int m = 1; m <= 12; ++m) year.push_back({p + std::to_string(m), Money(100 * grosze--)});
  AddRow(Main(), "ZrdStat", year);
  ASSERT_TRUE(ExportDatabases({kWholeDatabase, "", 0, "", false}));
  const std::string folder = ImportThroughWizard(archive_);
  const std::string query = "SELECT * FROM ZrdStat";
  EXPECT_EQ(Rows(folder + "/MAIN.MDB", query), Rows(folder_ + "/MAIN.MDB", query));
  EXPECT_EQ(Texts(folder + "/MAIN.MDB", "SELECT Income9_12 FROM ZrdStat"),
            std::vector<std::string>{"999999998.56"});

  // The older file's 158 columns: source, year, eight series by month, then
  // five series of twelve months.
  std::string older = "7\t2023";
  for (int m = 1; m <= 12; ++m)
    for (int s = 0; s < 8; ++s) older += "\t" + std::string(s == 6 ? std::to_string(m) : "");
  for (int s = 0; s < 5; ++s)
    for (int m = 1; m <= 12; ++m) older += "\t" + std::string(s == 2 ? "7" : "");
  ASSERT_TRUE(kalder::testing::WriteFile(root_ + "/zrd.tsv", "7\t\t\tSklep\r\n"));
  ASSERT_TRUE(kalder::testing::WriteFile(root_ + "/zrd_stat.tsv", older + "\r\n"));
  RestoreContext run;
  run.mainDb = &Main();
  run.archiveFolder = run.archiveRoot = root_;
  run.databaseFolder = folder_;
  run.wholeDatabase = true;
  RestoreIncomeSources(run);
  const std::string main = folder_ + "/MAIN.MDB";
  EXPECT_EQ(Texts(main, "SELECT Przych_12 || ' ' || Income8_12 || ' ' || COALESCE(Income9_12, 0) FROM "
                        "ZrdStat WHERE year = 2023"),
            std::vector<std::string>{"1200 700 0"});  // ten-thousandths
  EXPECT_EQ(JobLogProblemCount(), 0) << LogText();
}

}  // namespace carriedvalues_test
}  // namespace kdx
