#pragma once

#include <functional>
#include <string>

// Addresses of the maker and of the pages the Help menu links to. Each is a
// machine-wide setting of Kalder.ini, section [links], written by the
// installation; the public pages have their addresses as defaults.
struct LinkSetting {
  int command;           // the Help menu command that opens it (0 for none)
  const char* key;       // key in [links]
  const char* fallback;  // default address, empty when the installation must set it
};

// The address of a link by its key; empty when not set and without a default.
std::string GetLinkAddress(const char* key);
// The link of a Help menu command, or nullptr.
const LinkSetting* FindLinkOfCommand(int command);

// The support partner's e-mail address and telephone number: [links]
// "SupportMail" and "SupportPhone".
std::string GetSupportMailAddress();
std::string GetSupportPhone();

// The hosts named in two option texts: the ministry's micro-JPK service and its
// older VAT-status page ([links] "MicroJpkHost", "OldVatStatusHost").
std::string GetMicroJpkHost();
std::string GetOldVatStatusHost();

// The tax portal's address that the drawn declaration forms print at the top
// of each page, and the print credit at their foot (the maker's address;
// nothing printed when empty): [links] "TaxPortal", "PrintCredit".
std::string GetTaxPortalAddress();
std::string GetPrintCredit();

// The installation folder of the partner's declaration system, shown in the
// about box; the e-declarations install the source (none: empty).
using PartnerFolderSource = std::function<std::string()>;
PartnerFolderSource SetPartnerFolderSource(PartnerFolderSource source);
std::string GetPartnerInstallFolder();
