// The employee window: its sorted rows and group filter, adding, editing and
// deleting employees, notes and markings, the commands of other subsystems,
// the transfer to an employee and the lookup.
#include "payroll/ui/employees/employeemdi.h"

#include <QLineEdit>
#include <QMenuBar>
#include <QToolBar>
#include <tuple>
#include <QPlainTextEdit>
#include <QRadioButton>

#include "bank/transfers/pendingtransfers.h"
#include "bank/ui/transfers/przelewdlg.h"
#include "bank/ui/transfers/wpdlg.h"
#include "baseui/ui/browser/browserseams.h"
#include "baseui/ui/dialogs/notedlg.h"
#include "baseui/ui/helpers/menuresources.h"
#include "payroll/records/eeparms.h"
#include "payroll/ui/employees/eesheet.h"
#include "payroll/ui/payrollui.h"
#include "payroll/ui/tests/payrolluitest.h"
#include "shell/firms/firmwindows.h"
#include "shell/mainframe/commandids.h"
#include "shell/ui/mainframe/mainframe.h"

namespace dao = platform::dao;

namespace {

using kalder::testing::ScopedModalDriver;

class EmployeeWindowTest : public PayrollUiTest {
 protected:
  // A function that returns a value cannot use ASSERT, so a null window is only reported here. The
  // caller has to check it again before using it.
  CEmployeeMDI* Open() {
    CEmployeeMDI* w = OpenEmployeeWindow(kFirm, "Piekarnia Żytnia", "PIEK");
    EXPECT_NE(w, nullptr);
    return w;
  }
  // Surnames of the rows that pass the filter, in display order, so one comparison checks both the
  // filter and the sorting.
  static std::vector<std::string> Shown(CEmployeeMDI* w) {
    std::vector<std::string> names;
    const EeRowSet& rows = w->Browser()->Rows();
    for (int p = 0; p < rows.ShownCount(); ++p) names.push_back(rows.ShownAt(p)->surname);
    return names;
  }
  // The passport gets these employees past the sheet's check for an identifier. They have no
  // PESEL, so an OK on the sheet still asks about it, and a test that edits one queues IDNO for
  // that.
  std::int32_t AddInGroup(const char* surname, const char* group, const char* country = "PL") {
    EeRec r;
    r.nazwisko = surname;
    r.imie1 = "Jan";
    r.grupa = group;
    r.kod_kraju = country;
    r.passport = "EA1234567";  // an identifier for ZUS
    return AddEmployee(r);
  }
  // Answers the filter dialog: the radio button and the letters typed.
  static ScopedModalDriver::Driver FilterAnswer(bool only, const char* letters) {
    // The letters are captured as a pointer, so the text must live until the dialog has been
    // answered. Literals do.
    return [only, letters](QDialog& d) {
      Ctl<QRadioButton>(d, only ? 5602 : 5601)->setChecked(true);
      Type(d, 5603, QString::fromUtf8(letters));
      Confirm();
    };
  }
  template <class T>
  static T* Ctl(QWidget& w, int id) {
    // A missing control is reported with its id, but the null pointer is still returned to the
    // caller.
    T* c = FindCtrlAs<T>(&w, id);
    EXPECT_NE(c, nullptr) << id;
    return c;
  }
};

TEST_F(EmployeeWindowTest, TheGroupFilterThroughItsDialogAndBusinessIni) {
  AddInGroup("Adamska", "A");
  AddInGroup("Bielska", "B");
  AddInGroup("Cichy", "C");
  AddInGroup("Dudek", "");
  struct Case {
    const char* what;
    // Chooses between "only these groups" and "all but these". With no letters, the second
    // excludes nobody and leaves the filter off. The first admits nobody and leaves it on with an
    // empty list.
    bool only;
    const char* letters;
    bool on;
    std::vector<std::string> shown;
    const char* suffix;
  } cases[] = {
      {"all but none: no filter", false, "", false, {"Adamska", "Bielska", "Cichy", "Dudek"}, ""},
      {"all but A and B", false, "AB", true, {"Cichy", "Dudek"}, " (oprócz AB)"},
      {"only A and B", true, "AB", true, {"Adamska", "Bielska"}, " (tylko AB)"},
      {"only no letters", true, "", true, {}, " (tylko )"},
  };
  CEmployeeMDI* w = Open();
  ASSERT_NE(w, nullptr);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    {
      ScopedModalDriver driver({FilterAnswer(c.only, c.letters)});
      w->OnCommand(eecmd::kFilter);
    }
    EXPECT_EQ(w->Browser()->Rows().Filter().on, c.on);
    EXPECT_EQ(Shown(w), c.shown);
    EXPECT_EQ(w->GetTitle(), std::string("Pracownicy Piekarnia Żytnia") + c.suffix);
    EXPECT_EQ(w->GetCommandCheck(eecmd::kFilter), c.on ? 1 : 0);
    // Read back from the firm's stored settings, so the filter must have been saved and not just
    // applied to the window.
    EXPECT_EQ(EeFilter::Load(kFirm).on, c.on);
    // F3 again switches a filter off without asking.
    if (c.on) {
      // A driver without answers: an empty list of runs proves that no dialog came up. Switching
      // off here also readies the next case, because the command asks for a filter only while none
      // is on.
      ScopedModalDriver none;
      w->OnCommand(eecmd::kFilter);
      EXPECT_FALSE(w->Browser()->Rows().Filter().on);
      EXPECT_EQ(none.runs().size(), 0u);
    }
  }
  // A filter in force is read by the next window of the firm.
  {
    ScopedModalDriver driver({FilterAnswer(true, "C")});
    w->OnCommand(eecmd::kFilter);
  }
  w->close();
  // Closing leaves the deletion to a posted event, and no event loop runs here to deliver it. With
  // the old window still alive, Open() could return that one and the stored filter would not be
  // tested.
  QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  CEmployeeMDI* again = Open();
  ASSERT_NE(again, nullptr);
  EXPECT_EQ(Shown(again), std::vector<std::string>{"Cichy"});
  EXPECT_EQ(OpenEmployeeWindow(kFirm, "Piekarnia Żytnia", "PIEK"), again);  // activated, not a second one
}

