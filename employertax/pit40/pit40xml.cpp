/*
 * Turns the calculation into the Deklaracja XML, reads such a document back, and writes the form's
 * numbered fields for output. The three paths share Pit40Position, which gives each amount its
 * number in an edition, so building, reading and printing agree as long as the edition index is
 * the same. Building takes the edition of the year, while reading and printing keep the edition
 * the data carries. Incomes, totals and the result are recomputed by ComputePit40 on output; a
 * stored document gives back only the entered amounts, the written deductions and the tax due.
 */
#include "employertax/pit40/pit40xml.h"

#include "base/dict/dict.h"
#include "base/text/datetext.h"
#include "base/text/identifiers.h"
#include "base/validators/polishnumbers.h"
#include "edeclarations/kit/edekkit.h"
#include "employertax/pit11/printwriter.h"
#include "employertax/pit11/pit11xml.h"
#include "employertax/pit11/storedxml.h"

namespace {

namespace p = pit40;

constexpr int kPit40MaxPosition = 89;

// Items written with whole zloty.
bool IsPit40Whole(int ctrl) {
  // Gives the decimals for AddPit40Rest and WritePit40Positions, 0 here and 2 otherwise. The wages
  // and row writers pass 0 for their advances directly, so a change of rounding has to be made
  // there too.
  for (const Pit40RowCtrls& row : Pit40Rows())
    if (row.advance == ctrl) return true;
  return ctrl == p::kTotalAdvance || ctrl == p::kTaxBase || ctrl == p::kTaxDue || ctrl == p::kToPay ||
         ctrl == p::kOverpayment;
}

void AddPit40Element(XmlElemRef& parent, const char* name, const std::string& text, const std::string& position) {
  // An empty text writes no element at all, so an address without a flat number has no NrLokalu.
  if (text.empty()) return;
  XmlElemRef e = XmlElemRef::New(name, text);
  if (!position.empty()) e.SetAttribute("poz", position);
  parent.AppendChild(e);
}

// The edition of 2015: the person, the foreign number where the NIP cannot
// identify a non-resident, the residence address in Poland or abroad.
std::string AppendPit40Taxpayer22(XmlElemRef& root, const Pit40Data& d, const XmlSubject& person, bool byNip) {
  const Pit11Taxpayer& t = d.taxpayer;
  // A non-resident may do without a foreign number only when identified by a valid NIP; 9999999999
  // does not count as one, whatever IsValidNip returns. These checks come before anything is
  // appended to root.
  if (!t.IsResident() && (!byNip || !IsValidNip(person.nip, true) || person.nip == "9999999999")) {
    if (t.foreignId.empty()) return "Brak zagranicznego numeru identyfikacyjnego";
    if (!ForeignIdKindText(t.foreignIdKind, false)) return "Brak rodzaju zagranicznego numeru identyfikacyjnego";
    if (t.foreignIdCountry.empty()) return "Brak kraju wydania numeru identyfikacyjnego";
  }
  if (t.countryCode.empty()) return "Brak kodu kraju podatnika";
  if (t.town.empty()) return "Brak miejscowości podatnika";
  XmlElemRef subject = XmlElemRef::New("Podmiot2");
  subject.SetAttribute("rola", "Podatnik");
  root.AppendChild(subject);
  std::string message = AppendPersonIdXml(subject, "Podatnik", person, byNip, "OsobaFizyczna", false, false);
  if (!message.empty()) return message;
  // The foreign number is written whenever a non-resident has one, also when a valid NIP made it
  // optional above. It goes into the OsobaFizyczna element, which must therefore already be there.
  if (!t.IsResident() && !t.foreignId.empty()) {
    XmlElemRef osoba = subject.GetChild("OsobaFizyczna");
    AppendPit11ForeignId(osoba, t, 11);
  }
  XmlElemRef residence = XmlElemRef::New("AdresZamieszkania");
  residence.SetAttribute("rodzajAdresu", "RAD");
  subject.AppendChild(residence);
  XmlElemRef a = XmlElemRef::New(t.IsResident() ? "AdresPol" : "AdresZagr");
  residence.AppendChild(a);
  AddPit40Element(a, "KodKraju", t.countryCode, "P_17A");
  // The voivodeship, county, commune and, below, the post office belong only to the Polish
  // address; a non-resident's AdresZagr goes from the country straight to the street.
  if (t.IsResident()) {
    a.AddChildText("Wojewodztwo", t.voivodeship);
    a.AddChildText("Powiat", t.county);
    a.AddChildText("Gmina", t.commune);
  }
  AddPit40Element(a, "Ulica", t.street, "P_21");
  AddPit40Element(a, "NrDomu", t.house, "P_22");
  AddPit40Element(a, "NrLokalu", t.flat, "P_23");
  AddPit40Element(a, "Miejscowosc", t.town, "P_24");
  AddPit40Element(a, "KodPocztowy", t.postalCode, "P_25");
  if (t.IsResident()) a.AddChildText("Poczta", d.taxpayerPostOffice);
  return {};
}

void ReadPit40Taxpayer22(const XmlElemRef& subject, Pit40Data& d, StoredValues& values) {
  Pit11Taxpayer& t = d.taxpayer;
  const XmlElemRef osoba = subject.GetChild("OsobaFizyczna");
  t.foreignId = osoba.GetChild("NrId").GetText();
  // Without a foreign number the kind and country are left alone, so their absence is not treated
  // as an unreadable value.
  if (!t.foreignId.empty()) {
    t.foreignIdKind = ReadForeignIdKind(osoba.GetChild("RodzajNrId").GetText(), values);
    t.foreignIdCountry = osoba.GetChild("KodKrajuWydania").GetText();
  }
  // AdresPol or AdresZagr inside.
  XmlAddress address;
  ParseAddressXml(subject.GetChild("AdresZamieszkania"), address, false);
  TakePit11TaxpayerAddress(address, d.taxpayer, d.taxpayerPostOffice);
}

// The wages block: written when one of its amounts is not zero; before 2011
// in the edition's own order of its elements.
void AddPit40Wages(XmlElemRef& pos, const Pit40Data& d, const std::map<int, CAmount>& c, int v) {
  // Rows 0 and 1 are tested and written together because they share one income (5308) and one
  // advance (5309). Revenue in row 1 alone is enough to write the block.
  const CAmount rev0 = d.Amount(5306), costs0 = d.Amount(5307), income0 = c.at(5308), adv0 = d.Amount(5309);
  const CAmount rev1 = d.Amount(5310), costs1 = d.Amount(5311);
  if (rev0.IsZero() && costs0.IsZero() && income0.IsZero() && adv0.IsZero() && rev1.IsZero() && costs1.IsZero())
    return;
  const auto P = [v](int ctrl) { return FieldNameP(Pit40Position(v, ctrl)); };
  // Revenue, cost kind, income and advance have their own cases; the default takes 5307, 5310 and
  // 5311, which are passed unforced.
  const auto add = [&](int ctrl) {
    switch (ctrl) {
      case p::kCostKind:
        pos.AddChildText(P(ctrl), std::to_string(d.CostKind()));
        break;
      case 5306:
        pos.AddChildAmount(P(ctrl), rev0, 2, true);
        break;
      case 5308:
        pos.AddChildAmount(P(ctrl), income0, 2, true);
        break;
      case 5309:
        pos.AddChildAmount(P(ctrl), adv0, 0, true);
        break;
      default:
        pos.AddChildAmount(P(ctrl), d.Amount(ctrl), 2, false);
    }
  };
  // The two orders hold the same seven controls. Up to index 1 the cost kind follows the revenue
  // and row 1 stands before the common income; later the cost kind opens the block and row 1
  // closes it.
  const int order0[] = {5306, p::kCostKind, 5307, 5310, 5311, 5308, 5309};
  const int order2[] = {p::kCostKind, 5306, 5307, 5308, 5309, 5310, 5311};
  for (int ctrl : v <= 1 ? order0 : order2) add(ctrl);
}

void AddPit40Rows(XmlElemRef& pos, const Pit40Data& d, const std::map<int, CAmount>& c, int v) {
  const auto P = [v](int ctrl) { return FieldNameP(Pit40Position(v, ctrl)); };
  const auto& rows = Pit40Rows();
  // Starts at 2 because AddPit40Wages has written rows 0 and 1.
  for (std::size_t r = 2; r < rows.size(); ++r) {
    const Pit40RowCtrls& row = rows[r];
    const CAmount rev = d.Amount(row.revenue), costs = row.costs ? d.Amount(row.costs) : CAmount();
    const CAmount income = c.at(row.income), advance = d.Amount(row.advance);
    // From index 3 the author's row also has the revenue with zero costs. It then goes first,
    // followed by the income and advance, with the ordinary revenue and costs last.
    const bool special = r == kPit40AuthorRow && v >= 3;
    const CAmount zeroCost = special ? d.Amount(p::kAuthorZeroCost) : CAmount();
    // Testing the income alone would not do: revenue 100 with costs 150 gives income 0, since
    // incomes are never negative, yet the row must be written.
    if (rev.IsZero() && costs.IsZero() && income.IsZero() && advance.IsZero() && zeroCost.IsZero()) continue;
    if (special) {
      pos.AddChildAmount(P(p::kAuthorZeroCost), zeroCost, 2, true);
      pos.AddChildAmount(P(row.income), income, 2, true);
      pos.AddChildAmount(P(row.advance), advance, 0, true);
      pos.AddChildAmount(P(row.revenue), rev, 2, false);
      pos.AddChildAmount(P(row.costs), costs, 2, false);
      continue;
    }
    pos.AddChildAmount(P(row.revenue), rev, 2, true);
    if (row.costs) pos.AddChildAmount(P(row.costs), costs, 2, false);
    pos.AddChildAmount(P(row.income), income, 2, true);
    pos.AddChildAmount(P(row.advance), advance, 0, true);
  }
}

void AddPit40Rest(XmlElemRef& pos, const Pit40Data& d, const std::map<int, CAmount>& c, int v) {
  const auto P = [v](int ctrl) { return FieldNameP(Pit40Position(v, ctrl)); };
  const auto amount = [&](int ctrl, CAmount a, bool force) { pos.AddChildAmount(P(ctrl), a, IsPit40Whole(ctrl) ? 0 : 2, force); };
  amount(p::kTotalRevenue, c.at(p::kTotalRevenue), true);
  amount(p::kTotalCosts, c.at(p::kTotalCosts), false);
  amount(p::kTotalIncome, c.at(p::kTotalIncome), true);
  amount(p::kTotalAdvance, c.at(p::kTotalAdvance), true);
  // The test is on the computed deduction, not the typed one. With 100 typed but no income left to
  // deduct from, the deduction is 0 and the part paid abroad is left out as well.
  if (!c.at(p::kSocial).IsZero()) {
    amount(p::kSocial, c.at(p::kSocial), true);
    amount(p::kSocialAbroad, d.Amount(p::kSocialAbroad), false);
  }
  amount(p::kUndue, c.at(p::kUndue), false);
  if (!c.at(p::kOtherIncome).IsZero()) {
    pos.AddChildText(P(p::kOtherIncomeText), d.otherIncomeText);
    amount(p::kOtherIncome, c.at(p::kOtherIncome), true);
  }
  amount(p::kTaxBase, c.at(p::kTaxBase), true);
  amount(p::kScaleTax, c.at(p::kScaleTax), true);
  amount(p::kAddition, d.Amount(p::kAddition), false);
  amount(p::kTax, c.at(p::kTax), true);
  // Here the amount paid decides, so a premium is shown even when the tax leaves nothing to deduct
  // and kHealth is 0.
  if (!d.Amount(p::kHealthPaid).IsZero()) {
    amount(p::kHealthPaid, d.Amount(p::kHealthPaid), true);
    amount(p::kHealthAbroad, d.Amount(p::kHealthAbroad), false);
    amount(p::kHealth, c.at(p::kHealth), true);
  }
  if (!c.at(p::kOtherTax).IsZero()) {
    pos.AddChildText(P(p::kOtherTaxText), d.otherTaxText);
    amount(p::kOtherTax, c.at(p::kOtherTax), true);
  }
  amount(p::kTaxDue, c.at(p::kTaxDue), true);
  // Exactly one of the two results is written. When neither is above zero, the amount to pay is
  // the one chosen.
  if (CAmount() < c.at(p::kOverpayment))
    amount(p::kOverpayment, c.at(p::kOverpayment), true);
  else
    amount(p::kToPay, c.at(p::kToPay), true);
}

}  // namespace

