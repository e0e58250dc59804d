// The owner's income-tax windows driven as the user does: typing key by key,
// Tab, the buttons.
#include <gtest/gtest.h>

#include <QAction>
#include <QComboBox>
#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <filesystem>

#include "bank/transfers/pendingtransfers.h"
#include "base/dates/clock.h"
#include "base/text/ansi.h"
#include "bank/ui/transfers/taxtransferdlg.h"
#include "baseui/ui/controls/checkbox.h"
#include "baseui/ui/controls/datecombo.h"
#include "baseui/ui/controls/numedit.h"
#include "baseui/ui/controls/numstatic.h"
#include "baseui/ui/dialogs/ctrlid.h"
#include "baseui/ui/helpers/menuresources.h"
#include "baseui/ui/testing/uiactions.h"
#include "edeclarations/kit/makezql.h"
#include "edeclarations/tests/fakeformsprogram.h"
#include "firms/ownerparams.h"
#include "firms/ownerrecord.h"
#include "firms/ui/firmsuiids.h"
#include "firms/ui/wslbro.h"
#include "firms/ui/wslsheet.h"
#include "ownertax/advances/pit5data.h"
#include "ownertax/advances/spitdata.h"
#include "ownertax/sourcelists.h"
#include "ownertax/spouse.h"
#include "ownertax/taxhub.h"
#include "ownertax/ui/pit5lsheet.h"
#include "ownertax/ui/pit5sheet.h"
#include "ownertax/ui/pitsdlg.h"
#include "ownertax/ui/simplepit.h"
#include "ownertax/ui/sourcedlgs.h"
#include "ownertax/ui/spousedlg.h"
#include "ownertax/ui/taxcalcdlg.h"
#include "ownertax/ui/tests/ownertaxuitest.h"
#include "shell/mainframe/commandids.h"
#include "shell/ui/mainframe/mainframe.h"

namespace windows_test {

using namespace ownertaxdata;
using kalder::testing::FocusWidget;
using kalder::testing::ScopedModalDriver;
using kalder::testing::SendKey;
using kalder::testing::TypeText;

class OwnerTaxWindowsTest : public OwnerTaxUiTest {
 protected:
  void SetUp() override {
    owner = MakeOwner("Nowak", "Jan", "5260250274", "75051712345");
    shop = MakeSource("Sklep", true, false, 2024, {20000, 20000, 20000}, {5000, 5000, 5000});
    SetShares(owner, {Share(false, shop, 2024, 1, 2024, 12)});
    ASSERT_TRUE(CollectIncomeSources(owner, 2024, lump, general, rental, nullptr));
  }
  // The sheet filled as the hub of the owner's 2024 fills it.
  void PrepareFromHub(CPit5Sheet& sheet) {
    answers.Push(IDYES);
    OwnerRecord record;
    ASSERT_TRUE(record.Load(owner));
    TaxHub hub(HubOwner::FromRecord(record, 2024), 2024);
    ASSERT_TRUE(hub.LoadData());
    hub.FillAdvanceSheet(sheet.Computation());
    ASSERT_TRUE(sheet.Prepare(hub.BusinessList(), hub.rental, false));
  }

