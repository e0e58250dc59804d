#include "employertax/pit11/pit11old.h"

#include <vector>

#include "base/validators/polishnumbers.h"
#include "base/xml/xmldate.h"
#include "edeclarations/kit/edekkit.h"
#include "employertax/pit11/pit11xml.h"
#include "employertax/pit11/storedxml.h"

namespace {

namespace o = pit11old;

constexpr const char* kOldSymbol = "PIT-11";
constexpr int kOldMaxPosition = 129;

// The official namespaces of (21) 1-0E, (22) 1-1E, (23) and (24) and of the
// common types they bind to etd (schemas/NAMESPACES.md). No published
// namespace of (17) to (20) or (22) 1-0E is known: those are written with
// none (indices 0 and 1 also without prefixes, as designed) and are not sent.
// Indices 2 to 7 share the common types of (21) to (23).
constexpr const char* kOldTypes2011 = "http://crd.gov.pl/xml/schematy/dziedzinowe/mf/2011/06/21/eD/DefinicjeTypy/";
constexpr const char* kOldTypes2018 = "http://crd.gov.pl/xml/schematy/dziedzinowe/mf/2018/08/24/eD/DefinicjeTypy/";
const std::array<Pit11OldEdition, kPit11OldEditionCount> kOldEditions{{
    {"PIT-11(17)", "PIT-11 (17)", "17", "", "PIT11_17_", "P11_17", 321, 35, 76, 82, "", ""},
    {"PIT-11(18)", "PIT-11 (18)", "18", "1-0", "PIT11_18", "P11_18", 321, 34, 75, 81, "", ""},
    {"PIT-11(19)", "PIT-11 (19)", "19", "1-0E", "PIT11_19_", "P11_19", 321, 34, 75, 81, "", kOldTypes2011},
    {"PIT-11(20)", "PIT-11 (20)", "20", "1-0E", "PIT11_20_", "P11_20", 321, 24, 66, 72, "", kOldTypes2011},
    {"PIT-11(21)", "PIT-11 (21)", "21", "1-0E", "PIT11_21", "P11_21", 321, 24, 66, 72,
     "http://crd.gov.pl/wzor/2014/12/08/1887/", kOldTypes2011},
    {"PIT-11(22)", "PIT-11 (22)", "22", "1-0E", "PIT11_22", "P11_22", 322, 28, 70, 76, "", kOldTypes2011},
    {"PIT-11(22)", "PIT-11 (22)", "22", "1-1E", "PIT11_22", "P11_22", 322, 28, 70, 76,
     "http://crd.gov.pl/wzor/2015/02/23/2094/", kOldTypes2011},
    {"PIT-11(23)", "PIT-11 (23)", "23", "1-0E", "PIT11_23", "P11_23", 322, 28, 70, 76,
     "http://crd.gov.pl/wzor/2016/01/11/3066/", kOldTypes2011},
    {"PIT-11(24)", "PIT-11 (24)", "24", "1-0E", "PIT11_24", "P11_24", 323, 28, 70, 85,
     "http://crd.gov.pl/wzor/2018/12/06/6319/", kOldTypes2018},
}};

const std::array<Pit11OldRow, 11> kOldRows{{
    {"&1. Wynagrodzenia", 5813, 5815, 5817, 5818, 5819},
    {"wg art.22 ust.9 pkt 3", 5820, 5821, 0, 0, 0},
    {"&2. Spółdzielnie rolnicze", 5822, 0, 5826, 0, 5827},
    {"&3. Emerytury - renty zagr.", 5828, 0, 5829, 5830, 5831},
    {"&4. Należności aresztowanych", 5832, 0, 5834, 0, 5835},
    {"&5. Świadczenia z FP i FGŚP", 5836, 0, 5838, 0, 5839},
    {"&6. Umowy zlecenia i o dzieło", 5840, 5841, 5842, 0, 5843},
    {"&7. Obowiązki społeczne", 5844, 5846, 5848, 0, 5849},
    {"&8. Prawa autorskie", 5852, 5853, 5854, 0, 5857},
    {"&9. Umowy aktywizacyjne", 5858, 5859, 5860, 0, 5861},
    {"1&0. Inne źródła", 5862, 0, 5864, 5865, 5866},
}};

constexpr int kOldAuthorRow = 8;

// The controls of an edition in position order.
std::vector<int> OldOrder(int edition) {
  std::vector<int> out{o::kCostKind};
  for (std::size_t r = 0; r < kOldRows.size(); ++r) {
    const Pit11OldRow& row = kOldRows[r];
    if (r == kOldAuthorRow && edition >= 3) {
      out.insert(out.end(), {o::kZeroCostRevenue, row.income, row.advance, row.revenue, row.costs});
      continue;
    }
    for (int ctrl : {row.revenue, row.costs, row.income, row.exempt, row.advance})
      if (ctrl) out.push_back(ctrl);
  }
  out.insert(out.end(), {o::kSocial, o::kSocialForeign, o::kHealth, o::kHealthForeign});
  if (edition == 8)
    out.insert(out.end(), {o::kHarvest, 5921, 5925, 5922, 5926, 5923, 5927, o::kFTotal, o::kScholarship});
  out.insert(out.end(), {o::kExemptAbroad, o::kForeignAid, o::kPitR});
  return out;
}

std::string OldP(int edition, int ctrl) { return FieldNameP(Pit11OldPosition(edition, ctrl)); }

bool IsOldAdvance(int ctrl) {
  for (const Pit11OldRow& row : kOldRows)
    if (row.advance == ctrl) return true;
  return false;
}

const char* OldStatementText(int edition) {
  return edition <= 2
             ? "Oświadczam, że są mi znane przepisy Kodeksu karnego skarbowego o odpowiedzialności za uchybienie "
               "obowiązkom płatnika."
             : "Za uchybienie obowiązkom płatnika grozi odpowiedzialność przewidziana w Kodeksie karnym skarbowym.";
}

XmlSubject OldPayerSubject(const Pit11OldData& d) {
  XmlSubject s = Pit11PayerSubject(d.payer);
  s.regon = d.payerRegon;
  return s;
}

XmlAddress OldTaxpayerAddress(const Pit11OldData& d) {
  return Pit11TaxpayerAddress(d.taxpayer, d.taxpayerPostOffice);
}

void TakeTaxpayerAddress(const XmlAddress& a, Pit11OldData& d) {
  TakePit11TaxpayerAddress(a, d.taxpayer, d.taxpayerPostOffice);
}

// From index 5: the person, a foreign number and the address with their
// positions.
std::string AppendTaxpayer5(XmlElemRef& root, const Pit11OldData& d, const XmlSubject& person, bool byNip) {
  const Pit11Taxpayer& t = d.taxpayer;
  XmlElemRef subject = XmlElemRef::New("Podmiot2");
  subject.SetAttribute("rola", "Podatnik");
  root.AppendChild(subject);
  std::string message = AppendPersonIdXml(subject, "Podatnik", person, byNip, "OsobaFizyczna", false, false);
  if (!message.empty()) return message;
  if (!t.IsResident() && !t.foreignId.empty()) {
    XmlElemRef osoba = subject.GetChild("OsobaFizyczna");
    AppendPit11ForeignId(osoba, t, 12);
  }
  if (t.countryCode.empty()) return "Brak kodu kraju podatnika";
  if (t.town.empty()) return "Brak miejscowości podatnika";
  AppendPit11Address(subject, t, 18, d.taxpayerPostOffice);
  return {};
}

void ReadTaxpayer5(const XmlElemRef& subject, Pit11OldData& d, StoredValues& values) {
  Pit11Taxpayer& t = d.taxpayer;
  const XmlElemRef osoba = subject.GetChild("OsobaFizyczna");
  t.foreignId = osoba.GetChild("NrId").GetText();
  t.foreignIdKind = ReadForeignIdKind(osoba.GetChild("RodzajNrId").GetText(), values);
  t.foreignIdCountry = osoba.GetChild("KodKrajuWydania").GetText();
  const XmlElemRef a = subject.GetChild("AdresZamieszkania");
  XmlAddress address;
  address.country = a.GetChild("KodKraju").GetText();
  address.voivodeship = a.GetChild("Wojewodztwo").GetText();
  address.county = a.GetChild("Powiat").GetText();
  address.commune = a.GetChild("Gmina").GetText();
  address.street = a.GetChild("Ulica").GetText();
  address.house = a.GetChild("NrDomu").GetText();
  address.flat = a.GetChild("NrLokalu").GetText();
  address.locality = a.GetChild("Miejscowosc").GetText();
  address.postalCode = a.GetChild("KodPocztowy").GetText();
  address.postOffice = a.GetChild("Poczta").GetText();
  TakeTaxpayerAddress(address, d);
}

void AddOldRows(XmlElemRef& pos, const Pit11OldData& d, int edition) {
  const auto amount = [&](int ctrl, CAmount a, bool force) {
    pos.AddChildAmount(OldP(edition, ctrl), a, IsOldAdvance(ctrl) ? 0 : 2, force);
  };
  for (std::size_t r = 0; r < kOldRows.size(); ++r) {
    const Pit11OldRow& row = kOldRows[r];
    const int income = static_cast<int>(r);
    if (r == kOldAuthorRow && edition >= 3) {
      const CAmount zero = d.Amount(o::kZeroCostRevenue), rev = d.Amount(row.revenue), costs = d.Amount(row.costs);
      if (zero.IsZero() && rev.IsZero() && costs.IsZero() && d.Amount(row.advance).IsZero()) continue;
      amount(o::kZeroCostRevenue, zero, true);
      amount(row.income, d.Income(income), true);
      amount(row.advance, d.Amount(row.advance), true);
      if (!rev.IsZero() || !costs.IsZero()) {
        amount(row.revenue, rev, true);
        amount(row.costs, costs, true);
      }
      continue;
    }
    bool any = false;
    for (int ctrl : {row.revenue, row.costs, row.exempt, row.advance})
      if (ctrl && !d.Amount(ctrl).IsZero()) any = true;
    if (row.income && !d.Income(income).IsZero()) any = true;
    if (!any) continue;
    const bool costKind = r == 0 && !d.Amount(row.costs).IsZero();
    const std::string kind = std::to_string(d.CostKind());
    if (costKind && edition > 1) pos.AddChildText(OldP(edition, o::kCostKind), kind);
    amount(row.revenue, d.Amount(row.revenue), true);
    if (costKind && edition <= 1) pos.AddChildText(OldP(edition, o::kCostKind), kind);
    if (row.costs) amount(row.costs, d.Amount(row.costs), false);
    if (row.income) amount(row.income, d.Income(income), true);
    if (row.exempt) amount(row.exempt, d.Amount(row.exempt), false);
    if (row.advance) amount(row.advance, d.Amount(row.advance), true);
  }
}

void AddOldRest(XmlElemRef& pos, const Pit11OldData& d, int edition) {
  const auto amount = [&](int ctrl, CAmount a, bool force) { pos.AddChildAmount(OldP(edition, ctrl), a, 2, force); };
  for (const auto& [value, foreign] : {std::pair{o::kSocial, o::kSocialForeign}, std::pair{o::kHealth, o::kHealthForeign}}) {
    if (d.Amount(value).IsZero() && d.Amount(foreign).IsZero()) continue;
    amount(value, d.Amount(value), true);
    amount(foreign, d.Amount(foreign), false);
  }
  if (edition == 8) {
    amount(o::kHarvest, d.Amount(o::kHarvest), false);
    for (int i = 0; i < 3; ++i) {
      const CAmount revenue = d.Amount(o::kKindRevenues[i]);
      if (revenue.IsZero()) continue;
      pos.AddChildText(OldP(edition, o::kKindTexts[i]), d.kindTexts[static_cast<std::size_t>(i)]);
      amount(o::kKindRevenues[i], revenue, true);
    }
    amount(o::kFTotal, d.FTotal(), false);
    amount(o::kScholarship, d.Amount(o::kScholarship), false);
  }
  amount(o::kExemptAbroad, d.Amount(o::kExemptAbroad), false);
  amount(o::kForeignAid, d.Amount(o::kForeignAid), false);
  pos.AddChildChoice(OldP(edition, o::kPitR), d.pitR, true);
}

}  // namespace

