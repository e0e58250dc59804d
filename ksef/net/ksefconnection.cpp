/*
 * Logs in to KSeF with a token or a signed request, keeps the tokens it gets, and sends calls
 * under them. The manager owns up to two environment connections, and each of these owns the
 * sessions opened with a token. Holders only borrow: they count themselves on a session or
 * connection and note the manager's closing number, because closing ends sessions even while they
 * are held. A call goes from the session, which adds and renews the access token, to the
 * connection, which sends it and follows KSeF's clock. Idle sessions and connections are dropped
 * by sweeping.
 */
#include "ksef/net/ksefconnection.h"

#include <algorithm>
#include <cstdio>
#include <set>

#include "base/app/desktop.h"
#include "base/msgbox/msgbox.h"
#include "base/text/identifiers.h"
#include "base/xml/xmldom.h"
#include "base/xml/xmlelemref.h"
#include "database/folder/stepprogress.h"
#include "ksef/net/ksefkeys.h"
#include "ksef/net/ksefreply.h"
#include "ksef/net/ksefsigning.h"
#include "ksef/net/kseftime.h"
#include "ksef/settings/ksefsettings.h"

namespace {

// Counted from lastRequest_. A session idle for longer is no longer handed out, and is ended by
// the next sweep that finds it without holders.
constexpr std::uint64_t kSessionIdleMs = 7'200'000;     // two hours
// Counted from the last release of an environment holder, and it matters only once the connection
// has neither sessions nor holders.
constexpr std::uint64_t kConnectionIdleMs = 3'600'000;  // one hour
// KSeF decides on an authentication within seconds, but on the production
// and pre-production environments the certificate checks may keep it busy
// longer: asked every second for half a minute.
constexpr int kAuthenticationPolls = 30;
// An access token is renewed this long before it runs out.
constexpr std::int64_t kAccessMarginSeconds = 30;
// A renewal refused for too many requests is waited out this many times.
constexpr int kRenewalWaits = 3;
// A difference of KSeF's clock from this machine's beyond a few minutes
// (the leeway RFC 7519, 4.1.4, speaks of) is told; smaller ones are usual.
constexpr std::int64_t kToldSkewSeconds = 300;
constexpr const char* kOpenSessionAnswer =
    "Niezrozumiała odpowiedź KSeF na żądanie otwarcia sesji:\n";
constexpr const char* kNoSessionToken = "KSeF nie udostępnił tokena sesji";
// The namespace of the signed authentication request (schemat_auth_v2-0.xsd).
constexpr const char* kAuthTokenRequestNs = "http://ksef.mf.gov.pl/auth/token/2.0";

// The characters are overwritten first because clear() alone sets the length to zero and leaves
// them in the buffer.
void WipeText(std::string& text) {
  std::fill(text.begin(), text.end(), '\0');
  text.clear();
}

// Anything but a JSON object gives an empty bearer, so callers test the token for being empty. The
// node itself must not be null, as its kind is read at once.
KsefBearer ReadBearer(const JsonNode* object) {
  KsefBearer bearer;
  if (object->kind != JsonKind::Object) return bearer;
  bearer.token = KsefJsonString(object, "token");
  bearer.validUntil = ParseKsefTimestamp(KsefJsonString(object, "validUntil"));
  return bearer;
}

// Ends with the line break, so further header lines can be appended directly.
std::string BearerHeader(const std::string& token) {
  return "Authorization: Bearer " + token + "\r\n";
}

// The challenge and its time in milliseconds since 1970; false (told) when
// KSeF gave none.
bool RequestChallenge(const KsefEnvironmentConnection& connection, std::string& challenge,
                      std::uint64_t& milliseconds) {
  KsefReply reply;
  if (!connection.Request(
          KsefCall("POST", "/auth/challenge", "Accept: application/json\r\n", "auth/challenge"),
          reply))
    return false;
  // A true result from the connection only means that an answer came; its status is judged here.
  if (reply.status != 200 && reply.status != 201) {
    ShowKsefRefusal("KSeF odrzucił wyzwanie autoryzacyjne", reply);
    return false;
  }
  KsefJson json(reply.body);
  challenge = KsefJsonString(json.root(), "challenge");
  if (challenge.empty()) {
    MsgBox("Niezrozumiała odpowiedź KSeF na wyzwanie autoryzacyjne:\n" +
           KsefJsonToText(json.root(), 0, false, true));
    return false;
  }
  // The time is given as milliseconds too; the text serves when it is not.
  const JsonNode* ms = JsonGet(json.root(), "timestampMs");
  // The number is preferred because the login token is encrypted together with this time in
  // milliseconds.
  if (ms->kind == JsonKind::Integer && ms->intValue > 0) {
    milliseconds = static_cast<std::uint64_t>(ms->intValue);
  } else if (!KsefTimestampMilliseconds(KsefJsonString(json.root(), "timestamp"), milliseconds)) {
    MsgBox("Nie udało się odczytać znacznika czasu z odpowiedzi KSeF");
    return false;
  }
  // KSeF's own clock, to the millisecond.
  connection.NoteServerTime(static_cast<std::int64_t>(milliseconds / 1000));
  return true;
}

// A renewal refused for too many requests is asked again when KSeF says
// (Retry-After, in seconds), the wait shown and cancellable; false when the
// answer names no wait or the user stopped it (told).
bool WaitRetryAfter(const KsefReply& reply) {
  const std::string after = reply.Header("Retry-After");
  // Only one to six digits pass, so std::stoi can neither throw nor overflow (999999 at most). A
  // Retry-After given as a date is therefore treated as naming no wait.
  if (after.empty() || after.size() > 6 ||
      after.find_first_not_of("0123456789") != std::string::npos) {
    ShowKsefRefusal("KSeF nie odnowił dostępu", reply);
    return false;
  }
  const int seconds = std::stoi(after);
  std::unique_ptr<StepProgress> progress = CreateCancellableProgress();
  progress->SetRange(seconds);
  // Waits in steps of one second so that cancelling is noticed within about a second. For 3 the
  // text counts 3, 2, 1 while the bar stands at 0, 1, 2; for 0 nothing is waited and the renewal
  // is asked again at once.
  for (int done = 0; done < seconds; ++done) {
    progress->SetText("KSeF ogranicza liczbę żądań: dostęp zostanie odnowiony za " +
                      std::to_string(seconds - done) + " s...");
    progress->SetPos(done);
    KsefPause(1000);
    if (progress->Cancelled()) {
      MsgBox("Operacja została przerwana przez użytkownika");
      return false;
    }
  }
  return true;
}

// The handle returned still refers to the appended element, so children can be added to it
// afterwards, as InitSigned does with Nip under ContextIdentifier.
XmlElemRef AddChild(XmlElemRef& parent, const char* name, std::string_view text = {}) {
  XmlElemRef child = XmlElemRef::New(name, text);
  parent.AppendChild(child);
  return child;
}

}  // namespace

