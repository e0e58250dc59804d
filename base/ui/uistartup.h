#pragma once

// Start-up of the user interface of every program: the program's style, its
// message box for MsgBox and the like, the keyboard filter of dialogs, and the
// clipboard and wait-cursor handlers that core code calls.
void InstallBaseUi();
