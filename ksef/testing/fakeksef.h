#pragma once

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
#include "platform/net/testing/localhttpsserver.h"

namespace kalder::testing {

// True when the FA document is valid against the schema of its version (FA
// (1), FA (2) or FA (3) by its namespace), checked by libxml2 with the
// offline catalog of the repository's schemas.
bool ValidateFaDocument(std::string_view xml);

// A fake KSeF for the client's tests: a LocalHttpsServer with its own RSA
// key speaking the REST interface the client uses. It issues challenges,
// checks the encrypted "token|milliseconds" against them, checks hashes and
// sizes of what is sent, validates every invoice against its FA schema,
// pages status lists and queries by 100, checks a signed InitRequest and
// unpacks the batch it describes, and gives receipts (UPO) of the shape the
// client reads. Refusals carry KSeF's exception JSON.
class FakeKsef {
 public:
  using Request = LocalHttpsServer::Request;
  using Response = LocalHttpsServer::Response;

  FakeKsef();
  ~FakeKsef();
  FakeKsef(const FakeKsef&) = delete;
  FakeKsef& operator=(const FakeKsef&) = delete;

  // Writes the [KSeF] settings of Kalder.ini for the environment (0, 1, or
  // -1 for both) to this server and its key, and trusts its authority.
  void Install(int environment = -1);

  LocalHttpsServer& server() { return *server_; }
  std::string PublicKeyBase64() const;
  // Requests whose target starts with the prefix (a path like
  // "/api/online/Session/InitToken").
  int Count(std::string_view prefix) const;
  std::vector<Request> Requests(std::string_view prefix) const;

  // An authorisation token KSeF knows for the NIP.
  void AddAuthorisationToken(const std::string& nip, const std::string& token);

  // Answers a request before the fake does (a scripted failure).
  std::function<std::optional<Response>(const Request&)> intercept;

  // Scripting of the answers.
  // A challenge timestamp and the milliseconds since 1970 it stands for, used
  // instead of the current time when set.
  std::string challengeTimestamp;
  std::uint64_t challengeMilliseconds = 0;
  int inProgressStatusAnswers = 0;    // invoice statuses answered 100 first
  std::map<std::string, std::string> rejectInvoiceNumber;  // P_2 -> reason (code 445)
  bool omitSendTimestamp = false;     // 202 of Send without "timestamp"
  bool omitKsefNumberOnAccept = false;
  bool omitBatchPartUrl = false;
  std::vector<std::pair<std::string, std::string>> batchUploadHeaders = {{"x-ms-blob-type", "BlockBlob"}};

  // One invoice KSeF received.
  struct Invoice {
    std::string sessionReference;
    std::string elementReference;
    std::string ksefNumber;       // empty until accepted, or when rejected
    std::string invoiceNumber;    // P_2
    std::string xml;
    std::string sentAt;           // timestamps as KSeF writes them
    std::string acquiredAt;
    int code = 100;
    std::string description;
    int statusQueries = 0;
  };
  std::vector<Invoice> Invoices() const;
  // Adds invoices to a session's status list directly (paging tests); each
  // gets an element reference and, with accepted, a KSeF number.
  void AddSessionInvoices(const std::string& sessionReference, int count, bool accepted);

  // One session: interactive (token or signed) or batch.
  struct Session {
    std::string referenceNumber;
    std::string sessionToken;
    std::string nip;
    bool batch = false;
    bool signedSession = false;
    bool terminated = false;
    bool finished = false;      // batch: Finish received
    bool uploaded = false;
    std::string entityType = "P";
    // The common status service: code, description, and whether the UPO is given.
    int commonCode = 0;
    std::string commonDescription;
  };
  std::vector<Session> Sessions() const;
  // Sets what the common status service answers for a session: the code
  // and description, with a receipt of its invoices when upo.
  void SetCommonStatus(const std::string& referenceNumber, int code, const std::string& description,
                       bool upo);
  // A session known to KSeF without going through the client (a batch left
  // open, an interactive session of another workstation).
  void AddSession(const std::string& referenceNumber, bool batch);
  // The UPO XML of a session as it would be given.
  std::string UpoOf(const std::string& referenceNumber) const;
  // An invoice a receipt names without any row of the client (by number).
  void AddUpoDocument(const std::string& referenceNumber, const std::string& invoiceNumber,
                      const std::string& ksefNumber);

  // Invoices stored at KSeF for the query and download: issue date
  // (YYYY-MM-DD) and the answer body of Invoice/Get.
  void AddStoredInvoice(const std::string& ksefNumber, const std::string& issueDate,
                        const std::string& body);
  // The last query body's criteria.
  std::string lastQueryBody;

  // Tokens generated (number -> token) and revoked.
  std::map<std::string, std::string> GeneratedTokens() const;
  std::set<std::string> RevokedTokenNumbers() const;
  std::string lastGenerateBody;

  // What the batch carried, unpacked: entry names and contents.
  std::vector<std::pair<std::string, std::string>> BatchEntries(const std::string& referenceNumber) const;
  std::string lastBatchError;  // why the fake refused a batch step, for failing tests

  // A valid KSeF number of the NIP and date (YYYYMMDD).
  static std::string MakeKsefNumber(const std::string& nip, const std::string& date, int serial);

 private:
  Response Handle(const Request& request);
  Response Challenge(const Request& request);
  Response InitToken(const Request& request);
  Response InitSigned(const Request& request);
  Response Terminate(const Request& request);
  Response Send(const Request& request);
  Response InvoiceStatus(const Request& request);
  Response SessionStatus(const Request& request);
  Response CommonStatus(const Request& request);
  Response UpoOnDemand(const Request& request);
  Response Query(const Request& request);
  Response GetInvoice(const Request& request);
  Response GenerateToken(const Request& request);
  Response RevokeToken(const Request& request);
  Response BatchInit(const Request& request);
  Response BatchUpload(const Request& request);
  Response BatchFinish(const Request& request);

  Session* SessionByToken(const Request& request);
  Session* SessionByReference(const std::string& referenceNumber);
  std::string NewReference(const char* kind);
  std::string Now() const;
  std::string UpoLocked(const std::string& referenceNumber) const;
  void Accept(Invoice& invoice);

  struct Batch {
    std::string nip;
    platform::crypto::Bytes key;
    platform::crypto::Bytes iv;
    std::string packageHash;
    std::int64_t packageSize = 0;
    std::string partHash;
    std::int64_t partSize = 0;
    std::string partName;
    std::vector<std::pair<std::string, std::string>> entries;
  };

  mutable std::mutex mutex_;
  std::unique_ptr<LocalHttpsServer> server_;
  platform::crypto::PrivateKey key_;
  platform::crypto::Bytes publicKeyInfo_;
  std::map<std::string, std::set<std::string>> tokens_;   // nip -> tokens
  std::map<std::string, std::pair<std::string, std::uint64_t>> challenges_;  // challenge -> nip, ms
  std::vector<Session> sessions_;
  std::vector<Invoice> invoices_;
  std::map<std::string, std::vector<std::tuple<std::string, std::string, std::string>>> extraUpo_;
  std::map<std::string, bool> upoGiven_;
  std::vector<std::tuple<std::string, std::string, std::string>> stored_;  // number, date, body
  std::map<std::string, std::string> generated_;
  std::map<std::string, std::string> generatedNip_;
  std::set<std::string> revoked_;
  std::map<std::string, Batch> batches_;
  int serial_ = 0;
};

}  // namespace kalder::testing
