// What a purchase entered in the register presets in the new-asset wizard.
#include <gtest/gtest.h>

#include "documents/record/docrecord.h"
#include "fixedassets/assets/purchasepreset.h"
#include "fixedassets/tests/fatest.h"

namespace {

TEST(PurchasePresetTest, ValuesAreInZlotyWhateverTheDocumentsCurrency) {
  struct Case {
    const char* name;
    const char* currency;
    std::int32_t storedRate;  // mantissa x 10 + decimals
    int vehicleMode;
    const char* krst;
    CAmount value, undeductedVat;
  } cases[] = {
      {"machine in złoty", "PLN", 10, 0, "", Zloty(10000), {}},
      {"car in złoty", "PLN", 10, 2, "741", Zloty(10000), Zloty(1150)},
      {"machine in euro", "EUR", 430004, 0, "", Zloty(43000), {}},
      {"car in euro", "EUR", 430004, 2, "741", Zloty(43000), Zloty(4945)},
      {"lorry in euro", "EUR", 430004, 1, "742", Zloty(43000), {}},
  };
  for (const Case& c : cases) {
    DocRecord d;
    d.Init(regkind::kBookVat, MakePackedDate(2024, 3, 5), 1);
    d.group = 5;
    d.deductVat = 1;
    d.vehicleMode = static_cast<std::uint8_t>(c.vehicleMode);
    d.netBasic = Zloty(10000);
    d.vatBasic = Zloty(2300);
    d.cy_code = c.currency;
    d.xrate = c.storedRate;
    d.ComputeTotals();
    d.SetNumber("FV/9/2024");
    const PurchasePreset p = PresetFromPurchase(d);
    EXPECT_EQ(p.krst, c.krst) << c.name;
    EXPECT_EQ(p.value, c.value) << c.name;
    EXPECT_EQ(p.undeductedVat, c.undeductedVat) << c.name;
    EXPECT_EQ(p.document, "FV/9/2024") << c.name;
    EXPECT_EQ(p.date, MakePackedDate(2024, 3, 5)) << c.name;
  }
}

}  // namespace
