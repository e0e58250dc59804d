#pragma once

#include "exchange/kdx/tablestep.h"

// The two e-declaration registers of a firm or owner (edek<k>.tsv with the
// attachments of appx<k>.dat, and edeki<k>.tsv; k 0 the test register, 1
// the production one) into the object's database, each file through the one
// table-restore engine. An owner's last-seen rows keep no subject.

namespace kdx {

void RestoreDeclarationRegisters(RestoreContext& run, bool blankSubjects);

}  // namespace kdx