// Setting validUntil to 0 also switches off the early renewal in KsefSession::Request, which takes
// 0 as no known end.
void KsefBearer::Wipe() {
  WipeText(token);
  validUntil = 0;
}

// The form is reset first, so values of an earlier invoice cannot remain. All three values must be
// present; after false the form may be partly filled and is not to be used.
bool ReadKsefFormCode(std::string_view xml, KsefFormCode& form) {
  form = KsefFormCode{};
  const XmlElemRef root = ParseXml(std::string(xml), "Faktura", true);
  const XmlElemRef code = root ? root.FindDescendant("KodFormularza") : XmlElemRef();
  if (!code) return false;
  form.systemCode = code.GetAttribute("kodSystemowy");
  form.schemaVersion = code.GetAttribute("wersjaSchemy");
  form.value = code.GetText();
  return !form.systemCode.empty() && !form.schemaVersion.empty() && !form.value.empty();
}

// The values come from an invoice document, so each is escaped before it goes between quotes.
std::string KsefFormCodeJson(const KsefFormCode& form) {
  return "{\"systemCode\":\"" + KsefJsonEscape(form.systemCode) + "\",\"schemaVersion\":\"" +
         KsefJsonEscape(form.schemaVersion) + "\",\"value\":\"" + KsefJsonEscape(form.value) +
         "\"}";
}

