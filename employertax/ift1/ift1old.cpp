#include "employertax/ift1/ift1old.h"

#include <cstdlib>
#include <map>

#include "base/msgbox/msgbox.h"
#include "base/text/datetext.h"
#include "docgen/forms/makesth.h"
#include "edeclarations/kit/edekkit.h"
#include "base/xml/xmldate.h"
#include "edeclarations/xml/idblocks.h"
#include "employertax/ift1/ift1xml.h"
#include "employertax/pit4r/yearlyxml.h"
#include "vatdeclarations/common/taxpayer.h"

namespace {

// The official namespaces of (15) 1-0E and (16) 2-0E and of the common types
// they bind to etd (schemas/NAMESPACES.md). No published namespace of (14)
// or (16) 1-0E is known: those are written with none (and are not sent), their
// common types as designed.
constexpr const char* kIft1Types2018 = "http://crd.gov.pl/xml/schematy/dziedzinowe/mf/2018/08/24/eD/DefinicjeTypy/";
constexpr const char* kIft1Types2020 = "http://crd.gov.pl/xml/schematy/dziedzinowe/mf/2020/03/11/eD/DefinicjeTypy/";
constexpr const char* kIft1Types2022 = "http://crd.gov.pl/xml/schematy/dziedzinowe/mf/2022/01/05/eD/DefinicjeTypy/";

const Ift1OldVariant kVariants[kIft1OldVariants] = {
    {"IFT-1(14)", "IFT-1R(14)", "IFT-1 (14)", "IFT-1R (14)", "14", "1-1E", "IFT1_14", 35, 76, 2, 338,
     MakePackedDate(2018, 1, 1), 1, kIft1Types2018, "", ""},
    {"IFT-1(15)", "IFT-1R(15)", "IFT-1 (15)", "IFT-1R (15)", "15", "1-0E", "IFT1_15", 34, 75, 2, 339,
     MakePackedDate(2019, 1, 1), 1, kIft1Types2018, "http://crd.gov.pl/wzor/2019/12/19/8977/",
     "http://crd.gov.pl/wzor/2019/12/19/8976/"},
    {"IFT-1(16)", "IFT-1R(16)", "IFT-1 (16)", "IFT-1R (16)", "16", "1-0E", "IFT1_16", 34, 75, 4, 340,
     MakePackedDate(2020, 1, 1), 3, kIft1Types2020, "", ""},
    {"IFT-1(16)", "IFT-1R(16)", "IFT-1 (16)", "IFT-1R (16)", "16", "2-0E", "IFT1_16", 34, 75, 6, 340,
     MakePackedDate(2022, 1, 1), 3, kIft1Types2022, "http://crd.gov.pl/wzor/2022/03/28/11451/",
     "http://crd.gov.pl/wzor/2022/03/28/11450/"},
};

std::string P(int n) { return "P_" + std::to_string(n); }

bool Empty(const Ift1Line& l) { return l.exempt.IsZero() && l.taxed.IsZero() && l.tax.IsZero(); }

void AppendLine(XmlElemRef& parent, const std::string& prefix, int first, const Ift1Line& l, int decimals) {
  parent.AddChildAmount(prefix + std::to_string(first), l.exempt, decimals, true);
  parent.AddChildAmount(prefix + std::to_string(first + 1), l.taxed, decimals, true);
  parent.AddChildAmount(prefix + std::to_string(first + 2), Ift1RatePercent(l.rate), 2, true);
  parent.AddChildAmount(prefix + std::to_string(first + 3), l.tax, decimals, true);
}

void ReadLine(const std::map<int, std::string>& pos, const std::string& prefix, int first,
              Ift1Line& l, StoredValues& values) {
  const auto text = [&pos](int n) {
    const auto it = pos.find(n);
    return it == pos.end() ? std::string() : it->second;
  };
  const auto name = [&prefix](int n) { return prefix + std::to_string(n); };
  l.exempt = values.Amount(name(first), text(first));
  l.taxed = values.Amount(name(first + 1), text(first + 1));
  l.rate = values.Percent(name(first + 2), text(first + 2));
  l.tax = values.Amount(name(first + 3), text(first + 3));
}

}  // namespace

void Ift1OldData::TakeComputed() {
  from = computed.from;
  to = computed.to;
  const int row10 = Ift1OldVariantAt(std::min(variant, kIft1OldVariants - 1)).row10Lines;
  for (int l = 0; l < row10; ++l)
    TakeComputedLine(lines[static_cast<std::size_t>(9 + l)], computed.Line(static_cast<std::size_t>(l)));
}

