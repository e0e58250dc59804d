// The register window, the new-asset wizard, the asset data dialog and the
// liquidation dialog, driven as the user drives them.
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QMdiArea>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>

#include "bank/rates/ratechoice.h"
#include "baseui/ui/controls/datecombo.h"
#include "baseui/ui/controls/radiobtn.h"
#include "baseui/ui/dialogs/notedlg.h"
#include "baseui/ui/helpers/framemessage.h"
#include "fixedassets/ui/assets/addstwizard.h"
#include "fixedassets/ui/assets/assetdlgs.h"
#include "fixedassets/ui/assets/filtrdlg.h"
#include "fixedassets/ui/tests/fauitest.h"
#include "ledger/tests/printtest.h"
#include "shell/web/producedfiles.h"

using namespace fa_ui_test;
namespace dao = platform::dao;

namespace {

// Checks the fixed assets register and its dialogs by sending window commands, typing into
// controls by id, and comparing what is shown, asked and stored. A test with a dialog first
// creates a ScopedModalDriver holding the steps to run inside it, and only then sends the command
// that opens it, because the modal call returns after the dialog has closed. Replies to message
// boxes are pushed into answers before the step that asks, and the text last asked is read back
// from it. The stored rows are then read again from the firm's database rather than trusted from
// the screen. WizardUi extends the fixture with the typing of the wizard's first page.
class RegisterUi : public FaUiTest {
 protected:
  std::int32_t Stored(const char* name, PackedDate accepted, bool notAmortised = false,
                      bool oneOff = false, bool degressive = false) {
    // The number is the count of rows plus one, so the first asset gets 1 and the third 3. This
    // stays unique only while a test does not delete some of the rows and keep others.
    AssetRow a = Asset(static_cast<std::int32_t>(Scalar("SELECT count(*) FROM Srodek")) + 1, name,
                       accepted, Zloty(12000));
    a.notAmortised = notAmortised;
    a.oneOff = oneOff;
    a.degressive = degressive;
    return Add(a);
  }
  static bool Enabled(CSrodekMDIWnd& w, int id) { return w.IsCommandEnabled(id); }
};

// Opening the register twice must give the same window, not a second frame. The find message is
// answered with 1 only for the firm the window belongs to, which the neighbouring firm number
// confirms with 0.
TEST_F(RegisterUi, OneWindowPerFirmAndItsMessages) {
  CSrodekMDIWnd* first = OpenRegister();
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(OpenRegister(), first);
  EXPECT_EQ(GetChildFrames(CChildFrame::kFixedAssets).size(), 1u);
  EXPECT_EQ(SendFrameMessage(first, CSrodekMDIWnd::kMsgFind, 0, kFirm), 1);
  EXPECT_EQ(SendFrameMessage(first, CSrodekMDIWnd::kMsgFind, 0, kFirm + 1), 0);
}

TEST_F(RegisterUi, AnEmptyRegisterOffersOnlyNewFilterAndTheMethods) {
  CSrodekMDIWnd* w = OpenRegister();
  ASSERT_NE(w, nullptr);
  using namespace stcmd;
  // These commands need no current row. The second list holds those that act on an asset or on a
  // filled list, so they stay disabled while the table is empty.
  for (int id : {kNew, kFilter, kNotAmortised, kOneOff, kLinear, kDegressive})
    EXPECT_TRUE(Enabled(*w, id)) << id;
  for (int id : {kOneOffWriteOffs, kMultipleWriteOffs, kValueStatement, kDelete, kPrintList, kData,
                 kAnnotations, kImprovements, kPlan, kPrintCard, kLiquidate, kCancelLiquidation})
    EXPECT_FALSE(Enabled(*w, id)) << id;
  // The method commands are enabled but none is checked, since a check mark shows the method of
  // the current row and there is none.
  for (int id : {kNotAmortised, kOneOff, kLinear, kDegressive}) EXPECT_EQ(w->GetCommandCheck(id), 0);
}

TEST_F(RegisterUi, TheMethodDecidesWhatTheRowOffers) {
  struct Case {
    const char* name;
    bool notAmortised, oneOff, degressive;
    const char* column;
    int checked;
    bool plan;
  };
  // The flags can overlap, and the table fixes which one wins: not amortised comes before one-off,
  // and one-off before degressive. The row "one-off" has the degressive flag set too, yet must
  // show "jednorazowa". Linear is what remains when no flag is set, and only linear and degressive
  // offer the plan.
  const Case cases[] = {
      {"both flags", true, true, false, "nie podlega", stcmd::kNotAmortised, false},
      {"one-off", false, true, true, "jednorazowa", stcmd::kOneOff, false},
      {"degressive", false, false, true, "degresywna", stcmd::kDegressive, true},
      {"linear", false, false, false, "liniowa", stcmd::kLinear, true},
  };
  for (const Case& c : cases) {
    // The table is emptied for each case, so the case's asset is the only one and is found in row
    // 1 of the list below.
    FirmSql("DELETE FROM Srodek");
    Stored(c.name, D(2023, 3, 15), c.notAmortised, c.oneOff, c.degressive);
    CSrodekMDIWnd* w = OpenRegister();
    ASSERT_NE(w, nullptr);
    w->Browser()->ShowRow({});
    ASSERT_TRUE(w->Browser()->HasRows()) << c.name;
    EXPECT_EQ(w->Browser()->GetCellText(1, 5).toStdString(), c.column) << c.name;
    for (int id : {stcmd::kNotAmortised, stcmd::kOneOff, stcmd::kLinear, stcmd::kDegressive})
      EXPECT_EQ(w->GetCommandCheck(id), id == c.checked ? 1 : 0) << c.name << id;
    EXPECT_EQ(Enabled(*w, stcmd::kPlan), c.plan) << c.name;
    if (!c.plan) {
      // Enter on the row does nothing.
      ScopedModalDriver driver;
      // The driver has no steps and only records dialogs; an empty list of runs proves that
      // editing the row opened nothing.
      w->Browser()->EditCurrent();
      EXPECT_TRUE(driver.runs().empty()) << c.name;
    }
    // Without this the next OpenRegister would return the same window, as there is one per firm,
    // instead of building one for the next case.
    delete w;
  }
  // "jednorazowo" on the asset with both flags clears spare8 and keeps degres.
  FirmSql("UPDATE Srodek SET degres = -1");
  // The asset still stored is the one from the last case, now with its degressive flag set in the
  // database. The window is opened after that change, so it reads the new state.
  CSrodekMDIWnd* w = OpenRegister();
  w->Browser()->ShowRow({});
  // The change of method asks for confirmation, so the reply has to be waiting before the command
  // is sent.
  answers.Push(IDYES);
  w->OnCommand(stcmd::kOneOff);
  EXPECT_EQ(answers.lastText(), "Czy na pewno zmienić sposób amortyzacji?");
  const AssetRow a = ReadAssets(firmDb(), AssetCondition{}).front();
  EXPECT_FALSE(a.notAmortised);
  // One-off is switched on while the degressive flag stays set; by the precedence checked above,
  // the row still counts as one-off.
  EXPECT_TRUE(a.oneOff);
  EXPECT_TRUE(a.degressive);
  EXPECT_EQ(w->GetCommandCheck(stcmd::kOneOff), 1);
}

TEST_F(RegisterUi, TheFilterNarrowsTheListAndTheCaption) {
  Stored("Koparka", D(2020, 5, 1));
  Stored("Biurko", D(2021, 5, 1));
  CSrodekMDIWnd* w = OpenRegister();
  ASSERT_NE(w, nullptr);
  {
    // The block limits the driver's life to this one dialog, so the steps for the second opening
    // of the filter belong to a driver of their own.
    ScopedModalDriver driver({[&](QDialog& q) {
      // The text "kop" must find "Koparka", so the match ignores letter case and takes a part of
      // the description. "Biurko" drops out, which leaves one row of two.
      Type(q, 5693, "kop");
      dynamic_cast<CFiltrSTDlg&>(q).OnCommand(IDOK);
    }});
    w->OnCommand(stcmd::kFilter);
  }
  EXPECT_EQ(w->GetTitle(), "Środki trwałe firmy Firma testowa (wybór)");
  EXPECT_EQ(w->Browser()->GetFilled(), 1);
  EXPECT_EQ(w->Browser()->filterDescription, "określenie zawiera \"kop\"");
  {
    ScopedModalDriver driver({[&](QDialog& q) {
      ASSERT_TRUE(kalder::testing::ClickButton(&q, QStringLiteral("Wszystkie")));
      dynamic_cast<CFiltrSTDlg&>(q).OnCommand(IDOK);
    }});
    w->OnCommand(stcmd::kFilter);
  }
  // Resetting the filter must undo three things together: the suffix in the caption, the narrowed
  // list and the description of the filter.
  EXPECT_EQ(w->GetTitle(), "Środki trwałe firmy Firma testowa");
  EXPECT_EQ(w->Browser()->GetFilled(), 2);
  EXPECT_EQ(w->Browser()->filterDescription, "");
}

TEST_F(RegisterUi, FilterDialogRefusesWrongSettings) {
  struct Case {
    const char* name;
    std::function<void(QDialog&)> set;
    std::string message;
  };
  // The limits are tested one month outside each end: January 2047 follows the last allowed month
  // and December 1996 precedes the first. The case without a method unticks four boxes that start
  // ticked in a default filter.
  const Case cases[] = {
      {"months reversed",
       [](QDialog& q) {
         Type(q, 5101, "05.2021");
         Type(q, 5102, "04.2021");
       },
       "Data końcowa nie może poprzedzać początkowej"},
      {"January 2047",
       [](QDialog& q) { Type(q, 1158, "01.2047"); }, "Miesiąc musi być z zakresu od stycznia 1997 do grudnia 2046"},
      {"December 1996",
       [](QDialog& q) { Type(q, 1158, "12.1996"); }, "Miesiąc musi być z zakresu od stycznia 1997 do grudnia 2046"},
      {"no method",
       [](QDialog& q) {
         for (int id : {1111, 1112, 1113, 1114}) Ctl<QCheckBox>(q, id)->click();
       },
       "Trzeba wybrać przynajmniej jedną metodę amortyzacji"},
      {"a wrong month", [](QDialog& q) { Type(q, 5101, "13.2021"); }, "Błędny miesiąc"},
  };
  for (const Case& c : cases) {
    // The dialog is created directly with a default filter, without a register window, so only its
    // own checks are at work here.
    CFiltrSTDlg dlg(AssetFilter{});
    bool open = false;
    ScopedModalDriver driver({[&](QDialog& q) {
      c.set(q);
      dlg.OnCommand(IDOK);
      // Visibility is read before done(), which would hide the dialog. Still visible after IDOK
      // means that the settings were refused; done() then ends the modal loop so that DoModal can
      // return.
      open = q.isVisible();
      q.done(IDCANCEL);
    }});
    dlg.DoModal();
    EXPECT_TRUE(open) << c.name;
    EXPECT_EQ(answers.lastText(), c.message) << c.name;
  }
  // December 2046 is taken; the sale boxes follow "Tylko zlikwidowane".
  CFiltrSTDlg dlg(AssetFilter{});
  ScopedModalDriver driver({[&](QDialog& q) {
    Type(q, 1158, "12.2046");
    // The boxes are linked in both directions: ticking 8471 ticks 1117, and unticking it clears
    // 1117 again. Ticking 1117 ticks both 8471 and 8472. Ticking 1115 excludes them, so 1117 and
    // 8471 are cleared, and the filter ends with onlyNotLiquidated set.
    Ctl<QCheckBox>(q, 8471)->click();
    EXPECT_TRUE(Ctl<QCheckBox>(q, 1117)->isChecked());
    Ctl<QCheckBox>(q, 8471)->click();
    EXPECT_FALSE(Ctl<QCheckBox>(q, 1117)->isChecked());
    Ctl<QCheckBox>(q, 1117)->click();
    EXPECT_TRUE(Ctl<QCheckBox>(q, 8471)->isChecked() && Ctl<QCheckBox>(q, 8472)->isChecked());
    Ctl<QCheckBox>(q, 1115)->click();
    EXPECT_FALSE(Ctl<QCheckBox>(q, 1117)->isChecked() || Ctl<QCheckBox>(q, 8471)->isChecked());
    dlg.OnCommand(IDOK);
  }});
  EXPECT_EQ(dlg.DoModal(), IDOK);
  EXPECT_EQ(dlg.filter.notAmortisedBy, CMonth(2046, 12));
  EXPECT_TRUE(dlg.filter.onlyNotLiquidated);
}

// A refresh sent to an inactive register is remembered and carried out only on activation. The new
// row is therefore absent right after the message and appears once the window is active again.
TEST_F(RegisterUi, ARefreshRequestWaitsForTheWindowToBeActive) {
  CSrodekMDIWnd* w = OpenRegister();
  ASSERT_NE(w, nullptr);
  auto* other = new CChildFrame;
  ASSERT_TRUE(other->CreateFrame("inne", "inne", 0));
  area_->setActiveSubWindow(other);
  // The change of active window is processed here before the message is sent; otherwise the
  // register could still count as active and refresh at once.
  QApplication::processEvents();
  Stored("nowy", D(2023, 1, 1));
  SendFrameMessage(w, CSrodekMDIWnd::kMsgRefresh, 0, 1);
  EXPECT_EQ(w->Browser()->GetFilled(), 0);
  area_->setActiveSubWindow(w);
  QApplication::processEvents();
  EXPECT_EQ(w->Browser()->GetFilled(), 1);
}

// The wizard run from the register with the given pages' actions.
class WizardUi : public RegisterUi {
 protected:
  // Fills the first page as typed: number, KŚT, description, value,
  // acceptance date.
  static void FirstPage(CAddSTWizard& w, const char* lp, const char* krst, const char* text,
                        const char* value, const char* accepted) {
    // The value and the date typed here decide what the following pages propose. The wizard is
    // left on the first page, so the caller can look at it or correct it before pressing Next.
    QWidget& p = w.Page1();
    Type(p, 1071, lp);
    Type(p, 1072, krst);
    Type(p, 1073, text);
    Type(p, 1075, value);
    Type(p, 1048, accepted);
  }
};

TEST_F(WizardUi, NewAssetsByMethod) {
  CSrodekMDIWnd* window = OpenRegister();
  ASSERT_NE(window, nullptr);
  struct Case {
    const char* name;
    const char* accepted;
    int method;  // 1101 to 1104
    bool page1997;
    const char* question;
    const char* rate;
    std::int64_t conditionYear;
  };
  // Question and rate are null and the year is -1 for the two methods that store no amortisation
  // conditions. The asset of 1995 takes the extra page, and its conditions start in 1997, not in
  // the year of acceptance.
  const Case cases[] = {
      {"jednorazowo", "15.05.2021", 1102, false, nullptr, nullptr, -1},
      {"wcale", "15.05.2021", 1101, false, nullptr, nullptr, -1},
      {"liniowo", "15.05.2021", 1103, false, "Z jaką stawką i współczynnikiem rozpocząć amortyzację?", "20", 2021},
      {"degresywnie 1995", "10.02.1995", 1104, true, "Z jaką stawką i współczynnikiem amortyzować w 1997 roku?",
       "10", 1997},
  };
  int lp = 0;
  for (const Case& c : cases) {
    ++lp;
    ScopedModalDriver driver({[&](QDialog& q) {
      auto& w = dynamic_cast<CAddSTWizard&>(q);
      // The wizard proposes the next free number. Each pass stores one asset, so the proposal has
      // to keep step with lp: 1, 2, 3, 4.
      EXPECT_EQ(Ctl<CNumEdit>(w.Page1(), 1071)->GetAmount(), Zloty(lp)) << c.name;
      FirstPage(w, std::to_string(lp).c_str(), "491", c.name, "10000", c.accepted);
      w.OnCommand(ID_WIZNEXT);
      ASSERT_EQ(w.GetActivePage(), &w.Page2()) << c.name;
      Ctl<QRadioButton>(w, c.method)->click();
      // Methods 1101 and 1102 finish on the second page. The return leaves only this function, not
      // the test, and it keeps the null question and rate of these cases away from the comparison
      // and the typing below.
      if (c.method < 1103) {
        EXPECT_TRUE(w.WizardButton(ID_WIZFINISH)->isVisible()) << c.name;
        w.OnCommand(ID_WIZFINISH);
        return;
      }
      w.OnCommand(ID_WIZNEXT);
      if (c.page1997) {
        ASSERT_EQ(w.GetActivePage(), &w.Page3()) << c.name;
        // Write-offs of 6000 exceed the updated value of 5000, so Next must keep the third page.
        // Raising the value to 9000 lets the same 6000 through, and this pair is what must be
        // stored.
        Type(w.Page3(), 1084, "5000");
        Type(w.Page3(), 1085, "6000");
        w.OnCommand(ID_WIZNEXT);
        EXPECT_EQ(w.GetActivePage(), &w.Page3()) << c.name;
        EXPECT_EQ(answers.lastText(), "Odpisy nie mogą być większe od wartości środka");
        Type(w.Page3(), 1084, "9000");
        w.OnCommand(ID_WIZNEXT);
      }
      ASSERT_EQ(w.GetActivePage(), &w.Page4()) << c.name;
      EXPECT_EQ(Ctl<QLabel>(w, 1110)->text().toStdString(), c.question) << c.name;
      Type(w.Page4(), 1055, c.rate);
      w.OnCommand(ID_WIZFINISH);
    }});
    window->OnCommand(stcmd::kNew);
    // A failed ASSERT inside the driver's function ends only that function, so the result of the
    // dialog is checked again out here.
    ASSERT_EQ(driver.runs().size(), 1u) << c.name;
    EXPECT_EQ(driver.runs()[0].result, ID_WIZFINISH) << c.name;
    const AssetRow a = ReadAssets(firmDb(), AssetCondition{}).back();
    EXPECT_EQ(a.lp, lp) << c.name;
    EXPECT_EQ(a.description, c.name);
    EXPECT_EQ(a.oneOff, c.method == 1102) << c.name;
    EXPECT_EQ(a.notAmortised, c.method == 1101) << c.name;
    EXPECT_EQ(a.degressive, c.method == 1104) << c.name;
    // Both queries share this tail. The count is checked first, so that the year is read only for
    // a case that must have exactly one row of conditions.
    const std::string rows = "FROM WarunkiAmort WHERE STID = " + std::to_string(a.id);
    EXPECT_EQ(Scalar("SELECT count(*) " + rows), c.conditionYear < 0 ? 0 : 1) << c.name;
    if (c.conditionYear > 0) {
      EXPECT_EQ(Scalar("SELECT rok " + rows), c.conditionYear) << c.name;
    }
    if (c.page1997) {
      EXPECT_EQ(a.updatedValue1997, Zloty(9000));
      // The gap between the refused and the accepted value shows here: 9000 was stored, so the
      // refused 5000 left no trace.
      EXPECT_EQ(a.writeOffsBefore1997, Zloty(6000));
    }
    // The register shows the new asset.
    EXPECT_EQ(window->Browser()->current.id, a.id) << c.name;
  }
}

// A one-off asset above the de minimis limit of its year (214 000 zł in
// 2025, art. 22k ust. 7 and 8) goes on to the rate of its rest: a machine of
// 250 000 zł has 36 000 zł left, amortised at 20 % from May; a degressive
// coefficient above 2,0 (art. 22k ust. 1) is refused on the same page.
TEST_F(WizardUi, AOneOffAboveTheLimitAsksTheRateOfItsRest) {
  CSrodekMDIWnd* window = OpenRegister();
  ASSERT_NE(window, nullptr);
  ScopedModalDriver driver({[&](QDialog& q) {
    auto& w = dynamic_cast<CAddSTWizard&>(q);
    FirstPage(w, "1", "491", "Maszyna", "250000", "10.04.2025");
    w.OnCommand(ID_WIZNEXT);
    Ctl<QRadioButton>(w, 1102)->click();
    // Choosing one-off normally offers Finish on this page. Above the limit the button is hidden,
    // because the rate of the remaining 36 000 zł still has to be asked: 250 000 less 214 000.
    EXPECT_FALSE(w.WizardButton(ID_WIZFINISH)->isVisible());
    w.OnCommand(ID_WIZNEXT);
    ASSERT_EQ(w.GetActivePage(), &w.Page4());
    EXPECT_EQ(Ctl<QLabel>(w, 1110)->text().toStdString(),
              "Wartość ponad limit jednorazowej amortyzacji (art. 22k ust. 7 ustawy o podatku dochodowym) wynosi "
              "36\u00a0000,00 zł. Z jaką stawką i współczynnikiem ją amortyzować?");
    Type(w.Page4(), 1055, "20");
    w.OnCommand(ID_WIZFINISH);
  }});
  window->OnCommand(stcmd::kNew);
  ASSERT_EQ(driver.runs().size(), 1u);
  EXPECT_EQ(driver.runs()[0].result, ID_WIZFINISH);
  const AssetRow a = ReadAssets(firmDb(), AssetCondition{}).back();
  EXPECT_TRUE(a.oneOff);
  EXPECT_EQ(Scalar("SELECT rok FROM WarunkiAmort WHERE STID = " + std::to_string(a.id)), 2025);
  // 36 000 at 20 % of 250 000: eight months of 4 166,67, the rest in January.
  EXPECT_EQ(a.endDate, D(2026, 1, 31));

  // A second driver with its own record of runs serves the next dialog. The coefficient is tried
  // just above the limit and then exactly at it: 2,5 keeps the wizard open and 2 is accepted.
  ScopedModalDriver degressive({[&](QDialog& q) {
    auto& w = dynamic_cast<CAddSTWizard&>(q);
    FirstPage(w, "2", "491", "Prasa", "100000", "10.01.2025");
    w.OnCommand(ID_WIZNEXT);
    Ctl<QRadioButton>(w, 1104)->click();
    w.OnCommand(ID_WIZNEXT);
    Type(w.Page4(), 1055, "20");
    Type(w.Page4(), 1069, "2,5");
    w.OnCommand(ID_WIZFINISH);
    EXPECT_TRUE(q.isVisible());
    EXPECT_EQ(answers.lastText(),
              "Współczynnik podwyższający stawkę w metodzie degresywnej nie może być wyższy niż 2,0 (art. 22k ust. 1 "
              "ustawy o podatku dochodowym)");
    Type(w.Page4(), 1069, "2");
    w.OnCommand(ID_WIZFINISH);
  }});
  window->OnCommand(stcmd::kNew);
  ASSERT_EQ(degressive.runs().size(), 1u);
  EXPECT_EQ(degressive.runs()[0].result, ID_WIZFINISH);
}

// The wizard takes what the PIT act allows: an initial value above zero
// (art. 22g ust. 1); a rate above the annex's (30 % for KŚT 491, art. 22i ust.
// 1) only after the question naming the individual rates' periods (art. 22j
// ust. 1), one above 100 % never; no degressive method for a passenger car
// (art. 22k ust. 1), neither in the wizard nor by the register's command.
TEST_F(WizardUi, TheValueTheRateAndTheMethodFollowTheAct) {
  CSrodekMDIWnd* window = OpenRegister();
  ASSERT_NE(window, nullptr);
  // Each message replaces the last one, so the texts are copied as they come and compared after
  // the wizard has closed.
  std::vector<std::string> told;
  ScopedModalDriver machine({[&](QDialog& q) {
    auto& w = dynamic_cast<CAddSTWizard&>(q);
    FirstPage(w, "1", "491", "Serwer", "0", "10.01.2025");
    w.OnCommand(ID_WIZNEXT);
    EXPECT_EQ(w.GetActivePage(), &w.Page1());
    told.push_back(answers.lastText());
    Type(w.Page1(), 1075, "20000");
    w.OnCommand(ID_WIZNEXT);
    Ctl<QRadioButton>(w, 1103)->click();
    w.OnCommand(ID_WIZNEXT);
    ASSERT_EQ(w.GetActivePage(), &w.Page4());
    // The two rates are treated differently. 150 is outside the range and is refused with no
    // choice, while 50 is only above the annex's 30 and can be confirmed.
    Type(w.Page4(), 1055, "150");
    w.OnCommand(ID_WIZFINISH);
    told.push_back(answers.lastText());
    Type(w.Page4(), 1055, "50");
    w.OnCommand(ID_WIZFINISH);  // No, the default
    EXPECT_TRUE(q.isVisible());
    told.push_back(answers.lastText());
    // The first Finish found no reply waiting and was taken as No, which kept the page open. With
    // Yes queued, the same rate passes on the second attempt.
    answers.Push(IDYES);
    w.OnCommand(ID_WIZFINISH);
  }});
  window->OnCommand(stcmd::kNew);
  ASSERT_EQ(machine.runs().size(), 1u);
  EXPECT_EQ(machine.runs()[0].result, ID_WIZFINISH);
  // The driver's function can stop early on a failed ASSERT, so the size is checked before the
  // entries are used by index.
  ASSERT_EQ(told.size(), 3u);
  EXPECT_EQ(told[0], kInitialValueRefused);
  EXPECT_EQ(told[1], "Stawka powinna być liczbą z przedziału <0..100>");
  // Only the first line is compared in full. The clause about the individual rate is looked for on
  // its own: 24 months are two years, so at most 100 / 2 = 50 % a year.
  EXPECT_EQ(told[2].substr(0, told[2].find('\n')),
            "Stawka 50% jest wyższa od stawki 30% z Wykazu rocznych stawek amortyzacyjnych dla KŚT 491 (art. 22i "
            "ust. 1 ustawy o podatku dochodowym; jej podwyższenie wpisuje się jako współczynnik).");
  EXPECT_NE(told[2].find("(dla tego środka 24 miesiące, czyli stawka najwyżej 50%)"), std::string::npos);
  const AssetRow server = ReadAssets(firmDb(), AssetCondition{}).back();
  EXPECT_EQ(server.initialValue, Zloty(20000));
  // The rate is stored as a fraction, so 50 % is 0,5 and becomes the whole number 5000 here, which
  // avoids comparing fractions.
  EXPECT_EQ(Scalar("SELECT stawka * 10000 FROM WarunkiAmort WHERE STID = " + std::to_string(server.id)), 5000);

  const std::string car22k =
      "Metody degresywnej nie stosuje się do samochodów osobowych (art. 22k ust. 1 ustawy o podatku dochodowym)";
  ScopedModalDriver car({[&](QDialog& q) {
    auto& w = dynamic_cast<CAddSTWizard&>(q);
    FirstPage(w, "2", "741", "Samochód", "90000", "10.01.2025");
    w.OnCommand(ID_WIZNEXT);
    Ctl<QRadioButton>(w, 1104)->click();
    // The refusal comes on leaving the method page, before a rate is asked. The linear method
    // chosen next shows that the wizard can go on from there.
    w.OnCommand(ID_WIZNEXT);
    EXPECT_EQ(w.GetActivePage(), &w.Page2());
    EXPECT_EQ(answers.lastText(), car22k);
    Ctl<QRadioButton>(w, 1103)->click();
    w.OnCommand(ID_WIZNEXT);
    Type(w.Page4(), 1055, "20");
    w.OnCommand(ID_WIZFINISH);
  }});
  window->OnCommand(stcmd::kNew);
  ASSERT_EQ(car.runs().size(), 1u);
  EXPECT_EQ(car.runs()[0].result, ID_WIZFINISH);
  const AssetRow stored = ReadAssets(firmDb(), AssetCondition{}).back();
  EXPECT_EQ(stored.krst, "741");
  EXPECT_FALSE(stored.degressive);

  // The command works on the current row, so the car is made current first. The confirmation is
  // answered Yes, and the refusal must still follow and leave the stored method as it was.
  window->Browser()->ShowAsset(stored.id);
  answers.Push(IDYES);  // "Czy na pewno zmienić sposób amortyzacji?"
  window->OnCommand(stcmd::kDegressive);
  EXPECT_EQ(answers.lastText(), car22k);
  EXPECT_FALSE(Read(stored.id).degressive);
}

// What the wizard proposes: the annex's rate of the KŚT where the program
// holds one (30 % for the computer sets of 491, 2,5 % for the non-residential
// premises of 121; none for 11, whose flats and care homes differ), no
// amortisation for land (group 0, but the wicker plantations of 010 the
// annex gives 10 %), the linear method for an asset above 10 000 zł and the
// one-off write-off at most at it (art. 22d ust. 1), and the drive only for
// a passenger car.
TEST_F(WizardUi, TheAnnexRateTheMethodAndTheCarsDriveAreProposed) {
  CSrodekMDIWnd* window = OpenRegister();
  ASSERT_NE(window, nullptr);
  // The group decides before the value: "0" at 8000 zł is not proposed as one-off although it is
  // below 10 000 zł, while "491" at the same value is. "010" shows the exception within group 0,
  // with a method and a rate of its own.
  const struct {
    const char* krst;
    const char* value;
    int method;         // the radio proposed
    std::int64_t rate;  // the rate proposed, ten-thousandths; -1: no rate page
  } cases[] = {
      {"491", "24000", 1103, 3000},
      {"121", "400000", 1103, 250},
      {"11", "500000", 1103, 0},
      {"491", "8000", 1102, -1},
      {"020", "80000", 1101, -1},  // a forest
      {"0", "8000", 1101, -1},
      {"010", "50000", 1103, 1000},  // a wicker plantation
  };
  int lp = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.krst) + " " + c.value);
    ++lp;
    ScopedModalDriver driver({[&](QDialog& q) {
      auto& w = dynamic_cast<CAddSTWizard&>(q);
      // The symbol of a car is typed first so that the drive box appears, and only then replaced
      // by that of the case. This proves that the box also goes away again and that the proposals
      // follow the later symbol.
      FirstPage(w, std::to_string(lp).c_str(), "741", "Środek", c.value, "10.12.2026");
      EXPECT_TRUE(Ctl<QComboBox>(w.Page1(), 7326)->isVisible()) << "a car's drive";
      Type(w.Page1(), 1072, c.krst);
      EXPECT_FALSE(Ctl<QComboBox>(w.Page1(), 7326)->isVisible()) << "no drive but a car's";
      w.OnCommand(ID_WIZNEXT);
      ASSERT_EQ(w.GetActivePage(), &w.Page2());
      EXPECT_TRUE(Ctl<QRadioButton>(w, c.method)->isChecked());
      if (c.rate < 0) {
        w.OnCommand(ID_WIZFINISH);
        return;
      }
      w.OnCommand(ID_WIZNEXT);
      ASSERT_EQ(w.GetActivePage(), &w.Page4());
      // Raw amounts count ten-thousandths of a unit, and the field holds per cent. A rate of 3000
      // ten-thousandths is thus 300000 raw, shown as 30.
      EXPECT_EQ(Ctl<CNumEdit>(w.Page4(), 1055)->GetAmount(), CAmount::FromRaw(c.rate * 100));
      // Without a rate from the annex the field starts at zero, and the test supplies one so that
      // the wizard can finish. That case is left out of the check of the stored rate below,
      // because 1,5 was typed and not proposed.
      if (c.rate == 0) Type(w.Page4(), 1055, "1,5");
      w.OnCommand(ID_WIZFINISH);
    }});
    window->OnCommand(stcmd::kNew);
    ASSERT_EQ(driver.runs().size(), 1u);
    EXPECT_EQ(driver.runs()[0].result, ID_WIZFINISH);
    const AssetRow a = ReadAssets(firmDb(), AssetCondition{}).back();
    EXPECT_EQ(a.oneOff, c.method == 1102);
    EXPECT_EQ(a.notAmortised, c.method == 1101);
    if (c.rate > 0) {
      EXPECT_EQ(Scalar("SELECT stawka * 10000 FROM WarunkiAmort WHERE STID = " + std::to_string(a.id)), c.rate);
    }
  }
}