// The last line is closed with its line break, which lets RequestPages append the continuation
// header to the result.
std::string KsefJsonHeaders(bool jsonBody, std::string_view accept) {
  std::string headers;
  if (jsonBody) headers += "Content-Type: application/json\r\n";
  headers += "Accept: ";
  headers += accept;
  headers += "\r\n";
  return headers;
}

// Sessions.

KsefSession::KsefSession(KsefEnvironmentConnection& connection, std::string nip, std::string token)
    : connection_(&connection), nip_(std::move(nip)), token_(std::move(token)) {}

// Clears memory only and sends nothing: ending the session at KSeF is the work of Terminate, which
// has to be called before this.
KsefSession::~KsefSession() {
  WipeSecrets();
  WipeText(token_);
}

// The key bytes are wiped before online_ is replaced, while they can still be reached. The KSeF
// token in token_ stays, so a session can log in again after this; only the destructor wipes it.
void KsefSession::WipeSecrets() {
  access_.Wipe();
  refresh_.Wipe();
  platform::crypto::WipeBytes(online_.key);
  online_ = Online{};
}

// The idle time restarts at a login and at each answered session request. A renewal with the
// refresh token alone does not move it.
bool KsefSession::IsExpired() const { return KsefTick() - lastRequest_ > kSessionIdleMs; }

// The map is keyed by something other than the reference, so its values are searched one by one.
// Only the first match is removed, and the loop is left at once because the erased iterator must
// not be advanced.
void KsefSession::ForgetElement(const std::string& elementReference) {
  for (auto it = sent_.begin(); it != sent_.end(); ++it) {
    if (it->second == elementReference) {
      sent_.erase(it);
      return;
    }
  }
}

// Logs in with the KSeF token: asks for a challenge, encrypts the token with the challenge's time,
// sends both, and leaves the waiting and the storing of tokens to FinishAuthentication. Refresh
// comes here too when the refresh token no longer serves.
bool KsefSession::InitToken() {
  WaitCursorScope wait;
  KsefReply reply;
  std::string plain;
  // A withdrawn key is fetched again, and the whole request repeated with a
  // fresh challenge.
  for (bool refetch : {false, true}) {
    std::string challenge;
    std::uint64_t milliseconds = 0;
    if (!RequestChallenge(*connection_, challenge, milliseconds)) return false;
    // The time must be the one given with this challenge, so the text is built anew in each round.
    // A token abc and the time 1700000000000 give "abc|1700000000000".
    plain = token_ + "|" + std::to_string(milliseconds);
    KsefSealed sealed;
    if (!SealForKsef(*connection_, KsefKeyUsage::Token, plain.data(), plain.size(), refetch,
                     "Nie udało się szyfrowanie RSA tokena", sealed)) {
      WipeText(plain);
      return false;
    }
    const std::string body = "{\"challenge\":\"" + KsefJsonEscape(challenge) +
                             "\",\"contextIdentifier\":{\"type\":\"Nip\",\"value\":\"" +
                             KsefJsonEscape(nip_) + "\"},\"encryptedToken\":\"" + sealed.base64 +
                             "\",\"publicKeyId\":\"" + KsefJsonEscape(sealed.publicKeyId) + "\"}";
    const std::string headers = KsefJsonHeaders(true);
    KsefRequestSpec call = KsefCall("POST", "/auth/ksef-token", headers, "auth/ksef-token");
    call.body = body;
    if (!connection_->Request(call, reply)) {
      WipeText(plain);
      return false;
    }
    // The second round, with the key fetched afresh, runs only when the first was refused for an
    // unknown key. Its answer is final whatever it says.
    if (refetch || !IsKsefUnknownKey(reply)) break;
  }
  WipeText(plain);
  if (reply.status != 202) {
    ShowKsefRefusal(kNoSessionToken, reply);
    return false;
  }
  return FinishAuthentication(reply);
}

