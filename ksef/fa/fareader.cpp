/*
 * Reads an FA invoice of KSeF, in any of its three schema versions, into a document record and its
 * payments. One reader object serves one invoice: the header picks the version, and the seller,
 * the buyer and the body are then taken in the order they stand, with some values held back in
 * fields. The first value that does not read is remembered while the walk goes on, and the invoice
 * is refused after it. Only then are a bare total split, a margin booked and the ranges checked,
 * followed by the warnings, the dates, the accounting month and the totals. Refusals go to a
 * message box or, in batch, to the import result.
 */
#include "ksef/fa/fareader.h"

#include <algorithm>
#include <cctype>

#include "bank/currency/ratetext.h"
#include "base/amount/amount.h"
#include "base/dates/monthnames.h"
#include "base/msgbox/msgbox.h"
#include "base/text/compose.h"
#include "base/text/identifiers.h"
#include "base/text/outsidevalue.h"
#include "base/text/utf8.h"
#include "base/validators/ksefnumbers.h"
#include "base/xml/xmldate.h"
#include "base/xml/xmldom.h"
#include "documents/record/doccodes.h"
#include "firms/address.h"
#include "invoicing/model/clipinvoice.h"
#include "vatrates/rates/vatrates.h"

namespace {

constexpr const char* kReadError = "Błąd odczytu faktury";

// The tax number, name and one-line address of a party.
struct Party {
  std::string taxNumber;
  std::string name;
  std::string address;
};

// True for a text such as "00-950 Warszawa". The length is tested first because the digits are
// looked up as far as index 5.
bool IsPostalStart(const std::string& t) {
  return t.size() > 5 && std::isdigit(static_cast<unsigned char>(t[0])) &&
         std::isdigit(static_cast<unsigned char>(t[1])) && t[2] == '-' &&
         std::isdigit(static_cast<unsigned char>(t[3])) && std::isdigit(static_cast<unsigned char>(t[4])) &&
         std::isdigit(static_cast<unsigned char>(t[5]));
}

// A later identifier replaces the NIP: in the newer versions the EU number with its country code
// in front, or another number with its country; in FA(1) the other number alone. A party without
// an address is returned with that field empty.
Party ReadFaParty(const XmlElemRef& element, bool fa2) {
  Party p;
  const XmlElemRef id = element.GetChild("DaneIdentyfikacyjne");
  if (const XmlElemRef nip = id.GetChild("NIP")) p.taxNumber = nip.GetText();
  if (fa2) {
    if (id.GetChild("NrVatUE"))
      p.taxNumber = id.GetChild("KodUE").GetText() + id.GetChild("NrVatUE").GetText();
    else if (id.GetChild("NrID"))
      p.taxNumber = id.GetChild("KodKraju").GetText() + id.GetChild("NrID").GetText();
    p.name = id.GetChild("Nazwa").GetText();
  } else {
    if (id.GetChild("NrID")) p.taxNumber = id.GetChild("NrID").GetText();
    p.name = id.GetChild("PelnaNazwa") ? id.GetChild("PelnaNazwa").GetText()
                                        : id.GetChild("ImiePierwsze").GetText();
    p.name += id.GetChild("Nazwisko").GetText();
  }
  const XmlElemRef address = element.GetChild("Adres");
  if (!address) return p;
  std::string country, line;
  if (fa2) {
    country = address.GetChild("KodKraju").GetText();
    const std::string l1 = address.GetChild("AdresL1").GetText();
    const std::string l2 = address.GetChild("AdresL2").GetText();
    if (l2.empty())
      line = l1;
    else if (IsPostalStart(l2))
      line = l2 + ", " + l1;
    else
      line = l1 + " " + l2;
  } else {
    // In FA(1) the fields of the address lie one level deeper, inside the first child of Adres.
    const XmlElemRef a = address.FirstChild();
    country = a.GetChild("KodKraju").GetText();
    line = JoinCommaSeparated(
        JoinPrefixedValue(a.GetChild("KodPocztowy").GetText(), a.GetChild("Miejscowosc").GetText()),
        FormatStreetLine(a.GetChild("Ulica").GetText(), a.GetChild("NrDomu").GetText(),
                         a.GetChild("NrLokalu").GetText()));
  }
  // The country is written only when it is given and is not Poland, as in "DE, " before the line.
  p.address = (!country.empty() && country != "PL" ? country + ", " : std::string()) + line;
  return p;
}

void SetContractor(DocRecord& doc, const Party& party) {
  doc.SetContractorNip(party.taxNumber);
  doc.SetContractorName(party.name);
  doc.SetContractorAddress(party.address);
}

// The rate of a line (P_12) and its gross value (P_11A) when it has one.
struct LineRate {
  std::string rate;
  bool hasRate = false;
  bool hasGross = false;
  CAmount gross;
};

// Drops dashes and spaces, so "123-456-78-90" and "1234567890" compare equal. Letters stay, so a
// country prefix still counts as a difference.
std::string Normalized(std::string_view nip) {
  std::string out;
  for (const char c : nip)
    if (std::isalnum(static_cast<unsigned char>(c))) out += c;
  return out;
}

// The options, the document and the payments are held by reference and must outlive the reader.
// Its flags and sums are not reset by Read, so a second invoice needs a new object.
class FaReader {
 public:
  FaReader(const KsefReadOptions& o, DocRecord& doc, std::vector<DocPayment>& payments)
      : o_(o), doc_(doc), payments_(payments), direction_(o.direction) {}

