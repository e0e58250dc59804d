#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

class ClipInvoice;
class FirmRecord;
struct CorrectionDoc;

// What the invoice window asks of the KSeF client. The client installs its
// implementation; while none is installed the window's KSeF commands and its
// periodic receipt fetch are off.
class KsefClientPort {
 public:
  virtual ~KsefClientPort() = default;

  // What KSeF says of an invoice it was sent.
  struct InvoiceAnswer {
    std::string ksefNumber;  // given once accepted
    std::int64_t timeAccepted = 0;
    std::string failure;  // the reason, once refused
    // KSeF holds it as an earlier sending (the duplicate of this firm's
    // invoice of the same number it refused): that sending's session, file
    // hash and time; empty when it is the one asked about.
    std::string sessionRef;
    std::string digest;
    std::int64_t timeSent = 0;
  };

  // One interactive session held for one command.
  class Session {
   public:
    virtual ~Session() = default;
    virtual std::string ReferenceNumber() const = 0;
    // Called right before the invoice's request goes, each time it goes (a
    // retry in a new online session too), with that session and the moment:
    // the sending is put on disk there. False stops the send, nothing goes.
    using SendKeeper = std::function<bool(const std::string& sessionRef, std::int64_t moment)>;
    // Sends one invoice, as one issued offline when asked: the element
    // reference number (empty when it was not taken, told) and KSeF's send
    // time. answerLost: the request went out whole and no readable answer
    // came, so KSeF may hold the invoice in this session (ReferenceNumber);
    // timeSent is then the moment it went, the one keeper was last given.
    virtual std::string SendInvoice(const std::string& fullNumber, const std::string& xml,
                                    std::int64_t& timeSent, bool offline, bool& answerLost,
                                    const SendKeeper& keeper) = 0;
    // The invoice's state ("still processing" is told). A duplicate counts
    // as its original only when that is of the file of digest, where given.
    virtual void InvoiceStatus(const std::string& elementReference, const std::string& digest,
                               InvoiceAnswer& answer) = 0;
    // The same from the status list of another session.
    virtual void SessionStatusAll(const std::string& sessionReference,
                                  const std::string& elementReference, const std::string& digest,
                                  InvoiceAnswer& answer) = 0;
    // The invoice of that file among the session's invoices: 1 found (its
    // element reference), 0 not there, -1 the list could not be read (told).
    virtual int FindSentInvoice(const std::string& sessionReference, const std::string& digest,
                                std::string& elementReference) = 0;
    // Looks the KSeF number up in a session's invoice list: 1 found, 0 not
    // there, -1 the list could not be read (told).
    virtual int SessionStatusPage(const std::string& sessionReference, const std::string& ksefNumber,
                                  std::string& fullNumber, std::int64_t& timeAccepted, bool& batch) = 0;
    // The FA XML of the invoice as KSeF holds it; empty when it gives none
    // (told).
    virtual std::string GetInvoice(const std::string& ksefNumber) = 0;
    // The receipt (UPO) of one invoice of a session; empty when KSeF gives
    // none (told).
    virtual std::string InvoiceUpo(const std::string& sessionReference,
                                   const std::string& ksefNumber) = 0;
  };

  // Finds or opens the firm's session in the environment (0 production, 1
  // demo) and holds it; null when that failed (told).
  virtual std::unique_ptr<Session> AcquireSession(const std::string& nip, int environment,
                                                  const std::string& token) = 0;
  // The reference number of the session this program holds open for the
  // firm, environment and token; empty when none.
  virtual std::string OpenSessionReference(int environment, const std::string& nip, const std::string& token) = 0;

  // The firm's invoicing environment and token read again: true (after the
  // message) when another workstation changed it or the row cannot be read;
  // the record then holds what is in force.
  virtual bool EnvironmentChanged(std::int32_t firmId, FirmRecord& firm) = 0;
  // The periodic fetch of missing receipts; true when stored data changed.
  virtual bool FetchMissingUpos(std::int32_t firmId, const std::string& nipDigits, int environment,
                                const std::string& token) = 0;
  // Shows and records the state of a batch session; true when stored data
  // changed.
  virtual bool ShowBatchStatus(std::int32_t firmId, int environment, const std::string& sessionReference) = 0;
  // Sends the documents as one batch: 0 when nothing was recorded, else the
  // session and its documents were recorded (2: the batch was finished).
  virtual int SendBatch(int environment, std::int32_t firmId, const FirmRecord& firm,
                        std::vector<std::unique_ptr<ClipInvoice>>& documents) = 0;

  // The FA XML of an invoice of the issuing model and of a correction (empty
  // on failure, told).
  virtual std::string InvoiceXml(const ClipInvoice& invoice, std::int32_t firmId, const FirmRecord& firm) = 0;
  virtual std::string CorrectionXml(const CorrectionDoc& correction, std::int32_t firmId,
                                    const FirmRecord& firm) = 0;
  // The file to send or show of the stored document whose FA XML was just
  // written: the one kept when it was issued offline (offline set), else the
  // one written; empty when it cannot be sent as it stands (told).
  virtual std::string IssuedFile(std::int32_t firmId, std::int32_t documentId,
                                 const std::string& written, bool& offline) = 0;
  // Shows an FA document as HTML with its variant's style sheet.
  virtual void ShowInvoiceAsHtml(const std::string& xml) = 0;
  // Shows a receipt as HTML with the style sheet of that name.
  virtual void ShowXmlAsHtml(const std::string& xml, const std::string& styleSheet) = 0;
  // The host of the environment (0 production, 1 demo).
  virtual std::string HostOf(int environment) = 0;
  // A KSeF timestamp ("%u-%u-%uT%u:%u:%u.%u%c") as a time; 0 when it does not read.
  virtual std::int64_t ParseTimestamp(const std::string& text) = 0;
};

// The installed client (null while none is), and its installation.
KsefClientPort* GetKsefClientPort();
std::unique_ptr<KsefClientPort> SetKsefClientPort(std::unique_ptr<KsefClientPort> port);
