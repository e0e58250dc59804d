#pragma once

#include <functional>
#include <string>
#include <vector>

class StepProgress;

// The firms' part of the restructuring: converts every firm database of the
// list, advancing the progress by one per firm; false when a firm failed (or
// a version message was cancelled); leftAlone gets the firms left at an older
// version with OK.
using FirmPhase = std::function<bool(const std::string& folder, const std::vector<int>& firms,
                                     StepProgress& progress, std::vector<int>& leftAlone)>;

// The restructuring of a generation-38 folder to 40: the IDs of the main
// database, the copy offered, the main, owner and firm phases under one
// progress window. True when nothing failed: the stale templates FRM.MDB and
// WSL.MDB are then deleted; the converted legacy files go once database.ini
// holds 40 (RemoveRestructuredSources, the work registered after the step).
// Else string 65208 is shown and false returned, every legacy file kept.
bool RestructureDatabase(const std::string& folder, const FirmPhase& firmPhase);

// The program's firm phase: RestructureFirmDatabases with the firms' payments
// on account (ConvertPaymentsOnAccountFile).
bool RestructureFirmsWithPayments(const std::string& folder, const std::vector<int>& firms,
                                  StepProgress& progress, std::vector<int>& leftAlone);
