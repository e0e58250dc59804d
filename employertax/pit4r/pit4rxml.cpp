#include "employertax/pit4r/pit4rxml.h"

#include <cstdlib>
#include <map>

#include "base/msgbox/msgbox.h"
#include "edeclarations/kit/edekkit.h"
#include "edeclarations/register/edekregister.h"
#include "edeclarations/xml/idblocks.h"
#include "employertax/pit4/pit4form.h"
#include "vatdeclarations/common/taxpayer.h"

namespace {

constexpr const char* kSymbol = "PIT-4R";
constexpr const char* kOrdZuPath = "/xml/schematy/dziedzinowe/mf/2011/10/07/eD/ORDZU/";
constexpr int kOrdZuCtrl = 5734;
constexpr int kMaxPosition = 199;

std::string Host(const char* path) { return *path ? std::string(kPit4rSchemaHost) + path : std::string(); }

// Rows 0 to 12 in the order the negative check walks them.
bool CheckNotNegative(const Pit4rData& d, Pit4rPrompter& ui) {
  const Pit4rLayout l = Pit4rLayoutOf(d.variant);
  for (int row = kWageAdvances; row <= kToTransfer; ++row)
    for (int m = 0; m < 12; ++m) {
      const int n = l.rows[static_cast<std::size_t>(row)][static_cast<std::size_t>(m)];
      if (n != 0 && d.At(row, m).IsNegative()) {
        ui.Tell("Poz." + std::to_string(n) + " nie może być ujemna", 0);
        return false;
      }
    }
  return true;
}

std::string Whole(CAmount a) { return a.FormatEx(false, 0, true, false, false); }
std::string Cents(CAmount a) { return a.FormatEx(false, 2, true, false, false); }

void AddPosition(XmlElemRef& parent, int n, const std::string& text) {
  parent.AddChildText("P_" + std::to_string(n), text);
}

void AddPositions(XmlElemRef& pos, const Pit4rData& d, int g) {
  const Pit4rLayout l = Pit4rLayoutOf(g);
  const auto count = [&](int m) {
    const std::uint16_t c = d.counts[static_cast<std::size_t>(m)];
    if (c != 0) AddPosition(pos, l.counts[static_cast<std::size_t>(m)], std::to_string(c));
  };
  const auto wage = [&](int m) {
    const CAmount a = d.At(kWageAdvances, m);
    if (!a.IsZero()) AddPosition(pos, l.rows[kWageAdvances][static_cast<std::size_t>(m)], Whole(a));
  };
  for (int half = 0; half < 2; ++half) {
    if (g == 0) {
      for (int m = half * 6; m < half * 6 + 6; ++m) count(m), wage(m);
    } else {
      for (int m = half * 6; m < half * 6 + 6; ++m) count(m);
      for (int m = half * 6; m < half * 6 + 6; ++m) wage(m);
    }
  }
  // The other rows in the order of their positions.
  std::map<int, std::pair<int, int>> byPosition;  // position: row, month
  for (int row = kOtherAdvances; row < kPit4rRows; ++row)
    for (int m = 0; m < 12; ++m)
      if (const int n = l.rows[static_cast<std::size_t>(row)][static_cast<std::size_t>(m)]) byPosition[n] = {row, m};
  bool reduced = false;
  for (int m = 0; m < 12; ++m) reduced |= CAmount() < d.At(kMonthReduction, m);
  for (const auto& [n, rm] : byPosition) {
    const auto [row, m] = rm;
    if (l.choice && n == l.choice + 1) AddPosition(pos, l.choice, reduced ? "1" : "2");
    const CAmount a = d.At(row, m);
    if (row == kToTransfer)
      AddPosition(pos, n, Whole(a));
    else if (!a.IsZero())
      AddPosition(pos, n, row == kMonthReduction || row == kToPay ? Cents(a) : Whole(a));
  }
  const std::string explanation = JoinExplanationLines(d.explanation.data(), d.explanation.size(), "\r\n");
  if (!explanation.empty()) AddPosition(pos, l.explanation, explanation);
  int n = l.firstPostponement;
  for (int m : l.postponedMonths) pos.AddChildChoice("P_" + std::to_string(n++), d.postponed[static_cast<std::size_t>(m)], false);
}

// The number the running count reaches after the last position of the edition.
int NextPosition(int g) {
  const Pit4rLayout l = Pit4rLayoutOf(g);
  return l.firstPostponement + static_cast<int>(l.postponedMonths.size());
}

void AddInstructions(XmlElemRef& root, int g) {
  if (g <= 1) {
    root.AddChildText("Pouczenie", Pit4rPaymentWarning(g));
    root.AddChildText("Oswiadczenie", Pit4rStatement(g));
  } else if (g <= 5) {
    root.AddChildText("Pouczenie1", Pit4rPaymentWarning(g));
    root.AddChildText("Pouczenie2", Pit4rStatement(g));
    if (g >= 4) root.AddChildText("Objasnienie", Pit4rRoundingNote(g));
  } else {
    root.AddChildText("Pouczenia", "1");
  }
}

}  // namespace

