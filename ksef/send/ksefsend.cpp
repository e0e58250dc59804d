/*
 * Sends invoices in online sessions of KSeF and asks later what became of them. SendInvoice opens
 * or reuses a session through OpenOnline, encrypts the file with the session's key and returns the
 * reference KSeF gave it. With that reference, InvoiceStatus and SessionStatusAll read the state
 * and let ApplyInvoiceState settle it as accepted, refused or undecided. online_ holds the open
 * session with its key and sent_ the numbers taken in it, so the two are cleared together. When a
 * reference was lost, FindSentInvoice looks the invoice up by its hash.
 */
#include <cstdio>

#include "base/hash/base64.h"
#include "base/msgbox/msgbox.h"
#include "ksef/net/ksefconnection.h"
#include "ksef/net/ksefkeys.h"
#include "ksef/net/ksefreply.h"
#include "ksef/net/kseftime.h"
#include "platform/crypto/aes.h"

namespace {

constexpr int kStatusPageSize = 100;
// An online session lives 12 hours from its opening; one this close to its
// end is not used for another invoice.
constexpr std::int64_t kOnlineMarginSeconds = 600;
constexpr const char* kStillProcessing = "KSeF jeszcze nie zakończył przetwarzania faktury:\n";
constexpr const char* kNoKsefNumber =
    "Niezrozumiała odpowiedź KSeF (nie podał numeru KSeF mimo że przyjął fakturę)";
constexpr const char* kSessionStatusLead = "Nie udało się pobrać statusu sesji";

// A refusal of a send because KSeF ended the online session (21180:
// its status does not allow it) or does not know it (21173).
bool IsSessionGone(const KsefReply& reply) {
  // Only a 4xx answer is read for its code, so a server error does not make SendInvoice drop a
  // session that may still work.
  if (reply.status < 400 || reply.status >= 500) return false;
  KsefJson json(reply.body);
  KsefError error;
  return ReadKsefError(json.root(), error) && (error.code == 21180 || error.code == 21173);
}

}  // namespace

KsefInvoiceState ReadKsefInvoiceState(const JsonNode* item) {
  KsefInvoiceState state;
  state.referenceNumber = KsefJsonString(item, "referenceNumber");
  state.invoiceNumber = KsefJsonString(item, "invoiceNumber");
  state.ksefNumber = KsefJsonString(item, "ksefNumber");
  state.acquired = ParseKsefTimestamp(KsefJsonString(item, "acquisitionDate"));
  state.invoicing = ParseKsefTimestamp(KsefJsonString(item, "invoicingDate"));
  state.hash = KsefJsonString(item, "invoiceHash");
  const JsonNode* statusNode = JsonGet(item, "status");
  const KsefError status = ReadKsefStatus(statusNode);
  state.code = status.code;
  state.description = status.description;
  state.details = status.details;
  const JsonNode* extensions = JsonGet(statusNode, "extensions");
  state.originalKsefNumber = KsefJsonString(extensions, "originalKsefNumber");
  state.originalSession = KsefJsonString(extensions, "originalSessionReferenceNumber");
  return state;
}

std::string KsefFailureText(const KsefInvoiceState& state) {
  KsefError error;
  error.code = state.code;
  // A refusal without a description still gets a word, so that the reason does not rest on the
  // details alone.
  error.description = state.description.empty() ? "odrzucona" : state.description;
  error.details = state.details;
  return KsefReasonText(error);
}

