#pragma once

// Registers the printouts and reports of the payroll: the employee window's
// commands for its current employee (income card, yearly RMUA, the bills'
// summary) and the firm list's monthly reports of contracts and PPK.
void InstallPayrollPrintsUi();
