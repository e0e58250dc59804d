/*
 * Stores control ids as dynamic widget properties; FindCtrl searches all descendants of the root,
 * but not the root itself.
 */
#include "baseui/ui/dialogs/ctrlid.h"

#include <QVariant>
#include <QWidget>

void SetCtrlId(QWidget* widget, int id) {
  if (widget) widget->setProperty("kalderCtrlId", id);
}

int GetCtrlId(const QWidget* widget) {
  return widget ? widget->property("kalderCtrlId").toInt() : 0;
}

QWidget* FindCtrl(const QWidget* root, int id) {
  if (!root) return nullptr;
  for (QWidget* w : root->findChildren<QWidget*>())
    if (GetCtrlId(w) == id) return w;
  return nullptr;
}