  std::int32_t owner = 0, shop = 0;
  CIncomeSrcList0 lump, general, rental;
};

TEST_F(OwnerTaxWindowsTest, TheCalculatorAndTheHubAreTheMenusCommands) {
  EXPECT_TRUE(CMainFrame::IsCommandRegistered(cmd::kTaxCalculator));
  CTaxCalcDlg calc(2023);
  ScopedModalDriver driver({[&](QDialog& d) {
    EXPECT_EQ(d.windowTitle(), QStringLiteral("Kalkulator podatkowy na rok 2023"));
    Type(calc.Income(), QStringLiteral("50000"));
    EXPECT_EQ(calc.Tax()->text(), Pl("2 400,00"));
    calc.Method(1)->click();
    EXPECT_EQ(calc.Tax()->text(), Pl("6 000,00"));
    calc.Method(2)->click();
    EXPECT_EQ(calc.Tax()->text(), Pl("9 500,00"));
    d.done(IDCANCEL);
  }});
  calc.DoModal();

  // "Podatek dochodowy..." of the owners window opens the hub of the owner.
  CWslBroMDI* window = OpenOwnersWindow();
  ASSERT_NE(window, nullptr);
  window->Browser()->SelectOwner(owner);
  ASSERT_TRUE(window->IsCommandEnabled(kCmdOwnerIncomeTax));
  ScopedModalDriver hub({[&](QDialog& d) {
    auto& dlg = static_cast<CPitsDlg&>(d);
    EXPECT_EQ(d.windowTitle(), QStringLiteral("J. Nowak 2024"));
    EXPECT_TRUE(dlg.Control(hubctl::kPit5)->isEnabled());
    EXPECT_FALSE(dlg.Control(hubctl::kPit5L)->isEnabled());
    EXPECT_FALSE(dlg.Control(hubctl::kPit5Export)->isEnabled());  // no forms program's folder
    EXPECT_TRUE(dlg.Control(hubctl::kMonthlyLabel)->isVisibleTo(&d));
    EXPECT_FALSE(dlg.Control(hubctl::kSimplified)->isVisibleTo(&d));
    d.done(IDCANCEL);
  }});
  window->OnCommand(kCmdOwnerIncomeTax);
  EXPECT_EQ(hub.runs().size(), 1u);
}

TEST_F(OwnerTaxWindowsTest, TheHubSetsTheFormOfTaxationThatEveryReaderTakes) {
  CWslBroMDI* window = OpenOwnersWindow();
  ASSERT_NE(window, nullptr);
  window->Browser()->SelectOwner(owner);
  bool pit5L = false, pit5 = true, quarterly = false;
  ScopedModalDriver choose({[&](QDialog& d) {
    auto& dlg = static_cast<CPitsDlg&>(d);
    QWidget* form = FindCtrl(&d, CPitsDlg::kTaxFormList);
    QWidget* advances = FindCtrl(&d, CPitsDlg::kAdvancesList);
    FocusWidget(form);
    SendKey(form, Qt::Key_Down);  // the 19 % rate
    FocusWidget(advances);
    SendKey(advances, Qt::Key_Down);
    SendKey(advances, Qt::Key_Down);  // quarterly
    pit5L = dlg.Control(hubctl::kPit5L)->isEnabled();
    pit5 = dlg.Control(hubctl::kPit5)->isEnabled();
    quarterly = dlg.Control(hubctl::kQuarterlyLabel)->isVisibleTo(&d);
    d.done(IDCANCEL);
  }});
  window->OnCommand(kCmdOwnerIncomeTax);
  EXPECT_TRUE(pit5L);
  EXPECT_FALSE(pit5);
  EXPECT_TRUE(quarterly);
  // Stored for 2024 and the years after it, as the import stores it.
  struct Case {
    int year;
    int flat, advances;
  } cases[] = {{2023, 0, 0}, {2024, 1, 2}, {2025, 1, 2}};
  for (const Case& c : cases) {
    std::uint8_t flat = 9, kind = 9;
    ASSERT_TRUE(GetOwnerPitParams(owner, c.year, &flat, &kind));
    EXPECT_EQ(flat, c.flat) << c.year;
    EXPECT_EQ(kind, c.advances) << c.year;
  }
  OwnerRecord record;
  ASSERT_TRUE(record.Load(owner));
  TaxHub hub(HubOwner::FromRecord(record, 2024), 2024);
  ASSERT_TRUE(hub.LoadData());
  EXPECT_TRUE(hub.Params().Pit36LApplies());
  EXPECT_TRUE(hub.BusinessList().empty());
  // Opened again the hub shows the stored choice; back to the scale, which
  // changes the form recorded for a year begun and asks first.
  answers.Push(IDYES);
  const std::size_t askedBefore = answers.asked().size();
  int shownForm = -1, shownAdvances = -1;
  ScopedModalDriver again({[&](QDialog& d) {
    auto* form = FindCtrlAs<QComboBox>(&d, CPitsDlg::kTaxFormList);
    shownForm = form->currentIndex();
    shownAdvances = FindCtrlAs<QComboBox>(&d, CPitsDlg::kAdvancesList)->currentIndex();
    FocusWidget(form);
    SendKey(form, Qt::Key_Up);
    d.done(IDCANCEL);
  }});
  window->OnCommand(kCmdOwnerIncomeTax);
  EXPECT_EQ(shownForm, 1);
  EXPECT_EQ(shownAdvances, 2);
  ASSERT_EQ(answers.asked().size(), askedBefore + 1);
  EXPECT_NE(answers.lastText().find("art. 9a"), std::string::npos) << answers.lastText();
  std::uint8_t flat = 9, kind = 9;
  ASSERT_TRUE(GetOwnerPitParams(owner, 2024, &flat, &kind));
  EXPECT_EQ(flat, 0);
  EXPECT_EQ(kind, 2);
}

// An owner taxed only by the lump sum: the hub's form reads the lump sum,
// fixed, for every year; the general rules' choices are not offered.
TEST_F(OwnerTaxWindowsTest, ALumpSumOwnersHubShowsTheLumpSum) {
  const std::int32_t lumpOwner = MakeOwner("Wiśniewska", "Anna", "1132853869", "80010112345");
  const std::int32_t studio = MakeSource("Pracownia", false, false, 2024, {10000});
  SetShares(lumpOwner, {Share(false, studio, 2024, 1, 2026, 12)});
  CWslBroMDI* window = OpenOwnersWindow();
  ASSERT_NE(window, nullptr);
  window->Browser()->SelectOwner(lumpOwner);
  QString shown;
  bool formEnabled = true, advancesEnabled = true, deductions = false;
  ScopedModalDriver look({[&](QDialog& d) {
    auto& dlg = static_cast<CPitsDlg&>(d);
    auto* form = FindCtrlAs<QComboBox>(&d, CPitsDlg::kTaxFormList);
    shown = form->currentText();
    formEnabled = form->isEnabled();
    advancesEnabled = FindCtrl(&d, CPitsDlg::kAdvancesList)->isEnabled();
    deductions = dlg.Control(hubctl::kLumpDeductions)->isEnabled();
    d.done(IDCANCEL);
  }});
  window->OnCommand(kCmdOwnerIncomeTax);
  EXPECT_EQ(shown.toStdString(), "ryczałt od przychodów ewidencjonowanych");
  EXPECT_FALSE(formEnabled);
  EXPECT_FALSE(advancesEnabled);
  EXPECT_TRUE(deductions);
}

// The form of taxation is chosen for a whole tax year (PIT act art. 9a): a
// recorded one changed for the hub's year (2024) once it has begun warns by
// the article; No keeps the form (shown again), Yes changes it. The first
// choice recorded and one for a year to come ask nothing.
TEST_F(OwnerTaxWindowsTest, ChangingTheFormOfTaxationWithinItsYearWarnsByTheArticle) {
  const struct {
    const char* what;
    CDate today;
    int recordedYear;  // 0: nothing recorded
    int answer;        // 0: no question
    int stored;        // the 2024 form afterwards (1: the 19 % rate)
  } cases[] = {
      {"December of the year, answered No", CDate(2024, 12, 15), 2024, IDNO, 0},
      {"December of the year, answered Yes", CDate(2024, 12, 15), 2024, IDYES, 1},
      {"a form in force from an earlier year", CDate(2024, 12, 15), 2022, IDNO, 0},
      {"a past year", CDate(2026, 12, 15), 2024, IDNO, 0},
      {"the first choice recorded", CDate(2024, 12, 15), 0, 0, 1},
      {"a year to come", CDate(2023, 12, 15), 2023, 0, 1},
  };
  CWslBroMDI* window = OpenOwnersWindow();
  ASSERT_NE(window, nullptr);
  window->Browser()->SelectOwner(owner);
  const std::string pitParams = platform::win::JoinPath(GetOwnerFolder(owner), "PITPARAM");
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    std::filesystem::remove(pitParams);
    if (c.recordedYear) {
      ASSERT_TRUE(SetOwnerPitParams(owner, c.recordedYear, false, 0));
    }
    const TodaySource previous = SetTodaySource([&] { return c.today; });
    ScopedMsgBoxAnswers told(c.answer ? std::deque<int>{c.answer} : std::deque<int>{});
    int shown = -1;
    ScopedModalDriver driver({[&](QDialog& d) {
      auto* form = FindCtrlAs<QComboBox>(&d, CPitsDlg::kTaxFormList);
      FocusWidget(form);
      SendKey(form, Qt::Key_Down);  // the 19 % rate
      shown = form->currentIndex();
      d.done(IDCANCEL);
    }});
    window->OnCommand(kCmdOwnerIncomeTax);
    SetTodaySource(previous);
    if (c.answer) {
      ASSERT_EQ(told.asked().size(), 1u);
      EXPECT_EQ(told.lastText(),
                "Formę opodatkowania wybiera się na cały rok podatkowy: oświadczenie o wyborze "
                "składa się do 20. dnia miesiąca następującego po miesiącu, w którym osiągnięto "
                "pierwszy w roku przychód (art. 9a ustawy o podatku dochodowym od osób "
                "fizycznych), a w trakcie roku formy nie można zmienić. Zmiana zapisana tutaj "
                "dotyczy całego roku 2024 - zaliczek od jego początku i zeznania rocznego.\nCzy "
                "mimo to zmienić formę opodatkowania za rok 2024?");
      EXPECT_EQ(told.asked()[0].type & MB_DEFMASK, static_cast<unsigned>(MB_DEFBUTTON2));
    } else {
      EXPECT_TRUE(told.asked().empty()) << told.lastText();
    }
    EXPECT_EQ(shown, c.stored) << "the list shows what is recorded";
    std::uint8_t flat = 9, kind = 9;
    ASSERT_TRUE(GetOwnerPitParams(owner, 2024, &flat, &kind));
    EXPECT_EQ(flat, c.stored);
  }
}