TEST_F(EmployeeWindowTest, ANewEmployeeJoinsHisPlaceAndTheFilterRefusesNewOnes) {
  AddInGroup("Bielska", "B");
  AddInGroup("Dudek", "");
  CEmployeeMDI* w = Open();
  ASSERT_NE(w, nullptr);
  {
    ScopedModalDriver driver({[](QDialog& d) {
      // The birth date is not typed. It comes from the PESEL and is checked in the stored record
      // below.
      Type(d, 2095, "Cichy");
      Type(d, 2097, "Adam");
      Type(d, 2103, "85030512345");
      Confirm();
    }});
    w->OnCommand(eecmd::kNew);
  }
  // The new row takes its place by surname, between the other two, and becomes the current one.
  EXPECT_EQ(Shown(w), (std::vector<std::string>{"Bielska", "Cichy", "Dudek"}));
  EXPECT_EQ(w->Browser()->GetCurrentRow()->surname, "Cichy");
  EeRec stored;
  ASSERT_TRUE(stored.Load(kFirm, w->Browser()->GetCurrentRow()->id));
  EXPECT_EQ(stored.imie1, "Adam");
  EXPECT_EQ(stored.data_urodz, MakePackedDate(1985, 3, 5));

  EeFilter f;
  f.on = true;
  f.groups = "X";
  // The filter is put on the browser directly. Its letters don't matter, since any filter in force
  // is a reason to refuse.
  w->Browser()->SetFilter(f);
  ScopedModalDriver none;
  // The refusal must come before the sheet opens, so no dialog may run and the message alone tells
  // the user.
  w->OnCommand(eecmd::kNew);
  EXPECT_EQ(none.runs().size(), 0u);
  EXPECT_EQ(answers.lastText(), "Tę operację można wykonać tylko przy wyłączonym filtrze");
}

TEST_F(EmployeeWindowTest, EditingUnderTheFilterKeepsItUntilTheRowLeavesIt) {
  AddInGroup("Adamska", "A");
  AddInGroup("Cichy", "A");
  AddInGroup("Bielska", "B");
  CEmployeeMDI* w = Open();
  ASSERT_NE(w, nullptr);
  EeFilter only;
  only.on = true;
  // Selects the "only these groups" form: the rows of group A stay and Bielska of group B is
  // hidden.
  only.exclusive = true;
  only.groups = "A";
  w->Browser()->SetFilter(only);
  // The first row shown under the filter is Adamska. Her id is selected so that the command below
  // edits her.
  w->Browser()->Rows().SelectId(w->Browser()->Rows().ShownAt(0)->id);
  {
    ScopedModalDriver driver({[](QDialog& d) {
      Type(d, 2095, "Zawada");
      Confirm();
    }});
    answers.Push(IDNO);  // no PESEL: the passport serves
    w->OnCommand(eecmd::kEdit);
  }
  // Only the surname changed, so the row still belongs to group A. It moves behind Cichy and stays
  // current, and the filter remains.
  EXPECT_TRUE(w->Browser()->Rows().Filter().on);
  EXPECT_EQ(Shown(w), (std::vector<std::string>{"Cichy", "Zawada"}));
  EXPECT_EQ(w->Browser()->GetCurrentRow()->surname, "Zawada");
  {
    ScopedModalDriver driver({[](QDialog& d) {
      auto& sheet = static_cast<CEmployeeSheet&>(d);
      // The group is on page 4, which is made active before its field is typed into.
      sheet.SetActivePage(4);
      Type(*sheet.OtherPage(), 2114, "B");
      Confirm();
    }});
    answers.Push(IDNO);
    w->OnCommand(eecmd::kEdit);
  }
  // Group B no longer passes the filter. It is switched off so that the edited row stays visible
  // and current, and all three employees appear again.
  EXPECT_EQ(answers.lastText(), "Rekord nie spełnia warunku filtrowania - filtr zostanie wyłączony");
  EXPECT_FALSE(w->Browser()->Rows().Filter().on);
  EXPECT_EQ(w->Browser()->GetCurrentRow()->surname, "Zawada");
  EXPECT_EQ(Shown(w), (std::vector<std::string>{"Bielska", "Cichy", "Zawada"}));
}

