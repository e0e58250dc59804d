#include "ksef/net/ksefreply.h"

#include <cstdio>
#include <cstring>
#include <utility>

#include "base/msgbox/msgbox.h"
#include "ksef/net/ksefhttp.h"

namespace {

KsefCtrlSource& CtrlSource() {
  static KsefCtrlSource source;
  return source;
}

// Members whose values are credentials or carry one (a part's upload
// address holds its access key): never shown.
bool IsSecretKey(const char* key) {
  static constexpr const char* kSecret[] = {
      "token", "authorisationToken", "authorizationToken", "encryptedToken",
      "url",   "downloadUrl",        "continuationToken",  "certificate",
      "csr"};
  if (!key) return false;
  for (const char* secret : kSecret)
    if (std::strcmp(key, secret) == 0) return true;
  return false;
}

const JsonNode* Member(const JsonNode* object, const char* key, JsonKind kind) {
  const JsonNode* n = JsonGet(object, key);
  return n->kind == kind ? n : nullptr;
}

std::vector<std::string> StringsOf(const JsonNode* object, const char* key) {
  std::vector<std::string> out;
  if (const JsonNode* list = Member(object, key, JsonKind::Array))
    for (const JsonNode* item = list->child; item; item = item->next)
      if (item->kind == JsonKind::String && item->textValue && *item->textValue)
        out.emplace_back(item->textValue);
  return out;
}

}  // namespace

KsefCtrlSource SetKsefCtrlSource(KsefCtrlSource source) {
  return std::exchange(CtrlSource(), std::move(source));
}

bool IsKsefCtrlHeld() { return CtrlSource() && CtrlSource()(); }

// Answers are JSON as RFC 8259 writes it: texts may come with \u escapes.
KsefJson::KsefJson(std::string_view text) : text_(text) {
  tree_.reset(JsonParseStrict(text_.data()));
}

std::string KsefJsonString(const JsonNode* object, const char* key) {
  const JsonNode* n = JsonGet(object, key);
  return n->kind == JsonKind::String && n->textValue ? n->textValue : std::string();
}

bool ReadKsefError(const JsonNode* root, KsefError& error) {
  error = KsefError{};
  if (!root || root->kind != JsonKind::Object) return false;
  if (const JsonNode* exception = Member(root, "exception", JsonKind::Object)) {
    const JsonNode* list = Member(exception, "exceptionDetailList", JsonKind::Array);
    const JsonNode* detail = list ? list->child : nullptr;
    if (detail && detail->kind == JsonKind::Object) {
      if (const JsonNode* c = Member(detail, "exceptionCode", JsonKind::Integer))
        error.code = c->intValue;
      error.description = KsefJsonString(detail, "exceptionDescription");
      error.details = StringsOf(detail, "details");
    }
  } else if (const JsonNode* status = Member(root, "status", JsonKind::Object)) {
    error = ReadKsefStatus(status);
  } else if (JsonGet(root, "title")->kind == JsonKind::String ||
             JsonGet(root, "errors")->kind == JsonKind::Array) {
    const JsonNode* errors = Member(root, "errors", JsonKind::Array);
    const JsonNode* first = errors ? errors->child : nullptr;
    if (first && first->kind == JsonKind::Object) {
      error = ReadKsefStatus(first);
    } else {
      if (const JsonNode* c = Member(root, "status", JsonKind::Integer)) error.code = c->intValue;
      error.description = KsefJsonString(root, "detail");
      if (error.description.empty()) error.description = KsefJsonString(root, "title");
    }
  }
  return error.code != 0 && !error.description.empty();
}

KsefError ReadKsefStatus(const JsonNode* object) {
  KsefError status;
  if (const JsonNode* c = Member(object, "code", JsonKind::Integer)) status.code = c->intValue;
  status.description = KsefJsonString(object, "description");
  status.details = StringsOf(object, "details");
  return status;
}

std::string KsefReasonText(const KsefError& error) {
  std::string text = error.description + " (kod " + std::to_string(error.code) + ")";
  for (std::size_t i = 0; i < error.details.size(); ++i)
    text += (i ? "; " : ": ") + error.details[i];
  return text;
}

