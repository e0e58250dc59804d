// PIT-36 up to 2018 and the estate's PIT-36S (26) on the edition-29 sheet:
// opened from the tax hub as the user does, a figure typed key by key and
// the tax seen; the pictures of (26) and PIT-36S (26) in both schemes.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>

#include "base/msgbox/msgbox_answers.h"
#include "baseui/ui/controls/checkbox.h"
#include "baseui/ui/controls/numedit.h"
#include "baseui/ui/controls/numstatic.h"
#include "baseui/ui/dialogs/ctrlid.h"
#include "baseui/ui/dialogs/screenfit.h"
#include "baseui/ui/testing/uiactions.h"
#include "base/xml/xmldom.h"
#include "edeclarations/kit/edekopen.h"
#include "edeclarations/ui/attachmentdlgs.h"
#include "ownertax/taxhub.h"
#include "ownertax/ui/tests/ownertaxuitest.h"
#include "pit36/edition19/pit36return19.h"
#include "pit36/tests/ed29test.h"
#include "pit36/ui/pit36pages29.h"
#include "pit36/ui/pit36sheet29.h"
#include "pit36/ui/pit36ui.h"

namespace ed19sheet_ui_test {

using kalder::testing::FocusWidget;
using kalder::testing::ScopedModalDriver;
using kalder::testing::SendKey;
using kalder::testing::TypeText;
using PIT36_19::Return;
using PIT36_29::Sheet;

// Whether a page shows a caption.
bool Shows(QWidget* page, const QString& caption) {
  for (const QLabel* l : page->findChildren<QLabel*>())
    if (l->text() == caption) return true;
  return false;
}

// The control a label's accelerator leads to; null without that label.
QWidget* BuddyOf(QWidget* page, const QString& caption) {
  for (const QLabel* l : page->findChildren<QLabel*>())
    if (l->text() == caption) return l->buddy();
  return nullptr;
}

// False both for a disabled control and for one the page lacks, so an expected false does not tell
// the two apart.
bool Enabled(QWidget* page, int id) {
  QWidget* w = FindCtrl(page, id);
  return w && w->isEnabled();
}

// One string holds the titles in page order, so a single comparison covers the number, the order
// and the names of the pages.
std::string PageTitles(Sheet& sheet) {
  QStringList titles;
  for (int i = 0; i < sheet.GetPageCount(); ++i) titles << sheet.GetPage(i)->GetTitle();
  return titles.join(", ").toStdString();
}

// A business activity with default amounts. The page tests need only its presence in pitB12, which
// is what brings PIT/B into the list.
PITB_B_Row Activity() { return {"handel", "Gniezno", "", CAmount(), CAmount()}; }

// GoogleTest makes a new fixture object for each test, so the openers are installed anew every
// time. The initializer of owner runs after the base fixture's constructor and before this class's
// constructor body.
class Pit36Sheet19Ui : public OwnerTaxUiTest {
 protected:
  Pit36Sheet19Ui() {
    SetDialogScreenSize(QSize(1600, 1200));
    InstallPit36Ui();
  }
  std::int32_t owner = ownertaxdata::MakeOwner("Nowak", "Jan", "5260250274", "75051712345");
};

// Runs the whole way from the hub's command to the closed sheet, once for the owner alone and once
// for the estate. The opener blocks in the modal sheet, so the checks live in the driver's
// callback. The same 713,59 is expected in both runs: computed from wages for the owner, typed in
// by hand for the estate.
TEST_F(Pit36Sheet19Ui, TheHubOpensA2018ReturnAndTypedWagesGiveTheTax) {
  struct Case {
    bool estate;
    QString caption;
    bool taxpayersPitM;
  } cases[] = {{false, QStringLiteral("Nowo tworzony PIT-36(26) za rok 2018"), true},
               {true, QStringLiteral("Nowo tworzony PIT-36S(26) za rok 2018"), false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.estate);
    HubOwner o;
    o.id = owner;
    o.firstName = "Jan";
    o.lastName = "Nowak";
    o.nip = "5260250274";
    // Town and post office are given for the estate too, so the empty fields checked in the sheet
    // come from the filling and not from missing input.
    o.town = "Gniezno";
    o.postOffice = "Gniezno";
    o.estate = c.estate;
    TaxHub hub(o, 2018);
    ASSERT_TRUE(hub.LoadData());
    // No PIT-5 of the year: zeros taken; the new return closed unsent.
    ScopedMsgBoxAnswers answers({IDYES, IDOK});
    // Proves that the callback ran; if no sheet opened, the checks inside it would otherwise be
    // skipped in silence.
    bool shown = false;
    ScopedModalDriver driver({[&](QDialog& d) {
      shown = true;
      // The cast is unchecked: the driver hands over a plain QDialog, and the dialog the hub opens
      // here has to be the edition-29 Sheet, which serves these editions too.
      auto& sheet = static_cast<Sheet&>(d);
      EXPECT_EQ(sheet.windowTitle(), c.caption);
      EXPECT_EQ(sheet.GetPage(0)->GetTemplateId(), 228u);
      EXPECT_EQ(sheet.GetPage(1)->GetTemplateId(), 656u);
      // No PIT/B without a business; the deceased has no PIT/M.
      EXPECT_EQ(sheet.GetPage(2)->GetTitle() == QStringLiteral("PIT/M"), c.taxpayersPitM);
      // The estate keeps no address of the deceased.
      EXPECT_EQ(sheet.GetReturn().S(0).address.town.empty(), c.estate);
      EXPECT_EQ(sheet.GetReturn().S(0).postOffice.empty(), c.estate);
      sheet.SetActivePage(1);
      QWidget* page = sheet.Subject(0);
      auto* wages = FindCtrlAs<CNumEdit>(page, 7030);
      ASSERT_NE(wages, nullptr);
      EXPECT_EQ(wages->GetLabel(), QStringLiteral("43."));
      EXPECT_NE(FindCtrl(page, 7204), nullptr);
      EXPECT_EQ(FindCtrl(page, 6902), nullptr);  // no year of art. 44 ust. 7f on these forms
      // The estate's sources come from the deceased's records: its tax is
      // typed as an addition.
      EXPECT_EQ(wages->isEnabled(), !c.estate);
      if (c.estate) sheet.SetActivePage(0);
      auto* typed = c.estate ? FindCtrlAs<CNumEdit>(sheet.Main(), 7142) : wages;
      ASSERT_NE(typed, nullptr);
      FocusWidget(typed);
      TypeText(typed, c.estate ? QStringLiteral("713,59") : QStringLiteral("10000"));
      SendKey(typed, Qt::Key_Tab);
      // 2018's scale: 18 % of 10 000 less 1 086,41.
      sheet.SetActivePage(0);
      // Wages of 10 000 give 1 800,00 less 1 086,41, that is 713,59, in 7141. The estate's
      // addition is read in 7145 instead, where the typed 713,59 comes out unchanged.
      auto* tax = FindCtrlAs<CNumStatic>(sheet.Main(), c.estate ? 7145 : 7141);
      ASSERT_NE(tax, nullptr);
      EXPECT_EQ(tax->GetDisplayText(), Pl("713,59"));
      sheet.OnCommand(IDCANCEL);
    }});
    // Returns only after the callback has cancelled the sheet, so the driver and the answers must
    // exist before this call.
    EXPECT_TRUE(RunHubOpener(hubctl::kPit36, hub));
    EXPECT_TRUE(shown) << answers.lastText();
    // One message comes while the return is filled and one on closing. The assertion also keeps
    // asked()[1] within range.
    ASSERT_EQ(answers.asked().size(), 2u) << answers.lastText();
    EXPECT_EQ(answers.asked()[1].text, "Deklaracja nie będzie zapamiętana, gdyż nie została wysłana ani zarejestrowana");
  }
}

// Makes a round trip: a return is written to XML, put into a register row and opened through the
// installed openers, and the wages entered at the start must be in the sheet's return. Symbol and
// edition in the row choose the opener, so the cases cover both PIT-36 and PIT-36S within the
// range up to (26).
TEST_F(Pit36Sheet19Ui, TheRegisterOpensStoredReturnsOfTheirKind) {
  struct Case {
    int year;
    bool estate;
    const char* symbol;
    int edition;
    QString caption;
  } cases[] = {{2016, false, "PIT-36", 23, QStringLiteral("PIT-36(23) za rok 2016")},
               {2018, true, "PIT-36S", 26, QStringLiteral("PIT-36S(26) za rok 2018")}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.year);
    Return r(owner, static_cast<std::int16_t>(c.year), c.estate);
    SetPersons(r, false);
    r.S(0).postOffice = "Gniezno";
    r.EnterSubject(0, 7030, A("10000"));
    XmlElemRef doc;
    std::string formName, symbol;
    EdekFillerData filler;
    PIT36_29::Focus focus;
    ScopedMsgBoxAnswers answers({IDNO, IDNO, IDNO, IDNO, IDOK});
    ASSERT_TRUE(r.WriteXml(doc, formName, filler, symbol, false, focus)) << answers.lastText();
    EXPECT_EQ(symbol, c.symbol);
    StoredDeclaration row;
    row.symbol = symbol;
    row.edition = c.edition;
    row.id = owner;
    // Written to text and parsed again, so the opener gets what survives serialization and not the
    // tree WriteXml built in memory.
    row.document = ParseXml(doc.ToXmlText(true), "Deklaracja", false);
    row.filler = filler;
    row.edekFlag = 1;
    // Lives outside the callback: if no sheet opens it stays empty and the caption check fails.
    QString title;
    ScopedModalDriver driver({[&](QDialog& d) {
      title = d.windowTitle();
      EXPECT_EQ(static_cast<Sheet&>(d).GetReturn().S(0).v[7030], A("10000"));
      d.done(IDCANCEL);
    }});
    EdekOpenStoredDeclaration(row);
    EXPECT_EQ(title, c.caption) << answers.lastText();
  }
}

