/*
 * Adapts the program's KSeF code to the port through which the invoice window calls it. A session
 * handed to the window owns a holder that AcquireKsefSession has filled, and its calls go through
 * that holder; the port's other calls go to the batch, receipt, offline, token and writer
 * functions. A session that cannot be acquired comes back as null, and a correction that cannot be
 * loaded as an empty text. The window reaches this client only after InstallKsefClientPort has
 * run, which also sets the source of the printouts' QR codes.
 */
#include "ksef/ui/ksefclient.h"

#include <memory>

#include "base/msgbox/msgbox.h"
#include "base/text/identifiers.h"
#include "firms/firmrecord.h"
#include "firms/secrettokens.h"
#include "invoicing/model/clipinvoice.h"
#include "invoicing/model/correction.h"
#include "invoicing/print/invoiceprint.h"
#include "invoicing/window/ksefport.h"
#include "ksef/batch/ksefbatch.h"
#include "ksef/fa/fawriter.h"
#include "ksef/fa/ksefinvoice.h"
#include "ksef/net/ksefconnection.h"
#include "ksef/net/kseftime.h"
#include "ksef/offline/ksefoffline.h"
#include "ksef/query/ksefquery.h"
#include "ksef/receipts/ksefupo.h"
#include "ksef/settings/ksefsettings.h"
#include "ksef/tokens/kseftokens.h"
#include "shell/app/xmlhtml.h"

namespace {

// A new instance has a holder that nothing has filled yet, and the methods dereference it
// unchecked. Hand a session out only after AcquireKsefSession returned true for its holder.
class HeldSession : public KsefClientPort::Session {
 public:
  KsefSessionHolder holder;

  // Overwrites the three fields unconditionally: when the status question left the held invoice
  // untouched, the answer gets whatever a fresh KsefHeldInvoice contains, not its earlier values.
  static void Held(const KsefHeldInvoice& original, KsefClientPort::InvoiceAnswer& answer) {
    answer.sessionRef = original.sessionReference;
    answer.digest = original.hash;
    answer.timeSent = original.timeSent;
  }

