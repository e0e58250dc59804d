#include "ksef/fa/fawriter.h"

#include <cstdio>
#include <ctime>

#include "base/amount/amountrange.h"
#include "bank/banks/bankrecord.h"
#include "bank/currency/conversions.h"
#include "bank/currency/ratetext.h"
#include "base/msgbox/msgbox.h"
#include "base/text/compose.h"
#include "base/text/identifiers.h"
#include "base/text/utf8.h"
#include "base/validators/classification.h"
#include "base/validators/countries.h"
#include "base/validators/euvat.h"
#include "base/validators/polishnumbers.h"
#include "base/xml/xmldate.h"
#include "base/xml/xmlelemref.h"
#include "firms/address.h"
#include "firms/firmrecord.h"
#include "firms/periods.h"
#include "invoicing/model/invoicechecks.h"
#include "invoicing/model/vatrates.h"
#include "invoicing/model/zwbases.h"
#include "ksef/net/kseftime.h"

namespace {

// The first day KSeF takes only FA (3): KSeF 2.0 in production from
// 1 February 2026 accepts FA (3) and PEF, FA (2) only on its test
// environment (the ministry's KSeF 2.0 documentation, ksef-docs
// srodowiska.md; the FA (3) information brochure: from 1 February 2026
// structured invoices are issued in FA (3) only).
constexpr PackedDate kFa3From = MakePackedDate(2026, 2, 1);

// Buyer identification kinds and country classes.
enum BuyerKind { kByNip = 0, kByEuVat = 1, kByOtherId = 2, kNoId = 3 };
enum CountryClass { kNoCountry = 0, kPoland = 1, kOtherEu = 2, kOutsideEu = 3 };

// A problem stops the writer: shown once, the text is empty.
struct FaFailure {};

[[noreturn]] void Fail(std::string_view text) {
  MsgBox(text);
  throw FaFailure{};
}

[[noreturn]] void FailId(unsigned id) {
  MsgBoxId(id);
  throw FaFailure{};
}

XmlElemRef Add(XmlElemRef& parent, std::string_view name, std::string_view text = {}) {
  XmlElemRef child = XmlElemRef::New(name, text);
  parent.AppendChild(child);
  return child;
}

void AddText(XmlElemRef& parent, std::string_view name, std::string_view text) {
  if (!text.empty()) Add(parent, name, text);
}

void AddDate(XmlElemRef& parent, std::string_view name, const CDate& date) {
  if (!date.IsNull()) AddText(parent, name, FormatXmlDate(date.ToPacked()));
}

void AddMark(XmlElemRef& parent, std::string_view name) { Add(parent, name, "1"); }

std::size_t CharCount(std::string_view text) { return ToCodePoints(text).size(); }

bool StartsWithDigit(std::string_view t) { return !t.empty() && t[0] >= '0' && t[0] <= '9'; }

// The quantity with four decimals, trailing zeros (and the point) dropped.
std::string QuantityText(const InvLine& line) {
  std::string text = line.QuantityAsAmount().FormatEx(false, 4, true, false, false);
  if (text.find('.') != std::string::npos) {
    while (text.back() == '0') text.pop_back();
    if (text.back() == '.') text.pop_back();
  }
  return text;
}

CAmount VatAt(CAmount value, CRatio rate, bool gross) {
  CAmount v = value;
  if (gross)
    return v.MulDiv(rate.GetValue(), static_cast<std::uint16_t>(10000 + rate.GetValue())).Round(2);
  return v.MulRatio(rate).Round(2);
}

// The classification element of a line: PKOB, PKWiU or CN by the text's form.
void AddClassification(XmlElemRef& row, const std::string& text, const char* pkwiu, const char* cn,
                       const char* pkob) {
  if (text.empty()) return;
  if (text.rfind("PKOB ", 0) == 0) {
    const std::string rest = text.substr(5);
    if (IsValidCnPrefixFormat(rest)) Add(row, pkob, rest);
    return;
  }
  if (IsValidPkwiuFormat(text))
    Add(row, pkwiu, text);
  else if (IsValidCnCodeFormat(text))
    Add(row, cn, text);
  else if (IsValidCnPrefixFormat(text))
    Add(row, pkob, text);
}

class FaWriter {
 public:
  FaWriter(const FaSource& s, std::int32_t firmId, const FirmRecord& firm, std::uint8_t index)
      : s_(s),
        firmId_(firmId),
        firm_(firm),
        index_(ResolveFaSchemaIndex(index)),
        rates_(VatRatesOfSet(s.scale)),
        buyerNumber_(BuyerVatNumber(s.country, s.nip)),
        charge_(ChargeOf(s)) {}

