#include "ksef/testing/fakeksef.h"

#include <libxml/catalog.h>
#include <libxml/parser.h>
#include <libxml/xmlschemas.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <fstream>

#include "base/hash/base64.h"
#include "base/hash/sha256.h"
#include "base/json/jsonnode.h"
#include "base/settings/machineini.h"
#include "base/xml/xmldom.h"
#include "docgen/zip/zipfile.h"
#include "ksef/settings/ksefsettings.h"
#include "platform/crypto/aes.h"
#include "platform/crypto/random.h"
#include "platform/crypto/testing/testpki.h"
#include "platform/net/http.h"

namespace kalder::testing {
namespace {

using Bytes = platform::crypto::Bytes;

std::string Hex(const unsigned char* data, std::size_t n) {
  static const char* digits = "0123456789ABCDEF";
  std::string out;
  for (std::size_t i = 0; i < n; ++i) {
    out += digits[data[i] >> 4];
    out += digits[data[i] & 15];
  }
  return out;
}

std::string RandomHex(std::size_t bytes) {
  const Bytes b = platform::crypto::RandomBytes(bytes);
  return Hex(b.data(), b.size());
}

std::string B64(std::string_view data) { return Base64Encode(data.data(), data.size(), false); }

std::string Sha256B64(const void* data, std::size_t n) {
  unsigned char d[32];
  Sha256Digest(data, n, d);
  return Base64Encode(d, sizeof d, false);
}

Bytes Unbase64(const std::string& text) {
  Bytes out(text.size() + 4);
  const long n = Base64Decode(text.data(), text.size(), out.data());
  if (n < 0) return {};
  out.resize(static_cast<std::size_t>(n));
  return out;
}

std::string JsonText(std::string_view text) {
  std::string out;
  for (const char c : text) {
    if (c == '"' || c == '\\') out += '\\';
    out += c;
  }
  return out;
}

FakeKsef::Response Json(int status, const std::string& body) {
  FakeKsef::Response r;
  r.status = status;
  r.body = body;
  r.headers.emplace_back("Content-Type", "application/json");
  return r;
}

// KSeF's exception answer.
FakeKsef::Response Refuse(int status, int code, const std::string& description) {
  return Json(status, "{\"exception\":{\"serviceCtx\":\"srvTEMFA\",\"serviceCode\":\"" + RandomHex(8) +
                          "\",\"serviceName\":\"fake\",\"timestamp\":\"2024-01-01T00:00:00.000Z\","
                          "\"referenceNumber\":\"\",\"exceptionDetailList\":[{\"exceptionCode\":" +
                          std::to_string(code) + ",\"exceptionDescription\":\"" +
                          JsonText(description) + "\"}]}}");
}

// A parsed JSON body kept with its text.
struct Body {
  explicit Body(const std::string& text) : text_(text) { tree_.reset(JsonParse(text_.data())); }
  const JsonNode* root() const { return tree_.get(); }
  std::string String(std::initializer_list<const char*> path) const {
    const JsonNode* n = root();
    for (const char* key : path) n = JsonGet(n, key);
    return n->kind == JsonKind::String && n->textValue ? n->textValue : "";
  }
  std::int64_t Int(std::initializer_list<const char*> path) const {
    const JsonNode* n = root();
    for (const char* key : path) n = JsonGet(n, key);
    return n->intValue;
  }
  std::string text_;
  JsonTree tree_;
};

int QueryInt(const std::string& target, const char* name) {
  const std::string key = std::string(name) + "=";
  const std::size_t at = target.find(key);
  return at == std::string::npos ? -1 : std::atoi(target.c_str() + at + key.size());
}

std::string PathOf(const std::string& target) { return target.substr(0, target.find('?')); }

bool StartsWith(std::string_view text, std::string_view prefix) {
  return text.substr(0, prefix.size()) == prefix;
}

std::string TodayDigits() {
  const std::time_t t = std::time(nullptr);
  std::tm tm{};
  gmtime_r(&t, &tm);
  char out[16];
  std::strftime(out, sizeof out, "%Y%m%d", &tm);
  return out;
}

std::mutex& SchemaMutex() {
  static std::mutex m;
  return m;
}

}  // namespace

bool ValidateFaDocument(std::string_view xml) {
  std::string file;
  if (xml.find("http://crd.gov.pl/wzor/2025/06/25/13775/") != std::string_view::npos)
    file = "schemat_FA(3)_v1-0E.xsd";
  else if (xml.find("http://crd.gov.pl/wzor/2023/06/29/12648/") != std::string_view::npos)
    file = "schemat_FA(2)_v1-0E.xsd";
  else if (xml.find("http://crd.gov.pl/wzor/2021/11/29/11089/") != std::string_view::npos)
    file = "schemat_FA(1)_v1-0E.xsd";
  else
    return false;
  std::lock_guard<std::mutex> lock(SchemaMutex());
  static std::map<std::string, xmlSchemaPtr> schemas;
  static bool catalog = false;
  if (!catalog) {
    xmlInitParser();
    xmlLoadCatalog((std::string(KALDER_SCHEMAS_DIR) + "/catalog.xml").c_str());
    catalog = true;
  }
  xmlSchemaPtr& schema = schemas[file];
  if (!schema) {
    const std::string path = std::string(KALDER_SCHEMAS_DIR) + "/ksef/" + file;
    xmlSchemaParserCtxtPtr pctx = xmlSchemaNewParserCtxt(path.c_str());
    xmlSchemaSetParserErrors(pctx, nullptr, nullptr, nullptr);
    schema = xmlSchemaParse(pctx);
    xmlSchemaFreeParserCtxt(pctx);
    if (!schema) return false;
  }
  xmlDocPtr doc = xmlReadMemory(xml.data(), static_cast<int>(xml.size()), "fa.xml", nullptr,
                                XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING);
  if (!doc) return false;
  xmlSchemaValidCtxtPtr vctx = xmlSchemaNewValidCtxt(schema);
  xmlSchemaSetValidErrors(vctx, nullptr, nullptr, nullptr);
  const bool ok = xmlSchemaValidateDoc(vctx, doc) == 0;
  xmlSchemaFreeValidCtxt(vctx);
  xmlFreeDoc(doc);
  return ok;
}

std::string FakeKsef::MakeKsefNumber(const std::string& nip, const std::string& date, int serial) {
  char middle[16];
  std::snprintf(middle, sizeof middle, "%012X", static_cast<unsigned>(serial) * 2654435761u);
  std::string n = nip + "-" + date + "-" + middle + "-";
  unsigned crc = 0;
  for (int i = 0; i < 32; ++i) {
    crc ^= static_cast<unsigned char>(n[static_cast<std::size_t>(i)]);
    for (int bit = 0; bit < 8; ++bit) crc = (crc & 0x80u) ? ((crc << 1) ^ 0x07u) & 0xFFu : (crc << 1) & 0xFFu;
  }
  char check[4];
  std::snprintf(check, sizeof check, "%02X", crc);
  return n + check;
}

FakeKsef::FakeKsef() {
  // One key for every fake of the run: making it is the slow part.
  static const TestIdentity id =
      MakeTestIdentity({{{"CN", "Fake KSeF"}}, 11, 0, 0, false, 2048}, nullptr);
  key_ = id.key;
  publicKeyInfo_ = platform::crypto::PublicKeyInfoDer(key_);
  server_ = std::make_unique<LocalHttpsServer>([this](const Request& r) { return Handle(r); });
}

FakeKsef::~FakeKsef() { server_.reset(); }

void FakeKsef::Install(int environment) {
  for (int e = 0; e < 2; ++e) {
    if (environment >= 0 && e != environment) continue;
    SetMachineIniString(kKsefSection, e ? "DemoHost" : "Host", server_->hostPort().c_str());
    SetMachineIniString(kKsefSection, e ? "DemoPublicKey" : "PublicKey", PublicKeyBase64().c_str());
  }
  platform::net::SetTrustedCaFile(server_->caFile());
}

std::string FakeKsef::PublicKeyBase64() const {
  return Base64Encode(publicKeyInfo_.data(), publicKeyInfo_.size(), false);
}

int FakeKsef::Count(std::string_view prefix) const {
  return static_cast<int>(Requests(prefix).size());
}

std::vector<FakeKsef::Request> FakeKsef::Requests(std::string_view prefix) const {
  std::vector<Request> out;
  for (const Request& r : server_->requests())
    if (StartsWith(r.target, prefix)) out.push_back(r);
  return out;
}

void FakeKsef::AddAuthorisationToken(const std::string& nip, const std::string& token) {
  std::lock_guard<std::mutex> lock(mutex_);
  tokens_[nip].insert(token);
}

std::vector<FakeKsef::Invoice> FakeKsef::Invoices() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return invoices_;
}

