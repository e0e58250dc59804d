#pragma once

#include <cstdint>
#include <functional>
#include <list>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "base/dates/packeddate.h"
#include "base/json/jsonnode.h"
#include "ksef/net/ksefhttp.h"
#include "platform/crypto/random.h"

class KsefEnvironmentConnection;
class KsefSessionHolder;
bool AcquireKsefSession(KsefSessionHolder& holder, std::string_view nip, int environment,
                        const std::string& token);
void ReleaseKsefSession(KsefSessionHolder& holder);

// A bearer token KSeF gave and the time it runs out (seconds since 1970 UTC;
// 0 when KSeF did not say). Kept in memory only.
struct KsefBearer {
  std::string token;
  std::int64_t validUntil = 0;
  void Wipe();
};

// The invoice structure an online or batch session is opened for, as the
// invoice's KodFormularza names it ("FA (3)", "1-0E", "FA").
struct KsefFormCode {
  std::string systemCode;
  std::string schemaVersion;
  std::string value;
  bool operator==(const KsefFormCode&) const = default;
};
// The form code of an FA document; false when it names none.
bool ReadKsefFormCode(std::string_view xml, KsefFormCode& form);
// The form code as a session's opening names it (the JSON object "formCode").
std::string KsefFormCodeJson(const KsefFormCode& form);

// One invoice's state in a session as KSeF gives it.
struct KsefInvoiceState {
  std::string referenceNumber;  // the invoice's in the session
  std::string invoiceNumber;    // P_2
  std::string ksefNumber;
  std::int64_t acquired = 0;   // acquisitionDate: the KSeF number given
  std::int64_t invoicing = 0;  // invoicingDate: taken by KSeF
  std::int64_t code = 0;       // status code: 100, 150 in progress, 200 taken, 4xx refused
  std::string description;
  std::vector<std::string> details;
  std::string hash;  // invoiceHash: the SHA-256 of the file KSeF took, Base64
  // A duplicate (440): the invoice KSeF holds under that number and the
  // session it came in (the status's extensions).
  std::string originalKsefNumber;
  std::string originalSession;
};

// How a sending ended: refused or not sent (told, nothing to keep), taken
// by KSeF, or sent without a readable answer, so KSeF may hold it.
enum class KsefSendOutcome { NotSent, Taken, AnswerLost };

// Called by a send right before the invoice's request goes, each time it
// goes (in a new online session too): the session it goes in and the
// moment. The caller puts the sending on disk there; false stops the send
// (nothing goes, NotSent).
using KsefSendKeeper =
    std::function<bool(const std::string& sessionReference, std::int64_t moment)>;

// The invoice of an earlier sending that KSeF holds: where an answer was
// lost, or the original a duplicate was refused for.
struct KsefHeldInvoice {
  std::string sessionReference;
  std::string hash;  // the file's SHA-256, Base64
  std::int64_t timeSent = 0;
};

// One invoice's state from its object in an answer.
KsefInvoiceState ReadKsefInvoiceState(const JsonNode* item);

// What the record of a refused invoice says: KSeF's reason ("odrzucona"
// when it gave none) with its code and details.
std::string KsefFailureText(const KsefInvoiceState& state);

// The firm's authenticated work with one environment: the access and refresh
// tokens of one authentication (with the firm's KSeF token, or with a
// signature), and the online session in which its invoices are sent, opened
// when the first invoice goes and closed when the session ends. A session
// authenticated by token is kept for reuse while it is used at least every
// two hours.
class KsefSession {
 public:
  KsefSession(KsefEnvironmentConnection& connection, std::string nip, std::string token);
  ~KsefSession();
  KsefSession(const KsefSession&) = delete;
  KsefSession& operator=(const KsefSession&) = delete;

  KsefEnvironmentConnection& Connection() const { return *connection_; }
  const std::string& Nip() const { return nip_; }
  const std::string& Token() const { return token_; }
  // The reference number of the online session, empty until an invoice went.
  const std::string& ReferenceNumber() const { return online_.reference; }
  int Holders() const { return holders_; }

