#include <gtest/gtest.h>

#include <QListWidget>
#include <QRadioButton>
#include <QTableWidget>

#include "bank/currency/currencytable.h"
#include "bank/rates/nbprates.h"
#include "bank/rates/ratechoice.h"
#include "bank/rates/rateright.h"
#include "bank/ui/rates/cyseldlg.h"
#include "bank/ui/rates/ratedlgs.h"
#include "bank/ui/rates/ratetabledlgs.h"
#include "bank/ui/tests/bankuitest.h"
#include "base/msgbox/msgbox_answers.h"
#include "baseui/ui/controls/numedit.h"
#include "baseui/ui/testing/modaldriver.h"

using kalder::testing::ScopedModalDriver;

namespace {

class RatesUiTest : public BankUiTest {
 protected:
  RatesUiTest() {
    InstallRateDialogs();
    route_ = [](const Request& r) {
      Response out;
      if (r.target.rfind("/api/exchangerates/tables/A/", 0) != 0) {
        out.status = 404;
        return out;
      }
      // The request asks for the days before the document; the table of
      // 9 April 2024 is the last one of them.
      out.body = R"([{"table":"A","no":"069/A/NBP/2024","effectiveDate":"2024-04-09",)"
                 R"("rates":[{"currency":"euro","code":"EUR","mid":4.2934},)"
                 R"({"currency":"dolar amerykański","code":"USD","mid":3.9533}]}])";
      out.headers.push_back({"Content-Type", "application/json; charset=utf-8"});
      return out;
    };
  }
  ~RatesUiTest() override {
    SetNbpRateDialog({});
    SetEuroRateDialog({});
  }
};

}  // namespace

TEST_F(RatesUiTest, TheDocumentRateDialogOffersTheFetchedRateAndAsksBeforeGivingNone) {
  // The offer of the fake service's table is taken.
  std::int32_t rate = 0;
  QString offered;
  {
    ScopedModalDriver driver({[&](QDialog& d) {
      auto& dlg = dynamic_cast<CNbpRateDlg&>(d);
      offered = dlg.OfferedChoice()->text();
      EXPECT_TRUE(dlg.OfferedChoice()->isChecked());
      EXPECT_EQ(dlg.KeepChoice(), nullptr);
      dlg.OnCommand(IDOK);
    }});
    EXPECT_TRUE(ChooseNbpRateForDocument(CDate(2024, 4, 10), "EUR", rate));
  }
  EXPECT_EQ(offered, QStringLiteral("Kurs średni &NBP z tabeli z dnia 09.04.2024:  4,2934"));
  EXPECT_EQ(rate, 429344);
  ASSERT_EQ(Targets().size(), 1u);
  EXPECT_EQ(Targets()[0], "/api/exchangerates/tables/A/2024-04-04/2024-04-09/?format=json");

  // A typed rate; with a cancel text, leaving is asked about: Cancel of the
  // question stays in the dialog, which then keeps the given rate; OK of the
  // question leaves without a rate.
  const char* kCancel = "rezygnację ze zmiany waluty";
  struct Case {
    std::deque<int> answers;
    std::function<void(CNbpRateDlg&)> act;
    bool chosen;
    std::int32_t rate;
  };
  const std::vector<Case> cases = {
      {{},
       [](CNbpRateDlg& d) {
         d.TypedChoice()->setChecked(true);
         d.RateEdit()->SetText(QStringLiteral("3.9"));
         d.OnCommand(IDOK);
       },
       true, 390004},
      {{IDCANCEL},
       [](CNbpRateDlg& d) {
         d.OnCommand(IDCANCEL);
         ASSERT_TRUE(d.isVisible());
         d.KeepChoice()->setChecked(true);
         d.OnCommand(IDOK);
       },
       true, 43000},
      {{IDOK}, [](CNbpRateDlg& d) { d.OnCommand(IDCANCEL); }, false, 43000},
  };
  for (const Case& c : cases) {
    ScopedMsgBoxAnswers box(c.answers);
    ScopedModalDriver driver({[&c](QDialog& d) { c.act(dynamic_cast<CNbpRateDlg&>(d)); }});
    std::int32_t stored = 43000;
    EXPECT_EQ(ChooseNbpRateForDocument(CDate(2024, 4, 10), "USD", stored,
                                       c.answers.empty() ? "" : kCancel),
              c.chosen);
    EXPECT_EQ(stored, c.rate);
    if (!c.answers.empty()) {
      ASSERT_EQ(box.asked().size(), 1u);
      EXPECT_EQ(box.lastText(), "Niewybranie kursu wymiany oznacza rezygnację ze zmiany waluty");
      EXPECT_EQ(box.asked()[0].type & MB_TYPEMASK, MB_OKCANCEL);
    }
  }

  // No euro table on a date the service lacks: dialog 1031 takes a typed rate.
  route_ = [](const Request&) {
    Response out;
    out.status = 404;
    return out;
  };
  CurrencyRate euro;
  ScopedModalDriver driver({[](QDialog& d) {
    auto& dlg = dynamic_cast<CEuroRateDlg&>(d);
    EXPECT_EQ(dlg.windowTitle(), QStringLiteral("Wybierz kurs wymiany EUR"));
    dlg.RateEdit()->SetText(QStringLiteral("4.31"));
    dlg.OnCommand(IDOK);
  }});
  ASSERT_TRUE(GetEuroRateForDate(CDate(2024, 2, 20), euro));
  EXPECT_EQ(euro.Code(), "EUR");
  EXPECT_EQ(euro.Encode(), 431004);
}