EdekEdition Pit4rKitEdition(int variant) {
  const Pit4rVariant& v = Pit4rVariantAt(variant);
  return {kSymbol, v.name, v.systemCode, v.schemaVersion, v.variant, Host(v.nameSpace), v.printTemplate};
}

XmlElemRef BuildPit4rXml(Pit4rData& d, bool sending, Pit4rPrompter& ui, std::string& formName,
                         EdekFillerData& filler) {
  if (!CheckTaxOfficeCode(d.officeCode, true)) return {};  // told
  if (d.year < 2009) {
    ui.Tell("Rok nie może być wcześniejszy niż 2009", 0);
    return {};
  }
  if (d.variant >= 8 && d.correctionKind == 2 && d.justification.empty()) {
    ui.Tell(LoadStringId(59404), kOrdZuCtrl);
    return {};
  }
  if (!CheckNotNegative(d, ui)) return {};
  const int g = Pit4rRequiredVariant(d.year);
  const Pit4rVariant& gv = Pit4rVariantAt(g);
  if (std::string(gv.name) != Pit4rVariantAt(d.variant).name) {
    if (d.variant < 7 && g >= 7) {
      ui.Tell(std::string("Za dany okres obowiązuje ") + gv.name +
                  ". Nie można automatycznie przekształcić deklaracji do tej postaci. Utwórz deklarację od nowa.",
              0);
      return {};
    }
    if (!ui.AskOkCancel(std::string("Deklaracja zostanie ") + (sending ? "wysłana" : "zarejestrowana") +
                        " w postaci " + gv.name))
      return {};
    if (d.variant < 8 && g >= 8) d.correctionKind = d.correctionKind != 0 ? 1 : 0;
  }
  formName = gv.name;
  XmlElemRef root = XmlElemRef::New("Deklaracja");
  if (g >= 1) {
    root.SetAttribute("xmlns", Host(gv.nameSpace));
    root.SetAttribute("xmlns:etd", Host(gv.typesSpace));
    if (g <= 5 && d.IsCorrection() && !d.justification.empty()) root.SetAttribute("xmlns:zzu", Host(kOrdZuPath));
  }
  XmlElemRef head = XmlElemRef::New("Naglowek");
  root.AppendChild(head);
  XmlElemRef code = XmlElemRef::New("KodFormularza", kSymbol);
  code.SetAttribute("kodPodatku", "PIT");
  code.SetAttribute("kodSystemowy", gv.systemCode);
  code.SetAttribute("rodzajZobowiazania", "P");
  if (*gv.schemaVersion) code.SetAttribute("wersjaSchemy", gv.schemaVersion);
  head.AppendChild(code);
  head.AddChildText("WariantFormularza", gv.variant);
  XmlElemRef aim = XmlElemRef::New("CelZlozenia", d.IsCorrection() ? "2" : "1");
  aim.SetAttribute("poz", "P_6");
  head.AppendChild(aim);
  head.AddChildText("Rok", std::to_string(d.year));
  head.AddChildText("KodUrzedu", d.officeCode);

  std::string message;
  if (g <= 1)
    message = AppendSubjectWithAddressXml(root, "Podmiot1", "Płatnik", d.payer, d.payerAddress, g == 0 ? 0 : 2);
  else if (g <= 7)
    message = AppendCompanyIdXml(root, "Podmiot1", "Płatnik", d.payer, g != 5, g != 5);
  else
    message = AppendPersonIdXmlNoPrefix(root, "Podmiot1", "Płatnik", d.payer);
  if (!message.empty()) {
    ui.Tell(message, 0);
    return {};
  }
  XmlElemRef pos = XmlElemRef::New("PozycjeSzczegolowe");
  root.AppendChild(pos);
  if (g >= 8 && d.correctionKind != 0) pos.AddChildText("P_7", d.correctionKind == 2 ? "2" : "1");
  AddPositions(pos, d, g);
  if (NextPosition(g) != gv.lastPosition + 1) {
    ui.Tell(
        "Nie utworzono deklaracji w postaci XML, bo wystąpił błąd numeracji pozycji.\nProszę powiadomić hotline.",
        0);
    return {};
  }
  AddInstructions(root, g);
  if (d.IsCorrection() && !d.justification.empty()) {
    XmlElemRef attachments = XmlElemRef::New("Zalaczniki");
    root.AppendChild(attachments);
    if (g < 6)
      AppendOrdZuXml(attachments, d.justification, g != 0);
    else
      AppendOrdZuXmlForEdition(attachments, d.justification, gv.ordZu);
  }
  filler = {};
  filler.US = d.officeName;
  filler.kraj1 = d.countryName;
  filler.first_name = d.fillerFirstName;
  filler.last_name = d.fillerSurname;
  if (g >= 7 && d.estate) filler.phone = "spadek";
  return root;
}

