/*
 * Tests the sales split dialog on a small firm whose March 2024 holds one purchase at the basic
 * rate and one entry of daily takings. The main test drives the dialog to OK, then checks what it
 * leaves behind: the month settings, a storno row in the ledger and a printout. The other renders
 * the dialog in two colour schemes. RunSalesSplit blocks while the dialog is open, so the driver
 * is set up first and the stored results are read after it returns.
 */
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QLabel>
#include <QRadioButton>

#include "baseui/display/displaysettings.h"
#include "baseui/ui/controls/numedit.h"
#include "baseui/ui/dialogs/screenfit.h"
#include "baseui/ui/testing/modaldriver.h"
#include "baseui/ui/testing/render.h"
#include "baseui/ui/testing/uiapp.h"
#include "documents/closing/monthclosing.h"
#include "vatregisters/tests/registerfixture.h"
#include "vatregisters/ui/kluczdlg.h"

using kalder::testing::ScopedModalDriver;

namespace {

class KluczDlgTest : public RegisterTest {
 protected:
  KluczDlgTest() {
    kalder::testing::EnsureApplication();
    SetDialogScreenSize(QSize(1280, 1024));
    // Goods bought at the basic rate only; takings of 1230.00 in March 2024.
    DocRecord goods = Doc(D(2024, 3, 4), 2, "TH/1", "Hurtownia");
    goods.netBasic = A(1000);
    goods.vatBasic = A(230);
    Purchase(goods, -1, 0, -1);
    DocRecord takings = Doc(D(2024, 3, 31), 1, "RK/03", "Utarg");
    takings.inVat = 0;
    takings.specialForm = 1;
    takings.bookAmount = A(1230);
    // The id is needed because the pkpir row below refers to the document by it.
    const std::int32_t id = Add(takings);
    // reg_amt is in ten-thousandths, so 12300000 is the 1230.00 of the takings.
    FirmSql("INSERT INTO pkpir (reg_date, doc_ord, doc_id, reg_no, reg_amt) VALUES "
            "('2024-03-31', 0, " + std::to_string(id) + ", 1, 12300000)");
  }
  ~KluczDlgTest() override {
    SetDialogScreenSize(QSize());
    SetColorScheme(0);
  }
  static std::string Text(QLabel* label) { return label->text().toStdString(); }
};

TEST_F(KluczDlgTest, SplitOfTheTakingsStoredChoiceStornoAndPrintout) {
  ScopedModalDriver driver({[&](QDialog& d) {
    auto& dlg = dynamic_cast<CKluczDlg&>(d);
    EXPECT_EQ(dlg.windowTitle(), "Podział dostaw firmy Firma testowa za MAR.2024");
    EXPECT_TRUE(dlg.Choice(0)->isChecked());
    // With purchases at 23% only, the whole 1230.00 falls to that rate: 1230 / 1.23 = 1000 net and
    // 230 VAT. The literal is split because a hex escape takes in all hex digits that follow, and
    // the zeros would become part of it.
    EXPECT_EQ(Text(dlg.Cell(4, 6)), "1\xC2\xA0" "000,00");
    EXPECT_EQ(Text(dlg.Cell(5, 6)), "230,00");
    EXPECT_EQ(Text(dlg.Cell(3, 6)), "100,0000%");
    // A rate without a share shows an empty cell, not a zero percentage.
    EXPECT_EQ(Text(dlg.Cell(3, 1)), "");
    EXPECT_EQ(Text(dlg.Cell(5, 9)), "230,00");
    EXPECT_EQ(Text(dlg.Cell(1, 6)), "23%");
    // Unchecking both boxes checks "z rejestru VAT" again.
    dlg.FromRegister()->setChecked(false);
    // setChecked does not emit clicked, so the command is sent by hand.
    dlg.OnCommand(CKluczDlg::kFromRegisterId);
    EXPECT_TRUE(dlg.FromRegister()->isChecked());
    // Sent while the amount is still the 1230.00 of the takings. The ledger row checked below
    // therefore has -230.00, not the 460.00 that belongs to the amount entered next.
    dlg.OnCommand(CKluczDlg::kStornoId);
    dlg.OnCommand(21);
    dlg.OnCommand(CKluczDlg::kOtherAmountId);
    dlg.AmountEdit()->SetAmount(A(2460));
    // The typed amount replaces the takings at once: 2460 / 1.23 = 2000 net.
    EXPECT_EQ(Text(dlg.Cell(4, 6)), "2\xC2\xA0" "000,00");
    // Taking all sales by the split excludes the register, so that box is cleared and the split
    // box is checked and locked.
    dlg.OnCommand(CKluczDlg::kAllSalesId);
    EXPECT_FALSE(dlg.FromRegister()->isChecked());
    EXPECT_TRUE(dlg.BySplit()->isChecked());
    EXPECT_FALSE(dlg.BySplit()->isEnabled());
    dlg.OnCommand(IDOK);
  }});
  RunSalesSplit(kFirm, "Firma testowa", true, false, 1, 2024, 3);
  MonthSettings settings(kFirm, 2024, 3, 3);
  ASSERT_TRUE(settings.Load());
  // Rows count from 0, so March is rows[2].
  EXPECT_EQ(settings.rows[2].not_pv0a, 1);
  EXPECT_EQ(settings.rows[2].pv0b, 1);
  EXPECT_EQ(settings.rows[2].pv2, 1);
  // The storno of the split's VAT in the sales register.
  platform::dao::CdbRecordset rs =
      firmDb().OpenRecordset("SELECT * FROM Ledger ORDER BY ID DESC", platform::dao::dbOpenSnapshot);
  DocRecord storno;
  ASSERT_TRUE(storno.ReadLedgerRow(rs, false));
  EXPECT_EQ(storno.description, "storno VAT od utargów dziennych");
  EXPECT_EQ(storno.vatBasic, A(-230));
  EXPECT_EQ(storno.DocDate, D(2024, 3, 31));
  // The printout.
  ASSERT_FALSE(TheProducedFiles().Files().empty());
  EXPECT_EQ(TheProducedFiles().Files().front().title, "Podział dostaw za MAR.2024");
  const std::string text = CheckedPdfText(LastProduced());
  EXPECT_TRUE(Contains(text, "Kwota do podziału:"));
  EXPECT_TRUE(Contains(text, "suma zarejestrowanych utargów"));
  EXPECT_TRUE(Contains(text, "Do deklaracji VAT-7 brane są dane z rejestru dostaw VAT."));
}

TEST_F(KluczDlgTest, Gallery) {
  for (int scheme : {0, 2}) {
    SetColorScheme(scheme);
    bool written = false;
    ScopedModalDriver driver({[&](QDialog& d) {
      written = kalder::testing::RenderToPng(
          &d, QStringLiteral(KALDER_BINARY_DIR "/gallery/vatregisters-300") +
                  (scheme == 2 ? QStringLiteral("-dark.png") : QStringLiteral(".png")));
      d.reject();
    }});
    // Runs the whole command again for each scheme; the driver rejects the dialog once the picture
    // is written.
    RunSalesSplit(kFirm, "Firma testowa", true, false, 1, 2024, 3);
    EXPECT_TRUE(written);
  }
}

}  // namespace