  bool Read(const std::string& xml) {
    XmlShapeFault shape;
    const XmlElemRef root = ParseXmlStrict(xml, "Faktura", ns_, shape);
    if (!root) return Refuse(kReadError, kReadError);
    // The output is cleared only after the XML has parsed, so a text that is no invoice leaves the
    // caller's document as it was. A refusal further on leaves it partly filled.
    doc_.Clear();
    payments_.clear();
    // Interactive reading takes the payments even when noPayments is set; the option counts in
    // batch only.
    wantPayments_ = o_.interactive || !o_.noPayments;
    bool header = false;
    for (XmlElemRef child = root.FirstChild(); child; child = child.NextSibling()) {
      const std::string name = child.GetName();
      if (name == "Naglowek") {
        if (!Header(child)) return false;
        header = true;
        // The schema's shape, known by its version: an element of another
        // namespace, markup inside a value, an element given twice where the
        // schema allows it once.
        if (!shape.nameSpace.empty())
          fault_ = "element z innej przestrzeni nazw " + NamedOutsideValue(shape.element, shape.nameSpace);
        else if (!shape.child.empty())
          fault_ = "wartość z elementem " + shape.child + " " + NamedOutsideValue(shape.element, shape.text);
        // Looked for only after the header, because the list of repeatable names depends on the
        // version. It starts at the root and so covers the whole invoice, including what comes
        // before the header.
        if (fault_.empty()) Repeated(root);
        continue;
      }
      // Other elements at this level are passed over; they have been searched for repetitions, but
      // nothing in the document comes from them.
      if (name != "Podmiot1" && name != "Podmiot2" && name != "Fa") continue;
      // Without its header first the names of the version are unknown.
      if (!header) return Refuse(kReadError, kReadError);
      if (name == "Podmiot1")
        Seller(child);
      else if (name == "Podmiot2")
        Buyer(child);
      else
        Fa(child);
    }
    if (!header) return Refuse(kReadError, kReadError);
    if (fault_.empty() && !issueDateSeen_) fault_ = "brak daty wystawienia P_1";
    // TotalOnly has to run before BookMargin because it may move the total into the margin sum.
    // The range check follows both, as they add to the amount fields.
    if (fault_.empty() && !TotalOnly()) {
      const std::string number = doc_.GetNumber();
      return Refuse("Faktura " + (number.empty() ? "" : number + " ") + kTotalOnlyText + ".",
                    kTotalOnlyBatchText);
    }
    if (fault_.empty()) BookMargin();
    if (fault_.empty() && !AmountsInRange()) fault_ = "kwoty faktury przekraczają zakres";
    if (!fault_.empty()) {
      const std::string number = doc_.GetNumber();
      return Refuse(std::string(kReadError) + (number.empty() ? "" : " " + number) + ":\n" + fault_,
                    fault_);
    }
    AfterFa();
    // The month is checked on the date chosen here, and the totals follow so that they work on the
    // final dates.
    Dates();
    if (!MonthCheck()) return false;
    Totals();
    return true;
  }

 private:
  static constexpr const char* kTotalOnlyText =
      "ma tylko kwotę należności ogółem (P_15), a stawki VAT jej pozycji nie pozwalają wyliczyć "
      "z niej kwot netto i VAT";
  static constexpr const char* kTotalOnlyBatchText =
      "same P_15: stawki pozycji nie pozwalają wyliczyć netto i VAT";

  // A refusal: told interactively, recorded in the import result in batch.
  bool Refuse(const std::string& message, const std::string& batchText) {
    if (o_.interactive)
      MsgBox(message);
    else if (o_.result)
      o_.result->SetError(12, batchText);
    return false;
  }
  // The first element that does not read is what the refusal names.
  void Fault(std::string_view what, const XmlElemRef& e) {
    if (fault_.empty())
      fault_ = std::string(what) + " " + NamedOutsideValue(e.GetName(), e.GetText());
  }

  // A TKwotowy read whole (an xsd:decimal of at most two decimals); a
  // missing element is zero.
  CAmount Amount(const XmlElemRef& e) {
    CAmount amount;
    AmountForm form;
    form.decimals = 2;
    if (e && !ReadOutsideAmount(e.GetText(), form, amount)) Fault("niepoprawna kwota", e);
    return amount;
  }
  // A choice of the schema (etd:TWybor1, TWybor1_2: an xsd:byte of 1 or 1 and
  // 2, read as XML reads a byte); 0 after the fault for anything else.
  int Choice(const XmlElemRef& e, int most) {
    std::int64_t value = 0;
    if (ReadOutsideInteger(e.GetText(), -128, 127, value) && value >= 1 && value <= most)
      return static_cast<int>(value);
    Fault("niepoprawna wartość", e);
    return 0;
  }
  // Children given twice that the schema has once (the names of the
  // version's elements of maxOccurs above 1 aside), in the whole invoice.
  void Repeated(const XmlElemRef& e) {
    const std::vector<std::string>& repeatable = FaRepeatableElements(index_);
    std::vector<std::string> seen;
    for (XmlElemRef c = e.FirstChild(); c && fault_.empty(); c = c.NextSibling()) {
      const std::string n = c.GetName();
      if (std::find(seen.begin(), seen.end(), n) == seen.end()) {
        seen.push_back(n);
      } else if (std::find(repeatable.begin(), repeatable.end(), n) == repeatable.end()) {
        Fault("powtórzony element", c);
        return;
      }
      Repeated(c);
    }
  }

