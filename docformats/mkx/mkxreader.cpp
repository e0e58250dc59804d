#include "docformats/mkx/mkxreader.h"

#include "base/dates/calendar.h"
#include "base/dates/month.h"
#include "base/msgbox/msgbox.h"
#include "base/text/ansi.h"
#include "base/validators/euvat.h"

namespace {
namespace mkx {

constexpr std::size_t kMaxLine = 10240;
constexpr std::size_t kMaxVatText = 31;

std::string_view Trim(std::string_view s) {
  while (!s.empty() && s.front() == ' ') s.remove_prefix(1);
  while (!s.empty() && s.back() == ' ') s.remove_suffix(1);
  return s;
}


// Amounts with a point or a comma, no grouping.
const AmountForm kAmount = [] {
  AmountForm f;
  f.eitherPoint = true;
  return f;
}();
constexpr std::size_t kDocFields = 11;
constexpr std::size_t kVatFields = 5;

// A field past the line's last one: told unless it is empty (a writer's
// trailing TAB).
bool ExtraField(const std::vector<std::string_view>& f, std::size_t count, const ValuePlace& line,
                ImportResult& result) {
  for (std::size_t i = count; i < f.size(); ++i) {
    if (Trim(f[i]).empty()) continue;
    ValuePlace at = line;
    at.number = i + 1;
    result.SetUnreadValue(DescribeUnreadValue(
        at.Text(), AnsiToUtf8(f[i]), ReadAnswer::NotRead("pole ponad " + std::to_string(count) + " pól wiersza")));
    return true;
  }
  return false;
}

std::vector<std::string> Words(std::string_view text) {
  std::vector<std::string> words;
  for (std::size_t i = 0; i < text.size();) {
    while (i < text.size() && text[i] == ' ') ++i;
    const std::size_t start = i;
    while (i < text.size() && text[i] != ' ') ++i;
    if (i > start) words.emplace_back(text.substr(start, i - start));
  }
  return words;
}

const char* KindName(int kind) {
  static const char* kNames[] = {"ryczałtowej", "ryczałtowej, VAT", "na księdze", "na księdze, VAT"};
  return kind >= 1 && kind <= 4 ? kNames[kind - 1] : "";
}

class MkxDocument {
 public:
  MkxDocument(const DocImportContext& c, std::string_view file, int year, int month)
      : c_(c), file_(file), year_(year), month_(month) {}

  // A D line (line number n): the document's fields, kind words and checks.
  void ParseDocLine(std::string_view line, std::size_t n, ImportAccounts& accounts) {
    d.Init(c_.registerKind, MakePackedDate(year_, month_, 1), c_.lumpSumRate);
    d.inVat = 0;
    d.DocDate = 0;
    const std::vector<std::string_view> raw = SplitImportFields(line, '\t');
    ExtraField(raw, kDocFields, Place(n, 0), result);
    std::vector<std::string> f;
    for (std::string_view field : raw) f.push_back(AnsiToUtf8(Trim(field)));
    f.resize(std::max<std::size_t>(f.size(), kDocFields));
    // An empty day is no date (code 1 or moved); a day that is no day of the
    // file's month is not read.
    const bool dayRead = !f[1].empty();
    if (dayRead) {
      int day = 0;
      ReadAnswer answer = ReadOutsideInteger(f[1], day, 1, 31);
      if (answer && day > DaysInMonth(year_, month_)) answer = ReadAnswer::NotRead("nie ma takiego dnia");
      if (answer)
        d.DocDate = d.DataVAT = d.receiptDate = d.InvDate = d.AgeDate = MakePackedDate(year_, month_, day);
      else
        result.SetUnreadValue(DescribeUnreadValue(Place(n, 2).Text(), f[1], answer));
    }
    CheckImportMonth(d, result, c_);
    if (!f[2].empty()) d.bookAmount = ImportAmount(f[2], kAmount, Place(n, 3), result);
    if (f[2].empty() && dayRead) result.SetError(2, "");
    d.SetNumber(f[3]);
    d.SetContractorNip(f[4]);
    d.SetContractorName(f[5]);
    d.SetContractorAddress(f[6]);
    d.SetAccount(f[8]);
    d.SetDescription(f[9]);
    wordsAt_ = Place(n, 11);
    if (!ParseKind(Words(f[10]))) return;
    accounts.Apply(d, result);
    const std::string vatId = d.GetContractorVatId();
    if (!vatId.empty() && !IsValidEuVatNumber(vatId, false)) result.SetError(8, "");
    d.DeriveOrd(c_.salesNumberPattern);
    d.RZ = d.RST = d.RZB = 0;
  }