// Logs in with a signed XML request instead of a KSeF token. The time of the challenge is not sent
// here; it is only taken because RequestChallenge returns it.
bool KsefSession::InitSigned(std::string_view prompt, std::string_view fileName) {
  std::string challenge;
  std::uint64_t milliseconds = 0;
  if (!RequestChallenge(*connection_, challenge, milliseconds)) return false;
  XmlElemRef root = XmlElemRef::New("AuthTokenRequest");
  root.SetAttribute("xmlns", kAuthTokenRequestNs);
  AddChild(root, "Challenge", challenge);
  XmlElemRef context = AddChild(root, "ContextIdentifier");
  AddChild(context, "Nip", nip_);
  // The signer is known by the NIP or PESEL of the certificate's subject.
  AddChild(root, "SubjectIdentifierType", "certificateSubject");
  const std::string signedText = SignKsefRequest(root, prompt, fileName);
  // An empty text means there is no signed request, so nothing is sent and the login ends here.
  if (signedText.empty()) return false;
  WaitCursorScope wait;
  KsefRequestSpec call = KsefCall("POST", "/auth/xades-signature",
                                  "Content-Type: application/xml\r\nAccept: application/json\r\n",
                                  "auth/xades-signature");
  call.body = signedText;
  KsefReply reply;
  if (!connection_->Request(call, reply)) return false;
  if (reply.status != 202) {
    ShowKsefRefusal(kNoSessionToken, reply);
    return false;
  }
  return FinishAuthentication(reply);
}

// The common end of both logins. The answer that started the authentication gives a reference and
// a temporary token; the temporary token is used to ask for the verdict and then to redeem the
// access and refresh tokens, and is wiped afterwards.
bool KsefSession::FinishAuthentication(const KsefReply& started) {
  KsefJson json(started.body);
  const std::string reference = KsefJsonString(json.root(), "referenceNumber");
  KsefBearer authentication = ReadBearer(JsonGet(json.root(), "authenticationToken"));
  if (reference.empty() || authentication.token.empty()) {
    MsgBox(kOpenSessionAnswer + KsefJsonToText(json.root(), 0, false, true));
    return false;
  }
  const std::string headers = BearerHeader(authentication.token) + "Accept: application/json\r\n";
  // KSeF verifies the token or the signature by itself; its verdict is asked.
  KsefError status;
  // The first question goes out without a pause, so 30 questions take 29 pauses of a second
  // besides the time of the requests.
  for (int poll = 0; poll < kAuthenticationPolls; ++poll) {
    if (poll > 0) KsefPause(1000);
    KsefReply reply;
    if (!connection_->Request(KsefCall("GET", "/auth/" + reference, headers, "auth/status"),
                              reply)) {
      authentication.Wipe();
      return false;
    }
    if (reply.status != 200) {
      ShowKsefRefusal(kNoSessionToken, reply);
      authentication.Wipe();
      return false;
    }
    KsefJson answer(reply.body);
    status = ReadKsefStatus(JsonGet(answer.root(), "status"));
    // Code 100 means still in progress. If it never changes, the loop runs out with 100 left in
    // status, which is told below as unfinished and not as a refusal.
    if (status.code != 100) break;
  }
  if (status.code != 200) {
    authentication.Wipe();
    if (status.code == 100) {
      MsgBox("KSeF jeszcze nie zakończył uwierzytelniania.\nSpróbuj ponownie za chwilę.",
             MB_OK | MB_ICONINFORMATION);
      return false;
    }
    std::string text =
        std::string(kNoSessionToken) + ".\nPrzyczyna: " +
        (status.description.empty() ? std::string("brak opisu") : status.description) + " (kod " +
        std::to_string(status.code) + ").";
    for (const std::string& detail : status.details) text += "\n" + detail;
    MsgBox(text, MB_OK | MB_ICONEXCLAMATION);
    return false;
  }
  KsefReply reply;
  const bool sent = connection_->Request(
      KsefCall("POST", "/auth/token/redeem", headers, "auth/token/redeem"), reply);
  // Wiped before the result is looked at, so that a failed transfer and a refusal are covered as
  // well.
  authentication.Wipe();
  if (!sent) return false;
  if (reply.status != 200) {
    ShowKsefRefusal(kNoSessionToken, reply);
    return false;
  }
  KsefJson tokens(reply.body);
  access_ = ReadBearer(JsonGet(tokens.root(), "accessToken"));
  refresh_ = ReadBearer(JsonGet(tokens.root(), "refreshToken"));
  // Only the access token is required. Without a refresh token the session works until its access
  // ends, and Refresh then has to log in again.
  if (access_.token.empty()) {
    MsgBox(kOpenSessionAnswer + KsefJsonToText(tokens.root(), 0, false, true));
    WipeSecrets();
    return false;
  }
  lastRequest_ = KsefTick();
  return true;
}

