// The owners window's ZUS items, the cooperating persons with their sheet,
// the two health-contribution dialogs and the pictures of every window.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QToolBar>
#include <QTreeWidget>

#include "base/msgbox/msgbox_answers.h"
#include "baseui/ui/browser/browsercommands.h"
#include "baseui/ui/browser/childframe.h"
#include "baseui/ui/controls/checkbox.h"
#include "baseui/ui/controls/datecombo.h"
#include "baseui/ui/controls/maskedit.h"
#include "baseui/ui/controls/numedit.h"
#include "baseui/ui/controls/numstatic.h"
#include "baseui/ui/dialogs/notedlg.h"
#include "baseui/ui/display/scheme.h"
#include "database/pool/dbpool.h"
#include "firms/ui/firmsuiids.h"
#include "firms/ownerrecord.h"
#include "firms/ui/wslbro.h"
#include "firms/ui/wslsheet.h"
#include "ownertax/sourcelists.h"
#include "ownertax/taxhub.h"
#include "payroll/records/eeparms.h"
#include "payroll/records/parms.h"
#include "platform/testing/command.h"
#include "database/fields/fieldhelpers.h"
#include "database/pool/dbhelpers.h"
#include "zus/health/healthreaders.h"
#include "zus/persons/asorec.h"
#include "zus/periods/freeperiods.h"
#include "zus/settings/pusettings.h"
#include "zus/ui/health/zdrowpitdlg.h"
#include "zus/ui/health/zdrowppedlg.h"
#include "zus/ui/holidays/holidaysdlg.h"
#include "zus/ui/periods/freeperiodsdlg.h"
#include "zus/ui/persons/asosheet.h"
#include "zus/ui/persons/assocmdi.h"
#include "zus/ui/settings/pudlg.h"
#include "zus/ui/tests/zusuitest.h"
#include "zus/ui/titles/tytulubdlg.h"

