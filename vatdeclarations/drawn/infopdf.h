#pragma once

struct Vat27Form;
struct VatUeForm;
struct VatUekForm;

// The information returns the program draws itself as PDF: VAT-27(2),
// VAT-UE(4) and (5), VAT-UEK(4) and (5). Each checks the numbers first,
// writes the file ("VAT27", "VATUE", "VATUEK") and registers it among the
// produced files. False when nothing was made (told, or refused by the
// checks).
bool PrintVat27Pdf(const Vat27Form& f);
bool PrintVatUePdf(const VatUeForm& f);
bool PrintVatUekPdf(const VatUekForm& f);
