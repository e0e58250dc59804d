#pragma once

#include <QMdiArea>
#include <memory>

namespace kalder::testing {

// The main window's MDI area of a widget test: 1200 by 800, shown, and set
// as the area the list windows open in.
std::unique_ptr<QMdiArea> ShowMdiArea();

// Deletes the frames a test left open and unsets the area (before the area
// itself goes).
void CloseMdiArea();

}  // namespace kalder::testing
