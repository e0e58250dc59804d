/*
 * Plays the KSeF interface in memory behind a local HTTPS server, so client code can run end to
 * end. A request enters through Answer, which lets Handle route it by method and path to a
 * handler, then adds the Date header and any staged loss or delay. Handlers keep sessions,
 * invoices, tokens and certificates in members guarded by mutex_; Handle holds it while routing,
 * so handlers and their helpers must not lock it again. A client takes a challenge, authenticates,
 * polls the status and redeems an access token before the other calls.
 */
#include "ksef/testing/fakeksef.h"

#include <libxml/catalog.h>
#include <libxml/parser.h>
#include <libxml/xmlschemas.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>

#include "base/hash/base64.h"
#include "base/hash/sha256.h"
#include "base/json/jsonnode.h"
#include "base/settings/machineini.h"
#include "base/xml/xmldom.h"
#include "docgen/zip/zipfile.h"
#include "ksef/settings/ksefsettings.h"
#include "platform/crypto/aes.h"
#include "platform/crypto/csr.h"
#include "platform/crypto/random.h"
#include "platform/crypto/testing/testpki.h"
#include "platform/net/http.h"

namespace kalder::testing {
namespace {

using Bytes = platform::crypto::Bytes;

constexpr const char* kAuthNs = "http://ksef.mf.gov.pl/auth/token/2.0";
// Written into the receipts by UpoLocked and searched for by ValidateUpoDocument to pick the
// schema, so a new version needs this address and the schema file changed together.
constexpr const char* kUpoNs = "http://upo.schematy.mf.gov.pl/KSeF/v4-3";

std::string Hex(const unsigned char* data, std::size_t n) {
  static const char* digits = "0123456789ABCDEF";
  std::string out;
  for (std::size_t i = 0; i < n; ++i) {
    out += digits[data[i] >> 4];
    out += digits[data[i] & 15];
  }
  return out;
}

// The argument counts bytes, not characters: RandomHex(5) gives ten digits, which is what the
// fixed positions inside reference numbers rest on.
std::string RandomHex(std::size_t bytes) {
  const Bytes b = platform::crypto::RandomBytes(bytes);
  return Hex(b.data(), b.size());
}

// The form in which clients declare their hashes, so the handlers can compare the two as plain
// text.
std::string Sha256B64(const void* data, std::size_t n) {
  unsigned char d[32];
  Sha256Digest(data, n, d);
  return Base64Encode(d, sizeof d, false);
}

// Text the decoder rejects comes back as an empty vector, the same as empty input. Callers get no
// separate error and rely on their own later checks, such as the 16 bytes an initialization vector
// must have.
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
    // The cast matters where char is signed: a UTF-8 byte such as 0xC5 would otherwise be
    // negative, count as below 0x20 and be escaped as a control character.
    if (static_cast<unsigned char>(c) < 0x20) {
      char u[8];
      std::snprintf(u, sizeof u, "\\u%04x", static_cast<unsigned>(c));
      out += u;
      continue;
    }
    if (c == '"' || c == '\\') out += '\\';
    out += c;
  }
  return out;
}

// The JSON text with every character outside ASCII as \u escapes (only
// strings hold such characters in JSON).
std::string EscapeNonAscii(const std::string& text) {
  std::string out;
  auto put = [&out](unsigned unit) {
    char u[8];
    std::snprintf(u, sizeof u, "\\u%04x", unit);
    out += u;
  };
  for (std::size_t i = 0; i < text.size();) {
    const auto c = static_cast<unsigned char>(text[i]);
    if (c < 0x80) {
      out += text[i++];
      continue;
    }
    const std::size_t length = c >= 0xF0 ? 4 : c >= 0xE0 ? 3 : 2;
    unsigned cp = c & (length == 4 ? 0x07u : length == 3 ? 0x0Fu : 0x1Fu);
    // The second condition stops at the end of the text when a sequence is cut short; i then moves
    // past the end and the outer loop finishes.
    for (std::size_t k = 1; k < length && i + k < text.size(); ++k)
      cp = (cp << 6) | (static_cast<unsigned char>(text[i + k]) & 0x3Fu);
    i += length;
    // JSON escapes are 16-bit units, so a code point above 0xFFFF needs a surrogate pair. U+1F600
    // less 0x10000 is 0xF600, whose high part 0x3D gives D83D and whose low part 0x200 gives DE00.
    if (cp >= 0x10000) {
      put(0xD800 + ((cp - 0x10000) >> 10));
      put(0xDC00 + ((cp - 0x10000) & 0x3FF));
    } else {
      put(cp);
    }
  }
  return out;
}

// The time as an HTTP Date header writes it (RFC 7231 IMF-fixdate).
std::string HttpDate(std::int64_t seconds) {
  // Indexed by tm_wday (0 is Sunday) and tm_mon (0 is January), so the order is fixed. The header
  // needs English names, which strftime would take from the locale instead.
  static constexpr const char* kDays[] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
  static constexpr const char* kMonths[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                            "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
  const std::time_t t = static_cast<std::time_t>(seconds);
  std::tm tm{};
  gmtime_r(&t, &tm);
  char out[40];
  std::snprintf(out, sizeof out, "%s, %02d %s %04d %02d:%02d:%02d GMT", kDays[tm.tm_wday],
                tm.tm_mday, kMonths[tm.tm_mon], tm.tm_year + 1900, tm.tm_hour, tm.tm_min,
                tm.tm_sec);
  return out;
}

// A timestamp as KSeF writes it, of milliseconds since 1970.
std::string Timestamp(std::int64_t milliseconds) {
  // The fraction has seven digits, three of milliseconds and four fixed zeros: 1769904000123 gives
  // 2026-02-01T00:00:00.1230000+00:00. The first ten characters are the UTC date, which IsOffline
  // cuts out and compares.
  const std::time_t t = static_cast<std::time_t>(milliseconds / 1000);
  std::tm tm{};
  gmtime_r(&t, &tm);
  char out[64];
  std::snprintf(out, sizeof out, "%04d-%02d-%02dT%02d:%02d:%02d.%03d0000+00:00", tm.tm_year + 1900,
                tm.tm_mon + 1, tm.tm_mday, tm.tm_hour, tm.tm_min, tm.tm_sec,
                static_cast<int>(milliseconds % 1000));
  return out;
}

// Content-Type has to stay the first header added here, because Unauthorized replaces it by its
// index.
FakeKsef::Response Json(int status, const std::string& body) {
  FakeKsef::Response r;
  r.status = status;
  r.body = body;
  r.headers.emplace_back("Content-Type", "application/json");
  return r;
}

// The x-ms-meta-hash header is the digest of exactly these bytes, so a body changed after this
// point would no longer match its own header.
FakeKsef::Response Xml(const std::string& body) {
  FakeKsef::Response r;
  r.body = body;
  r.headers.emplace_back("Content-Type", "application/xml");
  r.headers.emplace_back("x-ms-meta-hash", Sha256B64(body.data(), body.size()));
  return r;
}

FakeKsef::Response NoContent() {
  FakeKsef::Response r;
  r.status = 204;
  return r;
}

// KSeF's exception answer.
FakeKsef::Response Refuse(int status, int code, const std::string& description,
                          const std::vector<std::string>& details = {}) {
  // The first detail opens with a quote and the later ones with a comma and a quote, so a refusal
  // without details carries an empty array rather than no field at all.
  std::string list;
  for (const std::string& d : details) list += (list.empty() ? "\"" : ",\"") + JsonText(d) + "\"";
  return Json(status, "{\"exception\":{\"exceptionDetailList\":[{\"exceptionCode\":" +
                          std::to_string(code) + ",\"exceptionDescription\":\"" +
                          JsonText(description) + "\",\"details\":[" + list +
                          "]}],\"referenceNumber\":\"\",\"serviceCode\":\"" + RandomHex(8) +
                          "\",\"serviceCtx\":\"srvTEMFA\",\"serviceName\":\"fake\",\"timestamp\":"
                          "\"2026-02-01T00:00:00Z\"}}");
}

// The handlers give this answer before they store anything, so a client can fetch the keys again
// and repeat its request.
FakeKsef::Response UnknownKey() {
  return Refuse(400, 21470,
                "Przesłany identyfikator klucza jest nieznany lub wskazuje na wycofany klucz.");
}

// Answered when the access token is known but lacks the right to write, the right to read or a
// signed authentication. Its body has no exception list, unlike the answers of Refuse, so a client
// has to read both shapes.
FakeKsef::Response Forbidden() {
  return Json(403,
              "{\"title\":\"Forbidden\",\"status\":403,\"reasonCode\":\"missing-permissions\"}");
}

FakeKsef::Response Unauthorized(const std::string& detail) {
  FakeKsef::Response r =
      Json(401, "{\"title\":\"Unauthorized\",\"status\":401,\"detail\":\"" + JsonText(detail) +
                    "\",\"instance\":\"/v2\",\"traceId\":\"" + RandomHex(8) + "\"}");
  // Replaces the Content-Type that Json put first; the body stays JSON but is announced as a
  // problem document.
  r.headers[0].second = "application/problem+json";
  return r;
}

// A parsed JSON body kept with its text.
struct Body {
  // The parser works on the kept copy, not on the caller's text. text_ is declared before tree_
  // and so is destroyed after it, which keeps any pointer from the tree into the text valid for
  // the tree's whole life.
  explicit Body(const std::string& text) : text_(text) { tree_.reset(JsonParse(text_.data())); }
  const JsonNode* root() const { return tree_.get(); }
  // Walks one key per level, so {"encryption", "publicKeyId"} reads a nested field. String and Int
  // look at the result's kind directly and count on JsonGet giving a node for an absent key too.
  const JsonNode* Node(std::initializer_list<const char*> path) const {
    const JsonNode* n = root();
    for (const char* key : path) n = JsonGet(n, key);
    return n;
  }
  // A missing field, a field of another type and an empty string all read as empty, so handlers
  // test for emptiness once and refuse the three alike.
  std::string String(std::initializer_list<const char*> path) const {
    const JsonNode* n = Node(path);
    return n->kind == JsonKind::String && n->textValue ? n->textValue : "";
  }
  // Anything but an integer reads as -1, which no real size equals: an invoice sent without its
  // size is refused as one with a wrong size.
  std::int64_t Int(std::initializer_list<const char*> path) const {
    const JsonNode* n = Node(path);
    return n->kind == JsonKind::Integer ? n->intValue : -1;
  }
  std::string text_;
  JsonTree tree_;
};

// An invoice is offline when declared so, or when the day of its P_1 is
// before the day KSeF took it (CIRFMF/ksef-docs,
// offline/automatyczne-okreslanie-trybu-offline.md).
bool IsOffline(const JsonNode* declared, const std::string& xml, const std::string& taken) {
  // A declared false does not settle it: the date is still compared. Batch closing passes null
  // here, as it has no declaration for a single invoice.
  if (declared && declared->kind == JsonKind::Bool && declared->intValue) return true;
  const std::string issued = ParseXml(xml, "Faktura", true).GetDescendantText("P_1");
  // Dates written year first sort as text, so 2026-02-01 is before 2026-02-02 without parsing. A
  // P_1 that is missing or not ten characters long counts as online.
  return issued.size() == 10 && issued < taken.substr(0, 10);
}

// For "?pageSize=50&pageOffset=2" atoi stops at the ampersand and gives 50. An absent parameter
// gives -1, which lies outside the ranges the callers accept, so leaving it out is refused like a
// bad value.
int QueryInt(const std::string& target, const char* name) {
  const std::string key = std::string(name) + "=";
  const std::size_t at = target.find(key);
  return at == std::string::npos ? -1 : std::atoi(target.c_str() + at + key.size());
}

// The system code of a session's formCode when it is one KSeF takes, else
// empty.
std::string FormOf(const Body& body) {
  const std::string system = body.String({"formCode", "systemCode"});
  // The three fields must fit together. The system code returned is kept in the session, and
  // SendInvoice later compares it with the kodSystemowy of each document.
  const bool known = (system == "FA (2)" || system == "FA (3)") &&
                     body.String({"formCode", "schemaVersion"}) == "1-0E" &&
                     body.String({"formCode", "value"}) == "FA";
  return known ? system : std::string();
}

// Without a question mark find gives npos, and substr then returns the whole target.
std::string PathOf(const std::string& target) { return target.substr(0, target.find('?')); }

// substr shortens itself to the text's length, so a text shorter than the prefix compares unequal
// and needs no length check.
bool StartsWith(std::string_view text, std::string_view prefix) {
  return text.substr(0, prefix.size()) == prefix;
}

// Empty segments are dropped, so a leading slash does not shift the indexes: "/sessions/online"
// gives "sessions" and "online". The routes in Handle depend on these positions and on the count.
std::vector<std::string> Split(const std::string& path) {
  std::vector<std::string> out;
  std::size_t at = 0;
  while (at < path.size()) {
    std::size_t slash = path.find('/', at);
    if (slash == std::string::npos) slash = path.size();
    if (slash > at) out.push_back(path.substr(at, slash - at));
    at = slash + 1;
  }
  return out;
}

// The UTC day of the system clock, even when a test sets its own clock, so the dates inside
// reference and KSeF numbers stay those of the real day.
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

bool Validate(std::string_view xml, const std::string& file) {
  // Covers the schema map, the catalog flag and the validation itself. SendInvoice and
  // CloseSession get here with the fake's mutex_ held; nothing below takes that mutex, so the two
  // locks are taken in one order.
  std::lock_guard<std::mutex> lock(SchemaMutex());
  // Compiled once per process and freed at its end.
  struct SchemaFree {
    void operator()(xmlSchemaPtr schema) const { xmlSchemaFree(schema); }
  };
  static std::map<std::string, std::unique_ptr<xmlSchema, SchemaFree>> schemas;
  static bool catalog = false;
  // The catalog has to be loaded before the first schema is parsed, since it is what maps the
  // addresses that schemas import to local files.
  if (!catalog) {
    xmlInitParser();
    xmlLoadCatalog((std::string(KALDER_SCHEMAS_DIR) + "/catalog.xml").c_str());
    catalog = true;
  }
  // operator[] makes an empty entry on first use. A schema that fails to parse leaves the entry
  // empty and the document invalid, and the next call tries the file again.
  auto& schema = schemas[file];
  if (!schema) {
    const std::string path = std::string(KALDER_SCHEMAS_DIR) + "/ksef/" + file;
    xmlSchemaParserCtxtPtr pctx = xmlSchemaNewParserCtxt(path.c_str());
    xmlSchemaSetParserErrors(pctx, nullptr, nullptr, nullptr);
    schema.reset(xmlSchemaParse(pctx));
    xmlSchemaFreeParserCtxt(pctx);
    if (!schema) return false;
  }
  // Network access is off and parse errors are not printed; text that is not well-formed XML gives
  // no document and counts as invalid.
  xmlDocPtr doc = xmlReadMemory(xml.data(), static_cast<int>(xml.size()), "doc.xml", nullptr,
                                XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING);
  if (!doc) return false;
  xmlSchemaValidCtxtPtr vctx = xmlSchemaNewValidCtxt(schema.get());
  xmlSchemaSetValidErrors(vctx, nullptr, nullptr, nullptr);
  // libxml2 returns 0 for a valid document, a positive code for an invalid one and -1 for an
  // internal error, so the last counts as invalid too.
  const bool ok = xmlSchemaValidateDoc(vctx, doc) == 0;
  xmlSchemaFreeValidCtxt(vctx);
  xmlFreeDoc(doc);
  return ok;
}

// The certificate of a key for one use, valid over every test clock.
platform::crypto::PrivateKey MakeKey(const char* name, long serial, std::string& certificate) {
  // The two times are 2000-01-01 and 2050-01-01 UTC in Unix seconds. PublicKeys announces the same
  // bounds as text, so both places have to change together.
  const TestIdentity id =
      MakeTestIdentity({{{"C", "PL"}, {"O", "Ministerstwo Finansów"}, {"CN", name}},
                        serial,
                        946684800,
                        2524608000,
                        false,
                        2048},
                       nullptr);
  const Bytes der = id.certificate.Der();
  certificate = Base64Encode(der.data(), der.size(), false);
  return id.key;
}

// A digest of the public key's DER form, not of its certificate. PublicKeys announces this value
// and KeyIdRefused compares with it, so a client that repeats what it was given is accepted.
std::string PublicKeyId(const platform::crypto::PrivateKey& key) {
  const Bytes spki = platform::crypto::PublicKeyInfoDer(key);
  return Sha256B64(spki.data(), spki.size());
}

}  // namespace

