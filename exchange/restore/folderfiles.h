#pragma once

#include <functional>
#include <string>

#include "exchange/kdx/tablestep.h"

// What the transfer import restores as files of the database folder or of an
// object's folder rather than as rows: the days off (calendar), the
// palettes of the list windows (pal.tsv), the interest-rate tables
// (iratesl.tsv, iratest.tsv) and the RTF templates (tpl/). The table files
// among them are read by the one engine (tablestep.h) and their files are
// written whole once read, in place of the old ones.

namespace kdx {

// A table of the archive read by the engine without a database, its lines
// handed to add; false after the file's counted line. add reads the line
// whole before it changes anything: a value it cannot read leaves the line
// out, reported.
bool ReadArchiveRecords(const char* file, const std::string& noun, const std::string& fileMessage,
                        int fields, RestoreContext& run, std::function<void(const TsvFields&)> add);
// The same of a file whose columns are declared (a text read without a
// width keeps its column's).
bool ReadArchiveRecords(const char* file, const std::string& noun, const std::string& fileMessage,
                        const FileColumns& columns, RestoreContext& run,
                        std::function<void(const TsvFields&)> add);
// Writes a file whole in place of the old one; false after the counted line
// failure.
bool WriteRestoredFile(const std::string& path, const std::string& bytes, const std::string& failure);

// The calendar of the archive folder into calendYY files of the folder:
// every year it holds. True when the archive has one.
bool RestoreDaysOff(const std::string& archiveFolder, const std::string& folder);

// pal.tsv into frm.pal, wsl.pal, ee.pal and doc.pal of the run's database
// folder.
void RestorePalettes(RestoreContext& run);

// iratesl.tsv and iratest.tsv into iratesl and iratest of the run's database
// folder; a failure of the first leaves the second.
void RestoreInterestRates(RestoreContext& run);

// The *.rtf of the archive's tpl folder into the template folder (the
// registry's Template\Dir, else TEMPLATE of the run's database folder), made
// when missing, used when there.
void RestoreTemplates(RestoreContext& run);

}  // namespace kdx
