// dravel, the form editor.
#include <QApplication>
#include <string>
#include <vector>

#include "base/app/programstart.h"
#include "baseui/ui/app/kalderapp.h"
#include "formeditor/ui/app/dravelapp.h"
#include "shell/app/version.h"

namespace {

constexpr const char* kUsage = "  <plik.frm>  formularz otwierany od razu po starcie\n";

}  // namespace

int main(int argc, char** argv) {
  const std::vector<std::string> arguments(argv + 1, argv + argc);
  const int ended = PrepareProgramStart(arguments, {"dravel", "Edytor formularzy", kVersionText, kUsage});
  if (ended >= 0) return ended;
  KalderApplication application(argc, argv);
  dravel::CApp app;
  if (!app.InitInstance(arguments)) return 1;
  return QApplication::exec();
}
