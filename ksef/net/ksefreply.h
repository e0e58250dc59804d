#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "base/json/jsonnode.h"
#include "platform/net/http.h"

// Reading KSeF's answers and telling the user about refusals and failed
// transfers.

// Whether Ctrl is held while a refusal is told (the whole answer is then
// appended). The UI installs the keyboard's state; headless it is false.
using KsefCtrlSource = std::function<bool()>;
KsefCtrlSource SetKsefCtrlSource(KsefCtrlSource source);
bool IsKsefCtrlHeld();

// An answer parsed as JSON; root() is null when it is not JSON.
class KsefJson {
 public:
  explicit KsefJson(std::string_view text);
  KsefJson(const KsefJson&) = delete;
  KsefJson& operator=(const KsefJson&) = delete;
  const JsonNode* root() const { return tree_.get(); }

 private:
  std::string text_;
  JsonTree tree_;
};

// The string member of an object, empty when missing or of another kind.
std::string KsefJsonString(const JsonNode* object, const char* key);

struct KsefReply;

// Shows the refusal of a request: the lead text, the reason KSeF gave with
// its code and details (code 21304 with authPending: "not yet authenticated,
// try again" as information) or the answer itself when it is not JSON, and
// the HTTP status. Given the whole reply, a refusal for too many requests
// also says when KSeF takes the next one.
void ShowKsefRefusal(std::string_view lead, std::string_view body, std::string_view status,
                     bool authPending);
void ShowKsefRefusal(std::string_view lead, const KsefReply& reply, bool authPending = false);

// Shows a failed transfer of the request labelled label ("Brak połączenia z
// Internetem" when the host could not be found).
void ReportInternetError(std::string_view label, const platform::net::HttpResponse& failure);

// The reason of a refusal as KSeF writes it: its exception answer (the first
// item of "exceptionDetailList"), problem details (the first of "errors",
// else "detail" or "title" with the HTTP status) or the answer of the rate
// limit ("status"). True when a non-zero code and a description were found.
struct KsefError {
  std::int64_t code = 0;
  std::string description;
  std::vector<std::string> details;
};
bool ReadKsefError(const JsonNode* root, KsefError& error);

// "description (kod N)" and then the details after a colon, separated by
// semicolons: how a reason goes into one line of a record.
std::string KsefReasonText(const KsefError& error);

// The status object of a 2.0 answer ("status": code, description, details);
// code 0 when absent.
KsefError ReadKsefStatus(const JsonNode* object);

// A JSON tree as indented text for messages. Values of members named as
// tokens are shown masked.
std::string KsefJsonToText(const JsonNode* node, int indent, bool dash, bool newLine);

// The text as the content of a JSON string (quotes, backslashes and control
// characters escaped).
std::string KsefJsonEscape(std::string_view text);
