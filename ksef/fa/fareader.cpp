#include "ksef/fa/fareader.h"

#include "bank/currency/ratetext.h"
#include "base/amount/amount.h"
#include "base/dates/monthnames.h"
#include "base/msgbox/msgbox.h"
#include "base/text/compose.h"
#include "base/text/identifiers.h"
#include "base/validators/ksefnumbers.h"
#include "base/xml/xmldate.h"
#include "base/xml/xmldom.h"
#include "documents/record/doccodes.h"
#include "firms/address.h"
#include "vatdeclarations/rates/vatrates.h"

namespace {

constexpr const char* kReadError = "Błąd odczytu faktury";

// The tax number, name and one-line address of a party.
struct Party {
  std::string taxNumber;
  std::string name;
  std::string address;
};

bool IsPostalStart(const std::string& t) {
  return t.size() > 5 && std::isdigit(static_cast<unsigned char>(t[0])) &&
         std::isdigit(static_cast<unsigned char>(t[1])) && t[2] == '-' &&
         std::isdigit(static_cast<unsigned char>(t[3])) && std::isdigit(static_cast<unsigned char>(t[4])) &&
         std::isdigit(static_cast<unsigned char>(t[5]));
}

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
    const XmlElemRef a = address.FirstChild();
    country = a.GetChild("KodKraju").GetText();
    line = JoinCommaSeparated(
        JoinPrefixedValue(a.GetChild("KodPocztowy").GetText(), a.GetChild("Miejscowosc").GetText()),
        FormatStreetLine(a.GetChild("Ulica").GetText(), a.GetChild("NrDomu").GetText(),
                         a.GetChild("NrLokalu").GetText()));
  }
  p.address = (!country.empty() && country != "PL" ? country + ", " : std::string()) + line;
  return p;
}

void SetContractor(DocRecord& doc, const Party& party) {
  doc.SetContractorNip(party.taxNumber);
  doc.SetContractorName(party.name);
  doc.SetContractorAddress(party.address);
}

CAmount Amount(const XmlElemRef& e) {
  CAmount amount;
  amount.Parse(e.GetText());
  return amount;
}

PackedDate Date(const XmlElemRef& e) { return ParseXmlDate(e.GetText()); }

std::string Normalized(std::string_view nip) {
  std::string out;
  for (const char c : nip)
    if (std::isalnum(static_cast<unsigned char>(c))) out += c;
  return out;
}

class FaReader {
 public:
  FaReader(const KsefReadOptions& o, DocRecord& doc, std::vector<DocPayment>& payments)
      : o_(o), doc_(doc), payments_(payments), direction_(o.direction) {}

  bool Read(const std::string& xml) {
    const XmlElemRef root = ParseXml(xml, "Faktura", true);
    if (!root) return ReadError();
    doc_.Clear();
    payments_.clear();
    wantPayments_ = o_.interactive || !o_.noPayments;
    bool header = false;
    for (XmlElemRef child = root.FirstChild(); child; child = child.NextSibling()) {
      const std::string name = child.GetName();
      if (name == "Naglowek") {
        if (!Header(child)) return false;
        header = true;
        continue;
      }
      if (name != "Podmiot1" && name != "Podmiot2" && name != "Fa") continue;
      // Without its header first the names of the version are unknown.
      if (!header) return ReadError();
      if (name == "Podmiot1")
        Seller(child);
      else if (name == "Podmiot2")
        Buyer(child);
      else
        Fa(child);
    }
    if (!header) return ReadError();
    AfterFa();
    Dates();
    if (!MonthCheck()) return false;
    Totals();
    return true;
  }

 private:
  bool ReadError() {
    MsgBox(kReadError);
    return false;
  }
  bool Sale() const { return direction_ == 2; }

  void Problem(const std::string& message, const std::string& batchText) {
    if (o_.interactive)
      MsgBox(message, MB_OK | MB_ICONEXCLAMATION);
    else if (o_.result)
      o_.result->SetError(12, batchText);
  }

  bool Header(const XmlElemRef& header) {
    const std::string version = header.GetChild("KodFormularza").GetAttribute("wersjaSchemy");
    const std::string variant = header.GetChild("WariantFormularza").GetText();
    if (version == "1-0E" && (variant == "1" || variant == "2")) {
      fa2_ = variant == "2";
      return true;
    }
    MsgBox("Ta wersja programu nie obsługuje FA(" + variant + ")" + (version.empty() ? "" : " v" + version));
    return false;
  }

