#pragma once

#include <cstdint>
#include <string>

#include "platform/dao/dao.h"

// The two e-declaration registers of a firm or owner database (test mode
// first, then the real one) as edek<r>.tsv, appx<r>.dat and edeki<r>.tsv. A
// declaration that cannot be read is a counted line and is left out; other
// database and file errors pass to the caller. The cipher parameters travel
// sealed.

namespace kdx {

void ExportDeclarations(platform::dao::CdbDatabase& db, const std::string& folder,
                        std::int32_t objectId, bool firm);

}  // namespace kdx
