#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "exchange/kdx/firmimport.h"
#include "exchange/kdx/label.h"
#include "exchange/kdx/tablestep.h"

// The import of a transfer archive: the log, the progress window, the
// unpacking into a private work folder, the conversions of older versions,
// the firms, the owners and the general data in their fixed order, and the
// one summary at the end. A whole archive (the install wizard's new folder)
// is built in a temporary folder inside the target and moved in when
// complete; one firm or owner is put in place by the swap.

namespace kdx {

struct ImportRequest {
  std::string archivePath;
  std::string databaseFolder;
  int kind = kWholeDatabase;
  std::uint16_t version = kArchiveVersion;
  // Kinds 1 and 2, in: 0 for a new firm or owner, else the one to replace;
  // out: the imported one's ID.
  std::int32_t objectId = 0;
  bool otherDatabase = false;
  // The CRC-32 of the writing database's identity (the label's line 4).
  std::uint32_t sourceSeed = 0;
  // The label's lines 10 and 11.
  bool archiveSealed = false;
  bool archiveUtf8 = false;
  // Kinds 1 and 2: the object's line of frm.tsv or wsl25.tsv (file bytes).
  std::string objectLine;
  int firmCount = 0;
  int ownerCount = 0;
  // Ctrl was held as the import started: every caught failure is shown too.
  bool ctrlHeld = false;
};

// True when the import ran to its end (also with data not imported, which
// the summary points to in the log); false when the archive could not be
// unpacked or converted, the main database not opened or closed, the firm or
// owner list not read, the one firm or owner not put in place (told with the
// log) or the user chose not to keep an object imported with errors.
bool ImportDatabaseArchive(ImportRequest& request);

// The log of an import: "import <archive name>.log" in the user's private
// temporary folder ("import.log" when the path names no file).
std::string ImportLogPath(const std::string& archivePath);

// The progress range: whole archive 53 per firm, 5 per owner and 24, the
// unpacking's share and a step per converted version.
int ImportProgressRange(int kind, int firmCount, int ownerCount, std::uint16_t version);

// --- What the restorers register --------------------------------------------

// The conversion of an archive of version v to v + 1 on the unpacked folder;
// skippedKind names the import kind that does not need it (-1 none).
using ArchiveConversion =
    std::function<bool(const std::string& folder, const std::string& objectLine)>;
void RegisterArchiveConversion(int version, int skippedKind, ArchiveConversion conversion);

// The general data of a whole archive, in the order run (the account sets
// before the firms, the rest after the owners).
enum class GeneralImport {
  AccountSets,
  Contractors,
  IncomeSources,
  OwnerFirmLinks,
  OwnerSourceLinks,
  Users,
  UserGroups,
  GroupMembers,
  Rights,
  AuthAmounts,
  MileageRates,
  Banks,
  TaxOffices,
  VehicleExpenseKinds,
  Palettes,
  Calendars,
  PayrollParms,
  Currencies,
  NbpRates,
  EcbRates,
  InterestRates,
  Templates,
  kCount,
};
int GeneralImportProgress(GeneralImport step);
void RegisterGeneralImport(GeneralImport step, RestoreStep restore);

// One owner (its line of wsl25.tsv); 5 progress steps. In: objectId 0 for a
// new owner, else the one to replace; out: its ID.
struct OwnerImportCall {
  std::string archiveRoot;
  platform::dao::CdbWorkspace* workspace = nullptr;
  platform::dao::CdbDatabase* mainDb = nullptr;
  std::string databaseFolder;
  std::int32_t ownerId = 0;
  std::string ownerLine;
  int lineNumber = 0;  // its number in wsl25.tsv (0: not known)
  bool wholeDatabase = false;
  bool archiveSealed = false;
  bool archiveUtf8 = false;
  RunProgress* progress = nullptr;
  bool asked = false;
};
inline constexpr int kOwnerImportSteps = 5;
void SetOwnerImport(std::function<bool(OwnerImportCall&)> import);

// Drops every registration of the import (tests).
void ClearImportRegistrations();

}  // namespace kdx
