#include <gtest/gtest.h>

#include "jpk/tests/jpktest.h"
#include "jpk/vat/jpkvat.h"

namespace {

class VatTest : public JpkTest {
 protected:
  std::string Write(int variant, PackedDate from = D(2019, 3, 1), PackedDate to = D(2019, 3, 31)) {
    FirmRecord firm;
    EXPECT_TRUE(firm.Load(kFirm));
    JpkOutFile out;
    WriteJpkVat(kFirm, firm, from, to, variant, &out);
    return out.file ? out.file->ReadAll() : std::string();
  }
};

TEST_F(VatTest, EveryVariantMatchesItsGoldenCopyAndItsSchema) {
  Doc sale = SaleDoc(D(2019, 3, 5), "FV/1/2019", 1000, 230);
  Doc reduced = SaleDoc(D(2019, 3, 6), "FV/2/2019", 100, 8);
  reduced.record.netBasic = reduced.record.vatBasic = CAmount();
  reduced.record.netReduced = A(100);
  reduced.record.vatReduced = A(8);
  Doc purchase = PurchaseDoc(D(2019, 3, 7), "Z/7", 200, 46);
  Doc asset = PurchaseDoc(D(2019, 3, 8), "Z/8", 3000, 690, 5);
  SaveDocs({sale, reduced, purchase, asset}, 3, 2019);
  const char* schemas[] = {"legacy/Schemat_JPK_VAT(1)_v1-0.xsd", "legacy/Schemat_JPK_VAT(2)_v1-0.xsd",
                           "Schemat_JPK_VAT(3)_v1-1.xsd"};
  for (int variant = 0; variant <= 2; ++variant) {
    const std::string xml = Write(variant);
    ExpectGolden(xml, "JPK_VAT_" + std::to_string(variant + 1) + ".xml");
    EXPECT_TRUE(ValidatesAgainst(xml, schemas[variant])) << variant;
  }
}

}  // namespace
