/*
 * Holds the import wizard's rules apart from its windows: the table of formats, the steps between
 * pages, the stored settings, and the reading, checking and saving of documents. ReadFormatFile or
 * DownloadKsefInvoices fills a list of ImportedDocument, whose result field carries faults and
 * marks through the later steps. CheckCurrencies, MarkSimilarDocuments and MarkClosedMonths write
 * to that field, KeptDocuments drops what is blocked or left out, and SaveImportedDocuments writes
 * the rest to the firm's database. The file readers sit in one replaceable pair of functions,
 * shared by the whole process.
 */
#include "exchange/ui/impwizardcore.h"

#include <sys/stat.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <map>

#include "bank/currency/currencyrate.h"
#include "base/dates/monthnames.h"
#include "base/msgbox/msgbox.h"
#include "base/settings/profiles.h"
#include "base/text/identifiers.h"
#include "database/pool/dbhelpers.h"
#include "database/pool/dbpool.h"
#include "docformats/am/amreader.h"
#include "docformats/ams/amsreader.h"
#include "docformats/epp/eppreader.h"
#include "docformats/kpm/kpmreader.h"
#include "docformats/mkx/mkxreader.h"
#include "docformats/optima/optimareader.h"
#include "docformats/package/packagereader.h"
#include "documents/closing/monthclosing.h"
#include "documents/posting/docprepare.h"
#include "documents/record/doctables.h"
#include "edeclarations/partner/sarnet.h"
#include "firms/firmrecord.h"
#include "firms/secrettokens.h"
#include "firms/periods.h"
#include "ksef/fa/fareader.h"
#include "ksef/net/ksefconnection.h"
#include "ksef/tokens/kseftokens.h"
#include "platform/dao/dao.h"

namespace dao = platform::dao;

