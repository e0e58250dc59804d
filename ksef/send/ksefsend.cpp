#include <cstdio>

#include "base/hash/base64.h"
#include "base/hash/sha256.h"
#include "base/msgbox/msgbox.h"
#include "ksef/net/ksefconnection.h"
#include "ksef/net/ksefreply.h"
#include "ksef/net/kseftime.h"

namespace {

constexpr int kStatusPageSize = 100;
constexpr const char* kStillProcessing = "KSeF jeszcze nie zakończył przetwarzania faktury:\n";
constexpr const char* kNoKsefNumber =
    "Niezrozumiała odpowiedź KSeF (nie podał numeru KSeF mimo że przyjął fakturę)";

std::string StatusListPath(const std::string& sessionPart, int offset) {
  char path[160];
  std::snprintf(path, sizeof path, "/api/online/Session/Status%s?PageSize=%d&PageOffset=%d",
                sessionPart.c_str(), kStatusPageSize, offset);
  return path;
}

// The accepted or rejected state of one status object.
void ReadInvoiceOutcome(const JsonNode* object, std::string& ksefNumber,
                        std::int64_t& timeAccepted, std::string& failure, bool& rejected) {
  std::int64_t code = 0;
  std::string description;
  ReadKsefProcessingStatus(object, code, description);
  rejected = false;
  switch (code / 100) {
    case 2: {
      const JsonNode* status = JsonGet(object, "invoiceStatus");
      if (status->kind != JsonKind::Object) status = object;
      ksefNumber = KsefJsonString(status, "ksefReferenceNumber");
      if (!ksefNumber.empty())
        timeAccepted = ParseKsefTimestamp(KsefJsonString(status, "acquisitionTimestamp"));
      else
        MsgBox(kNoKsefNumber);
      break;
    }
    case 4:
      failure = description.empty() ? "odrzucona" : description;
      rejected = true;
      break;
    default:
      MsgBox(kStillProcessing + description, MB_OK | MB_ICONINFORMATION);
  }
}

}  // namespace

std::string KsefSession::SendInvoice(std::string& elementReference, const std::string& fullNumber,
                                     std::string_view xml, std::int64_t& timeSent) {
  elementReference.clear();
  if (sent_.count(fullNumber)) {
    MsgBox("Nie można wysłać faktury, bo w tej sesji wysłano już fakturę o tym samym numerze");
    return {};
  }
  unsigned char digest[32];
  Sha256Digest(xml.data(), xml.size(), digest);
  const std::string body =
      "{\"invoiceHash\":{\"fileSize\":" + std::to_string(xml.size()) +
      ",\"hashSHA\":{\"algorithm\":\"SHA-256\",\"encoding\":\"Base64\",\"value\":\"" +
      Base64Encode(digest, sizeof digest, false) +
      "\"}},\"invoicePayload\":{\"type\":\"plain\",\"invoiceBody\":\"" +
      Base64Encode(xml.data(), xml.size(), false) + "\"}}";
  KsefReply reply;
  if (!Request("PUT", "/api/online/Invoice/Send", body, true, "online/Invoice/Send", reply))
    return {};
  if (reply.status != 202) {
    ShowKsefRefusal("KSeF nie przyjął faktury", reply.body, reply.statusText, true);
    return {};
  }
  KsefJson json(reply.body);
  elementReference = KsefJsonString(json.root(), "elementReferenceNumber");
  if (elementReference.empty()) {
    MsgBox("Niezrozumiała odpowiedź KSeF na wysłanie faktury:\n" +
           KsefJsonToText(json.root(), 0, false, true));
    return {};
  }
  const std::int64_t stamp = ParseKsefTimestamp(KsefJsonString(json.root(), "timestamp"));
  if (stamp != 0)
    timeSent = stamp;
  else if (timeSent == 0)
    timeSent = KsefNow();
  sent_[fullNumber] = elementReference;
  return elementReference;
}

void KsefSession::InvoiceStatus(const std::string& elementReference, std::string& ksefNumber,
                                std::int64_t& timeAccepted, std::string& failure) {
  failure.clear();
  KsefReply reply;
  if (!Request("GET", "/api/online/Invoice/Status/" + elementReference, {}, false,
               "online/Invoice/Status", reply))
    return;
  if (reply.status != 200) {
    ShowKsefRefusal("KSeF nie udzielił informacji o statusie faktury", reply.body,
                    reply.statusText, false);
    return;
  }
  KsefJson json(reply.body);
  bool rejected = false;
  std::int64_t code = 0;
  std::string description;
  ReadKsefProcessingStatus(json.root(), code, description);
  if (code / 100 == 2 && JsonGet(json.root(), "invoiceStatus")->kind != JsonKind::Object) {
    MsgBox(kNoKsefNumber);
    return;
  }
  ReadInvoiceOutcome(json.root(), ksefNumber, timeAccepted, failure, rejected);
  if (rejected) ForgetElement(elementReference);
}

