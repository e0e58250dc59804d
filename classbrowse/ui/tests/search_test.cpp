// Searching from the main dialog: a symbol, a fragment of a description, and
// what the search dialog remembers.
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>

#include "classbrowse/convert.h"
#include "classbrowse/ui/maindlg.h"
#include "classbrowse/ui/resultsdlg.h"
#include "classbrowse/ui/tests/browsetest.h"

namespace classbrowse_test {
namespace {

using classbrowse::MainDlg;
using classbrowse::ResultLBox;
using kalder::testing::FindButton;
using kalder::testing::TypeText;

// The tests queue a step for each window in the order they come to the front. The main dialog
// takes a step when it opens and another when it is in front again after a search, so it appears
// twice in most scripts.
class SearchTest : public BrowseTest {
 protected:
  // Opens the search from the main dialog (Alt+S).
  static ModalScript::Step Searching(MainDlg& dlg) {
    // Holds the dialog by reference, so the dialog has to outlive the script. The key press
    // returns after the search it opened has ended; ModalScript goes on polling meanwhile.
    return [&dlg](QWidget&) { SendKey(&dlg, Qt::Key_S, Qt::AltModifier); };
  }
  // Fills the search dialog in key by key: the kind chosen with the arrow
  // keys, the text typed, Enter.
  static ModalScript::Step Filling(bool symbol, const QString& text) {
    // The text is captured by value, as the step runs long after Filling has returned.
    return [symbol, text](QWidget& find) {
      // The focus starts in the text field, with the kind one stop before it.
      SendKey(&find, Qt::Key_Backtab, Qt::ShiftModifier);
      // The symbol is the lower of the two kinds. Moving towards an end of the list gives the
      // wanted kind whichever one was remembered.
      SendKey(&find, symbol ? Qt::Key_Down : Qt::Key_Up);
      SendKey(&find, Qt::Key_Tab);
      // The field may open with a remembered text, which typing alone would add to.
      SendKey(&find, Qt::Key_A, Qt::ControlModifier);
      SendKey(&find, Qt::Key_Delete);
      TypeText(&find, text);
      SendKey(&find, Qt::Key_Return);
    };
  }
  static ResultLBox* Results(QWidget& w) { return w.findChild<ResultLBox*>(); }
};

TEST_F(SearchTest, TheSymbol01ShowsTheChildrenOfTheFirstCodeBeginningWithIt) {
  MainDlg dlg(Tree(), true, "", nullptr);
  std::vector<std::string> items;
  ModalScript script;
  script.Push(Searching(dlg));
  script.Push(Filling(true, QStringLiteral("01")));
  // The main dialog again: a symbol that is found closes the search without a further window.
  script.Push([&](QWidget&) {
    items = Items(*dlg.List());
    // The list takes the focus.
    EXPECT_EQ(dlg.List(), dlg.focusWidget());
    SendKey(dlg.List(), Qt::Key_Escape);
  });
  dlg.DoModal();
  EXPECT_EQ((std::vector<std::string>{"^0101", "0101 21", "0101 29", "0101 30 00"}), items);
}

TEST_F(SearchTest, AMissingSymbolIsToldAndTheNearestLevelShown) {
  MainDlg dlg(Tree(Layout::kPkwiu2008), false, "", nullptr);
  std::vector<std::string> items;
  ModalScript script;
  script.Push(Searching(dlg));
  script.Push(Filling(true, QStringLiteral("01.12")));
  // The message box that tells of the missing symbol comes before the main dialog is in front
  // again.
  script.Push([&](QWidget& box) { SendKey(&box, Qt::Key_Return); });
  script.Push([&](QWidget&) {
    items = Items(*dlg.List());
    SendKey(dlg.List(), Qt::Key_Escape);
  });
  dlg.DoModal();
  // Main dialog, search, message, main dialog. An ASSERT, because the next line reads the third
  // entry.
  ASSERT_EQ(4u, script.seen().size());
  EXPECT_EQ(QStringLiteral("Nie znaleziono symbolu \"01.12\""), script.seen()[2]);
  // 01.12 would stand between 01.11 and 01.13, so their common parent 01.1 is the level shown.
  EXPECT_EQ((std::vector<std::string>{"^01.1", "01.11", "01.13"}), items);
}

// The text is typed in small letters and shown in capitals in the title. The same match is then
// either chosen, which ends the main dialog with its code, or gone to, which leaves the main
// dialog open at it.
TEST_F(SearchTest, ZolwFindsTheCapitalsAndTheMatchIsChosenOrGoneTo) {
  for (bool goTo : {false, true}) {
    MainDlg dlg(Tree(), true, "", nullptr);
    std::vector<std::string> found;
    std::vector<std::string> items;
    std::string selected;
    QString typed;
    ModalScript script;
    script.Push(Searching(dlg));
    script.Push(Filling(false, QStringLiteral("żółw")));
    script.Push([&](QWidget& results) {
      EXPECT_EQ(QStringLiteral("Pozycje z \"ŻÓŁW\" w opisie"), results.windowTitle());
      found = Items(*Results(results));
      if (goTo) {
        SendKey(&results, Qt::Key_J, Qt::AltModifier);
      } else {
        SendKey(Results(results), Qt::Key_Return);
      }
    });
    // A choice ends the main dialog too, so it comes to the front again just when the match is
    // gone to. A step queued for the other case would be left over.
    if (goTo)
      script.Push([&](QWidget&) {
        items = Items(*dlg.List());
        selected = Selected(*dlg.List());
        SendKey(dlg.List(), Qt::Key_Escape);
      });
    const int result = dlg.DoModal();
    EXPECT_EQ((std::vector<std::string>{"0106 20 00"}), found);
    if (goTo) {
      EXPECT_EQ(QDialog::Rejected, result);
      EXPECT_EQ((std::vector<std::string>{"^0106", "0106 20 00"}), items);
      EXPECT_EQ("0106 20 00", selected);
    } else {
      EXPECT_EQ(QDialog::Accepted, result);
      EXPECT_EQ("0106 20 00", dlg.Code());
    }
  }
}

// 31 matches are one more than the results show. The question can be declined with Escape, which
// leads back to the main dialog without results, or accepted with Enter.
TEST_F(SearchTest, NoMatchIsToldAndTooManyAreAskedAbout) {
  const std::string file =
      classbrowse::ConvertList(Layout::kCn2020, classbrowse::testing::ManyMatchesListText(31, "żółta"), false).file;
  classbrowse::ClassTree many;
  ASSERT_TRUE(classbrowse::ParseListFile(file, Layout::kCn2020, many));
  struct Case {
    const classbrowse::ClassTree* tree;
    QString text;
    int answer;  // to the question, 0 when none
    QString message;
    std::vector<std::string> results;
  };
  std::vector<std::string> thirty;
  // The codes 0101 10 to 0101 39; the 31st match, 0101 40, is the one left out.
  for (int i = 0; i < 30; ++i) thirty.push_back("0101 " + std::to_string(10 + i));
  const Case cases[] = {
      {&Tree(), QStringLiteral("kaczka"), 0, QStringLiteral("Nie znaleziono pozycji zawierających zadany tekst"), {}},
      {&many, QStringLiteral("żółta"), Qt::Key_Escape,
       QStringLiteral("Znaleziono zbyt wiele pozycji. Przedstawione będzie tylko 30 pierwszych."), {}},
      {&many, QStringLiteral("żółta"), Qt::Key_Return,
       QStringLiteral("Znaleziono zbyt wiele pozycji. Przedstawione będzie tylko 30 pierwszych."), thirty},
  };
  for (const Case& c : cases) {
    MainDlg dlg(*c.tree, true, "", nullptr);
    std::vector<std::string> results;
    ModalScript script;
    script.Push(Searching(dlg));
    script.Push(Filling(false, c.text));
    script.Push([&](QWidget& box) {
      EXPECT_EQ(c.message, WindowText(box));
      // The plain message has no answer to choose, so 0 stands for closing it with Enter.
      SendKey(&box, c.answer ? c.answer : Qt::Key_Return);
    });
    // Queued just for the case that opens the results; otherwise this step would be called with
    // the main dialog and look for a list that is not there.
    if (!c.results.empty())
      script.Push([&](QWidget& w) {
        results = Items(*Results(w));
        SendKey(&w, Qt::Key_Escape);
      });
    script.Push([&](QWidget&) { SendKey(dlg.List(), Qt::Key_Escape); });
    dlg.DoModal();
    // Shows that no window was missing: with the question declined, for example, four steps are
    // used up.
    EXPECT_EQ(0u, script.left()) << c.text.toStdString();
    EXPECT_EQ(c.results, results) << c.text.toStdString();
  }
}

TEST_F(SearchTest, ADoubleClickOnAResultOnlyBrowsingGoesToIt) {
  MainDlg dlg(Tree(), false, "", nullptr);
  std::string selected;
  ModalScript script;
  script.Push(Searching(dlg));
  script.Push(Filling(false, QStringLiteral("hodowlane")));
  script.Push([&](QWidget& results) {
    // With nothing to choose, the double click is free to mean going to the item.
    EXPECT_EQ(nullptr, FindButton(&results, QStringLiteral("Wybierz")));
    KeyDownTo(*Results(results), "0104 10 10");
    DoubleClick(*Results(results), Results(results)->currentRow());
  });
  script.Push([&](QWidget&) {
    selected = Selected(*dlg.List());
    SendKey(dlg.List(), Qt::Key_Escape);
  });
  dlg.DoModal();
  EXPECT_EQ("0104 10 10", selected);
}

// The cases run in order and share what the dialog remembers, so the last accepted symbol and
// fragment are what the final part expects.
TEST_F(SearchTest, TheSearchDialogRemembersItsKindAndTextsAndGuardsTheirLength) {
  struct Case {
    bool symbol;
    QString typed;
    QString shown;
    bool ok;
  };
  // A symbol needs two characters and a fragment three before OK is enabled. A symbol keeps ten
  // characters: 0101 21 00 99 ends as 0101 21 00.
  const Case cases[] = {
      {false, QString(), QString(), false},
      {true, QStringLiteral("0"), QStringLiteral("0"), false},
      {true, QStringLiteral("01"), QStringLiteral("01"), true},
      {true, QStringLiteral("0101 21 00 99"), QStringLiteral("0101 21 00"), true},
      {false, QStringLiteral("ab"), QStringLiteral("AB"), false},
      {false, QStringLiteral("abc"), QStringLiteral("ABC"), true},
  };
  for (const Case& c : cases) {
    classbrowse::FindDlg find(nullptr);
    ModalScript script;
    script.Push([&](QWidget& w) {
      // Called directly, as the step already has the search dialog in hand.
      Filling(c.symbol, c.typed)(w);
      // Enter does nothing while OK is disabled.
      EXPECT_EQ(!c.ok, w.isVisible()) << c.typed.toStdString();
      EXPECT_EQ(c.shown, w.findChild<QLineEdit*>()->text());
      // A refused text leaves the dialog open, and DoModal would not return until it is closed.
      if (w.isVisible()) SendKey(&w, Qt::Key_Escape);
    });
    EXPECT_EQ(c.ok ? QDialog::Accepted : QDialog::Rejected, find.DoModal());
  }
  // The next search opens with the last kind and its text; the other kind
  // keeps its own.
  classbrowse::FindDlg find(nullptr);
  ModalScript script;
  QStringList shown;
  script.Push([&](QWidget& w) {
    shown << w.findChild<QComboBox*>()->currentText() << w.findChild<QLineEdit*>()->text();
    SendKey(&w, Qt::Key_Backtab, Qt::ShiftModifier);
    // From the fragment kind down to the symbol kind, which brings back the symbol's own text.
    SendKey(&w, Qt::Key_Down);
    shown << w.findChild<QLineEdit*>()->text();
    SendKey(&w, Qt::Key_Escape);
  });
  find.DoModal();
  EXPECT_EQ((QStringList{QStringLiteral("fragment opisu"), QStringLiteral("ABC"), QStringLiteral("0101 21 00")}),
            shown);
}

}  // namespace
}  // namespace classbrowse_test
