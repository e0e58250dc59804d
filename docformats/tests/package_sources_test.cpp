// The package written from the program's own sources (the invoices of a
// series, the internal vouchers of a firm) and read back.
#include <gtest/gtest.h>

#include "docformats/package/packagereader.h"
#include "docformats/package/packagewriter.h"
#include "docformats/tests/doctest.h"
#include "documents/vouchers/vouchers.h"
#include "invoicing/tests/invoicingtest.h"
#include "invoicing/window/exportsource.h"

namespace {

using namespace invoicing_test;

// Fixture for sources that read the program's own tables. RoundTrip uses the source itself as the
// standard: it first collects what the source gives, then compares that with the same documents
// after writing and reading, so a test has only to fill the tables and state a count.
class PackageSources : public InvoicingTest {
 protected:
  // What the source gives, then the same written and read back as the
  // documents of a book-and-VAT firm in March 2024.
  void RoundTrip(CDocsSrc& source, std::size_t expected) {
    std::vector<MemoryDocsSrc::Item> given;
    // The source is run through twice, here and again inside the writer, so it must start from the
    // beginning when opened a second time.
    ASSERT_EQ(source.Open(), 0);
    // One item is reused for all the steps and copied into the list each time, so Next has to
    // replace the earlier payments, not add to them.
    for (MemoryDocsSrc::Item item; source.Next(item.doc, item.payments);) given.push_back(item);
    source.Close();
    ASSERT_EQ(given.size(), expected);
    const std::string path = folder.file("p.xml");
    // The month is counted as year × 12 + month - 1, so + 2 is March.
    ASSERT_EQ(WriteXmlDocumentPackage(path, source, 2024 * 12 + 2, false, 2, 2), PackageWriteResult::kWritten);
    DocImportContext context = TestContext();
    // Here the month counts from 1, so March is 3; it has to match the package's month above.
    context.month = 3;
    std::vector<ImportedDocument> list;
    ASSERT_TRUE(ReadXmlDocumentPackage(path, context, list));
    // Both lists are indexed together below, so unequal lengths must end the test here.
    ASSERT_EQ(list.size(), given.size());
    for (std::size_t i = 0; i < list.size(); ++i) {
      SCOPED_TRACE(i);
      const DocRecord& in = given[i].doc;
      const DocRecord& out = list[i].document;
      EXPECT_EQ(out.GetNumber(), in.GetNumber());
      EXPECT_EQ(out.DocDate, in.DocDate);
      EXPECT_EQ(out.group, in.group);
      EXPECT_EQ(out.inBook, in.inBook);
      EXPECT_EQ(out.inVat, in.inVat);
      // A VAT sale books its net; the source gives what is receivable.
      EXPECT_EQ(out.bookAmount, in.inVat && in.group == 1 ? in.NetTotal() : in.bookAmount);
      EXPECT_EQ(out.netBasic, in.netBasic);
      EXPECT_EQ(out.vatBasic, in.vatBasic);
      EXPECT_EQ(out.netReduced, in.netReduced);
      EXPECT_EQ(out.vatReduced, in.vatReduced);
      EXPECT_EQ(out.netZero, in.netZero);
      EXPECT_EQ(out.zeroRateKind, in.zeroRateKind);
      EXPECT_EQ(out.proc, in.proc);
      EXPECT_EQ(out.GetContractorName(), in.GetContractorName());
      EXPECT_EQ(out.GetContractorVatId(), in.GetContractorVatId());
      // A document without a description takes its book column's label.
      EXPECT_EQ(out.description, in.description.empty() ? "sprzedaż towarów/usług" : in.description);
      EXPECT_EQ(list[i].payments, given[i].payments);
      EXPECT_EQ(list[i].result.code, 0) << list[i].result.Describe();
    }
  }
};

TEST_F(PackageSources, TheInvoicesOfASeriesComeBackAsTheirDocuments) {
  Store(Invoice(CDate(2024, 3, 10), 1, {Line("A", "Towar", 2, 100, 0, 0), Line("B", "Książka", 1, 50, 0, 2)}));
  // A foreign buyer with a procedure mark, which checks that the VAT id and proc survive the trip.
  ClipInvoice de = Invoice(CDate(2024, 3, 11), 2, {Line("C", "Usługa", 1, 300, 0, 2)});
  de.nip = "DE123456789";
  de.country = "DE";
  de.proc = 1;
  Store(de);
  CInvoiceSrc src(*db, 4, 0, "", MakePackedDate(2024, 3, 1), MakePackedDate(2024, 3, 31),
                  static_cast<std::uint16_t>(2024 * 12 + 2));
  RoundTrip(src, 2);
}

TEST_F(PackageSources, TheVouchersOfAFirmComeBackAsTheirDocuments) {
  // The year's table must exist before it can be opened.
  EnsureVoucherTable(*db, 2024);
  auto table = db->OpenRecordset(VoucherTableName(2024), dao::dbOpenTable);
  const struct {
    int day, number, kind;
    const char* total;
  } vouchers[] = {{5, 1, 0, "120.50"}, {18, 2, 3, "80"}};
  for (const auto& v : vouchers) {
    InternalVoucher w;
    w.date = MakePackedDate(2024, 3, v.day);
    w.number = static_cast<std::int16_t>(v.number);
    w.suffix = "/03/24";
    w.postingKind = static_cast<std::int16_t>(v.kind);
    w.total = A(v.total);
    // DAO order: AddNew starts an empty record, Write fills it and Update stores it. Without
    // Update the record would be dropped.
    table.AddNew();
    w.Write(table);
    table.Update();
  }
  // Closed before the source below reads the same table.
  table.Close();
  CDWSrc src(*db, firmId, MakePackedDate(2024, 3, 1), MakePackedDate(2024, 3, 31));
  RoundTrip(src, 2);
}

}  // namespace
