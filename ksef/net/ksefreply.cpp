#include "ksef/net/ksefreply.h"

#include <cstdio>
#include <cstring>
#include <utility>

#include "base/msgbox/msgbox.h"

namespace {

KsefCtrlSource& CtrlSource() {
  static KsefCtrlSource source;
  return source;
}

// Members whose values are credentials: never shown.
bool IsSecretKey(const char* key) {
  return key && (std::strcmp(key, "token") == 0 || std::strcmp(key, "authorisationToken") == 0 ||
                 std::strcmp(key, "authorizationToken") == 0);
}

}  // namespace

KsefCtrlSource SetKsefCtrlSource(KsefCtrlSource source) {
  return std::exchange(CtrlSource(), std::move(source));
}

bool IsKsefCtrlHeld() { return CtrlSource() && CtrlSource()(); }

KsefJson::KsefJson(std::string_view text) : text_(text) {
  tree_.reset(JsonParse(text_.data()));
}

std::string KsefJsonString(const JsonNode* object, const char* key) {
  const JsonNode* n = JsonGet(object, key);
  return n->kind == JsonKind::String && n->textValue ? n->textValue : std::string();
}

bool ParseKsefException(const JsonNode* root, std::int64_t& code, std::string& description) {
  code = 0;
  description.clear();
  if (!root || root->kind != JsonKind::Object) return false;
  const JsonNode* exception = root->child;
  if (!exception || exception->kind != JsonKind::Object || !exception->key ||
      std::strcmp(exception->key, "exception") != 0)
    return false;
  const JsonNode* list = exception->lastChild;
  if (!list || list->kind != JsonKind::Array || !list->key ||
      std::strcmp(list->key, "exceptionDetailList") != 0 || !list->child)
    return false;
  const JsonNode* detail = list->child;
  if (detail->kind != JsonKind::Object) return false;
  const JsonNode* c = detail->child;
  if (!c || c->kind != JsonKind::Integer || !c->key || std::strcmp(c->key, "exceptionCode") != 0)
    return false;
  code = c->intValue;
  const JsonNode* d = c->next;
  if (!d || d->kind != JsonKind::String || !d->key ||
      std::strcmp(d->key, "exceptionDescription") != 0)
    return false;
  description = d->textValue ? d->textValue : "";
  return code != 0 && !description.empty();
}

void ReadKsefProcessingStatus(const JsonNode* object, std::int64_t& code,
                              std::string& description) {
  code = 0;
  description.clear();
  const JsonNode* c = JsonGet(object, "processingCode");
  if (c->kind == JsonKind::Integer) code = c->intValue;
  const JsonNode* d = JsonGet(object, "processingDescription");
  if (d->kind == JsonKind::String && d->textValue) description = d->textValue;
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
             (IsSecretKey(node->key) ? std::string("***") : std::string(node->textValue ? node->textValue : "")) +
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
    std::string description;
    if (ParseKsefException(json.root(), code, description)) {
      if (authPending && code == 21304) {
        text += ", bo jeszcze nie zakończył uwierzytelniania.\nSpróbuj ponownie za chwilę.";
        icon = MB_ICONINFORMATION;
      } else {
        text += ".\nPrzyczyna: " + description + " (kod " + std::to_string(code) + ").";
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
