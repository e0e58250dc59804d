// Typing dates, days and months: the date combo and its calendar, the day
// combo with its week grid, the month combo, the month-number field and the
// data exchange of dates.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>
#include <memory>
#include <vector>

#include "base/app/workmonth.h"
#include "base/dates/clock.h"
#include "base/dates/dateformat_scope.h"
#include "base/msgbox/msgbox_answers.h"
#include "baseui/display/displaysettings.h"
#include "baseui/ui/controls/beep.h"
#include "baseui/ui/controls/datecombo.h"
#include "baseui/ui/controls/daycombo.h"
#include "baseui/ui/controls/ddxdate.h"
#include "baseui/ui/controls/mcedit.h"
#include "baseui/ui/controls/monthcalpopup.h"
#include "baseui/ui/controls/monthcombo.h"
#include "baseui/ui/dialogs/ctrlid.h"
#include "baseui/ui/testing/uiactions.h"
#include "baseui/ui/testing/uiapp.h"

using kalder::testing::SendKey;
using kalder::testing::TypeText;

namespace {

class DateEntryTest : public ::testing::Test {
 protected:
  void SetUp() override {
    kalder::testing::EnsureApplication();
    savedToday_ = SetTodaySource([] { return CDate(2024, 5, 17); });
    savedBeep_ = SetBeepHandler([this] { ++beeps_; });
    window_ = std::make_unique<QWidget>();
  }
  void TearDown() override {
    window_.reset();
    SetTodaySource(savedToday_);
    SetBeepHandler(savedBeep_);
    SetColorScheme(0);
  }

  // A window holding the control (so it counts as placed on a dialog).
  QWidget* Host(QWidget* control) {
    auto* box = new QVBoxLayout(window_.get());
    box->addWidget(control);
    window_->show();
    return window_.get();
  }
  // A day of November 2026 (30 days) whose every change is written back, as
  // the document entry does, and a field after it to leave it for.
  CDayCombo* WrittenBackDay(QLineEdit*& other) {
    auto* combo = new CDayCombo(2026, 11);
    Host(combo);
    QObject::connect(combo, &CDayCombo::editChange, [combo] { combo->SetDay(combo->GetDay()); });
    other = new QLineEdit;
    window_->layout()->addWidget(other);
    return combo;
  }
  static void TypeInto(QComboBox* combo, const QString& text) {
    kalder::testing::FocusWidget(combo->lineEdit());
    TypeText(combo->lineEdit(), text);
  }

