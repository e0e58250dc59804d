// What a field shows whole, measured with the font metrics the fields are
// drawn with: the measure itself against the edit's own scrolling, a date
// field's longest date, a list column's widest text.
#include <gtest/gtest.h>

#include <QApplication>
#include <QFontMetricsF>
#include <QHBoxLayout>
#include <QLineEdit>
#include <memory>

#include "base/dates/dateformat_scope.h"
#include "baseui/ui/browser/browser.h"
#include "baseui/ui/browser/column2.h"
#include "baseui/ui/controls/datecombo.h"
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
