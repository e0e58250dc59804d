/*
 * Runs real dialogs under a test application and checks how they choose a font, fit or scroll on a
 * given screen, answer Enter and function keys, and show their commands in the caption or in a
 * menu. Small dialog classes supply content of known size or record the commands they get. The
 * fixture's Run starts a modal loop, and a driver calls the test's lambda from inside it; what
 * outlives the loop is checked after DoModal returns. Screen size, font index and command bar mode
 * are global, so tests set them before the dialog runs and the fixture puts them back. Layout and
 * activation changes arrive as events, which have to be processed before anything is measured.
 */
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>
#include <QWheelEvent>

#include "base/msgbox/msgbox.h"
#include "base/msgbox/msgbox_answers.h"
#include "baseui/display/displaysettings.h"
#include "baseui/ui/dialogs/basedlg.h"
#include "baseui/ui/dialogs/commands.h"
#include "baseui/ui/dialogs/dialogcommon.h"
#include "baseui/ui/dialogs/msgdlg.h"
#include "baseui/ui/dialogs/screenfit.h"
#include "baseui/ui/helpers/menuresources.h"
#include "baseui/ui/testing/modaldriver.h"
#include "baseui/ui/testing/uiactions.h"
#include "baseui/ui/testing/uiapp.h"
#include "platform/testing/tempdir.h"

using kalder::testing::ScopedModalDriver;
using kalder::testing::SendKey;

namespace {

// Content whose size grows with the dialog font, like a template's.
class LinesWidget : public QWidget {
 public:
  LinesWidget(int chars, int lines, QWidget* parent)
      : QWidget(parent), chars_(chars), lines_(lines) {}
  // Computed from the current font at every call, so a dialog that tries another font index gets a
  // new size to fit.
  QSize sizeHint() const override {
    const QFontMetrics fm(font());
    return QSize(DialogUnits::Of(font()).cw * chars_, fm.height() * lines_);
  }

 private:
  int chars_;
  int lines_;
};

// Two one-line fields with a LinesWidget between them, without margins or spacing, so the page is
// exactly as tall as the three together. WindowHeightAt counts on that: a widget or margin added
// here has to be counted there too.
class FitDlg : public Base0Dlg {
 public:
  FitDlg(unsigned id, int chars, int lines) : Base0Dlg(id) {
    auto* box = new QVBoxLayout(Body());
    box->setContentsMargins(0, 0, 0, 0);
    box->setSpacing(0);
    top = new QLineEdit(Body());
    box->addWidget(top);
    // The parameter hides the member of the same name, hence this->.
    this->lines = new LinesWidget(chars, lines, Body());
    box->addWidget(this->lines);
    bottom = new QLineEdit(Body());
    box->addWidget(bottom);
  }
  QLineEdit* top;
  LinesWidget* lines;
  QLineEdit* bottom;
};

// The height of a FitDlg at a font index, caption included.
int WindowHeightAt(int index, int lines) {
  const QFont f = DialogFont(index);
  // Stands for both the top and the bottom field, so its height counts twice below. Without a
  // parent it inherits no dialog font and has to be given one.
  QLineEdit probe;
  probe.setFont(f);
  return QFontMetrics(f).height() * lines + 2 * probe.sizeHint().height() + DialogCaptionHeight();
}

// The display settings outlive a test, so SetUp and TearDown both put them at known values. A test
// may change them, or fail midway, without handing its screen or font on to the next one.
class DialogTest : public ::testing::Test {
 protected:
  void SetUp() override {
    kalder::testing::EnsureApplication();
    SetDialogFontIndex(0);
    SetColorScheme(0);
    SetCommandBarMode(true);
  }
  void TearDown() override {
    SetDialogScreenSize(QSize());
    SetDialogFontIndex(0);
    SetCommandBarMode(true);
  }