namespace impwizard {

namespace {

constexpr const char* kAllFiles = "Wszystkie pliki (*.*) |*.*||";

// A row's position is its format number, so the order has to match the format constants, the items
// of the format page and the number stored under Type. A filter is made of pairs of label and
// pattern divided by '|' and closed by '||'.
const FormatInfo kFormats[kFormatCount] = {
    {"Trelvik (Marlo-XML)", 65376, "Pliki Marlo-XML (*.xml) |*.xml|Wszystkie pliki (*.*) |*.*||", "xml",
     Source::Folder},
    {"Kalder MKX", 65377, "Pliki Kalderów (*.mkx) |*.mkx|Wszystkie pliki (*.*) |*.*||", "mkx", Source::File},
    {"Kalder XML", 65378, "Pliki Kalderów (*.xml) |*.xml|Wszystkie pliki (*.*) |*.*||", "xml", Source::File},
    {"Symfonia 2.0", 65379, "Pliki Symfonii 2.0 |e_dokum.txt|Wszystkie pliki (*.*) |*.*||", "txt",
     Source::Folder},
    {"Symfonia 3.0-4.x", 65380, "Pliki Symfonii 3.0 (*.txt) |*.txt|Wszystkie pliki (*.*) |*.*||", "txt",
     Source::File},
    {"Subiekt", 65381, "Pliki EDI++ (*.epp) |*.epp|Wszystkie pliki (*.*) |*.*||", "epp", Source::File},
    {"Optima", 65382, "Pliki Optimy (*.xml) |*.xml|Wszystkie pliki (*.*) |*.*||", "xml", Source::File},
    {"WF-KaPeR", 65383, "Pliki dla WF-KaPeR (*.kpm) |*.kpm|Wszystkie pliki (*.*) |*.*||", "kpm",
     Source::File},
    {"JPK_FA", 65384, "Pliki JPK_FA (*.xml) |*.xml|Wszystkie pliki (*.*) |*.*||", "xml", Source::File},
    {"JPK_VAT", 65385, "Pliki JPK_VAT (*.xml) |*.xml|Wszystkie pliki (*.*) |*.*||", "xml", Source::File},
    {"JPK_V7", 65386, "Pliki JPK_V7 (*.xml) |*.xml|Wszystkie pliki (*.*) |*.*||", "xml", Source::File},
    {"KSeF (pobieranie)", 65387, kAllFiles, "", Source::None},
};

constexpr const char* kSection = "Import";

// Decides whether SalesReg is loaded, stored and used in saving; for other register kinds the
// choice is 0 throughout.
bool HasVat(int registerKind) { return registerKind == 2 || registerKind == 4; }

// The readers fed by the document context. A format without a case here returns false with no
// message, so a new file format of this family needs a case as well as a row in kFormats.
bool RealReader(int format, const std::string& path, const DocImportContext& c,
                std::vector<ImportedDocument>& list) {
  switch (format) {
    case kMkx:
      return ReadMkxFile(path, c, list);
    case kPackage:
      return ReadXmlDocumentPackage(path, c, list);
    case kAm:
      return ReadAmFolder(path, c, list);
    case kAms:
      return ReadAmsFile(path, c, list);
    case kEpp:
      return ReadEppFile(path, c, list);
    case kOptima:
      return ReadOptimaXmlFile(path, c, list);
    case kKpm:
      return ReadKpmFile(path, c, list);
    default:
      return false;
  }
}

bool RealJpkReader(int format, const std::string& path, const JpkImportContext& c,
                   std::vector<ImportedDocument>& list) {
  switch (format) {
    case kJpkFa:
      return ImportJpkFa(path, c, list);
    case kJpkVat:
      return ImportJpkVat(path, c, list);
    case kJpkV7:
      return ImportJpkV7(path, c, list);
    default:
      return false;
  }
}

// A function-local object, built on first use, so it is ready whatever the order in which the
// program's static objects are initialised. SetFormatReaders swaps its content.
FormatReaders& Readers() {
  static FormatReaders readers{RealReader, RealJpkReader};
  return readers;
}

// A regular file that can be opened for reading.
bool CanReadFile(const std::string& path) {
  struct stat st {};
  if (::stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return false;
  std::ifstream in(path, std::ios::binary);
  return in.good();
}

// A rate as stored above zero (a negative one is none).
bool HasRate(std::int32_t rate) { return IsPositiveRate(rate); }

const DocRecord& DocOf(const ImportedDocument* d) { return d->document; }
const DocRecord& DocOf(const DocRecord* d) { return *d; }

int CompareText(const std::string& a, const std::string& b) {
  const int c = std::strcmp(a.c_str(), b.c_str());
  return c < 0 ? -1 : c > 0 ? 1 : 0;
}

}  // namespace

const FormatInfo& GetFormatInfo(int format) {
  // The descriptions the format page shows under the formats' list.
  static const bool registered = [] {
    // Runs once, on the first call, and before a row is handed out, so a caller that takes
    // descriptionId from the row finds its string registered.
    RegisterStrings({
        {65376,
         "Pliki w formacie Marlo-XML są tworzone przez oprogramowanie firmy Trelvik, popularne na rynku usług "
         "medycznych i farmaceutyków, w szczególności w aptekach. Dane zapisane są w pliku XML."},
        {65377,
         "To był podstawowy format wymiany danych w Kalderach do roku 2003, stosowany również przez inne programy - "
         "np. Saari firmy Chadney Software i Fortuna firmy ATHENASOFT. Dane zapisane są w pliku tekstowym z "
         "rozszerzeniem MKX, w ustalonym porządku."},
        {65378,
         "To jest format zapisu dokumentów aktualnie stosowany w Kalderach. Dokumenty z Kalderów (np. faktury) są "
         "eksportowane wyłącznie w tym formacie. Dane zapisane są w pliku XML."},
        {65379,
         "Ten format, zwany również \"AM\", był preferowany w aplikacjach Sage Symfonia przed wersją 3.0. Dane "
         "zapisane są w parach plików tekstowych - e_dokum.txt i e_kontr.txt, w ustalonym porządku."},
        {65380,
         "Ten format, zwany również \"AMS\", jest aktualnie preferowany w aplikacjach Sage Symfonia. Dane zapisane "
         "są w pliku tekstowym analogicznym do XML."},
        {65381, "Format EDI++ (pliki z rozszerzeniem .epp) jest właściwy dla programu Subiekt GT firmy InsERT."},
        {65382,
         "Plik XML utworzony w trybie pracy rozproszonej w systemie Comarch OPT!MA, zawierający dane z działu "
         "sprzedaży, przeznaczony dla księgowości lub biura rachunkowego."},
        {65383,
         "Pliki tekstowe, zwykle z rozszerzeniem \"kpm\" i domyślną nazwą \"eksp2kap\", jakie są eksportowane z "
         "aplikacji Asseco WAPRO WF-Mag i WF-Fakturka do księgi podatkowej WF-KaPeR wersja 7.60.2 lub nowsza."},
        {65384, "Plik XML zgodny ze wzorem JPK_FA opublikowanym przez Ministerstwo Finansów"},
        {65385, "Plik XML zgodny ze wzorem JPK_VAT opublikowanym przez Ministerstwo Finansów"},
        {65386, "Plik XML zgodny ze wzorem JPK_V7 opublikowanym przez Ministerstwo Finansów"},
        {65387, "Pobranie faktur dostaw albo nabyć bezpośrednio z Krajowego Systemu e-Faktur"},
    });
    return true;
  }();
  (void)registered;
  // An index outside the table, such as a combo's -1, gives row 0 instead of reading beyond the
  // array.
  return kFormats[format >= 0 && format < kFormatCount ? format : 0];
}

// The page and the format alone decide the step, and 0 means there is none, as after kPageEnd. For
// kMarlo the path is kPageType, kPageDir, kPageMarlo, kPageEnd; for kKsef it is kPageType,
// kPageKsef, kPageEnd.
unsigned NextPage(unsigned page, int format) {
  switch (page) {
    case kPageType:
      return format == kKsef ? kPageKsef : kPageDir;
    case kPageDir:
      return format == kMarlo ? kPageMarlo : kPageEnd;
    case kPageMarlo:
    case kPageKsef:
      return kPageEnd;
    default:
      return 0;
  }
}

unsigned BackPage(unsigned page, int format, bool fullWizard) {
  switch (page) {
    case kPageDir:
    case kPageKsef:
      return kPageType;
    case kPageMarlo:
      // Without the full wizard the Marlo page is the first one and has nothing behind it.
      return fullWizard ? kPageDir : 0;
    case kPageEnd:
      return format == kMarlo ? kPageMarlo : format == kKsef ? kPageKsef : kPageDir;
    default:
      return 0;
  }
}

void ImportSettings::Load(bool fullWizard, int registerKind) {
  format = kMarlo;
  if (fullWizard) {
    const int type = GetUserIniInt(kSection, "Type", 0);
    // Type is stored one higher than the format, so that 0 can mean nothing stored: format 3 is
    // saved as 4 and comes back as 3. A value out of range leaves kMarlo.
    if (type >= 1 && type <= kFormatCount) format = type - 1;
  }
  dir = format == kMarlo ? GetSarnetExportDir() : GetUserIniString(kSection, "Dir", "");
  eppAccounts = GetUserIniInt(kSection, "EppActs", 0) != 0;
  receipts = GetUserIniInt(kSection, "Paragony", 1) != 0;
  salesOnly = GetUserIniInt(kSection, "SalesOnly", 0) != 0;
  addNames = GetUserIniInt(kSection, "AddNames", 1) != 0;
  toPln = GetUserIniInt(kSection, "PLN", 0) != 0;
  gtu = GetUserIniInt(kSection, "GTU", 0);
  sales = GetUserIniInt(kSection, "Sales", 1) != 0;
  skipPersons = GetUserIniInt(kSection, "PominOsobowe", 0) != 0;
  paid = GetUserIniInt(kSection, "Paid", 0) != 0;
  deleteFiles = GetUserIniInt(kSection, "Delete", 0) != 0;
  dekret = GetUserIniInt(kSection, "Dekret", 0);
  if (dekret < 0 || dekret > 1) dekret = 0;
  salesReg = 0;
  if (HasVat(registerKind)) {
    salesReg = GetUserIniInt(kSection, "SalesReg", 0);
    if (salesReg < 0 || salesReg > 2) salesReg = 0;
  }
}

void ImportSettings::Save(int registerKind) const {
  SetUserIniInt(kSection, "Type", format + 1);
  SetUserIniString(kSection, "Dir", dir.c_str());
  // An empty folder is not passed on, so clearing the field does not wipe the export folder
  // already set.
  if (format == kMarlo && !dir.empty()) SetSarnetExportDir(dir);
  SetUserIniInt(kSection, "EppActs", eppAccounts ? 1 : 0);
  SetUserIniInt(kSection, "Paragony", receipts ? 1 : 0);
  SetUserIniInt(kSection, "SalesOnly", salesOnly ? 1 : 0);
  SetUserIniInt(kSection, "AddNames", addNames ? 1 : 0);
  SetUserIniInt(kSection, "PLN", toPln ? 1 : 0);
  SetUserIniInt(kSection, "GTU", gtu);
  SetUserIniInt(kSection, "Sales", sales ? 1 : 0);
  SetUserIniInt(kSection, "PominOsobowe", skipPersons ? 1 : 0);
  SetUserIniInt(kSection, "Paid", paid ? 1 : 0);
  SetUserIniInt(kSection, "Delete", deleteFiles ? 1 : 0);
  SetUserIniInt(kSection, "Dekret", dekret);
  // Load leaves salesReg at 0 for a register without VAT; writing it then would replace the choice
  // kept for registers that have it.
  if (HasVat(registerKind)) SetUserIniInt(kSection, "SalesReg", salesReg);
}

// Takes the options for the plain document formats; salesOnly and addNames are not carried here
// and reach a reader through MakeJpkContext alone.
DocImportContext MakeDocContext(const ImportTarget& target, const ReadOptions& options) {
  DocImportContext c;
  c.firmId = target.firmId;
  c.registerKind = target.registerKind;
  c.lumpSumRate = target.lumpSumRate;
  c.ksefTest = target.ksefDemo;
  c.year = target.year;
  c.month = target.month;
  c.salesNumberPattern = target.salesPattern;
  c.moveDates = options.moveDates;
  c.convertForeignToPln = options.toPln;
  c.firmNip = target.nip;
  c.importReceipts = options.receipts;
  c.categoriesAsAccounts = options.eppAccounts;
  return c;
}

// The same target under other field names: lumpSumRate goes into initValue and salesPattern into
// account. The options receipts, eppAccounts and toPln are not carried.
JpkImportContext MakeJpkContext(const ImportTarget& target, const ReadOptions& options) {
  JpkImportContext c;
  c.firmId = target.firmId;
  c.registerKind = target.registerKind;
  c.initValue = target.lumpSumRate;
  c.firmNip = target.nip;
  c.year = target.year;
  c.month = target.month;
  c.account = target.salesPattern;
  c.moveDates = options.moveDates;
  c.salesOnly = options.salesOnly;
  c.lookUpAddresses = options.addNames;
  return c;
}

FormatReaders SetFormatReaders(FormatReaders readers) {
  FormatReaders old = Readers();
  Readers() = std::move(readers);
  return old;
}

std::string SourcePath(int format, std::string text) {
  if (format == kAm) {
    if (text.empty() || text.back() != '/') text += '/';
    text += "e_dokum.txt";
  }
  return text;
}

bool ReadFormatFile(int format, const std::string& path, const ImportTarget& target,
                    const ReadOptions& options, std::vector<ImportedDocument>& list) {
  list.clear();
  // For kAm the file name is added for the check and taken off again for the reader, which gets
  // the folder: '/imp' becomes '/imp/e_dokum.txt', and cutting the 11 characters of the name
  // leaves '/imp/'.
  const std::string file = SourcePath(format, path);
  if (!CanReadFile(file)) {
    MsgBox("Nie można czytać z pliku: '" + file + "'", MB_ICONSTOP);
    return false;
  }
  // The AM export is a folder of files read together.
  const std::string source = format == kAm ? file.substr(0, file.size() - std::strlen("e_dokum.txt")) : file;
  // The range test relies on the three JPK formats having consecutive numbers.
  const bool read = format >= kJpkFa && format <= kJpkV7
                        ? Readers().jpk(format, file, MakeJpkContext(target, options), list)
                        : Readers().document(format, source, MakeDocContext(target, options), list);
  // Whatever a file posts, a lump-sum firm's record takes its revenue alone
  // (a purchase "FZ" of a Marlo file comes posted to the book).
  for (ImportedDocument& d : list) KeepPurchaseOutOfLumpSumRecord(d.document, target.registerKind);
  return read;
}

void ApplyDefaultGtu(std::vector<ImportedDocument>& list, std::int32_t gtu) {
  if (!gtu) return;
  // Fills gaps only: a document must be in VAT, in group 1 and without a GTU of its own, so a set
  // that came with the file is not replaced.
  for (ImportedDocument& d : list)
    if (d.document.inVat && d.document.group == 1 && d.document.GTU == 0) d.document.GTU = gtu;
}

void CheckCurrencies(std::vector<ImportedDocument>& list) {
  for (ImportedDocument& d : list) {
    // A fault found by the reader stays; the currency check must not write over its code.
    if (d.result.code != 0) continue;
    const DocRecord& r = d.document;
    // A document converted to złoty by its reader has no code left.
    if (!r.cy_code.empty() && r.cy_code != "PLN" && !HasRate(r.xrate)) {
      d.result.SetError(12, "brak kursu waluty");
      continue;
    }
    if (!r.hasPayments) continue;
    for (const DocPayment& p : d.payments) {
      if (p.currency == "PLN" || p.currency.empty()) continue;
      // A foreign payment needs both rates above zero. The first one that lacks a rate settles the
      // matter, because the document's result is set once.
      if (!HasRate(p.rate1) || !HasRate(p.rate2)) {
        d.result.SetError(12, "brak kursu waluty płatności");
        break;
      }
    }
  }
}

int CompareImportedDocs(const DocRecord& a, const DocRecord& b) {
  // The date comes first because MarkSimilarDocuments takes its range of dates from the two ends
  // of the list sorted by this order.
  if (a.DocDate != b.DocDate) return a.DocDate < b.DocDate ? -1 : 1;
  if (int c = CompareText(a.GetNumber(), b.GetNumber())) return c;
  // One VAT number however it is spelt ("DE" beside "136695976", a dashed NIP).
  if (int c = CompareText(a.GetVatIdKey(), b.GetVatIdKey())) return c;
  if (int c = CompareText(a.GetContractorName(), b.GetContractorName())) return c;
  if (int c = CompareText(a.GetContractorAddress(), b.GetContractorAddress())) return c;
  if (a.group == 1) {
    // Compared as unsigned, so -1 counts as 4294967295 and sorts after 5.
    const auto x = static_cast<std::uint32_t>(a.spareLong), y = static_cast<std::uint32_t>(b.spareLong);
    if (x != y) return x < y ? -1 : 1;
  }
  return 0;
}

bool MarkSimilarDocuments(dao::CdbDatabase& db, std::vector<ImportedDocument*>& docs, std::string& error) {
  if (docs.empty()) return true;
  // The pointers are sorted in a copy: the caller's order stays, while marks set through them
  // reach the caller's documents.
  std::vector<ImportedDocument*> sorted = docs;
  std::stable_sort(sorted.begin(), sorted.end(), [](const ImportedDocument* a, const ImportedDocument* b) {
    return CompareImportedDocs(a->document, b->document) < 0;
  });
  const PackedDate first = sorted.front()->document.DocDate;
  const PackedDate last = sorted.back()->document.DocDate;
  try {
    dao::CdbRecordset ledger = db.OpenRecordset("Ledger", dao::dbOpenTable, dao::dbReadOnly);
    ledger.SetIndex(docindex::kLedger);
    // Starts at the first ledger row on or after the earliest document. With documents from 3 to 9
    // May the rows of April are skipped, and the first row later than 9 May stops the loop, which
    // relies on the index running by date.
    ledger.Seek(">=", {dao::Variant::Long(static_cast<std::int32_t>(first))});
    if (ledger.GetNoMatch()) return true;
    for (; !ledger.GetEOF(); ledger.MoveNext()) {
      DocRecord row;
      // A row that cannot be read ends the search, as one past the dates.
      if (!row.ReadLedgerRow(ledger, true) || row.DocDate > last) break;
      // The search calls the comparison with the ledger row now on the left, now on the right, and
      // the two DocOf overloads serve both cases. It has to use the same order as the sort above.
      auto [from, to] = std::equal_range(sorted.begin(), sorted.end(), &row, [](const auto& a, const auto& b) {
        return CompareImportedDocs(DocOf(a), DocOf(b)) < 0;
      });
      // More than one imported document can match a row, and each gets the mark. Documents alike
      // only among themselves get none.
      for (auto it = from; it != to; ++it) (*it)->result.similar = 1;
    }
  } catch (const dao::CdbException& e) {
    // Marks set before the failure stay; false and the text tell the caller that the search was
    // not completed.
    error = e.what();
    return false;
  }
  return true;
}

void MarkClosedMonths(dao::CdbDatabase& db, std::vector<ImportedDocument*>& docs) {
  std::map<int, bool> closed;
  for (ImportedDocument* d : docs) {
    if (d->result.code != 6) continue;
    const int y = PackedYear(d->document.DocDate), m = PackedMonth(d->document.DocDate);
    // One number per month: March 2024 gives 2024 * 12 + 3 - 1 = 24290 and January 2025 gives
    // 24300. The map keeps the state found, so the database is asked once per month and not once
    // per document.
    const int key = y * 12 + m - 1;
    auto it = closed.find(key);
    if (it == closed.end())
      it = closed.emplace(key, GetMonthStateForDocuments(db, y, m) != MonthState::Open).first;
    if (it->second) d->result.code = 7;
  }
}

KsefDateCheck CheckKsefDates(bool firstEmpty, bool firstValid, PackedDate first, bool lastEmpty,
                             bool lastValid, PackedDate last, int year, int month, PackedDate today) {
  constexpr PackedDate kEarliest = MakePackedDate(2022, 1, 1);
  // The order of the tests matters: whether a date is empty or invalid is settled before it is
  // compared. The last value is true when the fault lies with the end date. An answer without text
  // or id accepts the range.
  if (firstEmpty) return {"Trzeba podać datę początkową", 0, false};
  if (!firstValid) return {"", 61223, false};
  if (lastEmpty) return {"Trzeba podać datę końcową", 0, true};
  if (!lastValid) return {"", 61223, true};
  if (first < kEarliest)
    return {"Data początkowa nie może być wcześniejsza niż " + FormatPackedDate(kEarliest, true), 0, false};
  if (last < first) return {"Data końcowa nie może być wcześniejsza od początkowej", 0, true};
  // With May 2024 as the month and 20 May as today, 1 to 31 May is refused here for its end, while
  // 1 to 20 May passes.
  if (last > today) return {"Data końcowa nie może być późniejsza niż dzisiejsza", 0, true};
  const auto inMonth = [&](PackedDate d) { return PackedYear(d) == year && PackedMonth(d) == month; };
  if (!inMonth(first)) return {"Data początkowa musi być z " + FormatMonthYear(year, month), 0, false};
  if (!inMonth(last)) return {"Data końcowa musi być z " + FormatMonthYear(year, month), 0, true};
  return {};
}

PackedDate DefaultKsefEndDate(int year, int month, PackedDate today) {
  const PackedDate first = MakePackedDate(year, month, 1);
  const PackedDate last = PackedLastDayOfMonth(year, month);
  PackedDate yesterday = today;
  PackedDateAddDays(yesterday, -1);
  // Within the current month the end is two days before today: on 15 May it is 13 May. The strict
  // test against the first day keeps the step back inside the month, as 3 May still gives 1 May.
  // For a month already past, such as May seen on 10 June, the last day, 31 May, is returned.
  if (yesterday > first && yesterday <= last) {
    PackedDate before = yesterday;
    PackedDateAddDays(before, -1);
    return before;
  }
  return last;
}

bool ReadKsefAccess(const ImportTarget& target, KsefAccess& access) {
  FirmRecord firm;
  if (!firm.Load(target.firmId)) {
    MsgBox("Brak danych firmy", MB_OK | MB_ICONEXCLAMATION);
    return false;
  }
  // The environment the wizard was opened with: a change since is told.
  firm.demo1 = target.ksefDemo ? 1 : 0;
  // A true return ends the reading with no further message from here; after a false one the token
  // may still be empty, which is told below.
  if (ReadFirmReadingToken(target.firmId, firm)) return false;
  if (firm.token1.empty()) {
    MsgBox(KsefTokenMissingText(1), MB_ICONEXCLAMATION);
    return false;
  }
  access.token = firm.token1;
  access.environment = firm.demo1 ? 1 : 0;
  return true;
}

bool DownloadKsefInvoices(const ImportTarget& target, const KsefAccess& access, const KsefChoice& choice,
                          const KsefProgress& progress, std::vector<ImportedDocument>& list) {
  list.clear();
  KsefSessionHolder session;
  if (!AcquireKsefSession(session, target.nip, access.environment, access.token)) return false;
  std::vector<std::string> numbers;
  // The session is held from here on, so each return below comes after a ReleaseKsefSession; a new
  // way out needs one too.
  if (!session->QueryInvoices(choice.direction == 0 ? 0 : 1, choice.first, choice.last, numbers)) {
    ReleaseKsefSession(session);
    return false;
  }
  if (numbers.empty()) {
    ReleaseKsefSession(session);
    MsgBox("KSeF nie znalazł faktur spełniających zadane kryteria", MB_ICONINFORMATION);
    return false;
  }
  if (progress.start) progress.start(static_cast<int>(numbers.size()));
  bool complete = true;
  int done = 0;
  for (const std::string& number : numbers) {
    const std::string xml = session->GetInvoice(number);
    // The download is all or nothing: an invoice that cannot be fetched or read, or a cancel, also
    // drops those already in the list, so a part of the range is not taken for the whole.
    if (xml.empty()) {
      complete = false;
      break;
    }
    ImportResult result;
    KsefReadOptions o = KsefReadOptionsForFirm(number, target.registerKind, target.nip, target.salesPattern,
                                               target.lumpSumRate, target.year, target.month);
    // The reader numbers the direction otherwise than the query: sales are 0 in QueryInvoices and
    // 2 here, purchases are 1 there and 0 here.
    o.direction = choice.direction == 0 ? 2 : 0;
    o.goodsForResale = choice.dekret == 1;
    o.interactive = false;
    o.moveDatesSilently = choice.moveDates;
    o.noPayments = choice.paid;
    o.defaultGtu = choice.gtu;
    o.result = &result;
    DocRecord doc;
    std::vector<DocPayment> payments;
    if (!ReadKsefInvoiceXml(xml, o, doc, payments)) {
      // Told here: the reader of a batch records its refusal only.
      MsgBox("Nie udało się odczytać faktury " + number + " pobranej z KSeF" +
                 (result.code ? ":\n" + result.Describe() : std::string()),
             MB_ICONSTOP);
      complete = false;
      break;
    }
    doc.ref = number;
    list.emplace_back(doc, std::move(payments), result);
    // Asked after the invoice has joined the list, so a cancel on the last one still discards the
    // whole download.
    if (progress.step && !progress.step(++done)) {
      complete = false;
      break;
    }
  }
  ReleaseKsefSession(session);
  if (!complete) list.clear();
  return complete;
}

std::vector<ImportedDocument> KeptDocuments(std::vector<ImportedDocument>& shown, const std::vector<bool>& leftOut) {
  std::vector<ImportedDocument> kept;
  for (std::size_t i = 0; i < shown.size(); ++i) {
    // A row beyond the end of leftOut counts as not left out: with three documents and leftOut
    // {true}, the last two stay unless they are blocked.
    const bool out = i < leftOut.size() && leftOut[i];
    if (!out && !shown[i].result.Blocked()) kept.push_back(std::move(shown[i]));
  }
  // The kept documents have been moved from, so the list is emptied rather than left holding
  // hollow records.
  shown.clear();
  return kept;
}

bool SaveImportedDocuments(const ImportTarget& target, int salesReg, const std::vector<ImportedDocument>& documents,
                           const std::vector<std::string>& filesToDelete) {
  std::vector<OutsideDocument> outside;
  outside.reserve(documents.size());
  for (const ImportedDocument& d : documents) outside.push_back({d.document, d.payments});
  const int vatKind = GetVatPeriodKind(target.firmId, target.year, target.month);
  PrepareContext context;
  context.cashVat = vatKind == 3 || vatKind == 4;
  context.year = target.year;
  context.salesInBook = HasVat(target.registerKind) ? salesReg : 0;
  try {
    DbRef ref;
    OpenFirmDatabase(ref, target.firmId);
    // Declared after ref, so on an exception the tables are destroyed while the database reference
    // still stands.
    DocTables tables;
    tables.Open(*ref.GetDatabase());
    const bool saved = SaveOutsideDocuments(tables, target.registerKind, target.firmId, target.year,
                                            target.month, context, outside);
    tables.Close();
    if (!saved) return false;
  } catch (const dao::CdbException& e) {
    ShowDaoError(e);
    return false;
  }
  // Only once the documents are in the register: their files go.
  for (const std::string& file : filesToDelete) std::remove(file.c_str());
  return true;
}

}  // namespace impwizard