TEST_F(WizardUi, AFailedStoreKeepsTheWizardOpenWithWhatWasTyped) {
  CSrodekMDIWnd* window = OpenRegister();
  ASSERT_NE(window, nullptr);
  // The state is taken before the fault is set up, so equality at the end means that nothing of
  // the asset was kept.
  const std::string before = Dump();
  // The trigger breaks the insert of the conditions. In SQLite, ABORT undoes only the failing
  // statement and leaves the transaction open, so earlier writes of the same store disappear only
  // if the store rolls back. A temporary trigger acts only in the connection that created it.
  FirmSql("CREATE TEMP TRIGGER fault BEFORE INSERT ON main.WarunkiAmort BEGIN SELECT RAISE(ABORT, 'fault'); END");
  bool open = false;
  std::string typed;
  ScopedModalDriver driver({[&](QDialog& q) {
    auto& w = dynamic_cast<CAddSTWizard&>(q);
    FirstPage(w, "1", "491", "Tokarka", "8000", "02.01.2024");
    w.OnCommand(ID_WIZNEXT);
    // An asset of 8000 zł is proposed as one-off, which would store no conditions and never reach
    // the trigger. The linear method has to be chosen by hand.
    Ctl<QRadioButton>(w, 1103)->click();
    w.OnCommand(ID_WIZNEXT);
    Type(w.Page4(), 1055, "14");
    w.OnCommand(ID_WIZFINISH);
    // Page and field are read while the dialog is still open; after done() it would no longer show
    // what the user was left with.
    open = q.isVisible() && w.GetActivePage() == &w.Page4();
    typed = Ctl<CNumEdit>(w.Page4(), 1055)->GetAmount().FormatEx(false, 2, true, false, false);
    q.done(IDCANCEL);
  }});
  window->OnCommand(stcmd::kNew);
  EXPECT_TRUE(open);
  EXPECT_EQ(typed, "14.00");
  EXPECT_NE(answers.lastText().find("fault"), std::string::npos);
  EXPECT_EQ(Dump(), before);
}