bool ReadPit4rXml(const XmlElemRef& root, const EdekFillerData& filler, Pit4rData& d, Pit4rPrompter& ui) {
  d.year = 0;
  d.variant = 0;
  bool corrected = false;
  std::map<int, std::string> positions;
  for (XmlElemRef c = root.FirstChild(); c; c = c.NextSibling()) {
    const std::string name = c.GetName();
    if (name == "Naglowek") {
      const std::string schema = c.GetChild("KodFormularza").GetAttribute("wersjaSchemy");
      const std::string variant = c.GetChild("WariantFormularza").GetText();
      int found = -1;
      for (int i = 0; i < kPit4rVariants && found < 0; ++i)
        if (variant == Pit4rVariantAt(i).variant && schema == Pit4rVariantAt(i).schemaVersion) found = i;
      if (found < 0) {
        ui.Tell("Ta wersja programu nie obsługuje PIT-4R(" + variant + ")" + (schema.empty() ? "" : " v" + schema), 0);
        return false;
      }
      d.variant = found;
      corrected = c.GetChild("CelZlozenia").GetText() == "2";
      d.year = std::atoi(c.GetChild("Rok").GetText().c_str());
      d.officeCode = c.GetChild("KodUrzedu").GetText();
    } else if (name == "Podmiot1") {
      // By local names: the register keeps the documents with their prefixes stripped.
      ReadDeclarationSubject(c, d.payer, d.variant <= 1 ? &d.payerAddress : nullptr);
      // A post office not given reads as none, as it was written.
      if (d.payerAddress.postOffice && d.payerAddress.postOffice->empty()) d.payerAddress.postOffice.reset();
    } else if (name == "PozycjeSzczegolowe") {
      for (XmlElemRef p = c.FirstChild(); p; p = p.NextSibling()) {
        const std::string pname = p.GetName();
        if (pname.rfind("P_", 0) != 0) continue;
        const int n = std::atoi(pname.c_str() + 2);
        if (n >= 0 && n <= kMaxPosition && pname.find_first_not_of("0123456789", 2) == std::string::npos)
          positions[n] = p.GetText();
      }
    } else if (name == "Zalaczniki") {
      d.justification = d.variant >= 6 ? ReadOrdZuJustification(root) : ReadOrdZuJustificationNs(root, d.variant >= 1, false);
    }
  }
  if (d.year == 0) {
    MsgBoxId(65371, MB_OK | MB_ICONEXCLAMATION);
    return false;
  }
  d.correctionKind = corrected ? (d.variant >= 8 && positions[7] == "2" ? 2 : 1) : 0;
  const Pit4rLayout l = Pit4rLayoutOf(d.variant);
  const auto amount = [&positions](int n) {
    CAmount a;
    const auto it = positions.find(n);
    if (it == positions.end() || !a.Parse(it->second)) return CAmount();
    return a;
  };
  for (int m = 0; m < 12; ++m) {
    d.counts[static_cast<std::size_t>(m)] =
        static_cast<std::uint16_t>(std::atoi(positions[l.counts[static_cast<std::size_t>(m)]].c_str()));
    for (int row = 0; row < kPit4rRows; ++row)
      if (const int n = l.rows[static_cast<std::size_t>(row)][static_cast<std::size_t>(m)]) d.At(row, m) = amount(n);
  }
  const std::vector<std::string> lines =
      SplitExplanationLines(positions[l.explanation], kPit4rExplanationLines, kPit4ExplanationChars * 1);
  std::copy(lines.begin(), lines.end(), d.explanation.begin());
  int n = l.firstPostponement;
  for (int m : l.postponedMonths) d.postponed[static_cast<std::size_t>(m)] = positions[n++] == "1";
  d.officeName = filler.US;
  d.countryName = filler.kraj1;
  d.fillerFirstName = filler.first_name;
  d.fillerSurname = filler.last_name;
  d.estate = d.variant >= 7 && filler.phone == "spadek";
  d.isNew = false;
  return true;
}
