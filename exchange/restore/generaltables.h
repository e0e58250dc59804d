#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "exchange/kdx/firmimport.h"
#include "exchange/kdx/tablestep.h"
#include "payroll/records/parms.h"

// The general data of a whole transfer archive (its root folder) as
// descriptions for the one table-restore engine: the dictionaries of the
// main database.

namespace kdx {

// us.tsv into US (through the tax-office record).
TableLayout TaxOfficesLayout();
// w3_opis.txt into W3_opis: one description a line, the line unsplit.
TableLayout RouteDescriptionsLayout();
// parms.tsv into parms, emptied first in the same transaction.
TableLayout PayrollParmsLayout();
// waluty.tsv into waluty, emptied first in the same transaction.
TableLayout CurrenciesLayout();
// nbp.tsv into NBP; rows already there are kept.
TableLayout NbpRatesLayout();

// kont_hdr.tsv and kont_lin.tsv of a whole archive: every set with its ID.
std::vector<TableLayout> AccountSetLayouts();
// A one-firm import's copy of its account set (kont_hdr.tsv and
// kont_lin.tsv of the archive's root): read now, before the import's
// question (a line that does not read is reported and left out), written
// under a new ID of the main database by the writer inside the swap's
// transaction. No writer when the archive has no such set or its file cannot
// be read (counted). Database errors of the writer pass to its caller.
AccountSetWriter ReadAccountSet(const std::string& archiveRoot, std::int32_t setId);
// auth.tsv (the income sealed), b2.tsv, banki.tsv, ecb.tsv.
TableLayout AuthAmountsLayout();
TableLayout MileageRatesLayout();
TableLayout BanksLayout();
TableLayout EcbRatesLayout();

// zrd.tsv, then suspensi.tsv and zrd_stat.tsv while the one before was
// restored.
void RestoreIncomeSources(RestoreContext& run);
// WslXFrm.tsv or WslXZrd.tsv: the owners' shares; key the table's column of
// the firm or income source.
TableLayout OwnerLinksLayout(const std::string& table, const std::string& key);

// A line of parms.tsv as the record (UnreadField for a value that does not
// read).
ParmsRec ParseParmsLine(const TsvFields& fields);

}  // namespace kdx