// For each variant compares the whole page list, then ticks and clears the correction box and
// expects ORD-ZU to come and go with every other page left in place.
TEST_F(Pit36Sheet19Ui, EachVariantListsItsPagesAndKorektaTogglesOrdZu) {
  // PIT/B with pages only; PIT/M and PIT/ZG from (23), none of the
  // deceased; the spouse's pages on a joint return; PIT/UZ in (20) when the
  // reliefs from tax exceed the tax.
  struct Case {
    int year;
    bool estate, joint, taxpayersPitB, spousesPitB, reliefsAboveTax;
    QStringList titles;
  } cases[] = {
      {2013, false, false, false, false, true, {"PIT-36", "Podatnik", "PIT/O"}},
      {2014, false, false, false, false, true, {"PIT-36", "Podatnik", "PIT/O", "PIT/UZ"}},
      {2014, false, false, false, false, false, {"PIT-36", "Podatnik", "PIT/O"}},
      {2015, false, true, false, true, true, {"PIT-36", "Podatnik", "Małżonek", "PIT/B małżonka", "PIT/O"}},
      {2016, false, true, true, false, false,
       {"PIT-36", "Podatnik", "PIT/B", "PIT/M", "PIT/ZG", "Małżonek", "PIT/M małżonka", "PIT/ZG małżonka", "PIT/O"}},
      {2018, false, false, true, false, false, {"PIT-36", "Podatnik", "PIT/B", "PIT/M", "PIT/ZG", "PIT/O"}},
      {2018, true, false, false, false, false, {"PIT-36", "Podatnik", "PIT/ZG", "PIT/O"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.year) + (c.estate ? " estate" : "") + (c.reliefsAboveTax ? " reliefs" : ""));
    Return r(7, static_cast<std::int16_t>(c.year), c.estate);
    SetPersons(r, c.joint);
    if (c.joint) r.mainPage.method = 1;
    if (c.taxpayersPitB) r.pitB12[0].activities.push_back(Activity());
    if (c.spousesPitB) r.pitB12[1].activities.push_back(Activity());
    r.RecalcAll();
    // No income is entered, so there is no tax and a relief of 700 exceeds it. The two 2014 rows
    // differ in this flag only: with it PIT/UZ closes the list, without it PIT/O does. In 2013 and
    // 2015 the same 700 adds no page.
    if (c.reliefsAboveTax) r.pitO.childReliefFull[0] = A("700");
    // The sheet keeps a reference to r, so r must outlive it. This also lets the checks below read
    // the user's changes straight from r.
    Sheet sheet(r, true);
    // The list is built from the return as it stands now, so pitB12, the method and the reliefs
    // have to be set before.
    sheet.BuildPages();
    ScopedMsgBoxAnswers answers({IDOK});
    ScopedModalDriver driver({[&](QDialog&) {
      EXPECT_EQ(PageTitles(sheet), c.titles.join(", ").toStdString());
      // "&Korekta" typed with the space bar adds ORD-ZU at the end; again
      // removes it.
      auto* korekta = FindCtrlAs<CheckBox>(sheet.Main(), 4318);
      ASSERT_NE(korekta, nullptr);
      EXPECT_EQ(korekta->text(), QStringLiteral("&Korekta"));
      FocusWidget(korekta);
      SendKey(korekta, Qt::Key_Space);
      EXPECT_EQ(r.mainPage.purpose, 1);
      ASSERT_EQ(sheet.GetPageCount(), c.titles.size() + 1);
      EXPECT_EQ(sheet.GetPage(sheet.GetPageCount() - 1)->GetTemplateId(), ORD_ZU_Pg::kTemplateId);
      SendKey(korekta, Qt::Key_Space);
      EXPECT_EQ(r.mainPage.purpose, 0);
      EXPECT_EQ(PageTitles(sheet), c.titles.join(", ").toStdString());
      sheet.OnCommand(IDCANCEL);
    }});
    sheet.DoModal();
  }
}

