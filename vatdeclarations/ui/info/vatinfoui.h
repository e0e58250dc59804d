#pragma once

// Joins the VAT information returns to the program: the firm list's and the
// documents window's VAT-27, VAT-UE and VAT-UEK commands, the firm list's and
// the OSS register's VIU-DO, the main window's report of VAT declarations of
// many firms (42324) and the openers of the stored returns.
void InstallVatInfoUi();
// The openers alone (the register window's table of forms).
void RegisterVatInfoOpeners();
