#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "base/amount/amount.h"
#include "base/dates/packeddate.h"
#include "base/xml/pullreader.h"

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
  XmlPullReader::Event Next();
  // Next() below the root, which must be JPK: else `notJpk` is told and
  // kError returned.
  XmlPullReader::Event NextBelowRoot(const char* notJpk);
  XmlPullReader& reader() { return in_; }
  const std::string& rootNamespace() const { return rootNs_; }

  // The file held to its schema's shape (JPK_V7, whose schema has no room
  // for extension): an element of another namespace than the root's (the
  // type definitions' only within Podmiot1), an
  // element given twice where the schema allows it once (any but the names
  // of repeatable), or an element inside an element with text (a value
  // with markup in it) is refused naming it; Next() then gives kError.
  void HoldToSchemaShape(std::vector<std::string> repeatable);

 private:
  // False after telling the fault of the element just started or ended.
  bool CheckShape(XmlPullReader::Event e);

  XmlPullReader in_;
  std::string rootNs_;
  bool rootSeen_ = false;
  bool shaped_ = false;
  std::vector<std::string> repeatable_;
  struct OpenElement {
    std::string name;
    std::string firstChild;
    std::vector<std::string> children;
  };
  std::vector<OpenElement> open_;
};

// The children of one row as they came: names and texts (CR removed, LF made
// a blank).
using JpkRowFields = std::vector<std::pair<std::string, std::string>>;

// Strict reading of the values of a file. Each false means: the value was
// refused and the user told which element held what; the import stops.
// An amount of a register or an invoice: an xsd:decimal read whole, at most
// `decimals` places (two for amounts, none for the whole złoty of a
// declaration position), within what an amount holds.
bool JpkReadAmount(std::string_view element, std::string_view text, CAmount& out, int decimals = 2);
// A quantity: an xsd:decimal of at most six places, rounded to four.
bool JpkReadQuantity(std::string_view element, std::string_view text, CAmount& out);
// An xsd:date that is a day of the calendar.
bool JpkReadDate(std::string_view element, std::string_view text, PackedDate& out);
// A whole number from min to max (a count, a year, a month).
bool JpkReadNumber(std::string_view element, std::string_view text, long min, long max, long& out);
// A text of at most maxChars characters (an identifier the books keep whole).
bool JpkReadText(std::string_view element, std::string_view text, std::size_t maxChars);
// A mark (ReadJpkMark): one that is not 1 is refused.
bool JpkReadMark(std::string_view element, std::string_view text);
// Refuses a value of no allowed form; always false.
bool JpkRefuseValue(std::string_view element, std::string_view text);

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
// Completes a document (revenue account, description, a lump-sum firm's
// purchase kept out of its record, totals) and appends it. A document with a
// figure past the amount's range refuses the file (JpkFiguresWhole): false
// then, nothing appended.
bool JpkAddImported(DocRecord& doc, const ImportResult& result, const JpkImportContext& c,
                    std::vector<ImportedDocument>& list, std::string_view from);
// False, after telling it, when a figure of an imported document is past
// the amount's range (DocRecord::FigurePastRange), naming the document and
// where it came from ("wiersza SprzedazWiersz nr 3"); the file is refused.
bool JpkFiguresWhole(const DocRecord& doc, std::string_view from);
// "wiersza <element> nr <text of its lp element>" (without the number when
// the row has none).
std::string JpkRowPlace(std::string_view element, std::string_view lpElement,
                        const JpkRowFields& fields);

// A base of a register row and the tax on it, as the schemas pair them: one
// sequence of the two, both given or neither.
struct JpkAmountPair {
  int base;
  int tax;
  const char* taxText;  // "podatek od ..." as a finding names the tax
  const char* note;     // the tax in the documents' short note
};
// The pairs of a JPK_V7 row: the same in every edition read ((1) to (3),
// monthly and quarterly).
std::span<const JpkAmountPair> JpkV7SalePairs();
std::span<const JpkAmountPair> JpkV7PurchasePairs();
// The pairs of a JPK_VAT row of variant 0 to 2 (JPK_VAT(1) to (3)).
std::span<const JpkAmountPair> JpkVatSalePairs();
std::span<const JpkAmountPair> JpkVatPurchasePairs(int variant);

// Amounts of a row the VAT act rules out: taken as the file has them, since
// which of them is wrong only the file's maker knows, but told. Each finding
// names its row; its documents carry a short note the import's list shows,
// and Tell lists every finding once the file is read.
class JpkRowWarnings {
 public:
  using Amounts = std::array<CAmount, 64>;

  // The findings of a sale row's amounts (K_ numbers as indexes) common to
  // JPK_VAT and JPK_V7: K_12 above K_11, of which it is a part (art. 100
  // ust. 1 pkt 4 services are supplied outside the country); then those of
  // CheckPairs. The note of the row's first finding goes into `note`, when
  // empty.
  void CheckSaleAmounts(const Amounts& k, std::span<const JpkAmountPair> pairs,
                        const std::string& place, std::string& note);
  // A tax of any pair of the row's schema without its base, each told alike.
  void CheckPairs(const Amounts& k, std::span<const JpkAmountPair> pairs, const std::string& place,
                  std::string& note);
  void Add(const std::string& line, const std::string& shortNote, std::string& note);
  // One message of every finding (none when there is none).
  void Tell() const;

 private:
  std::vector<std::string> lines_;
};

// An amount as the file writes it ("5000.00").
std::string JpkAmountText(CAmount amount);