  // Adds an element's amount; a sum the field cannot hold is refused.
  void AddAmount(CAmount& to, const XmlElemRef& e) {
    const CAmount sum = to + Amount(e);
    // A sum out of range turns null. It is stored all the same, but the fault makes Read refuse
    // the invoice.
    if (sum.IsNull()) Fault("kwota poza zakresem", e);
    to = sum;
  }
  // An xsd:date read whole; a missing element is no date.
  PackedDate Date(const XmlElemRef& e) {
    PackedDate date = 0;
    if (e && !ParseXmlDateStrict(e.GetText(), date)) Fault("niepoprawna data", e);
    return date;
  }

  // Direction 2 is a sale and 0 a purchase; 1 is undecided until Seller has compared the tax
  // numbers, and counts as no sale up to then. The seller therefore has to be read before the
  // buyer and the body.
  bool Sale() const { return direction_ == 2; }

  // Unlike Refuse this does not end the reading: the invoice is taken and the user is left to
  // check the point named.
  void Problem(const std::string& message, const std::string& batchText) {
    if (o_.interactive)
      MsgBox(message, MB_OK | MB_ICONEXCLAMATION);
    else if (o_.result)
      o_.result->SetError(12, batchText);
  }

  // FA(1), FA(2) or FA(3), known by the form's code, variant and version
  // and the namespace of its Faktura. Anything else is refused by what it
  // says it is.
  bool Header(const XmlElemRef& header) {
    const XmlElemRef form = header.GetChild("KodFormularza");
    const std::string code = form.GetText();
    const std::string version = form.GetAttribute("wersjaSchemy");
    const std::string variant = header.GetChild("WariantFormularza").GetText();
    // All four marks must agree with the same index: 0 is FA(1), 1 is FA(2) and 2 is FA(3). A
    // known code with a foreign namespace is therefore refused, and the message shows both.
    for (std::uint8_t index : {0, 1, 2}) {
      if (code == "FA" && variant == FaVariantText(index) &&
          version == FaSchemaVersionText(index) && ns_ == FaSchemaNamespace(index)) {
        index_ = index;
        fa2_ = index >= 1;
        return true;
      }
    }
    const std::string seen = (code.empty() ? std::string("FA") : code) + "(" + variant + ")" +
                             (version.empty() ? "" : " v" + version);
    const std::string space = ns_.empty() ? std::string("bez przestrzeni nazw") : ns_;
    return Refuse("Ta wersja programu nie obsługuje " + seen + "\nPrzestrzeń nazw: " + space,
                  "nieobsługiwany " + seen + " " + space);
  }

  void Seller(const XmlElemRef& element) {
    if (direction_ != 2) {
      const Party party = ReadFaParty(element, fa2_);
      // The invoice is a sale when its seller is the firm itself. An empty tax number is not
      // compared, so it makes the invoice a purchase even if the firm's number is empty too.
      if (direction_ == 1)
        direction_ = !party.taxNumber.empty() && Normalized(party.taxNumber) == Normalized(o_.firmNip) ? 2 : 0;
      // In a purchase the other party is the seller; in a sale it is the buyer, which Buyer fills
      // in later.
      if (direction_ == 0) SetContractor(doc_, party);
    }
    // Book kind 2 means the VAT register, 3 the book and 4 both. A sale goes into the book for
    // kind 2 as well.
    doc_.inBook = o_.bookKind == 3 || o_.bookKind == 4 || Sale();
    doc_.inVat = o_.bookKind == 2 || o_.bookKind == 4;
    // The book column: sale of goods and services, purchase of goods for
    // resale, other expenses.
    if (Sale()) {
      doc_.group = 1, doc_.subKind = 1;
    } else if (o_.goodsForResale) {
      doc_.group = 2, doc_.subKind = 1;
    } else {
      doc_.group = 4, doc_.subKind = 3;
    }
    doc_.specialForm = 2;
    doc_.salesRelation = 1;
    doc_.deductVat = 1;
    doc_.netToBook = 1;
    doc_.lumpSumRate = static_cast<std::uint8_t>(o_.callerValue);
  }

  void Buyer(const XmlElemRef& element) {
    if (Sale()) SetContractor(doc_, ReadFaParty(element, fa2_));
  }

  CRatio BasicRate() const { return VatRateForCode(0, static_cast<std::uint8_t>(doc_.GetVatRateEra())); }

