#pragma once

#include <condition_variable>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

#include "platform/crypto/rsa.h"
#include "platform/crypto/testing/testpki.h"
#include "platform/net/testing/localhttpsserver.h"

namespace kalder::testing {

// True when the FA document is valid against the schema of its version (FA
// (1), FA (2) or FA (3) by its namespace), checked by libxml2 with the
// offline catalog of the repository's schemas.
bool ValidateFaDocument(std::string_view xml);
// True when the receipt is valid against the UPO schema of its namespace
// (v4-2 or v4-3).
bool ValidateUpoDocument(std::string_view xml);

// A fake KSeF for the client's tests: a LocalHttpsServer speaking the 2.0
// interface under /v2, with the ministry's two public-key certificates of its
// own (one for the KSeF token, one for the symmetric keys). It issues
// challenges; authenticates by a KSeF token (the RSA-OAEP "token|ms" checked
// against the challenge) or by a signed AuthTokenRequest; gives access and
// refresh tokens and refuses a run-out access token with 401; opens online
// sessions whose invoices it decrypts with the session's key, checks hashes
// and sizes and validates against their FA schema; pages session lists and
// queries; closes sessions and gives receipts of the UPO v4-3 schema; opens
// batch sessions, takes their encrypted parts at upload addresses of its own
// and unpacks the package; marks invoices declared or found offline; makes
// and revokes tokens; issues KSeF certificates for signed requests. Refusals
// carry KSeF's exception JSON (401 problem details).
class FakeKsef {
 public:
  using Request = LocalHttpsServer::Request;
  using Response = LocalHttpsServer::Response;

  FakeKsef();
  ~FakeKsef();
  FakeKsef(const FakeKsef&) = delete;
  FakeKsef& operator=(const FakeKsef&) = delete;

  // Writes the [KSeF] settings of Kalder.ini for the environment (0, 1, or
  // -1 for both) to this server, forgets the kept certificates, and trusts
  // its authority.
  void Install(int environment = -1);

  LocalHttpsServer& server() { return *server_; }
  // Requests whose target starts with the prefix (a path like
  // "/v2/auth/ksef-token").
  int Count(std::string_view prefix) const;
  std::vector<Request> Requests(std::string_view prefix) const;

  // A KSeF token KSeF knows for the NIP, with both invoice permissions.
  void AddAuthorisationToken(const std::string& nip, const std::string& token);

  // Answers a request before the fake does (a scripted failure).
  std::function<std::optional<Response>(const Request&)> intercept;
  // KSeF's answers for too many requests (429 with Retry-After and the
  // status object) and of a server out of service (503), to script with
  // intercept.
  static Response TooManyRequests(int retryAfterSeconds);
  static Response ServiceUnavailable();

  // KSeF's clock (seconds since 1970 UTC): the time of its challenges and
  // of every answer's Date header, and the start of the access tokens'
  // lifetime. Empty: the system's.
  std::function<std::int64_t()> clock;
  // The access tokens given run out this long after they are given, by the
  // fake's clock (0: accessTokenValidUntil, else never).
  int accessTokenLifetime = 0;
  // Every text of a JSON answer outside ASCII is written as \u escapes
  // (characters past U+FFFF as surrogate pairs), as RFC 8259 allows.
  bool escapeNonAscii = false;
  // The next count answers to requests of the method whose path ends with
  // the suffix are lost after the fake did the work: the connection is
  // dropped, or with delayMs the answer comes that late (past the client's
  // wait, the client gives up first).
  void LoseAnswers(const std::string& method, const std::string& pathSuffix, int count,
                   int delayMs = 0);
  // The next count answers to such requests that the fake took (2xx) are
  // held after it did the work: the connection stays open without an
  // answer until the client goes (its process killed) or a minute passes.
  // AwaitHeld waits until so many were held in all; false after 30 s.
  void HoldAnswers(const std::string& method, const std::string& pathSuffix, int count);
  bool AwaitHeld(int count = 1);
  // KSeF's duplicate check (440 for a second invoice of the seller, kind and
  // number); off, a second one is taken as another invoice, as when KSeF
  // does not report it.
  bool checkDuplicates = true;
  // The pages of the session's invoice list (GET /v2/sessions/{ref}/invoices)
  // answered, each by the next call of next, through intercept (a scripted
  // list, until intercept is set again).
  void ScriptSessionList(const std::string& sessionReference, std::function<Response()> next);
  // KSeF ends every open online session on its side (its time ran out);
  // later invoices sent in one are refused with 21180.
  void EndOnlineSessions();
  // A closed session's status is 150 (processing, no receipt) for so many
  // questions first.
  int processingStatusAnswers = 0;

