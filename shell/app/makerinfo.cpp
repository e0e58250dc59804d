#include "shell/app/makerinfo.h"

#include <iterator>
#include <string_view>

#include "base/settings/machineini.h"
#include "shell/mainframe/commandids.h"

namespace {

constexpr const char* kLinksSection = "links";

const LinkSetting kLinks[] = {
    {cmd::kLinkEditionInfo, "EditionInfo", ""},
    {cmd::kLinkMakerHome, "MakerHome", ""},
    {cmd::kLinkFiskorHome, "FiskorHome", ""},
    {cmd::kLinkLegalActs, "LegalActs", "https://isap.sejm.gov.pl/"},
    {cmd::kLinkFinanceMinistry, "FinanceMinistry", "https://www.gov.pl/web/finanse"},
    {cmd::kLinkEDeclarationsNews, "EDeclarationsNews",
     "https://www.podatki.gov.pl/systemy-informatyczne/e-deklaracje/aktualnosci"},
    {cmd::kLinkKsefApp, "KsefApp",
     "https://ksef.podatki.gov.pl/aplikacja-podatnika-ksef-i-inne-narzedzia/"},
    {cmd::kLinkKsefNotices, "KsefNotices", "https://ksef.podatki.gov.pl/komunikaty-techniczne/"},
    {0, "SupportMail", ""},
    {0, "SupportPhone", ""},
    {0, "MicroJpkHost", "e-mikrofirma.mf.gov.pl"},
    {0, "OldVatStatusHost", "ppuslugi.mf.gov.pl"},
    {0, "TaxPortal", "www.podatki.gov.pl"},
    {0, "PrintCredit", ""},
};

}  // namespace

std::string GetLinkAddress(const char* key) {
  const char* fallback = "";
  for (const LinkSetting& link : kLinks)
    if (std::string_view(link.key) == key) fallback = link.fallback;
  return GetMachineIniString(kLinksSection, key, fallback);
}

const LinkSetting* FindLinkOfCommand(int command) {
  for (const LinkSetting& link : kLinks)
    if (link.command != 0 && link.command == command) return &link;
  return nullptr;
}

std::string GetSupportMailAddress() { return GetLinkAddress("SupportMail"); }
std::string GetSupportPhone() { return GetLinkAddress("SupportPhone"); }
std::string GetMicroJpkHost() { return GetLinkAddress("MicroJpkHost"); }
std::string GetOldVatStatusHost() { return GetLinkAddress("OldVatStatusHost"); }
std::string GetTaxPortalAddress() { return GetLinkAddress("TaxPortal"); }
std::string GetPrintCredit() { return GetLinkAddress("PrintCredit"); }

namespace {

PartnerFolderSource& PartnerFolder() {
  static PartnerFolderSource source;
  return source;
}

}  // namespace

PartnerFolderSource SetPartnerFolderSource(PartnerFolderSource source) {
  PartnerFolderSource old = std::move(PartnerFolder());
  PartnerFolder() = std::move(source);
  return old;
}

std::string GetPartnerInstallFolder() {
  return PartnerFolder() ? PartnerFolder()() : std::string();
}
