#pragma once

class QApplication;

namespace kalder::testing {

// The application object of a widget test (made on first use, kept for the
// run), with the program's style and the offscreen platform when no other is
// chosen.
QApplication* EnsureApplication();

}  // namespace kalder::testing
