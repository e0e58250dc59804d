#include "firms/firmsinstall.h"

#include "base/report/reportdocumentservice.h"
#include "firms/firmservices.h"

void InstallFirmsServices() {
  SetReportObjectNameResolver([](bool ofOwner, long id) {
    return ofOwner ? GetOwnerNameById(static_cast<std::int32_t>(id))
                   : GetFirmNameById(static_cast<std::int32_t>(id));
  });
}
