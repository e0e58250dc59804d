/*
 * Prepares the bulk signing and the bulk sending: each function gathers what the whole run needs
 * while the user can still back out, then calls starting and hands the entries to
 * SignCheckedEntries or SendCheckedEntries. Signing uses either a certificate's key or a card, as
 * the cryptoki setting decides. A false result means that starting was not called.
 */
#include <optional>

#include "base/app/appcontext.h"
#include "base/msgbox/msgbox.h"
#include "edeclarations/bulk/bulkruns.h"
#include "edeclarations/gateway/edekgateway.h"
#include "edeclarations/jpk/jpkgate.h"
#include "edeclarations/signing/certstore.h"
#include "edeclarations/signing/pkcs11card.h"
#include "edeclarations/signing/xades.h"
#include "platform/crypto/secret.h"
#include "shell/app/appstate.h"

bool RunBulkSigning(std::vector<BulkEntry>& entries, const SubjectNames& names,
                    const std::function<void()>& starting) {
  if (GetProgramSettings().cryptoki == 0) {
    std::string pin;
    const std::optional<SigningCertificate> cert = ChooseSigningCertificate(pin, true, true);
    if (!cert) return false;
    platform::crypto::PrivateKey key = AcquireCertificateProvider(*cert, pin);
    // The PIN serves only to acquire the key, so it is wiped before the key is tested; the failure
    // return below is covered too.
    platform::crypto::WipeSecret(pin);
    if (!key) return false;
    if (starting) starting();
    // The lambda holds key by reference, so the signer must not be used after this block ends.
    SignCheckedEntries(entries, names, {cert->certificate, [&key](std::string_view data) {
                                          return SignWithCsp(data, key);
                                        }});
    return true;
  }
  if (!OpenSignatureCard()) return false;
  if (starting) starting();
  SignCheckedEntries(entries, names, {SignatureCardCertificate(), [](std::string_view data) {
                                        return CardSignText(data);
                                      }});
  CloseSignatureCard();
  return true;
}

bool RunBulkSending(std::vector<BulkEntry>& entries, const SubjectNames& names,
                    const std::function<void()>& starting) {
  if (!InstallEdekRootCert()) return false;
  bool declarations = false, documents = false, micro = false;
  for (const BulkEntry& e : entries) {
    if (!e.checked()) continue;
    if (e.type == 0) {
      declarations = true;
    } else {
      // Every package goes up through the e-document gateway; the micro-JPK
      // service answers about those sent with authorisation data.
      documents = true;
      // Flags 0xA0, for example, give auth() = (0xA0 & 0x30) >> 4 = 2, so the row needs the
      // micro-JPK service besides the e-document gateway.
      micro = micro || e.auth() == 2;
    }
  }
  EdekGatewaySession session;
  // With only JPK rows checked, the session is passed on unopened.
  if (declarations && !session.Open()) return false;
  // Without the JPK subsystem there is no JPK gateway to connect: its rows
  // fail one by one in the run.
  JpkGateHolder eDocuments(JpkGateKind::EDocuments);
  JpkGateHolder microJpk(MicroJpkGateKind());
  for (auto [needed, holder] : {std::pair{documents, &eDocuments}, std::pair{micro, &microJpk}}) {
    if (needed && !holder->Connected() && !holder->error().empty()) {
      MsgBox(holder->error());
      return false;
    }
  }
  const bool test = GetTestGateway();
  if (MsgBox(std::string("Zaznaczone deklaracje zostaną teraz wysłane") + (test ? " NA NIBY" : "") +
                 " do Ministerstwa Finansów",
             MB_OKCANCEL | (test ? MB_ICONINFORMATION : MB_ICONSTOP)) != IDOK)
    return false;
  if (starting) starting();
  // A gateway that no checked row needs is passed as null without calling Connected().
  SendCheckedEntries(entries, names, session, documents ? eDocuments.Connected() : nullptr,
                     micro ? microJpk.Connected() : nullptr);
  return true;
}
