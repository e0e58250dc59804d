/*
 * Turns a tab-separated text of one month's documents into entries of the import list. ReadMkxFile
 * loads and splits the file, then ReadLines walks it: before the first D line, a month or
 * bookkeeping kind that differs from the context must be accepted by the user. From there each D
 * line opens a document and the V lines after it add VAT amounts. An MkxDocument serves one such
 * group and needs the order ParseDocLine, ParseVatLine, Finish, because each step builds on the
 * record the former left. Errors in fields are noted in the ImportResult beside the document and
 * do not stop the file.
 */
#include "exchange/docs/mkx/mkxreader.h"

#include <cstdlib>

#include "base/dates/calendar.h"
#include "base/dates/month.h"
#include "base/msgbox/msgbox.h"
#include "base/text/ansi.h"
#include "base/validators/euvat.h"
#include "base/xml/xmldate.h"

namespace {
namespace mkx {

constexpr std::size_t kMaxLine = 10240;
// The longest symbol or amount text a V line may hold; one of 32 bytes gets the line refused with
// error 10.
constexpr std::size_t kMaxVatText = 31;

// Strips spaces only. The result is a view into the caller's text and must not outlive it.
std::string_view Trim(std::string_view s) {
  while (!s.empty() && s.front() == ' ') s.remove_prefix(1);
  while (!s.empty() && s.back() == ' ') s.remove_suffix(1);
  return s;
}


// A decimal number as scanf reads it; false when there is none.
bool Number(std::string_view text, long& value) {
  const std::string s(text);
  char* end = nullptr;
  value = std::strtol(s.c_str(), &end, 10);
  // Text after the digits does not matter: "12abc" gives 12. An empty text leaves end at the
  // start, so the result is false.
  return end != s.c_str();
}

std::vector<std::string> Words(std::string_view text) {
  std::vector<std::string> words;
  for (std::size_t i = 0; i < text.size();) {
    while (i < text.size() && text[i] == ' ') ++i;
    const std::size_t start = i;
    while (i < text.size() && text[i] != ' ') ++i;
    // Trailing spaces leave i equal to start, so no empty word is ever stored.
    if (i > start) words.emplace_back(text.substr(start, i - start));
  }
  return words;
}

const char* KindName(int kind) {
  static const char* kNames[] = {"ryczałtowej", "ryczałtowej, VAT", "na księdze", "na księdze, VAT"};
  return kind >= 1 && kind <= 4 ? kNames[kind - 1] : "";
}

// Builds one document in d and gathers its errors in result; the caller takes both after Finish.
// The context is held by reference and must outlive the object.
class MkxDocument {
 public:
  MkxDocument(const DocImportContext& c, int year, int month) : c_(c), year_(year), month_(month) {}

  // A D line: the document's fields, kind words and checks.
  void ParseDocLine(std::string_view line, ImportAccounts& accounts) {
    // The day is not known yet, so Init gets the first of the month. DocDate is then cleared and
    // gets a date below only when the day field is valid.
    d.Init(c_.registerKind, MakePackedDate(year_, month_, 1), c_.lumpSumRate);
    d.inVat = 0;
    d.DocDate = 0;
    std::vector<std::string> f;
    for (std::string_view field : SplitImportFields(line, '\t')) f.push_back(AnsiToUtf8(Trim(field)));
    // Padding to 11 fields lets the fixed indexes up to f[10] be read on a short line; the missing
    // ones are empty.
    f.resize(std::max<std::size_t>(f.size(), 11));
    long day = 0;
    const bool dayRead = Number(f[1], day);
    if (dayRead && day >= 1 && day <= DaysInMonth(year_, month_))
      d.DocDate = d.DataVAT = d.receiptDate = d.InvDate = d.AgeDate =
          MakePackedDate(year_, month_, static_cast<int>(day));
    CheckImportMonth(d, result, c_);
    d.bookAmount = ParseCommaAmount(f[2]);
    // The test is whether a day was read, not whether it fits the month: day 45 with an empty
    // amount still gives error 2.
    if (f[2].empty() && dayRead) result.SetError(2, "");
    d.SetNumber(f[3]);
    d.SetContractorNip(f[4]);
    d.SetContractorName(f[5]);
    d.SetContractorAddress(f[6]);
    d.SetAccount(f[8]);
    d.SetDescription(f[9]);
    // A false here skips the accounts, the VAT number check and the order for this document, but
    // its V lines and Finish still follow.
    if (!ParseKind(Words(f[10]))) return;
    accounts.Apply(d, result);
    const std::string vatId = d.GetContractorVatId();
    if (!vatId.empty() && !IsValidEuVatNumber(vatId, false)) result.SetError(8, "");
    d.DeriveOrd(c_.salesNumberPattern);
    d.RZ = d.RST = d.RZB = 0;
  }