std::vector<FakeKsef::Session> FakeKsef::Sessions() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return sessions_;
}

std::map<std::string, std::string> FakeKsef::GeneratedTokens() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return generated_;
}

std::set<std::string> FakeKsef::RevokedTokenNumbers() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return revoked_;
}

std::vector<std::pair<std::string, std::string>> FakeKsef::BatchEntries(
    const std::string& referenceNumber) const {
  std::lock_guard<std::mutex> lock(mutex_);
  const auto it = batches_.find(referenceNumber);
  return it == batches_.end() ? std::vector<std::pair<std::string, std::string>>() : it->second.entries;
}

void FakeKsef::AddSessionInvoices(const std::string& sessionReference, int count, bool accepted) {
  std::lock_guard<std::mutex> lock(mutex_);
  for (int i = 0; i < count; ++i) {
    Invoice inv;
    inv.sessionReference = sessionReference;
    inv.elementReference = sessionReference + "-EL-" + std::to_string(++serial_);
    inv.invoiceNumber = "X/" + std::to_string(serial_);
    inv.sentAt = Now();
    if (accepted) Accept(inv);
    invoices_.push_back(inv);
  }
}

void FakeKsef::SetCommonStatus(const std::string& referenceNumber, int code,
                               const std::string& description, bool upo) {
  std::lock_guard<std::mutex> lock(mutex_);
  if (Session* s = SessionByReference(referenceNumber)) {
    s->commonCode = code;
    s->commonDescription = description;
  }
  upoGiven_[referenceNumber] = upo;
}

void FakeKsef::AddSession(const std::string& referenceNumber, bool batch) {
  std::lock_guard<std::mutex> lock(mutex_);
  Session s;
  s.referenceNumber = referenceNumber;
  s.batch = batch;
  s.sessionToken = RandomHex(32);
  sessions_.push_back(s);
}

