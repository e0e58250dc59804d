#include "ksef/net/ksefconnection.h"

#include <cstdio>

#include "base/app/desktop.h"
#include "base/hash/base64.h"
#include "base/msgbox/msgbox.h"
#include "base/text/identifiers.h"
#include "base/xml/xmlelem.h"
#include "base/xml/xmlelemref.h"
#include "ksef/net/ksefreply.h"
#include "ksef/net/ksefsigning.h"
#include "ksef/net/kseftime.h"
#include "ksef/settings/ksefsettings.h"
#include "platform/crypto/rsa.h"

namespace {

constexpr std::uint64_t kSessionIdleMs = 7'200'000;     // two hours
constexpr std::uint64_t kConnectionIdleMs = 3'600'000;  // one hour
constexpr const char* kOpenSessionAnswer =
    "Niezrozumiała odpowiedź KSeF na żądanie otwarcia sesji:\n";

std::string EnvironmentName(int environment) { return environment ? "demo" : "produkcyjnego"; }

// The InitToken document, one line as the interface has it.
std::string InitTokenBody(const std::string& challenge, const std::string& nip,
                          const std::string& encryptedToken) {
  std::string body = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>";
  body += "<ns3:InitSessionTokenRequest xmlns:tns=\"";
  body += kKsefOnlineTypesNs;
  body += "\" xmlns:ns3=\"";
  body += kKsefOnlineAuthRequestNs;
  body += "\"><ns3:Context xmlns=\"";
  body += kKsefTypesNs;
  body += "\"><tns:Challenge>";
  AppendXmlText(body, challenge);
  body += "</tns:Challenge>";
  body += "<tns:Identifier xmlns:xsi=\"";
  body += kXmlSchemaInstanceNs;
  body += "\" xsi:type=\"SubjectIdentifierByCompanyType\"><Identifier>";
  AppendXmlText(body, nip);
  body += "</Identifier></tns:Identifier>";
  body += "<tns:DocumentType><Service>KSeF</Service><FormCode><SystemCode>";
  body += kKsefSessionSystemCode;
  body += "</SystemCode><SchemaVersion>";
  body += kKsefSessionSchemaVersion;
  body += "</SchemaVersion><TargetNamespace>";
  body += kKsefSessionFormNs;
  body += "</TargetNamespace><Value>FA</Value></FormCode></tns:DocumentType>";
  body +=
      "<tns:Token>" + encryptedToken + "</tns:Token></ns3:Context></ns3:InitSessionTokenRequest>";
  return body;
}

XmlElemRef AddChild(XmlElemRef& parent, const char* name, std::string_view text = {}) {
  XmlElemRef child = XmlElemRef::New(name, text);
  parent.AppendChild(child);
  return child;
}

}  // namespace

// Sessions.

KsefSession::KsefSession(KsefEnvironmentConnection& connection, std::string nip, std::string token)
    : connection_(&connection), nip_(std::move(nip)), token_(std::move(token)) {}

KsefSession::~KsefSession() = default;

bool KsefSession::IsExpired() const { return KsefTick() - lastRequest_ > kSessionIdleMs; }

void KsefSession::ForgetElement(const std::string& elementReference) {
  for (auto it = sent_.begin(); it != sent_.end(); ++it) {
    if (it->second == elementReference) {
      sent_.erase(it);
      return;
    }
  }
}

void KsefSession::Terminate(bool report) {
  if (!sessionToken_.empty()) TerminateKsefSession(*connection_, sessionToken_, report);
  sessionToken_.clear();
}

bool KsefSession::Request(std::string_view verb, const std::string& path, std::string_view body,
                          bool jsonBody, std::string_view label, KsefReply& reply,
                          std::string_view accept) {
  const std::string headers = KsefSessionHeaders(sessionToken_, jsonBody, accept);
  KsefRequestSpec call;
  call.verb = verb;
  call.path = path;
  call.headers = headers;
  call.body = body;
  call.label = label;
  if (!connection_->Request(call, reply)) return false;
  lastRequest_ = KsefTick();
  return true;
}

std::string KsefSession::StatusPath(const std::string& sessionReference) const {
  return sessionReference == referenceNumber_ ? std::string() : "/" + sessionReference;
}