TEST_F(Pit36Sheet19Ui, TheMainPageOfEachVariant) {
  // The PIT/O deductions of both persons on the main page in (19) to (22);
  // the refund part from (22), R3 up to (24), the spouse's boxes of a
  // return that is not joint read-only, PIT/D named by no one for the
  // estate; these forms' own texts.
  struct Case {
    int year;
    bool estate, joint;
    QString pitO, pitOSpouse, refund, r3, aboveR1, housingLater, art30e;
    const char *third, *due, *difference;
  } cases[] = {
      {2013, false, false, "151.", "152.", "<none>", "206.", "210.", "158.", "198.",
       "3. z małżonkiem, wg art.6a ust.1", "DO ZAPŁATY", "R1 - (R2 + R3)"},
      {2015, false, true, "159.", "160.", "205.", "217.", "221.", "166.", "<none>",
       "3. z małżonkiem, wg art.6a ust.1", "Do zapłaty..", "R1 - (R2 + R3)"},
      {2016, false, false, "<none>", "<none>", "211.", "223.", "227.", "172.", "<none>",
       "3. z małżonkiem, wg art.6a ust.1", "Do zapłaty..", "R1 - (R2 + R3)"},
      {2017, false, false, "<none>", "<none>", "211.", "<none>", "<none>", "172.", "<none>",
       "3. z małżonkiem, wg art.6a ust.1", "Do zapłaty..", "R1 - R2"},
      {2018, false, false, "<none>", "<none>", "324.", "<none>", "<none>", "<none>", "<none>", "3. dla wdów i wdowców",
       "Do zapłaty..", "R1 - R2"},
      {2018, true, false, "<none>", "<none>", "324.", "<none>", "<none>", "<none>", "<none>", "3. dla wdów i wdowców",
       "Do zapłaty..", "R1 - R2"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.year) + (c.estate ? " estate" : ""));
    Return r(7, static_cast<std::int16_t>(c.year), c.estate);
    SetPersons(r, c.joint);
    if (c.joint) r.mainPage.method = 1;
    r.EnterSubject(0, 7030, A("20000"));
    // PIT/O gets 1 234 against wages of 20 000, and the deduction shows in full as 1 234,00 on the
    // forms that have 7107 on the main page.
    r.pitO.EnterAmount(PITOPg::OtherIncome, 0, A("1234"));
    r.RecalcAll();
    Sheet sheet(r, true);
    sheet.BuildPages();
    ScopedMsgBoxAnswers answers({IDOK});
    ScopedModalDriver driver({[&](QDialog&) {
      QWidget* main = sheet.Main();
      EXPECT_EQ(ControlLabel<CNumStatic>(main, 7107), c.pitO);
      EXPECT_EQ(ControlLabel<CNumStatic>(main, 7108), c.pitOSpouse);
      if (auto* deduction = FindCtrlAs<CNumStatic>(main, 7107)) {
        EXPECT_EQ(deduction->GetDisplayText(), Pl("1 234,00"));
      }
      sheet.SetActivePage(1);
      // On the person page where the main page does not have them.
      EXPECT_EQ(FindCtrl(sheet.Subject(0), 7107) != nullptr, c.pitO == QStringLiteral("<none>"));
      sheet.SetActivePage(0);
      EXPECT_EQ(ControlLabel<CNumEdit>(main, 7252), c.refund);
      // Enabled only on the joint 2015 return. The 2013 form has no such control and gives false
      // as well.
      EXPECT_EQ(Enabled(main, 7252), c.joint);
      EXPECT_EQ(ControlLabel<CNumEdit>(main, 7191), c.r3);
      EXPECT_EQ(ControlLabel<CNumStatic>(main, 7195), c.aboveR1);
      EXPECT_EQ(ControlLabel<CNumStatic>(main, 7114), c.housingLater);
      EXPECT_EQ(ControlLabel<CNumStatic>(main, 7183), c.art30e);
      // 7191 is missing from the forms of 2017 and 2018, so an absent control is passed over here;
      // the label check of 7191 above catches a wrong absence.
      for (int spouse : {7185, 7187, 7189, 7191})
        if (auto* edit = FindCtrlAs<CNumEdit>(main, spouse)) {
          EXPECT_EQ(edit->isReadOnly(), !c.joint) << spouse;
        }
      EXPECT_EQ(Enabled(main, 2544), !c.estate);
      auto* method = FindCtrlAs<QComboBox>(main, 6945);
      ASSERT_NE(method, nullptr);
      EXPECT_EQ(method->itemText(2), QString::fromUtf8(c.third));
      EXPECT_TRUE(Shows(main, QString::fromUtf8(c.due)));
      EXPECT_TRUE(Shows(main, QString::fromUtf8(c.difference)));
      // No PIT/IP and no refund account on these forms.
      EXPECT_EQ(FindCtrl(main, 7196), nullptr);
      EXPECT_EQ(FindCtrl(main, 2550), nullptr);
      EXPECT_EQ(FindCtrl(main, 2552), nullptr);
      // The organisation's labels lead to their edits.
      for (const auto& [caption, id] :
           {std::pair{"&Nr KRS:", 2532}, {"Cel &1%:", 2533}, {"&Informacje:", 2534}})
        EXPECT_EQ(BuddyOf(main, QString::fromUtf8(caption)), FindCtrl(main, id)) << caption;
      sheet.OnCommand(IDCANCEL);
    }});
    sheet.DoModal();
  }
}