  std::string Write() {
    const std::uint64_t nulls = NullAmountsShown();
    root_ = XmlElemRef::New("Faktura");
    root_.SetAttribute("xmlns", FaSchemaNamespace(index_));
    Header();
    Seller();
    Buyer();
    Recipient();
    Fa();
    Footer();
    // A sum past the amount's range is no figure to send: the invoice's
    // element is named.
    const std::string null = root_.NullAmountName();
    if (!null.empty() || NullAmountsShown() != nulls) {
      ShowTotalOutOfRange((null.empty() ? "Kwota" : "Kwota " + null) + " faktury " + s_.fullNumber, {},
                          "Plik faktury nie został utworzony.");
      throw FaFailure{};
    }
    return root_.ToXmlText(true);
  }

 private:
  // A reverse-charge sale by the law of its tax point (a correction's, its
  // invoice's): abroad a sale not subject to the tax in the country; at
  // home the domestic one, as the save and the registers police it.
  static ReverseChargeKind ChargeOf(const FaSource& s) {
    if (!s.reverseCharge) return ReverseChargeKind::kNone;
    const PackedDate point =
        !s.correction ? SupplyTaxPoint(s.type, s.issueDate.ToPacked(), s.shipDate.ToPacked())
        : s.correctedTaxPoint ? s.correctedTaxPoint
                              : s.applyDate.ToPacked();
    const ReverseChargeKind kind = ReverseChargeKindOf(point, s.country, s.nip);
    return kind == ReverseChargeKind::kNone ? ReverseChargeKind::kDomestic : kind;
  }

  bool Fa3() const { return index_ == 2; }
  bool ForeignCurrency() const { return !s_.currency.IsHome(); }
  bool Advance() const { return s_.type == 0 && s_.typex == 1; }
  bool Settlement() const { return s_.type == 0 && s_.typex == 2; }
  bool AdvanceCorrection() const { return s_.type == 2 && s_.typex == 1; }

  // The invoice's exchange rate as text (at most 6 decimals).
  std::string RateText() const {
    const std::int32_t stored = s_.currency.Encode();
    if (stored % 10 > 6) Fail("Kurs waluty ma więcej cyfr po przecinku niż dopuszcza KSeF (tj. więcej niż 6)");
    return FormatExchangeRate(stored, RateTextForm::Point);
  }

  void Header() {
    XmlElemRef header = Add(root_, "Naglowek");
    XmlElemRef code = Add(header, "KodFormularza", "FA");
    code.SetAttribute("kodSystemowy", FaSystemCode(index_));
    code.SetAttribute("wersjaSchemy", FaSchemaVersionText(index_));
    Add(header, "WariantFormularza", FaVariantText(index_));
    Add(header, "DataWytworzeniaFa", FormatKsefUtcNow());
  }

  // The seller takes the prefix "PL" for a buyer of an EU VAT number when the
  // valued lines are all 0 % or all exempt.
  bool SellerPrefixed() const {
    const std::string& nip = buyerNumber_;
    if (nip.empty() || StartsWithDigit(nip) || !IsValidEuVatNumber(nip, false)) return false;
    bool zero = false, exempt = false;
    for (const InvLine* line : s_.lines) {
      if (line->Value().IsZero()) continue;
      if (line->rateCode == 2)
        zero = true;
      else if (line->rateCode == 3)
        exempt = true;
      else
        return false;
    }
    return zero != exempt;
  }