TEST_F(OwnerTaxWindowsTest, Pit5SheetTakesTheEntriesTypedAndSavesTheMonth) {
  CPit5Sheet sheet(2024, 3, "J. Nowak", owner);
  answers.Push(IDYES);  // January and February never saved
  ASSERT_TRUE(sheet.Prepare(general, rental, false));
  ScopedModalDriver driver({[&](QDialog& d) {
    EXPECT_EQ(d.windowTitle(), QStringLiteral("J. Nowak - PIT-5 za MAR.2024"));
    EXPECT_EQ(sheet.Page1()->Grid()->item(1, 3)->text(), Pl("45 000,00"));
    sheet.SetActivePage(1);
    Type(sheet.Page2()->IncomeEntry(Pit5Computation::kSocial), QStringLiteral("3000"));
    EXPECT_EQ(sheet.Page2()->Deducted(Pit5Computation::kSocial)->text(), Pl("3 000,00"));
    EXPECT_EQ(sheet.Page2()->TaxBase()->text(), Pl("42 000,00"));
    sheet.SetActivePage(2);
    // 12 % of 42000 less 3600.00.
    EXPECT_EQ(sheet.Page3()->AdvanceDue()->text(), Pl("1 440"));
    // From 2022 the scale offers no health contribution.
    EXPECT_FALSE(sheet.Page3()->TaxEntry(Pit5Computation::kHealth)->isVisibleTo(&d));
    sheet.OnCommand(IDOK);
  }});
  sheet.DoModal();
  Pit5Year year;
  ASSERT_TRUE(ReadPit5File(owner, 2024, year));
  EXPECT_TRUE(year[2].IsSaved());
  EXPECT_EQ(year[2].GetAmount(pit5::kSocialContrib), Zloty(3000));
  EXPECT_EQ(year[2].GetAmount(pit5::kAdvanceDue), Zloty(1440));

  // Opened again and closed at once: no question, nothing written.
  const auto written = std::filesystem::last_write_time(GetPit5FilePath(owner, 2024));
  CPit5Sheet again(2024, 3, "J. Nowak", owner);
  answers.Push(IDYES);
  ASSERT_TRUE(again.Prepare(general, rental, false));
  const std::size_t asked = answers.asked().size();
  ScopedModalDriver close({[&](QDialog&) { again.OnCommand(IDCANCEL); }});
  again.DoModal();
  EXPECT_EQ(answers.asked().size(), asked);
  EXPECT_EQ(std::filesystem::last_write_time(GetPit5FilePath(owner, 2024)), written);
}

