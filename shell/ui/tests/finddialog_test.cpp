// The search dialog of the list windows, as the program installs it, driving
// a real browser over a table.
#include "shell/ui/dialogs/finddialog.h"

#include <QLineEdit>

#include "base/msgbox/msgbox_answers.h"
#include "baseui/ui/browser/browsercommands.h"
#include "baseui/ui/controls/basecombo.h"
#include "baseui/ui/controls/checkbox.h"
#include "baseui/ui/controls/radiobtn.h"
#include "baseui/ui/dialogs/ctrlid.h"
#include "baseui/ui/testing/modaldriver.h"
#include "baseui/ui/testing/render.h"
#include "baseui/ui/testing/tablebrowser.h"
#include "shell/app/searchhistory.h"
#include "shell/ui/tests/apptest.h"

namespace {

using kalder::testing::ScopedModalDriver;

// The numbered table with a check-mark column set on even ids.
class FlaggedTable : public kalder::testing::TableBrowser {
 public:
  using TableBrowser::TableBrowser;

  struct EvenColumn : CBooleanColumn {
    bool GetValue() const override { return static_cast<FlaggedTable*>(browser)->id % 2 == 0; }
  } evenColumn;

 protected:
  bool OnCreate() override {
    if (!TableBrowser::OnCreate()) return false;
    evenColumn.AddTo(this, 3, "Parzysta", 20, 2);
    return true;
  }
};

class FindDialogTest : public AppTest {
 protected:
  void SetUp() override {
    AppTest::SetUp();
    SetUserSettingsPath(dir.file("settings.ini"));
    TheSearchHistory().Clear();
    db_ = kalder::testing::MakeNumberedTable(engine_, dir.file("pos.mdb"), 50);
    list_ = std::make_unique<FlaggedTable>(db_);
    ASSERT_TRUE(list_->Create("Pozycje", nullptr, IDC_BROWSER, QRect(0, 0, 500, 300)));
    list_->show();
  }
  void TearDown() override {
    list_.reset();
    db_ = {};
    TheSearchHistory().Clear();
    AppTest::TearDown();
  }

  // The id on the browser's current row.
  int CurrentId() const { return list_->GetCellText(list_->GetCursorRow(), 0).toInt(); }

  static CFindDialog& Dialog(QDialog& d) { return dynamic_cast<CFindDialog&>(d); }
  static std::vector<std::string> Items(const QComboBox* box) {
    std::vector<std::string> out;
    for (int i = 0; i < box->count(); ++i) out.push_back(box->itemText(i).toStdString());
    return out;
  }
  static bool Checked(QDialog& d, int id) {
    return FindCtrlAs<QAbstractButton>(&d, id)->isChecked();
  }
  static void Click(QDialog& d, int id) { FindCtrlAs<QAbstractButton>(&d, id)->click(); }

  platform::dao::CdbDBEngine engine_;
  platform::dao::CdbDatabase db_;
  std::unique_ptr<FlaggedTable> list_;
  ScopedMsgBoxAnswers answers_;
};

}  // namespace