namespace {

using namespace ownertaxdata;
using kalder::testing::ClickButton;
using kalder::testing::FocusWidget;
using kalder::testing::ScopedModalDriver;
using kalder::testing::SendKey;
using kalder::testing::TypeText;

// Shared fixture for the tests that drive whole windows and sheets. The base class supplies the
// owner they work on. The health tests derive from it to add parameters and income.
class ZusWindowsTest : public ZusUiTest {
 protected:
  // The owner's database rows of a table of one person.
  int CountOwnerRows(const char* table, std::int32_t person) {
    // The count goes straight to the table instead of through the record loaders, so rows left
    // behind by a person already gone still show. The table's name is joined into the SQL because
    // a parameter cannot stand for an identifier, so callers pass literals. The person's id is
    // bound as a parameter.
    DbRef ref;
    OpenOwnerDatabase(ref, owner);
    auto rs = ref.GetDatabase()->OpenRecordset(std::string("SELECT COUNT(*) AS n FROM ") + table +
                                                   " WHERE parent_id = ?",
                                               platform::dao::dbOpenSnapshot, 0, {platform::dao::Variant(person)});
    return LongFromVariant(rs.GetField("n"));
  }
};

// Every modal item is opened from its menu command and recognised by its title alone. Cooperating
// persons open in a frame of their own instead of a dialog, so they are checked by counting
// frames.
TEST_F(ZusWindowsTest, TheOwnersWindowRunsItsZusItems) {
  CWslBroMDI* window = OpenOwnersWindow();
  ASSERT_NE(window, nullptr);
  // The commands act on the browser's selected owner, and some titles carry his name, so he has to
  // be selected before anything is asked of the window.
  ASSERT_TRUE(window->Browser()->SelectOwner(owner));
  struct Case {
    int command;
    const char* title;
  } cases[] = {
      {kCmdOwnerZusSettings, "J. Nowak - ustawienia ZUS"},
      {kCmdZusPayer, "Kto płaci składki ZUS"},
      {kCmdContributionHolidays, "Wakacje składkowe w roku 2025"},
      {kCmdZusFreePeriods, "Jan Nowak: okresy bezskładkowe ZUS"},
  };
  for (const Case& c : cases) {
    EXPECT_TRUE(window->IsCommandEnabled(c.command)) << c.command;
    // Declared anew for each command, so a command that opens no dialog leaves it empty and fails
    // the comparison instead of passing on the last title.
    QString title;
    // The driver has to be in place before the command runs, because OnCommand does not return
    // until the modal dialog has closed. The title is copied inside, while the dialog still
    // exists, and cancelling keeps the case from storing anything.
    ScopedModalDriver driver({[&](QDialog& d) {
      title = d.windowTitle();
      d.done(IDCANCEL);
    }});
    window->OnCommand(c.command);
    EXPECT_EQ(title, QString::fromUtf8(c.title)) << c.command;
  }
  // The cooperating persons: one window per owner.
  EXPECT_TRUE(window->IsCommandEnabled(kCmdCooperating));
  window->OnCommand(kCmdCooperating);
  // The second call has to bring back the frame already open under the owner's key. A second frame
  // would make the count below 2.
  window->OnCommand(kCmdCooperating);
  EXPECT_EQ(GetChildFrames(CChildFrame::kCooperating).size(), 1u);
  EXPECT_NE(FindChildFrame(CChildFrame::kCooperating, AssocWindowKey(owner)), nullptr);
}

// Takes one person through her life in the window: an empty list, entry through the sheet, the
// defaults she gets, a refused delete and a confirmed one. Each step relies on the rows left by
// the one before.
TEST_F(ZusWindowsTest, ACooperatingPersonIsAddedAndDeletedWithHisSettingsAndPeriods) {
  CAssocMDI* window = OpenAssocWindow(owner, "Osoby współpracujące: Jan Nowak");
  ASSERT_NE(window, nullptr);
  EXPECT_TRUE(window->IsCommandEnabled(ID_LIST_NEW));
  // With an empty list there is no person for these commands to work on, so they are disabled and
  // only New is available.
  for (int id : {ID_LIST_EDIT, ID_LIST_DELETE, int{CAssocMDI::kZusSettings}, int{CAssocMDI::kFreePeriods},
                 int{CAssocMDI::kNotes}})
    EXPECT_FALSE(window->IsCommandEnabled(id)) << id;
  EXPECT_FALSE(window->IsCommandEnabled(CAssocMDI::kTransfer));
  QString birth;
  std::vector<std::string> told;
  ScopedModalDriver driver({[&](QDialog& d) {
    auto& sheet = static_cast<CAsoSheet&>(d);
    Type(sheet.IdPage(), CAsoPgID::kSurname, QStringLiteral("Kowalska"));
    Type(sheet.IdPage(), CAsoPgID::kFirst, QStringLiteral("Anna"));
    Type(sheet.IdPage(), CAsoPgID::kPesel, QStringLiteral("44051401359"));
    // The birth date is read straight after the PESEL is typed, before the sheet is accepted, so
    // it shows that the number itself filled the field. 44051401359 begins with 44, 05, 14; a
    // month without an added offset means the 1900s, which gives 14.05.1944.
    birth = sheet.IdPage().BirthCombo()->lineEdit()->text();
    // The answers must be in scope when Enter is sent, since that is when the sheet asks. The
    // texts are copied out because the object ends with the driver's step; exactly one is expected
    // later, so a further complaint about the typed data would fail the test.
    ScopedMsgBoxAnswers answers({IDOK});  // the empty NIP accepted
    Enter();
    for (const auto& a : answers.asked()) told.push_back(a.text);
  }});
  window->OnCommand(ID_LIST_NEW);
  EXPECT_EQ(birth, QStringLiteral("14.05.1944"));
  ASSERT_EQ(told.size(), 1u);
  std::vector<AsoRec> persons;
  ASSERT_TRUE(LoadAsoList(owner, persons));
  ASSERT_EQ(persons.size(), 1u);
  const AsoRec& p = persons[0];
  EXPECT_EQ(p.nazwisko, "Kowalska");
  EXPECT_EQ(p.dataUrodz, MakePackedDate(1944, 5, 14));
  EXPECT_TRUE(p.emeryt && p.rent && p.chorob && p.wypad);
  EXPECT_FALSE(p.pref);
  EXPECT_EQ(p.dataSpol, MakePackedDate(2025, 3, 1)) << "from the working month";
  EXPECT_EQ(window->Browser()->nazwisko, "Kowalska");
  EXPECT_TRUE(window->IsCommandEnabled(CAssocMDI::kZusSettings));
  // His settings and a free period, then No and Yes to the question.
  PuRec setting;
  ASSERT_TRUE(setting.Save(owner, p.id, CMonth(2025, 1)));
  ASSERT_TRUE(SaveZusFreePeriods(owner, p.id, {{MakePackedDate(2025, 2, 1), MakePackedDate(2025, 2, 5), "313", ""}}));
  {
    // Each answer lives in its own block, so the No cannot still be in force when the second
    // delete asks.
    ScopedMsgBoxAnswers no({IDNO});
    window->OnCommand(ID_LIST_DELETE);
  }
  ASSERT_TRUE(LoadAsoList(owner, persons));
  EXPECT_EQ(persons.size(), 1u);
  {
    ScopedMsgBoxAnswers yes({IDYES});
    window->OnCommand(ID_LIST_DELETE);
    EXPECT_EQ(yes.lastText(), "Czy usunąć zaznaczoną pozycję?");
  }
  ASSERT_TRUE(LoadAsoList(owner, persons));
  EXPECT_TRUE(persons.empty());
  EXPECT_EQ(CountOwnerRows("pu", p.id), 0);
  EXPECT_EQ(CountOwnerRows("obs", p.id), 0);
  // The list is empty again, so the commands that need a person must go back to disabled.
  EXPECT_FALSE(window->IsCommandEnabled(ID_LIST_EDIT));
}

// The notes button stands in the working month's place while the window is
// active, carries its command to the window and marks a person with notes.
TEST_F(ZusWindowsTest, TheNotesButtonOfTheToolbarEditsThePersonsNotes) {
  QToolBar toolbar;
  toolbar.addAction(QStringLiteral("Nowy"))->setData(57600);
  toolbar.addAction(QStringLiteral("Drukuj"))->setData(ID_TOOLBAR_PRINT);
  toolbar.addSeparator();
  toolbar.addWidget(new QComboBox(&toolbar))->setData(ID_TOOLBAR_WORK_MONTH);
  SetMainToolBar(&toolbar);
  // The actions are searched afresh on every call because the window changes the toolbar when it
  // opens and closes. A hidden action counts as absent, so the test holds whether the button is
  // removed or merely hidden.
  const auto button = [&]() -> QAction* {
    for (QAction* a : toolbar.actions())
      if (a->isVisible() && a->data().toInt() == CAssocMDI::kNotes) return a;
    return nullptr;
  };
  // The person is saved before the window opens, so the notes command has somebody to act on
  // without any click in the list.
  AsoRec person;
  person.nazwisko = "Kowalska";
  person.imie1 = "Anna";
  person.pesel = "44051401359";
  person.dataUrodz = MakePackedDate(1944, 5, 14);
  ASSERT_TRUE(SaveAsoRec(owner, person));

  CAssocMDI* window = OpenAssocWindow(owner, "Osoby współpracujące: Jan Nowak");
  ASSERT_NE(window, nullptr);
  QAction* notes = button();
  ASSERT_NE(notes, nullptr);
  EXPECT_EQ(notes->text(), QStringLiteral("Adnotacje"));
  // The check state of the command tells whether the person has notes: 0 here, and 1 once the text
  // has been stored below.
  EXPECT_EQ(window->GetCommandCheck(CAssocMDI::kNotes), 0);
  // The main window carries a click to the active frame.
  QObject::connect(&toolbar, &QToolBar::actionTriggered, [window](QAction* a) { window->OnCommand(a->data().toInt()); });
  QString title;
  {
    ScopedModalDriver driver({[&](QDialog& d) {
      auto& note = dynamic_cast<CNoteDlg&>(d);
      title = d.windowTitle();
      // The text goes in through the keyboard path with the edit focused, and the dialog's own OK
      // command closes it, so storing runs as it would for a user.
      FocusWidget(note.Edit());
      TypeText(note.Edit(), QStringLiteral("Umowa od maja"));
      note.OnCommand(IDOK);
    }});
    notes->trigger();
  }
  EXPECT_EQ(title, QStringLiteral("Adnotacje (Anna Kowalska)"));
  EXPECT_EQ(window->GetCommandCheck(CAssocMDI::kNotes), 1);
  std::vector<AsoRec> persons;
  ASSERT_TRUE(LoadAsoList(owner, persons));
  ASSERT_EQ(persons.size(), 1u);
  // The notes are read from the column with a query of their own, which proves they reached the
  // database and not just the window. The list above is loaded to learn the person's id.
  DbRef ref;
  OpenOwnerDatabase(ref, owner);
  auto rs = ref.GetDatabase()->OpenRecordset("SELECT notes FROM aso WHERE id = ?", platform::dao::dbOpenSnapshot, 0,
                                             {platform::dao::Variant(persons[0].id)});
  std::string stored;
  ReadFieldString(rs, "notes", &stored);
  EXPECT_EQ(stored, "Umowa od maja");

  // Closed, the toolbar is as it was.
  window->close();
  // Runs the events still queued after the close before the toolbar is looked at again.
  QApplication::processEvents();
  EXPECT_EQ(button(), nullptr);
  // The toolbar is a local of this test, so the registered pointer must be cleared before it goes
  // out of scope; otherwise later windows would reach a destroyed object.
  SetMainToolBar(nullptr);
}

// The insurance page checks the code and the dates as they are left: the
// preference's date on the owner's page (his sheet's last page), the end of
// the cooperation on a cooperating person's page, which has no preference
// (social insurance system act art. 18a ust. 1: the starters' base is the
// business owner's alone).
TEST_F(ZusWindowsTest, TheInsurancePageChecksTheCodeAndThePreferenceDate) {
  // One row is one attempt to leave the page. An empty message means no question is expected, and
  // the code and end date are compared just where the page lets go. The rows sit on the limits:
  // 24.08.2005 is accepted with the preference and 23.08.2005 refused; an end on the starting day,
  // 15.03.2026, passes and the day before does not. A bad code is kept as typed after OK, while
  // Cancel holds the user on the page.
  struct Case {
    bool ownersPage;
    const char* code;
    const char* from;
    bool preference;
    const char* to;  // a cooperating person's end
    int answer;      // to the code's question
    const char* told;
    bool stays;
    const char* stored;
  } cases[] = {
      {true, "051000", "24.08.2005", true, "", IDOK, "", false, "051000"},
      {true, "051000", "23.08.2005", true, "", IDOK,
       "Preferencje nie dotyczą osób rozpoczynających działalność przed 24.08.2005", true, ""},
      // The title's four digits alone: no pension right, no disability.
      {false, "0510", "01.01.2020", false, "", IDCANCEL, "", false, "051000"},
      {false, "05", "01.01.2020", false, "", IDOK, kBadTitleCodeMessage, false, "05"},
      {false, "05", "01.01.2020", false, "", IDCANCEL, kBadTitleCodeMessage, true, ""},
      {false, "011030", "01.01.2020", false, "", IDCANCEL, kBadTitleCodeMessage, true, ""},
      {false, "051200", "15.03.2026", false, "15.03.2026", IDOK, "", false, "051200"},
      {false, "051200", "15.03.2026", false, "14.03.2026", IDOK,
       "Współpraca nie może się skończyć przed dniem, od którego osoba podlega ubezpieczeniom.", true, ""},
      {false, "051200", "15.03.2026", false, "31.02.2026", IDOK, "Niepoprawna data", true, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.code) + " " + c.from + " " + c.to);
    std::string told;
    bool stays = false, preferenceShown = false;
    std::string code;
    PackedDate to = 0;
    ScopedModalDriver driver({[&](QDialog& d) {
      // The owner's sheet and the cooperating person's sheet are different classes, so they are
      // handled through their common base. In both of them the insurance page is the last one.
      auto& sheet = static_cast<BaseSheet&>(d);
      sheet.SetActivePage(sheet.GetPageCount() - 1);
      auto& ub = *static_cast<CAsoPgUb*>(sheet.GetPage(sheet.GetPageCount() - 1));
      // Emptied first, so the typed digits replace a code already there instead of being added to
      // it.
      ub.CodeEdit()->SetText({});
      FocusWidget(ub.CodeEdit());
      TypeText(ub.CodeEdit(), QString::fromUtf8(c.code));
      for (const auto& [combo, text] : {std::pair{ub.FromCombo(), c.from}, std::pair{ub.ToCombo(), c.to}}) {
        // A page that lacks one of the dates returns null for its combo, and that date is skipped.
        if (!combo) continue;
        QLineEdit* date = combo->lineEdit();
        FocusWidget(date);
        // Selecting everything makes the typed date replace the one shown.
        SendKey(date, Qt::Key_A, Qt::ControlModifier);
        TypeText(date, QString::fromUtf8(text));
      }
      preferenceShown = ub.PreferenceBox() != nullptr;
      // A click toggles the box, so it is sent only when the state differs from the wanted one.
      if (ub.PreferenceBox() && ub.PreferenceBox()->isChecked() != c.preference) ub.PreferenceBox()->click();
      ScopedMsgBoxAnswers answers({c.answer});
      // Calls the page's own check for being left, which returns false when the page refuses. The
      // message answers have to be set up before it, and the page's values are read after it: the
      // typed 0510, for example, has become 051000 by then.
      stays = !ub.OnKillActive();
      told = answers.asked().empty() ? std::string() : answers.asked().front().text;
      code = ub.code;
      to = ub.to;
      // Cancelling keeps the case from changing the owner, so the next row starts from the same
      // data.
      d.done(IDCANCEL);
    }});
    if (c.ownersPage) {
      CWslSheet sheet(owner, true);
      sheet.DoModal();
    } else {
      CAsoSheet sheet;
      sheet.DoModal();
    }
    EXPECT_EQ(preferenceShown, c.ownersPage);
    EXPECT_EQ(told, c.told);
    EXPECT_EQ(stays, c.stays);
    if (!c.stays) {
      EXPECT_EQ(code, c.stored);
      // The rows that leave the page have either no end or 15.03.2026, so these two values cover
      // them all.
      EXPECT_EQ(to, *c.to ? MakePackedDate(2026, 3, 15) : PackedDate{0});
    }
  }
}

