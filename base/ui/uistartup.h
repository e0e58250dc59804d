#pragma once

// Start-up of the user interface of every program: the program's style, its
// message box for MsgBox and the like, the keyboard filter of dialogs, and the
// sources core code asks of the desktop (clipboard, wait cursor, screen size,
// default colours of list rows).
void InstallBaseUi();