const Pit11OldEdition& Pit11OldEditionAt(int index) {
  return kOldEditions[static_cast<std::size_t>(index < 0 || index >= kPit11OldEditionCount ? 0 : index)];
}

int Pit11OldEditionForYear(int year) {
  if (year >= 2019) return kPit11OldNoEdition;
  if (year == 2018) return 8;
  if (year >= 2015) return 7;
  if (year == 2014) return 4;
  if (year == 2013) return 3;
  if (year >= 2011) return 2;
  return 0;
}

const std::array<Pit11OldRow, 11>& Pit11OldRows() { return kOldRows; }

int Pit11OldPosition(int edition, int ctrl) {
  const std::vector<int> order = OldOrder(edition);
  for (std::size_t i = 0; i < order.size(); ++i)
    if (order[i] == ctrl) return Pit11OldEditionAt(edition).firstPosition + static_cast<int>(i);
  return 0;
}

CAmount Pit11OldData::Amount(int ctrl) const {
  const auto it = amounts.find(ctrl);
  return it == amounts.end() ? CAmount() : it->second;
}

void Pit11OldData::SetAmount(int ctrl, CAmount a) { amounts[ctrl] = a; }

CAmount Pit11OldData::RawIncome(int row) const {
  const Pit11OldRow& r = kOldRows[static_cast<std::size_t>(row)];
  if (row == 0) return Amount(5813) + Amount(5820) - Amount(5815) - Amount(5821);
  CAmount income = Amount(r.revenue) - (r.costs ? Amount(r.costs) : CAmount());
  if (row == kOldAuthorRow && edition >= 3) income += Amount(o::kZeroCostRevenue);
  return income;
}

