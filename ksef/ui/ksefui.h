#pragma once

// Joins the KSeF client to the program: the housekeeping of its sessions
// every 15 minutes from the program's loop, the ending of every session when
// the program quits, and the keyboard state that adds KSeF's whole answer to
// a refusal while Ctrl is held, and the firm sheet's token commands.
void InstallKsefUi();