TEST_F(RegisterUi, TheCarLimitOffersTheSurplus) {
  CurrencyRate euro;
  euro.Set("EUR", 43000 * 10 + 4);  // 4,3000
  int euroAsked = 0;
  // The rate dialog is replaced by a function that returns 4,3000 at once and counts its calls.
  // The previous one is kept, because the replacement refers to local variables of this test and
  // must not outlive it.
  const EuroRateDialog oldEuro = SetEuroRateDialog([&](const CDate&, CurrencyRate& r) {
    ++euroAsked;
    r = euro;
    return true;
  });
  struct Case {
    const char* name;
    const char* krst;
    const char* accepted;
    const char* value;
    const char* grant;
    const char* description;
    std::string question;
    std::string surplus;
    const char* drive = "";
  };
  // Art. 23 ust. 1 pkt 4 of the PIT act: from 2019 225 000 zł for an
  // electric or hydrogen car, 150 000 zł for another; from 2026 (Dz.U. 2021
  // poz. 2269) 150 000 zł below 50 g CO2 a km and 100 000 zł for the rest.
  auto over = [](const char* limit, const char* surplus) {
    return std::string("Wartość początkowa samochodu przekracza ustawowy limit ") + limit + " zł o " + surplus +
           " zł.\nWpisać tę nadwyżkę w pole \"w tym nie stanowi kosztów\"?";
  };
  // An empty question means that none may be asked, and the surplus is what field 7321 must then
  // hold. For 2018 the limit is 20 000 euro at 4,3000, or 86 000 zł, so 100 000 zł is 14 000 over.
  // With a part typed by the user, the amount stays at 10 000 and no surplus is offered.
  const Case cases[] = {
      {"electric 250 000 in 2025", "741", "10.03.2025", "250000", "", "", over("225000", "25\u00a0000,00"),
       "25000.00", "elektryczny"},
      {"combustion 250 000 in 2025", "741", "10.03.2025", "250000", "", "", over("150000", "100\u00a0000,00"),
       "100000.00", "spalinowy"},
      {"combustion 250 000 in 2026", "741", "10.03.2026", "250000", "", "", over("100000", "150\u00a0000,00"),
       "150000.00", "spalinowy"},
      {"below 50 g in 2026", "741", "10.03.2026", "250000", "", "", over("150000", "100\u00a0000,00"),
       "100000.00", "spalinowy, emisja CO2 poniżej 50 g/km"},
      {"hydrogen 250 000 in 2026", "741", "10.03.2026", "250000", "", "", over("225000", "25\u00a0000,00"),
       "25000.00", "wodorowy"},
      {"over 150 000", "741", "10.03.2020", "180000", "", "",
       "Wartość początkowa samochodu przekracza ustawowy limit 150000 zł o 30\u00a0000,00 zł.\nWpisać tę nadwyżkę w "
       "pole \"w tym nie stanowi kosztów\"?",
       "30000.00"},
      {"a part of its own", "741", "10.03.2020", "180000", "10000", "kredyt", "", "10000.00"},
      {"2018 below 60 000", "741", "10.03.2018", "55000", "", "", "", "0.00"},
      {"2018 over 20 000 EUR", "741", "10.03.2018", "100000", "", "",
       "Według kursu euro z dnia przyjęcia samochodu do używania wartość początkowa przekracza ustawowy "
       "limit 20000 euro o 14\u00a0000,00 zł.\nWpisać tę nadwyżkę w pole \"w tym nie stanowi kosztów\"?",
       "14000.00"},
      {"741 with a space", "741 ", "10.03.2020", "180000", "", "", "", "0.00"},
      {"742", "742", "10.03.2020", "180000", "", "", "", "0.00"},
  };
  for (const Case& c : cases) {
    euroAsked = 0;
    CSTDlg dlg(1, 0);
    // The row starts at 1000 zł, below each of the limits used here, so the edits of symbol, date
    // and drive do not raise the question by themselves.
    dlg.row = Asset(1, "Samochód", D(2020, 1, 1), Zloty(1000));
    std::string description;
    ScopedModalDriver driver({[&](QDialog& q) {
      // The number of questions so far is noted, since lastText alone could still hold the text of
      // an earlier case.
      const std::size_t asked = answers.asked().size();
      answers.Push(IDYES);
      Type(q, 1072, c.krst);
      Type(q, 1048, c.accepted);
      if (*c.drive) Choose(q, 7326, QString::fromUtf8(c.drive));
      // The amount comes first, because the description field is shown only for an amount other
      // than zero.
      if (*c.grant) {
        Type(q, 7321, c.grant);
        Choose(q, 7322, QStringLiteral("zł"));
        Type(q, 7324, c.description);
      }
      // The value is typed last. The limit depends on symbol, date and drive, and a part of the
      // user's own must already be there when the value is checked.
      Type(q, 1075, c.value);
      if (c.question.empty()) {
        EXPECT_EQ(answers.asked().size(), asked) << c.name;
      } else {
        ASSERT_GT(answers.asked().size(), asked) << c.name;
        EXPECT_EQ(answers.lastText(), c.question) << c.name;
      }
      description = S(Ctl<QLineEdit>(q, 7324)->text());
      EXPECT_EQ(Ctl<CNumEdit>(q, 7321)->GetAmount().FormatEx(false, 2, true, false, false), c.surplus)
          << c.name;
      q.done(IDCANCEL);
    }});
    dlg.DoModal();
    const std::string name = c.name;
    if (name == "over 150 000") {
      EXPECT_EQ(description, "nadwyżka ponad 150000 zł");
    } else if (name == "electric 250 000 in 2025") {
      EXPECT_EQ(description, "nadwyżka ponad 225000 zł");
    } else if (name == "2018 over 20 000 EUR") {
      EXPECT_EQ(description, "nadwyżka ponad 20000 EUR wg kursu 1 EUR = 4,3000 PLN");
    } else if (name == "2018 below 60 000") {
      // 55 000 zł is settled without a euro rate, so the replacement dialog must not have been
      // called. The counter is reset for each case.
      EXPECT_EQ(euroAsked, 0);
    }
  }
  // The surplus the program wrote goes when the car turns out electric: 200 000
  // zł is within 225 000 zł.
  {
    CSTDlg dlg(1, 0);
    dlg.row = Asset(1, "Samochód", D(2025, 1, 1), Zloty(1000));
    ScopedModalDriver driver({[&](QDialog& q) {
      // Two replies are queued in order: the first accepts the surplus of 200 000 - 150 000 = 50
      // 000 zł, the second agrees to remove it after the change of drive. Amount and description
      // must go together.
      answers.Push(IDYES);
      answers.Push(IDYES);
      Type(q, 1072, "741");
      Type(q, 1048, "10.03.2025");
      Type(q, 1075, "200000");
      EXPECT_EQ(Ctl<CNumEdit>(q, 7321)->GetAmount(), Zloty(50000));
      Choose(q, 7326, QStringLiteral("elektryczny"));
      EXPECT_EQ(answers.lastText(),
                "Wartość początkowa samochodu nie przekracza ustawowego limitu.\nUsunąć nadwyżkę z pola \"w tym nie "
                "stanowi kosztów\"?");
      EXPECT_EQ(Ctl<CNumEdit>(q, 7321)->GetAmount(), CAmount());
      EXPECT_EQ(S(Ctl<QLineEdit>(q, 7324)->text()), "");
      q.done(IDCANCEL);
    }});
    dlg.DoModal();
  }
  // Restores the previous dialog for later tests. The ASSERT above is inside a driver's function,
  // so it cannot skip this line; one placed in the test body could.
  SetEuroRateDialog(oldEuro);
}

