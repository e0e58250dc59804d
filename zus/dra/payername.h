#pragma once

#include <string>

class ZusDra;

// The DRA and its KEDU file name the payer by the short name for ZUS or by
// the surname and first name of the person who is the payer. Empty when the
// computed settlement names its payer; otherwise what to fill in, as the user
// is told.
std::string UnnamedPayerText(const ZusDra& dra);

// Before the DRA or the KEDU file of an unnamed payer is written: that text
// and "Czy mimo to kontynuować?" (Yes/No, No the default). True when the
// payer is named or the user says Yes.
bool ConfirmPayerNamed(const ZusDra& dra);
