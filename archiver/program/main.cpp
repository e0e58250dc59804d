// backup, the archiver.
#include <QApplication>
#include <string>
#include <vector>

#include "baseui/ui/app/kalderapp.h"
#include "archiver/ui/app/backupapp.h"

int main(int argc, char** argv) {
  KalderApplication application(argc, argv);
  backup::CApp app;
  const std::vector<std::string> arguments(argv + 1, argv + argc);
  if (!app.InitInstance(arguments)) return 1;
  QApplication::exec();
  return 0;
}
