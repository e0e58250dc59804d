// The documents window's view and print of a document in the partner's
// system, against a stand-in of its client library.
#include <dlfcn.h>
#include <gtest/gtest.h>

#include "base/report/reportdocumentservice.h"
#include "documents/record/docrecord.h"
#include "documents/ui/documentsui.h"
#include "documents/ui/tests/docuitest.h"
#include "documents/ui/window/docbrowser.h"
#include "documents/window/docmenus.h"
#include "edeclarations/partner/sarnet.h"
#include "platform/win/registry.h"

namespace {

namespace pw = platform::win;

class PartnerDocumentsTest : public DocUiTest {
 protected:
  PartnerDocumentsTest() {
    // Command registrations outlast a single test, so those left by another are removed before the
    // installation.
    UnregisterDocumentsCommands();
    InstallDocumentsUi();
    fake_ = dlopen(kLibrary.c_str(), RTLD_NOW | RTLD_LOCAL);
    log_ = reinterpret_cast<const char* (*)()>(dlsym(fake_, "FakeSarnet_Log"));
  }
  ~PartnerDocumentsTest() override {
    // The client is shut down while its library is still loaded; dlclose gives up the test's own
    // hold on it last.
    ShutdownSarnet(0);
    UnregisterDocumentsCommands();
    if (fake_) dlclose(fake_);
  }

  // Members are initialised in the order of declaration, so kFolder must stay above kLibrary,
  // which is built from it.
  const std::string kFolder = std::string(KALDER_FAKE_SARNET_DIR) + "/full/";
  const std::string kLibrary = kFolder + "SARNETIN.so";
  void* fake_ = nullptr;
  const char* (*log_)() = nullptr;
};

TEST_F(PartnerDocumentsTest, ViewAndPrintServeDocumentsThePartnerGaveOnceItsLinkIsInstalled) {
  ASSERT_NE(log_, nullptr) << dlerror();
  const std::int32_t firm = MakeFirm("Sklep Alfa", "5250008198");
  std::vector<std::unique_ptr<ReportDocument>> documents;
  // Two documents, so that one can get the partner's identifier and the other stay without it.
  for (int day : {11, 12}) {
    auto cost = std::make_unique<DocRecord>();
    cost->Init(regkind::kBook, MakePackedDate(2024, 3, day), 1);
    cost->group = 4;
    cost->subKind = 3;
    cost->bookAmount = cost->totalAmount = CAmount::FromRaw(1000000);
    cost->SetNumber("R/" + std::to_string(day));
    documents.push_back(std::move(cost));
  }
  ASSERT_TRUE(GetReportDocumentService()->PostDocuments(firm, regkind::kBook, documents));
  // Only the document of the 11th gets the identifier, written straight into its ledger row.
  FirmDb(firm).Execute(
      "UPDATE Ledger SET xid = 'D7' WHERE DocDate = ?", platform::dao::dbFailOnError,
      {platform::dao::Variant::Long(static_cast<std::int32_t>(MakePackedDate(2024, 3, 11)))});
  // The database reference used for the update is released before the window opens the firm.
  ref_.Release();
  CFrmDocuments* window = OpenThroughFirmList(firm, 2024, 3);
  ASSERT_NE(window, nullptr);
  window->Browser()->ShowFirst();
  ASSERT_EQ(window->Browser()->Current().xid, "D7");
  UnregisterDocumentsCommands();
  // The current document already has its identifier, so only the absent registration can keep the
  // two commands disabled.
  for (int id : {doccmd::kPartnerView, doccmd::kPartnerPrint})
    EXPECT_FALSE(window->IsCommandEnabled(id)) << "without the partner link " << id;

  RegisterPartnerDocumentsCommands();
  for (int id : {doccmd::kPartnerView, doccmd::kPartnerPrint})
    EXPECT_TRUE(window->IsCommandEnabled(id)) << id;
  // Tells the client where its library is installed. It has to be set before the first partner
  // command runs.
  pw::RegSetValue(pw::RegRoot::CurrentUser, "Software\\Trelvik\\Sarnet", "KatalogInstalacji",
                  pw::RegValue::String(kFolder));
  ScopedMsgBoxAnswers answers({IDYES});  // the partner's system made for the firm
  window->OnCommand(doccmd::kPartnerPrint);
  window->Browser()->ShowFirst();
  window->OnCommand(doccmd::kPartnerView);
  // Copied into a string at once, as log_ returns only a pointer into the library.
  const std::string log = log_();
  EXPECT_NE(log.find("Print D7\n"), std::string::npos) << log;
  EXPECT_NE(log.find("View D7\n"), std::string::npos) << log;

  // A document the partner never saw has nothing to show there.
  window->Browser()->ShowFirst();
  // The document of the 12th. The link is registered now, so it is the empty identifier that
  // disables both commands.
  window->Browser()->LineDown();
  EXPECT_EQ(window->Browser()->Current().xid, "");
  EXPECT_FALSE(window->IsCommandEnabled(doccmd::kPartnerView));
  EXPECT_FALSE(window->IsCommandEnabled(doccmd::kPartnerPrint));
}

}  // namespace
