#include "jpk/import/importreader.h"

#include <sys/stat.h>

#include <algorithm>
#include <climits>

#include "base/dates/month.h"
#include "base/dates/packeddate.h"
#include "base/msgbox/msgbox.h"
#include "base/validators/euvat.h"
#include "base/settings/machineini.h"
#include "base/xml/xmldate.h"
#include "docformats/importfile.h"
#include "jpk/common/jpkhelpers.h"
#include "jpk/import/jpkimport.h"
#include "platform/win/utf8.h"
#include "vatrates/rates/vatrates.h"

bool JpkImportReader::Open(const std::string& path) {
  struct stat st {};
  if (::stat(path.c_str(), &st) != 0 || !in_.OpenFile(path)) {
    MsgBox("Nie udało się odczytać pliku XML");
    return false;
  }
  const int limit = DocumentImportMaxMB();
  if (static_cast<long long>(st.st_size) > static_cast<long long>(limit) * 1024 * 1024) {
    MsgBox(JpkFormat("Plik jest za duży, by go zaimportować (ponad %d MB)", limit));
    return false;
  }
  return true;
}

void JpkImportReader::HoldToSchemaShape(std::vector<std::string> repeatable) {
  shaped_ = true;
  repeatable_ = std::move(repeatable);
}

bool JpkImportReader::CheckShape(XmlPullReader::Event e) {
  const std::string& name = in_.LocalName();
  if (e == XmlPullReader::Event::kEnd) {
    const OpenElement done = std::move(open_.back());
    open_.pop_back();
    const std::string_view text = in_.Text();
    const bool hasText = text.find_first_not_of(" \t\r\n") != std::string_view::npos;
    if (!done.firstChild.empty() && hasText) {
      MsgBox("Niepoprawna wartość w elemencie " + name + ": zawiera element " + done.firstChild);
      return false;
    }
    return true;
  }
  // The type definitions' elements stand only in the taxpayer's data.
  const bool typesPlace = in_.Namespace().find("/DefinicjeTypy/") != std::string::npos &&
                          std::any_of(open_.begin(), open_.end(), [](const OpenElement& o) { return o.name == "Podmiot1"; });
  if (rootSeen_ && in_.Namespace() != rootNs_ && !typesPlace) {
    MsgBox("Element " + name + " z innej przestrzeni nazw niż plik: \"" + in_.Namespace() + "\"");
    return false;
  }
  if (!open_.empty()) {
    OpenElement& parent = open_.back();
    if (parent.firstChild.empty()) parent.firstChild = name;
    const bool again = std::find(parent.children.begin(), parent.children.end(), name) != parent.children.end();
    const bool repeats = std::find(repeatable_.begin(), repeatable_.end(), name) != repeatable_.end();
    if (again && !repeats) {
      MsgBox("Element " + name + " występuje w elemencie " + parent.name + " więcej niż raz");
      return false;
    }
    if (!again) parent.children.push_back(name);
  }
  open_.push_back({name, {}, {}});
  return true;
}

XmlPullReader::Event JpkImportReader::Next() {
  for (;;) {
    const XmlPullReader::Event e = in_.Next();
    if (e == XmlPullReader::Event::kError) {
      MsgBox("Nie udało się odczytać pliku XML");
      return e;
    }
    if (e == XmlPullReader::Event::kEof) return e;
    if (shaped_ && !CheckShape(e)) return XmlPullReader::Event::kError;
    if (!rootSeen_) {
      rootSeen_ = true;
      rootNs_ = in_.Namespace();
      return e;
    }
    const std::string& ns = in_.Namespace();
    if (ns == rootNs_ || ns.find("/DefinicjeTypy/") != std::string::npos) return e;
  }
}

XmlPullReader::Event JpkImportReader::NextBelowRoot(const char* notJpk) {
  for (;;) {
    const XmlPullReader::Event e = Next();
    if (e == XmlPullReader::Event::kError || e == XmlPullReader::Event::kEof || in_.Depth() != 1) return e;
    if (e == XmlPullReader::Event::kStart && in_.LocalName() != "JPK") {
      MsgBox(notJpk);
      return XmlPullReader::Event::kError;
    }
  }
}

