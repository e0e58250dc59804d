// The main program.
#include <QApplication>
#include <string>
#include <vector>

#include "base/app/programstart.h"
#include "baseui/ui/app/kalderapp.h"
#include "shell/app/version.h"
#include "shell/ui/app/capp.h"
#include "venmark/subsystems.h"

namespace {

constexpr const char* kUsage =
    "  /B         wybór folderu bazy danych\n"
    "  /R         naprawa bazy głównej przed jej otwarciem\n"
    "  /C         kompaktowanie bazy głównej przed jej otwarciem\n"
    "  /A         eksport wszystkich baz danych do archiwum i koniec\n"
    "  /Y<rok>    rok roboczy (od 2010 do 2030)\n";

}  // namespace

int main(int argc, char** argv) {
  const std::vector<std::string> arguments(argv + 1, argv + argc);
  const int ended = PrepareProgramStart(arguments, {"venmark", kApplicationName, kVersionText, kUsage});
  if (ended >= 0) return ended;
  KalderApplication application(argc, argv);
  // Its windows belong to the desktop entry kalder.desktop.
  QGuiApplication::setDesktopFileName(QStringLiteral("kalder"));
  // The start-up's dialogs come and go before the main window; only closing
  // the main window ends the run.
  QApplication::setQuitOnLastWindowClosed(false);
  InstallSubsystems();
  CApp app;
  if (!app.InitInstance(arguments)) return app.ExitInstance();
  QApplication::setQuitOnLastWindowClosed(true);
  QApplication::exec();
  return app.ExitInstance();
}
