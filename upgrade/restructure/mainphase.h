#pragma once

#include <string>
#include <vector>

class StepProgress;

// The main database's part of the restructuring of generation 38: the
// declared changes of MAIN.MDB (new fields, parms, the currency, period and
// settings tables with their relations), parms.tsu, the currency files and
// every owner's periods and settings (PERSON/<id>), in one transaction. A
// failure is rolled back and shown (database, record-file or file error);
// false then, MAIN.MDB as it was.
bool RestructureMainDatabase(const std::string& folder, const std::vector<int>& firms,
                             const std::vector<int>& owners, StepProgress& progress);
