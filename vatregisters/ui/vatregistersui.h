#pragma once

// Joins the VAT registers' windows and dialogs to the program: the OSS
// register's menu, the column choice of the sales register and the
// operations the firm list starts.
void InstallVatRegistersUi();

// The firm list's commands of the registers (its registry of per-firm
// operations).
void RegisterVatRegistersFirmOperations();
