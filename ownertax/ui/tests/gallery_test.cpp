// Pictures of every window of the owner's income tax, in the light and the
// dark scheme, in gallery/.
#include <gtest/gtest.h>

#include "firms/ui/zrdbro.h"
#include "ownertax/sourcelists.h"
#include "ownertax/ui/pit5lsheet.h"
#include "ownertax/ui/pit5sheet.h"
#include "ownertax/ui/pitsdlg.h"
#include "ownertax/ui/simplepit.h"
#include "ownertax/ui/sourcedlgs.h"
#include "ownertax/ui/spousedlg.h"
#include "ownertax/ui/taxcalcdlg.h"
#include "ownertax/ui/tests/ownertaxuitest.h"
#include "ownertax/ui/yearreviewdlg.h"

namespace {

using namespace ownertaxdata;

class OwnerTaxGallery : public OwnerTaxUiTest {
 protected:
  void SetUp() override {
    owner = MakeOwner("Wiśniewska", "Anna", "5260250274", "75051712345");
    shop = MakeSource("Sklep spożywczy", true, false, 2024, {12000, 13000, 14000}, {7000, 6500, 9000});
    flat = MakeSource("Mieszkanie na wynajem", true, true, 2024, {2500, 2500, 2500}, {300, 0, 0});
    SetShares(owner, {Share(false, shop, 2024, 1, 2024, 12, {1, 50, 100}), Share(false, flat, 2024, 1, 2024, 12)});
    ASSERT_TRUE(CollectIncomeSources(owner, 2024, lump, general, rental, nullptr));
  }
  std::int32_t owner = 0, shop = 0, flat = 0;
  CIncomeSrcList0 lump, general, rental;
};

TEST_F(OwnerTaxGallery, EveryDialogAndPage) {
  Shoot<CTaxCalcDlg>("taxcalc", [] { return std::make_unique<CTaxCalcDlg>(2024); });
  for (int year : {2024, 2022}) {
    OwnerRecord record;
    ASSERT_TRUE(record.Load(owner));
    Shoot<CPitsDlg>(QStringLiteral("hub-%1").arg(year), [&] {
      auto dlg = std::make_unique<CPitsDlg>(HubOwner::FromRecord(record, year), year);
      EXPECT_TRUE(dlg->LoadData());
      return dlg;
    });
  }
  Shoot<SpouseDlg>("spouse", [&] {
    auto dlg = std::make_unique<SpouseDlg>(owner, 2024, "A. Wiśniewska");
    EXPECT_TRUE(dlg->Load());
    return dlg;
  });
  for (int year : {2024, 2025}) {
    Shoot<CDochAllDlg>(QStringLiteral("source-general-%1").arg(year), [&] {
      auto dlg = std::make_unique<CDochAllDlg>(shop, "Sklep spożywczy", year);
      dlg->figures.values[kZrdRevenue][0] = Zloty(12000);
      dlg->figures.values[kZrdCosts][0] = Zloty(7000);
      return dlg;
    });
  }
  for (int year : {2020, 2021, 2023, 2025}) {
    Shoot<CDochRyczAllDlg>(QStringLiteral("source-lumpsum-%1").arg(year), [&] {
      auto dlg = std::make_unique<CDochRyczAllDlg>(flat, "Mieszkanie na wynajem", true, year);
      // The rental's own rate: the third position up to 2020, the seventh from 2021.
      dlg->figures.values[kZrdIncome20 + (year <= 2020 ? 2 : 6)][0] = Zloty(2500);
      return dlg;
    });
  }
  CAmount revenue[12], costs[12];
  ShareRatio shares[12];
  for (int m = 0; m < 12; ++m) {
    revenue[m] = Zloty(1000 + 100 * m);
    costs[m] = Zloty(400);
    shares[m] = m < 6 ? ShareRatio{1, 50, 100} : ShareRatio::Whole();
  }
  Shoot<CDochDlg>("owner-income", [&] {
    return std::make_unique<CDochDlg>(owner, 2024, "Sklep spożywczy", "5260250274", false, revenue, costs, shares);
  });
  CAmount lumpRevenue[12][kLumpSumPositions] = {};
  for (int m = 0; m < 12; ++m) lumpRevenue[m][6] = Zloty(2500);
  Shoot<CDochRyczDlg>("owner-lumpsum", [&] {
    return std::make_unique<CDochRyczDlg>("Mieszkanie na wynajem", false, true, 2024, lumpRevenue, shares);
  });
  const std::vector<std::string> titles = {"poz.23", "poz.24", "zdrowotne odliczane od dochodu"};
  std::vector<CAmount> amounts(36);
  for (std::size_t i = 0; i < amounts.size(); ++i)
    amounts[i] = Zloty(100 * static_cast<std::int64_t>(i % 7));
  for (bool total : {false, true}) {
    Shoot<CYearReviewDlg>(total ? QStringLiteral("review-total") : QStringLiteral("review"), [&] {
      auto dlg = std::make_unique<CYearReviewDlg>(amounts.data(), titles, total);
      dlg->setWindowTitle(QStringLiteral("Zestawienie roczne"));
      return dlg;
    });
  }
  for (int page = 0; page < 5; ++page) {
    Shoot<CPit5Sheet>(QStringLiteral("pit5-page%1").arg(page + 1), [&] {
      auto sheet = std::make_unique<CPit5Sheet>(2024, 3, "A. Wiśniewska", owner);
      answers.Push(IDYES);
      EXPECT_TRUE(sheet->Prepare(general, rental, false));
      return sheet;
    }, [page](CPit5Sheet& s) { s.SetActivePage(page); });
  }
  for (int month : {5, 9}) {
    for (int page = 0; page < 4; ++page) {
      Shoot<CPit5LSheet>(QStringLiteral("pit5l-%1-page%2").arg(month).arg(page + 1), [&] {
        auto sheet = std::make_unique<CPit5LSheet>(owner, 2022, month, "A. Wiśniewska");
        answers.Push(IDYES);
        EXPECT_TRUE(sheet->Prepare(general, false));
        return sheet;
      }, [page](CPit5LSheet& s) { s.SetActivePage(page); });
    }
  }
  Shoot<CSimplePIT>("simplified", [&] {
    auto dlg = std::make_unique<CSimplePIT>(owner, 2024);
    dlg->Model().ownerSuspendedMask = 0x0004;
    EXPECT_TRUE(dlg->LoadData());
    dlg->Model().record.SetSuspendedMonthsMask(0x0004);
    dlg->Model().returnIncome = Zloty(96000);
    dlg->Model().firstName = "Anna";
    dlg->Model().surname = "Wiśniewska";
    return dlg;
  });
  Shoot<CZrdSheet>("source-editor-figures", [&] { return std::make_unique<CZrdSheet>(shop, 2024); },
                   [](CZrdSheet& s) { s.SetActivePage(1); });
}

}  // namespace
