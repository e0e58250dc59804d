// The main toolbar's kind buttons as list frames of different kinds come and
// go: a frame's own buttons before the month box, or its button in the box's
// place, and the toolbar as it was once another kind (or none) is active.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QToolBar>
#include <functional>
#include <string>

#include "baseui/ui/browser/childframe.h"
#include "baseui/ui/testing/uiapp.h"

namespace {

constexpr int kNotes = 42079;
constexpr int kOwnButton = 42080;

// A frame of a kind that stands a button in the month box's place.
class SwapFrame : public CChildFrame {
 public:
  int GetWindowKind() const override { return kPayroll; }
  void OnMDIActivate(bool active, CChildFrame* other) override {
    CChildFrame::OnMDIActivate(active, other);
    if (active && (!other || other->GetWindowKind() != kPayroll))
      ReplaceWorkMonthToolButton(GetMainToolBar(), kNotes, QStringLiteral("Adnotacje"));
  }
};

// A frame of a kind that puts its buttons before the month box.
class InsertFrame : public CChildFrame {
 public:
  int GetWindowKind() const override { return kEmployees; }
  void OnMDIActivate(bool active, CChildFrame* other) override {
    CChildFrame::OnMDIActivate(active, other);
    if (active && (!other || other->GetWindowKind() != kEmployees))
      InsertKindToolButtons(GetMainToolBar(), {kOwnButton, 0}, [](int) { return QStringLiteral("Adnotacje"); });
  }
};

class KindToolbar : public ::testing::Test {
 protected:
  KindToolbar() {
    area_.resize(800, 600);
    area_.show();
    SetMdiArea(&area_);
    // The main toolbar's shape around the kind buttons.
    toolbar_.addAction(QStringLiteral("Nowy"))->setData(57600);
    toolbar_.addAction(QStringLiteral("Drukuj"))->setData(ID_TOOLBAR_PRINT);
    toolbar_.addSeparator();
    toolbar_.addWidget(new QComboBox(&toolbar_))->setData(ID_TOOLBAR_WORK_MONTH);
    toolbar_.addWidget(new QComboBox(&toolbar_))->setData(42342);
    SetMainToolBar(&toolbar_);
  }
  ~KindToolbar() override {
    area_.closeAllSubWindows();
    for (QMdiSubWindow* w : area_.subWindowList()) delete w;
    SetMainToolBar(nullptr);
    SetMdiArea(nullptr);
  }

  // The visible buttons by command, "|" a separator.
  std::string Shape() const {
    std::string s;
    for (QAction* a : toolbar_.actions()) {
      if (!a->isVisible()) continue;
      if (!s.empty()) s += ' ';
      s += a->isSeparator() ? std::string("|") : std::to_string(a->data().toInt());
    }
    return s;
  }

  template <class F>
  F* Open() {
    auto* f = new F;
    EXPECT_TRUE(f->CreateFrame("okno", "okno", 0));
    return f;
  }

  QApplication* app_ = kalder::testing::EnsureApplication();  // before the widgets
  QMdiArea area_;
  QToolBar toolbar_;
};

TEST_F(KindToolbar, AFramesButtonStandsInTheMonthBoxPlaceWhileItsKindIsActive) {
  const std::string plain = "57600 57607 | 42341 42342";
  const std::string swapped = "57600 57607 | 42079 42342";
  const std::string inserted = "57600 57607 | 42080 | 42341 42342";
  EXPECT_EQ(Shape(), plain);

  SwapFrame* first = Open<SwapFrame>();
  EXPECT_EQ(Shape(), swapped);
  Open<SwapFrame>();  // the same kind: one button still
  EXPECT_EQ(Shape(), swapped);
  InsertFrame* other = Open<InsertFrame>();
  EXPECT_EQ(Shape(), inserted);
  area_.setActiveSubWindow(first);
  EXPECT_EQ(Shape(), swapped);
  area_.setActiveSubWindow(other);
  EXPECT_EQ(Shape(), inserted);
  area_.setActiveSubWindow(first);

  // The button carries its command to whoever handles the toolbar's clicks.
  int clicked = 0;
  QObject::connect(&toolbar_, &QToolBar::actionTriggered, [&](QAction* a) { clicked = a->data().toInt(); });
  for (QAction* a : toolbar_.actions())
    if (a->isVisible() && a->data().toInt() == kNotes) a->trigger();
  EXPECT_EQ(clicked, kNotes);

  // The last frames closed: the toolbar as it was.
  area_.closeAllSubWindows();
  QApplication::processEvents();
  EXPECT_EQ(Shape(), plain);
  Open<SwapFrame>();
  EXPECT_EQ(Shape(), swapped);
}

}  // namespace
