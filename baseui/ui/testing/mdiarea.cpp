#include "baseui/ui/testing/mdiarea.h"

#include "baseui/ui/browser/childframe.h"

namespace kalder::testing {

std::unique_ptr<QMdiArea> ShowMdiArea() {
  auto area = std::make_unique<QMdiArea>();
  SetMdiArea(area.get());
  area->resize(1200, 800);
  area->show();
  return area;
}

void CloseMdiArea() {
  for (CChildFrame* frame : GetChildFrames()) delete frame;
  SetMdiArea(nullptr);
}

}  // namespace kalder::testing
