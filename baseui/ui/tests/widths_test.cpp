// What a field shows whole, measured with the font metrics the fields are
// drawn with: the measure itself against the edit's own scrolling, a date
// field's longest date, a list column's widest text.
#include <gtest/gtest.h>

#include <QApplication>
#include <QFontMetricsF>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <algorithm>
#include <memory>
#include <vector>

#include "base/dates/dateformat_scope.h"
#include "baseui/ui/browser/browser.h"
#include "baseui/ui/browser/column2.h"
#include "baseui/ui/controls/datecombo.h"
#include "baseui/ui/controls/numstatic.h"
#include "baseui/ui/testing/dialogaudit.h"
#include "baseui/ui/testing/uiapp.h"

using kalder::testing::ShowsWhole;

namespace {

class WidthsTest : public ::testing::Test {
 protected:
  void SetUp() override { kalder::testing::EnsureApplication(); }
  ScopedDateFormat polish_{ScopedDateFormat::Polish()};
};

// Whether the edit scrolls its text to show the caret at its end: the caret
// then stands less than the text's width right of where it stands before the
// first character.
bool Scrolled(QLineEdit& edit) {
  const auto caretAt = [&](int position) {
    edit.setCursorPosition(position);
    edit.repaint();  // the edit scrolls as it paints
    return edit.inputMethodQuery(Qt::ImCursorRectangle).toRect().x();
  };
  const int start = caretAt(0);
  const int end = caretAt(static_cast<int>(edit.text().size()));
  return end - start < qRound(QFontMetricsF(edit.font()).horizontalAdvance(edit.text()));
}

TEST_F(WidthsTest, TheMeasureAgreesWithTheEditsOwnScrolling) {
  QWidget window;
  auto* edit = new QLineEdit(&window);
  edit->setText(QStringLiteral("31.12.1998"));
  window.show();
  const int text = edit->fontMetrics().horizontalAdvance(edit->text());
  for (int width = text - 6; width <= text + 16; ++width) {
    edit->setFixedWidth(width);
    QApplication::processEvents();
    EXPECT_EQ(ShowsWhole(edit, edit->text()), !Scrolled(*edit)) << width;
  }
}

TEST_F(WidthsTest, ADateFieldShowsTheLongestDateWhole) {
  QWidget window;
  auto* line = new QHBoxLayout(&window);
  auto* date = new CDateCombo(&window);
  line->addWidget(date);
  line->addStretch(1);
  window.show();
  QApplication::processEvents();
  for (const char* text : {"31.10.2026", "31.12.1998", "28.08.2008"}) {
    date->setEditText(QString::fromUtf8(text));
    EXPECT_TRUE(ShowsWhole(date->lineEdit(), QString::fromUtf8(text))) << text;
    EXPECT_FALSE(Scrolled(*date->lineEdit())) << text;
  }
  EXPECT_TRUE(kalder::testing::FitProblems(&window).isEmpty());
  date->setFixedWidth(date->sizeHint().width() / 2);
  QApplication::processEvents();
  EXPECT_EQ(kalder::testing::FitProblems(&window).size(), 1) << "the galleries' check sees a cut";
}

// A return's columns squeezed by a small screen: each number box keeps its
// form number and its value side by side, whole, whatever its column's
// heading ("8,5%" beside "8,5% najem"). Read from the pixels painted: the
// value's blue begins right of the number's black.
TEST_F(WidthsTest, ANumberBoxShowsItsNumberAndValueWholeInASqueezedGrid) {
  QWidget window;
  auto* grid = new QGridLayout(&window);
  const struct {
    const char* heading;
    const char* number;
    CAmount value;
  } columns[] = {{"8,5% najem", "214.", CAmount::FromParts(1020, 0)},
                 {"8,5%", "215.", CAmount::FromParts(7, 0)},
                 {"10%", "216.", CAmount::FromParts(230, 0)},
                 {"12%", "217.", CAmount::FromParts(1234567, 890000)}};
  std::vector<CNumStatic*> boxes;
  int column = 0;
  for (const auto& c : columns) {
    grid->addWidget(new QLabel(QString::fromUtf8(c.heading), &window), 0, column);
    auto* box = new CNumStatic(true, 2, false, &window);
    box->SetLabel(QString::fromUtf8(c.number));
    box->SetAmount(c.value);
    grid->addWidget(box, 1, column++);
    boxes.push_back(box);
  }
  window.show();
  window.resize(1, window.height());
  QApplication::processEvents();
  for (CNumStatic* box : boxes) {
    SCOPED_TRACE(box->GetDisplayText().toStdString());
    const QImage image = box->grab().toImage();
    int lastBlack = -1, firstBlue = image.width();
    for (int x = 1; x < image.width() - 1; ++x)
      for (int y = 1; y < image.height() - 1; ++y) {
        const QColor c = image.pixelColor(x, y);
        if (c.red() < 60 && c.green() < 60 && c.blue() < 60) lastBlack = std::max(lastBlack, x);
        if (c.blue() > 180 && c.red() < 120 && c.green() < 120) firstBlue = std::min(firstBlue, x);
      }
    EXPECT_GT(lastBlack, 0) << "the form number is painted";
    EXPECT_LT(lastBlack, firstBlue) << "the value begins after the number";
    EXPECT_GT(firstBlue, 1) << "the value is not cut at the box's left edge";
  }
  EXPECT_TRUE(kalder::testing::FitProblems(&window).isEmpty());
  boxes[1]->setFixedWidth(boxes[1]->minimumSizeHint().width() - 6);
  QApplication::processEvents();
  EXPECT_EQ(kalder::testing::FitProblems(&window).size(), 1) << "the galleries' check sees a cut";
}

class OneColumnBrowser : public CBrowser {
 public:
  explicit OneColumnBrowser(const char* widest) : widest_(widest) { layoutSaving = false; }
  bool SaveBookmark() override { return true; }
  bool RestoreBookmark() override { return true; }
  bool IsPositionValid() override { return true; }
  bool GoFirst() override { return true; }
  bool GoLast() override { return true; }
  bool GoPrev() override { return false; }
  bool GoNext() override { return false; }

 protected:
  bool OnCreate() override {
    if (!CBrowser::OnCreate()) return false;
    CColumn2* c = AdoptColumn(std::make_unique<FnColumn>([] { return std::string("85030512345"); }),
                              1, "PESEL", 50, 0);
    c->widest = widest_;
    return true;
  }

 private:
  std::string widest_;
};

TEST_F(WidthsTest, AListColumnStartsWideEnoughForItsWidestText) {
  OneColumnBrowser browser("00000000000");
  ASSERT_TRUE(browser.Create("widths", nullptr, 1, QRect(0, 0, 400, 200)));
  browser.resize(400, 200);
  browser.show();
  QApplication::processEvents();
  const QFontMetrics fm(GetListFont());
  // The text is drawn 2 pixels in from each side of its cell.
  EXPECT_GE(browser.GetColumn(0)->width - 4, fm.horizontalAdvance(QStringLiteral("85030512345")));
}

}  // namespace
