#include "vatdeclarations/info/vat27.h"

#include <algorithm>
#include <cstdio>
#include <memory>

#include "base/amount/amountrange.h"
#include "base/dates/clock.h"
#include "base/msgbox/msgbox.h"
#include "base/text/datetext.h"
#include "base/text/identifiers.h"
#include "base/validators/polishnumbers.h"
#include "base/xml/xmldate.h"
#include "base/xml/xmldom.h"
#include "database/fields/fieldhelpers.h"
#include "database/pool/dbhelpers.h"
#include "database/pool/dbpool.h"
#include "docgen/forms/makesth.h"
#include "documents/record/docrecord.h"
#include "edeclarations/kit/edekkit.h"
#include "firms/periods.h"
#include "shell/app/appstate.h"
#include "shell/web/producedfiles.h"
#include "vatdeclarations/info/inforows.h"
#include "vatdeclarations/info/infoxml.h"
#include "vatregisters/print/registerdata.h"

namespace dao = platform::dao;

namespace {

struct Vat27Edition {
  const char* name;
  const char* systemCode;
  const char* variant;
  const char* schemaVersion;
  const char* nsPath;
  const char* etdPath;
  const char* goal;  // poz of CelZlozenia
  const char* sumC;
  const char* sumD;
  const char* phone;
  const char* date;
};

// Edition 0 monthly, edition 0 quarterly, edition 1.
const Vat27Edition k27Editions[3] = {
    {"VAT-27(1)", "VAT-27 (1)", "1", "1-1E", "/wzor/2015/09/04/2565/", "", "P_8", "P_11", "P_12",
     "P_15", "P_16"},
    {"VAT-27(1)", "VAT27K (1)", "1", "1-1E", "/wzor/2015/09/04/2566/", "", "P_8", "P_11", "P_12",
     "P_15", "P_16"},
    {"VAT-27(2)", "VAT-27 (2)", "2", "1-0E", "/wzor/2017/01/11/3844/", vatns::kEtd2016, "P_7",
     "P_10", "P_11", "P_14", "P_15"},
};

const Vat27Edition& EditionRow(int edition, bool monthly) {
  return edition == 1 ? k27Editions[2] : k27Editions[monthly ? 0 : 1];
}

std::string Cut(std::string_view text, std::size_t chars) { return CutToChars(text, chars); }

}  // namespace

void Vat27BuyerList::Init(char l) {
  letter = l;
  items.clear();
  filedCount = 0;
  changed = false;
  sum = {};
  const std::string s(1, l);
  group = "Grupa_" + s;
  markElement = "P_" + s + "1";
  nameElement = "P_" + s + "2";
  nipElement = "P_" + s + "3";
  amountElement = "P_" + s + "4";
}

void Vat27BuyerList::AddComputed(std::string_view nip, std::string_view name, CAmount amount) {
  sum[1] += amount;
  const std::string digits = Cut(DigitsOnly(nip), 15);
  for (Vat27BuyerItem& item : items)
    if (item.nip == digits) {
      if (!name.empty()) item.name[1] = Cut(name, 40);
      item.amount[1] += amount;
      return;
    }
  if (items.size() >= kVat27Capacity) throw COverflowException();
  Vat27BuyerItem item;
  item.nip = digits;
  item.name[1] = Cut(name, 40);
  item.amount[1] = amount;
  items.push_back(std::move(item));
}

void Vat27BuyerList::AddStored(const XmlElemRef& g, bool opening, StoredValues& values) {
  if (filedCount >= kVat27Capacity) throw COverflowException();
  items.resize(filedCount);
  Vat27BuyerItem& item = items.emplace_back();
  for (XmlElemRef c = g.FirstChild(); c; c = c.NextSibling()) {
    const std::string name = LocalNameOf(c);
    if (name == markElement) {
      if (opening) item.changed = 1;
    } else if (name == nameElement) {
      item.name[0] = Cut(c.GetText(), 40);
    } else if (name == nipElement) {
      item.nip = Cut(c.GetText(), 15);
    } else if (name == amountElement) {
      item.amount[0] = values.Amount(std::string(group) + ", " + name, c.GetText());
    }
  }
  ++filedCount;
}

