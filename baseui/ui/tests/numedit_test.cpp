// Typing into numeric fields: limits, sign, clearing, focus, undo, copy and
// paste, the calculator, and the read-only value box.
#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QImage>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QVBoxLayout>
#include <cstring>
#include <filesystem>
#include <functional>
#include <memory>
#include <vector>

#include "base/amount/numberformat_scope.h"
#include "baseui/display/displaysettings.h"
#include "baseui/ui/controls/beep.h"
#include "baseui/ui/controls/numeditfamily.h"
#include "baseui/ui/controls/numstatic.h"
#include "baseui/ui/controls/pixeldigits.h"
#include "baseui/ui/dialogs/ctrlid.h"
#include "baseui/ui/testing/uiactions.h"
#include "baseui/ui/testing/uiapp.h"
#include "platform/testing/tempdir.h"
#include "platform/win/shell.h"

namespace {

// A dialog-like window with the field and a second control to move the
// focus to.
struct Host {
  QWidget window;
  QLineEdit* other;
  explicit Host(CNumEdit* edit) {
    auto* box = new QVBoxLayout(&window);
    box->addWidget(edit);
    other = new QLineEdit(&window);
    box->addWidget(other);
    window.show();
  }
  void Leave() { kalder::testing::FocusWidget(other); }
};

class NumEditTest : public ::testing::Test {
 protected:
  void SetUp() override {
    kalder::testing::EnsureApplication();
    previousBeep_ = SetBeepHandler([this] { ++beeps_; });
  }
  void TearDown() override {
    SetBeepHandler(previousBeep_);
    SetColorScheme(0);
  }
  static void Enter(CNumEdit* edit) { kalder::testing::FocusWidget(edit); }
  static void Type(CNumEdit* edit, const char* keys) {
    kalder::testing::TypeText(edit, QString::fromUtf8(keys));
  }
  static void Key(QWidget* w, int key, Qt::KeyboardModifiers mods = Qt::NoModifier) {
    kalder::testing::SendKey(w, key, mods);
  }
  // A press of the left button sent to the field itself, as a click into a
  // window that is not active arrives.
  static void Press(QWidget* w) {
    const QPointF at(w->width() / 2.0, w->height() / 2.0);
    QMouseEvent e(QEvent::MouseButtonPress, at, w->mapToGlobal(at), Qt::LeftButton,
                  Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(w, &e);
  }
  static void DoubleClick(QWidget* w) {
    const QPointF at(w->width() / 2.0, w->height() / 2.0);
    QMouseEvent e(QEvent::MouseButtonDblClick, at, w->mapToGlobal(at), Qt::LeftButton,
                  Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(w, &e);
  }

  ScopedNumberFormat polish_{ScopedNumberFormat::Polish()};
  int beeps_ = 0;
  BeepHandler previousBeep_;
};

TEST_F(NumEditTest, TypedDigitsStopAtTheLimitsWithABeep) {
  auto* edit = new CNumEdit6d2;
  Host host(edit);
  int refused = 0;
  QObject::connect(edit, &CNumEdit::maxTextReached, [&] { ++refused; });
  Enter(edit);
  Type(edit, "1234567");
  EXPECT_EQ(edit->GetDisplayText(), QString::fromUtf8("123\u00A0456"));
  EXPECT_EQ(beeps_, 1);
  EXPECT_EQ(refused, 1);

  edit->SetAmount(CAmount());
  host.Leave();
  Enter(edit);
  Type(edit, ",555");
  EXPECT_EQ(edit->GetAmount(), CAmount::FromParts(0, 5500));
  EXPECT_EQ(beeps_, 2);
  host.Leave();
  EXPECT_EQ(edit->GetDisplayText(), "0,55");
}

TEST_F(NumEditTest, FocusSelectsTheValueAndTheNextKeyReplacesIt) {
  auto* edit = new CNumEdit8d2;
  Host host(edit);
  edit->SetAmount(CAmount::FromParts(250, 0));
  EXPECT_EQ(edit->GetDisplayText(), "250,00");
  Enter(edit);
  EXPECT_TRUE(edit->IsReplaceOnType());
  EXPECT_EQ(edit->GetDisplayText(), "250") << "the zeros of the fraction go while typing";
  Type(edit, "7");
  EXPECT_EQ(edit->GetAmount(), CAmount::FromParts(7, 0));
  Type(edit, "5");
  EXPECT_EQ(edit->GetAmount(), CAmount::FromParts(75, 0));
  // Arrows end the selection: the next digit is appended.
  host.Leave();
  Enter(edit);
  Key(edit, Qt::Key_End);
  Type(edit, "1");
  EXPECT_EQ(edit->GetAmount(), CAmount::FromParts(751, 0));
  host.Leave();
  EXPECT_EQ(edit->GetDisplayText(), "751,00");
}

// A field of a window the window manager has not activated yet never gets
// the focus, yet the keys reach it: the first press or key enters it as the
// focus would (the whole value selected, the fraction's zeros gone), a value
// written back meanwhile keeps the typing, and entering the next field so
// leaves it.
TEST_F(NumEditTest, AFieldTypedBeforeItsWindowIsActive) {
  const struct {
    const char* what;
    CAmount start;
    bool press;  // a click first, else the keys alone
    const char* keys;
    CAmount typed;
    const char* whileTyping;
    const char* left;
  } cases[] = {
      {"an empty field, clicked", CAmount(), true, "12", CAmount::FromParts(12, 0), "12", "12,00"},
      {"a value, keys alone", CAmount::FromParts(150, 0), false, "75,5",
       CAmount::FromParts(75, 5000), "75,5", "75,50"},
      {"a value, clicked", CAmount::FromParts(1234, 5600), true, "8000",
       CAmount::FromParts(8000, 0), "8\u00A0000", "8\u00A0000,00"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    auto* edit = new CNumEdit8d2;
    auto* next = new CNumEdit8d2;
    Host host(edit);
    host.window.layout()->addWidget(next);
    edit->SetAmount(c.start);
    Enter(edit);
    host.Leave();  // as a field left shows it ("0,00" inside)
    QObject::connect(edit, &CNumEdit::changed, [edit] { edit->SetAmount(edit->GetAmount()); });
    const std::unique_ptr<QWidget> active = kalder::testing::FocusInInactiveWindow(edit);
    ASSERT_FALSE(edit->hasFocus());
    beeps_ = 0;
    if (c.press) Press(edit);
    Type(edit, c.keys);
    EXPECT_EQ(beeps_, 0);
    EXPECT_TRUE(edit->IsEntered());
    EXPECT_EQ(edit->GetAmount(), c.typed);
    EXPECT_EQ(edit->GetDisplayText(), QString::fromUtf8(c.whileTyping));
    Press(next);
    Type(next, "3");
    EXPECT_FALSE(edit->IsEntered());
    EXPECT_EQ(edit->GetDisplayText(), QString::fromUtf8(c.left));
    EXPECT_EQ(next->GetAmount(), CAmount::FromParts(3, 0));
  }
}

// The caret keys as any edit has them: End, Home and the arrows move through
// the value, with Shift they select; what is typed replaces the selection or
// goes in at the caret.
TEST_F(NumEditTest, TypingOverASelectionReplacesItAndInTheMiddleInserts) {
  using kalder::testing::Press;
  using kalder::testing::Typed;
  const auto end = Press(Qt::Key_End), home = Press(Qt::Key_Home), left = Press(Qt::Key_Left);
  const auto shiftHome = Press(Qt::Key_Home, Qt::ShiftModifier);
  const auto shiftLeft = Press(Qt::Key_Left, Qt::ShiftModifier);
  const auto backspace = Press(Qt::Key_Backspace), del = Press(Qt::Key_Delete);
  const auto selectAll = Press(Qt::Key_A, Qt::ControlModifier);
  const struct {
    const char* start;  // the value the field holds ('.' as the point)
    std::vector<kalder::testing::KeyStep> steps;
    const char* typed;    // shown while the field has the focus
    const char* settled;  // the value once it is left
    int beeps;
  } cases[] = {
      {"145.50", {end, shiftHome, Typed("98,75")}, "98,75", "98.75", 0},
      {"12145.50", {end, shiftHome, Typed("98,75")}, "98,75", "98.75", 0},
      {"145.50", {selectAll, Typed("20")}, "20", "20.00", 0},
      {"145.50", {end, left, left, Typed("7")}, "1\u00A0457,5", "1457.50", 0},
      {"145.50", {home, Typed("2")}, "2\u00A0145,5", "2145.50", 0},
      {"145.50", {end, shiftLeft, Typed("8")}, "145,8", "145.80", 0},
      {"145.50", {end, left, backspace}, "1\u00A0455", "1455.00", 0},
      {"145.50", {home, del}, "45,5", "45.50", 0},
      {"145.50", {end, left, left, shiftLeft, shiftLeft, Typed("6")}, "16,5", "16.50", 0},
      // Limits hold wherever the digit goes: eight integer digits, two decimals.
      {"12345678", {home, Typed("9")}, "12\u00A0345\u00A0678", "12345678.00", 1},
      {"145.55", {end, left, Typed("1")}, "145,55", "145.55", 1},
      // At the end a field types as it always did; Delete there clears.
      {"145.50", {end, Typed("5")}, "145,55", "145.55", 0},
      {"145.50", {end, del, Typed("3")}, "3", "3.00", 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.typed);
    auto* edit = new CNumEdit8d2;
    Host host(edit);
    edit->SetText(QString::fromUtf8(c.start));
    beeps_ = 0;
    kalder::testing::ClickWidget(edit);
    ASSERT_TRUE(edit->hasFocus());
    kalder::testing::PlayKeys(edit, c.steps);
    EXPECT_EQ(edit->GetDisplayText(), QString::fromUtf8(c.typed));
    EXPECT_EQ(beeps_, c.beeps);
    host.Leave();
    EXPECT_EQ(edit->GetRawText(), QString::fromUtf8(c.settled));
  }
}

// A dialog that recomputes on every change writes the field's value back
// (as a VAT row does with its net); the field typed keeps its digits, the
// other field follows, and leaving settles the typed one.
TEST_F(NumEditTest, AValueWrittenBackWhileTypingKeepsTheTyping) {
  const struct {
    const char* keys;
    CAmount value;
    const char* whileTyping;
    const char* settled;
    int edits;  // the keys the field takes (not the blank or the letter)
  } cases[] = {
      {"750", CAmount::FromParts(750, 0), "750", "750,00", 3},
      {"8000", CAmount::FromParts(8000, 0), "8\u00A0000", "8\u00A0000,00", 4},
      {"12,5", CAmount::FromParts(12, 5000), "12,5", "12,50", 4},
      {"1 234,56", CAmount::FromParts(1234, 5600), "1\u00A0234,56", "1\u00A0234,56", 7},
      {"7x5", CAmount::FromParts(75, 0), "75", "75,00", 2},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.keys);
    auto* edit = new CNumEdit8d2;
    auto* twice = new CNumEdit8d2;
    Host host(edit);
    host.window.layout()->addWidget(twice);
    bool recomputing = false;
    QObject::connect(edit, &CNumEdit::changed, [&, edit, twice] {
      if (recomputing) return;
      recomputing = true;
      const CAmount typed = edit->GetAmount();
      edit->SetAmount(typed);
      twice->SetAmount(typed + typed);
      recomputing = false;
    });
    int edited = 0;
    QObject::connect(edit, &QLineEdit::textEdited, [&] { ++edited; });
    kalder::testing::ClickWidget(edit);
    ASSERT_TRUE(edit->hasFocus()) << "a click gives the field the focus";
    Type(edit, c.keys);
    EXPECT_EQ(edited, c.edits) << "each key taken is the user's edit";
    EXPECT_EQ(edit->GetAmount(), c.value);
    EXPECT_EQ(edit->GetDisplayText(), QString::fromUtf8(c.whileTyping));
    EXPECT_EQ(twice->GetAmount(), c.value + c.value);
    Key(edit, Qt::Key_Tab);
    EXPECT_FALSE(edit->hasFocus());
    EXPECT_EQ(edit->GetDisplayText(), QString::fromUtf8(c.settled));
    // Another value written into the focused field replaces the typing.
    Enter(edit);
    Type(edit, "3");
    edit->SetAmount(CAmount::FromParts(4, 0));
    EXPECT_EQ(edit->GetAmount(), CAmount::FromParts(4, 0));
    EXPECT_EQ(edited, c.edits + 1) << "the program's is not";
  }
  EXPECT_EQ(beeps_, 0) << "a wrong key is ignored, not refused";
}

// Keys a field cannot take, typed over its selected value (a slip of the
// fingers onto letters, a minus in a field without sign, a blank, a decimal
// separator in a field of whole numbers): the value stays, selected, and
// tells no change; the next digit still types over it.
TEST_F(NumEditTest, KeysTheFieldCannotTakeKeepASelectedValue) {
  const struct {
    const char* name;
    std::function<CNumEdit*()> make;
    const char* keys;
    const char* shown;
  } cases[] = {
      {"letters", [] { return new CNumEdit6d2; }, "abXyz", "4\u00A0806"},
      {"minus without sign", [] { return new UNumEdit6d2; }, "-", "4\u00A0806"},
      {"a blank", [] { return new CNumEdit6d2; }, " ", "4\u00A0806"},
      {"a separator without decimals", [] { return new CNumEdit6d0; }, ",.", "4\u00A0806"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    CNumEdit* edit = c.make();
    Host host(edit);
    edit->SetAmount(CAmount::FromParts(4806, 0));
    int changes = 0;
    QObject::connect(edit, &CNumEdit::changed, [&] { ++changes; });
    kalder::testing::ClickWidget(edit);
    ASSERT_TRUE(edit->hasFocus());
    Type(edit, c.keys);
    EXPECT_EQ(edit->GetAmount(), CAmount::FromParts(4806, 0));
    EXPECT_EQ(edit->GetDisplayText(), QString::fromUtf8(c.shown));
    EXPECT_TRUE(edit->IsReplaceOnType()) << "still selected";
    EXPECT_EQ(changes, 0);
    EXPECT_EQ(beeps_, 0);
    Key(edit, Qt::Key_A, Qt::ControlModifier);
    Type(edit, "q");
    EXPECT_EQ(edit->GetAmount(), CAmount::FromParts(4806, 0)) << "after Ctrl+A too";
    Type(edit, "5");
    EXPECT_EQ(edit->GetAmount(), CAmount::FromParts(5, 0)) << "a digit types over it";
  }
}

TEST_F(NumEditTest, MinusDeleteAndTheLetterC) {
  auto* edit = new CNumEdit8d2;
  Host host(edit);
  Enter(edit);
  Type(edit, "-12,5");
  EXPECT_EQ(edit->GetAmount(), CAmount::FromParts(-12, -5000));
  EXPECT_EQ(edit->text(), "-12.5") << "the edit's own text is the raw value";
  for (const char* expected : {"-12,", "-12", "-1", "-0", "0"}) {
    Key(edit, Qt::Key_Backspace);
    EXPECT_EQ(edit->GetDisplayText(), expected);
  }
  Type(edit, "-4");
  host.Leave();
  Enter(edit);
  Key(edit, Qt::Key_End);
  Key(edit, Qt::Key_Delete);
  EXPECT_EQ(edit->GetAmount(), CAmount());
  Type(edit, "9c");
  EXPECT_EQ(edit->GetAmount(), CAmount());
  // A minus on zero goes when the field is left.
  Type(edit, "-");
  host.Leave();
  EXPECT_EQ(edit->GetDisplayText(), "0,00");
}

TEST_F(NumEditTest, FieldWithoutSignIgnoresMinusAndNegativeValues) {
  auto* edit = new UNumEdit6d2;
  Host host(edit);
  int changes = 0;
  QObject::connect(edit, &CNumEdit::changed, [&] { ++changes; });
  Enter(edit);
  Type(edit, "5");
  changes = 0;
  Type(edit, "-");
  EXPECT_EQ(changes, 0);
  EXPECT_EQ(edit->GetAmount(), CAmount::FromParts(5, 0));
  edit->SetAmount(CAmount::FromParts(-5, 0));
  EXPECT_TRUE(edit->Entry().IsEmptyEntry());
  EXPECT_EQ(edit->GetAmount(), CAmount());
}

TEST_F(NumEditTest, UndoSwapsWithTheValueTheFieldHadOnEntry) {
  auto* edit = new CNumEdit8d2;
  Host host(edit);
  edit->SetAmount(CAmount::FromParts(100, 0));
  Enter(edit);
  Type(edit, "42");
  Key(edit, Qt::Key_Z, Qt::ControlModifier);
  EXPECT_EQ(edit->GetAmount(), CAmount::FromParts(100, 0));
  EXPECT_TRUE(edit->IsReplaceOnType());
  Key(edit, Qt::Key_Z, Qt::ControlModifier);
  EXPECT_EQ(edit->GetAmount(), CAmount::FromParts(42, 0));
}

TEST_F(NumEditTest, PasteTakesGroupedAndLetteredTextOnlyOverASelectedOrZeroValue) {
  auto* edit = new CNumEdit8d2;
  Host host(edit);
  struct Case {
    const char* clip;
    CAmount expected;
  } cases[] = {
      {"1 234,56", CAmount::FromParts(1234, 5600)},
      {"1,234.56", CAmount::FromParts(1234, 5600)},
      {"12,50 zł", CAmount::FromParts(12, 5000)},
      {"kwota 15", CAmount()},  // letters first: no number to read
      {"1234567890,12",
       CAmount::FromParts(1234567890, 1200)},  // the digit limits are the keyboard's
  };
  for (const Case& c : cases) {
    edit->SetAmount(CAmount::FromParts(3, 0));
    host.Leave();
    Enter(edit);
    QApplication::clipboard()->setText(QString::fromUtf8(c.clip));
    Key(edit, Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(edit->GetAmount(), c.expected) << c.clip;
  }
  // Not selected and not zero: nothing happens.
  edit->SetAmount(CAmount::FromParts(3, 0));
  host.Leave();
  Enter(edit);
  Key(edit, Qt::Key_End);
  QApplication::clipboard()->setText("99");
  edit->Paste();
  EXPECT_EQ(edit->GetAmount(), CAmount::FromParts(3, 0));
  // Copy puts the text as shown.
  edit->SetAmount(CAmount::FromParts(1234, 5000));
  host.Leave();
  edit->Copy();
  EXPECT_EQ(QApplication::clipboard()->text(), QString::fromUtf8("1\u00A0234,50"));
}

// A price field of four decimals showing two at least: digits past the
// fourth, typed, typed into the fraction or pasted, are refused and told
// (decimalsExceeded), never cut; a digit past the integer limit is only
// refused; the value shows the decimals it has once left.
TEST_F(NumEditTest, DigitsPastTheDecimalsAreRefusedAndToldNeverCut) {
  auto* edit = new CNumEdit(7, 4, false, true);
  edit->SetNonNegative(true);
  edit->SetShownDecimals(2);
  Host host(edit);
  int told = 0;
  QObject::connect(edit, &CNumEdit::decimalsExceeded, [&] { ++told; });
  Enter(edit);
  Type(edit, "12,34567");
  EXPECT_EQ(edit->GetAmount(), CAmount::FromParts(12, 3456));
  EXPECT_EQ(told, 1);
  Key(edit, Qt::Key_Left);
  Type(edit, "9");
  EXPECT_EQ(edit->GetAmount(), CAmount::FromParts(12, 3456));
  EXPECT_EQ(told, 2);
  host.Leave();
  EXPECT_EQ(edit->GetDisplayText(), "12,3456");
  Enter(edit);
  QApplication::clipboard()->setText("0,01255");
  Key(edit, Qt::Key_V, Qt::ControlModifier);
  EXPECT_EQ(edit->GetAmount(), CAmount::FromParts(12, 3456)) << "refused whole";
  EXPECT_EQ(told, 3);
  QApplication::clipboard()->setText("0,0125");
  Key(edit, Qt::Key_V, Qt::ControlModifier);
  EXPECT_EQ(edit->GetAmount(), CAmount::FromParts(0, 125));
  host.Leave();
  EXPECT_EQ(edit->GetDisplayText(), "0,0125");
  edit->SetAmount(CAmount::FromParts(12, 5000));
  EXPECT_EQ(edit->GetDisplayText(), "12,50");
  Enter(edit);
  Type(edit, "12345678");
  EXPECT_EQ(told, 3) << "an integer digit past the limit is no decimal";
}

TEST_F(NumEditTest, ReadOnlyFieldRefusesKeysAndWindowText) {
  auto* edit = new CNumEdit6d2;
  Host host(edit);
  edit->SetAmount(CAmount::FromParts(8, 0));
  edit->setReadOnly(true);
  Enter(edit);
  Type(edit, "5");
  Key(edit, Qt::Key_Delete);
  EXPECT_EQ(edit->GetAmount(), CAmount::FromParts(8, 0));
  EXPECT_FALSE(edit->SetWindowText("12"));
  edit->setReadOnly(false);
  EXPECT_TRUE(edit->SetWindowText("12.5"));
  EXPECT_EQ(edit->GetAmount(), CAmount::FromParts(12, 5000));
  edit->setText("7.25");  // as generic code sets the text of an edit
  EXPECT_EQ(edit->GetAmount(), CAmount::FromParts(7, 2500));
  EXPECT_EQ(edit->text(), "7.25");
}

TEST_F(NumEditTest, ZeroIsInvisibleWithoutShowZeroUntilTheFieldHasTheFocus) {
  auto* hidden = new CNumEdit6d2;  // show zero off
  auto* shown = new CNumEdit2d2;   // show zero on
  Host host(hidden);
  host.window.layout()->addWidget(shown);
  auto inkPixels = [](QWidget* w) {
    const QImage img = w->grab().toImage();
    const QColor bk = img.pixelColor(img.width() / 2, 3);
    int n = 0;
    for (int y = 0; y < img.height(); ++y)
      for (int x = img.width() / 2; x < img.width() - 4; ++x)
        if (img.pixelColor(x, y) != bk && img.pixelColor(x, y).lightness() < 100) ++n;
    return n;
  };
  host.Leave();
  EXPECT_EQ(inkPixels(hidden), 0);
  EXPECT_GT(inkPixels(shown), 0);
  Enter(hidden);
  EXPECT_GT(inkPixels(hidden), 0);
}

TEST_F(NumEditTest, DoubleClickStartsTheDesktopCalculatorWhenOneIsInstalled) {
  kalder::testing::TempDir bin;
  std::vector<std::string> started;
  auto previous = platform::win::SetShellHandler(
      [&](const std::string&, const std::string& file, const std::string&, const std::string&) {
        started.push_back(file);
        return std::intptr_t{42};
      });
  auto* edit = new CNumEdit6d2;
  Host host(edit);
  {
    kalder::testing::ScopedEnv path("PATH", bin.path());
    DoubleClick(edit);
    EXPECT_TRUE(started.empty()) << "no calculator, nothing started";
    const std::string calc = bin.file("galculator");
    FILE* f = std::fopen(calc.c_str(), "w");
    std::fclose(f);
    std::filesystem::permissions(calc, std::filesystem::perms::owner_all);
    DoubleClick(edit);
    ASSERT_EQ(started.size(), 1u);
    EXPECT_EQ(started[0], calc);
  }
  platform::win::SetShellHandler(previous);
}

TEST_F(NumEditTest, ShortValuesAndTheErrorValue) {
  auto* edit = new CNumEdit3d2;
  Host host(edit);
  edit->SetShort(-32768);
  EXPECT_EQ(edit->GetDisplayText(), QString::fromUtf8("błąd"));
  EXPECT_EQ(edit->GetAmount(), CAmount());
  edit->SetShort(2345);
  EXPECT_EQ(edit->GetDisplayText(), "23,45");
  EXPECT_EQ(edit->GetShort(), 2345);
  auto* rate = new XRateEdit;
  host.window.layout()->addWidget(rate);
  rate->SetDouble(4.3215);
  EXPECT_EQ(rate->GetRawText(), "4.321500000");
}

TEST_F(NumEditTest, SubclassTakesTheDialogsEditWithItsId) {
  QWidget dialog;
  auto* box = new QVBoxLayout(&dialog);
  auto* plain = new QLineEdit(&dialog);
  SetCtrlId(plain, 3325);
  box->addWidget(plain);
  auto* edit = new NumEdit8d2;
  EXPECT_TRUE(edit->SubclassDlgItem(3325, &dialog));
  EXPECT_EQ(FindCtrlAs<CNumEdit>(&dialog, 3325), edit);
  EXPECT_EQ(box->indexOf(edit), 0);
}

TEST_F(NumEditTest, ValueBoxShowsAmountsRatesAndHidesZero) {
  CNumStatic amount(true, 2, true);
  amount.SetAmount(CAmount::FromParts(1234, 5000));
  EXPECT_EQ(amount.GetDisplayText(), QString::fromUtf8("1\u00A0234,50"));
  CNumStatic rate(true, 2, false);
  rate.SetRatio(CRatio(2300));
  EXPECT_EQ(rate.GetDisplayText(), "23,00%");
  rate.SetRatio(CRatio(0));
  EXPECT_TRUE(rate.GetDisplayText().isEmpty());
  CNumStatic plain(false, 2, true);
  plain.SetAmount(CAmount::FromParts(1234, 5000));
  EXPECT_EQ(plain.GetDisplayText(), "1234.50");
  CNumStatic d(true, 3, true);
  d.SetDouble(0.5);
  EXPECT_EQ(d.GetDisplayText(), "0,500");

  // Blue on white in the light schemes, light grey on black in the dark one.
  for (int scheme : {0, 2}) {
    SetColorScheme(scheme);
    CNumStatic box(true, 2, true);
    box.resize(120, 24);
    box.SetAmount(CAmount::FromParts(888, 0));
    const QImage img = box.grab().toImage();
    EXPECT_EQ(img.pixelColor(4, 12), scheme == 2 ? QColor(Qt::black) : QColor(Qt::white));
    bool blue = false;
    for (int x = 0; x < img.width(); ++x)
      for (int y = 0; y < img.height(); ++y)
        if (img.pixelColor(x, y) == QColor(0, 0, 255)) blue = true;
    EXPECT_EQ(blue, scheme != 2);
  }
}

TEST_F(NumEditTest, PixelLabelsAdvanceByGlyphWidths) {
  QImage img(40, 8, QImage::Format_RGB32);
  img.fill(Qt::white);
  QPainter p(&img);
  EXPECT_EQ(DrawPixelDigits(p, 0, 0, "12a"), 13);
  EXPECT_EQ(DrawPixelDigits(p, 0, 0, "1.x"), 5) << "a dot takes two pixels, others none";
  p.end();
  EXPECT_EQ(img.pixelColor(1, 0), QColor(Qt::black)) << "the top of the 1";
  EXPECT_EQ(img.pixelColor(0, 0), QColor(Qt::white));
}

}  // namespace
