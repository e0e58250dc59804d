// The main dialog: where it opens, its keys and buttons.
#include <QPushButton>

#include "classbrowse/convert.h"
#include "classbrowse/ui/maindlg.h"
#include "classbrowse/ui/tests/browsetest.h"

namespace classbrowse_test {
namespace {

using classbrowse::MainDlg;
using classbrowse::NodeListBox;
using kalder::testing::FindButton;

// Run plays a step against a modal dialog and checks that the script came out even. A step leaves
// its results in variables of the test, which compares them once the dialog has ended.
class MainDlgTest : public BrowseTest {
 protected:
  // Runs the dialog modally; the step acts on it once it is up.
  int Run(MainDlg& dlg, const std::function<void(MainDlg&)>& step, std::deque<ModalScript::Step> before = {}) {
    // The steps in before answer windows that come to the front ahead of the dialog, such as its
    // opening warning, so the dialog's own step goes on the queue last.
    ModalScript script(std::move(before));
    script.Push([&](QWidget&) { step(dlg); });
    const int result = dlg.DoModal();
    // A step left over means that an expected window did not come; an unexpected one means that a
    // window came with the queue empty.
    EXPECT_EQ(0u, script.left());
    EXPECT_EQ(0, script.unexpected());
    // Copied out, because the script and its list end with this call.
    seen_ = script.seen();
    return result;
  }
  // Ends a dialog the step left open.
  static void Close(MainDlg& dlg) {
    // Skipped when the step has already ended the dialog, as a choice does, so no key goes to a
    // hidden list.
    if (dlg.isVisible()) SendKey(dlg.List(), Qt::Key_Escape);
  }