  ScopedDateFormat polish_{ScopedDateFormat::Polish()};
  TodaySource savedToday_;
  BeepHandler savedBeep_;
  int beeps_ = 0;
  std::unique_ptr<QWidget> window_;
};

TEST_F(DateEntryTest, DateComboReadsTypedDatesAndRefusesImpossibleOnes) {
  auto* combo = new CDateCombo;
  Host(combo);
  int changes = 0;
  QObject::connect(combo, &CDateCombo::editChange, [&] { ++changes; });
  struct Case {
    const char* typed;
    bool valid;
    bool empty;
    CDate date;
  } cases[] = {
      {"15.03.2024", true, false, CDate(2024, 3, 15)},
      {"31.02.2024", false, false, CDate()},
      {"", true, true, CDate()},
      {"1.2.24", false, false, CDate()},  // four-digit years are set
      {"abc", false, false, CDate()},
  };
  for (const Case& c : cases) {
    combo->lineEdit()->clear();
    TypeInto(combo, QString::fromUtf8(c.typed));
    EXPECT_EQ(combo->IsValid(), c.valid) << c.typed;
    EXPECT_EQ(combo->IsEmpty(), c.empty) << c.typed;
    EXPECT_EQ(combo->GetDate(), c.date) << c.typed;
  }
  EXPECT_GT(changes, 0);
  EXPECT_EQ(combo->lineEdit()->maxLength(), 10);
  const int serial = CDate(2024, 12, 31).ToSerial();
  combo->SetDayNumber(&serial);
  EXPECT_EQ(combo->currentText(), "31.12.2024");
}

TEST_F(DateEntryTest, AWholeDateIsEnteredOnceNotAtEveryKey) {
  auto* combo = new CDateCombo;
  auto* other = new QLineEdit;
  Host(combo)->layout()->addWidget(other);
  combo->SetDate(CDate(2024, 12, 31));
  std::vector<CDate> entered;
  QObject::connect(combo, &CDateCombo::dateEntered, [&] { entered.push_back(combo->GetDate()); });
  combo->lineEdit()->clear();
  // "15.03.202" already reads as a date of the year 202.
  TypeInto(combo, QStringLiteral("15.03.202"));
  EXPECT_TRUE(combo->IsValid());
  EXPECT_FALSE(combo->IsComplete());
  EXPECT_TRUE(entered.empty());
  TypeText(combo->lineEdit(), QStringLiteral("4"));
  EXPECT_TRUE(combo->IsComplete());
  ASSERT_EQ(entered.size(), 1u);
  EXPECT_EQ(entered[0], CDate(2024, 3, 15));
  kalder::testing::FocusWidget(other);  // left unchanged: nothing more
  EXPECT_EQ(entered.size(), 1u);
  // A date set by the program is not entered; a picked day is.
  combo->SetDate(CDate(2024, 4, 1));
  kalder::testing::FocusWidget(combo->lineEdit());
  kalder::testing::FocusWidget(other);
  EXPECT_EQ(entered.size(), 1u);
}

// A day and month alone (in the field's year, else the toolbar's), eight
// digits and ISO, typed key by key, read as the date and show it in the
// regional form once the field is left; a day and month is no whole date
// while it is typed.
TEST_F(DateEntryTest, DatesTypedShortOrIsoReadAsDatesAndShowAsStored) {
  short workYear = 0;
  std::uint8_t workMonth = 0;
  GetWorkMonth(&workYear, &workMonth);
  SetWorkMonth(2025, 3);
  auto* combo = new CDateCombo;
  auto* other = new QLineEdit;
  Host(combo)->layout()->addWidget(other);
  std::vector<CDate> entered;
  QObject::connect(combo, &CDateCombo::dateEntered, [&] { entered.push_back(combo->GetDate()); });
  struct Case {
    int fieldYear;
    const char* typed;
    bool wholeWhileTyped;
    const char* shown;
    CDate date;
  } cases[] = {
      {2026, "5.12", false, "05.12.2026", CDate(2026, 12, 5)},
      {0, "5.12", false, "05.12.2025", CDate(2025, 12, 5)},
      {2026, "05122026", true, "05.12.2026", CDate(2026, 12, 5)},
      {2026, "2026-12-05", true, "05.12.2026", CDate(2026, 12, 5)},
      {2026, "31.02", false, "31.02", CDate()},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    combo->SetDefaultYear(c.fieldYear);
    combo->SetDate(CDate(2024, 1, 1));
    entered.clear();
    combo->lineEdit()->clear();
    TypeInto(combo, QString::fromUtf8(c.typed));
    EXPECT_EQ(combo->IsComplete(), c.wholeWhileTyped);
    EXPECT_EQ(entered.size(), c.wholeWhileTyped ? 1u : 0u);
    kalder::testing::FocusWidget(other);
    EXPECT_EQ(combo->currentText(), QString::fromUtf8(c.shown));
    EXPECT_EQ(combo->GetDate(), c.date);
    EXPECT_EQ(combo->IsValid(), !c.date.IsNull());
    ASSERT_EQ(entered.size(), 1u);
    EXPECT_EQ(entered[0], c.date);
  }
  SetWorkMonth(workYear, workMonth);
}

// A filled field typed over as a bookkeeper does: a click into it (the
// cursor wherever it lands), Tab, Ctrl+A, or an arrow first to edit the date
// shown. A date typed is taken; a key that no longer fits is told.
TEST_F(DateEntryTest, AFilledDateTypedOverIsTakenWhateverBroughtTheFocus) {
  using kalder::testing::Press;
  using kalder::testing::Typed;
  auto* before = new QLineEdit;
  auto* combo = new CDateCombo;
  auto* after = new QLineEdit;
  Host(before)->layout()->addWidget(combo);
  window_->layout()->addWidget(after);
  struct Case {
    const char* how;
    bool byTab;
    std::vector<kalder::testing::KeyStep> keys;
    const char* shown;  // once the field is left
    int beeps;
  } cases[] = {
      {"a click, then ISO", false, {Typed("2024-12-20")}, "20.12.2024", 0},
      {"a click, then the regional form", false, {Typed("20.12.2024")}, "20.12.2024", 0},
      {"a click, then eight digits", false, {Typed("20122024")}, "20.12.2024", 0},
      {"a click, then Backspace and a day", false, {Press(Qt::Key_Backspace), Typed("5.12")},
       "05.12.2026", 0},
      {"Tab, then ISO", true, {Typed("2024-12-20")}, "20.12.2024", 0},
      {"a click, Ctrl+A, then ISO", false,
       {Press(Qt::Key_A, Qt::ControlModifier), Typed("2024-12-20")}, "20.12.2024", 0},
      {"a click, End, then the year edited", false,
       {Press(Qt::Key_End), Press(Qt::Key_Backspace), Typed("4")}, "01.01.2024", 0},
      {"a click, End, then a key past the end", false, {Press(Qt::Key_End), Typed("7")},
       "01.01.2025", 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.how);
    combo->SetDefaultYear(2026);
    combo->SetDate(CDate(2025, 1, 1));
    beeps_ = 0;
    if (c.byTab) {
      kalder::testing::FocusWidget(before);
      kalder::testing::PressTab(window_.get());
    } else {
      kalder::testing::FocusWidget(after);
      kalder::testing::ClickWidget(combo->lineEdit());
    }
    ASSERT_TRUE(combo->hasFocus());
    kalder::testing::PlayKeys(window_.get(), c.keys);
    EXPECT_EQ(beeps_, c.beeps);
    kalder::testing::PressTab(window_.get());
    EXPECT_EQ(combo->currentText().toStdString(), c.shown);
  }
  // A second click puts the cursor where the user wants to edit.
  combo->SetDate(CDate(2025, 1, 1));
  kalder::testing::FocusWidget(after);
  kalder::testing::ClickWidget(combo->lineEdit());
  kalder::testing::ClickWidget(combo->lineEdit());
  beeps_ = 0;
  TypeText(window_.get(), QStringLiteral("2"));
  EXPECT_EQ(beeps_, 1) << "a full field tells the key it cannot take";
  EXPECT_EQ(combo->currentText().toStdString(), "01.01.2025");
}

// A date pasted into a filled field right after the click that brought the
// focus replaces the date shown, as typing over does (Ctrl+V and
// Shift+Insert); a switch to another window and back keeps a date half typed
// to go on with, and a date not yet typed into still to be typed over whole.
// The day field keeps a half typed day the same way.
TEST_F(DateEntryTest, APasteReplacesAClickedDateAndASwitchOfWindowsKeepsAHalfTypedOne) {
  using kalder::testing::Press;
  using kalder::testing::Typed;
  auto* combo = new CDateCombo;
  auto* after = new QLineEdit;
  Host(combo);
  window_->layout()->addWidget(after);
  QApplication::processEvents();  // shown
  const auto switchAway = [this] {
    auto other = std::make_unique<QWidget>();
    other->show();
    other->activateWindow();
    QApplication::processEvents();
    ASSERT_FALSE(window_->isActiveWindow());
    other.reset();
    window_->activateWindow();
    QApplication::processEvents();
    ASSERT_TRUE(window_->isActiveWindow());
  };
  const struct {
    const char* how;
    std::vector<kalder::testing::KeyStep> before, after;  // the keys either side of a switch
    bool switched;
    const char* shown;
  } cases[] = {
      {"Ctrl+V", {Press(Qt::Key_V, Qt::ControlModifier)}, {}, false, "20.12.2024"},
      {"Shift+Insert", {Press(Qt::Key_Insert, Qt::ShiftModifier)}, {}, false, "20.12.2024"},
      {"half typed, a switch", {Typed("2024-1")}, {Typed("1-05")}, true, "05.11.2024"},
      {"nothing typed, a switch", {}, {Typed("3.3.2023")}, true, "03.03.2023"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.how);
    QApplication::clipboard()->setText(QStringLiteral("2024-12-20"));
    combo->SetDefaultYear(2026);
    combo->SetDate(CDate(2025, 1, 1));
    beeps_ = 0;
    kalder::testing::FocusWidget(after);
    kalder::testing::ClickWidget(combo->lineEdit());
    ASSERT_TRUE(combo->hasFocus());
    // On X the click's cursor comes after the selection.
    combo->lineEdit()->setCursorPosition(3);
    kalder::testing::PlayKeys(window_.get(), c.before);
    if (c.switched) {
      switchAway();
      ASSERT_TRUE(combo->hasFocus());
    }
    kalder::testing::PlayKeys(window_.get(), c.after);
    EXPECT_EQ(beeps_, 0);
    kalder::testing::PressTab(window_.get());
    EXPECT_EQ(combo->currentText().toStdString(), c.shown);
  }

  auto* day = new CDayCombo(2026, 11);
  window_->layout()->addWidget(day);
  QObject::connect(day, &CDayCombo::editChange, [day] { day->SetDay(day->GetDay()); });
  day->SetDay(3);
  kalder::testing::FocusWidget(day->DayEdit());
  TypeText(day->DayEdit(), QStringLiteral("1"));
  switchAway();
  ASSERT_TRUE(day->DayEdit()->hasFocus());
  TypeText(day->DayEdit(), QStringLiteral("5"));
  kalder::testing::FocusWidget(after);
  EXPECT_EQ(day->GetDay(), 15);
}

TEST_F(DateEntryTest, ArrowOpensTheCalendarOnTheTypedDateAndAPickFillsTheField) {
  auto* combo = new CDateCombo;
  Host(combo);
  combo->SetDate(CDate(2024, 2, 10));
  int changes = 0;
  QObject::connect(combo, &CDateCombo::editChange, [&] { ++changes; });
  combo->showPopup();
  MonthCalPopup* popup = combo->Popup();
  ASSERT_NE(popup, nullptr);
  EXPECT_TRUE(popup->isVisible());
  EXPECT_EQ(combo->count(), 0) << "no list, only the calendar";
  EXPECT_EQ(popup->Calendar()->selectedDate(), QDate(2024, 2, 10));
  EXPECT_EQ(popup->Calendar()->firstDayOfWeek(), Qt::Monday);
  emit popup->Calendar()->clicked(QDate(2024, 2, 29));
  QApplication::processEvents();
  EXPECT_EQ(combo->GetDate(), CDate(2024, 2, 29));
  EXPECT_EQ(combo->currentText(), "29.02.2024");
  EXPECT_EQ(changes, 1);
  EXPECT_EQ(combo->Popup(), nullptr) << "the pop-up is gone after the choice";

  // Esc closes it without a choice.
  combo->showPopup();
  popup = combo->Popup();
  ASSERT_NE(popup, nullptr);
  SendKey(popup->Calendar(), Qt::Key_Escape);
  QApplication::processEvents();
  EXPECT_EQ(combo->Popup(), nullptr);
  EXPECT_EQ(combo->GetDate(), CDate(2024, 2, 29));
  EXPECT_EQ(changes, 1);
}

TEST_F(DateEntryTest, DateComboKeepsItsDateUntilItTakesTheDialogsCombo) {
  auto* combo = new CDateCombo;
  combo->SetDate(CDate(2023, 7, 1));
  EXPECT_EQ(combo->GetDate(), CDate(2023, 7, 1));
  QWidget dialog;
  auto* box = new QVBoxLayout(&dialog);
  auto* plain = new QComboBox(&dialog);
  plain->setEditable(true);
  SetCtrlId(plain, 4481);
  box->addWidget(plain);
  ASSERT_TRUE(combo->Attach(4481, &dialog));
  EXPECT_EQ(FindCtrl(&dialog, 4481), combo);
  EXPECT_EQ(combo->currentText(), "01.07.2023");
}

TEST_F(DateEntryTest, DayGridOfAMonth) {
  EXPECT_EQ(DayGridOffset(2024, 2), 3);  // 1 February 2024 was a Thursday
  EXPECT_EQ(DayGridRows(2024, 2), 5);
  EXPECT_EQ(DayGridOffset(2024, 9), 6);  // 1 September 2024 was a Sunday
  EXPECT_EQ(DayGridRows(2024, 9), 6);
  EXPECT_EQ(DayGridOffset(2024, 4), 0);

  auto* combo = new CDayCombo(2024, 2);
  Host(combo);
  combo->showPopup();
  CDayComboLBox* list = combo->List();
  ASSERT_NE(list, nullptr);
  EXPECT_EQ(list->RowCount(), 5);
  EXPECT_EQ(list->RowFirstDay(0), -2);  // the 1st stands in the fourth cell
  EXPECT_EQ(list->RowFirstDay(1), 5);
  // Saturday the 3rd and Sunday the 4th are drawn in red, as the calendar
  // marks them; Friday the 2nd is not.
  const QImage img = list->grab().toImage();
  for (const auto& [column, weekend] : {std::pair{4, false}, {5, true}, {6, true}}) {
    bool red = false;
    const QRect cell(1 + column * list->CellWidth(), 1, list->CellWidth(), list->ItemHeight());
    for (int x = cell.left(); x <= cell.right(); ++x)
      for (int y = cell.top(); y <= cell.bottom(); ++y)
        if (const QColor c = img.pixelColor(x, y); c.red() > 200 && c.green() < 90 && c.blue() < 90)
          red = true;
    EXPECT_EQ(red, weekend) << column;
  }
  // A press and release on Wednesday of the third row chooses the 14th.
  const QPoint at(1 + 2 * list->CellWidth() + 3, 1 + 2 * list->ItemHeight() + 3);
  QMouseEvent press(QEvent::MouseButtonPress, at, list->mapToGlobal(at), Qt::LeftButton,
                    Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(list, &press);
  QMouseEvent release(QEvent::MouseButtonRelease, at, list->mapToGlobal(at), Qt::LeftButton,
                      Qt::NoButton, Qt::NoModifier);
  QApplication::sendEvent(list, &release);
  EXPECT_EQ(combo->GetDay(), 14);
  EXPECT_EQ(combo->currentText(), "14");
}

TEST_F(DateEntryTest, DayKeysMoveWithinTheMonth) {
  auto* combo = new CDayCombo(2024, 6);  // 30 days
  Host(combo);
  int changes = 0;
  QObject::connect(combo, &CDayCombo::editChange, [&] { ++changes; });
  CDayEdit* edit = combo->DayEdit();
  kalder::testing::FocusWidget(edit);
  struct Case {
    int start;
    int key;
    int end;
  } cases[] = {
      {25, Qt::Key_Down, 25}, {23, Qt::Key_Down, 30}, {7, Qt::Key_Up, 7},
      {8, Qt::Key_Up, 1},     {1, Qt::Key_Left, 1},
  };
  for (const Case& c : cases) {
    combo->SetDay(c.start);
    edit->setCursorPosition(0);
    SendKey(edit, c.key);
    EXPECT_EQ(combo->GetDay(), c.end) << c.start << " " << c.key;
  }
  combo->SetDay(5);
  edit->deselect();
  edit->setCursorPosition(0);
  SendKey(edit, Qt::Key_Left);
  EXPECT_EQ(combo->GetDay(), 4);

  auto* july = new CDayCombo(2024, 7);
  window_->layout()->addWidget(july);
  july->SetDay(30);
  kalder::testing::FocusWidget(july->DayEdit());
  july->DayEdit()->deselect();
  july->DayEdit()->setCursorPosition(2);
  SendKey(july->DayEdit(), Qt::Key_Right);
  EXPECT_EQ(july->GetDay(), 31);
  EXPECT_EQ(july->currentText(), "31");

  // "4" then "5" in a 30-day month: the "5" is refused; letters are dropped.
  changes = 0;
  beeps_ = 0;
  edit->clear();
  TypeText(edit, "4");
  EXPECT_EQ(combo->GetDay(), 4);
  TypeText(edit, "5");
  EXPECT_EQ(edit->text(), "4");
  EXPECT_EQ(combo->GetDay(), 4);
  EXPECT_EQ(beeps_, 1);
  EXPECT_EQ(changes, 1);
  edit->selectAll();
  TypeText(edit, "x");
  EXPECT_EQ(edit->text(), "4");
  combo->SetDay(31);
  EXPECT_EQ(combo->GetDay(), 4) << "no 31st in June";
}

// Typed into a window the window manager has not activated yet, so that the
// field never got the focus: the dialog writes each change of the day back,
// as the document entry does, and the typing is kept all the same. A start
// of a day stays as typed until the field is left; a digit that makes no day
// of November is refused.
TEST_F(DateEntryTest, ADayTypedBeforeItsWindowIsActive) {
  using kalder::testing::Press;
  using kalder::testing::Typed;
  const auto end = Press(Qt::Key_End), home = Press(Qt::Key_Home);
  const auto backspace = Press(Qt::Key_Backspace), del = Press(Qt::Key_Delete);
  const auto selectAll = Press(Qt::Key_A, Qt::ControlModifier);
  const struct {
    int start;
    std::vector<kalder::testing::KeyStep> steps;
    const char* shown;  // while it is typed
    int day;            // the day read meanwhile
    int refused;        // keys refused
    const char* left;   // once the field is left
  } cases[] = {
      {15, {end, backspace, backspace}, "", 1, 0, "1"},
      {15, {end, backspace, backspace, Typed("15")}, "15", 15, 0, "15"},
      {15, {selectAll, Typed("0")}, "0", 1, 0, "1"},
      {15, {selectAll, Typed("05")}, "05", 5, 0, "5"},
      {15, {selectAll, Typed("20")}, "20", 20, 0, "20"},
      {15, {selectAll, Typed("30")}, "30", 30, 0, "30"},
      {15, {selectAll, Typed("31")}, "3", 3, 1, "3"},
      {15, {selectAll, Typed("329")}, "3", 3, 2, "3"},
      {15, {selectAll, Typed("00")}, "0", 1, 1, "1"},
      {15, {selectAll, Typed("0x9")}, "09", 9, 0, "9"},
      {15, {end, backspace, Typed("0")}, "10", 10, 0, "10"},
      {10, {home, del}, "0", 1, 0, "1"},
      {12, {end, backspace, Typed("34")}, "13", 13, 1, "13"},
  };
  QLineEdit* other = nullptr;
  CDayCombo* combo = WrittenBackDay(other);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.start);
    SCOPED_TRACE(c.shown);
    combo->SetDay(c.start);
    CDayEdit* edit = combo->DayEdit();
    std::unique_ptr<QWidget> active = kalder::testing::FocusInInactiveWindow(edit);
    ASSERT_FALSE(edit->hasFocus());
    edit->deselect();
    edit->setCursorPosition(edit->text().size());
    beeps_ = 0;
    kalder::testing::PlayKeys(edit, c.steps);
    EXPECT_EQ(edit->text(), QString::fromUtf8(c.shown));
    EXPECT_EQ(combo->GetDay(), c.day);
    EXPECT_EQ(beeps_, c.refused);
    EXPECT_TRUE(combo->IsBeingTyped());
    // The window comes active with the field focused, and the field is left.
    active.reset();
    window_->activateWindow();
    QApplication::processEvents();
    EXPECT_TRUE(edit->hasFocus());
    kalder::testing::FocusWidget(other);
    EXPECT_FALSE(combo->IsBeingTyped());
    EXPECT_EQ(edit->text(), QString::fromUtf8(c.left));
    EXPECT_EQ(combo->GetDay(), c.day);
  }
}