TEST_F(RegisterUi, TheNonCostPartAndThe1997Rule) {
  CSTDlg dlg(1, 0);
  dlg.row = Asset(1, "Maszyna", D(2020, 1, 1), Zloty(10000));
  ScopedModalDriver driver({[&](QDialog& q) {
    // The unit follows the size of the number: 25 is taken as per cent, and 2500 switches to
    // złoty. Choosing per cent by hand converts the amount: 2500 of 10 000 is 25. Zero hides the
    // description again.
    Type(q, 7321, "25");
    EXPECT_EQ(Ctl<QComboBox>(q, 7322)->currentIndex(), 1);
    EXPECT_TRUE(Ctl<QLineEdit>(q, 7324)->isVisible());
    Type(q, 7321, "2500");
    EXPECT_EQ(Ctl<QComboBox>(q, 7322)->currentIndex(), 0);
    Choose(q, 7322, QStringLiteral("%"));
    EXPECT_EQ(Ctl<CNumEdit>(q, 7321)->GetAmount(), Zloty(25));
    Type(q, 7321, "0");
    EXPECT_FALSE(Ctl<QLineEdit>(q, 7324)->isVisible());
    // An amount is entered before the date so that there is something to clear. An acceptance date
    // before 1997 must both disable the field and reset it to zero.
    Type(q, 7325, "100");
    Type(q, 1048, "10.10.1996");
    EXPECT_FALSE(Ctl<CNumEdit>(q, 7325)->isEnabled());
    EXPECT_EQ(Ctl<CNumEdit>(q, 7325)->GetAmount(), CAmount());
    q.done(IDCANCEL);
  }});
  dlg.DoModal();
}

