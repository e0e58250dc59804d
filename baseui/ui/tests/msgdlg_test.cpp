/*
 * Message boxes are run modally under a driver that acts on the shown box, and the returned id,
 * captions, colours and layout are then checked. RunBox builds the box directly, while tests that
 * go through MsgBox, MsgBoxTimed or MsgBoxId first install the dialog as handler and remove it at
 * the end. The fixture fixes screen size, colour scheme and font, because widths and band colours
 * depend on them. Line breaking is also tested apart, on plain strings with no window.
 */
#include "baseui/ui/dialogs/msgdlg.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QLabel>
#include <QPushButton>
#include <QScrollBar>
#include <QTextEdit>

#include "base/msgbox/msgbox.h"
#include "baseui/display/displaysettings.h"
#include "baseui/ui/dialogs/ctrlid.h"
#include "baseui/ui/dialogs/msglayout.h"
#include "baseui/ui/dialogs/pytanie.h"
#include "baseui/ui/dialogs/screenfit.h"
#include "baseui/ui/testing/modaldriver.h"
#include "baseui/ui/testing/uiactions.h"
#include "baseui/ui/testing/uiapp.h"
#include "platform/testing/tempdir.h"

using kalder::testing::ScopedModalDriver;
using kalder::testing::SendKey;

namespace {

class MsgDlgTest : public ::testing::Test {
 protected:
  void SetUp() override {
    kalder::testing::EnsureApplication();
    // The width and height limits below are figured against this size, whatever the real screen
    // is.
    SetDialogScreenSize(QSize(1280, 1024));
    SetColorScheme(0);
    SetDialogFontIndex(0);
  }
  void TearDown() override {
    SetDialogScreenSize(QSize());
    SetColorScheme(0);
  }

  // Runs a box and lets drive act on it while it is shown.
  static int RunBox(const QString& text, unsigned type, const std::function<void(MsgDlg&)>& drive) {
    // The driver has to exist before DoModal, which does not return until the box closes. The cast
    // is unchecked and relies on the dialog run here being the MsgDlg built below.
    ScopedModalDriver driver({[&](QDialog& d) { drive(static_cast<MsgDlg&>(d)); }});
    MsgDlg dlg(text, QStringLiteral("Kalder"), type, 0);
    const int result = dlg.DoModal();
    // A timeout would mean that drive left the box open, so every drive must end by closing it.
    EXPECT_EQ(driver.timeouts(), 0);
    return result;
  }