  void Seller() {
    XmlElemRef p1 = Add(root_, "Podmiot1");
    if (SellerPrefixed()) Add(p1, "PrefiksPodatnika", "PL");
    const std::string nip = DigitsOnly(firm_.Nip());
    if (nip.size() != 10 || nip[0] == '0' || (nip[1] == '0' && nip[2] == '0') || !IsValidNip(nip, true))
      Fail("NIP sprzedawcy jest niepoprawny");
    std::string name = NormalizeSpaces(firm_.fullName.empty() ? firm_.ShortName() : firm_.fullName);
    if (name.empty()) Fail("Brak nazwy sprzedawcy");
    if (CharCount(name) > 512) Fail("Nazwa sprzedawcy nie może być dłuższa niż 512 znaków");
    XmlElemRef id = Add(p1, "DaneIdentyfikacyjne");
    Add(id, "NIP", nip);
    Add(id, "Nazwa", name);
    std::string line1 = FormatStreetLine(firm_.Street(), firm_.HouseNumber(), firm_.FlatNumber());
    std::string line2 = JoinPrefixedValue(firm_.postalCode, firm_.Town());
    if (line1.empty()) line1.swap(line2);
    if (line1.empty()) Fail("Brak adresu sprzedawcy");
    XmlElemRef address = Add(p1, "Adres");
    const std::string country = firm_.CountryCode();
    Add(address, "KodKraju", country.empty() ? "PL" : country);
    Add(address, "AdresL1", line1);
    AddText(address, "AdresL2", line2);
  }

  // The country class of the buyer's country code.
  int BuyerCountryClass() const {
    if (s_.country.empty()) return kNoCountry;
    const unsigned char flags = GetCountryFlags(s_.country);
    if (flags & kCountryHome) return kPoland;
    if (flags & kCountryEu) return kOtherEu;
    if (flags & kCountryThird) return kOutsideEu;
    FailId(65181);
  }

  // KodKraju of the buyer's and the recipient's address: the prefix of the
  // tax number, else the buyer's country, else Poland.
  std::string AddressCountry() const {
    if (GetCountryFlags(buyerNumber_) != 0) return buyerNumber_.substr(0, 2);
    return s_.country.empty() ? "PL" : s_.country;
  }

  // The buyer's identification into DaneIdentyfikacyjne, its kind and class.
  void BuyerIdentification(XmlElemRef& id) {
    // Digits beside another member state are that state's VAT number.
    const std::string& t = buyerNumber_;
    if (t.empty()) {
      if (class_ == kNoCountry) FailId(65182);
      Add(id, "BrakID", "1");
      kind_ = kNoId;
      return;
    }
    if (IsValidEuVatNumber(t, false)) {
      int implied;
      if (StartsWithDigit(t)) {
        Add(id, "NIP", DigitsOnly(t));
        kind_ = kByNip;
        implied = kPoland;
      } else if (t.rfind("GB", 0) == 0) {
        Add(id, "KodKraju", t.substr(0, 2));
        Add(id, "NrID", t.substr(2));
        kind_ = kByOtherId;
        implied = kOutsideEu;
      } else {
        Add(id, "KodUE", t.substr(0, 2));
        Add(id, "NrVatUE", t.substr(2));
        kind_ = kByEuVat;
        implied = t.rfind("PL", 0) == 0 ? kPoland : kOtherEu;
        // Another member state's country beside the prefix is as wrong as
        // another class (Greece: prefix EL, country GR).
        const std::string prefix = t.substr(0, 2) == "EL" ? "GR" : t.substr(0, 2);
        if (!s_.country.empty() && s_.country != prefix) FailId(65183);
      }
      if (class_ == kNoCountry)
        class_ = implied;
      else if (class_ != implied)
        FailId(65183);
      return;
    }
    switch (class_) {
      case kOutsideEu:
        for (const char32_t c : ToCodePoints(t))
          if (!IsLetterOrDigitPl(c)) Fail("Niepoprawny identyfikator podatkowy nabywcy");
        if (CharCount(t) > 50) Fail("Nieprawidłowa długość identyfikatora podatkowego nabywcy");
        Add(id, "KodKraju", s_.country);
        Add(id, "NrID", t);
        kind_ = kByOtherId;
        return;
      case kNoCountry:
        FailId(65182);
      case kPoland:
        Fail("Niepoprawny NIP nabywcy");
      default:
        Fail("Niepoprawny numer VAT UE nabywcy");
    }
  }

