#pragma once

#include <string>
#include <string_view>

#include "exchange/kdx/tsvline.h"

// The reports of values an import did not read. An import names its archive
// and its unpacked folder once (UnreadScope); a line left out for a value it
// could not read, or for more fields than its table has, is one counted line
// of the job log naming the archive, the file within it, the line, the
// column and the value, and is counted for the import's summary.

namespace kdx {

// The archive being imported, process-wide as the job log is; the count of
// lines left out starts at 0.
class UnreadScope {
 public:
  UnreadScope(std::string archiveName, std::string unpackedRoot);
  ~UnreadScope();
  UnreadScope(const UnreadScope&) = delete;
  UnreadScope& operator=(const UnreadScope&) = delete;
};

// "archiwum a.kdx, plik b/12/ledger3.tsv, wiersz 7" (the file relative to
// the unpacked folder; no archive and the path as given outside a scope; no
// line for 0).
std::string ArchivePlace(const std::string& path, int line);

// "Pominięto wiersz, bo nie odczytano wartości: <place>, kolumna <n>
// (<name>): „<value>” – <reason><more>"; columns counted from 1. A counted
// line; the lines left out grow by one.
void ReportUnreadField(const UnreadField& field, std::string_view columnName,
                       std::string_view more = {});
// The same for a line of more fields than its table has.
void ReportExtraFields(const TsvFields& fields, std::string_view more = {});
// An object (a firm, an owner) left out because its line of a list could not
// be read whole: "<lead>, bo nie odczytano wartości: ..." and "<lead>, bo
// jego wiersz ma więcej pól niż tabela: ...".
void ReportUnreadObject(std::string_view lead, const UnreadField& field,
                        std::string_view columnName = {});
void ReportOverfullObject(std::string_view lead, const TsvFields& fields);

// Lines left out since the scope began (or the process started), the
// objects' lines among them.
int UnreadLineCount();

}  // namespace kdx