TEST_F(OwnerTaxWindowsTest, Pit5PrintsItsPositionsAndPaysItsAdvanceByTransfer) {
  CPit5Sheet sheet(2024, 3, "J. Nowak", owner);
  ASSERT_NO_FATAL_FAILURE(PrepareFromHub(sheet));
  ThePendingTransfers().Clear();
  ScopedModalDriver driver({[&](QDialog&) {
                              sheet.SetActivePage(2);
                              sheet.OnCommand(41985);
                              sheet.Page3()->Block().transfer->click();
                              sheet.OnCommand(IDCANCEL);
                            },
                            [&](QDialog& d) {
                              // The tax transfer, prepared with the advance.
                              auto& t = static_cast<CTransferPodatkiDlg&>(d);
                              EXPECT_EQ(t.period, "24M03");
                              EXPECT_EQ(t.formSymbol, "PIT-5");
                              EXPECT_TRUE(t.ChooseAccount(CTransferPodatkiDlg::kIndividualByNip));
                              t.OnCommand(IDOK);
                            }});
  answers.Push(IDNO);  // do not save on Cancel
  sheet.DoModal();
  ASSERT_FALSE(opened.empty());
  const std::string list = kalder::testing::ReadFile(opened.front());
  EXPECT_NE(list.find("5260250274"), std::string::npos) << list;
  EXPECT_NE(list.find("Sklep"), std::string::npos) << list;
  ASSERT_EQ(ThePendingTransfers().size(), 1u);
  const TransferData& transfer = ThePendingTransfers().at(0);
  EXPECT_EQ(transfer.owner, 1);
  EXPECT_EQ(transfer.ownerId, owner);
  EXPECT_EQ(transfer.amount, Zloty(1800));  // 12 % of 45000 less 3600.00
  EXPECT_EQ(transfer.payeeName, "PIERWSZY URZĄD SKARBOWY ŁÓDŹ-BAŁUTY");
  EXPECT_EQ(transfer.payerName, "Jan Nowak");
  ThePendingTransfers().Clear();
  EXPECT_FALSE(std::filesystem::exists(GetPit5FilePath(owner, 2024)));
}

