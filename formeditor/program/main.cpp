// dravel, the form editor.
#include <QApplication>
#include <string>
#include <vector>

#include "baseui/ui/app/kalderapp.h"
#include "formeditor/ui/app/dravelapp.h"

int main(int argc, char** argv) {
  KalderApplication application(argc, argv);
  dravel::CApp app;
  const std::vector<std::string> arguments(argv + 1, argv + argc);
  if (!app.InitInstance(arguments)) return 1;
  return QApplication::exec();
}
