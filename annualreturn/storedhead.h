#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "base/xml/xmlelemref.h"
#include "edeclarations/xml/storedvalues.h"

namespace annual {

// What the header (Naglowek) of a stored return gives besides its variant;
// an element the header lacks stays empty.
struct StoredHead {
  std::optional<std::uint8_t> purpose;  // 1 for a correction (CelZlozenia 2), else 0
  std::optional<std::int16_t> taxYear;  // read whole through the values
  std::optional<std::string> officeCode;
};

// Reads the header in its order. The variant goes to `accept` (the form
// variant and the schema version) as soon as it is read; a variant refused
// stops the reading: false, told when interactive ("Ta wersja programu nie
// obsługuje <form>(<variant>) v<schema>"). `values` is read at the year as
// it stands then (`accept` may set it anew).
[[nodiscard]] bool ReadStoredHead(
    const XmlElemRef& head, std::string_view form, bool interactive, StoredValues& values,
    const std::function<bool(const std::string& variant, const std::string& schema)>& accept,
    StoredHead& out);

}  // namespace annual