// Chooses the schema by looking for the form's namespace address anywhere in the text, before any
// parsing. A document with none of the three addresses is invalid without a schema being loaded.
bool ValidateFaDocument(std::string_view xml) {
  if (xml.find("http://crd.gov.pl/wzor/2025/06/25/13775/") != std::string_view::npos)
    return Validate(xml, "schemat_FA(3)_v1-0E.xsd");
  if (xml.find("http://crd.gov.pl/wzor/2023/06/29/12648/") != std::string_view::npos)
    return Validate(xml, "schemat_FA(2)_v1-0E.xsd");
  if (xml.find("http://crd.gov.pl/wzor/2021/11/29/11089/") != std::string_view::npos)
    return Validate(xml, "schemat_FA(1)_v1-0E.xsd");
  return false;
}

// Receipts of the fake itself are of v4-3; v4-2 is accepted as well, so documents from elsewhere
// can be checked with the same call.
bool ValidateUpoDocument(std::string_view xml) {
  if (xml.find(kUpoNs) != std::string_view::npos) return Validate(xml, "upo-v4-3.xsd");
  if (xml.find("http://upo.schematy.mf.gov.pl/KSeF/v4-2") != std::string_view::npos)
    return Validate(xml, "upo-v4-2.xsd");
  return false;
}

// Needs a ten-character nip and an eight-digit date: the checksum loop reads a fixed 32
// characters, 10 + 1 + 8 + 1 + 12, and leaves out the last dash. With the two check digits the
// number has 35 characters.
std::string FakeKsef::MakeKsefNumber(const std::string& nip, const std::string& date, int serial) {
  char middle[16];
  // The product wraps at 32 bits, and as the multiplier is odd, different serials give different
  // values. Serial 1 gives 00009E3779B1: eight digits of the product, filled up with zeros to
  // twelve.
  std::snprintf(middle, sizeof middle, "%012X", static_cast<unsigned>(serial) * 2654435761u);
  std::string n = nip + "-" + date + "-" + middle + "-";
  unsigned crc = 0;
  // A bitwise CRC-8 with polynomial 0x07 and start value 0. Each byte is mixed in, then shifted
  // out over eight steps, and the mask keeps the register to one byte.
  for (int i = 0; i < 32; ++i) {
    crc ^= static_cast<unsigned char>(n[static_cast<std::size_t>(i)]);
    for (int bit = 0; bit < 8; ++bit)
      crc = (crc & 0x80u) ? ((crc << 1) ^ 0x07u) & 0xFFu : (crc << 1) & 0xFFu;
  }
  char check[4];
  std::snprintf(check, sizeof check, "%02X", crc);
  return n + check;
}

FakeKsef::FakeKsef() {
  // The same keys for every fake of the run: making them is the slow part.
  static std::string tokenCertificate, symmetricCertificate;
  // The initializers run once in the process and fill the certificate strings declared above,
  // which therefore have to come first. Later fakes copy the finished keys and certificates.
  static const platform::crypto::PrivateKey tokenKey = MakeKey("KSeF token", 21, tokenCertificate);
  static const platform::crypto::PrivateKey symmetricKey =
      MakeKey("KSeF klucz", 22, symmetricCertificate);
  tokenKey_ = tokenKey;
  symmetricKey_ = symmetricKey;
  tokenCertificate_ = tokenCertificate;
  symmetricCertificate_ = symmetricCertificate;
  // Created last, because its handler captures this and a request may read the keys and
  // certificates set above.
  server_ = std::make_unique<LocalHttpsServer>([this](const Request& r) { return Answer(r); });
}

// Drops the server before the other members are destroyed, since its handler still uses them
// through this.
FakeKsef::~FakeKsef() { server_.reset(); }

// A negative environment sets up both 0 and 1, any other value just the one it names. The settings
// written are those of production and of the Demo prefix; the keys under Test stay as they are.
void FakeKsef::Install(int environment) {
  for (int e = 0; e < 2; ++e) {
    if (environment >= 0 && e != environment) continue;
    const std::string prefix =
        KsefSettingsPrefix(e ? KsefEnvironmentKind::Demo : KsefEnvironmentKind::Production);
    SetMachineIniString(kKsefSection, (prefix + "Api").c_str(),
                        (server_->baseUrl() + "/v2").c_str());
    // An empty value reads as no kept certificate, so the client has to fetch the keys from this
    // fake instead of encrypting with one kept from another server.
    SetMachineIniString(kKsefSection, (prefix + "TokenCertificate").c_str(), "");
    SetMachineIniString(kKsefSection, (prefix + "SymmetricKeyCertificate").c_str(), "");
  }
  // The local server's certificate is issued by a test authority, so the client's TLS check passes
  // once that authority's file is trusted.
  platform::net::SetTrustedCaFile(server_->caFile());
}

int FakeKsef::Count(std::string_view prefix) const {
  return static_cast<int>(Requests(prefix).size());
}

// Compares the start of the target as it was sent, query included, so "/v2/sessions" also finds
// "/v2/sessions/online". It reads the server's own record and takes no mutex_.
std::vector<FakeKsef::Request> FakeKsef::Requests(std::string_view prefix) const {
  std::vector<Request> out;
  for (const Request& r : server_->requests())
    if (StartsWith(r.target, prefix)) out.push_back(r);
  return out;
}

// Such a token has no entry in generated_, so an authentication with it keeps the default rights
// of Auth, whereas one made by CreateToken brings its own write right.
void FakeKsef::AddAuthorisationToken(const std::string& nip, const std::string& token) {
  std::lock_guard<std::mutex> lock(mutex_);
  tokens_[nip].insert(token);
}

// The next call with an old access token gets a 401 from AccessOf. Refresh tokens stay, so a
// client can go on through RefreshToken without authenticating anew.
void FakeKsef::ExpireAccessTokens() {
  std::lock_guard<std::mutex> lock(mutex_);
  access_.clear();
}