  void Buyer() {
    class_ = BuyerCountryClass();
    XmlElemRef p2 = Add(root_, "Podmiot2");
    XmlElemRef id = Add(p2, "DaneIdentyfikacyjne");
    BuyerIdentification(id);
    buyerId_ = id;
    AddText(id, "Nazwa", s_.name);
    if (!s_.address.empty()) {
      XmlElemRef address = Add(p2, "Adres");
      Add(address, "KodKraju", AddressCountry());
      Add(address, "AdresL1", s_.address);
    }
    if (Fa3()) {
      // A subordinate unit of a local government as recipient (role 8)
      // marks the invoice as one of a JST unit; VAT group members are not
      // kept by the program.
      Add(p2, "JST", JstRecipient() ? "1" : "2");
      Add(p2, "GV", "2");
    }
  }

  bool HasRecipient() const { return !s_.recipientName.empty(); }
  bool JstRecipient() const { return HasRecipient() && s_.recipientRole == 1; }

  void Recipient() {
    if (!HasRecipient()) return;
    XmlElemRef p3 = Add(root_, "Podmiot3");
    XmlElemRef id = Add(p3, "DaneIdentyfikacyjne");
    // The buyer's identification again, element for element.
    for (XmlElemRef e = buyerId_.FirstChild(); e; e = e.NextSibling())
      if (e.GetName() != "Nazwa") Add(id, e.GetName(), e.GetText());
    Add(id, "Nazwa", s_.recipientName);
    // FA (3) lets the recipient stand without an address.
    if (s_.recipientAddress.empty() && !Fa3()) Fail("Brak adresu odbiorcy");
    if (!s_.recipientAddress.empty()) {
      XmlElemRef address = Add(p3, "Adres");
      Add(address, "KodKraju", AddressCountry());
      Add(address, "AdresL1", s_.recipientAddress);
    }
    Add(p3, "Rola", JstRecipient() ? "8" : "2");
  }

  // The sums of P_13 and P_14 by the kind of sale, so that the P_13 fields
  // make P_15 less its VAT: a domestic reverse charge only in P_13_10, one
  // for a buyer abroad as a sale not subject to the tax in the country (a
  // service of art. 28b to another member state's taxpayer in P_13_9, art.
  // 100 ust. 1 pkt 4; another sale abroad in P_13_8), a margin sale only in
  // P_13_11 (its purchase part is no sale abroad), else the rates, 0 %,
  // exempt and not subject.
  void RateGroups(XmlElemRef& fa) {
    if (s_.reverseCharge) {
      const char* field = charge_ == ReverseChargeKind::kServicesToUnion ? "P_13_9"
                          : charge_ == ReverseChargeKind::kOutsideCountry ? "P_13_8"
                                                                           : "P_13_10";
      fa.AddChildAmount(field, s_.p15, 2, false);
    } else if (s_.marginKind != 0) {
      fa.AddChildAmount("P_13_11", s_.p15, 2, false);
    } else {
      RateAmounts(fa);
    }
    fa.AddChildAmount("P_15", s_.p15, 2, true);
  }

  void RateAmounts(XmlElemRef& fa) {
    // Rate codes FA has no field for (the former fixed rates, the
    // flat-rate farmer's) would drop out of the sums.
    for (const int code : {4, 5, 6, 8, 10}) {
      const RateRow& row = s_.rows[static_cast<std::size_t>(code)];
      if (!row.value.IsZero() || !row.vat.IsZero())
        Fail("Faktura zawiera pozycje ze stawką VAT, której nie można wykazać w KSeF");
    }
    static constexpr struct {
      int code;
      const char* net;
      const char* vat;
      const char* vatPln;
    } kGroups[] = {{0, "P_13_1", "P_14_1", "P_14_1W"},
                   {1, "P_13_2", "P_14_2", "P_14_2W"},
                   {7, "P_13_3", "P_14_3", "P_14_3W"},
                   {11, "P_13_4", "P_14_4", "P_14_4W"}};
    for (const auto& g : kGroups) {
      const RateRow& row = s_.rows[static_cast<std::size_t>(g.code)];
      if (row.value.IsZero() && row.vat.IsZero()) continue;
      fa.AddChildAmount(g.net, s_.gross ? row.value - row.vat : row.value, 2, true);
      fa.AddChildAmount(g.vat, row.vat, 2, true);
      if (ForeignCurrency()) fa.AddChildAmount(g.vatPln, row.vatPln, 2, true);
    }
    static constexpr const char* kZero[] = {nullptr, "P_13_6_1", "P_13_6_2", "P_13_6_3"};
    if (class_ != kNoCountry) fa.AddChildAmount(kZero[class_], s_.rows[2].value, 2, false);
    fa.AddChildAmount("P_13_7", s_.rows[3].value, 2, false);
    fa.AddChildAmount("P_13_8", s_.rows[9].value - s_.art100, 2, false);
    fa.AddChildAmount("P_13_9", s_.art100, 2, false);
  }

