#pragma once

#include <gtest/gtest.h>

#include <QString>

#include "baseui/ui/controls/numstatic.h"
#include "baseui/ui/dialogs/ctrlid.h"
#include "baseui/ui/testing/uiactions.h"
#include "ownertax/ui/tests/ownertaxuitest.h"

// What the flat-rate sheets' tests do with a page: find a control by its
// id, read an amount shown, type into an edit key by key and leave it with
// Tab.
namespace flatuitest {

// The sheets' shared helpers (ownertax/ui/tests/ownertaxuitest.h).
using ::Ctrl;
using ::Pl;
using ::Shown;

inline void Type(QWidget* page, int id, const QString& text) { ::Type(Ctrl<QWidget>(page, id), text); }

}  // namespace flatuitest