// A cooperating person's end of cooperation is stored and shown again; a
// starters' mark she has from elsewhere is cleared once she is saved here.
TEST_F(ZusWindowsTest, ACooperatingPersonsEndIsStoredAndHerPreferenceMarkCleared) {
  AsoRec a = NewAsoRec();
  a.nazwisko = "Nowak";
  a.imie1 = "Anna";
  a.nip = "5260250274";
  a.pesel = "80010112340";
  a.dataUrodz = MakePackedDate(1980, 1, 1);
  a.tytulUb = "051200";
  a.dataSpol = MakePackedDate(2024, 3, 1);
  a.pref = true;
  ASSERT_TRUE(SaveAsoRec(owner, a));
  QString shown;
  ScopedModalDriver driver({[&](QDialog& d) {
    auto& sheet = static_cast<CAsoSheet&>(d);
    // Pages count from zero, so this is the third one, the insurance page.
    sheet.SetActivePage(2);
    CAsoPgUb& ub = sheet.InsurancePage();
    shown = ub.ToCombo()->lineEdit()->text();
    QLineEdit* date = ub.ToCombo()->lineEdit();
    FocusWidget(date);
    SendKey(date, Qt::Key_A, Qt::ControlModifier);
    TypeText(date, QStringLiteral("15.03.2026"));
    Enter();
  }});
  CAsoSheet sheet;
  // The sheet works on its own copy: the record is loaded into it, changes only through
  // StoreToRecord after OK, and reaches the database only with the caller's save. Leaving out
  // either later step would lose the typed end date.
  sheet.LoadFromRecord(a);
  ASSERT_EQ(sheet.DoModal(), IDOK);
  sheet.StoreToRecord(a);
  ASSERT_TRUE(SaveAsoRec(owner, a));
  std::vector<AsoRec> persons;
  ASSERT_TRUE(LoadAsoList(owner, persons));
  // The second save must update the row made by the first. Two persons here would mean it had
  // inserted a new one.
  ASSERT_EQ(persons.size(), 1u);
  EXPECT_TRUE(shown.isEmpty()) << shown.toStdString();
  EXPECT_EQ(persons[0].dataKonc, MakePackedDate(2026, 3, 15));
  // The start is checked as well, to show that typing the end left it alone.
  EXPECT_EQ(persons[0].dataSpol, MakePackedDate(2024, 3, 1));
  EXPECT_FALSE(persons[0].pref);
}

