#include "docformats/am/amreader.h"

#include <sys/stat.h>

#include <array>
#include <cerrno>
#include <cstdio>
#include <map>

#include "base/text/ansi.h"
#include "firms/address.h"

namespace {
namespace am {

constexpr std::size_t kMaxDocumentLine = 10240;
constexpr std::size_t kMaxContractorLine = 4096;
constexpr int kMaxContinuations = 99;

struct Contractor {
  std::string name, address, nip;
};

std::string_view Blanks(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
  return s;
}

std::string Field(const std::vector<std::string_view>& f, std::size_t i) {
  return i < f.size() ? AnsiToUtf8(f[i]) : std::string();
}
std::string Quoted(const std::vector<std::string_view>& f, std::size_t i) {
  return i < f.size() ? AnsiToUtf8(Unquote(f[i])) : std::string();
}
// Amounts with a point; an empty field is zero.
const AmountForm kAmount = [] {
  AmountForm f;
  f.emptyIsZero = true;
  return f;
}();

// A line's fields with the line's place, for the values read from them.
struct Line {
  const std::vector<std::string_view>& f;
  std::string_view file;
  std::size_t number;

  ValuePlace At(std::size_t i) const { return LinePlace(file, number, i + 1); }
  std::string_view Raw(std::size_t i) const { return i < f.size() ? f[i] : std::string_view(); }
  // The field as UTF-8, so a value not read is quoted as the user sees it.
  std::string Text(std::size_t i) const { return AnsiToUtf8(Raw(i)); }
  CAmount Amount(std::size_t i, ImportResult& result) const { return ImportAmount(Text(i), kAmount, At(i), result); }
};


bool Exists(const std::string& path) {
  struct stat st {};
  return ::stat(path.c_str(), &st) == 0 || errno != ENOENT;
}

// The contractor files in turn; false after a read error or an over-long
// line was told.
bool LoadContractors(const std::string& dir, std::map<std::string, Contractor>& contractors) {
  for (int n = 0; n <= kMaxContinuations; ++n) {
    char name[32];
    std::snprintf(name, sizeof name, n == 0 ? "e_kontr.txt" : "e_kontr.t%02d", n);
    const std::string path = dir + name;
    if (!Exists(path)) return true;
    std::string bytes;
    if (!ReadImportTextFile(path, bytes)) return false;
    const std::vector<std::string_view> lines = SplitImportLines(bytes);
    if (!CheckImportLineLengths(lines, kMaxContractorLine)) return false;
    bool last = false;
    for (std::string_view line : lines) {
      line = Blanks(line);
      if (line == "Koniec.") last = true;
      const std::vector<std::string_view> f = SplitImportFields(line, ';');
      const std::string code(f[0]);
      if (code.empty()) continue;
      Contractor& k = contractors[code];
      k.name = Quoted(f, 12);
      k.address = JoinCommaSeparated(JoinPrefixedValue(Quoted(f, 19), Quoted(f, 14)),
                                     FormatStreetLine(Quoted(f, 16), Quoted(f, 17), ""));
      k.nip = Quoted(f, 37);
    }
    if (last) return true;
  }
  return true;
}

struct AmDocument {
  DocRecord d;
  ImportResult result;
  std::vector<ImportVatLine> lines;
  bool exportFlag = false, farmer = false;
};

void ParseDocLine(const Line& line, const DocImportContext& c, const std::map<std::string, Contractor>& contractors,
                  AmDocument& o) {
  const std::vector<std::string_view>& f = line.f;
  DocRecord& d = o.d;
  d.Init(c.registerKind, MakePackedDate(c.year, c.month, 1), c.lumpSumRate);
  d.inVat = 0;
  const bool vat = c.registerKind == regkind::kLumpSumVat || c.registerKind == regkind::kBookVat;
  const bool payroll = Quoted(f, 1).starts_with("PLAC");
  d.SetNumber(Quoted(f, 3));
  DateForm date;
  date.emptyIsNull = true;
  d.DocDate = d.DataVAT = d.entryDate = d.receiptDate = d.InvDate = d.AgeDate =
      ImportDate(line.Text(5), date, line.At(5), o.result);
  CheckImportMonth(d, o.result, c, true);
  d.bookAmount = line.Amount(8, o.result);
  bool nip = false;
  if (const auto it = contractors.find(Field(f, 9)); f.size() > 9 && it != contractors.end()) {
    d.SetContractorName(it->second.name);
    d.SetContractorAddress(it->second.address);
    if (!it->second.nip.empty()) d.SetContractorNip(it->second.nip), nip = true;
  }
  const std::string symbol = Quoted(f, 18);
  if (payroll)
    d.group = 4, d.subKind = 2;
  else if (!ApplyExpenseSymbol(symbol, d, o.exportFlag) && vat)
    ApplyInvoiceSymbol(symbol, d, o.farmer);
  if (!nip) d.SetContractorNip(Quoted(f, 11));
  d.DeriveOrd(c.salesNumberPattern);
  if (d.group == 2) d.bookAmount = -d.bookAmount;
  d.SetDescriptionFromKind();
}

void ParseVatLine(const Line& line, AmDocument& o) {
  if (Quoted(line.f, 1) != "ZW") return;
  DocRecord& d = o.d;
  d.inVat = 1;
  static constexpr std::array<std::array<std::size_t, 3>, 2> kRates = {{{5, 6, 39}, {8, 9, 40}}};
  for (const auto& [netAt, vatAt, rateAt] : kRates) {
    const CAmount net = line.Amount(netAt, o.result), vat = line.Amount(vatAt, o.result);
    if (net.IsZero() && vat.IsZero()) continue;
    const std::int64_t rate = ImportPercent(line.Text(rateAt), kAmount, line.At(rateAt), o.result);
    if (rate < 0 || rate > 10000 || o.lines.size() >= kMaxImportVatLines)
      o.result.SetError(10, "");
    else
      o.lines.push_back({net, vat, static_cast<std::uint16_t>(rate)});
  }
  if (const CAmount zero = line.Amount(10, o.result); !zero.IsZero()) {
    d.netZero = zero;
    d.zeroRateKind = o.exportFlag ? 1 : 0;
  }
  if (const CAmount exempt = line.Amount(11, o.result); !exempt.IsZero()) d.netExempt = exempt;
}

}  // namespace am
}  // namespace