// A day is retyped as any field is: emptied, it stays empty while typing goes
// on (and reads as the 1st), and shows "1" only once it is left; Ctrl+A and
// Shift select.
TEST_F(DateEntryTest, ADayIsRetypedKeyByKey) {
  using kalder::testing::Press;
  using kalder::testing::Typed;
  const auto end = Press(Qt::Key_End), home = Press(Qt::Key_Home);
  const auto backspace = Press(Qt::Key_Backspace), del = Press(Qt::Key_Delete);
  const auto shiftHome = Press(Qt::Key_Home, Qt::ShiftModifier);
  const auto shiftLeft = Press(Qt::Key_Left, Qt::ShiftModifier);
  const auto selectAll = Press(Qt::Key_A, Qt::ControlModifier);
  const struct {
    int start;
    std::vector<kalder::testing::KeyStep> steps;
    const char* shown;  // while the field has the focus
    int day;            // after it is left
  } cases[] = {
      {15, {end, backspace, backspace, Typed("20")}, "20", 20},
      {12, {selectAll, Typed("20")}, "20", 20},
      {30, {end, backspace, backspace, Typed("5")}, "5", 5},
      {15, {end, shiftHome, Typed("7")}, "7", 7},
      {15, {end, shiftLeft, Typed("8")}, "18", 18},
      {15, {home, del, del, Typed("9")}, "9", 9},
      {15, {end, backspace, backspace}, "", 1},
  };
  QLineEdit* other = nullptr;
  CDayCombo* combo = WrittenBackDay(other);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.start);
    combo->SetDay(c.start);
    CDayEdit* edit = combo->DayEdit();
    kalder::testing::FocusWidget(edit);
    edit->deselect();
    edit->setCursorPosition(edit->text().size());
    kalder::testing::PlayKeys(edit, c.steps);
    EXPECT_EQ(edit->text(), QString::fromUtf8(c.shown));
    if (!*c.shown) {
      EXPECT_EQ(combo->GetDay(), 1) << "an empty day reads as the 1st";
    }
    kalder::testing::FocusWidget(other);
    EXPECT_EQ(combo->GetDay(), c.day);
    EXPECT_EQ(edit->text(), QString::number(c.day));
  }
}