CAmount Pit11OldData::Income(int row) const {
  const CAmount raw = RawIncome(row);
  return raw.IsNegative() ? CAmount() : raw;
}

CAmount Pit11OldData::FTotal() const {
  return Amount(o::kHarvest) + Amount(5925) + Amount(5926) + Amount(5927);
}

std::map<int, CAmount> Pit11OldComputed(const Pit11PeriodSums& s, int edition) {
  std::map<int, CAmount> c{
      {5813, s.wagesRevenue},    {5815, s.wagesCosts},      {5819, s.wagesAdvance},
      {5840, s.contractRevenue}, {5841, s.contractCosts},   {5843, s.contractAdvance},
      {5852, s.authorRevenue},   {5853, s.authorCosts},     {5857, s.authorAdvance},
      {5862, s.otherRevenue},    {5866, s.otherAdvance},    {o::kSocial, s.social},
      {o::kHealth, s.health},
  };
  if (edition >= 3) {
    // From the edition of 2013 the zero-cost revenue has a position of its own.
    c[5852] = s.authorRevenue - s.authorZeroCost;
    c[o::kZeroCostRevenue] = s.authorZeroCost;
  }
  return c;
}

void ShowPit11OldComputed(Pit11OldData& d, const Pit11PeriodSums& sums) {
  for (const auto& [ctrl, value] : Pit11OldComputed(sums, d.edition)) d.SetAmount(ctrl, value);
}

