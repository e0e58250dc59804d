/*
 * Turns a text of nested blocks and "key = value" lines into imported documents. A stack of open
 * sections decides which field a line fills: Open clears the object its block collects, Key fills
 * it, and Close passes it on, from VAT item to register, from register or payment to document, and
 * from document to the list. Whatever depends on several keys is worked out at the closing brace.
 * A fault of the format stops the reading, while trouble with a document's content is noted in its
 * ImportResult and the reading goes on.
 */
#include "exchange/docs/ams/amsreader.h"

#include <cstdlib>

#include "bank/currency/ratetext.h"
#include "base/msgbox/msgbox.h"
#include "base/text/ansi.h"
#include "base/xml/xmldate.h"
#include "documents/record/doccodes.h"
#include "firms/address.h"

namespace {
namespace ams {

// 127 blocks may be open at once; opening one more is a fault.
constexpr std::size_t kMaxDepth = 127;
constexpr std::size_t kMaxMarksText = 2047;
constexpr std::size_t kMaxLine = 10240;  // as the other text formats

enum class Section { kOther, kDocument, kRegister, kVatItem, kPayment, kContractor, kCurrency };

CAmount Amount(std::string_view text) {
  CAmount a;
  a.Parse(text);
  return a;
}


// Also drops a trailing carriage return, which would otherwise hide the brace that Read looks for
// at the end of a line.
std::string_view Trim(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r')) s.remove_suffix(1);
  return s;
}

struct Address {
  std::string street, house, flat, town, postal;
};

// gtu is a bit mask. art100 is set by a nested VAT item when that item closes.
struct Register {
  CAmount net, vat;
  std::string rate;
  std::int32_t gtu = 0;
  bool art100 = false;
};

// Both sides of the settlement are kept as text, because which one counts is known only when the
// block ends.
struct Payment {
  PackedDate date = 0;
  bool first = false, second = false;
  std::string amount1, amount2, currency1, currency2, rate1, rate2;
};

struct VatItem {
  std::string rate, service, eu;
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
  // vatData opens the VAT part of CloseDocument; a register with an amount or the WDT handling
  // sets it.
  bool cancelled = false, exportFlag = false, farmer = false, vatData = false, currencyDone = false;
};

class AmsFile {
 public:
  AmsFile(const DocImportContext& c, std::vector<ImportedDocument>& list) : c_(c), list_(list) {}

  // False on a fault of the format, told with its line.
  bool Read(std::string_view bytes) {
    // These are views into bytes, which must stay alive and unchanged throughout the loop.
    const std::vector<std::string_view> lines = SplitImportLines(bytes);
    if (!CheckImportLineLengths(lines, kMaxLine)) return false;
    std::size_t line = 0;
    for (std::string_view l : lines) {
      // Counted before blank and comment lines are skipped, so that a reported number matches the
      // file.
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
        // The key stays in the file's bytes, as the names it is compared with are plain ASCII;
        // only the value is converted. Lines with an empty key or value are dropped, so Key never
        // sees an empty value.
        const std::string_view key = Trim(l.substr(0, eq)), value = Trim(l.substr(eq + 1));
        if (!key.empty() && !value.empty()) Key(key, AnsiToUtf8(value));
      }
    }
    // A block left open at the end is reported with the number of the last line.
    return open_.empty() || Fault(line);
  }

 private:
  bool Fault(std::size_t line) {
    MsgBox("Błąd w linii nr " + std::to_string(line) + ".\nPlik nie jest zgodny z formatem 3.0", MB_ICONSTOP);
    return false;
  }

  // For other kinds of register, Rejestr blocks open as kOther and their contents are ignored.
  bool Vat() const { return c_.registerKind == regkind::kLumpSumVat || c_.registerKind == regkind::kBookVat; }
  bool Foreign() const { return !doc_.currency.empty(); }

  // A section is recognised only under its expected parent. Anything else is still pushed, as
  // kOther, so that its closing brace pairs up and its keys are skipped.
  void Open(const std::string& name) {
    const Section parent = open_.empty() ? Section::kOther : open_.back();
    Section s = Section::kOther;
    if (open_.empty() && name == "Dokument") {
      s = Section::kDocument;
      // A fresh document, so that nothing of the previous one carries over. Its dates start from
      // the first day of the imported month.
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
    // An item closes before the register around it, so art100 is in place when CloseRegister reads
    // it. All three values have to agree.
    if (s == Section::kVatItem && ParsePercentHundredths(item_.rate) == -200 && item_.service == "1" &&
        item_.eu == "1")
      register_.art100 = true;
  }

  // Called for the document's own lines as well as for the buyer and seller blocks, so the
  // contractor's data may stand in either place.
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
    // Only a three-letter code other than PLN counts as foreign: "EUR" is kept, "PLN" empties the
    // field.
    if (key == "waluta" && !c_.convertForeignToPln) doc_.currency = v.size() == 3 && v != "PLN" ? v : "";
    if (key == "kurs") doc_.rate = ParseExchangeRate(v);
  }