// A text that is no date is told as the field is left for another field,
// with the field's name, and the field takes the focus back with the text
// selected for typing over. A date, an empty field, a button (Zapisz, Anuluj
// check or leave by themselves) and another window say nothing. A drop-down
// list clicked open (a payment's form) has the word once it closes.
TEST_F(DateEntryTest, AWrongDateIsToldOnLeavingTheFieldByItsName) {
  enum Leave {
    kTab,
    kClickField,
    kClickCheckBox,
    kClickRadio,
    kClickDropDown,
    kClickButton,
    kOtherWindow
  };
  const struct {
    const char* typed;
    Leave leave;
    const char* told;  // nullptr: nothing
  } cases[] = {
      {"31.02.2026", kTab, "Niepoprawna data w polu \"Data rozpoczęcia\""},
      {"31.02.2026", kClickField, "Niepoprawna data w polu \"Data rozpoczęcia\""},
      // A check box or a radio button is a field, not a command.
      {"31.02.2026", kClickCheckBox, "Niepoprawna data w polu \"Data rozpoczęcia\""},
      {"31.02.2026", kClickRadio, "Niepoprawna data w polu \"Data rozpoczęcia\""},
      {"2012026", kClickDropDown, "Niepoprawna data w polu \"Data rozpoczęcia\""},
      {"15.13", kTab, "Niepoprawna data w polu \"Data rozpoczęcia\""},
      {"28.02.2026", kTab, nullptr},
      {"", kTab, nullptr},
      {"31.02.2026", kClickButton, nullptr},
      {"31.02.2026", kOtherWindow, nullptr},
  };
  auto* label = new QLabel(QStringLiteral("Data &rozpoczęcia:"));
  auto* combo = new CDateCombo;
  label->setBuddy(combo);
  Host(label);
  window_->layout()->addWidget(combo);
  auto* next = new QLineEdit;
  window_->layout()->addWidget(next);
  auto* check = new QCheckBox(QStringLiteral("Czynny podatnik VAT"));
  window_->layout()->addWidget(check);
  auto* radio = new QRadioButton(QStringLiteral("miesięcznie"));
  window_->layout()->addWidget(radio);
  auto* form = new QComboBox;
  form->addItems({QStringLiteral("przelew"), QStringLiteral("gotówka")});
  window_->layout()->addWidget(form);
  auto* cancel = new QPushButton(QStringLiteral("Anuluj"));
  window_->layout()->addWidget(cancel);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.typed);
    SCOPED_TRACE(c.leave);
    ScopedMsgBoxAnswers answers;
    window_->activateWindow();
    combo->setEditText({});
    TypeInto(combo, QString::fromUtf8(c.typed));
    QWidget other;
    switch (c.leave) {
      case kTab:
        kalder::testing::PressTab(window_.get());
        break;
      case kClickField:
        kalder::testing::ClickWidget(next);
        break;
      case kClickCheckBox:
        kalder::testing::ClickWidget(check);
        break;
      case kClickRadio:
        kalder::testing::ClickWidget(radio);
        break;
      case kClickDropDown:
        kalder::testing::ClickWidget(form);
        QApplication::processEvents();
        ASSERT_NE(QApplication::activePopupWidget(), nullptr) << "the list is open";
        EXPECT_TRUE(answers.asked().empty()) << "nothing over the open list";
        form->hidePopup();  // a form chosen
        break;
      case kClickButton:
        kalder::testing::ClickWidget(cancel);
        break;
      case kOtherWindow:
        other.show();
        other.activateWindow();
        break;
    }
    QApplication::processEvents();
    QApplication::processEvents();
    ASSERT_EQ(answers.asked().size(), c.told ? 1u : 0u);
    if (!c.told) continue;
    EXPECT_EQ(answers.lastText(), c.told);
    EXPECT_TRUE(combo->lineEdit()->hasFocus()) << "back in the field";
    EXPECT_TRUE(combo->lineEdit()->hasSelectedText());
  }
}