  // A line with a blank symbol, net or VAT is passed over without an error. The named symbols
  // replace their amounts, so the last line of a symbol counts, while other symbols are summed as
  // basic.
  void ParseVatLine(std::string_view line) {
    std::vector<std::string_view> f = SplitImportFields(line, '\t');
    if (f.size() < 4 || Trim(f[1]).empty() || Trim(f[2]).empty() || Trim(f[3]).empty()) return;
    const std::string_view symbol = Trim(f[1]), netText = Trim(f[2]), vatText = Trim(f[3]);
    if (symbol.size() > kMaxVatText || netText.size() > kMaxVatText || vatText.size() > kMaxVatText) {
      result.SetError(10, "");
      return;
    }
    d.inVat = 1;
    const CAmount net = ParseCommaAmount(netText), vat = ParseCommaAmount(vatText);
    if (symbol == "ZW") {
      d.netExempt = net;
    } else if (symbol == "NP" || symbol == "NPBO") {
      d.netNotSubject = net;
      if (symbol == "NPBO") d.vatFlags |= vatflag::kNotSubjectNoDeduction;
    } else if (symbol == "0K" || symbol == "0R" || symbol == "0E" || symbol == "0F") {
      d.netZero = net;
      // 0K and 0R both give 0 here; 0R is told apart by zeroRateArt129 alone.
      d.zeroRateKind = symbol == "0E" ? 1 : symbol == "0F" ? 2 : 0;
      if (symbol == "0R") d.zeroRateArt129 = 1;
    } else if (symbol == "TAXI") {
      d.netTaxi = net, d.vatTaxi = vat;
    } else if (symbol == "super" || symbol == "%3") {
      d.netSuperReduced = net, d.vatSuperReduced = vat;
    } else if (symbol == "RR" || symbol == "%5") {
      d.netFarmer = net, d.vatFarmer = vat;
    } else if (symbol == "obniz" || symbol == "%7") {
      d.netReduced = net, d.vatReduced = vat;
    } else {
      // Added, not replaced: two such lines with net 100,00 and 50,00 give 150,00.
      d.netBasic += net;
      d.vatBasic += vat;
    }
  }

  // Must come after the last V line, since the totals are computed from the final amounts.
  void Finish() {
    if (d.inVat) {
      if (!d.EnsureVatRateEra()) result.SetError(10, "");
      // Group 1 is "sprz". What came in under %5 or RR moves to the super-reduced pair: net 100
      // under %3 and 40 under %5 end as 140 and 0.
      if (d.group == 1) {
        d.netSuperReduced += d.netFarmer;
        d.vatSuperReduced += d.vatFarmer;
        d.netFarmer = d.vatFarmer = CAmount();
      }
    }
    d.ComputeTotals();
  }

  DocRecord d;
  ImportResult result;

