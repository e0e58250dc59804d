#pragma once

// Joins the VAT declarations to the program: the commands 32846 (VAT-7),
// 42206 (VAT-12), 42208 (VAT-8), 42209 (VAT-9M) and 42195 (the deduction
// proportion) of the firm list and of the documents window, and the openers of their stored
// declarations in the declaration register.
void InstallVatDeclarationsUi();
