// The month choice and the small dialogs that ask for months, date ranges and
// a contractor's NIP, driven headless.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QLineEdit>
#include <filesystem>
#include <functional>

#include "base/app/appcontext.h"
#include "base/app/workmonth.h"
#include "base/dates/clock.h"
#include "base/dates/dateformat_scope.h"
#include "base/msgbox/msgbox_answers.h"
#include "baseui/ui/controls/basecombo.h"
#include "baseui/ui/controls/beep.h"
#include "baseui/ui/controls/checkbox.h"
#include "baseui/ui/controls/datecombo.h"
#include "baseui/ui/controls/mcedit.h"
#include "baseui/ui/controls/monthcombo.h"
#include "baseui/ui/controls/radiobtn.h"
#include "baseui/ui/dialogs/ctrlid.h"
#include "baseui/ui/dialogs/daterangedlg.h"
#include "baseui/ui/dialogs/gapparamdlg.h"
#include "baseui/ui/dialogs/monthinput.h"
#include "baseui/ui/dialogs/monthinputdlg.h"
#include "baseui/ui/dialogs/monthsel.h"
#include "baseui/ui/dialogs/nipinput.h"
#include "baseui/ui/dialogs/zakresm.h"
#include "baseui/ui/testing/modaldriver.h"
#include "baseui/ui/testing/uiactions.h"
#include "baseui/ui/testing/uiapp.h"
#include "platform/testing/tempdir.h"

using kalder::testing::ScopedModalDriver;

namespace {

// Replaces what the dialogs take from outside: today's date, the beep, the working month's sync
// and the settings file. The handlers capture the fixture, so TearDown puts the earlier ones back.
class MonthDialogsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    kalder::testing::EnsureApplication();
    // today_ is read at each call, so a test may change it before it opens a dialog.
    savedToday_ = SetTodaySource([this] { return today_; });
    savedBeep_ = SetBeepHandler([this] { ++beeps_; });
    savedSync_ = SetWorkMonthSync([this](bool refresh) { syncs_.push_back(refresh); });
    // The "do not ask" flag outlives a dialog and would let AskMonth skip it in the next test, so
    // it is cleared before and after.
    SetMonthDoNotAsk(false);
    SetUserSettingsPath(sandbox_.dataDir() + "/settings.ini");
  }
  void TearDown() override {
    SetTodaySource(savedToday_);
    SetBeepHandler(savedBeep_);
    SetWorkMonthSync(savedSync_);
    SetMonthDoNotAsk(false);
    SetUserSettingsPath({});
  }
  // Gives the OK command directly, with no button click or key. A dialog not derived from BaseDlg
  // makes the cast throw.
  static void Ok(QDialog& d) { dynamic_cast<BaseDlg&>(d).OnCommand(IDOK); }
  // The control has the focus, itself or through its edit field.
  static bool Focused(QDialog& d, QWidget* control) {
    // Asks the dialog for its own focus widget, which does not depend on the dialog being the
    // active window. A combo's focus may sit in its inner edit, hence the ancestor check.
    QWidget* f = d.focusWidget();
    return f && (f == control || control->isAncestorOf(f));
  }

  kalder::testing::ScopedSandbox sandbox_;
  // The date texts typed and compared below, such as "17.05.2024", rely on this format.
  ScopedDateFormat polish_{ScopedDateFormat::Polish()};
  CDate today_{2024, 5, 17};
  TodaySource savedToday_;
  BeepHandler savedBeep_;
  WorkMonthSync savedSync_;
  std::vector<bool> syncs_;
  int beeps_ = 0;
};