void FakeKsef::AddUpoDocument(const std::string& referenceNumber, const std::string& invoiceNumber,
                              const std::string& ksefNumber) {
  std::lock_guard<std::mutex> lock(mutex_);
  extraUpo_[referenceNumber].emplace_back(invoiceNumber, ksefNumber, Now());
}

void FakeKsef::AddStoredInvoice(const std::string& ksefNumber, const std::string& issueDate,
                                const std::string& body) {
  std::lock_guard<std::mutex> lock(mutex_);
  stored_.emplace_back(ksefNumber, issueDate, body);
}

std::string FakeKsef::UpoOf(const std::string& referenceNumber) const {
  std::lock_guard<std::mutex> lock(mutex_);
  return UpoLocked(referenceNumber);
}

std::string FakeKsef::UpoLocked(const std::string& referenceNumber) const {
  std::string xml =
      "<?xml version=\"1.0\" encoding=\"UTF-8\"?><Potwierdzenie xmlns=\"" + std::string(kKsefTypesNs) +
      "\"><NazwaPodmiotuPrzyjmujacego>Ministerstwo Finansów</NazwaPodmiotuPrzyjmujacego>"
      "<NumerReferencyjnySesji>" + referenceNumber + "</NumerReferencyjnySesji>";
  for (const Invoice& inv : invoices_) {
    if (inv.sessionReference != referenceNumber || inv.ksefNumber.empty()) continue;
    xml += "<Dokument><NumerKSeFDokumentu>" + inv.ksefNumber + "</NumerKSeFDokumentu><NumerFaktury>" +
           inv.invoiceNumber + "</NumerFaktury><DataPrzeslaniaDokumentu>" + inv.sentAt +
           "</DataPrzeslaniaDokumentu><DataPrzyjeciaDokumentu>" + inv.acquiredAt +
           "</DataPrzyjeciaDokumentu><SkrotDokumentu>" + Sha256B64(inv.xml.data(), inv.xml.size()) +
           "</SkrotDokumentu></Dokument>";
  }
  if (const auto it = extraUpo_.find(referenceNumber); it != extraUpo_.end())
    for (const auto& [number, ksef, at] : it->second)
      xml += "<Dokument><NumerKSeFDokumentu>" + ksef + "</NumerKSeFDokumentu><NumerFaktury>" + number +
             "</NumerFaktury><DataPrzeslaniaDokumentu>" + at +
             "</DataPrzeslaniaDokumentu><DataPrzyjeciaDokumentu>" + at +
             "</DataPrzyjeciaDokumentu></Dokument>";
  return xml + "</Potwierdzenie>";
}

std::string FakeKsef::Now() const {
  const auto now = std::chrono::system_clock::now();
  const std::time_t t = std::chrono::system_clock::to_time_t(now);
  const int ms = static_cast<int>(
      std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()).count() % 1000);
  std::tm tm{};
  gmtime_r(&t, &tm);
  char out[64];
  std::snprintf(out, sizeof out, "%04d-%02d-%02dT%02d:%02d:%02d.%03dZ", tm.tm_year + 1900,
                tm.tm_mon + 1, tm.tm_mday, tm.tm_hour, tm.tm_min, tm.tm_sec, ms);
  return out;
}

std::string FakeKsef::NewReference(const char* kind) {
  return TodayDigits() + "-" + kind + "-" + RandomHex(5) + "-" + RandomHex(5) + "-" + RandomHex(1);
}

FakeKsef::Session* FakeKsef::SessionByToken(const Request& request) {
  const std::string token = request.Header("SessionToken");
  for (Session& s : sessions_)
    if (!token.empty() && s.sessionToken == token && !s.terminated) return &s;
  return nullptr;
}

FakeKsef::Session* FakeKsef::SessionByReference(const std::string& referenceNumber) {
  for (Session& s : sessions_)
    if (s.referenceNumber == referenceNumber) return &s;
  return nullptr;
}

void FakeKsef::Accept(Invoice& invoice) {
  std::string nip = "5260250274";
  for (const Session& s : sessions_)
    if (s.referenceNumber == invoice.sessionReference && !s.nip.empty()) nip = s.nip;
  invoice.ksefNumber = MakeKsefNumber(nip, TodayDigits(), ++serial_);
  invoice.acquiredAt = Now();
  invoice.code = 200;
  invoice.description = "Dokument został poprawnie przetworzony";
}

FakeKsef::Response FakeKsef::Handle(const Request& request) {
  if (intercept)
    if (auto r = intercept(request)) return *r;
  std::lock_guard<std::mutex> lock(mutex_);
  const std::string path = PathOf(request.target);
  const std::string& m = request.method;
  if (m == "POST" && path == "/api/online/Session/AuthorisationChallenge") return Challenge(request);
  if (m == "POST" && path == "/api/online/Session/InitToken") return InitToken(request);
  if (m == "POST" && path == "/api/online/Session/InitSigned") return InitSigned(request);
  if (m == "GET" && path == "/api/online/Session/Terminate") return Terminate(request);
  if (m == "PUT" && path == "/api/online/Invoice/Send") return Send(request);
  if (m == "GET" && StartsWith(path, "/api/online/Invoice/Status/")) return InvoiceStatus(request);
  if (m == "GET" && StartsWith(path, "/api/online/Session/Status")) return SessionStatus(request);
  if (m == "GET" && StartsWith(path, "/api/common/Status/")) return CommonStatus(request);
  if (m == "GET" && StartsWith(path, "/api/common/Upo/ondemand/")) return UpoOnDemand(request);
  if (m == "POST" && path == "/api/online/Query/Invoice/Sync") return Query(request);
  if (m == "GET" && StartsWith(path, "/api/online/Invoice/Get/")) return GetInvoice(request);
  if (m == "POST" && path == "/api/online/Credentials/GenerateToken") return GenerateToken(request);
  if (m == "POST" && path == "/api/online/Credentials/RevokeToken") return RevokeToken(request);
  if (m == "POST" && path == "/api/batch/Init") return BatchInit(request);
  if (m == "PUT" && StartsWith(path, "/api/batch/Upload/")) return BatchUpload(request);
  if (m == "POST" && path == "/api/batch/Finish") return BatchFinish(request);
  return Refuse(404, 10404, "Nieznana usługa");
}

