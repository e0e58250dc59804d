#pragma once

#include "baseui/ui/controls/numstatic.h"

// The amount display of the return pages: the locale's separators, two
// decimals, zero not shown.
class CNumStatic2 : public CNumStatic {
 public:
  explicit CNumStatic2(QWidget* parent = nullptr) : CNumStatic(true, 2, false, parent) {}
};
