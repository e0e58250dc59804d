#pragma once

#include <string>

// The programs beside the main one (the archiver, the form editor) show their
// messages in Qt's standard message box titled with the program's title, run
// through the modal seam: installed as the handler of MsgBox, so the texts of
// the base library reach the user the same way. An OK box without an icon
// shows the exclamation icon.
void InstallStandardMessageBox(const std::string& title);