TEST_F(RatesUiTest, TheNbpTablesDialogFetchesARangeAndHandEditsNeedTheRight) {
  bool allowed = false;
  const RateEditRight previous = SetRateEditRight([&allowed] { return allowed; });
  XchgTableDlg dlg;
  ScopedMsgBoxAnswers box;
  ScopedModalDriver driver;
  driver.Push([&](QDialog& d) {
    EXPECT_EQ(dlg.DateList()->count(), 0);
    EXPECT_EQ(dlg.Fetch(CDate(2024, 4, 8), CDate(2024, 4, 9)), 1);
    EXPECT_EQ(box.lastText(), "Pobrano tabele kursów NBP: 1.");
    ASSERT_EQ(dlg.DateList()->count(), 1);
    EXPECT_EQ(dlg.DateList()->item(0)->text(), QStringLiteral("09.04.2024"));
    ASSERT_EQ(dlg.RateTable()->rowCount(), 2);
    EXPECT_EQ(dlg.RateTable()->item(0, 0)->text(), QStringLiteral("EUR"));
    EXPECT_EQ(dlg.RateTable()->item(0, 2)->text(), QStringLiteral("4,2934"));
    // Without the right nothing is asked and nothing changes.
    dlg.RateTable()->selectRow(0);
    dlg.EditRate();
    allowed = true;
    dlg.EditRate();
    EXPECT_EQ(dlg.RateTable()->item(0, 2)->text(), QStringLiteral("4,3000"));
    d.reject();
  });
  driver.Push([](QDialog& d) {
    auto& input = dynamic_cast<CRateInputDlg&>(d);
    EXPECT_EQ(input.rate, 429344);
    input.RateEdit()->SetText(QStringLiteral("4.3"));
    input.OnCommand(IDOK);
  });
  dlg.DoModal();
  EXPECT_EQ(driver.unexpected(), 0);
  EXPECT_EQ(driver.runs().size(), 2u);
  CurrencyRate stored;
  ASSERT_TRUE(FindStoredNbpRate(Main(), "EUR", CDate(2024, 4, 10), stored, nullptr));
  EXPECT_EQ(stored.Encode(), 430004);
  SetRateEditRight(previous);
}

TEST_F(RatesUiTest, TheCurrencySelectionStoresTheActiveFlags) {
  Main().Execute("INSERT INTO waluty (symbol, name, active) VALUES ('EUR', 'euro', -1), "
                 "('USD', 'dolar amerykański', 0)");
  ScopedModalDriver driver({[](QDialog& d) {
    auto& dlg = dynamic_cast<CySelDlg&>(d);
    ASSERT_EQ(dlg.List()->count(), 2);
    EXPECT_EQ(dlg.List()->item(0)->checkState(), Qt::Checked);
    dlg.List()->item(0)->setCheckState(Qt::Unchecked);
    dlg.List()->item(1)->setCheckState(Qt::Checked);
    dlg.OnCommand(IDOK);
  }});
  ShowCurrencySelection();
  const std::vector<CurrencyEntry> table = ReadCurrencyTable(Main());
  ASSERT_EQ(table.size(), 2u);
  EXPECT_FALSE(table[0].active);
  EXPECT_TRUE(table[1].active);
}
