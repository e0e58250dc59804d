#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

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

// Shows the refusal of a request: the lead text, the reason KSeF gave (code
// 21304 with authPending: "not yet authenticated, try again" as information)
// or the answer itself when it is not JSON, and the HTTP status.
void ShowKsefRefusal(std::string_view lead, std::string_view body, std::string_view status,
                     bool authPending);

// Shows a failed transfer of the request labelled label ("Brak połączenia z
// Internetem" when the host could not be found).
void ReportInternetError(std::string_view label, const platform::net::HttpResponse& failure);

// The first detail of KSeF's exception answer: true when both a non-zero code
// and a description were found.
bool ParseKsefException(const JsonNode* root, std::int64_t& code, std::string& description);

// "processingCode" and "processingDescription" of an object (0 and empty
// when absent).
void ReadKsefProcessingStatus(const JsonNode* object, std::int64_t& code,
                              std::string& description);

// A JSON tree as indented text for messages. Values of members named as
// tokens are shown masked.
std::string KsefJsonToText(const JsonNode* node, int indent, bool dash, bool newLine);

// The text as the content of a JSON string (quotes, backslashes and control
// characters escaped).
std::string KsefJsonEscape(std::string_view text);
