#include "baseui/ui/dialogs/modalrun.h"

#include <QDialog>
#include <utility>

namespace {
ModalRunHook& Hook() {
  static ModalRunHook hook;
  return hook;
}
}  // namespace

ModalRunHook SetModalRunHook(ModalRunHook hook) { return std::exchange(Hook(), std::move(hook)); }

int RunModalDialog(QDialog& dialog) {
  if (Hook()) {
    // A copy, so that a hook replaced while the dialog runs stays alive.
    ModalRunHook hook = Hook();
    return hook(dialog);
  }
  return dialog.exec();
}