bool KsefSession::OpenOnline(const KsefFormCode& form) {
  if (!online_.reference.empty()) {
    // An unknown end (0) counts as fresh. With an end at 12:00 the session is used while ServerNow
    // is before 11:50; the local clock plays no part here.
    const bool fresh = online_.validUntil == 0 ||
                       connection_->ServerNow() + kOnlineMarginSeconds < online_.validUntil;
    if (online_.form == form && fresh) return true;
    // The result is not looked at: CloseOnline drops the local session even when KSeF does not
    // confirm, so a new one can be opened in its place.
    CloseOnline(true);
  }
  platform::crypto::Bytes key = platform::crypto::RandomBytes(32);
  const platform::crypto::Bytes iv = platform::crypto::RandomBytes(16);
  if (key.size() != 32 || iv.size() != 16) {
    MsgBox("Nie udało się szyfrowanie");
    return false;
  }
  KsefReply reply;
  // The first round seals the session key with the KSeF key at hand. Only if KSeF answers that it
  // does not know that one does the second round ask for a refetch and seal the same session key
  // again; its answer then stands, whatever it is.
  for (bool refetch : {false, true}) {
    KsefSealed sealed;
    if (!SealForKsef(*connection_, KsefKeyUsage::SymmetricKey, key.data(), key.size(), refetch,
                     "Nie udało się szyfrowanie RSA klucza", sealed)) {
      platform::crypto::WipeBytes(key);
      return false;
    }
    const std::string body = "{\"formCode\":" + KsefFormCodeJson(form) +
                             ",\"encryption\":" + KsefEncryptionJson(sealed, iv) + "}";
    if (!Request("POST", "/sessions/online", body, true, "sessions/online", reply)) {
      platform::crypto::WipeBytes(key);
      return false;
    }
    if (refetch || !IsKsefUnknownKey(reply)) break;
  }
  if (reply.status != 201) {
    platform::crypto::WipeBytes(key);
    ShowKsefRefusal("KSeF nie otworzył sesji wysyłki faktur", reply);
    return false;
  }
  KsefJson json(reply.body);
  const std::string reference = KsefJsonString(json.root(), "referenceNumber");
  if (!IsKsefReferenceText(reference)) {
    platform::crypto::WipeBytes(key);
    MsgBox("Niezrozumiała odpowiedź KSeF na żądanie otwarcia sesji:\n" +
           KsefJsonToText(json.root(), 0, false, true));
    return false;
  }
  // online_ is filled only here, after the reference has been checked, so a non-empty reference
  // means a session opened with this key. sent_ starts empty because the check for repeated
  // numbers covers one session.
  online_.reference = reference;
  online_.form = form;
  online_.key = std::move(key);
  online_.iv = iv;
  online_.validUntil = ParseKsefTimestamp(KsefJsonString(json.root(), "validUntil"));
  sent_.clear();
  return true;
}

bool KsefSession::CloseOnline(bool report) {
  if (online_.reference.empty()) return true;
  const std::string path = "/sessions/online/" + online_.reference + "/close";
  platform::crypto::WipeBytes(online_.key);
  // The local session is gone before the request is made, so no further invoice goes into it
  // whatever KSeF answers. The path had to be built first, as it needs the reference.
  online_ = Online{};
  sent_.clear();
  KsefReply reply;
  if (report) {
    if (!Request("POST", path, {}, false, "sessions/online/close", reply)) return false;
    if (reply.status == 204 || reply.status == 200) return true;
    ShowKsefRefusal("KSeF nie zamknął sesji wysyłki faktur", reply);
    return false;
  }
  // Without messages (the housekeeping, the program's end): a session left
  // open is closed by KSeF itself when its twelve hours run out.
  if (access_.validUntil != 0 && connection_->ServerNow() + 30 >= access_.validUntil &&
      !QuietRefresh())
    return false;
  // Request is passed by here: the call is built by hand with report off, and carries the access
  // token, which was renewed above if 30 seconds or less were left.
  const std::string headers =
      "Authorization: Bearer " + access_.token + "\r\nAccept: application/json\r\n";
  KsefRequestSpec call;
  call.verb = "POST";
  call.path = path;
  call.headers = headers;
  call.label = "sessions/online/close";
  call.report = false;
  return connection_->Request(call, reply) && (reply.status == 204 || reply.status == 200);
}

