// The import wizard's KSeF page against the fake KSeF: the firm's own
// invoices downloaded into the month and booked, none found, a download
// stopped midway, a token this workstation cannot open, and the token in
// no file and no message.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QDialog>
#include <filesystem>

#include "base/settings/machineini.h"
#include "baseui/ui/dialogs/ctrlid.h"
#include "baseui/ui/testing/modaldriver.h"
#include "baseui/ui/testing/uiactions.h"
#include "baseui/ui/testing/uiapp.h"
#include "documents/ui/window/frmdocuments.h"
#include "documents/window/docmenus.h"
#include "exchange/ui/impwizard.h"
#include "exchange/ui/tests/impwizardtest.h"
#include "invoicing/tests/invoicingtest.h"
#include "ksef/net/ksefconnection.h"
#include "ksef/testing/fakeksef.h"
#include "platform/net/http.h"

namespace {

using namespace impwizard;
using kalder::testing::FakeKsef;
using kalder::testing::ScopedModalDriver;

constexpr const char* kNip = "5260250274";
constexpr const char* kToken = "A1B2C3D4E5F60718293A4B5C6D7E8F90A1B2C3D4E5F60718293A4B5C6D7E8F90";

class ImportWizardKsef : public invoicing_test::InvoicingTest {
 protected:
  ImportWizardKsef() {
    kalder::testing::EnsureApplication();
    RegisterDocumentImportCommands();
    fake.Install();
    fake.AddAuthorisationToken(kNip, kToken);
    FirmRecord firm;
    EXPECT_TRUE(firm.Load(firmId));
    firm.SetNip("526-025-02-74");
    firm.token1 = kToken;
    EXPECT_TRUE(firm.Save());
  }
  ~ImportWizardKsef() override {
    KsefConnectionManager::Instance().Close();
    platform::net::SetTrustedCaFile({});
    UnregisterDocumentsCommands();
  }

  // The firm's sale of 5 March 2024 stored at KSeF.
  std::string StoreSale(int serial) {
    const std::string number = FakeKsef::MakeKsefNumber(kNip, "20240305", serial);
    fake.AddStoredInvoice(number, "2024-03-05",
                          kalder::testing::ReadFile(std::string(KALDER_SOURCE_DIR) + "/ksef/tests/data/fa2_simple.xml"));
    return number;
  }

  ImportTarget Target() const {
    ImportTarget t;
    t.firmId = firmId;
    t.nip = "526-025-02-74";
    t.registerKind = regkind::kBookVat;
    t.year = 2024;
    t.month = 3;
    return t;
  }

  void RunImport() { RunImportCommand(firmId, doccmd::kImport, 3); }

  // The type page set to KSeF with the keys, then Next on the KSeF page.
  static void ToKsefAndNext(CImpWizard& w) {
    auto* combo = FindCtrlAs<QComboBox>(&w, ImpPgType::kCombo);
    kalder::testing::FocusWidget(combo);
    kalder::testing::SendKey(combo, Qt::Key_End);
    EXPECT_EQ(combo->currentText(), QStringLiteral("KSeF (pobieranie)"));
    kalder::testing::SendKey(&w, Qt::Key_Return);
    ASSERT_EQ(w.GetActivePage(), w.KsefPage());
    kalder::testing::SendKey(&w, Qt::Key_Return);
  }

  std::int64_t Ledger() {
    auto rs = db->OpenRecordset("SELECT COUNT(*) FROM Ledger", platform::dao::dbOpenSnapshot);
    std::int64_t n = 0;
    rs.FieldValue(0).ToInt64(n);
    return n;
  }

  // No file of the sandbox, the database folder or the user's temporary
  // folder, and no message, holds the token.
  void ExpectTokenNowhere() {
    for (const std::string& root : {sandbox.configDir(), sandbox.dataDir(), folder.path()}) {
      for (const auto& e : std::filesystem::recursive_directory_iterator(root)) {
        if (!e.is_regular_file()) continue;
        EXPECT_EQ(kalder::testing::ReadFile(e.path().string()).find(kToken), std::string::npos) << e.path();
      }
    }
    for (const MsgBoxRequest& r : answers.asked()) EXPECT_EQ(r.text.find(kToken), std::string::npos) << r.text;
  }