namespace {

// The value as a message shows it: at most 40 characters.
std::string Shown(std::string_view text) {
  const std::string_view shown = platform::win::Utf8Prefix(text, 40);
  return std::string(shown) + (shown.size() < text.size() ? "..." : "");
}

bool Refuse(const char* what, std::string_view element, std::string_view text) {
  MsgBox(std::string("Niepoprawna ") + what + " w elemencie " + std::string(element) + ": \"" +
         Shown(text) + "\"");
  return false;
}

std::string_view Trimmed(std::string_view t) {
  auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; };
  while (!t.empty() && blank(t.front())) t.remove_prefix(1);
  while (!t.empty() && blank(t.back())) t.remove_suffix(1);
  return t;
}

}  // namespace

bool JpkReadAmount(std::string_view element, std::string_view text, CAmount& out, int decimals) {
  CAmount a;
  std::int64_t unit = CAmount::kScale;
  for (int i = 0; i < decimals; ++i) unit /= 10;
  if (!ParseDecimalAmount(text, a) || a.GetRaw() % unit != 0) return Refuse("kwota", element, text);
  out = a;
  return true;
}

bool JpkReadQuantity(std::string_view element, std::string_view text, CAmount& out) {
  const std::string_view t = Trimmed(text);
  const std::size_t dot = t.find('.');
  std::string_view extra;
  if (dot != std::string_view::npos && t.size() - dot - 1 > 4) extra = t.substr(dot + 5);
  CAmount a;
  if (extra.size() > 2 || extra.find_first_not_of("0123456789") != std::string_view::npos ||
      !ParseDecimalAmount(t.substr(0, t.size() - extra.size()), a))
    return Refuse("ilość", element, text);
  if (!extra.empty() && extra[0] >= '5') {
    // Half away from zero, within the amount's range.
    const bool negative = t[0] == '-';
    if (a.GetRaw() == (negative ? -INT64_MAX : INT64_MAX)) return Refuse("ilość", element, text);
    a = CAmount::FromRaw(a.GetRaw() + (negative ? -1 : 1));
  }
  out = a;
  return true;
}

bool JpkReadDate(std::string_view element, std::string_view text, PackedDate& out) {
  if (!ParseXmlDateStrict(text, out)) return Refuse("data", element, text);
  return true;
}

bool JpkReadNumber(std::string_view element, std::string_view text, long min, long max, long& out) {
  const std::string_view t = Trimmed(text);
  long n = 0;
  bool ok = !t.empty() && t.size() <= 9;
  for (std::size_t i = 0; ok && i < t.size(); ++i) {
    ok = t[i] >= '0' && t[i] <= '9';
    n = n * 10 + (t[i] - '0');
  }
  if (!ok || n < min || n > max) return Refuse("liczba", element, text);
  out = n;
  return true;
}

bool JpkReadText(std::string_view element, std::string_view text, std::size_t maxChars) {
  return platform::win::Utf8Length(text) <= maxChars || JpkRefuseValue(element, text);
}

bool JpkReadMark(std::string_view element, std::string_view text) {
  return ReadJpkMark(text) || JpkRefuseValue(element, text);
}

bool JpkRefuseValue(std::string_view element, std::string_view text) {
  return Refuse("wartość", element, text);
}

int JpkKNumber(std::string_view name) {
  if (name.size() < 3 || name.substr(0, 2) != "K_") return -1;
  int n = 0;
  for (char c : name.substr(2)) {
    if (c < '0' || c > '9') return -1;
    n = n * 10 + (c - '0');
    if (n > 63) return -1;
  }
  return n;
}

std::uint16_t JpkMonthIndex(unsigned packedDate) {
  MonthIndex m;
  return m.SetFromPackedDate(packedDate);
}

bool JpkRefuseVersion(const std::string& what, const std::string& version) {
  MsgBox(JpkUnsupportedText(what, version));
  return false;
}

bool JpkAcceptOtherMonth(const std::string& lead) {
  return MsgBox(lead + ", czyli innego niż wybrany miesiąc", MB_OKCANCEL | MB_ICONEXCLAMATION | MB_DEFBUTTON2) ==
         IDOK;
}