TEST_F(MonthDialogsTest, QuarterChoiceGivesTheQuartersLastMonthAndBecomesTheWorkingMonth) {
  int shownEntry = -1;
  ScopedModalDriver driver({[&](QDialog& d) {
    auto& sel = dynamic_cast<CMonthSel&>(d);
    EXPECT_EQ(sel.windowTitle(), QString::fromUtf8("Wybierz kwartał i rok"));
    EXPECT_EQ(sel.MonthList()->count(), 4);
    shownEntry = sel.MonthList()->currentIndex();
    // Entry 2 is the third quarter, whose last month is 3 * (2 + 1) = 9.
    sel.MonthList()->setCurrentIndex(2);
    FindCtrlAs<CheckBox>(&sel, 4543)->SetCheck(BST_CHECKED);
    Ok(d);
  }});
  short year = 2024;
  std::uint8_t month = 5;
  ASSERT_TRUE(AskMonth(&year, &month, false, true));
  EXPECT_EQ(shownEntry, 1) << "May lies in the second quarter";
  EXPECT_EQ(month, 9);
  short wy = 0;
  std::uint8_t wm = 0;
  GetWorkMonth(&wy, &wm);
  EXPECT_EQ(wy, 2024);
  EXPECT_EQ(wm, 9);
  // One sync call in all, asking for a refresh.
  EXPECT_EQ(syncs_, std::vector<bool>{true});
  EXPECT_TRUE(GetMonthDoNotAsk());

  // "Nie pytaj" on: a quarter's last month is taken at once, another asks.
  month = 6;
  // June closes the second quarter, so it is accepted with no dialog and the driver still counts
  // one run.
  EXPECT_TRUE(AskMonth(&year, &month, false, true));
  EXPECT_EQ(driver.runs().size(), 1u);
  // May does not close a quarter, so the dialog opens in spite of the flag. The driver has no step
  // left for it, counts it as unexpected, and the month stays as it was.
  month = 5;
  EXPECT_FALSE(AskMonth(&year, &month, false, true)) << "the dialog shows and is cancelled";
  EXPECT_EQ(driver.unexpected(), 1);
  EXPECT_EQ(month, 5);
}

TEST_F(MonthDialogsTest, LastAndCurrentButtonsRespectAFixedYear) {
  // In January the previous month is December 2023, which lies outside the fixed year 2024.
  today_ = CDate(2024, 1, 10);
  ScopedMsgBoxAnswers answers;
  ScopedModalDriver driver({[&](QDialog& d) {
    auto& sel = dynamic_cast<CMonthSel&>(d);
    EXPECT_FALSE(sel.YearList()->isEnabled());
    kalder::testing::ClickButton(&sel, "&Zeszły");
    ASSERT_EQ(answers.asked().size(), 1u);
    EXPECT_EQ(answers.lastText(), "Zeszły miesiąc nie jest z ustalonego (domyślnego) roku");
    // The list still stands at June, entry 5, which the dialog was opened with.
    EXPECT_EQ(sel.MonthList()->currentIndex(), 5) << "nothing selected";
    kalder::testing::ClickButton(&sel, "&Bieżący");
    EXPECT_EQ(sel.MonthList()->currentIndex(), 0);
    Ok(d);
  }});
  CMonthSel dlg(2024, 6, true, false);
  EXPECT_EQ(dlg.DoModal(), IDOK);
  EXPECT_EQ(dlg.Year(), 2024);
  EXPECT_EQ(dlg.Month(), 1);
}

// Enter has two meanings: on a button reached by Tab it presses that button, otherwise it accepts
// the dialog. Each case prepares the focus, and the Enter sent after it must close the dialog.
TEST_F(MonthDialogsTest, EnterTakesTheMonthShownUnlessTheUserTabbedToAButton) {
  using kalder::testing::SendKey;
  // Today is May: "Zeszły" is April. The dialog opens at February.
  struct Case {
    const char* what;
    std::function<void(CMonthSel&)> before;
    int month;
  } cases[] = {
      {"Enter at once", [](CMonthSel&) {}, 2},
      {"a click on Zeszły, then Enter",
       [](CMonthSel& sel) {
         // The click selects April but does not claim Enter, so the next Enter accepts the dialog.
         kalder::testing::ClickWidget(kalder::testing::FindButton(&sel, "&Zeszły"));
       },
       4},
      {"Tab to Zeszły, Enter presses it, Shift+Tab back, Enter",
       [](CMonthSel& sel) {
         QAbstractButton* last = kalder::testing::FindButton(&sel, "&Zeszły");
         // The bound ends the loop if Tab never reaches the button; the assertion after it then
         // reports that.
         for (int i = 0; i < 8 && sel.focusWidget() != last; ++i) kalder::testing::PressTab(&sel);
         ASSERT_EQ(sel.focusWidget(), last);
         SendKey(&sel, Qt::Key_Return);
         EXPECT_TRUE(sel.isVisible()) << "the button the user moved to takes Enter";
         EXPECT_EQ(sel.MonthList()->currentIndex(), 3);
         // Moving off the button gives Enter back its accepting meaning.
         kalder::testing::PressTab(&sel, true);
       },
       4},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ScopedModalDriver driver({[&](QDialog& d) {
                               auto& sel = dynamic_cast<CMonthSel&>(d);
                               c.before(sel);
                               SendKey(&sel, Qt::Key_Return);
                               EXPECT_FALSE(sel.isVisible());
                             }},
                             2000);
    CMonthSel dlg(2024, 2, false, false);
    EXPECT_EQ(dlg.DoModal(), IDOK);
    EXPECT_EQ(dlg.Month(), c.month);
    // Without a timeout it was Enter that closed the dialog, not the driver.
    EXPECT_EQ(driver.timeouts(), 0);
  }
}

