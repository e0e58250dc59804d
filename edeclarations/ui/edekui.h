#pragma once

// Joins the e-declarations to the program: the main-menu commands of the
// receipts (42319), of the signature-card libraries (42368 to 42377, marked
// by the current kind) and the signing test (42367), the question about
// unprinted receipts at closing, the dialogs of signing, authorisation data
// and the trusted profile, the forms' e-declaration menus, the card library's
// file dialog and the note to an open register window about a new row.
void InstallEdeclarationsUi();

// Frame messages of the register windows.
inline constexpr int kMsgFindRegisterWindow = 1246;  // wParam: const std::string* key, lParam: sub
inline constexpr int kMsgShowRegisterRow = 1330;     // lParam: row id