  // The children are taken in document order and some depend on earlier ones: the lines on the
  // currency, the payments on the currency and the total, the annotations on the amounts per rate,
  // and the order on the kind of invoice.
  void Fa(const XmlElemRef& fa) {
    for (XmlElemRef c = fa.FirstChild(); c; c = c.NextSibling()) {
      const std::string n = c.GetName();
      // Set by the name alone, so even a zero amount per rate keeps TotalOnly from splitting the
      // total.
      if (n.rfind("P_13_", 0) == 0 || n.rfind("P_14_", 0) == 0) perRate_ = true;
      if (n == "KodWaluty") {
        doc_.cy_code = c.GetText();
      } else if (n == "P_1") {
        issueDateSeen_ = true;
        doc_.InvDate = Date(c);
        // A valid KSeF number carries a date, which then replaces P_1. The element is read first
        // all the same, so a malformed P_1 is still a fault. The VAT scale below is chosen by the
        // date that results.
        PackedDate inNumber = 0;
        if (!o_.ksefNumber.empty() && ValidateKsefNumber(o_.ksefNumber, &inNumber).empty())
          doc_.InvDate = inNumber;
        doc_.vatRateSet = static_cast<std::uint8_t>(
            VatScaleForYearMonth(PackedYear(doc_.InvDate), PackedMonth(doc_.InvDate)) + 1);
      } else if (n == "P_2") {
        doc_.SetNumber(c.GetText());
      } else if (n == "P_6") {
        doc_.DataVAT = Date(c);
      } else if (n == "OkresFa") {
        // For a period the last day counts as the date of the supply.
        doc_.DataVAT = Date(c.GetChild("P_6_Do"));
      } else if (n == "P_13_1") {
        doc_.netBasic = Amount(c);
      } else if (n == "P_14_1") {
        doc_.vatBasic = Amount(c);
      } else if (n == "P_13_2") {
        doc_.netReduced = Amount(c);
      } else if (n == "P_14_2") {
        doc_.vatReduced = Amount(c);
      } else if (n == "P_13_3") {
        doc_.netSuperReduced = Amount(c);
      } else if (n == "P_14_3") {
        doc_.vatSuperReduced = Amount(c);
      } else if (n == "P_13_4") {
        doc_.netTaxi = Amount(c);
      } else if (n == "P_14_4") {
        doc_.vatTaxi = Amount(c);
      } else if (n == "P_13_6_1" || n == "P_13_6_2" || n == "P_13_6_3") {
        doc_.netZero = Amount(c);
        // The last digit of the name gives the kind: P_13_6_1 is 0, P_13_6_2 is 1 and P_13_6_3 is
        // 2, the same order as the texts in PlaceGross.
        doc_.zeroRateKind = static_cast<std::uint8_t>(n.back() - '1');
      } else if (n == "P_13_7") {
        doc_.netExempt = Amount(c);
      } else if (n == "P_13_8" || n == "P_13_9" || n == "P_13_10") {
        doc_.netNotSubject = Amount(c);
        if (n == "P_13_9") doc_.vatFlags |= vatflag::kArt100;
        if (n == "P_13_10") doc_.vatDueKind = 3;
      } else if (n == "P_13_5") {
        if (Sale()) {
          doc_.bookAmount = Amount(c);
          doc_.inVat = 0;
        } else {
          // Added and not assigned, because netBasic may already hold P_13_1.
          AddAmount(doc_.netBasic, c);
        }
      } else if (n == "P_14_5") {
        if (Sale())
          Amount(c);
        else
          AddAmount(doc_.vatBasic, c);
      } else if (n == "P_13_11") {
        margin_ = Amount(c);
      } else if (n == "P_15") {
        total_ = Amount(c);
      } else if (n == "Adnotacje") {
        Annotations(c);
      } else if (n == "RodzajFaktury") {
        // TRodzajFaktury, an xsd:string enumeration: its texts as they stand.
        const std::string kind = c.GetText();
        // An advance invoice or its correction stays out of the book. The kind also keeps Totals
        // from computing the book amount, which it does only for kind 0.
        if (kind == "ZAL" || kind == "KOR_ZAL") {
          kind_ = 1;
          doc_.inBook = 0;
        } else if (kind == "KOR_ROZ") {
          kind_ = 2;
        } else if (kind == "VAT" || kind == "KOR" || kind == "UPR" || kind == "ROZ") {
          kind_ = 0;
        } else {
          Fault("niepoprawna wartość", c);
        }
      } else if (n == "FP") {
        // Choice stands first so that a malformed mark is a fault in a purchase too, where the
        // mark itself has no effect.
        if (Choice(c, 1) && Sale()) doc_.jpkDocType = 1;
      } else if (n == "TP") {
        if (Choice(c, 1) && Sale()) doc_.proc |= procmark::kTP;
      } else if (n == "FaWiersz") {
        Line(c);
      } else if (n == "FaWiersze") {
        // The lines may stand directly in Fa or inside FaWiersze; both ways lead to Line.
        for (XmlElemRef line = c.FirstChild(); line; line = line.NextSibling())
          if (line.GetName() == "FaWiersz") Line(line);
      } else if (n == "Platnosc") {
        if (wantPayments_) Payments(c);
      } else if (n == "Zamowienie") {
        // For a correction of a settlement invoice the book amount comes from the order lines. A
        // row marked StanPrzedZ shows the state before and is subtracted: 100.00 before and 80.00
        // after give -20.00.
        if (doc_.inBook && kind_ == 2) {
          CAmount sum;
          for (XmlElemRef row = c.FirstChild(); row; row = row.NextSibling()) {
            if (row.GetName() != "ZamowienieWiersz") continue;
            const XmlElemRef netElement = row.GetChild("P_11NettoZ");
            const CAmount net = Amount(netElement);
            sum += row.GetChild("StanPrzedZ") ? -net : net;
            // Tested after each row, so that the fault names the row at which the sum left its
            // range.
            if (sum.IsNull()) Fault("kwota poza zakresem", netElement);
          }
          doc_.bookAmount = sum;
        }
      }
    }
  }

