// The attachment pages in a return sheet, driven as the user does: typing
// key by key, Tab, the arrows; what the models take and what the return is
// told. With the pictures of every page in both schemes.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QLabel>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QTableView>

#include "baseui/ui/controls/checkbox.h"
#include "baseui/ui/controls/numedit.h"
#include "baseui/ui/controls/numstatic.h"
#include "baseui/ui/controls/codelistbox.h"
#include "baseui/ui/dialogs/codelookup.h"
#include "baseui/ui/dialogs/ctrlid.h"
#include "baseui/ui/testing/uiactions.h"
#include "baseui/ui/dialogs/darktabs.h"
#include "ownertax/attachments/pit2k.h"
#include "ownertax/attachments/pitm.h"
#include "ownertax/attachments/pitzg.h"
#include "ownertax/attachments/pitb.h"
#include "ownertax/attachments/pitb17.h"
#include "ownertax/attachments/pito.h"
#include "ownertax/attachments/pitwz.h"
#include "ownertax/attachments/pitwz1.h"
#include "ownertax/attachments/ui/pitopage.h"
#include "ownertax/attachments/ui/businesspages.h"
#include "ownertax/attachments/ui/abroadpages.h"
#include "ownertax/attachments/ui/wzpage.h"
#include "ownertax/attachments/pitd.h"
#include "ownertax/attachments/pituz.h"
#include "ownertax/attachments/ui/housingpages.h"
#include "ownertax/attachments/ui/pit28pages.h"
#include "ownertax/ui/tests/attachsheet.h"
#include "ownertax/ui/tests/ownertaxuitest.h"