void Vat27BuyerList::MarkChanges(bool markRows) {
  for (std::size_t i = 0; i < items.size(); ++i) {
    Vat27BuyerItem& item = items[i];
    if (item.name[1].empty() && i < filedCount) item.name[1] = item.name[0];
    if (!AmountEquals(item.amount[1], item.amount[0]) || item.name[1] != item.name[0]) {
      changed = true;
      if (markRows) item.changed = 1;
    }
  }
}

void Vat27BuyerList::AppendXml(XmlElemRef& parent, int variant) const {
  const std::size_t v = static_cast<std::size_t>(variant);
  for (std::size_t i = 0; i < Shown(variant); ++i) {
    const Vat27BuyerItem& item = items[i];
    XmlElemRef g = XmlElemRef::New(group);
    g.SetAttribute("typ", "G");
    if (item.changed) g.AddChildText(markElement, "1");
    g.AddChildText(nameElement, item.name[v]);
    g.AddChildText(nipElement, item.nip);
    g.AddChildAmount(amountElement, item.amount[v], 2, true);
    parent.AppendChild(g);
  }
}

int Vat27EditionForPeriod(int year, int lastMonth) {
  return year * 12 + lastMonth - 1 < 24208 ? 0 : 1;
}

bool PrepareVat27(std::int32_t firmId, int year, int month, bool& quarterly) {
  if (year * 12 + month - 1 <= 24185) {
    MsgBox("Informacja VAT-27 obowiązuje od lipca 2015 r.", MB_OK | MB_ICONINFORMATION);
    return false;
  }
  // Its basis, art. 101a with the supplies of art. 17 ust. 1 pkt 7 and 8, ended
  // with October 2019; filed ones of earlier months still open.
  if (MakePackedDate(year, month, 1) >= kBuyerLiableSupplyEnd) {
    MsgBox(
        "Informacja VAT-27 obowiązuje tylko do października 2019 r.: od 1 listopada 2019 r. nie "
        "ma dostaw, dla których podatnikiem jest nabywca zgodnie z art. 17 ust. 1 pkt 7 i 8 "
        "ustawy o VAT.",
        MB_OK | MB_ICONINFORMATION);
    return false;
  }
  const int kind = GetVatPeriodKind(firmId, year, month);
  if (kind == 0 &&
      MsgBox("W danym miesiącu firma nie jest czynnym podatnikiem VAT,\nwięc nie potrzebuje składać "
             "informacji VAT-27.\nCzy na pewno chcesz ją sporządzić?",
             MB_YESNO | MB_ICONSTOP | MB_DEFBUTTON2) != IDYES)
    return false;
  quarterly = year <= 2016 && (kind == 2 || kind == 3);
  return true;
}

Vat27Form::Vat27Form() {
  lists[0].Init('C');
  lists[1].Init('D');
}

bool Vat27Form::InitNew(int year, int month, bool quarterly) {
  h.isNew = true;
  h.year = year;
  if (!LoadInfoTaxpayer(h.firmId, h, false)) return false;
  const int q = (month + 2) / 3;
  bool found = false;
  try {
    DbRef ref;
    dao::CdbRecordset rs = OpenFirmRegister(ref, h.firmId, "symbol");
    // The newest filing, a correction as well.
    XmlElemRef root;
    const int kind = FindFiledInfo(rs, "VAT-27", year, month, false, root);
    if (kind != 0) {
      h.firstMonth = kind == 1 ? month : 3 * q - 2;
      h.lastMonth = kind == 1 ? month : 3 * q;
      found = true;
      correction = true;
      StoredValues values("złożona VAT-27");
      for (XmlElemRef g = root.GetChild("PozycjeSzczegolowe").FirstChild(); g; g = g.NextSibling())
        for (Vat27BuyerList& list : lists)
          if (LocalNameOf(g) == list.group) list.AddStored(g, false, values);
      if (!values.AllRead()) return TellIncompleteStored(values);
    }
  } catch (const dao::CdbException& e) {
    ShowDaoError(e);
    return false;
  } catch (const COverflowException&) {
    return TellTooManyRows();
  }
  if (!found) {
    if (quarterly) {
      h.firstMonth = 3 * q - 2;
      h.lastMonth = 3 * q;
      if (month != 3 * q) {
        char text[160];
        std::snprintf(text, sizeof text,
                      "Wybrany miesiąc ma być rozliczany kwartalnie.\nZostanie sporządzona "
                      "informacja VAT-27 za %d kwartał.",
                      q);
        if (MsgBox(text, MB_OKCANCEL) != IDOK) return false;
      }
    } else {
      h.firstMonth = h.lastMonth = month;
    }
  }
  edition = Vat27EditionForPeriod(h.year, h.lastMonth);
  if (!ComputeFromLedger()) return false;
  if (correction && !lists[0].changed && !lists[1].changed) {
    MsgBox("Za ten okres złożono już i zarejestrowano VAT-27, który nie wymaga korekty (zawiera "
           "aktualne dane)",
           MB_OK | MB_ICONINFORMATION);
    return false;
  }
  PrefillInfoFiller(h);
  UpdateSheetCount();
  return true;
}

