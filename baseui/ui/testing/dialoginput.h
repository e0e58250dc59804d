#pragma once

#include <gtest/gtest.h>

#include <QComboBox>
#include <QLineEdit>
#include <QString>
#include <QWidget>

#include "baseui/ui/dialogs/ctrlid.h"
#include "baseui/ui/testing/uiactions.h"

// For tests (headers only: the library does not link the test framework):
// a dialog's controls by their designed ids, filled as the user would.
namespace kalder::testing {

// The control of the id as T; a failure of the test when there is none.
template <class T>
T* Ctl(QWidget& w, int id) {
  T* c = FindCtrlAs<T>(&w, id);
  EXPECT_NE(c, nullptr) << id;
  return c;
}

// The text typed into the line edit of the id.
inline void Text(QWidget& d, int id, const char* text) {
  auto* e = Ctl<QLineEdit>(d, id);
  if (!e) return;
  e->setText(QString::fromUtf8(text));
  emit e->textEdited(e->text());
}

// A click into the control of the id, then its keys typed one by one into
// the control the click gave the focus to.
inline void TypeInto(QWidget& d, int id, const char* keys) {
  QWidget* field = FindCtrl(&d, id);
  ASSERT_NE(field, nullptr) << id;
  ClickWidget(field);
  ASSERT_TRUE(field->hasFocus()) << "a click gives control " << id << " the focus";
  TypeText(field->window(), QString::fromUtf8(keys));
}

// The first item of the combo box of the id that starts with text, chosen.
inline void Choose(QWidget& d, int id, const QString& text) {
  auto* combo = Ctl<QComboBox>(d, id);
  if (!combo) return;
  const int i = combo->findText(text, Qt::MatchStartsWith);
  ASSERT_GE(i, 0) << text.toStdString();
  combo->setCurrentIndex(i);
  emit combo->activated(i);
}

}  // namespace kalder::testing