// One attempt at a renewal. On false the reply tells Refresh why: a status of 0 for no answer, 429
// for too many requests, 500 and above for a server failure. With no refresh token nothing is sent
// and the reply is left as it came.
bool KsefSession::RefreshAccess(bool report, KsefReply& reply) {
  if (refresh_.token.empty()) return false;
  const std::string headers = BearerHeader(refresh_.token) + "Accept: application/json\r\n";
  KsefRequestSpec call = KsefCall("POST", "/auth/token/refresh", headers, "auth/token/refresh");
  call.report = report;
  if (!connection_->Request(call, reply) || reply.status != 200) return false;
  KsefJson json(reply.body);
  KsefBearer access = ReadBearer(JsonGet(json.root(), "accessToken"));
  if (access.token.empty()) return false;
  // The old access token is given up only once a new one has been read, so a failed renewal leaves
  // the session as it was. The refresh token is kept.
  access_.Wipe();
  access_ = std::move(access);
  return true;
}

// Tries once, without messages, waits or a new login, unlike Refresh.
bool KsefSession::QuietRefresh() {
  KsefReply reply;
  return RefreshAccess(false, reply);
}

// Tries the refresh token first and falls back to a new login with the KSeF token only when the
// refusal concerns the refresh token itself. Too many requests, a failed transfer and a server
// failure end or delay the renewal without a login.
bool KsefSession::Refresh() {
  KsefReply reply;
  const bool refreshable = !refresh_.token.empty();
  // Renewals are limited too: a 429 is waited out, a few times, and never
  // taken for a refresh token KSeF refused (a new login would only add to
  // the limits).
  for (int waits = 0;; ++waits) {
    if (RefreshAccess(true, reply)) return true;
    if (reply.status != 429) break;
    // With three waits allowed, the fourth 429 in a row is shown as the answer.
    if (waits == kRenewalWaits) {
      ShowKsefRefusal("KSeF nie odnowił dostępu", reply);
      return false;
    }
    if (!WaitRetryAfter(reply)) return false;
  }
  // Without a refresh token no request went out, so an empty status is no failed transfer then.
  // The check of refreshable lets that case go on to the login.
  if (refreshable && reply.status == 0) return false;  // the transfer failed (told)
  // A server's failure says nothing of the refresh token.
  if (refreshable && reply.status >= 500) {
    ShowKsefRefusal("KSeF nie odnowił dostępu", reply);
    return false;
  }
  // A refresh token past its days or ended: without a KSeF token to begin
  // again the refusal is the answer.
  if (token_.empty()) {
    if (reply.status != 0) ShowKsefRefusal("KSeF nie odnowił dostępu", reply);
    return false;
  }
  access_.Wipe();
  refresh_.Wipe();
  return InitToken();
}

// Sends a call under the session's access token, renewing it beforehand when it is about to end.
// With a margin of 30 seconds, a token valid until second 1000 of KSeF's clock is renewed from
// second 970 on.
bool KsefSession::Request(KsefRequestSpec call, KsefReply& reply) {
  if (access_.validUntil != 0 &&
      connection_->ServerNow() + kAccessMarginSeconds >= access_.validUntil && !Refresh())
    return false;
  // The caller's headers are kept apart from the Authorization line, so a repeated call gets the
  // new token in place of the old one and not beside it.
  const std::string extra(call.headers);
  for (int attempt = 0;; ++attempt) {
    const std::string headers = BearerHeader(access_.token) + extra;
    call.headers = headers;
    if (!connection_->Request(call, reply)) return false;
    // An access token KSeF no longer takes (run out early, permissions
    // changed) is renewed once.
    if (reply.status == 401 && attempt == 0 && Refresh()) continue;
    // True means that an answer came, whatever its status. A 401 that remains after the renewal,
    // or when the renewal failed, reaches the caller in reply.
    lastRequest_ = KsefTick();
    return true;
  }
}

