// The employee sheet: what typing does on the identity page, and the checks
// of OK in their order, each keeping the sheet open on its field.
#include "payroll/ui/employees/eesheet.h"

#include <QLineEdit>

#include "baseui/ui/controls/checkbox.h"
#include "baseui/ui/controls/datecombo.h"
#include "baseui/ui/dialogs/addrpg.h"
#include "payroll/ui/tests/payrolluitest.h"

namespace {

using kalder::testing::ScopedModalDriver;

// A valid PESEL of a woman born on 5 March 1985.
constexpr const char* kWomanPesel = "85030512345";

// The focus may sit on an inner widget without an id of its own, such as the edit line of a combo
// box. Climbing the parents finds the control it belongs to, and 0 means no focus or no id on the
// way up.
int FocusedCtrlId() {
  for (QWidget* w = QApplication::focusWidget(); w; w = w->parentWidget())
    if (const int id = GetCtrlId(w)) return id;
  return 0;
}

class EeSheetTest : public PayrollUiTest {};

TEST_F(EeSheetTest, TypingOnTheIdentityPage) {
  CEmployeeSheet sheet;
  // Set as the last step inside the dialog. Without it the test would pass even if the sheet never
  // opened or an assertion ended the driver early.
  bool checked = false;
  ScopedModalDriver driver({[&](QDialog& d) {
    CEmployeePgID* page = sheet.IdPage();
    // A valid PESEL: the birth date, and "Mężczyzna?" by its tenth digit
    // (even a woman, odd a man) whatever the box showed.
    const struct {
      const char* pesel;
      bool male;
    } people[] = {{"85030512376", true}, {kWomanPesel, false}};
    for (const auto& p : people) {
      // The box is first set to the wrong answer, so the expected one can come only from the
      // typing.
      page->Male()->setChecked(!p.male);
      Type(d, 2103, p.pesel);
      EXPECT_EQ(page->BirthDate()->GetDate().ToPacked(), MakePackedDate(1985, 3, 5)) << p.pesel;
      EXPECT_EQ(page->Male()->isChecked(), p.male) << p.pesel;
    }
    // An invalid one changes neither.
    page->Male()->setChecked(true);
    // The weighted sum of the first ten digits is 105, so the last digit would have to be 5, not
    // 0. The tenth digit 4 would mean a woman, so the box staying checked shows that the number
    // was not used.
    Type(d, 2103, "85030512340");
    EXPECT_EQ(page->BirthDate()->GetDate().ToPacked(), MakePackedDate(1985, 3, 5));
    EXPECT_TRUE(page->Male()->isChecked());
    // A valid NIP beside a PESEL: the box appears unchecked.
    Type(d, 2104, "5261040828");
    EXPECT_TRUE(page->NipAsId()->isVisibleTo(page));
    EXPECT_FALSE(page->NipAsId()->isChecked());
    // Without a PESEL it is checked too.
    Type(d, 2103, "");
    // Nine digits are not a valid NIP, so the box is hidden. Typing the tenth makes it appear
    // anew, now with the PESEL empty, and that shows the other starting state.
    Type(d, 2104, "526104082");
    EXPECT_FALSE(page->NipAsId()->isVisibleTo(page));
    Type(d, 2104, "5261040828");
    EXPECT_TRUE(page->NipAsId()->isChecked());
    // The family surname follows the surname while they are equal.
    Type(d, 2095, "Nowak");
    EXPECT_EQ(page->Edit(2096)->text(), QStringLiteral("Nowak"));
    Type(d, 2096, "Kowalska");
    Type(d, 2095, "Nowak-Kowalska");
    EXPECT_EQ(page->Edit(2096)->text(), QStringLiteral("Kowalska"));
    checked = true;
    d.done(IDCANCEL);
  }});
  // Queued before DoModal, which does not return until the sheet is closed and its question
  // answered.
  answers.Push(IDNO);  // the closing question
  sheet.DoModal();
  EXPECT_TRUE(checked);
}

TEST_F(EeSheetTest, OkChecksInTheDesignedOrderAndKeepsTheSheetOnTheField) {
  struct Case {
    const char* what;
    // Each row fills in what the earlier checks demand, so that its own check is the one that
    // stops OK. The one-letter country, for example, needs a surname and a valid PESEL to be
    // reached.
    std::vector<std::pair<int, const char*>> typed;  // identity page
    const char* alert;                               // typed into 2125 on "Alerty"
    // Answers to the boxes in the order they come. For the identity card with a blank, the first
    // box asks about the missing PESEL, IDNO passes it, and the next box is about the card.
    std::vector<int> replies;
    // Null where the wording isn't checked. Then exactly one box must have been shown.
    const char* message;  // the last box
    int page;
    int focus;
  } cases[] = {
      {"no surname", {}, nullptr, {}, "Trzeba podać nazwisko", 0, 2095},
      {"a wrong birth date", {{2095, "Nowak"}, {2101, "31.02.1990"}}, nullptr, {}, "Niepoprawna data", 0, 2101},
      {"a wrong NIP, corrected", {{2095, "Nowak"}, {2104, "5261040827"}}, nullptr, {IDCANCEL}, nullptr, 0, 2104},
      {"a wrong alert date", {{2095, "Nowak"}, {2103, kWomanPesel}}, "13.13.2025", {}, "Niepoprawna data", 5, 2125},
      {"no PESEL, but he has one",
       {{2095, "Nowak"}},
       nullptr,
       {IDYES},
       "Czy pracownik ma numer PESEL? Jeśli tak, to trzeba go wprowadzić.",
       0,
       2103},
      {"a wrong PESEL, corrected", {{2095, "Nowak"}, {2103, "12345"}}, nullptr, {IDCANCEL}, "Niepoprawny PESEL", 0,
       2103},
      {"an identity card with a blank",
       {{2095, "Nowak"}, {2107, "ABC 12345"}},
       nullptr,
       {IDNO},
       "Serię i numer dowodu osobistego należy wprowadzić bez spacji",
       0,
       2107},
      {"a passport with a blank",
       {{2095, "Nowak"}, {2109, "EA 12345"}},
       nullptr,
       {IDNO},
       "Serię i numer paszportu należy wprowadzić bez spacji",
       0,
       2109},
      {"no identifier for ZUS",
       {{2095, "Nowak"}},
       nullptr,
       {IDNO},
       "ZUS wymaga podania PESEL lub NIP, ewentualnie serii i numeru dowodu osobistego lub paszportu",
       0,
       2103},
      {"a one-letter country", {{2095, "Nowak"}, {2103, kWomanPesel}, {2113, "D"}}, nullptr, {},
       "Błędny kod kraju wydania zagranicznego identyfikatora", 0, 2113},
      {"an unknown country, corrected",
       {{2095, "Nowak"}, {2103, kWomanPesel}, {2113, "QQ"}},
       nullptr,
       {IDCANCEL},
       "Nieznany kod kraju wydania zagranicznego identyfikatora",
       0,
       2113},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    CEmployeeSheet sheet;
    int saves = 0;
    // Counts the call and reports success. A check that let the data through would therefore show
    // up as a save and as a closed sheet.
    sheet.onSave = [&](const EeRec&) { return ++saves > 0; };
    bool stayed = false;
    int page = -1, focus = 0;
    ScopedModalDriver driver({[&](QDialog& d) {
      for (const auto& [id, text] : c.typed) Type(d, id, QString::fromUtf8(text));
      if (c.alert) {
        // The sheet goes back to page 0 after the typing. If page 5 is active after OK, the check
        // itself has turned to it.
        sheet.SetActivePage(5);
        Type(*sheet.AlertsPage(), 2125, QString::fromUtf8(c.alert));
        sheet.SetActivePage(0);
      }
      // A separate set of answers for OK alone, so lastText() and asked() below speak of the boxes
      // of this attempt.
      ScopedMsgBoxAnswers replies({c.replies.begin(), c.replies.end()});
      Confirm();
      // The state is copied out before done() closes the sheet, since visibility, page and focus
      // mean nothing afterwards.
      stayed = d.isVisible();
      page = sheet.GetActiveIndex();
      focus = FocusedCtrlId();
      if (c.message) {
        EXPECT_EQ(replies.lastText(), c.message);
      } else {
        EXPECT_EQ(replies.asked().size(), 1u);
      }
      d.done(IDCANCEL);
    }});
    answers.Push(IDNO);  // the closing question
    sheet.DoModal();
    EXPECT_TRUE(stayed);
    EXPECT_EQ(saves, 0);
    EXPECT_EQ(page, c.page);
    EXPECT_EQ(focus, c.focus);
  }
}

TEST_F(EeSheetTest, AcceptedAnswersSaveAndAFailedSaveKeepsWhatWasTyped) {
  struct Case {
    const char* what;
    std::vector<std::pair<int, const char*>> typed;
    // The list is used twice, because both attempts at OK ask the same questions.
    std::vector<int> replies;
  } cases[] = {
      {"no PESEL, and none exists", {{2095, "Nowak"}, {2107, "ABC123456"}}, {IDNO}},
      {"a wrong PESEL accepted", {{2095, "Nowak"}, {2103, "12345"}}, {IDOK}},
      {"an unknown country accepted", {{2095, "Nowak"}, {2103, kWomanPesel}, {2113, "QQ"}}, {IDOK}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    CEmployeeSheet sheet;
    std::vector<EeRec> saved;
    bool fail = true;
    sheet.onSave = [&](const EeRec& r) {
      // The record is noted before the result is given, so the refused attempt counts as well and
      // two records are expected.
      saved.push_back(r);
      // exchange returns the old value and leaves false. The first call sees true and reports a
      // failure, the second sees false and reports success.
      return !std::exchange(fail, false);
    };
    bool keptOpen = false;
    QString keptSurname;
    ScopedModalDriver driver({[&](QDialog& d) {
      for (const auto& [id, text] : c.typed) Type(d, id, QString::fromUtf8(text));
      {
        // The inner block ends this set of answers before the second OK gets a fresh one.
        ScopedMsgBoxAnswers replies({c.replies.begin(), c.replies.end()});
        Confirm();
      }
      // The first save fails: the sheet stays with the typed data.
      keptOpen = d.isVisible();
      keptSurname = sheet.IdPage()->Edit(2095)->text();
      ScopedMsgBoxAnswers replies({c.replies.begin(), c.replies.end()});
      // This save succeeds and closes the sheet by itself, so the driver needs no done() and
      // DoModal returns IDOK.
      Confirm();
    }});
    EXPECT_EQ(sheet.DoModal(), IDOK);
    EXPECT_TRUE(keptOpen);
    EXPECT_EQ(keptSurname, QStringLiteral("Nowak"));
    ASSERT_EQ(saved.size(), 2u);
    EXPECT_EQ(saved[1].nazwisko, "Nowak");
    // Neither the citizenship nor this country code was typed: they are the sheet's starting
    // values for a new employee. The "QQ" of the third case belongs to the foreign identifier and
    // must not end up here.
    EXPECT_EQ(saved[1].obywatelstwo, "polskie");
    EXPECT_EQ(saved[1].kod_kraju, "PL");
  }
}

TEST_F(EeSheetTest, TheAddressComesBackAsStoredAndTheMarkingStays) {
  EeRec r;
  r.nazwisko = "Nowak";
  r.PESEL = kWomanPesel;
  r.kod_kraju = "PL";
  r.kraj = "Polska";
  r.miejscowosc = "Łódź";
  r.kod_poczt = "90-001";
  r.bank_acct = "61109010140000071219812874";
  r.us = "Urząd Skarbowy Łódź-Bałuty";
  r.pal_sel = 3;
  CEmployeeSheet sheet;
  sheet.SetData(r);
  QString postal;
  ScopedModalDriver driver({[&](QDialog& d) {
    sheet.SetActivePage(1);
    // The page holds the postal code without its hyphen: "90-001" is shown as "90001". GetData has
    // to put the hyphen back, which is checked below.
    postal = QString::fromStdString(sheet.AddressPage()->postalCode);
    sheet.SetActivePage(0);
    Confirm();
    (void)d;
  }});
  ASSERT_EQ(sheet.DoModal(), IDOK);
  EXPECT_EQ(postal, QStringLiteral("90001"));
  EeRec back;
  // A value different from the 3 handed to SetData. GetData must leave the caller's marking alone,
  // so 7 is expected, and the window can keep a marking while the sheet is edited.
  back.pal_sel = 7;
  sheet.GetData(back);
  EXPECT_EQ(back.kod_poczt, "90-001");
  EXPECT_EQ(back.miejscowosc, "Łódź");
  EXPECT_EQ(back.us, r.us);
  EXPECT_EQ(back.bank_acct, r.bank_acct);
  EXPECT_EQ(back.pal_sel, 7);
}

}  // namespace