bool Vat27Form::ComputeFromLedger() {
  try {
    DbRef ref;
    OpenFirmDatabase(ref, h.firmId);
    vatreg::LedgerRange documents(*ref.GetDatabase(), vatreg::LedgerRange::By::EventDate,
                                  MakePackedDate(h.year, h.firstMonth, 1),
                                  MakePackedDate(h.year, h.lastMonth, 31));
    DocRecord doc;
    while (documents.Next(doc)) {
      if (doc.group != 1 || !doc.IsVatInBook()) continue;
      doc.ConvertToPln();
      lists[doc.IsBuyerLiableServices() ? 1 : 0].AddComputed(doc.nip, doc.contractorName,
                                                             doc.NetTotal());
    }
  } catch (const dao::CdbException& e) {
    ShowDaoError(e);
    return false;
  } catch (const vatreg::PrintoutStopped&) {
    return false;
  } catch (const COverflowException&) {
    return TellTooManyRows();
  }
  if (!h.isNew || correction)
    for (Vat27BuyerList& list : lists) list.MarkChanges(h.isNew);
  return true;
}

bool Vat27Form::LoadFromXml(const XmlElemRef& root, const EdekFillerData& filler) {
  h.year = h.firstMonth = h.lastMonth = 0;
  h.isNew = false;
  for (Vat27BuyerList& list : lists) list.Init(list.letter);
  std::string phone;
  PackedDate date = 0;
  StoredValues values("VAT-27");
  try {
    for (XmlElemRef c = root.FirstChild(); c; c = c.NextSibling()) {
      const std::string name = LocalNameOf(c);
      if (name == "Naglowek") {
        std::string variant, schema;
        ReadInfoFormCode(c, variant, schema);
        if (variant == "1" && (schema == "1-0E" || schema == "1-1E")) {
          edition = 0;
        } else if (variant == "2" && schema == "1-0E") {
          edition = 1;
        } else {
          MsgBox(UnsupportedEditionText("VAT-27", variant, schema), MB_OK | MB_ICONEXCLAMATION);
          return false;
        }
        correction = ChildText(c, "CelZlozenia") == "2";
        ReadInfoPeriod(c, h, values);
        h.officeCode = ChildText(c, "KodUrzedu");
      } else if (name == "Podmiot1") {
        ReadInfoSubject(c, false, h, values);
      } else if (name == "PozycjeSzczegolowe") {
        const Vat27Edition& e = EditionRow(edition, true);
        for (XmlElemRef g = c.FirstChild(); g; g = g.NextSibling()) {
          const std::string part = LocalNameOf(g);
          for (Vat27BuyerList& list : lists)
            if (part == list.group) list.AddStored(g, true, values);
          if (part == e.sumC) lists[0].sum[0] = values.Amount(part, g.GetText());
          if (part == e.sumD) lists[1].sum[0] = values.Amount(part, g.GetText());
          if (part == e.phone) phone = g.GetText();
          if (part == e.date) date = values.Date(part, g.GetText());
        }
      }
    }
  } catch (const COverflowException&) {
    return TellTooManyRows();
  }
  if (!h.HasPeriod() || !values.AllRead()) return TellIncompleteStored(values);
  h.officeName = filler.US;
  h.firstName = Cut(filler.first_name, 15);
  h.surname = Cut(filler.last_name, 30);
  h.phone = Cut(phone, 12);
  h.fillDate = date;
  if (!ComputeFromLedger()) return false;
  UpdateSheetCount();
  outOfDate = lists[0].changed || lists[1].changed;
  return true;
}