TEST_F(RegisterUi, DataDialogChecksAndStores) {
  // This asset exists only to occupy number 1, which a case below tries to give to the second
  // asset.
  const std::int32_t other = Stored("Inny", D(2022, 1, 1));
  (void)other;
  const std::int32_t id = Stored("Maszyna", D(2022, 5, 10));
  // The liquidation gives the acceptance date an upper bound. The case below types 1 July 2023,
  // one day after it.
  ASSERT_TRUE(LiquidateAsset(firmDb(), id, D(2023, 6, 30), "złom", false));
  CSrodekMDIWnd* w = OpenRegister();
  w->Browser()->ShowAsset(id);
  struct Case {
    const char* name;
    std::function<void(QDialog&)> set;
    std::string message;
  };
  const Case cases[] = {
      // Typed without leaving the field, so the dates are not paired.
      {"acquired after accepted", [](QDialog& q) { Type(q, 1052, "12.05.2022", false); },
       "Data przyjęcia środka trwałego nie może być wcześniejsza od daty nabycia"},
      {"accepted after the liquidation", [](QDialog& q) { Type(q, 1048, "01.07.2023"); },
       "Data przyjęcia nie może być późniejsza niż data likwidacji (30.06.2023)"},
      {"prior write-offs over the value", [](QDialog& q) { Type(q, 7325, "20000"); },
       "Wcześniejsze odpisy nie mogą być większe niż wartość początkowa"},
      {"a part over the value", [](QDialog& q) { Type(q, 7321, "20000"); },
       "Dotacja nie może być większa niż wartość początkowa"},
      {"another asset's number", [](QDialog& q) { Type(q, 1071, "1"); }, "Podany numer już wystąpił w ewidencji"},
      {"no initial value", [](QDialog& q) { Type(q, 1075, "0"); }, kInitialValueRefused},
  };
  for (const Case& c : cases) {
    // Each refusal is checked three ways: the dialog stays open, the expected message is shown,
    // and the database is the same as before this case.
    const std::string before = Dump();
    bool open = false;
    ScopedModalDriver driver({[&](QDialog& q) {
      c.set(q);
      dynamic_cast<CSTDlg&>(q).OnCommand(IDOK);
      open = q.isVisible();
      q.done(IDCANCEL);
    }});
    w->OnCommand(stcmd::kData);
    EXPECT_TRUE(open) << c.name;
    EXPECT_EQ(answers.lastText(), c.message) << c.name;
    EXPECT_EQ(Dump(), before) << c.name;
  }
  // A valid change closes the dialog by itself, so no done() is needed. The new description must
  // reach both the database and the row held by the list.
  ScopedModalDriver driver({[&](QDialog& q) {
    Type(q, 1073, "Maszyna CNC");
    dynamic_cast<CSTDlg&>(q).OnCommand(IDOK);
  }});
  w->OnCommand(stcmd::kData);
  EXPECT_EQ(Read(id).description, "Maszyna CNC");
  EXPECT_EQ(w->Browser()->current.description, "Maszyna CNC");
}

