#pragma once

// Joins the KSeF client to the program: the housekeeping of its sessions
// every 15 minutes from the program's loop, the ending of every session when
// the program quits, the keyboard state that adds KSeF's whole answer to
// a refusal while Ctrl is held, the firm sheet's token commands, and the
// KSeF number's invoice in document entry and the documents window.
void InstallKsefUi();
