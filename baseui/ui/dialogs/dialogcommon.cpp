#include "baseui/ui/dialogs/dialogcommon.h"

#include <QComboBox>
#include <QDialog>
#include <QEvent>
#include <QKeyEvent>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>
#include <utility>

#include "base/msgbox/msgbox.h"
#include "baseui/ui/dialogs/commands.h"
#include "baseui/ui/dialogs/commandtarget.h"

namespace {
// Waits on its window for the activation, runs the action once and goes.
class ActivationWaiter : public QObject {
 public:
  ActivationWaiter(QWidget* window, std::function<void()> action)
      : QObject(window), window_(window), action_(std::move(action)) {
    window->installEventFilter(this);
  }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (watched == window_ && event->type() == QEvent::WindowActivate) {
      window_->removeEventFilter(this);
      QTimer::singleShot(0, window_, std::move(action_));
      deleteLater();
    }
    return false;
  }

 private:
  QWidget* window_;
  std::function<void()> action_;
};

bool HasVisibleDefaultButton(const QDialog* dialog) {
  for (const QPushButton* b : dialog->findChildren<QPushButton*>())
    if (b->isDefault() && b->isVisible()) return true;
  return false;
}
}  // namespace

bool HandleDialogKey(QDialog* dialog, CommandTarget* target, QKeyEvent* event,
                     const QWidget* tabbedTo) {
  const bool plain = event->modifiers() == Qt::NoModifier ||
                     (event->modifiers() == Qt::KeypadModifier && event->key() == Qt::Key_Enter);
  if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) && plain) {
    auto* button = qobject_cast<QPushButton*>(dialog->focusWidget());
    if (button && button == tabbedTo && button->isVisible()) {
      if (button->isEnabled()) button->click();
      return true;
    }
    if (!HasVisibleDefaultButton(dialog)) {
      target->OnCommand(IDOK);
      return true;
    }
  }
  if (event->key() == Qt::Key_F1 && event->modifiers() == Qt::NoModifier) {
    target->OnCommand(ID_HELP);
    return true;
  }
  return false;
}

void KeepEnterForTheDialog(QDialog* dialog) {
  for (QPushButton* b : dialog->findChildren<QPushButton*>())
    if (!b->isDefault()) b->setAutoDefault(false);
  for (QComboBox* c : dialog->findChildren<QComboBox*>())
    if (c->isEditable() && c->completer()) c->setCompleter(nullptr);
}

void PlaceTopStrip(QVBoxLayout* outer, QWidget*& current, QWidget* strip) {
  if (current == strip) return;
  if (current) {
    outer->removeWidget(current);
    current->deleteLater();
  }
  current = strip;
  if (current) outer->insertWidget(0, current);
}

Qt::WindowFlags CaptionButtonWindowFlags(Qt::WindowFlags flags) {
  return (flags | Qt::CustomizeWindowHint | Qt::WindowTitleHint) &
         ~(Qt::WindowCloseButtonHint | Qt::WindowSystemMenuHint);
}

void RunWhenActive(QWidget* window, std::function<void()> action) {
  if (!window || !action) return;
  if (window->isActiveWindow())
    QTimer::singleShot(0, window, std::move(action));
  else
    new ActivationWaiter(window, std::move(action));
}
