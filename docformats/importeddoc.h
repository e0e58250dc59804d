#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "base/dates/packeddate.h"
#include "documents/record/docpayment.h"
#include "documents/record/docrecord.h"

#include <functional>

#include "firms/accounts.h"

// The verdict on one document read from an outside file: the first error
// or note (a code and at most 64 characters of detail) and the mark that a
// similar document is already in the register (set by the import wizard).
struct ImportResult {
  std::int32_t code = 0;
  std::uint8_t similar = 0;
  std::string text;
  // A value of the document could not be read: the document is not booked.
  bool unread = false;

  // The first non-zero code wins; later calls change nothing.
  void SetError(std::int32_t errorCode, std::string_view detail);
  // A value that could not be read (the line DescribeUnreadValue gives, with
  // its place and the value, not cut): code 12 with that text in place of
  // any earlier code, the first such value winning; the document is then
  // not booked.
  void SetUnreadValue(std::string_view line);
  // Not to be booked: its month is closed (code 7) or a value was not read.
  bool Blocked() const { return code == 7 || unread; }
  // The code's description with the detail in place of "%s"; codes 12 and
  // above give the detail alone.
  std::string Describe() const;
};

// One document read by an importer: the document, its payments and its
// import result. Importers append these to the wizard's list and write
// nothing; the wizard books the chosen ones (one transaction).
struct ImportedDocument {
  DocRecord document;
  std::vector<DocPayment> payments;  // sorted by date, earliest first
  ImportResult result;

  ImportedDocument() = default;
  ImportedDocument(const DocRecord& doc, std::vector<DocPayment> pays, const ImportResult& res);
};

// A document read from a file holds at most this many VAT lines.
inline constexpr std::size_t kMaxImportVatLines = 64;

// One VAT line as a reader collects it before spreading it over the document.
struct ImportVatLine {
  CAmount net;
  CAmount vat;
  std::uint16_t rate = 0;  // hundredths of a percent: 2300 is 23 %
};

// Spreads the lines over the document's rate amounts: the highest rate above
// 18 % and every line from 11.99 % on into the basic rate, the next ones into
// the reduced, super-reduced and taxi rates of the document's rate set when
// within 2 points, the rest into the basic rate; all of them into the
// farmer's rate for a flat-rate farmer document. A rate set that does not fit
// gives code 10. Reorders the lines.
void DistributeVatLines(DocRecord& doc, ImportResult& result, bool flatRateFarmer,
                        std::vector<ImportVatLine>& lines);

// Checks the document's account in the firm's set (code 5 unknown, code 3 of
// another kind, which empties it) and fills a missing description from the
// account's name or the book column's label.
void ApplyAccountAndDescription(AcctLookup& accounts, DocRecord& doc, ImportResult& result);
// The same over any account set (true: found).
using AccountFinder = std::function<bool(std::string_view number, AcctEntry& entry)>;
void ApplyAccountAndDescription(const AccountFinder& find, DocRecord& doc, ImportResult& result);

// The text without its spaces (other blanks kept).
std::string StripBlanks(std::string_view text);
// Exactly "1", "true" or "TRUE".
bool IsTrueText(std::string_view text);
