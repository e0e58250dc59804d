#include "ksef/query/ksefquery.h"

#include <cstdio>
#include <cstdlib>
#include <ctime>

#include "base/msgbox/msgbox.h"
#include "ksef/net/ksefconnection.h"
#include "ksef/net/ksefreply.h"
#include "ksef/net/kseftime.h"
#include "shell/app/xmlhtml.h"

namespace {

constexpr int kQueryPageSize = 100;
constexpr const char* kQueryAnswer = "Niezrozumiała odpowiedź KSeF na pytanie o faktury:\n";

}  // namespace

bool KsefSession::QueryInvoices(int subject, PackedDate first, PackedDate last,
                                std::vector<std::string>& numbers) {
  numbers.clear();
  // Up to the end of the last day, or, for today, a few hours past now (KSeF
  // refuses a range reaching far into the future).
  const auto now = static_cast<std::time_t>(KsefNow());
  std::tm tm{};
  localtime_r(&now, &tm);
  int hour = 23;
  if (last == MakePackedDate(tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday) && tm.tm_hour < 18)
    hour = tm.tm_hour + 5;
  const std::string from = FormatKsefTimestamp(first, 0, 0, 0, 0);
  const std::string to = FormatKsefTimestamp(last, hour, 59, 59, 999);
  const std::string body = "{\"queryCriteria\":{\"subjectType\":\"subject" +
                           std::to_string(subject + 1) +
                           "\",\"type\":\"range\",\"invoicingDateFrom\":\"" + from +
                           "\",\"invoicingDateTo\":\"" + to + "\"}}";
  for (int offset = 0;; ++offset) {
    char path[120];
    std::snprintf(path, sizeof path, "/api/online/Query/Invoice/Sync?PageSize=%d&PageOffset=%d",
                  kQueryPageSize, offset);
    // A page that fails leaves the list incomplete: never taken as the answer.
    KsefReply reply;
    if (!Request("POST", path, body, true, "online/Query/Invoice/Sync", reply)) return false;
    if (reply.status != 200) {
      ShowKsefRefusal("KSeF nie udostępnił faktur", reply.body, reply.statusText, true);
      return false;
    }
    KsefJson json(reply.body);
    const JsonNode* list = JsonGet(json.root(), "invoiceHeaderList");
    if (list->kind != JsonKind::Array) {
      if (offset > 0) return true;
      if (json.root()) MsgBox(kQueryAnswer + KsefJsonToText(json.root(), 0, false, true));
      return false;
    }
    int count = 0;
    for (const JsonNode* item = list->child; item; item = item->next, ++count) {
      const JsonNode* number = JsonGet(item, "ksefReferenceNumber");
      if (item->kind != JsonKind::Object || number->kind != JsonKind::String || !number->textValue) {
        MsgBox(kQueryAnswer + KsefJsonToText(json.root(), 0, false, true));
        return false;
      }
      numbers.emplace_back(number->textValue);
    }
    if (count < kQueryPageSize) return true;
  }
}

std::string KsefSession::GetInvoice(const std::string& ksefNumber) {
  KsefReply reply;
  if (!Request("GET", "/api/online/Invoice/Get/" + ksefNumber, {}, false, "online/Invoice/Get",
               reply, "application/octet-stream, application/json"))
    return {};
  std::string& body = reply.body;
  if (body.compare(0, 3, "\xEF\xBB\xBF") == 0) body.erase(0, 3);
  if (reply.status == 200 && body.compare(0, 5, "<?xml") == 0) return body;
  ShowKsefRefusal("KSeF nie udostępnił faktury", body, reply.statusText, true);
  return {};
}

void ShowKsefInvoiceAsHtml(const std::string& xml) {
  static constexpr const char kTag[] = "<WariantFormularza>";
  const std::size_t at = xml.find(kTag);
  const int variant = at == std::string::npos ? 0 : std::atoi(xml.c_str() + at + sizeof kTag - 1);
  if (variant <= 0) {
    MsgBox("Nie rozpoznano wariantu faktury ustrukturyzowanej");
    return;
  }
  ShowXmlAsHtml(xml, "FA" + std::to_string(variant));
}
