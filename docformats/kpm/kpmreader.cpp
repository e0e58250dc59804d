#include "docformats/kpm/kpmreader.h"

#include <map>

#include "base/msgbox/msgbox.h"
#include "base/text/ansi.h"
#include "documents/record/doccodes.h"
#include "vatrates/rates/vatrates.h"

namespace {

constexpr std::size_t kShortest = 675;
constexpr std::size_t kLongest = 712;

// The trimmed text of a column (Windows-1250 bytes).
std::string_view KpmField(std::string_view line, std::size_t column, std::size_t width) {
  if (column >= line.size()) return {};
  std::string_view f = line.substr(column, width);
  while (!f.empty() && (f.front() == ' ' || f.front() == '\t')) f.remove_prefix(1);
  while (!f.empty() && (f.back() == ' ' || f.back() == '\t')) f.remove_suffix(1);
  return f;
}

std::string KpmText(std::string_view line, std::size_t column, std::size_t width) {
  return AnsiToUtf8(KpmField(line, column, width));
}

// One document line with its place: its values read whole, a value not read
// told in the document's result with the line and column (from 1).
struct KpmLine {
  std::string_view text;
  std::string_view file;
  std::size_t number;
  ImportResult& result;

  ValuePlace At(std::size_t column) const {
    ValuePlace at = LinePlace(file, number, column + 1);
    at.kind = "kolumna";
    return at;
  }
  // Blank for no date.
  PackedDate Date(std::size_t column) const {
    DateForm form;
    form.pattern = "YYYYMMDD";
    form.emptyIsNull = true;
    return ImportDate(KpmText(text, column, 8), form, At(column), result);
  }
  // Blank for zero.
  CAmount Amount(std::size_t column) const {
    AmountForm form;
    form.emptyIsZero = true;
    return ImportAmount(KpmText(text, column, 12), form, At(column), result);
  }
};

void AddKpmRate(std::vector<ImportVatLine>& lines, const KpmLine& line, std::size_t netColumn,
                std::size_t vatColumn, std::uint16_t rate) {
  const CAmount net = line.Amount(netColumn), vat = line.Amount(vatColumn);
  if (!(net.IsZero() && vat.IsZero()) && lines.size() < 64) lines.push_back({net, vat, rate});
}

// The book place of a type; false for a line passed over.
bool SetKind(std::string_view type, const KpmLine& kpm, const DocImportContext& c, DocRecord& d, bool& farmer) {
  const std::string_view line = kpm.text;
  d.group = 1, d.subKind = 1, d.inBook = 1, d.inVat = 1;
  if (type == "FV" || type == "RZ" || type == "DRS" || (type == "PR" && c.importReceipts)) return true;
  if (type == "FM") {
    d.proc |= procmark::kMR_UZ;
    d.netNotSubject = kpm.Amount(607);
    return true;
  }
  if (type == "FN") {
    d.inBook = 0;
    return true;
  }
  if (type == "FUE" || type == "FW") {
    d.zeroRateKind = type == "FUE" ? 2 : 1;
    if (type == "FUE") {
      d.vatFlags |= vatflag::kArt100;
      if (KpmField(line, 506, 1) == "1") d.vatFlags |= vatflag::kTriangular;
    }
    return true;
  }
  if (type == "FR" || type == "FZ" || type == "FZUE") {
    d.group = 2;
    d.specialForm = type == "FZUE" ? 1 : 0;
    farmer = type == "FR";
    if (type == "FZUE" && KpmField(line, 506, 1) == "1") d.vatFlags |= vatflag::kTriangular;
    if (KpmField(line, 504, 1) == "1") d.jpkDocType = kJpkMK;
    if (line.size() >= 691 && KpmField(line, 689, 1) == "1") d.specialForm = 3;
    return true;
  }
  return false;
}

}  // namespace

