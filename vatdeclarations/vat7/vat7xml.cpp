// The XML document of VAT-7 and VAT-7K with its attachments, and reading a
// stored one back.
#include <algorithm>
#include <cstdio>
#include <limits>
#include <map>
#include <utility>
#include <vector>

#include "base/msgbox/msgbox.h"
#include "base/validators/polishnumbers.h"
#include "base/xml/xmldate.h"
#include "edeclarations/kit/edekkit.h"
#include "edeclarations/xml/storedvalues.h"
#include "firms/firmrecord.h"
#include "platform/win/collate.h"
#include "vatdeclarations/common/taxpayer.h"
#include "vatdeclarations/vat7/vat7form.h"

#include "vatdeclarations/common/schemapaths.h"

namespace {

constexpr const char* kZdPrefixed = "/xml/schematy/dziedzinowe/mf/2013/01/10/eD/VATZD/";
constexpr const char* kZtPrefixed = "/xml/schematy/dziedzinowe/mf/2012/08/28/eD/VATZT/";
constexpr const char* kZzPrefixed = "/xml/schematy/dziedzinowe/mf/2012/08/28/eD/VATZZ/";
constexpr const char* kZz2016 = "/xml/schematy/dziedzinowe/mf/2016/08/03/eD/VATZZ/";
constexpr const char* kZt2016 = "/xml/schematy/dziedzinowe/mf/2016/07/29/eD/VATZT/";
constexpr const char* kZd2016 = "/xml/schematy/dziedzinowe/mf/2016/07/29/eD/VATZD/";
constexpr const char* kZd2019 = "/xml/schematy/dziedzinowe/mf/2019/02/07/eD/VATZD/";

std::string Done(bool sending) { return sending ? "wysłana" : "zarejestrowana"; }

// An attachment's head and positions, the element names prefixed as the
// edition writes them.
struct Attachment {
  std::string prefix;
  XmlElemRef root;
  XmlElemRef pos;

  Attachment(const std::string& p, const char* element, const char* nsPath, const char* code,
             const char* system, const char* version)
      : prefix(p) {
    root = XmlElemRef::New(Name(element));
    if (nsPath) root.SetAttribute("xmlns", SchemaNamespace(nsPath));
    XmlElemRef head = XmlElemRef::New(Name("Naglowek"));
    XmlElemRef kod = XmlElemRef::New(Name("KodFormularza"), code);
    kod.SetAttribute("kodSystemowy", system);
    if (version) kod.SetAttribute("wersjaSchemy", version);
    head.AppendChild(kod);
    head.AppendChild(XmlElemRef::New(Name("WariantFormularza"), code[5] == 'D' ? "1" : "5"));
    root.AppendChild(head);
    pos = XmlElemRef::New(Name("PozycjeSzczegolowe"));
    root.AppendChild(pos);
  }
  std::string Name(const char* local) const { return prefix + local; }
};

CAmount SumOf(const VatZdList& list, bool tax) {
  CAmount s;
  for (const VatZdEntry& e : list) s += tax ? e.tax : e.net;
  return s;
}

}  // namespace

