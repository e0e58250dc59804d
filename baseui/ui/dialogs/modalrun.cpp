#include "baseui/ui/dialogs/modalrun.h"

#include <QDialog>
#include <utility>

namespace {
ModalRunHook& Hook() {
  static ModalRunHook hook;
  return hook;
}

int& Runs() {
  static int runs = 0;
  return runs;
}

}  // namespace

ModalRunHook SetModalRunHook(ModalRunHook hook) { return std::exchange(Hook(), std::move(hook)); }

int ModalRunCount() { return Runs(); }

int RunModalDialog(QDialog& dialog) {
  ++Runs();
  if (Hook()) {
    // A copy, so that a hook replaced while the dialog runs stays alive.
    ModalRunHook hook = Hook();
    return hook(dialog);
  }
  return dialog.exec();
}
