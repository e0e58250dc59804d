#pragma once

#include <string>
#include <vector>

class StepProgress;

// The owner databases' part of the restructuring of generation 38: every
// owner database of version 19 (WSLnnnn.MDB) gets its cooperating persons
// (PERSON/<id>/ASSOC, in name order), their periods and settings, and the
// spouse data (PERSON/<id>/spouse.tsu), with version 40, in one transaction
// per database. A failure is rolled back and shown; the database stays at 19
// with its legacy files. After a commit the ASSOC folder goes, except the
// folders of persons skipped for a missing or short data file. A database of
// a lower version (or none) brings the version message; OK leaves it alone.
// False when any owner failed or the message was cancelled; leftAlone gets
// the owners whose databases were left at their old version with OK.
bool RestructureOwnerDatabases(const std::string& folder, const std::vector<int>& owners,
                               StepProgress& progress, std::vector<int>* leftAlone = nullptr);