std::string Unquote(std::string_view field) {
  if (field.size() < 3) return {};
  return std::string(am::Blanks(field.substr(1, field.size() - 2)));
}

bool ReadAmFolder(const std::string& folder, const DocImportContext& c, std::vector<ImportedDocument>& list) {
  using namespace am;
  const std::size_t start = list.size();
  const std::string dir = folder.empty() || folder.back() == '/' ? folder : folder + "/";
  std::string bytes;
  if (!ReadImportTextFile(dir + "e_dokum.txt", bytes)) return false;
  const std::vector<std::string_view> lines = SplitImportLines(bytes);
  if (!CheckImportLineLengths(lines, kMaxDocumentLine)) return false;
  std::map<std::string, Contractor> contractors;
  if (!LoadContractors(dir, contractors)) return false;
  const bool vat = c.registerKind == regkind::kLumpSumVat || c.registerKind == regkind::kBookVat;
  std::size_t n = 0;
  while (n < lines.size() && !lines[n].starts_with("\"DOK\"")) ++n;
  const std::string file = "e_dokum.txt";
  while (n < lines.size()) {
    AmDocument o;
    const std::vector<std::string_view> doc = SplitImportFields(lines[n], ';');
    ParseDocLine(Line{doc, file, n + 1}, c, contractors, o);
    for (++n; n < lines.size() && !lines[n].starts_with("\"DOK\""); ++n)
      if (vat && lines[n].starts_with("\"VAT\"")) {
        const std::vector<std::string_view> f = SplitImportFields(lines[n], ';');
        ParseVatLine(Line{f, file, n + 1}, o);
      }
    DocRecord& d = o.d;
    if (d.inVat) {
      DistributeVatLines(d, o.result, o.farmer, o.lines);
      d.netNotSubject = d.bookAmount - d.GrossTotal();
    }
    d.ComputeTotals();
    list.emplace_back(d, std::vector<DocPayment>(), o.result);
  }
  CheckImportedSums(list, start, file);
  return FinishImport(list, start, false);
}