  // Runs the dialog, lets drive act on it and returns the result.
  static int Run(Base0Dlg& dlg, const std::function<void(Base0Dlg&)>& drive) {
    // The driver has to exist before DoModal, which returns once the dialog has ended. It passes a
    // plain QDialog; the cast holds because the dialog opened here is a Base0Dlg. The drive
    // callback has to leave the dialog ended, by EndDialog or by a key that closes it.
    ScopedModalDriver driver({[&](QDialog& d) { drive(static_cast<Base0Dlg&>(d)); }});
    return dlg.DoModal();
  }
  static int RunAndClose(Base0Dlg& dlg) {
    return Run(dlg, [](Base0Dlg& d) { d.EndDialog(IDCANCEL); });
  }

  // As a member it is built before SetUp and destroyed after TearDown, so it spans the whole test.
  kalder::testing::ScopedSandbox sandbox_;
};

TEST_F(DialogTest, ADialogIsWideEnoughForItsTitle) {
  const QString longTitle =
      QStringLiteral("Zestawienie przychodów i kosztów wszystkich firm za wybrany okres roku");
  struct Case {
    QString title;
    int chars;
  } cases[] = {{QStringLiteral("Krótki"), 40}, {longTitle, 4}, {longTitle, 200}};
  // A screen wider than the widest content: the width is the content's.
  SetDialogScreenSize(QSize(4000, 2000));
  for (const Case& c : cases) {
    FitDlg dlg(700, c.chars, 1);
    dlg.setWindowTitle(c.title);
    // Sizes the dialog without showing it, so no modal loop or driver is needed here.
    dlg.PrepareDialog();
    const int content = dlg.Body()->sizeHint().width();
    // The larger of two measured widths is expected, not a fixed number of pixels, so the check
    // holds for any font metrics. With 4 characters of content the long title decides; with 200
    // the content does.
    EXPECT_EQ(dlg.width(), std::max(content, CaptionTitleWidth(c.title))) << c.chars;
  }
  // The message box too, and its band spans the wider box.
  int width = 0;
  // The box is gone once MsgBoxCaption returns, so its width is copied out from inside the modal
  // loop.
  ScopedModalDriver driver({[&](QDialog& d) {
    width = d.width();
    static_cast<Base0Dlg&>(d).EndDialog(IDOK);
  }});
  InstallMsgBoxDialog();
  // The temporary string lives until the end of this statement, so its pointer stays valid while
  // the box is open.
  MsgBoxCaption("Krótko", longTitle.toStdString().c_str(), MB_OK);
  // Takes the dialog handler out again; otherwise it would stay in force for the tests that
  // follow.
  SetMsgBoxHandler(nullptr);
  EXPECT_GE(width, CaptionTitleWidth(longTitle));
}

TEST_F(DialogTest, FontIsChosenToFitTheScreen) {
  struct Case {
    const char* name;
    QSize screen;
    int startIndex;
    int chars;
    int lines;
    // 0 stands for a dialog shown reduced because no font made it fit; otherwise it is the index
    // used plus one. The second case starts at index 2 and expects 2, that is index 1, so one step
    // down was enough.
    int fontIndexUsedPlusOne;
    bool scrolls;
    const char* warningEnding;  // nullptr: no warning
  } cases[] = {
      {"fits at its index", {1280, 1024}, 0, 60, 20, 1, false, nullptr},
      {"too tall at 12 points fits at 10", {1280, 1024}, 2, 60, 52, 2, false, nullptr},
      // Scrolling is the designed fit there: nothing to tell.
      {"too tall on a large screen scrolls", {1280, 720}, 0, 60, 62, 1, true, nullptr},
      {"too wide only on a large screen shrinks",
       {1280, 720},
       0,
       200,
       10,
       0,
       false,
       "można będzie oglądać tylko w pomniejszeniu."},
      {"too tall on a small screen shrinks",
       {800, 600},
       0,
       60,
       48,
       0,
       false,
       "można będzie oglądać tylko w pomniejszeniu."},
  };
  // Counted up before each use, so the cases run as 701 to 705. The size warning is given once per
  // id; with a shared id the fifth case would get none after the fourth.
  unsigned id = 700;
  for (const Case& c : cases) {
    SetDialogScreenSize(c.screen);
    SetDialogFontIndex(c.startIndex);
    // New for each case, so the list of boxes asked starts empty and the counts below belong to
    // this case alone.
    ScopedMsgBoxAnswers answers;
    FitDlg dlg(++id, c.chars, c.lines);
    RunAndClose(dlg);
    EXPECT_EQ(dlg.FontIndexUsedPlusOne(), c.fontIndexUsedPlusOne) << c.name;
    EXPECT_EQ(dlg.ScrollOverflow() > 0, c.scrolls) << c.name;
    if (c.scrolls) {
      // What scrolls is the full window height less the screen height. Index 0 can be written out
      // because the one scrolling case starts, and stays, at that index.
      EXPECT_EQ(dlg.ScrollOverflow(), WindowHeightAt(0, c.lines) - c.screen.height()) << c.name;
      // The dialog's own height leaves out the caption, which takes room on the screen as well.
      EXPECT_LE(dlg.height() + DialogCaptionHeight(), c.screen.height()) << c.name;
    }
    if (!c.warningEnding) {
      EXPECT_TRUE(answers.asked().empty()) << c.name;
      continue;
    }
    ASSERT_EQ(answers.asked().size(), 1u) << c.name;
    const std::string& text = answers.asked()[0].text;
    EXPECT_NE(text.find(std::to_string(c.screen.width()) + " x " +
                        std::to_string(c.screen.height()) + " pikseli"),
              std::string::npos)
        << text;
    EXPECT_TRUE(text.ends_with(c.warningEnding)) << text;
    EXPECT_EQ(answers.asked()[0].type, MB_ICONEXCLAMATION);
    // The height needed is named when height is the problem, and it is the height at the font
    // asked for, not at a smaller one that was tried. The case that is too wide but has just 10
    // lines skips this check.
    if (c.screen.height() < WindowHeightAt(c.startIndex, c.lines)) {
      EXPECT_NE(text.find("przynajmniej " + std::to_string(WindowHeightAt(c.startIndex, c.lines)) +
                          " pikseli w pionie"),
                std::string::npos)
          << text;
    }
    // The warning comes once per dialog.
    FitDlg again(id, c.chars, c.lines);
    // A new object with the same id: the count staying at 1 shows that the warning is remembered
    // by id and not by object.
    RunAndClose(again);
    EXPECT_EQ(answers.asked().size(), 1u) << c.name;
  }
}

// A dialog with its buttons below the page, whose initialisation may hide
// most of the page (as a kind of entry hides fields).
class StripDlg : public FitDlg {
 public:
  StripDlg(int lines, bool hideLines, int chars = 60)
      : FitDlg(802, chars, lines), hideLines_(hideLines) {
    auto* strip = new QWidget;
    auto* row = new QHBoxLayout(strip);
    save = new QPushButton(QStringLiteral("Zapi&sz"), strip);
    row->addWidget(save);
    // The strip is handed over separately instead of being added to Body(), which keeps the button
    // out of the scrolled page.
    SetBottomStrip(strip);
  }
  QPushButton* save;