// Reads a list page by page from one path, passing each page's root to onPage. The result is true
// when onPage returns false to stop early or when no continuation token follows. An empty lead
// silences the messages for callers that only need the result.
bool KsefSession::RequestPages(const std::string& path, std::string_view label,
                               std::string_view lead, std::string_view unreadable,
                               const std::function<bool(const JsonNode* root)>& onPage) {
  // What KSeF gave that the list cannot go on from, told after its name.
  const auto fail = [&](const std::string& why) {
    if (!lead.empty()) MsgBox(std::string(unreadable) + ": " + why, MB_OK | MB_ICONEXCLAMATION);
    return false;
  };
  std::string continuation;
  // Remembers the tokens already followed. If the pages give A, B and A again, the third page has
  // already gone to onPage when the list fails, so callers may hold pages of a list that ended
  // with false.
  std::set<std::string> given;
  for (int page = 1;; ++page) {
    std::string headers = KsefJsonHeaders(false);
    if (!continuation.empty()) headers += "x-continuation-token: " + continuation + "\r\n";
    KsefRequestSpec call = KsefCall("GET", path, headers, label);
    call.report = !lead.empty();
    KsefReply reply;
    if (!Request(std::move(call), reply)) return false;
    if (reply.status != 200) {
      if (!lead.empty()) ShowKsefRefusal(lead, reply);
      return false;
    }
    KsefJson json(reply.body);
    if (!json.root() || json.root()->kind != JsonKind::Object)
      return fail("odpowiedź na pytanie o stronę " + std::to_string(page) +
                  " nie jest obiektem JSON" +
                  (reply.body.empty() ? " (była pusta)." : ".\nOdpowiedział tak:\n" + reply.body));
    if (!onPage(json.root())) return true;
    const JsonNode* token = JsonGet(json.root(), "continuationToken");
    // A null token may mean the end of the list. One of another kind, such as a number, is
    // reported as unusable instead of passing for the end and cutting the list short.
    const bool text = token->kind == JsonKind::String || token->kind == JsonKind::Null;
    std::string next = KsefJsonString(json.root(), "continuationToken");
    // The token in the body goes first; the header is consulted only when the body has none.
    if (next.empty()) next = reply.Header("x-continuation-token");
    if (next.empty() && text) return true;
    const std::string where = "token kontynuacji podany na stronie " + std::to_string(page);
    // A token that is no text, or could break the header line, ends the
    // list as unreadable.
    if (!text || !IsKsefHeaderValue(next)) return fail(where + " nie nadaje się do użycia.");
    // A token given before would page the list round for ever.
    if (!given.insert(next).second) return fail(where + " wskazuje stronę już odczytaną.");
    continuation = std::move(next);
  }
}

// The headers built here carry no Authorization line; the other Request adds it on each attempt.
bool KsefSession::Request(std::string_view verb, const std::string& path, std::string_view body,
                          bool jsonBody, std::string_view label, KsefReply& reply,
                          std::string_view accept) {
  const std::string headers = KsefJsonHeaders(jsonBody, accept);
  KsefRequestSpec call = KsefCall(verb, path, headers, label);
  call.body = body;
  return Request(std::move(call), reply);
}

// CloseOnline runs first, while the tokens and the online key still exist. The closing call goes
// straight to the connection, so it cannot set off a renewal or a login. Its answer is not looked
// at: the secrets are wiped in either case.
void KsefSession::Terminate(bool report) {
  if (!access_.token.empty()) {
    CloseOnline(report);
    KsefRequestSpec call;
    call.verb = "DELETE";
    call.path = "/auth/sessions/current";
    const std::string headers =
        BearerHeader(refresh_.token.empty() ? access_.token : refresh_.token) +
        "Accept: application/json\r\n";
    call.headers = headers;
    call.label = "auth/sessions/current";
    call.report = report;
    KsefReply reply;
    connection_->Request(call, reply);
  }
  WipeSecrets();
}

// Environment connections.

KsefEnvironmentConnection::KsefEnvironmentConnection(int environment, KsefEndpoint endpoint)
    : environment_(environment), endpoint_(std::move(endpoint)) {}

// False only when the transfer failed; an answer with an error status is still true. The Date
// header of each answer, when readable, corrects the clock offset, which is why a const call
// changes state.
bool KsefEnvironmentConnection::Request(const KsefRequestSpec& call, KsefReply& reply) const {
  if (!PerformKsefRequest(endpoint_, call, reply)) return false;
  if (const std::int64_t date = ParseHttpDate(reply.Header("Date")); date != 0)
    NoteServerTime(date);
  return true;
}

