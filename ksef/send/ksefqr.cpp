#include "ksef/send/ksefqr.h"

#include <cstdio>

#include "base/dates/date.h"
#include "base/hash/base64.h"
#include "base/text/identifiers.h"
#include "ksef/settings/ksefsettings.h"

std::string KsefInvoiceQrLink(int environment, std::string_view sellerNip, const CDate& issueDate,
                              std::string_view digestBase64) {
  const std::string nip = DigitsOnly(sellerNip);
  unsigned char digest[48];
  const long n = digestBase64.size() == 44
                     ? Base64Decode(digestBase64.data(), digestBase64.size(), digest)
                     : -1;
  if (nip.size() != 10 || n != 32 || issueDate.IsNull()) return {};
  std::string hash = Base64Encode(digest, 32, false);
  for (char& c : hash) c = c == '+' ? '-' : c == '/' ? '_' : c;
  while (!hash.empty() && hash.back() == '=') hash.pop_back();
  char date[16];
  std::snprintf(date, sizeof date, "%02d-%02d-%04d", issueDate.day(), issueDate.month(),
                issueDate.year());
  std::string base = KsefQrUrl(environment);
  while (!base.empty() && base.back() == '/') base.pop_back();
  return base + "/invoice/" + nip + "/" + date + "/" + hash;
}