 protected:
  bool OnInitDialog() override {
    // A hidden widget takes no room in its layout, so the page shrinks to its two fields. With 62
    // lines that makes the difference between scrolling and opening whole.
    if (hideLines_) lines->hide();
    return true;
  }

 private:
  bool hideLines_;
};

// On a screen too small for the dialog only its page scrolls: the window
// fits the screen with its caption and the buttons below the page stay in
// sight. A dialog that fits once its initialisation has hidden fields opens
// whole.
TEST_F(DialogTest, OnlyThePageScrollsAndADialogThatFitsOpensWhole) {
  const struct {
    const char* what;
    int lines;
    bool hideLines;
    bool scrolls;
  } cases[] = {
      {"taller than the screen", 62, false, true},
      {"as tall, most of it hidden at the start", 62, true, false},
      {"a short one", 5, false, false},
  };
  const QSize screen(1280, 720);
  SetDialogScreenSize(screen);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    StripDlg dlg(c.lines, c.hideLines);
    Run(dlg, [&](Base0Dlg&) {
      EXPECT_EQ(dlg.ScrollOverflow() > 0, c.scrolls);
      EXPECT_EQ(dlg.FontIndexUsedPlusOne(), 1) << "at the font asked for";
      EXPECT_LE(dlg.height() + DialogCaptionHeight(), screen.height());
      // Taken in the dialog's coordinates, as are the page positions below, so that the button and
      // the scrolled page can be compared directly.
      const QRect save(dlg.save->mapTo(&dlg, QPoint(0, 0)), dlg.save->size());
      EXPECT_TRUE(dlg.rect().contains(save)) << "the buttons are in sight";
      EXPECT_FALSE(dlg.Body()->isAncestorOf(dlg.save));
      // The lower edge of the last field marks the end of the page. mapTo takes the scroll
      // position into account, so it has to be measured again after ScrollTo.
      const int pageBottom = dlg.bottom->mapTo(&dlg, QPoint(0, dlg.bottom->height())).y();
      if (c.scrolls) {
        EXPECT_GT(pageBottom, save.top()) << "the page's end lies under the buttons";
        dlg.ScrollTo(dlg.ScrollOverflow());
        const int scrolledBottom = dlg.bottom->mapTo(&dlg, QPoint(0, dlg.bottom->height())).y();
        EXPECT_LE(scrolledBottom, save.top()) << "scrolled to its end, the page shows it";
      } else {
        EXPECT_LE(pageBottom, save.top()) << "the whole page is in sight";
      }
      dlg.EndDialog(IDCANCEL);
    });
  }
}

