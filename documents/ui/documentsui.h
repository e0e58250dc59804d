#pragma once

// Joins the document register's windows to the program: the firm list's
// documents (32811), internal vouchers (42172), document numbering (32803),
// month closing (42266), renumbering of the registers (32962) and account
// entries (32800); the payments "Wpłata..." and "Wypłata..." (32812, 32813)
// once the payment wizard is there; the report window's document editor and
// postings. Called once at the program's start.
void InstallDocumentsUi();

// The documents window's 42326 and 42327: the current document viewed or
// printed in the partner's system (InstallDocumentsUi calls it).
void RegisterPartnerDocumentsCommands();

// Registers the firm list's payment commands; the invoicing windows call it
// after installing the payment wizard (InstallDocumentsUi does when the
// wizard is there already).
void InstallDocumentPaymentCommands();