  void Key(std::string_view key, const std::string& v) {
    DocRecord& d = doc_.d;
    switch (open_.back()) {
      case Section::kDocument:
        if (key == "anulowany") doc_.cancelled = v == "1";
        if (key == "dozaplaty") doc_.toPay = Amount(v);
        // Keys apply in file order and the last one wins. This one sets six dates; a later
        // dataZakupu replaces five of them and leaves InvDate.
        if (key == "data") d.DocDate = d.DataVAT = d.receiptDate = d.entryDate = d.InvDate = d.cy_date = ParseXmlDate(v);
        if (key == "dataWystawienia") d.InvDate = ParseXmlDate(v);
        if (key == "dataSprzedazy" || key == "dataZakupu")
          d.DocDate = d.DataVAT = d.receiptDate = d.entryDate = d.cy_date = ParseXmlDate(v);
        if (key == "terminPlatnosci" || key == "plattermin") d.AgeDate = ParseXmlDate(v);
        if (key == "Datawpl") d.receiptDate = ParseXmlDate(v);
        if (key == "kod") d.SetNumber(v);
        if (key == "kod_obcy") doc_.foreignNumber = v;
        // Which amount is taken depends on the currency known at this line, so "waluta" has to
        // come before the amounts, here and in the registers.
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
        if (key == "stawka") register_.rate = v;
        if (key == "JPK_V7" && v.starts_with("GTU_")) {
          const long n = std::strtol(v.c_str() + 4, nullptr, 10);
          // GTU_01 sets bit 0 and GTU_13 sets bit 12 (4096). Base 10 is given explicitly, so the
          // leading zero of "08" does not mean octal.
          if (n >= 1 && n <= 13) register_.gtu = 1 << (n - 1);
        }
        break;
      case Section::kVatItem:
        if (key == "Stawka") item_.rate = v;
        if (key == "Usluga") item_.service = v;
        if (key == "UE") item_.eu = v;
        break;
      case Section::kPayment:
        // data_pn wins wherever it stands; "data" only fills a date that is still missing.
        if (key == "data_pn" || (key == "data" && !payment_.date)) payment_.date = ParseXmlDate(v);
        if (key == "rejestr_platnosci1") payment_.first = true;
        if (key == "rejestr_platnosci2") payment_.second = true;
        if (key == "wartrozl1") payment_.amount1 = v;
        if (key == "wartrozl2") payment_.amount2 = v;
        if (key == "waluta1") payment_.currency1 = v;
        if (key == "waluta2") payment_.currency2 = v;
        if (key == "kursrozl1") payment_.rate1 = v;
        if (key == "kursrozl2") payment_.rate2 = v;
        break;
      case Section::kContractor:
        ContractorKey(key, v);
        break;
      case Section::kCurrency:
        if (doc_.currencyDone) break;
        // This line marks the VAT rate's block as the final one: the rest of it and any later
        // currency blocks are ignored. Until then each block overwrites the one before.
        if (key == "dane" && v == "kurs VAT") {
          doc_.currencyDone = true;
          break;
        }
        CurrencyKey(key, v);
        if (key == "data") {
          const PackedDate date = ParseXmlDate(v);
          // A zero date falls back to the document date read so far.
          d.cy_date = date ? date : d.DocDate;
        }
        break;
      case Section::kOther:
        break;
    }
  }

  // The symbol is tried as PLAC, an expense symbol, WDT and finally an invoice symbol; the first
  // match ends the search.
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
    // Returns before the rate is looked at, so an empty register with an unknown rate is no error.
    if (r.net.IsZero() && r.vat.IsZero()) return;
    const std::int64_t rate = ParsePercentHundredths(r.rate);
    // The upper limit also keeps the rate within 16 bits. A higher rate, or a line beyond
    // kMaxImportVatLines, ends in error 10 below.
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
    // Marks add up over all registers of the document, including one whose rate was refused.
    d.GTU |= r.gtu;
    doc_.vatData = true;
  }

