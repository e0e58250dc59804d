#include <gtest/gtest.h>

#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QPlainTextEdit>
#include <memory>

#include "base/app/workmonth.h"
#include "baseui/display/displaysettings.h"
#include "baseui/ui/browser/browsercommands.h"
#include "baseui/ui/controls/basecombo.h"
#include "baseui/ui/controls/codecombo.h"
#include "baseui/ui/controls/datecombo.h"
#include "baseui/ui/controls/numedit.h"
#include "baseui/ui/dialogs/monthsel.h"
#include "baseui/ui/dialogs/screenfit.h"
#include "baseui/ui/testing/modaldriver.h"
#include "baseui/ui/testing/render.h"
#include "baseui/ui/testing/uiactions.h"
#include "baseui/ui/testing/uiapp.h"
#include "platform/dao/dao.h"
#include "vatregisters/tests/vatregtest.h"
#include "vatregisters/ui/ossdlg.h"
#include "vatregisters/ui/osswindow.h"

namespace dao = platform::dao;
using kalder::testing::RenderToPng;
using kalder::testing::ScopedModalDriver;

namespace {

constexpr std::uint16_t kQ1of2024 = 2024 * 12 + 2;

class OssUiTest : public VatRegTest {
 protected:
  OssUiTest() {
    kalder::testing::EnsureApplication();
    SetDialogScreenSize(QSize(1280, 1024));
    area = std::make_unique<QMdiArea>();
    area->resize(1000, 420);
    area->show();
    SetMdiArea(area.get());
  }
  ~OssUiTest() override {
    area->closeAllSubWindows();
    SetMdiArea(nullptr);
    area.reset();
    SetDialogScreenSize(QSize());
    SetColorScheme(0);
  }

  OSS_MDI* Window(int i = 0) {
    auto frames = GetChildFrames();
    return i < static_cast<int>(frames.size()) ? dynamic_cast<OSS_MDI*>(frames[i]) : nullptr;
  }
  static QStringList Items(QComboBox* combo) {
    QStringList out;
    for (int i = 0; i < combo->count(); ++i) out << combo->itemText(i);
    return out;
  }
  static void Choose(CodeCombo* combo, const char* code) {
    combo->setCurrentIndex(combo->findText(QString::fromUtf8(code)));
  }
  static void ChooseRate(OSS_dlg& dlg, int index) {
    dlg.RateList()->setCurrentIndex(index);
    emit dlg.RateList()->activated(index);
  }
  // The first row of the register as stored.
  oss::OssEntry FirstEntry() {
    dao::CdbRecordset rs = firmDb().OpenRecordset("oss", dao::dbOpenTable);
    oss::OssEntry e;
    EXPECT_FALSE(rs.GetEOF());
    if (!rs.GetEOF()) oss::ReadOssRow(rs, e);
    return e;
  }
  static QString Gallery(const char* name, int scheme) {
    return QStringLiteral(KALDER_BINARY_DIR "/gallery/vatregisters-") + QString::fromUtf8(name) +
           (scheme == 2 ? QStringLiteral("-dark.png") : QStringLiteral(".png"));
  }