XmlSubject Pit40PayerSubject(const Pit40Data& d) {
  XmlSubject s = Pit11PayerSubject(d.payer);
  s.regon = d.payerRegon;
  return s;
}

const char* Pit40StatementText(int variant) {
  // The split after index 2 must match the one in BuildPit40Xml that names the element
  // Oswiadczenie or Pouczenie.
  return variant <= 2
             ? "Oświadczam, że są mi znane przepisy Kodeksu karnego skarbowego o odpowiedzialności za uchybienie "
               "obowiązkom płatnika."
             : "Za uchybienie obowiązkom płatnika grozi odpowiedzialność przewidziana w Kodeksie karnym skarbowym.";
}

XmlElemRef BuildPit40Xml(const Pit40Data& d, bool sending, Pit11Prompter& ui, std::string& formName,
                         EdekFillerData& filler) {
  // An empty element is returned on each refusal. formName may already be set by then, but filler
  // is filled only when the document is complete.
  if (!ValidatePit40(d, ui)) return {};
  if (!CheckTaxOfficeCode(d.officeCode, true)) {
    ui.Tell(LoadStringId(65369), 0);
    return {};
  }
  const int v = Pit40VariantForYear(d.year);
  const Pit40Variant& ve = Pit40VariantAt(v);
  const char* verb = sending ? "wysłana" : "zarejestrowana";
  // The left side is a std::string so that the names are compared by their characters, not as
  // pointers. The user is asked when the year's edition has another name than the form's; data of
  // index 2 with year 2013, for example, would be written as index 3.
  if (std::string(ve.name) != Pit40VariantAt(d.variant).name &&
      !AgreeToNewForm(ve.name, sending && d.variant < 3 && v > 2, verb, ui))
    return {};
  formName = ve.name;
  // The figures as the form in the edition written computes them.
  Pit40Data w = d;
  w.variant = v;
  const std::map<int, CAmount> c = ComputePit40(w);

  XmlElemRef root = XmlElemRef::New("Deklaracja");
  // One flag governs both the zzu namespace on the root and the attachment at the end, so neither
  // appears without the other.
  const bool ordZu = d.correction && !d.justification.empty();
  if (v >= 2) {
    // An edition may have no default namespace, in which case only the prefixed ones are declared.
    if (*ve.nameSpace) root.SetAttribute("xmlns", ve.nameSpace);
    root.SetAttribute("xmlns:etd", ve.typesNameSpace);
    if (ordZu) root.SetAttribute("xmlns:zzu", OrdZuNamespace(0));
  }
  XmlElemRef head = XmlElemRef::New("Naglowek");
  root.AppendChild(head);
  XmlElemRef code = XmlElemRef::New("KodFormularza", "PIT-40");
  code.SetAttribute("kodPodatku", "PIT");
  code.SetAttribute("kodSystemowy", ve.systemCode);
  code.SetAttribute("rodzajZobowiazania", "Z");
  if (*ve.schemaVersion) code.SetAttribute("wersjaSchemy", ve.schemaVersion);
  head.AppendChild(code);
  head.AddChildText("WariantFormularza", ve.variant);
  XmlElemRef aim = XmlElemRef::New("CelZlozenia", d.correction ? "2" : "1");
  aim.SetAttribute("poz", "P_6");
  head.AppendChild(aim);
  head.AddChildText("Rok", std::to_string(d.year));
  head.AddChildText("KodUrzedu", d.officeCode);

  // From index 3 the payer is identified without an address; earlier editions carry the address in
  // the same element.
  std::string message = v >= 3 ? AppendCompanyIdXml(root, "Podmiot1", "Płatnik", Pit40PayerSubject(d), v < 5, v < 5)
                               : AppendSubjectWithAddressXml(root, "Podmiot1", "Płatnik", Pit40PayerSubject(d),
                                                             d.payerAddress, v == 2 ? 2 : 0);
  if (!message.empty()) {
    ui.Tell(message, 0);
    return {};
  }
  XmlSubject person;
  bool byNip = false;
  if (!Pit11TaxpayerSubject(d.taxpayer, verb, ui, person, byNip)) return {};
  const XmlAddress address = Pit11TaxpayerAddress(d.taxpayer, d.taxpayerPostOffice);
  // Index 5 has its own layout with foreign number and residence, indexes 2 to 4 share one with a
  // position that varies by edition, and indexes 0 and 1 use the form without prefixes.
  if (v == 5)
    message = AppendPit40Taxpayer22(root, d, person, byNip);
  else if (v >= 2)
    message = AppendPersonWithAddressXml(root, "Podmiot2", "Podatnik", v == 2 ? "P_20A" : v == 3 ? "P_9A" : nullptr,
                                         person, byNip, address, true);
  else
    message = AppendPersonWithAddressXmlNoPrefix(root, "Podmiot2", "Podatnik", person, address);
  if (!message.empty()) {
    ui.Tell(message, 0);
    return {};
  }

  XmlElemRef pos = XmlElemRef::New("PozycjeSzczegolowe");
  root.AppendChild(pos);
  // Residency is written by its fixed name because it is not among the controls of Pit40Order.
  // WritePit40Positions marks the same choice in field 9.
  if (v == 5) pos.AddChildText("P_9", d.taxpayer.IsResident() ? "1" : "2");
  if (v <= 1) pos.AddChildChoice(FieldNameP(Pit40Position(v, p::kNip3)), d.nip3, false);
  pos.AddChildChoice(FieldNameP(Pit40Position(v, p::kPitR)), d.pitR, false);
  AddPit40Wages(pos, w, c, v);
  AddPit40Rows(pos, w, c, v);
  AddPit40Rest(pos, w, c, v);
  // Element names come from counting an edition's items, so the counted overpayment must land on
  // the table's lastPosition. If Pit40Order and the table disagree, the numbering is wrong and the
  // document is not returned.
  if (Pit40Position(v, p::kOverpayment) != ve.lastPosition) {
    ui.Tell(LoadStringId(11105), 0);
    return {};
  }
  root.AddChildText(v <= 2 ? "Oswiadczenie" : "Pouczenie", Pit40StatementText(v));
  if (ordZu) {
    XmlElemRef attachments = XmlElemRef::New("Zalaczniki");
    root.AppendChild(attachments);
    AppendOrdZuXml(attachments, d.justification, v >= 2);
  }
  // These texts travel beside the XML; ReadPit40Xml takes them back from the same fields.
  filler.US = d.officeName;
  filler.kraj1 = d.payerCountryName;
  filler.kraj2 = d.taxpayer.countryName;
  filler.first_name = d.fillerFirstName;
  filler.last_name = d.fillerSurname;
  return root;
}