bool Pit11OldDiffers(const Pit11OldData& d, const Pit11PeriodSums& sums, int ctrl) {
  const std::map<int, CAmount> c = Pit11OldComputed(sums, d.edition);
  const auto it = c.find(ctrl);
  return it != c.end() && d.Amount(ctrl).GetRaw() != it->second.GetRaw();
}

bool ValidatePit11Old(const Pit11OldData& d, Pit11Prompter& ui) {
  for (std::size_t r = 0; r < kOldRows.size(); ++r) {
    const Pit11OldRow& row = kOldRows[r];
    const struct {
      int ctrl;
      bool failed;
      const char* text;
    } checks[] = {
        {row.revenue, d.Amount(row.revenue).IsNegative(), "Przychód nie może być ujemny"},
        {row.costs, row.costs && d.Amount(row.costs).IsNegative(), "Koszty nie mogą być ujemne"},
        {row.revenue, row.income && d.RawIncome(static_cast<int>(r)).IsNegative(), "Dochód nie może być ujemny"},
        {row.exempt, row.exempt && d.Amount(row.exempt).IsNegative(), "Dochód zwolniony nie może być ujemny"},
        {row.advance, row.advance && d.Amount(row.advance).IsNegative(), "Zaliczka nie może być ujemna"},
        {o::kZeroCostRevenue, r == kOldAuthorRow && d.edition >= 3 && d.Amount(o::kZeroCostRevenue).IsNegative(),
         "Przychód nie może być ujemny"},
    };
    for (const auto& c : checks)
      if (c.failed) {
        ui.Tell(c.text, c.ctrl);
        return false;
      }
  }
  const int contributions[] = {o::kSocial, o::kSocialForeign, o::kHealth, o::kHealthForeign};
  for (int i = 0; i < 4; ++i)
    if (d.Amount(contributions[i]).IsNegative()) {
      ui.Tell("Poz." + std::to_string(Pit11OldEditionAt(d.edition).contributionPosition + i) +
                  " nie może być ujemna",
              contributions[i]);
      return false;
    }
  if (CheckAuthorCostLimit(PackedYear(d.from), PackedMonth(d.from), d.Amount(5853), ui)) return false;
  if (d.edition == 8)
    for (int i = 0; i < 3; ++i)
      if (!d.Amount(o::kKindRevenues[i]).IsZero() && d.kindTexts[static_cast<std::size_t>(i)].empty()) {
        ui.Tell("Trzeba podać rodzaj przychodu wg art. 20 ust. 1 ustawy", o::kKindTexts[i]);
        return false;
      }
  return true;
}

