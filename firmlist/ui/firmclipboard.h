#pragma once

#include "firmlist/firmset.h"

// The desktop's clipboard under the firm list's own type: a cut firm travels
// as its ID (and database), never as a row, so nothing another program puts
// there is taken for one.
class QtFirmClipboard : public FirmClipboard {
 public:
  static constexpr const char* kMimeType = "application/x-kalder-firm";

  bool Put(const std::string& text) override;
  std::optional<std::string> Take() override;
  bool Holds() const override;
};
