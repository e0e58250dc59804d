#include <gtest/gtest.h>

#include "baseui/ui/testing/uiapp.h"
#include "firms/firmcall.h"
#include "shell/firms/firmcommandids.h"
#include "vatregisters/tests/registerfixture.h"
#include "vatregisters/ui/registermenu.h"
#include "vatregisters/ui/vatregistersui.h"

namespace {

class WiringTest : public RegisterTest {
 protected:
  WiringTest() {
    kalder::testing::EnsureApplication();
    RegisterVatRegistersFirmOperations();
    DocRecord bought = Doc(D(2024, 3, 4), 2, "Z/1", "Dostawca");
    bought.netBasic = A(100);
    bought.vatBasic = A(23);
    Purchase(bought, -1);
  }
  ~WiringTest() override { ClearFirmOperations(); }
};

// The firm list's commands and the documents window's menu reach the same
// printouts.
TEST_F(WiringTest, FirmListAndDocumentsWindowReachThePrintouts) {
  FirmCall call;
  call.row.id = kFirm;
  call.shortName = "Firma testowa";
  call.year = 2024;
  call.firstMonth = 3;
  call.lastMonth = 3;
  ASSERT_TRUE(CallFirmOperation(firmcmd::kPurchaseAll, call));
  EXPECT_EQ(TheProducedFiles().Files().front().name, "RejNabyc");
  call.month = 3;
  ASSERT_TRUE(CallFirmOperation(firmcmd::kViuDoReport, call));
  EXPECT_EQ(shown.size(), 3u);
  for (int command : {firmcmd::kOssRegister, firmcmd::kSalesSummary, firmcmd::kPurchaseSummary,
                      firmcmd::kAssetPurchaseSummary, firmcmd::kOtherSummary,
                      firmcmd::kInputVatCorrection, firmcmd::kSalesSplit,
                      firmcmd::kAssetPurchaseAll, firmcmd::kSalesAll, firmcmd::kOtherAll,
                      firmcmd::kVatFromUnpaid, firmcmd::kVatRefundLimits,
                      firmcmd::kCashMethodRevenue})
    EXPECT_TRUE(IsFirmOperationRegistered(command)) << command;

  TheProducedFiles().Clear();
  RegisterMenuCall menu;
  menu.firmId = kFirm;
  menu.firmName = "Firma testowa";
  menu.registerKind = 4;
  menu.year = 2024;
  menu.firstMonth = menu.lastMonth = 3;
  EXPECT_TRUE(RunRegisterMenuCommand(regmenu::kFixedAssets, menu));
  EXPECT_TRUE(TheProducedFiles().Files().empty());  // no fixed assets: no file
  EXPECT_TRUE(RunRegisterMenuCommand(regmenu::kPurchases, menu));
  EXPECT_EQ(TheProducedFiles().Files().front().name, "RejNabyc");
  EXPECT_FALSE(RunRegisterMenuCommand(40980, menu));
}

}  // namespace
