#include "vatregisters/routines/vatstatustext.h"

#include "base/report/reportdata.h"
#include "base/text/identifiers.h"
#include "base/validators/euvat.h"
#include "base/validators/polishnumbers.h"
#include "documents/record/docrecord.h"
#include "firms/net/vatstatus.h"
#include "firms/net/vies.h"

namespace {

std::string StatusName(int answer) {
  switch (answer) {
    case 1: return "niezarejestrowany";
    case 2: return "czynny";
    case 3: return "zwolniony";
    default: return "błąd";
  }
}

std::string ViesName(int answer) {
  switch (answer) {
    case 1: return "niepoprawny";
    case 2: return "poprawny";
    default: return "błąd";
  }
}

}  // namespace

void VatStatusText(ReportData& report, const DocRecord& document, VatAnswerCache& vatCache,
                   StatusVAT& status, int mode, VatAnswerCache& viesCache, ViesClient& vies) {
  const std::string number = document.GetContractorVatId();
  report.AddRow();
  report.SetRowTag(document.ID);
  report.AddDate(document.DataVAT);
  report.AddText(document.GetNumber());
  report.AddText(number);
  report.AddText(document.GetContractorName());
  if (mode == 1) {
    std::string nip = number.rfind("PL", 0) == 0 ? number.substr(2) : number;
    std::string text = "niepoprawny NIP";
    if (IsValidNip(nip, false)) {
      const std::string digits = DigitsOnly(nip);
      auto cached = vatCache.find(digits);
      if (cached == vatCache.end()) {
        std::string answerText;
        cached = vatCache.emplace(digits, status.Check(digits, answerText)).first;
      }
      text = StatusName(cached->second);
    } else {
      vatCache[nip] = -1;
    }
    report.AddText(text);
    report.AddEmpty();
    return;
  }
  std::string text = "niepoprawny NIP";
  if (IsValidEuVatNumber(number, false)) {
    const std::string key = VatIdKey({}, number);
    auto cached = viesCache.find(key);
    if (cached == viesCache.end())
      cached = viesCache.emplace(key, vies.CheckAndStore(key.substr(0, 2), key.substr(2))).first;
    text = ViesName(cached->second);
  } else {
    viesCache[number] = -1;
  }
  report.AddEmpty();
  report.AddText(text);
}
