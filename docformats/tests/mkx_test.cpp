/*
 * Writes small MKX text files, reads them with ReadMkxFile and checks what comes back. D and V
 * build the tab-separated lines that each table row joins into a file, and a row also carries the
 * register kind, month and moveDates put into the context, plus the answers queued for message
 * boxes. A single loop writes the file, reads it and hands the return value, the boxes and the
 * list to ExpectImported. Rows that expect three documents get further checks on the second and
 * third, selected by register kind.
 */
#include <gtest/gtest.h>

#include <functional>

#include "base/dates/month.h"
#include "base/msgbox/msgbox.h"
#include "base/msgbox/msgbox_answers.h"
#include "docformats/mkx/mkxreader.h"
#include "docformats/tests/doctest.h"
#include "platform/testing/tempdir.h"

namespace mkx_test {

// Builds one document line of eleven tab-separated fields: day in field 2, amount in 3, number in
// 4, NIP in 5, account in 9 and the words that choose the booking in 11. The error texts expected
// below count fields the same way, so “pole 2” is the day. A new field put in the middle shifts
// every later one.
std::string D(const std::string& day, const std::string& words, const std::string& amount = "123,00",
              const std::string& account = "", const std::string& nip = "") {
  return "D\t" + day + "\t" + amount + "\tFV/" + day + "\t" + nip + "\tFirma\tProsta 5\t\t" + account +
         "\t\t" + words + "\r\n";
}
// A rate line belongs to the D line before it, so the rows append V after D.
std::string V(const std::string& symbol, const std::string& net, const std::string& vat) {
  return "V\t" + symbol + "\t" + net + "\t" + vat + "\t0\r\n";
}

// Rows are filled by position and leave out trailing members that keep their defaults. A row that
// sets month but needs no answers must still write {} for answers.
struct Case {
  const char* what;
  std::string file;
  int registerKind = regkind::kBookVat;
  std::size_t count = 1;
  std::string message = "";
  std::function<void(const ImportedDocument&)> check = nullptr;
  // Replies queued for the message boxes. The row where April is refused queues nothing and
  // expects no document, while the accepting rows queue IDYES.
  std::deque<int> answers = {};
  int month = 5;
  bool moveDates = false;
};

TEST(MkxReader, Cases) {
  // The question expected when a file states April and the context is in May: the file's month
  // goes in first, the context's second. Building it from the string resource keeps the rows in
  // step with its wording.
  const std::string april = FormatStringId(32974, {CMonth(2024, 4).Format(), CMonth(2024, 5).Format()});
  // Captures by value, because the returned check runs long after the arguments of this call are
  // gone.
  const auto book = [](int group, int subKind) {
    return [group, subKind](const ImportedDocument& i) {
      EXPECT_EQ(i.document.group, group);
      EXPECT_EQ(i.document.subKind, subKind);
      EXPECT_EQ(i.result.code, 0);
    };
  };
  const Case cases[] = {
      {"a sale at 23 % and exempt: two basic lines add, two exempt keep the second",
       D("10", "sprz kol.7") + V("22", "50,00", "11,00") + V("22", "50,00", "12,00") + V("ZW", "3", "0") +
           V("ZW", "4", "0"),
       regkind::kBookVat, 1, "",
       [](const ImportedDocument& i) {
         const DocRecord& d = i.document;
         EXPECT_EQ(d.DocDate, MakePackedDate(2024, 5, 10));
         // Two V lines of the same symbol add up: 50 + 50 = 100 net and 11 + 12 = 23 VAT.
         EXPECT_EQ(d.netBasic, A("100"));
         EXPECT_EQ(d.vatBasic, A("23"));
         // Exempt lines do not add up as the basic ones do: 3 and then 4 give 4, not 7.
         EXPECT_EQ(d.netExempt, A("4"));
         EXPECT_TRUE(d.inVat);
         EXPECT_EQ(d.GetContractorName(), "Firma");
         EXPECT_EQ(i.result.code, 0);
       }},
      {"%5 of a sale goes to the super-reduced rate", D("10", "sprz kol.7") + V("%5", "100,00", "5,00"),
       regkind::kBookVat, 1, "",
       [](const ImportedDocument& i) {
         // The same %5 symbol lands in different columns by direction: here, on a sale, in the
         // super-reduced one, and in the next row, on a purchase, in the farmer's.
         EXPECT_EQ(i.document.netSuperReduced, A("100"));
         EXPECT_TRUE(i.document.netFarmer.IsZero());
       }},
      {"%5 of a purchase stays with the flat-rate farmer", D("10", "zakup") + V("%5", "100,00", "5,00"),
       regkind::kBookVat, 1, "", [](const ImportedDocument& i) { EXPECT_EQ(i.document.vatFarmer, A("5")); }},
      {"book: wydatek kol.13", D("10", "wydatek kol.13"), regkind::kBook, 1, "", book(4, 2)},
      {"book: wydatek and an unknown word", D("10", "wydatek xyz"), regkind::kBook, 1, "", book(4, 1)},
      {"book with VAT: koszt brutto zw+op nieodlicz", D("10", "koszt brutto zw+op nieodlicz"), regkind::kBookVat, 1,
       "",
       [](const ImportedDocument& i) {
         EXPECT_EQ(i.document.group, 3);
         EXPECT_EQ(i.document.netToBook, 0);
         // The words zw+op give 3 here, while zw alone gives 2 in the next row.
         EXPECT_EQ(i.document.salesRelation, 3);
         EXPECT_EQ(i.document.deductVat, 0);
       }},
      {"book with VAT: a fixed asset", D("10", "st zw"), regkind::kBookVat, 1, "",
       [](const ImportedDocument& i) {
         EXPECT_EQ(i.document.group, 5);
         EXPECT_FALSE(i.document.inBook);
         EXPECT_EQ(i.document.salesRelation, 2);
       }},
      {"lump sum with VAT: daily takings at 8.5 %", D("10", "sprz %8.5 utarg"), regkind::kLumpSumVat, 1, "",
       [](const ImportedDocument& i) {
         EXPECT_TRUE(i.document.inBook);
         EXPECT_FALSE(i.document.inVat);
         // The rate is stored as a code, not as a percentage: 8.5 % is 3 here and 17 % is 4 in a
         // later row.
         EXPECT_EQ(i.document.lumpSumRate, 3);
         EXPECT_EQ(i.document.specialForm, 1);
       }},
      {"lump sum with VAT: a purchase is out of the record", D("10", "zakup pozastrukt"), regkind::kLumpSumVat, 1,
       "",
       [](const ImportedDocument& i) {
         EXPECT_FALSE(i.document.inBook);
         EXPECT_EQ(i.document.specialForm, 1);
       }},
      {"lump sum: the booking date", D("10", "sprz %17 wpis:2024-05-31"), regkind::kLumpSum, 1, "",
       [](const ImportedDocument& i) {
         EXPECT_EQ(i.document.lumpSumRate, 4);
         // The booking date comes from the wpis: word and is independent of the document's day,
         // which is 10 in this row.
         EXPECT_EQ(i.document.entryDate, MakePackedDate(2024, 5, 31));
       }},
      {"lump sum: no wpis: after the rate", D("10", "sprz %3"), regkind::kLumpSum, 1, "",
       [](const ImportedDocument& i) {
         EXPECT_EQ(i.result.code, 4);
         // The text is empty because a word is missing and there is none to quote; a wrong word is
         // quoted, as in the next row.
         EXPECT_EQ(i.result.text, "");
       }},
      {"wrong words: the first, a rate, an exemption",
       D("10", "sprzedaz") + D("11", "sprz %99 wpis:2024-05-31") + D("12", "zakup zwx"), regkind::kLumpSumVat, 3,
       "",
       [](const ImportedDocument& i) {
         // The check sees the first document of the three; the loop at the end of the test covers
         // the other two.
         EXPECT_EQ(i.result.Describe(), "niewłaściwe słowo na wejściu: 'sprzedaz'");
       }},
      {"no amount: code 2; an unknown account: code 5; a wrong NIP: code 8",
       D("10", "zakup", "") + D("11", "zakup", "1", "201") + D("12", "zakup", "1", "", "1234567891"),
       regkind::kBookVat, 3, "", [](const ImportedDocument& i) { EXPECT_EQ(i.result.code, 2); }},
      {"day 31 of June is no day: told, not booked", D("31", "zakup"), regkind::kBookVat, 1, "",
       [](const ImportedDocument& i) {
         // The same D line would be valid in May, which has 31 days; the row's month of 6 makes
         // the day impossible. The text begins with the file name used in the loop below.
         EXPECT_EQ(i.result.Describe(), "d.mkx, wiersz 1, pole 2: „31” – nie ma takiego dnia");
         EXPECT_TRUE(i.result.Blocked());
       },
       {}, 6},
      {"day 31 of June, dates moved: told all the same", D("31", "zakup"), regkind::kBookVat, 1, "",
       [](const ImportedDocument& i) { EXPECT_TRUE(i.result.Blocked()); }, {}, 6, true},
      {"a month of 13 is no month: the file is refused", "M\t2024-13\r\n" + D("10", "zakup"), regkind::kBookVat, 0,
       "d.mkx, wiersz 1, pole 2: „2024-13” – to nie jest miesiąc (rok-miesiąc)", nullptr},
      {"April asked, yes: read in April, code 6", "M\t2024-4\r\n" + D("30", "zakup"), regkind::kBookVat, 1, april,
       [](const ImportedDocument& i) {
         // Without moveDates the document is still listed with its own April date, and code 6
         // marks it.
         EXPECT_EQ(i.result.code, 6);
         EXPECT_EQ(i.document.DocDate, MakePackedDate(2024, 4, 30));
       },
       {IDYES}},
      {"April asked, yes, dates moved", "M\t2024-4\r\n" + D("30", "zakup"), regkind::kBookVat, 1, april,
       [](const ImportedDocument& i) {
         EXPECT_EQ(i.result.code, 0);
         // With moveDates, 30 April becomes 1 May, the first day of the context's month, and the
         // code returns to 0.
         EXPECT_EQ(i.document.DocDate, MakePackedDate(2024, 5, 1));
       },
       {IDYES}, 5, true},
      {"April asked, no: nothing", "M\t2024-4\r\n" + D("30", "zakup"), regkind::kBookVat, 0, april},
      {"a tax book with VAT asks nothing of such a firm", "T\t1\t1\r\n" + D("10", "zakup"), regkind::kBookVat, 1,
       ""},
      {"a lump-sum firm is asked", "T\t1\t1\r\n" + D("10", "sprz %3 wpis:2024-05-10"), regkind::kLumpSum, 0,
       FormatStringId(32972, {"na księdze, VAT"})},
      {"a kind of register that is no number: the file is refused", "T\t1\tx\r\n" + D("10", "zakup"),
       regkind::kBookVat, 0, "d.mkx, wiersz 1, pole 3: „x” – to nie jest liczba całkowita"},
      {"a line too long after a good document", D("10", "zakup") + std::string(10241, 'x') + "\r\n",
       regkind::kBookVat, 0, "Błąd w 2. wierszu pliku: zbyt długi wiersz"},
      {"no document", "M\t2024-5\r\n", regkind::kBookVat, 0, "W pliku nie jest zapisany żaden dokument"},
  };
  kalder::testing::TempDir dir;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Each case overwrites the same file, so nothing of the previous row's text is left to read.
    WriteBytes(dir.file("d.mkx"), c.file);
    // Must exist before the read, which may ask a question, and is made anew for each case so that
    // unused answers do not reach the next one.
    ScopedMsgBoxAnswers boxes(c.answers);
    DocImportContext context = TestContext(c.registerKind);
    context.month = c.month;
    context.moveDates = c.moveDates;
    std::vector<ImportedDocument> list;
    const bool read = ReadMkxFile(dir.file("d.mkx"), context, list);
    ExpectImported(read, boxes, list, c.count, c.message, c.check);
    // The indexes below need all the expected documents. A wrong count skips the rest of this case
    // but lets the remaining cases run.
    if (list.size() != c.count) continue;
    // Two rows expect three documents and the register kind tells them apart: wrong words give 4
    // and 4 in the lump-sum row, while the other gives 5 for the account and 8 for the NIP. A new
    // row of three documents would fall under these expectations too.
    if (c.count == 3) {
      EXPECT_EQ(list[1].result.code, c.registerKind == regkind::kLumpSumVat ? 4 : 5);
      EXPECT_EQ(list[2].result.code, c.registerKind == regkind::kLumpSumVat ? 4 : 8);
    }
  }
}

}  // namespace mkx_test