bool KsefSession::InitToken() {
  std::string timestamp, challenge;
  if (!RequestKsefChallenge(*connection_, nip_, timestamp, challenge)) return false;
  std::uint64_t milliseconds = 0;
  if (!KsefTimestampMilliseconds(timestamp, milliseconds)) {
    MsgBox("Nie udało się odczytać znacznika czasu z odpowiedzi KSeF");
    return false;
  }
  const std::string plain = token_ + "|" + std::to_string(milliseconds);
  const std::string encrypted =
      EncryptWithKsefKey(connection_->Environment(), plain.data(), plain.size(),
                         "Nie udało się szyfrowanie RSA tokena");
  if (encrypted.empty()) return false;

  WaitCursorScope wait;
  const std::string body = InitTokenBody(challenge, nip_, encrypted);
  KsefRequestSpec call;
  call.verb = "POST";
  call.path = "/api/online/Session/InitToken";
  call.headers = kKsefOctetStreamHeaders;
  call.body = body;
  call.label = "online/Session/InitToken";
  KsefReply reply;
  if (!connection_->Request(call, reply)) return false;
  if (reply.status != 201) {
    ShowKsefRefusal("KSeF nie udostępnił tokena sesji", reply.body, reply.statusText, false);
    return false;
  }
  KsefJson json(reply.body);
  referenceNumber_ = KsefJsonString(json.root(), "referenceNumber");
  const JsonNode* sessionToken = JsonGet(json.root(), "sessionToken");
  sessionToken_ = sessionToken->kind == JsonKind::Object ? KsefJsonString(sessionToken, "token")
                                                         : std::string();
  if (sessionToken_.empty()) {
    MsgBox(kOpenSessionAnswer + KsefJsonToText(json.root(), 0, false, true));
    return false;
  }
  lastRequest_ = KsefTick();
  return true;
}

// Environment connections.

KsefEnvironmentConnection::KsefEnvironmentConnection(int environment, std::string host)
    : environment_(environment), host_(std::move(host)) {}

KsefEnvironmentConnection::~KsefEnvironmentConnection() {
  for (auto& session : sessions_) session->Terminate(false);
}

void KsefEnvironmentConnection::Sweep(bool report) {
  for (auto it = sessions_.begin(); it != sessions_.end();) {
    if ((*it)->IsExpired() && (*it)->holders_ == 0) {
      (*it)->Terminate(report);
      it = sessions_.erase(it);
    } else {
      ++it;
    }
  }
}

KsefSession* KsefEnvironmentConnection::FindOrOpenSession(const std::string& nip,
                                                          const std::string& token) {
  Sweep(false);
  for (auto& session : sessions_)
    if (!session->IsExpired() && session->nip_ == nip && session->token_ == token)
      return session.get();
  auto session = std::make_unique<KsefSession>(*this, nip, token);
  if (!session->InitToken()) return nullptr;
  sessions_.push_front(std::move(session));
  // KSeF needs a moment before the new session takes requests.
  KsefPause(1000);
  return sessions_.front().get();
}

bool KsefEnvironmentConnection::HasLiveSession(const std::string& referenceNumber) {
  Sweep(false);
  for (auto& session : sessions_)
    if (!session->IsExpired() && session->referenceNumber_ == referenceNumber) return true;
  return false;
}

std::string KsefEnvironmentConnection::FindOpenSessionReference(const std::string& nip,
                                                                const std::string& token) const {
  for (const auto& session : sessions_)
    if (session->nip_ == nip && session->token_ == token) return session->referenceNumber_;
  return {};
}

// The manager.

KsefConnectionManager& KsefConnectionManager::Instance() {
  static KsefConnectionManager manager;
  return manager;
}

bool KsefConnectionManager::Open() {
  open_ = true;
  return true;
}

void KsefConnectionManager::Close() {
  for (auto& environment : environments_) environment.reset();
  open_ = false;
}

KsefEnvironmentConnection* KsefConnectionManager::GetEnvironment(int environment) {
  if (environment < 0 || environment > 1) return nullptr;
  auto& slot = environments_[environment];
  if (!slot) {
    const std::string host = KsefHostOrKey(environment);
    if (host.empty()) {
      MsgBox("Brak adresu środowiska " + EnvironmentName(environment) +
                 " KSeF w ustawieniach instalacji (Kalder.ini, sekcja [KSeF]).",
             MB_OK | MB_ICONEXCLAMATION);
      return nullptr;
    }
    slot = std::make_unique<KsefEnvironmentConnection>(environment, host);
  }
  return slot.get();
}