// The year passed in must come back unchanged, even though it lies seven years after the fixture's
// today.
TEST_F(MonthDialogsTest, MonthOfAnotherYearThanTheListStillShows) {
  ScopedModalDriver driver({[&](QDialog& d) { Ok(d); }});
  CMonthSel dlg(2031, 2, false, false);
  EXPECT_EQ(dlg.DoModal(), IDOK);
  EXPECT_EQ(dlg.Year(), 2031);
  EXPECT_EQ(dlg.Month(), 2);
}

// A month number of 13 and an empty field are both refused with a message, and the dialog stays
// open until a real month is entered.
TEST_F(MonthDialogsTest, MonthInputRefusesAWrongMonth) {
  ScopedMsgBoxAnswers answers;
  ScopedModalDriver driver({[&](QDialog& d) {
    auto& dlg = dynamic_cast<CMonthInputDlg&>(d);
    dlg.Combo()->setEditText("13.2024");
    Ok(d);
    EXPECT_TRUE(dlg.isVisible());
    EXPECT_EQ(answers.lastText(), "Błędny miesiąc");
    EXPECT_TRUE(Focused(d, dlg.Combo()));
    dlg.Combo()->setEditText({});
    Ok(d);
    EXPECT_EQ(answers.asked().size(), 2u);
    dlg.Combo()->setEditText("02.2025");
    Ok(d);
  }});
  CMonth month(2024, 3);
  ASSERT_TRUE(InputMonth(&month));
  EXPECT_EQ(month, CMonth(2025, 2));
}

// With a summary month given, the combo is locked and the radio buttons set its value: August for
// the first, July for the second. With an empty month the combo is free and the buttons leave it
// alone.
TEST_F(MonthDialogsTest, WriteOffMonthFollowsTheRuleWhenASummaryMonthIsGiven) {
  ScopedModalDriver driver({[&](QDialog& d) {
    auto& dlg = dynamic_cast<CMonthInput&>(d);
    EXPECT_FALSE(dlg.Combo()->isEnabled());
    EXPECT_TRUE(dlg.SameMonth()->isChecked());
    EXPECT_EQ(dlg.Combo()->currentText(), "08.2024");
    dlg.NextMonth()->click();
    // NextMonth() yields the month before the summary month, and GetRule reports this choice as 1.
    EXPECT_EQ(dlg.Combo()->currentText(), "07.2024");
    Ok(d);
  }});
  CMonthInput dlg(CMonth(2024, 8));
  ASSERT_EQ(dlg.DoModal(), IDOK);
  EXPECT_EQ(dlg.GetMonth(), CMonth(2024, 7));
  EXPECT_EQ(dlg.GetRule(), 1);

  ScopedModalDriver free({[&](QDialog& d) {
    auto& in = dynamic_cast<CMonthInput&>(d);
    EXPECT_TRUE(in.Combo()->isEnabled());
    // Counted from the fixture's today, May 2024.
    EXPECT_EQ(in.Combo()->currentText(), "04.2024") << "the month before the current one";
    in.NextMonth()->click();
    EXPECT_EQ(in.Combo()->currentText(), "04.2024");
    Ok(d);
  }});
  // Braces are needed: with parentheses around CMonth() this line would declare a function.
  CMonthInput typed{CMonth()};
  ASSERT_EQ(typed.DoModal(), IDOK);
  EXPECT_EQ(typed.GetMonth(), CMonth(2024, 4));
}