  void Annotations(XmlElemRef& fa) {
    XmlElemRef a = Add(fa, "Adnotacje");
    const int kind = GetVatPeriodKind(firmId_, s_.issueDate.year(), s_.issueDate.month());
    a.AddChildChoice("P_16", kind == 3 || kind == 4, true);
    a.AddChildChoice("P_17", firm_.HasFlag(firmflag::kSelfBilling), true);
    a.AddChildChoice("P_18", s_.reverseCharge, true);
    a.AddChildChoice("P_18A", (s_.proc & 1) != 0, true);
    ZwBases bases;
    for (const InvLine* line : s_.lines)
      if (line->rateCode == 3) bases.Add(line->exemptKind, line->ExemptText());
    if ((s_.type == 1 || s_.type == 3) && bases.Empty()) bases.Add(0, "art. 113 ust. 1 lub ust. 9");
    XmlElemRef exemption = Add(a, "Zwolnienie");
    if (bases.Empty()) {
      AddMark(exemption, "P_19N");
    } else {
      AddMark(exemption, "P_19");
      const char letter = static_cast<char>('A' + bases.Kind());
      Add(exemption, std::string("P_19") + letter, bases.JoinedText());
    }
    XmlElemRef transport = Add(a, "NoweSrodkiTransportu");
    AddMark(transport, "P_22N");
    a.AddChildChoice("P_23", (s_.proc & 0x100) != 0, true);
    XmlElemRef margin = Add(a, "PMarzy");
    if (s_.marginKind == 0) {
      AddMark(margin, "P_PMarzyN");
    } else {
      AddMark(margin, "P_PMarzy");
      static constexpr const char* kKinds[] = {"P_PMarzy_2", "P_PMarzy_3_1", "P_PMarzy_3_2",
                                               "P_PMarzy_3_3"};
      AddMark(margin, kKinds[(s_.marginKind - 1) & 3]);
    }
  }

  // The invoice kind: advances and settlements, simplified invoices under
  // the limit, corrections.
  std::string InvoiceKind() const {
    if (s_.correction) {
      if (s_.type == 2 && s_.typex == 1) return "KOR_ZAL";
      if (s_.type == 2 && s_.typex == 2) return "KOR_ROZ";
      return "KOR";
    }
    if (Advance()) return "ZAL";
    if (Settlement()) return "ROZ";
    if (s_.name.empty() || s_.address.empty()) {
      if (s_.currency.Code() == "EUR") {
        if (s_.total <= CAmount::FromParts(100, 0)) return "UPR";
      } else if (ConvertAmountToCurrency(s_.total, s_.currency) <= CAmount::FromParts(450, 0)) {
        return "UPR";
      }
    }
    return "VAT";
  }

  // The correction's data after RodzajFaktury.
  void CorrectionData(XmlElemRef& fa) {
    AddText(fa, "PrzyczynaKorekty", s_.reason);
    if (s_.correctionEffect >= 1 && s_.correctionEffect <= 2)
      Add(fa, "TypKorekty", std::to_string(s_.correctionEffect));
    XmlElemRef corrected = Add(fa, "DaneFaKorygowanej");
    const std::string& number = s_.correctedKsefNumber;
    // The corrected invoice's issue date (art. 106j ust. 2 pkt 2), not the
    // day KSeF took it, which its number carries.
    AddDate(corrected, "DataWystFaKorygowanej", s_.applyDate);
    Add(corrected, "NrFaKorygowanej",
        std::to_string(s_.applyNumber) + AppendSlashPart(s_.applySuffix, s_.series));
    if (number.empty()) {
      AddMark(corrected, "NrKSeFN");
    } else {
      AddMark(corrected, "NrKSeF");
      Add(corrected, "NrKSeFFaKorygowanej", number);
    }
    if (s_.type == 2 && (s_.typex == 1 || s_.typex == 2)) {
      fa.AddChildAmount("P_15ZK", s_.p15zk, 2, true);
      if (ForeignCurrency()) Add(fa, "KursWalutyZK", RateText());
    }
  }