std::int64_t KsefEnvironmentConnection::ServerNow() const { return KsefNow() + clockOffset_; }

// The offset follows each time noted, but a large difference is told once per connection. KSeF's
// 1000 against a local 1400 gives -400, beyond the 300 allowed, and is told as a fast clock.
void KsefEnvironmentConnection::NoteServerTime(std::int64_t serverTime) const {
  clockOffset_ = serverTime - KsefNow();
  if (skewTold_ || (clockOffset_ <= kToldSkewSeconds && clockOffset_ >= -kToldSkewSeconds)) return;
  // Set before the message opens, so a time noted while it is on screen does not open a second
  // one.
  skewTold_ = true;
  // Rounded to the nearest minute: 400 seconds give 430 / 60, that is 7.
  const std::int64_t minutes = ((clockOffset_ < 0 ? -clockOffset_ : clockOffset_) + 30) / 60;
  MsgBox(std::string("Zegar tego komputera ") + (clockOffset_ < 0 ? "spieszy" : "spóźnia") +
             " się względem zegara KSeF o " + std::to_string(minutes) +
             " min.\nCzasy ważności dostępu do KSeF są liczone według zegara KSeF; ustaw "
             "poprawnie datę i godzinę komputera.",
         MB_OK | MB_ICONINFORMATION);
}

// Ends the sessions whether held or not, and while the connection they point to can still send.
KsefEnvironmentConnection::~KsefEnvironmentConnection() {
  for (auto& session : sessions_) session->Terminate(false);
}

// A session must be both expired and without holders to go. One still held stays in the list,
// since its holder has a plain pointer to it.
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

// A session is shared by callers with the same NIP and token. An expired one that is still held is
// passed over, so the list can contain two for one pair. The pointer returned belongs to the list;
// null means the login failed and nothing was added.
KsefSession* KsefEnvironmentConnection::FindOrOpenSession(const std::string& nip,
                                                          const std::string& token) {
  Sweep(false);
  for (auto& session : sessions_)
    if (!session->IsExpired() && session->nip_ == nip && session->token_ == token)
      return session.get();
  auto session = std::make_unique<KsefSession>(*this, nip, token);
  if (!session->InitToken()) return nullptr;
  sessions_.push_front(std::move(session));
  return sessions_.front().get();
}

// An empty reference matches nothing, so sessions without a reference number are not taken for the
// one sought.
bool KsefEnvironmentConnection::HasLiveSession(const std::string& referenceNumber) {
  Sweep(false);
  for (auto& session : sessions_)
    if (!session->IsExpired() && !referenceNumber.empty() &&
        session->ReferenceNumber() == referenceNumber)
      return true;
  return false;
}

