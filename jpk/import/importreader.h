#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "base/dates/packeddate.h"
#include "jpk/import/pullreader.h"

struct DocRecord;
struct ImportResult;
struct ImportedDocument;
struct JpkImportContext;

// The reading frame of the JPK importers: the size limit, the pull reader,
// the root element and the namespaces that count (the root's own and the
// type definitions'); elements of any other namespace are passed over.
class JpkImportReader {
 public:
  // Opens the file; false after telling why (too large, unreadable).
  bool Open(const std::string& path);
  // The next start or end of an element of the file's namespaces; kError
  // after "Nie udało się odczytać pliku XML" was told.
  JpkPullReader::Event Next();
  // Next() below the root, which must be JPK: else `notJpk` is told and
  // kError returned.
  JpkPullReader::Event NextBelowRoot(const char* notJpk);
  JpkPullReader& reader() { return in_; }
  const std::string& rootNamespace() const { return rootNs_; }

 private:
  JpkPullReader in_;
  std::string rootNs_;
  bool rootSeen_ = false;
};

// The children of one row as they came: names and texts (CR removed, LF made
// a blank).
using JpkRowFields = std::vector<std::pair<std::string, std::string>>;

// The MonthIndex of a date's month.
std::uint16_t JpkMonthIndex(unsigned packedDate);

// "K_<n>" as n, -1 for any other name; numbers above 63 give -1 too.
int JpkKNumber(std::string_view name);

// The questions and refusals every importer shares; each false means: stop
// (after telling why or after the user chose not to go on).
// "Ta wersja programu nie obsługuje <what>[ v<version>]"; always false.
bool JpkRefuseVersion(const std::string& what, const std::string& version);
// "Ten <kind> zawiera faktury z okresu od … do …" when the file's period is
// not the chosen month; true without asking when a date is missing.
bool JpkAcceptPeriod(const JpkImportContext& c, const char* kind, PackedDate from, PackedDate to);
// "<lead>, czyli innego niż wybrany miesiąc"; true when the user goes on.
bool JpkAcceptOtherMonth(const std::string& lead);
// "Plik zawiera faktury <whose>, której NIP … jest inny niż firmy, …" when the
// file's NIP is another firm's; true when it is not or the user goes on.
bool JpkAcceptFirmNip(const JpkImportContext& c, const std::string& nip, const std::string& whose);

// The month check of an imported document: dates of another month are moved
// into the chosen one, or the document carries error 6; `setRates` first
// takes the VAT rates of the document's own month.
void JpkMonthCheck(DocRecord& doc, ImportResult& result, const JpkImportContext& c, bool setRates);
// Completes a document (revenue account, description, totals) and appends it.
void JpkAddImported(DocRecord& doc, const ImportResult& result, const JpkImportContext& c,
                    std::vector<ImportedDocument>& list);
