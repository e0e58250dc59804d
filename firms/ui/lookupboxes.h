#pragma once

#include <string>
#include <string_view>

class QWidget;

// The lookup buttons of the document and invoice dialogs.

// "V&IES": checks the EU VAT number typed as the NIP in VIES and tells the
// user the verdict. True when VIES confirmed the number and gave the trader's
// name or address; the wanted ones are then copied into name and address.
// A Polish number is not sent.
bool ViesCheckVat(QWidget* parent, std::string_view nipText, bool wantName, bool wantAddress,
                  std::string& name, std::string& address);

// "M&F": the VAT-taxpayer status of the NIP, asked with the client the user's
// option "OldStatusVAT" chooses, in a message box: the answer or the error,
// with the information icon for an active VAT payer, the warning icon
// otherwise. Returns the client's result (2 active); -1 when the NIP is not
// valid ("Niepoprawny NIP", nothing asked), so the caller puts the focus back.
int ShowVatStatusOfNip(QWidget* parent, std::string_view nipText);