void KsefConnectionManager::Housekeep() {
  if (!open_) return;
  bool kept = false;
  const std::uint64_t now = KsefTick();
  for (auto& slot : environments_) {
    if (!slot) continue;
    // Without messages: the timer may fire while another dialog is open.
    slot->Sweep(false);
    if (slot->HasSessions() || slot->holders_ > 0 || now - slot->lastRelease_ < kConnectionIdleMs) {
      kept = true;
    } else {
      slot.reset();
    }
  }
  if (!kept) Close();
}

bool KsefConnectionManager::HasLiveSession(int environment, const std::string& referenceNumber) {
  if (environment < 0 || environment > 1 || !environments_[environment]) return false;
  return environments_[environment]->HasLiveSession(referenceNumber);
}

std::string KsefConnectionManager::FindOpenSessionReference(int environment, std::string_view nip,
                                                            const std::string& token) {
  if (environment < 0 || environment > 1 || !environments_[environment]) return {};
  return environments_[environment]->FindOpenSessionReference(DigitsOnly(nip), token);
}

std::string CurrentKsefSessionReference(int environment, std::string_view nip,
                                        const std::string& token) {
  return KsefConnectionManager::Instance().FindOpenSessionReference(environment, nip, token);
}

// Holders.

KsefSessionHolder::~KsefSessionHolder() { ReleaseKsefSession(*this); }

bool AcquireKsefSession(KsefSessionHolder& holder, std::string_view nip, int environment,
                        const std::string& token) {
  ReleaseKsefSession(holder);
  const std::string digits = DigitsOnly(nip);
  if (digits.size() != 10) {
    MsgBox("Niepoprawny NIP firmy");
    return false;
  }
  KsefConnectionManager& manager = KsefConnectionManager::Instance();
  if (!manager.Open()) return false;
  KsefEnvironmentConnection* connection = manager.GetEnvironment(environment);
  if (!connection) return false;
  KsefSession* session = connection->FindOrOpenSession(digits, token);
  if (!session) return false;
  holder.session_ = session;
  ++session->holders_;
  return true;
}

void ReleaseKsefSession(KsefSessionHolder& holder) {
  if (!holder.session_) return;
  --holder.session_->holders_;
  holder.session_ = nullptr;
}

bool KsefEnvironmentHolder::Acquire(int environment) {
  Release();
  KsefConnectionManager& manager = KsefConnectionManager::Instance();
  if (!manager.Open()) return false;
  KsefEnvironmentConnection* connection = manager.GetEnvironment(environment);
  if (!connection) return false;
  connection_ = connection;
  ++connection_->holders_;
  return true;
}

void KsefEnvironmentHolder::Release() {
  if (!connection_) return;
  --connection_->holders_;
  connection_->lastRelease_ = KsefTick();
  connection_ = nullptr;
}

// Requests outside sessions.

std::string KsefSessionHeaders(const std::string& sessionToken, bool jsonBody,
                               std::string_view accept) {
  std::string headers = "Connection: keep-alive\r\nSessionToken: " + sessionToken + "\r\n";
  if (jsonBody) headers += "Content-Type: application/json\r\n";
  headers += "Accept: ";
  headers += accept;
  headers += "\r\n";
  return headers;
}

bool RequestKsefChallenge(const KsefEnvironmentConnection& connection, const std::string& nip,
                          std::string& timestamp, std::string& challenge) {
  timestamp.clear();
  challenge.clear();
  const std::string body =
      "{\"contextIdentifier\":{\"type\":\"onip\",\"identifier\":\"" + KsefJsonEscape(nip) + "\"}}";
  KsefRequestSpec call;
  call.verb = "POST";
  call.path = "/api/online/Session/AuthorisationChallenge";
  call.headers = "Connection: keep-alive\r\nContent-Type: application/json\r\n";
  call.body = body;
  call.label = "online/Session/AuthorisationChallenge";
  KsefReply reply;
  if (!connection.Request(call, reply)) return false;
  if (reply.status != 201) {
    ShowKsefRefusal("KSeF odrzucił wyzwanie autoryzacyjne", reply.body, reply.statusText, false);
    return false;
  }
  KsefJson json(reply.body);
  timestamp = KsefJsonString(json.root(), "timestamp");
  challenge = KsefJsonString(json.root(), "challenge");
  if (timestamp.empty() || challenge.empty()) {
    MsgBox("Niezrozumiała odpowiedź KSeF na wyzwanie autoryzacyjne:\n" +
           KsefJsonToText(json.root(), 0, false, true));
    return false;
  }
  return true;
}