// A copy taken under the lock, like the lists below, because requests may change the originals
// while the caller reads its result.
std::vector<FakeKsef::Invoice> FakeKsef::Invoices() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return invoices_;
}

std::vector<FakeKsef::Authentication> FakeKsef::Authentications() const {
  std::lock_guard<std::mutex> lock(mutex_);
  std::vector<Authentication> out;
  for (const auto& [reference, auth] : auths_)
    out.push_back({reference, auth.nip, auth.signedRequest, auth.ended});
  return out;
}

std::vector<FakeKsef::Session> FakeKsef::Sessions() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return sessions_;
}

std::vector<FakeKsef::Enrollment> FakeKsef::Enrollments() const {
  std::lock_guard<std::mutex> lock(mutex_);
  std::vector<Enrollment> out;
  for (const EnrollmentState& e : enrollments_) out.push_back(e.enrollment);
  return out;
}

// Keyed by reference number. A revoked token stays listed, since RevokeToken takes it out of
// tokens_ but not out of generated_.
std::map<std::string, std::string> FakeKsef::GeneratedTokens() const {
  std::lock_guard<std::mutex> lock(mutex_);
  std::map<std::string, std::string> out;
  for (const auto& [reference, g] : generated_) out[reference] = g.token;
  return out;
}

std::set<std::string> FakeKsef::RevokedTokenNumbers() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return revoked_;
}

// Empty for an unknown reference, and also until CloseSession has decrypted and unpacked the
// package.
std::vector<std::pair<std::string, std::string>> FakeKsef::BatchEntries(
    const std::string& referenceNumber) const {
  std::lock_guard<std::mutex> lock(mutex_);
  const auto it = batches_.find(referenceNumber);
  return it == batches_.end() ? std::vector<std::pair<std::string, std::string>>()
                              : it->second.entries;
}

// Adds invoices without a document and without checking that the session exists. An accepted one
// uses two serials, one for its own number and one for its KSeF number, so from zero the invoices
// are X/1, X/3, X/5. Those not accepted keep the default code of Invoice.
void FakeKsef::AddSessionInvoices(const std::string& sessionReference, int count, bool accepted) {
  std::lock_guard<std::mutex> lock(mutex_);
  for (int i = 0; i < count; ++i) {
    Invoice inv;
    inv.sessionReference = sessionReference;
    inv.elementReference = NewReference("EE");
    inv.invoiceNumber = "X/" + std::to_string(++serial_);
    inv.sentAt = Now();
    if (accepted) Accept(inv);
    invoices_.push_back(inv);
  }
}

// Overrides what SessionStatus would work out from the session being open or closed; a code of 0
// hands the choice back to it. An unknown reference changes nothing.
void FakeKsef::SetSessionStatus(const std::string& referenceNumber, int code,
                                const std::string& description, bool upo) {
  std::lock_guard<std::mutex> lock(mutex_);
  if (Session* s = SessionByReference(referenceNumber)) {
    s->code = code;
    s->description = description;
    s->upo = upo;
  }
}

// The session gets the fixed NIP that the fake falls back on elsewhere, so just a client
// authenticated for that NIP can see it. No key is stored with it, and SendInvoice therefore
// refuses invoices for it.
void FakeKsef::AddSession(const std::string& referenceNumber, bool batch) {
  std::lock_guard<std::mutex> lock(mutex_);
  Session s;
  s.referenceNumber = referenceNumber;
  s.batch = batch;
  s.nip = "5260250274";
  sessions_.push_back(s);
}

// Adds a line to the session's receipt alone: the session's invoice list and counts do not change.
// The one time taken here serves as both the sending and the numbering time.
void FakeKsef::AddUpoDocument(const std::string& referenceNumber, const std::string& invoiceNumber,
                              const std::string& ksefNumber) {
  std::lock_guard<std::mutex> lock(mutex_);
  extraUpo_[referenceNumber].emplace_back(invoiceNumber, ksefNumber, Now());
}

// An empty subject matches each subject type in Query. A body that begins with a brace is handed
// out by GetInvoice as an error answer with status 400 instead of as an invoice.
void FakeKsef::AddStoredInvoice(const std::string& ksefNumber, const std::string& issueDate,
                                const std::string& body, const std::string& subject) {
  std::lock_guard<std::mutex> lock(mutex_);
  stored_.push_back({ksefNumber, issueDate, body, subject});
}

// Takes the lock and leaves the work to UpoLocked, which the handlers call while Handle already
// holds mutex_; locking twice in one thread is not allowed for std::mutex.
std::string FakeKsef::UpoOf(const std::string& referenceNumber) const {
  std::lock_guard<std::mutex> lock(mutex_);
  return UpoLocked(referenceNumber);
}

std::string FakeKsef::UpoLocked(const std::string& referenceNumber) const {
  std::string nip = "5260250274";
  // An unknown session, or one without a NIP, gets the fallback, so a receipt can also be built
  // for a reference known just from AddUpoDocument.
  for (const Session& s : sessions_)
    if (s.referenceNumber == referenceNumber && !s.nip.empty()) nip = s.nip;
  std::string xml =
      std::string("<?xml version=\"1.0\" encoding=\"UTF-8\"?><Potwierdzenie xmlns=\"") + kUpoNs +
      "\"><NazwaPodmiotuPrzyjmujacego>Ministerstwo Finansów</NazwaPodmiotuPrzyjmujacego>"
      "<NumerReferencyjnySesji>" +
      referenceNumber + "</NumerReferencyjnySesji><Uwierzytelnienie><IdKontekstu><Nip>" + nip +
      "</Nip></IdKontekstu><SkrotDokumentuUwierzytelniajacego>" +
      Sha256B64(nip.data(), nip.size()) +
      "</SkrotDokumentuUwierzytelniajacego></Uwierzytelnienie><NazwaStrukturyLogicznej>"
      "schemat_FA(3)_v1-0E.xsd</NazwaStrukturyLogicznej><KodFormularza>FA (3)</KodFormularza>";
  auto document = [&](const std::string& ksef, const std::string& number, const std::string& sent,
                      const std::string& acquired, const std::string& hash, bool offline) {
    xml += "<Dokument><NipSprzedawcy>" + nip + "</NipSprzedawcy><NumerKSeFDokumentu>" + ksef +
           "</NumerKSeFDokumentu><NumerFaktury>" + number +
           "</NumerFaktury><DataWystawieniaFaktury>2026-02-02</"
           "DataWystawieniaFaktury><DataPrzeslaniaDokumentu>" +
           sent + "</DataPrzeslaniaDokumentu><DataNadaniaNumeruKSeF>" + acquired +
           "</DataNadaniaNumeruKSeF><SkrotDokumentu>" + hash + "</SkrotDokumentu><TrybWysylki>" +
           (offline ? "Offline" : "Online") + "</TrybWysylki></Dokument>";
  };
  // Invoices without a KSeF number, whether rejected or still undecided, do not appear in the
  // receipt. The digest is taken over the decrypted XML as it was received.
  for (const Invoice& inv : invoices_)
    if (inv.sessionReference == referenceNumber && !inv.ksefNumber.empty())
      document(inv.ksefNumber, inv.invoiceNumber, inv.sentAt, inv.acquiredAt,
               Sha256B64(inv.xml.data(), inv.xml.size()), inv.offline);
  if (const auto it = extraUpo_.find(referenceNumber); it != extraUpo_.end())
    for (const auto& [number, ksef, at] : it->second)
      document(ksef, number, at, at, Sha256B64(ksef.data(), ksef.size()), false);
  return xml + "</Potwierdzenie>";
}

std::string FakeKsef::Now() const {
  return Timestamp(std::chrono::duration_cast<std::chrono::milliseconds>(
                       std::chrono::system_clock::now().time_since_epoch())
                       .count());
}

// A clock set by a test moves the Date header, the challenge and the announced token expiry. Now
// and TodayDigits keep to the system clock, so sending times and reference numbers do not follow
// it.
std::int64_t FakeKsef::ClockSeconds() const {
  return clock ? clock() : static_cast<std::int64_t>(std::time(nullptr));
}

// With a two-letter kind the result has 36 characters: 8 digits of the date, the kind, then 10, 10
// and 2 hex digits, with dashes between. SessionStatus cuts the first random group out by
// position, so the layout must not shift.
std::string FakeKsef::NewReference(const char* kind) {
  return TodayDigits() + "-" + kind + "-" + RandomHex(5) + "-" + RandomHex(5) + "-" + RandomHex(1);
}

// The pointer leads into sessions_, so it holds until a session is added, and the caller must have
// mutex_ locked.
FakeKsef::Session* FakeKsef::SessionByReference(const std::string& referenceNumber) {
  for (Session& s : sessions_)
    if (s.referenceNumber == referenceNumber) return &s;
  return nullptr;
}

// Settles an invoice that passed the other checks: either a new KSeF number and code 200, or code
// 440 with the number and session of the earlier one. SendInvoice and CloseSession call it before
// the invoice joins invoices_, InvoiceStatus on one that is already in the list.
void FakeKsef::Accept(Invoice& invoice) {
  // The seller is taken from the session, not from the document, with the same fallback NIP as in
  // UpoLocked.
  auto nipOf = [this](const std::string& reference) {
    std::string nip = "5260250274";
    for (const Session& s : sessions_)
      if (s.referenceNumber == reference && !s.nip.empty()) nip = s.nip;
    return nip;
  };
  const std::string nip = nipOf(invoice.sessionReference);
  // One invoice of a seller, kind and number (P_2): another is a duplicate
  // (CIRFMF/ksef-docs, faktury/weryfikacja-faktury.md).
  auto kindOf = [](const Invoice& i) {
    // Invoices added without XML have an empty kind and so match each other on this point.
    return i.xml.empty() ? std::string()
                         : ParseXml(i.xml, "Faktura", true).GetDescendantText("RodzajFaktury");
  };
  for (const Invoice& other : invoices_) {
    if (!checkDuplicates) break;
    // The first test keeps an invoice that is already in the list from being its own duplicate.
    // Requiring code 200 means that a rejected or undecided invoice does not block another with
    // the same number.
    if (&other == &invoice || other.code != 200 || other.invoiceNumber != invoice.invoiceNumber ||
        nipOf(other.sessionReference) != nip || kindOf(other) != kindOf(invoice))
      continue;
    invoice.code = 440;
    invoice.description = "Duplikat faktury";
    invoice.details = {
        "Duplikat faktury. Faktura o numerze KSeF: " + other.ksefNumber +
        " została już prawidłowo przesłana do systemu w sesji: " + other.sessionReference};
    invoice.originalKsefNumber = other.ksefNumber;
    invoice.originalSession = other.sessionReference;
    return;
  }
  invoice.ksefNumber = MakeKsefNumber(nip, TodayDigits(), ++serial_);
  invoice.acquiredAt = Now();
  invoice.code = 200;
  invoice.description = "Sukces";
}

// The staged refusals come first and each call uses one up, even if the identifier is right. After
// that an empty identifier passes, so a client may leave it out; one that is given has to match
// the current key.
bool FakeKsef::KeyIdRefused(const std::string& keyId, const platform::crypto::PrivateKey& key) {
  if (refuseKeyIdAnswers > 0) {
    --refuseKeyIdAnswers;
    return true;
  }
  return !keyId.empty() && keyId != PublicKeyId(key);
}

