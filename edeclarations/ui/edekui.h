#pragma once

// Joins the e-declarations to the program: the main-menu commands of the
// receipts (42319) and of the signature-card libraries (42368 to 42377), the
// question about unprinted receipts at closing, the card library's file
// dialog and the note to an open register window about a new row.
void InstallEdeclarationsUi();

// Frame messages of the register windows.
inline constexpr int kMsgFindRegisterWindow = 1246;  // wParam: const std::string* key, lParam: sub
inline constexpr int kMsgShowRegisterRow = 1330;     // lParam: row id