std::string InitKsefSignedSession(const KsefEnvironmentConnection& connection,
                                  const std::string& nip, std::string_view prompt) {
  std::string timestamp, challenge;
  if (!RequestKsefChallenge(connection, nip, timestamp, challenge)) return {};

  XmlElemRef root = XmlElemRef::New("ns3:InitSessionSignedRequest");
  root.SetAttribute("xmlns", kKsefOnlineTypesNs);
  root.SetAttribute("xmlns:ns2", kKsefTypesNs);
  root.SetAttribute("xmlns:ns3", kKsefOnlineAuthRequestNs);
  XmlElemRef context = AddChild(root, "ns3:Context");
  AddChild(context, "Challenge", challenge);
  XmlElemRef identifier = AddChild(context, "Identifier");
  identifier.SetAttribute("xmlns:xsi", kXmlSchemaInstanceNs);
  identifier.SetAttribute("xsi:type", "ns2:SubjectIdentifierByCompanyType");
  AddChild(identifier, "ns2:Identifier", nip);
  XmlElemRef documentType = AddChild(context, "DocumentType");
  AddChild(documentType, "ns2:Service", "KSeF");
  XmlElemRef formCode = AddChild(documentType, "ns2:FormCode");
  AddChild(formCode, "ns2:SystemCode", kKsefSessionSystemCode);
  AddChild(formCode, "ns2:SchemaVersion", kKsefSessionSchemaVersion);
  AddChild(formCode, "ns2:TargetNamespace", kKsefSessionFormNs);
  AddChild(formCode, "ns2:Value", "FA");
  AddChild(context, "Type", "SerialNumber");

  const std::string signedText = SignKsefRequest(root, prompt, "InitSession.xml");
  if (signedText.empty()) return {};

  KsefRequestSpec call;
  call.verb = "POST";
  call.path = "/api/online/Session/InitSigned";
  call.headers = kKsefOctetStreamHeaders;
  call.body = signedText;
  call.label = "online/Session/InitSigned";
  KsefReply reply;
  if (!connection.Request(call, reply)) return {};
  if (reply.status != 201) {
    ShowKsefRefusal("KSeF nie udostępnił tokena sesji", reply.body, reply.statusText, false);
    return {};
  }
  KsefJson json(reply.body);
  const std::string token = KsefJsonString(JsonGet(json.root(), "sessionToken"), "token");
  if (token.empty()) MsgBox(kOpenSessionAnswer + KsefJsonToText(json.root(), 0, false, true));
  return token;
}

void TerminateKsefSession(const KsefEnvironmentConnection& connection,
                          const std::string& sessionToken, bool report) {
  const std::string headers = "Connection: keep-alive\r\nSessionToken: " + sessionToken +
                              "\r\nAccept: application/json\r\n";
  KsefRequestSpec call;
  call.verb = "GET";
  call.path = "/api/online/Session/Terminate";
  call.headers = headers;
  call.label = "online/Session/Terminate";
  call.report = report;
  KsefReply reply;
  connection.Request(call, reply);
}

std::string EncryptWithKsefKey(int environment, const void* data, std::size_t length,
                               std::string_view lead, std::string* error) {
  const std::string key = KsefHostOrKey(environment + 2);
  if (key.empty()) {
    const std::string text = "Brak klucza publicznego środowiska " + EnvironmentName(environment) +
                             " KSeF w ustawieniach instalacji (Kalder.ini, sekcja [KSeF]).";
    if (error)
      *error = text;
    else
      MsgBox(text, MB_OK | MB_ICONEXCLAMATION);
    return {};
  }
  platform::crypto::Bytes der(key.size());
  const long n = Base64Decode(key.data(), key.size(), der.data());
  platform::crypto::RsaFailure failure;
  platform::crypto::Bytes cipher;
  if (n <= 0) {
    failure.function = "Base64Decode";
  } else {
    der.resize(static_cast<std::size_t>(n));
    cipher = platform::crypto::RsaEncryptPkcs1(der, data, length, &failure);
  }
  if (cipher.empty()) {
    char detail[160];
    std::snprintf(detail, sizeof detail, "\n(błąd %08lx w funkcji %s)", failure.error,
                  failure.function);
    const std::string text = std::string(lead) + detail;
    if (error)
      *error = text;
    else
      MsgBox(text);
    return {};
  }
  return Base64Encode(cipher.data(), cipher.size(), false);
}
