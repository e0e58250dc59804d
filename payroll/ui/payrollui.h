#pragma once

// Joins the payroll's windows to the program: the firm list's "&Pracownicy..."
// (42024), the main menu's "Parametry kadrowo-płacowe..." (42013), and the
// employee loader and lookup behind the bank windows' pay-out transfer.
// Called once at the program's start.
void InstallPayrollUi();
