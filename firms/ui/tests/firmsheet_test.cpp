// The firm sheet: a new firm's storage with its undoing, the period files,
// changed suspensions and the messages to the list windows, the logo check.
#include <QApplication>
#include <QBuffer>
#include <QComboBox>
#include <QGroupBox>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QThread>
#include <QTreeWidget>
#include <filesystem>
#include <fstream>

#include "base/dates/month.h"
#include "base/msgbox/msgbox_answers.h"
#include "baseui/ui/controls/checkbox.h"
#include "baseui/ui/controls/datecombo.h"
#include "baseui/ui/controls/monthcombo.h"
#include "baseui/ui/controls/pushbtn.h"
#include "baseui/ui/dialogs/addrpg.h"
#include "baseui/ui/dialogs/msgdlg.h"
#include "baseui/ui/testing/uiactions.h"
#include "firms/firmrecord.h"
#include "firms/firmrow.h"
#include "firms/firmstore.h"
#include "firms/ownerrecord.h"
#include "firms/secrettokens.h"
#include "firms/ui/firmpages.h"
#include "firms/ui/firmsheet.h"
#include "firms/ui/periodpages.h"
#include "firms/ui/ktbro.h"
#include "firms/ui/tests/firmsuitest.h"
#include "firms/ui/urzadpg.h"
#include "firms/ui/wslsheet.h"

namespace fs = std::filesystem;

namespace {

class FirmSheetTest : public FirmsUiTest {
 protected:
  // A sheet of a new firm filled as the user would leave it.
  static void FillNewFirm(CFirmaSheet& sheet) {
    FirmRecord& r = sheet.Record();
    r.SetShortName("Piekarnia Żytnia");
    r.SetNip("526-104-08-28");
    r.SetTown("Łódź");
    sheet.VatEntries() = {{MonthIndex().Set(2024, 4), 2, 1}, {MonthIndex().Set(2023, 1), 1, 0}};
    sheet.PitEntries() = {{9, 1}};
    sheet.Suspensions() = {{MakePackedDate(2024, 7, 1), 0}};
  }

  // A new firm's sheet filled and OK pressed: whether the sheet closed (the
  // firm stored); a sheet left open is cancelled.
  static bool OkOnNewFirm(CFirmaSheet& sheet) {
    bool ended = false;
    FillNewFirm(sheet);
    kalder::testing::ScopedModalDriver driver({[&](QDialog& d) {
      auto& s = static_cast<CFirmaSheet&>(d);
      s.OnCommand(IDOK);
      ended = !s.isVisible();
      if (!ended) d.done(IDCANCEL);
    }});
    sheet.DoModal();
    return ended;
  }

  static std::size_t FileSize(const std::string& path) {
    std::error_code ec;
    const auto size = fs::file_size(path, ec);
    return ec ? 0 : static_cast<std::size_t>(size);
  }

