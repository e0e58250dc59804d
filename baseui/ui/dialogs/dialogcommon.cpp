#include "baseui/ui/dialogs/dialogcommon.h"

#include <QComboBox>
#include <QDialog>
#include <QKeyEvent>
#include <QPushButton>
#include <QVBoxLayout>

#include "base/msgbox/msgbox.h"
#include "baseui/ui/dialogs/commands.h"
#include "baseui/ui/dialogs/commandtarget.h"

namespace {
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