// A new owner's insurances are proposed from the first day of the working
// month (March 2025 here); an owner's stored date is shown as stored.
TEST_F(ZusWindowsTest, ANewOwnersInsurancesStartInTheWorkingMonth) {
  {
    OwnerRecord o;
    ASSERT_TRUE(o.Load(owner));
    o.SetInsuranceFrom(MakePackedDate(2019, 7, 1));
    ASSERT_TRUE(o.Save());
  }
  // Id 0 opens the sheet for a new owner, and the fixture's owner stands for the stored one.
  for (const auto& [id, shown] : {std::pair{std::int32_t{0}, "01.03.2025"}, std::pair{owner, "01.07.2019"}}) {
    QString from;
    ScopedModalDriver driver({[&](QDialog& d) {
      auto& sheet = static_cast<CWslSheet&>(d);
      // A new owner's sheet lets its first page go with a surname.
      FocusWidget(sheet.focusWidget());
      // The surname is typed in both cases, but the sheet is cancelled, so the stored owner keeps
      // his own.
      TypeText(sheet.focusWidget(), QStringLiteral("Nowak"));
      // The insurance page is found by its type, not its position, so the test does not depend on
      // how many pages the sheet has.
      for (int i = 0; i < sheet.GetPageCount(); ++i)
        if (auto* page = dynamic_cast<CAsoPgUb*>(sheet.GetPage(i))) {
          sheet.SetActivePage(i);
          from = page->FromCombo()->lineEdit()->text();
        }
      d.done(IDCANCEL);
    }});
    // An answer stands ready in case closing the changed sheet asks something. Whether it does is
    // not checked here.
    ScopedMsgBoxAnswers answers({IDNO});
    CWslSheet sheet(id, true);
    sheet.DoModal();
    EXPECT_EQ(from.toStdString(), shown) << id;
  }
}

