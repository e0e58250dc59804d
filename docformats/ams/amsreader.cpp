#include "docformats/ams/amsreader.h"

#include "bank/currency/currencyrate.h"
#include "base/msgbox/msgbox.h"
#include "base/text/ansi.h"
#include "documents/record/doccodes.h"
#include "firms/address.h"

namespace {
namespace ams {

constexpr std::size_t kMaxDepth = 127;
constexpr std::size_t kMaxMarksText = 2047;
constexpr std::size_t kMaxLine = 10240;  // as the other text formats

enum class Section { kOther, kDocument, kRegister, kVatItem, kPayment, kContractor, kCurrency };



std::string_view Trim(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r')) s.remove_suffix(1);
  return s;
}

struct Address {
  std::string street, house, flat, town, postal;
};

struct Register {
  CAmount net, vat;
  std::int64_t rate = 0;  // hundredths of a percent
  std::int32_t gtu = 0;
  bool art100 = false;
};

struct Payment {
  PackedDate date = 0;
  bool first = false, second = false;
  CAmount amount1, amount2;
  std::string currency1, currency2;
  std::int32_t rate1 = 0, rate2 = 0;
};

struct VatItem {
  std::int64_t rate = 0;
  std::string service, eu;
};

// The document being read.
struct Document {
  DocRecord d;
  ImportResult result;
  std::vector<DocPayment> payments;
  std::vector<ImportVatLine> lines;
  Address address;
  std::string foreignNumber, type, marks, handling;
  CAmount toPay;
  std::string currency;  // a foreign currency, else empty
  std::int32_t rate = 0;  // none read
  bool cancelled = false, exportFlag = false, farmer = false, vatData = false, currencyDone = false;
};

class AmsFile {
 public:
  AmsFile(const DocImportContext& c, std::string_view file, std::vector<ImportedDocument>& list)
      : c_(c), file_(file), list_(list) {}

  // False on a fault of the format, told with its line.
  bool Read(std::string_view bytes) {
    const std::vector<std::string_view> lines = SplitImportLines(bytes);
    if (!CheckImportLineLengths(lines, kMaxLine)) return false;
    std::size_t& line = line_;
    line = 0;
    for (std::string_view l : lines) {
      ++line;
      if (const std::size_t comment = l.find("//"); comment != std::string_view::npos) l = l.substr(0, comment);
      l = Trim(l);
      if (l.empty()) continue;
      if (l.back() == '{') {
        if (open_.size() >= kMaxDepth) return Fault(line);
        Open(AnsiToUtf8(Trim(l.substr(0, l.size() - 1))));
      } else if (l.back() == '}') {
        if (open_.empty()) return Fault(line);
        Close();
      } else if (const std::size_t eq = l.find('='); eq != std::string_view::npos && !open_.empty()) {
        const std::string_view key = Trim(l.substr(0, eq)), value = Trim(l.substr(eq + 1));
        if (!key.empty() && !value.empty()) {
          key_ = key;
          Key(key, AnsiToUtf8(value));
        }
      }
    }
    return open_.empty() || Fault(line);
  }

 private:
  bool Fault(std::size_t line) {
    MsgBox("Błąd w linii nr " + std::to_string(line) + ".\nPlik nie jest zgodny z formatem 3.0", MB_ICONSTOP);
    return false;
  }

  // The values of the line being read, each read whole; a value not read is
  // told in the document's result with its line and key.
  ValuePlace Here() const {
    ValuePlace at;
    at.file = file_;
    at.line = line_;
    at.kind = "klucz";
    at.name = key_;
    return at;
  }
  CAmount Amount(std::string_view v) { return ImportAmount(v, AmountForm(), Here(), doc_.result); }
  PackedDate Date(std::string_view v) { return ImportDate(v, DateForm(), Here(), doc_.result); }
  std::int32_t Rate(std::string_view v) { return ImportExchangeRate(v, '.', Here(), doc_.result); }
  std::int64_t Percent(std::string_view v) { return ImportPercent(v, AmountForm(), Here(), doc_.result); }
  std::int32_t Gtu(std::string_view v) {
    const auto n = ImportInteger(v.substr(4), 1, 13, Here(), doc_.result);
    return n >= 1 && n <= 13 ? 1 << (n - 1) : 0;
  }

