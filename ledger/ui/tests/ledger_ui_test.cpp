// The dialogs of the tax book and the lump-sum record: what they do, and
// their pictures in the light and the dark scheme in gallery/.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <functional>

#include "base/amount/numberformat_scope.h"
#include "base/app/appcontext.h"
#include "base/dates/dateformat_scope.h"
#include "base/msgbox/msgbox_answers.h"
#include "baseui/display/displaysettings.h"
#include "baseui/ui/controls/boldlistbox.h"
#include "baseui/ui/controls/grid.h"
#include "baseui/ui/dialogs/screenfit.h"
#include "baseui/ui/testing/modaldriver.h"
#include "baseui/ui/testing/render.h"
#include "baseui/ui/testing/uiactions.h"
#include "baseui/ui/testing/uiapp.h"
#include "documents/tests/firmdbtest.h"
#include "ledger/ui/analysisdlgs.h"
#include "ledger/ui/deductionsheet.h"
#include "ledger/ui/ryczobldlg.h"
#include "ledger/ui/stocktakedlg.h"

using kalder::testing::RenderToPng;
using kalder::testing::ScopedModalDriver;

namespace {

class LedgerUiTest : public FirmDbTest {
 protected:
  LedgerUiTest() {
    // A QApplication must exist before any widget is made. The fixed screen size keeps the
    // dialogs' fitting independent of the machine that runs the tests.
    kalder::testing::EnsureApplication();
    SetDialogScreenSize(QSize(1280, 1024));
  }
  ~LedgerUiTest() override {
    // The screen size and the colour scheme are global, so both go back to their defaults for the
    // tests that follow.
    SetDialogScreenSize(QSize());
    SetColorScheme(0);
  }

  // Scheme 2 is the dark one: "CSelDlg" gives ledger-CSelDlg.png in scheme 0 and
  // ledger-CSelDlg-dark.png in scheme 2.
  static QString GalleryPath(const QString& name, int scheme) {
    return QStringLiteral(KALDER_BINARY_DIR "/gallery/ledger-") + name +
           (scheme == 2 ? QStringLiteral("-dark.png") : QStringLiteral(".png"));
  }

  // Runs the dialog in both schemes and writes its pictures.
  template <class Dialog>
  void Shoot(const QString& name, const std::function<std::unique_ptr<Dialog>()>& make,
             const std::function<void(Dialog&)>& before = {}) {
    for (int scheme : {0, 2}) {
      SetColorScheme(scheme);
      // Made anew after the scheme is set, so it is built in the scheme it is pictured in. The
      // maker therefore runs twice, and any message box answer it needs has to be pushed inside
      // it.
      auto dialog = make();
      EXPECT_TRUE(kalder::testing::ShootModal([&] { dialog->DoModal(); }, GalleryPath(name, scheme),
                                              [&](QDialog&) {
                                                // The step is optional, and calling an empty
                                                // std::function would throw.
                                                if (before) before(*dialog);
                                              }))
          << name.toStdString();
    }
    SetColorScheme(0);
  }

  LumpSumOwner Owner(int year, int first, int last) {
    LumpSumOwner o;
    o.ownerId = 3;
    o.year = year;
    o.firstMonth = first;
    o.lastMonth = last;
    o.displayName = "J. Nowak";
    o.firstName = "Jan";
    o.surname = "Nowak";
    // Raw amounts count ten-thousandths, so both thresholds are 100 000,00.
    o.threshold = o.splitThreshold = CAmount::FromRaw(1000000000);
    return o;
  }
  // A computation of two sources whose revenue is given.
  std::unique_ptr<RyczOblDlg> Computation(int year) {
    // The owner's period is March alone; the months before it stay uncomputed, which is why
    // Prepare() asks a question that its callers must answer.
    auto dlg = std::make_unique<RyczOblDlg>(Owner(year, 3, 3));
    dlg->Computation().SetRevenueLoader([](const LumpSumSource& s, int, CAmount out[12][kLumpSumPositions]) {
      // The loader fills the caller's array, so every position of every month is cleared before
      // March, index 2, gets its values.
      for (int m = 0; m < 12; ++m)
        for (int p = 0; p < kLumpSumPositions; ++p) out[m][p] = CAmount();
      // In March the business has 120 000,00 at position 0 and 5 000,00 at position 4, the rental
      // 30 000,00 at position 6.
      out[2][s.rental ? 6 : 0] = CAmount::FromRaw(s.rental ? 300000000 : 1200000000);
      out[2][4] = s.rental ? CAmount() : CAmount::FromRaw(50000000);
      return true;
    });
    return dlg;
  }
  std::vector<LumpSumSource> Sources() {
    LumpSumSource shop, flat;
    shop.id = 1;
    shop.name = "Sklep Nowak";
    shop.shares.fill(ShareRatio::Whole());
    flat.id = 2;
    flat.rental = true;
    flat.name = "Najem lokalu";
    // A half share, which the computation's grid shows as "50%".
    flat.shares.fill({1, 50, 100});
    return {shop, flat};
  }