TEST_F(DateEntryTest, MonthComboListsThreeYearsAndOpensAtTheCurrentMonth) {
  auto* combo = new CMonthCombo;
  Host(combo);
  int changes = 0;
  QObject::connect(combo, &CMonthCombo::editChange, [&] { ++changes; });
  combo->showPopup();
  ASSERT_EQ(combo->count(), 36);
  EXPECT_EQ(combo->itemText(0), "01.2023");
  EXPECT_EQ(combo->itemText(35), "12.2025");
  EXPECT_EQ(combo->RememberedIndex(), 16);
  EXPECT_EQ(combo->currentIndex(), 16);
  combo->hidePopup();
  emit combo->activated(20);
  EXPECT_EQ(changes, 1);

  combo->setEditText({});
  TypeInto(combo, "07.2024");
  EXPECT_EQ(combo->GetMonth(), CMonth(2024, 7));
  EXPECT_TRUE(combo->IsValid());
  combo->setEditText("13.2024");
  EXPECT_FALSE(combo->IsValid());
  EXPECT_TRUE(combo->GetMonth().IsNull());
  combo->setEditText({});
  EXPECT_TRUE(combo->IsEmpty());
  combo->SetMonth(CMonth(2021, 1));
  EXPECT_EQ(combo->currentText(), "01.2021");

  // A whole date typed key by key stands for its month, shown so once left.
  combo->lineEdit()->selectAll();
  TypeInto(combo, "01.01.2026");
  EXPECT_EQ(combo->currentText(), "01.01.2026");
  EXPECT_TRUE(combo->IsValid());
  EXPECT_EQ(combo->GetMonth(), CMonth(2026, 1));
  emit combo->lineEdit()->editingFinished();
  EXPECT_EQ(combo->currentText(), "01.2026");
  combo->lineEdit()->selectAll();
  TypeInto(combo, "31.02.2026");
  EXPECT_FALSE(combo->IsValid());
  emit combo->lineEdit()->editingFinished();
  EXPECT_EQ(combo->currentText(), "31.02.2026") << "no date: left as typed, for the check to name";
}