  // A V line (line number n); one without its symbol, net or VAT is told.
  void ParseVatLine(std::string_view line, std::size_t n) {
    std::vector<std::string_view> f = SplitImportFields(line, '\t');
    if (ExtraField(f, kVatFields, Place(n, 0), result)) return;
    f.resize(std::max<std::size_t>(f.size(), 4));
    const std::string_view symbol = Trim(f[1]), netText = Trim(f[2]), vatText = Trim(f[3]);
    if (symbol.empty()) {
      result.SetUnreadValue(DescribeUnreadValue(Place(n, 2).Text(), f[1], ReadAnswer::NotRead("brak symbolu stawki")));
      return;
    }
    // The designed line holds at most 31 characters a field; a longer one
    // is not read.
    for (std::size_t i = 1; i <= 3; ++i)
      if (Trim(f[i]).size() > kMaxVatText) {
        result.SetUnreadValue(DescribeUnreadValue(Place(n, i + 1).Text(), AnsiToUtf8(Trim(f[i])),
                                                  ReadAnswer::NotRead("ponad 31 znaków")));
        return;
      }
    const CAmount net = ImportAmount(AnsiToUtf8(netText), kAmount, Place(n, 3), result);
    const CAmount vat = ImportAmount(AnsiToUtf8(vatText), kAmount, Place(n, 4), result);
    d.inVat = 1;
    if (symbol == "ZW") {
      d.netExempt = net;
    } else if (symbol == "NP" || symbol == "NPBO") {
      d.netNotSubject = net;
      if (symbol == "NPBO") d.vatFlags |= vatflag::kNotSubjectNoDeduction;
    } else if (symbol == "0K" || symbol == "0R" || symbol == "0E" || symbol == "0F") {
      d.netZero = net;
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
      d.netBasic += net;
      d.vatBasic += vat;
    }
  }

