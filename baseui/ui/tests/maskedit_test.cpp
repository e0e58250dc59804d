// Typing into masked and fixed-layout edits.
#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QVBoxLayout>
#include <memory>

#include "baseui/ui/controls/beep.h"
#include "baseui/ui/controls/fixedit.h"
#include "baseui/ui/controls/maskedit.h"
#include "baseui/ui/testing/uiactions.h"
#include "baseui/ui/testing/uiapp.h"

using kalder::testing::SendKey;
using kalder::testing::TypeText;

namespace {

// Each test puts its edit into one shown window, so that focus and key events reach it, and counts
// refused keys in beeps_ instead of sounding them.
class MaskEditTest : public ::testing::Test {
 protected:
  void SetUp() override {
    kalder::testing::EnsureApplication();
    // The handler captures the fixture, so the one it displaces is kept and put back in TearDown.
    savedBeep_ = SetBeepHandler([this] { ++beeps_; });
    window_ = std::make_unique<QWidget>();
    new QVBoxLayout(window_.get());
    window_->show();
  }
  void TearDown() override {
    // The edits go with their window while the counting handler is still in place.
    window_.reset();
    SetBeepHandler(savedBeep_);
  }
  template <class T>
  T* Add(T* w) {
    // The layout hands the widget to window_, which deletes it; tests keep only a plain pointer.
    window_->layout()->addWidget(w);
    kalder::testing::FocusWidget(w);
    return w;
  }

  std::unique_ptr<QWidget> window_;
  BeepHandler savedBeep_;
  int beeps_ = 0;
};

TEST_F(MaskEditTest, PostalCodeSkipsTheDashAndRefusesLetters) {
  auto* edit = Add(new CMaskEdit("99-999"));
  EXPECT_EQ(edit->cursorPosition(), 0);
  TypeText(edit, "12345");
  EXPECT_EQ(edit->text(), "12-345");
  EXPECT_EQ(edit->cursorPosition(), 6);
  EXPECT_EQ(edit->GetText(), "12345");
  TypeText(edit, "6");
  EXPECT_EQ(beeps_, 1) << "past the end";
  // Back on a free digit position, so the second beep is for the letter itself and not for a full
  // field.
  edit->setCursorPosition(0);
  TypeText(edit, "x");
  EXPECT_EQ(beeps_, 2);
  EXPECT_EQ(edit->text(), "12-345");
}

// GetText leaves out the dash but keeps the blanks, so three digits in a five-digit mask read back
// as five characters.
TEST_F(MaskEditTest, SetTextPadsAndSelectedTextStartsAnew) {
  auto* edit = Add(new CMaskEdit("99-999"));
  edit->SetText("123");
  EXPECT_EQ(edit->text(), "12-3  ");
  EXPECT_EQ(edit->GetText(), "123  ");
  edit->selectAll();
  TypeText(edit, "9");
  EXPECT_EQ(edit->text(), "9 -   ");
  EXPECT_EQ(edit->cursorPosition(), 1);
}

TEST_F(MaskEditTest, BackspaceBlanksTheDigitBeforeTheCaretNotTheDash) {
  auto* edit = Add(new CMaskEdit("99-999"));
  TypeText(edit, "12");
  EXPECT_EQ(edit->cursorPosition(), 3);
  SendKey(edit, Qt::Key_Backspace);
  EXPECT_EQ(edit->text(), "1 -   ");
  EXPECT_EQ(edit->cursorPosition(), 1);
  // From caret 1 the digits land at 1, 3 and 4, giving "12-34 "; Backspace then blanks only the 4.
  TypeText(edit, "234");
  SendKey(edit, Qt::Key_Backspace);
  EXPECT_EQ(edit->text(), "12-3  ");
  SendKey(edit, Qt::Key_Home);
  // Delete blanks in place: the 2 does not move left into the freed position.
  SendKey(edit, Qt::Key_Delete);
  EXPECT_EQ(edit->text(), " 2-3  ");
  EXPECT_EQ(edit->cursorPosition(), 0);
  SendKey(edit, Qt::Key_Insert);
  EXPECT_EQ(beeps_, 1);
  // Arrows step over the dash.
  edit->setCursorPosition(1);
  SendKey(edit, Qt::Key_Right);
  EXPECT_EQ(edit->cursorPosition(), 3);
  SendKey(edit, Qt::Key_Left);
  EXPECT_EQ(edit->cursorPosition(), 1);
}

TEST_F(MaskEditTest, PasteGoesThroughTheMask) {
  auto* edit = Add(new CMaskEdit("99-999"));
  QApplication::clipboard()->setText("00-950");
  edit->selectAll();
  SendKey(edit, Qt::Key_V, Qt::ControlModifier);
  EXPECT_EQ(edit->text(), "00-950");
  EXPECT_EQ(edit->GetText(), "00950");
  // The selected code is blanked although neither letter is accepted; the two beeps also show that
  // the earlier paste, dash included, raised none.
  QApplication::clipboard()->setText("ab");
  edit->selectAll();
  edit->PasteTyped();
  EXPECT_EQ(edit->text(), "  -   ") << "letters are refused, each with a beep";
  EXPECT_EQ(beeps_, 2);
}

TEST_F(MaskEditTest, UpperCaseLettersOfAnInsuranceCode) {
  auto* edit = Add(new CMaskEdit("AA 99"));
  TypeText(edit, QString::fromUtf8("łk1"));
  EXPECT_EQ(edit->text(), QString::fromUtf8("ŁK 1 "));
  EXPECT_EQ(edit->GetText(), QString::fromUtf8("ŁK1 "));
}

TEST_F(MaskEditTest, FixedLinesWrapWordsAndDropWhatPassesTheLastLine) {
  auto* edit = Add(new Fixedit(2, 10));
  TypeText(edit, "abcdefg hijklmn");
  EXPECT_EQ(edit->toPlainText(), "abcdefg\nhijklmn");
  EXPECT_EQ(edit->textCursor().position(), 15);
  // The second line holds seven of its ten characters, so o, p and q fit while r and s are lost.
  TypeText(edit, "opqrs");
  EXPECT_EQ(edit->toPlainText(), "abcdefg\nhijklmnopq");
  EXPECT_EQ(edit->GetText(), "abcdefg\r\nhijklmnopq");
  // The long word is cut at ten characters, and the line break after it turns into a space so that
  // x still fits on the second line.
  edit->SetText("abcdefghijklmno\r\nx");
  EXPECT_EQ(edit->toPlainText(), "abcdefghij\nklmno x");
  // A third line is never formed.
  edit->moveCursor(QTextCursor::End);
  SendKey(edit, Qt::Key_Return);
  TypeText(edit, "z");
  EXPECT_EQ(edit->document()->blockCount(), 2);
}

}  // namespace