  // Scripting of the answers.
  int authenticationPendingPolls = 0;  // authentication statuses answered 100 first
  std::string accessTokenValidUntil;   // as written in the tokens given, when set
  int inProgressStatusAnswers = 0;     // invoice statuses answered 150 first
  // P_2 -> status code and reason of its refusal.
  std::map<std::string, std::pair<int, std::string>> rejectInvoiceNumber;
  bool omitKsefNumberOnAccept = false;
  bool omitBatchPartUrl = false;
  int tokenPendingPolls = 0;  // a new token is Pending for so many questions
  // The next requests naming the key id answer 21470 (the key withdrawn).
  int refuseKeyIdAnswers = 0;
  // Every access token given so far ends at once (KSeF answers 401).
  void ExpireAccessTokens();

  // One invoice KSeF received.
  struct Invoice {
    std::string sessionReference;
    std::string elementReference;  // the invoice's reference number
    std::string ksefNumber;        // empty until accepted, or when refused
    std::string invoiceNumber;     // P_2
    std::string xml;
    std::string sentAt;  // timestamps as KSeF writes them
    std::string acquiredAt;
    // Declared offline (offlineMode), or taken as offline for an issue
    // date (P_1) before the day it came.
    bool offline = false;
    int code = 150;
    std::string description;
    std::vector<std::string> details;
    int statusQueries = 0;
    // A duplicate (440): the invoice of the same seller, kind and number
    // KSeF took before, and its session.
    std::string originalKsefNumber;
    std::string originalSession;
  };
  std::vector<Invoice> Invoices() const;
  // Adds invoices to a session's list directly (paging tests); each gets a
  // reference and, with accepted, a KSeF number.
  void AddSessionInvoices(const std::string& sessionReference, int count, bool accepted);

  // One authentication: by token or signed, and whether it was ended.
  struct Authentication {
    std::string referenceNumber;
    std::string nip;
    bool signedRequest = false;
    bool ended = false;
  };
  std::vector<Authentication> Authentications() const;

  // One session: online or batch.
  struct Session {
    std::string referenceNumber;
    std::string nip;
    bool batch = false;
    bool closed = false;
    bool offline = false;    // a batch declared offline
    std::string systemCode;  // of its formCode
    // Set by SetSessionStatus: the code and description answered, and
    // whether the receipt is given.
    int code = 0;
    std::string description;
    std::optional<bool> upo;
  };
  std::vector<Session> Sessions() const;
  void SetSessionStatus(const std::string& referenceNumber, int code,
                        const std::string& description, bool upo);
  // A session known to KSeF without going through the client.
  void AddSession(const std::string& referenceNumber, bool batch);
  // The receipt of a session as it would be given.
  std::string UpoOf(const std::string& referenceNumber) const;
  // An invoice a receipt names without any row of the client (by number).
  void AddUpoDocument(const std::string& referenceNumber, const std::string& invoiceNumber,
                      const std::string& ksefNumber);

  // Invoices stored at KSeF for the query and download: issue date
  // (YYYY-MM-DD), the file, and the subject (Subject1, Subject2) it is found
  // by (any when empty).
  void AddStoredInvoice(const std::string& ksefNumber, const std::string& issueDate,
                        const std::string& body, const std::string& subject = {});
  std::string lastQueryBody;

  // Tokens generated (reference number -> token) and revoked.
  std::map<std::string, std::string> GeneratedTokens() const;
  std::set<std::string> RevokedTokenNumbers() const;
  std::string lastGenerateBody;

  // What a batch carried, unpacked: entry names and contents.
  std::vector<std::pair<std::string, std::string>> BatchEntries(
      const std::string& referenceNumber) const;
  std::string lastBatchError;  // why the fake refused a batch step, for failing tests

  // Certificate requests: KSeF's certificate authority issues a KSeF
  // certificate (type Offline or Authentication, 16 hexadecimal digits of
  // serial number) for a PKCS #10 request whose subject is exactly the data
  // it gave for the signer of the session (a signed one only); the verdict
  // is 100 for so many questions first.
  int enrollmentPendingPolls = 0;
  struct Enrollment {
    std::string referenceNumber;
    std::string nip;
    std::string type;
    int code = 100;  // 200 issued, 400 refused
    std::string serial;
    platform::crypto::Certificate certificate;
  };
  std::vector<Enrollment> Enrollments() const;

  // A valid KSeF number of the NIP and date (YYYYMMDD).
  static std::string MakeKsefNumber(const std::string& nip, const std::string& date, int serial);

