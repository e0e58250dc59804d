#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "exchange/kdx/tablestep.h"
#include "platform/dao/dao.h"

// The import of one firm of an unpacked transfer archive: its Firma row, its
// database and folder (BUSINESS/<id>, busidata, notes, period lists,
// business.ini, days off) and, table by table in the fixed order, its data.
// The database and folder are built under temporary names and put in place
// by the swap (objectswap.h) together with the firm's main-database rows, so
// a failure, a kill or the user's No leaves the firm that was there as it
// was. The table steps are registered by the restorers of each table.

namespace kdx {

// The firm's table stages in their order; each advances the progress window
// by its allotment (53 steps with the closing one).
enum class FirmStage {
  Contractors,
  Suspensions,
  Vehicles,
  FixedAssets,
  Equipment,
  BankAndGoods,
  Ksef,
  Invoices,
  InvoicePayments,
  InvoiceNotes,
  Vouchers,
  RatiosAndStocktakings,
  Documents,
  PurchaseRegisters,
  SalesAndBook,
  EmployeesAndPayroll,
  DeclarationRegisters,
  MonthlySettings,
  DaysOff,  // after the firm database is closed: files of the firm's folder
  kCount,
};
inline constexpr int kFirmImportSteps = 53;
int FirmStageProgress(FirmStage stage);

using RestoreStep = std::function<void(RestoreContext&)>;
// Appends a step to the stage (run in the order registered).
void RegisterFirmStep(FirmStage stage, RestoreStep step);
// Appends a table of the engine to the stage.
void RegisterFirmTable(FirmStage stage, TableLayout layout);
// The copy of the firm's account set in a one-firm import: read from the
// archive with the firm's tables (before the question whether to keep a firm
// imported with errors), it gives the writer that makes the set inside the
// swap's transaction and answers its new ID in the main database. No writer
// when the archive has no such set; without either the firm is linked to no
// set.
using AccountSetWriter = std::function<std::int32_t(platform::dao::CdbDatabase& main)>;
using AccountSetCopy =
    std::function<AccountSetWriter(const std::string& archiveRoot, std::int32_t setId)>;
void SetAccountSetCopy(AccountSetCopy copy);
// Drops every registration (tests).
void ClearFirmImportSteps();

// The columns of suspens.tsv, for its writer and reader: a period's first
// day and its last (empty for one without an end).
const FileColumns& SuspensionPeriodColumns();
// The suspension periods of the firm (suspens.tsv), the frame's own table.
const TableLayout& SuspensionsTable();

struct FirmImportCall {
  std::string archiveRoot;
  platform::dao::CdbWorkspace* workspace = nullptr;
  platform::dao::CdbDatabase* mainDb = nullptr;
  std::string databaseFolder;
  // In: 0 for a new firm, else the firm to replace (one-firm import); out:
  // the firm's ID.
  std::int32_t firmId = 0;
  std::string firmLine;  // the line of frm.tsv as the file holds it
  int lineNumber = 0;    // its number in frm.tsv (0: not known)
  bool wholeDatabase = false;
  bool otherDatabase = false;
  std::uint32_t sourceSeed = 0;
  bool archiveSealed = false;
  bool archiveUtf8 = false;
  RunProgress* progress = nullptr;
  // Out: the user was asked whether to keep a firm imported with errors.
  bool asked = false;
};

// True when the firm is in place; its own failures are logged (and shown as
// designed).
bool ImportFirm(FirmImportCall& call);

}  // namespace kdx