TEST_F(OwnerTaxWindowsTest, Pit5sFormsProgramCommandHandsItsPositionsToTheLibrary) {
  kalder::testing::TempDir zql;
  FakeFormsProgram fake;
  fake.Install(zql.file("ZQL"), "full");
  ASSERT_TRUE(InstallFormsProgramPrinter());
  CPit5Sheet sheet(2024, 3, "J. Nowak", owner);
  ASSERT_NO_FATAL_FAILURE(PrepareFromHub(sheet));
  ScopedModalDriver driver({[&](QDialog&) {
    QAction* outside = FindMenuCommand(sheet.GetCmdBar().GetPrintMenu(), 41987);
    ASSERT_NE(outside, nullptr);
    EXPECT_TRUE(outside->isEnabled());
    outside->trigger();
    sheet.OnCommand(IDCANCEL);
  }});
  answers.Push(IDNO);  // do not save on Cancel
  sheet.DoModal();
  const std::string log = AnsiToUtf8(fake.Log());
  EXPECT_EQ(log.substr(0, log.find('\n')), "Create PIT5_15||0");
  EXPECT_NE(log.find("p1=5260250274\r\n"), std::string::npos) << log;
  EXPECT_NE(log.find("=Sklep\r\n"), std::string::npos) << log;
  EXPECT_NE(log.find("OpenWidok 7|J. Nowak - PIT-5 za MAR.2024|64\n"), std::string::npos) << log;
}

TEST_F(OwnerTaxWindowsTest, Pit5LOfJuly2022TakesTheHealthContributionsOfIncome) {
  const std::int32_t source = MakeSource("Warsztat", true, false, 2022, {20000, 20000, 20000, 20000, 20000, 20000, 20000});
  SetShares(owner, {Share(false, source, 2022, 1, 2022, 12)});
  CIncomeSrcList0 l, g, r;
  ASSERT_TRUE(CollectIncomeSources(owner, 2022, l, g, r, nullptr));
  CPit5LSheet sheet(owner, 2022, 7, "J. Nowak");
  answers.Push(IDYES);
  ASSERT_TRUE(sheet.Prepare(g, false));
  ScopedModalDriver driver({[&](QDialog& d) {
    sheet.SetActivePage(1);
    EXPECT_EQ(sheet.Page2()->GetTemplateId(), 968u);
    Type(sheet.Page2()->EntryOf(Pit5LComputation::kHealthFromIncome), QStringLiteral("9000"));
    EXPECT_EQ(sheet.Page2()->HealthFromIncome()->text(), Pl("8 700,00"));
    // 19 % of 140000 less 8700.
    EXPECT_EQ(sheet.Page2()->TaxOnBase()->text(), Pl("24 947,00"));
    EXPECT_FALSE(sheet.Page2()->FromAdvancesButton()->isVisibleTo(&d));
    // Nor is the health contribution deducted from tax any more.
    EXPECT_FALSE(sheet.Page2()->EntryOf(Pit5LComputation::kHealthFromTax)->isVisibleTo(&d));
    sheet.OnCommand(IDCANCEL);
  }});
  answers.Push(IDNO);
  sheet.DoModal();
  EXPECT_EQ(answers.lastText(), "Czy zapisać zmiany?");
}