  FakeKsef fake;
};

TEST_F(ImportWizardKsef, TheFirmsSalesAreDownloadedIntoTheMonthAndBooked) {
  const std::string first = StoreSale(1), second = StoreSale(2);
  ScopedModalDriver driver({[&](QDialog& d) {
    auto& w = dynamic_cast<CImpWizard&>(d);
    ToKsefAndNext(w);
    ASSERT_EQ(w.GetActivePage(), w.EndPage()) << answers.lastText();
    CImpDokListBox* list = w.EndPage()->List();
    ASSERT_EQ(list->count(), 2);
    const DocRecord& r = list->Document(0).document;
    EXPECT_EQ(r.ref, first);
    EXPECT_EQ(r.group, 1);
    EXPECT_EQ(r.netBasic, CAmount::FromParts(100, 0));
    EXPECT_EQ(r.vatBasic, CAmount::FromParts(23, 0));
    EXPECT_EQ(list->Document(1).document.ref, second);
    kalder::testing::SendKey(&w, Qt::Key_Return);
  }});
  RunImport();
  EXPECT_EQ(driver.timeouts(), 0);
  EXPECT_EQ(Ledger(), 2);
  // The query asked for the firm's own invoices of the whole month.
  EXPECT_NE(fake.lastQueryBody.find("\"subjectType\":\"Subject1\""), std::string::npos)
      << fake.lastQueryBody;
  ExpectTokenNowhere();
}

TEST_F(ImportWizardKsef, NoneFoundOrAStoppedDownloadStaysOnThePage) {
  ScopedModalDriver driver({[&](QDialog& d) {
    auto& w = dynamic_cast<CImpWizard&>(d);
    ToKsefAndNext(w);
    EXPECT_EQ(w.GetActivePage(), w.KsefPage());
    EXPECT_EQ(answers.lastText(), "KSeF nie znalazł faktur spełniających zadane kryteria");
    kalder::testing::SendKey(&w, Qt::Key_Escape);
  }});
  RunImport();
  EXPECT_EQ(Ledger(), 0);
  // Cancel after the first of two invoices keeps nothing downloaded.
  StoreSale(1);
  StoreSale(2);
  KsefAccess access;
  ASSERT_TRUE(ReadKsefAccess(Target(), access));
  KsefChoice choice;
  choice.first = MakePackedDate(2024, 3, 1);
  choice.last = MakePackedDate(2024, 3, 31);
  int steps = 0;
  KsefProgress progress{[](int) {}, [&](int) { return ++steps < 1; }};
  std::vector<ImportedDocument> list;
  EXPECT_FALSE(DownloadKsefInvoices(Target(), access, choice, progress, list));
  EXPECT_EQ(steps, 1);
  EXPECT_TRUE(list.empty());
  EXPECT_EQ(fake.Count("/v2/invoices/ksef/"), 1);
  ExpectTokenNowhere();
}

TEST_F(ImportWizardKsef, ATokenThisWorkstationCannotOpenStopsBeforeAnyRequest) {
  StoreSale(1);
  // Another workstation's key: the stored token cannot be opened here.
  SetMachineIniString("main", "SecretKeyFile", (sandbox.configDir() + "/inny.key").c_str());
  ScopedModalDriver driver({[&](QDialog& d) {
    auto& w = dynamic_cast<CImpWizard&>(d);
    ToKsefAndNext(w);
    EXPECT_EQ(w.GetActivePage(), w.KsefPage());
    kalder::testing::SendKey(&w, Qt::Key_Escape);
  }});
  RunImport();
  EXPECT_FALSE(answers.asked().empty());
  EXPECT_EQ(fake.Count("/v2/"), 0);
  EXPECT_EQ(Ledger(), 0);
  // A firm without a token is told so.
  SetMachineIniString("main", "SecretKeyFile", "");
  FirmRecord firm;
  ASSERT_TRUE(firm.Load(firmId));
  firm.token1.clear();
  ASSERT_TRUE(firm.Save());
  KsefAccess access;
  EXPECT_FALSE(ReadKsefAccess(Target(), access));
  EXPECT_EQ(answers.lastText(), "Firma nie ma przypisanego tokena do przeglądania faktur\nToken wpisuje się w danych firmy: Firmy ▸ Edycja... ▸ Identyfikacja ▸ KSeF: token księgowości ▸ Token.");
  EXPECT_EQ(fake.Count("/v2/"), 0);
}

}  // namespace
