#include <gtest/gtest.h>

#include <QDialog>
#include <QMdiArea>
#include <QRadioButton>
#include <memory>
#include <optional>
#include <string>

#include "base/dates/clock.h"
#include "baseui/ui/browser/childframe.h"
#include "baseui/ui/dialogs/commandtarget.h"
#include "baseui/ui/dialogs/ctrlid.h"
#include "baseui/ui/testing/mdiarea.h"
#include "baseui/ui/testing/modaldriver.h"
#include "baseui/ui/testing/uiapp.h"
#include "invoicing/ui/window/invoicewindow.h"
#include "invoicing/window/invoicecommandids.h"
#include "invoicing/window/jpkfacommand.h"
#include "jpk/send/jpkmenu.h"
#include "jpk/tests/jpktest.h"
#include "jpk/ui/jpkui.h"

namespace {

using kalder::testing::ScopedModalDriver;

// The invoices window of series "A" in 2024 over the JPK test firm, today
// 15 April 2024.
class InvoicesJpkFaTest : public JpkTest {
 protected:
  InvoicesJpkFaTest() {
    kalder::testing::EnsureApplication();
    oldToday_ = SetTodaySource([] { return CDate(2024, 4, 15); });
    area_ = kalder::testing::ShowMdiArea();
  }
  ~InvoicesJpkFaTest() override {
    kalder::testing::CloseMdiArea();
    SetTodaySource(oldToday_);
    SetInvoicesJpkFaCommand(nullptr);
    SetJpkSaveChooser(nullptr);
  }

  std::unique_ptr<QMdiArea> area_;
  TodaySource oldToday_;
};

// "&JPK_FA..." stays disabled until the JPK subsystem is installed; then it
// runs the writer for the window's series: the period is asked (last month
// offered), the options dialog comes, and a file saved from there is the
// series' JPK_FA, valid against its schema.
TEST_F(InvoicesJpkFaTest, CommandRunsTheWriterOfTheWindowsSeries) {
  StoreInvoice(Invoice(D(2024, 3, 4), 1, {Line("Towar A", 2, 100.00)}));
  ClipInvoice other = Invoice(D(2024, 3, 5), 7, {Line("Towar B", 1, 50.00)});
  other.series = "B";
  StoreInvoice(other);

  CInvoicesMDI* window = OpenInvoicesWindow(kFirm, "A", false, 2024);
  ASSERT_NE(window, nullptr);
  EXPECT_FALSE(window->IsCommandEnabled(invcmd::kJpkFa));

  InstallJpkUi();
  EXPECT_TRUE(window->IsCommandEnabled(invcmd::kJpkFa));
  const std::string path = dir.file("JPK_FA.xml");
  std::string proposed;
  SetJpkSaveChooser([&](const std::string& name, const std::string&, const std::string&) {
    proposed = name;
    return std::optional<std::string>(path);
  });
  answers.Push(IDNO);  // not opened after saving
  ScopedModalDriver driver({[](QDialog& d) {
                              EXPECT_EQ(d.windowTitle(), QStringLiteral("Podaj zakres dat"));
                              dynamic_cast<CommandTarget&>(d).OnCommand(IDOK);
                            },
                            [](QDialog& d) {
                              EXPECT_EQ(d.windowTitle(), QStringLiteral("Opcje JPK"));
                              FindCtrlAs<QRadioButton>(&d, 1242)->setChecked(true);
                              dynamic_cast<CommandTarget&>(d).OnCommand(IDOK);
                            }});
  window->OnCommand(invcmd::kJpkFa);
  EXPECT_EQ(driver.runs().size(), 2u);
  EXPECT_EQ(proposed, "JPK_FAod20240301do20240331nip5260250274dn20240415");
  const std::string xml = ReadFile(path);
  EXPECT_NE(xml.find("<P_2A>1/A</P_2A>"), std::string::npos) << xml;
  EXPECT_EQ(xml.find("Towar B"), std::string::npos);
  EXPECT_TRUE(ValidatesAgainst(xml, "Schemat_JPK_FA(4)_v1-0.xsd"));
  EXPECT_EQ(answers.lastText(), "Plik zapisano pomyślnie. Czy go otworzyć?");
}

}  // namespace
