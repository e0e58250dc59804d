#pragma once

// Installs the employer's declarations: the employee window's PIT-11 and the
// register's opener of stored PIT-11 information.
void InstallEmployerTaxUi();