FakeKsef::Response FakeKsef::Challenge(const Request& request) {
  if (request.Header("Content-Type") != "application/json") return Refuse(415, 21001, "Typ treści");
  Body body(request.body);
  if (body.String({"contextIdentifier", "type"}) != "onip")
    return Refuse(400, 21111, "Nieprawidłowy identyfikator");
  const std::string nip = body.String({"contextIdentifier", "identifier"});
  std::string timestamp = challengeTimestamp;
  std::uint64_t ms = challengeMilliseconds;
  if (timestamp.empty()) {
    const auto now = std::chrono::system_clock::now();
    ms = static_cast<std::uint64_t>(
        std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()).count());
    const std::time_t t = static_cast<std::time_t>(ms / 1000);
    std::tm tm{};
    gmtime_r(&t, &tm);
    char out[64];
    std::snprintf(out, sizeof out, "%04d-%02d-%02dT%02d:%02d:%02d.%03dZ", tm.tm_year + 1900,
                  tm.tm_mon + 1, tm.tm_mday, tm.tm_hour, tm.tm_min, tm.tm_sec,
                  static_cast<int>(ms % 1000));
    timestamp = out;
  }
  const std::string challenge = TodayDigits() + "-CR-" + RandomHex(5) + "-" + RandomHex(5) + "-" + RandomHex(1);
  challenges_[challenge] = {nip, ms};
  return Json(201, "{\"timestamp\":\"" + timestamp + "\",\"challenge\":\"" + challenge + "\"}");
}

FakeKsef::Response FakeKsef::InitToken(const Request& request) {
  if (request.Header("Content-Type") != "application/octet-stream")
    return Refuse(415, 21001, "Typ treści");
  const XmlElemRef root = ParseXml(request.body, "InitSessionTokenRequest", true);
  if (!root || root.GetAttribute("xmlns:ns3") != kKsefOnlineAuthRequestNs ||
      root.GetAttribute("xmlns:tns") != kKsefOnlineTypesNs)
    return Refuse(400, 21401, "Dokument nie jest zgodny ze schemą (xsd)");
  const std::string challenge = root.GetDescendantText("Challenge");
  const std::string nip = root.FindDescendant("Identifier").GetChild("Identifier").GetText();
  const auto it = challenges_.find(challenge);
  if (it == challenges_.end() || it->second.first != nip)
    return Refuse(401, 21302, "Nieprawidłowe wyzwanie autoryzacyjne");
  const std::uint64_t ms = it->second.second;
  challenges_.erase(it);
  Bytes plain;
  if (!platform::crypto::RsaDecryptPkcs1(key_, Unbase64(root.GetDescendantText("Token")), plain))
    return Refuse(401, 21301, "Brak autoryzacji");
  const std::string text(plain.begin(), plain.end());
  const std::size_t bar = text.rfind('|');
  const std::string token = bar == std::string::npos ? "" : text.substr(0, bar);
  if (bar == std::string::npos || text.substr(bar + 1) != std::to_string(ms) ||
      !tokens_[nip].count(token))
    return Refuse(401, 21301, "Brak autoryzacji");
  Session s;
  s.referenceNumber = NewReference("SE");
  s.sessionToken = RandomHex(32);
  s.nip = nip;
  sessions_.push_back(s);
  return Json(201, "{\"timestamp\":\"" + Now() + "\",\"referenceNumber\":\"" + s.referenceNumber +
                       "\",\"sessionToken\":{\"token\":\"" + s.sessionToken +
                       "\",\"context\":{\"contextIdentifier\":{\"type\":\"onip\",\"identifier\":\"" +
                       nip + "\"}}}}");
}

FakeKsef::Response FakeKsef::InitSigned(const Request& request) {
  if (request.Header("Content-Type") != "application/octet-stream")
    return Refuse(415, 21001, "Typ treści");
  const XmlElemRef signature = ParseXml(request.body, "Signature", true);
  const XmlElemRef root = ParseXml(request.body, "InitSessionSignedRequest", true);
  if (!signature || signature.GetName() != "Signature" ||
      signature.GetDescendantText("SignatureValue").empty() || !root)
    return Refuse(400, 21401, "Dokument nie jest podpisany");
  const std::string challenge = root.GetDescendantText("Challenge");
  const std::string nip = root.FindDescendant("Identifier").GetChild("Identifier").GetText();
  const auto it = challenges_.find(challenge);
  if (it == challenges_.end() || it->second.first != nip || root.GetDescendantText("Type") != "SerialNumber")
    return Refuse(401, 21302, "Nieprawidłowe wyzwanie autoryzacyjne");
  challenges_.erase(it);
  Session s;
  s.referenceNumber = NewReference("SE");
  s.sessionToken = RandomHex(32);
  s.nip = nip;
  s.signedSession = true;
  sessions_.push_back(s);
  return Json(201, "{\"timestamp\":\"" + Now() + "\",\"referenceNumber\":\"" + s.referenceNumber +
                       "\",\"sessionToken\":{\"token\":\"" + s.sessionToken + "\"}}");
}