TEST_F(RegisterUi, LiquidationAndItsCancellation) {
  const std::int32_t id = Stored("Maszyna", D(2022, 5, 10));
  CSrodekMDIWnd* w = OpenRegister();
  w->Browser()->ShowAsset(id);
  {
    ScopedModalDriver driver({[&](QDialog& q) {
      EXPECT_EQ(q.windowTitle().toStdString(), "Likwidacja (Maszyna)");
      // The limit is tried from both sides: the day before acceptance is refused, and the day of
      // acceptance itself is allowed.
      Type(q, 1083, "09.05.2022");
      dynamic_cast<CLikwidDlg&>(q).OnCommand(IDOK);
      EXPECT_TRUE(q.isVisible());
      EXPECT_EQ(answers.lastText(), "Data likwidacji nie może być wcześniejsza niż data przyjęcia (10.05.2022)");
      Type(q, 1083, "10.05.2022");
      Type(q, 1050, "sprzedaż");
      Ctl<QCheckBox>(q, 1051)->click();
      dynamic_cast<CLikwidDlg&>(q).OnCommand(IDOK);
    }});
    w->OnCommand(stcmd::kLiquidate);
  }
  AssetRow a = Read(id);
  EXPECT_TRUE(a.liquidated && a.sale);
  EXPECT_EQ(a.liquidationDate, D(2022, 5, 10));
  // Liquidation moves the end of amortisation to the last day of its month, here 31 May 2022.
  // Cancelling must restore the earlier end, 31 May 2027, along with both flags, so the row is
  // read again after each step.
  EXPECT_EQ(a.endDate, D(2022, 5, 31));
  EXPECT_EQ(w->Browser()->GetCellText(1, 6).toStdString(), "10.05.2022");
  EXPECT_EQ(w->Browser()->GetCellText(1, 7).toStdString(), "X");
  EXPECT_FALSE(w->IsCommandEnabled(stcmd::kLiquidate));
  answers.Push(IDYES);
  w->OnCommand(stcmd::kCancelLiquidation);
  EXPECT_EQ(answers.lastText(), "Czy anulować likwidację?");
  a = Read(id);
  EXPECT_FALSE(a.liquidated || a.sale);
  EXPECT_EQ(a.endDate, D(2027, 5, 31));
}