namespace {

using attachtest::A;
using kalder::testing::FocusWidget;
using kalder::testing::ScopedModalDriver;
using kalder::testing::SendKey;
using kalder::testing::TypeText;

PartnershipRow Partnership(const char* name, const char* nip, int percent, int slot, const char* revenue) {
  PartnershipRow r;
  r.name = name;
  r.nip = nip;
  r.share = {1, percent, 100};
  r.partnershipRevenue[static_cast<std::size_t>(slot)] = r.partnershipRevenueTotal = A(revenue);
  r.taxpayerRevenue[static_cast<std::size_t>(slot)] = r.taxpayerRevenueTotal =
      MultiplyAmountByDouble(A(revenue), percent / 100.0).Round(2);
  return r;
}

// Holds the two persons that the models are built on. GoogleTest makes a new fixture for each
// test, so a change to a person in one test does not reach the next.
class AttachPagesUi : public OwnerTaxUiTest {
 protected:
  AttachPagesUi() { attachtest::Persons(persons, true); }
  // A PIT/O of a joint return whose income and tax leave every deduction whole.
  static void Joint(PITOPg& model, int edition, int year) {
    model.edition = static_cast<std::uint8_t>(edition);
    model.taxYear = static_cast<std::int16_t>(year);
    // Tests that need another kind must set it after calling Joint, since this line overwrites
    // whatever was there.
    model.returnKind = 2;
    for (int p = 0; p < 2; ++p) {
      model.SetIncome(p, A("100000"), false);
      model.SetTax(p, A("8000"), false);
    }
  }
  TaxpayerIdFields persons[2];
};

TEST_F(AttachPagesUi, Pit28AKindAndPlaceTypedInTheRevenueShown) {
  CAmount business[9] = {}, rental[9] = {};
  // Business revenue goes to slot 4 and rental revenue to slot 6, with different amounts, so the
  // two checks below would notice a mix-up of the two arrays.
  business[4] = A("1000");
  rental[6] = A("125");
  PIT28APg model(7, persons);
  model.variantIndex = 7;
  model.businessRevenueByRate = business;
  model.rentalRevenueByRate = rental;
  PIT28APage page(model);
  AttachTestSheet sheet;
  sheet.AddPage(&page, page.GetTemplateId());
  // The steps are handed over before DoModal, which returns only when the sheet is closed. They
  // run while the sheet is open, and the last of them has to close it with IDOK.
  ScopedModalDriver driver({[&](QDialog&) {
    EXPECT_EQ(Shown(&page, 6683), Pl("1 000,00"));
    EXPECT_EQ(Shown(&page, 6690), QStringLiteral("125,00"));  // the rental box of the last variant
    auto* kind = Ctrl<QPlainTextEdit>(&page, 6681);
    FocusWidget(kind);
    TypeText(kind, QStringLiteral("handel"));
    // Return adds a line inside this edit, while Tab leaves it for the next field. That is why the
    // place edit is expected to have the focus without a FocusWidget call.
    SendKey(kind, Qt::Key_Return);
    TypeText(kind, QStringLiteral("usługi"));
    SendKey(kind, Qt::Key_Tab);
    auto* place = Ctrl<QPlainTextEdit>(&page, 6682);
    EXPECT_TRUE(place->hasFocus());
    TypeText(place, QString(250, QLatin1Char('x')));  // the edit holds 240
    // Of the 250 characters typed the first 240 stay and the last ten are dropped. The model is
    // checked for the same 240 after the sheet closes.
    EXPECT_EQ(place->toPlainText().size(), 240);
    sheet.OnCommand(IDOK);
  }});
  EXPECT_EQ(sheet.DoModal(), IDOK);
  // A QPlainTextEdit hands out its line ends as a bare line feed, but the model is expected to
  // hold a carriage return and a line feed.
  EXPECT_EQ(model.activityKind, "handel\r\nusługi");
  EXPECT_EQ(model.activityPlace, std::string(240, 'x'));
  // Zero is the result when nothing is refused. The next test gets 6693 from the same kind of
  // check, for a partnership without a NIP.
  EXPECT_EQ(model.Validate(), 0);
}

TEST_F(AttachPagesUi, Pit28BListsPartnershipsAndShowsTheSelectedOne) {
  PIT28BPg model(7, persons);
  model.variantIndex = 19;
  // The taxpayer's parts follow from the shares: Alfa 50 % of 1000 is 500, Beta 25 % of 400 is 100
  // and Gamma 10 % of 100 is 10. Slot 4 therefore sums to 510 and slot 8 to 100. Gamma has no NIP,
  // which the check near the end relies on.
  model.rows = {Partnership("Alfa sp.j.", "526-025-02-74", 50, 4, "1000"),
                Partnership("Beta s.c.", "5260250274", 25, 8, "400"),
                Partnership("Gamma sp.p.", "", 10, 4, "100")};
  PIT28BPage page(model);
  AttachTestSheet sheet;
  sheet.AddPage(&page, page.GetTemplateId());
  ScopedModalDriver driver({[&](QDialog&) {
    QTableView* list = page.List();
    // The NIP was stored with dashes, yet the list shows the bare ten digits.
    EXPECT_EQ(list->model()->index(0, 0).data().toString(), QStringLiteral("5260250274"));
    EXPECT_EQ(list->model()->index(1, 1).data().toString(), QStringLiteral("Beta s.c."));
    EXPECT_EQ(Ctrl<QLabel>(&page, 6694)->text(), QStringLiteral("50%"));
    EXPECT_EQ(Shown(&page, 6711), Pl("1 000,00"));  // 3 %
    // Two kinds of figures stand on the page: those of the selected partnership, here Alfa's 1000
    // and the taxpayer's 500 of it, and the sums over the rows, 510 and 100, which are checked
    // next.
    EXPECT_EQ(Shown(&page, 6721), QStringLiteral("500,00"));
    EXPECT_EQ(Shown(&page, 6730), QStringLiteral("510,00"));  // Alfa's and Gamma's parts at 3 %
    EXPECT_EQ(Shown(&page, 6734), QStringLiteral("100,00"));  // Beta's at 12 %
    FocusWidget(list);
    // Moving down in the list must change the model's selected row and the figures of the page
    // together. Beta has its revenue in slot 8, so 6715 fills with 400 and 6711, which showed
    // Alfa's 1000, becomes blank instead of showing a zero.
    SendKey(list, Qt::Key_Down);
    EXPECT_EQ(model.SelectedRow(), 1);
    EXPECT_EQ(Ctrl<QLabel>(&page, 6694)->text(), QStringLiteral("25%"));
    EXPECT_EQ(Shown(&page, 6715), QStringLiteral("400,00"));
    EXPECT_EQ(Shown(&page, 6711), QString());
    auto* info = Ctrl<QPlainTextEdit>(&page, 6742);
    FocusWidget(info);
    TypeText(info, QStringLiteral("Alfa zawieszona"));
    // The check selects the partnership without a NIP and the page shows it.
    answers.Push(IDOK);
    // The check asks through a message, so its answer is queued beforehand. The number it returns
    // is not zero, which marks the refusal.
    EXPECT_EQ(model.Validate(), 6693);
    // Validate moves the selection in the model. This call brings the list and the shown figures
    // after it, from Beta in row 1 to Gamma in row 2.
    page.RefreshSelectedRow();
    EXPECT_EQ(list->currentIndex().row(), 2);
    EXPECT_EQ(Ctrl<QLabel>(&page, 6694)->text(), QStringLiteral("10%"));
    sheet.OnCommand(IDOK);
  }});
  EXPECT_EQ(sheet.DoModal(), IDOK);
  EXPECT_EQ(answers.lastText(), "Brak NIP spółki");
  // The text typed while Beta was selected lands in entry 0, so the entries do not follow the
  // partnership that is selected.
  EXPECT_STREQ(model.suspensionInfo[0], "Alfa zawieszona");
}

TEST_F(AttachPagesUi, PitDEntriesRecomputeAndTellTheReturn) {
  struct Case { int mode; bool pit28Writable; };
  // The same keys are played in two split modes. In mode 0 the amount of entry 11 is refused, in
  // mode 2 it is taken, and the expected values below branch on that.
  for (const Case& c : {Case{0, false}, Case{2, true}}) {
    // Adds the mode to the message of any failure inside the loop, since the two rounds run the
    // same lines.
    SCOPED_TRACE(c.mode);
    PITDPg model(7, persons);
    model.variantIndex = 9;
    model.splitMode = c.mode;
    AttachTestSheet sheet;
    // The sheet is the host that collects the notes, so it is declared before the model is tied to
    // it. It is set before the first Enter; otherwise the empty list of notes below would prove
    // nothing.
    model.SetHost(&sheet);
    // Filled by the return before the page exists: nothing told.
    model.Enter(18, A("100"));
    EXPECT_TRUE(sheet.notes.empty());
    PITDPage page(model);
    sheet.AddPage(&page, 796);
    ScopedModalDriver driver({[&](QDialog&) {
      EXPECT_EQ(Shown(&page, 6642), QStringLiteral("100,00"));
      // The check box stays hidden while entry 10 is empty and appears once 1200 has been typed
      // there, as the second visibility check shows.
      EXPECT_FALSE(Ctrl<CheckBox>(&page, 6632)->isVisibleTo(&page));
      Type(Ctrl<CNumEdit>(&page, 6631), QStringLiteral("1200"));
      EXPECT_EQ(model.Get(10), A("1200"));
      EXPECT_EQ(Shown(&page, 6636), Pl("1 200,00"));
      EXPECT_TRUE(Ctrl<CheckBox>(&page, 6632)->isVisibleTo(&page));
      // P_11 is typed only in the separate settlement.
      Type(Ctrl<CNumEdit>(&page, 6633), QStringLiteral("200"));
      EXPECT_EQ(model.Get(11), c.pit28Writable ? A("200") : CAmount());
      // In mode 2 the result is 1200 less 200, which is 1000. In mode 0 the typed 200 never
      // reaches the model and 1200 stays.
      EXPECT_EQ(Shown(&page, 6636), c.pit28Writable ? Pl("1 000,00") : Pl("1 200,00"));
      FocusWidget(Ctrl<CheckBox>(&page, 6632));
      // Space toggles the focused check box as a user would, so the change goes through the page's
      // own handler and not straight into the model.
      SendKey(Ctrl<CheckBox>(&page, 6632), Qt::Key_Space);
      EXPECT_TRUE(model.NeedsPit2K());
      sheet.OnCommand(IDOK);
    }});
    EXPECT_EQ(sheet.DoModal(), IDOK);
    // Each key of an amount is a change the return hears of; the check box last.
    const std::vector<AttachNote> kinds = sheet.Kinds();
    // Stops the test when nothing was told, because front and back on an empty vector are
    // undefined.
    ASSERT_FALSE(kinds.empty());
    EXPECT_EQ(kinds.front(), AttachNote::Pit2KToggled);
    EXPECT_EQ(kinds.back(), AttachNote::Pit2KToggled);
    for (AttachNote n : kinds) EXPECT_TRUE(n == AttachNote::Pit2KToggled || n == AttachNote::InterestChanged);
    // Each note must carry this very model as its sender, which is what lets a host with several
    // pages tell them apart.
    for (const auto& n : sheet.notes) EXPECT_EQ(n.page, &model);
  }
}

TEST_F(AttachPagesUi, Pit2KAndPitUzTakeWhatIsTyped) {
  PIT2KPg loan(7, persons);
  loan.variantIndex = 7;
  PITUZPg uz(7, persons);
  // As the return fills them: typing takes them off the return's figures.
  uz.followsRecords[0] = uz.followsRecords[1] = true;
  PIT2KPage loanPage(loan);
  PITUZPage uzPage(uz);
  AttachTestSheet sheet;
  // The sheet opens on the page added first. The second one has to be made active before its
  // fields are typed into, which SetActivePage does halfway through the steps.
  sheet.AddPage(&loanPage, 797);
  sheet.AddPage(&uzPage, 210);
  ScopedModalDriver driver({[&](QDialog&) {
    auto* third = Ctrl<QRadioButton>(&loanPage, 6663);
    FocusWidget(third);
    // The third button must give kind 2, as the kinds are counted from zero.
    SendKey(third, Qt::Key_Space);
    Type(Ctrl<CNumEdit>(&loanPage, 6665), QStringLiteral("250000"));
    Type(Ctrl<CNumEdit>(&loanPage, 6666), QStringLiteral("180000"));
    // The years typed run from the start in 1990 through the end in 2002 to the loan in 2004.
    // Together with invoiced expenses of 180000 out of 250000 they pass Validate below.
    Type(Ctrl<CNumEdit>(&loanPage, 6667), QStringLiteral("1990"));
    Type(Ctrl<CNumEdit>(&loanPage, 6668), QStringLiteral("2002"));
    Type(Ctrl<CNumEdit>(&loanPage, 6669), QStringLiteral("2004"));
    Type(Ctrl<CNumEdit>(&loanPage, 6670), QStringLiteral("150000"));
    sheet.SetActivePage(1);
    Type(Ctrl<CNumEdit>(&uzPage, 7251), QStringLiteral("400"));
    Type(Ctrl<CNumEdit>(&uzPage, 7252), QStringLiteral("300"));
    sheet.OnCommand(IDOK);
  }});
  EXPECT_EQ(sheet.DoModal(), IDOK);
  EXPECT_EQ(loan.investmentKind, 2);
  EXPECT_EQ(loan.totalExpenses, A("250000"));
  EXPECT_EQ(loan.invoicedExpenses, A("180000"));
  EXPECT_EQ(loan.startYear, 1990);
  EXPECT_EQ(loan.endYear, 2002);
  EXPECT_EQ(loan.loanYear, 2004);
  EXPECT_EQ(loan.loanAmount, A("150000"));
  EXPECT_EQ(loan.Validate(), 0);
  EXPECT_EQ(uz.contributions[0], A("400"));
  EXPECT_EQ(uz.contributions[1], A("300"));
  // Both flags were true before the page was built. Typing into a field has to clear its flag,
  // which marks the figure as no longer taken from the records.
  EXPECT_FALSE(uz.followsRecords[0]);
  EXPECT_FALSE(uz.followsRecords[1]);
}

TEST_F(AttachPagesUi, PitZgCountriesAsTabsAndTheirSums) {
  PITZGPg model;
  model.SetPerson(7, &persons[0]);
  model.variantIndex = 6;
  AttachTestSheet sheet;
  model.SetHost(&sheet);
  PITZGPage page(model);
  sheet.AddPage(&page, page.GetTemplateId());
  ScopedModalDriver driver({[&](QDialog&) {
    DarkTabs* tabs = page.Tabs();
    // A model without countries still shows one tab, the empty one, so the number of tabs is one
    // more than the number of countries.
    EXPECT_EQ(tabs->count(), 1);
    // The code is typed in small letters and stored in capitals, as the name of the first tab
    // shows. As soon as the country exists, a new empty tab follows it.
    Type(Ctrl<QLineEdit>(&page, 7542), QStringLiteral("de"));
    EXPECT_EQ(tabs->count(), 2);  // one empty tab after the countries
    EXPECT_EQ(tabs->tabText(0), QStringLiteral("DE"));
    Type(Ctrl<CNumEdit>(&page, 7551), QStringLiteral("1000"));
    Type(Ctrl<CNumEdit>(&page, 7553), QStringLiteral("250"));
    // Both amounts belong to the first column: 1000 and 250 make 1250. The field 7562 used further
    // down feeds the second column, shown at 7589.
    EXPECT_EQ(Shown(&page, 7588), Pl("1 250,00"));
    FocusWidget(tabs);
    // The arrow moves to the empty tab. Its amount must read zero and not the 1000 of the country
    // just left, so the fields are reloaded from the model when the tab changes.
    SendKey(tabs, Qt::Key_Right);
    EXPECT_EQ(model.CurrentTab(), 1);
    EXPECT_EQ(Ctrl<CNumEdit>(&page, 7551)->GetAmount(), CAmount());
    Type(Ctrl<QLineEdit>(&page, 7542), QStringLiteral("CZ"));
    Type(Ctrl<CNumEdit>(&page, 7562), QStringLiteral("500"));
    EXPECT_EQ(Shown(&page, 7589), QStringLiteral("500,00"));
    EXPECT_EQ(tabs->count(), 3);
    // The flat-rate pair belongs to the flat-rate returns.
    EXPECT_FALSE(Ctrl<CNumEdit>(&page, 7591)->isEnabled());
    sheet.OnCommand(IDOK);
  }});
  EXPECT_EQ(sheet.DoModal(), IDOK);
  // Three tabs but two countries: the empty last tab does not count. The column sums run over the
  // countries, so the first keeps the 1250 of the first country and the second holds the 500 of
  // the other.
  EXPECT_EQ(model.CountCountries(), 2);
  EXPECT_EQ(model.SumColumn(0), A("1250"));
  EXPECT_EQ(model.SumColumn(1), A("500"));
  const std::vector<AttachNote> kinds = sheet.Kinds();
  // Looks for a note of the kind anywhere in the list, without fixing how many there are or in
  // what order they come.
  EXPECT_NE(std::find(kinds.begin(), kinds.end(), AttachNote::ExemptIncomeChanged), kinds.end());
  EXPECT_NE(std::find(kinds.begin(), kinds.end(), AttachNote::CreditChanged), kinds.end());
}

TEST_F(AttachPagesUi, PitMHalvesAndSummaryAsTyped) {
  PITMPg model;
  model.SetPerson(7, &persons[0]);
  model.variantIndex = 3;
  AttachTestSheet sheet;
  model.SetHost(&sheet);
  PITMPage page(model);
  sheet.AddPage(&page, page.GetTemplateId());
  ScopedModalDriver driver({[&](QDialog&) {
    Type(Ctrl<CNumEdit>(&page, 7461), QStringLiteral("1000"));  // B.1 pensions
    // No costs were typed for this income, so the whole 1000 is the result of B.1.
    EXPECT_EQ(Shown(&page, 7463), Pl("1 000,00"));
    Type(Ctrl<CNumEdit>(&page, 7468), QStringLiteral("3000.01"));  // B.2 rental
    Type(Ctrl<CNumEdit>(&page, 7470), QStringLiteral("1000"));
    // 3000.01 less the costs of 1000 leaves 2000.01. The amount is typed with a dot and shown with
    // a comma.
    EXPECT_EQ(Shown(&page, 7472), Pl("2 000,01"));
    EXPECT_EQ(Shown(&page, 7505), Pl("1 000,01"));  // half of 2000.01, rounded away from zero
    // This equals the 2000.01 checked above but is another figure: the 1000.00 of B.1 in full plus
    // the 1000.01 that is half of B.2. A change to the halving would move this one and leave the
    // other.
    EXPECT_EQ(Shown(&page, 7507), Pl("2 000,01"));
    Type(Ctrl<CNumEdit>(&page, 7476), QStringLiteral("101"));  // B.2 rental advance, whole złoty
    // The advance is halved like the income, but 101 gives 50.50 exactly, so no rounding is
    // involved here.
    EXPECT_EQ(Shown(&page, 7506), QStringLiteral("50,50"));
    sheet.OnCommand(IDOK);
  }});
  EXPECT_EQ(sheet.DoModal(), IDOK);
  EXPECT_EQ(model.summaryIncome, A("2000.01"));
  EXPECT_EQ(model.summaryAdvances, A("50.50"));
  const std::vector<AttachNote> kinds = sheet.Kinds();
  EXPECT_NE(std::find(kinds.begin(), kinds.end(), AttachNote::SummaryIncomeChanged), kinds.end());
  EXPECT_NE(std::find(kinds.begin(), kinds.end(), AttachNote::SummaryAdvancesChanged), kinds.end());
}

TEST_F(AttachPagesUi, PitBIpBoxTypedAgainstALossAndThePartnershipsListed) {
  PITB17Pg model(7, &persons[0]);
  model.variant = 3;
  model.ownActivity = true;
  // The revenue and its filled counterpart are set to the same amount here, in the rows below too,
  // so the own figures start out unchanged by the user.
  model.ownRevenue = model.ownRevenueFilled = A("1000");
  model.ownCosts = A("2000");
  PITB17_C_Row alfa;
  alfa.name = "Alfa sp.j.";
  alfa.nip = "526-025-02-74";
  alfa.share = {1, 50, 100};
  alfa.revenue = A("400");
  alfa.costs = A("100");
  alfa.ownerRevenue = alfa.ownerRevenueFilled = A("200");
  alfa.ownerCosts = A("50");
  // Beta starts as a copy of Alfa and keeps its NIP, its share of one half and its costs. Both
  // revenues are then replaced together, 300 for the partnership and 150 for the owner, so that
  // they still agree with the share.
  PITB17_C_Row beta = alfa;
  beta.name = "Beta s.c.";
  beta.revenue = A("300");
  beta.ownerRevenue = beta.ownerRevenueFilled = A("150");
  model.rows = {alfa, beta};
  // The total is given by hand and has to match the parts: 2000 of own costs and 50 from each of
  // the two partnerships.
  model.totalCosts = A("2100");
  // The revenues add up to 1000 + 200 + 150 = 1350. Against costs of 2100 that is the loss of 750
  // which the page shows at 6789. The call comes after the rows and the costs are in place, since
  // it works from them.
  model.ApplyRevenueLimit(CAmount());  // the sums of the own activity and the taxpayer's parts
  AttachTestSheet sheet;
  model.SetHost(&sheet);
  PITB17Page page(model);
  sheet.AddPage(&page, page.GetTemplateId());
  ScopedModalDriver driver({[&](QDialog&) {
    EXPECT_EQ(page.List()->model()->index(0, 2).data().toString(), QStringLiteral("50%"));
    EXPECT_EQ(Shown(&page, 6779), QStringLiteral("200,00"));
    FocusWidget(page.List());
    SendKey(page.List(), Qt::Key_Down);
    EXPECT_EQ(Shown(&page, 6779), QStringLiteral("150,00"));
    // The taxpayer's income from Beta, 150 less 50, which follows the row selected in the list.
    EXPECT_EQ(Shown(&page, 6781), QStringLiteral("100,00"));
    // A loss of 750.00 against an IP-box income of 1000.00: 250.00 to add.
    EXPECT_EQ(Shown(&page, 6789), QStringLiteral("750,00"));
    Type(Ctrl<CNumEdit>(&page, 6790), QStringLiteral("1000"));
    // The loss of 750 is used up by the 1000 typed, so nothing remains of it and the difference of
    // 250 appears in the next field.
    EXPECT_EQ(Shown(&page, 6791), QStringLiteral("0,00"));
    EXPECT_EQ(Shown(&page, 6792), QStringLiteral("250,00"));
    Type(Ctrl<CNumEdit>(&page, 2557), QStringLiteral("10"));
    auto* info = Ctrl<QPlainTextEdit>(&page, 6742);
    FocusWidget(info);
    TypeText(info, QStringLiteral("Beta zawieszona"));
    sheet.OnCommand(IDOK);
  }});
  EXPECT_EQ(sheet.DoModal(), IDOK);
  EXPECT_EQ(model.incomeToAdd, A("250"));
  EXPECT_EQ(model.suspensionRevenue, A("10"));
  EXPECT_STREQ(model.info[0], "Beta zawieszona");
  // Guards the call to back below, which needs at least one note.
  ASSERT_FALSE(sheet.notes.empty());
  EXPECT_EQ(sheet.notes.back().note, AttachNote::EnteredAmountChanged);
}

TEST_F(AttachPagesUi, PitODeductionsAndAChildTypedInTheJointColumns) {
  PITOPg model(7, persons);
  // The later edition takes a child's months as numbers, in one field for each spouse. The tests
  // for edition 21 press boxes instead.
  Joint(model, 29, 2024);
  AttachTestSheet sheet;
  model.SetHost(&sheet);
  PITOPage page(model);
  sheet.AddPage(&page, page.GetTemplateId());
  ScopedModalDriver driver({[&](QDialog&) {
    Type(Ctrl<CNumEdit>(&page, 6416), QStringLiteral("100"));
    EXPECT_EQ(Shown(&page, 6463), QStringLiteral("100,00"));
    // The field for the description is hidden while its amount is empty. It appears when 50 is
    // typed at 6461, so the amount has to be typed before the text.
    EXPECT_FALSE(Ctrl<QLineEdit>(&page, 6460)->isVisibleTo(&page));
    Type(Ctrl<CNumEdit>(&page, 6461), QStringLiteral("50"));
    EXPECT_TRUE(Ctrl<QLineEdit>(&page, 6460)->isVisibleTo(&page));
    Type(Ctrl<QLineEdit>(&page, 6460), QStringLiteral("ulga na powrót"));
    // The first child: its name names the tab and an empty tab follows.
    Type(Ctrl<QLineEdit>(&page, 6505), QStringLiteral("Ola"));
    EXPECT_EQ(page.Children()->count(), 2);
    EXPECT_EQ(page.Children()->tabText(0), QStringLiteral("Ola"));
    Type(Ctrl<CNumEdit>(&page, 6510), QStringLiteral("8"));
    // The value typed last wins. 8 and 7 make 15, three above twelve, so the taxpayer's 8 falls to
    // 5 and the spouse's 7 stays; typed in the other order the numbers would not tell which side
    // gives way.
    Type(Ctrl<CNumEdit>(&page, 6523), QStringLiteral("7"));
    // Together the spouses have twelve months: the taxpayer keeps five.
    EXPECT_EQ(Ctrl<CNumEdit>(&page, 6510)->GetDouble(), 5.0);
    EXPECT_EQ(Shown(&page, 6469), QStringLiteral("1"));
    sheet.OnCommand(IDOK);
  }});
  EXPECT_EQ(sheet.DoModal(), IDOK);
  EXPECT_EQ(model.IncomeTotalOf(0), A("150"));
  EXPECT_EQ(model.otherIncomeText, "ulga na powrót");
  // The page shows two tabs, but the empty one has no row in the model.
  ASSERT_EQ(model.children.size(), 1u);
  EXPECT_EQ(model.children[0].firstName, "Ola");
  EXPECT_EQ(model.children[0].monthCount[0], 5);
  EXPECT_EQ(model.children[0].monthCount[1], 7);
  EXPECT_EQ(model.childCount, 1);
  // The relief is compared as a sum over both spouses, since together they must get what 5 and 7
  // months are worth. Joint gave each of them a tax of 8000, so the tax does not cut it.
  EXPECT_EQ(model.AppliedReliefOf(0) + model.AppliedReliefOf(1), model.ChildRelief(0, 5) + model.ChildRelief(0, 7));
  const std::vector<AttachNote> kinds = sheet.Kinds();
  for (AttachNote n : {AttachNote::IncomeDeductionsChanged, AttachNote::ChildReliefChanged})
    EXPECT_NE(std::find(kinds.begin(), kinds.end(), n), kinds.end()) << static_cast<int>(n);
}

TEST_F(AttachPagesUi, PitOEarlierEditionsTakeTheMonthsAsBoxes) {
  PITOPg model(7, persons);
  Joint(model, 21, 2020);
  PITOPage page(model);
  AttachTestSheet sheet;
  sheet.AddPage(&page, page.GetTemplateId());
  // Presses a box by its id, with the keyboard. For each spouse the first id, 6510 or 6523, is the
  // whole year, and the ids after it are the months, so 6510 + 4 is April.
  auto press = [&](int id) {
    auto* box = Ctrl<CheckBox>(&page, id);
    FocusWidget(box);
    SendKey(box, Qt::Key_Space);
  };
  ScopedModalDriver driver({[&](QDialog&) {
    Type(Ctrl<QLineEdit>(&page, 6505), QStringLiteral("Ola"));
    press(6510);  // the taxpayer's whole year
    EXPECT_EQ(model.children[0].monthCount[0], 12);
    press(6523 + 3);  // the spouse's March: the whole year goes
    // One month given to the spouse clears the taxpayer's whole year and not just March. The
    // taxpayer starts from nothing again, which is why April and May give a count of 2 and not 11.
    EXPECT_FALSE(Ctrl<CheckBox>(&page, 6510)->isChecked());
    press(6510 + 4);  // the taxpayer's April
    press(6510 + 5);  // and May
    sheet.OnCommand(IDOK);
  }});
  EXPECT_EQ(sheet.DoModal(), IDOK);
  const PitOChildRow& child = model.children[0];
  EXPECT_EQ(child.wholeYear[0], 0);
  EXPECT_EQ(child.monthCount[0], 2);
  EXPECT_EQ(child.monthCount[1], 1);
  // The first index is the person and the second the month counted from zero, so March of the
  // spouse is [1][2].
  EXPECT_EQ(child.months[1][2], 1);
  // The stored relief must follow the final counts, 2 and 1, and not the twelve months that stood
  // there in between.
  EXPECT_EQ(child.relief[0], model.ChildRelief(0, 2));
  EXPECT_EQ(child.relief[1], model.ChildRelief(0, 1));
}

// Types into the widget holding the focus of the page's window, then Tab.
void TypeHere(QWidget* page, const QString& text) {
  // Asks the window for its focus widget, which Qt remembers even when the window is not the
  // active one. The closing Tab moves on, so calls in a row fill neighbouring fields in tab order.
  QWidget* here = page->window()->focusWidget();
  // A failed ASSERT leaves this helper only; the calling test goes on with its next line.
  ASSERT_NE(here, nullptr);
  FocusWidget(here);
  TypeText(here, text);
  SendKey(here, Qt::Key_Tab);
}

TEST_F(AttachPagesUi, PitOEarlierEditionsTakeTheDoneesAddressAndTheEarlierInternetUse) {
  PITOPg model(7, persons);
  Joint(model, 21, 2020);
  model.donationBaseIncome[0] = model.donationBaseIncome[1] = A("100000");  // room for the donation
  AttachTestSheet sheet;
  model.SetHost(&sheet);
  PITOPage page(model);
  sheet.AddPage(&page, page.GetTemplateId());
  auto press = [&](int id) {
    // Taken as the common base class, because the ids pressed here include both check boxes and
    // the "..." button.
    auto* w = Ctrl<QAbstractButton>(&page, id);
    FocusWidget(w);
    SendKey(w, Qt::Key_Space);
  };
  ScopedModalDriver driver({[&](QDialog&) {
                              // The flags' positions, then the internet of the taxpayer
                              // cleared and closed by the year before the previous one.
                              EXPECT_EQ(Ctrl<QLabel>(&page, 6437)->text(), QStringLiteral("23."));
                              EXPECT_EQ(Ctrl<QLabel>(&page, 6442)->text(), QStringLiteral("24."));
                              Type(Ctrl<CNumEdit>(&page, 6446), QStringLiteral("500"));
                              EXPECT_EQ(model.At(PITOPg::Internet, 0), A("500"));
                              // Ticking this box says the taxpayer used the relief before, so the
                              // 500 typed is wiped from the model and the field is closed.
                              press(6440);
                              EXPECT_EQ(model.At(PITOPg::Internet, 0), CAmount());
                              EXPECT_FALSE(Ctrl<CNumEdit>(&page, 6446)->isEnabled());
                              press(6444);  // the spouse's previous year
                              // A second press unticks the box and opens the field again. At the
                              // end the taxpayer therefore has just the flag set by 6439, and the
                              // spouse the one set by 6444.
                              press(6440);  // open again
                              EXPECT_TRUE(Ctrl<CNumEdit>(&page, 6446)->isEnabled());
                              press(6439);
                              // A donation of part B and its donee: the country chosen
                              // with "...", then the address.
                              Type(Ctrl<CNumEdit>(&page, 6416), QStringLiteral("150"));
                              Type(Ctrl<QLineEdit>(&page, 6482), QStringLiteral("Caritas Polska"));
                              Type(Ctrl<QLineEdit>(&page, 6483), QStringLiteral("de"));
                              // The button opens the dictionary as a second modal dialog, so the
                              // press returns only after the next step of the driver has picked a
                              // row and closed it.
                              press(6484);
                              // NE comes right after DE, so the dictionary is not in the order of
                              // the codes. The code typed by hand is replaced by the one picked.
                              EXPECT_EQ(Ctrl<QLineEdit>(&page, 6483)->text(), QStringLiteral("NE"));
                              // After the choice the focus must stand on the first address field,
                              // as the loop below types wherever the focus is.
                              EXPECT_EQ(page.window()->focusWidget(), FindCtrl(&page, 6485));
                              // The six texts are town, street, house, flat, postal code and post
                              // office in tab order. The empty one types nothing and just passes
                              // the flat by; without it the postal code would land there.
                              for (const char* text : {"Warszawa", "Skwer Wyszyńskiego", "9", "", "01-015", "Warszawa"})
                                TypeHere(&page, QString::fromUtf8(text));
                              // Six Tabs later the focus has reached the amount of the gift, so
                              // the next call can type 150, the same as the donation entered at
                              // 6416.
                              EXPECT_EQ(page.window()->focusWidget(), FindCtrl(&page, 6491));
                              TypeHere(&page, QStringLiteral("150"));
                              EXPECT_EQ(page.Gifts()->tabText(0), QStringLiteral("Caritas Polska"));
                              sheet.OnCommand(IDOK);
                            },
                            [&](QDialog& d) {
                              // The dictionary opens at the code typed; the next one is taken.
                              QWidget* list = dynamic_cast<CodeLookup&>(d).List();
                              FocusWidget(list);
                              // The list opens on the code in the field, so one step down is
                              // enough to reach a different one, and Return closes the dictionary
                              // with it.
                              SendKey(list, Qt::Key_Down);
                              SendKey(list, Qt::Key_Return);
                            }});
  EXPECT_EQ(sheet.DoModal(), IDOK);
  ASSERT_EQ(model.gifts.size(), 1u);
  const PitOGiftRow& gift = model.gifts[0];
  EXPECT_EQ(gift.countryCode, "NE");
  EXPECT_EQ((std::vector<std::string>{gift.town, gift.street, gift.house, gift.flat, gift.postalCode, gift.postOffice}),
            (std::vector<std::string>{"Warszawa", "Skwer Wyszyńskiego", "9", "", "01-015", "Warszawa"}));
  EXPECT_EQ(gift.amount[0], A("150"));
  // The first index is the person. The second is 0 for the previous year and 1 for the year before
  // it.
  EXPECT_EQ(model.internetUsed[0][0], 1);
  EXPECT_EQ(model.internetUsed[0][1], 0);
  EXPECT_EQ(model.internetUsed[1][0], 1);
  EXPECT_EQ(model.Validate(), 0);
  EXPECT_EQ(model.gifts[0].countryName, "NIGER");

  // What was typed comes back from the stored return.
  XmlElemRef parent = XmlElemRef::New("Zalaczniki");
  ASSERT_TRUE(model.WriteXml(parent));
  PITOPg read(7, persons);
  read.returnKind = 2;
  // ASSERT is used since the lines below reach into the first gift and would go out of range if
  // nothing had been read.
  ASSERT_EQ(read.ReadXml(parent, false), 1);
  ASSERT_EQ(read.gifts.size(), 1u);
  EXPECT_EQ(read.gifts[0].town, "Warszawa");
  EXPECT_EQ(read.gifts[0].street, "Skwer Wyszyńskiego");
  EXPECT_EQ(read.gifts[0].postalCode, "01-015");
  EXPECT_EQ(read.gifts[0].postOffice, "Warszawa");
  for (int p = 0; p < 2; ++p)
    for (int k = 0; k < 2; ++k) EXPECT_EQ(read.internetUsed[p][k], model.internetUsed[p][k]) << p << k;
}

TEST_F(AttachPagesUi, PitOAddressAndEarlierUseBoxesByEditionAndKind) {
  // Each row is an edition, a return kind and what its page should show. The address goes with
  // editions 18, 19 and 22 and the flags with 19 and 22; the spouse's flag is open only in the row
  // with a joint return of edition 22.
  const struct {
    int edition, kind;
    bool address, flags, spouseFlags;
  } cases[] = {
      {18, 1, true, false, false}, {19, 1, true, true, false}, {22, 2, true, true, true},
      {23, 2, false, false, false}, {29, 1, false, false, false},
  };
  for (const auto& c : cases) {
    PITOPg model(7, persons);
    Joint(model, c.edition, 2000 + c.edition - 1);
    // Joint has just set kind 2, so the kind of the case is written after it.
    model.returnKind = c.kind;
    PITOPage page(model);
    AttachTestSheet sheet;
    sheet.AddPage(&page, page.GetTemplateId());
    ScopedModalDriver driver({[&](QDialog&) {
      EXPECT_NE(FindCtrl(&page, 6484), nullptr) << c.edition;
      EXPECT_EQ(FindCtrl(&page, 6485) != nullptr, c.address) << c.edition;
      EXPECT_EQ(FindCtrl(&page, 6490) != nullptr, c.address) << c.edition;
      EXPECT_EQ(FindCtrl(&page, 6439) != nullptr, c.flags) << c.edition;
      // The spouse's box may be missing, as in editions without the flags. Where it exists, its
      // enabled state has to follow the return kind.
      if (QWidget* spouse = FindCtrl(&page, 6445)) {
        EXPECT_EQ(spouse->isEnabled(), c.spouseFlags) << c.edition;
      }
      // The page is looked at and nothing is typed, so the sheet is closed with Cancel and the
      // result of DoModal is not checked.
      sheet.OnCommand(IDCANCEL);
    }});
    sheet.DoModal();
  }
}

// Fills the row dialog key by key and confirms it with Enter.
void TypeRow(QDialog& d, const QString& name, const QString& id, const QString& number, const QString& amount) {
  auto* nameEdit = Ctrl<QLineEdit>(&d, 8210);
  FocusWidget(nameEdit);
  // Selects what the edit holds so that typing replaces it. An empty name types nothing and leaves
  // the old text in place.
  nameEdit->selectAll();
  TypeText(nameEdit, name);
  SendKey(nameEdit, Qt::Key_Tab);
  auto* idEdit = Ctrl<QLineEdit>(&d, 8212);
  EXPECT_TRUE(idEdit->hasFocus());
  TypeText(idEdit, id);
  SendKey(idEdit, Qt::Key_Tab);
  TypeText(Ctrl<QLineEdit>(&d, 8213), number);
  Type(Ctrl<CNumEdit>(&d, 8216), amount);
  // Sent to the dialog itself, where Return presses the default button. No date was typed, so the
  // row keeps the one the dialog proposed.
  SendKey(&d, Qt::Key_Return);
}

TEST_F(AttachPagesUi, PitWzRowsAddedEditedAndDeletedFromTheKeyboard) {
  WZ2_Pg model(7);
  model.SetPerson(&persons[0]);
  model.taxYear = 2023;
  model.variant = 2;
  AttachTestSheet sheet;
  model.SetHost(&sheet);
  PITWZPage page(model);
  sheet.AddPage(&page, 562);
  ScopedModalDriver driver({[&](QDialog&) {
    EXPECT_TRUE(Ctrl<QLabel>(&page, 4061)->isVisibleTo(&page));  // not filed with returns after 2022
    QTableView* b = page.List(WZ2_Pg::B);
    FocusWidget(b);
    // Insert opens the row dialog and comes back once it is closed, so the sums can be checked
    // right after. The steps for these dialogs are pushed further down and taken in the order in
    // which the keys open them: add, change the amount, change the name.
    SendKey(b, Qt::Key_Insert);
    EXPECT_EQ(model.sums[WZ2_Pg::B], A("100"));
    EXPECT_EQ(Shown(&page, 8205), QStringLiteral("100,00"));
    // The due date was never typed; the proposed one is the last day of the tax year 2023.
    EXPECT_EQ(b->model()->index(0, 3).data().toString(), QStringLiteral("31.12.2023"));
    SendKey(b, Qt::Key_Return);  // the amount from 100.00 to 150.00
    EXPECT_EQ(Shown(&page, 8205), QStringLiteral("150,00"));
    SendKey(b, Qt::Key_Return);  // the name only
    // Two spaces were typed between the words and one is kept.
    EXPECT_EQ(model.rows[WZ2_Pg::B][0].name, "Alfa Beta");
    // Queued before the key, because Delete asks its question and waits for the answer inside
    // SendKey.
    answers.Push(IDYES);
    SendKey(b, Qt::Key_Delete);
    EXPECT_EQ(answers.lastText(), "Czy usunąć zaznaczoną pozycję?");
    EXPECT_TRUE(model.rows[WZ2_Pg::B].empty());
    EXPECT_EQ(Shown(&page, 8205), QStringLiteral("0,00"));
    sheet.OnCommand(IDOK);
  }});
  driver.Push([&](QDialog& d) {
    EXPECT_EQ(d.windowTitle(), QStringLiteral("Nieuregulowana wierzytelność"));
    EXPECT_EQ(Ctrl<QLabel>(&d, 8209)->text(), QStringLiteral("&Nazwa dłużnika:"));
    // Without a name the row is refused and the dialog stays.
    TypeRow(d, QString(), QStringLiteral("5260250274"), QStringLiteral("FV/1/2023"), QStringLiteral("100"));
    // The dialog has refused the row but keeps the other fields. Typing a name and pressing Return
    // is then enough to add it with the 100 entered before.
    EXPECT_EQ(answers.lastText(), "Trzeba podać nazwę dłużnika");
    EXPECT_TRUE(d.isVisible());
    auto* name = Ctrl<QLineEdit>(&d, 8210);
    FocusWidget(name);
    TypeText(name, QStringLiteral("Alfa"));
    SendKey(name, Qt::Key_Return);
  });
  driver.Push([&](QDialog& d) {
    Type(Ctrl<CNumEdit>(&d, 8216), QStringLiteral("150"));
    SendKey(&d, Qt::Key_Return);
  });
  driver.Push([&](QDialog& d) {
    auto* name = Ctrl<QLineEdit>(&d, 8210);
    FocusWidget(name);
    name->selectAll();
    TypeText(name, QStringLiteral("Alfa  Beta"));
    SendKey(name, Qt::Key_Return);
  });
  EXPECT_EQ(sheet.DoModal(), IDOK);
  // Added, raised by 50.00, deleted: the name alone told nothing.
  EXPECT_EQ(sheet.Kinds(), std::vector<AttachNote>(3, AttachNote::WzPartB));
}

TEST_F(AttachPagesUi, PitWzOf2020ListsSettledRowsItDoesNotCount) {
  WZ1_Pg model(7);
  model.SetPerson(&persons[0]);
  model.taxYear = 2020;
  AttachTestSheet sheet;
  model.SetHost(&sheet);
  PITWZPage page(model);
  sheet.AddPage(&page, 561);
  ScopedModalDriver driver({[&](QDialog&) {
    QTableView* b = page.List(WZ1_Pg::B);
    FocusWidget(b);
    SendKey(b, Qt::Key_Insert);
    // A row of part B counts at once, without any settlement date.
    EXPECT_EQ(Shown(&page, 8205), QStringLiteral("100,00"));
    // Due and settled at the end of 2020: its relief falls in 2021, not counted.
    QTableView* d = page.List(WZ1_Pg::D);
    FocusWidget(d);
    SendKey(d, Qt::Key_Insert);
    // The 40 of the new row is listed but left out of the sum. It fell due on the proposed
    // 31.12.2020 and was settled that same day.
    EXPECT_EQ(Shown(&page, 8207), QStringLiteral("0,00"));
    EXPECT_EQ(d->model()->index(0, 5).data().toString(), QStringLiteral("31.12.2020"));
    // The amount of a row that is not counted is drawn in grey, so the user can see why the sum
    // stays at zero.
    EXPECT_EQ(d->model()->index(0, 6).data(Qt::ForegroundRole).value<QColor>(), QColor(Qt::gray));
    // Part B uses the same kind of list but has no settlement date, so that column is hidden there
    // and its dialog lacks the field.
    EXPECT_TRUE(b->isColumnHidden(5));
    sheet.OnCommand(IDOK);
  }});
  driver.Push([&](QDialog& d) {
    EXPECT_EQ(d.windowTitle(), QStringLiteral("Nieuregulowana wierzytelność"));
    EXPECT_EQ(FindCtrl(&d, 8217), nullptr);  // no settlement date in part B
    TypeRow(d, QStringLiteral("Alfa"), QStringLiteral("5260250274"), QStringLiteral("FV/1/2020"), QStringLiteral("100"));
  });
  driver.Push([&](QDialog& d) {
    EXPECT_NE(FindCtrl(&d, 8217), nullptr);
    TypeRow(d, QStringLiteral("Beta"), QString(), QStringLiteral("FV/2/2020"), QStringLiteral("40"));
  });
  EXPECT_EQ(sheet.DoModal(), IDOK);
  ASSERT_EQ(model.rows[WZ1_Pg::D].size(), 1u);
  EXPECT_EQ(model.rows[WZ1_Pg::D][0].due, MakePackedDate(2020, 12, 31));
  EXPECT_FALSE(model.rows[WZ1_Pg::D][0].IsCounted(2020));
  // One note, from part B. Adding a row to part D that is not counted changes no sum, and the
  // return is not told.
  EXPECT_EQ(sheet.Kinds(), std::vector<AttachNote>{AttachNote::WzPartB});
}

TEST_F(AttachPagesUi, GalleryOfThePages) {
  CAmount business[9] = {}, rental[9] = {};
  business[4] = A("84000");
  business[2] = A("12500.50");
  rental[2] = A("24000");
  rental[6] = A("6000");
  for (int scheme : {0, 2}) {
    // The scheme is set before the pages are built, and the models and pages are made anew for
    // each scheme.
    SetColorScheme(scheme);
    PIT28APg a(7, persons);
    a.variantIndex = 7;
    a.businessRevenueByRate = business;
    a.rentalRevenueByRate = rental;
    a.activityKind = "sprzedaż detaliczna artykułów spożywczych\r\nusługi transportowe";
    a.activityPlace = "Łódź, ul. Piotrkowska 12";
    PIT28BPg b(7, persons);
    b.variantIndex = 20;
    b.rows = {Partnership("Alfa spółka jawna", "5260250274", 50, 4, "120000"),
              Partnership("Beta spółka cywilna", "5260250274", 25, 8, "40000")};
    b.SetSuspensionText("Beta spółka cywilna 5260250274\r\nzawieszona od 1.03.2023 do 30.04.2023");
    PITDPg d(7, persons);
    d.variantIndex = 9;
    // Mode 2 is the one in which entry 11 is taken, so the 1200 entered below shows up in the
    // picture.
    d.splitMode = 2;
    d.Enter(10, A("3200"));
    d.Enter(11, A("1200"));
    d.Enter(18, A("5000"));
    PIT2KPg k(7, persons);
    k.variantIndex = 7;
    k.investmentKind = 0;
    k.totalExpenses = A("250000");
    k.invoicedExpenses = A("180000");
    k.startYear = 2003;
    k.endYear = 2005;
    k.loanYear = 2004;
    k.loanAmount = A("150000");
    PITUZPg uz(7, persons);
    uz.contributions[0] = A("4200");
    uz.differences[0] = A("1112.04");
    uz.amountDue = A("300");
    // The fields above were written directly and not typed, so the figures that depend on them
    // have to be worked out here.
    uz.Recalc();
    PITZGPg zg;
    zg.SetPerson(7, &persons[0]);
    zg.variantIndex = 6;
    zg.SetCountryCode("DE");
    zg.EnterAmount(1, 0, A("42000"));
    zg.EnterAmount(2, 1, A("12000"));
    zg.EnterAmount(2, 2, A("1800"));
    // Goes to the first country before the page is built, so the picture shows DE with its
    // amounts.
    zg.SelectCountry(0);
    PITMPg m;
    m.SetPerson(7, &persons[0]);
    m.variantIndex = 3;
    m.EnterRevenue(0, PITMPg::Rental, A("12000"));
    m.EnterCosts(0, PITMPg::Rental, A("2000"));
    m.EnterRevenue(1, PITMPg::Other, A("3000.01"));
    m.EnterAdvance(1, PITMPg::Other, A("101"));
    WZ2_Pg wz(7);
    wz.SetPerson(&persons[0]);
    wz.taxYear = 2022;
    wz.variant = 2;
    wz.AddRow(WZ2_Pg::B, {"Alfa sp. z o.o.", "5260250274", "FV/12/2021", MakePackedDate(2021, 11, 3), A("12300")});
    wz.AddRow(WZ2_Pg::B, {"Beta s.c.", "", "FV/2/2022", MakePackedDate(2022, 2, 1), A("450.50")});
    wz.AddRow(WZ2_Pg::C, {"Gamma S.A.", "5260250274", "17/2022", MakePackedDate(2022, 5, 30), A("2000")});
    wz.AddRow(WZ2_Pg::D, {"Delta", "5260250274", "FV/7/2020", MakePackedDate(2020, 7, 7), A("800")});
    PITB17Pg b17(7, &persons[0]);
    b17.variant = 4;
    b17.ownActivity = true;
    b17.ownRevenue = b17.ownRevenueFilled = A("180000");
    b17.ownCosts = A("95000");
    PITB17_C_Row row;
    row.name = "Alfa spółka jawna";
    row.nip = "5260250274";
    row.share = {1, 50, 100};
    row.revenue = A("120000");
    row.costs = A("40000");
    row.ownerRevenue = row.ownerRevenueFilled = A("60000");
    row.ownerCosts = A("20000");
    b17.rows = {row};
    // Has to agree with the parts: 95000 of own costs and 20000 from the partnership.
    b17.totalCosts = A("115000");
    b17.ApplyRevenueLimit(CAmount());
    PITBPg b16(7, &persons[0]);
    b16.variant = 4;
    b16.activities = {{"handel", "Łódź", "012345678", A("90000"), A("60000")}};
    PITB_C_Row old;
    old.name = "Beta spółka cywilna";
    old.place = "Kraków";
    old.nip = "5260250274";
    // A share of one third: of 30000 and 12000 the owner's parts below are 10000 and 4000.
    old.share = {0, 1, 3};
    old.revenue = A("30000");
    old.costs = A("12000");
    old.ownerRevenue = A("10000");
    old.ownerCosts = A("4000");
    b16.partnerships = {old};
    b16.statements[1] = true;
    PITOPg o(7, persons);
    o.edition = 27;
    o.taxYear = 2022;
    o.returnKind = 2;
    for (int p = 0; p < 2; ++p) {
      o.SetIncome(p, A("90000"), false);
      o.SetTax(p, A("6000"), false);
    }
    o.EnterAmount(PITOPg::Internet, 0, A("760"));
    o.EnterAmount(PITOPg::Rehab, 1, A("2280"));
    PitOGiftRow gift;
    gift.name = "Fundacja Pomocy Dzieciom i Młodzieży Niepełnosprawnej w Łodzi";
    gift.countryCode = "PL";
    gift.amount[0] = A("500");
    o.gifts.push_back(gift);
    PitOChildRow child;
    child.pesel = "15230112345";
    child.firstName = "Ola";
    child.surname = "Nowak";
    o.children.push_back(child);
    // The child must be in the list first, as it is addressed by its index.
    o.EnterChildMonths(0, 0, 12);
    PIT28APage aPage(a);
    PIT28BPage bPage(b);
    PITDPage dPage(d);
    PIT2KPage kPage(k);
    PITUZPage uzPage(uz);
    PITZGPage zgPage(zg);
    PITMPage mPage(m);
    PITWZPage wzPage(wz);
    WZ1_Pg wz1(7);
    wz1.SetPerson(&persons[0]);
    wz1.taxYear = 2020;
    // The 0 stands where the rows of part D carry their third date; a row of part B has none.
    wz1.AddRow(WZ1_Pg::B, {"Alfa sp. z o.o.", "5260250274", "FV/12/2020", MakePackedDate(2020, 1, 3),
                           MakePackedDate(2020, 1, 17), 0, A("12300")});
    wz1.AddRow(WZ1_Pg::D, {"Delta", "5260250274", "FV/7/2019", MakePackedDate(2019, 7, 7), MakePackedDate(2019, 8, 7),
                           MakePackedDate(2020, 2, 10), A("800")});
    wz1.AddRow(WZ1_Pg::D, {"Gamma S.A.", "5260250274", "17/2020", MakePackedDate(2020, 2, 1),
                           MakePackedDate(2020, 2, 15), MakePackedDate(2020, 9, 30), A("2000")});
    PITWZPage wz1Page(wz1);
    PITB17Page b17Page(b17);
    PITBPage b16Page(b16);
    PITOPage oPage(o);
    // An earlier edition: the donee's address and the earlier use of the internet relief.
    PITOPg o21(7, persons);
    Joint(o21, 21, 2020);
    o21.EnterAmount(PITOPg::Internet, 1, A("760"));
    // The taxpayer used the relief two years back and the spouse in the previous year, while the
    // 760 is the spouse's, so both columns have something to show.
    o21.internetUsed[0][1] = 1;
    o21.internetUsed[1][0] = 1;
    PitOGiftRow gift21;
    gift21.name = "Caritas Polska";
    gift21.countryCode = "PL";
    gift21.town = gift21.postOffice = "Warszawa";
    gift21.street = "Skwer Wyszyńskiego";
    gift21.house = "9";
    gift21.postalCode = "01-015";
    gift21.amount[0] = A("300");
    o21.gifts.push_back(gift21);
    PITOPage o21Page(o21);
    const std::pair<BasePage*, const char*> pages[] = {
        {&aPage, "pit28a"}, {&bPage, "pit28b"}, {&dPage, "pitd"}, {&kPage, "pit2k"},
        {&uzPage, "pituz"}, {&zgPage, "pitzg"}, {&mPage, "pitm"}, {&wzPage, "pitwz"},
        {&b17Page, "pitb21"}, {&b16Page, "pitb15"}, {&oPage, "pito27"}, {&o21Page, "pito21"},
        {&wz1Page, "pitwz-2020"}};
    AttachTestSheet sheet;
    // Pages are added in the order of the array, so one index picks both the page to activate and
    // the name of its picture.
    for (const auto& [page, name] : pages) sheet.AddPage(page, page->GetTemplateId());
    // The sheet is opened again for each picture, and the callback turns it to the wanted page
    // once it is open.
    for (int i = 0; i < static_cast<int>(std::size(pages)); ++i)
      EXPECT_TRUE(kalder::testing::ShootModal([&] { sheet.DoModal(); },
                                              GalleryPath(QStringLiteral("attach-") + pages[i].second, scheme),
                                              [&](QDialog&) { sheet.SetActivePage(i); }))
          << pages[i].second;
  }
  // Puts scheme 0 back, so that later tests do not run in the other one.
  SetColorScheme(0);
}

// The templates of the editions the pictures above leave out, empty as a
// return first shows them.
TEST_F(AttachPagesUi, GalleryOfTheOtherTemplates) {
  for (int scheme : {0, 2}) {
    SetColorScheme(scheme);
    // The models sit behind pointers, so their addresses stay the same while the vector grows and
    // when the pages are built on them.
    std::vector<std::unique_ptr<PITOPg>> o;
    for (int edition : {18, 23, 24, 25, 26, 28, 29}) {
      o.push_back(std::make_unique<PITOPg>(7, persons));
      Joint(*o.back(), edition, 2000 + edition - 1);
    }
    PITZGPg zg0, zg1;
    zg0.SetPerson(7, &persons[0]);
    zg1.SetPerson(7, &persons[0]);
    zg1.variantIndex = 1;
    PITMPg m4, m5;
    m4.SetPerson(7, &persons[0]);
    m5.SetPerson(7, &persons[0]);
    m4.variantIndex = 4;
    m5.variantIndex = 5;
    PITBPg b3(7, &persons[0]);
    b3.variant = 3;
    // The first one keeps the variant it is constructed with and the second is set to 1, so two
    // templates of the same class are pictured.
    PITB17Pg b0(7, &persons[0]), b1(7, &persons[0]);
    b1.variant = 1;
    PIT28APg a(7, persons);
    a.variantIndex = 3;
    CAmount business[9] = {}, rental[9] = {};
    a.businessRevenueByRate = business;
    a.rentalRevenueByRate = rental;
    PIT28BPg b17(7, persons), b18(7, persons);
    b17.variantIndex = 17;
    b18.variantIndex = 18;

    // Declared after the models it refers to, so the pages are destroyed before them. The sheet
    // comes later still and goes first.
    std::vector<std::pair<std::unique_ptr<BasePage>, QString>> pages;
    for (const auto& page : o)
      pages.emplace_back(std::make_unique<PITOPage>(*page), QStringLiteral("pito%1").arg(page->edition));
    pages.emplace_back(std::make_unique<PITZGPage>(zg0), QStringLiteral("pitzg-0"));
    pages.emplace_back(std::make_unique<PITZGPage>(zg1), QStringLiteral("pitzg-1"));
    pages.emplace_back(std::make_unique<PITMPage>(m4), QStringLiteral("pitm-4"));
    pages.emplace_back(std::make_unique<PITMPage>(m5), QStringLiteral("pitm-5"));
    pages.emplace_back(std::make_unique<PITBPage>(b3), QStringLiteral("pitb14"));
    pages.emplace_back(std::make_unique<PITB17Page>(b0), QStringLiteral("pitb17"));
    pages.emplace_back(std::make_unique<PITB17Page>(b1), QStringLiteral("pitb18"));
    pages.emplace_back(std::make_unique<PIT28APage>(a), QStringLiteral("pit28a-15"));
    pages.emplace_back(std::make_unique<PIT28BPage>(b17), QStringLiteral("pit28b-17"));
    pages.emplace_back(std::make_unique<PIT28BPage>(b18), QStringLiteral("pit28b-18"));
    AttachTestSheet sheet;
    for (const auto& [page, name] : pages) sheet.AddPage(page.get(), page->GetTemplateId());
    for (int i = 0; i < static_cast<int>(pages.size()); ++i)
      EXPECT_TRUE(kalder::testing::ShootModal([&] { sheet.DoModal(); },
                                              GalleryPath(QStringLiteral("attach-") + pages[i].second, scheme),
                                              [&](QDialog&) { sheet.SetActivePage(i); }))
          << pages[i].second.toStdString();
  }
  // As in the gallery above, leaves scheme 0 behind for whatever test runs next.
  SetColorScheme(0);
}

}  // namespace
