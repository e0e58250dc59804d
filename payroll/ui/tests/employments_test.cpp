// The employment contracts dialog and its form, the contract text, and the
// opening data of a sickness benefit.
#include "payroll/ui/employees/employmentsdlg.h"

#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "base/amount/amountwords.h"
#include "baseui/ui/controls/monthcombo.h"
#include "baseui/ui/controls/numedit.h"
#include "payroll/employees/contracttext.h"
#include "payroll/records/eeparms.h"
#include "payroll/records/openingdata.h"
#include "payroll/ui/employees/eeinitdlg.h"
#include "payroll/ui/tests/payrolluitest.h"

namespace dao = platform::dao;
namespace fs = std::filesystem;

namespace {

using kalder::testing::ClickButton;
using kalder::testing::ScopedModalDriver;

// The signing day equals the start day, the latest day the form accepts, so a row built here
// passes that check until a test changes it. Leaving out `thru` passes 0, which stands for an
// indefinite term.
EmploymentRec Contract(PackedDate from, PackedDate thru = 0) {
  EmploymentRec r = EmploymentFrom(from, thru);
  r.date_signed = from;
  r.wynagr = CAmount::FromParts(5000, 0);
  r.stanowisko = "Piekarz";
  return r;
}

// `month` is the upper-case label the program prints, such as "STY.2024" for January 2024, not the
// mm.yyyy form typed into the dialogs.
std::string TitleQuestion(const char* month) {
  return std::string("Pracownik nie ma kodu tytułu ubezpieczenia.\nCzy przyjąć od ") + month +
         " kod 0110 0 0 (pracownik)?";
}

class EmploymentsDlgTest : public PayrollUiTest {
 protected:
  // The initializer runs after the base constructor and before the test body, so each test has its
  // own employee. AddEmployee therefore has to work as soon as the base class is constructed.
  std::int32_t ee = AddEmployee("Nowak", "Anna", "85030512345");

