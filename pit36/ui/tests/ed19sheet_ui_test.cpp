// PIT-36 up to 2018 and the estate's PIT-36S (26) on the edition-29 sheet:
// opened from the tax hub as the user does, a figure typed key by key and
// the tax seen; the pictures of (26) and PIT-36S (26) in both schemes.
#include <gtest/gtest.h>

#include "base/msgbox/msgbox_answers.h"
#include "baseui/ui/controls/numedit.h"
#include "baseui/ui/controls/numstatic.h"
#include "baseui/ui/dialogs/ctrlid.h"
#include "baseui/ui/dialogs/screenfit.h"
#include "baseui/ui/testing/uiactions.h"
#include "base/xml/xmldom.h"
#include "edeclarations/kit/edekopen.h"
#include "ownertax/taxhub.h"
#include "ownertax/ui/tests/ownertaxuitest.h"
#include "pit36/edition19/pit36return19.h"
#include "pit36/tests/ed29test.h"
#include "pit36/ui/pit36pages29.h"
#include "pit36/ui/pit36sheet29.h"
#include "pit36/ui/pit36ui.h"

namespace {

using kalder::testing::FocusWidget;
using kalder::testing::ScopedModalDriver;
using kalder::testing::SendKey;
using kalder::testing::TypeText;
using PIT36_19::Return;
using PIT36_29::Sheet;

QString Pl(QString text) { return text.replace(' ', QChar(0x00A0)); }

class Pit36Sheet19Ui : public OwnerTaxUiTest {
 protected:
  Pit36Sheet19Ui() {
    SetDialogScreenSize(QSize(1600, 1200));
    InstallPit36Ui();
  }
  std::int32_t owner = ownertaxdata::MakeOwner("Nowak", "Jan", "5260250274", "75051712345");
};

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
    o.town = "Gniezno";
    o.postOffice = "Gniezno";
    o.estate = c.estate;
    TaxHub hub(o, 2018);
    ASSERT_TRUE(hub.LoadData());
    // No PIT-5 of the year: zeros taken; the new return closed unsent.
    ScopedMsgBoxAnswers answers({IDYES, IDOK});
    bool shown = false;
    ScopedModalDriver driver({[&](QDialog& d) {
      shown = true;
      auto& sheet = static_cast<Sheet&>(d);
      EXPECT_EQ(sheet.windowTitle(), c.caption);
      EXPECT_EQ(sheet.GetPage(0)->GetTemplateId(), 228u);
      EXPECT_EQ(sheet.GetPage(1)->GetTemplateId(), 656u);
      // The taxpayer's PIT/M follows PIT/B; the deceased has none.
      EXPECT_EQ(sheet.GetPage(3)->GetTitle() == QStringLiteral("PIT/M"), c.taxpayersPitM);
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
      FocusWidget(wages);
      TypeText(wages, QStringLiteral("10000"));
      SendKey(wages, Qt::Key_Tab);
      // 2018's scale: 18 % of 10 000 less 1 086,41.
      sheet.SetActivePage(0);
      auto* tax = FindCtrlAs<CNumStatic>(sheet.Main(), 7141);
      ASSERT_NE(tax, nullptr);
      EXPECT_EQ(tax->GetDisplayText(), Pl("713,59"));
      sheet.OnCommand(IDCANCEL);
    }});
    EXPECT_TRUE(RunHubOpener(hubctl::kPit36, hub));
    EXPECT_TRUE(shown) << answers.lastText();
    ASSERT_EQ(answers.asked().size(), 2u) << answers.lastText();
    EXPECT_EQ(answers.asked()[1].text, "Deklaracja nie będzie zapamiętana, gdyż nie została wysłana ani zarejestrowana");
  }
}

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
    row.document = ParseXml(doc.ToXmlText(true), "Deklaracja", false);
    row.filler = filler;
    row.edekFlag = 1;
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
      const QString path = QStringLiteral(KALDER_BINARY_DIR "/gallery/") + QString::fromUtf8(s.name) +
                           (scheme == 2 ? QStringLiteral("-dark.png") : QStringLiteral(".png"));
      EXPECT_TRUE(kalder::testing::ShootModal([&] { sheet.DoModal(); }, path,
                                              [&](QDialog&) { sheet.SetActivePage(s.page); }))
          << s.name;
    }
  }
  SetColorScheme(0);
}

}  // namespace
