#pragma once

#include <QString>

#include "baseui/ui/dialogs/base0sheet.h"
#include "baseui/ui/dialogs/basepage.h"
#include "ownertax/tests/attachtest.h"

// A return sheet as the annual returns will be: it holds attachment pages
// and records what they tell it (notes and queries, attachtest::TestSheet).
// The return issues drive their pages through it headless.
class AttachTestSheet : public Base0Sheet, public attachtest::TestSheet {
 public:
  explicit AttachTestSheet(const QString& caption = QStringLiteral("Zeznanie roczne - załączniki"))
      : Base0Sheet(caption) {}
};
