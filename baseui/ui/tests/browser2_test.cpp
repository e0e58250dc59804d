#include "baseui/ui/browser/browser2.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QPushButton>

#include "base/app/appcontext.h"
#include "base/msgbox/msgbox_answers.h"
#include "baseui/ui/browser/brobasedlg.h"
#include "baseui/ui/browser/browsercommands.h"
#include "baseui/ui/browser/listbox.h"
#include "baseui/ui/testing/modaldriver.h"
#include "baseui/ui/testing/tablebrowser.h"
#include "baseui/ui/testing/uiapp.h"
#include "browser/memorybrowser.h"
#include "platform/testing/tempdir.h"

using namespace platform::dao;
using kalder::testing::MakeNumberedTable;
using kalder::testing::TableBrowser;

namespace {

class Browser2Test : public ::testing::Test {
 protected:
  void SetUp() override {
    kalder::testing::EnsureApplication();
    SetUserSettingsPath(dir_.file("settings.ini"));
  }
  void TearDown() override { SetUserSettingsPath({}); }

  void Place(CBrowser& b, int rows) {
    ASSERT_TRUE(b.Create("Pozycje", nullptr, IDC_BROWSER, QRect(0, 0, 500, 100)));
    b.setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    b.show();
    b.resize(500, ViewportHeightForRows(rows));
  }

  kalder::testing::TempDir dir_;
  CdbDBEngine engine_;
};

}  // namespace

TEST_F(Browser2Test, PagesThroughAHundredThousandRowTableBothWays) {
  constexpr int kRows = 100000;
  CdbDatabase db = MakeNumberedTable(engine_, dir_.file("t.mdb"), kRows);
  TableBrowser b(db);
  Place(b, 30);
  ASSERT_EQ(b.GetCapacity(), 30);
  EXPECT_EQ(b.GetCellText(1, 0), QStringLiteral("1"));
  EXPECT_EQ(b.GetCellText(30, 1), QStringLiteral("Pozycja 30"));

  int pages = 0;
  for (long before = -1; b.id != before; ++pages) {
    before = b.id;
    b.PageDown();
    ASSERT_EQ(b.GetCellText(b.GetCursorRow(), 0).toLong(), b.id);
  }
  EXPECT_EQ(b.id, kRows);
  EXPECT_EQ(b.GetCursorRow(), 30);
  EXPECT_EQ(b.GetCellText(1, 0).toInt(), kRows - 29);
  EXPECT_EQ(pages, (kRows + 29) / 30 + 1);

  while (b.id != 1) b.PageUp();
  EXPECT_EQ(b.GetCursorRow(), 1);
  EXPECT_EQ(b.GetCellText(30, 0), QStringLiteral("30"));

  // A search that finds nothing leaves the recordset past its end; the next
  // refill brings it back to the last record.
  b.search.column = 1;
  b.search.text = "nie ma";
  {
    ScopedMsgBoxAnswers box;
    b.FindNext();
    EXPECT_EQ(box.asked().size(), 1u);
  }
  EXPECT_EQ(b.id, kRows);
  EXPECT_EQ(b.GetCursorRow(), 30);
  b.search.text = "pozycja 77777";
  b.search.down = false;
  b.FindNext();
  EXPECT_EQ(b.id, 77777);
}

namespace {

// A dialog list over "Pos" with its own operations, as the small lists of the
// program are.
class PosBro : public CBroBase {
 public:
  explicit PosBro(CdbDatabase& db) : db_(db) {}
  CdbRecordset* GetRecordset() override { return &rs_; }
  std::string GetTitle() override { return "Pozycje (dialog)"; }
  void AddRecord() override {
    rs_.AddNew();
    rs_.SetField("id", Variant(std::int32_t{1}));
    rs_.SetField("name", Variant(std::string("Nowa")));
    rs_.Update();
    rs_.SetBookmark(rs_.GetLastModified());  // show the new record
    Refill();
  }
  void EditRecord() override { ++edits; }
  void DeleteRecord() override {}
  int edits = 0;

 protected:
  bool OnCreate() override {
    if (!CBroBase::OnCreate()) return false;
    rs_ = db_.OpenRecordset("Pos", dbOpenTable);
    column.AddTo(this, 1, "Nazwa", 80, 0);
    return true;
  }

 private:
  struct NameColumn : CColumn2 {
    std::string GetText() const override {
      std::string t;
      static_cast<PosBro*>(browser)->rs_.FieldValue("name").ToText(t);
      return t;
    }
  } column;
  CdbDatabase& db_;
  CdbRecordset rs_;
};

class PosDlg : public CBroBaseDlg {
 public:
  explicit PosDlg(CdbDatabase& db) : bro_(db) {}
  CBroBase* GetBrowser() override { return &bro_; }
  std::string GetCaption() override { return "Pozycje"; }
  PosBro bro_;
};

}  // namespace

TEST_F(Browser2Test, AnEmptyTableShowsNoRowsAndTheDialogDisablesItsRowButtons) {
  CdbDatabase db = MakeNumberedTable(engine_, dir_.file("e.mdb"), 0);
  TableBrowser b(db);
  Place(b, 10);
  EXPECT_FALSE(b.IsPositionValid());
  EXPECT_EQ(b.GetFilled(), 0);

  PosDlg dlg(db);
  bool editEnabled = true;
  bool editEnabledAfterAdd = false;
  kalder::testing::ScopedModalDriver driver;
  driver.Push([&](QDialog&) {
    editEnabled = dlg.Button(CBroBaseDlg::IDC_EDIT)->isEnabled();
    dlg.Button(CBroBaseDlg::IDC_NEW)->click();
    editEnabledAfterAdd = dlg.Button(CBroBaseDlg::IDC_EDIT)->isEnabled();
    dlg.Button(CBroBaseDlg::IDC_EDIT)->click();
    dlg.EndDialog(IDCANCEL);
  });
  dlg.DoModal();
  EXPECT_FALSE(editEnabled);
  EXPECT_TRUE(editEnabledAfterAdd);
  EXPECT_EQ(dlg.bro_.edits, 1);
  EXPECT_EQ(dlg.windowTitle(), QStringLiteral("Pozycje"));
}

namespace {

class CountingList : public ListBox {
 public:
  void OnNew() override { ++news; }
  void OnEdit() override { ++editsDone; }
  void OnDelete() override { ++deletes; }
  int news = 0, editsDone = 0, deletes = 0;
};

}  // namespace

TEST_F(Browser2Test, ListBoxMapsKeysAndItsMenuToItsThreeOperations) {
  CountingList list;
  QMenu* empty = list.CreateOperationsMenu(nullptr);
  ASSERT_NE(empty, nullptr);
  EXPECT_EQ(empty->actions().size(), 1);  // only "Dopisz" without items
  delete empty;
  list.addItem(QStringLiteral("a"));
  for (int key : {Qt::Key_Insert, Qt::Key_Return, Qt::Key_Delete}) {
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
    QApplication::sendEvent(&list, &press);
  }
  QMenu* menu = list.CreateOperationsMenu(nullptr);
  ASSERT_EQ(menu->actions().size(), 3);
  menu->actions()[0]->trigger();  // "Edytuj"
  delete menu;
  EXPECT_EQ(list.news, 1);
  EXPECT_EQ(list.editsDone, 2);
  EXPECT_EQ(list.deletes, 1);
}