  void ClosePayment() {
    const Payment& p = payment_;
    // The second side counts only if it alone was named; with both or neither the first is used.
    const bool second = p.second && !p.first;
    DocPayment pay;
    pay.date = p.date;
    pay.amount = Amount(second ? p.amount2 : p.amount1);
    const std::string& currency = second ? p.currency2 : p.currency1;
    if (currency.size() == 3 && currency != "PLN") {
      pay.currency = currency;
      pay.rate1 = ParseExchangeRate(second ? p.rate1 : p.rate2);
      pay.rate2 = ParseExchangeRate(second ? p.rate2 : p.rate1);
    } else {
      pay.currency = "PLN";
      pay.rate1 = pay.rate2 = 10;
    }
    // An entry without a date or an amount is no payment and is left out silently.
    if (!pay.date || pay.amount.IsZero()) return;
    if (doc_.payments.size() < static_cast<std::size_t>(kMaxDocPayments))
      doc_.payments.push_back(pay);
    else
      doc_.result.SetError(12, "więcej niż 256 płatności");
  }

  void CloseDocument() {
    Document& o = doc_;
    DocRecord& d = o.d;
    // Tested only here, as the cancelling key may stand anywhere in the block.
    if (o.cancelled) return;
    // The type decides the group only when no handling was given. It has to come before the tests
    // of d.group below.
    if (o.handling.empty() && o.type == "FVZ") d.group = 2;
    CheckImportMonth(d, o.result, c_, true);
    const Address& a = o.address;
    d.SetContractorAddress(
        JoinCommaSeparated(JoinPrefixedValue(a.postal, a.town), FormatStreetLine(a.street, a.house, a.flat)));
    // Outside group 1 the contractor's number replaces the one read from "kod".
    if (d.group != 1 && !o.foreignNumber.empty()) d.SetNumber(o.foreignNumber);
    d.DeriveOrd(c_.salesNumberPattern);
    d.SetDescriptionFromKind();
    if (o.vatData) {
      d.inVat = 1;
      if (d.zeroRateKind != 2 && !d.netZero.IsZero()) d.zeroRateKind = o.exportFlag ? 1 : 0;
      // A foreign WDT document may come without a zero-rate register; its book amount then becomes
      // the zero-rate net.
      if (d.zeroRateKind == 2 && Foreign() && d.netZero.IsZero()) d.netZero = d.bookAmount;
      DistributeVatLines(d, o.result, o.farmer, o.lines);
      std::size_t at = 0;
      // Splits the marks at commas. "A, B" has length 4: the first pass takes "A" and moves to 2,
      // the second takes "B" and moves to 5, which ends the loop. A trailing comma only yields an
      // empty mark, which is skipped.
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
      // The registers collected these marks before the group was certain; only group 1 keeps them.
      if (d.group != 1) d.GTU = 0;
    }
    if (Foreign()) {
      d.cy_code = o.currency;
      d.xrate = o.rate;
      // Integer division makes any rate from -9 to 9 count as missing, including the 0 of a rate
      // never read.
      if (o.rate / 10 == 0) o.result.SetError(12, "brak kursu waluty");
    }
    d.ComputeTotals();
    if (!o.payments.empty()) {
      d.hasPayments = 1;
      // Payments of a negative document change sign with it: 100 becomes -100. The test needs the
      // book amount, so it follows ComputeTotals.
      if (d.GetBookAmount().IsNegative())
        for (DocPayment& p : o.payments) p.amount = -p.amount;
    } else {
      // Without payment entries, a nonzero amount left to pay still marks the document as having
      // payments.
      d.hasPayments = o.toPay.IsZero() ? 0 : 1;
    }
    list_.emplace_back(d, std::move(o.payments), o.result);
  }

  const DocImportContext& c_;
  std::vector<ImportedDocument>& list_;
  std::vector<Section> open_;
  Document doc_;
  Register register_;
  VatItem item_;
  Payment payment_;
};

}  // namespace ams
}  // namespace

bool ReadAmsFile(const std::string& path, const DocImportContext& c, std::vector<ImportedDocument>& list) {
  // Remembers where this file's documents begin, as the list may already hold others; FinishImport
  // gets this index and whether the reading failed.
  const std::size_t start = list.size();
  std::string bytes;
  if (!ReadImportTextFile(path, bytes)) return false;
  ams::AmsFile file(c, list);
  return FinishImport(list, start, !file.Read(bytes));
}