TEST_F(EmployeeWindowTest, TheSheetSaysWhenTheInsuranceTitleIsMissing) {
  const std::int32_t id = AddInGroup("Adamska", "");
  CEmployeeMDI* w = Open();
  ASSERT_NE(w, nullptr);
  // Opens the sheet on the employee, takes down the label and cancels. It returns an empty text
  // when the label is hidden, so one string tells both whether the note shows and what it says.
  auto note = [&] {
    QString text;
    bool shown = false;
    ScopedModalDriver driver({[&](QDialog& d) {
      QWidget* label = FindCtrl(static_cast<CEmployeeSheet&>(d).IdPage(), 2304);
      // Reading the text as a property works for whatever class of widget carries this id.
      text = label->property("text").toString();
      shown = label->isVisibleTo(&d);
      d.done(IDCANCEL);
    }});
    w->Browser()->Rows().SelectId(id);
    w->OnCommand(eecmd::kEdit);
    return shown ? text.toStdString() : std::string();
  };
  EXPECT_NE(note().find("Brak kodu tytułu ubezpieczenia"), std::string::npos);
  EeParmsRec parms;
  parms.Clear();
  parms.tytul_ub = "011000";
  // The record is stored for January 2000, and the sheet opened next must find the title in it.
  ASSERT_TRUE(parms.SaveForMonth(kFirm, id, CMonth(2000, 1)));
  EXPECT_EQ(note(), "");
}

TEST_F(EmployeeWindowTest, DeletingAsksRefusesAndTakesTheRowsWithHim) {
  const std::int32_t kept = AddEmployee("Adamska", "Ewa");
  const std::int32_t held = AddEmployee("Bielska", "Ola");
  // Month 24292 is 2024 * 12 + 4, with January as 0, so May 2024. Month 24290 is March, and the
  // refusal is expected to name the later of the two.
  const std::int32_t gone = AddEmployee("Cichy", "Jan");
  for (int mth : {24290, 24292})
    Run("INSERT INTO payroll (mth, PESEL, ee_id) VALUES (?, 'x', ?)",
        {dao::Variant(static_cast<std::int16_t>(mth)), dao::Variant(held)});
  Run("INSERT INTO leave (ee_id, from_date, thru_date, typ, pay_rate) VALUES (?, '2024-02-01', '2024-02-03', '331', "
      "8000)",
      {dao::Variant(gone)});
  // The window is opened after the rows are in the database, so it shows all three employees.
  CEmployeeMDI* w = Open();
  ASSERT_NE(w, nullptr);
  EeRowSet& rows = w->Browser()->Rows();
  rows.SelectId(held);
  // The payroll rows stop the deletion, and the refusal is the last box shown.
  w->OnCommand(eecmd::kDelete);
  EXPECT_EQ(answers.lastText(), "Nie można usunąć danych pracownika, bo jest na listach płac, np. za 05.2024");
  rows.SelectId(gone);
  w->OnCommand(eecmd::kDelete);  // the question's default is No
  EXPECT_EQ(answers.lastText(), "Czy usunąć dane pracownika Jan Cichy,\njego historię zatrudnienia, przerw, "
                                "świadczeń, itp.?");
  EXPECT_EQ(rows.ShownCount(), 3);
  // Without a queued answer the command above fell back to No and kept the row. This time the same
  // question gets a Yes.
  answers.Push(IDYES);
  w->OnCommand(eecmd::kDelete);
  EXPECT_EQ(Shown(w), (std::vector<std::string>{"Adamska", "Bielska"}));
  // The breaks of the deleted employee must be gone too. The load below shows that another
  // employee's record was left alone.
  EXPECT_EQ(Count("leave", gone), 0);
  EeRec r;
  EXPECT_TRUE(r.Load(kFirm, kept));
}

