#pragma once

// Joins the invoicing windows to the program: the firm list's invoices
// command (32859, its toolbar twin 32860), the main menu's "Jak drukować..."
// (32785), and the dialogs behind the core's seams (the series choice, the
// duplicate date, the progress window with "Anuluj", the payment wizard of
// the document register's cash-method payments).
void InstallInvoicingUi();