// Follows the typed account, title, insurances and date from the controls through OK to the
// owner's record, which is loaded again from the database for the comparison.
TEST_F(ZusWindowsTest, TheOwnerSheetsInsurancePageCompletesTheAccountAndStoresIt) {
  {
    OwnerRecord o;
    ASSERT_TRUE(o.Load(owner));
    o.SetPesel("44051401359");
    ASSERT_TRUE(o.Save());
  }
  QString afterTwo, afterSixteen;
  std::vector<std::string> told;
  ScopedModalDriver driver({[&](QDialog& d) {
    auto& sheet = static_cast<CWslSheet&>(d);
    sheet.SetActivePage(sheet.GetPageCount() - 1);
    auto* page = static_cast<CAsoPgUb*>(sheet.GetPage(sheet.GetPageCount() - 1));
    QLineEdit* account = page->AccountEdit();
    ASSERT_NE(account, nullptr);
    FocusWidget(account);
    // Five typed digits grow into the full 26. The 20 brings 60000002 026 after it, making 13
    // digits; the 000 makes 16, and the remaining ten are the owner's NIP, 5260250274. The text is
    // captured after each burst because the completion happens while typing.
    TypeText(account, QStringLiteral("20"));
    afterTwo = account->text();
    TypeText(account, QStringLiteral("000"));
    afterSixteen = account->text();
    page->CodeEdit()->SetText({});
    FocusWidget(page->CodeEdit());
    TypeText(page->CodeEdit(), QStringLiteral("057000"));
    page->Insurance(2)->click();  // no sickness insurance any more
    QLineEdit* from = page->FromCombo()->lineEdit();
    FocusWidget(from);
    SendKey(from, Qt::Key_A, Qt::ControlModifier);
    TypeText(from, QStringLiteral("01.01.2025"));
    // Prepared without answers, as nothing is expected to be asked. Anything recorded is carried
    // out and reported by the test.
    ScopedMsgBoxAnswers answers;
    FocusWidget(account);
    Enter();
    for (const auto& a : answers.asked()) told.push_back(a.text);
  }});
  CWslSheet sheet(owner, true);
  EXPECT_EQ(sheet.DoModal(), IDOK);
  EXPECT_EQ(afterTwo, QStringLiteral("20 60000002 026"));
  EXPECT_EQ(afterSixteen, QStringLiteral("20 60000002 026000 5260250274"));
  EXPECT_TRUE(told.empty()) << (told.empty() ? "" : told[0]);
  OwnerRecord o;
  ASSERT_TRUE(o.Load(owner));
  EXPECT_EQ(o.ZusAccount(), "20 60000002 026000 5260250274");
  EXPECT_EQ(o.InsuranceTitle(), "057000");
  // Masks out the other insurance flags, so the test says only that the pension insurance stayed
  // and the sickness insurance went.
  EXPECT_EQ(o.Flags() & (ownerflag::kPension | ownerflag::kSickness), ownerflag::kPension);
  EXPECT_EQ(o.InsuranceFrom(), MakePackedDate(2025, 1, 1));
}

