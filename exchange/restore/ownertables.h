#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "exchange/kdx/tablestep.h"

// An owner's tables and files of the transfer archive as descriptions for the
// one table-restore engine (tablestep.h), run by ImportOwner.

namespace kdx {

// w3.tsv, zdr_ppe.tsv, zdr_pit.tsv, spouse.tsv into the owner's database.
const std::vector<TableLayout>& OwnerDatabaseTables();

// aso25.tsv into aso (a person failing is a counted line, the rest go on),
// then pu.tsv and obs.tsv: rows of the owner (empty key) into the main
// database's tables at the swap, rows of a cooperating person into the owner's
// database under the ID the person got. One per owner's import: it holds the
// persons' IDs, and the owner's rows wait in it for the swap.
class CooperatingPersons {
 public:
  CooperatingPersons();
  void Restore(RestoreContext& run);

 private:
  std::shared_ptr<std::map<std::string, std::int32_t>> persons_;
  std::vector<TableLayout> tables_;
};

// The owner's binary data files from their tables, into the owner's (pending)
// folder: PITPARAM, RCZPARAM, PIT28_yy, PIT5_yyC, PIT5Lyy, SPITyy. Each file's
// failure is a counted line; the others go on.
void RestoreOwnerDataFiles(RestoreContext& run);

}  // namespace kdx
