#pragma once

// Joins the bank subsystem to the program: the main-menu commands of banks
// (32780), transfers (32836, 32837), interest (42167 to 42169) and exchange
// rates (42321 to 42323, 32852), the question about pending transfers at
// closing, the two rate dialogs of documents and the rights check of hand
// edits of rates.
void InstallBankUi();

// The firm list's transfers (32836, 42095, 42096) and the firm's bank
// accounts window (32828), registered as per-firm operations.
void RegisterBankFirmOperations();