TEST_F(FindDialogTest, TextSearchesKeepTheirHistoryAndTheOptionsOfTheLastSearch) {
  list_->search.column = 1;
  ScopedModalDriver driver;
  driver.Push([](QDialog& d) {
    CFindDialog& dlg = Dialog(d);
    EXPECT_EQ(QStringLiteral("Szukaj"), d.windowTitle());
    EXPECT_EQ((std::vector<std::string>{"Id", "Nazwa", "Parzysta"}), Items(dlg.ColumnBox()));
    EXPECT_EQ(1, dlg.ColumnBox()->currentIndex());
    EXPECT_TRUE(dlg.TextBox()->isVisible());
    EXPECT_FALSE(dlg.YesNoBox()->isVisible());
    EXPECT_TRUE(Checked(d, 1387));  // down
    EXPECT_TRUE(Checked(d, 1388));  // the whole table
    EXPECT_FALSE(Checked(d, 1384));
    EXPECT_EQ(0, dlg.TextBox()->count());
    // A picture to look at without a display (gallery/ in the build folder).
    EXPECT_TRUE(kalder::testing::RenderToPng(
        &d, QStringLiteral(KALDER_BINARY_DIR "/gallery/shell-find.png")));
    dlg.OnCommand(IDOK);  // nothing to look for yet
    EXPECT_TRUE(d.isVisible());
    dlg.TextBox()->setEditText(QStringLiteral("pozycja 12"));
    dlg.OnCommand(IDOK);
  });
  list_->OnCommand(ID_BROWSER_FIND);
  EXPECT_EQ(12, CurrentId());
  EXPECT_EQ((std::vector<std::string>{"pozycja 12"}), TheSearchHistory().Texts());

  // Upwards from the row after the current one, whole fields in their case.
  driver.Push([](QDialog& d) {
    CFindDialog& dlg = Dialog(d);
    EXPECT_EQ((std::vector<std::string>{"pozycja 12"}), Items(dlg.TextBox()));
    EXPECT_EQ(QStringLiteral("pozycja 12"), dlg.TextBox()->currentText());
    dlg.TextBox()->setEditText(QStringLiteral("Pozycja 1"));
    Click(d, 1384);
    Click(d, 1385);
    Click(d, 1386);
    Click(d, 1389);
    dlg.OnCommand(IDOK);
  });
  list_->OnCommand(ID_BROWSER_FIND);
  EXPECT_EQ(1, CurrentId());
  EXPECT_TRUE(list_->search.matchCase);
  EXPECT_TRUE(list_->search.wholeField);
  EXPECT_FALSE(list_->search.down);
  EXPECT_TRUE(list_->search.fromCurrent);

  // The dialog offers the last options again; a repeated text moves to the top.
  driver.Push([](QDialog& d) {
    CFindDialog& dlg = Dialog(d);
    EXPECT_EQ((std::vector<std::string>{"Pozycja 1", "pozycja 12"}), Items(dlg.TextBox()));
    for (int id : {1384, 1385, 1386, 1389}) EXPECT_TRUE(Checked(d, id)) << id;
    dlg.TextBox()->setEditText(QStringLiteral("pozycja 12"));
    Click(d, 1384);  // any case again
    Click(d, 1387);
    Click(d, 1388);
    dlg.OnCommand(IDOK);
  });
  list_->OnCommand(ID_BROWSER_FIND);
  EXPECT_EQ(12, CurrentId());
  EXPECT_EQ((std::vector<std::string>{"pozycja 12", "Pozycja 1"}), TheSearchHistory().Texts());

  // Cancel searches nothing and keeps the options.
  driver.Push([](QDialog& d) { d.reject(); });
  list_->OnCommand(ID_BROWSER_FIND);
  EXPECT_EQ(12, CurrentId());
  EXPECT_EQ("pozycja 12", list_->search.text);
  EXPECT_EQ(4u, driver.runs().size());
  EXPECT_EQ(0, driver.unexpected());
  EXPECT_TRUE(answers_.asked().empty());
}

TEST_F(FindDialogTest, ACheckMarkColumnAsksForYesOrNo) {
  TheSearchHistory().Add("Pozycja 3");
  list_->search.column = 2;
  ScopedModalDriver driver;
  driver.Push([](QDialog& d) {
    CFindDialog& dlg = Dialog(d);
    EXPECT_TRUE(dlg.YesNoBox()->isVisible());
    EXPECT_EQ((std::vector<std::string>{"Nie", "Tak"}), Items(dlg.YesNoBox()));
    EXPECT_EQ(1, dlg.YesNoBox()->currentIndex());
    for (int id : {1382, 1384, 1385}) EXPECT_FALSE(FindCtrl(&d, id)->isVisible()) << id;
    dlg.OnCommand(IDOK);
  });
  list_->OnCommand(ID_BROWSER_FIND);
  EXPECT_EQ(2, CurrentId());  // the first even id
  EXPECT_EQ("X", list_->search.text);

  // A column out of range proposes the first; choosing the check-mark column
  // swaps the controls.
  list_->search.column = 7;
  driver.Push([](QDialog& d) {
    CFindDialog& dlg = Dialog(d);
    EXPECT_EQ(0, dlg.ColumnBox()->currentIndex());
    EXPECT_TRUE(dlg.TextBox()->isVisible());
    dlg.ColumnBox()->setCurrentIndex(2);
    EXPECT_TRUE(dlg.YesNoBox()->isVisible());
    EXPECT_FALSE(dlg.TextBox()->isVisible());
    dlg.YesNoBox()->setCurrentIndex(0);  // "Nie"
    Click(d, 1389);
    dlg.OnCommand(IDOK);
  });
  list_->OnCommand(ID_BROWSER_FIND);
  EXPECT_EQ(3, CurrentId());  // the next row without the mark
  EXPECT_EQ(2, list_->search.column);
  EXPECT_EQ("", list_->search.text);
  // A yes or no is not a text to remember.
  EXPECT_EQ((std::vector<std::string>{"Pozycja 3"}), TheSearchHistory().Texts());
  EXPECT_EQ(0, driver.unexpected());
}
