#pragma once

// Joins the firm list to the program: command 32794 ("&Firmy...", F5), the
// window "Frm" of the saved tab layout, the refill when the working year
// changes, the question about a changed firm set when the program closes,
// and the firm list's own use of the portal upload (42234).
void InstallFirmListUi();