// Gives the owner a year of income for the two contribution dialogs: a shop taxed on general rules
// and a kiosk taxed by lump sum, both his from January to December 2025.
class ZusHealthTest : public ZusWindowsTest {
 protected:
  void SetUp() override {
    ParmsRec parms;
    parms.placa_min = Zloty(4666);
    // The ratio counts hundredths of a per cent: 900 is 9 %, so 16 000,00 gives a contribution of
    // 1 440,00.
    parms.rt_zdrow = CRatio(900);
    ASSERT_TRUE(parms.SaveForMonth(CMonth(2025, 1)));
    // January and February each bring 20 000 of revenue and 5 000 of costs, which is the 15 000 of
    // net income the general dialog shows.
    const std::int32_t shop = MakeSource("Sklep", true, false, 2025, {20000, 20000}, {5000, 5000});
    const std::int32_t kiosk = MakeSource("Kiosk", false, false, 2025, {30000, 35000});
    SetShares(owner, {Share(false, shop, 2025, 1, 2025, 12), Share(false, kiosk, 2025, 1, 2025, 12)});
    // Runs last because it sorts the stored sources into the three lists; the sources and shares
    // must already be in the database.
    ASSERT_TRUE(CollectIncomeSources(owner, 2025, lump, general, rental, nullptr));
  }
  HealthPrintOwner Owner() const { return {"Jan", "Nowak", "5260250274", "75051712345"}; }
  // The last produced file passes qpdf's check; its text.
  std::string CheckedPdf() {
    EXPECT_FALSE(opened.empty());
    // EXPECT does not stop the function, so this return keeps back() from being called on an empty
    // list.
    if (opened.empty()) return {};
    const std::string path = opened.back();
    // RunCommand hands back what the command prints, so the tool's own output is discarded and the
    // exit status echoed in its place; "0\n" means the check succeeded.
    EXPECT_EQ(kalder::testing::RunCommand("qpdf --check '" + path + "' >/dev/null 2>&1; echo $?"), "0\n") << path;
    // The final dash sends the text to standard output, and the layout option keeps labels and
    // amounts on their printed lines.
    return kalder::testing::RunCommand("pdftotext -layout '" + path + "' -");
  }
  CIncomeSrcList0 lump, general, rental;
};