bool ReadPit40Xml(const XmlElemRef& root, const EdekFillerData& filler, Pit40Data& d, Pit11Prompter& ui) {
  const StoredDocument s = ReadStoredDocument(root, 2, kPit40MaxPosition);
  // The edition comes from the document itself, not from its year, so the positions are read by
  // the numbering they were written in.
  const int v = FindStoredEdition(s, kPit40VariantCount, Pit40VariantAt);
  if (v < 0) {
    ui.Tell(UnsupportedEditionText("PIT-40", s.variant, s.schema), 0);
    return false;
  }
  d.correction = s.corrected;
  d.officeCode = s.officeCode;
  StoredValues values("PIT-40");
  // The accepted range begins at 1, which leaves 0 free to mean that the year could not be read.
  const int year = values.Integer("Rok", s.year, 1, 9999);
  if (year == 0) {
    ui.Tell(values.Message(), 0);
    return false;
  }
  d.year = year;
  d.variant = v;

  XmlSubject payer;
  // From index 3 there is no payer address to read, and d.payerAddress stays as it was.
  if (v >= 3)
    ReadSubjectIdXml(s.payer, payer, false, false);
  else
    ReadSubjectWithAddressXml(s.payer, payer, d.payerAddress, 0);
  NoteUnreadSubject(payer, values);
  TakePit11PayerSubject(payer, d.payer);
  d.payerRegon = payer.regon;

  XmlSubject person;
  if (v <= 4) {
    d.taxpayer.byNip = ReadOlderPit11Taxpayer(s.taxpayer, v, person, d.taxpayer, d.taxpayerPostOffice);
  } else {
    d.taxpayer.byNip = ReadPersonIdXml(s.taxpayer.GetChild("OsobaFizyczna"), person, false);
    ReadPit40Taxpayer22(s.taxpayer, d, values);
  }
  NoteUnreadSubject(person, values);
  TakePit11PersonSubject(person, d.taxpayer);

  // A position absent from the document gives an empty text, which amount passes on together with
  // the element's name.
  const auto text = [&s, v](int ctrl) {
    const auto it = s.positions.find(Pit40Position(v, ctrl));
    return it == s.positions.end() ? std::string() : it->second;
  };
  const auto amount = [&text, &values, v](int ctrl) {
    return values.Amount(FieldNameP(Pit40Position(v, ctrl)), text(ctrl));
  };
  d.nip3 = v <= 1 && text(p::kNip3) == "1";
  d.pitR = text(p::kPitR) == "1";
  const std::string kind = text(p::kCostKind);
  d.actualCosts = kind == "5";
  // Undoes CostKind for 1 to 4. Kind 4 gives k - 1 = 3, so 3 / 2 sets raised costs and 3 % 2
  // several workplaces, and CostKind returns 1 + 1 + 2 = 4 again. Kind 3 sets raised costs only.
  if (!kind.empty() && kind != "5" && kind.find_first_not_of("1234") == std::string::npos && kind.size() == 1) {
    const int k = kind[0] - '0';
    d.raisedCosts = (k - 1) / 2 != 0;
    d.severalWorkplaces = (k - 1) % 2 != 0;
  }
  // Amounts left from an earlier content of d must not survive. The incomes and totals are not
  // read, since ComputePit40 derives them from what follows.
  d.amounts.clear();
  for (const Pit40RowCtrls& row : Pit40Rows())
    for (int ctrl : {row.revenue, row.costs, row.advance})
      if (ctrl) d.SetAmount(ctrl, amount(ctrl));
  if (v >= 3) d.SetAmount(p::kAuthorZeroCost, amount(p::kAuthorZeroCost));
  // The deductions typed are the deductions written.
  d.SetAmount(p::kSocialPaid, amount(p::kSocial));
  d.SetAmount(p::kSocialAbroad, amount(p::kSocialAbroad));
  // What was written is the deduction after its limit: 500 typed with 300 left is stored as 300
  // and comes back as 300 typed.
  d.SetAmount(p::kUndueTyped, amount(p::kUndue));
  d.otherIncomeText = text(p::kOtherIncomeText);
  d.SetAmount(p::kOtherIncomeTyped, amount(p::kOtherIncome));
  d.SetAmount(p::kAddition, amount(p::kAddition));
  // The premium paid is itself in the document, so unlike the deductions above it returns as it
  // was entered, and kHealth is computed again.
  d.SetAmount(p::kHealthPaid, amount(p::kHealthPaid));
  d.SetAmount(p::kHealthAbroad, amount(p::kHealthAbroad));
  d.otherTaxText = text(p::kOtherTaxText);
  d.SetAmount(p::kOtherTaxTyped, amount(p::kOtherTax));
  // Kept apart from the amounts because the tax due on the form is a computed value.
  d.storedTaxDue = amount(p::kTaxDue);
  // Asked once, after every amount has been tried. By now d is largely overwritten, so after false
  // its content must not be used as a form.
  if (!values.AllRead()) {
    ui.Tell(values.Message(), 0);
    return false;
  }
  d.justification = d.correction ? ReadOrdZuJustification(root.GetChild("Zalaczniki")) : std::string();
  d.officeName = filler.US;
  d.payerCountryName = filler.kraj1;
  d.taxpayer.countryName = filler.kraj2;
  d.fillerFirstName = filler.first_name;
  d.fillerSurname = filler.last_name;
  d.newForm = false;
  return true;
}