bool JpkAcceptPeriod(const JpkImportContext& c, const char* kind, PackedDate from, PackedDate to) {
  auto other = [&](PackedDate d) { return PackedYear(d) != c.year || PackedMonth(d) != c.month; };
  if (!from || !to || (!other(from) && !other(to))) return true;
  return JpkAcceptOtherMonth(std::string("Ten ") + kind + " zawiera faktury z okresu od " + FormatPackedDate(from) +
                             " do " + FormatPackedDate(to));
}

bool JpkAcceptFirmNip(const JpkImportContext& c, const std::string& nip, const std::string& whose) {
  if (nip.empty() || MakeVatIdWithPrefix(nip) == MakeVatIdWithPrefix(c.firmNip)) return true;
  return MsgBox("Plik zawiera faktury " + whose + ", której NIP " + nip + " jest inny niż firmy, do której importujemy",
                MB_OKCANCEL | MB_ICONEXCLAMATION | MB_DEFBUTTON2) == IDOK;
}

void JpkMonthCheck(DocRecord& doc, ImportResult& result, const JpkImportContext& c, bool setRates) {
  if (PackedYear(doc.DocDate) == c.year && PackedMonth(doc.DocDate) == c.month) return;
  if (setRates) doc.vatRateSet = static_cast<std::uint8_t>(VatScaleForMonth(JpkMonthIndex(doc.DocDate)) + 1);
  if (c.moveDates)
    doc.MoveDatesToMonth(c.year, c.month);
  else
    result.SetError(6, CMonth(PackedYear(doc.DocDate), PackedMonth(doc.DocDate)).Format());
}

bool JpkAddImported(DocRecord& doc, const ImportResult& result, const JpkImportContext& c,
                    std::vector<ImportedDocument>& list, std::string_view from) {
  if (doc.group == 1 && !c.account.empty()) doc.SetAccount(c.account);
  KeepPurchaseOutOfLumpSumRecord(doc, c.registerKind);
  doc.SetDescriptionFromKind();
  doc.ComputeTotals();
  if (!JpkFiguresWhole(doc, from)) return false;
  list.emplace_back(doc, std::vector<DocPayment>(), result);
  return true;
}

bool JpkFiguresWhole(const DocRecord& doc, std::string_view from) {
  const std::string figure = doc.FigurePastRange();
  if (figure.empty()) return true;
  MsgBox(FigurePastRangeText(doc, figure) + " Dokument pochodzi z " + std::string(from) +
             ".\nPlik nie został zaimportowany.",
         MB_OK | MB_ICONSTOP);
  return false;
}

std::string JpkRowPlace(std::string_view element, std::string_view lpElement,
                        const JpkRowFields& fields) {
  std::string place = "wiersza " + std::string(element);
  for (const auto& [name, text] : fields)
    if (name == lpElement && !text.empty()) return place + " nr " + Shown(text);
  return place;
}

std::string JpkAmountText(CAmount amount) { return FormatAmountVariant(amount, 2, 2, true); }

void JpkRowWarnings::Add(const std::string& line, const std::string& shortNote, std::string& note) {
  lines_.push_back(line);
  if (note.empty()) note = shortNote;
}