TEST_F(EmployeeWindowTest, NotesAndMarkingsAreWrittenToTheRow) {
  const std::int32_t id = AddEmployee("Adamska", "Ewa", "85030512345");
  CEmployeeMDI* w = Open();
  ASSERT_NE(w, nullptr);
  // The check mark of the command tells whether the current row has notes, so it changes from 0 to
  // 1 once they are saved.
  EXPECT_EQ(w->GetCommandCheck(eecmd::kNotes), 0);
  {
    ScopedModalDriver driver({[](QDialog& d) {
      auto& notes = static_cast<CNoteDlg&>(d);
      EXPECT_EQ(notes.windowTitle(), QStringLiteral("Adnotacje (Ewa Adamska)"));
      kalder::testing::FocusWidget(notes.Edit());
      kalder::testing::TypeText(notes.Edit(), QStringLiteral("Badanie okresowe w czerwcu"));
      notes.OnCommand(IDOK);
    }});
    w->OnCommand(eecmd::kNotes);
  }
  EXPECT_EQ(w->GetCommandCheck(eecmd::kNotes), 1);
  // Replaces the palette with a function that picks marking 2 at once, where true means a choice
  // was made. The chooser is shared by the process, so the old one is kept and put back right
  // after the command.
  const MarkingChooser old = SetMarkingChooser([](MarkingPalette&, int& marking) {
    marking = 2;
    return true;
  });
  w->OnCommand(eecmd::kSetMarking);
  SetMarkingChooser(old);
  // Read straight from the table, to show that both commands wrote to the database. The marking of
  // the row in memory is checked separately below.
  dao::CdbRecordset rs = FirmDb().OpenRecordset("SELECT notes, pal_sel FROM ee WHERE id = ?", dao::dbOpenSnapshot, 0,
                                                {dao::Variant(id)});
  std::string notes;
  ReadFieldString(rs, "notes", &notes);
  EXPECT_EQ(notes, "Badanie okresowe w czerwcu");
  EXPECT_EQ(LongFromVariant(rs.FieldValue("pal_sel")), 2);
  EXPECT_EQ(w->Browser()->GetCurrentRow()->marking, 2);
  // Editing the employee keeps the marking.
  {
    // The sheet saves the whole record, so the marking set outside it has to be carried through.
    ScopedModalDriver driver({[](QDialog& d) {
      Type(d, 2097, "Ewelina");
      Confirm();
    }});
    w->OnCommand(eecmd::kEdit);
  }
  EeRec r;
  ASSERT_TRUE(r.Load(kFirm, id));
  EXPECT_EQ(r.imie1, "Ewelina");
  // Loaded again from the database, where the marking must still be 2 although the record was
  // rewritten.
  EXPECT_EQ(r.pal_sel, 2);
  w->OnCommand(eecmd::kClearMarkings);
  ASSERT_TRUE(r.Load(kFirm, id));
  EXPECT_EQ(r.pal_sel, 0);
}