  int FirmCount() {
    platform::dao::CdbRecordset rs =
        db->OpenRecordset("SELECT COUNT(*) AS n FROM Firma", platform::dao::dbOpenSnapshot);
    return rs.FieldValue("n").lVal();
  }
};

TEST_F(FirmSheetTest,
       ANewFirmGetsRowFolderDatabaseBlockPeriodFilesAndSuspensionsAndTellsTheFirmList) {
  auto* list = new RecordingFrame;
  Area()->addSubWindow(list);
  CFirmaSheet sheet(0);
  FillNewFirm(sheet);
  ASSERT_TRUE(sheet.Store());
  const std::int32_t id = sheet.FirmId();
  ASSERT_NE(id, 0);

  FirmRecord stored;
  ASSERT_TRUE(stored.Load(id));
  EXPECT_EQ(stored.ShortName(), "Piekarnia Żytnia");
  EXPECT_EQ(FileSize(GetFirmBlockPath(id)), firmblock::kSize);
  EXPECT_TRUE(fs::is_regular_file(GetFirmDatabasePath(id)));
  // The period lists are written in month order.
  VatPeriods vat;
  ASSERT_TRUE(vat.Load(id));
  ASSERT_EQ(vat.Entries().size(), 2u);
  EXPECT_EQ(vat.Entries()[0].start, MonthIndex().Set(2023, 1));
  EXPECT_EQ(vat.KindForMonth(2024, 5), 2);
  EXPECT_EQ(FileSize(GetFirmFolder(id) + "/Prds_PIT"), 2u);
  SuspensionList suspended;
  ASSERT_TRUE(suspended.Load(id, true));
  ASSERT_EQ(suspended.Periods().size(), 1u);
  EXPECT_EQ(suspended.Periods()[0].second, kOpenSuspensionEnd);

  ASSERT_EQ(list->received.size(), 1u);
  EXPECT_EQ(list->received[0].message, 1331);
  EXPECT_EQ(list->received[0].wParam, id);
  EXPECT_EQ(list->received[0].text, "526-104-08-28");

  FirmRow row;
  sheet.ApplyToRow(row);
  EXPECT_EQ(row.id, id);
  EXPECT_EQ(row.shortName, "Piekarnia Żytnia");
  EXPECT_TRUE(row.vatPeriods.AnyFlagged());
}

TEST_F(FirmSheetTest, AFailingDatabaseStepLeavesNoRowNoFolderAndKeepsTheSheetOpen) {
  const std::string templatePath = folder.file("FRM.MDB");
  const std::string keep = folder.file("FRM.keep");
  fs::rename(templatePath, keep);
  CFirmaSheet sheet(0);
  EXPECT_FALSE(OkOnNewFirm(sheet));
  EXPECT_EQ(FirmCount(), 0);
  EXPECT_EQ(sheet.FirmId(), 0);
  EXPECT_FALSE(fs::exists(GetFirmFolder(1)));
  EXPECT_FALSE(answers.asked().empty());
  fs::rename(keep, templatePath);
}

// A file under the new firm's database name belongs to no firm (a creation
// cut before its row, a firm a restored older folder lacks): it is set aside
// whole, the user told, and the firm made with a database of its own.
TEST_F(FirmSheetTest, AFileUnderTheNewNameIsSetAsideAndTheFirmIsMade) {
  // The next firm's number is one past the last counter value.
  const std::string occupied = GetFirmDatabasePath(FirmCount() + 1);
  std::ofstream(occupied) << "someone's data";
  CFirmaSheet sheet(0);
  EXPECT_TRUE(OkOnNewFirm(sheet));
  EXPECT_EQ(FirmCount(), 1);
  EXPECT_EQ(sheet.FirmId(), 1);
  std::ifstream in(occupied + ".odlozony-1");
  std::string content;
  std::getline(in, content);
  EXPECT_EQ(content, "someone's data");
  EXPECT_NE(answers.lastText().find(occupied + " → " + occupied + ".odlozony-1"), std::string::npos)
      << answers.lastText();
}

TEST_F(FirmSheetTest, ChangedSuspensionsOfAnExistingFirmRecomputeAssetsAndReachEveryListWindow) {
  std::int32_t id = 0;
  {
    CFirmaSheet sheet(0);
    FillNewFirm(sheet);
    ASSERT_TRUE(sheet.Store());
    id = sheet.FirmId();
  }
  std::vector<std::pair<std::int32_t, std::size_t>> recomputed;
  SetRecalculateFirmAssets([&](std::int32_t firm, const SuspensionList& periods) {
    recomputed.emplace_back(firm, periods.Periods().size());
  });
  auto* first = new RecordingFrame(0);
  auto* second = new RecordingFrame(0);
  Area()->addSubWindow(first);
  Area()->addSubWindow(second);

  {
    // Unchanged suspensions: nothing recomputed, no 1385.
    CFirmaSheet sheet(id);
    sheet.Record().SetPhone("42 111 22 33");
    ASSERT_TRUE(sheet.Store());
  }
  EXPECT_TRUE(recomputed.empty());
  {
    CFirmaSheet sheet(id);
    sheet.Suspensions().push_back({MakePackedDate(2023, 2, 1), MakePackedDate(2023, 3, 31)});
    ASSERT_TRUE(sheet.Store());
  }
  SetRecalculateFirmAssets({});
  ASSERT_EQ(recomputed.size(), 1u);
  EXPECT_EQ(recomputed[0], std::make_pair(id, std::size_t{2}));
  for (RecordingFrame* frame : {first, second}) {
    int seen = 0;
    for (const auto& m : frame->received)
      if (m.message == 1385 && m.wParam == id) ++seen;
    EXPECT_EQ(seen, 1);
  }
  SuspensionList stored;
  ASSERT_TRUE(stored.Load(id, true));
  EXPECT_EQ(stored.Periods().size(), 2u);
}

TEST_F(FirmSheetTest, TypingInTheSheetAndConfirmingStoresTheFirm) {
  kalder::testing::ScopedModalDriver driver({[](QDialog& d) {
    auto& sheet = static_cast<CFirmaSheet&>(d);
    kalder::testing::TypeText(sheet.IdPage()->ShortNameEdit(), QStringLiteral("Kowalski i Syn"));
    kalder::testing::TypeText(sheet.IdPage()->NipEdit(), QStringLiteral("5261040828"));
    sheet.OnCommand(IDOK);
  }});
  FirmRow row;
  FirmRecord record;
  ASSERT_TRUE(RunFirmSheet(0, nullptr, &row, &record));
  EXPECT_EQ(record.ShortName(), "Kowalski i Syn");
  EXPECT_EQ(row.nip, "5261040828");
  FirmRecord stored;
  ASSERT_TRUE(stored.Load(row.id));
  EXPECT_EQ(stored.Nip(), "5261040828");
}

// A number that fails its check is named by its kind in the question, and
// Cancel puts the focus back on it to be corrected.
TEST_F(FirmSheetTest, AWrongNumberIsNamedByItsKind) {
  const struct {
    const char* kind;
    bool owner;
    const char* typed;
    const char* told;
  } cases[] = {
      {"PESEL", true, "75051712340",
       "Niepoprawny PESEL \"75051712340\":\nniepoprawna cyfra kontrolna lub długość numeru PESEL"},
      {"REGON", false, "123456780",
       "Niepoprawny REGON \"123456780\":\nniepoprawna cyfra kontrolna lub długość numeru REGON"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.kind);
    ScopedMsgBoxAnswers answers({IDCANCEL});
    QLineEdit* field = nullptr;
    bool stayed = false;
    kalder::testing::ScopedModalDriver driver({[&](QDialog& d) {
      if (c.owner) {
        auto& sheet = static_cast<CWslSheet&>(d);
        kalder::testing::TypeText(sheet.DataPage()->SurnameEdit(), QStringLiteral("Zielińska"));
        field = sheet.DataPage()->PeselEdit();
      } else {
        auto& sheet = static_cast<CFirmaSheet&>(d);
        kalder::testing::TypeText(sheet.IdPage()->ShortNameEdit(), QStringLiteral("Kowalski i Syn"));
        field = sheet.IdPage()->RegonEdit();
      }
      kalder::testing::TypeText(field, QString::fromUtf8(c.typed));
      static_cast<BaseSheet&>(d).OnCommand(IDOK);
      stayed = d.isVisible() && d.focusWidget() == field;
      d.done(IDCANCEL);
    }});
    if (c.owner) {
      CWslSheet sheet(0, true);
      sheet.DoModal();
    } else {
      CFirmaSheet sheet(0);
      sheet.DoModal();
    }
    ASSERT_FALSE(answers.asked().empty());
    EXPECT_EQ(answers.asked()[0].text, c.told);
    EXPECT_TRUE(stayed);
  }
}

// The owner's sheet takes the birth date from a valid PESEL typed key by key
// (85031512375: 15 March 1985) over the date typed before, as the
// employee's does; a PESEL that is not valid yet (ten digits, a wrong check
// digit) leaves the date as it is; a date that is no date is told by the
// field's name on leaving it. OK stores the date taken.
TEST_F(FirmSheetTest, TheOwnersBirthDateComesFromAValidPesel) {
  QStringList shown;
  QString told;
  kalder::testing::ScopedModalDriver driver({[&](QDialog& d) {
    auto& sheet = static_cast<CWslSheet&>(d);
    CWslDanePg* page = sheet.DataPage();
    kalder::testing::TypeText(page->SurnameEdit(), QStringLiteral("Nowak"));
    CDateCombo* birth = page->BirthDateCombo();
    ScopedMsgBoxAnswers answers;
    kalder::testing::ClickWidget(birth);
    kalder::testing::TypeText(&sheet, QStringLiteral("31021985"));
    kalder::testing::PressTab(&sheet);
    QApplication::processEvents();
    told = QString::fromStdString(answers.lastText());
    kalder::testing::TypeText(&sheet, QStringLiteral("01.01.1980"));  // over the selection
    QLineEdit* pesel = page->PeselEdit();
    kalder::testing::ClickWidget(pesel);
    kalder::testing::SendKey(pesel, Qt::Key_A, Qt::ControlModifier);
    kalder::testing::TypeText(pesel, QStringLiteral("8503151237"));
    shown << birth->lineEdit()->text();
    kalder::testing::TypeText(pesel, QStringLiteral("5"));
    shown << birth->lineEdit()->text();
    kalder::testing::SendKey(pesel, Qt::Key_Backspace);
    kalder::testing::TypeText(pesel, QStringLiteral("4"));  // a wrong check digit
    shown << birth->lineEdit()->text();
    kalder::testing::SendKey(pesel, Qt::Key_Backspace);
    kalder::testing::TypeText(pesel, QStringLiteral("5"));
    sheet.OnCommand(IDOK);
  }});
  ScopedMsgBoxAnswers answers({IDOK, IDOK});
  CWslSheet sheet(0, true);
  sheet.DoModal();
  EXPECT_EQ(told, QStringLiteral("Niepoprawna data w polu \"Data urodzenia\""));
  EXPECT_EQ(shown, QStringList({QStringLiteral("01.01.1980"), QStringLiteral("15.03.1985"),
                                QStringLiteral("15.03.1985")}));
  EXPECT_EQ(sheet.Record().BirthDate(), MakePackedDate(1985, 3, 15));
  EXPECT_NE(sheet.Record().id, 0) << "stored";
}

// The date of death goes with the estate mark: closed until the mark is
// set, typed key by key, a day after today (14 March 2025 here) told and
// refused, typed over (Ctrl+A) and stored with the mark.
TEST_F(FirmSheetTest, TheOwnersDateOfDeathGoesWithTheEstateMark) {
  bool closedFirst = true, openedByTheMark = false, stayed = false;
  QString told, typedOver;
  kalder::testing::ScopedModalDriver driver({[&](QDialog& d) {
    auto& sheet = static_cast<CWslSheet&>(d);
    CWslDanePg* page = sheet.DataPage();
    kalder::testing::TypeText(page->SurnameEdit(), QStringLiteral("Nowak"));
    CDateCombo* death = page->DeathDateCombo();
    closedFirst = !death->isEnabled();
    kalder::testing::FocusWidget(page->EstateCheck());
    kalder::testing::SendKey(page->EstateCheck(), Qt::Key_Space);
    openedByTheMark = death->isEnabled();
    kalder::testing::ClickWidget(death);
    kalder::testing::TypeText(&sheet, QStringLiteral("01.01.2099"));
    {
      ScopedMsgBoxAnswers answers;
      sheet.OnCommand(IDOK);
      told = QString::fromStdString(answers.lastText());
      stayed = d.isVisible();
    }
    kalder::testing::SendKey(death, Qt::Key_A, Qt::ControlModifier);
    kalder::testing::TypeText(&sheet, QStringLiteral("15.01.2025"));
    typedOver = death->lineEdit()->text();
    sheet.OnCommand(IDOK);
  }});
  ScopedMsgBoxAnswers answers({IDOK, IDOK});
  CWslSheet sheet(0, true);
  sheet.DoModal();
  EXPECT_TRUE(closedFirst);
  EXPECT_TRUE(openedByTheMark);
  EXPECT_TRUE(stayed);
  EXPECT_EQ(told, QStringLiteral("Data śmierci nie może być późniejsza niż dzisiejsza."));
  EXPECT_EQ(typedOver, QStringLiteral("15.01.2025"));
  EXPECT_TRUE(sheet.Record().IsEstate());
  EXPECT_EQ(sheet.Record().DeathDate(), MakePackedDate(2025, 1, 15));
  OwnerRecord stored;
  ASSERT_TRUE(stored.Load(sheet.Record().id));
  EXPECT_EQ(stored.DeathDate(), MakePackedDate(2025, 1, 15));
}

// What is typed as a sheet opens goes into the first field of its page: the
// firm sheet, and a contractor opened by "Nowy..." from the lookup.
TEST_F(FirmSheetTest, TypingStartsInTheFirstFieldOfTheSheetOpened) {
  {
    kalder::testing::ScopedModalDriver driver({[](QDialog& d) {
      kalder::testing::TypeText(&d, QStringLiteral("Kowalski"));
      EXPECT_EQ(static_cast<CFirmaSheet&>(d).IdPage()->ShortNameEdit()->text(),
                QStringLiteral("Kowalski"));
      d.done(IDCANCEL);
    }});
    RunFirmSheet(0, nullptr, nullptr, nullptr);
  }
  FirmRecord firm;
  firm.SetShortName("Sklep");
  ASSERT_TRUE(CreateFirm(firm));
  CKtBroDlg lookup(firm.id);
  QString typed;
  kalder::testing::ScopedModalDriver driver({[](QDialog& d) {
                                               kalder::testing::ClickButton(&d, "&Nowy...");
                                               d.done(IDCANCEL);
                                             },
                                             [&](QDialog& d) {
                                               kalder::testing::TypeText(&d, QStringLiteral("Hurt"));
                                               if (auto* e = qobject_cast<QLineEdit*>(d.focusWidget()))
                                                 typed = e->text();
                                               d.done(IDCANCEL);
                                             }});
  lookup.DoModal();
  EXPECT_EQ(driver.runs().size(), 2u);
  EXPECT_EQ(typed, QStringLiteral("Hurt")) << "into the contractor's name";
}

// The messages of a firm without a KSeF token name the way to it, and the
// way is the sheet's: the page, its box and the box's "Token:" field.
TEST_F(FirmSheetTest, TheWayToTheKsefTokenIsThatOfTheSheet) {
  for (const int purpose : {1, 2}) {
    SCOPED_TRACE(purpose);
    const QString where = QString::fromStdString(KsefTokenWhereText(purpose));
    const QString lead = QStringLiteral("Token wpisuje się w danych firmy: Firmy ▸ Edycja... ▸ ");
    ASSERT_TRUE(where.startsWith(lead)) << where.toStdString();
    const QStringList way = where.mid(lead.size()).split(QStringLiteral(" ▸ "));
    ASSERT_EQ(way.size(), 3);
    EXPECT_EQ(way[2], QStringLiteral("Token."));
    bool found = false;
    kalder::testing::ScopedModalDriver driver({[&](QDialog& d) {
      auto& sheet = static_cast<CFirmaSheet&>(d);
      for (int i = 0; i < sheet.GetPageCount(); ++i) {
        BasePage* page = sheet.GetPage(i);
        if (page->GetTitle() != way[0]) continue;
        for (QGroupBox* box : page->findChildren<QGroupBox*>()) {
          if (box->title() != way[1]) continue;
          for (QLabel* label : box->findChildren<QLabel*>())
            found = found || kalder::testing::PlainText(label->text()) == QStringLiteral("Token:");
        }
      }
      d.done(IDCANCEL);
    }});
    RunFirmSheet(0, nullptr, nullptr, nullptr);
    EXPECT_TRUE(found) << where.toStdString();
  }
}

// "Dodaj" of the VAT periods is pressed by the key its text names, Alt+J,
// and adds the month typed.
TEST_F(FirmSheetTest, AltJAddsAVatPeriod) {
  int before = -1, after = -1;
  kalder::testing::ScopedModalDriver driver({[&](QDialog& d) {
    auto& sheet = static_cast<CFirmaSheet&>(d);
    kalder::testing::TypeText(&sheet, QStringLiteral("Sklep"));  // the short name, first
    VatPeriodsPg* page = sheet.VatPage();
    ASSERT_TRUE(sheet.SetActivePage(page));
    EXPECT_EQ(kalder::testing::PlainText(page->AddButton()->text()).toStdString(), "Dodaj");
    before = page->List()->topLevelItemCount();
    auto* month = page->findChild<CMonthCombo*>();
    ASSERT_NE(month, nullptr);
    kalder::testing::FocusWidget(month->lineEdit());
    kalder::testing::SendKey(month->lineEdit(), Qt::Key_A, Qt::ControlModifier);
    kalder::testing::TypeText(month->lineEdit(), QStringLiteral("03.2025"));
    kalder::testing::SendKey(&sheet, Qt::Key_J, Qt::AltModifier);
    // A button pressed by its letter clicks a moment later.
    for (int i = 0; i < 100 && page->List()->topLevelItemCount() == before; ++i) {
      QApplication::processEvents(QEventLoop::AllEvents, 10);
      QThread::msleep(5);
    }
    after = page->List()->topLevelItemCount();
    d.done(IDCANCEL);
  }});
  ScopedMsgBoxAnswers answers({IDNO});  // the closing question
  RunFirmSheet(0, nullptr, nullptr, nullptr);
  EXPECT_EQ(after, before + 1);
}

// The firm sheet's tabs by keyboard from its first field: Ctrl+Tab and
// Ctrl+PgDn on, Ctrl+Shift+Tab back and round to the last tab.
TEST_F(FirmSheetTest, CtrlTabAndCtrlPageDownSwitchTheTabs) {
  bool driven = false;
  kalder::testing::ScopedModalDriver driver({[&](QDialog& d) {
    auto& sheet = static_cast<CFirmaSheet&>(d);
    kalder::testing::FocusWidget(sheet.IdPage()->ShortNameEdit());
    kalder::testing::TypeText(&sheet, QStringLiteral("Kowalski"));
    const struct {
      int key;
      Qt::KeyboardModifiers modifiers;
      BasePage* page;
    } steps[] = {
        {Qt::Key_Tab, Qt::ControlModifier, sheet.AddressPage()},
        {Qt::Key_PageDown, Qt::ControlModifier, sheet.TaxOfficePage()},
        {Qt::Key_Backtab, Qt::ControlModifier | Qt::ShiftModifier, sheet.AddressPage()},
        {Qt::Key_Backtab, Qt::ControlModifier | Qt::ShiftModifier, sheet.IdPage()},
        {Qt::Key_Backtab, Qt::ControlModifier | Qt::ShiftModifier, sheet.SuspensionsPage()},
    };
    for (const auto& step : steps) {
      kalder::testing::SendKey(&sheet, step.key, step.modifiers);
      EXPECT_EQ(sheet.GetActivePage(), step.page);
      EXPECT_TRUE(step.page->isAncestorOf(sheet.focusWidget())) << "typing goes on on the page";
    }
    driven = true;
    d.done(IDCANCEL);
  }});
  ScopedMsgBoxAnswers answers({IDNO});  // the closing question
  RunFirmSheet(0, nullptr, nullptr, nullptr);
  EXPECT_TRUE(driven);
}

// A date that is no date is told as the user leaves its field, by the
// field's name, and the field takes the focus back.
TEST_F(FirmSheetTest, AWrongDateIsToldOnLeavingItsField) {
  QString told;
  bool back = false;
  kalder::testing::ScopedModalDriver driver({[&](QDialog& d) {
    auto& sheet = static_cast<CFirmaSheet&>(d);
    kalder::testing::TypeText(sheet.IdPage()->ShortNameEdit(), QStringLiteral("Kowalski"));
    sheet.SetActivePage(sheet.RegistrationPage());
    QWidget* start = nullptr;
    for (QLabel* l : sheet.RegistrationPage()->findChildren<QLabel*>())
      if (l->text() == QStringLiteral("Da&ta rozpoczęcia działalności:")) start = l->buddy();
    ASSERT_NE(start, nullptr);
    ScopedMsgBoxAnswers answers;
    kalder::testing::ClickWidget(start);
    kalder::testing::TypeText(&sheet, QStringLiteral("31.02.2026"));
    kalder::testing::PressTab(&sheet);
    QApplication::processEvents();
    told = QString::fromStdString(answers.lastText());
    back = start->isAncestorOf(sheet.focusWidget()) || sheet.focusWidget() == start;
    d.done(IDCANCEL);
  }});
  ScopedMsgBoxAnswers closing({IDNO});  // the closing question
  RunFirmSheet(0, nullptr, nullptr, nullptr);
  EXPECT_EQ(told, QStringLiteral("Niepoprawna data w polu \"Data rozpoczęcia działalności\""));
  EXPECT_TRUE(back);
}

// "Niepoprawna data" names no field: the one it means is shown and focused,
// its text selected for typing over.
TEST_F(FirmSheetTest, AWrongDateIsFocusedWhereverTheUserWas) {
  const struct {
    const char* label;
    bool fromAnotherPage;  // the page was left before its date went wrong
  } cases[] = {{"Da&ta rozpoczęcia działalności:", false},
               {"Data &zakończenia działalności:", false},
               {"Data &zakończenia działalności:", true}};
  for (const auto& [label, fromAnotherPage] : cases) {
    SCOPED_TRACE(label);
    SCOPED_TRACE(fromAnotherPage);
    const MsgBoxHandler previous = SetMsgBoxHandler(nullptr);
    InstallMsgBoxDialog();
    QString told;
    QWidget* wrong = nullptr;
    QWidget* focused = nullptr;
    kalder::testing::ScopedModalDriver driver(
        {[&](QDialog& d) {
           auto& sheet = static_cast<CFirmaSheet&>(d);
           kalder::testing::TypeText(sheet.IdPage()->ShortNameEdit(), QStringLiteral("Kowalski"));
           sheet.SetActivePage(sheet.RegistrationPage());
           for (QLabel* l : sheet.RegistrationPage()->findChildren<QLabel*>())
             if (l->text() == QString::fromUtf8(label)) wrong = l->buddy();
           ASSERT_NE(wrong, nullptr);
           if (fromAnotherPage) {
             sheet.SetActivePage(0);
             static_cast<QComboBox*>(wrong)->lineEdit()->setText(QStringLiteral("31.02.2024"));
             kalder::testing::ClickWidget(sheet.IdPage()->ShortNameEdit());
           } else {
             kalder::testing::ClickWidget(wrong);
             kalder::testing::TypeText(&sheet, QStringLiteral("31.02.2024"));
             kalder::testing::PressTab(&sheet);
           }
           kalder::testing::SendKey(&sheet, Qt::Key_Return);
           EXPECT_EQ(sheet.GetActivePage(), sheet.RegistrationPage());
           EXPECT_TRUE(static_cast<QComboBox*>(wrong)->lineEdit()->hasSelectedText())
               << "the wrong date is selected for typing over";
           QApplication::processEvents();
           // The window's own focus: the control that has the focus once the
           // window is active again.
           focused = sheet.focusWidget();
           d.done(IDCANCEL);
         },
         [&](QDialog& box) {
           told = dynamic_cast<MsgDlg&>(box).ShownText();
           kalder::testing::SendKey(&box, Qt::Key_Return);
         }},
        5000);
    RunFirmSheet(0, nullptr, nullptr, nullptr);
    SetMsgBoxHandler(previous);
    EXPECT_EQ(told, QStringLiteral("Niepoprawna data"));
    ASSERT_NE(wrong, nullptr);
    EXPECT_TRUE(focused == wrong || (focused && wrong->isAncestorOf(focused)))
        << (focused ? focused->metaObject()->className() : "no focus");
  }
}

TEST_F(FirmSheetTest, TheAddressPageKeepsThePostalCodeFormAndAnEmptiedEmailStaysEmpty) {
  std::int32_t id = 0;
  {
    CFirmaSheet sheet(0);
    FillNewFirm(sheet);
    sheet.Record().SetShortEmail("stary@piekarnia.pl");
    // The page's masked field holds the digits.
    sheet.AddressPage()->postalCode = "90006";
    sheet.AddressPage()->email = "biuro@piekarnia.pl";
    ASSERT_TRUE(sheet.Store());
    id = sheet.FirmId();
  }
  FirmRecord stored;
  ASSERT_TRUE(stored.Load(id));
  EXPECT_EQ(stored.postalCode, "90-006");
  EXPECT_EQ(stored.Email(), "biuro@piekarnia.pl");
  {
    CFirmaSheet sheet(id);
    EXPECT_EQ(sheet.AddressPage()->postalCode, "90006");
    sheet.AddressPage()->email.clear();
    sheet.AddressPage()->postalCode = "     ";
    ASSERT_TRUE(sheet.Store());
  }
  ASSERT_TRUE(stored.Load(id));
  EXPECT_EQ(stored.Email(), "");
  EXPECT_EQ(stored.postalCode, "");
}

TEST_F(FirmSheetTest, TheLogoMustBeAJpegOfAtMostOneMebibyte) {
  const auto write = [&](const std::string& name, const QByteArray& bytes) {
    const std::string path = folder.file(name);
    std::ofstream(path, std::ios::binary).write(bytes.constData(), bytes.size());
    return QString::fromStdString(path);
  };
  const auto picture = [](const char* format, int width) {
    QImage image(width, 40, QImage::Format_RGB32);
    image.fill(Qt::darkBlue);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, format);
    return bytes;
  };
  QByteArray huge = picture("JPEG", 200);
  huge.append(QByteArray(static_cast<int>(kMaxLogoBytes), '\0'));
  struct Case {
    const char* what;
    QString path;
    bool taken;
  } cases[] = {
      {"a JPEG", write("logo.jpg", picture("JPEG", 200)), true},
      {"a PNG named .jpg", write("fake.jpg", picture("PNG", 200)), false},
      {"text", write("notes.jpg", "to nie jest obraz"), false},
      {"a JPEG over 1 MiB", write("huge.jpg", huge), false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    FirmRecord record;
    CFirmaInvPg page(record);
    const std::size_t asked = answers.asked().size();
    EXPECT_EQ(page.TakeLogoFile(c.path), c.taken);
    EXPECT_EQ(page.logoChanged, c.taken);
    EXPECT_EQ(page.logo.empty(), !c.taken);
    EXPECT_EQ(answers.asked().size(), asked + (c.taken ? 0 : 1));
    if (c.taken) {
      EXPECT_EQ(page.logoCx, 200);
    }
  }
}

}  // namespace