XmlElemRef BuildPit11OldXml(const Pit11OldData& d, bool sending, Pit11Prompter& ui, std::string& formName,
                            EdekFillerData& filler) {
  if (!ValidatePit11Old(d, ui)) return {};
  if (!CheckTaxOfficeCode(d.officeCode, true)) {
    ui.Tell("Niepoprawny kod urzędu skarbowego", 4323);
    return {};
  }
  const int target = Pit11OldEditionForYear(PackedYear(d.from));
  if (target == kPit11OldNoEdition) {
    ui.Tell(
        "Za dany okres wymagana jest nowsza wersja informacji.\nAutomatyczne przekształcenie do tej nowej wersji "
        "nie jest możliwe.\nProszę utworzyć informację od nowa.",
        0);
    return {};
  }
  const Pit11OldEdition& te = Pit11OldEditionAt(target);
  const char* verb = sending ? "wysłana" : "zarejestrowana";
  if (std::string(te.formName) != Pit11OldEditionAt(d.edition).formName &&
      !AgreeToNewForm(te.formName, sending && d.edition < 3 && target >= 3, verb, ui))
    return {};
  formName = te.formName;
  XmlElemRef root = XmlElemRef::New("Deklaracja");
  if (*te.nameSpace) root.SetAttribute("xmlns", te.nameSpace);
  if (*te.typesNameSpace) root.SetAttribute("xmlns:etd", te.typesNameSpace);
  const bool ordZu = d.correction && !d.justification.empty();
  if (ordZu && target < 8) root.SetAttribute("xmlns:zzu", OrdZuNamespace(0));
  XmlElemRef head = XmlElemRef::New("Naglowek");
  root.AppendChild(head);
  XmlElemRef code = XmlElemRef::New("KodFormularza", kOldSymbol);
  code.SetAttribute("kodPodatku", "PIT");
  code.SetAttribute("kodSystemowy", te.systemCode);
  code.SetAttribute("rodzajZobowiazania", "Z");
  if (*te.schemaVersion) code.SetAttribute("wersjaSchemy", te.schemaVersion);
  head.AppendChild(code);
  head.AddChildText("WariantFormularza", te.variant);
  XmlElemRef aim = XmlElemRef::New("CelZlozenia", d.correction ? "2" : "1");
  aim.SetAttribute("poz", target == 0 ? "P_7" : "P_6");
  head.AppendChild(aim);
  if (target == 0) {
    XmlElemRef from = XmlElemRef::New("OkresOd", FormatXmlDate(d.from));
    from.SetAttribute("poz", "P_4");
    head.AppendChild(from);
    XmlElemRef to = XmlElemRef::New("OkresDo", FormatXmlDate(d.to));
    to.SetAttribute("poz", "P_5");
    head.AppendChild(to);
  } else {
    head.AddChildText("Rok", std::to_string(PackedYear(d.from)));
  }
  head.AddChildText("KodUrzedu", d.officeCode);

  const XmlSubject payer = OldPayerSubject(d);
  std::string message;
  if (target <= 2)
    message = AppendSubjectWithAddressXml(root, "Podmiot1", "Płatnik", payer, d.payerAddress, target == 2 ? 1 : 0);
  else if (target <= 7)
    message = AppendSubjectIdXml(root, "Podmiot1", "Płatnik", payer);
  else
    message = AppendSubjectIdXmlNipOrPesel(root, "Podmiot1", "Płatnik/Składający", payer);
  if (!message.empty()) {
    ui.Tell(message, 0);
    return {};
  }

  const Pit11Taxpayer& t = d.taxpayer;
  XmlSubject person;
  bool byNip = false;
  if (!Pit11TaxpayerSubject(t, verb, ui, person, byNip)) return {};
  const XmlAddress address = OldTaxpayerAddress(d);
  if (target <= 1)
    message = AppendPersonWithAddressXmlNoPrefix(root, "Podmiot2", "Podatnik", person, address);
  else if (target <= 4)
    message = AppendPersonWithAddressXml(root, "Podmiot2", "Podatnik",
                                         target == 2 ? "P_20A" : target == 3 ? "P_10A" : nullptr, person, byNip,
                                         address, true);
  else
    message = AppendTaxpayer5(root, d, person, byNip);
  if (!message.empty()) {
    ui.Tell(message, 0);
    return {};
  }

  XmlElemRef pos = XmlElemRef::New("PozycjeSzczegolowe");
  root.AppendChild(pos);
  if (target >= 6) pos.AddChildText("P_10", t.IsResident() ? "1" : "2");
  AddOldRows(pos, d, target);
  AddOldRest(pos, d, target);
  if (Pit11OldPosition(target, o::kSocial) != te.contributionPosition ||
      Pit11OldPosition(target, o::kPitR) != te.pitRPosition) {
    ui.Tell(
        "Nie utworzono deklaracji w postaci XML, bo wystąpił błąd numeracji pozycji.\nProszę powiadomić hotline.",
        0);
    return {};
  }
  root.AddChildText("Pouczenie", OldStatementText(target));
  if (ordZu) {
    XmlElemRef attachments = XmlElemRef::New("Zalaczniki");
    root.AppendChild(attachments);
    if (target < 8)
      AppendOrdZuXml(attachments, d.justification, true);
    else
      AppendOrdZuXmlForEdition(attachments, d.justification, 1);
  }
  filler.US = d.officeName;
  filler.kraj2 = t.countryName;
  filler.first_name = d.fillerFirstName;
  filler.last_name = d.fillerSurname;
  filler.phone = d.payer.estate ? "spadek" : "";
  return root;
}