TEST_F(OwnerTaxWindowsTest, SimplifiedAdvancesTypedAreKeptInTheOwnersFile) {
  SetPitParams(owner, 2024, 1, 1);
  CSimplePIT dlg(owner, 2024);
  dlg.Model().linearTax = true;
  ASSERT_TRUE(dlg.LoadData());
  ScopedModalDriver driver({[&](QDialog& d) {
    EXPECT_EQ(d.windowTitle(), QStringLiteral("J. Nowak - zaliczki 2024 w uproszczonej formie"));
    Type(dlg.Income(), QStringLiteral("63158"));
    Type(dlg.Health(0), QStringLiteral("1300"));
    EXPECT_EQ(dlg.Due(0)->text(), QString());
    EXPECT_EQ(dlg.Due(1)->text(), QStringLiteral("700,00"));
    // The box cleared: the plain twelfths at once, as the returns count them.
    QWidget* reduced = FindCtrl(&d, 4551);
    kalder::testing::FocusWidget(reduced);
    kalder::testing::SendKey(reduced, Qt::Key_Space);
    EXPECT_EQ(dlg.Due(0)->text(), QStringLiteral("1\u00A0000,00"));
    EXPECT_EQ(dlg.Due(1)->text(), QStringLiteral("1\u00A0000,00"));
    kalder::testing::SendKey(reduced, Qt::Key_Space);
    EXPECT_EQ(dlg.Due(1)->text(), QStringLiteral("700,00"));
    dlg.Follows(2)->click();
    Type(dlg.Paid(2), QStringLiteral("1500"));
    dlg.OnCommand(IDOK);
  }});
  dlg.Model().firstName = "Jan";
  dlg.Model().surname = "Nowak";
  dlg.DoModal();
  SimplifiedAdvanceData record;
  ASSERT_EQ(ReadSimplifiedAdvanceFile(record, owner, 2024), 1);
  EXPECT_EQ(record.ReturnIncome(), Zloty(63158));
  EXPECT_EQ(record.HealthContrib(0), Zloty(1300));
  EXPECT_EQ(record.PaidEnteredMask(), 0x0004);
  EXPECT_EQ(record.Paid(2), Zloty(1500));
}

TEST_F(OwnerTaxWindowsTest, SpouseFoundByTheNipTypedAndStoredForTheYear) {
  const std::int32_t wife = MakeOwner("Nowak", "Ewa", "7740001454", "44051401359");
  ASSERT_NE(wife, 0);
  SpouseDlg dlg(owner, 2024, "J. Nowak");
  ASSERT_TRUE(dlg.Load());
  ScopedModalDriver driver({[&](QDialog& d) {
    EXPECT_EQ(d.windowTitle(), QStringLiteral("J. Nowak - dane małżonka za rok 2024"));
    Type(dlg.Nip(), QStringLiteral("7740001454"));
    EXPECT_EQ(dlg.FirstName()->text(), QStringLiteral("Ewa"));
    EXPECT_EQ(dlg.Pesel()->text(), QStringLiteral("44051401359"));
    dlg.SameAddress()->click();
    EXPECT_FALSE(dlg.AddressBlock()->isVisibleTo(&d));
    dlg.OnCommand(IDOK);
  }});
  dlg.DoModal();
  SpouseRecord stored;
  ASSERT_TRUE(LoadSpouseRecord(stored, owner, 2025));
  EXPECT_EQ(stored.nip, "7740001454");
  EXPECT_EQ(stored.lastName, "Nowak");
  EXPECT_FALSE(stored.HasOwnAddress());
  EXPECT_EQ(FindSpouseOwner(stored), wife);
}