XmlElemRef BuildVat7Xml(Vat7Form& f, bool sending, std::string& formName, int& focus) {
  focus = 0;
  const int E = Vat7EditionForPeriod(f.year, f.lastMonth);
  const int F = f.edition;
  auto& a = f.a;
  const CAmount buyerNet = a[21] + a[22] + a[24];
  const CAmount buyerTax = a[23] + a[25];
  const std::string eName = f.FormNameOf(E);
  if (sending && F < 5 && E > 4 &&
      (!buyerNet.IsZero() || !buyerTax.IsZero() || !a[27].IsZero() || !a[29].IsZero())) {
    MsgBox(
        "Przed wysłaniem deklaracja musi być ponownie zarejestrowana i w ten sposób "
        "przekształcona do postaci " +
            eName +
            ".\nW przekształconej deklaracji należy sprawdzić pozycje związane z odwrotnym "
            "obciążeniem, korektą podatku naliczonego, i dopiero potem wysłać.",
        MB_ICONEXCLAMATION);
    return {};
  }
  if (F <= 9 && E >= 10 && (f.refundRequest || f.accelerated)) {
    MsgBox("Deklaracja powinna być " + Done(sending) + " w postaci " + eName +
               ", ale nie jest to możliwe z załącznikiem " +
               (f.refundRequest ? "VAT-ZZ" : "VAT-ZT"),
           MB_ICONEXCLAMATION);
    focus = f.refundRequest ? vat7ctl::kRefundRequest : vat7ctl::kAccelerated;
    return {};
  }
  if (eName != f.FormNameOf(F) &&
      MsgBox("Deklaracja zostanie " + Done(sending) + " w postaci " + eName,
             MB_OKCANCEL | MB_ICONEXCLAMATION) != IDOK)
    return {};
  if (!CheckTaxOfficeCode(f.officeCode, true)) {
    focus = vat7ctl::kOffice;
    return {};
  }
  if (!f.ValidateAmounts(E, focus)) return {};
  if (F < 5 && a[40].IsNegative()) {
    focus = vat7ctl::kA40;
    ReportNegativePositionText(std::to_string(Vat7SlotPosition(40, F)));
    return {};
  }
  if (a[30] > CAmount()) {
    focus = vat7ctl::kA30;
    MsgBox("Korekta podatku naliczonego wg art. 89b ust. 1 nie może być dodatnia",
           MB_ICONEXCLAMATION);
    return {};
  }
  for (const auto& [slot, control] : {std::pair{44, vat7ctl::kA44},
                                      {45, vat7ctl::kA45},
                                      {46, vat7ctl::kA46},
                                      {47, vat7ctl::kA47},
                                      {54, vat7ctl::kA54}})
    if (a[static_cast<std::size_t>(slot)].IsNegative()) {
      focus = control;
      ReportNegativePositionText(std::to_string(Vat7SlotPosition(slot, F)));
      return {};
    }
  const Vat7Edition& ed = Vat7EditionOf(E);
  if (ed.earliestFill) {
    if (E == 4 && !f.fillDate) {
      focus = vat7ctl::kFillDate;
      MsgBox("Brak daty wypełnienia", MB_ICONEXCLAMATION);
      return {};
    }
    if (f.fillDate && f.fillDate < ed.earliestFill) {
      focus = vat7ctl::kFillDate;
      MsgBox("Data wypełnienia nie może być wcześniejsza niż " + FormatPackedDate(ed.earliestFill),
             MB_ICONEXCLAMATION);
      return {};
    }
  }
  const bool entries = E >= 3 && !f.zdShown.empty();
  f.failedZdEntry = -1;
  if (E >= 3) {
    for (const VatZdEntry& e : f.zdShown) {
      std::string text;
      if (!IsValidNip(e.Nip(), true))
        text = "W załączniku VAT-ZD jest błędny NIP: " + e.Nip();
      else if (e.issueDate < MakePackedDate(2011, 1, 1))
        text = "Daty wystawienia w załączniku VAT-ZD nie mogą być wcześniejsze niż " +
               FormatPackedDate(MakePackedDate(2011, 1, 1));
      else if (e.dueDate < MakePackedDate(2011, 1, 1))
        text = "Terminy płatności w załączniku VAT-ZD nie mogą być wcześniejsze niż " +
               FormatPackedDate(MakePackedDate(2011, 1, 1));
      else if (e.net.IsNegative() || e.tax.IsNegative())
        text = "Wszystkie kwoty w załączniku VAT-ZD muszą być nieujemne";
      if (!text.empty()) {
        focus = vat7ctl::kVatZdList;
        f.failedZdEntry = static_cast<int>(&e - f.zdShown.data());
        MsgBox(text, MB_ICONEXCLAMATION);
        return {};
      }
    }
  }

  formName = eName;
  const bool quarterly = f.Quarterly();
  const bool ordZu = f.correction && !f.ordZu.empty();
  XmlElemRef root = XmlElemRef::New("Deklaracja");
  if (E > 1) {
    root.SetAttribute("xmlns", SchemaNamespace(quarterly ? ed.nsPath7k : ed.nsPath7));
    if (*ed.etdPath) root.SetAttribute("xmlns:etd", SchemaNamespace(ed.etdPath));
    if (E < 7) {
      if (E > 2 && entries) root.SetAttribute("xmlns:vzd", SchemaNamespace(kZdPrefixed));
      if (f.accelerated) root.SetAttribute("xmlns:vzt", SchemaNamespace(kZtPrefixed));
      if (f.refundRequest) root.SetAttribute("xmlns:vzz", SchemaNamespace(kZzPrefixed));
      if (ordZu) root.SetAttribute("xmlns:zzu", OrdZuNamespace(0));
    }
  }
  XmlElemRef head = XmlElemRef::New("Naglowek");
  XmlElemRef code = XmlElemRef::New("KodFormularza", quarterly ? "VAT-7K" : "VAT-7");
  code.SetAttribute("kodPodatku", "VAT");
  code.SetAttribute("kodSystemowy", quarterly ? ed.code7k : ed.code7);
  code.SetAttribute("rodzajZobowiazania", "Z");
  const char* version = quarterly ? ed.version7k : ed.version7;
  if (*version) code.SetAttribute("wersjaSchemy", version);
  head.AppendChild(code);
  head.AddChildText("WariantFormularza", quarterly ? ed.variant7k : ed.variant7);
  XmlElemRef goal = XmlElemRef::New("CelZlozenia", f.correction ? "2" : "1");
  goal.SetAttribute("poz", "P_7");
  head.AppendChild(goal);
  head.AddChildText("Rok", std::to_string(f.year));
  if (quarterly)
    head.AddChildText("Kwartal", std::to_string(f.Quarter()));
  else
    head.AddChildText("Miesiac", std::to_string(f.lastMonth));
  head.AddChildText("KodUrzedu", f.officeCode);
  root.AppendChild(head);

  std::string error;
  if (E >= 11)
    error = AppendSubjectIdXml(root, "Podmiot1", "Podatnik", f.taxpayer);
  else if (E >= 8)
    error = AppendPersonIdXmlNoPrefix(root, "Podmiot1", "Podatnik", f.taxpayer);
  else if (E <= 3)
    error = AppendSubjectWithAddressXml(root, "Podmiot1", "Podatnik", f.taxpayer, f.address,
                                        E > 1 ? 1 : 0);
  else
    error = AppendCompanyIdXml(root, "Podmiot1", "Podatnik", f.taxpayer, E == 4 || E == 7, false);
  if (!error.empty()) {
    if (error.size() > 1) MsgBox(error, MB_ICONEXCLAMATION);
    return {};
  }

  XmlElemRef pos = XmlElemRef::New("PozycjeSzczegolowe");
  auto write = [&](int slot, bool force) {
    const CAmount v = a[static_cast<std::size_t>(slot)];
    if (force || !v.IsZero())
      pos.AddChildAmount(Vat7PositionName(Vat7SlotPosition(slot, E)), v, 0, true);
  };
  const bool keyTotals = (E >= 2 && E <= 4) || E >= 8;
  // From edition 8 the refund's term is a choice, written with its amount.
  auto refund = [&] {
    if (a[49].IsZero()) return;
    write(49, true);
    const auto choice = [](bool yes) { return yes ? "1" : "2"; };
    switch (f.refundTerm) {
      case 0:
        write(50, true);
        pos.AddChildText("T_VA", "1");
        break;
      case 1:
        write(51, false);
        if (E <= 9) {
          pos.AddChildText("T_ZT", choice(f.accelerated));
          pos.AddChildText("T_ZZ", choice(f.refundRequest));
        }
        break;
      default:
        write(f.refundTerm == 2 ? 52 : 53, true);
        break;
    }
    if (f.refundTerm != 1 && E <= 9) pos.AddChildText("T_ZZ", choice(f.refundRequest));
  };
  // The slots the edition has in the order of their positions; before
  // edition 5 the buyer-liable sums (-1) stand at their own.
  std::vector<std::pair<int, int>> slots;
  for (int slot = 0; slot <= 54; ++slot)
    if (const int n = Vat7SlotPosition(slot, E)) slots.emplace_back(n, slot);
  if (const int n = Vat7BuyerSumPosition(E, false)) slots.emplace_back(n, -1);
  std::sort(slots.begin(), slots.end());
  // A net and its tax (the next slot) go together or not at all.
  constexpr int kNets[] = {5, 7, 9, 13, 15, 17, 19, 22, 24, 26, 28};
  const auto isNet = [&](int slot) { return std::ranges::find(kNets, slot) != std::end(kNets); };
  for (const auto& [n, slot] : slots) {
    const auto at = static_cast<std::size_t>(slot);
    if (slot == -1) {
      if (buyerNet.IsZero() && buyerTax.IsZero()) continue;
      pos.AddChildAmount(Vat7PositionName(n), buyerNet, 0, true);
      pos.AddChildAmount(Vat7PositionName(n + 1), buyerTax, 0, E <= 2);
    } else if (isNet(slot)) {
      if (a[at].IsZero() && a[at + 1].IsZero()) continue;
      write(slot, true);
      write(slot + 1, true);
    } else if (slot == 49 && E > 7) {
      refund();
    } else if (!isNet(slot - 1) && (slot < 50 || slot > 53 || E <= 7)) {
      const bool keyTotal = slot == 43 || slot == 48 || slot == 54;
      write(slot, slot == 37 || slot == 46 || (slot == 36 && E != 6 && E != 7) ||
                      (slot == 49 && E > 1) || (keyTotal && keyTotals));
    }
  }
  const Vat7OtherPositions o = Vat7OtherPositionsOf(E);
  auto answer = [&pos](int number, bool yes, bool force) {
    if (number) pos.AddChildChoice(Vat7PositionName(number), yes, force);
  };
  if (E == 0) answer(o.art86, f.art86, false);
  answer(o.art119, f.art119, false);
  answer(o.art120, f.art120, false);
  answer(o.art122, f.art122, false);
  answer(o.art136, f.art136, false);
  if (E >= 3 && E <= 6) answer(o.art89b4, f.art89b4, true);
  if (E <= 7) {
    answer(o.refundRequest, f.refundRequest, true);
    answer(o.accelerated, f.accelerated, true);
    if (E == 3) {
      answer(o.vatZd, entries, true);
      if (entries) pos.AddChildText(Vat7PositionName(o.vatZd2), "1");
    } else if (E == 4) {
      answer(o.vatZd, entries, false);
      pos.AddChildText(Vat7PositionName(o.phone), f.phone);
      pos.AddChildText(Vat7PositionName(o.date), FormatXmlDate(f.fillDate));
    } else if (E >= 5 && entries) {
      pos.AddChildText(Vat7PositionName(o.vatZd), "1");
      pos.AddChildText(Vat7PositionName(o.vatZd2), "1");
    }
  } else {
    if (f.art108d) pos.AddChildText(Vat7PositionName(o.art108d), "1");
    pos.RenameElements("T_VA", Vat7PositionName(o.vatAccount), false);
    if (E <= 9) {
      pos.RenameElements("T_ZZ", Vat7PositionName(o.refundRequest), false);
      pos.RenameElements("T_ZT", Vat7PositionName(o.accelerated), false);
    }
    if (E == 11 && f.split) pos.AddChildText(Vat7PositionName(o.split), "1");
    if (entries) pos.AddChildText(Vat7PositionName(o.vatZd), "1");
    pos.AddChildText(Vat7PositionName(o.email), f.email);
  }
  if (E >= 5) {
    pos.AddChildText(Vat7PositionName(o.phone), f.phone);
    pos.AddChildText(Vat7PositionName(o.date), FormatXmlDate(f.fillDate));
  }
  if (o.date != ed.lastPosition) {
    MsgBoxId(11105, MB_ICONSTOP);
    return {};
  }
  root.AppendChild(pos);

  if (E >= 7) {
    root.AddChildText("Pouczenia", "1");
  } else {
    root.AddChildText(E <= 4 ? "Pouczenie" : "Pouczenie1", Vat7Instruction(E, quarterly));
    if (E >= 5)
      root.AddChildText("Pouczenie2", kVat7Statement);
    else
      root.AddChildText("Oswiadczenie", kVat7StatementOld);
  }

  if (ordZu || f.refundRequest || f.accelerated || entries) {
    XmlElemRef att = XmlElemRef::New("Zalaczniki");
    const std::string zz = E >= 2 && E <= 6 ? "vzz:" : "";
    const std::string zt = E >= 2 && E <= 6 ? "vzt:" : "";
    const std::string zd = E >= 3 && E <= 6 ? "vzd:" : "";
    auto vatZz = [&] {
      if (!f.refundRequest) return;
      Attachment x(zz, "Wniosek_VAT-ZZ", E >= 7 ? kZz2016 : nullptr, "VAT-ZZ", "VAT-ZZ (5)",
                   E >= 7   ? "2-1E"
                   : E >= 2 ? "1-0E"
                            : nullptr);
      x.pos.AddChildText(x.Name("P_8"), std::to_string(f.zzNumber));
      x.pos.AddChildAmount(x.Name("P_9"), f.zzAmount, 2, true);
      x.pos.AddChildText(x.Name("P_10"), f.zzText);
      att.AppendChild(x.root);
    };
    auto vatZt = [&] {
      if (!f.accelerated) return;
      Attachment x(zt, "Wniosek_VAT-ZT", E >= 7 ? kZt2016 : nullptr, "VAT-ZT", "VAT-ZT (5)",
                   E >= 7   ? "2-0E"
                   : E >= 2 ? "1-0E"
                            : nullptr);
      x.pos.AddChildAmount(x.Name("P_10"), f.ztAmount, 2, true);
      x.pos.AddChildText(x.Name("P_11"), f.ztText);
      att.AppendChild(x.root);
    };
    if (E >= 2) {
      vatZz();
      vatZt();
    } else {
      vatZt();
      vatZz();
    }
    if (entries) {
      Attachment x(zd, "Wniosek_VAT-ZD", E >= 7 ? (E >= 10 ? kZd2019 : kZd2016) : nullptr, "VAT-ZD",
                   "VAT-ZD (1)",
                   E >= 10  ? "3-0E"
                   : E >= 7 ? "2-0E"
                            : "1-0E");
      for (const VatZdEntry& e : f.zdShown) {
        XmlElemRef b = XmlElemRef::New(x.Name("P_B"));
        b.SetAttribute("typ", "G");
        b.AddChildText(x.Name("P_BB"), e.Name());
        b.AddChildText(x.Name("P_BC"), e.Nip());
        b.AddChildText(x.Name("P_BD1"), e.Number());
        b.AddChildText(x.Name("P_BD2"), FormatXmlDate(e.issueDate));
        b.AddChildText(x.Name("P_BE"), FormatXmlDate(e.dueDate));
        b.AddChildAmount(x.Name("P_BF"), e.net, 2, true);
        b.AddChildAmount(x.Name("P_BG"), e.tax, 2, true);
        x.pos.AppendChild(b);
      }
      x.pos.AddChildAmount(x.Name("P_10"), SumOf(f.zdShown, false).Round(0), 0, true);
      x.pos.AddChildAmount(x.Name("P_11"), SumOf(f.zdShown, true).Round(0), 0, true);
      att.AppendChild(x.root);
    }
    if (ordZu) {
      if (E >= 7)
        AppendOrdZuXmlForEdition(att, f.ordZu, E <= 9 ? 1 : 2);
      else
        AppendOrdZuXml(att, f.ordZu, E > 1);
    }
    root.AppendChild(att);
  }
  return root;
}