TEST_F(EmployeeWindowTest, CommandsOfOtherSubsystemsWaitForThemAndKeepTheirYears) {
  // The countries matter with the sorting: Adamska, who lives abroad, is row 0 and Bielska is row
  // 1.
  AddInGroup("Adamska", "", "DE");
  AddInGroup("Bielska", "", "PL");
  // Without their subsystems, whatever an earlier test of the process
  // installed.
  const int others[] = {eecmd::kContracts,      eecmd::kBreaks, eecmd::kIncomeCard,
                        eecmd::kZuaExport,      eecmd::kPit11,  eecmd::kIft1,
                        eecmd::kWorkCertificate};
  for (int id : others) SetEmployeeCommandHandler(id, nullptr);
  CEmployeeMDI* w = Open();
  ASSERT_NE(w, nullptr);
  // A command without a handler or form opener must be disabled even though an employee is
  // selected.
  for (int id : others) EXPECT_FALSE(w->IsCommandEnabled(id)) << id;
  // The window carries these out without the handlers removed above, so they are enabled.
  for (int id : {eecmd::kNew, eecmd::kEmployments, eecmd::kParameters, eecmd::kBenefits, eecmd::kOpeningData,
                 eecmd::kTransfer, eecmd::kDeclarations})
    EXPECT_TRUE(w->IsCommandEnabled(id)) << id;

  std::vector<std::string> calls;
  // Makes an opener that only notes its form, surname and year. The name of the form is captured
  // by value because the parameter is gone when the opener is called; calls is captured by
  // reference and must outlive the registration.
  auto opener = [&](const char* form) {
    return [&calls, form](std::int32_t, std::int32_t, const std::string&, const std::string&,
                          const std::string& surname, int year) {
      calls.push_back(std::string(form) + " " + surname + " " + std::to_string(year));
    };
  };
  SetEmployeeFormOpener(EmployeeForm::kPit11, opener("PIT-11"));
  SetEmployeeFormOpener(EmployeeForm::kPit40, opener("PIT-40"));
  SetEmployeeFormOpener(EmployeeForm::kIft1Form14, opener("IFT-1 14"));
  SetEmployeeFormOpener(EmployeeForm::kIft1Form17, opener("IFT-1 17"));
  SetEmployeeCommandHandler(eecmd::kZuaExport,
                            [&](const EmployeeCommandArgs& a) { calls.push_back("ZUA " + a.firmAlias); });
  // IFT-1 only for an employee living abroad.
  w->Browser()->Rows().SelectId(w->Browser()->Rows().ShownAt(0)->id);
  // With the opener in place, the country alone decides: enabled for "DE", disabled for "PL".
  EXPECT_TRUE(w->IsCommandEnabled(eecmd::kIft1));
  w->Browser()->Rows().SetPosition(1);
  EXPECT_FALSE(w->IsCommandEnabled(eecmd::kIft1));
  // The cases below all expect Adamska, so the window has to return to her row.
  w->Browser()->Rows().SetPosition(0);
  struct Case {
    // The years stand on both sides of each border: PIT-11 is refused for 2008 and opened for
    // 2009, PIT-40 opened for 2016 and refused for 2017. IFT-1 is refused for 2017, takes form 14
    // for 2023 and form 17 for 2024.
    int year;
    int command;
    // Exactly one of this and the message is set in each case. The loop then also checks that the
    // other thing did not happen.
    const char* call;     // or
    const char* message;  // the refusal
  } cases[] = {
      {2008, eecmd::kPit11, nullptr,
       "Tej operacji nie można wykonać dla roku wcześniejszego niż 2009.\nUżyj wersji programu na rok 2008."},
      {2009, eecmd::kPit11, "PIT-11 Adamska 2009", nullptr},
      {2016, eecmd::kPit40, "PIT-40 Adamska 2016", nullptr},
      {2017, eecmd::kPit40, nullptr,
       "Od roku 2017 nie ma obliczenia podatku PIT-40, bo skreślono dotyczący tego obliczenia art. 37 ustawy o "
       "podatku dochodowym"},
      {2017, eecmd::kIft1, nullptr, "Informacji IFT-1/IFT-1R nie można sporządzić za rok wcześniejszy niż 2018"},
      {2023, eecmd::kIft1, "IFT-1 14 Adamska 2023", nullptr},
      {2024, eecmd::kIft1, "IFT-1 17 Adamska 2024", nullptr},
      {2024, eecmd::kZuaExport, "ZUA PIEK", nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.year) + " " + std::to_string(c.command));
    // The year of the work month is the one the command passes on or refuses.
    SetWorkMonth(c.year, 5);
    calls.clear();
    // A new recorder for each case, so a message from the case before cannot be mistaken for this
    // one's.
    ScopedMsgBoxAnswers told;
    w->OnCommand(c.command);
    if (c.call) {
      EXPECT_EQ(calls, std::vector<std::string>{c.call});
      EXPECT_TRUE(told.asked().empty());
    } else {
      EXPECT_TRUE(calls.empty());
      EXPECT_EQ(told.lastText(), c.message);
    }
  }
  // The openers and the handler below refer to the local list of calls. They have to be removed
  // before the test ends, or a later call would write to a list that no longer exists.
  for (EmployeeForm f : {EmployeeForm::kPit11, EmployeeForm::kPit40, EmployeeForm::kIft1Form14,
                         EmployeeForm::kIft1Form17})
    SetEmployeeFormOpener(f, {});
  SetEmployeeCommandHandler(eecmd::kZuaExport, {});
}

TEST_F(EmployeeWindowTest, TheBreaksWindowGetsTheBirthYear) {
  std::vector<int> years;
  SetEmployeeCommandHandler(eecmd::kBreaks, [&](const EmployeeCommandArgs& a) { years.push_back(a.birthYear); });
  // A PESEL of someone born from 2000 to 2099 has 20 added to the month. Here 03 and 21 mean
  // January 2003, so the year must come out as 2003 and not 1903.
  AddEmployee("Adamska", "Ewa", "03210112345");  // born in 2003
  EeRec dated;
  dated.nazwisko = "Bielska";
  // This is no valid PESEL, so the year has to come from the birth date: 1970.
  dated.PESEL = "123";
  dated.data_urodz = MakePackedDate(1970, 6, 1);
  AddEmployee(dated);
  AddEmployee("Cichy", "Jan");
  CEmployeeMDI* w = Open();
  ASSERT_NE(w, nullptr);
  for (int p = 0; p < 3; ++p) {
    w->Browser()->Rows().SetPosition(p);
    // Cancelling the question keeps the breaks window from opening, so the handler is not called
    // and the list stays at two years.
    if (p == 2) answers.Push(IDCANCEL);  // the third's birth date is unknown
    w->OnCommand(eecmd::kBreaks);
  }
  EXPECT_EQ(years, (std::vector<int>{2003, 1970}));
  EXPECT_EQ(answers.lastText(), LoadStringId(65310));
  // The third employee is still the current row. OK goes on without the birth date, and the
  // handler then gets 0 as the year.
  answers.Push(IDOK);
  w->OnCommand(eecmd::kBreaks);
  EXPECT_EQ(years, (std::vector<int>{2003, 1970, 0}));
  // The handler writes to the local list of years, so it must not stay registered after the test.
  SetEmployeeCommandHandler(eecmd::kBreaks, {});
}

