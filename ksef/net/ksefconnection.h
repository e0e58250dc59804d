#pragma once

#include <cstdint>
#include <list>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "base/dates/packeddate.h"
#include "ksef/net/ksefhttp.h"

class KsefEnvironmentConnection;
class KsefSessionHolder;
bool AcquireKsefSession(KsefSessionHolder& holder, std::string_view nip, int environment,
                        const std::string& token);
void ReleaseKsefSession(KsefSessionHolder& holder);

// One interactive session of one firm, opened with the firm's authorisation
// token and kept for reuse while it is used at least every two hours.
class KsefSession {
 public:
  KsefSession(KsefEnvironmentConnection& connection, std::string nip, std::string token);
  ~KsefSession();
  KsefSession(const KsefSession&) = delete;
  KsefSession& operator=(const KsefSession&) = delete;

  KsefEnvironmentConnection& Connection() const { return *connection_; }
  const std::string& Nip() const { return nip_; }
  const std::string& Token() const { return token_; }
  const std::string& ReferenceNumber() const { return referenceNumber_; }
  int Holders() const { return holders_; }

  // Opens the session: challenge, the token encrypted with the environment's
  // key, InitToken. True when KSeF gave a session token.
  bool InitToken();
  // More than two hours since the last request.
  bool IsExpired() const;
  // Ends the session at KSeF (failures told only with report) and forgets
  // its session token.
  void Terminate(bool report);
  // Forgets the first sent invoice whose element reference number that is.
  void ForgetElement(const std::string& elementReference);

  // A request in the session: its headers start with the session token;
  // accept names what the answer may be, jsonBody adds the JSON content type.
  bool Request(std::string_view verb, const std::string& path, std::string_view body, bool jsonBody,
               std::string_view label, KsefReply& reply,
               std::string_view accept = "application/json");

  // Sending one invoice and its status.
  std::string SendInvoice(std::string& elementReference, const std::string& fullNumber,
                          std::string_view xml, std::int64_t& timeSent);
  void InvoiceStatus(const std::string& elementReference, std::string& ksefNumber,
                     std::int64_t& timeAccepted, std::string& failure);
  void SessionStatusAll(const std::string& sessionReference, const std::string& elementReference,
                        std::string& ksefNumber, std::int64_t& timeAccepted, std::string& failure);
  bool SessionStatusPage(const std::string& sessionReference, const std::string& ksefNumber,
                         std::string& invoiceNumber, std::int64_t& timeAccepted, bool& entity);

  // The reasons of the session's invoices that got no KSeF number, by element
  // reference number; false when the status list could not be read whole.
  bool ElementFailures(const std::string& sessionReference,
                       std::map<std::string, std::string>& failures);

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

  // The session's own path part of the status list: empty for itself.
  std::string StatusPath(const std::string& sessionReference) const;

  KsefEnvironmentConnection* connection_;
  std::string nip_;
  std::string token_;
  std::string referenceNumber_;
  std::string sessionToken_;
  std::uint64_t lastRequest_ = 0;
  int holders_ = 0;
  // Full invoice number -> element reference number of the invoices sent.
  std::map<std::string, std::string> sent_;
};

// The connection to one environment (0 production, 1 demo) and its sessions.
class KsefEnvironmentConnection {
 public:
  KsefEnvironmentConnection(int environment, std::string host);
  ~KsefEnvironmentConnection();
  KsefEnvironmentConnection(const KsefEnvironmentConnection&) = delete;
  KsefEnvironmentConnection& operator=(const KsefEnvironmentConnection&) = delete;

  int Environment() const { return environment_; }
  const std::string& Host() const { return host_; }
  int Holders() const { return holders_; }
  bool HasSessions() const { return !sessions_.empty(); }

  // An unexpired session of the NIP digits and token, or a new one opened by
  // InitToken; null when opening failed (told).
  KsefSession* FindOrOpenSession(const std::string& nip, const std::string& token);
  // Terminates (reporting as asked) and drops the expired sessions nobody holds.
  void Sweep(bool report);
  bool HasLiveSession(const std::string& referenceNumber);
  std::string FindOpenSessionReference(const std::string& nip, const std::string& token) const;

  // A request outside any session.
  bool Request(const KsefRequestSpec& call, KsefReply& reply) const {
    return PerformKsefRequest(host_, call, reply);
  }

 private:
  friend class KsefEnvironmentHolder;
  friend class KsefConnectionManager;

  int environment_;
  std::string host_;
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
  // The environment's connection, made on first use; null (told) when its
  // host is not set.
  KsefEnvironmentConnection* GetEnvironment(int environment);
  // Run every 15 minutes from the program's loop: ends expired sessions
  // nobody holds and connections idle for an hour, without messages.
  void Housekeep();
  bool HasLiveSession(int environment, const std::string& referenceNumber);
  std::string FindOpenSessionReference(int environment, std::string_view nip,
                                       const std::string& token);

 private:
  bool open_ = false;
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
  KsefSession* Get() const { return session_; }
  KsefSession* operator->() const { return session_; }
  explicit operator bool() const { return session_ != nullptr; }

 private:
  friend bool AcquireKsefSession(KsefSessionHolder&, std::string_view, int, const std::string&);
  friend void ReleaseKsefSession(KsefSessionHolder&);
  KsefSession* session_ = nullptr;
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
  KsefEnvironmentConnection* Get() const { return connection_; }
  KsefEnvironmentConnection* operator->() const { return connection_; }

 private:
  KsefEnvironmentConnection* connection_ = nullptr;
};

// Requests outside sessions.
bool RequestKsefChallenge(const KsefEnvironmentConnection& connection, const std::string& nip,
                          std::string& timestamp, std::string& challenge);
// A session opened with a signed request (token administration); its session
// token, empty when cancelled or failed. Not kept: its user terminates it.
std::string InitKsefSignedSession(const KsefEnvironmentConnection& connection,
                                  const std::string& nip, std::string_view prompt);
void TerminateKsefSession(const KsefEnvironmentConnection& connection,
                          const std::string& sessionToken, bool report);

// The session headers: "Connection: keep-alive", the session token, then the
// content type of a JSON body when asked and the accepted answer.
std::string KsefSessionHeaders(const std::string& sessionToken, bool jsonBody,
                               std::string_view accept = "application/json");

// The data encrypted with the environment's public key (RSA PKCS #1 v1.5),
// as Base64; empty when it failed: the lead text and "\n(błąd %08lx w
// funkcji %s)" go to error when given, else they are shown.
std::string EncryptWithKsefKey(int environment, const void* data, std::size_t length,
                               std::string_view lead, std::string* error = nullptr);