// The register hands the document with its prefixes stripped.
bool ReadPit11OldXml(const XmlElemRef& root, const EdekFillerData& filler, Pit11OldData& d, Pit11Prompter& ui) {
  const StoredDocument s = ReadStoredDocument(root, 3, kOldMaxPosition);
  const int edition = FindStoredEdition(s, kPit11OldEditionCount, [](int i) -> const auto& {
    return kOldEditions[static_cast<std::size_t>(i)];
  });
  if (edition < 0) {
    ui.Tell(UnsupportedEditionText("PIT-11", s.variant, s.schema), 0);
    return false;
  }
  d.correction = s.corrected;
  d.officeCode = s.officeCode;
  StoredValues values("PIT-11");
  const int year = values.Integer("Rok", s.year, 1, 9999);
  const PackedDate from = year ? MakePackedDate(year, 1, 1) : values.Date("OkresOd", s.from);
  const PackedDate to = year ? MakePackedDate(year, 12, 31) : values.Date("OkresDo", s.to);
  if (from == 0 || to == 0 || to < from) {
    ui.Tell(values.Message(), 0);
    return false;
  }
  if (edition == 1)
    ui.Tell("Odczytana deklaracja to PIT-11(18). Tamten wzór został zastąpiony wzorem PIT-11(19), więc dane "
            "przedstawiamy w tej zaktualizowanej postaci.",
            0);
  d.from = from;
  d.to = to;

  XmlSubject payer;
  if (edition <= 2)
    ReadSubjectWithAddressXml(s.payer, payer, d.payerAddress, 0);
  else if (edition <= 7)
    ReadSubjectIdXml(s.payer, payer, false, false);
  else
    ReadSubjectIdXmlNipOrPesel(s.payer, payer);
  NoteUnreadSubject(payer, values);
  TakePit11PayerSubject(payer, d.payer);
  d.payerRegon = payer.regon;

  XmlSubject person;
  if (edition <= 4) {
    d.taxpayer.byNip =
        ReadOlderPit11Taxpayer(s.taxpayer, edition, person, d.taxpayer, d.taxpayerPostOffice);
  } else {
    d.taxpayer.byNip = ReadPersonIdXml(s.taxpayer.GetChild("OsobaFizyczna"), person, false);
    ReadTaxpayer5(s.taxpayer, d, values);
  }
  NoteUnreadSubject(person, values);
  TakePit11PersonSubject(person, d.taxpayer);

  // A PIT-11(18) is shown as the PIT-11(19) that replaced it.
  const int shown = edition == 1 ? 2 : edition;
  const auto text = [&s, edition](int ctrl) {
    const auto it = s.positions.find(Pit11OldPosition(edition, ctrl));
    return it == s.positions.end() ? std::string() : it->second;
  };
  const std::string kind = text(o::kCostKind);
  d.severalEmployments = kind == "2" || kind == "4";
  d.raisedCosts = kind == "3" || kind == "4";
  d.pitR = text(o::kPitR) == "1";
  d.amounts.clear();
  for (int ctrl : OldOrder(edition)) {
    if (ctrl == o::kCostKind || ctrl == o::kPitR || ctrl == o::kFTotal) continue;
    bool computed = false;
    for (const Pit11OldRow& row : kOldRows) computed = computed || ctrl == row.income;
    if (computed) continue;
    bool kindText = false;
    for (int i = 0; i < 3; ++i)
      if (ctrl == o::kKindTexts[i]) {
        d.kindTexts[static_cast<std::size_t>(i)] = text(ctrl);
        kindText = true;
      }
    if (kindText) continue;
    d.SetAmount(ctrl, values.Amount(OldP(edition, ctrl), text(ctrl)));
  }
  if (!values.AllRead()) {
    ui.Tell(values.Message(), 0);
    return false;
  }
  d.edition = shown;
  d.justification = d.correction ? ReadOrdZuJustification(root.GetChild("Zalaczniki")) : std::string();
  d.officeName = filler.US;
  d.taxpayer.countryName = filler.kraj2;
  d.fillerFirstName = filler.first_name;
  d.fillerSurname = filler.last_name;
  d.payer.estate = edition == 8 && filler.phone == "spadek";
  return true;
}
