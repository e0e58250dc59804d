// The ZUS dialogs driven as the user works them: typing key by key, Tab,
// Enter and the buttons.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QRadioButton>
#include <QTreeWidget>

#include "base/msgbox/msgbox_answers.h"
#include "baseui/ui/controls/basecombo.h"
#include "baseui/ui/controls/checkbox.h"
#include "baseui/ui/controls/editbtn.h"
#include "baseui/ui/controls/numedit.h"
#include "baseui/ui/helpers/qtext.h"
#include "firms/firmrecord.h"
#include "firms/ownerrecord.h"
#include "payroll/tests/payrolltest.h"
#include "platform/testing/tempdir.h"
#include "zus/holidays/holidays.h"
#include "zus/periods/freeperiods.h"
#include "zus/settings/pusettings.h"
#include "zus/ui/holidays/holidaysdlg.h"
#include "zus/ui/periods/freeperiodsdlg.h"
#include "zus/ui/settings/pudlg.h"
#include "zus/ui/tests/zusuitest.h"
#include "zus/ui/titles/tytulubdlg.h"

namespace {

using kalder::testing::ClickButton;
using kalder::testing::FocusWidget;
using kalder::testing::ScopedModalDriver;
using kalder::testing::SendKey;
using kalder::testing::TypeText;

int FocusedCtrlId() {
  for (QWidget* w = QApplication::focusWidget(); w; w = w->parentWidget())
    if (const int id = GetCtrlId(w)) return id;
  return 0;
}

// Types a date into a date combo's edit, key by key.
void TypeDate(QWidget& root, int id, const char* date) {
  auto* combo = qobject_cast<QComboBox*>(FindCtrl(&root, id));
  ASSERT_NE(combo, nullptr) << id;
  QLineEdit* edit = combo->lineEdit();
  FocusWidget(edit);
  SendKey(edit, Qt::Key_A, Qt::ControlModifier);
  SendKey(edit, Qt::Key_Delete);
  TypeText(edit, QString::fromUtf8(date));
  SendKey(edit, Qt::Key_Tab);
}

class ZusDialogsTest : public ZusUiTest {
 protected:
  // Runs the dialog confirmed once from its first mode's button, then
  // cancelled if it stays; what it told into told.
  static int ConfirmedOnce(CPUDlg& dlg, std::string& told) {
    ScopedModalDriver driver({[&](QDialog& d) {
      ScopedMsgBoxAnswers answers;
      FocusWidget(FindCtrl(&d, CPUDlg::kModeGiven));
      Enter();
      told = answers.lastText();
      if (d.isVisible()) d.done(IDCANCEL);
    }});
    return dlg.DoModal();
  }
};

TEST_F(ZusDialogsTest, TheSettingsDialogRefusesBasesThePersonIsNotInsuredFor) {
  struct Case {
    const char* what;
    int mode, multiple;
    std::int64_t pension, sickness, health;  // whole złoty
    bool noHealth, pensionCovered, sicknessCovered;
    CDate from;
    const char* message;  // empty: accepted
    int focus;
  } cases[] = {
      {"a negative multiple", 1, -1, 0, 0, 0, false, true, true, {}, "Krotność nie może być ujemna", 1992},
      // The multiple cannot be typed in the other modes: the focus stays.
      {"a negative multiple in mode 0", 0, -1, 0, 0, 0, false, true, true, {}, "Krotność nie może być ujemna", 1991},
      {"a negative multiple in mode 2", 2, -1, 0, 0, 0, false, true, true, {}, "Krotność nie może być ujemna", 1989},
      {"a pension base without the insurance", 0, 1, 5000, 0, 0, false, false, true, {},
       "W podanym okresie ta osoba nie podlega ub. emerytalnemu ani rentowemu", 1993},
      {"a pension base before the insurance", 0, 1, 5000, 0, 0, false, true, true, CDate(2025, 5, 1),
       "W podanym okresie ta osoba nie podlega ub. emerytalnemu ani rentowemu", 1993},
      {"a sickness base without the insurance", 0, 1, 5000, 5000, 0, false, true, false, {},
       "W podanym okresie ta osoba nie podlega ub. chorobowemu ani wypadkowemu", 1994},
      {"a health base with the exemption", 0, 1, 0, 0, 700, true, true, true, {},
       "W podanym okresie ta osoba nie podlega ub. zdrowotnemu", 1995},
      {"mode 2 does not look at the bases", 2, 1, 5000, 5000, 700, true, false, false, {}, "", 0},
      {"the general parameters do not look at them either", 1, 3, 5000, 0, 0, false, false, false, {}, "", 0},
  };
  for (const Case& c : cases) {
    ZusCoverage coverage{c.pensionCovered, c.sicknessCovered, c.from, false, {}};
    CPUDlg dlg(&coverage);
    dlg.mode = c.mode;
    dlg.multiple = c.multiple;
    dlg.pension = Zloty(c.pension);
    dlg.sickness = Zloty(c.sickness);
    dlg.health = Zloty(c.health);
    dlg.noHealth = c.noHealth;
    dlg.month = CMonth(2025, 4);
    std::string told;
    int focus = 0;
    ScopedModalDriver driver({[&](QDialog& d) {
      const int modes[3] = {CPUDlg::kModeGiven, CPUDlg::kModeGeneral, CPUDlg::kModeLeftOut};
      FocusWidget(FindCtrl(&d, modes[c.mode]));
      ScopedMsgBoxAnswers answers;
      Enter();
      told = answers.lastText();
      focus = FocusedCtrlId();
      if (d.isVisible()) d.done(IDCANCEL);
    }});
    const int result = dlg.DoModal();
    EXPECT_EQ(told, c.message) << c.what;
    if (*c.message) {
      EXPECT_EQ(focus, c.focus) << c.what;
      EXPECT_EQ(result, IDCANCEL) << c.what;
    } else {
      EXPECT_EQ(result, IDOK) << c.what;
    }
  }
}

// A typed base is never below 30 % of the month's minimum wage (social
// insurance system act, art. 18c with art. 18a): 1 441,80 in March 2026, of
// 4 806,00. A "Mały ZUS Plus" base of 1 000,00 is refused naming that floor,
// and so is a sickness base of an insured person left at zero; typed over
// with 1 441,80 they are taken. A month without payroll parameters has no
// floor to test against: told, nothing taken.
TEST_F(ZusDialogsTest, ATypedBaseBelowTheMonthsFloorIsRefused) {
  StorePublicParms(true);
  const std::string nbsp = "\u00a0";
  const auto floorText = [&](const char* insurances, const char* base) {
    return std::string("Podstawa wymiaru składek na ubezpieczenia ") + insurances + " (" + base +
           " zł) nie może być niższa niż 1" + nbsp + "441,80 zł: 30% minimalnego wynagrodzenia (4" +
           nbsp + "806,00 zł) w miesiącu 03.2026.";
  };
  ZusCoverage coverage{true, true, CDate(2020, 1, 1), false, {}};
  CPUDlg dlg(&coverage);
  dlg.mode = 0;
  dlg.month = CMonth(2026, 3);
  std::vector<std::string> told;
  std::vector<int> focus;
  ScopedModalDriver driver({[&](QDialog& d) {
    ScopedMsgBoxAnswers answers;
    const auto confirm = [&] {
      Enter();
      told.push_back(answers.lastText());
      focus.push_back(FocusedCtrlId());
    };
    Type(d, CPUDlg::kPension, QStringLiteral("1000"));
    confirm();
    // Typed over: the old text selected, then the new one key by key.
    Type(d, CPUDlg::kPension, QStringLiteral("1441,8"));
    confirm();
    Type(d, CPUDlg::kSickness, QStringLiteral("1441,80"));
    Enter();
  }});
  EXPECT_EQ(dlg.DoModal(), IDOK);
  EXPECT_EQ(told, (std::vector<std::string>{floorText("emerytalne i rentowe", "1\u00a0000,00"),
                                            floorText("chorobowe i wypadkowe", "0,00")}));
  EXPECT_EQ(focus, (std::vector<int>{CPUDlg::kPension, CPUDlg::kSickness}));
  EXPECT_EQ(dlg.pension, Zloty(1441, 80));
  EXPECT_EQ(dlg.sickness, Zloty(1441, 80));

  // No parameters for the month at all.
  const ZusCoverage since2010{true, true, CDate(2010, 1, 1), false, {}};
  CPUDlg later(&since2010);
  later.mode = 0;
  later.month = CMonth(2019, 3);
  later.pension = Zloty(5000);
  later.sickness = Zloty(5000);
  std::string lack;
  EXPECT_EQ(ConfirmedOnce(later, lack), IDCANCEL);
  EXPECT_NE(lack.find("Brak parametrów kadrowo-płacowych"), std::string::npos) << lack;
}

// A cooperating person's typed base is never below 60 % of the forecast
// average wage of the year (social insurance system act art. 18 ust. 8):
// 5 652,00 of 9 420 in March 2026, so 3 000,00 is refused naming it, and
// 6 000,00 is taken; the owner's 30 % floor is not hers. A month after her
// cooperation ended takes no base at all.
TEST_F(ZusDialogsTest, ACooperatingPersonsTypedBaseIsHeldToHerOwnLeastBase) {
  StorePublicParms(true);
  const std::string nbsp = "\u00a0";
  const std::string refused = "Podstawa wymiaru składek na ubezpieczenia emerytalne i rentowe (3" + nbsp +
                              "000,00 zł) nie może być niższa niż 5" + nbsp +
                              "652,00 zł: 60% prognozowanego przeciętnego wynagrodzenia na rok 2026 (9" + nbsp +
                              "420,00 zł, obwieszczenie ministra właściwego do spraw zabezpieczenia "
                              "społecznego; art. 18 ust. 8 ustawy o systemie ubezpieczeń społecznych).";
  const ZusCoverage coverage{true, true, CDate(2020, 1, 1), true, CDate(2026, 3, 15)};
  CPUDlg dlg(&coverage);
  dlg.mode = 0;
  dlg.month = CMonth(2026, 3);
  std::vector<std::string> told;
  ScopedModalDriver driver({[&](QDialog& d) {
    ScopedMsgBoxAnswers answers;
    Type(d, CPUDlg::kPension, QStringLiteral("3000"));
    Type(d, CPUDlg::kSickness, QStringLiteral("6000"));
    Enter();
    told.push_back(answers.lastText());
    Type(d, CPUDlg::kPension, QStringLiteral("6000"));
    Enter();
  }});
  EXPECT_EQ(dlg.DoModal(), IDOK);
  EXPECT_EQ(told, std::vector<std::string>{refused});
  EXPECT_EQ(dlg.pension, Zloty(6000));
  EXPECT_EQ(dlg.sickness, Zloty(6000));

  CPUDlg after(&coverage);
  after.mode = 0;
  after.month = CMonth(2026, 4);
  after.pension = Zloty(6000);
  std::string lack;
  EXPECT_EQ(ConfirmedOnce(after, lack), IDCANCEL);
  EXPECT_EQ(lack, "W podanym okresie ta osoba nie podlega ub. emerytalnemu ani rentowemu");
}

// A year whose forecast average wage the program does not hold takes the
// least base the user entered in that year's payroll parameters (named as
// such); without one it is told and nothing is taken: the wage of 2026
// never stands in for 2027's. (The 2027 figure here is only the user's
// entry of the test, no published one.)
TEST_F(ZusDialogsTest, ACooperatingPersonsLeastBaseOfAYearNotHeldIsTheParametersOrTold) {
  StorePublicParms(true);
  const ZusCoverage coverage{true, true, CDate(2020, 1, 1), true, {}};
  const auto confirm = [&](const char* base) {
    CPUDlg dlg(&coverage);
    dlg.mode = 0;
    dlg.month = CMonth(2027, 3);
    dlg.pension = dlg.sickness = Amt(base);
    std::string told;
    const int result = ConfirmedOnce(dlg, told);
    return std::pair{result, told};
  };
  const auto [unknown, lack] = confirm("9000,00");
  EXPECT_EQ(unknown, IDCANCEL);
  EXPECT_EQ(lack.rfind("Brak prognozowanego przeciętnego wynagrodzenia na rok 2027", 0), 0u) << lack;
  ParmsRec entered = PublicParmsRec(kPublicParms2025And2026[1]);
  entered.min_podst = Amt("6000,00");
  ASSERT_TRUE(entered.SaveForMonth(CMonth(2027, 1)));
  const auto [below, told] = confirm("5999,99");
  EXPECT_EQ(below, IDCANCEL);
  EXPECT_EQ(told, "Podstawa wymiaru składek na ubezpieczenia emerytalne i rentowe (5\u00a0999,99 zł) nie "
                  "może być niższa niż 6\u00a0000,00 zł: minimalna podstawa wymiaru składek z parametrów "
                  "kadrowo-płacowych od 01.2027 (60% prognozowanego przeciętnego wynagrodzenia na rok "
                  "2027; art. 18 ust. 8 ustawy o systemie ubezpieczeń społecznych).");
  EXPECT_EQ(confirm("6000,00").first, IDOK);
}

TEST_F(ZusDialogsTest, AMonthEditedStartsFromTheSettingInForceAndIsStored) {
  StorePublicParms(true);
  PuRec january;
  january.sw = PuRec::kBasesGiven;
  january.emeryt = Zloty(5000);
  ASSERT_TRUE(january.Save(owner, 0, CMonth(2025, 1)));
  ZusCoverage coverage{true, true, CDate(2020, 1, 1), false, {}};
  CPUBro bro(owner, 0, &coverage);
  bro.caption = QStringLiteral("J. Nowak - ustawienia ZUS");
  QString title, shownPension;
  bool multipleEnabled = true;
  QStringList months;
  ScopedModalDriver driver({
      [&](QDialog&) {
        ClickButton(&bro, QStringLiteral("Nowe..."));
        for (int i = 0; i < bro.List()->count(); ++i) months << bro.List()->item(i)->text();
        bro.done(IDCANCEL);
      },
      [&](QDialog& d) {
        Type(d, 2304, QStringLiteral("03.2025"));
        Enter();
      },
      [&](QDialog& d) {
        title = d.windowTitle();
        shownPension = static_cast<CNumEdit*>(FindCtrl(&d, CPUDlg::kPension))->GetDisplayText();
        multipleEnabled = FindCtrl(&d, CPUDlg::kMultiple)->isEnabled();
        Type(d, CPUDlg::kSickness, QStringLiteral("4200"));
        ClickButton(&d, QStringLiteral("Składka na FP"));
        Enter();
      },
  });
  bro.DoModal();
  EXPECT_EQ(title, QStringLiteral("J. Nowak - ustawienia ZUS 03.2025"));
  EXPECT_EQ(shownPension, QStringLiteral("5 000,00").replace(' ', QChar(0x00A0)));
  EXPECT_FALSE(multipleEnabled);
  EXPECT_EQ(months, QStringList({QStringLiteral("01.2025"), QStringLiteral("03.2025")}));
  PuRec march;
  ASSERT_EQ(march.LoadFor(owner, 0, CMonth(2025, 4)), 1);
  EXPECT_EQ(march.fromDate, MakePackedDate(2025, 3, 1));
  EXPECT_EQ(march.sw, PuRec::kBasesGiven);
  EXPECT_EQ(march.emeryt, Zloty(5000));
  EXPECT_EQ(march.chorob, Zloty(4200));
  EXPECT_TRUE(march.noFp);
}

TEST_F(ZusDialogsTest, OverlappingFreePeriodsAreRefusedUntilMended) {
  std::vector<std::string> told;
  int selected = -1;
  ScopedModalDriver driver({
      [&](QDialog& d) {
        auto& w = static_cast<CBrowseDlg&>(d);
        ClickButton(&w, QStringLiteral("Nowy..."));
        ClickButton(&w, QStringLiteral("Nowy..."));
        ClickButton(&w, QStringLiteral("Nowy..."));
        {
          ScopedMsgBoxAnswers answers;
          FocusWidget(w.List());
          SendKey(w.List(), Qt::Key_Return);
          for (const auto& a : answers.asked()) told.push_back(a.text);
        }
        selected = w.List()->indexOfTopLevelItem(w.List()->currentItem());
        ClickButton(&w, QStringLiteral("Edytuj..."));
        FocusWidget(w.List());
        SendKey(w.List(), Qt::Key_Return);
      },
      [&](QDialog& d) {
        TypeDate(d, CForm::kFrom, "01.03.2025");
        TypeDate(d, CForm::kThru, "10.03.2025");
        Type(d, CForm::kComment, QStringLiteral("Zasiłek"), false);
        Enter();
      },
      [&](QDialog& d) {
        TypeDate(d, CForm::kFrom, "10.03.2025");
        TypeDate(d, CForm::kThru, "20.03.2025");
        Type(d, CForm::kCode, QStringLiteral("31"), false);
        {
          ScopedMsgBoxAnswers answers;
          Enter();
          told.push_back(answers.lastText());
        }
        Type(d, CForm::kCode, QStringLiteral("331"), false);
        Enter();
      },
      [&](QDialog& d) {
        // Cancelled: nothing added.
        TypeDate(d, CForm::kFrom, "01.01.2025");
        d.done(IDCANCEL);
      },
      [&](QDialog& d) {
        TypeDate(d, CForm::kFrom, "11.03.2025");
        Enter();
      },
  });
  EditZusFreePeriods(owner, 0, "Jan", "Nowak");
  ASSERT_EQ(told.size(), 2u);
  EXPECT_EQ(told[0], "Trzeba podać 3-cyfrowy kod rodzaju");
  EXPECT_EQ(told[1], "Okres zachodzi na poprzedni");
  EXPECT_EQ(selected, 1);
  std::vector<ZusFreePeriod> stored;
  ASSERT_TRUE(LoadZusFreePeriods(owner, 0, stored));
  ASSERT_EQ(stored.size(), 2u);
  EXPECT_EQ(stored[0], (ZusFreePeriod{MakePackedDate(2025, 3, 1), MakePackedDate(2025, 3, 10), "313", "Zasiłek"}));
  EXPECT_EQ(stored[1], (ZusFreePeriod{MakePackedDate(2025, 3, 11), MakePackedDate(2025, 3, 20), "331", ""}));
}

TEST_F(ZusDialogsTest, HolidaysTakeOneMonthOfAYearFromDecember2024) {
  OwnerRecord o;
  ASSERT_TRUE(o.Load(owner));
  o.SetInsuranceTitle("057000");
  ASSERT_TRUE(o.Save());
  struct Case {
    int year;
    int downs;  // Down keys from "żadnym"
    const char* message;
    int storedMonth;
  } cases[] = {
      {2024, 11, "Z wakacji składkowych nie można było korzystać przed grudniem 2024 r.", 0},
      {2024, 12, "", 12},
      {2025, 3, "", 3},
      {2025, 5, "", 5},  // a second month of the year replaces the first
      {2025, 0, "", 0},  // "żadnym" deletes the year's row
  };
  for (const Case& c : cases) {
    std::string told, code;
    ScopedModalDriver driver({[&](QDialog& d) {
      auto* month = FindCtrlAs<DropList>(&d, HolidaysDlg::kMonth);
      FocusWidget(month);
      SendKey(month, Qt::Key_Home);
      for (int i = 0; i < c.downs; ++i) SendKey(month, Qt::Key_Down);
      code = S(FindCtrlAs<EditBtn>(&d, HolidaysDlg::kCode)->text());
      ScopedMsgBoxAnswers answers;
      SendKey(&d, Qt::Key_Return);
      told = answers.lastText();
      if (d.isVisible()) d.done(IDCANCEL);
    }});
    EditContributionHolidays(owner, c.year);
    EXPECT_EQ(told, c.message) << c.year << " " << c.downs;
    HolidayRow row;
    ASSERT_TRUE(LoadHolidayRow(owner, c.year, row));
    EXPECT_EQ(row.month, c.storedMonth) << c.year << " " << c.downs;
    if (c.storedMonth) {
      EXPECT_EQ(row.code, "0574");
      EXPECT_EQ(code, "0574");
    }
  }
}

TEST_F(ZusDialogsTest, ThePayerIsAFirmChosenOrTheOwnerHimself) {
  FirmRecord firm;
  firm.SetShortName("Piekarnia Żytnia");
  firm.fullName = "Piekarnia Żytnia Jan Nowak";
  ASSERT_TRUE(firm.Save());
  std::vector<QString> texts;
  ScopedModalDriver driver({
      [&](QDialog& d) {
        auto& dlg = static_cast<CPlatnikDlg&>(d);
        texts.push_back(dlg.Text()->text());
        ClickButton(&dlg, QStringLiteral("Firma..."));
        texts.push_back(dlg.Text()->text());
        Enter();
      },
      [&](QDialog&) { Enter(); },
      [&](QDialog& d) {
        auto& dlg = static_cast<CPlatnikDlg&>(d);
        texts.push_back(dlg.Text()->text());
        ClickButton(&dlg, QStringLiteral("Właściciel"));
        texts.push_back(dlg.Text()->text());
        Enter();
      },
  });
  EditOwnerPayer(owner);
  OwnerRecord o;
  ASSERT_TRUE(o.Load(owner));
  EXPECT_EQ(o.PayerFirm(), std::to_string(firm.id));
  EditOwnerPayer(owner);
  ASSERT_TRUE(o.Load(owner));
  EXPECT_EQ(o.PayerFirm(), "");
  EXPECT_EQ(texts, (std::vector<QString>{QStringLiteral("Płatnikiem jest sam właściciel"),
                                         QStringLiteral("Płatnikiem jest firma Piekarnia Żytnia"),
                                         QStringLiteral("Płatnikiem jest firma Piekarnia Żytnia"),
                                         QStringLiteral("Płatnikiem jest sam właściciel")}));
}

TEST_F(ZusDialogsTest, TheTitleDialogBuildsTheSixDigitCode) {
  struct Case {
    int year;
    const char* start;
    const char* selected;  // the item selected on opening
    int pension, disability;
  } cases[] = {
      {2025, "011012", "0110 - Pracownik", 1, 2},
      {2025, "0110", "0110 - Pracownik", 0, 0},
      {2021, "051000", "0510 - Osoba prowadząca pozarolniczą działalność", 0, 0},
      {0, "057013", "0570 - ", 1, 3},
  };
  for (const Case& c : cases) {
    QString selected;
    int pension = -1, disability = -1;
    std::string code = c.start;
    ScopedModalDriver driver({[&](QDialog& d) {
      auto& dlg = static_cast<CTytulUbDlg&>(d);
      if (QTreeWidgetItem* item = dlg.Tree()->currentItem()) selected = item->text(0);
      for (int i = 0; i < 3; ++i)
        if (dlg.Pension(i)->isChecked()) pension = i;
      for (int i = 0; i < 5; ++i)
        if (dlg.Disability(i)->isChecked()) disability = i;
      // The disability degree 3 chosen with the keyboard's click.
      dlg.Disability(3)->click();
      Enter();
    }});
    ASSERT_TRUE(ChooseInsuranceTitle(nullptr, c.year, code)) << c.start;
    EXPECT_TRUE(selected.startsWith(QString::fromUtf8(c.selected))) << c.start << " " << selected.toStdString();
    EXPECT_EQ(pension, c.pension) << c.start;
    EXPECT_EQ(disability, c.disability) << c.start;
    EXPECT_EQ(code, std::string(c.start).substr(0, 4) + std::to_string(c.pension) + "3") << c.start;
  }
}

TEST_F(ZusDialogsTest, AGroupIsNotATitleAndAMissingListClosesTheDialog) {
  std::string told;
  std::string code = "011000";
  ScopedModalDriver driver({[&](QDialog& d) {
    auto& dlg = static_cast<CTytulUbDlg&>(d);
    dlg.Tree()->setCurrentItem(dlg.Tree()->topLevelItem(0));  // the group "01"
    ScopedMsgBoxAnswers answers;
    Enter();
    told = answers.lastText();
    d.done(IDCANCEL);
  }});
  EXPECT_FALSE(ChooseInsuranceTitle(nullptr, 2025, code));
  EXPECT_EQ(told, "Trzeba wybrać 4-znakowy podmiot");
  EXPECT_EQ(code, "011000");
  kalder::testing::TempDir empty;
  kalder::testing::ScopedEnv program("KALDER_PROGRAM_DIR", empty.path());
  ScopedMsgBoxAnswers answers;
  EXPECT_FALSE(ChooseInsuranceTitle(nullptr, 2025, code));
  EXPECT_EQ(answers.lastText(), "Nie można odczytać pliku\n" + empty.path() + "/podmiot22.tsv");
}

}  // namespace