  kalder::testing::ScopedSandbox sandbox_;
};

// Gives the captions by position, with "-" for a hidden button. isHidden tells whether the button
// itself was hidden, even while its parent is not on screen.
QStringList ShownCaptions(const MsgDlg& dlg) {
  QStringList captions;
  for (int i = 0; i < 3; ++i)
    captions << (dlg.PositionButton(i)->isHidden() ? QStringLiteral("-")
                                                   : dlg.PositionButton(i)->text());
  return captions;
}

// Sets with fewer than three buttons fill the last positions: MB_OK uses only position 2, MB_YESNO
// positions 1 and 2.
TEST_F(MsgDlgTest, ButtonSetsShowPolishCaptionsAndReturnTheirIds) {
  struct Case {
    unsigned type;
    QStringList captions;
  } cases[] = {
      {MB_OK, {"-", "-", "OK"}},
      {MB_OKCANCEL, {"-", "OK", "Anuluj"}},
      {MB_ABORTRETRYIGNORE, {"P&rzerwij", "&Ponów próbę", "&Ignoruj"}},
      {MB_YESNOCANCEL, {"&Tak", "&Nie", "Anuluj"}},
      {MB_YESNO, {"-", "&Tak", "&Nie"}},
      {MB_RETRYCANCEL, {"-", "&Ponów próbę", "Anuluj"}},
      {MB_CANCELTRYCONTINUE, {"Anuluj", "&Ponów próbę", "&Kontynuuj"}},
  };
  for (const Case& c : cases) {
    const MsgBoxButtons codes = MsgBoxButtonsOf(c.type);
    for (int position = 0; position < 3; ++position) {
      // Code 0 marks a position without a button. A box is run for each remaining one, so MB_OK
      // opens one box and MB_YESNOCANCEL three.
      if (codes.code[position] == 0) continue;
      QStringList seen;
      const int result = RunBox("Tekst", c.type, [&](MsgDlg& dlg) {
        seen = ShownCaptions(dlg);
        dlg.PositionButton(position)->click();
      });
      EXPECT_EQ(seen, c.captions) << c.type;
      EXPECT_EQ(result, codes.code[position]) << c.type << " position " << position;
    }
  }
}

// The default flag counts the buttons present, not the positions: MB_DEFBUTTON2 on MB_YESNO is No,
// though No stands at position 2. With no third button, MB_DEFBUTTON3 on MB_OK still gives OK.
TEST_F(MsgDlgTest, EnterPressesTheDefaultButtonAndEscapeFollowsTheButtonSet) {
  struct Case {
    unsigned type;
    int enter;
    int escape;  // 0: Esc does nothing
  } cases[] = {
      {MB_YESNO, IDYES, 0},
      {MB_YESNO | MB_DEFBUTTON2, IDNO, 0},
      {MB_OK | MB_DEFBUTTON3, IDOK, IDOK},
      {MB_OKCANCEL, IDOK, IDCANCEL},
      {MB_YESNOCANCEL | MB_DEFBUTTON3, IDCANCEL, IDCANCEL},
      {MB_ABORTRETRYIGNORE | MB_DEFBUTTON2, IDRETRY, 0},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(RunBox("Pytanie", c.type, [](MsgDlg& dlg) { SendKey(&dlg, Qt::Key_Return); }),
              c.enter)
        << c.type;
    // Esc gets a box of its own, since Enter has already closed the first. It answers where the
    // set has Cancel or only OK.
    bool stayedOpen = false;
    const int esc = RunBox("Pytanie", c.type, [&](MsgDlg& dlg) {
      SendKey(&dlg, Qt::Key_Escape);
      stayedOpen = dlg.isVisible();
      // An open box would keep DoModal from returning. Position 2 is used because each set has a
      // button there, and its code is then the expected result.
      if (stayedOpen) dlg.PositionButton(2)->click();
    });
    if (c.escape != 0) {
      EXPECT_FALSE(stayedOpen) << c.type;
      EXPECT_EQ(esc, c.escape) << c.type;
    } else {
      EXPECT_TRUE(stayedOpen) << c.type;
      EXPECT_EQ(esc, MsgBoxButtonsOf(c.type).code[2]) << c.type;
    }
  }
}

// A button's underlined letter answers without Alt, in either case; a letter
// of no button, and OK or Anuluj (no letter), leave the box open.
TEST_F(MsgDlgTest, AButtonsLetterTypedAloneAnswersTheBox) {
  struct Case {
    unsigned type;
    QString keys;
    int result;  // 0: still open after the keys
  } cases[] = {
      {MB_YESNO, "n", IDNO},
      {MB_YESNO | MB_DEFBUTTON2, "T", IDYES},
      {MB_YESNOCANCEL, "xN", IDNO},
      {MB_ABORTRETRYIGNORE, "r", IDABORT},
      {MB_ABORTRETRYIGNORE, "i", IDIGNORE},
      {MB_CANCELTRYCONTINUE, "k", IDCONTINUE},
      {MB_OKCANCEL, "oa", 0},
  };
  for (const Case& c : cases) {
    bool open = false;
    const int result = RunBox("Pytanie", c.type, [&](MsgDlg& dlg) {
      // In "xN" the x must leave the box open for the N to answer it.
      TypeText(&dlg, c.keys);
      open = dlg.isVisible();
      if (open) dlg.PositionButton(2)->click();
    });
    if (c.result == 0) {
      EXPECT_TRUE(open) << c.keys.toStdString();
    } else {
      EXPECT_FALSE(open) << c.keys.toStdString();
      EXPECT_EQ(result, c.result) << c.keys.toStdString();
    }
  }
}

// Without an icon flag the button set decides: MB_YESNO gives the question icon, MB_OKCANCEL the
// warning, MB_RETRYCANCEL none. Scheme 2 has dark bands with white text, except the warning, whose
// band stays yellow and needs black text.
TEST_F(MsgDlgTest, IconAndBandFollowTheKindOfMessageInBothSchemes) {
  InstallMsgBoxDialog();
  struct Case {
    int scheme;
    unsigned type;
    unsigned icon;
    QColor band;
    QColor text;
  } cases[] = {
      {0, MB_YESNO, MB_ICONQUESTION, QColor(208, 255, 136), Qt::black},
      {2, MB_YESNO, MB_ICONQUESTION, QColor(0, 32, 0), Qt::white},
      {0, MB_OKCANCEL, MB_ICONWARNING, QColor(255, 255, 160), Qt::black},
      {2, MB_OKCANCEL, MB_ICONWARNING, QColor(255, 255, 85), Qt::black},
      {0, MB_OK | MB_ICONERROR, MB_ICONERROR, QColor(255, 208, 208), Qt::black},
      {2, MB_OK | MB_ICONERROR, MB_ICONERROR, QColor(64, 0, 0), Qt::white},
      {0, MB_OK | MB_ICONINFORMATION, MB_ICONINFORMATION, QColor(215, 240, 255), Qt::black},
      {2, MB_OK | MB_ICONINFORMATION, MB_ICONINFORMATION, QColor(9, 28, 61), Qt::white},
      {0, MB_RETRYCANCEL, 0, QColor(232, 232, 232), Qt::black},
  };
  for (const Case& c : cases) {
    SetColorScheme(c.scheme);
    // 99 is none of the expected kinds, so a box that never ran also fails the case that expects
    // 0.
    unsigned icon = 99;
    QColor band, text;
    bool iconShown = false;
    ScopedModalDriver driver({[&](QDialog& d) {
      auto& dlg = static_cast<MsgDlg&>(d);
      icon = dlg.IconKind();
      band = dlg.BandColor();
      text = dlg.TextColor();
      iconShown = !dlg.IconControl()->isHidden() && !dlg.IconControl()->pixmap().isNull();
      dlg.EndDialog(IDCANCEL);
    }});
    MsgBox("Komunikat", c.type);
    EXPECT_EQ(icon, c.icon) << c.type << " scheme " << c.scheme;
    EXPECT_EQ(iconShown, c.icon != 0) << c.type;
    EXPECT_EQ(band, c.band) << c.type << " scheme " << c.scheme;
    EXPECT_EQ(text, c.text) << c.type << " scheme " << c.scheme;
  }
  SetMsgBoxHandler(nullptr);
}

TEST(MsgLayout, LineFeedsAloneShowTheSameBreaksAsCarriageReturnLineFeeds) {
  // The lone line feed gains a carriage return, and the pair already present is not doubled.
  EXPECT_EQ(PrepareMessageText("a\nb\r\nc"), QString("a\r\nb\r\nc"));
  EXPECT_EQ(DisplayMessageText(PrepareMessageText("a\nb")),
            DisplayMessageText(PrepareMessageText("a\r\nb")));
}

TEST(MsgLayout, LongRunsBreakAfterACommaOrBeforeAnAngleBracketWithinTheTolerance) {
  // The cases turn on how far the break point lies from column 10. A comma at column 9 is within
  // 2, so the line ends after it; one at column 7 is 3 short, so the cut falls at 10. A remainder
  // of 18 characters is then left whole, while the 19 after the nearer comma are cut into 10 and
  // 9.
  struct Case {
    const char* name;
    QString text;
    QString expected;
  } cases[] = {
      // L = 10, T = 2 in every case.
      {"plain run", QString(30, 'x'),
       QString(10, 'x') + "\r\n" + QString(10, 'x') + "\r\n" + QString(10, 'x')},
      {"comma close behind", "xxxxxxxx," + QString(19, 'x'),
       "xxxxxxxx,\r\n" + QString(10, 'x') + "\r\n" + QString(9, 'x')},
      {"comma too far behind", "xxxxxx," + QString(21, 'x'), "xxxxxx,xxx\r\n" + QString(18, 'x')},
      {"angle bracket close behind", "xxxxxxxxx<abc>xxxxx", "xxxxxxxxx\r\n<abc>xxxxx"},
      {"words are left to wrapping", "ala ma kota a kot ma ale i psa",
       "ala ma kota a kot ma ale i psa"},
  };
  for (const Case& c : cases) EXPECT_EQ(InsertForcedBreaks(c.text, 10, 2), c.expected) << c.name;
}

TEST_F(MsgDlgTest, AOneLineTextKeepsTheTemplateWidth) {
  int widthShort = 0, widthTemplate = 0;
  RunBox("Krótko", MB_OK, [&](MsgDlg& dlg) {
    widthShort = dlg.width();
    const DialogUnits du = DialogUnits::Of(&dlg);
    // Dialog units depend on the font, so the 210 units are turned into pixels with the box's own
    // measure.
    widthTemplate = du.X(210);
    dlg.EndDialog(IDOK);
  });
  EXPECT_EQ(widthShort, widthTemplate);
}

TEST_F(MsgDlgTest, TheTextKeepsAMarginInsideItsBand) {
  QString run;
  // 60 times 18 characters with no space, so this text can break only where breaks are forced into
  // it.
  for (int i = 0; i < 60; ++i) run += QStringLiteral("abcdefghijklmnopr,");
  const QString texts[] = {
      QStringLiteral("Krótko"),
      QStringLiteral("Czy zapisać zmiany w dokumencie FV 12/2024 przed zamknięciem okna?"),
      QStringLiteral("Pierwszy wiersz\nDrugi wiersz\nTrzeci wiersz, dłuższy od pozostałych"),
      QString(40, QLatin1Char('W')) + QStringLiteral(" ") + QString(120, QLatin1Char('m')),
      run,
  };
  for (const QString& text : texts) {
    RunBox(text, MB_YESNO, [&](MsgDlg& dlg) {
      const DialogUnits du = DialogUnits::Of(&dlg);
      QTextEdit* edit = dlg.TextControl();
      // The band spans the box; the buttons stand 6 units below it.
      const int bandRight = edit->parentWidget()->width();
      const int bandBottom = dlg.PositionButton(1)->y() - du.Y(6);
      const QTextDocument* doc = edit->document();
      const std::string name = text.left(20).toStdString();
      // idealWidth is the width the laid-out text really takes, so a wide edit with short lines
      // does not count against the margin.
      EXPECT_LE(edit->x() + doc->idealWidth(), bandRight - du.X(4)) << name;
      EXPECT_LE(edit->y() + doc->size().height(), bandBottom - du.Y(4)) << name;
      dlg.EndDialog(IDYES);
    });
  }
}

TEST_F(MsgDlgTest, ARunWithoutSpacesIsBrokenToAboutEightyPercentOfTheScreen) {
  QString text;
  for (int i = 0; i < 100; ++i) text += QStringLiteral("abcdefghijklmnopr,");
  QString shown;
  int boxWidth = 0;
  bool scrolls = true;
  RunBox(text, MB_OK, [&](MsgDlg& dlg) {
    shown = dlg.ShownText();
    boxWidth = dlg.width();
    scrolls = dlg.TextScrolls();
    dlg.EndDialog(IDOK);
  });
  const QStringList lines = shown.split('\n');
  ASSERT_GT(lines.size(), 10);
  // With a comma every 18 characters there is one near each break point, so no line but the last
  // may end elsewhere.
  for (int i = 0; i + 1 < lines.size(); ++i) EXPECT_TRUE(lines[i].endsWith(',')) << i;
  // Lines of about 80 % of the screen in average characters.
  const int lineWidth = static_cast<int>(lines[0].size()) * DialogUnits::Of(DialogFont(0)).cw;
  // 80 % of 1280 is 1024 pixels. Lines are cut back to a comma and measured in average characters,
  // hence the wide bounds of 832 and 1152.
  EXPECT_GT(lineWidth, 1280 * 65 / 100);
  EXPECT_LT(lineWidth, 1280 * 9 / 10);
  EXPECT_LE(boxWidth, 1280);
  EXPECT_FALSE(scrolls);
}

TEST_F(MsgDlgTest, ATextTallerThanTheScreenScrollsInsideABoxThatFits) {
  SetDialogScreenSize(QSize(1024, 600));
  QString text;
  for (int i = 0; i < 200; ++i) text += QStringLiteral("Wiersz numer %1\n").arg(i);
  bool scrolls = false;
  int height = 0;
  RunBox(text, MB_OK | MB_ICONERROR, [&](MsgDlg& dlg) {
    scrolls = dlg.TextScrolls();
    // The widget's height leaves out the title bar, which has to fit on the screen as well.
    height = dlg.height() + DialogCaptionHeight();
    dlg.EndDialog(IDOK);
  });
  EXPECT_TRUE(scrolls);
  EXPECT_LE(height, 600);
}

TEST_F(MsgDlgTest, TimedBoxClosesItselfWithOk) {
  InstallMsgBoxDialog();
  QElapsedTimer clock;
  clock.start();
  // No driver acts here: the box has to end by itself and report OK.
  EXPECT_EQ(MsgBoxTimed("Zapisano", 300), IDOK);
  // The bound is lower than 300 to allow for a timer that fires a little early.
  EXPECT_GE(clock.elapsed(), 250);
  SetMsgBoxHandler(nullptr);
}

// The one number, 61218, selects the text and also becomes the box's help id.
TEST_F(MsgDlgTest, MsgBoxIdShowsTheDesignedTextWithItsIdAsHelp) {
  InstallMsgBoxDialog();
  QString text;
  unsigned help = 0;
  ScopedModalDriver driver({[&](QDialog& d) {
    auto& dlg = static_cast<MsgDlg&>(d);
    text = dlg.ShownText();
    help = dlg.GetHelpId();
    kalder::testing::ClickButton(&dlg, "Nie");
  }});
  EXPECT_EQ(MsgBoxId(61218, MB_YESNOCANCEL), IDNO);
  EXPECT_EQ(text, QString("Czy zapisać zmiany?"));
  EXPECT_EQ(help, 61218u);
  SetMsgBoxHandler(nullptr);
}

}  // namespace