std::string KsefSession::SendInvoice(std::string& elementReference, const std::string& fullNumber,
                                     std::string_view xml, std::int64_t& timeSent, bool offline,
                                     KsefSendOutcome* outcome, const KsefSendKeeper& keeper) {
  elementReference.clear();
  // NotSent stands until KSeF may have the invoice, so the early returns below report it without
  // setting it themselves.
  if (outcome) *outcome = KsefSendOutcome::NotSent;
  if (sent_.count(fullNumber)) {
    MsgBox("Nie można wysłać faktury, bo w tej sesji wysłano już fakturę o tym samym numerze");
    return {};
  }
  KsefFormCode form;
  if (!ReadKsefFormCode(xml, form)) {
    MsgBox("Nie rozpoznano wariantu faktury ustrukturyzowanej");
    return {};
  }
  KsefReply reply;
  // There are at most two rounds, as continue is reached only with attempt 0. The body is built
  // anew in each, because a new session has another key, vector and reference.
  for (int attempt = 0;; ++attempt) {
    if (!OpenOnline(form)) return {};
    platform::crypto::Bytes cipher;
    if (!platform::crypto::Aes256CbcEncrypt(online_.key, online_.iv, xml, cipher)) {
      MsgBox("Nie powiodło się szyfrowanie faktury");
      return {};
    }
    // The hash and size of the invoice as written and of what travels: the
    // cipher text alone, its vector went with the session's key. One
    // sentence of sesja-interaktywna.md (CIRFMF/ksef-docs) calls the vector
    // a prefix of the cipher text; the ministry's own clients
    // (CIRFMF/ksef-client-csharp and -java, EncryptBytesWithAES256) send
    // none, and so does this one.
    const std::string body =
        "{\"invoiceHash\":\"" + KsefSha256Base64(xml.data(), xml.size()) +
        "\",\"invoiceSize\":" + std::to_string(xml.size()) + ",\"encryptedInvoiceHash\":\"" +
        KsefSha256Base64(cipher.data(), cipher.size()) +
        "\",\"encryptedInvoiceSize\":" + std::to_string(cipher.size()) +
        ",\"encryptedInvoiceContent\":\"" + Base64Encode(cipher.data(), cipher.size(), false) +
        "\",\"offlineMode\":" + (offline ? "true" : "false") + "}";
    const std::string path = "/sessions/online/" + online_.reference + "/invoices";
    // On disk with its session before it goes: a lost answer or a kill
    // leaves a sending that can be looked for.
    const std::int64_t goes = KsefNow();
    // Called again in a second round, since the session reference is then another one. A false
    // from it stops the send before the request goes out.
    if (keeper && !keeper(online_.reference, goes)) return {};
    if (!Request("POST", path, body, true, "sessions/online/invoices", reply)) {
      // Gone whole, unanswered: KSeF may have it.
      if (reply.answerLost) {
        // A time the caller passed in is kept; only 0 is replaced, here by the moment noted before
        // the request.
        if (timeSent == 0) timeSent = goes;
        if (outcome) *outcome = KsefSendOutcome::AnswerLost;
      }
      return {};
    }
    // A session KSeF ended or forgot: dropped with its key, the invoice sent
    // once more in a new one.
    if (attempt == 0 && IsSessionGone(reply)) {
      platform::crypto::WipeBytes(online_.key);
      online_ = Online{};
      sent_.clear();
      continue;
    }
    break;
  }
  if (reply.status != 202) {
    ShowKsefRefusal("KSeF nie przyjął faktury", reply, true);
    return {};
  }
  // The answer names no time: the moment it came is the time sent.
  if (timeSent == 0) timeSent = KsefNow();
  KsefJson json(reply.body);
  elementReference = KsefJsonString(json.root(), "referenceNumber");
  if (!IsKsefReferenceText(elementReference)) {
    // KSeF took the invoice, but which one it is does not read.
    elementReference.clear();
    MsgBox("Niezrozumiała odpowiedź KSeF na wysłanie faktury:\n" +
           (json.root() ? KsefJsonToText(json.root(), 0, false, true) : reply.body));
    // Not NotSent, because KSeF answered 202 and has the invoice: sending it again could make a
    // duplicate, while FindSentInvoice can look for it by its hash.
    if (outcome) *outcome = KsefSendOutcome::AnswerLost;
    return {};
  }
  sent_[fullNumber] = elementReference;
  if (outcome) *outcome = KsefSendOutcome::Taken;
  return elementReference;
}

