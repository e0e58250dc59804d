// The window of the advances paid for employees: new rows as proposed and as
// typed, a month twice refused, a wrong month kept in the dialog.
#include <gtest/gtest.h>

#include "baseui/ui/browser/browsercommands.h"
#include "baseui/ui/controls/datecombo.h"
#include "employertax/ui/zalpit4.h"
#include "payroll/ui/tests/payrolluitest.h"

namespace {

using kalder::testing::ScopedModalDriver;

class ZalPit4Test : public PayrollUiTest {
 protected:
  ZalPit4MDI* Open() {
    OpenZalPit4Window(kFirm, "Piekarnia Żytnia", "Piekarnia Żytnia");
    return dynamic_cast<ZalPit4MDI*>(FindChildFrame(CChildFrame::kOther, ZalPit4WindowKey(kFirm)));
  }
  static QString DateText(QDialog& dlg) {
    return QString::fromStdString(FindCtrlAs<CDateCombo>(&dlg, ZalPit4Dlg::kDateCombo)->GetDate().Format(true));
  }
};

TEST_F(ZalPit4Test, NewRowsProposedTypedAndAMonthTwiceRefused) {
  ZalPit4MDI* window = Open();
  ASSERT_NE(window, nullptr);
  EXPECT_EQ(window->GetTitle(), "Wpłaty zaliczek za pracowników Piekarnia Żytnia");
  QString proposedFirst, proposedSecond, dateAfterMonth;
  {
    // Today is 14 March 2025: February, paid today.
    ScopedModalDriver driver({[&](QDialog& dlg) {
      proposedFirst = DateText(dlg);
      Confirm();
    }});
    window->OnCommand(ID_LIST_NEW);
  }
  EXPECT_EQ(proposedFirst, QStringLiteral("14.03.2025"));
  ZalPit4Bro* bro = window->Browser();
  ASSERT_EQ(bro->GetFilled(), 1);
  EXPECT_EQ(bro->GetCellText(1, 0), QStringLiteral("02.2025"));
  EXPECT_EQ(bro->GetCellText(1, 2), QStringLiteral("przelew bankowy"));
  {
    // After February: March, on 20 April; typed back to February, the date
    // follows, and the month twice is refused.
    ScopedModalDriver driver({[&](QDialog& dlg) {
      proposedSecond = DateText(dlg);
      Type(dlg, ZalPit4Dlg::kMonthCombo, QStringLiteral("02.2025"));
      dateAfterMonth = DateText(dlg);
      Confirm();
    }});
    window->OnCommand(ID_LIST_NEW);
  }
  EXPECT_EQ(proposedSecond, QStringLiteral("20.04.2025"));
  EXPECT_EQ(dateAfterMonth, QStringLiteral("20.03.2025"));
  EXPECT_EQ(answers.lastText(), "Jest już wpis dla danego miesiąca");
  EXPECT_EQ(bro->GetFilled(), 1);
  EXPECT_EQ(bro->GetCellText(1, 1), QStringLiteral("14.03.2025"));
  {
    // A month that does not exist keeps the dialog open on the month.
    bool stillOpen = false;
    ScopedModalDriver driver({[&](QDialog& dlg) {
      Type(dlg, ZalPit4Dlg::kMonthCombo, QStringLiteral("13.2025"));
      Confirm();
      stillOpen = dlg.isVisible();
      kalder::testing::SendKey(&dlg, Qt::Key_Escape);
    }});
    window->OnCommand(ID_LIST_NEW);
    EXPECT_TRUE(stillOpen);
    EXPECT_EQ(answers.lastText(), "Błędny miesiąc");
  }
  // Opened again: the same window.
  EXPECT_EQ(Open(), window);
  EXPECT_EQ(GetChildFrames(CChildFrame::kOther).size(), 1u);
}

}  // namespace
