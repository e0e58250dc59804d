#include "docformats/epp/eppreader.h"

#include <map>

#include "bank/currency/conversions.h"
#include "base/dates/month.h"
#include "base/msgbox/msgbox.h"
#include "base/text/identifiers.h"
#include "docformats/epp/eppline.h"
#include "firms/address.h"
#include "vatrates/rates/vatrates.h"

namespace {

constexpr const char* kVersions[] = {"1.05", "1.05.1", "1.05.3", "1.05.4", "1.05.5", "1.06",
                                     "1.07", "1.08",   "1.09",   "1.10",   "1.11"};
constexpr const char* kMarkers = "DOKUMENTYZNACZNIKIJPKVAT";

bool Ask(const std::string& text) {
  return MsgBox(text, MB_OKCANCEL | MB_DEFBUTTON2 | MB_ICONEXCLAMATION) == IDOK;
}

std::string Lower(std::string_view s) {
  std::string out;
  for (const char c : s) out += static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
  return out;
}

// The document kinds by header type; false for a type that is no document.
bool SetKind(const EppLine& r, const DocImportContext& c, int special, int transaction, DocRecord& d, bool& farmer) {
  const std::string_view type = r.Field(0);
  const auto sale = [&d] { d.group = 1, d.subKind = 1; };
  const auto purchase = [&d] {
    d.group = 2, d.subKind = 1, d.salesRelation = 1, d.vatDueKind = 0;
  };
  if (type == "FS" || type == "KFS" || type == "RS" || type == "KRS" ||
      (c.importReceipts && (type == "PA" || type == "ZW"))) {
    sale();
  } else if (type == "FM" || type == "KFM") {
    sale();
    d.proc |= procmark::kMR_UZ;
  } else if (type == "FZ" || type == "KFZ" || type == "FR") {
    purchase();
    d.deductVat = 1;
    farmer = type == "FR";
  } else if (type == "RZ" || type == "KRZ") {
    purchase();
    d.deductVat = 0;
    d.netToBook = 0;
  } else if (type == "FWN" || type == "KWN" || type == "FWO" || type == "KWO") {
    const bool wnt = type == "FWN" || type == "KWN";
    if (!wnt && special == 0) return false;
    purchase();
    d.deductVat = 1;
    d.inBook = special == 72;
    d.vatDueKind = 1;
    if (wnt) {
      if (transaction == 4 || transaction == 11) {
        d.vatDueKind = 2;
        d.vatFlags &= static_cast<std::uint8_t>(~vatflag::kArt28b);
      }
      if (transaction == 7 || transaction == 13) d.vatDueKind = 4;
      if (transaction == 10) d.vatDueKind = 1;
    }
  } else {
    return false;
  }
  return true;
}

struct OpenDoc {
  std::string_view file;
  DocRecord doc;
  ImportResult result;
  std::vector<ImportVatLine> lines;
  CAmount sum1, sum2;
  std::int32_t rate = 10;
  bool farmer = false;
  int special = 0;
  int transaction = 0;
};

CAmount ToPln(CAmount a, std::int32_t rate) { return rate == 10 ? a : AmountToPlnAtRate(a, rate, true); }

void ReadContent(const EppLine& r, OpenDoc& o) {
  if (r.FieldCount() <= 4) throw EppException{r.line(), "nieprawidłowa ilość pól"};
  DocRecord& d = o.doc;
  CAmount net = r.GetAmount(2, 2, o.file, o.result), vat = r.GetAmount(3, 2, o.file, o.result);
  if (r.FieldCount() == 14) {
    o.sum1 += net;
    o.sum2 += r.GetAmount(5, 2, o.file, o.result);
  }
  if (net.IsZero() && vat.IsZero()) return;
  d.inVat = 1;
  net = ToPln(net, o.rate);
  vat = ToPln(vat, o.rate);
  const std::string symbol = Lower(r.Field(0));
  if (symbol == "zw") {
    d.netExempt = net;
  } else if (symbol == "ex") {
    d.netZero = net, d.zeroRateKind = 1;
  } else if (symbol == "ue") {
    d.netZero = net;
    if (d.group == 1) {
      d.zeroRateKind = 2;
      d.vatFlags |= vatflag::kArt100;
      if (o.transaction == 3) d.vatFlags |= vatflag::kTriangular;
    } else {
      d.inVat = 0;
    }
  } else if (symbol == "npo") {
    d.netNotSubject = net;
  } else if (symbol == "oo") {
    d.netBasic = net, d.vatDueKind = 3;
  } else {
    const CAmount rate = r.GetAmount(1, 2, o.file, o.result);
    int percent = 0;
    if (!ReadOutsideInteger(symbol, percent, 0, 100) || rate != CAmount::FromParts(percent, 0)) {
      o.result.SetError(10, "nieznana stawka VAT: " + r.Text(0));
    } else if (percent == 0) {
      d.netZero = net;
    } else if (o.lines.size() < kMaxImportVatLines) {
      o.lines.push_back({net, vat, static_cast<std::uint16_t>(percent * 100)});
    }
  }
}

void ReadMarkers(const EppLine& r, std::string_view file, const std::map<std::string, std::size_t>& keys,
                 std::vector<ImportedDocument>& list) {
  if (r.FieldCount() < 28) throw EppException{r.line(), "nieprawidłowa ilość pól"};
  const auto it = keys.find(std::string(r.Field(0)));
  if (it == keys.end()) return;
  DocRecord& d = list[it->second].document;
  ImportResult& result = list[it->second].result;
  static const std::int32_t kBits[] = {64, 32, 16, 128, 256, 2, 4, 512, 1024, 2048, 4096, 8192, 1, 8};
  for (int i = 1; i <= 14; ++i)
    if (r.GetInteger(i, file, result) != 0) d.proc |= kBits[i - 1];
  for (int i = 15; i <= 27; ++i)
    if (r.GetInteger(i, file, result) != 0) d.GTU |= 1 << (i - 15);
  if (r.FieldCount() > 28) {
    const auto t = r.GetInteger(28, file, result);
    if (d.group == 1) {
      if (t == 1) d.jpkDocType = 3;
      if (t == 2) d.jpkDocType = 2;
      if (t == 3) d.jpkDocType = 1;
    } else {
      if (t == 2) d.jpkDocType = 2;
      if (t == 4) d.jpkDocType = 1;
      if (t == 5) d.jpkDocType = 3;
    }
  }
}

void FinishDocument(OpenDoc& o, const std::string& key, std::map<std::string, std::size_t>& keys,
                    std::vector<ImportedDocument>& list) {
  DocRecord& d = o.doc;
  if (d.inVat) {
    DistributeVatLines(d, o.result, o.farmer, o.lines);
    d.ComputeTotals();
    const int t = o.transaction;
    if (d.group == 1) {
      if (t == 4) d.vatFlags |= vatflag::kArt100;
      if (t == 6) d.vatDueKind = 3;
      if (t == 12) d.vatFlags &= static_cast<std::uint8_t>(~vatflag::kNotSubjectNoDeduction);
    } else if (d.vatDueKind == 0) {
      if (t == 1) d.vatDueKind = 2;
      if (t == 2) d.vatDueKind = 1;
      if (t == 3) d.vatDueKind = 1, d.vatFlags |= vatflag::kTriangular;
      if (t == 13) d.vatDueKind = 4, d.proc |= procmark::kIMP;
      if (t == 14 || t == 21) d.vatDueKind = 3;
    }
  }
  if (o.special == 37 && d.group == 1 && d.inVat) {
    d.bookAmount = CAmount();
    d.freeColumnAmount = ToPln(o.sum1, o.rate);
    d.SetRemarks("zaliczka");
  }
  if (o.special == 39) d.bookAmount = ToPln(o.sum2, o.rate);
  keys[key] = list.size();
  list.emplace_back(d, std::vector<DocPayment>(), o.result);
}

// The header of one document; false when it is none.
bool ReadHeader(const EppLine& r, const DocImportContext& c, OpenDoc& o) {
  DocRecord& d = o.doc;
  // A status, special status or transaction kind not read leaves the header
  // a document, shown with the value and not booked.
  const auto status = r.GetInteger(1, o.file, o.result);
  o.transaction = static_cast<int>(r.GetInteger(54, o.file, o.result));
  o.special = static_cast<int>(r.GetInteger(40, o.file, o.result));
  if (!o.result.unread) {
    if (status != 1 && status != 3) return false;
    if (o.transaction >= 15 && o.transaction <= 20) return false;
  }
  if (!SetKind(r, c, o.special, o.transaction, d, o.farmer)) return false;
  const bool revenue = d.group == 1;
  d.SetNumber(revenue || r.Field(4).empty() ? r.Text(6) : r.Text(4));
  d.DeriveOrd(c.salesNumberPattern);
  d.SetContractorNip(StripBlanks(r.Text(17)));
  d.SetContractorName(r.Text(12));
  d.SetContractorAddress(JoinCommaSeparated(JoinPrefixedValue(r.Text(15), r.Text(14)), r.Text(16)));
  d.SetDescription(r.Text(19));
  if (c.categoriesAsAccounts)
    d.SetAccount(r.Text(18));
  else if (d.description.empty())
    d.SetDescriptionFromKind();
  d.InvDate = r.GetDate(21, o.file, o.result);
  const PackedDate received = r.GetDate(23, o.file, o.result);
  d.DocDate = !revenue && received ? received : d.InvDate;
  d.receiptDate = d.entryDate = d.DataVAT = d.cy_date = d.DocDate;
  d.AgeDate = r.GetDate(34, o.file, o.result);
  CheckImportMonth(d, o.result, c);
  MonthIndex m;
  m.SetFromPackedDate(d.InvDate ? d.InvDate : received);
  d.vatRateSet = static_cast<std::uint8_t>(VatScaleForMonth(m) + 1);
  // No currency is the złoty: its rate field may be empty.
  if (!r.Field(46).empty() && r.Field(46) != "PLN")
    o.rate = ImportExchangeRate(r.Text(47), '.', LinePlace(o.file, static_cast<std::size_t>(r.line()), 48), o.result);
  d.bookAmount = ToPln(r.GetAmount(29, 2, o.file, o.result), o.rate);
  d.inVat = 0;
  return true;
}

enum class EppOutcome { kRead, kRefused };

EppOutcome ReadRecords(EppLine& r, std::string_view file, const DocImportContext& c,
                       std::vector<ImportedDocument>& list) {
  if (!r.Read(false) || !r.IsSection("[INFO]")) throw EppException{r.line(), "brak sekcji [INFO]"};
  if (!r.Read(false) || r.FieldCount() != 24) throw EppException{r.line(), "wadliwa sekcja [INFO]"};
  if (r.FileInteger(1, file) != 0) {
    MsgBox("Ten plik nie nadaje się do importu, bo nie służy do księgowania.\nTworząc plik w Subiekcie "
           "należy wybrać opcję \"Wyślij dane do biura rachunkowego\".",
           MB_ICONEXCLAMATION);
    return EppOutcome::kRefused;
  }
  bool known = false;
  for (const char* v : kVersions) known = known || r.Field(0) == v;
  if (!known && !Ask("Niewłaściwa wersja formatu pliku")) return EppOutcome::kRefused;
  const bool cp852 = r.FileInteger(2, file) == 852;
  const std::string fileNip = DigitsOnly(r.Field(10));
  if (!r.Field(10).empty() && fileNip != DigitsOnly(c.firmNip)) {
    const std::string name = r.Text(5);
    const std::string quoted = name.empty() ? "" : " \"" + name + "\"";
    if (!Ask("Plik pochodzi z firmy" + quoted + ", której NIP " + r.Text(10) +
             " jest inny niż bieżącej firmy"))
      return EppOutcome::kRefused;
  }
  if (r.FileInteger(15, file) != 0) {
    const PackedDate from = r.FileDate(16, file), to = r.FileDate(17, file);
    const auto other = [&c](PackedDate p) { return PackedYear(p) != c.year || PackedMonth(p) != c.month; };
    if ((other(from) || other(to)) &&
        !Ask("Dane pochodzą z okresu od " + FormatPackedDate(from) + " do " + FormatPackedDate(to) +
             ", który nie zawiera się w wybranym miesiącu"))
      return EppOutcome::kRefused;
  }
  std::map<std::string, std::size_t> keys;
  if (!r.Read(cp852)) return EppOutcome::kRead;
  if (!r.IsSection("[NAGLOWEK]")) throw EppException{r.line(), "powinien byc nagłówek"};
  bool more = true;
  while (more) {
    if (!r.Read(cp852)) throw EppException{r.line(), "pusty nagłówek"};
    OpenDoc o;
    o.file = file;
    o.doc.Init(c.registerKind, MakePackedDate(c.year, c.month, 1), c.lumpSumRate);
    bool accepted = false, markers = false;
    std::string key;
    if (r.FieldCount() < 61) {
      markers = r.Field(0) == kMarkers && !keys.empty();
    } else {
      accepted = ReadHeader(r, c, o);
      key = std::string(r.Field(0)) + " " + std::string(r.Field(6));
    }
    more = r.Read(cp852);
    if (more && !r.IsSection("[ZAWARTOSC]")) throw EppException{r.line(), "powinna być nazwa sekcji"};
    while (more && (more = r.Read(cp852)) && !r.IsSection("[NAGLOWEK]")) {
      if (accepted) ReadContent(r, o);
      if (markers) ReadMarkers(r, file, keys, list);
    }
    if (accepted) FinishDocument(o, key, keys, list);
  }
  return EppOutcome::kRead;
}

}  // namespace

bool ReadEppFile(const std::string& path, const DocImportContext& c, std::vector<ImportedDocument>& list) {
  const std::size_t start = list.size();
  std::string bytes;
  if (!ReadImportTextFile(path, bytes)) return false;
  EppLine r(bytes);
  const std::string file = ImportFileName(path);
  EppOutcome outcome = EppOutcome::kRefused;
  try {
    outcome = ReadRecords(r, file, c, list);
  } catch (const EppException& e) {
    MsgBox("Błąd w " + std::to_string(e.line) + ". wierszu pliku:\n" + e.message, MB_ICONSTOP);
  }
  if (outcome == EppOutcome::kRead && c.categoriesAsAccounts) ApplyAccounts(list, start, c);
  if (outcome == EppOutcome::kRead) CheckImportedSums(list, start, file);
  return FinishImport(list, start, outcome != EppOutcome::kRead);
}