  // What the last Run saw, in order of appearance.
  std::vector<QString> seen_;
};

// A leading ^ marks the up item, the node whose children are listed. Traced for 0103: the sample
// list has no such code, so the dialog warns, lists Dział 1 around the gap between 0102 and 0104,
// and selects the up item.
TEST_F(MainDlgTest, OpensAtTheStartingCode) {
  struct Case {
    Layout layout;
    bool choose;
    std::string code;
    std::vector<std::string> items;
    std::string selected;
    bool warned;
  };
  const Case cases[] = {
      // A leaf: selected in its parent's list.
      {Layout::kCn2020, true, "0101 21 00", {"^0101 21", "0101 21 00"}, "0101 21 00", false},
      // A node with children: its children.
      {Layout::kCn2020, true, "0101", {"^0101", "0101 21", "0101 29", "0101 30 00"}, "^0101", false},
      // The first code beginning with the symbol.
      {Layout::kCn2020, true, "01", {"^0101", "0101 21", "0101 29", "0101 30 00"}, "^0101", false},
      // Between two codes of a chapter: inside the chapter, with a warning.
      {Layout::kCn2020, true, "0103", {"^Dział 1", "0101", "0102", "0104", "0106"}, "^Dział 1", true},
      {Layout::kPkwiu2008, true, "01.11.11.0", {"^01.11.11", "01.11.11.0"}, "01.11.11.0", false},
      {Layout::kPkwiu2008, true, "00", {"A", "B", "C"}, "A", true},
      {Layout::kCn2020, true, "", {"Sekcja 1", "Sekcja 2"}, "Sekcja 1", false},
      // Only browsing: the code is not looked for.
      {Layout::kCn2020, false, "0101", {"Sekcja 1", "Sekcja 2"}, "Sekcja 1", false},
  };
  for (const Case& c : cases) {
    MainDlg dlg(Tree(c.layout), c.choose, c.code, nullptr);
    // Stays empty unless a warning is due. A warning that was not expected would take the step
    // meant for the dialog, and the check of seen_ below would fail.
    std::deque<ModalScript::Step> warning;
    if (c.warned)
      warning.push_back([&](QWidget& box) {
        // The warning comes over the open dialog.
        EXPECT_TRUE(dlg.isVisible());
        SendKey(&box, Qt::Key_Return);
      });
    std::vector<std::string> items;
    std::string selected;
    Run(
        dlg,
        [&](MainDlg& d) {
          items = Items(*d.List());
          selected = Selected(*d.List());
          Close(d);
        },
        std::move(warning));
    EXPECT_EQ(c.items, items) << c.code;
    EXPECT_EQ(c.selected, selected) << c.code;
    // Warned once.
    const std::vector<QString> expected = c.warned ? std::vector<QString>{QStringLiteral("Nie znaleziono symbolu \"") +
                                                                          QString::fromStdString(c.code) + "\"",
                                                                          dlg.windowTitle()}
                                                   : std::vector<QString>{dlg.windowTitle()};
    // For 0103 this is the message and then the title: the dialog is visible under the box, but
    // becomes the active modal widget when the box closes.
    EXPECT_EQ(expected, seen_) << c.code;
  }
}

// The codes count up from 0101 10, so with 60 of them 0101 68 is the 59th, near the end of the
// list.
TEST_F(MainDlgTest, TheSelectedItemOfALongListIsInView) {
  const std::string file =
      classbrowse::ConvertList(Layout::kCn2020, classbrowse::testing::ManyMatchesListText(60, "x"), false).file;
  classbrowse::ClassTree tree;
  ASSERT_TRUE(classbrowse::ParseListFile(file, Layout::kCn2020, tree));
  MainDlg dlg(tree, true, "0101 68", nullptr);
  // Starts false, so a step that never ran fails the test too.
  bool inView = false;
  Run(dlg, [&](MainDlg& d) {
    EXPECT_EQ("0101 68", Selected(*d.List()));
    // The item's whole rectangle has to lie in the viewport; a row cut off at the edge does not
    // count.
    inView = d.List()->viewport()->rect().contains(d.List()->visualItemRect(d.List()->currentItem()));
    Close(d);
  });
  EXPECT_TRUE(inView);
}

TEST_F(MainDlgTest, EnterOnTheUpItemReturnsWithTheNodeLeftSelected) {
  MainDlg dlg(Tree(), true, "0101", nullptr);
  Run(dlg, [&](MainDlg& d) {
    // A failed ASSERT returns from the lambda alone, so Close is skipped and ModalScript ends the
    // dialog after its 20 seconds.
    ASSERT_EQ("^0101", Selected(*d.List()));
    SendKey(d.List(), Qt::Key_Return);
    EXPECT_EQ((std::vector<std::string>{"^Dział 1", "0101", "0102", "0104", "0106"}), Items(*d.List()));
    // The selection is the node just left, not the new list's up item, so Enter here would go back
    // in.
    EXPECT_EQ("0101", Selected(*d.List()));
    Close(d);
  });
}

// Starts at a leaf, goes one level up, back in, and then to the top with one key. Ctrl+Page Up
// selects the node just left, which is what lets Ctrl+Page Down return to the same list.
TEST_F(MainDlgTest, KeysWalkTheLevels) {
  MainDlg dlg(Tree(), true, "0601 10 10", nullptr);
  Run(dlg, [&](MainDlg& d) {
    NodeListBox* list = d.List();
    // The fifth level: root, Sekcja 2, Dział 6, 0601, 0601 10.
    EXPECT_EQ(5, d.Path().depth);
    EXPECT_EQ("0601 10 10", Selected(*list));
    SendKey(list, Qt::Key_PageUp, Qt::ControlModifier);
    EXPECT_EQ((std::vector<std::string>{"^0601", "0601 10"}), Items(*list));
    EXPECT_EQ("0601 10", Selected(*list));
    SendKey(list, Qt::Key_PageDown, Qt::ControlModifier);
    EXPECT_EQ((std::vector<std::string>{"^0601 10", "0601 10 10"}), Items(*list));
    SendKey(list, Qt::Key_Home, Qt::ControlModifier);
    // The top level, with the path's top-level node selected.
    EXPECT_EQ((std::vector<std::string>{"Sekcja 1", "Sekcja 2"}), Items(*list));
    EXPECT_EQ("Sekcja 2", Selected(*list));
    // The root counts as a level, so the top list has depth 1 and not 0.
    EXPECT_EQ(1, d.Path().depth);
    // Space enters, as Enter does.
    SendKey(list, Qt::Key_Space);
    EXPECT_EQ((std::vector<std::string>{"^Sekcja 2", "Dział 6", "Dział 7"}), Items(*list));
    Close(d);
  });
}

// A section can be entered but not chosen, a leaf chosen but not entered, a code with children
// both. The up item can be chosen as its node is, while its enter button changes to one for
// leaving.
TEST_F(MainDlgTest, ButtonsFollowTheSelection) {
  struct Case {
    bool choose;
    std::string start;
    std::string select;
    bool choosable;
    bool enterable;
    QString enterText;
  };
  const Case cases[] = {
      {true, "", "Sekcja 1", false, true, "We&jdź do"},
      {true, "0101", "^0101", true, true, "Wy&jdź z"},
      {true, "0101", "0101 29", true, true, "We&jdź do"},
      {true, "0101", "0101 30 00", true, false, "We&jdź do"},
      {false, "", "Sekcja 2", false, true, "We&jdź do"},
  };
  for (const Case& c : cases) {
    MainDlg dlg(Tree(), c.choose, c.start, nullptr);
    Run(dlg, [&](MainDlg& d) {
      KeyDownTo(*d.List(), c.select);
      QPushButton* choose = qobject_cast<QPushButton*>(FindButton(&d, QStringLiteral("Wybierz")));
      // Looked up by the expected caption, so a button with the other caption gives null here and
      // fails the next check.
      QPushButton* enter = qobject_cast<QPushButton*>(FindButton(&d, c.enterText));
      ASSERT_NE(nullptr, enter) << c.select;
      EXPECT_EQ(c.enterable, enter->isEnabled()) << c.select;
      if (c.choose) {
        ASSERT_NE(nullptr, choose);
        EXPECT_EQ(c.choosable, choose->isEnabled()) << c.select;
      } else {
        // Only browsing: nothing to choose, and the dialog is closed.
        EXPECT_EQ(nullptr, choose);
        EXPECT_NE(nullptr, FindButton(&d, QStringLiteral("Zamknij")));
      }
      Close(d);
    });
  }
}

// Enter on 0101 29 would go to its children, so choosing it takes the Wybierz button, pressed here
// with Alt+W. A leaf has nothing to enter, and Enter chooses it.
TEST_F(MainDlgTest, ACodeWithChildrenIsChosenWithWybierzAndALeafWithEnter) {
  {
    MainDlg dlg(Tree(), true, "0101", nullptr);
    EXPECT_EQ(QDialog::Accepted, Run(dlg, [&](MainDlg& d) {
                KeyDownTo(*d.List(), "0101 29");
                SendKey(&d, Qt::Key_W, Qt::AltModifier);
              }));
    EXPECT_EQ("0101 29", dlg.Code());
  }
  {
    MainDlg dlg(Tree(Layout::kPkwiu2008), true, "01.11.12", nullptr);
    EXPECT_EQ(QDialog::Accepted, Run(dlg, [&](MainDlg& d) {
                KeyDownTo(*d.List(), "01.11.12.0");
                SendKey(d.List(), Qt::Key_Return);
              }));
    EXPECT_EQ("01.11.12.0", dlg.Code());
  }
  {
    // Cancel leaves no code.
    MainDlg dlg(Tree(), true, "0101", nullptr);
    EXPECT_EQ(QDialog::Rejected, Run(dlg, [&](MainDlg& d) { SendKey(d.List(), Qt::Key_Escape); }));
  }
}

TEST_F(MainDlgTest, ADoubleClickOnALeafOnlyBrowsingDoesNothing) {
  for (bool choose : {false, true}) {
    MainDlg dlg(Tree(), choose, choose ? "0101 30 00" : "", nullptr);
    bool stayed = false;
    const int result = Run(dlg, [&](MainDlg& d) {
      NodeListBox* list = d.List();
      // When browsing, the dialog opens at the top level, so the step goes down with Enter through
      // Sekcja 1, Dział 1 and 0101 to the leaf's list. When choosing, the starting code has
      // already opened that list.
      if (!choose) {
        for (const char* code : {"Sekcja 1", "Dział 1", "0101"}) {
          KeyDownTo(*list, code);
          SendKey(list, Qt::Key_Return);
        }
      }
      KeyDownTo(*list, "0101 30 00");
      DoubleClick(*list, list->currentRow());
      // Read before Close, which would hide the dialog in either case.
      stayed = d.isVisible();
      Close(d);
    });
    EXPECT_EQ(!choose, stayed);
    EXPECT_EQ(choose ? QDialog::Accepted : QDialog::Rejected, result);
    if (choose) {
      EXPECT_EQ("0101 30 00", dlg.Code());
    }
  }
}

}  // namespace
}  // namespace classbrowse_test