namespace {

// The pairs as the schemas name their elements (Schemat_JPK_V7M(1)_v1-1 to
// Schemat_JPK_V7K(3)_v1-0E; Schemat_JPK_VAT(1)_v1-0 to (3)_v1-1).
constexpr JpkAmountPair kRate5 = {15, 16, "podatek od dostaw i usług w kraju według stawki 5%",
                                  "podatek 5%"};
constexpr JpkAmountPair kRate8 = {17, 18, "podatek od dostaw i usług w kraju według stawki 7% albo 8%",
                                  "podatek 8%"};
constexpr JpkAmountPair kRate23 = {19, 20,
                                   "podatek od dostaw i usług w kraju według stawki 22% albo 23%",
                                   "podatek 23%"};
constexpr JpkAmountPair kAcquisition = {23, 24, "podatek od wewnątrzwspólnotowego nabycia towarów",
                                        "podatek WNT"};
constexpr JpkAmountPair kImport33a = {25, 26, "podatek od importu towarów rozliczanego zgodnie z art. 33a",
                                      "podatek od importu towarów"};
constexpr JpkAmountPair kServices = {27, 28, "podatek od importu usług (bez usług z art. 28b)",
                                     "podatek od importu usług"};
constexpr JpkAmountPair kServices28b = {29, 30, "podatek od importu usług, do których stosuje się art. 28b",
                                        "podatek od importu usług art. 28b"};

constexpr JpkAmountPair kV7Sales[] = {
    kRate5, kRate8, kRate23, kAcquisition, kImport33a, kServices, kServices28b,
    {31, 32, "podatek od dostawy towarów, dla których podatnikiem jest nabywca (art. 17 ust. 1 pkt 5)",
     "podatek art. 17 ust. 1 pkt 5"}};
constexpr JpkAmountPair kV7Purchases[] = {
    {40, 41, "podatek naliczony od nabycia środków trwałych", "podatek od środków trwałych"},
    {42, 43, "podatek naliczony od nabycia pozostałych towarów i usług", "podatek od pozostałych nabyć"}};
constexpr JpkAmountPair kVatSales[] = {
    kRate5, kRate8, kRate23, kAcquisition, kImport33a, kServices, kServices28b,
    {32, 33, "podatek od dostawy towarów, dla których podatnikiem jest nabywca (art. 17 ust. 1 pkt 5)",
     "podatek art. 17 ust. 1 pkt 5"},
    {34, 35, "podatek od dostaw, dla których podatnikiem jest nabywca (art. 17 ust. 1 pkt 7 i 8)",
     "podatek art. 17 ust. 1 pkt 7 i 8"}};
constexpr JpkAmountPair kVat1Purchases[] = {
    {42, 43, "podatek naliczony od nabycia środków trwałych", "podatek od środków trwałych"},
    {44, 45, "podatek naliczony od nabycia pozostałych towarów i usług", "podatek od pozostałych nabyć"}};
constexpr JpkAmountPair kVat2Purchases[] = {
    {43, 44, "podatek naliczony od nabycia środków trwałych", "podatek od środków trwałych"},
    {45, 46, "podatek naliczony od nabycia pozostałych towarów i usług", "podatek od pozostałych nabyć"}};

}  // namespace

std::span<const JpkAmountPair> JpkV7SalePairs() { return kV7Sales; }
std::span<const JpkAmountPair> JpkV7PurchasePairs() { return kV7Purchases; }
std::span<const JpkAmountPair> JpkVatSalePairs() { return kVatSales; }
std::span<const JpkAmountPair> JpkVatPurchasePairs(int variant) {
  if (variant == 0) return kVat1Purchases;
  return kVat2Purchases;
}

void JpkRowWarnings::CheckSaleAmounts(const Amounts& k, std::span<const JpkAmountPair> pairs,
                                      const std::string& place, std::string& note) {
  const CAmount k11 = k[11], k12 = k[12];
  if (k12 > k11)
    Add("K_12 " + place + " (" + JpkAmountText(k12) + ") jest większa niż K_11 (" +
            JpkAmountText(k11) +
            "), a usługi z art. 100 ust. 1 pkt 4 ustawy o VAT są częścią dostaw poza terytorium "
            "kraju",
        "K_12 większa niż K_11", note);
  CheckPairs(k, pairs, place, note);
}

void JpkRowWarnings::CheckPairs(const Amounts& k, std::span<const JpkAmountPair> pairs,
                                const std::string& place, std::string& note) {
  for (const JpkAmountPair& p : pairs) {
    const CAmount tax = k[static_cast<std::size_t>(p.tax)];
    if (tax.IsZero() || !k[static_cast<std::size_t>(p.base)].IsZero()) continue;
    const std::string base = "K_" + std::to_string(p.base), name = "K_" + std::to_string(p.tax);
    Add(name + " " + place + " (" + JpkAmountText(tax) + ") to " + p.taxText +
            " bez jego podstawy (" + base + ")",
        std::string(p.note) + " (" + name + ") bez podstawy (" + base + ")", note);
  }
}

void JpkRowWarnings::Tell() const {
  if (lines_.empty()) return;
  std::string text =
      "Plik zawiera kwoty, których ustawa o VAT nie dopuszcza; zaimportowano je tak, jak są "
      "zapisane:";
  for (const std::string& line : lines_) text += "\n- " + line;
  MsgBox(text, MB_OK | MB_ICONEXCLAMATION);
}
