#pragma once

// Registers the employee window's printouts of the current employee (the
// income card, ...) as its command handlers.
void InstallEmployeePrintsUi();
