// PIT-36L (9) to (15) and PIT-36LS (15) on the flat-rate sheet, driven as
// the user does: typing key by key, Tab, Space on the "&Korekta" box; the
// pages each variant holds, the estate's edits, a stored estate return
// opened from the register. With the pictures of (15) and PIT-36LS (15).
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QLabel>
#include <QLineEdit>

#include "base/msgbox/msgbox_answers.h"
#include "bank/ui/transfers/taxtransferdlg.h"
#include "base/xml/xmldom.h"
#include "baseui/ui/controls/numedit.h"
#include "baseui/ui/controls/numstatic.h"
#include "baseui/ui/dialogs/basesheet.h"
#include "baseui/ui/dialogs/ctrlid.h"
#include "baseui/ui/dialogs/screenfit.h"
#include "baseui/ui/testing/uiactions.h"
#include "edeclarations/kit/edekopen.h"
#include "edeclarations/ui/attachmentdlgs.h"
#include "ownertax/tests/ownertaxdata.h"
#include "ownertax/ui/tests/ownertaxuitest.h"
#include "pit36l/tests/pit36l09test.h"
#include "pit36l/ui/flatsheet.h"
#include "pit36l/ui/tests/flatuitest.h"
#include "pit36l/ui/pit36leditions.h"

namespace {

using kalder::testing::FocusWidget;
using kalder::testing::ScopedModalDriver;
using kalder::testing::SendKey;
using pit36ltest::A;
using PIT36L09::PIT36LReturn;

using flatuitest::Ctrl;
using flatuitest::Pl;
using flatuitest::Shown;
using flatuitest::Type;

class Pit36L09SheetUi : public OwnerTaxUiTest {
 protected:
  Pit36L09SheetUi() { SetDialogScreenSize(QSize(1600, 1200)); }
};

TEST_F(Pit36L09SheetUi, EntriesRecomputeAndTheCorrectionBoxAddsItsPage) {
  PIT36LReturn r(7, 2018);
  pit36l09test::FillSample(r);
  r.IsNewlyFilled = true;
  FlatSheet sheet(r, PIT36L09::MakeLayout(r), true);
  sheet.SetSheetModified(true);
  sheet.AddPages();
  ScopedMsgBoxAnswers answers({IDOK});
  ScopedModalDriver driver({[&](QDialog&) {
    EXPECT_EQ(sheet.windowTitle(), QStringLiteral("Nowo tworzony PIT-36L(15) za rok 2018"));
    EXPECT_EQ(sheet.GetPageCount(), 3);  // main, PIT/B, PIT/ZG
    QWidget* main = sheet.MainPage();
    EXPECT_EQ(Shown(main, 6819), Pl("134 000,00"));
    // Losses typed above the advances' hold; the income left follows.
    Type(main, 6813, QStringLiteral("2500"));
    EXPECT_EQ(r.Page.P(25), A("2500"));
    EXPECT_EQ(Shown(main, 6819), Pl("132 500,00"));
    EXPECT_FALSE(Ctrl<QWidget>(main, 6814)->isEnabled());  // the deceased's loss: estates only
    Type(main, 2532, QStringLiteral("0000012345"));
    EXPECT_EQ(r.Page.P(142), A("211.7"));  // 1 % of 21 175

    auto* correction = Ctrl<QAbstractButton>(main, 4318);
    FocusWidget(correction);
    SendKey(correction, Qt::Key_Space);
    EXPECT_EQ(r.Page.Purpose, 1);
    ASSERT_EQ(sheet.GetPageCount(), 4);
    EXPECT_NE(dynamic_cast<ORD_ZU_Pg*>(sheet.GetPage(3)), nullptr);
    SendKey(correction, Qt::Key_Space);
    EXPECT_EQ(r.Page.Purpose, 0);
    EXPECT_EQ(sheet.GetPageCount(), 3);
    sheet.OnCommand(IDCANCEL);
  }});
  EXPECT_EQ(sheet.DoModal(), IDCANCEL);
  EXPECT_EQ(answers.lastText(), "Deklaracja nie będzie zapamiętana, gdyż nie została wysłana ani zarejestrowana");
}

TEST_F(Pit36L09SheetUi, NineHasNoPitZgAndSettlesR3) {
  PIT36LReturn r(7, 2013);
  pit36l09test::FillSample(r);
  FlatSheet sheet(r, PIT36L09::MakeLayout(r), false);
  sheet.AddPages();
  ScopedMsgBoxAnswers answers({IDOK});
  ScopedModalDriver driver({[&](QDialog&) {
    EXPECT_EQ(sheet.windowTitle(), QStringLiteral("PIT-36L(9) za rok 2013"));
    EXPECT_EQ(sheet.GetPageCount(), 2);  // main, PIT/B
    QWidget* main = sheet.MainPage();
    EXPECT_EQ(FindCtrl(main, 6811), nullptr);  // the exemption is (15)'s
    auto* year = qobject_cast<CNumEdit*>(FindCtrl(main, 6902));
    ASSERT_NE(year, nullptr);
    EXPECT_EQ(year->GetLabel(), QStringLiteral("12."));
    EXPECT_FALSE(year->isEnabled());
    Type(main, 6844, QStringLiteral("100"));
    Type(main, 6846, QStringLiteral("130"));
    EXPECT_EQ(Shown(main, 6848), Pl("30,00"));
    EXPECT_EQ(r.Page.P(115), A("570"));  // 22 000 + 30 paid against 21 460
    sheet.OnCommand(IDCANCEL);
  }});
  sheet.DoModal();
}

TEST_F(Pit36L09SheetUi, ATaxpayerWithoutNipIsShownByPesel) {
  struct Case {
    const char* nip;
    const char* label;
    const char* shown;
  } cases[] = {{"5260250274", "NIP", "5260250274"}, {"", "PESEL", "75051712345"}};
  for (const Case& c : cases) {
    PIT36LReturn r(7, 2013);
    pit36l09test::FillSample(r);
    r.Persons[0].nip = c.nip;
    r.Persons[0].pesel = "75051712345";
    FlatSheet sheet(r, PIT36L09::MakeLayout(r), false);
    sheet.AddPages();
    ScopedModalDriver driver({[&](QDialog&) {
      QWidget* main = sheet.MainPage();
      auto* label = qobject_cast<QLabel*>(FindCtrl(main, 2538));
      ASSERT_NE(label, nullptr);
      EXPECT_EQ(label->text(), QString::fromUtf8(c.label));
      EXPECT_EQ(qobject_cast<QLineEdit*>(FindCtrl(main, 4322))->text(), QString::fromUtf8(c.shown));
      sheet.OnCommand(IDCANCEL);
    }});
    sheet.DoModal();
  }
}

TEST_F(Pit36L09SheetUi, TheEstatesTransferCarriesItsSymbolAndPeriod) {
  for (bool estate : {true, false}) {
    PIT36LReturn r(7, 2018, estate);
    pit36l09test::FillSample(r);
    r.Page.EnterDeduction(110, A("3000"));  // 2 460 to pay
    FlatSheet sheet(r, PIT36L09::MakeLayout(r), false);
    sheet.AddPages();
    std::string symbol, period;
    ScopedMsgBoxAnswers answers({IDOK});
    ScopedModalDriver driver({[&](QDialog&) {
                                Ctrl<QAbstractButton>(sheet.MainPage(), 2413)->click();
                                sheet.OnCommand(IDCANCEL);
                              },
                              [&](QDialog& d) {
                                auto& t = static_cast<CTransferPodatkiDlg&>(d);
                                symbol = t.formSymbol;
                                period = t.period;
                                t.OnCommand(IDCANCEL);
                              }});
    sheet.DoModal();
    EXPECT_EQ(symbol, estate ? "PT36LS" : "PIT36L");
    EXPECT_EQ(period, "18R");
  }
}

// An estate's return from the register opens as PIT-36LS with its own
// edits, checked against the books (which hold no business now); No opens
// it as stored.
TEST_F(Pit36L09SheetUi, AStoredEstateReturnOpensAsPit36LS) {
  PIT36LReturn made(7, 2018, true);
  pit36l09test::FillSample(made);
  pit36l09test::Written w;
  {
    ScopedMsgBoxAnswers quiet;
    w = pit36l09test::Write(made);
    ASSERT_TRUE(w.ok) << quiet.lastText();
  }
  StoredDeclaration row;
  row.symbol = "PIT-36LS";
  row.id = ownertaxdata::MakeOwner("Nowak", "Jan", "5260250274");
  row.filler = w.filler;
  row.document = ParseXml(w.doc.ToXmlText(true), "Deklaracja", true);
  QString title;
  bool deceased = false, social = true, modified = true;
  ScopedMsgBoxAnswers answers({IDNO});
  ScopedModalDriver driver({[&](QDialog& dlg) {
    title = dlg.windowTitle();
    auto* sheet = dynamic_cast<BaseSheet*>(&dlg);
    modified = sheet && sheet->IsModified();
    deceased = Ctrl<QWidget>(&dlg, 6814)->isEnabled();
    social = Ctrl<QWidget>(&dlg, 6815)->isEnabled();
    dlg.done(IDABORT);
  }});
  PIT36L09::OpenEDeclaration(row, nullptr);
  EXPECT_EQ(title, QStringLiteral("PIT-36LS(15) za rok 2018"));
  ASSERT_EQ(answers.asked().size(), 1u);
  const std::string& asked = answers.asked()[0].text;
  EXPECT_EQ(asked.rfind("Zeznanie jest nieaktualne.\nZmieniły się:\n", 0), 0u) << asked;
  EXPECT_NE(asked.find("\n - PIT/B\n"), std::string::npos) << asked;
  EXPECT_FALSE(modified);
  EXPECT_TRUE(deceased);
  EXPECT_FALSE(social);
}

// The hub's "PIT-36L..." before 2019 and an estate's "PIT-36LS..." of 2018
// open this edition, filled from the owner's (empty) records.
TEST_F(Pit36L09SheetUi, TheHubOpensTheReturnOfTheYear) {
  const std::int32_t owner = ownertaxdata::MakeOwner("Nowak", "Jan", "5260250274");
  const CIncomeSrcList0 none;
  const struct {
    int year;
    bool estate;
    const char* title;
  } cases[] = {
      {2018, true, "Nowo tworzony PIT-36LS(15) za rok 2018"},
      {2016, false, "Nowo tworzony PIT-36L(12) za rok 2016"},
      {2011, false, "Nowo tworzony PIT-36L(9) za rok 2011"},
  };
  for (const auto& c : cases) {
    pit36lui::NewReturn n;
    n.owner = owner;
    n.year = c.year;
    n.lastName = "Nowak";
    n.firstName = "Jan";
    n.nip = "5260250274";
    n.sources = &none;
    n.estate = c.estate;
    QString title;
    ScopedMsgBoxAnswers answers({IDYES});  // the twelve months missing: zeros
    ScopedModalDriver driver({[&](QDialog& dlg) {
      title = dlg.windowTitle();
      dlg.done(IDABORT);
    }});
    pit36lui::OpenNewReturn(n, nullptr);
    EXPECT_EQ(title, QString::fromUtf8(c.title));
    EXPECT_EQ(answers.asked().front().text.rfind("Brak PIT-5L za STY., LUT., MAR.", 0), 0u);
  }
}

TEST_F(Pit36L09SheetUi, Gallery) {
  for (bool estate : {false, true}) {
    for (int scheme : {0, 2}) {
      SetColorScheme(scheme);
      PIT36LReturn r(7, 2018, estate);
      pit36l09test::FillSample(r);
      r.IsNewlyFilled = true;
      FlatSheet sheet(r, PIT36L09::MakeLayout(r), true);
      sheet.AddPages();
      ShootSheet(sheet, estate ? QStringLiteral("pit36ls-15") : QStringLiteral("pit36l-15"), scheme);
    }
  }
  SetColorScheme(0);
}

}  // namespace
