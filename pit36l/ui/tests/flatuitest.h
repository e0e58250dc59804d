#pragma once

#include <gtest/gtest.h>

#include <QString>

#include "baseui/ui/controls/numstatic.h"
#include "baseui/ui/dialogs/ctrlid.h"
#include "baseui/ui/testing/uiactions.h"

// What the flat-rate sheets' tests do with a page: find a control by its
// id, read an amount shown, type into an edit key by key and leave it with
// Tab.
namespace flatuitest {

// A Polish amount text: the grouping space is a no-break one.
inline QString Pl(QString text) { return text.replace(' ', QChar(0x00A0)); }

template <class T>
T* Ctrl(QWidget* page, int id) {
  T* w = FindCtrlAs<T>(page, id);
  EXPECT_NE(w, nullptr) << id;
  return w;
}

inline QString Shown(QWidget* page, int id) { return Ctrl<CNumStatic>(page, id)->GetDisplayText(); }

inline void Type(QWidget* page, int id, const QString& text) {
  QWidget* w = Ctrl<QWidget>(page, id);
  kalder::testing::FocusWidget(w);
  kalder::testing::TypeText(w, text);
  kalder::testing::SendKey(w, Qt::Key_Tab);
}

}  // namespace flatuitest