namespace {

// The edition index of a stored head; -1 when none matches.
int EditionOfHead(const std::string& code, const std::string& variant, const std::string& version) {
  const bool quarterly = code == "VAT-7K";
  for (int i = 0; i < kVat7Editions; ++i) {
    const Vat7Edition& ed = Vat7EditionOf(i);
    if (variant == (quarterly ? ed.variant7k : ed.variant7) &&
        version == (quarterly ? ed.version7k : ed.version7))
      return i;
  }
  if (!quarterly && variant == "12" && version.empty()) return 1;
  if (quarterly && variant == "6" && (version == "1-0" || version.empty())) return 1;
  return -1;
}

void ReadAttachments(Vat7Form& f, const XmlElemRef& att, StoredValues& values) {
  const int e = f.edition;
  for (XmlElemRef x = att.FirstChild(); x; x = x.NextSibling()) {
    const std::string name = LocalName(x.GetName());
    const XmlElemRef pos = ChildByLocalName(x, "PozycjeSzczegolowe");
    auto text = [&pos](const char* n) { return ChildByLocalName(pos, n).GetText(); };
    auto amount = [&](const char* n) { return values.Amount(name + ", " + n, text(n)); };
    if (name == "Wniosek_VAT-ZT" && e < 10) {
      f.ztAmount = amount("P_10");
      f.ztText = text("P_11");
    } else if (name == "Wniosek_VAT-ZZ" && e < 10) {
      f.zzNumber = values.Integer(name + ", P_8", text("P_8"), 0, std::numeric_limits<int>::max());
      f.zzAmount = amount("P_9");
      f.zzText = text("P_10");
    } else if (name == "Wniosek_VAT-ZD" && e >= 3) {
      for (XmlElemRef b = pos.FirstChild(); b; b = b.NextSibling()) {
        if (LocalName(b.GetName()) != "P_B") continue;
        auto field = [&b](const char* n) { return ChildByLocalName(b, n).GetText(); };
        VatZdEntry entry;
        entry.SetName(field("P_BB"));
        entry.SetNip(field("P_BC"));
        entry.SetNumber(field("P_BD1"));
        auto place = [&name](const char* n) { return name + ", " + n; };
        entry.issueDate = values.Date(place("P_BD2"), field("P_BD2"));
        entry.dueDate = values.Date(place("P_BE"), field("P_BE"));
        entry.net = values.Amount(place("P_BF"), field("P_BF"));
        entry.tax = values.Amount(place("P_BG"), field("P_BG"));
        f.zdShown.push_back(entry);
      }
    } else if (name == "Zalacznik_ORD-ZU") {
      f.ordZu = text("P_13");
    }
  }
}

}  // namespace