  // The expected texts, such as "60,00", are Polish whatever the machine's settings; the scoped
  // members hold the formats for the length of a test.
  ScopedNumberFormat numbers_{ScopedNumberFormat::Polish()};
  ScopedDateFormat dates_{ScopedDateFormat::Polish()};
  ScopedMsgBoxAnswers answers;
};

TEST_F(LedgerUiTest, StocktakingDialogShowsCostsAndKeepsItsValuesWhenSavingFails) {
  // The December before the dialog's year: it fills slot 0 and is the stock that the year opens
  // with.
  Sql("INSERT INTO Spis (rok, miesiac, wartosc) VALUES (2023, 12, 1000000)");
  // Makes each insert into Spis fail while the row above stays. Being temporary, the trigger
  // belongs to this connection and leaves the database's own schema alone.
  Sql("CREATE TEMP TRIGGER fail_spis BEFORE INSERT ON main.Spis BEGIN SELECT RAISE(ABORT, 'fault'); END");
  CSpNatDlg dlg(kFirm, true, 2024, "Firma Pełna", "Polna 1, 00-950 Warszawa", "5260250274");
  dlg.Set().Load();
  ScopedModalDriver driver({[&](QDialog& d) {
    EXPECT_TRUE(dlg.Box(0)->isChecked());
    // isVisibleTo() asks whether the box would show with its dialog, so it tests the box's own
    // hiding. The box appears only once slot 12, the year's end, is ticked.
    EXPECT_FALSE(dlg.DecemberBox()->isVisibleTo(&d));
    dlg.Box(6)->click();
    dlg.Edit(6)->SetAmount(CAmount::FromRaw(400000));
    // The opening 100,00 less the 40,00 entered for slot 6: raw 1000000 - 400000 = 600000, shown
    // as 60,00.
    EXPECT_EQ(dlg.Cost(6)->text().toStdString(), "60,00");
    dlg.Box(12)->click();
    EXPECT_TRUE(dlg.DecemberBox()->isVisibleTo(&d));
    dlg.OnCommand(IDOK);
    EXPECT_TRUE(d.isVisible());  // the failed save keeps it open
    EXPECT_EQ(dlg.Edit(6)->GetAmount(), CAmount::FromRaw(400000));
    // The dialog is still open after the failed save, so the driver has to close it or DoModal()
    // would not return.
    d.done(IDCANCEL);
  }});
  dlg.DoModal();
  EXPECT_FALSE(answers.asked().empty());
  // Only the row inserted at the start: the failed save added nothing.
  EXPECT_EQ(Scalar("SELECT COUNT(*) FROM Spis"), 1);
}

// A stocktaking below zero is refused as typed (§ 29 of the tax-book
// regulation of 23.12.2019: quantities at prices), the focus on its field and
// nothing stored; typed over with 30 000,00 it is saved.
TEST_F(LedgerUiTest, StocktakingDialogRefusesANegativeValue) {
  CSpNatDlg dlg(kFirm, true, 2025, "Firma Pełna", "Polna 1, 00-950 Warszawa", "5260250274");
  dlg.Set().Load();
  // Taken down while the dialog is open and compared after it closes, because the second OK
  // changes what the dialog and the message answers hold.
  std::string told;
  bool focused = false, open = false;
  ScopedModalDriver driver({[&](QDialog& d) {
    dlg.Box(12)->click();
    QWidget* edit = dlg.Edit(12);
    kalder::testing::FocusWidget(edit);
    kalder::testing::TypeText(edit, QStringLiteral("-5000"));
    dlg.OnCommand(IDOK);
    told = answers.lastText();
    open = d.isVisible();
    focused = QApplication::focusWidget() == edit;
    EXPECT_EQ(Scalar("SELECT COUNT(*) FROM Spis"), 0);
    // Selects the whole text, so the new amount replaces "-5000" instead of being added to it.
    kalder::testing::SendKey(edit, Qt::Key_A, Qt::ControlModifier);
    kalder::testing::TypeText(edit, QStringLiteral("30000"));
    dlg.OnCommand(IDOK);
  }});
  EXPECT_EQ(dlg.DoModal(), IDOK);
  // The message names the slot by its meaning and shows the amount as formatted, with a no-break
  // space between the thousands.
  EXPECT_EQ(told,
            "Wartość spisu z natury (koniec roku podatkowego 2025) nie może być ujemna: "
            "-5\u00a0000,00 zł.");
  EXPECT_TRUE(open);
  EXPECT_TRUE(focused);
  EXPECT_EQ(Scalar("SELECT wartosc FROM Spis WHERE rok = 2025 AND miesiac = 12"), 30000);
}

TEST_F(LedgerUiTest, ComputationCancelAsksOnlyAfterChangesThatAreSaved) {
  SetDatabaseFolder(dir.path());
  auto dlg = Computation(2024);
  // Pushed before Prepare(), which shows the question itself.
  answers.Push(IDYES);  // the earlier months were never computed
  ASSERT_TRUE(dlg->Prepare(Sources()));
  ScopedModalDriver driver({[&](QDialog& d) {
    EXPECT_EQ(dlg->Grid()->GetCellText(1, 0).toStdString(), "Sklep Nowak");
    EXPECT_EQ(dlg->Grid()->GetCellText(2, 1).toStdString(), "50%");
    // Clicking a relief does not count as a change, so the cancel that follows must close without
    // asking.
    dlg->ReliefBox(0)->click();
    EXPECT_FALSE(dlg->IsModified());
    dlg->OnCommand(IDCANCEL);
    // A result other than IDCANCEL, so a dialog that had to be forced shut fails the check below.
    if (d.isVisible()) d.done(IDABORT);  // it should have closed by itself
  }});
  // Counted after Prepare(), so its own question is left out and only boxes shown by the dialog's
  // run would raise the number.
  const std::size_t asked = answers.asked().size();
  EXPECT_EQ(dlg->DoModal(), IDCANCEL);
  EXPECT_EQ(answers.asked().size(), asked);
}

TEST_F(LedgerUiTest, SelectionOfALumpSumFirmWithoutVatOffersOnlySales) {
  CSelDlg dlg(kFirm, false, false, 2024);
  ScopedModalDriver driver({[&](QDialog& d) {
    for (int c = 0; c < selclass::kCount; ++c)
      EXPECT_EQ(dlg.ClassBox(c)->isVisibleTo(&d), c == selclass::kSales) << c;
    EXPECT_FALSE(dlg.SourceRadio(2)->isVisibleTo(&d));
    EXPECT_EQ(dlg.SourceRadio(1)->text().toStdString(), "Ewidencja przychodów");
    d.done(IDCANCEL);
  }});
  dlg.DoModal();
}

TEST_F(LedgerUiTest, DeductionPagesByYear) {
  struct Case {
    int year;
    // One kind changes pages between the years, the health contributions: 13 + 6 and 14 + 5 both
    // make 19.
    int page1, page2;
    const char* healthPage;
  } cases[] = {{2021, 13, 6, "Odliczenia od podatku"}, {2022, 14, 5, "Odliczenia od przychodu"}};
  for (const Case& c : cases) {
    LumpSumDeductionsSheet sheet(3, c.year, "Jan Nowak");
    EXPECT_EQ(sheet.Page(1)->GetKindCount(), c.page1);
    EXPECT_EQ(sheet.Page(2)->GetKindCount(), c.page2);
    // Page() counts from 1: the deductions from revenue are page 1, those from tax page 2.
    const int page = std::string(c.healthPage) == "Odliczenia od podatku" ? 2 : 1;
    bool found = false;
    // Searched by name, so the test does not depend on the kind's place within the page.
    for (int k = 0; k < sheet.Page(page)->GetKindCount(); ++k)
      found = found || sheet.Page(page)->GetKindName(k) == "Składki zdrowotne ZUS";
    EXPECT_TRUE(found) << c.year;
  }
}

// Only the making of each picture is checked; nothing compares it with an earlier one.
TEST_F(LedgerUiTest, Gallery) {
  SetDatabaseFolder(dir.path());
  // Raw values again: 15 000,00 at the end of 2023 and 12 345,67 in June 2024.
  Sql("INSERT INTO Spis (rok, miesiac, wartosc) VALUES (2023, 12, 150000000)");
  Sql("INSERT INTO Spis (rok, miesiac, wartosc) VALUES (2024, 6, 123456700)");
  Shoot<CSpNatDlg>(QStringLiteral("CSpNatDlg"), [&] {
    auto d = std::make_unique<CSpNatDlg>(kFirm, true, 2024, "Firma Pełna", "Polna 1", "5260250274");
    d->Set().Load();
    return d;
  });
  Shoot<RyczOblDlg>(QStringLiteral("RyczOblDlg"), [&] {
    auto d = Computation(2024);
    // Inside the maker, so each of the two schemes has its own answer for Prepare().
    answers.Push(IDYES);
    EXPECT_TRUE(d->Prepare(Sources()));
    return d;
  });
  for (int page : {1, 2}) {
    Shoot<LumpSumDeductionsSheet>(
        page == 1 ? QStringLiteral("RyczOdlPg1") : QStringLiteral("RyczOdlPg2"),
        [&] {
          auto s = std::make_unique<LumpSumDeductionsSheet>(3, 2024, "Jan Nowak");
          s->Data().month(1).SetAmount(pit28::kSocial, CAmount::FromRaw(14000000));
          s->Data().month(2).SetAmount(pit28::kSocial, CAmount::FromRaw(14000000));
          s->Data().month(3).SetAmount(pit28::kApprentices, CAmount::FromRaw(2500000));
          return s;
        },
        [page](LumpSumDeductionsSheet& s) {
          // SetActivePage() counts from 0, unlike Page(), so 1 brings up the second page.
          if (page == 2) s.SetActivePage(1);
        });
  }
  Shoot<DefectsDlg>(QStringLiteral("DefectsDlg"), [] { return std::make_unique<DefectsDlg>(); });
  Shoot<CSelDlg>(QStringLiteral("CSelDlg"), [&] { return std::make_unique<CSelDlg>(kFirm, true, true, 2024); });
}

}  // namespace
