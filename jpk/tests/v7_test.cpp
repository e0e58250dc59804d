#include <gtest/gtest.h>

#include "jpk/tests/jpktest.h"
#include "jpk/v7/v7document.h"

namespace {

class V7Test : public JpkTest {
 protected:
  // A new file of a period built from the books and written.
  std::string NewFile(V7Document& doc, bool asking = true) {
    doc.isNew = doc.rebuilt = true;
    EXPECT_TRUE(doc.BuildFromBooks(asking));
    doc.fileTaxpayer = doc.booksTaxpayer;
    doc.fileSums.Assign(doc.booksSums);
    JpkTempFile file;
    EXPECT_TRUE(file.Create("v7", "xml"));
    EXPECT_TRUE(doc.WriteXml(file));
    return file.ReadAll();
  }

  SprzedazRow SaleRow(const V7Document& doc, int i) {
    SprzedazRow r;
    EXPECT_TRUE(doc.rows().Get(V7RowStore::kBooksSales, i, r));
    return r;
  }
  ZakupRow PurchaseRow(const V7Document& doc, int i) {
    ZakupRow r;
    EXPECT_TRUE(doc.rows().Get(V7RowStore::kBooksPurchases, i, r));
    return r;
  }
};

TEST_F(V7Test, MonthlyFileOfALegalPersonMatchesItsGoldenCopyAndTheSchema) {
  Doc sale = SaleDoc(D(2024, 3, 5), "FV/1/2024", 1000, 230);
  sale.record.GTU = 1 << 5;  // GTU_06
  Doc purchase = PurchaseDoc(D(2024, 3, 7), "Z/7", 200, 46);
  SaveDocs({sale, purchase}, 3, 2024);
  V7Document doc(kFirm, 2024, 3, false);
  const std::string xml = NewFile(doc);
  ExpectGolden(xml, "JPK_V7M_2_legal.xml");
  EXPECT_TRUE(ValidatesAgainst(xml, "Schemat_JPK_V7M(2)_v1-0E.xsd"));
  EXPECT_EQ(doc.booksTaxpayer.phone, "22 123 45 67");
}

}  // namespace