TEST_F(OwnerTaxWindowsTest, CancelAfterTypingAsksWhetherToSave) {
  ASSERT_NE(MakeOwner("Nowak", "Ewa", "7740001454", "44051401359"), 0);
  struct Case {
    int answer;
    bool staysOpen, saved;
  } cases[] = {{IDYES, false, true}, {IDNO, false, false}, {IDCANCEL, true, false}};
  for (const Case& c : cases) {
    ASSERT_TRUE(SaveSpouseRecord(SpouseRecord{}, owner, 2024));
    SpouseDlg dlg(owner, 2024, "J. Nowak");
    ASSERT_TRUE(dlg.Load());
    ScopedModalDriver driver({[&](QDialog& d) {
      Type(dlg.Nip(), QStringLiteral("7740001454"));
      const std::size_t asked = answers.asked().size();
      answers.Push(c.answer);
      dlg.OnCommand(IDCANCEL);
      ASSERT_EQ(answers.asked().size(), asked + 1) << c.answer;
      EXPECT_EQ(answers.lastText(), "Czy zapisać zmiany?") << c.answer;
      EXPECT_EQ(d.isVisible(), c.staysOpen) << c.answer;
      if (d.isVisible()) {
        answers.Push(IDNO);
        dlg.OnCommand(IDCANCEL);
      }
    }});
    dlg.DoModal();
    SpouseRecord stored;
    ASSERT_TRUE(LoadSpouseRecord(stored, owner, 2024));
    EXPECT_EQ(stored.nip, c.saved ? "7740001454" : "") << c.answer;
  }
}

TEST_F(OwnerTaxWindowsTest, ASourcesFiguresTypedAreStoredAndTheOwnersPartShown) {
  CDochAllDlg dlg(shop, "Sklep", 2024);
  ScopedModalDriver driver({[&](QDialog& d) {
    EXPECT_EQ(d.windowTitle(), QStringLiteral("Przychód źródła: Sklep"));
    Type(dlg.Panel()->Edit(kZrdRevenue, 3), QStringLiteral("1500"));
    Type(dlg.Panel()->Edit(kZrdCosts, 3), QStringLiteral("200"));
    EXPECT_EQ(dlg.Panel()->IncomeCumulative(3)->text(), Pl("1 300,00"));
    dlg.OnCommand(IDOK);
  }});
  dlg.DoModal();
  ZrdStatYear stored;
  ASSERT_TRUE(LoadZrdStatYear(shop, 2024, stored));
  EXPECT_EQ(stored.values[kZrdRevenue][3], Zloty(1500));
  EXPECT_EQ(stored.values[kZrdCosts][3], Zloty(200));

  // The owner's half of the first half-year, his whole from July.
  SetShares(owner, {Share(false, shop, 2024, 1, 2024, 6, {1, 50, 100}), Share(false, shop, 2024, 7, 2024, 12)});
  ScopedModalDriver shown({[&](QDialog& d) {
    auto& income = static_cast<CDochDlg&>(d);
    EXPECT_EQ(income.Rows()[5].revenueCumulative, Zloty(750));
    EXPECT_FALSE(income.CumulativeBox()->isChecked());
    EXPECT_FALSE(income.MonthlyBox()->isEnabled());
    income.CumulativeBox()->click();
    EXPECT_TRUE(income.MonthlyBox()->isEnabled());
    d.done(IDCANCEL);
  }});
  ShowOwnerSourceIncome(owner, false, shop, 2024, nullptr);
  EXPECT_EQ(shown.runs().size(), 1u);
}

TEST_F(OwnerTaxWindowsTest, ALumpSumSourcesRateTypedIsStoredAndRatesBeyondItsYearCleared) {
  const std::int32_t flat = MakeSource("Mieszkanie", false, true, 2020, {});
  // An amount left at a rate 2020 does not have.
  const int beyond = kZrdIncome20 + LumpSumRateCount(2020);
  ZrdStatYear old;
  old.values[static_cast<std::size_t>(beyond)][0] = Zloty(999);
  ASSERT_TRUE(SaveZrdStatSeries(flat, 2020, old, {beyond}));
  CDochRyczAllDlg dlg(flat, "Mieszkanie", true, 2020);
  ASSERT_TRUE(dlg.LoadZrdStat());
  ScopedModalDriver driver({[&](QDialog&) {
    EXPECT_EQ(dlg.Panel()->Edit(beyond, 0), nullptr);
    Type(dlg.Panel()->Edit(kZrdIncome20 + 2, 0), QStringLiteral("2500"));
    dlg.OnCommand(IDOK);
  }});
  EXPECT_EQ(dlg.DoModal(), IDOK);
  ZrdStatYear stored;
  ASSERT_TRUE(LoadZrdStatYear(flat, 2020, stored));
  EXPECT_EQ(stored.values[kZrdIncome20 + 2][0], Zloty(2500));
  EXPECT_EQ(stored.values[static_cast<std::size_t>(beyond)][0], CAmount());
}

}  // namespace windows_test