  // A unit price is written with its decimals, two at least (art. 106e ust.
  // 1 pkt 9 of the VAT act: the price is the invoice's, whose value is price
  // times quantity); FA (2) and (3) hold eight (TKwotowy2), an amount keeps
  // four. FA (1) holds two (TKwotowy): a price of more stops the writer,
  // never cut.
  int PriceDecimals(CAmount price, int number) const {
    const int decimals = AmountDecimals(price, 2);
    if (index_ == 0 && decimals > 2)
      Fail("Cena jednostkowa pozycji nr " + std::to_string(number) + " ma więcej niż 2 cyfry po przecinku, " +
           "a FA (1) zapisuje ceny tylko z dwiema");
    return decimals;
  }

  // The rate of P_12 and P_12Z. FA (3) tells a 0 % supply at home, within
  // the EU and an export apart (as P_13_6_1 to P_13_6_3), and the services
  // of art. 100 ust. 1 pkt 4 (P_13_9) from other sales outside the country.
  std::string RateMark(const InvLine& line, CRatio rate) const {
    if (charge_ == ReverseChargeKind::kServicesToUnion) return Fa3() ? "np II" : "np";
    if (charge_ == ReverseChargeKind::kOutsideCountry) return Fa3() ? "np I" : "np";
    const std::string mark = line.VatRateMark(s_.reverseCharge, rate, true);
    if (!Fa3()) return mark;
    if (mark == "0") return class_ == kOtherEu ? "0 WDT" : class_ == kOutsideEu ? "0 EX" : "0 KR";
    if (mark == "np") return line.art100 ? "np II" : "np I";
    return mark;
  }

  void LineRow(XmlElemRef& fa, const InvLine& line, int number, bool before) {
    XmlElemRef row = Add(fa, "FaWiersz");
    Add(row, "NrWierszaFa", std::to_string(number));
    AddText(row, "P_7", line.NameText());
    if (s_.marginKind == 0) AddClassification(row, line.Classification(), "PKWiU", "CN", "PKOB");
    AddText(row, "P_8A", line.Unit());
    Add(row, "P_8B", QuantityText(line));
    row.AddChildAmount(s_.gross ? "P_9B" : "P_9A", line.price, PriceDecimals(line.price, number), true);
    const CAmount value = line.Value();
    row.AddChildAmount(s_.gross ? "P_11A" : "P_11", value, 2, true);
    const CRatio rate = rates_[line.rateCode < 12 ? line.rateCode : 0];
    if (s_.taxByItem && s_.marginKind == 0 && !s_.reverseCharge)
      row.AddChildAmount("P_11Vat", VatAt(value, rate, s_.gross), 2, true);
    if (s_.marginKind == 0) AddText(row, "P_12", RateMark(line, rate));
    if (line.annex15) AddMark(row, "P_12_Zal_15");
    if (line.gtu != 0) {
      char gtu[16];
      std::snprintf(gtu, sizeof gtu, "GTU_%02d", line.gtu);
      Add(row, "GTU", gtu);
    }
    if (ForeignCurrency()) Add(row, "KursWaluty", RateText());
    if (before) AddMark(row, "StanPrzed");
  }

  // Adds the row's value with VAT to sum.
  void OrderRow(XmlElemRef& order, const InvLine& line, int number, bool before, CAmount& sum) {
    XmlElemRef row = Add(order, "ZamowienieWiersz");
    Add(row, "NrWierszaZam", std::to_string(number));
    AddText(row, "P_7Z", line.NameText());
    if (s_.marginKind == 0) AddClassification(row, line.Classification(), "PKWiUZ", "CNZ", "PKOBZ");
    AddText(row, "P_8AZ", line.Unit());
    Add(row, "P_8BZ", QuantityText(line));
    const CRatio rate = rates_[line.rateCode < 12 ? line.rateCode : 0];
    CAmount unitNet, net, vat;
    line.NetAndVat(s_.gross, rate, unitNet, net, vat);
    row.AddChildAmount("P_9AZ", unitNet, PriceDecimals(unitNet, number), true);
    row.AddChildAmount("P_11NettoZ", net, 2, true);
    row.AddChildAmount("P_11VatZ", vat, 2, true);
    if (s_.marginKind == 0) AddText(row, "P_12Z", RateMark(line, rate));
    if (line.annex15) AddMark(row, "P_12Z_Zal_15");
    if (line.gtu != 0) {
      char gtu[16];
      std::snprintf(gtu, sizeof gtu, "GTU_%02d", line.gtu);
      Add(row, "GTUZ", gtu);
    }
    if (before) AddMark(row, "StanPrzedZ");
    sum += net + vat;
  }