FakeKsef::Response FakeKsef::Terminate(const Request& request) {
  Session* s = SessionByToken(request);
  if (!s) return Refuse(401, 21301, "Brak sesji");
  s->terminated = true;
  return Json(200, "{\"timestamp\":\"" + Now() + "\",\"referenceNumber\":\"" + s->referenceNumber +
                       "\",\"processingCode\":200,\"processingDescription\":\"Sesja interaktywna przetworzona pomyślnie\"}");
}

FakeKsef::Response FakeKsef::Send(const Request& request) {
  Session* s = SessionByToken(request);
  if (!s || s->signedSession) return Refuse(401, 21301, "Brak sesji");
  if (request.Header("Content-Type") != "application/json") return Refuse(415, 21001, "Typ treści");
  Body body(request.body);
  const Bytes xml = Unbase64(body.String({"invoicePayload", "invoiceBody"}));
  if (body.String({"invoicePayload", "type"}) != "plain" ||
      body.String({"invoiceHash", "hashSHA", "algorithm"}) != "SHA-256" ||
      body.Int({"invoiceHash", "fileSize"}) != static_cast<std::int64_t>(xml.size()) ||
      body.String({"invoiceHash", "hashSHA", "value"}) != Sha256B64(xml.data(), xml.size()))
    return Refuse(400, 21165, "Nieprawidłowy skrót lub rozmiar faktury");
  const std::string text(xml.begin(), xml.end());
  if (!ValidateFaDocument(text)) return Refuse(400, 21401, "Dokument nie jest zgodny ze schemą (xsd)");
  Invoice inv;
  inv.sessionReference = s->referenceNumber;
  inv.elementReference = s->referenceNumber.substr(0, 9) + "EE-" + RandomHex(5) + "-" + RandomHex(5) + "-" + RandomHex(1);
  inv.invoiceNumber = ParseXml(text, "Faktura", true).GetDescendantText("P_2");
  inv.xml = text;
  inv.sentAt = Now();
  if (const auto r = rejectInvoiceNumber.find(inv.invoiceNumber); r != rejectInvoiceNumber.end()) {
    inv.code = 445;
    inv.description = r->second;
  } else if (inProgressStatusAnswers == 0) {
    Accept(inv);
  }
  invoices_.push_back(inv);
  std::string answer = "{";
  if (!omitSendTimestamp) answer += "\"timestamp\":\"" + inv.sentAt + "\",";
  answer += "\"referenceNumber\":\"" + s->referenceNumber +
            "\",\"processingCode\":100,\"processingDescription\":\"Proces przetwarzania\","
            "\"elementReferenceNumber\":\"" + inv.elementReference + "\"}";
  return Json(202, answer);
}

FakeKsef::Response FakeKsef::InvoiceStatus(const Request& request) {
  Session* s = SessionByToken(request);
  if (!s) return Refuse(401, 21301, "Brak sesji");
  const std::string element = PathOf(request.target).substr(std::strlen("/api/online/Invoice/Status/"));
  for (Invoice& inv : invoices_) {
    if (inv.elementReference != element) continue;
    if (++inv.statusQueries <= inProgressStatusAnswers && inv.code != 445)
      return Json(200, "{\"processingCode\":100,\"processingDescription\":\"Proces przetwarzania\","
                       "\"elementReferenceNumber\":\"" + element + "\"}");
    if (inv.code == 445)
      return Json(200, "{\"processingCode\":445,\"processingDescription\":\"" + JsonText(inv.description) +
                           "\",\"elementReferenceNumber\":\"" + element + "\"}");
    if (inv.ksefNumber.empty()) Accept(inv);
    std::string status = "{\"invoiceNumber\":\"" + JsonText(inv.invoiceNumber) + "\"";
    if (!omitKsefNumberOnAccept) status += ",\"ksefReferenceNumber\":\"" + inv.ksefNumber + "\"";
    status += ",\"acquisitionTimestamp\":\"" + inv.acquiredAt + "\"}";
    return Json(200, "{\"timestamp\":\"" + Now() + "\",\"referenceNumber\":\"" + s->referenceNumber +
                         "\",\"processingCode\":200,\"processingDescription\":\"Dokument został poprawnie przetworzony\","
                         "\"elementReferenceNumber\":\"" + element + "\",\"invoiceStatus\":" + status + "}");
  }
  return Refuse(400, 21405, "Nie znaleziono faktury");
}