bool Ift1OldData::DiffersFromComputed() const {
  if (from != computed.from || to != computed.to) return true;
  const int row10 = Ift1OldVariantAt(std::min(variant, kIft1OldVariants - 1)).row10Lines;
  for (int l = 0; l < row10; ++l)
    if (!ShowsComputedLine(lines[static_cast<std::size_t>(9 + l)], computed.Line(static_cast<std::size_t>(l))))
      return true;
  return false;
}

const Ift1OldVariant& Ift1OldVariantAt(int variant) { return kVariants[variant]; }

int Ift1OldVariantForYear(int year) {
  if (year >= 2024) return kIft1OldNoVariant;
  if (year >= 2022) return 3;
  if (year >= 2020) return 2;
  return year == 2019 ? 1 : 0;
}

const std::array<Ift1OldRow, 10>& Ift1OldRows() {
  static const std::array<Ift1OldRow, 10> rows = {{
      {"8", "Żegluga, transport lotniczy", 1000, 0},
      {"10", "Dywidendy", 1900, 0},
      {"11", "Odsetki", 2000, 2},
      {"12", "Należności licencyjne", 2000, 0},
      {"14", "Wolne zawody", 2000, 0},
      {"16", "Wynagrodzenie dyrektorów", 2000, 0},
      {"17", "Działalność artystyczna lub sportowa", 2000, 0},
      {"18", "Emerytury, renty itp.", 2000, 0},
      {"21", "Inne dochody", 2000, 0},
      {"99", "Art. 29-30a ustawy", 2000, 2},
  }};
  return rows;
}

bool ValidateIft1Old(const Ift1OldData& d, Pit11Prompter& ui) {
  const Ift1OldVariant& v = Ift1OldVariantAt(std::min(d.variant, kIft1OldVariants - 1));
  if (!ValidateIft1Dates(d, v.minDate, ui)) return false;
  for (int r = 0; r < 9; ++r) {
    const Ift1OldRow& row = Ift1OldRows()[static_cast<std::size_t>(r)];
    if (d.lines[static_cast<std::size_t>(r)].rate.GetValue() > row.maxRate) {
      ui.Tell("Stawka podatku w wierszu nr " + std::to_string(r + 1) + " nie może być wyższa niż " +
                  CRatio(row.maxRate).Format(true, true, true, true, true),
              ift1old::Cell(r, 2));
      return false;
    }
  }
  for (int l = 9; l < 9 + v.row10Lines; ++l)
    if (d.lines[static_cast<std::size_t>(l)].rate.GetValue() > 2000) {
      ui.Tell("Stawka podatku w wierszu nr 10 nie może być wyższa niż 20%", ift1old::Cell(l, 2));
      return false;
    }
  for (int l = 0; l < 9 + v.row10Lines; ++l)
    if (!ConfirmIft1LineTax(d.lines[static_cast<std::size_t>(l)], Ift1OldData::Decimals(l),
                            "wiersz nr " + std::to_string(std::min(l + 1, 10)), ift1old::Cell(l, 3), ui))
      return false;
  return true;
}