  bool Vat() const { return c_.registerKind == regkind::kLumpSumVat || c_.registerKind == regkind::kBookVat; }
  bool Foreign() const { return !doc_.currency.empty(); }

  void Open(const std::string& name) {
    const Section parent = open_.empty() ? Section::kOther : open_.back();
    Section s = Section::kOther;
    if (open_.empty() && name == "Dokument") {
      s = Section::kDocument;
      doc_ = Document();
      doc_.d.Init(c_.registerKind, MakePackedDate(c_.year, c_.month, 1), c_.lumpSumRate);
      doc_.d.inVat = 0;
    } else if (parent == Section::kDocument && name == "Rejestr" && Vat()) {
      s = Section::kRegister;
      register_ = Register();
    } else if (parent == Section::kRegister && (name == "Pozycja VAT" || name == "pozycja VAT")) {
      s = Section::kVatItem;
      item_ = VatItem();
    } else if (parent == Section::kDocument && (name == "Handel_RL" || name == "RozliczenieDok")) {
      s = Section::kPayment;
      payment_ = Payment();
    } else if (parent == Section::kDocument && (name == "Dane nabywcy" || name == "Dane sprzedawcy")) {
      s = Section::kContractor;
    } else if (parent == Section::kDocument && name == "AtrybutWaluta" && !doc_.currencyDone &&
               !c_.convertForeignToPln) {
      s = Section::kCurrency;
    }
    open_.push_back(s);
  }

  void Close() {
    const Section s = open_.back();
    open_.pop_back();
    if (s == Section::kDocument) CloseDocument();
    if (s == Section::kRegister) CloseRegister();
    if (s == Section::kPayment) ClosePayment();
    if (s == Section::kVatItem && item_.rate == -200 && item_.service == "1" && item_.eu == "1")
      register_.art100 = true;
  }

  void ContractorKey(std::string_view key, const std::string& v) {
    DocRecord& d = doc_.d;
    Address& a = doc_.address;
    if (key == "khnazwa") d.SetContractorName(v);
    if (key == "khnip") d.SetContractorNip(v);
    if (key == "khadres" || key == "KhUlica") a.street = v;
    if (key == "khdom" || key == "KhDomu") a.house = v;
    if (key == "khlokal" || key == "KhLokal") a.flat = v;
    if (key == "khmiasto") a.town = v;
    if (key == "khkodpocz") a.postal = v;
  }

  void CurrencyKey(std::string_view key, const std::string& v) {
    if (key == "waluta" && !c_.convertForeignToPln) doc_.currency = v.size() == 3 && v != "PLN" ? v : "";
    if (key == "kurs") doc_.rate = Rate(v);
  }