FakeKsef::Response FakeKsef::SessionStatus(const Request& request) {
  Session* s = SessionByToken(request);
  if (!s) return Refuse(401, 21301, "Brak sesji");
  std::string path = PathOf(request.target);
  std::string reference = s->referenceNumber;
  if (path.size() > std::strlen("/api/online/Session/Status/"))
    reference = path.substr(std::strlen("/api/online/Session/Status/"));
  const Session* listed = SessionByReference(reference);
  if (!listed) return Refuse(400, 21170, "Nieprawidłowy numer referencyjny sesji");
  const int size = QueryInt(request.target, "PageSize");
  const int offset = QueryInt(request.target, "PageOffset");
  if (size != 100 || offset < 0) return Refuse(400, 21405, "Nieprawidłowe stronicowanie");
  std::vector<const Invoice*> all;
  for (const Invoice& inv : invoices_)
    if (inv.sessionReference == reference) all.push_back(&inv);
  std::string list;
  for (std::size_t i = static_cast<std::size_t>(offset) * 100; i < all.size() && i < (offset + 1u) * 100u; ++i) {
    const Invoice& inv = *all[i];
    if (!list.empty()) list += ",";
    list += "{\"invoiceNumber\":\"" + JsonText(inv.invoiceNumber) + "\",";
    if (!inv.ksefNumber.empty())
      list += "\"ksefReferenceNumber\":\"" + inv.ksefNumber + "\",\"acquisitionTimestamp\":\"" + inv.acquiredAt + "\",";
    list += "\"elementReferenceNumber\":\"" + inv.elementReference + "\",\"processingCode\":" +
            std::to_string(inv.code) + ",\"processingDescription\":\"" + JsonText(inv.description) + "\"}";
  }
  return Json(200, "{\"processingCode\":200,\"processingDescription\":\"Sesja\",\"referenceNumber\":\"" +
                       reference + "\",\"numberOfElements\":" + std::to_string(all.size()) +
                       ",\"pageSize\":100,\"pageOffset\":" + std::to_string(offset) +
                       ",\"entityType\":\"" + listed->entityType + "\",\"invoiceStatusList\":[" + list + "]}");
}

FakeKsef::Response FakeKsef::CommonStatus(const Request& request) {
  if (!request.Header("SessionToken").empty()) return Refuse(400, 21001, "Usługa bez sesji");
  const std::string reference = PathOf(request.target).substr(std::strlen("/api/common/Status/"));
  const Session* s = SessionByReference(reference);
  if (!s) return Refuse(400, 21170, "Nieprawidłowy numer referencyjny sesji");
  int code = s->commonCode;
  std::string description = s->commonDescription;
  bool upo = false;
  if (const auto it = upoGiven_.find(reference); it != upoGiven_.end()) upo = it->second;
  if (code == 0) {
    const bool done = s->batch ? s->finished : s->terminated;
    code = done ? 200 : 100;
    description = done ? "Sesja przetworzona pomyślnie" : "Sesja w trakcie przetwarzania";
    upo = done;
  }
  std::string answer = "{\"processingCode\":" + std::to_string(code) + ",\"processingDescription\":\"" +
                       JsonText(description) + "\",\"referenceNumber\":\"" + reference + "\"";
  if (upo) {
    const std::string xml = UpoLocked(reference);
    answer += ",\"upo\":\"" + B64(xml) + "\"";
  }
  return Json(200, answer + "}");
}

FakeKsef::Response FakeKsef::UpoOnDemand(const Request& request) {
  const std::string rest = PathOf(request.target).substr(std::strlen("/api/common/Upo/ondemand/"));
  const std::size_t slash = rest.find('/');
  const std::string reference = rest.substr(0, slash);
  const std::string number = slash == std::string::npos ? "" : rest.substr(slash + 1);
  for (const Invoice& inv : invoices_) {
    if (inv.sessionReference != reference || inv.ksefNumber != number || number.empty()) continue;
    const std::string xml =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?><Potwierdzenie><NumerReferencyjnySesji>" + reference +
        "</NumerReferencyjnySesji><Dokument><NumerKSeFDokumentu>" + number +
        "</NumerKSeFDokumentu><NumerFaktury>" + inv.invoiceNumber + "</NumerFaktury></Dokument></Potwierdzenie>";
    return Json(200, "{\"upo\":\"" + B64(xml) + "\"}");
  }
  return Refuse(400, 21170, "Nie znaleziono faktury w sesji");
}

FakeKsef::Response FakeKsef::Query(const Request& request) {
  Session* s = SessionByToken(request);
  if (!s) return Refuse(401, 21301, "Brak sesji");
  if (request.Header("Content-Type") != "application/json") return Refuse(415, 21001, "Typ treści");
  lastQueryBody = request.body;
  Body body(request.body);
  const std::string from = body.String({"queryCriteria", "invoicingDateFrom"});
  const std::string to = body.String({"queryCriteria", "invoicingDateTo"});
  const int size = QueryInt(request.target, "PageSize");
  const int offset = QueryInt(request.target, "PageOffset");
  if (size != 100 || offset < 0 || from.empty() || to.empty() ||
      body.String({"queryCriteria", "type"}) != "range")
    return Refuse(400, 21405, "Nieprawidłowe zapytanie");
  std::vector<std::string> found;
  for (const auto& [number, date, bodyText] : stored_) {
    // Noon UTC of the issue date lies inside the local day of the range.
    const std::string noon = date + "T12:00:00.000Z";
    if (noon >= from && noon <= to) found.push_back(number);
  }
  std::string list;
  for (std::size_t i = static_cast<std::size_t>(offset) * 100; i < found.size() && i < (offset + 1u) * 100u; ++i) {
    if (!list.empty()) list += ",";
    list += "{\"invoiceReferenceNumber\":\"F/" + std::to_string(i) + "\",\"ksefReferenceNumber\":\"" + found[i] + "\"}";
  }
  return Json(200, "{\"timestamp\":\"" + Now() + "\",\"numberOfElements\":" + std::to_string(found.size()) +
                       ",\"pageSize\":100,\"pageOffset\":" + std::to_string(offset) +
                       ",\"invoiceHeaderList\":[" + list + "]}");
}

