// backup, the archiver.
#include <QApplication>
#include <string>
#include <vector>

#include "archiver/ui/app/backupapp.h"
#include "archiver/ui/app/mainframe.h"
#include "base/app/programstart.h"
#include "baseui/ui/app/kalderapp.h"
#include "shell/app/version.h"

namespace {

constexpr const char* kUsage =
    "  <folder>   folder bazy danych\n"
    "  <folder> a archiwizacja całej bazy danych od razu po starcie\n";

}  // namespace

int main(int argc, char** argv) {
  const std::vector<std::string> arguments(argv + 1, argv + argc);
  const int ended = PrepareProgramStart(arguments, {"backup", backup::kArchiverTitle, kVersionText, kUsage});
  if (ended >= 0) return ended;
  KalderApplication application(argc, argv);
  backup::CApp app;
  if (!app.InitInstance(arguments)) return 1;
  QApplication::exec();
  return 0;
}