 private:
  struct Access {
    std::string nip;
    std::string authReference;
    bool write = true;
    bool read = true;
    bool signedRequest = false;
  };
  struct Auth {
    std::string nip;
    std::string authenticationToken;
    int polls = 0;
    int code = 100;
    std::string description;
    bool redeemed = false;
    bool signedRequest = false;
    bool ended = false;
    bool write = true;
    bool read = true;
    std::string tokenReference;
    std::string signer;  // the common name of a signed request's certificate
  };
  struct EnrollmentState {
    Enrollment enrollment;
    int polls = 0;
    std::string name;
  };
  struct Batch {
    platform::crypto::Bytes key;
    platform::crypto::Bytes iv;
    std::string fileHash;
    std::int64_t fileSize = 0;
    std::vector<std::pair<std::int64_t, std::string>> partSpecs;  // size, hash
    std::map<int, std::string> parts;
    std::vector<std::pair<std::string, std::string>> entries;
  };
  struct OnlineKey {
    platform::crypto::Bytes key;
    platform::crypto::Bytes iv;
  };
  struct Stored {
    std::string ksefNumber, issueDate, body, subject;
  };
  struct Generated {
    std::string nip;
    std::string token;
    int polls = 0;
    bool write = false;
  };

  struct LostAnswer {
    std::string method, pathSuffix;
    int count = 0;
    int delayMs = 0;
    bool hold = false;
  };

  // The answer as the client gets it: Handle's, with its Date, escaped
  // and lost as scripted.
  Response Answer(const Request& request);
  Response Handle(const Request& request);
  Response PublicKeys();
  Response Challenge();
  Response KsefToken(const Request& request);
  Response XadesSignature(const Request& request);
  Response AuthStatus(const Request& request, const std::string& reference);
  Response Redeem(const Request& request);
  Response RefreshToken(const Request& request);
  Response EndAuthentication(const Request& request);
  Response OpenOnline(const Request& request, const Access& access);
  Response SendInvoice(const Request& request, const Access& access, const std::string& reference);
  Response CloseSession(const Access& access, const std::string& reference, bool batch);
  Response SessionStatus(const Access& access, const std::string& reference);
  Response SessionInvoices(const Request& request, const Access& access,
                           const std::string& reference, bool failedOnly);
  Response InvoiceStatus(const Access& access, const std::string& reference,
                         const std::string& element);
  Response InvoiceUpo(const Access& access, const std::string& reference,
                      const std::string& ksefNumber);
  Response SessionUpo(const Access& access, const std::string& reference,
                      const std::string& upoReference);
  Response Query(const Request& request, const Access& access);
  Response GetInvoice(const Access& access, const std::string& ksefNumber);
  Response CreateToken(const Request& request, const Access& access);
  Response TokenStatus(const Access& access, const std::string& reference);
  Response RevokeToken(const Access& access, const std::string& reference);
  Response OpenBatch(const Request& request, const Access& access);
  Response EnrollmentData(const Access& access);
  Response Enroll(const Request& request, const Access& access);
  Response EnrollmentStatus(const Access& access, const std::string& reference);
  Response RetrieveCertificates(const Request& request, const Access& access);
  // The subject KSeF requires in a request of the authentication's signer.
  std::vector<std::pair<std::string, std::string>> SignerSubject(const Access& access) const;
  Response UploadPart(const Request& request, const std::string& reference, int ordinal);

  Response Started(Auth auth);
  // The access of a protected request, or null (the 401 to give in refusal).
  const Access* AccessOf(const Request& request, Response& refusal);
  Session* SessionByReference(const std::string& referenceNumber);
  std::string NewReference(const char* kind);
  std::string Now() const;
  std::int64_t ClockSeconds() const;
  std::string UpoLocked(const std::string& referenceNumber) const;
  std::string InvoiceJson(const Invoice& invoice) const;
  void Accept(Invoice& invoice);
  // A key id the fake does not take (or a refusal scripted).
  bool KeyIdRefused(const std::string& keyId, const platform::crypto::PrivateKey& key);

  mutable std::mutex mutex_;
  std::unique_ptr<LocalHttpsServer> server_;
  platform::crypto::PrivateKey tokenKey_;
  platform::crypto::PrivateKey symmetricKey_;
  std::string tokenCertificate_;                         // Base64 DER
  std::string symmetricCertificate_;                     // Base64 DER
  std::map<std::string, std::set<std::string>> tokens_;  // nip -> KSeF tokens
  std::map<std::string, std::uint64_t> challenges_;      // challenge -> its milliseconds
  std::map<std::string, Auth> auths_;                    // reference -> authentication
  std::map<std::string, Access> access_;                 // access token -> its access
  std::map<std::string, std::string> refresh_;           // refresh token -> authentication
  std::vector<Session> sessions_;
  std::map<std::string, OnlineKey> onlineKeys_;
  std::vector<Invoice> invoices_;
  std::map<std::string, std::vector<std::tuple<std::string, std::string, std::string>>> extraUpo_;
  std::vector<Stored> stored_;
  std::map<std::string, Generated> generated_;
  std::set<std::string> revoked_;
  std::map<std::string, Batch> batches_;
  std::vector<EnrollmentState> enrollments_;
  std::vector<LostAnswer> lost_;
  int held_ = 0;
  std::condition_variable heldSignal_;
  std::unique_ptr<kalder::testing::TestIdentity> authority_;  // made at the first request
  int serial_ = 0;
};

}  // namespace kalder::testing