  void Payment(XmlElemRef& fa) {
    XmlElemRef pay = XmlElemRef::New("Platnosc");
    if (s_.correction) {
      // A correction names only the account.
    } else if (Advance()) {
      AddMark(pay, "Zaplacono");
      AddDate(pay, "DataZaplaty", s_.shipDate);
    } else {
      if (s_.paid) {
        AddMark(pay, "Zaplacono");
        AddDate(pay, "DataZaplaty", s_.deliveryKind == 4 && !s_.shipDate.IsNull() ? s_.shipDate : s_.issueDate);
      }
      if (!s_.dueDate.IsNull()) {
        XmlElemRef term = Add(pay, "TerminPlatnosci");
        AddDate(term, "Termin", s_.dueDate);
      }
      static constexpr const char* kForms[] = {"1", "6", "4", nullptr, "2", nullptr};
      if (s_.payment == 3 || s_.payment == 5) {
        AddMark(pay, "PlatnoscInna");
        Add(pay, "OpisPlatnosci", s_.payment == 3 ? "kompensata" : "za pobraniem");
      } else if (s_.payment >= 0 && s_.payment <= 4) {
        Add(pay, "FormaPlatnosci", kForms[s_.payment]);
      }
    }
    if (!(Advance() && !s_.correction) && !s_.bankAccount.empty()) {
      XmlElemRef account = Add(pay, "RachunekBankowy");
      Add(account, "NrRB", s_.bankAccount);
      std::string swift;
      const std::string bank = LookupBankName(s_.bankAccount, &swift);
      AddText(account, "SWIFT", swift);
      AddText(account, "NazwaBanku", bank);
    }
    if (pay.FirstChild()) fa.AppendChild(pay);
  }

  void Fa() {
    XmlElemRef fa = Add(root_, "Fa");
    Add(fa, "KodWaluty", s_.currency.Code());
    AddDate(fa, "P_1", s_.issueDate);
    Add(fa, "P_2", s_.fullNumber);
    AddDate(fa, "P_6", s_.shipDate);
    RateGroups(fa);
    if (!s_.correction && Advance() && ForeignCurrency()) Add(fa, "KursWalutyZ", RateText());
    Annotations(fa);
    Add(fa, "RodzajFaktury", InvoiceKind());
    if (s_.correction) CorrectionData(fa);
    if (s_.docType == 1) AddMark(fa, "FP");
    if (s_.proc & 0x10) AddMark(fa, "TP");
    for (const PrevAdvance& advance : s_.advances) {
      XmlElemRef item = Add(fa, "FakturaZaliczkowa");
      if (!advance.ksefNumber.empty()) {
        Add(item, "NrKSeFFaZaliczkowej", advance.ksefNumber);
      } else {
        AddMark(item, "NrKSeFZN");
        Add(item, "NrFaZaliczkowej", advance.fullNumber);
      }
    }
    // The lines: none for an advance; before and after for a correction.
    if (s_.correction) {
      if (!AdvanceCorrection())
        for (std::size_t i = 0; i < s_.lines.size(); ++i) {
          LineRow(fa, *s_.linesBefore[i], static_cast<int>(2 * i + 1), true);
          LineRow(fa, *s_.lines[i], static_cast<int>(2 * i + 2), false);
        }
    } else if (!Advance()) {
      int n = 0;
      for (const InvLine* line : s_.lines) LineRow(fa, *line, ++n, false);
    }
    Payment(fa);
    if (!s_.correction && (Advance() || Settlement())) {
      XmlElemRef terms = Add(fa, "WarunkiTransakcji");
      XmlElemRef orders = Add(terms, "Zamowienia");
      AddDate(orders, "DataZamowienia", s_.applyDate);
      Add(orders, "NrZamowienia", std::to_string(s_.applyNumber) + AppendSlashPart(s_.applySuffix, s_.series));
    }
    if (Advance() || AdvanceCorrection()) {
      XmlElemRef order = Add(fa, "Zamowienie");
      XmlElemRef value = Add(order, "WartoscZamowienia");
      CAmount sum;
      if (s_.correction) {
        // The order's value with tax is the one after the correction; the
        // rows before it are no part of it.
        CAmount before;
        for (std::size_t i = 0; i < s_.lines.size(); ++i) {
          OrderRow(order, *s_.linesBefore[i], static_cast<int>(2 * i + 1), true, before);
          OrderRow(order, *s_.lines[i], static_cast<int>(2 * i + 2), false, sum);
        }
      } else {
        int n = 0;
        for (const InvLine* line : s_.lines) OrderRow(order, *line, ++n, false, sum);
      }
      value.SetAmountText(sum, 2);
    }
  }