// A dialog whose page grows while it is shown (rows a choice brings) is
// fitted again by itself: on the work area of a 1366 x 768 screen, scrolling
// what does not fit, its buttons where they were while there is room above
// the window, and in sight when there is none.
TEST_F(DialogTest, ADialogThatGrowsWhileShownStaysOnTheScreenWithItsButtons) {
  const struct {
    const char* what;
    int lines;
    int chars;
    bool buttonsStay;  // at their height on the screen
    bool scrolls;
    bool scrollsSideways;
  } cases[] = {
      {"a few rows more", 12, 60, true, false, false},
      {"taller than the screen", 62, 60, false, true, false},
      {"wider than the screen", 5, 400, true, false, true},
  };
  const QRect area(0, 0, 1366, 768);
  SetDialogScreenSize(area.size());
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // The lines start hidden, so the dialog opens small in every case and grows when they are
    // shown below.
    StripDlg dlg(c.lines, true, c.chars);
    Run(dlg, [&](Base0Dlg&) {
      // Low on the screen, where the grown window would pass its bottom.
      dlg.move(40, area.height() - dlg.height() - DialogCaptionHeight() - 20);
      QApplication::processEvents();
      // The window now ends about 20 pixels above the bottom of the screen, so growth beyond that
      // has to go upwards. The button's place is noted before the lines appear, to compare with
      // afterwards.
      const QPoint saveAt = dlg.save->mapToGlobal(QPoint(0, 0));
      dlg.lines->show();
      // Showing a widget just posts a layout request; the dialog gets its new size while events
      // are processed.
      QApplication::processEvents();
      const QRect frame = dlg.frameGeometry();
      EXPECT_TRUE(area.contains(frame))
          << frame.x() << "," << frame.y() << " " << frame.width() << "x" << frame.height();
      EXPECT_LE(dlg.height() + DialogCaptionHeight(), area.height());
      EXPECT_GT(dlg.lines->height(), 0) << "the rows shown are laid out";
      const QRect save(dlg.save->mapToGlobal(QPoint(0, 0)), dlg.save->size());
      EXPECT_TRUE(area.contains(save));
      // Being on the screen is not enough: the button must also lie inside the dialog's client
      // area, where it is not cut off.
      EXPECT_TRUE(QRect(dlg.mapToGlobal(QPoint(0, 0)), dlg.size()).contains(save));
      if (c.buttonsStay) {
        EXPECT_EQ(save.top(), saveAt.y()) << "the buttons stay at their height";
      }
      EXPECT_EQ(dlg.ScrollOverflow() > 0, c.scrolls);
      auto* scroll = dlg.findChild<QScrollArea*>();
      QScrollBar* sideways = scroll->horizontalScrollBar();
      EXPECT_EQ(sideways->isVisible(), c.scrollsSideways);
      if (c.scrollsSideways) {
        // Scrolled to its right end, the page shows its widest row whole.
        sideways->setValue(sideways->maximum());
        // Measured against the viewport, the visible part of the page, so this is where the widest
        // row ends after scrolling. The check below that the row has its full hinted width rules
        // out a row that fits because it was squeezed.
        const int right = dlg.lines->mapTo(scroll->viewport(), QPoint(dlg.lines->width(), 0)).x();
        EXPECT_LE(right, scroll->viewport()->width());
        EXPECT_GE(dlg.lines->width(), dlg.lines->sizeHint().width());
      }
      dlg.EndDialog(IDCANCEL);
    });
  }
}