bool ReadKpmFile(const std::string& path, const DocImportContext& c, std::vector<ImportedDocument>& list) {
  const std::size_t start = list.size();
  std::string bytes;
  if (!ReadImportTextFile(path, bytes)) return false;
  const std::vector<std::string_view> lines = SplitImportLines(bytes);
  if (lines.empty() || !lines[0].empty()) {
    MsgBox("Pierwszy wiersz pliku KPM musi być pusty", MB_ICONSTOP);
    return FinishImport(list, start, true);
  }
  const std::string file = ImportFileName(path);
  std::map<std::string, CAmount> advances;
  std::size_t length = 0;  // characters and the line feed
  bool ended = false;
  for (std::size_t n = 1; n < lines.size() && !ended; ++n) {
    const std::string_view line = lines[n];
    if (line == "\xFF") {
      ended = true;
      break;
    }
    if (line.empty() && n + 1 == lines.size()) break;  // the file's last line feed
    const std::size_t size = line.size() + 1;
    if (n == 1) {
      if (size < kShortest) {
        MsgBox("Nieobsługiwany (prawdopodobnie zbyt stary) format pliku.\nWymagany jest format dla "
               "WF-KaPeR wersja 7.60.2 lub nowszy.",
               MB_ICONSTOP);
        return FinishImport(list, start, true);
      }
      if (size > kLongest &&
          MsgBox("Plik utworzono dla zbyt nowej wersji WF-KaPeR.\nZapisane w nim dane mogą być błędnie "
                 "odczytane.",
                 MB_OKCANCEL | MB_ICONWARNING | MB_DEFBUTTON2) != IDOK)
        return FinishImport(list, start, true);
      length = size;
    } else if (size != length) {
      MsgBox("Wadliwy plik: " + std::to_string(n + 1) + ". wiersz ma inną długość niż poprzedni.",
             MB_ICONSTOP);
      return FinishImport(list, start, true);
    }
    DocRecord d;
    d.Init(c.registerKind, MakePackedDate(c.year, c.month, 1), c.lumpSumRate);
    ImportResult result;
    const KpmLine kpm{line, file, n + 1, result};
    bool farmer = false;
    if (!SetKind(KpmField(line, 672, 5), kpm, c, d, farmer)) continue;
    const PackedDate issued = kpm.Date(25), event = kpm.Date(9);
    d.DocDate = d.group == 1 || !event ? issued : event;
    d.DataVAT = d.entryDate = d.receiptDate = d.cy_date = d.DocDate;
    d.InvDate = issued;
    d.AgeDate = kpm.Date(496);
    MonthIndex m;
    m.SetFromPackedDate(issued ? issued : event);
    d.vatRateSet = static_cast<std::uint8_t>(VatScaleForMonth(m) + 1);
    CheckImportMonth(d, result, c);
    d.SetNumber(KpmText(line, 33, 20));
    d.DeriveOrd(c.salesNumberPattern);
    d.SetContractorNip(StripBlanks(KpmText(line, 257, 13)));
    d.SetContractorName(KpmText(line, 53, 70));
    d.SetContractorAddress(KpmText(line, 123, 50));
    d.SetDescription(KpmText(line, 173, 40));
    if (d.description.empty()) d.SetDescriptionFromKind();
    d.netZero = kpm.Amount(308);
    d.netExempt = kpm.Amount(344);
    d.netNotSubject += kpm.Amount(476);
    std::vector<ImportVatLine> rates;
    AddKpmRate(rates, kpm, 558, 570, 2300);
    AddKpmRate(rates, kpm, 272, 356, 2200);
    AddKpmRate(rates, kpm, 332, 392, 1200);
    AddKpmRate(rates, kpm, 534, 546, 800);
    AddKpmRate(rates, kpm, 296, 380, 700);
    AddKpmRate(rates, kpm, 284, 368, 600);
    AddKpmRate(rates, kpm, 510, 522, 500);
    AddKpmRate(rates, kpm, 582, 594, 400);
    AddKpmRate(rates, kpm, 320, 404, 300);
    const bool anyRate = !rates.empty();
    DistributeVatLines(d, result, farmer, rates);
    if (d.inVat && (anyRate || !d.netZero.IsZero() || !d.netExempt.IsZero() || !d.netNotSubject.IsZero())) {
      d.ComputeTotals();
    } else {
      d.inVat = 0;
      d.bookAmount = d.GrossTotal();
    }
    const std::string_view advance = KpmField(line, 651, 1);
    const std::string related = KpmText(line, 652, 20);
    if (advance == "2") {
      if (d.group == 1 && d.inVat) {
        d.freeColumnAmount = d.NetTotal();
        d.bookAmount = CAmount();
        d.SetRemarks("zaliczka");
      }
      const auto it = related.empty() ? advances.end() : advances.find(related);
      if (related.empty()) {
        advances[d.GetNumber()] = d.NetTotal();
      } else if (it != advances.end()) {
        const CAmount sum = it->second + d.NetTotal();
        advances.erase(it);
        advances[d.GetNumber()] = sum;
      }
    } else if (advance == "1") {
      d.bookAmount = d.NetTotal();
      const auto it = advances.find(related);
      if (!related.empty() && it != advances.end()) {
        d.bookAmount += it->second;
        advances.erase(it);
      } else if (!related.empty()) {
        result.SetError(11, "");
      }
    }
    list.emplace_back(d, std::vector<DocPayment>(), result);
  }
  if (!ended && MsgBox("Plik może być niekompletny, bo brak wiersza kończącego",
                       MB_OKCANCEL | MB_ICONWARNING) != IDOK)
    return FinishImport(list, start, true);
  CheckImportedSums(list, start, file);
  return FinishImport(list, start, false);
}