// One typed correction is followed to four places: the month's row, the annual total, the printed
// PDF and the stored contribution. Storing happens only through the question asked on closing.
TEST_F(ZusHealthTest, ACorrectionTypedRecomputesTheRowsAndIsStored) {
  QString netBefore, netAfter, annualAdj;
  bool updateEnabled = true;
  std::string asked;
  std::string text;
  ScopedModalDriver driver({[&](QDialog& d) {
    auto& dlg = static_cast<ZdrowPITDlg&>(d);
    netBefore = FindCtrlAs<CNumStatic>(&d, ZdrowPITDlg::kNet)->GetDisplayText();
    // The offset 0 picks the first row, which is February.
    Type(d, ZdrowPITDlg::kAdj + 0, QStringLiteral("1000"));
    netAfter = FindCtrlAs<CNumStatic>(&d, ZdrowPITDlg::kNet)->GetDisplayText();
    annualAdj = FindCtrlAs<CNumEdit>(&d, ZdrowPITDlg::kAnnualAdj)->GetDisplayText();
    updateEnabled = dlg.GetCmdBar().IsCommandEnabled(kCmdUpdate);
    // This command produces the PDF that CheckedPdf then takes as the last file opened. It runs
    // before the dialog closes, so the print shows the correction while it is still unsaved.
    dlg.OnCommand(21);
    text = CheckedPdf();
    ScopedMsgBoxAnswers answers({IDYES});
    // Escape with a change pending raises the question about saving. The Yes is what puts the rows
    // in the database, where the checks after DoModal look for them.
    SendKey(&d, Qt::Key_Escape);
    asked = answers.lastText();
  }});
  ZdrowPITDlg dlg(owner, 2025);
  dlg.owner = Owner();
  // Fills the dialog from the collected sources and reports whether it can be shown; DoModal is a
  // separate step. The owner's printed data is set beforehand.
  ASSERT_TRUE(ShowZdrowPITDlg(dlg, general, false, false, false));
  dlg.DoModal();
  // February pays on January's 15 000,00, with the correction on 16 000,00.
  EXPECT_EQ(netBefore, QStringLiteral("15 000,00").replace(' ', QChar(0x00A0)));
  // Amounts are grouped with a no-break space, so the ordinary space of the literal is exchanged
  // before comparing.
  EXPECT_EQ(netAfter, QStringLiteral("16 000,00").replace(' ', QChar(0x00A0)));
  EXPECT_EQ(annualAdj, QStringLiteral("1 000,00").replace(' ', QChar(0x00A0)));
  EXPECT_FALSE(updateEnabled);
  EXPECT_EQ(asked, "Czy zapisać te składki?\nInaczej nie będą uwzględniane w raportach dla ZUS.");
  // A month's contribution is based on the income of the month before, so the income of January to
  // December 2025 is paid for from February 2025 to January 2026.
  EXPECT_NE(text.find("Składki na ubezpieczenie zdrowotne od LUT.2025 do STY.2026"), std::string::npos) << text;
  bool found = false;
  MonthHealth month;
  ZusAnnualHealth annual;
  ASSERT_TRUE(GetHealthContribForMonth(owner, 2025, 2, found, month, annual));
  ASSERT_TRUE(found);
  EXPECT_EQ(month.income, Zloty(16000));
  EXPECT_EQ(month.contrib, Zloty(1440));
}

// The year's own revenue is 30 000 + 35 000 = 65 000, above the 60 000 where the lowest band ends.
// The typed 50 000 for the previous year stays within that band, so the lower amount proves that
// the choice took effect.
TEST_F(ZusHealthTest, TheLumpSumDialogSwitchesToThePreviousYear) {
  QString dueShown;
  std::string text;
  ScopedModalDriver driver({[&](QDialog& d) {
    auto& dlg = static_cast<ZdrowPPEDlg&>(d);
    Type(d, ZdrowPPEDlg::kIncome0, QStringLiteral("50000"));
    // The amount due is read right after this click, so it has to be recomputed at once and not
    // first on OK.
    FindCtrlAs<QRadioButton>(&d, ZdrowPPEDlg::kByPrevious)->click();
    dueShown = FindCtrlAs<CNumStatic>(&d, ZdrowPPEDlg::kDue)->GetDisplayText();
    dlg.OnCommand(21);
    text = CheckedPdf();
    Enter();
  }});
  ZdrowPPEDlg dlg(owner, 2025);
  dlg.owner = Owner();
  ASSERT_TRUE(ShowZdrowPPEDlg(dlg, lump, false, false));
  dlg.DoModal();
  // 60 % of 8549.18: 5129.51, 461.66 a month for the twelve months.
  EXPECT_EQ(dueShown, QStringLiteral("5 539,92").replace(' ', QChar(0x00A0)));
  // The search stops at the first two digits of 50 000, so the grouping character in the PDF's
  // text does not matter.
  EXPECT_NE(text.find("według przychodu za rok 2024 wynoszącego 50"), std::string::npos) << text;
  bool found = false;
  MonthHealth month;
  ZusAnnualHealth annual;
  // July has no revenue of its own in the fixture; it still owes the same flat amount as the other
  // months.
  ASSERT_TRUE(GetLumpHealthContribForMonth(owner, 2025, 7, found, month, annual));
  ASSERT_TRUE(found);
  EXPECT_EQ(month.contrib, Zloty(461, 66));
}