TEST_F(DialogTest, ScrollingDialogFollowsTheWheelAndKeepsTheFocusVisible) {
  SetDialogScreenSize(QSize(1280, 720));
  ScopedMsgBoxAnswers answers;
  FitDlg dlg(801, 60, 62);
  Run(dlg, [&](Base0Dlg&) {
    ASSERT_GT(dlg.ScrollOverflow(), 0);
    EXPECT_EQ(dlg.ScrollLine(), DialogUnits::Of(&dlg).Y(8));
    QWidget* viewport = dlg.findChild<QScrollArea*>()->viewport();
    // Sends the event straight to the viewport. Qt counts 120 for one wheel notch, and a negative
    // value scrolls down.
    auto wheel = [&](int delta, Qt::KeyboardModifiers mods) {
      const QPointF at(10, 10);
      QWheelEvent e(at, viewport->mapToGlobal(at), QPoint(), QPoint(0, delta), Qt::NoButton, mods,
                    Qt::NoScrollPhase, false);
      QApplication::sendEvent(viewport, &e);
    };
    wheel(-120, Qt::NoModifier);
    EXPECT_EQ(dlg.ScrollPos(), dlg.ScrollLine());
    wheel(-60, Qt::NoModifier);  // half a notch does nothing yet
    EXPECT_EQ(dlg.ScrollPos(), dlg.ScrollLine());
    wheel(-120, Qt::ControlModifier);
    // Ctrl turns a notch into a whole page, cut off at the end of the scroll range. Together with
    // the half notch before it the wheel has moved 180, still one full notch, so one page is
    // expected and not two.
    EXPECT_EQ(dlg.ScrollPos(), std::min(dlg.ScrollOverflow(), dlg.ScrollLine() + dlg.ScrollPage()));
    dlg.ScrollTo(0);
    // Tab from the top field to the one below the visible part scrolls to it.
    kalder::testing::FocusWidget(dlg.top);
    // The lines between the fields take no focus, so a single Tab goes from the top field to the
    // bottom one.
    SendKey(dlg.top, Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), dlg.bottom);
    const int bottomEdge = dlg.bottom->mapTo(dlg.Body(), QPoint(0, dlg.bottom->height())).y();
    // Scroll position plus page height is the lowest visible point of the page; the field's lower
    // edge must not lie beyond it.
    EXPECT_GE(dlg.ScrollPos() + dlg.ScrollPage(), bottomEdge);
    dlg.EndDialog(IDOK);
  });
}

// A BaseDlg that records the commands it receives.
class RecordingDlg : public BaseDlg {
 public:
  RecordingDlg(unsigned flags) : BaseDlg(900, flags) {
    auto* box = new QVBoxLayout(Body());
    edit = new QLineEdit(Body());
    box->addWidget(edit);
  }
  void OnCommand(int id) override {
    // Recorded before the base class acts, so a command that closes the dialog is in the list as
    // well.
    commands.push_back(id);
    BaseDlg::OnCommand(id);
  }
  // Belongs to the dialog object, not to its modal loop, so tests can still read it after Run
  // returns.
  std::vector<int> commands;
  QLineEdit* edit;
};