 private:
  // The kind words; false when a wrong word ended the parsing of the line.
  bool ParseKind(const std::vector<std::string>& words) {
    if (words.empty()) return true;
    const int kind = c_.registerKind;
    // Out of the book until a later word says otherwise; "sprz" without "rej" puts it back.
    if (kind == regkind::kLumpSumVat) d.inBook = 0;
    std::size_t at = 1;
    // Gives an empty string past the last word, so callers need no bounds test.
    const auto next = [&]() -> std::string { return at < words.size() ? words[at++] : std::string(); };
    const std::string& first = words[0];
    bool exemption = false, rate = false, entry = false;
    if (kind == regkind::kLumpSum && first != "sprz") {
      result.SetError(4, first);
      return true;
    }
    if (first == "sprz") {
      d.group = 1;
      if (kind == regkind::kLumpSum) {
        if (at < words.size() && words[at].starts_with("%")) Rate(next());
        // The rate before this word may be left out, but "wpis:" may not. Its date is either
        // joined to it or the next word, and a date that cannot be read leaves entryDate as it
        // was.
        const std::string w = next();
        if (!w.starts_with("wpis:")) {
          result.SetError(4, w);
        } else {
          const std::string date = w.size() > 5 ? w.substr(5) : next();
          if (const PackedDate p = ParseXmlDate(date)) d.entryDate = p;
        }
        return true;
      }
      // With "rej" the flags rate and entry stay false, so a later "%" word is only checked and a
      // "wpis:" word has no effect.
      if ((kind == regkind::kLumpSumVat || kind == regkind::kBookVat) && at < words.size() && words[at] == "rej") {
        d.inBook = 0, d.inVat = 1;
        ++at;
      } else if (kind == regkind::kLumpSumVat) {
        d.inBook = 1, rate = true, entry = true;
      }
    } else if (first == "zakup") {
      d.group = 2;
      exemption = kind == regkind::kLumpSumVat || kind == regkind::kBookVat;
    } else if (first == "koszt" && (kind == regkind::kBook || kind == regkind::kBookVat)) {
      d.group = 3;
      exemption = kind == regkind::kBookVat;
    } else if (first == "wydatek") {
      d.group = 4;
      exemption = kind == regkind::kLumpSumVat || kind == regkind::kBookVat;
      if (kind == regkind::kBookVat) {
        // The word right after "wydatek" is taken here, so the loop below does not see it.
        const std::string w = next();
        if (w == "rej") d.inBook = 0, d.inVat = 1;
        SubKindWord(w);
      }
    } else if (first == "st" && (kind == regkind::kLumpSumVat || kind == regkind::kBookVat)) {
      d.group = 5, d.inVat = 1, d.inBook = 0;
      exemption = true;
    } else {
      result.SetError(4, first);
      return true;
    }
    // The remaining words may come in any order, and one that no branch matches passes without an
    // error.
    for (std::string w; at < words.size();) {
      w = next();
      if (w.starts_with("%")) {
        // Without the rate flag the word is checked against the known rates but not stored.
        if (rate)
          Rate(w);
        else if (!MkxLumpSumRate(w))
          result.SetError(4, w);
      } else if (w.starts_with("zw")) {
        // The prefix test above catches misspelt forms too: "zwol" ends in error 4, while "zw"
        // gives 2 and "zw+op" gives 3.
        if (w == "zw" || w == "zw+op") {
          if (exemption) d.salesRelation = w == "zw" ? 2 : 3;
        } else {
          result.SetError(4, w);
          if (first == "koszt" && kind == regkind::kBookVat) return false;
        }
      } else if (entry && w.starts_with("wpis:")) {
        const std::string date = w.size() > 5 ? w.substr(5) : next();
        if (const PackedDate p = ParseXmlDate(date)) d.entryDate = p;
      } else if (w == "utarg" && first == "sprz" && kind != regkind::kBook) {
        // Undoes an earlier "rej": the document goes to the book and out of VAT, until a V line
        // sets inVat again.
        d.inBook = 1, d.inVat = 0, d.subKind = 1, d.specialForm = 1;
      } else if (w == "rej" && first == "zakup" && kind == regkind::kBookVat) {
        d.inBook = 0, d.inVat = 1;
      } else if (w == "brutto" && first != "sprz" && kind == regkind::kBookVat) {
        d.netToBook = 0;
      } else if (w == "pozastrukt" && first == "zakup") {
        d.specialForm = 1;
      } else if (w == "nieodlicz" && exemption) {
        d.deductVat = 0;
      } else if (first == "sprz" && (w == "kol.7" || w == "kol.8")) {
        d.subKind = w == "kol.7" ? 1 : 2;
      } else if (first == "wydatek" && kind == regkind::kBook) {
        SubKindWord(w);
      }
    }
    return true;
  }

  // Code 0 means an unknown word; the record then keeps the rate it had.
  void Rate(const std::string& word) {
    if (const std::uint8_t code = MkxLumpSumRate(word))
      d.lumpSumRate = code;
    else
      result.SetError(4, word);
  }

  void SubKindWord(const std::string& w) {
    if (w == "kol.13") d.subKind = 2;
    if (w == "kol.14" || w == "kol.12") d.subKind = 3;
  }

