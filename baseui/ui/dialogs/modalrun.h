#pragma once

#include <functional>

class QDialog;

// Every modal run of the program (the dialog and sheet bases, the message box,
// file dialogs) goes through RunModalDialog, so that tests can drive a whole
// command headless. Without a hook the dialog runs its own modal loop.
int RunModalDialog(QDialog& dialog);

// How many modal runs the program has started so far: a command that ran none
// asked the user nothing (the main window tells such a command's windows
// apart, to open them again at the next start).
int ModalRunCount();

// The hook runs the dialog in place of its modal loop and returns its result.
using ModalRunHook = std::function<int(QDialog&)>;
ModalRunHook SetModalRunHook(ModalRunHook hook);