TEST_F(RegisterUi, AFailedDeleteLeavesTheAssetAndItsRows) {
  const std::int32_t id = Stored("Maszyna", D(2022, 5, 10));
  CSrodekMDIWnd* w = OpenRegister();
  w->Browser()->ShowAsset(id);
  const std::string before = Dump();
  // The trigger fires only when a row of conditions is being deleted, so the message proves that
  // the asset had one. The equal dump shows that the failed attempt removed neither the asset nor
  // its conditions.
  FirmSql("CREATE TEMP TRIGGER fault BEFORE DELETE ON main.WarunkiAmort BEGIN SELECT RAISE(ABORT, 'fault'); END");
  answers.Push(IDYES);
  w->OnCommand(stcmd::kDelete);
  EXPECT_NE(answers.lastText().find("fault"), std::string::npos);
  EXPECT_EQ(Dump(), before);
  EXPECT_EQ(w->Browser()->GetFilled(), 1);
  // The same command is repeated without the fault, so the earlier refusal cannot have come from
  // the asset or the window.
  FirmSql("DROP TRIGGER temp.fault");
  answers.Push(IDYES);
  w->OnCommand(stcmd::kDelete);
  EXPECT_EQ(Scalar("SELECT count(*) FROM WarunkiAmort"), 0);
  EXPECT_EQ(w->Browser()->GetFilled(), 0);
}