TEST_F(DialogTest, EnterConfirmsOnlyWithAConfirmCommand) {
  for (unsigned flags : {0u, 4u, 3u, 1u}) {
    bool open = false;
    RecordingDlg dlg(flags);
    const int result = Run(dlg, [&](Base0Dlg& d) {
      SendKey(static_cast<RecordingDlg&>(d).edit, Qt::Key_Return);
      open = d.isVisible();
      // If Return did not confirm, the dialog is still open and has to be ended here for Run to
      // return. That is also why IDCANCEL is the result expected in those cases.
      if (open) d.EndDialog(IDCANCEL);
    });
    // Either of the two lowest flag bits brings a confirm command. Flags 4 give 4 & 3 = 0, so
    // Enter leaves the dialog open; flags 1 give 1, so it ends with IDOK.
    const bool confirms = (flags & 3) != 0;
    EXPECT_EQ(open, !confirms) << flags;
    EXPECT_EQ(result, confirms ? IDOK : IDCANCEL) << flags;
  }
}

// A dialog whose first control is a side button (as a lookup's "GUS"),
// with an edit, an editable combo and a multi-line text.
class SideButtonDlg : public BaseDlg {
 public:
  // Flags 3 include a confirm command, so Enter could end the dialog in every case; what differs
  // between the cases is where the focus is and how it got there.
  SideButtonDlg() : BaseDlg(901, 3) {
    auto* box = new QVBoxLayout(Body());
    side = new QPushButton(QStringLiteral("&GUS"), Body());
    box->addWidget(side);
    edit = new QLineEdit(Body());
    box->addWidget(edit);
    combo = new QComboBox(Body());
    combo->setEditable(true);
    combo->addItems({QStringLiteral("szt."), QStringLiteral("kg")});
    box->addWidget(combo);
    notes = new QPlainTextEdit(Body());
    box->addWidget(notes);
    QObject::connect(side, &QPushButton::clicked, [this] { ++pressed; });
  }
  QPushButton* side;
  QLineEdit* edit;
  QComboBox* combo;
  QPlainTextEdit* notes;
  int pressed = 0;
};

TEST_F(DialogTest, EnterConfirmsUnlessTheUserTabbedToAButtonOrWritesLines) {
  using kalder::testing::ClickWidget;
  using kalder::testing::PressTab;
  // The press counted after a click is the click itself, and Enter still confirms. On the button
  // reached with Shift+Tab, Enter presses it instead, so the count is also 1 but the dialog stays
  // open.
  const struct {
    const char* what;
    std::function<void(SideButtonDlg&)> before;
    bool confirms;
    int pressed;
  } cases[] = {
      {"at the start", [](SideButtonDlg&) {}, true, 0},
      {"in an edit", [](SideButtonDlg& d) { ClickWidget(d.edit); }, true, 0},
      {"in an editable combo", [](SideButtonDlg& d) { ClickWidget(d.combo); }, true, 0},
      {"after the button was tabbed to and left",
       [](SideButtonDlg& d) {
         ClickWidget(d.edit);
         PressTab(&d, true);
         PressTab(&d);
       },
       true, 0},
      {"after a click on the button", [](SideButtonDlg& d) { ClickWidget(d.side); }, true, 1},
      {"on the button tabbed to",
       [](SideButtonDlg& d) {
         ClickWidget(d.edit);
         PressTab(&d, true);
       },
       false, 1},
      {"in the multi-line text", [](SideButtonDlg& d) { ClickWidget(d.notes); }, false, 0},
  };
  for (const auto& c : cases) {
    SideButtonDlg dlg;
    bool open = false;
    const int result = Run(dlg, [&](Base0Dlg& d) {
      auto& s = static_cast<SideButtonDlg&>(d);
      c.before(s);
      // Sent by way of the dialog and not to a named field, so that the focus left by the case's
      // first steps decides what Enter does.
      SendKey(&s, Qt::Key_Return);
      open = d.isVisible();
      if (open) d.EndDialog(IDCANCEL);
    });
    EXPECT_EQ(result, c.confirms ? IDOK : IDCANCEL) << c.what;
    EXPECT_EQ(dlg.pressed, c.pressed) << c.what;
  }
}