TEST_F(EmployeeWindowTest, TheTransferShowsTheEmployeeAndItsPickerTakesAnother) {
  InstallPayrollUi();
  EeRec first;
  first.nazwisko = "Adamska";
  first.imie1 = "Ewa";
  first.kod_poczt = "90-001";
  first.miejscowosc = "Łódź";
  first.ulica = "Piotrkowska";
  first.nr_domu = "7";
  first.nr_lokalu = "2";
  first.bank_acct = "61109010140000071219812874";
  const std::int32_t ewa = AddEmployee(first);
  // The address is copied from the first employee. Only the name and account differ, and they are
  // what tells the two payees apart.
  EeRec second = first;
  second.nazwisko = "Bielski";
  second.imie1 = "Olaf";
  second.bank_acct = "PL27114020040000300201355387";
  AddEmployee(second);
  std::vector<QString> payees;
  // Two answers for nested dialogs. The first drives the transfer, and its button opens the
  // lookup, which the second answers.
  ScopedModalDriver driver({[&](QDialog& d) {
                              payees.push_back(Ctl<QLineEdit>(d, CWPDlg::kPayeeNameId)->text() + " | " +
                                               Ctl<QLineEdit>(d, CWPDlg::kPayeeAddressId)->text() + " | " +
                                               Ctl<QLineEdit>(d, CWPDlg::kPayeeAccountId)->text());
                              // The click returns after the lookup has closed, so the name read
                              // next is already that of the employee chosen there.
                              EXPECT_TRUE(kalder::testing::ClickButton(&d, QStringLiteral("Odbiorca...")));
                              payees.push_back(Ctl<QLineEdit>(d, CWPDlg::kPayeeNameId)->text());
                              d.done(IDCANCEL);
                            },
                            [](QDialog& d) {
                              // The lookup: down to the second person, Enter.
                              EXPECT_EQ(d.windowTitle(), QStringLiteral("Pracownicy"));
                              auto* list = d.findChild<EeBro*>();
                              ASSERT_NE(list, nullptr);
                              kalder::testing::FocusWidget(list);
                              // Rows are sorted by surname, so one step down leads from Adamska to
                              // Bielski.
                              kalder::testing::SendKey(list, Qt::Key_Down);
                              kalder::testing::SendKey(list, Qt::Key_Return);
                            }});
  // The dialog ends with Cancel, so no transfer is made and the result is false.
  EXPECT_FALSE(ShowPayoutTransfer(kFirm, ewa, CAmount(), nullptr));
  ASSERT_EQ(payees.size(), 2u);
  EXPECT_TRUE(payees[0].startsWith(QStringLiteral("Ewa Adamska | 90-001 Łódź, Piotrkowska 7 m.2 | ")))
      << payees[0].toStdString();
  // The stored 26 digits are shown in groups, first two and then fours. The flat number is joined
  // to the house number with "m.".
  EXPECT_EQ(payees[0], QStringLiteral("Ewa Adamska | 90-001 Łódź, Piotrkowska 7 m.2 | 61 1090 1014 0000 0712 1981 2874"));
  EXPECT_EQ(payees[1], QStringLiteral("Olaf Bielski")) << payees[1].toStdString();
}

