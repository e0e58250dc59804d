#include "baseui/ui/testing/uiapp.h"

#include <QApplication>
#include <cstdlib>

#include "baseui/ui/app/kalderapp.h"
#include "baseui/ui/controls/kalderstyle.h"
#include "baseui/ui/display/qtlanguage.h"

namespace kalder::testing {

QApplication* EnsureApplication() {
  if (auto* app = qobject_cast<QApplication*>(QCoreApplication::instance())) return app;
  if (!std::getenv("QT_QPA_PLATFORM")) setenv("QT_QPA_PLATFORM", "offscreen", 1);
  static int argc = 1;
  static char name[] = "kalder-test";
  static char* argv[] = {name, nullptr};
  // The programs' own application object: tests run under the same event
  // delivery as the programs.
  static QApplication* app = new KalderApplication(argc, argv);
  InstallKalderStyle();
  InstallQtPolish();
  return app;
}

}  // namespace kalder::testing
