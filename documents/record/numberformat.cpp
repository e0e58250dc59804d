#include "documents/record/numberformat.h"

#include "base/msgbox/msgbox.h"
#include "firms/firmrecord.h"

std::string GetFirmNumberFormat(std::int32_t firmId) {
  FirmRecord firm;
  if (!firm.Load(firmId)) {
    MsgBox("Brak danych firmy", MB_ICONEXCLAMATION);
    return {};
  }
  return firm.NumberFormat();
}
