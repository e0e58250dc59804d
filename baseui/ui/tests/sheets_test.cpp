#include <gtest/gtest.h>

#include <QFormLayout>
#include <QLineEdit>
#include <QPushButton>

#include "base/msgbox/msgbox.h"
#include "base/msgbox/msgbox_answers.h"
#include "baseui/display/displaysettings.h"
#include "baseui/ui/dialogs/basepage.h"
#include "baseui/ui/dialogs/basesheet.h"
#include "baseui/ui/dialogs/commands.h"
#include "baseui/ui/dialogs/darktabs.h"
#include "baseui/ui/dialogs/screenfit.h"
#include "baseui/ui/testing/modaldriver.h"
#include "baseui/ui/testing/uiactions.h"
#include "baseui/ui/testing/uiapp.h"
#include "platform/testing/tempdir.h"

using kalder::testing::ScopedModalDriver;
using kalder::testing::SendKey;

namespace {

// A page that counts its activations and can refuse to be left.
class TestPage : public BasePage {
 public:
  TestPage(unsigned id, const QString& title, int rows = 3) : BasePage(id), rows_(rows) {
    SetTitle(title);
  }
  bool OnSetActive() override {
    ++activations;
    return true;
  }
  bool OnKillActive() override {
    ++kills;
    return valid;
  }
  int OnWizardNext() override { return nextTarget; }

  bool valid = true;
  int activations = 0;
  int kills = 0;
  int initialisations = 0;
  int nextTarget = 0;
  bool withButton = false;
  QLineEdit* edit = nullptr;
  QPushButton* button = nullptr;

 protected:
  void CreateControls() override {
    auto* form = new QFormLayout(this);
    if (withButton) {
      button = new QPushButton(QStringLiteral("&GUS"), this);
      form->addRow(button);
    }
    for (int i = 0; i < rows_; ++i) {
      auto* e = new QLineEdit(this);
      if (!edit) edit = e;
      form->addRow(QStringLiteral("Pole %1:").arg(i + 1), e);
    }
  }
  bool OnInitDialog() override {
    ++initialisations;
    return true;
  }

 private:
  int rows_;
};

class SheetTest : public ::testing::Test {
 protected:
  void SetUp() override {
    kalder::testing::EnsureApplication();
    SetDialogScreenSize(QSize(1280, 1024));
    SetDialogFontIndex(0);
    SetCommandBarMode(true);
  }
  void TearDown() override {
    SetDialogScreenSize(QSize());
    SetDialogFontIndex(0);
    SetColorScheme(0);
  }

  static int Run(QDialog& sheet, const std::function<int()>& doModal,
                 const std::function<void()>& drive) {
    ScopedModalDriver driver({[&](QDialog&) { drive(); }});
    const int result = doModal();
    EXPECT_EQ(driver.timeouts(), 0);
    (void)sheet;
    return result;
  }