  void Finish() {
    if (d.inVat) {
      if (!d.EnsureVatRateEra()) result.SetError(10, "");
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
    if (kind == regkind::kLumpSumVat) d.inBook = 0;
    std::size_t at = 1;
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
        const std::string w = next();
        if (!w.starts_with("wpis:")) {
          result.SetError(4, w);
        } else {
          EntryDate(w.size() > 5 ? w.substr(5) : next());
        }
        return true;
      }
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
    for (std::string w; at < words.size();) {
      w = next();
      if (w.starts_with("%")) {
        if (rate)
          Rate(w);
        else if (!MkxLumpSumRate(w))
          result.SetError(4, w);
      } else if (w.starts_with("zw")) {
        if (w == "zw" || w == "zw+op") {
          if (exemption) d.salesRelation = w == "zw" ? 2 : 3;
        } else {
          result.SetError(4, w);
          if (first == "koszt" && kind == regkind::kBookVat) return false;
        }
      } else if (entry && w.starts_with("wpis:")) {
        EntryDate(w.size() > 5 ? w.substr(5) : next());
      } else if (w == "utarg" && first == "sprz" && kind != regkind::kBook) {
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

  ValuePlace Place(std::size_t line, std::size_t field) const { return LinePlace(file_, line, field); }

  // "wpis:" and its date.
  void EntryDate(const std::string& date) {
    ValuePlace at = wordsAt_;
    at.name = "11 (wpis:)";
    if (const PackedDate p = ImportDate(date, DateForm{}, at, result)) d.entryDate = p;
  }

  const DocImportContext& c_;
  std::string_view file_;
  int year_, month_;
  ValuePlace wordsAt_;
};

enum class Outcome { kRead, kRefused };

// A heading value that is not read refuses the file: the month and the kind
// of register of every document hang on it.
bool HeadingValue(const ReadAnswer& answer, const ValuePlace& at, std::string_view value) {
  if (answer) return true;
  MsgBox(DescribeUnreadValue(at.Text(), AnsiToUtf8(value), answer), MB_ICONSTOP);
  return false;
}

Outcome ReadLines(const std::vector<std::string_view>& lines, std::string_view file, const DocImportContext& c,
                  std::vector<ImportedDocument>& list) {
  int year = c.year, month = c.month;
  std::size_t n = 0;
  for (; n < lines.size() && (lines[n].empty() || lines[n][0] != 'D'); ++n) {
    const std::string_view line = lines[n];
    if (line.size() < 2 || line[1] != '\t' || (line[0] != 'M' && line[0] != 'T')) continue;
    const std::vector<std::string_view> f = SplitImportFields(line, '\t');
    const auto at = [&](std::size_t field) { return LinePlace(file, n + 1, field); };
    const std::size_t count = line[0] == 'M' ? 2 : 3;
    for (std::size_t i = count; i < f.size(); ++i)
      if (!Trim(f[i]).empty() &&
          !HeadingValue(ReadAnswer::NotRead("pole ponad " + std::to_string(count) + " pól wiersza"), at(i + 1), f[i]))
        return Outcome::kRefused;
    if (line[0] == 'M') {
      // "M\t<year>-<month>"
      const std::string_view text = Trim(f[1]);
      const std::size_t dash = text.find('-', 1);
      std::int64_t y = 0, m = 0;
      const bool read = dash != std::string_view::npos && ReadOutsideInteger(text.substr(0, dash), 1, 9999, y) &&
                        ReadOutsideInteger(text.substr(dash + 1), 1, 12, m);
      if (!HeadingValue(read ? ReadAnswer::Read() : ReadAnswer::NotRead("to nie jest miesiąc (rok-miesiąc)"), at(2),
                        f[1]))
        return Outcome::kRefused;
      const int fileYear = static_cast<int>(y), fileMonth = static_cast<int>(m);
      if (fileYear != c.year || fileMonth != c.month) {
        if (MsgBox(FormatStringId(32974, {CMonth(fileYear, fileMonth).Format(), CMonth(c.year, c.month).Format()}),
                   MB_YESNO | MB_DEFBUTTON2 | MB_ICONSTOP) != IDYES)
          return Outcome::kRefused;
        year = fileYear, month = fileMonth;
      }
    } else {
      std::int64_t vat = 0, book = 0;
      const std::string_view vatText = f.size() > 1 ? f[1] : "", bookText = f.size() > 2 ? f[2] : "";
      if (!HeadingValue(ReadOutsideInteger(vatText, INT32_MIN, INT32_MAX, vat), at(2), vatText) ||
          !HeadingValue(ReadOutsideInteger(bookText, INT32_MIN, INT32_MAX, book), at(3), bookText))
        return Outcome::kRefused;
      const int kind = book == 0 ? (vat == 0 ? 1 : 2) : (vat == 0 ? 3 : 4);
      if (kind != c.registerKind &&
          MsgBox(FormatStringId(32972, {KindName(kind)}), MB_YESNO | MB_DEFBUTTON2 | MB_ICONSTOP) != IDYES)
        return Outcome::kRefused;
    }
  }
  ImportAccounts accounts(c);
  while (n < lines.size()) {
    MkxDocument doc(c, file, year, month);
    doc.ParseDocLine(lines[n], n + 1, accounts);
    for (++n; n < lines.size() && (lines[n].empty() || lines[n][0] != 'D'); ++n)
      if (!lines[n].empty() && lines[n][0] == 'V') doc.ParseVatLine(lines[n], n + 1);
    doc.Finish();
    list.emplace_back(doc.d, std::vector<DocPayment>(), doc.result);
  }
  return Outcome::kRead;
}

}  // namespace mkx
}  // namespace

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

bool ReadMkxFile(const std::string& path, const DocImportContext& c, std::vector<ImportedDocument>& list) {
  const std::size_t start = list.size();
  std::string bytes;
  if (!ReadImportTextFile(path, bytes)) return false;
  const std::vector<std::string_view> lines = SplitImportLines(bytes);
  if (!CheckImportLineLengths(lines, mkx::kMaxLine)) return false;
  const std::string file = ImportFileName(path);
  const bool refused = mkx::ReadLines(lines, file, c, list) != mkx::Outcome::kRead;
  if (!refused) CheckImportedSums(list, start, file);
  return FinishImport(list, start, refused);
}
