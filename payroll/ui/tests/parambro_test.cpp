// The parameter histories: the global one with its five pages, and one
// employee's with its six, each as the user works them.
#include "payroll/ui/employees/parambro.h"

#include <QComboBox>
#include <QListWidget>

#include "base/app/workmonth.h"
#include "baseui/ui/controls/checkbox.h"
#include "baseui/ui/controls/maskedit.h"
#include "baseui/ui/controls/numedit.h"
#include "baseui/ui/dialogs/darktabs.h"
#include "payroll/records/eeparms.h"
#include "payroll/ui/employees/eeparmsbro.h"
#include "payroll/ui/tests/payrolluitest.h"

namespace parambro_test {

using kalder::testing::ClickButton;
using kalder::testing::ScopedModalDriver;

QStringList Items(QListWidget* list) {
  QStringList out;
  for (int i = 0; i < list->count(); ++i) out << list->item(i)->text();
  return out;
}

int FocusedCtrlId() {
  for (QWidget* w = QApplication::focusWidget(); w; w = w->parentWidget())
    if (const int id = GetCtrlId(w)) return id;
  return 0;
}

// Types a month into the month dialog and confirms it.
ScopedModalDriver::Driver AskMonth(const char* month) {
  return [month](QDialog& d) {
    PayrollUiTest::Type(d, 2304, QString::fromUtf8(month));
    PayrollUiTest::Confirm();
  };
}

class ParamWindowsTest : public PayrollUiTest {};

TEST_F(ParamWindowsTest, NewMonthsStartFromTheRowInForceAndDeletingAsksFirst) {
  StorePublicParms();
  short oldYear = 0;
  std::uint8_t oldMonth = 0;
  GetWorkMonth(&oldYear, &oldMonth);
  SetWorkMonth(2022, 4);
  QString proposed;
  CGlobalParamBro bro;
  QStringList before, afterNew, afterNo, afterYes;
  QString shownFreeAmount;
  std::vector<MsgBoxRequest> asked;
  ScopedModalDriver driver({
      [&](QDialog&) {
        QListWidget* list = bro.List();
        before = Items(list);
        EXPECT_EQ(list->currentRow(), list->count() - 1);  // the newest month
        ClickButton(&bro, QStringLiteral("Nowe..."));
        afterNew = Items(list);
        EXPECT_EQ(list->currentItem()->text(), QStringLiteral("04.2022"));
        list->setCurrentRow(0);
        {
          ScopedMsgBoxAnswers no;  // the default answer: No
          ClickButton(&bro, QStringLiteral("Usuń"));
          afterNo = Items(list);
          asked = no.asked();
        }
        ScopedMsgBoxAnswers yes({IDYES});
        ClickButton(&bro, QStringLiteral("Usuń"));
        afterYes = Items(list);
        EXPECT_EQ(list->currentRow(), 0);
        bro.done(IDCANCEL);
      },
      // The working month is proposed; Enter takes it.
      [&](QDialog& d) {
        proposed = FindCtrlAs<QComboBox>(&d, 2304)->currentText();
        Confirm();
      },
      [&](QDialog& d) {
        auto& sheet = static_cast<CParamSheet&>(d);
        sheet.SetActivePage(0);
        shownFreeAmount = sheet.Page(0)->Edit(1959)->GetDisplayText();
        Confirm();
      },
  });
  bro.DoModal();
  SetWorkMonth(oldYear, oldMonth);
  EXPECT_EQ(proposed, QStringLiteral("04.2022"));
  EXPECT_EQ(before.size(), 7);
  EXPECT_EQ(shownFreeAmount, QStringLiteral("425,00"));
  EXPECT_EQ(afterNew.size(), 8);
  EXPECT_EQ(afterNew.indexOf(QStringLiteral("04.2022")), 2);  // between January and July
  EXPECT_EQ(afterNo, afterNew);
  ASSERT_EQ(asked.size(), 1u);
  EXPECT_EQ(asked[0].text, "Czy usunąć zaznaczoną pozycję?");
  EXPECT_EQ(asked[0].type & MB_DEFMASK, MB_DEFBUTTON2);
  EXPECT_EQ(afterYes.size(), 7);
  EXPECT_FALSE(afterYes.contains(QStringLiteral("01.2021")));
  std::vector<CMonth> months;
  ASSERT_TRUE(LoadParmsMonths(months));
  EXPECT_EQ(months.size(), 7u);
  ParmsRec r;
  ASSERT_EQ(r.LoadForMonth(CMonth(2022, 5)), 1);
  EXPECT_EQ(r.from_date, MakePackedDate(2022, 4, 1));
  EXPECT_EQ(r.kwota_wolna, Amt("425,00"));
}

TEST_F(ParamWindowsTest, ARateTooLargeKeepsTheSheetAndADeductionOf2023IsZero) {
  StorePublicParms();
  CGlobalParamBro bro;
  bool deductibleEnabled = true;
  bool stayed = false;
  int focus = 0;
  ScopedModalDriver driver({
      [&](QDialog&) {
        ClickButton(&bro, QStringLiteral("Nowe..."));
        bro.done(IDCANCEL);
      },
      AskMonth("03.2023"),
      [&](QDialog& d) {
        auto& sheet = static_cast<CParamSheet&>(d);
        sheet.SetActivePage(1);
        deductibleEnabled = sheet.Page(1)->Edit(1973)->isEnabled();
        sheet.SetActivePage(3);
        Type(*sheet.Page(3), 1950, "400");
        {
          ScopedMsgBoxAnswers told;
          Confirm();
          EXPECT_EQ(told.lastText(), "Zbyt duża liczba");
        }
        stayed = d.isVisible() && sheet.GetActiveIndex() == 3;
        focus = FocusedCtrlId();
        Type(*sheet.Page(3), 1950, "80");
        Confirm();
      },
  });
  bro.DoModal();
  EXPECT_FALSE(deductibleEnabled);
  EXPECT_TRUE(stayed);
  EXPECT_EQ(focus, 1950);
  ParmsRec r;
  ASSERT_EQ(r.LoadForMonth(CMonth(2023, 3)), 1);
  EXPECT_EQ(r.from_date, MakePackedDate(2023, 3, 1));
  EXPECT_EQ(r.rt_zdrow_odl.GetValue(), 0);
  EXPECT_EQ(r.rt_wynagr_chorob.GetValue(), 8000);
}

// Looking through the pages of a month changes nothing: Escape closes the
// sheet without a question, then Escape closes the history.
TEST_F(ParamWindowsTest, EscapeClosesTheMonthAfterItsPagesWereLookedAtAndThenTheHistory) {
  StorePublicParms();
  CGlobalParamBro bro;
  bool sheetClosed = false;
  bool historyClosed = false;
  ScopedMsgBoxAnswers answers;
  ScopedModalDriver driver({
      [&](QDialog& d) {
        kalder::testing::FocusWidget(bro.List());
        kalder::testing::SendKey(&d, Qt::Key_Return);  // "Edytuj..." the month
        kalder::testing::SendKey(&d, Qt::Key_Escape);
        historyClosed = !d.isVisible();
      },
      [&](QDialog& d) {
        auto& sheet = static_cast<CParamSheet&>(d);
        for (int i = sheet.GetPageCount() - 1; i >= 0; --i) sheet.TabBar()->setCurrentIndex(i);
        kalder::testing::SendKey(&d, Qt::Key_Escape);
        sheetClosed = !d.isVisible();
      },
  });
  bro.DoModal();
  EXPECT_EQ(driver.timeouts(), 0);
  EXPECT_TRUE(answers.asked().empty()) << answers.lastText();
  EXPECT_TRUE(sheetClosed);
  EXPECT_TRUE(historyClosed);
}

class EeParmsSheetTest : public PayrollUiTest {
 protected:
  // Runs the sheet of the month on a fresh record; the driver acts on it.
  static void RunSheet(int year, int month, PackedDate birth, bool employed,
                       const std::function<void(CEmployeeParmsSheet&)>& act, EeParmsRec* out = nullptr) {
    EeParmsRec r;
    r.Clear();
    r.tytul_ub = "011000";
    CEmployeeParmsSheet sheet(r, CMonth(year, month), birth, employed, QStringLiteral("Jan Nowak: parametry"));
    ScopedModalDriver driver({[&](QDialog&) {
      act(sheet);
      if (sheet.isVisible()) sheet.done(IDCANCEL);
    }});
    sheet.DoModal();
    if (out) *out = r;
  }
  static bool Shown(CEmployeeParmsSheet& s, int page, int id) {
    s.SetActivePage(page);
    return FindCtrl(s.Page(page), id)->isVisibleTo(s.Page(page));
  }
};

TEST_F(EeParmsSheetTest, WhatTheTaxPageShowsFollowsTheMonthAndTheAge) {
  const PackedDate born = MakePackedDate(1998, 5, 20);
  struct Case {
    int year, month;
    int id;
    bool shown;
  } cases[] = {
      {2024, 5, 2866, true},  {2024, 6, 2866, false}, {2019, 7, 2866, false}, {2019, 10, 2867, true},
      {2020, 1, 2867, false}, {2022, 3, 2907, true},  {2022, 3, 2902, true},  {2023, 3, 2907, false},
      {2023, 3, 2902, false}, {2023, 3, 2913, true},  {2022, 3, 2913, false}, {2021, 3, 2904, false},
      {2022, 3, 2905, true},  {2023, 3, 2911, true},  {2022, 3, 2911, false},
  };
  for (const Case& c : cases) {
    bool shown = !c.shown;
    RunSheet(c.year, c.month, born, false, [&](CEmployeeParmsSheet& s) { shown = Shown(s, 1, c.id); });
    EXPECT_EQ(shown, c.shown) << c.year << "/" << c.month << " " << c.id;
  }
  // Choosing "nie" for the tax-free amount hides its part.
  bool partShown = true;
  RunSheet(2023, 3, born, false, [&](CEmployeeParmsSheet& s) {
    s.SetActivePage(1);
    // The list opened with the keyboard: up to its first item, "nie".
    QWidget* amount = FindCtrl(s.Page(1), 2863);
    kalder::testing::FocusWidget(amount);
    kalder::testing::SendKey(amount, Qt::Key_Home);
    partShown = FindCtrl(s.Page(1), 2911)->isVisibleTo(s.Page(1));
  });
  EXPECT_FALSE(partShown);
}

TEST_F(EeParmsSheetTest, ContractsOfAnEmployeeMustBeFullyInsured) {
  int page = -1;
  bool stayed = false;
  std::string question;
  RunSheet(2024, 3, 0, true, [&](CEmployeeParmsSheet& s) {
    s.SetActivePage(3);
    FindCtrlAs<CheckBox>(s.Page(3), 2869)->click();
    s.SetActivePage(0);
    ScopedMsgBoxAnswers cancel({IDCANCEL});
    Confirm();
    question = cancel.lastText();
    stayed = s.isVisible();
    page = s.GetActiveIndex();
  });
  EXPECT_EQ(question, LoadStringId(65289));
  EXPECT_TRUE(stayed);
  EXPECT_EQ(page, 3);
  // Not employed: nothing is asked and the record keeps the choice.
  EeParmsRec r;
  RunSheet(
      2024, 3, 0, false,
      [&](CEmployeeParmsSheet& s) {
        s.SetActivePage(3);
        FindCtrlAs<CheckBox>(s.Page(3), 2869)->click();
        ScopedMsgBoxAnswers none;
        Confirm();
        EXPECT_TRUE(none.asked().empty());
      },
      &r);
  EXPECT_FALSE(r.HasFlag(eeflag::kUzChorob));
  EXPECT_TRUE(r.HasFlag(eeflag::kUzEmeryt | eeflag::kUzRent));
}

TEST_F(EeParmsSheetTest, PpkRatesAreCheckedAgainstTheGeneralOnes) {
  StorePublicParms();
  struct Case {
    const char* what;
    const char* reduced;
    const char* extraEmployer;
    std::vector<int> replies;
    std::vector<std::string> messages;
    bool saved;
  } cases[] = {
      {"a reduced rate above the basic one", "2,50", "", {IDCANCEL},
       {"Obniżona stopa wpłaty podstawowej pracownika jest większa niż stopa wpłaty podstawowej pracownika "
        "podana w parametrach ogólnych, wynosząca 2,00%"},
       false},
      {"no reduced rate", "", "", {}, {}, true},
      {"the employer's additional rate above the maximum, accepted", "1,00", "3,00", {IDOK},
       {"Stopa wpłaty dodatkowej pracodawcy jest większa niż maksymalna stopa wpłaty dodatkowej pracodawcy "
        "podana w parametrach ogólnych, wynosząca 2,50%"},
       true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::vector<std::string> told;
    bool closed = false;
    RunSheet(2024, 3, 0, false, [&](CEmployeeParmsSheet& s) {
      s.SetActivePage(5);
      FindCtrlAs<CheckBox>(s.Page(5), 1980)->click();
      Type(*s.Page(5), 1981, QString::fromUtf8(c.reduced));
      Type(*s.Page(5), 1986, QString::fromUtf8(c.extraEmployer));
      ScopedMsgBoxAnswers replies({c.replies.begin(), c.replies.end()});
      Confirm();
      for (const MsgBoxRequest& r : replies.asked()) told.push_back(r.text);
      closed = !s.isVisible();
    });
    EXPECT_EQ(told, c.messages);
    EXPECT_EQ(closed, c.saved);
  }
}

TEST_F(EeParmsSheetTest, UnionDuesAreARateOrAnAmountAndTheTitleBeginsWithFourDigits) {
  EeParmsRec r;
  std::string asked;
  RunSheet(
      2024, 3, 0, false,
      [&](CEmployeeParmsSheet& s) {
        s.SetActivePage(2);
        Type(*s.Page(2), 2703, "25,00");
        Type(*s.Page(2), 2702, "1,00");
        EXPECT_TRUE(FindCtrlAs<CNumEdit>(s.Page(2), 2703)->GetAmount().IsZero());
        Type(*s.Page(2), 2703, "30,00");
        EXPECT_EQ(FindCtrlAs<CNumEdit>(s.Page(2), 2702)->GetShort(), 0);
        s.SetActivePage(0);
        Type(*s.Page(0), 2898, "12");
        {
          ScopedMsgBoxAnswers cancel({IDCANCEL});
          s.SetActivePage(1);
          asked = cancel.lastText();
        }
        EXPECT_EQ(s.GetActiveIndex(), 0);
        // The title alone is read with the two zeros it leaves out.
        Type(*s.Page(0), 2898, "0110");
        Confirm();
      },
      &r);
  EXPECT_EQ(asked, kBadTitleCodeMessage);
  EXPECT_EQ(r.tytul_ub, "011000");
  EXPECT_EQ(r.unions, Amt("30,00"));
  EXPECT_EQ(r.unions_rt.GetValue(), 0);
}

}  // namespace parambro_test