FakeKsef::Response FakeKsef::GetInvoice(const Request& request) {
  Session* s = SessionByToken(request);
  if (!s) return Refuse(401, 21301, "Brak sesji");
  const std::string number = PathOf(request.target).substr(std::strlen("/api/online/Invoice/Get/"));
  for (const auto& [n, date, body] : stored_) {
    if (n != number) continue;
    Response r;
    r.status = 200;
    r.body = body;
    r.headers.emplace_back("Content-Type", "application/octet-stream");
    return r;
  }
  return Refuse(400, 21164, "Faktura o podanym identyfikatorze nie istnieje");
}

FakeKsef::Response FakeKsef::GenerateToken(const Request& request) {
  Session* s = SessionByToken(request);
  if (!s || !s->signedSession) return Refuse(401, 21301, "Brak sesji podpisanej");
  if (request.Header("Content-Type") != "application/json") return Refuse(415, 21001, "Typ treści");
  lastGenerateBody = request.body;
  Body body(request.body);
  const JsonNode* list = JsonGet(JsonGet(body.root(), "generateToken"), "credentialsRoleList");
  if (!body.root() || list->kind != JsonKind::Array || list->length == 0)
    return Refuse(400, 21405, "Nieprawidłowe żądanie");
  const std::string token = RandomHex(32);
  const std::string number = NewReference("EE");
  generated_[number] = token;
  generatedNip_[number] = s->nip;
  tokens_[s->nip].insert(token);
  return Json(200, "{\"timestamp\":\"" + Now() + "\",\"elementReferenceNumber\":\"" + number +
                       "\",\"processingCode\":200,\"authorisationToken\":\"" + token + "\"}");
}

FakeKsef::Response FakeKsef::RevokeToken(const Request& request) {
  Session* s = SessionByToken(request);
  if (!s || !s->signedSession) return Refuse(401, 21301, "Brak sesji podpisanej");
  if (request.Header("Content-Type") != "application/vnd.v2+json") return Refuse(415, 21001, "Typ treści");
  Body body(request.body);
  const std::string number = body.String({"revokeToken", "tokenNumber"});
  const auto it = generated_.find(number);
  if (it == generated_.end() || revoked_.count(number) || generatedNip_[number] != s->nip)
    return Refuse(400, 21180, "Token nie istnieje");
  revoked_.insert(number);
  tokens_[s->nip].erase(it->second);
  return Json(202, "{\"timestamp\":\"" + Now() + "\",\"processingCode\":200}");
}

FakeKsef::Response FakeKsef::BatchInit(const Request& request) {
  if (request.Header("Content-Type") != "application/octet-stream")
    return Refuse(415, 21001, "Typ treści");
  const XmlElemRef signature = ParseXml(request.body, "Signature", true);
  const XmlElemRef root = ParseXml(request.body, "InitRequest", true);
  auto fail = [this](const std::string& why) {
    lastBatchError = why;
    return Refuse(400, 21401, why);
  };
  if (!signature || signature.GetName() != "Signature" || signature.GetDescendantText("SignatureValue").empty())
    return fail("Dokument nie jest podpisany");
  if (!root || root.GetAttribute("xmlns:ns2") != kKsefBatchInitRequestNs ||
      root.GetAttribute("xmlns") != kKsefTypesNs || root.GetAttribute("xmlns:ns3") != kKsefBatchTypesNs)
    return fail("Przestrzenie nazw");
  const XmlElemRef formCode = root.FindDescendant("FormCode");
  if (formCode.GetDescendantText("SystemCode") != "FA (2)" ||
      formCode.GetDescendantText("SchemaVersion") != "1-0E" ||
      formCode.GetDescendantText("TargetNamespace") != "http://crd.gov.pl/wzor/2023/06/29/12648/" ||
      formCode.GetDescendantText("Value") != "FA" || root.GetDescendantText("Service") != "KSeF")
    return fail("Rodzaj dokumentu");
  const XmlElemRef encryption = root.FindDescendant("Encryption");
  const XmlElemRef key = encryption.GetChild("EncryptionKey");
  const XmlElemRef iv = encryption.GetChild("EncryptionInitializationVector");
  if (key.GetDescendantText("Algorithm") != "AES" || key.GetDescendantText("Size") != "256" ||
      key.GetDescendantText("Encoding") != "Base64" || iv.GetDescendantText("Bytes") != "16" ||
      encryption.GetChild("EncryptionAlgorithmKey").GetDescendantText("Padding") != "PKCS#1" ||
      encryption.GetChild("EncryptionAlgorithmData").GetDescendantText("Mode") != "CBC" ||
      encryption.GetChild("EncryptionAlgorithmData").GetDescendantText("Padding") != "PKCS#7")
    return fail("Szyfrowanie");
  Batch batch;
  batch.nip = root.FindDescendant("Identifier").GetChild("Identifier").GetText();
  if (!platform::crypto::RsaDecryptPkcs1(key_, Unbase64(key.GetDescendantText("Value")), batch.key) ||
      batch.key.size() != 32)
    return fail("Klucz");
  batch.iv = Unbase64(iv.GetDescendantText("Value"));
  if (batch.iv.size() != 16) return fail("Wektor");
  const XmlElemRef package = root.FindDescendant("Package");
  if (package.GetDescendantText("PackageType") != "split" ||
      package.GetDescendantText("CompressionType") != "zip" || package.GetDescendantText("Value") != "batch.zip")
    return fail("Paczka");
  const XmlElemRef fileHash = root.FindDescendant("PackageFileHash");
  batch.packageHash = fileHash.GetDescendantText("Value");
  batch.packageSize = std::atoll(fileHash.GetDescendantText("FileSize").c_str());
  const XmlElemRef part = root.FindDescendant("PackagePartSignature");
  if (part.GetDescendantText("OrdinalNumber") != "1" || part.GetDescendantText("PartFileName") != "part1.aes")
    return fail("Część");
  const XmlElemRef partHash = part.FindDescendant("PartFileHash");
  batch.partHash = partHash.GetDescendantText("Value");
  batch.partSize = std::atoll(partHash.GetDescendantText("FileSize").c_str());
  if (batch.partSize != (batch.packageSize / 16 + 1) * 16) return fail("Rozmiar części");
  batch.partName = "p" + RandomHex(8);
  Session s;
  s.referenceNumber = NewReference("SE");
  s.batch = true;
  s.nip = batch.nip;
  s.entityType.assign(1, 'B');  // (a one-letter literal trips -Wrestrict of GCC 12)
  sessions_.push_back(s);
  batches_[s.referenceNumber] = batch;
  std::string headers;
  for (const auto& [k, v] : batchUploadHeaders) {
    if (!headers.empty()) headers += ",";
    headers += "{\"key\":\"" + k + "\",\"value\":\"" + v + "\"}";
  }
  std::string item = "{\"ordinalNumber\":1,\"partFileName\":\"part1.aes\",\"method\":\"PUT\",";
  if (!omitBatchPartUrl)
    item += "\"url\":\"" + server_->baseUrl() + "/api/batch/Upload/" + s.referenceNumber + "/" + batch.partName + "\",";
  item += "\"headerEntryList\":[" + headers + "]}";
  return Json(201, "{\"timestamp\":\"" + Now() + "\",\"referenceNumber\":\"" + s.referenceNumber +
                       "\",\"packageSignature\":{\"packageName\":\"batch.zip\",\"packagePartSignatureList\":[" +
                       item + "]}}");
}

