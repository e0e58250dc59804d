#include "ksef/net/ksefsigning.h"

#include <utility>

#include "edeclarations/signing/trustedprofile.h"
#include "edeclarations/signing/xades.h"

namespace {

KsefSigner& Signer() {
  static KsefSigner signer;
  return signer;
}

}  // namespace

KsefSigner SetKsefSigner(KsefSigner signer) { return std::exchange(Signer(), std::move(signer)); }

std::string SignKsefRequest(const XmlElemRef& root, std::string_view prompt,
                            std::string_view fileName) {
  if (Signer()) return Signer()(root, prompt, fileName);
  switch (ChooseSignatureType(prompt)) {
    case kSignTrustedProfile:
      return SignWithTrustedProfile(root, fileName);
    case kSignQualified:
      return SignXmlXades(root, true);
    default:
      return {};
  }
}