XmlElemRef BuildIft1OldXml(const Ift1OldData& d, bool sending, Pit11Prompter& ui, std::string& symbol,
                           EdekFillerData& filler) {
  const int g = Ift1OldVariantForYear(d.year);
  if (g == kIft1OldNoVariant) {
    ui.Tell("Za dany okres wymagana jest nowsza wersja IFT-1.\nAutomatyczne przekształcenie do tej nowej wersji nie "
            "jest możliwe.\nProszę utworzyć deklarację od nowa.",
            0);
    return {};
  }
  const Ift1OldVariant& v = Ift1OldVariantAt(g);
  Ift1OldData checked = d;
  checked.variant = g;
  if (!ValidateIft1Old(checked, ui)) return {};
  if (d.officeCode.size() != 4 || d.officeCode.find_first_not_of("0123456789") != std::string::npos) {
    ui.Tell(LoadStringId(65369), 0);
    return {};
  }
  const Ift1OldVariant& own = Ift1OldVariantAt(std::min(d.variant, kIft1OldVariants - 1));
  symbol = d.annual ? v.symbolAnnual : v.symbol;
  if (symbol != (d.annual ? own.symbolAnnual : own.symbol) &&
      !ui.AskOkCancel(std::string("Deklaracja zostanie ") + (sending ? "wysłana" : "zarejestrowana") + " w postaci " +
                      symbol))
    return {};
  XmlElemRef root = XmlElemRef::New("Deklaracja");
  if (const char* ns = d.annual ? v.nameSpaceAnnual : v.nameSpace; *ns) root.SetAttribute("xmlns", ns);
  root.SetAttribute("xmlns:etd", v.typesNamespace);
  XmlElemRef head = XmlElemRef::New("Naglowek");
  root.AppendChild(head);
  XmlElemRef code = XmlElemRef::New("KodFormularza", "IFT-1/IFT-1R");
  code.SetAttribute("kodPodatku", "PIT");
  code.SetAttribute("kodSystemowy", d.annual ? v.systemCodeAnnual : v.systemCode);
  code.SetAttribute("rodzajZobowiazania", "Z");
  code.SetAttribute("wersjaSchemy", v.schemaVersion);
  head.AppendChild(code);
  head.AddChildText("WariantFormularza", v.variant);
  const auto positioned = [&head](const char* name, const std::string& text, const char* pos) {
    XmlElemRef e = XmlElemRef::New(name, text);
    e.SetAttribute("poz", pos);
    head.AppendChild(e);
  };
  positioned("CelZlozenia", d.correction ? "2" : "1", "P_7");
  positioned("OkresOd", FormatXmlDate(d.from), "P_4");
  positioned("OkresDo", FormatXmlDate(d.to), "P_5");
  head.AddChildText("KodUrzedu", d.officeCode);
  std::string message;
  XmlAddress address = d.payerAddress;
  if (g == 0) {
    address.postOffice = d.payerPostOffice;
    message = AppendSubjectWithAddressXml(root, "Podmiot1", kIft1Role, d.payer, address, 2);
  } else {
    address.postOffice.reset();
    message = AppendPersonIdXmlNoPrefix(root, "Podmiot1", kIft1Role, d.payer);
    if (message.empty()) {
      XmlElemRef payer = root.GetChild("Podmiot1");
      message = payer ? AppendAddressXml(payer, "Płatnik", "AdresZamieszkaniaSiedziby", address, true)
                      : "Błąd przy dopisywaniu adresu płatnika";
    }
  }
  if (message.empty()) message = AppendIft1Recipient(root, d.recipient, g == 0 ? 26 : 25, true);
  if (!message.empty()) {
    ui.Tell(message, 0);
    return {};
  }
  XmlElemRef pos = XmlElemRef::New("PozycjeSzczegolowe");
  root.AppendChild(pos);
  const int f = v.firstPosition;
  for (int r = 0; r < 9; ++r) {
    const Ift1Line& l = d.lines[static_cast<std::size_t>(r)];
    if (!Empty(l)) AppendLine(pos, "P_", f + 4 * r, l, Ift1OldData::Decimals(r));
  }
  if (v.row10Lines == 1) {
    if (!Empty(d.lines[9])) AppendLine(pos, "P_", f + 36, d.lines[9], 2);
  } else {
    int last = -1;
    for (int l = 9; l < 12; ++l)
      if (!Empty(d.lines[static_cast<std::size_t>(l)])) last = l;
    for (int l = 9; l <= last; ++l) {
      XmlElemRef line = XmlElemRef::New("P_D");
      AppendLine(line, "P_D", f + 36, d.lines[static_cast<std::size_t>(l)], 2);
      pos.AppendChild(line);
    }
  }
  int n = f + 40;
  if (!d.annual && d.requested != 0) pos.AddChildText(P(n), FormatXmlDate(d.requested));
  ++n;
  if (d.passed != 0) pos.AddChildText(P(n), FormatXmlDate(d.passed));
  // The passing date is the last position; the signer's names and the date
  // filled are printed only.
  if (n != v.lastPosition) {
    ui.Tell(kNumberingError, 0);
    return {};
  }
  root.AddChildText("Pouczenie", "1");
  AppendJustificationXml(root, d.correction, d.justification, v.ordZu);
  filler = Ift1Filler(d);
  return root;
}