  kalder::testing::ScopedSandbox sandbox_;
};

TEST_F(SheetTest, TabsSwitchPagesUnlessTheActivePageRefusesToBeLeft) {
  BaseSheet sheet(QStringLiteral("Firma"), 0x07, nullptr, 1);
  TestPage a(601, "Ogólne"), b(602, "Adres"), c(603, "Rachunki");
  sheet.AddPage(&a);
  sheet.AddPage(&b);
  sheet.AddPage(&c);
  Run(
      sheet, [&] { return sheet.DoModal(); },
      [&] {
        // The page chosen at construction comes first and is initialised alone.
        EXPECT_EQ(sheet.GetActiveIndex(), 1);
        EXPECT_EQ(b.initialisations, 1);
        EXPECT_EQ(a.initialisations, 0);
        sheet.TabBar()->setCurrentIndex(2);
        EXPECT_EQ(sheet.GetActivePage(), &c);
        EXPECT_EQ(b.kills, 1);
        EXPECT_EQ(c.initialisations, 1);
        c.valid = false;
        sheet.TabBar()->setCurrentIndex(0);
        EXPECT_EQ(sheet.GetActivePage(), &c);
        EXPECT_EQ(sheet.TabBar()->currentIndex(), 2);
        c.valid = true;
        sheet.TabBar()->setCurrentIndex(0);
        EXPECT_EQ(sheet.GetActivePage(), &a);
        EXPECT_EQ(sheet.TabBar()->tabText(0), QString("Ogólne"));
        sheet.EndDialog(IDCANCEL);
      });
}

// The tab strip's keys from a field of the page: Ctrl+Tab and Ctrl+PgDn go
// on, Ctrl+Shift+Tab and Ctrl+PgUp back, round the ends, and the typing goes
// on in the first field of the page come to; a page that refuses to be left
// keeps them.
TEST_F(SheetTest, CtrlTabAndCtrlPageDownTurnThePages) {
  BaseSheet sheet(QStringLiteral("Firma"), 0x07, nullptr, 0);
  TestPage a(601, "Ogólne"), b(602, "Adres"), c(603, "Rachunki");
  sheet.AddPage(&a);
  sheet.AddPage(&b);
  sheet.AddPage(&c);
  const Qt::KeyboardModifiers ctrl = Qt::ControlModifier;
  const struct {
    int key;
    Qt::KeyboardModifiers modifiers;
    int page;
  } steps[] = {
      {Qt::Key_Tab, ctrl, 1},
      {Qt::Key_PageDown, ctrl, 2},
      {Qt::Key_PageDown, ctrl, 0},
      {Qt::Key_Backtab, ctrl | Qt::ShiftModifier, 2},
      {Qt::Key_PageUp, ctrl, 1},
  };
  Run(
      sheet, [&] { return sheet.DoModal(); },
      [&] {
        TestPage* pages[] = {&a, &b, &c};
        kalder::testing::FocusWidget(a.edit);
        for (const auto& step : steps) {
          SCOPED_TRACE(step.page);
          SendKey(&sheet, step.key, step.modifiers);
          EXPECT_EQ(sheet.GetActiveIndex(), step.page);
          EXPECT_EQ(sheet.TabBar()->currentIndex(), step.page);
          EXPECT_EQ(sheet.focusWidget(), pages[step.page]->edit);
        }
        b.valid = false;
        SendKey(&sheet, Qt::Key_Tab, ctrl);
        EXPECT_EQ(sheet.GetActivePage(), &b);
        EXPECT_EQ(sheet.TabBar()->currentIndex(), 1);
        sheet.EndDialog(IDCANCEL);
      });
}

TEST_F(SheetTest, CancellingAModifiedSheetAsksWhetherToSave) {
  struct Case {
    const char* name;
    bool modified;
    int answer;      // to "Czy zapisać zmiany?"
    bool pageValid;  // the active page's check
    bool asked;
    bool stillOpen;
    int result;
  } cases[] = {
      {"unmodified closes at once", false, 0, true, false, false, IDCANCEL},
      {"No closes without saving", true, IDNO, true, true, false, IDCANCEL},
      {"Cancel keeps the sheet", true, IDCANCEL, true, true, true, IDCANCEL},
      {"Yes confirms through the page check", true, IDYES, true, true, false, IDOK},
      {"Yes with a wrong page stays", true, IDYES, false, true, true, IDCANCEL},
  };
  for (const Case& c : cases) {
    BaseSheet sheet(QStringLiteral("Deklaracja"), 0x07);
    TestPage page(610, "Strona główna");
    sheet.AddPage(&page);
    ScopedMsgBoxAnswers answers({c.answer});
    bool open = false;
    const int result = Run(
        sheet, [&] { return sheet.DoModal(); },
        [&] {
          if (c.modified) page.SetModified();
          page.valid = c.pageValid;
          SendKey(page.edit, Qt::Key_Escape);
          open = sheet.isVisible();
          if (open) sheet.EndDialog(IDCANCEL);
        });
    EXPECT_EQ(!answers.asked().empty(), c.asked) << c.name;
    if (c.asked) {
      EXPECT_EQ(answers.lastText(), "Czy zapisać zmiany?");
      EXPECT_EQ(answers.asked()[0].type, MB_YESNOCANCEL | MB_ICONQUESTION);
    }
    EXPECT_EQ(open, c.stillOpen) << c.name;
    EXPECT_EQ(result, c.result) << c.name;
  }
}

// A page that writes its data into its fields each time it is shown, the
// fields marking the sheet modified as the user's edits do.
class FillingPage : public TestPage {
 public:
  using TestPage::TestPage;
  bool OnSetActive() override {
    edit->setText(QStringLiteral("zapisane"));
    return TestPage::OnSetActive();
  }