// Fills refusal just when it returns null. A header without the Bearer prefix is treated like an
// unknown token, and the pointer leads into access_.
const FakeKsef::Access* FakeKsef::AccessOf(const Request& request, Response& refusal) {
  const std::string header = request.Header("Authorization");
  const auto it = StartsWith(header, "Bearer ") ? access_.find(header.substr(7)) : access_.end();
  if (it == access_.end()) {
    refusal = Unauthorized("Brak ważnego tokena dostępowego");
    return nullptr;
  }
  return &it->second;
}

// The same number of seconds stands in the text and in the Retry-After header, so a client that
// reads either one waits equally long.
FakeKsef::Response FakeKsef::TooManyRequests(int retryAfterSeconds) {
  Response r = Json(429,
                    "{\"status\":{\"code\":429,\"description\":\"Too Many Requests\",\"details\":"
                    "[\"Przekroczono limit żądań. Spróbuj ponownie za " +
                        std::to_string(retryAfterSeconds) + " s.\"]}}");
  r.headers.emplace_back("Retry-After", std::to_string(retryAfterSeconds));
  return r;
}

// The body is HTML, so a client cannot count on reading a JSON error from a failed call.
FakeKsef::Response FakeKsef::ServiceUnavailable() {
  Response r;
  r.status = 503;
  r.body = "<html><body><h1>503 Service Unavailable</h1></body></html>";
  r.headers.emplace_back("Content-Type", "text/html");
  return r;
}

// Takes the place of any earlier intercept function. It answers GET requests for exactly this
// path, whatever the query, so the list under "/failed" still goes to the normal handler. As
// Handle calls it before locking, next may itself use the fake's locking methods.
void FakeKsef::ScriptSessionList(const std::string& sessionReference,
                                 std::function<Response()> next) {
  const std::string path = "/v2/sessions/" + sessionReference + "/invoices";
  intercept = [path, next = std::move(next)](const Request& r) -> std::optional<Response> {
    if (r.method != "GET" || PathOf(r.target) != path) return std::nullopt;
    return next();
  };
}

// The request is still carried out; the client just does not get the answer, or gets it late. A
// delay of 0 or less drops the connection. The entry serves count requests whose path ends in the
// suffix.
void FakeKsef::LoseAnswers(const std::string& method, const std::string& pathSuffix, int count,
                           int delayMs) {
  std::lock_guard<std::mutex> lock(mutex_);
  lost_.push_back({method, pathSuffix, count, delayMs});
}

// Uses the same list as LoseAnswers, with a delay of 60 seconds and the hold flag, which makes
// Answer count the held request and wake AwaitHeld.
void FakeKsef::HoldAnswers(const std::string& method, const std::string& pathSuffix, int count) {
  std::lock_guard<std::mutex> lock(mutex_);
  lost_.push_back({method, pathSuffix, count, 60000, true});
}

// Waiting releases mutex_, so requests go on meanwhile. The count is of answers held so far, not
// since this call, and false means that 30 seconds passed first. The request's changes are already
// made when it is counted.
bool FakeKsef::AwaitHeld(int count) {
  std::unique_lock<std::mutex> lock(mutex_);
  return heldSignal_.wait_for(lock, std::chrono::seconds(30), [&] { return held_ >= count; });
}

// Closes the sessions without a request from the client. SendInvoice then refuses further invoices
// for them, and SessionStatus treats them like sessions the client closed; batch sessions are left
// alone.
void FakeKsef::EndOnlineSessions() {
  std::lock_guard<std::mutex> lock(mutex_);
  for (Session& s : sessions_)
    if (!s.batch) s.closed = true;
}

FakeKsef::Response FakeKsef::Answer(const Request& request) {
  // Called before locking, since Handle takes mutex_ itself. By the time a loss is applied below,
  // the request has already had its effect on the stored state.
  Response r = Handle(request);
  std::lock_guard<std::mutex> lock(mutex_);
  r.headers.emplace_back("Date", HttpDate(ClockSeconds()));
  const std::size_t first = r.body.find_first_not_of(" \t\r\n");
  if (escapeNonAscii && first != std::string::npos &&
      (r.body[first] == '{' || r.body[first] == '['))
    r.body = EscapeNonAscii(r.body);
  const std::string path = PathOf(request.target);
  for (LostAnswer& lost : lost_) {
    // Compares the ends of the paths, so "/close" fits both "/v2/sessions/online/X/close" and the
    // batch one. Spent entries stay in the list and are passed over.
    if (lost.count <= 0 || lost.method != request.method || path.size() < lost.pathSuffix.size() ||
        path.compare(path.size() - lost.pathSuffix.size(), lost.pathSuffix.size(),
                     lost.pathSuffix) != 0)
      continue;
    // Only what the fake took is held; a refusal goes as it is.
    if (lost.hold && r.status >= 300) continue;
    // One request uses up one entry: the loop ends after the first that applies, so two entries
    // for the same path work one after the other.
    --lost.count;
    if (lost.hold) {
      ++held_;
      heldSignal_.notify_all();
    }
    if (lost.delayMs > 0)
      r.delayMs = lost.delayMs;
    else
      r.fault = kalder::testing::LocalHttpsServer::Response::Fault::Drop;
    break;
  }
  return r;
}

FakeKsef::Response FakeKsef::Handle(const Request& request) {
  // Runs without the lock and ahead of the routes, so a test can replace any answer. An empty
  // result lets the request go on as usual.
  if (intercept)
    if (auto r = intercept(request)) return *r;
  std::lock_guard<std::mutex> lock(mutex_);
  const std::string path = PathOf(request.target);
  const std::string& m = request.method;
  // The part uploads: an address of their own, no access token.
  if (StartsWith(path, "/upload/")) {
    // "/upload/X/2" splits into "upload", the session's reference and the part number. A part that
    // is not a number becomes 0, which UploadPart refuses.
    const std::vector<std::string> p = Split(path);
    if (m == "PUT" && p.size() == 3) return UploadPart(request, p[1], std::atoi(p[2].c_str()));
    return Refuse(404, 10404, "Nieznana usługa");
  }
  if (!StartsWith(path, "/v2/")) return Refuse(404, 10404, "Nieznana usługa");
  // Cutting off "/v2" makes "/v2/sessions/online/X/invoices" the four segments sessions, online, X
  // and invoices, which the tests below address by index.
  const std::vector<std::string> p = Split(path.substr(3));
  const std::size_t n = p.size();
  if (m == "GET" && path == "/v2/security/public-key-certificates") return PublicKeys();
  if (m == "POST" && path == "/v2/auth/challenge") return Challenge();
  if (m == "POST" && path == "/v2/auth/ksef-token") return KsefToken(request);
  if (m == "POST" && path == "/v2/auth/xades-signature") return XadesSignature(request);
  if (m == "POST" && path == "/v2/auth/token/redeem") return Redeem(request);
  if (m == "POST" && path == "/v2/auth/token/refresh") return RefreshToken(request);
  if (m == "DELETE" && path == "/v2/auth/sessions/current") return EndAuthentication(request);
  // The authentication routes stand before the access check, because their callers have no access
  // token yet or bring one of another sort and each handler reads the header itself.
  if (m == "GET" && n == 2 && p[0] == "auth") return AuthStatus(request, p[1]);

  Response refusal;
  const Access* access = AccessOf(request, refusal);
  if (!access) return refusal;
  // A copy, so that the handlers do not depend on the entry staying where it is in access_.
  const Access a = *access;
  if (m == "POST" && path == "/v2/sessions/online") return OpenOnline(request, a);
  if (m == "POST" && n == 4 && p[0] == "sessions" && p[1] == "online" && p[3] == "invoices")
    return SendInvoice(request, a, p[2]);
  if (m == "POST" && n == 4 && p[0] == "sessions" && p[3] == "close" &&
      (p[1] == "online" || p[1] == "batch"))
    return CloseSession(a, p[2], p[1] == "batch");
  if (m == "POST" && path == "/v2/sessions/batch") return OpenBatch(request, a);
  if (m == "GET" && n == 2 && p[0] == "sessions") return SessionStatus(a, p[1]);
  if (m == "GET" && n == 3 && p[0] == "sessions" && p[2] == "invoices")
    return SessionInvoices(request, a, p[1], false);
  // Has to come before the next route, which would take "failed" for the reference number of an
  // invoice.
  if (m == "GET" && n == 4 && p[0] == "sessions" && p[2] == "invoices" && p[3] == "failed")
    return SessionInvoices(request, a, p[1], true);
  if (m == "GET" && n == 4 && p[0] == "sessions" && p[2] == "invoices")
    return InvoiceStatus(a, p[1], p[3]);
  if (m == "GET" && n == 6 && p[0] == "sessions" && p[2] == "invoices" && p[3] == "ksef" &&
      p[5] == "upo")
    return InvoiceUpo(a, p[1], p[4]);
  if (m == "GET" && n == 4 && p[0] == "sessions" && p[2] == "upo") return SessionUpo(a, p[1], p[3]);
  if (m == "POST" && path == "/v2/invoices/query/metadata") return Query(request, a);
  if (m == "GET" && n == 3 && p[0] == "invoices" && p[1] == "ksef") return GetInvoice(a, p[2]);
  if (m == "POST" && path == "/v2/tokens") return CreateToken(request, a);
  if (m == "GET" && n == 2 && p[0] == "tokens") return TokenStatus(a, p[1]);
  if (m == "DELETE" && n == 2 && p[0] == "tokens") return RevokeToken(a, p[1]);
  if (m == "GET" && path == "/v2/certificates/enrollments/data") return EnrollmentData(a);
  if (m == "POST" && path == "/v2/certificates/enrollments") return Enroll(request, a);
  if (m == "GET" && n == 3 && p[0] == "certificates" && p[1] == "enrollments")
    return EnrollmentStatus(a, p[2]);
  if (m == "POST" && path == "/v2/certificates/retrieve") return RetrieveCertificates(request, a);
  return Refuse(404, 10404, "Nieznana usługa");
}

// The certificate is decoded first because its identifier is a digest of the DER bytes, not of the
// Base64 text. The usage tells the client which key encrypts KSeF tokens and which one symmetric
// keys.
FakeKsef::Response FakeKsef::PublicKeys() {
  auto item = [](const std::string& certificate, const platform::crypto::PrivateKey& key,
                 const char* usage) {
    const Bytes der = Unbase64(certificate);
    return "{\"certificate\":\"" + certificate + "\",\"certificateId\":\"" +
           Sha256B64(der.data(), der.size()) + "\",\"publicKeyId\":\"" + PublicKeyId(key) +
           "\",\"validFrom\":\"2000-01-01T00:00:00+00:00\",\"validTo\":\"2050-01-01T00:00:00+00:"
           "00\",\"usage\":[\"" +
           usage + "\"]}";
  };
  return Json(200, "[" + item(tokenCertificate_, tokenKey_, "KsefTokenEncryption") + "," +
                       item(symmetricCertificate_, symmetricKey_, "SymmetricKeyEncryption") + "]");
}

