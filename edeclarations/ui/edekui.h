#pragma once

#include <cstdint>
#include <string>

// Joins the e-declarations to the program: the main-menu commands of the
// receipts (42319), of the signature-card libraries (42368 to 42377, marked
// by the current kind) and the signing test (42367), the question about
// unprinted receipts at closing, the dialogs of signing, authorisation data
// and the trusted profile, the forms' e-declaration menus, the card library's
// file dialog and the note to an open register window about a new row; the
// bulk commands 42316 to 42318 with their dialog and progress window, the
// owner list's declaration register (41984) and the partner's folder in the
// about box.
void InstallEdeclarationsUi();

// The firm list's commands (issued there with the firm's data): the summary
// of the employees' e-declarations (42280, the months of the working year
// asked first) and the link with the partner's system (42328).
void ReportEmployeesEdeclarations(std::int32_t firmId, const std::string& firmName);

// The firm list's operations 41984, 42280 and 42328.
void RegisterEdeclarationsFirmOperations();
// The documents window's 42326 and 42327: the current document viewed or
// printed in the partner's system.
void RegisterPartnerDocumentsCommands();

// Frame messages of the register windows.
inline constexpr int kMsgFindRegisterWindow = 1246;  // wParam: const std::string* key, lParam: sub
inline constexpr int kMsgShowRegisterRow = 1330;     // lParam: row id