// Each case is refused once, with its own message and with the focus on the field to correct: 1069
// is the first month, 1070 the last. The same dialog then accepts 3 to 11.
TEST_F(MonthDialogsTest, MonthRangeChecksValuesAndOrder) {
  struct Case {
    const char* first;
    const char* last;
    const char* message;
    int focusId;
  } cases[] = {
      {"5", "3", "Niepoprawny zakres", 1069},
      {"0", "3", "Niepoprawna wartość w polu miesiąca", 1069},
      {"2", "", "Niepoprawna wartość w polu miesiąca", 1070},
  };
  for (const Case& c : cases) {
    ScopedMsgBoxAnswers answers;
    // The fixture's counter runs on through the loop, so each case starts it from zero.
    beeps_ = 0;
    ScopedModalDriver driver({[&](QDialog& d) {
      auto& dlg = dynamic_cast<CZakresM&>(d);
      // The range proposed runs from January to the current month, May.
      EXPECT_EQ(dlg.FirstField()->currentText(), "1");
      EXPECT_EQ(dlg.LastField()->currentText(), "5");
      dlg.FirstField()->SetNumber(QString::fromUtf8(c.first).toInt());
      dlg.FirstField()->setEditText(c.first);
      dlg.LastField()->setEditText(c.last);
      Ok(d);
      EXPECT_TRUE(d.isVisible());
      EXPECT_EQ(answers.lastText(), c.message);
      EXPECT_TRUE(Focused(d, FindCtrl(&dlg, c.focusId))) << c.first;
      EXPECT_EQ(beeps_, 1);
      dlg.FirstField()->setEditText("3");
      dlg.LastField()->setEditText("11");
      Ok(d);
    }});
    CZakresM dlg;
    ASSERT_EQ(dlg.DoModal(), IDOK);
    EXPECT_EQ(dlg.GetFirst(), 3);
    EXPECT_EQ(dlg.GetLast(), 11);
  }
}

// Three refusals and one acceptance in a single dialog, which shows that a refused OK leaves it
// usable. A range of one day is allowed.
TEST_F(MonthDialogsTest, DateRangeAcceptsEqualDatesAndRefusesAReversedOrEmptyEnd) {
  ScopedMsgBoxAnswers answers;
  ScopedModalDriver driver({[&](QDialog& d) {
    auto& dlg = dynamic_cast<CDateRangeDlg&>(d);
    EXPECT_EQ(dlg.FromCombo()->currentText(), "17.05.2024") << "today";
    dlg.FromCombo()->setEditText("02.03.2024");
    dlg.ToCombo()->setEditText("01.03.2024");
    Ok(d);
    EXPECT_EQ(answers.lastText(), "Data końcowa nie może poprzedzać początkowej");
    EXPECT_TRUE(Focused(d, dlg.ToCombo()));
    dlg.ToCombo()->setEditText("");
    Ok(d);
    EXPECT_EQ(answers.lastText(), "Niepoprawna data");
    EXPECT_TRUE(Focused(d, dlg.ToCombo()));
    // There is no 30 February. The end date is still empty too, yet the focus goes to the start,
    // so the start is checked first.
    dlg.FromCombo()->setEditText("30.02.2024");
    Ok(d);
    EXPECT_TRUE(Focused(d, dlg.FromCombo()));
    dlg.FromCombo()->setEditText("02.03.2024");
    dlg.ToCombo()->setEditText("02.03.2024");
    Ok(d);
  }});
  CDateRangeDlg dlg;
  ASSERT_EQ(dlg.DoModal(), IDOK);
  EXPECT_EQ(dlg.from, MakePackedDate(2024, 3, 2));
  EXPECT_EQ(dlg.to, MakePackedDate(2024, 3, 2));
  EXPECT_EQ(answers.asked().size(), 3u);
}