bool Vat27Form::CheckBuyers(const std::function<void(int, std::size_t)>& select) const {
  const int v = Shown();
  for (int l = 0; l < 2; ++l) {
    const Vat27BuyerList& list = lists[static_cast<std::size_t>(l)];
    for (std::size_t i = 0; i < list.Shown(v); ++i) {
      const Vat27BuyerItem& item = list.items[i];
      const char* fault = nullptr;
      if (!IsValidNip(item.nip, true))
        fault = "Niepoprawny NIP nabywcy";
      else if (item.name[static_cast<std::size_t>(v)].empty())
        fault = "Brak nazwy nabywcy";
      if (!fault) continue;
      if (select) select(l, i);
      MsgBox(fault, MB_OK);
      return false;
    }
  }
  return true;
}

XmlElemRef Vat27Form::BuildXml(bool sending, const std::function<void(int, std::size_t)>& select,
                               bool* badOffice) {
  const int e = Vat27EditionForPeriod(h.year, h.lastMonth);
  if (e != edition && !ConfirmOtherEdition(sending, EditionRow(e, h.Monthly()).name)) return {};
  if (!CheckBuyers(select)) return {};
  if (!CheckTaxOfficeCode(h.officeCode, true)) {
    if (badOffice) *badOffice = true;
    return {};
  }
  const Vat27Edition& ed = EditionRow(e, h.Monthly());
  XmlElemRef root = NewInfoDocument(InfoHeadOf("VAT-27", ed), true);
  XmlElemRef naglowek = root.GetChild("Naglowek");
  XmlElemRef goal = XmlElemRef::New("CelZlozenia", correction ? "2" : "1");
  goal.SetAttribute("poz", ed.goal);
  naglowek.AppendChild(goal);
  AppendInfoPeriod(naglowek, h);
  naglowek.AddChildText("KodUrzedu", h.officeCode);
  if (!AppendInfoSubject(root, e == 1 ? InfoIdBlock::kCompanyEtd : InfoIdBlock::kCompany, h))
    return {};
  const int v = Shown();
  XmlElemRef items = XmlElemRef::New("PozycjeSzczegolowe");
  lists[0].AppendXml(items, v);
  items.AddChildAmount(ed.sumC, lists[0].sum[static_cast<std::size_t>(v)], 2, true);
  lists[1].AppendXml(items, v);
  items.AddChildAmount(ed.sumD, lists[1].sum[static_cast<std::size_t>(v)], 2, true);
  items.AddChildText(ed.phone, h.phone);
  items.AddChildText(ed.date, FormatXmlDate(h.fillDate));
  root.AppendChild(items);
  root.AddChildText("Pouczenie", e == 1 ? "1" : kStatementText);
  return root;
}

void Vat27Form::UpdateSheetCount() {
  sheetCount = 0;
  if (edition != 0) return;
  const int v = Shown();
  const int c = static_cast<int>(lists[0].Shown(v));
  const int d = static_cast<int>(lists[1].Shown(v));
  sheetCount = std::max((c + 29) / 30, (d + 9) / 10);
}

std::string Vat27Form::EditionName() const { return EditionRow(edition, h.Monthly()).name; }

EdekEdition Vat27Form::Edek() const {
  return InfoEdekOf("VAT-27",
                    EditionRow(Vat27EditionForPeriod(h.year, h.lastMonth), h.Monthly()));
}

EdekTarget Vat27Form::Target() const { return h.Target(IdentityLine(), correction); }

std::string Vat27Form::IdentityLine() const { return InfoIdentityLine(h.taxpayer, false, true); }

