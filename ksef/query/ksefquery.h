#pragma once

#include <string>

// Shows an FA invoice as a readable page through the style sheet of its
// variant (FA1, FA2, ... beside the program); "Nie rozpoznano wariantu
// faktury ustrukturyzowanej" when the variant cannot be found.
void ShowKsefInvoiceAsHtml(const std::string& xml);