  void Annotations(const XmlElemRef& a) {
    for (XmlElemRef c = a.FirstChild(); c; c = c.NextSibling()) {
      const std::string n = c.GetName();
      const bool choice = n == "P_16" || n == "P_18" || n == "P_23";
      // For these three marks 1 means yes and 2 means no. Other elements are not passed to Choice,
      // as their values are of other types.
      const bool yes = choice && Choice(c, 2) == 1;
      if (n == "P_16") {
        if (yes && !Sale()) doc_.jpkDocType = 1;
      } else if (n == "P_18") {
        // For a purchase where the buyer accounts for the tax, the net moves to the basic rate and
        // its VAT is computed here: 1000.00 at 23% gives a net of 1000.00 and a VAT of 230.00. The
        // net and vatDueKind come from P_13_10, so that has to be read earlier.
        if (yes && !Sale() && doc_.vatDueKind != 0 && !doc_.netNotSubject.IsZero()) {
          CAmount vat = doc_.netNotSubject;
          vat.MulRatio(BasicRate()).Round(2);
          doc_.netBasic += doc_.netNotSubject;
          doc_.vatBasic += vat;
          doc_.netNotSubject = CAmount();
        }
      } else if (n == "P_23") {
        if (yes && Sale()) doc_.proc |= 256;
      } else if (n == "PMarzy") {
        MarginMarks(c.GetChild("P_PMarzy"));
      } else if (n == "P_PMarzy") {
        MarginMarks(c);
      }
    }
  }

  // The kind of margin is known only from the name of the element right after P_PMarzy. A mark
  // followed by another name sets no procedure bit itself.
  void MarginMarks(const XmlElemRef& mark) {
    // TWybor1 in FA(2) and FA(3), TWybor1_2 in FA(1).
    if (!mark || Choice(mark, fa2_ ? 1 : 2) != 1) return;
    const std::string next = mark.NextSibling().GetName();
    if (next == "P_PMarzy_2")
      doc_.proc |= procmark::kMR_T;
    else if (next == "P_PMarzy_3_1" || next == "P_PMarzy_3_2" || next == "P_PMarzy_3_3")
      doc_.proc |= procmark::kMR_UZ;
    marginMarked_ = (doc_.proc & (procmark::kMR_T | procmark::kMR_UZ)) != 0;
  }

  // P_PMarzy "1" with its kind.
  bool Margin() const { return marginMarked_; }

  // The margin sales' gross (P_13_11) into the document, once every amount
  // of the invoice is read.
  void BookMargin() {
    if (!Margin()) return;
    if (Sale()) {
      const CRatio r = BasicRate();
      CAmount vat = margin_;
      vat.MulDiv(r.GetValue(), static_cast<std::uint16_t>(10000 + r.GetValue())).Round(2);
      doc_.netBasic += margin_ - vat;
      doc_.vatBasic += vat;
    } else {
      doc_.netNotSubject += margin_;
    }
  }

  // Collects from a line what the document needs as a whole: its marks, an exchange rate and the
  // data for TotalOnly. The line itself is not kept.
  void Line(const XmlElemRef& line) {
    ++lines_;
    LineRate rate;
    for (XmlElemRef c = line.FirstChild(); c; c = c.NextSibling()) {
      const std::string n = c.GetName();
      if (n == "P_7") {
        lastName_ = c.GetText();
      } else if (n == "P_12") {
        rate.rate = TrimBlanks(c.GetText());
        rate.hasRate = true;
      } else if (n == "P_11A") {
        rate.gross = Amount(c);
        rate.hasGross = true;
      } else if (n == "GTU") {
        // "GTU_01" to "GTU_13", the groups JPK_V7 knows.
        const std::string t = c.GetText();
        const bool digits = t.size() == 6 && t.rfind("GTU_", 0) == 0 &&
                            std::isdigit(static_cast<unsigned char>(t[4])) &&
                            std::isdigit(static_cast<unsigned char>(t[5]));
        // "GTU_07" gives 7 and sets bit 6. A text of another form gives 0, so one range test
        // refuses both a bad form and a number outside 1 to 13.
        const int g = digits ? (t[4] - '0') * 10 + (t[5] - '0') : 0;
        if (g < 1 || g > 13) {
          Fault("niepoprawna wartość", c);
          continue;
        }
        doc_.GTU |= 1 << (g - 1);
        // Keeps Dates from putting the default group of the options over the one the invoice
        // names.
        namedGtu_ = true;
      } else if (n == "Procedura") {
        doc_.proc |= Sale() ? ParseProcedureMark(c.GetText()) : ParseProcedureMarkOld(c.GetText());
      } else if (n == "KursWaluty" && doc_.cy_code != "PLN") {
        Rate(c);
      }
    }
    // Added even when the line has no rate, because TotalOnly must see that a line is without one.
    lineRates_.push_back(rate);
  }

  // A line's exchange rate: a decimal with a point read whole, one the
  // document can hold; the first found is the document's.
  void Rate(const XmlElemRef& c) {
    const std::string text = TrimBlanks(c.GetText());
    std::uint64_t mantissa = 0;
    int decimals = 0;
    const std::int32_t rate =
        ParsePlainDecimal(text, '.', mantissa, decimals) ? ParseExchangeRate(text) : 0;
    if (rate == 0) {
      Fault("niepoprawny kurs", c);
      return;
    }
    if (!rateFound_) {
      doc_.xrate = rate;
      rateFound_ = true;
    } else if (rate != doc_.xrate) {
      severalRates_ = true;
    }
  }