bool ReadVat7Xml(Vat7Form& f, std::int32_t firmId, const XmlElemRef& root,
                 const EdekFillerData& filler, bool quiet) {
  f = Vat7Form();
  f.firmId = firmId;
  std::map<int, std::string> p;
  std::string code;
  StoredValues values;
  for (XmlElemRef c = root.FirstChild(); c; c = c.NextSibling()) {
    const std::string name = LocalName(c.GetName());
    if (name == "Naglowek") {
      const XmlElemRef kod = ChildByLocalName(c, "KodFormularza");
      code = kod.GetText();
      const std::string version = kod.GetAttribute("wersjaSchemy");
      const std::string variant = ChildByLocalName(c, "WariantFormularza").GetText();
      const int e =
          (code == "VAT-7" || code == "VAT-7K") ? EditionOfHead(code, variant, version) : -1;
      if (e < 0) {
        std::string text = "Ta wersja programu nie obsługuje " + code + "(" + variant + ")";
        if (!version.empty()) text += " v" + version;
        MsgBox(text, MB_ICONEXCLAMATION);
        return false;
      }
      f.edition = e;
      values = StoredValues(code);
      f.correction = ChildByLocalName(c, "CelZlozenia").GetText() == "2";
      f.year = values.Integer("Rok", ChildByLocalName(c, "Rok").GetText(), 1, 9999);
      if (const XmlElemRef m = ChildByLocalName(c, "Miesiac")) {
        f.firstMonth = f.lastMonth = values.Integer("Miesiac", m.GetText(), 1, 12);
      } else if (const XmlElemRef q = ChildByLocalName(c, "Kwartal")) {
        const int quarter = values.Integer("Kwartal", q.GetText(), 1, 4);
        if (quarter >= 1 && quarter <= 4) {
          f.lastMonth = 3 * quarter;
          f.firstMonth = f.lastMonth - 2;
        }
      }
      f.officeCode = ChildByLocalName(c, "KodUrzedu").GetText();
    } else if (name == "Podmiot1") {
      ReadDeclarationSubject(c, f.taxpayer, f.edition <= 3 ? &f.address : nullptr);
      NoteUnreadSubject(f.taxpayer, values);
    } else if (name == "DaneAutoryzujace" && !f.taxpayer.birth) {
      const std::string first = c.GetDescendantText("ImiePierwsze");
      const std::string last = c.GetDescendantText("Nazwisko");
      if (platform::win::EqualsNoCasePl(first, f.taxpayer.firstName) &&
          platform::win::EqualsNoCasePl(last, f.taxpayer.surname))
        f.taxpayer.birth =
            values.Date("DaneAutoryzujace, DataUrodzenia", c.GetDescendantText("DataUrodzenia"));
    } else if (name == "PozycjeSzczegolowe") {
      for (XmlElemRef x = c.FirstChild(); x; x = x.NextSibling()) {
        const int n = PositionNumberOf(x.GetName());
        if (n >= 0 && n <= 79) p[n] = x.GetText();
      }
    } else if (name == "Zalaczniki") {
      ReadAttachments(f, c, values);
    }
  }
  if (!f.year || f.lastMonth < 1 || f.lastMonth > 12) {
    MsgBox(values.Message(), MB_ICONEXCLAMATION);
    return false;
  }
  const int e = f.edition;
  auto text = [&p](int n) {
    if (n <= 0) return std::string();
    auto it = p.find(n);
    return it == p.end() ? std::string() : it->second;
  };
  auto amount = [&](int n) { return values.Amount(FieldNameP(n), text(n)); };
  for (int slot = 0; slot < kVat7Slots; ++slot)
    if (const int n = Vat7SlotPosition(slot, e)) f.a[static_cast<std::size_t>(slot)] = amount(n);
  if (e <= 4) {
    f.a[22] = amount(Vat7BuyerSumPosition(e, false));
    f.a[23] = amount(Vat7BuyerSumPosition(e, true));
  }
  const Vat7OtherPositions o = Vat7OtherPositionsOf(e);
  auto yes = [&text](int n) { return n > 0 && text(n) == "1"; };
  f.art86 = yes(o.art86);
  f.art119 = yes(o.art119);
  f.art120 = yes(o.art120);
  f.art122 = yes(o.art122);
  f.art136 = yes(o.art136);
  f.art89b4 = yes(o.art89b4);
  f.refundRequest = yes(o.refundRequest);
  f.accelerated = yes(o.accelerated);
  f.art108d = yes(o.art108d);
  f.split = yes(o.split);
  if (e >= 4) f.phone = text(o.phone);
  if (e >= 8) f.email = text(o.email);
  if (e >= 4) f.fillDate = values.Date(FieldNameP(o.date), text(o.date));
  if (!values.AllRead()) {
    MsgBox(values.Message(), MB_ICONEXCLAMATION);
    return false;
  }
  if (e >= 8) f.refundTerm = f.RefundTermOfParts();
  f.termChosen = e >= 8;

  if (!LoadPreviousVat7(f, false)) {
    MonthIndex mi;
    if (!quiet && mi.Set(f.year, f.lastMonth) > 24125)
      MsgBox("Brak poprzedniej deklaracji. Nie można zweryfikować przeniesienia.",
             MB_ICONEXCLAMATION);
    f.a[38] = f.a[39];
  }
  f.officeName = filler.US;
  f.countryName = filler.kraj1;
  f.firstName = filler.first_name;
  f.surname = filler.last_name;
  if (e <= 3) {
    f.phone = filler.phone;
    f.fillDate = filler.date_filled;
  }
  FirmRecord firm;
  if (firm.Load(firmId)) f.TakeBusinessAddress(firm);
  if (!ComputeVat7FromRegisters(f)) return false;
  f.zdDiffers = f.zdShown != f.zdComputed;
  if (!quiet && f.year > 2012 && e < 3 && (f.art89b4Computed || !f.zdComputed.empty())) {
    const int period = Vat7EditionForPeriod(f.year, f.lastMonth);
    char buf[512];
    std::snprintf(buf, sizeof buf,
                  "Odczytana deklaracja to %s.\nBrak w niej pozycji, które powinny być "
                  "wypełnione.\nCzy pokazać deklarację jako %s - w celu uzupełnienia?",
                  f.FormName().c_str(), f.FormNameOf(period).c_str());
    if (MsgBox(buf, MB_YESNO | MB_ICONQUESTION) == IDYES) f.edition = period;
  }
  return true;
}