bool ReadIft1OldXml(const XmlElemRef& root, const EdekFillerData& filler, Ift1OldData& d, Pit11Prompter& ui) {
  d.year = 0;
  StoredValues values("IFT-1");
  std::map<int, std::string> positions;
  int row10 = 9;
  for (XmlElemRef c = root.FirstChild(); c; c = c.NextSibling()) {
    const std::string name = c.GetName();
    if (name == "Naglowek") {
      const XmlElemRef code = c.GetChild("KodFormularza");
      const std::string system = code.GetAttribute("kodSystemowy"), schema = code.GetAttribute("wersjaSchemy");
      const std::string variant = c.GetChild("WariantFormularza").GetText();
      d.variant = -1;
      for (int i = 0; i < kIft1OldVariants && d.variant < 0; ++i)
        if (variant == kVariants[i].variant && schema == kVariants[i].schemaVersion) d.variant = i;
      if (d.variant < 0) {
        d.variant = 0;
        ui.Tell("Ta wersja programu nie obsługuje " + system + (schema.empty() ? "" : " v" + schema), 0);
        return false;
      }
      d.annual = system == kVariants[d.variant].systemCodeAnnual;
      d.correction = c.GetChild("CelZlozenia").GetText() == "2";
      d.from = values.Date("OkresOd", c.GetChild("OkresOd").GetText());
      d.to = values.Date("OkresDo", c.GetChild("OkresDo").GetText());
      d.officeCode = c.GetChild("KodUrzedu").GetText();
    } else if (name == "Podmiot1") {
      XmlAddress address;
      ReadDeclarationSubject(c, d.payer, &address);
      NoteUnreadSubject(d.payer, values);
      d.payerPostOffice = address.postOffice.value_or("");
      address.postOffice.reset();
      d.payerAddress = address;
    } else if (name == "Podmiot2") {
      ReadIft1Recipient(c, d.recipient, values);
    } else if (name == "PozycjeSzczegolowe") {
      for (XmlElemRef p = c.FirstChild(); p; p = p.NextSibling()) {
        const std::string n = p.GetName();
        if (n == "P_D") {
          // Dropped lines would be lost at the next registration: refused.
          if (row10 >= kIft1OldLines) {
            MsgBoxId(65371, MB_OK | MB_ICONEXCLAMATION);
            return false;
          }
          std::map<int, std::string> line;
          for (XmlElemRef x = p.FirstChild(); x; x = x.NextSibling()) {
            const std::string xn = x.GetName();
            if (xn.size() == 5 && xn.compare(0, 3, "P_D") == 0 &&
                xn.find_first_not_of("0123456789", 3) == std::string::npos)
              line[std::stoi(xn.substr(3))] = x.GetText();
          }
          ReadLine(line, "P_D", 70, d.lines[static_cast<std::size_t>(row10++)], values);
        } else if (n.size() > 2 && n.size() <= 5 && n.compare(0, 2, "P_") == 0 &&
                   n.find_first_not_of("0123456789", 2) == std::string::npos) {
          const int number = std::atoi(n.c_str() + 2);
          if (number < kIft1StoredPositions) positions[number] = p.GetText();
        }
      }
    } else if (name == "Zalaczniki") {
      d.justification = ReadOrdZuJustification(c);
    }
  }
  d.year = d.to != 0 ? PackedYear(d.to) : 0;
  if (d.year == 0) {
    MsgBox(values.Message(), MB_OK | MB_ICONEXCLAMATION);
    return false;
  }
  const int f = kVariants[d.variant].firstPosition;
  for (int r = 0; r < 9; ++r)
    ReadLine(positions, "P_", f + 4 * r, d.lines[static_cast<std::size_t>(r)], values);
  if (kVariants[d.variant].row10Lines == 1) ReadLine(positions, "P_", f + 36, d.lines[9], values);
  d.requested = values.Date(P(f + 40), positions[f + 40]);
  d.passed = values.Date(P(f + 41), positions[f + 41]);
  if (!values.AllRead()) {
    MsgBox(values.Message(), MB_OK | MB_ICONEXCLAMATION);
    return false;
  }
  TakeIft1Filler(filler, d);
  return true;
}

bool WriteIft1OldPositions(const Ift1OldData& d, CMakeSth& out, bool listMode, const std::string& refNo) {
  const int v = std::min(d.variant, kIft1OldVariants - 1);
  const int f = kVariants[v].firstPosition;
  bool ok = true;
  const auto text = [&](const std::string& name, const std::string& value) { ok &= out.SetField(name, value); };
  const auto field = [&](int n, const std::string& value) { text(std::to_string(n), value); };
  const auto amount = [&](const std::string& name, CAmount a, int decimals) {
    text(name, FormatAmountVariant(a, listMode ? 1 : 0, decimals, false));
  };
  const auto date = [&](int n, PackedDate day) { field(n, day != 0 ? FormatDateDMY(day) : std::string()); };
  int n = 0;
  ok &= WriteIft1Parties(d, out, listMode, refNo, 10, v == 0, n);
  const auto line = [&](const std::string& prefix, const std::string& suffix, int first, const Ift1Line& l, int dec) {
    amount(prefix + std::to_string(first) + suffix, l.exempt, dec);
    amount(prefix + std::to_string(first + 1) + suffix, l.taxed, dec);
    amount(prefix + std::to_string(first + 2) + suffix, Ift1RatePercent(l.rate), 2);
    amount(prefix + std::to_string(first + 3) + suffix, l.tax, dec);
  };
  for (int row = 0; row < 9; ++row)
    line("", "", f + 4 * row, d.lines[static_cast<std::size_t>(row)], Ift1OldData::Decimals(row));
  if (kVariants[v].row10Lines == 1) {
    line("", "", f + 36, d.lines[9], 2);
  } else {
    for (int l = 0; l < 3; ++l)
      line("P", "_" + std::to_string(l), f + 36, d.lines[static_cast<std::size_t>(9 + l)], 2);
  }
  date(f + 40, d.requested);
  date(f + 41, d.passed);
  field(f + 42, d.signerFirstName);
  field(f + 43, d.signerSurname);
  date(f + 44, d.filled);
  return ok;
}