// The first dialog is refused and then cancelled, and the second must still propose its pattern.
// The pattern is therefore stored when OK is pressed, before the dates are judged.
TEST_F(MonthDialogsTest, GapCheckRemembersItsPatternEvenWhenTheDatesAreRefused) {
  ScopedMsgBoxAnswers answers;
  ScopedModalDriver driver({[&](QDialog& d) {
                              auto& dlg = dynamic_cast<CGapParamDlg&>(d);
                              EXPECT_EQ(dlg.PatternEdit()->text(), "*");
                              dlg.PatternEdit()->setText("FV/*/2024");
                              dlg.ToCombo()->setEditText("01.01.2000");
                              Ok(d);
                              EXPECT_TRUE(d.isVisible());
                              // Closed as cancelled, so no accepted dialog can have stored the
                              // pattern.
                              d.done(IDCANCEL);
                            },
                            [&](QDialog& d) {
                              auto& dlg = dynamic_cast<CGapParamDlg&>(d);
                              EXPECT_EQ(dlg.PatternEdit()->text(), "FV/*/2024");
                              EXPECT_EQ(dlg.windowTitle(), "Zakres kontroli");
                              Ok(d);
                            }});
  {
    // This dialog is destroyed before the next one is built, so the pattern cannot pass through
    // the object itself.
    CGapParamDlg dlg;
    EXPECT_EQ(dlg.DoModal(), IDCANCEL);
  }
  CGapParamDlg dlg;
  ASSERT_EQ(dlg.DoModal(), IDOK);
  EXPECT_EQ(dlg.pattern, "FV/*/2024");
}

TEST_F(MonthDialogsTest, NipIsCheckedAndAWrongOneMayBeKept) {
  {
    // The replies are used in order: the first returns the user to the field, the second keeps the
    // wrong number.
    ScopedMsgBoxAnswers answers({IDCANCEL, IDOK});
    ScopedModalDriver driver({[&](QDialog& d) {
      auto& dlg = dynamic_cast<CNipInput&>(d);
      EXPECT_EQ(dlg.NipEdit()->maxLength(), 14);
      // The weighted sum of the first nine digits is 118, and 118 mod 11 is 8, so a number ending
      // in 9 fails the check and one ending in 8 passes.
      dlg.NipEdit()->setText("1234563219");
      Ok(d);
      EXPECT_TRUE(d.isVisible()) << "the user chose to correct it";
      EXPECT_EQ(d.focusWidget(), dlg.NipEdit());
      // The whole number is selected, so typing replaces it.
      EXPECT_TRUE(dlg.NipEdit()->hasSelectedText());
      Ok(d);
    }});
    CNipInput dlg(7);
    ASSERT_EQ(dlg.DoModal(), IDOK);
    EXPECT_EQ(dlg.nip, "1234563219");
    EXPECT_EQ(answers.asked().size(), 2u);
  }
  // A valid number and the contractor list.
  long askedFirm = 0;
  // The lookup gets the firm given to the dialog and the text typed so far, and its nip goes into
  // the field. It captures askedFirm by reference, so the previous lookup is put back before the
  // test ends.
  auto previous =
      SetContractorNipLookup([&](QWidget*, long firm, const std::string& start, std::string& nip) {
        askedFirm = firm;
        EXPECT_EQ(start, "123");
        nip = "1234563218";
        return true;
      });
  ScopedMsgBoxAnswers none;
  ScopedModalDriver driver({[&](QDialog& d) {
    auto& dlg = dynamic_cast<CNipInput&>(d);
    dlg.NipEdit()->setText("123");
    kalder::testing::ClickButton(&dlg, "&...");
    EXPECT_EQ(dlg.NipEdit()->text(), "1234563218");
    Ok(d);
  }});
  CNipInput dlg(7);
  ASSERT_EQ(dlg.DoModal(), IDOK);
  EXPECT_EQ(dlg.nip, "1234563218");
  EXPECT_EQ(askedFirm, 7);
  // A number that passes the check raises no question.
  EXPECT_TRUE(none.asked().empty());
  SetContractorNipLookup(previous);
}

}  // namespace
