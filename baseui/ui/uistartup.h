#pragma once

// Start-up of the user interface of every program: the program's style, Qt's
// own texts in Polish, its message box for MsgBox and the like (also for the
// document library), the keyboard filter of dialogs, the notes dialog as the
// editor of notes files, the colour-marking dialogs of the list windows, and
// the sources core code asks of the desktop (clipboard, wait cursor, screen
// size, default colours of list rows).
void InstallBaseUi();