// Returns 1 when onItem ended the walk with false, 0 when the list was read to its end and -1 when
// it could not be read. onItem may already have seen some items when -1 comes, so what it gathered
// is not a full list then.
int KsefSession::EachSessionInvoice(const std::string& sessionReference,
                                    const std::function<bool(const KsefInvoiceState&)>& onItem) {
  if (!CheckedKsefReference(sessionReference)) return -1;
  bool whole = true;
  bool stopped = false;
  const bool read = RequestPages(
      "/sessions/" + sessionReference + "/invoices?pageSize=" + std::to_string(kStatusPageSize),
      "sessions/invoices", kSessionStatusLead,
      "Nie udało się odczytać z KSeF listy faktur sesji " + sessionReference,
      [&](const JsonNode* root) {
        const JsonNode* list = JsonGet(root, "invoices");
        if (list->kind != JsonKind::Array) return whole = false;
        for (const JsonNode* item = list->child; item; item = item->next) {
          if (item->kind != JsonKind::Object) return whole = false;
          if (!onItem(ReadKsefInvoiceState(item))) {
            stopped = true;
            return false;
          }
        }
        return true;
      });
  // Tested first, because the page function returns false both for a wanted stop and for a
  // malformed page, and only the two flags tell them apart.
  if (stopped) return 1;
  if (read && whole) return 0;
  if (read)
    MsgBox("Niezrozumiała odpowiedź KSeF na pytanie o faktury sesji " + sessionReference,
           MB_OK | MB_ICONEXCLAMATION);
  return -1;
}

int KsefSession::FindSentInvoice(const std::string& sessionReference, const std::string& hash,
                                 std::string& elementReference) {
  elementReference.clear();
  // The file's hash is what finds the invoice among the session's.
  if (hash.empty()) {
    MsgBox("Nie można odszukać faktury w KSeF: przy jej wysyłce w sesji " + sessionReference +
               " nie zapisano skrótu pliku faktury.",
           MB_OK | MB_ICONEXCLAMATION);
    return -1;
  }
  // The first invoice with the same hash ends the search: true from the function means go on,
  // false means found.
  const int found = EachSessionInvoice(sessionReference, [&](const KsefInvoiceState& state) {
    if (state.hash != hash) return true;
    elementReference = state.referenceNumber;
    return false;
  });
  if (found <= 0) return found;
  if (IsKsefReferenceText(elementReference)) return 1;
  elementReference.clear();
  MsgBox("Niezrozumiała odpowiedź KSeF na pytanie o faktury sesji " + sessionReference,
         MB_OK | MB_ICONEXCLAMATION);
  return -1;
}

// True means refused, and only then is failure written; the callers forget the element on it.
// False covers both accepted and undecided, and a caller tells these apart by whether ksefNumber
// was filled.
bool KsefSession::ApplyInvoiceState(const KsefInvoiceState& state, const std::string& hash,
                                    std::string& ksefNumber, std::int64_t& timeAccepted,
                                    std::string& failure, KsefHeldInvoice* original) {
  if (state.code == 200) {
    ksefNumber = state.ksefNumber;
    if (ksefNumber.empty())
      MsgBox(kNoKsefNumber);
    else
      timeAccepted = state.acquired != 0 ? state.acquired : state.invoicing;
    return false;
  }
  KsefInvoiceState held;
  // Code 440 marks a duplicate. With 1, the invoice KSeF already holds is taken for this one, and
  // number and time come from it. With 0, the 440 falls through to the test for 400 and above and
  // becomes a failure.
  const int duplicate = state.code == 440 ? DuplicateOriginal(state, hash, held) : 0;
  if (duplicate > 0) {
    ksefNumber = held.ksefNumber;
    timeAccepted = held.acquired != 0 ? held.acquired : held.invoicing;
    if (original) *original = {state.originalSession, held.hash, held.invoicing};
    return false;
  }
  // Its original could not be looked at (told): undecided, asked again later.
  if (duplicate < 0) return false;
  if (state.code >= 400) {
    failure = KsefFailureText(state);
    return true;
  }
  MsgBox(kStillProcessing + state.description, MB_OK | MB_ICONINFORMATION);
  return false;
}