  // An invoice giving its total (P_15) and no amount per rate, as FA(2)
  // allows for a simplified invoice: the total is split by the lines' rates
  // (P_12). One rate takes the whole total; several need every line's gross
  // value (P_11A) adding up to it. False when the rates cannot tell.
  bool TotalOnly() {
    // With amounts per rate, or with no total to split, there is nothing to do and the invoice
    // passes.
    if (perRate_ || total_.IsZero()) return true;
    // FA(1) has no margin sum: a margin invoice whose lines carry no rate
    // gives its margin sales' gross in P_15 alone, as FA(2) gives it in
    // P_13_11 beside P_15.
    if (Margin() && std::none_of(lineRates_.begin(), lineRates_.end(),
                                 [](const LineRate& line) { return line.hasRate; })) {
      margin_ = total_;
      return true;
    }
    std::vector<std::pair<std::string, CAmount>> byRate;
    CAmount sum;
    bool allGross = true;
    for (const LineRate& line : lineRates_) {
      // One line without a rate is enough to make the split impossible, since its share of the
      // total is unknown.
      if (!line.hasRate) return false;
      allGross = allGross && line.hasGross;
      sum += line.gross;
      auto it = std::find_if(byRate.begin(), byRate.end(),
                             [&](const auto& r) { return r.first == line.rate; });
      if (it == byRate.end())
        byRate.emplace_back(line.rate, line.gross);
      else
        it->second += line.gross;
    }
    if (byRate.empty()) return false;
    // With a single rate the total is taken even if the lines give other gross values. With
    // several, 123.00 at "23" and 108.00 at "8" pass for a total of 231.00 and are refused for
    // 230.00.
    if (byRate.size() == 1)
      byRate[0].second = total_;
    else if (!allGross || sum != total_)
      return false;
    for (const auto& [rate, gross] : byRate)
      if (!PlaceGross(rate, gross)) return false;
    return true;
  }

  // The gross amount of one rate into the document's fields: VAT from the
  // gross at the rate of the document's scale, rounded to 2 decimals.
  bool PlaceGross(const std::string& rate, CAmount gross) {
    // FA(3) splits 0 into 0 KR, 0 WDT and 0 EX (as P_13_6_1 to P_13_6_3) and
    // np into np I and np II (the services of art. 100 ust. 1 pkt 4, P_13_9).
    static constexpr const char* kZero[] = {"0 KR", "0 WDT", "0 EX"};
    const auto zero = std::find(std::begin(kZero), std::end(kZero), rate);
    if (rate == "zw") {
      doc_.netExempt += gross;
    } else if (rate == "np" || rate == "oo" || rate == "np I" || rate == "np II") {
      doc_.netNotSubject += gross;
      if (rate == "oo") doc_.vatDueKind = 3;
      if (rate == "np II") doc_.vatFlags |= vatflag::kArt100;
    } else if (rate == "0") {
      // A plain "0" does not say which kind of zero rate it is, so zeroRateKind is left alone.
      doc_.netZero += gross;
    } else if (zero != std::end(kZero)) {
      doc_.netZero += gross;
      doc_.zeroRateKind = static_cast<std::uint8_t>(zero - std::begin(kZero));
    } else {
      // At most two characters, all digits, so std::stoi below can neither throw nor overflow.
      // Other texts cannot be placed.
      if (rate.empty() || rate.size() > 2 ||
          !std::all_of(rate.begin(), rate.end(), [](char ch) { return ch >= '0' && ch <= '9'; }))
        return false;
      const int percent = std::stoi(rate);
      const auto scale = static_cast<std::uint8_t>(doc_.GetVatRateEra());
      const struct {
        std::uint8_t code;
        CAmount DocRecord::*net;
        CAmount DocRecord::*vat;
      } slots[] = {
          {vatcode::kBasic, &DocRecord::netBasic, &DocRecord::vatBasic},
          {vatcode::kReduced, &DocRecord::netReduced, &DocRecord::vatReduced},
          {vatcode::kSuperReduced, &DocRecord::netSuperReduced, &DocRecord::vatSuperReduced},
          {vatcode::kTaxi, &DocRecord::netTaxi, &DocRecord::vatTaxi}};
      const auto slot = std::find_if(std::begin(slots), std::end(slots), [&](const auto& s) {
        // Rates are held in hundredths of a percent, so "8" is compared as 800. The comparison
        // uses the rates of the document's own era, and a percentage that era does not have is
        // refused.
        return VatRateForCode(s.code, scale).GetValue() == percent * 100;
      });
      if (slot == std::end(slots)) return false;
      const std::int16_t r = VatRateForCode(slot->code, scale).GetValue();
      CAmount vat = gross;
      vat.MulDiv(r, static_cast<std::uint16_t>(10000 + r)).Round(2);
      // The net is taken as the rest, so that both add up to the gross after rounding: 100.00 at
      // 23% gives a VAT of 18.70 and a net of 81.30.
      doc_.*(slot->net) += gross - vat;
      doc_.*(slot->vat) += vat;
    }
    return true;
  }

  // Every amount field of the document within its range.
  bool AmountsInRange() const {
    for (const CAmount a :
         {doc_.netExempt, doc_.netZero, doc_.netSuperReduced, doc_.vatSuperReduced, doc_.netTaxi,
          doc_.vatTaxi, doc_.netReduced, doc_.vatReduced, doc_.netBasic, doc_.vatBasic,
          doc_.netNotSubject, doc_.bookAmount, doc_.GrossTotal()})
      if (a.IsNull()) return false;
    return true;
  }