// Checks the taxpayer's page by year: which rows exist, how they are numbered, and what an estate
// may type. The number before the other sources grows with the rows above it: 8 in 2013, 9 from
// 2015 with 7070 on the page, 10 in 2018, where unregistered activity takes 9.
TEST_F(Pit36Sheet19Ui, ThePersonPageOfEachVariant) {
  struct Case {
    int year;
    bool estate, noNip;
    QString sales, unregistered, deceasedLoss, qualified, firstDue;
    bool paidMonths;
    const char *others, *exempt;
  } cases[] = {
      {2013, false, true, "<none>", "<none>", "<none>", "<none>", "261.", false, "8. Inne źródła",
       "Dochód zwolniony od podatku"},
      {2015, false, false, "81.", "<none>", "<none>", "<none>", "274.", false, "9. Inne źródła",
       "Dochód zwolniony od podatku"},
      {2016, false, false, "81.", "<none>", "<none>", "161.", "280.", false, "9. Inne źródła",
       "Dochód zwolniony od podatku"},
      {2018, false, false, "81.", "85.", "164.", "173.", "219.", true, "10. Inne źródła",
       "Zwolnienie wg art.21 ust.1 pkt 63a"},
      {2018, true, false, "81.", "85.", "164.", "173.", "219.", true, "10. Inne źródła",
       "Zwolnienie wg art.21 ust.1 pkt 63a"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.year) + (c.estate ? " estate" : ""));
    Return r(7, static_cast<std::int16_t>(c.year), c.estate);
    SetPersons(r, false);
    // With the NIP cleared the page has to fall back to the PESEL, both in the label and in the
    // value checked near the end.
    if (c.noNip) r.persons[0].nip.clear();
    Sheet sheet(r, true);
    sheet.BuildPages();
    ScopedMsgBoxAnswers answers({IDOK});
    ScopedModalDriver driver({[&](QDialog&) {
      sheet.SetActivePage(1);
      QWidget* page = sheet.Subject(0);
      // Both 2018 rows are of form (26), the only one here with 7100, the card box 2547 and the
      // unregistered activity.
      const bool v26 = c.year == 2018;
      EXPECT_EQ(ControlLabel<CNumEdit>(page, 7070), c.sales);
      EXPECT_EQ(ControlLabel<CNumEdit>(page, 7075), c.unregistered);
      EXPECT_EQ(FindCtrl(page, 7100) != nullptr, v26);
      EXPECT_EQ(ControlLabel<CNumEdit>(page, 7103), c.deceasedLoss);
      EXPECT_EQ(ControlLabel<CNumEdit>(page, 7200), c.qualified);
      // The months: the due of art. 44 ust. 1, on (26) with the paid and
      // both totals.
      EXPECT_EQ(ControlLabel<CNumStatic>(page, 6991), c.firstDue);
      EXPECT_EQ(FindCtrl(page, 7003) != nullptr, c.paidMonths);
      EXPECT_EQ(FindCtrl(page, 7004) != nullptr, c.paidMonths);
      EXPECT_EQ(FindCtrl(page, 7016) != nullptr, c.paidMonths);
      EXPECT_NE(FindCtrl(page, 7028), nullptr);
      // The single caption is expected only where 7003, 7004 and 7016 are absent, so it is the
      // exact opposite of paidMonths.
      EXPECT_EQ(Shows(page, QStringLiteral("Należne zaliczki - art.44")), !c.paidMonths);
      // These forms' texts and marks.
      EXPECT_TRUE(Shows(page, QStringLiteral("4. Działy specjalne prod. rolnej")));
      EXPECT_TRUE(Shows(page, QStringLiteral("5. Umowy o dzieło i zlecenia")));
      EXPECT_TRUE(Shows(page, QString::fromUtf8(c.others)));
      EXPECT_TRUE(Shows(page, QStringLiteral("RAZEM")));
      EXPECT_TRUE(Shows(page, QString::fromUtf8(c.exempt)));
      if (v26) {
        EXPECT_TRUE(Shows(page, QStringLiteral("9. Działalność nierejestr.")));
      }
      auto* foreignOnly = FindCtrlAs<CheckBox>(page, 7203);
      ASSERT_NE(foreignOnly, nullptr);
      EXPECT_EQ(foreignOnly->text(), QStringLiteral("Wyłącznie emerytura-renta zagr."));
      auto* documentation = FindCtrlAs<CheckBox>(page, 7204);
      ASSERT_NE(documentation, nullptr);
      EXPECT_EQ(documentation->text(), QStringLiteral("Dokumentacja wg art.25a ust.1"));
      EXPECT_EQ(FindCtrl(page, 7205), nullptr);
      EXPECT_EQ(FindCtrl(page, 6903), nullptr);
      EXPECT_EQ(FindCtrl(page, 6902), nullptr);
      auto* card = FindCtrlAs<CheckBox>(page, 2547);
      EXPECT_EQ(card != nullptr, v26);
      if (card) {
        EXPECT_EQ(card->text(), QStringLiteral("Osoba posiada ważną KDR"));
      }
      // The estate types none of the deceased's sources or contributions,
      // the deceased's loss only on its own return.
      for (int id : {7030, 7031, 7036, 7037, 7063, 7079, 7083, 7104, 7105})
        EXPECT_EQ(Enabled(page, id), !c.estate) << id;
      EXPECT_EQ(Enabled(page, 7203), !c.estate);
      if (card) {
        EXPECT_EQ(card->isEnabled(), !c.estate);
      }
      EXPECT_TRUE(Enabled(page, 7099));
      EXPECT_TRUE(Enabled(page, 7102));
      if (v26) {
        // On (26) both kinds of return have 7103, with the number 164, but only the estate may
        // type in it.
        EXPECT_EQ(Enabled(page, 7103), c.estate);
      }
      // The identity: the PESEL under its name when there is no NIP.
      auto* idLabel = qobject_cast<QLabel*>(FindCtrl(page, 2538));
      auto* id = qobject_cast<QLabel*>(FindCtrl(page, 4322));
      ASSERT_TRUE(idLabel && id);
      EXPECT_EQ(idLabel->text(), c.noNip ? QStringLiteral("PESEL") : QStringLiteral("NIP"));
      EXPECT_EQ(id->text(), c.noNip ? QStringLiteral("44051401359") : QStringLiteral("1234563218"));
      // The sources of the losses take 50 characters.
      auto* sources = FindCtrlAs<QLineEdit>(page, 7101);
      ASSERT_NE(sources, nullptr);
      FocusWidget(sources);
      TypeText(sources, QString(55, QLatin1Char('x')));
      EXPECT_EQ(sources->text().size(), 50);
      sheet.OnCommand(IDCANCEL);
    }});
    sheet.DoModal();
  }
}

