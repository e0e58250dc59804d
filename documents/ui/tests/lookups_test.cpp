// The contractor lookups of the document dialog against the public
// registers' fake services: GUS fills the contractor, VIES fills only what is
// empty, "M&F" refuses a wrong NIP without asking anyone.
#include <QLineEdit>
#include <QTreeWidget>

#include "base/settings/machineini.h"
#include "baseui/ui/dialogs/ctrlid.h"
#include "baseui/ui/testing/uiactions.h"
#include "documents/ui/entry/docdlg.h"
#include "documents/ui/posting/docposting.h"
#include "documents/ui/tests/docuitest.h"
#include "firms/contractorstore.h"
#include "firms/net/testing/fakelookups.h"

using kalder::testing::ClickButton;
using kalder::testing::ScopedModalDriver;

namespace {

class DocLookupsTest : public DocUiTest {
 protected:
  // Runs the dialog on a new purchase and hands it to the test.
  void WithDialog(const std::function<void(DocDlg&)>& test,
                  std::vector<ScopedModalDriver::Driver> inner = {}) {
    const std::int32_t firm = MakeFirm("Szukaj", "7740001454");
    DocumentMonth month;
    ASSERT_TRUE(LoadDocumentMonth(firm, regkind::kBookVat, 2024, 3, month));
    DocRecord r;
    r.Init(regkind::kBookVat, MakePackedDate(2024, 3, 12), 1);
    DocDlg dlg(month.context, nullptr, 0, 0);
    dlg.SetMode(DocDlgMode::Edit);
    dlg.SetRememberedCommand(33002);
    dlg.LoadDocument(r, {}, {});
    driver.Push([&](QDialog& q) {
      test(dynamic_cast<DocDlg&>(q));
      q.done(IDCANCEL);
    });
    for (auto& d : inner) driver.Push(std::move(d));
    dlg.DoModal();
  }

  static void SetText(QWidget& d, int id, const char* text) {
    FindCtrlAs<QLineEdit>(&d, id)->setText(QString::fromUtf8(text));
  }
  static QString TextOf(QWidget& d, int id) { return FindCtrlAs<QLineEdit>(&d, id)->text(); }

  kalder::testing::LookupSandbox sandbox;
  ScopedModalDriver driver;
  ScopedMsgBoxAnswers boxes;
};

TEST_F(DocLookupsTest, GusFillsTheContractorFromTheRegister) {
  kalder::testing::FakeRegonService regon;
  sandbox.Use(regon.server(), "RegonHost");
  SetMachineIniString("lookups", "RegonKey", regon.key.c_str());
  regon.mtom = true;
  regon.records = {{"000331501", "5261040828", "ODLEW SPÓŁKA Z OGRANICZONĄ ODPOWIEDZIALNOŚCIĄ",
                    "MAZOWIECKIE", "m. st. Warszawa", "Śródmieście", "Warszawa", "00-950",
                    "ul. Test-Krucza", "208", "", "P", "Warszawa"},
                   {"00033150100017", "5261040828", "ODLEW ODDZIAŁ PŁOCK", "MAZOWIECKIE", "Płock",
                    "Płock", "Płock", "09411", "ul. Chemików", "7", "12", "LP", "Płock"}};
  // The wizard: the number typed in the dialog, then the one entity.
  auto wizard = [](QDialog& q) {
    EXPECT_TRUE(ClickButton(&q, QStringLiteral("&Dalej >")));
    auto* list = FindCtrlAs<QTreeWidget>(&q, 3124);
    ASSERT_NE(list, nullptr);
    list->setCurrentItem(list->topLevelItem(0));
    EXPECT_TRUE(ClickButton(&q, QStringLiteral("&Zakończ")));
  };
  WithDialog(
      [](DocDlg& d) {
        SetText(d, 1134, "5261040828");
        d.OnCommand(1122);
        EXPECT_EQ(TextOf(d, 1709), QStringLiteral("ODLEW SPÓŁKA Z OGRANICZONĄ ODPOWIEDZIALNOŚCIĄ"));
        EXPECT_EQ(TextOf(d, 1135), QStringLiteral("00-950 Warszawa, ul. Test-Krucza 208"));
        EXPECT_TRUE(d.IsModified());
      },
      {wizard});
}

TEST_F(DocLookupsTest, ViesFillsOnlyWhatIsEmptyAndMfRefusesAWrongNip) {
  kalder::testing::FakeViesService vies;
  sandbox.Use(vies.server(), "ViesHost");
  vies.valid["DE811569869"] = {"Muster GmbH", "Hauptstr. 5\n10115 Berlin"};
  WithDialog([this, &vies](DocDlg& d) {
    SetText(d, 1134, "DE811569869");
    SetText(d, 1709, "Wpisana nazwa");
    d.OnCommand(1121);
    EXPECT_EQ(TextOf(d, 1709), QStringLiteral("Wpisana nazwa"));
    EXPECT_EQ(TextOf(d, 1135), QStringLiteral("Hauptstr. 5, 10115 Berlin"));
    SetText(d, 1134, "123");
    d.OnCommand(1741);
    EXPECT_EQ(boxes.lastText(), "Niepoprawny NIP");
    EXPECT_EQ(vies.requests().size(), 1u);
  });
}

// A German contractor found by the number typed takes its country into the
// document's number (DE811234567, as its invoices are keyed), not the bare
// digits that would key it PL811234567.
TEST_F(DocLookupsTest, AForeignContractorFoundByItsNumberGivesItWithItsCountry) {
  ContractorRecord german;
  german.name = "Kunde GmbH";
  german.country = "DE";
  german.nip = "811234567";
  ASSERT_TRUE(SaveContractor(0, german));
  WithDialog([](DocDlg& d) {
    auto* nip = FindCtrlAs<QLineEdit>(&d, 1134);
    kalder::testing::FocusWidget(nip);
    kalder::testing::TypeText(nip, QStringLiteral("DE811234567"));
    kalder::testing::PressTab(&d);
    EXPECT_EQ(TextOf(d, 1709), QStringLiteral("Kunde GmbH"));
    EXPECT_EQ(TextOf(d, 1134), QStringLiteral("DE811234567"));
  });
}

}  // namespace