TEST_F(DialogTest, CaptionButtonsFollowTheBarFlags) {
  // The confirm bits choose the button: 0x01 alone gives Save, 0x02 alone gives Choose, both
  // together give OK. With either of them the rightmost button is Cancel; with neither it is
  // Close.
  struct Case {
    unsigned flags;
    std::vector<int> kinds;  // from the right
  } cases[] = {
      {0x00, {kCmdClose}},
      {0x04, {kCmdClose, kCmdHelp}},
      {0x3F, {kCmdCancel, kCmdHelp, kCmdOk, kCmdPrint, kCmdEdek, kCmdUpdate}},
      {0x01 | 0x08, {kCmdCancel, kCmdSave, kCmdPrint}},
      {0x02, {kCmdCancel, kCmdChoose}},
  };
  for (const Case& c : cases) {
    RecordingDlg dlg(c.flags);
    Run(dlg, [&](Base0Dlg&) {
      CmdBar& bar = dlg.GetCmdBar();
      ASSERT_EQ(bar.EntryCount(), static_cast<int>(c.kinds.size())) << c.flags;
      // Over a million pixels, right of any button, so the first comparison always passes.
      int lastX = 1 << 20;
      for (int i = 0; i < bar.EntryCount(); ++i) {
        EXPECT_EQ(bar.EntryKind(i), c.kinds[static_cast<std::size_t>(i)]) << c.flags;
        CaptionButton* b = bar.EntryButton(i);
        ASSERT_NE(b, nullptr);
        EXPECT_EQ(b->toolTip(), TooltipOfKind(c.kinds[static_cast<std::size_t>(i)]));
        const int x = b->mapTo(&dlg, QPoint(0, 0)).x();
        EXPECT_LT(x, lastX) << "entry " << i << " is left of the one before";
        lastX = x;
      }
      // The rightmost button closes the dialog.
      bar.EntryButton(0)->click();
    });
    // Close and Cancel have different kinds but both send IDCANCEL, so one expectation serves all
    // the flag sets.
    EXPECT_EQ(dlg.commands.back(), IDCANCEL) << c.flags;
    // The dialog draws its own closing button in this mode, so the window frame must not offer a
    // second one.
    EXPECT_FALSE(dlg.windowFlags() & Qt::WindowCloseButtonHint);
  }
  EXPECT_EQ(TooltipOfKind(kCmdEdek), QString("Złóż e-deklarację [F3]"));
}

TEST_F(DialogTest, MenuBarModeShowsRightJustifiedItemsInTheirOrder) {
  SetCommandBarMode(false);
  {
    RecordingDlg dlg(0);
    Run(dlg, [&](Base0Dlg&) {
      // Without any flags there is no menu at all, and the window frame's close button is the way
      // out, as checked below.
      EXPECT_EQ(dlg.GetCmdBar().Menu(), nullptr);
      dlg.EndDialog(IDCANCEL);
    });
    EXPECT_TRUE(dlg.windowFlags() & Qt::WindowCloseButtonHint);
  }
  RecordingDlg dlg(0x3F);
  dlg.GetCmdBar().SetPrintMenu(kPrintMenuForms, 0);
  Run(dlg, [&](Base0Dlg&) {
    QStringList texts;
    for (QAction* a : dlg.GetCmdBar().Menu()->actions()) texts << a->text();
    EXPECT_EQ(texts,
              QStringList({"OK", "&e-Deklaracje", "&Drukuj", "&Aktualizuj", "Anuluj", "Pomoc"}));
    dlg.EnableCommand(kCmdOk, false);
    EXPECT_FALSE(dlg.GetCmdBar().Menu()->actions().first()->isEnabled());
    // Counted from 0, position 3 in the list above is "&Aktualizuj", which is why ID_CMD_UPDATE is
    // the first command recorded.
    dlg.GetCmdBar().Menu()->actions().at(3)->trigger();
    dlg.EndDialog(IDCANCEL);
  });
  EXPECT_EQ(dlg.commands.front(), ID_CMD_UPDATE);
}

