#include "baseui/ui/progress/mouselistbox.h"

#include <QApplication>
#include <QMouseEvent>

CMouseListBox::CMouseListBox(QWidget* target, QWidget* parent)
    : QListWidget(parent), target_(target) {
  setMouseTracking(true);
}

void CMouseListBox::Forward(QMouseEvent* event) {
  if (!target_) return;
  const QPointF global = event->globalPosition();
  QMouseEvent copy(event->type(), target_->mapFromGlobal(global), global, event->button(),
                   event->buttons(), event->modifiers());
  QApplication::sendEvent(target_, &copy);
}

void CMouseListBox::mousePressEvent(QMouseEvent* event) {
  Forward(event);
  QListWidget::mousePressEvent(event);
}

void CMouseListBox::mouseReleaseEvent(QMouseEvent* event) {
  Forward(event);
  QListWidget::mouseReleaseEvent(event);
}

void CMouseListBox::mouseMoveEvent(QMouseEvent* event) { Forward(event); }