  // Payments beyond the limit are dropped and only flagged; AfterFa tells the user. The currency
  // and the rate are those of the document at this moment, so the lines have to be read first.
  void AddPayment(PackedDate date, CAmount amount) {
    if (static_cast<int>(payments_.size()) >= kMaxDocPayments) {
      tooManyPayments_ = true;
      return;
    }
    DocPayment p;
    p.date = date;
    p.amount = amount;
    p.currency = doc_.cy_code;
    p.rate1 = p.rate2 = rateFound_ ? doc_.xrate : 10;
    payments_.push_back(p);
  }

  void Payments(const XmlElemRef& pay) {
    // The same name changes its role: ZaplataCzesciowa is the mark in FA(1) but the payment entry
    // in the newer versions. Using the wrong set would take an entry for the mark.
    const char* partialMark = fa2_ ? "ZnacznikZaplatyCzesciowej" : "ZaplataCzesciowa";
    const char* partialEntry = fa2_ ? "ZaplataCzesciowa" : "PlatnosciCzesciowe";
    for (XmlElemRef c = pay.FirstChild(); c; c = c.NextSibling()) {
      const std::string n = c.GetName();
      // Paid in full: one payment of the whole total replaces any collected so far, so P_15 must
      // have been read.
      if (n == "Zaplacono" && c.NextSibling().GetName() == "DataZaplaty") {
        payments_.clear();
        AddPayment(Date(c.NextSibling()), total_);
      } else if (n == partialMark) {
        // The entries are the siblings right after the mark, and the first element of another name
        // ends them.
        for (XmlElemRef e = c.NextSibling(); e && e.GetName() == partialEntry; e = e.NextSibling())
          AddPayment(Date(e.GetChild("DataZaplatyCzesciowej")), Amount(e.GetChild("KwotaZaplatyCzesciowej")));
      } else if (n == (fa2_ ? "TerminPlatnosci" : "TerminyPlatnosci")) {
        // FA(3) may describe the term (TerminOpis) without its date.
        doc_.AgeDate = Date(fa2_ ? c.GetChild("Termin") : c.FirstChild());
      }
    }
  }

  // Waits for the whole body, because the rates are found in its lines. The warnings about rates
  // concern foreign currencies only, so a PLN invoice leaves before them.
  void AfterFa() {
    if (!doc_.AgeDate) doc_.AgeDate = doc_.InvDate;
    // The name of the goods serves as the description only when there is a single line and its
    // name has no line break.
    if (lines_ == 1 && lastName_.find('\n') == std::string::npos)
      doc_.SetDescription(NormalizeSpaces(lastName_));
    if (tooManyPayments_)
      Problem("W fakturze jest więcej niż 256 płatności. Wczytano pierwsze 256.",
              "więcej niż 256 płatności");
    if (doc_.cy_code == "PLN") return;
    if (!rateFound_) {
      Problem("W fakturze brak kursu waluty. Ustaw właściwy przed zapisaniem dokumentu.",
              "brak kursu waluty (przyjmujemy 1.0)");
      doc_.xrate = 10;
    } else if (severalRates_) {
      Problem("W fakturze jest kilka różnych kursów walut. Przyjęto pierwszy. Sprawdź czy jest właściwy.",
              "kilka różnych kursów walut");
    }
    if (!payments_.empty())
      Problem("W fakturze brak kursów walut dla płatności. Uzupełnij je przed zapisaniem dokumentu",
              "brak kursów walut dla płatności");
  }

  // For a sale the date of the supply leads and falls back to the issue date. For a purchase the
  // issue date replaces all the dates, including a supply date read from P_6.
  void Dates() {
    if (Sale()) {
      if (!doc_.DataVAT) doc_.DataVAT = doc_.InvDate;
      doc_.DocDate = doc_.cy_date = doc_.DataVAT;
      if (doc_.inVat && !namedGtu_) doc_.GTU = o_.defaultGtu;
    } else {
      doc_.DocDate = doc_.DataVAT = doc_.cy_date = doc_.InvDate;
      doc_.receiptDate = doc_.InvDate;
    }
  }

  // In batch this lets the invoice through each time: the dates are either moved without asking or
  // the right month is recorded in the result. Interactively a cancel ends the reading as a
  // refusal without a further message.
  bool MonthCheck() {
    const int y = PackedYear(doc_.DocDate), m = PackedMonth(doc_.DocDate);
    if (y == o_.year && m == o_.month) return true;
    // Months are counted through from year 0: March 2024 is 2024 * 12 + 3 - 1 = 24290, which 16
    // bits hold.
    const auto index = static_cast<std::uint16_t>(y * 12 + m - 1);
    if (!o_.interactive) {
      if (o_.moveDatesSilently)
        doc_.MoveDatesToMonth(o_.year, o_.month);
      else if (o_.result)
        o_.result->SetError(6, FormatMonthIndex(index));
      return true;
    }
    const std::string question =
        "Faktura powinna być zarejestrowana w " + FormatMonthIndex(index) + ".\nJeśli ma być rejestrowana w " +
        FormatMonthYear(o_.year, o_.month) + ", to wszystkie daty w dokumencie będą zmienione na " +
        FormatPackedDate(MakePackedDate(o_.year, o_.month, 1)) + ".";
    if (MsgBox(question, MB_OKCANCEL) != IDOK) return false;
    doc_.MoveDatesToMonth(o_.year, o_.month);
    return true;
  }