  // The form typed as the user types it: start, end (empty: indefinite),
  // working time and pay; confirmed with Enter.
  static ScopedModalDriver::Driver Form(const char* from, const char* thru, const char* n = "1",
                                        const char* d = "1") {
    // The capture copies the pointers, not the text, and the step runs later, inside DoModal. The
    // strings must still exist then, as literals and the rows of the case tables do.
    return [=](QDialog& dlg) {
      Type(dlg, 2271, QString::fromUtf8(from));
      // The end date and its indefinite box are filled only if the form leaves the end field
      // enabled. When it is disabled, `thru` is ignored.
      if (FindCtrl(&dlg, 2272)->isEnabled()) {
        Type(dlg, 2272, QString::fromUtf8(thru));
        auto* indef = FindCtrlAs<QAbstractButton>(&dlg, 2274);
        // An empty `thru` has a zero first character. The box is clicked only if its state differs
        // from the one wanted: "" clicks an unchecked box, "31.03.2024" clicks a checked one, and
        // otherwise a click would undo the right state.
        if (indef->isChecked() != (*thru == 0)) indef->click();
      }
      Type(dlg, 2277, QString::fromUtf8(n));
      Type(dlg, 2278, QString::fromUtf8(d));
      Confirm();
    };
  }
  std::vector<EmploymentRec> Stored() {
    std::vector<EmploymentRec> list;
    // A function that returns a value can't use ASSERT_TRUE, so a failed load is recorded here and
    // the caller still gets whatever was read.
    EXPECT_TRUE(EmploymentRec::LoadAll(kFirm, ee, list));
    return list;
  }
};

TEST_F(EmploymentsDlgTest, ContractsMayNotOverlapAndAreSavedWithNumberedAnnexes) {
  // The end date belongs to the contract: with an end on 31.03.2024, a start on 31.03 overlaps and
  // a start on 01.04 does not. An indefinite first contract overlaps a later one whatever its
  // start.
  struct Case {
    const char* what;
    const char* firstEnd;
    const char* secondStart;
    bool saved;
  } cases[] = {
      {"the first indefinite", "", "01.04.2024", false},
      {"the second from the day after", "31.03.2024", "01.04.2024", true},
      {"the second from the last day", "31.03.2024", "31.03.2024", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The cases share one employee, so the contracts saved by one case would be loaded into the
    // dialog of the next.
    Run("DELETE FROM employmt");
    CEmploymentsDlg dlg(kFirm, ee, "Anna", "Nowak");
    std::string told;
    int selected = -1;
    // Steps are used in the order the dialogs open: the first drives the list, and its three
    // button clicks open the three forms after it (contract, annex, second contract). The driver
    // has to exist before DoModal, which blocks until the list closes.
    ScopedModalDriver driver({[&](QDialog&) {
                                ClickButton(&dlg, QStringLiteral("Nowa..."));
                                ClickButton(&dlg, QStringLiteral("Aneks..."));
                                ClickButton(&dlg, QStringLiteral("Nowa..."));
                                // Created after the three forms have closed, so it catches only
                                // what confirming the list itself brings up.
                                ScopedMsgBoxAnswers replies;
                                Confirm();
                                told = replies.lastText();
                                selected = dlg.List()->currentRow();
                                // A refused list stays open and must be ended here, or DoModal
                                // would not return. An accepted one has already closed.
                                if (dlg.isVisible()) dlg.done(IDCANCEL);
                              },
                              Form("01.01.2024", c.firstEnd), Form("01.02.2024", ""),
                              Form(c.secondStart, "")});
    dlg.DoModal();
    if (c.saved) {
      // The question names January, the month the first contract starts in, although the list also
      // holds one from April.
      EXPECT_EQ(told, TitleQuestion("STY.2024"));
      const std::vector<EmploymentRec> list = Stored();
      ASSERT_EQ(list.size(), 3u);
      EXPECT_EQ(list[1].annex, 1);
      EXPECT_EQ(list[1].thru_date, 0u);  // an annex keeps its contract's term
      // The column is read directly to check the numbers as stored. The start dates 01.01, 01.02
      // and 01.04 fix the order: contract 0, its annex 1, then the second contract at 0 again.
      dao::CdbRecordset rs = FirmDb().OpenRecordset("SELECT annex FROM employmt ORDER BY from_date",
                                                    dao::dbOpenSnapshot);
      std::vector<int> annexes;
      for (; !rs.GetEOF(); rs.MoveNext()) annexes.push_back(LongFromVariant(rs.FieldValue("annex")));
      EXPECT_EQ(annexes, (std::vector<int>{0, 1, 0}));
    } else {
      EXPECT_EQ(told, "Okres umowy zachodzi na poprzedni");
      // Rows 0 and 1 hold the first contract and its annex, so row 2 is the second contract, the
      // one that overlaps.
      EXPECT_EQ(selected, 2);
      EXPECT_TRUE(Stored().empty());
    }
  }
}

TEST_F(EmploymentsDlgTest, ANewContractOffersTheEmployeesTitleCode) {
  struct Case {
    const char* what;
    const char* storedCode;  // in the parameters from January 2024; nullptr: no row
    int answer;
    bool asked;
    std::size_t contracts;   // stored after the dialog
    const char* codeInMarch;  // the title in force in the contract's month
  } cases[] = {
      {"no parameters: Yes", nullptr, IDYES, true, 1, "011000"},
      {"no parameters: No", nullptr, IDNO, true, 1, ""},
      {"no parameters: Cancel keeps the dialog", nullptr, IDCANCEL, true, 0, ""},
      {"a row without a code: Yes keeps its other choices", "", IDYES, true, 1, "011000"},
      {"a code in force", "012400", IDYES, false, 1, "012400"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Run("DELETE FROM employmt");
    // Parameters go too, because a title code accepted in one case would keep the question from
    // appearing in the next.
    Run("DELETE FROM eeparms");
    if (c.storedCode != nullptr) {
      EeParmsRec p;
      p.Clear();
      p.tytul_ub = c.storedCode;
      // A recognisable value next to the title code. The check at the end shows that accepting the
      // code in the question did not reset the rest of the row.
      p.odl_koszty = 2;
      // The row starts in January while the contract starts in March, so the code has to be found
      // as the one still in force, not as a row of the same month.
      ASSERT_TRUE(p.SaveForMonth(kFirm, ee, CMonth(2024, 1)));
    }
    CEmploymentsDlg dlg(kFirm, ee, "Anna", "Nowak");
    std::vector<std::string> told;
    ScopedModalDriver driver({[&](QDialog&) {
                                ClickButton(&dlg, QStringLiteral("Nowa..."));
                                ScopedMsgBoxAnswers replies({c.answer});
                                Confirm();
                                // All texts are collected, not just the last, so the comparison
                                // below also fails on an extra question or on one asked when a
                                // code is already in force.
                                for (const MsgBoxRequest& r : replies.asked()) told.push_back(r.text);
                                if (dlg.isVisible()) dlg.done(IDCANCEL);
                              },
                              Form("15.03.2024", "")});
    dlg.DoModal();
    EXPECT_EQ(told, c.asked ? std::vector<std::string>{TitleQuestion("MAR.2024")} : std::vector<std::string>{});
    EXPECT_EQ(Stored().size(), c.contracts);
    EeParmsRec inForce;
    // Only a negative result counts as failure. After No or Cancel without parameters no code has
    // been stored, and the title is expected to read as empty.
    ASSERT_GE(inForce.LoadAt(kFirm, ee, CMonth(2024, 3)), 0);
    EXPECT_EQ(inForce.tytul_ub, c.codeInMarch);
    if (c.storedCode != nullptr) {
      EXPECT_EQ(inForce.odl_koszty, 2);
    }
  }
}

TEST_F(EmploymentsDlgTest, TheFormsChecks) {
  // Row 0 is an indefinite contract from 01.03.2024 and row 1 its annex from 01.06.2024. The dates
  // typed in the cases are chosen against these two. Each case cancels the list, so this one save
  // serves them all.
  ASSERT_TRUE(SaveEmployments(kFirm, ee,
                              {Contract(MakePackedDate(2024, 3, 1)), [] {
                                 EmploymentRec a = Contract(MakePackedDate(2024, 6, 1));
                                 a.annex = 1;
                                 return a;
                               }()}));
  // Each case should break one rule only. For the numerator, 40000/50000 keeps the denominator
  // under 65535, so the check that answers is the one for 32767. A `focus` of 0 means that neither
  // the focus nor the form staying open is checked.
  struct Case {
    const char* what;
    int row;  // edited item
    std::vector<std::pair<int, const char*>> typed;
    std::vector<int> replies;
    const char* message;
    int focus;
  } cases[] = {
      {"a contract with annexes keeps its start", 0, {{2271, "01.02.2024"}}, {},
       "Nie można zmienić daty początkowej umowy, do której są aneksy", 2271},
      {"an annex before its contract", 1, {{2271, "01.02.2024"}}, {},
       "Data początkowa aneksu nie może być wcześniejsza niż data początkowa umowy, tj. 01.03.2024", 2271},
      {"a wrong date", 0, {{2285, "32.01.2024"}}, {}, "Niepoprawna data", 2285},
      {"signed after the start", 0, {{2285, "02.03.2024"}}, {},
       "Data zawarcia umowy nie może być późniejsza niż data początkowa", 2285},
      {"no denominator", 0, {{2278, "0"}}, {}, "Mianownik musi być większy od zera", 2278},
      {"a denominator too large", 0, {{2278, "70000"}}, {}, "Mianownik nie może być większy od 65535", 2278},
      {"a numerator too large for its column", 0, {{2277, "40000"}, {2278, "50000"}}, {},
       "Licznik nie może być większy od 32767", 2277},
      {"2/4 kept unsimplified", 0, {{2277, "2"}, {2278, "4"}}, {IDNO},
       "Czy uprościć wymiar czasu pracy 2/4 do postaci 1/2", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    CEmploymentsDlg dlg(kFirm, ee, "Anna", "Nowak");
    std::string told;
    int focus = -1;
    bool formStayed = false;
    ScopedModalDriver driver({[&](QDialog&) {
                                dlg.List()->setCurrentRow(c.row);
                                ClickButton(&dlg, QStringLiteral("Edytuj..."));
                                // The list is dropped even when the form was accepted, as with
                                // 2/4, so the next case starts from the stored rows.
                                dlg.done(IDCANCEL);
                              },
                              [&](QDialog& form) {
                                for (const auto& [id, text] : c.typed) Type(form, id, QString::fromUtf8(text));
                                ScopedMsgBoxAnswers replies({c.replies.begin(), c.replies.end()});
                                Confirm();
                                // The first message is the one compared. An empty string stands
                                // for no message, since front() on an empty list is undefined.
                                told = replies.asked().empty() ? "" : replies.asked().front().text;
                                formStayed = form.isVisible();
                                // The focus may sit on an inner widget without a control id, so
                                // the search climbs to the nearest parent that has one. It has to
                                // run before the form is closed, which would move the focus.
                                for (QWidget* w = QApplication::focusWidget(); w && focus < 0; w = w->parentWidget())
                                  if (GetCtrlId(w)) focus = GetCtrlId(w);
                                // The click on "Edytuj..." returns only once the form has closed,
                                // so a form that refused its data must be ended here for the list
                                // step to go on.
                                if (formStayed) form.done(IDCANCEL);
                              }});
    dlg.DoModal();
    EXPECT_EQ(told, c.message);
    if (c.focus) {
      EXPECT_TRUE(formStayed);
      EXPECT_EQ(focus, c.focus);
    }
  }
  // 2/4 answered No is what the list keeps.
  CEmploymentsDlg dlg(kFirm, ee, "Anna", "Nowak");
  // Unlike the cases above, the list is confirmed this time, so the fraction goes through the
  // database.
  ScopedModalDriver driver({[&](QDialog&) {
                              dlg.List()->setCurrentRow(0);
                              ClickButton(&dlg, QStringLiteral("Edytuj..."));
                              Confirm();
                            },
                            [&](QDialog& form) {
                              Type(form, 2277, "2");
                              Type(form, 2278, "4");
                              ScopedMsgBoxAnswers replies({IDNO});
                              Confirm();
                            }});
  dlg.DoModal();
  // Equals compares values, so 1/2 and 2/4 both pass it. The numerator of 2 on the next check is
  // what shows that the fraction was kept unsimplified.
  EXPECT_TRUE(Stored()[0].fraction.Equals(CFraction(1, 2)));
  EXPECT_EQ(Stored()[0].fraction.numerator, 2);
}

TEST_F(EmploymentsDlgTest, AnUnchangedListClosesWithoutAQuestionAndLongListsSurviveAnEdit) {
  std::vector<EmploymentRec> many;
  // One contract and 129 annexes, a month apart: i = 0 is January 2000, i = 12 January 2001, and i
  // = 129 October 2010 (2000 + 10, month 9 + 1).
  for (int i = 0; i < 130; ++i) {
    EmploymentRec r = Contract(MakePackedDate(2000 + i / 12, i % 12 + 1, 1));
    r.annex = i > 0;
    many.push_back(r);
  }
  ASSERT_TRUE(SaveEmployments(kFirm, ee, many));
  {
    CEmploymentsDlg dlg(kFirm, ee, "Anna", "Nowak");
    // There is no second step, because the click on "Nowa..." must not open a form.
    ScopedModalDriver driver({[&](QDialog&) {
      EXPECT_EQ(dlg.List()->count(), 130);
      EXPECT_EQ(dlg.List()->currentRow(), 129);
      // Full: no new contract or annex.
      ClickButton(&dlg, QStringLiteral("Nowa..."));
      ScopedMsgBoxAnswers none;
      // Cancel goes through the dialog's own command handler, where a question about unsaved
      // changes would come up. Calling done() would close the dialog without asking and prove
      // nothing.
      dlg.OnCommand(IDCANCEL);
      EXPECT_TRUE(none.asked().empty());
      EXPECT_FALSE(dlg.isVisible());
    }});
    dlg.DoModal();
  }
  CEmploymentsDlg dlg(kFirm, ee, "Anna", "Nowak");
  ScopedModalDriver driver({[&](QDialog&) {
                              // Row 129 is the last of the 130, so the edit touches the very end
                              // of the full list.
                              dlg.List()->setCurrentRow(129);
                              ClickButton(&dlg, QStringLiteral("Edytuj..."));
                              Confirm();
                            },
                            [&](QDialog& form) {
                              Type(form, 2284, "Mistrz piekarski");
                              Confirm();
                            }});
  EXPECT_EQ(dlg.DoModal(), IDOK);
  const std::vector<EmploymentRec> list = Stored();
  ASSERT_EQ(list.size(), 130u);
  EXPECT_EQ(list[129].stanowisko, "Mistrz piekarski");
}

TEST_F(EmploymentsDlgTest, TheContractTextFillsTheTemplateIntoAPrivateFile) {
  EeRec e;
  ASSERT_TRUE(e.Load(kFirm, ee));
  e.miejscowosc = "Łódź";
  e.kod_poczt = "90-002";
  e.ulica = "Wólczańska";
  e.nr_domu = "5";
  {
    // MakeEmploymentDocument below gets only the employee's number, so the address has to be in
    // the table, not just in `e`. Seek needs the index chosen first, and the changes made after
    // Edit are kept only by Update.
    dao::CdbRecordset rs = FirmDb().OpenRecordset("ee", dao::dbOpenTable);
    rs.SetIndex("id");
    rs.Seek("=", {dao::Variant(ee)});
    rs.Edit();
    e.Write(rs);
    rs.Update();
  }
  EmploymentRec annex = Contract(MakePackedDate(2024, 6, 1));
  annex.annex = 1;
  annex.wynagr = CAmount::FromParts(5500, 0);
  std::vector<EmploymentRec> list = {Contract(MakePackedDate(2024, 3, 1), MakePackedDate(2024, 12, 31)), annex};
  // A signing day other than the start day, so that DATA_UMOWY in the annex can be told apart from
  // the contract's start on 01.03.2024.
  list[0].date_signed = MakePackedDate(2024, 2, 20);
  FirmRecord firm;
  ASSERT_TRUE(firm.Load(kFirm));
  const TemplateFields contract = EmploymentTemplateFields(firm, "Jan Kowalski", e, list, 0);
  const TemplateFields second = EmploymentTemplateFields(firm, "", e, list, 1);
  auto value = [](const TemplateFields& f, const std::string& name) {
    for (const auto& [n, v] : f)
      if (n == name) return v;
    return std::string("<none>");
  };
  EXPECT_EQ(value(contract, "OKRES"), "czas określony od 01.03.2024 do 31.12.2024");
  EXPECT_EQ(value(contract, "WLASCICIEL"), "Jan Kowalski");
  EXPECT_EQ(value(contract, "FIRMA"), "Piekarnia Żytnia Jan Kowalski");
  EXPECT_EQ(value(contract, "ADRES"), "90-002 Łódź, Wólczańska 5");
  // The thousands are grouped with a no-break space, so a plain space in the expected text would
  // not match.
  EXPECT_EQ(value(contract, "WYNAGRODZENIE"), "5\u00a0000,00");
  EXPECT_EQ(value(contract, "SLOWNIE"), AmountInWords(CAmount::FromParts(5000, 0), "PLN"));
  // Only the annex refers back to the date of its contract, and only the contract states its term.
  // Each set of fields lacks the one that belongs to the other.
  EXPECT_EQ(value(contract, "DATA_UMOWY"), "<none>");
  EXPECT_EQ(value(second, "DATA_UMOWY"), "20.02.2024");
  EXPECT_EQ(value(second, "OKRES"), "<none>");
  EXPECT_EQ(std::string(EmploymentTemplateName(list[1])), "aneks2");

  // The templates shipped beside the program, copied as a new folder gets them.
  fs::create_directories(folder.file("TEMPLATE"));
  for (const char* name : {"UmowPrac3", "aneks2"})
    fs::copy_file(std::string(KALDER_BINARY_DIR) + "/bin/" + name + ".rtf",
                  folder.file(std::string("TEMPLATE/") + name + ".rtf"), fs::copy_options::overwrite_existing);
  ASSERT_TRUE(SaveEmployments(kFirm, ee, list));
  // Must be set before the document is made, so that a temporary path taken from TMPDIR falls
  // inside the test's own folder.
  kalder::testing::ScopedEnv tmp("TMPDIR", folder.path());
  ASSERT_TRUE(MakeEmploymentDocument(kFirm, ee, list, 0));
  ASSERT_EQ(opened.size(), 1u);
  struct stat st {};
  ASSERT_EQ(::stat(opened[0].c_str(), &st), 0);
  // The mask drops the file type bits and leaves the permissions. 0600 lets only the owner read
  // the file, which holds pay and a home address.
  EXPECT_EQ(st.st_mode & 0777, 0600u);
  std::ifstream in(opened[0]);
  std::stringstream text;
  text << in.rdbuf();
  // The job title is plain ASCII, so it can be searched for in the RTF source as it stands; Polish
  // letters might be written there as escapes. The missing placeholder shows that the template was
  // filled in, not just copied.
  EXPECT_NE(text.str().find("Piekarz"), std::string::npos);
  EXPECT_EQ(text.str().find("<<OKRES>>"), std::string::npos);
}

class OpeningDataTest : public PayrollUiTest {
 protected:
  std::int32_t ee = AddEmployee("Nowak", "Anna", "85030512345");
};

TEST_F(OpeningDataTest, ContributionsFollowPayAndRateAndTheMonthMustBeEmployed) {
  // The two contracts leave January and February 2024 uncovered. The months tried below are both
  // from that gap, one next to each contract, and March is the first month accepted again.
  ASSERT_TRUE(SaveEmployments(kFirm, ee,
                              {Contract(MakePackedDate(2023, 1, 1), MakePackedDate(2023, 12, 31)),
                               Contract(MakePackedDate(2024, 3, 1))}));
  CEmployeeInitDlg dlg(kFirm, ee, "Anna", "Nowak");
  ASSERT_TRUE(dlg.LoadData());
  std::vector<std::string> told;
  QString contributions;
  CAmount keptSalary;
  bool keptOpen = false;
  ScopedModalDriver driver({[&](QDialog& d) {
    EXPECT_EQ(d.windowTitle(), QStringLiteral("Anna Nowak: dane początkowe do wyliczenia zasiłku"));
    Type(d, CEmployeeInitDlg::kSalary, "4000,00");
    Type(d, CEmployeeInitDlg::kRate, "13,71");
    // Read straight after the rate is typed, before anything is confirmed: 4000,00 at 13,71% gives
    // 548,40.
    contributions = dlg.Cell(4, 0)->GetDisplayText();
    Type(d, CEmployeeInitDlg::kReqDays, "21");
    for (const char* month : {"", "02.2024", "01.2024"}) {
      Type(d, 2801, QString::fromUtf8(month));
      // A new object for each attempt, so lastText() can't return the message of the month before.
      ScopedMsgBoxAnswers replies;
      Confirm();
      told.push_back(replies.lastText());
    }
    Type(d, 2801, "03.2024");
    // A refused write is told and keeps the dialog with what was typed.
    Run("CREATE TRIGGER ee_ini_refused BEFORE INSERT ON ee_ini BEGIN SELECT RAISE(ABORT, 'zablokowane'); END");
    {
      ScopedMsgBoxAnswers replies;
      Confirm();
      told.push_back(replies.lastText());
    }
    keptOpen = d.isVisible();
    // Taken while the dialog is still open, between the refused write and the one that succeeds.
    keptSalary = dlg.Cell(2, 0)->GetAmount();
    Run("DROP TRIGGER ee_ini_refused");
    // Nothing is typed again after the trigger is dropped. The values that survived the failure
    // are the ones saved and checked below.
    Confirm();
  }});
  EXPECT_EQ(dlg.DoModal(), IDOK);
  EXPECT_EQ(contributions, QStringLiteral("548,40"));
  // Stops the test if a message is missing, since the lines below take the first three entries and
  // index the fourth.
  ASSERT_EQ(told.size(), 4u);
  EXPECT_EQ(std::vector<std::string>(told.begin(), told.begin() + 3),
            (std::vector<std::string>{"Błędny miesiąc", "Podany miesiąc jest spoza okresu zatrudnienia",
                                      "Podany miesiąc jest spoza okresu zatrudnienia"}));
  // Searched for rather than compared whole, as the message may put its own words around the
  // database's text.
  EXPECT_NE(told[3].find("zablokowane"), std::string::npos) << told[3];
  EXPECT_TRUE(keptOpen);
  EXPECT_EQ(keptSalary, Amt("4000,00"));
  OpeningDataMonths stored;
  ASSERT_EQ(OpeningDataMonths::Load(kFirm, ee, stored), 1);
  EXPECT_EQ(stored.year, 2024);
  EXPECT_EQ(stored.month, 3);
  EXPECT_EQ(stored.months[0].salary, Amt("4000,00"));
  EXPECT_EQ(stored.months[0].contributions, Amt("548,40"));
  EXPECT_EQ(stored.months[0].jobDays, 0);  // left empty
  EXPECT_EQ(stored.months[0].reqDays, 21);

  // Opening again shows the stored month.
  CEmployeeInitDlg again(kFirm, ee, "Anna", "Nowak");
  ASSERT_TRUE(again.LoadData());
  CMonth shown;
  // The month is only copied here and compared after the dialog has closed. Cancelling leaves the
  // stored data as it was.
  ScopedModalDriver second({[&](QDialog& d) {
    shown = again.MonthCombo()->GetMonth();
    d.done(IDCANCEL);
  }});
  again.DoModal();
  EXPECT_EQ(shown, CMonth(2024, 3));
}

}  // namespace
