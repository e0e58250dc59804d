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

// The accepted or refused state of an invoice; true when KSeF refused it.
bool ApplyInvoiceState(const KsefInvoiceState& state, std::string& ksefNumber,
                       std::int64_t& timeAccepted, std::string& failure) {
  if (state.code == 200) {
    ksefNumber = state.ksefNumber;
    if (ksefNumber.empty())
      MsgBox(kNoKsefNumber);
    else
      timeAccepted = state.acquired != 0 ? state.acquired : state.invoicing;
    return false;
  }
  if (state.code >= 400) {
    failure = KsefFailureText(state);
    return true;
  }
  MsgBox(kStillProcessing + state.description, MB_OK | MB_ICONINFORMATION);
  return false;
}

}  // namespace

KsefInvoiceState ReadKsefInvoiceState(const JsonNode* item) {
  KsefInvoiceState state;
  state.referenceNumber = KsefJsonString(item, "referenceNumber");
  state.invoiceNumber = KsefJsonString(item, "invoiceNumber");
  state.ksefNumber = KsefJsonString(item, "ksefNumber");
  state.acquired = ParseKsefTimestamp(KsefJsonString(item, "acquisitionDate"));
  state.invoicing = ParseKsefTimestamp(KsefJsonString(item, "invoicingDate"));
  const KsefError status = ReadKsefStatus(JsonGet(item, "status"));
  state.code = status.code;
  state.description = status.description;
  state.details = status.details;
  return state;
}

std::string KsefFailureText(const KsefInvoiceState& state) {
  KsefError error;
  error.code = state.code;
  error.description = state.description.empty() ? "odrzucona" : state.description;
  error.details = state.details;
  return KsefReasonText(error);
}

bool KsefSession::OpenOnline(const KsefFormCode& form) {
  if (!online_.reference.empty()) {
    const bool fresh =
        online_.validUntil == 0 || KsefNow() + kOnlineMarginSeconds < online_.validUntil;
    if (online_.form == form && fresh) return true;
    CloseOnline(true);
  }
  platform::crypto::Bytes key = platform::crypto::RandomBytes(32);
  const platform::crypto::Bytes iv = platform::crypto::RandomBytes(16);
  if (key.size() != 32 || iv.size() != 16) {
    MsgBox("Nie udało się szyfrowanie");
    return false;
  }
  KsefReply reply;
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
  if (access_.validUntil != 0 && KsefNow() + 30 >= access_.validUntil && !QuietRefresh())
    return false;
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
                                     std::string_view xml, std::int64_t& timeSent, bool offline) {
  elementReference.clear();
  if (sent_.count(fullNumber)) {
    MsgBox("Nie można wysłać faktury, bo w tej sesji wysłano już fakturę o tym samym numerze");
    return {};
  }
  KsefFormCode form;
  if (!ReadKsefFormCode(xml, form)) {
    MsgBox("Nie rozpoznano wariantu faktury ustrukturyzowanej");
    return {};
  }
  if (!OpenOnline(form)) return {};
  platform::crypto::Bytes cipher;
  if (!platform::crypto::Aes256CbcEncrypt(online_.key, online_.iv, xml, cipher)) {
    MsgBox("Nie powiodło się szyfrowanie faktury");
    return {};
  }
  // The hash and size of the invoice as written and of what travels: the
  // cipher text alone, its vector went with the session's key. One sentence
  // of sesja-interaktywna.md (CIRFMF/ksef-docs) calls the vector a prefix of
  // the cipher text; the ministry's own clients (CIRFMF/ksef-client-csharp
  // and -java, EncryptBytesWithAES256) send none, and so does this one.
  const std::string body =
      "{\"invoiceHash\":\"" + KsefSha256Base64(xml.data(), xml.size()) +
      "\",\"invoiceSize\":" + std::to_string(xml.size()) + ",\"encryptedInvoiceHash\":\"" +
      KsefSha256Base64(cipher.data(), cipher.size()) +
      "\",\"encryptedInvoiceSize\":" + std::to_string(cipher.size()) +
      ",\"encryptedInvoiceContent\":\"" + Base64Encode(cipher.data(), cipher.size(), false) +
      "\",\"offlineMode\":" + (offline ? "true" : "false") + "}";
  const std::string path = "/sessions/online/" + online_.reference + "/invoices";
  KsefReply reply;
  if (!Request("POST", path, body, true, "sessions/online/invoices", reply)) return {};
  if (reply.status != 202) {
    ShowKsefRefusal("KSeF nie przyjął faktury", reply, true);
    return {};
  }
  KsefJson json(reply.body);
  elementReference = KsefJsonString(json.root(), "referenceNumber");
  if (!IsKsefReferenceText(elementReference)) {
    elementReference.clear();
    MsgBox("Niezrozumiała odpowiedź KSeF na wysłanie faktury:\n" +
           KsefJsonToText(json.root(), 0, false, true));
    return {};
  }
  // The answer names no time: the moment it came is the time sent.
  if (timeSent == 0) timeSent = KsefNow();
  sent_[fullNumber] = elementReference;
  return elementReference;
}

bool KsefSession::InvoiceState(const std::string& sessionReference,
                               const std::string& elementReference, KsefInvoiceState& state,
                               std::string_view lead) {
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
                                std::int64_t& timeAccepted, std::string& failure) {
  failure.clear();
  KsefInvoiceState state;
  if (!InvoiceState(online_.reference, elementReference, state,
                    "KSeF nie udzielił informacji o statusie faktury"))
    return;
  if (ApplyInvoiceState(state, ksefNumber, timeAccepted, failure)) ForgetElement(elementReference);
}

void KsefSession::SessionStatusAll(const std::string& sessionReference,
                                   const std::string& elementReference, std::string& ksefNumber,
                                   std::int64_t& timeAccepted, std::string& failure) {
  KsefInvoiceState state;
  if (!InvoiceState(sessionReference, elementReference, state, kSessionStatusLead)) return;
  const bool rejected = ApplyInvoiceState(state, ksefNumber, timeAccepted, failure);
  if (rejected && sessionReference == online_.reference) ForgetElement(elementReference);
}

bool KsefSession::SessionStatusPage(const std::string& sessionReference,
                                    const std::string& ksefNumber, std::string& invoiceNumber,
                                    std::int64_t& timeAccepted, bool& entity) {
  bool found = false;
  // The interface does not tell a batch from an online session here.
  entity = false;
  if (!CheckedKsefReference(sessionReference)) return false;
  RequestPages(
      "/sessions/" + sessionReference + "/invoices?pageSize=" + std::to_string(kStatusPageSize),
      "sessions/invoices", kSessionStatusLead, [&](const JsonNode* root) {
        const JsonNode* list = JsonGet(root, "invoices");
        for (const JsonNode* item = list->kind == JsonKind::Array ? list->child : nullptr; item;
             item = item->next) {
          if (item->kind != JsonKind::Object || KsefJsonString(item, "ksefNumber") != ksefNumber)
            continue;
          const KsefInvoiceState state = ReadKsefInvoiceState(item);
          invoiceNumber = state.invoiceNumber;
          timeAccepted = state.acquired;
          found = true;
          return false;
        }
        return true;
      });
  return found;
}