  void Key(std::string_view key, const std::string& v) {
    DocRecord& d = doc_.d;
    switch (open_.back()) {
      case Section::kDocument:
        if (key == "anulowany") doc_.cancelled = v == "1";
        if (key == "dozaplaty") doc_.toPay = Amount(v);
        if (key == "data") d.DocDate = d.DataVAT = d.receiptDate = d.entryDate = d.InvDate = d.cy_date = Date(v);
        if (key == "dataWystawienia") d.InvDate = Date(v);
        if (key == "dataSprzedazy" || key == "dataZakupu")
          d.DocDate = d.DataVAT = d.receiptDate = d.entryDate = d.cy_date = Date(v);
        if (key == "terminPlatnosci" || key == "plattermin") d.AgeDate = Date(v);
        if (key == "Datawpl") d.receiptDate = Date(v);
        if (key == "kod") d.SetNumber(v);
        if (key == "kod_obcy") doc_.foreignNumber = v;
        if ((key == "wkwota" && Foreign()) || (key == "kwota" && !Foreign())) d.bookAmount = Amount(v);
        if (key == "typ_dk") doc_.type = v;
        if (key == "JPK_V7") doc_.marks = v.substr(0, kMaxMarksText);
        if (key == "symbol FK" && (v == "FVR" || v == "FRK")) doc_.farmer = true;
        if (key == "obsluguj jak") Handling(v);
        CurrencyKey(key, v);
        ContractorKey(key, v);
        break;
      case Section::kRegister:
        if ((key == "netto" && !Foreign()) || (key == "nettoWaluta" && Foreign())) register_.net = Amount(v);
        if ((key == "vat" && !Foreign()) || (key == "vatWaluta" && Foreign())) register_.vat = Amount(v);
        if (key == "stawka") register_.rate = Percent(v);
        if (key == "JPK_V7" && v.starts_with("GTU_")) {
          if (const std::int32_t gtu = Gtu(v)) register_.gtu = gtu;
        }
        break;
      case Section::kVatItem:
        if (key == "Stawka") item_.rate = Percent(v);
        if (key == "Usluga") item_.service = v;
        if (key == "UE") item_.eu = v;
        break;
      case Section::kPayment:
        if (key == "data_pn" || (key == "data" && !payment_.date)) payment_.date = Date(v);
        if (key == "rejestr_platnosci1") payment_.first = true;
        if (key == "rejestr_platnosci2") payment_.second = true;
        if (key == "wartrozl1") payment_.amount1 = Amount(v);
        if (key == "wartrozl2") payment_.amount2 = Amount(v);
        if (key == "waluta1") payment_.currency1 = v;
        if (key == "waluta2") payment_.currency2 = v;
        if (key == "kursrozl1") payment_.rate1 = Rate(v);
        if (key == "kursrozl2") payment_.rate2 = Rate(v);
        break;
      case Section::kContractor:
        ContractorKey(key, v);
        break;
      case Section::kCurrency:
        if (doc_.currencyDone) break;
        if (key == "dane" && v == "kurs VAT") {
          doc_.currencyDone = true;
          break;
        }
        CurrencyKey(key, v);
        if (key == "data") {
          const PackedDate date = Date(v);
          d.cy_date = date ? date : d.DocDate;
        }
        break;
      case Section::kOther:
        break;
    }
  }

  void Handling(const std::string& v) {
    DocRecord& d = doc_.d;
    doc_.handling = v;
    if (v.starts_with("PLAC")) {
      d.group = 4, d.subKind = 2;
      return;
    }
    if (ApplyExpenseSymbol(v, d, doc_.exportFlag)) return;
    if (v == "WDT") {
      d.inBook = 1, d.zeroRateKind = 2;
      doc_.vatData = true;
      return;
    }
    ApplyInvoiceSymbol(v, d, doc_.farmer);
  }

  void CloseRegister() {
    DocRecord& d = doc_.d;
    const Register& r = register_;
    if (r.net.IsZero() && r.vat.IsZero()) return;
    const std::int64_t rate = r.rate;
    if (rate > 0 && rate <= 10000 && doc_.lines.size() < kMaxImportVatLines) {
      doc_.lines.push_back({r.net, r.vat, static_cast<std::uint16_t>(rate)});
    } else if (rate == 0) {
      d.netZero += r.net;
    } else if (rate == -100) {
      d.netExempt += r.net;
    } else if (rate == -200) {
      d.netNotSubject += r.net;
      if (r.art100) d.vatFlags |= vatflag::kArt100;
    } else {
      doc_.result.SetError(10, "");
    }
    d.GTU |= r.gtu;
    doc_.vatData = true;
  }