  std::unique_ptr<QMdiArea> area;
};

TEST_F(OssUiTest, OneWindowPerFirmAndQuarterAndNoneBeforeTheThirdQuarterOf2021) {
  OpenOssRegisterForQuarter(kFirm, "Firma testowa", kQ1of2024, "Firma testowa", true);
  OpenOssRegisterForQuarter(kFirm, "Firma testowa", kQ1of2024);
  ASSERT_EQ(GetChildFrames().size(), 1u);
  EXPECT_EQ(Window()->GetTitle(), "Rejestr OSS za 1 kw. 2024, Firma testowa");
  EXPECT_EQ(Window()->windowTitle(), "OSS 1 kw. 2024, Firma testowa");
  OpenOssRegisterForQuarter(kFirm, "Firma testowa", kQ1of2024 + 3);
  EXPECT_EQ(GetChildFrames().size(), 2u);
  OpenOssRegisterForQuarter(kFirm, "Firma testowa", 24259);
  EXPECT_EQ(GetChildFrames().size(), 2u);
  EXPECT_EQ(answers.lastText(), oss::kTooEarlyText);
  EXPECT_FALSE(Window()->IsCommandEnabled(OSS_MDI::kViuDoId));
}

TEST_F(OssUiTest, SupplyEnteredWithTheRatesOfItsDateAndTheBaseDerived) {
  OpenOssRegisterForQuarter(kFirm, "Firma testowa", kQ1of2024);
  OSS_MDI* window = Window();
  ASSERT_NE(window, nullptr);
  EXPECT_FALSE(window->IsCommandEnabled(ID_LIST_EDIT));
  {
    ScopedModalDriver driver({[&](QDialog& d) {
      auto& dlg = dynamic_cast<OSS_dlg&>(d);
      EXPECT_EQ(dlg.DateCombo()->GetDate(), CDate(2024, 3, 31));
      EXPECT_EQ(Items(dlg.CorrectionList()).front(), "nie");
      EXPECT_FALSE(dlg.VatNumberEdit()->isVisible());  // from Poland
      Choose(dlg.TrgCombo(), "CZ");
      EXPECT_EQ(Items(dlg.RateList()), (QStringList{"21%", "12%", "0%"}));
      dlg.DateCombo()->SetDate(CDate(2023, 12, 31));
      emit dlg.DateCombo()->editChange();
      EXPECT_EQ(Items(dlg.RateList()), (QStringList{"21%", "15%", "10%", "0%"}));
      dlg.DateCombo()->SetDate(CDate(2024, 2, 10));
      emit dlg.DateCombo()->editChange();
      // A date of another quarter is refused.
      dlg.DateCombo()->SetDate(CDate(2023, 12, 31));
      dlg.VatEdit()->SetAmount(CAmount::FromParts(10, 0));
      ChooseRate(dlg, 0);
      dlg.OnCommand(IDOK);
      EXPECT_EQ(answers.lastText(), "Data musi być z wybranego kwartału");
      dlg.DateCombo()->SetDate(CDate(2024, 2, 10));
      emit dlg.DateCombo()->editChange();
      ChooseRate(dlg, 0);
      EXPECT_EQ(dlg.NetEdit()->GetAmount(), CAmount::FromParts(47, 6200));
      ChooseRate(dlg, 1);
      EXPECT_EQ(dlg.RateKindLabel()->text(), "obniżona");
      ChooseRate(dlg, 2);  // 0 % gives no base
      EXPECT_TRUE(dlg.NetEdit()->GetAmount().IsZero());
      ChooseRate(dlg, 0);
      Choose(dlg.SrcCombo(), "DE");
      EXPECT_TRUE(dlg.VatNumberEdit()->isVisible());
      EXPECT_TRUE(dlg.NipEdit()->isVisible());
      dlg.NipEdit()->setText("12345");
      emit dlg.NipEdit()->textEdited("12345");
      EXPECT_FALSE(dlg.VatNumberEdit()->isVisible());
      dlg.SupplyKindList()->setCurrentIndex(1);
      dlg.DescriptionEdit()->setPlainText("Książki\r\nwysyłka");
      dlg.OnCommand(IDOK);
    }});
    window->OnCommand(ID_LIST_NEW);
  }
  const oss::OssEntry e = FirstEntry();
  EXPECT_EQ(e.dt, CDate(2024, 2, 10));
  EXPECT_EQ(e.trg, "CZ");
  EXPECT_EQ(e.rate, CRatio(2100));
  EXPECT_FALSE(e.reduced);
  EXPECT_EQ(e.net, CAmount::FromParts(47, 6200));
  EXPECT_EQ(e.vat, CAmount::FromParts(10, 0));
  EXPECT_TRUE(e.goods);
  EXPECT_EQ(e.src, "DE");
  EXPECT_TRUE(e.nipf);
  EXPECT_EQ(e.nip, "12345");
  EXPECT_EQ(e.description, "Książki\nwysyłka");
  EXPECT_EQ(window->Browser()->GetCellText(1, 0), "10.02.2024");
  EXPECT_EQ(window->Browser()->GetCellText(1, 10), "12345");
  EXPECT_EQ(window->Browser()->GetCellText(1, 11), "Książki");
}

TEST_F(OssUiTest, RefusalsAndACorrectionKeepOnlyItsOwnFields) {
  OpenOssRegisterForQuarter(kFirm, "Firma testowa", 2022 * 12 + 8);
  OSS_MDI* window = Window();
  ASSERT_NE(window, nullptr);
  {
    ScopedModalDriver driver({[&](QDialog& d) {
      auto& dlg = dynamic_cast<OSS_dlg&>(d);
      EXPECT_EQ(Items(dlg.CorrectionList()),
                (QStringList{"nie", "2 kw. 2022", "1 kw. 2022", "4 kw. 2021", "3 kw. 2021"}));
      dlg.OnCommand(IDOK);
      EXPECT_EQ(answers.lastText(), "Trzeba podać kod kraju konsumpcji");
      Choose(dlg.TrgCombo(), "DK");
      dlg.VatEdit()->SetAmount(CAmount::FromParts(-5, 0));
      dlg.OnCommand(IDOK);
      EXPECT_EQ(answers.lastText(), "Kwota podatku nie może być ujemna");
      dlg.CorrectionList()->setCurrentIndex(3);
      EXPECT_FALSE(dlg.RateList()->isVisible());
      EXPECT_FALSE(dlg.NetEdit()->isVisible());
      EXPECT_TRUE(dlg.DescriptionEdit()->isVisible());
      dlg.DescriptionEdit()->setPlainText(QString(766, QChar(u'ł')));
      dlg.OnCommand(IDOK);
      EXPECT_EQ(answers.lastText(), "Opis jest za długi o 1 znak");
      EXPECT_EQ(dlg.DescriptionEdit()->textCursor().selectedText().size(), 1);
      dlg.DescriptionEdit()->setPlainText(QString(765, QChar(u'ł')));
      dlg.OnCommand(IDOK);
    }});
    window->OnCommand(ID_LIST_NEW);
  }
  const oss::OssEntry e = FirstEntry();
  EXPECT_EQ(e.korekta, 2021 * 12 + 11);
  EXPECT_EQ(e.vat, CAmount::FromParts(-5, 0));
  EXPECT_EQ(oss::DescriptionLength(e.description), 765);
  EXPECT_EQ(window->Browser()->GetCellText(1, 1), "4 kw. 2021");
  EXPECT_EQ(window->Browser()->GetCellText(1, 4), "");
  EXPECT_EQ(window->Browser()->GetCellText(1, 6), "");
}

TEST_F(OssUiTest, AFailedSaveKeepsTheDialogAndTheEntry) {
  OpenOssRegisterForQuarter(kFirm, "Firma testowa", kQ1of2024);
  OSS_MDI* window = Window();
  ASSERT_NE(window, nullptr);
  FirmSql("CREATE TEMP TRIGGER fail_oss BEFORE INSERT ON main.oss BEGIN SELECT RAISE(ABORT, "
          "'fault'); END");
  bool stayed = false;
  {
    ScopedModalDriver driver({[&](QDialog& d) {
      auto& dlg = dynamic_cast<OSS_dlg&>(d);
      Choose(dlg.TrgCombo(), "DE");
      dlg.VatEdit()->SetAmount(CAmount::FromParts(19, 0));
      ChooseRate(dlg, 0);
      dlg.OnCommand(IDOK);
      stayed = dlg.isVisible() && dlg.VatEdit()->GetAmount() == CAmount::FromParts(19, 0);
      FirmSql("DROP TRIGGER fail_oss");
      dlg.OnCommand(IDOK);
    }});
    window->OnCommand(ID_LIST_NEW);
  }
  EXPECT_TRUE(stayed);
  EXPECT_EQ(window->Browser()->GetCellText(1, 3), "19,00");
  EXPECT_EQ(window->Browser()->GetCellText(1, 6), "100,00");
  // Deleting asks first.
  answers.Push(IDNO);
  window->OnCommand(ID_LIST_DELETE);
  EXPECT_TRUE(window->Browser()->HasRows());
  answers.Push(IDYES);
  window->OnCommand(ID_LIST_DELETE);
  EXPECT_FALSE(window->Browser()->HasRows());
}

// A stored supply whose rate is not in force for its date (Romania's 9 %
// after 1.08.2025) is refused with a message when saved, never given
// another rate; the user chooses one from the list.
TEST_F(OssUiTest, AStoredRateNotInForceIsRefusedNotReplaced) {
  constexpr std::uint16_t kQ3of2025 = 2025 * 12 + 8;
  {
    dao::CdbRecordset rs = firmDb().OpenRecordset("oss", dao::dbOpenTable);
    oss::OssEntry supply;
    supply.dt = CDate(2025, 8, 10);
    supply.trg = "RO";
    supply.vat = CAmount::FromParts(9, 0);
    supply.net = CAmount::FromParts(100, 0);
    supply.rate = CRatio(900);
    supply.reduced = true;
    supply.goods = true;
    oss::SaveOssEntry(rs, true, supply);
  }
  OpenOssRegisterForQuarter(kFirm, "Firma testowa", kQ3of2025);
  OSS_MDI* window = Window();
  ASSERT_NE(window, nullptr);
  {
    ScopedModalDriver driver({[&](QDialog& d) {
      auto& dlg = dynamic_cast<OSS_dlg&>(d);
      EXPECT_EQ(Items(dlg.RateList()), (QStringList{"21%", "11%"}));
      EXPECT_EQ(dlg.RateList()->currentIndex(), -1);
      dlg.OnCommand(IDOK);
      EXPECT_EQ(
          answers.lastText(),
          "Stawka 9% nie obowiązuje w kraju konsumpcji RO w dniu 10.08.2025 według tabeli stawek "
          "państw członkowskich.\nTrzeba wybrać stawkę z listy.");
      EXPECT_TRUE(dlg.isVisible());
      ChooseRate(dlg, 1);
      dlg.OnCommand(IDOK);
    }});
    window->OnCommand(ID_LIST_EDIT);
  }
  const oss::OssEntry e = FirstEntry();
  EXPECT_EQ(e.rate, CRatio(1100));
  EXPECT_TRUE(e.reduced);
}

// A supply keeps the currency it was invoiced in, typed key by key (typed
// over, in small letters: codes are capitals); the amounts' labels say it.
TEST_F(OssUiTest, ASupplyIsKeptInTheCurrencyItWasInvoicedIn) {
  using kalder::testing::Press;
  using kalder::testing::Typed;
  constexpr std::uint16_t kQ3of2025 = 2025 * 12 + 8;
  OpenOssRegisterForQuarter(kFirm, "Firma testowa", kQ3of2025);
  OSS_MDI* window = Window();
  ASSERT_NE(window, nullptr);
  {
    ScopedModalDriver driver({[&](QDialog& d) {
      auto& dlg = dynamic_cast<OSS_dlg&>(d);
      EXPECT_EQ(dlg.CurrencyEdit()->text(), "EUR");
      Choose(dlg.TrgCombo(), "DE");
      dlg.SupplyKindList()->setCurrentIndex(1);
      kalder::testing::ClickWidget(dlg.CurrencyEdit());
      kalder::testing::PlayKeys(dlg.CurrencyEdit(), {Press(Qt::Key_A, Qt::ControlModifier),
                                                     Typed("pl")});
      dlg.VatEdit()->SetAmount(CAmount::FromParts(807, 5000));
      ChooseRate(dlg, 0);
      dlg.OnCommand(IDOK);
      EXPECT_EQ(answers.lastText(), "Trzeba podać kod waluty z trzech liter (EUR, PLN, USD...)");
      EXPECT_TRUE(dlg.CurrencyEdit()->hasFocus());
      kalder::testing::PlayKeys(dlg.CurrencyEdit(), {Press(Qt::Key_Backspace), Typed("ln")});
      EXPECT_EQ(dlg.CurrencyEdit()->text(), "PLN");
      const auto labels = dlg.findChildren<QLabel*>();
      EXPECT_EQ(std::count_if(labels.begin(), labels.end(),
                              [](QLabel* l) { return l->text() == "PLN"; }),
                2);
      dlg.OnCommand(IDOK);
    }});
    window->OnCommand(ID_LIST_NEW);
  }
  const oss::OssEntry e = FirstEntry();
  EXPECT_EQ(e.currency, "PLN");
  EXPECT_EQ(e.vat, CAmount::FromParts(807, 5000));
  EXPECT_EQ(e.net, CAmount::FromParts(4250, 0));  // 807,50 at 19 %
  EXPECT_EQ(window->Browser()->GetCellText(1, 12), "PLN");
}

// Saving checks what the union scheme takes: Northern Ireland for goods
// only, Poland for goods dispatched from another state, goods dispatched to
// their own state only as the user confirms; Spain's 5 % of 2023 is a rate
// in force.
TEST_F(OssUiTest, ASupplyOutsideTheSchemeIsRefusedAndSpainsRateOf2023Taken) {
  constexpr std::uint16_t kQ1of2023 = 2023 * 12 + 2;
  OpenOssRegisterForQuarter(kFirm, "Firma testowa", kQ1of2023);
  OSS_MDI* window = Window();
  ASSERT_NE(window, nullptr);
  {
    ScopedModalDriver driver({[&](QDialog& d) {
      auto& dlg = dynamic_cast<OSS_dlg&>(d);
      dlg.VatEdit()->SetAmount(CAmount::FromParts(5, 0));
      Choose(dlg.TrgCombo(), "XI");
      ChooseRate(dlg, 0);
      dlg.OnCommand(IDOK);
      EXPECT_EQ(answers.lastText(),
                "Irlandia Północna (XI) należy do unijnego systemu VAT tylko w zakresie towarów: "
                "usługi dla konsumentów w Irlandii Północnej są usługami dla Wielkiej Brytanii i "
                "nie wchodzą do procedury unijnej.");
      Choose(dlg.TrgCombo(), "PL");
      ChooseRate(dlg, 0);
      dlg.SupplyKindList()->setCurrentIndex(1);
      dlg.OnCommand(IDOK);
      EXPECT_EQ(answers.lastText(),
                "Dostawa towarów wysłanych z Polski do konsumenta w Polsce jest dostawą krajową: "
                "do Polski w procedurze unijnej wykazuje się tylko towary wysłane z innego "
                "państwa członkowskiego.");
      Choose(dlg.TrgCombo(), "ES");
      EXPECT_EQ(Items(dlg.RateList()), (QStringList{"21%", "10%", "5%", "4%", "0%"}));
      ChooseRate(dlg, 2);
      EXPECT_EQ(dlg.RateKindLabel()->text(), "obniżona");
      EXPECT_EQ(dlg.NetEdit()->GetAmount(), CAmount::FromParts(100, 0));
      Choose(dlg.SrcCombo(), "ES");
      dlg.VatNumberEdit()->setText("ESX1234567L");
      answers.Push(IDNO);  // goods dispatched from Spain to Spain
      dlg.OnCommand(IDOK);
      EXPECT_EQ(answers.lastText(),
                "Towary wysłano z ES do konsumenta w ES. W procedurze unijnej wykazuje się taką "
                "dostawę tylko wtedy, gdy dokonano jej za pośrednictwem interfejsu "
                "elektronicznego (art. 14a ust. 2 dyrektywy 2006/112/WE).\nCzy tak ma być?");
      EXPECT_TRUE(dlg.isVisible());
      Choose(dlg.SrcCombo(), "PL");
      dlg.OnCommand(IDOK);
    }});
    window->OnCommand(ID_LIST_NEW);
  }
  const oss::OssEntry e = FirstEntry();
  EXPECT_EQ(e.trg, "ES");
  EXPECT_EQ(e.rate, CRatio(500));
  EXPECT_TRUE(e.reduced);
  EXPECT_TRUE(e.goods);
  EXPECT_TRUE(e.src.empty());
}

TEST_F(OssUiTest, GalleryOfTheRegisterAndItsDialog) {
  dao::CdbRecordset rs = firmDb().OpenRecordset("oss", dao::dbOpenTable);
  oss::OssEntry supply;
  supply.dt = CDate(2024, 2, 10);
  supply.trg = "CZ";
  supply.vat = CAmount::FromParts(21, 0);
  supply.net = CAmount::FromParts(100, 0);
  supply.rate = CRatio(2100);
  supply.goods = true;
  supply.description = "Sprzedaż wysyłkowa książek";
  oss::SaveOssEntry(rs, true, supply);
  oss::OssEntry fromGermany = supply;
  fromGermany.dt = CDate(2024, 3, 5);
  fromGermany.trg = "FR";
  fromGermany.src = "DE";
  fromGermany.nip = "DE123456789";
  fromGermany.rate = CRatio(550);
  fromGermany.reduced = true;
  oss::SaveOssEntry(rs, true, fromGermany);
  oss::OssEntry correction;
  correction.dt = CDate(2024, 3, 29);
  correction.korekta = 2023 * 12 + 11;
  correction.trg = "CZ";
  correction.vat = CAmount::FromParts(-4, -2000);
  correction.description = "Zwrot towaru";
  oss::SaveOssEntry(rs, true, correction);
  for (int scheme : {0, 2}) {
    SetColorScheme(scheme);
    OpenOssRegisterForQuarter(kFirm, "Firma testowa", kQ1of2024);
    OSS_MDI* window = Window();
    ASSERT_NE(window, nullptr);
    window->showMaximized();
    EXPECT_TRUE(RenderToPng(window, Gallery("oss-window", scheme)));
    for (bool isCorrection : {false, true}) {
      bool written = false;
      ScopedModalDriver driver({[&](QDialog& d) {
        written = RenderToPng(&d, Gallery(isCorrection ? "oss-712-correction" : "oss-712-supply",
                                          scheme));
        d.done(IDCANCEL);
      }});
      OSS_dlg dlg(window->Browser()->GetRecordset(), kQ1of2024, false,
                  isCorrection ? correction : fromGermany, window);
      dlg.DoModal();
      EXPECT_TRUE(written);
    }
    window->close();
    area->closeAllSubWindows();
  }
}

// The register's command proposes the working month's quarter, and OK opens
// the register of the quarter shown.
TEST_F(OssUiTest, TheCommandProposesTheWorkingMonthsQuarter) {
  SetWorkMonth(2026, 11);
  {
    ScopedModalDriver driver({[&](QDialog& d) {
      auto& dlg = dynamic_cast<CMonthSel&>(d);
      EXPECT_EQ(dlg.YearList()->currentText(), "2026");
      EXPECT_EQ(dlg.MonthList()->currentText(), "4");
      dlg.OnCommand(IDOK);
    }});
    OpenOssRegister(kFirm, "Firma testowa");
  }
  OSS_MDI* window = Window();
  ASSERT_NE(window, nullptr);
  EXPECT_EQ(window->Browser()->quarterEnd(), 2026 * 12 + 11);
}

}  // namespace
