/*
 * Clicks, keys and positions go into a progress window, and its cancel flag, its bar and the
 * enabled state of other windows are read back. The fixture registers a shown main window before
 * each test, because a monitor disables it while shown. Monitors are local to a test, so they are
 * gone before TearDown clears that registration.
 */
#include "baseui/ui/progress/monitor.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QProgressBar>
#include <QPushButton>
#include <QWidget>
#include <memory>

#include "baseui/ui/helpers/mainwindow.h"
#include "baseui/ui/testing/uiactions.h"
#include "baseui/ui/testing/uiapp.h"

namespace {

class MonitorTest : public ::testing::Test {
 protected:
  void SetUp() override {
    kalder::testing::EnsureApplication();
    mainWindow_ = std::make_unique<QWidget>();
    mainWindow_->resize(640, 480);
    mainWindow_->show();
    SetMainWindow(mainWindow_.get());
  }
  void TearDown() override { SetMainWindow(nullptr); }

  std::unique_ptr<QWidget> mainWindow_;
};

TEST_F(MonitorTest, CancelRaisesTheFlagUntilCancellingIsDisabled) {
  CMonitor monitor(true);
  monitor.Show();
  EXPECT_FALSE(monitor.IsCancelled());
  monitor.CancelButton()->click();
  PumpMessages();
  EXPECT_TRUE(monitor.IsCancelled());
  EXPECT_TRUE(monitor.isVisible()) << "the work closes the window, not the button";
  // The flag already raised reads as lowered from here on, and the click, Esc and close below
  // cannot raise it again.
  monitor.DisableCancel();
  EXPECT_FALSE(monitor.IsCancelled());
  monitor.CancelButton()->click();
  kalder::testing::SendKey(&monitor, Qt::Key_Escape);
  monitor.close();
  EXPECT_FALSE(monitor.IsCancelled());
  EXPECT_FALSE(monitor.CancelButton()->isEnabled());
  monitor.Close();
}

TEST_F(MonitorTest, WithoutCancelThereIsNoButtonRowAndEscapeDoesNothing) {
  CMonitor with(true), without(false);
  with.Show();
  without.Show();
  EXPECT_TRUE(without.CancelButton()->isHidden());
  // The window without a button row is shorter, so hiding the button also gives up its space.
  EXPECT_LT(without.height(), with.height());
  kalder::testing::SendKey(&without, Qt::Key_Escape);
  EXPECT_FALSE(without.IsCancelled());
  without.Close();
  with.Close();
}

TEST_F(MonitorTest, PositionStaysWithinTheRange) {
  CMonitor monitor(false);
  monitor.SetRange(10);
  monitor.SetPos(4);
  monitor.Step(3);
  EXPECT_EQ(monitor.GetPos(), 7);
  // A position past the range is held at its end: 25 becomes 10.
  monitor.SetPos(25);
  EXPECT_EQ(monitor.GetPos(), 10);
  EXPECT_EQ(monitor.Bar()->value(), monitor.Bar()->maximum());
  monitor.SetText(std::string_view("Eksport tabeli Ledger..."));
  EXPECT_EQ(monitor.GetText(), QString("Eksport tabeli Ledger..."));
}

TEST_F(MonitorTest, ShowingDisablesTheOwnerAndDestroyingEnablesItAgain) {
  QWidget owner;
  owner.show();
  {
    // No Close here: leaving the scope must enable both windows by itself.
    CMonitor monitor(true, &owner);
    monitor.Show();
    EXPECT_FALSE(owner.isEnabled());
    EXPECT_FALSE(mainWindow_->isEnabled());
    EXPECT_TRUE(monitor.isEnabled());
    EXPECT_EQ(monitor.windowTitle(), QString("Kalder"));
  }
  EXPECT_TRUE(owner.isEnabled());
  EXPECT_TRUE(mainWindow_->isEnabled());
  {
    CMonitor monitor(false);
    monitor.Show();
    EXPECT_FALSE(mainWindow_->isEnabled());
    // Close alone gives the main window back while the monitor object still lives.
    monitor.Close();
    EXPECT_TRUE(mainWindow_->isEnabled());
  }
}

}  // namespace
