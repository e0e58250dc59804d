#pragma once

#include <gtest/gtest.h>

#include <cstdint>

#include "documents/ui/window/frmdocuments.h"
#include "documents/window/docmenus.h"
#include "exchange/ui/impwizard.h"
#include "firms/firmrecord.h"

// The documents window's import command of the id (32965 or 42325) for a
// month of 2024 of a firm keeping the tax book with VAT, as the window
// calls it once the command is registered.
inline void RunImportCommand(std::int32_t firmId, int id, int month) {
  FirmRecord firm;
  ASSERT_TRUE(firm.Load(firmId));
  DocumentsCall call;
  call.command = id;
  call.firmId = firmId;
  call.firm = &firm;
  call.year = 2024;
  call.month = month;
  call.registerKind = regkind::kBookVat;
  ASSERT_TRUE(IsDocumentsCommandRegistered(id));
  RunDocumentImport(call, id == doccmd::kPartnerImport);
}