std::string KsefJsonToText(const JsonNode* node, int indent, bool dash, bool newLine) {
  std::string out;
  if (!node) return out;
  if (newLine) {
    out += '\n';
    out.append(static_cast<std::size_t>(indent), ' ');
  }
  if (dash) {
    out += "- ";
    indent += 2;
  }
  const std::string name = node->key ? node->key : "";
  const std::string prefix = name.empty() ? std::string() : name + ": ";
  char number[64];
  switch (node->kind) {
    case JsonKind::Object: {
      const bool named = !name.empty();
      if (named) {
        out += name + ":";
        indent += 2;
      }
      bool first = true;
      for (const JsonNode* c = node->child; c; c = c->next) {
        out += KsefJsonToText(c, indent, false, named || !first);
        first = false;
      }
      break;
    }
    case JsonKind::Array:
      out += name + ":";
      if (!node->child) out += " []";
      for (const JsonNode* c = node->child; c; c = c->next)
        out += KsefJsonToText(c, indent, true, true);
      break;
    case JsonKind::String:
      out += prefix + "\"" +
             (IsSecretKey(node->key) ? std::string("***")
                                     : std::string(node->textValue ? node->textValue : "")) +
             "\"";
      break;
    case JsonKind::Integer:
      std::snprintf(number, sizeof number, "%lld", static_cast<long long>(node->intValue));
      out += prefix + number;
      break;
    case JsonKind::Double:
      std::snprintf(number, sizeof number, "%lf", node->dblValue);
      out += prefix + number;
      break;
    case JsonKind::Bool:
      out += prefix + (node->intValue ? "true" : "false");
      break;
    case JsonKind::Null:
      out += name;
      break;
  }
  return out;
}

void ShowKsefRefusal(std::string_view lead, std::string_view body, std::string_view status,
                     bool authPending) {
  std::string text(lead);
  unsigned icon = MB_ICONEXCLAMATION;
  if (body.empty()) {
    text += "\n\nStatus HTTP: ";
    text += status;
    MsgBox(text, MB_OK | icon);
    return;
  }
  const bool ctrl = IsKsefCtrlHeld();
  std::int64_t code = 0;
  KsefJson json(body);
  if (json.root()) {
    KsefError error;
    if (ReadKsefError(json.root(), error)) {
      code = error.code;
      if (authPending && code == 21304) {
        text += ", bo jeszcze nie zakończył uwierzytelniania.\nSpróbuj ponownie za chwilę.";
        icon = MB_ICONINFORMATION;
      } else {
        text += ".\nPrzyczyna: " + error.description + " (kod " + std::to_string(code) + ").";
        for (const std::string& detail : error.details) text += "\n" + detail;
      }
    }
    if (ctrl) text += "\n" + KsefJsonToText(json.root(), 0, false, true);
  } else {
    text += ".\nOdpowiedział tak:\n";
    text += body;
    code = 0;
  }
  if (code == 0 || ctrl) {
    text += "\n\nStatus HTTP: ";
    text += status;
  }
  MsgBox(text, MB_OK | icon);
}

void ShowKsefRefusal(std::string_view lead, const KsefReply& reply, bool authPending) {
  std::string text(lead);
  // Too many requests: KSeF names the seconds until it takes the next one.
  const std::string wait = reply.status == 429 ? reply.Header("Retry-After") : std::string();
  if (!wait.empty() && wait.find_first_not_of("0123456789") == std::string::npos)
    text += " (KSeF przyjmie kolejne żądanie za " + wait + " s)";
  ShowKsefRefusal(text, reply.body, reply.statusText, authPending);
}

void ReportInternetError(std::string_view label, const platform::net::HttpResponse& failure) {
  using platform::net::HttpFailure;
  // libcurl's "could not resolve host": the machine has no way out.
  if (failure.failure == HttpFailure::Connect && failure.code == 6) {
    MsgBox("Brak połączenia z Internetem", MB_OK | MB_ICONEXCLAMATION);
    return;
  }
  std::string text = "Błąd HTTP nr " + std::to_string(failure.code) + " w ";
  text += label;
  text += ":\n" + failure.errorText;
  MsgBox(text, MB_OK | MB_ICONEXCLAMATION);
}

std::string KsefJsonEscape(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (const char ch : text) {
    const auto c = static_cast<unsigned char>(ch);
    switch (ch) {
      case '"': out += "\\\""; break;
      case '\\': out += "\\\\"; break;
      case '\n': out += "\\n"; break;
      case '\r': out += "\\r"; break;
      case '\t': out += "\\t"; break;
      default:
        if (c < 0x20) {
          char u[8];
          std::snprintf(u, sizeof u, "\\u%04x", c);
          out += u;
        } else {
          out += ch;
        }
    }
  }
  return out;
}