FakeKsef::Response FakeKsef::Challenge() {
  // Milliseconds, because the client has to repeat this exact number behind its token. A test
  // clock gives whole seconds, so 1769904000 becomes 1769904000000.
  const std::uint64_t ms =
      clock ? static_cast<std::uint64_t>(clock()) * 1000u
            : static_cast<std::uint64_t>(std::chrono::duration_cast<std::chrono::milliseconds>(
                                             std::chrono::system_clock::now().time_since_epoch())
                                             .count());
  const std::string challenge =
      TodayDigits() + "-CR-" + RandomHex(5) + "-" + RandomHex(5) + "-" + RandomHex(1);
  // Kept until an authentication uses it; both ways of authenticating look the challenge up here
  // and erase it, so each one works once.
  challenges_[challenge] = ms;
  return Json(200, "{\"challenge\":\"" + challenge + "\",\"timestamp\":\"" +
                       Timestamp(static_cast<std::int64_t>(ms)) +
                       "\",\"timestampMs\":" + std::to_string(ms) + ",\"clientIp\":\"127.0.0.1\"}");
}

// Answers 202 for failed authentications too: the verdict is told by AuthStatus. The token is
// copied out because auth is moved into the map before the answer is written.
FakeKsef::Response FakeKsef::Started(Auth auth) {
  const std::string reference = NewReference("AU");
  auth.authenticationToken = RandomHex(24);
  const std::string token = auth.authenticationToken;
  auths_[reference] = std::move(auth);
  return Json(202, "{\"referenceNumber\":\"" + reference +
                       "\",\"authenticationToken\":{\"token\":\"" + token +
                       "\",\"validUntil\":\"2099-01-01T00:00:00+00:00\"}}");
}

FakeKsef::Response FakeKsef::KsefToken(const Request& request) {
  if (request.Header("Content-Type") != "application/json") return Refuse(415, 21001, "Typ treści");
  Body body(request.body);
  if (body.String({"contextIdentifier", "type"}) != "Nip")
    return Refuse(400, 21117, "Nieprawidłowy identyfikator");
  const std::string nip = body.String({"contextIdentifier", "value"});
  const auto it = challenges_.find(body.String({"challenge"}));
  if (it == challenges_.end()) return Refuse(400, 21111, "Nieprawidłowe wyzwanie autoryzacyjne");
  const std::string keyId = body.String({"publicKeyId"});
  // Tested before the challenge is erased, so a client refused for its key can try again with the
  // same challenge.
  if (KeyIdRefused(keyId, tokenKey_)) return UnknownKey();
  // Read before the erase, which makes the iterator invalid.
  const std::uint64_t ms = it->second;
  challenges_.erase(it);
  Auth auth;
  auth.nip = nip;
  Bytes plain;
  // A token that does not open or is not KSeF's is judged in the status.
  if (platform::crypto::RsaDecryptOaepSha256(tokenKey_, Unbase64(body.String({"encryptedToken"})),
                                             plain)) {
    const std::string text(plain.begin(), plain.end());
    // The decrypted text is the token, a bar and the challenge's milliseconds, as in
    // "abc|1769904000000". The last bar is the divider, so the token may contain bars itself.
    const std::size_t bar = text.rfind('|');
    const std::string token = bar == std::string::npos ? "" : text.substr(0, bar);
    if (bar != std::string::npos && text.substr(bar + 1) == std::to_string(ms) &&
        tokens_[nip].count(token)) {
      auth.code = 200;
      // A token made by CreateToken limits the session to its own write right, and its reference
      // is kept with the authentication.
      for (const auto& [reference, g] : generated_)
        if (g.token == token) {
          auth.write = g.write;
          auth.tokenReference = reference;
        }
    }
  }
  if (auth.code != 200) {
    // A text that cannot be decrypted, a wrong time and an unknown token end in the same code and
    // description.
    auth.code = 450;
    auth.description = "Uwierzytelnianie zakończone niepowodzeniem z powodu błędnego tokenu";
  }
  auth.polls = authenticationPendingPolls;
  return Started(std::move(auth));
}

FakeKsef::Response FakeKsef::XadesSignature(const Request& request) {
  if (request.Header("Content-Type") != "application/xml") return Refuse(415, 21001, "Typ treści");
  // The body is parsed twice with different element names, once for the signature and once for the
  // request around it. The checks on both come before the challenge is erased, so a malformed
  // document does not use it up.
  const XmlElemRef signature = ParseXml(request.body, "Signature", true);
  const XmlElemRef root = ParseXml(request.body, "AuthTokenRequest", true);
  if (!signature || signature.GetDescendantText("SignatureValue").empty())
    return Refuse(400, 9102, "Brak podpisu");
  if (!root || root.GetAttribute("xmlns") != kAuthNs ||
      root.GetChild("SubjectIdentifierType").GetText() != "certificateSubject")
    return Refuse(400, 21401, "Dokument nie jest zgodny ze schemą (xsd)");
  const auto it = challenges_.find(root.GetChild("Challenge").GetText());
  if (it == challenges_.end()) return Refuse(400, 21111, "Nieprawidłowe wyzwanie autoryzacyjne");
  challenges_.erase(it);
  Auth auth;
  auth.nip = root.GetChild("ContextIdentifier").GetChild("Nip").GetText();
  // Opens the calls meant for signed sessions: creating and revoking KSeF tokens and asking for
  // certificates.
  auth.signedRequest = true;
  const Bytes signer = Unbase64(signature.GetDescendantText("X509Certificate"));
  // The name on the signing certificate is kept, because SignerSubject later builds from it the
  // subject that a certificate request must have.
  auth.signer =
      platform::crypto::Certificate::FromBytes(signer.data(), signer.size()).SubjectDisplayName();
  auth.code = 200;
  auth.polls = authenticationPendingPolls;
  return Started(std::move(auth));
}

FakeKsef::Response FakeKsef::AuthStatus(const Request& request, const std::string& reference) {
  const auto it = auths_.find(reference);
  // Expects the authentication token from Started, not an access token. An unknown reference and a
  // wrong token get the same answer.
  if (it == auths_.end() ||
      request.Header("Authorization") != "Bearer " + it->second.authenticationToken)
    return Unauthorized("Nieprawidłowy token uwierzytelniania");
  Auth& auth = it->second;
  int code = auth.code;
  std::string description = code == 200 ? "Uwierzytelnianie zakończone sukcesem" : auth.description;
  // Each question uses up one pending answer: with polls at 2, the first two say 100 and the third
  // gives the real code. Redeem also refuses until the count is down, so a client has to keep
  // asking.
  if (auth.polls > 0) {
    --auth.polls;
    code = 100;
    description = "Uwierzytelnianie w toku";
  }
  return Json(200, "{\"startDate\":\"" + Now() + "\",\"authenticationMethod\":\"" +
                       (auth.signedRequest ? "QualifiedSignature" : "Token") +
                       "\",\"status\":{\"code\":" + std::to_string(code) + ",\"description\":\"" +
                       JsonText(description) + "\"}}");
}

FakeKsef::Response FakeKsef::Redeem(const Request& request) {
  for (auto& [reference, auth] : auths_) {
    if (request.Header("Authorization") != "Bearer " + auth.authenticationToken) continue;
    // An authentication gives out its pair of tokens once; later access tokens come from
    // RefreshToken.
    if (auth.redeemed) return Refuse(400, 21301, "Tokeny zostały już pobrane");
    if (auth.code != 200 || auth.polls > 0) return Refuse(400, 21301, "Brak autoryzacji");
    auth.redeemed = true;
    const std::string access = RandomHex(32), refresh = RandomHex(32);
    // The rights are copied at this moment, and the reference leads back to the authentication.
    // The refresh token stores just the reference, so RefreshToken reads the rights from there.
    access_[access] = {auth.nip, reference, auth.write, auth.read, auth.signedRequest};
    refresh_[refresh] = reference;
    // A positive lifetime counts from the fake's clock, otherwise a set text is used, otherwise a
    // far date. The value is what the client is told; AccessOf goes by the presence of the token
    // in access_.
    const std::string until = accessTokenLifetime > 0
                                  ? Timestamp((ClockSeconds() + accessTokenLifetime) * 1000)
                              : accessTokenValidUntil.empty() ? "2099-01-01T00:00:00+00:00"
                                                              : accessTokenValidUntil;
    return Json(200, "{\"accessToken\":{\"token\":\"" + access + "\",\"validUntil\":\"" + until +
                         "\"},\"refreshToken\":{\"token\":\"" + refresh +
                         "\",\"validUntil\":\"2099-01-08T00:00:00+00:00\"}}");
  }
  return Unauthorized("Nieprawidłowy token uwierzytelniania");
}

FakeKsef::Response FakeKsef::RefreshToken(const Request& request) {
  const std::string header = request.Header("Authorization");
  const auto it = StartsWith(header, "Bearer ") ? refresh_.find(header.substr(7)) : refresh_.end();
  // The second test runs just for a token that was found, as it reads through the iterator. Once
  // EndAuthentication has marked the authentication, its refresh token gives nothing more.
  if (it == refresh_.end() || auths_[it->second].ended)
    return Unauthorized("Nieprawidłowy token odświeżający");
  const Auth& auth = auths_[it->second];
  // Adds a new access token beside the earlier ones. The refresh token itself is not replaced and
  // can be used again.
  const std::string access = RandomHex(32);
  access_[access] = {auth.nip, it->second, auth.write, auth.read, auth.signedRequest};
  const std::string until = accessTokenLifetime > 0
                                ? Timestamp((ClockSeconds() + accessTokenLifetime) * 1000)
                            : accessTokenValidUntil.empty() ? "2099-01-01T00:00:00+00:00"
                                                            : accessTokenValidUntil;
  return Json(200,
              "{\"accessToken\":{\"token\":\"" + access + "\",\"validUntil\":\"" + until + "\"}}");
}

FakeKsef::Response FakeKsef::EndAuthentication(const Request& request) {
  const std::string header = request.Header("Authorization");
  const std::string token = StartsWith(header, "Bearer ") ? header.substr(7) : std::string();
  std::string reference;
  // Takes either of the two tokens: both lead to the reference of the same authentication, which
  // is then marked as ended.
  if (const auto a = access_.find(token); a != access_.end()) reference = a->second.authReference;
  if (const auto r = refresh_.find(token); r != refresh_.end()) reference = r->second;
  if (reference.empty()) return Unauthorized("Brak sesji uwierzytelnienia");
  auths_[reference].ended = true;
  return NoContent();
}

FakeKsef::Response FakeKsef::OpenOnline(const Request& request, const Access& access) {
  if (!access.write) return Forbidden();
  Body body(request.body);
  const std::string system = FormOf(body);
  if (system.empty())
    return Refuse(400, 21405, "Błąd walidacji danych wejściowych.", {"Nieznany kod formularza"});
  const std::string keyId = body.String({"encryption", "publicKeyId"});
  if (KeyIdRefused(keyId, symmetricKey_)) return UnknownKey();
  OnlineKey key;
  key.iv = Unbase64(body.String({"encryption", "initializationVector"}));
  // AES-256 needs a 32-byte key, and CBC a 16-byte vector, the size of a block. The size is looked
  // at after decryption, because that is what fills key.key.
  if (!platform::crypto::RsaDecryptOaepSha256(
          symmetricKey_, Unbase64(body.String({"encryption", "encryptedSymmetricKey"})), key.key) ||
      key.key.size() != 32 || key.iv.size() != 16)
    return Refuse(400, 21405, "Błąd walidacji danych wejściowych.", {"Nieprawidłowy klucz"});
  Session s;
  s.referenceNumber = NewReference("SO");
  s.nip = access.nip;
  s.systemCode = system;
  sessions_.push_back(s);
  // The key is kept apart from the session, under the same reference. SendInvoice needs both
  // entries.
  onlineKeys_[s.referenceNumber] = std::move(key);
  return Json(201, "{\"referenceNumber\":\"" + s.referenceNumber +
                       "\",\"validUntil\":\"2099-01-01T12:00:00+00:00\"}");
}