TEST_F(DialogTest, DisabledCommandsCannotBePressedAndTheirKeysDoNothing) {
  // The default print command opens a message box. Answering it here keeps it from blocking the
  // dialog's modal loop and lets the test count it.
  ScopedMsgBoxAnswers answers;
  RecordingDlg dlg(0x3F);
  Run(dlg, [&](Base0Dlg&) {
    kalder::testing::FocusWidget(dlg.edit);
    dlg.EnableCommand(kCmdPrint, false);
    SendKey(dlg.edit, Qt::Key_F2);
    // With flags 0x3F the entries from the right are Cancel, Help, OK, Print, so entry 3 is the
    // button just disabled.
    dlg.GetCmdBar().EntryButton(3)->click();
    EXPECT_TRUE(dlg.commands.empty());
    dlg.EnableCommand(kCmdPrint, true);
    SendKey(dlg.edit, Qt::Key_F2);
    SendKey(dlg.edit, Qt::Key_F4);
    dlg.EndDialog(IDCANCEL);
  });
  // One print command, though print was tried three times: the key and the click made while it was
  // disabled left no trace.
  EXPECT_EQ(dlg.commands, std::vector<int>({ID_CMD_PRINT, ID_CMD_UPDATE}));
  // The default print command tells that printing is not there.
  ASSERT_EQ(answers.asked().size(), 1u);
  EXPECT_EQ(answers.lastText(), "Wydruk");
}

TEST_F(DialogTest, PrintCommandWithAMenuDropsItDown) {
  RecordingDlg dlg(0x0B);
  dlg.GetCmdBar().SetPrintMenu(kPrintMenuForms, 0);
  // Removed before the dialog runs, so the menu that drops down has the three entries listed
  // below.
  DeleteMenuCommand(dlg.GetCmdBar().GetPrintMenu(), 41987);
  Run(dlg, [&](Base0Dlg&) {
    dlg.GetCmdBar().Invoke(kCmdPrint);
    QMenu* menu = dlg.GetCmdBar().OpenMenu();
    ASSERT_NE(menu, nullptr);
    EXPECT_TRUE(menu->isVisible());
    QStringList texts;
    for (QAction* a : menu->actions()) texts << a->text();
    EXPECT_EQ(texts, QStringList({"same &dane na formularz POLTAX", "&wypełniony formularz PDF",
                                  "&listę pozycji"}));
    FindMenuCommand(menu, 41988)->trigger();
    // Triggering an action from code does not close its menu, so it is hidden before the dialog
    // ends.
    menu->hide();
    dlg.EndDialog(IDCANCEL);
  });
  // The first command is the chosen entry's own id: opening the menu sent no print command of its
  // own.
  EXPECT_EQ(dlg.commands.front(), 41988);
}

}  // namespace

// What a dialog opens from its start waits until the window is active, and
// runs once: not while another window is active, not at once in an active
// one (the caller's own work goes on first).
TEST(RunWhenActiveTest, RunsOnceTheWindowIsActive) {
  // There is no fixture here, so the test has to make sure of the application itself before it
  // creates a widget.
  kalder::testing::EnsureApplication();
  QWidget dialog;
  QWidget other;
  dialog.show();
  other.show();
  other.activateWindow();
  QApplication::processEvents();
  ASSERT_FALSE(dialog.isActiveWindow());
  int runs = 0;
  RunWhenActive(&dialog, [&] { ++runs; });
  QApplication::processEvents();
  EXPECT_EQ(runs, 0);
  dialog.activateWindow();
  // Processed twice because the activation has to arrive first, and the call it releases is itself
  // queued.
  QApplication::processEvents();
  QApplication::processEvents();
  EXPECT_EQ(runs, 1);
  // Leaving the window and coming back activates it a second time, which must not run the callback
  // again.
  other.activateWindow();
  QApplication::processEvents();
  dialog.activateWindow();
  QApplication::processEvents();
  QApplication::processEvents();
  EXPECT_EQ(runs, 1) << "once";
  ASSERT_TRUE(dialog.isActiveWindow());
  // The window is already active here, so no activation event will follow; the callback has to
  // come from the event queue alone.
  RunWhenActive(&dialog, [&] { ++runs; });
  EXPECT_EQ(runs, 1) << "queued, not at once";
  QApplication::processEvents();
  EXPECT_EQ(runs, 2);
}
