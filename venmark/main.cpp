// The main program.
#include <QApplication>
#include <string>
#include <vector>

#include "baseui/ui/app/kalderapp.h"
#include "shell/ui/app/capp.h"
#include "venmark/subsystems.h"

int main(int argc, char** argv) {
  KalderApplication application(argc, argv);
  // The start-up's dialogs come and go before the main window; only closing
  // the main window ends the run.
  QApplication::setQuitOnLastWindowClosed(false);
  InstallSubsystems();
  CApp app;
  const std::vector<std::string> arguments(argv + 1, argv + argc);
  if (!app.InitInstance(arguments)) return app.ExitInstance();
  QApplication::setQuitOnLastWindowClosed(true);
  QApplication::exec();
  return app.ExitInstance();
}