  // Authenticates with the firm's KSeF token: the challenge, the token and the
  // challenge's time encrypted with the ministry's key, the wait for KSeF's
  // verdict, the access and refresh tokens. False (told) when it failed.
  bool InitToken();
  // The same with the request signed by the user (the prompt asks how);
  // false when cancelled or failed (told).
  bool InitSigned(std::string_view prompt, std::string_view fileName);
  // More than two hours since the last request.
  bool IsExpired() const;
  // Closes the online session (its receipt is then made) and ends the
  // authentication at KSeF (failures told only with report); forgets the
  // tokens.
  void Terminate(bool report);
  // Forgets the first sent invoice whose element reference number that is.
  void ForgetElement(const std::string& elementReference);

  // A request with the access token, refreshed first when it runs out and
  // once more when KSeF answers 401. The call's headers come after the
  // authorisation.
  bool Request(KsefRequestSpec call, KsefReply& reply);
  // The same for the common case: accept names what the answer may be,
  // jsonBody adds the JSON content type.
  bool Request(std::string_view verb, const std::string& path, std::string_view body, bool jsonBody,
               std::string_view label, KsefReply& reply,
               std::string_view accept = "application/json");

  // Pages a list of KSeF: the path's first page, then each next one by the
  // continuation token the page gives ("continuationToken", or the header
  // x-continuation-token), until a page gives none or onPage returns false.
  // False when a page was refused (told with lead), its answer is no JSON
  // object, or its token cannot be used or was given before (told after
  // unreadable, the list's name); nothing is told when lead is empty.
  bool RequestPages(const std::string& path, std::string_view label, std::string_view lead,
                    std::string_view unreadable,
                    const std::function<bool(const JsonNode* root)>& onPage);

  // The online session for invoices of the form, opened with a fresh key
  // wrapped for KSeF; one of another form, or about to run out, is closed
  // first.
  bool OpenOnline(const KsefFormCode& form);

  // Sending one invoice (as one issued offline when asked) and its status.
  // A send refused because KSeF ended the online session (21180) or does
  // not know it (21173) goes once more in a new one. outcome, when given,
  // tells a send whose answer was lost (the request went out whole, the
  // answer did not come or did not read): the invoice may then be in the
  // online session (ReferenceNumber), and timeSent is the moment it went,
  // the one keeper was given. keeper, when given, is called before each
  // request of the invoice.
  std::string SendInvoice(std::string& elementReference, const std::string& fullNumber,
                          std::string_view xml, std::int64_t& timeSent, bool offline = false,
                          KsefSendOutcome* outcome = nullptr, const KsefSendKeeper& keeper = {});
  // The status of an invoice of the online session, or of another session.
  // A duplicate refused by KSeF (440) whose original is this firm's invoice
  // of the same number (and, when hash is given, of that file) counts as
  // that one, accepted: original, when given, gets where KSeF holds it.
  void InvoiceStatus(const std::string& elementReference, std::string& ksefNumber,
                     std::int64_t& timeAccepted, std::string& failure, const std::string& hash = {},
                     KsefHeldInvoice* original = nullptr);
  void SessionStatusAll(const std::string& sessionReference, const std::string& elementReference,
                        std::string& ksefNumber, std::int64_t& timeAccepted, std::string& failure,
                        const std::string& hash = {}, KsefHeldInvoice* original = nullptr);
  // Looks for the invoice of that file hash among the session's invoices
  // (every page): 1 found (its reference in elementReference), 0 not there,
  // -1 the list could not be read whole (told).
  int FindSentInvoice(const std::string& sessionReference, const std::string& hash,
                      std::string& elementReference);
  // Looks the KSeF number up among the session's invoices: 1 found (its
  // number and time), 0 not there, -1 the list could not be read whole
  // (told).
  int SessionStatusPage(const std::string& sessionReference, const std::string& ksefNumber,
                        std::string& invoiceNumber, std::int64_t& timeAccepted, bool& entity);
  // One invoice's state in a session; false (told with lead) when KSeF did
  // not give it.
  bool InvoiceState(const std::string& sessionReference, const std::string& elementReference,
                    KsefInvoiceState& state, std::string_view lead);

  // The session's invoices KSeF refused; false when the list could not be
  // read whole (not told).
  bool FailedInvoices(const std::string& sessionReference, std::vector<KsefInvoiceState>& failed);
  // The session's state: its status code and description and, once KSeF made
  // it, its receipt in pages. False (told) when KSeF did not answer.
  bool SessionState(const std::string& sessionReference, std::int64_t& code,
                    std::string& description, std::vector<std::string>& upoPages);
  // The receipt of one invoice of a session; empty (told) when none.
  std::string InvoiceUpo(const std::string& sessionReference, const std::string& ksefNumber);

