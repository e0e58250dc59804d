#include "ksef/query/ksefquery.h"

#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <set>

#include "base/msgbox/msgbox.h"
#include "ksef/net/ksefconnection.h"
#include "ksef/net/ksefreply.h"
#include "ksef/net/kseftime.h"
#include "shell/app/xmlhtml.h"

namespace {

constexpr int kQueryPageSize = 100;
constexpr const char* kQueryAnswer = "Niezrozumiała odpowiedź KSeF na pytanie o faktury:\n";
// The subjects of the query: the firm as seller (Podmiot1), buyer (Podmiot2)
// or another party (Podmiot3).
constexpr const char* kSubjects[3] = {"Subject1", "Subject2", "Subject3"};

std::string QueryBody(int subject, const std::string& from, const std::string& to) {
  return std::string("{\"subjectType\":\"") + kSubjects[subject] +
         "\",\"dateRange\":{\"dateType\":\"Issue\",\"from\":\"" + from + "\",\"to\":\"" + to +
         "\"}}";
}

}  // namespace

bool KsefSession::QueryInvoices(int subject, PackedDate first, PackedDate last,
                                std::vector<std::string>& numbers) {
  numbers.clear();
  if (subject < 0 || subject > 2) return false;
  // Up to the end of the last day, or, for today, a few hours past now (KSeF
  // refuses a range reaching far into the future).
  const auto now = static_cast<std::time_t>(KsefNow());
  std::tm tm{};
  localtime_r(&now, &tm);
  int hour = 23;
  if (last == MakePackedDate(tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday) && tm.tm_hour < 18)
    hour = tm.tm_hour + 5;
  std::string from = FormatKsefTimestamp(first, 0, 0, 0, 0);
  const std::string to = FormatKsefTimestamp(last, hour, 59, 59, 999);
  std::set<std::string> seen;
  for (int offset = 0;; ++offset) {
    char path[160];
    std::snprintf(path, sizeof path,
                  "/invoices/query/metadata?sortOrder=Asc&pageOffset=%d&pageSize=%d", offset,
                  kQueryPageSize);
    // A page that fails leaves the list incomplete: never taken as the answer.
    KsefReply reply;
    if (!Request("POST", path, QueryBody(subject, from, to), true, "invoices/query/metadata",
                 reply))
      return false;
    if (reply.status != 200) {
      ShowKsefRefusal("KSeF nie udostępnił faktur", reply, true);
      return false;
    }
    KsefJson json(reply.body);
    const JsonNode* list = JsonGet(json.root(), "invoices");
    if (list->kind != JsonKind::Array) {
      if (json.root()) MsgBox(kQueryAnswer + KsefJsonToText(json.root(), 0, false, true));
      return false;
    }
    std::string lastDate;
    for (const JsonNode* item = list->child; item; item = item->next) {
      const JsonNode* number = JsonGet(item, "ksefNumber");
      if (item->kind != JsonKind::Object || number->kind != JsonKind::String ||
          !number->textValue || !*number->textValue) {
        MsgBox(kQueryAnswer + KsefJsonToText(json.root(), 0, false, true));
        return false;
      }
      // A filter moved on past the limit gives its first records again.
      if (seen.insert(number->textValue).second) numbers.emplace_back(number->textValue);
      lastDate = KsefJsonString(item, "issueDate");
    }
    const JsonNode* more = JsonGet(json.root(), "hasMore");
    const JsonNode* truncated = JsonGet(json.root(), "isTruncated");
    if (truncated->kind == JsonKind::Bool && truncated->intValue) {
      // KSeF gives at most 10 000 records of one filter: the range goes on
      // from the last record's date, from its first page.
      if (lastDate.empty() || lastDate.substr(0, 10) <= from.substr(0, 10)) {
        MsgBox(
            "KSeF ma z jednego dnia więcej faktur, niż podaje w jednej odpowiedzi (10 000).\n"
            "Nie można ich pobrać w całości.",
            MB_OK | MB_ICONEXCLAMATION);
        return false;
      }
      from = lastDate.size() == 10 ? lastDate + "T00:00:00.000Z" : lastDate;
      offset = -1;
      continue;
    }
    if (more->kind != JsonKind::Bool || !more->intValue) return true;
  }
}

std::string KsefSession::GetInvoice(const std::string& ksefNumber) {
  if (!CheckedKsefReference(ksefNumber)) return {};
  KsefReply reply;
  if (!Request("GET", "/invoices/ksef/" + ksefNumber, {}, false, "invoices/ksef", reply,
               "application/xml, application/json"))
    return {};
  std::string& body = reply.body;
  // KSeF states the hash of the file it holds: a damaged download is no
  // invoice.
  const bool whole = reply.MatchesMetaHash();
  if (body.compare(0, 3, "\xEF\xBB\xBF") == 0) body.erase(0, 3);
  const std::size_t start = body.find_first_not_of(" \t\r\n");
  if (reply.status == 200 && start != std::string::npos && body[start] == '<') {
    if (!whole) {
      MsgBox("Faktura pobrana z KSeF nie zgadza się ze skrótem, który KSeF do niej podał.",
             MB_OK | MB_ICONEXCLAMATION);
      return {};
    }
    return body;
  }
  ShowKsefRefusal("KSeF nie udostępnił faktury", reply, true);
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
