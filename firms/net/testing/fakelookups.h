#pragma once

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "platform/net/testing/localhttpsserver.h"
#include "platform/testing/tempdir.h"

namespace kalder::testing {

// The settings sandbox of a lookup test: Kalder.ini in a temporary folder with
// a short time-out, no proxy for 127.0.0.1, and trust in the fakes' authority
// (each LocalHttpsServer makes its own, so Trust follows the one in use).
class LookupSandbox {
 public:
  LookupSandbox();
  ~LookupSandbox();
  // Points [lookups] key (or another section's) at the server and trusts it.
  void Use(const LocalHttpsServer& server, const char* key, const char* section = "lookups");
  void Trust(const std::string& caFile);

 private:
  ScopedSandbox sandbox_;
  ScopedEnv noProxy_;
  ScopedEnv noProxyUpper_;
  std::string previousCa_;
};

// A fake service: its handler answers, unless a test puts another answer in
// its place (hostile pages, stalls).
class FakeService {
 public:
  using Request = LocalHttpsServer::Request;
  using Response = LocalHttpsServer::Response;

  explicit FakeService(std::function<Response(const Request&)> answer);
  virtual ~FakeService() = default;

  LocalHttpsServer& server() { return server_; }
  std::vector<Request> requests() const { return server_.requests(); }
  // Every later request gets this answer instead.
  void Replace(std::function<Response(const Request&)> answer) { replaced_ = std::move(answer); }

 private:
  std::function<Response(const Request&)> answer_;
  std::function<Response(const Request&)> replaced_;
  LocalHttpsServer server_;
};

// The operation named by a SOAP request: the local name of the Body's first
// element; empty when the body is no SOAP envelope.
std::string SoapOperation(const std::string& body);
// The text of the first element of that local name in a request body.
std::string SoapRequestValue(const std::string& body, const std::string& name);

// The REGON register (BIR 1.1): log-in with the key, searches by Nip or Regon
// only with the session id in the sid header, log-out.
struct RegonRecord {
  std::string regon, nip, name, voivodeship, county, commune, town, postalCode, street, house,
      flat, kind, postOffice;
};
class FakeRegonService : public FakeService {
 public:
  static constexpr const char* kSid = "sesja7x9";
  FakeRegonService();
  std::string key = "abcde12345abcde12345";
  std::vector<RegonRecord> records;
  bool mtom = false;

 private:
  Response Answer(const Request& request) const;
};

// VIES checkVat: numbers (country code and number) with their answers; any
// other number is invalid; faults by number.
struct ViesRecord {
  std::string name, address;
};
class FakeViesService : public FakeService {
 public:
  FakeViesService();
  std::map<std::string, ViesRecord> valid;
  std::map<std::string, std::string> faults;

 private:
  Response Answer(const Request& request) const;
};

// The ministry's SOAP status service: a code and message per NIP ("N" for any other).
class FakeVatStatusService : public FakeService {
 public:
  FakeVatStatusService();
  std::map<std::string, std::pair<std::string, std::string>> codes;

 private:
  Response Answer(const Request& request) const;
};

// The older page: the form's NIP field gives a page per NIP.
class FakeOldVatStatusPage : public FakeService {
 public:
  FakeOldVatStatusPage();
  std::string path = "/";
  std::string field = "NIP";
  std::map<std::string, std::string> pages;

 private:
  Response Answer(const Request& request) const;
};

}  // namespace kalder::testing
