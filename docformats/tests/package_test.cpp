/*
 * Checks the XML document package from both ends: the writer's exact bytes against golden files,
 * its behaviour when writing fails, and a full trip through the reader. Documents come from
 * MemoryDocsSrc, a source filled by hand, and two local sources derived from it watch the target
 * file or fail halfway. The failure tests rest on one rule: the user's existing file changes only
 * when the whole package has been written.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <sys/stat.h>

#include "base/msgbox/msgbox_answers.h"
#include "docformats/package/packagereader.h"
#include "docformats/package/packagewriter.h"
#include "docformats/tests/doctest.h"
#include "platform/dao/exception.h"
#include "platform/testing/tempdir.h"

namespace {

const std::string kData = KALDER_TEST_DATA_DIR;

// Writes the source and compares with the golden file (KALDER_UPDATE_GOLDEN
// rewrites it); the file must be well-formed for xmllint.
void ExpectGolden(MemoryDocsSrc& src, int book, int vat, const std::string& golden,
                  PackageWriteResult expected, const std::string& message) {
  kalder::testing::TempDir dir;
  const std::string path = dir.file("paczka.xml");
  ScopedMsgBoxAnswers boxes;
  // The month is year × 12 + month - 1, so + 4 is May 2024.
  EXPECT_EQ(WriteXmlDocumentPackage(path, src, 2024 * 12 + 4, false, book, vat), expected);
  EXPECT_EQ(boxes.lastText(), message);
  struct stat st {};
  // An assertion, because the mode below means nothing if stat failed. The file must exist even
  // for an empty source.
  ASSERT_EQ(::stat(path.c_str(), &st), 0);
  // Readable and writable by the owner alone, whatever the umask.
  EXPECT_EQ(st.st_mode & 0777, 0600u);
  // Runs before the comparison, so with the variable set the file is compared with its own copy.
  // Only a run without it checks against earlier bytes, and the rewritten file should be read
  // through before it is kept.
  if (std::getenv("KALDER_UPDATE_GOLDEN")) WriteBytes(kData + "/" + golden, ReadBytes(path));
  EXPECT_EQ(ReadBytes(path), ReadBytes(kData + "/" + golden)) << golden;
  EXPECT_EQ(std::system(("xmllint --noout " + path).c_str()), 0);
}

TEST(PackageWriter, GoldenFiles) {
  // A source without documents still produces a file, but the result is kEmpty and the user is
  // told.
  MemoryDocsSrc none;
  ExpectGolden(none, 2, 2, "package-empty.xml", PackageWriteResult::kEmpty,
               "Utworzony plik nie zawiera żadnych dokumentów");

  MemoryDocsSrc book;
  DocRecord basic = TestDoc(1, 1);
  basic.SetNumber("FV 1/05/2024");
  basic.SetContractorNip("5260250274");
  basic.SetContractorName("Compañía Ñandú sp. z o.o.");
  basic.netBasic = A("100"), basic.vatBasic = A("23");
  basic.proc = procmark::kMPP | procmark::kTP;
  // Bits 0 and 11, the lowest code and the twelfth, so the writer has to give several codes for
  // one document.
  basic.GTU = 1 | (1 << 11);
  // The control character 7 is not allowed in XML 1.0, so it cannot go into the file as it is; the
  // tab may. The literal is split because “b” is a hex digit and would lengthen the escape.
  basic.SetRemarks(std::string("a\x07" "b\tc"));
  basic.ComputeTotals();
  book.items.push_back({basic, {}});
  DocRecord exempt = TestDoc(1, 1);
  exempt.netExempt = A("50");
  exempt.SetNumber("FV 2/05/2024");
  // Marked as having payments while its list stays empty, a combination the writer has to cope
  // with.
  exempt.hasPayments = 1;
  exempt.ComputeTotals();
  book.items.push_back({exempt, {}});
  // Two documents differ only in number and vehicle mode, so their golden output shows what the
  // mode alone changes. The amounts are negative to cover the sign.
  for (int vehicleClass : {2, 3}) {
    DocRecord car = TestDoc(4, 3);
    car.SetNumber("PAL/" + std::to_string(vehicleClass));
    car.netBasic = A("-200"), car.vatBasic = A("-46");
    car.vehicleMode = static_cast<std::uint8_t>(vehicleClass);
    car.ComputeTotals();
    book.items.push_back({car, {}});
  }
  DocRecord eur = TestDoc(2, 1);
  eur.SetNumber("INV-7");
  eur.cy_code = "EUR", eur.xrate = 432154;
  eur.netZero = A("10"), eur.zeroRateKind = 2;
  eur.hasPayments = 1;
  eur.ComputeTotals();
  // The two payments differ in currency, rates and method, and the second is in złoty under a
  // document in euro.
  book.items.push_back(
      {eur, {{MakePackedDate(2024, 5, 20), A("10"), "EUR", 432154, 431004, 1},
             {MakePackedDate(2024, 5, 21), A("1.5"), "PLN", 10, 10, 2}}});
  ExpectGolden(book, 2, 2, "package-book.xml", PackageWriteResult::kWritten, "");

  MemoryDocsSrc lump;
  for (std::uint8_t rate : {4, 5}) {
    DocRecord d;
    d.Init(regkind::kLumpSum, MakePackedDate(2024, 5, 3), rate);
    d.entryDate = MakePackedDate(2024, 5, 4);
    // Set after Init, which fills the record, so that the document stays out of the VAT register.
    d.inVat = 0;
    d.bookAmount = A("1000");
    d.SetNumber("R/" + std::to_string(rate));
    lump.items.push_back({d, {}});
  }
  // Both the book and the VAT argument are 0 here, against 2 and 2 for the documents above.
  ExpectGolden(lump, 0, 0, "package-lumpsum.xml", PackageWriteResult::kWritten, "");
}

TEST(PackageWriter, AnUnwritableFolderIsToldAndLeavesNothing) {
  MemoryDocsSrc src;
  src.items.push_back({TestDoc(1, 1), {}});
  ScopedMsgBoxAnswers boxes;
  EXPECT_EQ(WriteXmlDocumentPackage("/nonexistent-folder/p.xml", src, 2024 * 12 + 4, false, 2, 2),
            PackageWriteResult::kNotSaved);
  EXPECT_EQ(boxes.lastText(), "Nie udało się zapisać dokumentów w formacie XML\nPrzyczyna: nie znaleziono katalogu");
}

// The user's existing file keeps its bytes while the package is written and
// is replaced only by the whole package.
TEST(PackageWriter, AnExistingFileIsReplacedOnlyWhenThePackageIsWhole) {
  kalder::testing::TempDir dir;
  const std::string path = dir.file("dokumenty.xml");
  ASSERT_TRUE(kalder::testing::WriteFile(path, "stary plik"));
  // Reads the target file each time the writer asks for a document, which shows its content in the
  // middle of the writing.
  struct Watching : MemoryDocsSrc {
    std::string path;
    std::vector<std::string> seen;
    bool Next(DocRecord& document, std::vector<DocPayment>& lines) override {
      seen.push_back(kalder::testing::ReadFile(path));
      return MemoryDocsSrc::Next(document, lines);
    }
  } src;
  src.path = path;
  src.items.push_back({TestDoc(1, 1), {}});
  src.items.push_back({TestDoc(2, 1), {}});
  ScopedMsgBoxAnswers boxes;
  ASSERT_EQ(WriteXmlDocumentPackage(path, src, 2024 * 12 + 4, false, 2, 2), PackageWriteResult::kWritten);
  // Three readings for two documents: the writer's last call to Next finds the source at its end
  // and is recorded too.
  EXPECT_EQ(src.seen, std::vector<std::string>(3, "stary plik"));
  std::vector<ImportedDocument> list;
  // Reading the package back proves that the old text was replaced by a complete file in the end.
  ASSERT_TRUE(ReadXmlDocumentPackage(path, TestContext(), list));
  EXPECT_EQ(list.size(), 2u);
}

// A document whose total passes the amount's range (922 337 203 685 477,58),
// its nets each within it, is written into no package as "błąd", and a
// document the source cannot read whole ends the package: nothing is saved
// either way, the older file kept (before, the documents read so far were
// saved and the export told as done). The control: nets of
// 400 000 000 000 000,00 in the basic and the reduced column, no VAT typed,
// total 800 000 000 000 000,00.
TEST(PackageWriter, AnAmountPastTheRangeOrADocumentNotReadSavesNothing) {
  // Fails on the second call to Next, after one document has been given. The counter moves only
  // when stops is set, so the other cases read through normally.
  struct Stopping : MemoryDocsSrc {
    bool stops = false;
    std::size_t read = 0;
    bool Next(DocRecord& document, std::vector<DocPayment>& lines) override {
      if (stops && ++read == 2) platform::dao::ThrowDaoError(platform::dao::err::kDamaged, "SR");
      return MemoryDocsSrc::Next(document, lines);
    }
  };
  struct Case {
    const char* what;
    // Whole złoty, put into both the basic and the reduced column, so the total is twice this.
    std::int64_t net;
    bool stops;
    const char* told;  // the last message; nullptr: written
  };
  // In the second row 600 000 000 000 000 fits each column, but the doubled 1 200 000 000 000 000
  // passes the range. In the third the net is only 100, so the failure can come from the source
  // alone.
  const Case cases[] = {
      {"the control", 400000000000000, false, nullptr},
      {"a total past the range", 600000000000000, false,
       "Kwota „razem” za MAJ.2024 przekracza zakres kwoty.\nPlik nie został utworzony."},
      {"a document not read", 100, true, "Nie udało się zapisać dokumentów w formacie XML"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    kalder::testing::TempDir dir;
    const std::string path = dir.file("p.xml");
    ASSERT_TRUE(kalder::testing::WriteFile(path, "stary plik"));
    Stopping src;
    src.stops = c.stops;
    DocRecord d = TestDoc(1, 1);
    d.SetNumber("FV 1/05/2024");
    d.netBasic = Zloty(c.net);
    d.netReduced = Zloty(c.net);
    d.bookAmount = Zloty(1);  // the total computed by the writer
    // A good document goes first, so each failure comes when part of the package has already been
    // produced.
    src.items.push_back({TestDoc(1, 1), {}});
    src.items.push_back({d, {}});
    ScopedMsgBoxAnswers boxes;
    const PackageWriteResult result =
        WriteXmlDocumentPackage(path, src, 2024 * 12 + 4, false, 2, 2);
    if (!c.told) {
      ASSERT_EQ(result, PackageWriteResult::kWritten) << boxes.lastText();
      EXPECT_NE(ReadBytes(path).find("<razem>800000000000000.00</razem>"), std::string::npos);
      // The control has replaced the old file, so the checks below, which expect it kept, do not
      // apply.
      continue;
    }
    EXPECT_EQ(result, PackageWriteResult::kNotSaved);
    EXPECT_EQ(boxes.lastText(), c.told);
    // The old bytes must remain after either failure, even though the first document was fine.
    EXPECT_EQ(ReadBytes(path), "stary plik");
  }
}

// Every book place, rate and payment kind written and read back.
TEST(PackageRoundTrip, DocumentsComeBackEqual) {
  MemoryDocsSrc src;
  const struct {
    int group, subKind;
  } places[] = {{1, 1}, {1, 2}, {2, 1}, {3, 1}, {4, 2}, {4, 3}, {6, 1}};
  // Raised before its first use, so numbers start at D/1 and the free amounts start at index 1:
  // 0.01, -12.34, 999999999.99, 0 and then again from 0.01 for the seven places.
  int n = 0;
  for (const auto& p : places) {
    DocRecord d = TestDoc(p.group, p.subKind);
    d.SetNumber("D/" + std::to_string(++n));
    // The dates set here all differ, so a date read into the wrong field would show.
    d.DataVAT = MakePackedDate(2024, 5, 11);
    d.InvDate = MakePackedDate(2024, 5, 9);
    d.AgeDate = MakePackedDate(2024, 6, 9);
    d.SetContractorNip("5260250274");
    d.SetContractorName("Żółw i Compañía");
    d.SetContractorAddress("ul. Długa 1, 00-001 Łódź");
    d.SetDescription("opis");
    // The nine nets and VATs are all different, so two swapped columns cannot pass unnoticed.
    d.netBasic = A("100"), d.vatBasic = A("23");
    d.netReduced = A("10"), d.vatReduced = A("0.8");
    d.netSuperReduced = A("20"), d.vatSuperReduced = A("1");
    d.netExempt = A("5"), d.netNotSubject = A("6"), d.netZero = A("7");
    d.kaso_pit = true;
    // Sales and the other groups carry different marks: GTU codes belong to the sale, while the
    // VAT due kind and the sales relation are set only on the rest. The mask 0x1001 is bits 0 and
    // 12.
    if (p.group == 1) {
      d.proc = procmark::kMPP | procmark::kTP, d.GTU = 0x1001, d.jpkDocType = 1;
      d.vatFlags = vatflag::kArt100;
    } else {
      d.proc = procmark::kIMP, d.jpkDocType = 1, d.salesRelation = 3;
      d.vatDueKind = 2, d.vatFlags = vatflag::kArt28b;
    }
    if (p.group == 6) d.SetRdDescription("badania");
    // The book's free column: none, a grosz, a negative and a large one.
    const char* const free[] = {"0", "0.01", "-12.34", "999999999.99"};
    d.freeColumnAmount = A(free[n % 4]);
    d.hasPayments = 1;
    // Must follow the amounts, since the total it computes is among the values compared below.
    d.ComputeTotals();
    src.items.push_back(
        {d, {{MakePackedDate(2024, 5, 12), A("50"), "PLN", 10, 10, 1},
             {MakePackedDate(2024, 5, 13), A("20"), "EUR", 432154, 431004, 3}}});
  }
  kalder::testing::TempDir dir;
  const std::string path = dir.file("p.xml");
  ScopedMsgBoxAnswers boxes;
  ASSERT_EQ(WriteXmlDocumentPackage(path, src, 2024 * 12 + 4, false, 2, 2), PackageWriteResult::kWritten);
  std::vector<ImportedDocument> list;
  ASSERT_TRUE(ReadXmlDocumentPackage(path, TestContext(), list));
  ASSERT_EQ(list.size(), src.items.size());
  for (std::size_t i = 0; i < list.size(); ++i) {
    const DocRecord& in = src.items[i].doc;
    const DocRecord& out = list[i].document;
    // Names the document, such as D/3, in each failure of this pass, which a bare index would
    // leave to be counted out.
    SCOPED_TRACE(in.GetNumber());
    EXPECT_EQ(list[i].result.code, 0) << list[i].result.Describe();
    EXPECT_EQ(out.GetNumber(), in.GetNumber());
    EXPECT_EQ(out.group, in.group);
    EXPECT_EQ(out.subKind, in.subKind);
    EXPECT_EQ(out.DocDate, in.DocDate);
    EXPECT_EQ(out.DataVAT, in.DataVAT);
    EXPECT_EQ(out.InvDate, in.InvDate);
    EXPECT_EQ(out.AgeDate, in.AgeDate);
    EXPECT_EQ(out.GetContractorVatId(), in.GetContractorVatId());
    EXPECT_EQ(out.GetContractorName(), in.GetContractorName());
    EXPECT_EQ(out.GetContractorAddress(), in.GetContractorAddress());
    // Pointers to members let one expectation cover eleven amounts. A new amount column needs a
    // value above and an entry here, or the trip does not check it.
    for (auto m : {&DocRecord::netBasic, &DocRecord::vatBasic, &DocRecord::netReduced, &DocRecord::vatReduced,
                   &DocRecord::netSuperReduced, &DocRecord::vatSuperReduced, &DocRecord::netExempt,
                   &DocRecord::netNotSubject, &DocRecord::netZero, &DocRecord::totalAmount,
                   &DocRecord::freeColumnAmount})
      EXPECT_EQ(out.*m, in.*m);
    EXPECT_EQ(out.proc, in.proc);
    EXPECT_EQ(out.GTU, in.GTU);
    EXPECT_EQ(out.jpkDocType, in.jpkDocType);
    EXPECT_EQ(out.vatFlags, in.vatFlags);
    EXPECT_EQ(out.vatDueKind, in.vatDueKind);
    EXPECT_EQ(out.salesRelation, in.salesRelation);
    EXPECT_EQ(out.kaso_pit, in.kaso_pit);
    EXPECT_EQ(out.RD, in.RD);
    EXPECT_EQ(out.description, in.description);
    // Compares the whole payment lists, so order, currency and both rates have to come back as
    // they were given.
    EXPECT_EQ(list[i].payments, src.items[i].payments);
  }
}

}  // namespace