  // The KSeF numbers of the invoices issued in the date range to the firm as
  // seller (subject 0), buyer (1) or another party (2); false when any page
  // failed (told).
  bool QueryInvoices(int subject, PackedDate first, PackedDate last,
                     std::vector<std::string>& numbers);
  // The FA XML of an invoice, empty when KSeF does not give it (told).
  std::string GetInvoice(const std::string& ksefNumber);

 private:
  friend class KsefEnvironmentConnection;
  friend bool AcquireKsefSession(KsefSessionHolder&, std::string_view, int, const std::string&);
  friend void ReleaseKsefSession(KsefSessionHolder&);

  // The rest of an authentication once KSeF took the request: the wait for
  // its verdict and the tokens.
  bool FinishAuthentication(const KsefReply& reply);
  // A new access token with the refresh token, else a new authentication by
  // the KSeF token; false (told) when neither worked.
  bool Refresh();
  // A new access token with the refresh token (transfer failures told with
  // report); reply holds KSeF's answer.
  bool RefreshAccess(bool report, KsefReply& reply);
  // The state made final, as InvoiceStatus tells it; true when refused.
  bool ApplyInvoiceState(const KsefInvoiceState& state, const std::string& hash,
                         std::string& ksefNumber, std::int64_t& timeAccepted, std::string& failure,
                         KsefHeldInvoice* original);
  // The original a duplicate names: 1 this firm's accepted invoice of the
  // same number (and file hash, when given), with its state; 0 not such
  // one; -1 its session's list could not be read (told).
  int DuplicateOriginal(const KsefInvoiceState& duplicate, const std::string& hash,
                        KsefInvoiceState& original);
  // Pages the invoices of a session, each to onItem until it returns false:
  // 1 stopped there, 0 all seen, -1 the list refused or not read whole
  // (told).
  int EachSessionInvoice(const std::string& sessionReference,
                         const std::function<bool(const KsefInvoiceState&)>& onItem);
  // The same without any message.
  bool QuietRefresh();
  bool CloseOnline(bool report);
  void WipeSecrets();

  struct Online {
    std::string reference;
    KsefFormCode form;
    platform::crypto::Bytes key;
    platform::crypto::Bytes iv;
    std::int64_t validUntil = 0;
  };

  KsefEnvironmentConnection* connection_;
  std::string nip_;
  std::string token_;
  KsefBearer access_;
  KsefBearer refresh_;
  Online online_;
  std::uint64_t lastRequest_ = 0;
  int holders_ = 0;
  // Full invoice number -> element reference number of the invoices sent.
  std::map<std::string, std::string> sent_;
};

// The connection to one environment (0 production, 1 demo) and its sessions.
class KsefEnvironmentConnection {
 public:
  KsefEnvironmentConnection(int environment, KsefEndpoint endpoint);
  ~KsefEnvironmentConnection();
  KsefEnvironmentConnection(const KsefEnvironmentConnection&) = delete;
  KsefEnvironmentConnection& operator=(const KsefEnvironmentConnection&) = delete;

  int Environment() const { return environment_; }
  const KsefEndpoint& Endpoint() const { return endpoint_; }
  int Holders() const { return holders_; }
  bool HasSessions() const { return !sessions_.empty(); }

  // An unexpired session of the NIP digits and token, or a new one opened by
  // InitToken; null when opening failed (told).
  KsefSession* FindOrOpenSession(const std::string& nip, const std::string& token);
  // Terminates (reporting as asked) and drops the expired sessions nobody holds.
  void Sweep(bool report);
  bool HasLiveSession(const std::string& referenceNumber);
  std::string FindOpenSessionReference(const std::string& nip, const std::string& token) const;

  // A request outside any session. The answer's Date notes KSeF's time.
  bool Request(const KsefRequestSpec& call, KsefReply& reply) const;

  // KSeF's time now (seconds since 1970 UTC): this machine's clock moved by
  // the difference KSeF's challenge and answers showed. Token and session
  // times are judged by it.
  std::int64_t ServerNow() const;
  // KSeF's time as an answer gave it; a difference from this machine's
  // clock of more than five minutes is told, once.
  void NoteServerTime(std::int64_t serverTime) const;