int KsefSession::DuplicateOriginal(const KsefInvoiceState& duplicate, const std::string& hash,
                                   KsefInvoiceState& original) {
  // A KSeF number begins with the seller's NIP.
  const std::string& number = duplicate.originalKsefNumber;
  // With nip_ 1234567890, a number starting 1234567890- passes and one starting 12345678901 does
  // not, as a dash must follow the NIP. The size test comes first so that the character after the
  // NIP exists when it is read. A number that does not pass gives 0 without a request.
  if (number.size() <= nip_.size() || number.compare(0, nip_.size(), nip_) != 0 ||
      number[nip_.size()] != '-' || duplicate.invoiceNumber.empty() ||
      !IsKsefReferenceText(duplicate.originalSession))
    return 0;
  const int found =
      EachSessionInvoice(duplicate.originalSession, [&](const KsefInvoiceState& state) {
        if (state.ksefNumber != number) return true;
        original = state;
        return false;
      });
  if (found < 0) return -1;
  // The KSeF number alone is not enough: the original must be accepted and carry the same invoice
  // number, and the same hash when one is known. Otherwise the duplicate stays a plain refusal.
  return found > 0 && original.code == 200 && original.invoiceNumber == duplicate.invoiceNumber &&
                 (hash.empty() || original.hash == hash)
             ? 1
             : 0;
}

bool KsefSession::InvoiceState(const std::string& sessionReference,
                               const std::string& elementReference, KsefInvoiceState& state,
                               std::string_view lead) {
  // Cleared first, so a failed request does not leave the caller with the state of an earlier
  // invoice.
  state = KsefInvoiceState{};
  if (!CheckedKsefReference(sessionReference) || !CheckedKsefReference(elementReference))
    return false;
  KsefReply reply;
  if (!Request("GET", "/sessions/" + sessionReference + "/invoices/" + elementReference, {}, false,
               "sessions/invoices", reply))
    return false;
  if (reply.status != 200) {
    ShowKsefRefusal(lead, reply);
    return false;
  }
  KsefJson json(reply.body);
  state = ReadKsefInvoiceState(json.root());
  return true;
}

void KsefSession::InvoiceStatus(const std::string& elementReference, std::string& ksefNumber,
                                std::int64_t& timeAccepted, std::string& failure,
                                const std::string& hash, KsefHeldInvoice* original) {
  failure.clear();
  KsefInvoiceState state;
  // Asks in the open online session, so it fits only invoices sent in that one; SessionStatusAll
  // takes the session as an argument.
  if (!InvoiceState(online_.reference, elementReference, state,
                    "KSeF nie udzielił informacji o statusie faktury"))
    return;
  if (ApplyInvoiceState(state, hash, ksefNumber, timeAccepted, failure, original))
    ForgetElement(elementReference);
}

void KsefSession::SessionStatusAll(const std::string& sessionReference,
                                   const std::string& elementReference, std::string& ksefNumber,
                                   std::int64_t& timeAccepted, std::string& failure,
                                   const std::string& hash, KsefHeldInvoice* original) {
  KsefInvoiceState state;
  if (!InvoiceState(sessionReference, elementReference, state, kSessionStatusLead)) return;
  const bool rejected = ApplyInvoiceState(state, hash, ksefNumber, timeAccepted, failure, original);
  // sent_ covers the open session alone, so a refusal in an older session must not touch it.
  if (rejected && sessionReference == online_.reference) ForgetElement(elementReference);
}

int KsefSession::SessionStatusPage(const std::string& sessionReference,
                                   const std::string& ksefNumber, std::string& invoiceNumber,
                                   std::int64_t& timeAccepted, bool& entity) {
  // The interface does not tell a batch from an online session here.
  entity = false;
  // Passes on the result of EachSessionInvoice: 1 found, 0 not in the session, -1 not read. The
  // number and time are written only when found.
  return EachSessionInvoice(sessionReference, [&](const KsefInvoiceState& state) {
    if (state.ksefNumber != ksefNumber) return true;
    invoiceNumber = state.invoiceNumber;
    timeAccepted = state.acquired;
    return false;
  });
}
