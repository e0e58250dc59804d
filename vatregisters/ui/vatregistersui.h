#pragma once

// Joins the VAT registers' windows and dialogs to the program: the OSS
// register's menu, the column choice of the sales register, the operations
// the firm list starts and the commands of the documents window.
void InstallVatRegistersUi();

// The firm list's commands of the registers (its registry of per-firm
// operations).
void RegisterVatRegistersFirmOperations();

// The documents window's commands of the registers: printouts, summaries and
// the sales division (its registry of commands).
void RegisterVatRegisterDocumentsCommands();