FakeKsef::Response FakeKsef::SendInvoice(const Request& request, const Access& access,
                                         const std::string& reference) {
  Session* s = SessionByReference(reference);
  const auto key = onlineKeys_.find(reference);
  // An unknown session, a batch one, one of another NIP and one without a key give the same
  // refusal, so the client learns nothing about which it was. A closed session has its own code.
  if (!s || s->batch || s->nip != access.nip || key == onlineKeys_.end())
    return Refuse(400, 21173, "Brak sesji");
  if (s->closed) return Refuse(400, 21180, "Status sesji nie pozwala na wykonanie operacji");
  if (request.Header("Content-Type") != "application/json") return Refuse(415, 21001, "Typ treści");
  Body body(request.body);
  const Bytes cipher = Unbase64(body.String({"encryptedInvoiceContent"}));
  // The size and hash are checked twice against different fields: first of the encrypted bytes as
  // received, then of the plain document. A mistake in the client's encryption thus shows apart
  // from one in what it declared about the XML.
  if (body.Int({"encryptedInvoiceSize"}) != static_cast<std::int64_t>(cipher.size()))
    return Refuse(400, 21402, "Nieprawidłowy rozmiar pliku.");
  if (body.String({"encryptedInvoiceHash"}) != Sha256B64(cipher.data(), cipher.size()))
    return Refuse(400, 21403, "Nieprawidłowy skrót pliku.");
  Bytes plain;
  if (!platform::crypto::Aes256CbcDecrypt(key->second.key, key->second.iv, cipher, plain))
    return Refuse(400, 21405, "Błąd walidacji danych wejściowych.",
                  {"Nie udało się odszyfrować faktury"});
  if (body.Int({"invoiceSize"}) != static_cast<std::int64_t>(plain.size()))
    return Refuse(400, 21402, "Nieprawidłowy rozmiar pliku.");
  if (body.String({"invoiceHash"}) != Sha256B64(plain.data(), plain.size()))
    return Refuse(400, 21403, "Nieprawidłowy skrót pliku.");
  Invoice inv;
  inv.sessionReference = reference;
  inv.elementReference = NewReference("EE");
  inv.xml.assign(plain.begin(), plain.end());
  // The number comes from the document's P_2, and rejectInvoiceNumber and the duplicate check go
  // by it.
  inv.invoiceNumber = ParseXml(inv.xml, "Faktura", true).GetDescendantText("P_2");
  inv.sentAt = Now();
  inv.offline = IsOffline(body.Node({"offlineMode"}), inv.xml, inv.sentAt);
  const XmlElemRef code = ParseXml(inv.xml, "Faktura", true).FindDescendant("KodFormularza");
  // A document that is valid for its own form is still refused in a session opened for another, as
  // with FA (2) in an FA (3) session. The schema is judged first, then the staged rejections, and
  // acceptance comes last.
  if (!ValidateFaDocument(inv.xml) || code.GetAttribute("kodSystemowy") != s->systemCode) {
    inv.code = 450;
    inv.description = "Błąd weryfikacji semantyki dokumentu faktury";
    inv.details = {"Dokument nie jest zgodny ze schematem " + s->systemCode};
  } else if (const auto r = rejectInvoiceNumber.find(inv.invoiceNumber);
             r != rejectInvoiceNumber.end()) {
    inv.code = r->second.first;
    inv.description = r->second.second;
  } else if (inProgressStatusAnswers == 0) {
    // Skipped when pending answers are staged: the invoice then keeps its default code until
    // InvoiceStatus has been asked often enough.
    Accept(inv);
  }
  invoices_.push_back(inv);
  // A rejected invoice gets 202 as well; the client finds the rejection by asking for the status
  // of this reference number.
  return Json(202, "{\"referenceNumber\":\"" + inv.elementReference + "\"}");
}

FakeKsef::Response FakeKsef::CloseSession(const Access& access, const std::string& reference,
                                          bool batch) {
  Session* s = SessionByReference(reference);
  // The route's kind has to fit the session's, so an online session cannot be closed at the batch
  // address or the other way round.
  if (!s || s->batch != batch || s->nip != access.nip) return Refuse(400, 21173, "Brak sesji");
  if (s->closed) return Refuse(400, 21180, "Status sesji nie pozwala na wykonanie operacji");
  if (batch) {
    Batch& b = batches_[reference];
    // Keeps the reason for the test to read. A failure returns before closed is set and before any
    // invoice is stored, so the session stays open.
    auto fail = [this](int code, const std::string& why) {
      lastBatchError = why;
      return Refuse(400, code, why);
    };
    // Parts are keyed from 1, as the client numbers them, while the declared list counts from 0.
    for (std::size_t i = 0; i < b.partSpecs.size(); ++i)
      if (!b.parts.count(static_cast<int>(i) + 1))
        return fail(21205, "Nie przesłano wszystkich części paczki");
    std::string zip;
    // The order of b.parts is the order in which the package is put together. Each part is
    // decrypted by itself with the session's key and vector, so a client has to cut the zip first
    // and encrypt the pieces separately.
    for (const auto& [ordinal, part] : b.parts) {
      Bytes plain;
      if (!platform::crypto::Aes256CbcDecrypt(b.key, b.iv, Bytes(part.begin(), part.end()), plain))
        return fail(21405, "Odszyfrowanie części");
      zip.append(plain.begin(), plain.end());
    }
    // These are the size and hash of the whole zip before encryption; those of the encrypted parts
    // were already checked by UploadPart.
    if (static_cast<std::int64_t>(zip.size()) != b.fileSize ||
        Sha256B64(zip.data(), zip.size()) != b.fileHash)
      return fail(21405, "Skrót lub rozmiar paczki");
    // ReadZip takes a path, so the package goes through a file. The session's reference in the
    // name keeps different sessions apart.
    const std::string path = server_->caFile() + "." + reference + ".zip";
    {
      // The inner scope closes the file, and so writes out its buffer, before ReadZip opens it.
      std::ofstream out(path, std::ios::binary);
      out.write(zip.data(), static_cast<std::streamsize>(zip.size()));
    }
    std::vector<ZipFileEntry> entries;
    const bool read = ReadZip(path, entries);
    std::filesystem::remove(path);
    if (!read) return fail(21405, "Paczka nie jest archiwum zip");
    for (const ZipFileEntry& e : entries) {
      // Kept for each file of the package, also for those rejected below, so a test can see
      // exactly what was sent.
      b.entries.emplace_back(e.name, e.data);
      Invoice inv;
      inv.sessionReference = reference;
      inv.elementReference = NewReference("EE");
      inv.invoiceNumber = ParseXml(e.data, "Faktura", true).GetDescendantText("P_2");
      inv.xml = e.data;
      inv.sentAt = Now();
      // An offline declaration made when the batch was opened holds for its whole content;
      // otherwise the issue date decides for each invoice.
      inv.offline = s->offline || IsOffline(nullptr, inv.xml, inv.sentAt);
      if (!ValidateFaDocument(e.data)) {
        inv.code = 450;
        inv.description = "Błąd weryfikacji semantyki dokumentu faktury";
      } else if (const auto r = rejectInvoiceNumber.find(inv.invoiceNumber);
                 r != rejectInvoiceNumber.end()) {
        inv.code = r->second.first;
        inv.description = r->second.second;
      } else {
        // Batch invoices are settled here at once; the staged pending answers for single invoices
        // do not delay them.
        Accept(inv);
      }
      invoices_.push_back(inv);
    }
  }
  s->closed = true;
  return NoContent();
}

std::string FakeKsef::InvoiceJson(const Invoice& invoice) const {
  std::string json = "{\"ordinalNumber\":1,\"invoiceNumber\":\"" + JsonText(invoice.invoiceNumber) +
                     "\",\"referenceNumber\":\"" + invoice.elementReference +
                     "\",\"invoiceHash\":\"" + Sha256B64(invoice.xml.data(), invoice.xml.size()) +
                     "\",\"invoicingDate\":\"" + invoice.sentAt + "\",";
  // The number and its date appear together, and just once the invoice is accepted. A test can
  // leave them out to show the client an accepted invoice without its number.
  if (!invoice.ksefNumber.empty() && !omitKsefNumberOnAccept)
    json += "\"ksefNumber\":\"" + invoice.ksefNumber + "\",\"acquisitionDate\":\"" +
            invoice.acquiredAt + "\",";
  std::string details;
  for (const std::string& d : invoice.details)
    details += (details.empty() ? "\"" : ",\"") + JsonText(d) + "\"";
  std::string extensions;
  // Filled in by Accept for duplicates alone: it lets the client find the KSeF number under which
  // the invoice was taken the first time.
  if (!invoice.originalKsefNumber.empty())
    extensions = ",\"extensions\":{\"originalSessionReferenceNumber\":\"" +
                 invoice.originalSession + "\",\"originalKsefNumber\":\"" +
                 invoice.originalKsefNumber + "\"}";
  return json + "\"invoicingMode\":\"" + (invoice.offline ? "Offline" : "Online") +
         "\",\"status\":{\"code\":" + std::to_string(invoice.code) + ",\"description\":\"" +
         JsonText(invoice.description) + "\",\"details\":[" + details + "]" + extensions + "}}";
}

FakeKsef::Response FakeKsef::SessionStatus(const Access& access, const std::string& reference) {
  const Session* s = SessionByReference(reference);
  if (!s || s->nip != access.nip)
    return Refuse(400, 21173, "Sesja o numerze referencyjnym nie istnieje");
  int code = s->code;
  std::string description = s->description;
  // A choice made through SetSessionStatus wins; without one, the receipt is there once the
  // session is closed.
  bool upo = s->upo.value_or(s->closed);
  // The countdown is shared by the sessions. While it lasts, a closed session without a set code
  // reports 150 and no receipt, even if one was asked for.
  if (code == 0 && s->closed && processingStatusAnswers > 0) {
    --processingStatusAnswers;
    code = 150;
    description = "Trwa przetwarzanie";
    upo = false;
  }
  if (code == 0) {
    code = s->closed ? 200 : 100;
    description = s->closed ? "Sesja przetworzona pomyślnie" : "Sesja otwarta";
  }
  int total = 0, ok = 0;
  for (const Invoice& inv : invoices_)
    if (inv.sessionReference == reference) {
      ++total;
      ok += inv.code == 200;
    }
  std::string answer = "{\"status\":{\"code\":" + std::to_string(code) + ",\"description\":\"" +
                       JsonText(description) + "\"},\"invoiceCount\":" + std::to_string(total) +
                       ",\"successfulInvoiceCount\":" + std::to_string(ok) +
                       ",\"failedInvoiceCount\":" + std::to_string(total - ok);
  if (upo) {
    // Position 12 follows the date, the kind and two dashes, so
    // "20260201-SO-0123456789-ABCDEF0123-4F" gives 0123456789. A reference shorter than twelve
    // characters makes substr throw, which matters for references that tests choose themselves.
    const std::string page = "20260201-EU-" + reference.substr(12, 10) + "-0000000001-01";
    answer += ",\"upo\":{\"pages\":[{\"referenceNumber\":\"" + page +
              "\",\"downloadUrl\":\"/v2/sessions/" + reference + "/upo/" + page +
              "\",\"downloadUrlExpirationDate\":\"2099-01-01T00:00:00+00:00\"}]}";
  }
  return Json(200, answer + "}");
}