  void ClosePayment() {
    const Payment& p = payment_;
    const bool second = p.second && !p.first;
    DocPayment pay;
    pay.date = p.date;
    pay.amount = second ? p.amount2 : p.amount1;
    const std::string& currency = second ? p.currency2 : p.currency1;
    if (currency.size() == 3 && currency != "PLN") {
      pay.currency = currency;
      pay.rate1 = second ? p.rate1 : p.rate2;
      pay.rate2 = second ? p.rate2 : p.rate1;
    } else {
      pay.currency = "PLN";
      pay.rate1 = pay.rate2 = 10;
    }
    if (!pay.date || pay.amount.IsZero()) return;
    if (doc_.payments.size() < static_cast<std::size_t>(kMaxDocPayments))
      doc_.payments.push_back(pay);
    else
      doc_.result.SetError(12, "więcej niż 256 płatności");
  }

  void CloseDocument() {
    Document& o = doc_;
    DocRecord& d = o.d;
    if (o.cancelled) return;
    if (o.handling.empty() && o.type == "FVZ") d.group = 2;
    CheckImportMonth(d, o.result, c_, true);
    const Address& a = o.address;
    d.SetContractorAddress(
        JoinCommaSeparated(JoinPrefixedValue(a.postal, a.town), FormatStreetLine(a.street, a.house, a.flat)));
    if (d.group != 1 && !o.foreignNumber.empty()) d.SetNumber(o.foreignNumber);
    d.DeriveOrd(c_.salesNumberPattern);
    d.SetDescriptionFromKind();
    if (o.vatData) {
      d.inVat = 1;
      if (d.zeroRateKind != 2 && !d.netZero.IsZero()) d.zeroRateKind = o.exportFlag ? 1 : 0;
      if (d.zeroRateKind == 2 && Foreign() && d.netZero.IsZero()) d.netZero = d.bookAmount;
      DistributeVatLines(d, o.result, o.farmer, o.lines);
      std::size_t at = 0;
      while (at <= o.marks.size()) {
        std::size_t comma = o.marks.find(',', at);
        if (comma == std::string::npos) comma = o.marks.size();
        const std::string mark(Trim(std::string_view(o.marks).substr(at, comma - at)));
        at = comma + 1;
        if (mark.empty()) continue;
        const std::uint8_t type = d.group == 1 ? ParseSalesDocType(mark) : ParsePurchaseDocType(mark);
        if (type)
          d.jpkDocType = type;
        else
          d.proc |= d.group == 1 ? ParseProcedureMark(mark) : ParseProcedureMarkOld(mark);
      }
      if (d.group != 1) d.GTU = 0;
    }
    if (Foreign()) {
      d.cy_code = o.currency;
      d.xrate = o.rate;
      if (!IsPositiveRate(o.rate)) o.result.SetError(12, "brak kursu waluty");
    }
    d.ComputeTotals();
    if (!o.payments.empty()) {
      d.hasPayments = 1;
      if (d.GetBookAmount().IsNegative())
        for (DocPayment& p : o.payments) p.amount = -p.amount;
    } else {
      d.hasPayments = o.toPay.IsZero() ? 0 : 1;
    }
    list_.emplace_back(d, std::move(o.payments), o.result);
  }

  const DocImportContext& c_;
  std::string_view file_;
  std::vector<ImportedDocument>& list_;
  std::size_t line_ = 0;
  std::string_view key_;
  std::vector<Section> open_;
  Document doc_;
  Register register_;
  VatItem item_;
  Payment payment_;
};

}  // namespace ams
}  // namespace

bool ReadAmsFile(const std::string& path, const DocImportContext& c, std::vector<ImportedDocument>& list) {
  const std::size_t start = list.size();
  std::string bytes;
  if (!ReadImportTextFile(path, bytes)) return false;
  const std::string name = ImportFileName(path);
  ams::AmsFile file(c, name, list);
  const bool refused = !file.Read(bytes);
  if (!refused) CheckImportedSums(list, start, name);
  return FinishImport(list, start, refused);
}