// The whole way from the employee's record to the pending transfer: the
// account as the sheet may hold it, the amount and title typed.
TEST_F(EmployeeWindowTest, ThePayoutTransferCarriesTheEmployeesNameAndAccount) {
  InstallPayrollUi();
  struct Case {
    // The same account written three ways: bare, with the country prefix and with spaces. The
    // transfer must carry the same 26 bare digits in every case.
    const char* stored;
  } cases[] = {{"61109010140000071219812874"},
               {"PL61109010140000071219812874"},
               {"61 1090 1014 0000 0712 1981 2874"}};
  for (const Case& c : cases) {
    EeRec ee;
    ee.nazwisko = "Żółkiewska";
    ee.imie1 = "Łucja";
    ee.kod_poczt = "90-001";
    ee.miejscowosc = "Łódź";
    ee.ulica = "Piotrkowska";
    ee.nr_domu = "7";
    ee.bank_acct = c.stored;
    const std::int32_t id = AddEmployee(ee);
    // The list of pending transfers is shared and survives each pass, so it is emptied to let the
    // size of 1 below speak of this transfer alone.
    ThePendingTransfers().Clear();
    ScopedModalDriver driver({[&](QDialog& d) {
      // Only the amount and title are typed. The payee's and payer's data checked below must be
      // filled in by the dialog itself.
      Type(d, CWPDlg::kAmountId, QStringLiteral("2345,67"));
      Type(d, CPrzelewFrm::kTitleId, QStringLiteral("Wynagrodzenie za 05/2024"));
      Confirm();
    }});
    EXPECT_TRUE(ShowPayoutTransfer(kFirm, id, CAmount(), nullptr)) << c.stored << " " << answers.lastText();
    ASSERT_EQ(ThePendingTransfers().size(), 1u) << c.stored;
    const TransferData& t = ThePendingTransfers().at(0);
    EXPECT_EQ(t.payeeName, "Łucja Żółkiewska") << c.stored;
    // There is no flat number here, so the address ends with the house number and has no "m."
    // part.
    EXPECT_EQ(t.payeeAddress, "90-001 Łódź, Piotrkowska 7") << c.stored;
    EXPECT_EQ(t.payeeAccount, "61109010140000071219812874") << c.stored;
    // Raw amounts count ten-thousandths: 2345,67 * 10000 = 23456700.
    EXPECT_EQ(t.amount, CAmount::FromRaw(23456700)) << c.stored;
    EXPECT_EQ(t.title[0], "Wynagrodzenie za 05/2024") << c.stored;
    EXPECT_EQ(t.payerName, "Piekarnia Żytnia") << c.stored;
    EXPECT_EQ(t.firmId, kFirm) << c.stored;
  }
  // Leaves no pending transfer behind for the tests that follow.
  ThePendingTransfers().Clear();
}

TEST_F(EmployeeWindowTest, TheTransferOfAnEmptyListDoesNothing) {
  CEmployeeMDI* w = Open();
  ASSERT_NE(w, nullptr);
  // No dialog may come up without an employee to pay. The driver has no answers, and both its runs
  // and its count of unexpected dialogs must stay empty.
  ScopedModalDriver none;
  w->OnCommand(eecmd::kTransfer);
  EXPECT_EQ(none.runs().size(), 0u);
  EXPECT_EQ(none.unexpected(), 0);
}

// 42013 of the main menu is enabled once the payroll is installed.
TEST_F(EmployeeWindowTest, TheMainMenuOffersThePayrollParameters) {
  InstallPayrollUi();
  {
    // The frame lives in a block of its own, so it is destroyed before the fixture's area is set
    // again.
    CMainFrame frame;
    ASSERT_TRUE(frame.Create());
    QAction* parameters = nullptr;
    // Looks through the menus of the bar and keeps the first match. Actions without a menu are
    // skipped.
    for (QAction* top : frame.menuBar()->actions())
      if (!parameters && top->menu()) parameters = FindMenuCommand(top->menu(), cmd::kPayrollParameters);
    ASSERT_NE(parameters, nullptr);
    // The menu is never opened here, so its state has to be brought up to date by hand before it
    // is checked.
    frame.UpdateCommandUi(parameters);
    EXPECT_TRUE(parameters->isEnabled());
  }
  // The frame took the MDI area of the fixture's windows: give it back.
  SetMdiArea(Area());
}

