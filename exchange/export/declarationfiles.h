#pragma once

#include <cstdint>
#include <string>

#include "exchange/kdx/filecolumns.h"
#include "platform/dao/dao.h"

// The two e-declaration registers of a firm or owner database (test mode
// first, then the real one) as edek<r>.tsv, appx<r>.dat and edeki<r>.tsv. A
// declaration that cannot be read is a counted line and is left out; other
// database and file errors pass to the caller. The cipher parameters travel
// sealed.

namespace kdx {

// The columns of edek<r>.tsv and edeki<r>.tsv, for their writer and reader.
const FileColumns& DeclarationColumns();
const FileColumns& DeclarationSeenColumns();

void ExportDeclarations(platform::dao::CdbDatabase& db, const std::string& folder,
                        std::int32_t objectId, bool firm);

}  // namespace kdx
