#include "docformats/marlo/marloreader.h"

#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <optional>

#include "base/dates/month.h"
#include "base/msgbox/msgbox.h"
#include "base/text/identifiers.h"
#include "docformats/xmltree.h"
#include "documents/record/doccodes.h"
#include "firms/address.h"
#include "vatrates/rates/vatrates.h"

namespace fs = std::filesystem;

namespace {
namespace marlo {

constexpr std::uint16_t kOctober2020 = 24249;

std::string Trimmed(std::string_view s) {
  const auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
  while (!s.empty() && blank(s.front())) s.remove_prefix(1);
  while (!s.empty() && blank(s.back())) s.remove_suffix(1);
  return std::string(s);
}

std::string Text(const XmlNode& n, std::string_view kid) { return Trimmed(n.KidText(kid)); }


std::string WithSlash(std::string folder) {
  if (folder.empty() || folder.back() != '/') folder += '/';
  return folder;
}

// A regular file itself, not through a link.
bool IsPlainFile(const std::string& path) {
  struct stat st {};
  return ::lstat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

// The file's info block: false when it is no Marlo-XML file.
bool ReadInfo(const std::string& path, MarloFile& file) {
  bool marlo = false;
  const XmlFileOutcome outcome = ReadXmlElements(
      path, 2, [](const XmlNode& root) { return root.name == "dokumenty"; },
      [&](const XmlNode& e, const std::string&) {
        if (e.name != "info" || marlo) return;
        const XmlNode* id = e.Kid("id-systemu");
        if (!id) return;
        marlo = true;
        file.nip = DigitsOnly(Text(*id, "nip-firmy"));
        file.systemNumber = Text(*id, "nr-systemu");
      },
      true);
  return outcome == XmlFileOutcome::kRead && marlo;
}

struct Card {
  std::string nip, name, address;
  bool person = false;
};

// One document's type: false for a type the reader does not take.
bool SetType(const std::string& type, const MarloOptions& o, DocRecord& d, bool& internal, std::uint8_t& salesType,
             bool& purchaseSymbols) {
  const auto set = [&d](int group, int subKind, bool book, bool vat) {
    d.group = static_cast<std::uint8_t>(group);
    d.subKind = static_cast<std::uint8_t>(subKind);
    d.inBook = book, d.inVat = vat;
  };
  if (type == "FZ" || type == "KFZ") {
    set(2, 1, true, true), internal = false;
  } else if (type == "FK" || type == "KFK") {
    set(4, 3, true, true), internal = false;
  } else if (type == "FT" || type == "KFT") {
    set(5, 1, false, true), internal = false;
  } else if (type == "FWV" || type == "KFWV") {
    set(2, 1, false, true), internal = true, purchaseSymbols = true;
  } else if (type == "RZ" || type == "KRZ" || type == "FZS" || type == "KFZS") {
    set(2, 1, true, false);
  } else if (type == "FS" || type == "KFS") {
    if (!o.importSales) return false;
    set(1, 1, true, true);
  } else if (type == "SBKF" || type == "KBKF" || type == "UBKF") {
    if (!o.importSales) return false;
    set(1, 1, true, true), salesType = 3;
  } else {
    return false;
  }
  return true;
}

// A rate text after a symbol's prefix: a non-zero decimal number up to 100 %.
std::optional<std::uint16_t> RateOf(std::string_view rest) {
  CAmount percent;
  AmountForm form;
  form.min = CAmount();
  form.max = CAmount::FromParts(100, 0);
  if (rest.empty() || rest.find_first_not_of("0123456789.") != std::string_view::npos ||
      !ReadOutsideAmount(rest, form, percent))
    return std::nullopt;
  const std::int64_t rate = percent.GetRaw() / 100;
  if (rate <= 0 || rate > 10000) return std::nullopt;
  return static_cast<std::uint16_t>(rate);
}

// A value of a document read whole; one not read is told in its result.
CAmount Amount(const std::string& text, std::string_view file, std::string_view element, ImportResult& result) {
  return ImportAmount(text, AmountForm(), ElementPlace(file, element), result);
}

struct Amounts {
  std::vector<std::pair<std::string, ImportVatLine>> rates;  // by the rate's text
  bool any = false;
};

void ReadAmount(const XmlNode& kwota, std::string_view file, bool purchaseSymbols, bool sale, DocRecord& d,
                ImportResult& result, Amounts& a) {
  const XmlNode* symbolNode = kwota.Kid("symbol");
  if (!symbolNode) return;
  const std::string symbol = Trimmed(symbolNode->text);
  struct Prefix {
    const char* text;
    bool vat;
    bool strict;  // an unknown rate is a fault, not passed over
  };
  static const Prefix kPurchase[] = {{"kwd-netto-zakupu-", false, true}, {"kwd-vat-zakupu-", true, true}};
  static const Prefix kOther[] = {{"kwd-netto-transakcji-", false, true},
                                  {"kwd-vat-transakcji-", true, true},
                                  {"kwd-netto-", false, false},
                                  {"kwd-vat-", true, false}};
  const Prefix* match = nullptr;
  std::string rest;
  const auto tryPrefixes = [&](const Prefix* begin, const Prefix* end) {
    for (const Prefix* p = begin; p != end && !match; ++p)
      if (symbol.starts_with(p->text) && symbol.find('-', std::string_view(p->text).size()) == std::string::npos) {
        match = p;
        rest = symbol.substr(std::string_view(p->text).size());
      }
  };
  if (purchaseSymbols)
    tryPrefixes(std::begin(kPurchase), std::end(kPurchase));
  else
    tryPrefixes(std::begin(kOther), std::begin(kOther) + (sale ? 2 : 4));
  if (!match) return;
  const CAmount value = Amount(Text(kwota, "wartosc"), file, "kwota/wartosc", result);
  if (value.IsZero()) return;
  if (rest == "zw" || rest == "np" || rest == "0") {
    if (match->vat) {
      result.SetError(10, symbol);
      return;
    }
    (rest == "zw" ? d.netExempt : rest == "np" ? d.netNotSubject : d.netZero) = value;
    a.any = true;
    return;
  }
  const std::optional<std::uint16_t> rate = RateOf(rest);
  if (!rate) {
    if (match->strict) result.SetError(10, "nieznana stawka: " + rest);
    return;
  }
  auto it = std::find_if(a.rates.begin(), a.rates.end(), [&rest](const auto& r) { return r.first == rest; });
  if (it == a.rates.end()) {
    if (a.rates.size() >= kMaxImportVatLines) {
      result.SetError(10, "nieznana stawka: " + rest);
      return;
    }
    a.rates.push_back({rest, ImportVatLine{CAmount(), CAmount(), *rate}});
    it = a.rates.end() - 1;
  }
  (match->vat ? it->second.vat : it->second.net) = value;
  a.any = true;
}

class MarloReader {
 public:
  MarloReader(const MarloOptions& o, const DocImportContext& c, bool skipKsef, std::vector<ImportedDocument>& list)
      : o_(o), c_(c), skipKsef_(skipKsef), list_(list) {
    skipPersons_ = MarloSkipOptionAllowed(o, c.year, c.month) && o.skipPersonReceiptInvoices;
  }

  enum class Outcome { kRead, kTold, kUnreadable };

  // One file into the list; nothing of it when it could not be read.
  Outcome ReadFile(const std::string& path, const MarloFile& file) {
    cards_.clear();
    file_ = ImportFileName(path);
    systemNumber_ = 0;
    // Kept only when it reads back as it stands ("00012" does not).
    const std::string& n = file.systemNumber;
    std::int32_t number = 0;
    if (n.size() <= 6 && n.find_first_not_of("0123456789") == std::string::npos &&
        ReadOutsideInteger(n, number) && std::to_string(number) == n)
      systemNumber_ = number;
    bool marlo = true;
    const auto isMarlo = [&marlo](const XmlNode& root) { return marlo = root.name == "dokumenty"; };
    // The cards first, wherever they stand in the file.
    XmlFileOutcome outcome = ReadXmlElements(path, 2, isMarlo, [&](const XmlNode& e, const std::string&) {
      if (e.name == "kartoteki") ReadCards(e);
    });
    const std::size_t start = list_.size();
    if (outcome == XmlFileOutcome::kRead)
      outcome = ReadXmlElements(path, 2, isMarlo, [&](const XmlNode& e, const std::string&) {
        if (e.name == "dokument") ReadDocument(e);
      });
    if (outcome == XmlFileOutcome::kRead) {
      CheckImportedSums(list_, start, file_);
      return Outcome::kRead;
    }
    list_.erase(list_.begin() + static_cast<std::ptrdiff_t>(start), list_.end());
    return outcome == XmlFileOutcome::kRefused && marlo ? Outcome::kTold : Outcome::kUnreadable;
  }

 private:
  void ReadCards(const XmlNode& cards) {
    for (const XmlNode& k : cards.kids) {
      if (k.name != "kartoteka") continue;
      Card card;
      card.nip = Text(k, "nip");
      card.name = Text(k, "nazwa1");
      const std::string more = Text(k, "nazwa2");
      if (!more.empty()) card.name += (card.name.empty() ? "" : " ") + more;
      if (const XmlNode* a = k.Kid("adres-telefon"))
        card.address = JoinCommaSeparated(JoinPrefixedValue(Text(*a, "kod-pocztowy"), Text(*a, "miejscowosc")),
                                          Text(*a, "adres"));
      card.person = IsTrueText(Text(k, "czy-osobowa"));
      cards_[Text(k, "lp")] = card;
    }
  }

  void ReadDocument(const XmlNode& e) {
    DocRecord d;
    d.Init(c_.registerKind, MakePackedDate(c_.year, c_.month, 1), c_.lumpSumRate != 0 ? 1 : 0);
    d.spareLong = systemNumber_;
    ImportResult result;
    bool internal = false, typeRead = false, purchaseSymbols = false, person = false;
    std::uint8_t salesType = 0;
    PackedDate issued = 0, received = 0, due = 0;
    std::string marks;
    const XmlNode* header = e.Kid("naglowek");
    for (const XmlNode& k : header ? header->kids : std::vector<XmlNode>()) {
      const std::string t = Trimmed(k.text);
      if (k.name == "nr-dokumentu") {
        d.SetNumber(t);
      } else if (k.name == "nr-ksef") {
        if (!skipKsef_) d.ref = t;
      } else if (k.name == "rodzaj-dokumentu") {
        if (t == "W") internal = true, salesType = 2;
        if (t == "K") break;
      } else if (k.name == "typ-dokumentu") {
        if (!SetType(t, o_, d, internal, salesType, purchaseSymbols)) return;
        typeRead = true;
      } else if (k.name == "data-wystawienia") {
        issued = Date(t, "naglowek/data-wystawienia", result);
      } else if (k.name == "data-otrzymania") {
        received = Date(t, "naglowek/data-otrzymania", result);
      } else if (k.name == "termin-platnosci") {
        due = Date(Text(k, "data"), "naglowek/termin-platnosci/data", result);
      } else if ((k.name == "nabywca" && d.group == 1) || (k.name == "kontrahent" && d.group != 1)) {
        const auto card = cards_.find(t);
        if (card != cards_.end()) {
          d.SetContractorNip(card->second.nip);
          d.SetContractorName(card->second.name);
          d.SetContractorAddress(card->second.address);
          person = card->second.person;
        } else if (!t.empty()) {
          // A reference to no card of the file: the contractor is unknown,
          // not absent.
          result.SetUnreadValue(DescribeUnreadValue(ElementPlace(file_, "naglowek/" + k.name).Text(), k.text,
                                                    ReadAnswer::NotRead("brak kartoteki o tym numerze")));
        }
      } else if (k.name == "gid") {
        d.xid = t;
      } else if (k.name == "uwagi") {
        d.SetRemarks(t);
      } else if (k.name == "status-fiskalny") {
        if (d.group == 1 && (d.inVat || internal) && (t == "F" || t == "P")) {
          if (skipPersons_ && person) return;
          d.inBook = 0;
          if (salesType == 0) salesType = 1;
        }
      } else if (k.name == "oznaczenia-jpk") {
        marks = t;
      }
    }
    if (!typeRead) return;
    const bool sale = d.group == 1;
    // Dates.
    const PackedDate event = sale ? issued : (received ? received : issued);
    d.DocDate = d.DataVAT = d.InvDate = d.AgeDate = event;
    if (issued) d.InvDate = issued;
    if (due) d.AgeDate = due;
    d.entryDate = std::max(event, issued);
    d.receiptDate = received ? received : d.entryDate;
    MonthIndex m;
    m.SetFromPackedDate(issued ? issued : event);
    CheckImportMonth(d, result, c_);
    d.vatRateSet = static_cast<std::uint8_t>(VatScaleForMonth(m) + 1);
    d.DeriveOrd(c_.salesNumberPattern);
    if (!sale && !o_.purchasesSettled) d.hasPayments = 1;
    // Amounts.
    const XmlNode* summary = e.Kid("podsumowanie-fk");
    const XmlNode* amounts = summary ? summary->Kid("kwoty") : nullptr;
    if (!amounts) return;
    d.inVat = 0;
    Amounts a;
    const XmlNode* first = nullptr;
    for (const XmlNode& k : amounts->kids) {
      if (k.name != "kwota") continue;
      if (!first) first = &k;
      ReadAmount(k, file_, purchaseSymbols, sale, d, result, a);
    }
    if (a.any) {
      d.inVat = 1;
      std::size_t at = 0;
      while (at <= marks.size()) {
        std::size_t comma = marks.find(',', at);
        if (comma == std::string::npos) comma = marks.size();
        const std::string mark = Trimmed(std::string_view(marks).substr(at, comma - at));
        at = comma + 1;
        if (mark.empty()) continue;
        if (!sale) {
          d.proc |= ParseProcedureMarkOld(mark);
        } else if (mark.starts_with("GTU_")) {
          const auto n = ImportInteger(std::string_view(mark).substr(4), 1, 31,
                                       ElementPlace(file_, "naglowek/oznaczenia-jpk"), result);
          if (n > 0 && n <= 31) d.GTU |= static_cast<std::int32_t>(1u << (n - 1));
        } else {
          d.proc |= ParseProcedureMark(mark);
        }
      }
      if (sale) d.jpkDocType = salesType;
      if (!d.netZero.IsZero()) d.zeroRateKind = 0;
      std::vector<ImportVatLine> lines;
      for (const auto& r : a.rates) lines.push_back(r.second);
      DistributeVatLines(d, result, false, lines);
      d.ComputeTotals();
    } else if (first) {
      d.bookAmount = Amount(Text(*first, "wartosc"), file_, "kwota/wartosc", result);
    }
    if (d.description.empty()) d.SetDescriptionFromKind();
    list_.emplace_back(d, std::vector<DocPayment>(), result);
  }

  // A date; an empty one is none.
  PackedDate Date(const std::string& text, std::string_view element, ImportResult& result) const {
    DateForm form;
    form.emptyIsNull = true;
    return ImportDate(text, form, ElementPlace(file_, element), result);
  }

  std::string file_;
  const MarloOptions& o_;
  const DocImportContext& c_;
  bool skipKsef_;
  bool skipPersons_ = false;
  std::vector<ImportedDocument>& list_;
  std::map<std::string, Card> cards_;
  std::int32_t systemNumber_ = 0;
};

}  // namespace marlo
}  // namespace

bool MarloSkipOptionAllowed(const MarloOptions& options, int year, int month) {
  MonthIndex m;
  m.Set(year, month);
  return options.importSales && m.value < marlo::kOctober2020;
}

bool ScanMarloFolder(const std::string& folder, std::vector<MarloFile>& files) {
  using namespace marlo;
  files.clear();
  const std::string dir = WithSlash(folder);
  std::error_code ec;
  if (!fs::is_directory(fs::symlink_status(fs::path(dir).parent_path(), ec))) {
    MsgBox("Błędna nazwa katalogu:\n" + dir, MB_ICONSTOP);
    return false;
  }
  std::vector<std::string> names;
  for (fs::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
    const std::string name = it->path().filename().string();
    if (name.size() > 4 && name.compare(name.size() - 4, 4, ".xml") == 0 && IsPlainFile(dir + name))
      names.push_back(name);
  }
  std::sort(names.begin(), names.end());
  const long long limit = static_cast<long long>(DocumentImportMaxMB()) * 1024 * 1024;
  for (const std::string& name : names) {
    std::error_code sizeError;
    const auto size = fs::file_size(dir + name, sizeError);
    if (sizeError || static_cast<long long>(size) > limit) continue;
    MarloFile file;
    file.title = name.substr(0, name.size() - 4);
    if (ReadInfo(dir + name, file)) files.push_back(file);
  }
  if (files.empty()) {
    MsgBox("W katalogu " + dir + " nie ma plików Marlo-XML", MB_ICONSTOP);
    return false;
  }
  return true;
}

bool ReadMarloFiles(const std::string& folder, const std::vector<MarloFile>& chosen, const MarloOptions& options,
                    const DocImportContext& c, std::vector<ImportedDocument>& list,
                    std::vector<std::string>& toDelete) {
  using namespace marlo;
  const std::size_t start = list.size();
  bool skipKsef = false;
  if (c.ksefTest) {
    if (MsgBox("Jeśli importowany plik zawiera numery KSeF, to będą pominięte, bo pochodzą ze środowiska "
               "produkcyjnego KSeF - innego niż ustawiono w danych firmy",
               MB_OKCANCEL | MB_ICONEXCLAMATION | MB_DEFBUTTON2) != IDOK)
      return false;
    skipKsef = true;
  }
  const std::string dir = WithSlash(folder);
  MarloReader reader(options, c, skipKsef, list);
  for (const MarloFile& file : chosen) {
    const std::string path = dir + file.title + ".xml";
    // Only a plain file directly in the folder: a title never names another
    // place.
    const bool inFolder = !file.title.empty() && file.title.find('/') == std::string::npos &&
                          file.title != "." && file.title != "..";
    if (!inFolder || !IsPlainFile(path)) {
      MsgBox("Nie udało się odczytać pliku " + path, MB_ICONSTOP);
      continue;
    }
    if (!CheckImportFileSize(path)) continue;
    const MarloReader::Outcome outcome = reader.ReadFile(path, file);
    if (outcome == MarloReader::Outcome::kUnreadable) MsgBox("Nie udało się odczytać pliku " + path, MB_ICONSTOP);
    if (outcome != MarloReader::Outcome::kRead) continue;
    if (options.deleteFiles) toDelete.push_back(path);
  }
  return FinishImport(list, start, false, "Nie znaleziono dokumentów do zaimportowania");
}
