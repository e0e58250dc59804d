#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "base/amount/amount.h"
#include "edeclarations/jpk/jpkgate.h"
#include "jpk/gateway/jpksettings.h"
#include "platform/net/http.h"

class RunProgress;

// The clients of the finance ministry's JPK services over platform/net: the
// e-document gateway (eDokumenty: announce a package, upload its encrypted
// parts to the blob storage the gateway names, finish, ask the status) and
// the two micro-JPK services (JPKMicroOld, JPKMicroNew: one file with
// authorisation data). Every request is HTTPS to the host of the settings;
// a CA file of the settings is trusted by its own requests only.

// The program's status of a gateway code: class * 1000 + code, the class 1
// not accepted (101, 103-119, 121-199), 2 processed (200-299), 4 error (300,
// 400 and above), 3 anything else (in progress or undetermined). A code
// outside 0..999 gives 3000.
int GatewayStatusOfCode(int code);

// The text of a failed request: string 65361 when the server's certificate is
// not trusted, else "Błąd HTTP nr <code>/<stage>.<number>:\n<reason>".
std::string FormatGateHttpError(std::string_view stage, int number,
                                const platform::net::HttpResponse& response);

// The replies of the storage interface are read into 16384 bytes at most.
inline constexpr std::size_t kJpkReplyLimit = 16384;

// A gateway at the host of one of the settings. Connecting checks the
// settings; each request then goes out on its own.
class NetGate : public Gate {
 public:
  explicit NetGate(JpkServiceSetting setting) : setting_(std::move(setting)) {}

  std::string HostName() const override { return setting_.host; }
  std::string Connect() override;
  void Close() override { connected_ = false; }
  bool IsConnected() const { return connected_; }
  // Only the e-document gateway takes packages.
  std::string UploadSigned(std::string_view signedDocument, const std::vector<FilePart>& parts,
                           std::string& ref, int& status, std::string& description,
                           std::string& upo) override;

  // "https://" + host (with the port when it is not 443 and the setting
  // names none) + path.
  std::string Url(std::string_view path) const;
  platform::net::HttpRequest MakeRequest(std::string method, std::string_view path) const;
  const JpkServiceSetting& setting() const { return setting_; }

 private:
  JpkServiceSetting setting_;
  bool connected_ = false;
};

// The e-document gateway.
class eDokumenty : public NetGate {
 public:
  eDokumenty() : NetGate(JpkGateService()) {}

  std::string Connect() override;
  std::string QueryStatus(std::string_view ref, int& status, std::string& description,
                          std::string& upo) override;
  std::string UploadSigned(std::string_view signedDocument, const std::vector<FilePart>& parts,
                           std::string& ref, int& status, std::string& description,
                           std::string& upo) override {
    return Upload(signedDocument, parts, ref, status, description, upo, false, nullptr);
  }
  // The whole upload of a package whose parts are encrypted: an empty text
  // when it was delivered and finished (the status query may still have
  // failed: then 3000 "status nieokreślony"), or when the finishing request
  // went out and its answer was lost: the gateway may have filed the
  // package, so its status is asked at once and, failing that, it is 3000
  // kJpkStatusUnknown with the reference kept. Interactive: a second's pause
  // before the status query and its failure shown. The progress window, when
  // given, shows the steps (from firstStep on) and cannot be cancelled
  // meanwhile.
  std::string Upload(std::string_view signedDocument, const std::vector<FilePart>& parts,
                     std::string& ref, int& status, std::string& description, std::string& upo,
                     bool interactive, RunProgress* progress, int firstStep = 0);

  // One request to "/api/Storage/" + operation; the error text, empty on
  // success. The reply body is kept when the status is not 200 or readAlways.
  // lost: the request went out whole and no answer of the gateway came back
  // (none, cut short, too long, or a status without its error report), so
  // the gateway may have acted on it.
  struct Reply {
    long status = 0;
    std::string body;
    bool lost = false;
  };
  std::string CallStorageApi(std::string_view verb, std::string_view operation,
                             std::string_view contentType, std::string_view body,
                             bool readAlways, Reply& reply);
};

// The micro-JPK services: one JPK file with authorisation data.
class JPKMicro : public NetGate {
 public:
  using NetGate::NetGate;
  // The error text, empty on success; a failed sending leaves status 1000.
  virtual std::string SendWithAuthData(std::string_view xml, std::string_view fileName,
                                       std::string_view nip, std::string_view firstName,
                                       std::string_view surname, PackedDate birthDate,
                                       std::string_view email, CAmount income, std::string& ref,
                                       int& status, std::string& description,
                                       std::string& upo) = 0;

 protected:
  // The status of a micro answer: no code means the receipt alone tells; a
  // 407 is followed to the earlier document once.
  void Classify(bool haveCode, int code, std::string& error, int& status,
                std::string& description, std::string& upo);

 private:
  bool following_ = false;
};

class JPKMicroNew : public JPKMicro {
 public:
  JPKMicroNew() : JPKMicro(JpkMicroService()) {}
  int Port() const override { return 5064; }
  std::string QueryStatus(std::string_view ref, int& status, std::string& description,
                          std::string& upo) override;
  std::string SendWithAuthData(std::string_view xml, std::string_view fileName,
                               std::string_view nip, std::string_view firstName,
                               std::string_view surname, PackedDate birthDate,
                               std::string_view email, CAmount income, std::string& ref,
                               int& status, std::string& description, std::string& upo) override;
};

class JPKMicroOld : public JPKMicro {
 public:
  JPKMicroOld() : JPKMicro(JpkMicroOldService()) {}
  std::string AgentName() const override { return "mikro-jpk"; }
  std::string QueryStatus(std::string_view ref, int& status, std::string& description,
                          std::string& upo) override;
  std::string SendWithAuthData(std::string_view xml, std::string_view fileName,
                               std::string_view nip, std::string_view firstName,
                               std::string_view surname, PackedDate birthDate,
                               std::string_view email, CAmount income, std::string& ref,
                               int& status, std::string& description, std::string& upo) override;
  std::string GetUpo(std::string_view ref, std::string& upo);
};

// The namespace of the micro-JPK document.
inline constexpr const char* kJpkMicroNamespace = "http://jpk.mf.gov.pl/wzor/2018/01/23/jpkmicro";
// The JPKMicro document with the authorisation data (and the e-mail when
// given), with the XML declaration.
std::string BuildJpkMicroDocument(std::string_view nip, std::string_view firstName,
                                  std::string_view surname, PackedDate birthDate,
                                  std::string_view email, CAmount income);
// ".\n" and the reply's "Message", "\n" and its "Errors" each after "\n- ".
std::string FormatMicroErrorReply(std::string_view reply);
// The next text outside tags from pos (which moves to the '<' that ends it).
std::string ExtractHtmlText(std::string_view page, std::size_t& pos);
// The JSON text of a string (quotes and escapes).
std::string JsonQuoted(std::string_view text);

// The gateway client of a variant (the JPK subsystem's factory).
std::unique_ptr<Gate> MakeJpkGateClient(JpkGateKind kind);