// Only looks: it neither sweeps nor opens a session. New sessions go to the front, so the latest
// one for the pair is found first.
std::string KsefEnvironmentConnection::FindOpenSessionReference(const std::string& nip,
                                                                const std::string& token) const {
  for (const auto& session : sessions_)
    if (session->nip_ == nip && session->token_ == token) return session->ReferenceNumber();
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

// Destroying the connections ends their sessions at KSeF, even held ones. The closing number then
// goes up, so it differs from the one holders noted beside their pointers.
void KsefConnectionManager::Close() {
  for (auto& environment : environments_) environment.reset();
  open_ = false;
  ++closings_;
}

// The connection is made at first use. A wrong address leaves the slot empty, so the next call
// reads the setting again.
KsefEnvironmentConnection* KsefConnectionManager::GetEnvironment(int environment) {
  if (environment < 0 || environment > 1) return nullptr;
  auto& slot = environments_[environment];
  if (!slot) {
    const std::string url = KsefApiUrl(environment);
    KsefEndpoint endpoint;
    if (!ParseKsefApiUrl(url, endpoint)) {
      MsgBox("Niepoprawny adres środowiska " + KsefEnvironmentName(environment) +
                 " KSeF w ustawieniach instalacji (Kalder.ini, sekcja [KSeF]): \"" + url + "\".",
             MB_OK | MB_ICONEXCLAMATION);
      return nullptr;
    }
    slot = std::make_unique<KsefEnvironmentConnection>(environment, std::move(endpoint));
  }
  return slot.get();
}

// Does nothing until Open has been called, and once no connection is worth keeping it closes the
// manager, which stops it again.
void KsefConnectionManager::Housekeep() {
  if (!open_) return;
  bool kept = false;
  const std::uint64_t now = KsefTick();
  for (auto& slot : environments_) {
    if (!slot) continue;
    // Without messages: the timer may fire while another dialog is open.
    slot->Sweep(false);
    // A single slot is reset without raising the closing number, so it may go only when no session
    // or holder could still point into it. After that it stays for an hour from the last release.
    if (slot->HasSessions() || slot->holders_ > 0 || now - slot->lastRelease_ < kConnectionIdleMs) {
      kept = true;
    } else {
      slot.reset();
    }
  }
  if (!kept) Close();
}

bool KsefConnectionManager::HasLiveSession(int environment, const std::string& referenceNumber) {
  // The range is checked before the array is indexed, and a connection not yet made is not created
  // just to be asked.
  if (environment < 0 || environment > 1 || !environments_[environment]) return false;
  return environments_[environment]->HasLiveSession(referenceNumber);
}

std::string KsefConnectionManager::FindOpenSessionReference(int environment, std::string_view nip,
                                                            const std::string& token) {
  if (environment < 0 || environment > 1 || !environments_[environment]) return {};
  // Sessions are stored under the bare digits of the NIP, so the one sought is reduced in the same
  // way; otherwise a NIP written with dashes would find nothing.
  return environments_[environment]->FindOpenSessionReference(DigitsOnly(nip), token);
}

std::string CurrentKsefSessionReference(int environment, std::string_view nip,
                                        const std::string& token) {
  return KsefConnectionManager::Instance().FindOpenSessionReference(environment, nip, token);
}

// Holders.

KsefSessionHolder::~KsefSessionHolder() { ReleaseKsefSession(*this); }

// Lends the holder a session for the NIP and token, logging in when none can be shared. What it
// held before is released first, so after false the holder is empty.
bool AcquireKsefSession(KsefSessionHolder& holder, std::string_view nip, int environment,
                        const std::string& token) {
  ReleaseKsefSession(holder);
  const std::string digits = DigitsOnly(nip);
  // Separators are already gone here: 123-456-78-90 counts as ten digits.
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
  holder.closing_ = manager.Closings();
  // From here on the sweep leaves the session alone until the holder is released.
  ++session->holders_;
  return true;
}

// Releasing does not end the session. It stays logged in for the next caller until it has been
// idle too long.
void ReleaseKsefSession(KsefSessionHolder& holder) {
  // A session the connections' closing ended is not there to count down.
  if (KsefSession* session = holder.Get()) --session->holders_;
  holder.session_ = nullptr;
}

// Keeps a connection without logging in. It counts on the connection itself, so housekeeping does
// not drop it while no session is open.
bool KsefEnvironmentHolder::Acquire(int environment) {
  Release();
  KsefConnectionManager& manager = KsefConnectionManager::Instance();
  if (!manager.Open()) return false;
  KsefEnvironmentConnection* connection = manager.GetEnvironment(environment);
  if (!connection) return false;
  connection_ = connection;
  closing_ = manager.Closings();
  ++connection_->holders_;
  return true;
}

void KsefEnvironmentHolder::Release() {
  if (KsefEnvironmentConnection* connection = Get()) {
    --connection->holders_;
    // The hour for which an unused connection is kept starts here.
    connection->lastRelease_ = KsefTick();
  }
  connection_ = nullptr;
}

// The session belongs to the caller and is not in the connection's list, so it is neither shared
// nor swept, and the caller has to terminate it. It points to the connection, which must outlive
// it. Having no KSeF token, it cannot log in again once its refresh token fails.
std::unique_ptr<KsefSession> OpenKsefSignedSession(KsefEnvironmentConnection& connection,
                                                   const std::string& nip, std::string_view prompt,
                                                   std::string_view fileName) {
  auto session = std::make_unique<KsefSession>(connection, nip, std::string());
  if (!session->InitSigned(prompt, fileName)) return nullptr;
  return session;
}