  void Footer() {
    if (s_.notes.empty()) return;
    XmlElemRef footer = Add(root_, "Stopka");
    XmlElemRef info = Add(footer, "Informacje");
    Add(info, "StopkaFaktury", s_.notes);
  }

  const FaSource& s_;
  std::int32_t firmId_;
  const FirmRecord& firm_;
  int index_;
  VatRateTable rates_;
  XmlElemRef root_;
  XmlElemRef buyerId_;
  int class_ = kNoCountry;
  int kind_ = kNoId;
  std::string buyerNumber_;
  ReverseChargeKind charge_;
};

}  // namespace

std::uint8_t FaSchemaIndexAt(std::int64_t time) {
  const std::time_t t = static_cast<std::time_t>(time);
  std::tm local{};
  localtime_r(&t, &local);
  const PackedDate day = MakePackedDate(local.tm_year + 1900, local.tm_mon + 1, local.tm_mday);
  return day >= kFa3From ? 2 : 1;
}

std::uint8_t ResolveFaSchemaIndex(std::uint8_t schemaIndex) {
  if (schemaIndex == kFaSchemaByDate) return FaSchemaIndexAt(KsefNow());
  return schemaIndex >= 2 ? 2 : schemaIndex;
}

std::string WriteFaDocument(const FaSource& source, std::int32_t firmId, const FirmRecord& firm,
                            std::uint8_t schemaIndex) {
  try {
    return FaWriter(source, firmId, firm, schemaIndex).Write();
  } catch (const FaFailure&) {
    return {};
  }
}

std::string WriteKsefInvoiceXml(const ClipInvoice& invoice, std::int32_t firmId,
                                const FirmRecord& firm, std::uint8_t schemaIndex) {
  FaSource s;
  s.type = invoice.type;
  s.typex = invoice.typex;
  s.issueDate = invoice.issueDate;
  s.dueDate = invoice.dueDate;
  s.shipDate = invoice.shipDate;
  s.fullNumber = invoice.FullNumber();
  s.nip = invoice.nip;
  s.name = invoice.name;
  s.address = invoice.address;
  s.country = invoice.country;
  s.recipientName = invoice.recipientName;
  s.recipientAddress = invoice.recipientAddress;
  s.recipientRole = invoice.recipientRole;
  s.gross = invoice.grossPricing != 0;
  s.taxByItem = invoice.taxByItem != 0;
  const bool ordinary = invoice.type == 0;
  s.reverseCharge = ordinary && invoice.reverseCharge != 0;
  s.marginKind = ordinary ? invoice.marginKind : 0;
  s.scale = invoice.rateSet;
  s.proc = invoice.proc;
  s.docType = invoice.docType;
  s.paid = invoice.paid != 0;
  s.payment = invoice.payment;
  s.deliveryKind = invoice.flags & 7;
  s.currency = invoice.currency;
  s.notes = invoice.notes;
  s.bankAccount = invoice.bankAccount;
  s.applyDate = invoice.applyDate;
  s.applyNumber = invoice.applyNumber;
  s.applySuffix = invoice.applySuffix;
  s.series = invoice.series;
  s.advances = invoice.advances;
  for (const InvLine& line : invoice.lines) s.lines.push_back(&line);
  CAmount gross, net;
  invoice.VatTotals(VatRatesOfSet(invoice.rateSet), gross, net, s.rows, s.art100);
  s.total = invoice.total;
  s.p15 = invoice.IsAdvanceOrSettlement() ? invoice.advanceAmount : invoice.total;
  return WriteFaDocument(s, firmId, firm, schemaIndex);
}