 private:
  friend class KsefEnvironmentHolder;
  friend class KsefConnectionManager;

  int environment_;
  KsefEndpoint endpoint_;
  mutable std::int64_t clockOffset_ = 0;  // KSeF's time less this machine's
  mutable bool skewTold_ = false;
  std::list<std::unique_ptr<KsefSession>> sessions_;  // the newest first
  int holders_ = 0;
  std::uint64_t lastRelease_ = 0;
};

// The one process-wide connection object.
class KsefConnectionManager {
 public:
  static KsefConnectionManager& Instance();

  bool Open();
  // Terminates every session (without messages) and drops the connections.
  void Close();
  bool IsOpen() const { return open_; }
  // How many times Close ran: a hold taken before the last one holds nothing.
  std::uint64_t Closings() const { return closings_; }
  // The environment's connection, made on first use; null (told) when its
  // address in the settings is not one.
  KsefEnvironmentConnection* GetEnvironment(int environment);
  // Run every 15 minutes from the program's loop: ends expired sessions
  // nobody holds and connections idle for an hour, without messages.
  void Housekeep();
  bool HasLiveSession(int environment, const std::string& referenceNumber);
  std::string FindOpenSessionReference(int environment, std::string_view nip,
                                       const std::string& token);

 private:
  bool open_ = false;
  std::uint64_t closings_ = 0;
  std::unique_ptr<KsefEnvironmentConnection> environments_[2];
};

// The reference number of the open session of that firm and token.
std::string CurrentKsefSessionReference(int environment, std::string_view nip,
                                        const std::string& token);

// A hold on one session for one command.
class KsefSessionHolder {
 public:
  KsefSessionHolder() = default;
  ~KsefSessionHolder();
  KsefSessionHolder(const KsefSessionHolder&) = delete;
  KsefSessionHolder& operator=(const KsefSessionHolder&) = delete;
  // Null once the connections were closed: the session is gone with them.
  KsefSession* Get() const {
    return closing_ == KsefConnectionManager::Instance().Closings() ? session_ : nullptr;
  }
  KsefSession* operator->() const { return Get(); }
  explicit operator bool() const { return Get() != nullptr; }

 private:
  friend bool AcquireKsefSession(KsefSessionHolder&, std::string_view, int, const std::string&);
  friend void ReleaseKsefSession(KsefSessionHolder&);
  KsefSession* session_ = nullptr;
  std::uint64_t closing_ = 0;
};

// Finds or opens the session of the NIP (10 digits once dashes and blanks are
// dropped, else "Niepoprawny NIP firmy"), environment and token, and holds it.
bool AcquireKsefSession(KsefSessionHolder& holder, std::string_view nip, int environment,
                        const std::string& token);
void ReleaseKsefSession(KsefSessionHolder& holder);

// A hold on an environment's connection, for requests outside sessions.
class KsefEnvironmentHolder {
 public:
  KsefEnvironmentHolder() = default;
  ~KsefEnvironmentHolder() { Release(); }
  KsefEnvironmentHolder(const KsefEnvironmentHolder&) = delete;
  KsefEnvironmentHolder& operator=(const KsefEnvironmentHolder&) = delete;
  bool Acquire(int environment);
  void Release();
  // Null once the connections were closed.
  KsefEnvironmentConnection* Get() const {
    return closing_ == KsefConnectionManager::Instance().Closings() ? connection_ : nullptr;
  }
  KsefEnvironmentConnection* operator->() const { return Get(); }

 private:
  KsefEnvironmentConnection* connection_ = nullptr;
  std::uint64_t closing_ = 0;
};

// A session authenticated with the user's signature (token administration,
// the batch); null when cancelled or failed (told). Not kept: its user
// terminates it when done.
std::unique_ptr<KsefSession> OpenKsefSignedSession(KsefEnvironmentConnection& connection,
                                                   const std::string& nip, std::string_view prompt,
                                                   std::string_view fileName);

// The headers of a request with a JSON answer: the content type of a JSON
// body when asked, and the accepted answer.
std::string KsefJsonHeaders(bool jsonBody, std::string_view accept = "application/json");
