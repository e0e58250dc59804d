#include "baseui/ui/controls/takeover.h"

#include <QLayout>
#include <QWidget>

#include "baseui/ui/dialogs/ctrlid.h"

bool TakeOverWidget(QWidget* existing, QWidget* replacement) {
  if (!existing || !replacement || existing == replacement) return false;
  QWidget* parent = existing->parentWidget();
  replacement->setParent(parent);
  SetCtrlId(replacement, GetCtrlId(existing));
  replacement->setObjectName(existing->objectName());
  replacement->setToolTip(existing->toolTip());
  replacement->setEnabled(existing->isEnabled());
  replacement->setSizePolicy(existing->sizePolicy());
  replacement->setMinimumSize(existing->minimumSize());
  replacement->setMaximumSize(existing->maximumSize());
  bool placed = false;
  if (parent && parent->layout()) {
    QLayoutItem* old =
        parent->layout()->replaceWidget(existing, replacement, Qt::FindChildrenRecursively);
    placed = old != nullptr;
    delete old;
  }
  if (!placed) replacement->setGeometry(existing->geometry());
  QWidget::setTabOrder(existing, replacement);
  if (parent) replacement->setVisible(!existing->isHidden());
  delete existing;
  return true;
}