// The toolbar's buttons of the window follow its rows as its menu does, when
// an employee is added with Ctrl+D, chosen with the arrows and deleted with
// Del: never left grey (or enabled, or marked) until a click.
TEST_F(EmployeeWindowTest, TheToolbarButtonsFollowRowsAddedAndDeletedByKeys) {
  // Each of these needs both a handler or opener and a current employee. With the first supplied
  // below, the rows alone decide the state.
  const int buttons[] = {eecmd::kContracts, eecmd::kBreaks, eecmd::kPit11};
  // The handlers do nothing and exist so that the commands can be enabled at all.
  for (int id : {eecmd::kContracts, eecmd::kBreaks})
    SetEmployeeCommandHandler(id, [](const EmployeeCommandArgs&) {});
  SetEmployeeFormOpener(EmployeeForm::kPit11, [](std::int32_t, std::int32_t, const std::string&,
                                                 const std::string&, const std::string&, int) {});
  {
    CMainFrame frame;
    ASSERT_TRUE(frame.Create());
    frame.resize(1200, 700);
    frame.show();
    // The test sends real keys, so the window is shown and activated first, and the events are
    // processed before the focus is set.
    frame.activateWindow();
    QApplication::processEvents();
    // Opened after the frame, which has taken over the MDI area, so the window lies inside it and
    // its commands drive the frame's toolbar.
    CEmployeeMDI* w = Open();
    ASSERT_NE(w, nullptr);
    QApplication::processEvents();
    // Finds a button by its command number, or gives null when the toolbar has none.
    auto button = [&frame](int id) -> QAction* {
      for (QAction* a : frame.ToolBar()->actions())
        if (MenuCommandOf(a) == id) return a;
      return nullptr;
    };
    // Compares the button with the expected state and with the window's own answer for the same
    // command. A button left behind by a change of rows would differ from the window.
    auto expectButtons = [&](bool enabled, const char* when) {
      for (int id : buttons) {
        QAction* a = button(id);
        ASSERT_NE(a, nullptr) << when << " " << id;
        EXPECT_EQ(a->isEnabled(), enabled) << when << " " << id;
        EXPECT_EQ(w->IsCommandEnabled(id), enabled) << when << " " << id;
      }
    };
    // The starting state: no rows, so all three are grey although their handlers are in place.
    expectButtons(false, "no employee yet");

    kalder::testing::FocusWidget(w->Browser());
    {
      ScopedModalDriver driver({[](QDialog& d) {
        Type(d, 2095, "Cichy");
        Type(d, 2097, "Adam");
        Type(d, 2103, "85030512345");
        Confirm();
      }});
      // The key opens the sheet, which the driver fills in and confirms. Processing the events
      // afterwards lets the toolbar catch up without a click.
      kalder::testing::SendKey(w->Browser(), Qt::Key_D, Qt::ControlModifier);
      QApplication::processEvents();
    }
    ASSERT_EQ(Shown(w), std::vector<std::string>{"Cichy"});
    expectButtons(true, "an employee added with Ctrl+D");

    // "Adnotacje" shows whether the row chosen with the arrows has notes.
    {
      ScopedModalDriver driver({[](QDialog& d) {
        auto& notes = static_cast<CNoteDlg&>(d);
        kalder::testing::FocusWidget(notes.Edit());
        kalder::testing::TypeText(notes.Edit(), QStringLiteral("Badanie okresowe"));
        notes.OnCommand(IDOK);
      }});
      // Cichy is the one row so far, so the notes go to him.
      w->OnCommand(eecmd::kNotes);
    }
    {
      ScopedModalDriver driver({[](QDialog& d) {
        Type(d, 2095, "Bielska");
        Type(d, 2097, "Ewa");
        Type(d, 2103, "90051212345");
        Confirm();
      }});
      // The focus must be on the list again for Ctrl+D to reach it after the notes dialog.
      kalder::testing::FocusWidget(w->Browser());
      kalder::testing::SendKey(w->Browser(), Qt::Key_D, Qt::ControlModifier);
      QApplication::processEvents();
    }
    // Bielska is new and sorts first. The arrows below start from her: down to Cichy, who has
    // notes, then up to her again, who has none.
    ASSERT_EQ(Shown(w), (std::vector<std::string>{"Bielska", "Cichy"}));
    QAction* notes = button(eecmd::kNotes);
    ASSERT_NE(notes, nullptr);
    for (const auto& [key, surname, marked] :
         {std::tuple{Qt::Key_Down, "Cichy", true}, std::tuple{Qt::Key_Up, "Bielska", false}}) {
      kalder::testing::SendKey(w->Browser(), key);
      QApplication::processEvents();
      // An ASSERT, because the state of the button says nothing if the arrow has led to the wrong
      // row.
      ASSERT_EQ(w->Browser()->GetCurrentRow()->surname, surname);
      EXPECT_EQ(notes->isChecked(), marked) << surname;
    }

    // Here left is the number of rows expected after the deletion: 1 after the first pass and 0
    // after the second.
    for (int left = 1; left >= 0; --left) {
      // The question's default is No, so each deletion needs its own Yes.
      answers.Push(IDYES);
      kalder::testing::FocusWidget(w->Browser());
      kalder::testing::SendKey(w->Browser(), Qt::Key_Delete);
      QApplication::processEvents();
      ASSERT_EQ(Shown(w).size(), static_cast<std::size_t>(left));
    }
    // With the last row gone the buttons must turn grey by themselves, as they were before the
    // first employee.
    expectButtons(false, "the employees deleted with Del");
    // The window is closed and really deleted while the frame around it still exists.
    w->close();
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  }
  // The registry outlives the test, so the empty handlers and the opener are taken out of it.
  for (int id : {eecmd::kContracts, eecmd::kBreaks}) SetEmployeeCommandHandler(id, {});
  SetEmployeeFormOpener(EmployeeForm::kPit11, {});
  // The frame has been destroyed with its block. Windows of later tests must open in the fixture's
  // area again, not in the frame's.
  SetMdiArea(Area());
}

}  // namespace