FakeKsef::Response FakeKsef::SessionInvoices(const Request& request, const Access& access,
                                             const std::string& reference, bool failedOnly) {
  const Session* s = SessionByReference(reference);
  if (!s || s->nip != access.nip)
    return Refuse(400, 21173, "Sesja o numerze referencyjnym nie istnieje");
  const int size = QueryInt(request.target, "pageSize");
  // A missing pageSize arrives as -1 and is refused like one that is too small.
  if (size < 10 || size > 1000)
    return Refuse(400, 21405, "Błąd walidacji danych wejściowych.", {"pageSize"});
  const std::string continuation = request.Header("x-continuation-token");
  std::size_t start = 0;
  if (!continuation.empty()) {
    if (!StartsWith(continuation, "od-"))
      return Refuse(400, 21418, "Przekazany token kontynuacji ma nieprawidłowy format.");
    // The token holds the index of the next invoice. With 25 invoices and pages of 10, the answers
    // carry od-10, then od-20, and the third has five invoices and no token. An index past the end
    // gives an empty page.
    start = static_cast<std::size_t>(std::atoi(continuation.c_str() + 3));
  }
  std::vector<const Invoice*> all;
  // Codes from 400 up are failures, so 440 and 450 are listed and 150 and 200 are not. The index
  // in the token counts within this filtered list, so it belongs to the list it came from.
  for (const Invoice& inv : invoices_)
    if (inv.sessionReference == reference && (!failedOnly || inv.code >= 400)) all.push_back(&inv);
  std::string list;
  std::size_t i = start;
  for (; i < all.size() && i < start + static_cast<std::size_t>(size); ++i)
    list += (list.empty() ? "" : ",") + InvoiceJson(*all[i]);
  std::string answer = "{";
  if (i < all.size()) answer += "\"continuationToken\":\"od-" + std::to_string(i) + "\",";
  return Json(200, answer + "\"invoices\":[" + list + "]}");
}

FakeKsef::Response FakeKsef::InvoiceStatus(const Access& access, const std::string& reference,
                                           const std::string& element) {
  const Session* s = SessionByReference(reference);
  if (!s || s->nip != access.nip)
    return Refuse(400, 21173, "Sesja o numerze referencyjnym nie istnieje");
  for (Invoice& inv : invoices_) {
    if (inv.sessionReference != reference || inv.elementReference != element) continue;
    // With two pending answers staged, the first two questions still see 150, and the third
    // settles the invoice. Accept may then also find a duplicate, so the answer can turn into 440.
    ++inv.statusQueries;
    if (inv.code == 150 && inv.statusQueries > inProgressStatusAnswers) Accept(inv);
    if (inv.code == 150) inv.description = "Trwa przetwarzanie";
    return Json(200, InvoiceJson(inv));
  }
  return Refuse(400, 21164, "Faktura o podanym identyfikatorze nie istnieje");
}

FakeKsef::Response FakeKsef::InvoiceUpo(const Access& access, const std::string& reference,
                                        const std::string& ksefNumber) {
  const Session* s = SessionByReference(reference);
  if (!s || s->nip != access.nip)
    return Refuse(400, 21173, "Sesja o numerze referencyjnym nie istnieje");
  for (const Invoice& inv : invoices_) {
    // The empty number is excluded because invoices that were not accepted have an empty one and
    // would match it.
    if (inv.sessionReference != reference || inv.ksefNumber != ksefNumber || ksefNumber.empty())
      continue;
    std::string upo = UpoLocked(reference);
    // One invoice's receipt names that invoice alone.
    const std::size_t first = upo.find("<Dokument>");
    // The text up to the first document is the common head. From the place of the number, the
    // search goes back to the opening tag and on to the closing one, and that piece is put between
    // the head and the final tag.
    const std::size_t at = upo.find("<NumerKSeFDokumentu>" + ksefNumber);
    const std::size_t begin = upo.rfind("<Dokument>", at);
    const std::size_t end = upo.find("</Dokument>", at) + std::strlen("</Dokument>");
    return Xml(upo.substr(0, first) + upo.substr(begin, end - begin) + "</Potwierdzenie>");
  }
  return Refuse(400, 21178, "Nie znaleziono UPO dla faktury");
}

FakeKsef::Response FakeKsef::SessionUpo(const Access& access, const std::string& reference,
                                        const std::string& upoReference) {
  const Session* s = SessionByReference(reference);
  // Any page reference gives the whole receipt of the session, as SessionStatus announces a single
  // page.
  if (!s || s->nip != access.nip || upoReference.empty())
    return Refuse(400, 21178, "Nie znaleziono UPO");
  return Xml(UpoLocked(reference));
}

FakeKsef::Response FakeKsef::Query(const Request& request, const Access& access) {
  if (!access.read) return Forbidden();
  if (request.Header("Content-Type") != "application/json") return Refuse(415, 21001, "Typ treści");
  // Stored before the body is checked, so a test can also read a query that is refused below for
  // its content.
  lastQueryBody = request.body;
  Body body(request.body);
  const std::string subject = body.String({"subjectType"});
  const std::string from = body.String({"dateRange", "from"});
  const std::string to = body.String({"dateRange", "to"});
  const int size = QueryInt(request.target, "pageSize");
  const int offset = QueryInt(request.target, "pageOffset");
  if (size < 10 || size > 250 || offset < 0 || from.empty() ||
      body.String({"dateRange", "dateType"}) != "Issue" ||
      (subject != "Subject1" && subject != "Subject2" && subject != "Subject3"))
    return Refuse(400, 21405, "Błąd walidacji danych wejściowych.");
  std::vector<const Stored*> found;
  for (const Stored& st : stored_) {
    // Noon UTC of the issue date lies inside the local day of the range.
    const std::string noon = st.issueDate + "T12:00:00.000Z";
    // The times are compared as text, which works as long as the client writes them year first
    // like the noon value. An empty end leaves the range open.
    if (noon >= from && (to.empty() || noon <= to) && (st.subject.empty() || st.subject == subject))
      found.push_back(&st);
  }
  std::string list;
  // pageOffset counts pages, not invoices: offset 2 with size 10 starts at index 20. hasMore then
  // says whether anything is left after this page.
  const std::size_t first = static_cast<std::size_t>(offset) * static_cast<std::size_t>(size);
  std::size_t i = first;
  for (; i < found.size() && i < first + static_cast<std::size_t>(size); ++i)
    list += std::string(list.empty() ? "" : ",") + "{\"ksefNumber\":\"" + found[i]->ksefNumber +
            "\",\"invoiceNumber\":\"F/" + std::to_string(i) + "\",\"issueDate\":\"" +
            found[i]->issueDate +
            "\",\"seller\":{\"nip\":\"5260250274\"},\"grossAmount\":123.00,\"currency\":\"PLN\"}";
  return Json(200, std::string("{\"hasMore\":") + (i < found.size() ? "true" : "false") +
                       ",\"isTruncated\":false,\"invoices\":[" + list + "]}");
}

FakeKsef::Response FakeKsef::GetInvoice(const Access& access, const std::string& ksefNumber) {
  if (!access.read) return Forbidden();
  for (const Stored& st : stored_) {
    if (st.ksefNumber != ksefNumber) continue;
    // Lets a test store an error in place of an invoice: text that begins with a brace is sent as
    // JSON with status 400.
    if (st.body.rfind("{", 0) == 0) return Json(400, st.body);
    return Xml(st.body);
  }
  return Refuse(400, 21164, "Faktura o podanym identyfikatorze nie istnieje");
}

FakeKsef::Response FakeKsef::CreateToken(const Request& request, const Access& access) {
  // Creating tokens needs a session opened with a signature; one opened with a KSeF token is
  // refused whatever its rights.
  if (!access.signedRequest) return Forbidden();
  lastGenerateBody = request.body;
  Body body(request.body);
  const JsonNode* list = body.Node({"permissions"});
  const std::string description = body.String({"description"});
  // Checks for a list with at least one permission and a description of at least five bytes;
  // Polish letters count as two.
  if (list->kind != JsonKind::Array || list->length == 0 || description.size() < 5)
    return Refuse(400, 21405, "Błąd walidacji danych wejściowych.");
  Generated g;
  g.nip = access.nip;
  g.token = RandomHex(40);
  g.polls = tokenPendingPolls;
  // Of the permissions just InvoiceWrite has an effect here; the others are accepted without
  // changing the rights.
  for (const JsonNode* p = list->child; p; p = p->next)
    if (p->kind == JsonKind::String && std::strcmp(p->textValue, "InvoiceWrite") == 0)
      g.write = true;
  const std::string reference = NewReference("EC");
  // The token can be used to authenticate from now on, even while TokenStatus still reports it as
  // pending.
  tokens_[access.nip].insert(g.token);
  // Copied because g is moved into the map before the answer is written.
  const std::string token = g.token;
  generated_[reference] = std::move(g);
  return Json(202, "{\"referenceNumber\":\"" + reference + "\",\"token\":\"" + token + "\"}");
}

FakeKsef::Response FakeKsef::TokenStatus(const Access& access, const std::string& reference) {
  const auto it = generated_.find(reference);
  if (it == generated_.end() || it->second.nip != access.nip)
    return Refuse(400, 21304, "Nie znaleziono tokena");
  const char* status = revoked_.count(reference) ? "Revoked" : "Active";
  // Revocation goes before the pending count: a token revoked early reports Revoked at once and
  // uses up no more pending answers.
  if (!revoked_.count(reference) && it->second.polls > 0) {
    --it->second.polls;
    status = "Pending";
  }
  return Json(200, "{\"referenceNumber\":\"" + reference + "\",\"status\":\"" + status + "\"}");
}

FakeKsef::Response FakeKsef::RevokeToken(const Access& access, const std::string& reference) {
  const auto it = generated_.find(reference);
  if (!access.signedRequest || it == generated_.end() || revoked_.count(reference) ||
      it->second.nip != access.nip)
    return Refuse(400, 21304, "Nie znaleziono tokena");
  revoked_.insert(reference);
  // Taking the token out of tokens_ stops new authentications with it. The entry in generated_
  // stays, so that TokenStatus can still answer for the reference.
  tokens_[access.nip].erase(it->second.token);
  return NoContent();
}

