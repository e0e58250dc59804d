#include <gtest/gtest.h>

#include "jpk/fa/jpkfa.h"
#include "jpk/tests/jpktest.h"

namespace {

class FaTest : public JpkTest {
 protected:
  std::vector<JpkOutFile> Write(int variant, PackedDate from = D(2024, 3, 1),
                                PackedDate to = D(2024, 3, 31)) {
    FirmRecord firm;
    EXPECT_TRUE(firm.Load(kFirm));
    std::vector<JpkOutFile> files;
    int count = -1;
    WriteJpkFa(kFirm, firm, "A", from, to, &files, &count, variant);
    EXPECT_EQ(count, static_cast<int>(files.size()));
    return files;
  }
};

TEST_F(FaTest, OlderSchemaWritesOneFilePerCurrencyNewerOneFile) {
  StoreInvoice(Invoice(D(2024, 3, 4), 1, {Line("Towar A", 2, 100.00), Line("Usługa", 1, 50, 1)},
                       "EUR"));
  StoreInvoice(Invoice(D(2024, 3, 5), 2, {Line("Towar B", 1, 1000.00)}));
  StoreInvoice(Invoice(D(2024, 3, 6), 3, {Line("Towar C", 3, 10.50, 3)}, "EUR"));
  const std::vector<JpkOutFile> older = Write(1);
  ASSERT_EQ(older.size(), 2u);
  EXPECT_EQ(older[0].name, "JPK_FA_EUR");
  EXPECT_EQ(older[1].name, "JPK_FA_PLN");
  const char* olderNames[] = {"JPK_FA_2_EUR.xml", "JPK_FA_2_PLN.xml"};
  for (int i = 0; i < 2; ++i) {
    const std::string xml = older[static_cast<std::size_t>(i)].file->ReadAll();
    ExpectGolden(xml, olderNames[i]);
    EXPECT_TRUE(ValidatesAgainst(xml, "legacy/Schemat_JPK_FA(2)_v1-0.xsd"));
  }
  const char* schemas[] = {"legacy/Schemat_JPK_FA(1)_v1-0.xsd", "legacy/Schemat_JPK_FA(2)_v1-0.xsd",
                           "Schemat_JPK_FA(3)_v1-0.xsd", "Schemat_JPK_FA(4)_v1-0.xsd"};
  for (int variant : {0, 2, 3}) {
    const std::vector<JpkOutFile> files = Write(variant);
    ASSERT_EQ(files.size(), variant == 0 ? 2u : 1u) << variant;
    const std::string xml = files[0].file->ReadAll();
    ExpectGolden(xml, "JPK_FA_" + std::to_string(variant + 1) + ".xml");
    EXPECT_TRUE(ValidatesAgainst(xml, schemas[variant])) << variant;
  }
}

}  // namespace