bool WritePit40Positions(const Pit40Data& d, CMakeSth& out, int mode, const std::string& refNo) {
  Pit11FieldWriter w(out, mode);
  // Uses the edition in d, not the one of the year as BuildPit40Xml does.
  const int v = d.variant;
  w.Text(1, v <= 1 ? d.payer.nip : DigitsOnly(d.payer.nip));
  if (!refNo.empty()) w.Text(2, refNo);
  if (v != 4) w.Text(4, std::to_string(d.year));
  w.Text(5, d.officeName);
  w.Check("6", d.correction ? "001" : "010");
  w.Check("7", d.payer.natural ? "001" : "010");
  std::string payerText = d.payer.fullName + ", " + d.payerRegon;
  if (d.payer.natural) {
    payerText = d.payer.surname + " " + d.payer.firstName + ", " + FormatPackedDate(d.payer.birth);
    if (v <= 1) payerText += ", " + d.payer.pesel;
  }
  w.Text(8, payerText);
  // The payer's address takes fields 9 to 18 and exists only up to index 2, which is why the
  // taxpayer starts at 19 there and at 9 later.
  if (v <= 2) {
    const XmlAddress& a = d.payerAddress;
    const std::string address[10] = {d.payerCountryName, a.voivodeship, a.county,   a.commune,    a.street,
                                     a.house,            a.flat,        a.locality, a.postalCode, a.postOffice.value_or("")};
    for (int i = 0; i < 10; ++i) w.Text(9 + i, address[i]);
  }
  const Pit11Taxpayer& t = d.taxpayer;
  // n runs through the taxpayer's fields and must end where the address begins: 24 for indexes 0
  // and 1, 23 for 2, 13 for 3 and 4, and 17 for 5, where the street then falls on 21 as in the
  // XML.
  int n = v <= 2 ? 19 : 9;
  if (v == 5) w.Check(std::to_string(n++), t.IsResident() ? "010" : "001");
  if (v <= 1) {
    w.Text(n, mode == kPit11PrintForm ? FormatNipDashed(t.nip, false) : t.nip);
    w.Text(n + 1, t.surname);
    w.Text(n + 2, t.firstName);
    w.Text(n + 3, FormatDateDMY(t.birth));
    w.Text(n + 4, t.pesel);
    n += 5;
  } else {
    if (t.byNip) {
      w.Mask("19N", 6);
      // The placeholder 9999999999 is not shown; an empty number is passed in its place.
      w.Text(n, w.Prefixed("NIP ", t.nip == "9999999999" ? std::string() : DigitsOnly(t.nip)));
    } else {
      w.Mask("19P", 18);
      w.Text(n, w.Prefixed("PESEL ", t.pesel));
    }
    if (v <= 4) {
      w.Text(n + 1, FormatDateDMY(t.birth));
      w.Text(n + 2, t.surname);
      w.Text(n + 3, t.firstName);
      n += 4;
    } else {
      // A resident leaves fields 11 to 13 unwritten, but they are still counted, so the surname
      // stays at 14.
      if (!t.IsResident()) {
        w.Text(n + 1, t.foreignId);
        w.Text(n + 2, ForeignIdKindText(t.foreignIdKind, true).value_or(""));
        w.Text(n + 3, LookupCodeText("country", t.foreignIdCountry, true));
      }
      w.Text(n + 4, t.surname);
      w.Text(n + 5, t.firstName);
      w.Text(n + 6, FormatDateDMY(t.birth));
      n += 7;
    }
  }
  const std::string address[10] = {t.countryName, t.voivodeship, t.county, t.commune,    t.street,
                                   t.house,       t.flat,        t.town,   t.postalCode, d.taxpayerPostOffice};
  for (int i = 0; i < 10; ++i) w.Text(n + i, address[i]);

  const std::map<int, CAmount> c = ComputePit40(d);
  for (int ctrl : Pit40Order(v)) {
    const int at = Pit40Position(v, ctrl);
    switch (ctrl) {
      case p::kNip3:
        w.Check(std::to_string(at), d.nip3 ? "01" : "00");
        break;
      case p::kPitR:
        w.Check(std::to_string(at), d.pitR ? "01" : "00");
        break;
      case p::kCostKind: {
        // The character at index CostKind is set, so kind 4 gives 000010. Kinds run from 1 to 5,
        // and the first character stays 0.
        std::string pattern = "000000";
        pattern[static_cast<std::size_t>(d.CostKind())] = '1';
        w.Check(std::to_string(at), pattern);
        break;
      }
      case p::kOtherIncomeText:
        // The free text goes out only with a non-zero deduction, as in AddPit40Rest.
        if (!c.at(p::kOtherIncome).IsZero()) w.Text(at, d.otherIncomeText);
        break;
      case p::kOtherTaxText:
        if (!c.at(p::kOtherTax).IsZero()) w.Text(at, d.otherTaxText);
        break;
      default:
        w.Amount(at, Pit40Value(d, c, ctrl), IsPit40Whole(ctrl) ? 0 : 2);
    }
  }
  // The names of the person filling in the form take the two fields after the overpayment.
  const int last = Pit40VariantAt(v).lastPosition;
  w.Text(last + 1, d.fillerFirstName);
  w.Text(last + 2, d.fillerSurname);
  // The single writes are not checked; the writer's state is asked once here.
  return w.ok();
}