void KsefSession::SessionStatusAll(const std::string& sessionReference,
                                   const std::string& elementReference, std::string& ksefNumber,
                                   std::int64_t& timeAccepted, std::string& failure) {
  const std::string part = StatusPath(sessionReference);
  for (int offset = 0;; ++offset) {
    KsefReply reply;
    if (!Request("GET", StatusListPath(part, offset), {}, false, "online/Session/Status", reply))
      return;
    if (reply.status != 200) {
      ShowKsefRefusal("Nie udało się pobrać statusu sesji", reply.body, reply.statusText, false);
      return;
    }
    KsefJson json(reply.body);
    const JsonNode* list = JsonGet(json.root(), "invoiceStatusList");
    for (const JsonNode* item = list->kind == JsonKind::Array ? list->child : nullptr; item;
         item = item->next) {
      if (item->kind != JsonKind::Object) continue;
      if (KsefJsonString(item, "elementReferenceNumber") != elementReference) continue;
      bool rejected = false;
      ReadInvoiceOutcome(item, ksefNumber, timeAccepted, failure, rejected);
      if (rejected && part.empty()) ForgetElement(elementReference);
      return;
    }
    if (list->kind != JsonKind::Array || list->length < kStatusPageSize) return;
  }
}

bool KsefSession::SessionStatusPage(const std::string& sessionReference,
                                    const std::string& ksefNumber, std::string& invoiceNumber,
                                    std::int64_t& timeAccepted, bool& entity) {
  const std::string part = StatusPath(sessionReference);
  for (int offset = 0;; ++offset) {
    KsefReply reply;
    if (!Request("GET", StatusListPath(part, offset), {}, false, "online/Session/Status", reply))
      return false;
    if (reply.status != 200) {
      ShowKsefRefusal("Nie udało się pobrać statusu sesji", reply.body, reply.statusText, false);
      return false;
    }
    KsefJson json(reply.body);
    const JsonNode* entityType = JsonGet(json.root(), "entityType");
    if (entityType->kind == JsonKind::String && entityType->textValue)
      entity = entityType->textValue[0] == 'B';
    const JsonNode* list = JsonGet(json.root(), "invoiceStatusList");
    for (const JsonNode* item = list->kind == JsonKind::Array ? list->child : nullptr; item;
         item = item->next) {
      if (item->kind != JsonKind::Object || KsefJsonString(item, "ksefReferenceNumber") != ksefNumber)
        continue;
      invoiceNumber = KsefJsonString(item, "invoiceNumber");
      timeAccepted = ParseKsefTimestamp(KsefJsonString(item, "acquisitionTimestamp"));
      return true;
    }
    if (list->kind != JsonKind::Array || list->length < kStatusPageSize) return false;
  }
}

bool KsefSession::ElementFailures(const std::string& sessionReference,
                                  std::map<std::string, std::string>& failures) {
  for (int offset = 0;; ++offset) {
    char path[200];
    std::snprintf(path, sizeof path, "/api/online/Session/Status/%s?PageSize=%d&PageOffset=%d",
                  sessionReference.c_str(), kStatusPageSize, offset);
    KsefReply reply;
    if (!Request("GET", path, {}, false, "online/Session/Status", reply) || reply.status != 200)
      return false;
    KsefJson json(reply.body);
    const JsonNode* list = JsonGet(json.root(), "invoiceStatusList");
    if (list->kind != JsonKind::Array) return false;
    for (const JsonNode* item = list->child; item; item = item->next)
      if (item->kind != JsonKind::Object) return false;
    for (const JsonNode* item = list->child; item; item = item->next) {
      if (JsonGet(item, "ksefReferenceNumber")->kind != JsonKind::Null) continue;
      const JsonNode* element = JsonGet(item, "elementReferenceNumber");
      if (element->kind != JsonKind::String || !element->textValue) continue;
      std::int64_t code = 0;
      std::string description;
      ReadKsefProcessingStatus(item, code, description);
      failures[element->textValue] = description;
    }
    if (list->length < kStatusPageSize) return true;
  }
}