  std::string ReferenceNumber() const override { return holder->ReferenceNumber(); }
  std::string SendInvoice(const std::string& fullNumber, const std::string& xml,
                          std::int64_t& timeSent, bool offline, bool& answerLost,
                          const SendKeeper& keeper) override {
    std::string element;
    KsefSendOutcome outcome = KsefSendOutcome::NotSent;
    // The keeper goes along so that the sending can be recorded before the request leaves; a
    // caller whose keeper cannot write its record relies on nothing being sent.
    holder->SendInvoice(element, fullNumber, xml, timeSent, offline, &outcome, keeper);
    // The returned reference alone does not tell a refused sending from one whose answer never
    // came. The window needs the difference, because an invoice with a lost answer may already be
    // in KSeF.
    answerLost = outcome == KsefSendOutcome::AnswerLost;
    return element;
  }
  void InvoiceStatus(const std::string& elementReference, const std::string& digest,
                     KsefClientPort::InvoiceAnswer& answer) override {
    KsefHeldInvoice original;
    holder->InvoiceStatus(elementReference, answer.ksefNumber, answer.timeAccepted, answer.failure,
                          digest, &original);
    Held(original, answer);
  }
  void SessionStatusAll(const std::string& sessionReference, const std::string& elementReference,
                        const std::string& digest, KsefClientPort::InvoiceAnswer& answer) override {
    KsefHeldInvoice original;
    holder->SessionStatusAll(sessionReference, elementReference, answer.ksefNumber,
                             answer.timeAccepted, answer.failure, digest, &original);
    Held(original, answer);
  }
  int FindSentInvoice(const std::string& sessionReference, const std::string& digest,
                      std::string& elementReference) override {
    return holder->FindSentInvoice(sessionReference, digest, elementReference);
  }
  int SessionStatusPage(const std::string& sessionReference, const std::string& ksefNumber,
                        std::string& fullNumber, std::int64_t& timeAccepted, bool& batch) override {
    return holder->SessionStatusPage(sessionReference, ksefNumber, fullNumber, timeAccepted, batch);
  }
  std::string GetInvoice(const std::string& ksefNumber) override { return holder->GetInvoice(ksefNumber); }
  std::string InvoiceUpo(const std::string& sessionReference,
                         const std::string& ksefNumber) override {
    return holder->InvoiceUpo(sessionReference, ksefNumber);
  }
};

class ProgramKsefClient : public KsefClientPort {
 public:
  std::unique_ptr<Session> AcquireSession(const std::string& nip, int environment,
                                          const std::string& token) override {
    // The session is built first because the holder to be filled lives inside it; on failure it is
    // destroyed here and the caller gets null.
    auto session = std::make_unique<HeldSession>();
    if (!AcquireKsefSession(session->holder, nip, environment, token)) return nullptr;
    return session;
  }
  std::string OpenSessionReference(int environment, const std::string& nip, const std::string& token) override {
    return CurrentKsefSessionReference(environment, nip, token);
  }
  // True means "stop", which is wider than the name: it also covers a firm that could not be read
  // and a token that cannot be opened here. After a change of environment, firm holds the stored
  // flag and token.
  bool EnvironmentChanged(std::int32_t firmId, FirmRecord& firm) override {
    return ReadFirmInvoicingToken(firmId, firm);
  }
  bool FetchMissingUpos(std::int32_t firmId, const std::string& nipDigits, int environment,
                        const std::string& token) override {
    return FetchMissingKsefUpos(firmId, nipDigits, environment, token);
  }
  bool ShowBatchStatus(std::int32_t firmId, int environment, const std::string& sessionReference) override {
    // The batch's state is asked in the firm's session of its invoicing token.
    FirmRecord firm;
    if (!firm.Load(firmId)) return false;
    // Tested before the empty token, so that a token which is stored but cannot be opened gets the
    // message about the key file and not the one about a missing token.
    if (firm.token2Unreadable) {
      ShowKsefTokenKeyMissing();
      return false;
    }
    if (firm.token2.empty()) {
      MsgBox(KsefTokenMissingText(2), MB_OK | MB_ICONEXCLAMATION);
      return false;
    }
    // The stored NIP may have dashes: 526-025-02-74 is passed as 5260250274.
    return ShowKsefBatchStatus(firmId, DigitsOnly(firm.Nip()), environment, firm.token2,
                               sessionReference) != 0;
  }
  int SendBatch(int environment, std::int32_t firmId, const FirmRecord& firm,
                std::vector<std::unique_ptr<ClipInvoice>>& documents) override {
    return SendKsefBatch(static_cast<std::uint8_t>(environment), firmId, firm, documents);
  }
  std::string InvoiceXml(const ClipInvoice& invoice, std::int32_t firmId, const FirmRecord& firm) override {
    // The schema edition follows the KSeF clock's day, not the invoice's date: an invoice of 2024
    // is written as FA (2) on 31 January 2026 and as FA (3) on 1 February.
    return WriteKsefInvoiceXml(invoice, firmId, firm, kFaSchemaByDate);
  }
  std::string CorrectionXml(const CorrectionDoc& correction, std::int32_t firmId, const FirmRecord& firm) override {
    // The client writes a correction from its stored rows.
    KsefInvoice stored;
    // Only the id of the passed correction is used, so changes in it that are not saved do not
    // reach the XML.
    if (!stored.Load(firmId, correction.id)) return {};
    return stored.WriteFaXml(firmId, firm, kFaSchemaByDate);
  }
  std::string IssuedFile(std::int32_t firmId, std::int32_t documentId, const std::string& written,
                         bool& offline) override {
    return KsefIssuedFile(firmId, documentId, written, offline);
  }
  void ShowInvoiceAsHtml(const std::string& xml) override { ShowKsefInvoiceAsHtml(xml); }
  // The call inside needs its leading "::". Without it the name would find this method again,
  // which would call itself without end.
  void ShowXmlAsHtml(const std::string& xml, const std::string& styleSheet) override {
    ::ShowXmlAsHtml(xml, styleSheet);
  }
  // Any environment other than 0 counts as demo, so 1 and 2 both give the host of 1.
  std::string HostOf(int environment) override { return KsefAppHost(environment == 0 ? 0 : 1); }
  std::int64_t ParseTimestamp(const std::string& text) override { return ParseKsefTimestamp(text); }
};

}  // namespace

void InstallKsefClientPort() {
  // Replaces the port installed before. The setter returns the earlier one, which is dropped here,
  // so a test that wants it back must take it out first.
  SetKsefClientPort(std::make_unique<ProgramKsefClient>());
  SetInvoiceQrSource(KsefPrintoutCodes);
}
