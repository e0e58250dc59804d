#pragma once

// Puts the ZUS windows into the program: the owners window's cooperating
// persons, individual ZUS settings, payer, contribution holidays and free
// periods, the owner sheet's insurance page, the insurance title chooser of
// the payroll's windows and the tax hub's two health-contribution dialogs.
void InstallZusUi();
