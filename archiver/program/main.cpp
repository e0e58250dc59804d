// backup, the archiver.
#include <QApplication>
#include <string>
#include <vector>

#include "archiver/ui/app/backupapp.h"

int main(int argc, char** argv) {
  QApplication application(argc, argv);
  backup::CApp app;
  const std::vector<std::string> arguments(argv + 1, argv + argc);
  if (!app.InitInstance(arguments)) return 1;
  QApplication::exec();
  return 0;
}