// The entries these forms add, typed key by key: the deceased's loss on the
// estate's person page, R1 to R3 of the settlement up to (24).
TEST_F(Pit36Sheet19Ui, TheDeceasedsLossAndR3AreTypedKeyByKey) {
  // Types into a page's edit and leaves it with Tab. ASSERT_NE returns only from this lambda, so
  // after a missing edit is reported the caller still goes on to its own checks.
  auto type = [](QWidget* page, int id, const char* text) {
    auto* edit = FindCtrlAs<CNumEdit>(page, id);
    ASSERT_NE(edit, nullptr) << id;
    FocusWidget(edit);
    TypeText(edit, QString::fromUtf8(text));
    SendKey(edit, Qt::Key_Tab);
  };
  auto shown = [](QWidget* page, int id) {
    auto* value = FindCtrlAs<CNumStatic>(page, id);
    return value ? value->GetDisplayText() : QStringLiteral("<none>");
  };
  {
    Return r(7, 2018, true);
    SetPersons(r, false);
    // The deceased's wages are entered into the return directly, as the estate's sheet keeps that
    // edit disabled.
    r.EnterSubject(0, 7030, A("5000"));
    r.RecalcAll();
    Sheet sheet(r, true);
    sheet.BuildPages();
    ScopedMsgBoxAnswers answers({IDOK});
    ScopedModalDriver driver({[&](QDialog&) {
      sheet.SetActivePage(1);
      QWidget* page = sheet.Subject(0);
      type(page, 7103, "4500");
      EXPECT_EQ(sheet.GetReturn().S(0).v[7103], A("4500"));
      // 5 000 of wages less the typed loss of 4 500 leaves 500,00.
      EXPECT_EQ(shown(page, 7106), Pl("500,00"));
      sheet.OnCommand(IDCANCEL);
    }});
    sheet.DoModal();
  }
  {
    Return r(7, 2016);
    SetPersons(r, false);
    r.EnterSubject(0, 7030, A("20000"));
    r.RecalcAll();
    Sheet sheet(r, true);
    sheet.BuildPages();
    ScopedMsgBoxAnswers answers({IDOK});
    ScopedModalDriver driver({[&](QDialog&) {
      QWidget* main = sheet.Main();
      type(main, 7186, "100");
      type(main, 7188, "30");
      type(main, 7190, "90");
      // R1 - (R2 + R3) is 100 - (30 + 90) = -20. The negative result is not stored in 7192, which
      // keeps the default amount; it shows without its sign as 20,00 in 7194.
      EXPECT_EQ(shown(main, 7194), Pl("20,00"));
      EXPECT_EQ(sheet.GetReturn().M(7192), CAmount());
      sheet.OnCommand(IDCANCEL);
    }});
    sheet.DoModal();
  }
}

TEST_F(Pit36Sheet19Ui, Gallery) {
  struct Shot {
    bool estate;
    int page;  // 0 main, 1 taxpayer
    const char* name;
  } shots[] = {{false, 0, "pit36-26-main"},
               {false, 1, "pit36-26-taxpayer"},
               {true, 0, "pit36s-26-main"},
               {true, 1, "pit36s-26-taxpayer"}};
  for (const Shot& s : shots) {
    for (int scheme : {0, 2}) {
      SetColorScheme(scheme);
      Return r(7, 2018, s.estate);
      SetPersons(r, false);
      r.EnterSubject(0, 7030, A("60000"));
      r.EnterSubject(0, 7036, A("4100"));
      r.isNew = true;
      Sheet sheet(r, true);
      sheet.BuildPages();
      ShootSheet(sheet, QString::fromUtf8(s.name), scheme, s.page);
    }
  }
  // The scheme outlives the sheets; without this the tests that run afterwards would start in
  // scheme 2.
  SetColorScheme(0);
}

}  // namespace ed19sheet_ui_test
