#include "baseui/ui/dialogs/enterkeyfilter.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListView>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabBar>
#include <QTextEdit>
#include <QTreeView>

#include "base/app/appcontext.h"
#include "base/msgbox/msgbox.h"
#include "baseui/ui/dialogs/base0sheet.h"
#include "baseui/ui/dialogs/basedlg.h"

namespace {

bool IsEnterKey(const QKeyEvent* e) {
  return e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter;
}

QDialog* DialogOfWidget(QWidget* w) { return w ? qobject_cast<QDialog*>(w->window()) : nullptr; }

// A control that takes every key itself (the designed "wants all keys").
bool WantsAllKeys(const QWidget* w) { return w->property("kalderWantsAllKeys").toBool(); }

QComboBox* ComboOf(QWidget* w) {
  for (QWidget* p = w; p; p = p->parentWidget())
    if (auto* combo = qobject_cast<QComboBox*>(p)) return combo;
  return nullptr;
}

bool ComboListOpen(const QComboBox* combo) {
  return combo && combo->view() && combo->view()->isVisible();
}

bool MoveNextFrom(QWidget* w) { return MoveToNextControl(DialogOfWidget(w)); }
bool MovePreviousFrom(QWidget* w) { return MoveToPreviousControl(DialogOfWidget(w)); }

bool MoveDialogFocus(QWidget* dialog, bool next) {
  if (!dialog) return false;
  QWidget* focus = dialog->focusWidget();
  if (!focus) focus = dialog;
  // As Tab would: the focus chain of the dialog, without the controls' own use
  // of Tab.
  QKeyEvent tab(QEvent::KeyPress, next ? Qt::Key_Tab : Qt::Key_Backtab,
                next ? Qt::NoModifier : Qt::ShiftModifier);
  QWidget* top = focus;
  if (auto* plain = qobject_cast<QPlainTextEdit*>(focus)) top = plain->parentWidget();
  if (auto* rich = qobject_cast<QTextEdit*>(focus)) top = rich->parentWidget();
  QApplication::sendEvent(top ? top : dialog, &tab);
  return true;
}

}  // namespace

bool MoveToNextControl(QWidget* dialog) { return MoveDialogFocus(dialog, true); }
bool MoveToPreviousControl(QWidget* dialog) { return MoveDialogFocus(dialog, false); }

bool HandleCtrlEnter(QWidget* focus, QKeyEvent* event) {
  QDialog* dialog = DialogOfWidget(focus);
  if (!dialog || !IsEnterKey(event) || !(event->modifiers() & Qt::ControlModifier)) return false;
  if (auto* sheet = qobject_cast<Base0Sheet*>(dialog)) {
    sheet->PressDefault();
  } else if (auto* base = qobject_cast<BaseDlg*>(dialog)) {
    base->OnCommand(IDOK);
  } else {
    for (QPushButton* b : dialog->findChildren<QPushButton*>()) {
      if (b->isDefault() && b->isVisible()) {
        if (b->isEnabled()) b->click();
        break;
      }
    }
  }
  return true;
}

bool EnterKeyMessageFilter(QWidget* focus, QKeyEvent* event) {
  if (!focus || !DialogOfWidget(focus)) return false;
  if (HandleCtrlEnter(focus, event)) return true;
  if (WantsAllKeys(focus) || event->type() != QEvent::KeyPress) return false;
  const int key = event->key();
  const bool enter = IsEnterKey(event) && !(event->modifiers() & Qt::ControlModifier);

  if (auto* radio = qobject_cast<QRadioButton*>(focus)) {
    if (enter) {
      if (!radio->isChecked()) {
        radio->setChecked(true);
        return true;
      }
      return MoveNextFrom(focus);
    }
    if (key == Qt::Key_Right) return MoveNextFrom(focus);
    if (key == Qt::Key_Left) return MovePreviousFrom(focus);
    return false;  // Up and Down stay the radio group's own.
  }
  if (qobject_cast<QCheckBox*>(focus)) {
    if (enter || key == Qt::Key_Right || key == Qt::Key_Down) return MoveNextFrom(focus);
    if (key == Qt::Key_Left || key == Qt::Key_Up) return MovePreviousFrom(focus);
    return false;
  }
  if (qobject_cast<QAbstractButton*>(focus)) {
    if (key == Qt::Key_Right || key == Qt::Key_Down) return MoveNextFrom(focus);
    if (key == Qt::Key_Left || key == Qt::Key_Up) return MovePreviousFrom(focus);
    return false;  // Enter presses the button.
  }
  if (auto* combo = qobject_cast<QComboBox*>(focus)) {
    const bool open = ComboListOpen(combo);
    if (enter) {
      if (open) combo->hidePopup();
      return MoveNextFrom(focus);
    }
    if (key == Qt::Key_Up && !open) return MovePreviousFrom(focus);
    if (key == Qt::Key_Down && (event->modifiers() & Qt::AltModifier)) {
      combo->showPopup();
      return true;
    }
    if (key == Qt::Key_Down && !open) return MoveNextFrom(focus);
    return false;
  }
  if (auto* edit = qobject_cast<QLineEdit*>(focus)) {
    QComboBox* combo = ComboOf(edit->parentWidget());
    if (enter) {
      if (combo && ComboListOpen(combo)) combo->hidePopup();
      return MoveNextFrom(combo ? static_cast<QWidget*>(combo) : focus);
    }
    if (combo) return false;
    // A masked edit and a plain one move alike.
    if (key == Qt::Key_Up) return MovePreviousFrom(focus);
    if (key == Qt::Key_Down) return MoveNextFrom(focus);
    return false;
  }
  if (qobject_cast<QPlainTextEdit*>(focus) || qobject_cast<QTextEdit*>(focus)) {
    return false;  // Enter makes a new line in a multi-line edit.
  }
  if (qobject_cast<QTabBar*>(focus)) {
    if (enter || key == Qt::Key_Down) return MoveNextFrom(focus);
    if (key == Qt::Key_Up) return MovePreviousFrom(focus);
    return false;
  }
  if (qobject_cast<QTreeView*>(focus)) {
    return enter ? MoveNextFrom(focus) : false;
  }
  if (qobject_cast<QListView*>(focus)) {
    if (enter || key == Qt::Key_Right) return MoveNextFrom(focus);
    if (key == Qt::Key_Left) return MovePreviousFrom(focus);
    return false;
  }
  return false;
}

bool EnterKeyFilter::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() != QEvent::KeyPress || !GetEnterMovesFocus()) return false;
  auto* widget = qobject_cast<QWidget*>(watched);
  // Only the control that has the focus decides (not the parents the key may
  // travel to afterwards), and never inside a menu.
  if (!widget || widget->window()->focusWidget() != widget) return false;
  if (QApplication::activePopupWidget()) return false;
  return EnterKeyMessageFilter(widget, static_cast<QKeyEvent*>(event));
}

void InstallEnterKeyFilter() {
  static EnterKeyFilter* filter = nullptr;
  if (filter || !qApp) return;
  filter = new EnterKeyFilter(qApp);
  qApp->installEventFilter(filter);
}
