#pragma once

#include <gtest/gtest.h>

#include <QApplication>
#include <QListWidget>
#include <QMouseEvent>
#include <QString>
#include <string>
#include <vector>

#include "baseui/ui/testing/uiactions.h"
#include "baseui/ui/testing/uiapp.h"
#include "classbrowse/classtree.h"
#include "classbrowse/listfile.h"
#include "classbrowse/testing/samplelists.h"
#include "classbrowse/ui/base0dlg.h"
#include "classbrowse/ui/codelistbox.h"
#include "classbrowse/ui/finddlg.h"
#include "classbrowse/ui/tests/modalscript.h"

namespace classbrowse_test {

using classbrowse::Layout;
using kalder::testing::SendKey;

// The sample trees of both layouts, the widgets' application, a screen the
// dialogs fit at every font level, and a search dialog with nothing
// remembered.
class BrowseTest : public ::testing::Test {
 protected:
  BrowseTest() {
    kalder::testing::EnsureApplication();
    classbrowse::SetFittingScreen(QSize(1920, 1200));
    classbrowse::SetFontLevel(0);
    classbrowse::ResetFindDlgState();
    for (Layout layout : {Layout::kCn2020, Layout::kPkwiu2008}) {
      files_[Index(layout)] = classbrowse::testing::SampleListFile(layout);
      EXPECT_TRUE(classbrowse::ParseListFile(files_[Index(layout)], layout, trees_[Index(layout)]));
    }
  }
  ~BrowseTest() override {
    classbrowse::SetFittingScreen(QSize());
    classbrowse::SetFontLevel(0);
  }

  const classbrowse::ClassTree& Tree(Layout layout = Layout::kCn2020) const { return trees_[Index(layout)]; }

  // The list as the user reads it: the code texts, the up item marked "^".
  static std::string Item(const classbrowse::CodeListBox& list, int row) {
    std::string text = list.IsUpItem(row) ? "^" : "";
    text += list.Tree().CodeText(list.NodeAt(row));
    return text;
  }
  static std::vector<std::string> Items(const classbrowse::CodeListBox& list) {
    std::vector<std::string> out;
    for (int row = 0; row < list.count(); ++row) out.push_back(Item(list, row));
    return out;
  }
  static std::string Selected(const classbrowse::CodeListBox& list) {
    return list.currentRow() < 0 ? std::string() : Item(list, list.currentRow());
  }
  // A double click on the item of the row, as the mouse gives it.
  static void DoubleClick(classbrowse::CodeListBox& list, int row) {
    const QPoint at = list.visualItemRect(list.item(row)).center();
    const QPoint global = list.viewport()->mapToGlobal(at);
    for (QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease, QEvent::MouseButtonDblClick,
                              QEvent::MouseButtonRelease}) {
      QMouseEvent event(type, at, at, global, Qt::LeftButton,
                        type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton, Qt::NoModifier);
      QApplication::sendEvent(list.viewport(), &event);
    }
  }
  // Moves the selection down to the item with the code, key by key.
  static void KeyDownTo(classbrowse::CodeListBox& list, const std::string& code) {
    for (int i = 0; i < list.count() && Selected(list) != code; ++i) SendKey(&list, Qt::Key_Down);
    EXPECT_EQ(code, Selected(list));
  }

 private:
  static std::size_t Index(Layout layout) { return layout == Layout::kCn2020 ? 0 : 1; }
  std::string files_[2];
  classbrowse::ClassTree trees_[2];
};

}  // namespace classbrowse_test