FakeKsef::Response FakeKsef::BatchUpload(const Request& request) {
  auto fail = [this](const std::string& why) {
    lastBatchError = why;
    return Refuse(400, 21401, why);
  };
  const std::string rest = PathOf(request.target).substr(std::strlen("/api/batch/Upload/"));
  const std::size_t slash = rest.find('/');
  const std::string reference = rest.substr(0, slash);
  auto it = batches_.find(reference);
  if (it == batches_.end() || slash == std::string::npos || rest.substr(slash + 1) != it->second.partName)
    return fail("Nieznana część");
  Batch& batch = it->second;
  for (const auto& [k, v] : batchUploadHeaders)
    if (request.Header(k) != v) return fail("Nagłówek " + k);
  if (static_cast<std::int64_t>(request.body.size()) != batch.partSize ||
      Sha256B64(request.body.data(), request.body.size()) != batch.partHash)
    return fail("Skrót lub rozmiar części");
  Bytes zip;
  if (!platform::crypto::Aes256CbcDecrypt(batch.key, batch.iv, Bytes(request.body.begin(), request.body.end()), zip))
    return fail("Odszyfrowanie");
  if (static_cast<std::int64_t>(zip.size()) != batch.packageSize ||
      Sha256B64(zip.data(), zip.size()) != batch.packageHash)
    return fail("Skrót lub rozmiar paczki");
  const std::string path = server_->caFile() + "." + reference + ".zip";
  {
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(zip.data()), static_cast<std::streamsize>(zip.size()));
  }
  std::vector<ZipFileEntry> entries;
  const bool read = ReadZip(path, entries);
  std::filesystem::remove(path);
  if (!read) return fail("Paczka nie jest archiwum zip");
  for (const ZipFileEntry& e : entries) {
    if (!ValidateFaDocument(e.data)) return fail("Faktura " + e.name + " nie jest zgodna ze schemą");
    batch.entries.emplace_back(e.name, e.data);
  }
  for (const auto& [name, xml] : batch.entries) {
    Invoice inv;
    inv.sessionReference = reference;
    inv.invoiceNumber = ParseXml(xml, "Faktura", true).GetDescendantText("P_2");
    inv.xml = xml;
    inv.sentAt = Now();
    Accept(inv);
    invoices_.push_back(inv);
  }
  if (Session* s = SessionByReference(reference)) s->uploaded = true;
  return Json(201, "{}");
}

FakeKsef::Response FakeKsef::BatchFinish(const Request& request) {
  if (request.Header("Content-Type") != "application/json") return Refuse(415, 21001, "Typ treści");
  Body body(request.body);
  Session* s = SessionByReference(body.String({"referenceNumber"}));
  if (!s || !s->batch || !s->uploaded) return Refuse(400, 21205, "Paczka nie została przesłana");
  s->finished = true;
  return Json(200, "{\"timestamp\":\"" + Now() + "\",\"referenceNumber\":\"" + s->referenceNumber + "\"}");
}

}  // namespace kalder::testing