TEST_F(RegisterUi, AnnotationsAndThePrintoutsOfTheWindow) {
  const std::int32_t id = Stored("Maszyna", D(2023, 3, 15));
  CSrodekMDIWnd* w = OpenRegister();
  w->Browser()->ShowAsset(id);
  // The check mark on the command shows whether the asset has annotations, so it must change from
  // 0 to 1 once the text is stored.
  EXPECT_EQ(w->GetCommandCheck(stcmd::kAnnotations), 0);
  {
    ScopedModalDriver driver({[&](QDialog& q) {
      auto& d = dynamic_cast<CNoteDlg&>(q);
      FocusWidget(d.Edit());
      TypeText(d.Edit(), QStringLiteral("przegląd co rok"));
      d.OnCommand(IDOK);
    }});
    w->OnCommand(stcmd::kAnnotations);
  }
  EXPECT_EQ(Text("SELECT adnotacje FROM Srodek"), "przegląd co rok");
  EXPECT_EQ(w->GetCommandCheck(stcmd::kAnnotations), 1);
  // The hooks collect the paths of the documents instead of leaving them to be opened, in the
  // order of the commands. Index 2 below is therefore the asset's card, the one that must contain
  // the annotation.
  ScopedPrintHooks hooks;
  // The two replies are used in the order pushed, so they must match the order of the questions.
  answers.Push(IDNO);  // the plan to its end
  answers.Push(IDYES);  // the annotations
  for (int command : {stcmd::kPrintList, stcmd::kValueStatement, stcmd::kPrintCard}) w->OnCommand(command);
  ASSERT_EQ(hooks.opened.size(), 3u);
  for (const std::string& path : hooks.opened) EXPECT_TRUE(QpdfCheck(path)) << path;
  EXPECT_NE(PdfToText(hooks.opened[2]).find("przegląd co rok"), std::string::npos);
  EXPECT_EQ(TheProducedFiles().Files().size(), 3u);
}

}  // namespace