  const DocImportContext& c_;
  int year_, month_;
};

// A refusal is the user's No to either question, which comes before any document is added to the
// list.
enum class Outcome { kRead, kRefused };

Outcome ReadLines(const std::vector<std::string_view>& lines, const DocImportContext& c,
                  std::vector<ImportedDocument>& list) {
  int year = c.year, month = c.month;
  std::size_t n = 0;
  for (; n < lines.size() && (lines[n].empty() || lines[n][0] != 'D'); ++n) {
    const std::string_view line = lines[n];
    if (line.empty()) continue;
    int v[3] = {};
    // Year and month are enough, so two numbers pass. The comparison is with the context's month,
    // even after an earlier M line was accepted.
    if (line[0] == 'M' && line.size() > 2 && line[1] == '\t' && ScanThreeInts(line.substr(2), '-', v) >= 2 &&
        v[1] >= 1 && v[1] <= 12 && (v[0] != c.year || v[1] != c.month)) {
      if (MsgBox(FormatStringId(32974, {CMonth(v[0], v[1]).Format(), CMonth(c.year, c.month).Format()}),
                 MB_YESNO | MB_DEFBUTTON2 | MB_ICONSTOP) != IDYES)
        return Outcome::kRefused;
      year = v[0], month = v[1];
    }
    if (line[0] == 'T' && line.size() > 2 && line[1] == '\t') {
      const std::vector<std::string_view> f = SplitImportFields(line, '\t');
      long vat = 0, book = 0;
      if (f.size() >= 3 && Number(f[1], vat) && Number(f[2], book)) {
        // With vat 1 and book 0 the kind is 2, with both set it is 4: the numbering KindName uses.
        const int kind = book == 0 ? (vat == 0 ? 1 : 2) : (vat == 0 ? 3 : 4);
        // A Yes only lets the reading go on; the documents are still parsed by the context's
        // registerKind.
        if (kind != c.registerKind &&
            MsgBox(FormatStringId(32972, {KindName(kind)}), MB_YESNO | MB_DEFBUTTON2 | MB_ICONSTOP) != IDYES)
          return Outcome::kRefused;
      }
    }
  }
  ImportAccounts accounts(c);
  while (n < lines.size()) {
    // lines[n] is a D line here, because both scanning loops stop only at one or at the end.
    MkxDocument doc(c, year, month);
    doc.ParseDocLine(lines[n], accounts);
    for (++n; n < lines.size() && (lines[n].empty() || lines[n][0] != 'D'); ++n)
      if (!lines[n].empty() && lines[n][0] == 'V') doc.ParseVatLine(lines[n]);
    doc.Finish();
    list.emplace_back(doc.d, std::vector<DocPayment>(), doc.result);
  }
  return Outcome::kRead;
}

}  // namespace mkx
}  // namespace

// Matches the whole word and gives 0 for an unknown one. "%3" and "%3.0" share code 1, but "%8,5"
// with a comma is not found.
std::uint8_t MkxLumpSumRate(std::string_view word) {
  static const struct {
    const char* word;
    std::uint8_t code;
  } kRates[] = {{"%3.0", 1}, {"%3", 1},  {"%5.5", 2}, {"%8.5", 3}, {"%17", 4},
                {"%20", 5},  {"%10", 6}, {"%14", 7},  {"%12", 8}};
  for (const auto& r : kRates)
    if (word == r.word) return r.code;
  return 0;
}

// Only the first comma becomes a point: "1234,56" is parsed as "1234.56".
CAmount ParseCommaAmount(std::string_view text) {
  std::string s(text);
  if (const std::size_t comma = s.find(','); comma != std::string::npos) s[comma] = '.';
  CAmount a;
  a.Parse(s);
  return a;
}

bool ReadMkxFile(const std::string& path, const DocImportContext& c, std::vector<ImportedDocument>& list) {
  // The list may already hold documents; this marks where the new ones begin.
  const std::size_t start = list.size();
  std::string bytes;
  if (!ReadImportTextFile(path, bytes)) return false;
  const std::vector<std::string_view> lines = SplitImportLines(bytes);
  if (!CheckImportLineLengths(lines, mkx::kMaxLine)) return false;
  // ReadLines runs while the arguments are evaluated, so the list is filled before FinishImport
  // starts.
  return FinishImport(list, start, mkx::ReadLines(lines, c, list) != mkx::Outcome::kRead);
}
