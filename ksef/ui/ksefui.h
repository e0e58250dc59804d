#pragma once

// Joins the KSeF client to the program: the housekeeping of its sessions
// every 15 minutes from the program's loop, the ending of every session when
// the program quits, the keyboard state that adds KSeF's whole answer to
// a refusal while Ctrl is held, the firm sheet's token commands, the
// KSeF number's invoice in document entry and the documents window, and the
// program's client behind the invoice window's port.
void InstallKsefUi();