  // Only an ordinary invoice gets its totals here; a settlement correction keeps the amount taken
  // from its order lines. Without the VAT register the book takes the gross.
  void Totals() {
    if (doc_.inBook) {
      if (doc_.inVat) {
        doc_.netToBook = 1;
        if (kind_ == 0) doc_.ComputeTotals();
      } else if (kind_ == 0) {
        doc_.bookAmount = doc_.GrossTotal();
      }
    }
    // Called last, so that the callback sees the finished document with its final dates and
    // amounts.
    if (o_.resolveAccount) o_.resolveAccount(doc_);
  }

  const KsefReadOptions& o_;
  DocRecord& doc_;
  std::vector<DocPayment>& payments_;
  int direction_;
  std::string ns_;     // the namespace of Faktura
  std::string fault_;  // the first element that did not read, as the refusal names it
  std::uint8_t index_ = 1;  // the schema index (fawriter.h)
  bool fa2_ = true;         // the names FA(2) and FA(3) share
  bool wantPayments_ = false;
  bool issueDateSeen_ = false;
  bool perRate_ = false;  // some P_13_x or P_14_x given
  std::vector<LineRate> lineRates_;
  int kind_ = 0;
  CAmount total_;
  CAmount margin_;
  bool marginMarked_ = false;
  int lines_ = 0;
  std::string lastName_;
  bool namedGtu_ = false;
  bool rateFound_ = false;
  bool severalRates_ = false;
  bool tooManyPayments_ = false;
};

}  // namespace

// The lists hold names without their parents, so a listed name may repeat wherever it stands. They
// are static, so the reference stays valid after the call. An index of 2 or more takes the FA(3)
// list, which keeps the lookup within the array of two.
const std::vector<std::string>& FaRepeatableElements(std::uint8_t schemaIndex) {
  static const std::vector<std::string> kRepeatable[2] = {
      // schemat_FA(1)_v1-0E.xsd
      {"DaneFaKorygowanej", "DodatkowyOpis", "FaWiersz", "Informacje", "NrFaZaliczkowej", "NrPartiiTowaru",
       "Obciazenia", "Odliczenia", "PlatnosciCzesciowe", "Podmiot2K", "Podmiot3", "RachunekBankowy",
       "RachunekBankowyFaktora", "Rejestry", "Telefon", "TelefonPU", "TerminyPlatnosci", "Transport", "Umowy", "WZ",
       "WysylkaPrzez", "Zamowienia", "ZamowienieWiersz"},
      // schemat_FA(2)_v1-0E.xsd
      {"DaneFaKorygowanej", "DaneKontaktowe", "DodatkowyOpis", "FaWiersz", "FakturaZaliczkowa", "Informacje",
       "NowySrodekTransportu", "NrPartiiTowaru", "Obciazenia", "Odliczenia", "Podmiot2K", "Podmiot3",
       "RachunekBankowy", "RachunekBankowyFaktora", "Rejestry", "TerminPlatnosci", "Transport", "Umowy", "WZ",
       "WysylkaPrzez", "ZaliczkaCzesciowa", "Zamowienia", "ZamowienieWiersz", "ZaplataCzesciowa"}};
  // schemat_FA(3)_v1-0E.xsd
  // clang-format off
  static const std::vector<std::string> kFa3 = {
      "Akapit", "BlokDanych", "DaneFaKorygowanej", "DaneKontaktowe", "DodatkowyOpis", "FaWiersz",
      "FakturaZaliczkowa", "Informacje", "Kol", "MetaDane", "NowySrodekTransportu", "NrPartiiTowaru",
      "Obciazenia", "Odliczenia", "Podmiot2K", "Podmiot3", "RachunekBankowy", "RachunekBankowyFaktora",
      "Rejestry", "SKom", "TMetaDane", "Tabela", "TerminPlatnosci", "Transport", "Umowy", "WKom", "WZ",
      "Wiersz", "WysylkaPrzez", "ZaliczkaCzesciowa", "Zamowienia", "ZamowienieWiersz", "ZaplataCzesciowa"};
  // clang-format on
  return schemaIndex >= 2 ? kFa3 : kRepeatable[schemaIndex];
}

KsefReadOptions KsefReadOptionsForFirm(const std::string& ksefNumber, int bookKind, const std::string& firmNip,
                                       const std::string& numberPattern, std::int32_t callerValue, int year,
                                       int month) {
  KsefReadOptions o;
  o.ksefNumber = ksefNumber;
  o.bookKind = bookKind;
  o.firmNip = firmNip;
  // The pattern is captured by value, so the options may be used after the caller's string is
  // gone.
  o.resolveAccount = [numberPattern](DocRecord& doc) { doc.DeriveOrd(numberPattern); };
  o.callerValue = callerValue;
  o.year = year;
  o.month = month;
  return o;
}

bool ReadKsefInvoiceXml(const std::string& xml, const KsefReadOptions& options, DocRecord& doc,
                        std::vector<DocPayment>& payments) {
  // A fresh reader for each call, so nothing of an earlier invoice is carried over. After false,
  // the document and the payments may hold partial data and are not to be used.
  return FaReader(options, doc, payments).Read(xml);
}