TEST_F(DateEntryTest, MonthComboOnADialogCentresOnItsText) {
  QWidget dialog;
  auto* box = new QVBoxLayout(&dialog);
  auto* plain = new QComboBox(&dialog);
  plain->setEditable(true);
  plain->setEditText("03.2020");
  SetCtrlId(plain, 2304);
  box->addWidget(plain);
  auto* combo = new CMonthCombo;
  ASSERT_TRUE(combo->SubclassDlgItem(2304, &dialog));
  dialog.show();
  combo->showPopup();
  EXPECT_EQ(combo->itemText(0), "01.2019");
  EXPECT_EQ(combo->currentIndex(), 14);
  combo->hidePopup();
}

TEST_F(DateEntryTest, MonthNumberFieldTakesZeroToTwelveOnly) {
  auto* field = new CMcEdit;
  Host(field);
  struct Case {
    const char* typed;
    const char* shown;
    int beeps;
  } cases[] = {
      {"0", "0", 0},   {"1", "1", 0},  {"9", "9", 0}, {"10", "10", 0},
      {"12", "12", 0}, {"13", "1", 1}, {"a", "", 1},  {"1x", "1", 1},
  };
  for (const Case& c : cases) {
    field->SetNumber(-1);
    beeps_ = 0;
    TypeInto(field, c.typed);
    EXPECT_EQ(field->currentText(), c.shown) << c.typed;
    EXPECT_EQ(beeps_, c.beeps) << c.typed;
  }
}

TEST_F(DateEntryTest, DataExchangeOfDatesAndMonths) {
  QLineEdit edit;
  CDate date(2024, 1, 5);
  DDX_Date(false, &edit, date);
  EXPECT_EQ(edit.text(), "05.01.2024");
  edit.setText("32.01.2024");
  DDX_Date(true, &edit, date);
  EXPECT_TRUE(date.IsNull());
  edit.setText(" 6.1.2024 ");
  DDX_Date(true, &edit, date);
  EXPECT_EQ(date, CDate(2024, 1, 6));
  CMonth month(2024, 11);
  DDX_DateText(false, &edit, month);
  EXPECT_EQ(edit.text(), "11.2024");
  edit.setText("2.2025");
  DDX_DateText(true, &edit, month);
  EXPECT_EQ(month, CMonth(2025, 2));
}

}  // namespace