  void Seller(const XmlElemRef& element) {
    if (direction_ != 2) {
      const Party party = ReadFaParty(element, fa2_);
      if (direction_ == 1)
        direction_ = !party.taxNumber.empty() && Normalized(party.taxNumber) == Normalized(o_.firmNip) ? 2 : 0;
      if (direction_ == 0) SetContractor(doc_, party);
    }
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

  void Fa(const XmlElemRef& fa) {
    for (XmlElemRef c = fa.FirstChild(); c; c = c.NextSibling()) {
      const std::string n = c.GetName();
      if (n == "KodWaluty") {
        doc_.cy_code = c.GetText();
      } else if (n == "P_1") {
        doc_.InvDate = Date(c);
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
          doc_.netBasic += Amount(c);
        }
      } else if (n == "P_14_5") {
        if (!Sale()) doc_.vatBasic += Amount(c);
      } else if (n == "P_13_11") {
        margin_ = Amount(c);
      } else if (n == "P_15") {
        total_ = Amount(c);
      } else if (n == "Adnotacje") {
        Annotations(c);
      } else if (n == "RodzajFaktury") {
        const std::string kind = c.GetText();
        if (kind == "ZAL" || kind == "KOR_ZAL") {
          kind_ = 1;
          doc_.inBook = 0;
        } else {
          kind_ = kind == "KOR_ROZ" ? 2 : 0;
        }
      } else if (n == "FP") {
        if (Sale()) doc_.jpkDocType = 1;
      } else if (n == "TP") {
        if (Sale()) doc_.proc |= procmark::kTP;
      } else if (n == "FaWiersz") {
        Line(c);
      } else if (n == "FaWiersze") {
        for (XmlElemRef line = c.FirstChild(); line; line = line.NextSibling())
          if (line.GetName() == "FaWiersz") Line(line);
      } else if (n == "Platnosc") {
        if (wantPayments_) Payments(c);
      } else if (n == "Zamowienie") {
        if (doc_.inBook && kind_ == 2) {
          CAmount sum;
          for (XmlElemRef row = c.FirstChild(); row; row = row.NextSibling()) {
            if (row.GetName() != "ZamowienieWiersz") continue;
            const CAmount net = Amount(row.GetChild("P_11NettoZ"));
            sum += row.GetChild("StanPrzedZ") ? -net : net;
          }
          doc_.bookAmount = sum;
        }
      }
    }
  }

  void Annotations(const XmlElemRef& a) {
    for (XmlElemRef c = a.FirstChild(); c; c = c.NextSibling()) {
      const std::string n = c.GetName();
      const bool yes = c.GetText() == "1";
      if (n == "P_16") {
        if (yes && !Sale()) doc_.jpkDocType = 1;
      } else if (n == "P_18") {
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

  void MarginMarks(const XmlElemRef& mark) {
    if (!mark || mark.GetText() != "1") return;
    const std::string next = mark.NextSibling().GetName();
    if (next == "P_PMarzy_2")
      doc_.proc |= procmark::kMR_T;
    else if (next == "P_PMarzy_3_1" || next == "P_PMarzy_3_2" || next == "P_PMarzy_3_3")
      doc_.proc |= procmark::kMR_UZ;
    if (!(doc_.proc & (procmark::kMR_T | procmark::kMR_UZ))) return;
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

  void Line(const XmlElemRef& line) {
    ++lines_;
    for (XmlElemRef c = line.FirstChild(); c; c = c.NextSibling()) {
      const std::string n = c.GetName();
      if (n == "P_7") {
        lastName_ = c.GetText();
      } else if (n == "GTU") {
        const std::string t = c.GetText();
        const int g = t.size() >= 2 ? std::atoi(t.substr(t.size() - 2).c_str()) : 0;
        if (g >= 1 && g <= 31) {
          doc_.GTU |= 1 << (g - 1);
          namedGtu_ = true;
        }
      } else if (n == "Procedura") {
        doc_.proc |= Sale() ? ParseProcedureMark(c.GetText()) : ParseProcedureMarkOld(c.GetText());
      } else if (n == "KursWaluty" && doc_.cy_code != "PLN") {
        const std::int32_t rate = ParseExchangeRate(c.GetText());
        if (!rateFound_) {
          doc_.xrate = rate;
          rateFound_ = true;
        } else if (rate != doc_.xrate) {
          severalRates_ = true;
        }
      }
    }
  }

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
    const char* partialMark = fa2_ ? "ZnacznikZaplatyCzesciowej" : "ZaplataCzesciowa";
    const char* partialEntry = fa2_ ? "ZaplataCzesciowa" : "PlatnosciCzesciowe";
    for (XmlElemRef c = pay.FirstChild(); c; c = c.NextSibling()) {
      const std::string n = c.GetName();
      if (n == "Zaplacono" && c.NextSibling().GetName() == "DataZaplaty") {
        payments_.clear();
        AddPayment(Date(c.NextSibling()), total_);
      } else if (n == partialMark) {
        for (XmlElemRef e = c.NextSibling(); e && e.GetName() == partialEntry; e = e.NextSibling())
          AddPayment(Date(e.GetChild("DataZaplatyCzesciowej")), Amount(e.GetChild("KwotaZaplatyCzesciowej")));
      } else if (n == (fa2_ ? "TerminPlatnosci" : "TerminyPlatnosci")) {
        doc_.AgeDate = Date(c.FirstChild());
      }
    }
  }

  void AfterFa() {
    if (!doc_.AgeDate) doc_.AgeDate = doc_.InvDate;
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

  bool MonthCheck() {
    const int y = PackedYear(doc_.DocDate), m = PackedMonth(doc_.DocDate);
    if (y == o_.year && m == o_.month) return true;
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

  void Totals() {
    if (doc_.inBook) {
      if (doc_.inVat) {
        doc_.netToBook = 1;
        if (kind_ == 0) doc_.ComputeTotals();
      } else if (kind_ == 0) {
        doc_.bookAmount = doc_.GrossTotal();
      }
    }
    if (o_.resolveAccount) o_.resolveAccount(doc_);
  }

  const KsefReadOptions& o_;
  DocRecord& doc_;
  std::vector<DocPayment>& payments_;
  int direction_;
  bool fa2_ = true;
  bool wantPayments_ = false;
  int kind_ = 0;
  CAmount total_;
  CAmount margin_;
  int lines_ = 0;
  std::string lastName_;
  bool namedGtu_ = false;
  bool rateFound_ = false;
  bool severalRates_ = false;
  bool tooManyPayments_ = false;
};

}  // namespace

bool ReadKsefInvoiceXml(const std::string& xml, const KsefReadOptions& options, DocRecord& doc,
                        std::vector<DocPayment>& payments) {
  return FaReader(options, doc, payments).Read(xml);
}