std::string Vat27Form::IdentityLabel() const {
  return h.taxpayer.natural ? "Nazwisko, pierwsze imię, data urodzenia" : "Nazwa pełna, REGON";
}

std::string Vat27Form::Caption() const {
  const char* prefix = h.isNew ? (correction ? "Nowo tworzona korekta " : "Nowo tworzony ")
                               : (correction ? "Korekta " : "");
  return prefix + EditionName() + " za " + h.PeriodText();
}

bool WriteVat27Sheets(const Vat27Form& f, CMakeSth& out, int amountMode) {
  const int v = f.Shown();
  const std::size_t cRows = f.lists[0].Shown(v);
  const std::size_t dRows = f.lists[1].Shown(v);
  const int sheets = f.sheetCount;
  char year[8];
  std::snprintf(year, sizeof year, "%4d", f.h.year);
  std::size_t c = 0, d = 0;
  for (int k = 1; k == 1 || c < cRows || d < dRows; ++k) {
    out.Clear();
    out.SetField("NIP", f.h.taxpayer.nip);
    if (GetProgramSettings().printRef) out.SetField("ref", f.h.refNo);
    if (f.h.Monthly())
      out.SetField("mc", std::to_string(f.h.lastMonth));
    else
      out.SetField("kw", std::to_string(f.h.Quarter()));
    out.SetField("rok", year);
    out.SetField("US", f.h.officeName);
    out.SetCheckField("cel", f.correction ? "001" : "010");
    out.SetCheckField("rodzaj", f.h.taxpayer.natural ? "001" : "010");
    out.SetField("nazwa", f.IdentityLine());
    if (sheets != 0) {
      out.SetField("nr_zal", std::to_string(k));
      out.SetField("ile_zal", std::to_string(sheets));
      auto rows = [&](const Vat27BuyerList& list, std::size_t& at, std::size_t total,
                      std::size_t per, const std::string& l) {
        for (std::size_t u = 1; u <= per && at < total; ++u, ++at) {
          const Vat27BuyerItem& item = list.items[at];
          const std::string n = l + std::to_string(u);
          if (item.changed) out.SetCheckField(n + "a", "01");
          out.SetField(n + "b", item.name[static_cast<std::size_t>(v)]);
          out.SetField(n + "c", item.nip);
          out.SetField(n + "d", FormatAmountVariant(item.amount[static_cast<std::size_t>(v)],
                                                    amountMode, 2, true));
        }
        if (k == sheets && total != 0)
          out.SetField("sum" + l, FormatAmountVariant(list.sum[static_cast<std::size_t>(v)],
                                                      amountMode, 2, true));
      };
      rows(f.lists[0], c, cRows, 30, "C");
      rows(f.lists[1], d, dRows, 10, "D");
    }
    out.SetField("imie", f.h.firstName);
    out.SetField("nazwisko", f.h.surname);
    out.SetField("tel", f.h.phone);
    out.SetField("data", FormatDateDMY(CDate(f.h.fillDate)));
    if (!out.Make()) return false;
    RegisterMakerOutput(0, f.h.firmId, out, "VAT-27");
    if (sheets == 0) break;
  }
  return true;
}

bool PrintVat27OnForms(int command, const Vat27Form& f) {
  if (!f.CheckBuyers()) return false;
  // Each sheet is made as it is filled: a sum past the amount's range is
  // told before the first.
  const std::size_t v = static_cast<std::size_t>(f.Shown());
  AmountRangeCheck check;
  for (const Vat27BuyerList& list : f.lists) {
    for (std::size_t i = 0; i < list.Shown(f.Shown()); ++i)
      check.Whole(list.items[i].amount[v], [&] {
        return std::string("Kwota części ") + list.letter + " dla NIP " + list.items[i].nip;
      });
    check.Whole(list.sum[v], [&] { return std::string("Suma części ") + list.letter; });
  }
  if (check.Tell(f.h.PeriodText(), "Informacja VAT-27 nie została wydrukowana.")) return false;
  std::unique_ptr<CMakeSth> out = NewInfoPrintOutput(command, f.h.firmId, "VAT27", "VAT27_01");
  if (!out || !out->Open("")) return false;
  return WriteVat27Sheets(f, *out, 0);
}