FakeKsef::Response FakeKsef::OpenBatch(const Request& request, const Access& access) {
  auto fail = [this](const std::string& why) {
    lastBatchError = why;
    return Refuse(400, 21405, "Błąd walidacji danych wejściowych.", {why});
  };
  if (!access.write) return Forbidden();
  Body body(request.body);
  const std::string system = FormOf(body);
  if (system.empty()) return fail("Rodzaj dokumentu");
  const std::string keyId = body.String({"encryption", "publicKeyId"});
  if (KeyIdRefused(keyId, symmetricKey_)) return UnknownKey();
  Batch batch;
  if (!platform::crypto::RsaDecryptOaepSha256(
          symmetricKey_, Unbase64(body.String({"encryption", "encryptedSymmetricKey"})),
          batch.key) ||
      batch.key.size() != 32)
    return fail("Klucz");
  batch.iv = Unbase64(body.String({"encryption", "initializationVector"}));
  if (batch.iv.size() != 16) return fail("Wektor");
  batch.fileSize = body.Int({"batchFile", "fileSize"});
  batch.fileHash = body.String({"batchFile", "fileHash"});
  const JsonNode* parts = body.Node({"batchFile", "fileParts"});
  int ordinal = 0;
  for (const JsonNode* part = parts->kind == JsonKind::Array ? parts->child : nullptr; part;
       part = part->next) {
    // The parts have to be listed as 1, 2, 3 in this order; a gap, a repeat or another start is
    // refused. The counter then also holds the number of parts.
    if (JsonGet(part, "ordinalNumber")->intValue != ++ordinal) return fail("Numer części");
    const std::int64_t size = JsonGet(part, "fileSize")->intValue;
    const JsonNode* hash = JsonGet(part, "fileHash");
    if (size <= 0 || size > 100'000'016 || hash->kind != JsonKind::String)
      return Refuse(400, 21157, "Nieprawidłowy rozmiar części");
    // The size and hash are those of the encrypted part, which UploadPart compares with the bytes
    // it receives.
    batch.partSpecs.emplace_back(size, hash->textValue);
  }
  if (ordinal == 0 || batch.fileSize <= 0) return fail("Brak części");
  if (ordinal > 50) return Refuse(400, 21161, "Za dużo części");
  Session s;
  s.referenceNumber = NewReference("SB");
  s.batch = true;
  s.offline =
      body.Node({"offlineMode"})->kind == JsonKind::Bool && body.Node({"offlineMode"})->intValue;
  s.nip = access.nip;
  s.systemCode = system;
  sessions_.push_back(s);
  std::string uploads;
  for (int i = 1; i <= ordinal; ++i) {
    if (i > 1) uploads += ",";
    uploads += "{\"ordinalNumber\":" + std::to_string(i) + ",\"method\":\"PUT\",";
    // A test can leave the address out to see how the client takes an incomplete answer; the rest
    // of the entry stays.
    if (!omitBatchPartUrl)
      uploads += "\"url\":\"" + server_->baseUrl() + "/upload/" + s.referenceNumber + "/" +
                 std::to_string(i) + "?sig=" + RandomHex(8) + "\",";
    uploads += "\"headers\":{\"x-ms-blob-type\":\"BlockBlob\"}}";
  }
  batches_[s.referenceNumber] = std::move(batch);
  return Json(201, "{\"referenceNumber\":\"" + s.referenceNumber + "\",\"partUploadRequests\":[" +
                       uploads + "]}");
}

FakeKsef::Response FakeKsef::UploadPart(const Request& request, const std::string& reference,
                                        int ordinal) {
  auto fail = [this](const std::string& why) {
    lastBatchError = why;
    return Refuse(400, 21405, why);
  };
  const auto it = batches_.find(reference);
  if (it == batches_.end() || ordinal < 1 ||
      ordinal > static_cast<int>(it->second.partSpecs.size()))
    return fail("Nieznana część");
  // Uploads go to an address of their own, and the access token must not be sent along; a client
  // that adds it to each request is caught here.
  if (!request.Header("Authorization").empty()) return fail("Token dostępowy przy wysyłce części");
  if (request.Header("x-ms-blob-type") != "BlockBlob") return fail("Nagłówek x-ms-blob-type");
  // Part numbers start at 1 and the list at 0. The range was checked above, so the index is valid.
  const auto& [size, hash] = it->second.partSpecs[static_cast<std::size_t>(ordinal) - 1];
  if (static_cast<std::int64_t>(request.body.size()) != size ||
      Sha256B64(request.body.data(), request.body.size()) != hash)
    return fail("Skrót lub rozmiar części");
  // A part sent again replaces the earlier one, so a client may repeat an upload whose answer was
  // lost.
  it->second.parts[ordinal] = request.body;
  Response r;
  r.status = 201;
  return r;
}

std::vector<std::pair<std::string, std::string>> FakeKsef::SignerSubject(
    const Access& access) const {
  // A person's qualified certificate: the names from its common name, the
  // NIP as the serial number (CIRFMF/ksef-docs, certyfikaty-KSeF.md).
  const auto it = auths_.find(access.authReference);
  const std::string name = it == auths_.end() ? std::string() : it->second.signer;
  // The first blank divides the names: "A B C" gives the given name A and the surname B C. A name
  // without a blank is used whole for both.
  const std::size_t blank = name.find(' ');
  // Pairs of attribute OID and value. EnrollmentData picks them by position, so a new entry must
  // not move the others.
  return {{"2.5.4.3", name},
          {"2.5.4.4", blank == std::string::npos ? name : name.substr(blank + 1)},
          {"2.5.4.5", "TINPL-" + access.nip},
          {"2.5.4.6", "PL"},
          {"2.5.4.42", name.substr(0, blank)}};
}

FakeKsef::Response FakeKsef::EnrollmentData(const Access& access) {
  // Only a session opened with a signature may ask (not one of a KSeF token).
  if (!access.signedRequest) return Forbidden();
  const auto subject = SignerSubject(access);
  return Json(200, "{\"commonName\":\"" + JsonText(subject[0].second) + "\",\"surname\":\"" +
                       JsonText(subject[1].second) + "\",\"serialNumber\":\"" +
                       JsonText(subject[2].second) + "\",\"countryName\":\"PL\",\"givenName\":\"" +
                       JsonText(subject[4].second) + "\"}");
}

FakeKsef::Response FakeKsef::Enroll(const Request& request, const Access& access) {
  if (!access.signedRequest) return Forbidden();
  if (request.Header("Content-Type") != "application/json") return Refuse(415, 21001, "Typ treści");
  Body body(request.body);
  EnrollmentState state;
  state.enrollment.referenceNumber = NewReference("CE");
  state.enrollment.nip = access.nip;
  state.enrollment.type = body.String({"certificateType"});
  state.name = body.String({"certificateName"});
  state.polls = enrollmentPendingPolls;
  if ((state.enrollment.type != "Offline" && state.enrollment.type != "Authentication") ||
      state.name.empty())
    return Refuse(400, 21405, "Błąd walidacji danych wejściowych.", {"certificateType"});
  std::vector<std::pair<std::string, std::string>> subject;
  Bytes publicKey;
  if (!platform::crypto::ReadCertificateRequest(Unbase64(body.String({"csr"})), subject,
                                                &publicKey))
    return Refuse(400, 21405, "Błąd walidacji danych wejściowych.", {"csr"});
  // The request may list its attributes in any order, so sorted copies are compared, and they must
  // agree in full. The unsorted subject is kept for the certificate, which thus has the order of
  // the request.
  auto wanted = SignerSubject(access);
  std::sort(wanted.begin(), wanted.end());
  std::vector<std::pair<std::string, std::string>> given = subject;
  std::sort(given.begin(), given.end());
  if (given != wanted) {
    // A wrong subject is not refused here: the client gets a reference number as usual and learns
    // of the rejection from EnrollmentStatus.
    state.enrollment.code = 400;
  } else {
    // The authority is made for the first certificate and kept, because generating its key takes
    // time and tests without certificates need none.
    if (!authority_)
      authority_ = std::make_unique<TestIdentity>(
          MakeTestIdentity({{{"C", "PL"}, {"O", "Ministerstwo Finansów"}, {"CN", "KSeF CA (fake)"}},
                            1,
                            0,
                            0,
                            true,
                            2048},
                           nullptr));
    // Eight bytes as 16 hex digits. The leading 01 keeps the number positive and free of leading
    // zeros, so it reads the same in the certificate and in the answers.
    state.enrollment.serial = "01" + RandomHex(7);
    state.enrollment.certificate =
        IssueTestCertificate(publicKey, subject, state.enrollment.serial, 0, 0, *authority_);
    state.enrollment.code = 200;
  }
  // Copied before the state is moved into the list, since the answer still needs it.
  const std::string reference = state.enrollment.referenceNumber;
  enrollments_.push_back(std::move(state));
  return Json(202, "{\"referenceNumber\":\"" + reference + "\",\"timestamp\":\"" + Now() + "\"}");
}

FakeKsef::Response FakeKsef::EnrollmentStatus(const Access& access, const std::string& reference) {
  for (EnrollmentState& state : enrollments_) {
    if (state.enrollment.referenceNumber != reference || state.enrollment.nip != access.nip)
      continue;
    std::string status = "{\"code\":100,\"description\":\"Wniosek przyjęty do realizacji\"}";
    // Pending answers come first and hide the verdict that Enroll already reached; when they are
    // used up, the stored code chooses between issued and rejected.
    if (state.polls > 0)
      --state.polls;
    else if (state.enrollment.code == 200)
      status = "{\"code\":200,\"description\":\"Wniosek obsłużony (certyfikat wygenerowany)\"}";
    else
      status =
          "{\"code\":400,\"description\":\"Wniosek odrzucony\",\"details\":[\"Dane "
          "wniosku nie odpowiadają danym z certyfikatu uwierzytelnienia.\"]}";
    // Read from the text chosen above, so the serial number goes out just when this very answer
    // says 200, not while the request is still pending.
    const bool issued = status.find("\"code\":200") != std::string::npos;
    return Json(
        200,
        "{\"requestDate\":\"" + Now() + "\",\"status\":" + status +
            (issued ? ",\"certificateSerialNumber\":\"" + state.enrollment.serial + "\"" : "") +
            "}");
  }
  return Refuse(400, 21405, "Błąd walidacji danych wejściowych.", {"referenceNumber"});
}

FakeKsef::Response FakeKsef::RetrieveCertificates(const Request& request, const Access& access) {
  Body body(request.body);
  std::string list;
  const JsonNode* serials = body.Node({"certificateSerialNumbers"});
  for (const JsonNode* s = serials->kind == JsonKind::Array ? serials->child : nullptr; s;
       s = s->next) {
    // Goes by the serials in the order asked for. One that is unknown, belongs to another NIP or
    // was not issued is left out without an error, so the list can be shorter than the request, or
    // empty.
    for (const EnrollmentState& state : enrollments_) {
      const Enrollment& e = state.enrollment;
      if (e.nip != access.nip || e.code != 200 || s->kind != JsonKind::String ||
          e.serial != s->textValue)
        continue;
      const Bytes der = e.certificate.Der();
      list += std::string(list.empty() ? "" : ",") + "{\"certificate\":\"" +
              Base64Encode(der.data(), der.size(), false) + "\",\"certificateName\":\"" +
              JsonText(state.name) + "\",\"certificateSerialNumber\":\"" + e.serial +
              "\",\"certificateType\":\"" + e.type + "\"}";
    }
  }
  return Json(200, "{\"certificates\":[" + list + "]}");
}

}  // namespace kalder::testing
