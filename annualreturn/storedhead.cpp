#include "annualreturn/storedhead.h"

#include <string>

#include "base/msgbox/msgbox.h"

namespace annual {

bool ReadStoredHead(const XmlElemRef& head, std::string_view form, bool interactive,
                    StoredValues& values,
                    const std::function<bool(const std::string&, const std::string&)>& accept,
                    StoredHead& out) {
  std::string schema;
  for (XmlElemRef h = head.FirstChild(); h; h = h.NextSibling()) {
    const std::string name = h.GetName();
    if (name == "KodFormularza") {
      schema = h.GetAttribute("wersjaSchemy");
    } else if (name == "WariantFormularza") {
      if (!accept(h.GetText(), schema)) {
        if (interactive)
          MsgBox("Ta wersja programu nie obsługuje " + std::string(form) + "(" + h.GetText() + ")" +
                     (schema.empty() ? "" : " v" + schema),
                 MB_OK | MB_ICONEXCLAMATION);
        return false;
      }
    } else if (name == "CelZlozenia") {
      out.purpose = h.GetText() == "2" ? 1 : 0;
    } else if (name == "Rok") {
      out.taxYear = static_cast<std::int16_t>(values.Integer("Rok", h.GetText(), 1, 9999));
    } else if (name == "KodUrzedu") {
      out.officeCode = h.GetText();
    }
  }
  return true;
}

}  // namespace annual