// The hub reaches the dialogs through openers registered under its control ids. The test first
// checks that both are registered, then runs them on data the hub loads itself rather than on the
// fixture's lists.
TEST_F(ZusHealthTest, TheTaxHubOpensBothDialogs) {
  ASSERT_TRUE(HasHubOpener(hubctl::kGeneralHealth));
  ASSERT_TRUE(HasHubOpener(hubctl::kLumpHealth));
  HubOwner o;
  o.id = owner;
  o.firstName = "Jan";
  o.lastName = "Nowak";
  TaxHub hub(o, 2025);
  ASSERT_TRUE(hub.LoadData());
  std::vector<QString> titles;
  // Two steps, one for each modal dialog in the order they open, so the titles are collected in
  // the order of the two calls below.
  ScopedModalDriver driver({[&](QDialog& d) {
                              titles.push_back(d.windowTitle());
                              d.done(IDCANCEL);
                            },
                            [&](QDialog& d) {
                              titles.push_back(d.windowTitle());
                              d.done(IDCANCEL);
                            }});
  EXPECT_TRUE(RunHubOpener(hubctl::kGeneralHealth, hub));
  EXPECT_TRUE(RunHubOpener(hubctl::kLumpHealth, hub));
  EXPECT_EQ(titles, (std::vector<QString>{
                        QStringLiteral("J. Nowak: składki zdrowotne - zasady ogólne"),
                        QStringLiteral("J. Nowak - składki zdrowotne od przychodów w roku 2025 opodatkowanych ryczałtem")}));
}

// Takes the picture of each window with sample data. Modal ones are opened inside the function
// given to Shoot.
TEST_F(ZusHealthTest, Gallery) {
  // Two dialogs receive this by pointer, so it is declared outside their lambdas and outlives
  // both.
  ZusCoverage coverage{true, true, CDate(2020, 1, 1), false, {}};
  Shoot(QStringLiteral("pudlg"), [&] {
    CPUDlg dlg(&coverage);
    dlg.mode = 0;
    dlg.pension = Zloty(5000);
    dlg.DoModal();
  });
  PuRec setting;
  // Person 0 means the owner himself, here and in the free periods below. The saved record gives
  // the settings browser a row to show.
  ASSERT_TRUE(setting.Save(owner, 0, CMonth(2025, 1)));
  Shoot(QStringLiteral("pubro"), [&] {
    CPUBro bro(owner, 0, &coverage);
    bro.caption = QStringLiteral("J. Nowak - ustawienia ZUS");
    bro.DoModal();
  });
  ASSERT_TRUE(SaveZusFreePeriods(owner, 0, {{MakePackedDate(2025, 3, 1), MakePackedDate(2025, 3, 10), "313", "Zasiłek"},
                                            {MakePackedDate(2025, 4, 1), MakePackedDate(2025, 4, 30), "331", ""}}));
  Shoot(QStringLiteral("freeperiods"), [&] { EditZusFreePeriods(owner, 0, "Jan", "Nowak"); });
  Shoot(QStringLiteral("freeperiod"), [&] {
    CForm form;
    form.period = {MakePackedDate(2025, 3, 1), MakePackedDate(2025, 3, 10), "313", "Zasiłek"};
    form.DoModal();
  });
  Shoot(QStringLiteral("holidays"), [&] {
    HolidaysDlg dlg(owner, 2025, 7, "0514", false);
    dlg.DoModal();
  });
  Shoot(QStringLiteral("payer"), [&] {
    CPlatnikDlg dlg;
    dlg.DoModal();
  });
  Shoot(QStringLiteral("title"), [&] {
    // Passed in as the current code, and it must be a variable because the chooser can write the
    // chosen one back.
    std::string code = "057012";
    ChooseInsuranceTitle(nullptr, 2025, code);
  });
  // The second constructor argument is the page the sheet opens on, so each of the three pages
  // gets a picture of its own.
  for (int page = 0; page < 3; ++page)
    Shoot(QStringLiteral("asosheet-%1").arg(page), [&] {
      CAsoSheet sheet(nullptr, static_cast<unsigned>(page));
      AsoRec r = NewAsoRec();
      r.nazwisko = "Kowalska";
      r.imie1 = "Anna";
      r.pesel = "44051401359";
      r.tytulUb = "051100";
      sheet.LoadFromRecord(r);
      sheet.DoModal();
    });
  Shoot(QStringLiteral("zdrowpit"), [&] {
    ZdrowPITDlg dlg(owner, 2025);
    dlg.owner = Owner();
    if (ShowZdrowPITDlg(dlg, general, false, false, false)) dlg.DoModal();
  });
  Shoot(QStringLiteral("zdrowppe"), [&] {
    ZdrowPPEDlg dlg(owner, 2025);
    dlg.owner = Owner();
    if (ShowZdrowPPEDlg(dlg, lump, false, false)) dlg.DoModal();
  });
  // This window is not modal, so it is rendered directly. The scheme is set before the window is
  // opened, so that it is built in those colours.
  for (int scheme : {0, 2}) {
    SetColorScheme(scheme);
    CAssocMDI* window = OpenAssocWindow(owner, "Osoby współpracujące: Jan Nowak");
    ASSERT_NE(window, nullptr);
    EXPECT_TRUE(kalder::testing::RenderToPng(window, GalleryPath(QStringLiteral("assoc"), scheme)));
    window->close();
    // An owner has one such window at a time. Deleting it here makes the next turn build a new one
    // instead of getting back the one made under the previous scheme.
    delete window;
  }
  // The scheme is shared by the whole process, so it is put back to 0 for the tests that follow.
  SetColorScheme(0);
}

}  // namespace