 protected:
  void CreateControls() override {
    TestPage::CreateControls();
    connect(edit, &QLineEdit::textChanged, this, [this] { SetModified(); });
  }
};

TEST_F(SheetTest, LookingAtThePagesChangesNothingAndTypingStartsInTheFirstField) {
  for (const bool typed : {false, true}) {
    BaseSheet sheet(QStringLiteral("Parametry"), 0x07);
    FillingPage a(611, "Podatki"), b(612, "Ubezpieczenia"), c(613, "PPK");
    for (TestPage* p : {&a, &b, &c}) sheet.AddPage(p);
    ScopedMsgBoxAnswers answers({IDNO});
    Run(
        sheet, [&] { return sheet.DoModal(); },
        [&] {
          EXPECT_EQ(sheet.focusWidget(), a.edit) << "the first field, not the tabs";
          for (int i : {1, 2, 0, 2}) sheet.TabBar()->setCurrentIndex(i);
          EXPECT_FALSE(sheet.IsModified());
          if (typed) kalder::testing::TypeText(c.edit, QStringLiteral("x"));
          SendKey(c.edit, Qt::Key_Escape);
        });
    EXPECT_EQ(answers.asked().size(), typed ? 1u : 0u) << "asked only after a change";
  }
}

TEST_F(SheetTest, EnterConfirmsOnlyWithAConfirmCommand) {
  for (unsigned flags : {0x04u, 0x07u}) {
    BaseSheet sheet(QStringLiteral("Arkusz"), flags);
    TestPage page(620, "Strona");
    sheet.AddPage(&page);
    bool open = false;
    const int result = Run(
        sheet, [&] { return sheet.DoModal(); },
        [&] {
          SendKey(page.edit, Qt::Key_Return);
          open = sheet.isVisible();
          if (open) sheet.EndDialog(IDCANCEL);
        });
    EXPECT_EQ(open, flags == 0x04u);
    EXPECT_EQ(result, flags == 0x04u ? IDCANCEL : IDOK);
    EXPECT_EQ(kalder::testing::FindButton(&sheet, "OK"), nullptr) << "no standard buttons";
  }
}

TEST_F(SheetTest, EnterConfirmsPastASideButtonOfThePage) {
  BaseSheet sheet(QStringLiteral("Arkusz"), 0x07u);
  TestPage page(620, "Strona");
  page.withButton = true;
  sheet.AddPage(&page);
  int pressed = 0;
  const int result = Run(
      sheet, [&] { return sheet.DoModal(); },
      [&] {
        QObject::connect(page.button, &QPushButton::clicked, [&] { ++pressed; });
        kalder::testing::ClickWidget(page.edit);
        SendKey(&sheet, Qt::Key_Return);
        if (sheet.isVisible()) sheet.EndDialog(IDCANCEL);
      });
  EXPECT_EQ(result, IDOK);
  EXPECT_EQ(pressed, 0);
}

TEST_F(SheetTest, APageAddedWithAnotherTemplateKeepsItsTitle) {
  Base0Sheet sheet(QStringLiteral("Zeznanie"));
  TestPage page(630, "Część A");
  sheet.AddPage(&page, 631);
  EXPECT_EQ(page.GetTemplateId(), 631u);
  EXPECT_EQ(page.GetTitle(), QString("Część A"));
  EXPECT_EQ(sheet.TabBar()->tabText(0), QString("Część A"));
}

TEST_F(SheetTest, SheetShrinksItsFontToFitAndNeverScrolls) {
  SetDialogScreenSize(QSize(800, 600));
  SetDialogFontIndex(3);
  ScopedMsgBoxAnswers answers;
  Base0Sheet sheet(QStringLiteral("Duży arkusz"));
  TestPage small(640, "Mała", 2), big(641, "Duża", 18);
  sheet.AddPage(&small);
  sheet.AddPage(&big);
  Run(
      sheet, [&] { return sheet.DoModal(); }, [&] { sheet.EndDialog(IDCANCEL); });
  EXPECT_LT(sheet.FontIndexUsedPlusOne(), 4);
  EXPECT_LE(sheet.height() + DialogCaptionHeight(), 600);
  EXPECT_TRUE(answers.asked().empty());
}

TEST_F(SheetTest, WizardMovesByItsButtonsAndFinishes) {
  Base0Sheet wizard(QString{});
  TestPage first(196, "Tryb"), second(197, "Import"), third(198, "Katalog");
  wizard.AddPage(&first);
  wizard.AddPage(&second);
  wizard.AddPage(&third);
  wizard.SetWizardMode();
  first.nextTarget = 198;  // skips the import page
  const int result = Run(
      wizard, [&] { return wizard.DoModal(); },
      [&] {
        EXPECT_TRUE(wizard.TabBar()->isHidden());
        EXPECT_FALSE(wizard.WizardButton(ID_HELP)->isVisible());
        EXPECT_TRUE(kalder::testing::ClickButton(&wizard, "&Dalej >"));
        EXPECT_EQ(wizard.GetActivePage(), &third);
        wizard.SetWizardButtons(PSWIZB_BACK | PSWIZB_FINISH);
        EXPECT_FALSE(wizard.WizardButton(ID_WIZNEXT)->isVisible());
        EXPECT_TRUE(kalder::testing::ClickButton(&wizard, "< &Wstecz"));
        EXPECT_EQ(wizard.GetActivePage(), &second);
        wizard.SetActivePage(&third);
        EXPECT_TRUE(kalder::testing::ClickButton(&wizard, "&Zakończ"));
      });
  EXPECT_EQ(result, ID_WIZFINISH);
}

}  // namespace
