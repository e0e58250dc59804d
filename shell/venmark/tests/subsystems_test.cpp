// The program installs every subsystem that is linked into it: a UI library
// that joins venmark but is not installed leaves its commands disabled.
#include <gtest/gtest.h>

#include "base/ui/testing/uiapp.h"
#include "shell/mainframe/commandids.h"
#include "shell/ui/mainframe/mainframe.h"
#include "shell/venmark/subsystems.h"

namespace {

TEST(ProgramSubsystems, EveryLinkedSubsystemRegistersItsMainMenuCommands) {
  kalder::testing::EnsureApplication();
  InstallSubsystems();
  struct Case {
    const char* subsystem;
    int command;
  };
  const Case cases[] = {
      {"bank: banks window", cmd::kBanks},
      {"e-declarations: receipts", cmd::kPrintPendingUpo},
  };
  for (const Case& c : cases)
    EXPECT_TRUE(CMainFrame::IsCommandRegistered(c.command)) << c.subsystem;
}

}  // namespace