namespace {

// Yes, No and yes to all each end the dialog with IDOK, so only answer tells them apart: 'T', 'N'
// or 'W'. Cancel returns IDCANCEL and leaves answer at 0.
TEST_F(MsgDlgTest, ReplaceQuestionAnswersForOneFieldOrAll) {
  struct Case {
    const char* button;
    int result;
    char answer;
  } cases[] = {{"&Tak", IDOK, 'T'},
               {"&Nie", IDOK, 'N'},
               {"Tak na &wszystkie", IDOK, 'W'},
               {"Anuluj", IDCANCEL, 0}};
  for (const Case& c : cases) {
    CPytanie question;
    question.field = "Nazwa";
    question.oldValue = "Stara nazwa";
    question.newValue = "Nowa nazwa";
    QString shown;
    ScopedModalDriver driver({[&](QDialog& d) {
      // Read while the dialog is up; label 1052 must show the old value, not the new one.
      shown = FindCtrlAs<QLabel>(&d, 1052)->text();
      kalder::testing::ClickButton(&d, c.button);
    }});
    EXPECT_EQ(question.DoModal(), c.result) << c.button;
    EXPECT_EQ(question.answer, c.answer) << c.button;
    EXPECT_EQ(shown, QString("Stara nazwa"));
    EXPECT_EQ(question.windowTitle(), QString("Uwaga !"));
  }
}

}  // namespace
