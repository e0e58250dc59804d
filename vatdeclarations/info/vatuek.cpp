#include "vatdeclarations/info/vatuek.h"

#include <algorithm>
#include <cstdio>
#include <memory>

#include "base/amount/amountrange.h"
#include "base/app/apphelpers.h"
#include "base/dates/clock.h"
#include "base/dates/date.h"
#include "base/dates/monthnames.h"
#include "base/msgbox/msgbox.h"
#include "base/text/datetext.h"
#include "base/validators/euvat.h"
#include "base/xml/xmldom.h"
#include "database/fields/fieldhelpers.h"
#include "database/pool/dbhelpers.h"
#include "database/pool/dbpool.h"
#include "docgen/forms/makesth.h"
#include "edeclarations/kit/edekkit.h"
#include "shell/app/appstate.h"
#include "shell/web/producedfiles.h"
#include "vatdeclarations/info/infoxml.h"
#include "vatdeclarations/info/intracommunity.h"

namespace dao = platform::dao;

namespace {

const VatUekEdition kUekEditions[kVatUekEditions] = {
    {"VAT-UEK(2)", "VATUEK (2)", "2", "", "", "", {4, 4, 4}, "VATUEK02_"},
    {"VAT-UEK(2)", "VATUEK (2)", "2", "1-1E", "/wzor/2011/10/19/687/", vatns::kEtd2011, {4, 4, 4},
     "VATUEK02_"},
    {"VAT-UEK(3)", "VATUEK (3)", "3", "1-0E", "/wzor/2013/06/18/1214/", vatns::kEtd2011, {6, 6, 6},
     "VATUEK03_"},
    {"VAT-UEK(4)", "VATUEK (4)", "4", "1-0E", "/wzor/2017/01/11/3845/", vatns::kEtd2016, {0, 0, 0},
     ""},
    {"VAT-UEK(5)", "VATUEK (5)", "5", "1-0E", "/wzor/2020/07/03/9689/", vatns::kEtd2020, {0, 0, 0},
     ""},
    {"VAT-UEK(5)", "VATUEK (5)", "5", "2-1E", "/wzor/2021/01/26/10316/", vatns::kEtd2020, {0, 0, 0},
     ""},
};

constexpr const char* kUekGroups[3] = {"Grupa1", "Grupa2", "Grupa3"};
constexpr char kUekLetters[3] = {'D', 'N', 'U'};

// "P_DBa" and the like: the part's letter, B (was) or J (is), the column.
std::string SideElement(int part, char side, char column) {
  return std::string("P_") + kUekLetters[part] + side + column;
}

int PartOfGroup(const std::string& name) {
  for (int i = 0; i < 3; ++i)
    if (name == kUekGroups[i]) return i;
  return -1;
}

// A stored correction row of a group; false (65371 told) for a key that does
// not fit. Amounts not read are noted in values.
bool ReadCorrectionRow(const XmlElemRef& g, int part, VatUekRow& r, StoredValues& values) {
  r = VatUekRow();
  std::string text;
  const std::string prefix = std::string("P_") + kUekLetters[part];
  for (XmlElemRef c = g.FirstChild(); c; c = c.NextSibling()) {
    const std::string name = LocalNameOf(c);
    if (name.size() != 5 || name.compare(0, 3, prefix) != 0) continue;
    const char side = name[3];
    const char column = name[4];
    if (side != 'B' && side != 'J') continue;
    const std::string value = c.GetText();
    const bool two = value == "2";
    switch (column) {
      case 'a':
        text = value;
        break;
      case 'b':
        text += value;
        break;
      case 'c':
        if (side == 'B') {
          r.flags |= VatUekRow::kWas;
          r.wasAmount = values.Amount(LocalNameOf(g) + ", " + name, value);
        } else {
          r.flags |= VatUekRow::kIs;
          r.isAmount = values.Amount(LocalNameOf(g) + ", " + name, value);
        }
        break;
      case 'd':
        if (side == 'B') {
          r.flags |= VatUekRow::kWas;
          r.triangular = two ? 1 : 0;
        } else if (!(r.flags & VatUekRow::kWas)) {
          r.flags |= VatUekRow::kIs;
          r.triangular = two ? 1 : 0;
        } else {
          r.flags |= VatUekRow::kIs;
          if (two != (r.triangular != 0)) r.flags |= VatUekRow::kIsTriangularFlipped;
        }
        break;
      default:
        break;
    }
  }
  return StoredKey(text, r.key);
}

int StoredUekEdition(bool fifth, const std::string& variant, const std::string& schema) {
  for (int e = fifth ? kVatUekFirstFifth : 0; e < (fifth ? kVatUekEditions : kVatUekFirstFifth);
       ++e)
    if (variant == kUekEditions[e].variant && schema == kUekEditions[e].schemaVersion) return e;
  return -1;
}

// The edition the form's period asks for.
int UekPeriodEdition(bool fifth, const InfoHeader& h) {
  return fifth ? kVatUekFirstFifth + VatUek5Variant(h.year)
               : VatUekOldEdition(h.year * 12 + h.lastMonth - 1);
}

}  // namespace

const VatUekEdition& VatUekEditionOf(int edition) {
  if (edition < 0 || edition >= kVatUekEditions) edition = 0;
  return kUekEditions[edition];
}

int VatUekOldEdition(int m) {
  if (m <= 24137) return 0;
  if (m <= 24161) return 1;
  if (m <= 24207) return 2;
  if (m <= 24244) return 3;
  return 4;
}

int VatUek5Variant(int year) { return year > 2020 ? 1 : 0; }

bool IsUncheckedCorrectionMonth(int monthIndex) {
  return monthIndex >= 24191 && monthIndex <= 24197;
}

bool VatUekForm::ComputeCorrection(int year, int month, const VatUekMismatchAsk& ask) {
  if (CheckYearSupported(2010, year)) return false;
  h.isNew = true;
  h.year = year;
  edition = fifth ? kVatUekFirstFifth + VatUek5Variant(year) : VatUekOldEdition(year * 12 + month - 1);
  if (!LoadInfoTaxpayer(h.firmId, h, !fifth && edition <= 1)) return false;
  for (VatUekRowList& p : parts) p.Clear();
  const int q = (month + 2) / 3;
  int kind = 0;
  try {
    DbRef ref;
    dao::CdbRecordset rs = OpenFirmRegister(ref, h.firmId, "symbol");
    XmlElemRef filed;
    kind = FindFiledInfo(rs, "VAT-UE", year, month, true, filed);
    if (!kind) {
      MsgBox("Nie złożono VAT-UE za " + FormatMonthYear(year, month), MB_OK | MB_ICONINFORMATION);
      return false;
    }
    for (XmlElemRef g = filed.GetChild("PozycjeSzczegolowe").FirstChild(); g; g = g.NextSibling()) {
      const int p = PartOfGroup(LocalNameOf(g));
      if (p < 0) continue;
      const char letter = kUekLetters[p];
      const std::string pre = std::string("P_") + letter;
      std::string key;
      if (!StoredKey(ChildText(g, pre + "a") + ChildText(g, pre + "b"), key)) return false;
      StoredValues values("złożona VAT-UE");
      const CAmount amount =
          values.Amount(LocalNameOf(g) + ", " + pre + "c", ChildText(g, pre + "c"));
      if (!values.AllRead()) return TellIncompleteStored(values);
      VatUekRow r;
      r.key = key;
      r.triangular = p < 2 && ChildText(g, pre + "d") == "2" ? 1 : 0;
      r.flags = VatUekRow::kIs;  // applied as a filing of this amount
      r.isAmount = amount;
      if (!parts[static_cast<std::size_t>(p)].ApplyFiled(r, true, ask)) return false;
    }
    EdekFillerData filler;
    ReadEdekFillerData(rs, filler);
    h.TakeFillerNames(filler);
    h.firstMonth = kind == 1 ? month : 3 * q - 2;
    h.lastMonth = kind == 1 ? month : 3 * q;
    const PackedDate end = h.LastDay();
    RegisterRow row;
    rs.Seek(">=", {dao::Variant(""), dao::Variant("VAT-UE"),
                   dao::Variant(static_cast<std::int32_t>(end)), dao::Variant(std::uint8_t{1})});
    for (; ReadRegisterRow(rs, row) && row.sub.empty() && row.symbol == "VAT-UE" && row.thru == end;
         rs.MoveNext()) {
      if (!row.korekta || !IsFiledStatus(row.status)) continue;
      CDate changed;
      GetDateField(rs, "time_chgd", changed);
      const bool noCheck =
          IsUncheckedCorrectionMonth(changed.year() * 12 + changed.month() - 1);
      const XmlElemRef root = ParseXml(RegisterText(rs, "doc"), "Deklaracja", true);
      const XmlElemRef head = root.GetChild("Naglowek");
      if (!head || !head.GetChild(kind == 1 ? "Miesiac" : "Kwartal")) continue;
      StoredValues values("złożona VAT-UEK");
      for (XmlElemRef g = root.GetChild("PozycjeSzczegolowe").FirstChild(); g; g = g.NextSibling()) {
        const int p = PartOfGroup(LocalNameOf(g));
        if (p < 0) continue;
        VatUekRow r;
        if (!ReadCorrectionRow(g, p, r, values)) return false;
        if (!values.AllRead()) return TellIncompleteStored(values);
        if (!parts[static_cast<std::size_t>(p)].ApplyFiled(r, noCheck, ask)) return false;
      }
    }
  } catch (const dao::CdbException& e) {
    ShowDaoError(e);
    return false;
  } catch (const COverflowException&) {
    return TellTooManyRows();
  }
  try {
    if (!ReadIntraCommunity(h.firmId, h.FirstDay(), h.LastDay(), true,
                            [this](int part, std::string_view key, CAmount amount,
                                   std::uint8_t triangular, std::string_view source) {
                              parts[static_cast<std::size_t>(part)].AddCurrent(key, amount,
                                                                               triangular, source);
                            }))
      return false;
  } catch (const COverflowException&) {
    return TellTooManyRows();
  }
  h.fillDate = GetToday().ToPacked();
  bool empty = true;
  for (VatUekRowList& p : parts) {
    p.Finish();
    empty = empty && p.Empty();
  }
  if (empty) {
    MsgBox("Złożona informacja jest aktualna, nie ma co korygować", MB_OK | MB_ICONINFORMATION);
    return false;
  }
  CountPoltaxForms();
  return true;
}

bool VatUekForm::LoadStored(const XmlElemRef& root, const EdekFillerData& filler) {
  h.year = h.firstMonth = h.lastMonth = 0;
  edition = fifth ? kVatUekFirstFifth : 0;
  for (VatUekRowList& p : parts) p.Clear();
  StoredValues values("VAT-UEK");
  for (XmlElemRef c = root.FirstChild(); c; c = c.NextSibling()) {
    const std::string name = LocalNameOf(c);
    if (name == "Naglowek") {
      const auto editionOf = [this](const std::string& variant, const std::string& schema) {
        return StoredUekEdition(fifth, variant, schema);
      };
      if (!ReadEuInfoHead(c, "VAT-UEK", editionOf, h, edition, values)) return false;
    } else if (name == "Podmiot1") {
      ReadInfoSubject(c, edition <= 1, h, values);
    } else if (name == "PozycjeSzczegolowe") {
      for (XmlElemRef g = c.FirstChild(); g; g = g.NextSibling()) {
        const int p = PartOfGroup(LocalNameOf(g));
        if (p < 0) continue;
        VatUekRow r;
        if (!ReadCorrectionRow(g, p, r, values)) return false;
        try {
          parts[static_cast<std::size_t>(p)].Append(r);
        } catch (const COverflowException&) {
          return TellTooManyRows();
        }
      }
    }
  }
  if (!h.HasPeriod() || !values.AllRead()) return TellIncompleteStored(values);
  h.TakeFiller(filler);
  CountPoltaxForms();
  return true;
}

bool VatUekForm::CheckVatNumbers(int* badPart, std::size_t* badRow) const {
  return CheckPartNumbers(parts, h.year, badPart, badRow);
}

XmlElemRef VatUekForm::BuildXml(bool sending, int* badPart, std::size_t* badRow) {
  const int e = UekPeriodEdition(fifth, h);
  if (!fifth && !AcceptOlderEdition(e >= kVatUekFirstFifth, "korektę", kUekEditions[e].name,
                                    Edition().name, sending))
    return {};
  if (!CheckEuDocument(parts, h.year, h.officeCode, badPart, badRow)) return {};
  XmlElemRef root = BeginEuInfoDocument(InfoHeadOf("VAT-UEK", kUekEditions[e]), e, h);
  if (!root) return {};
  XmlElemRef items = XmlElemRef::New("PozycjeSzczegolowe");
  for (int p = 0; p < 3; ++p)
    for (const VatUekRow& r : parts[static_cast<std::size_t>(p)].Rows()) {
      XmlElemRef g = XmlElemRef::New(kUekGroups[p]);
      std::string country, number;
      SplitVatUeKey(r.key, country, number);
      auto side = [&](char s, CAmount amount, std::uint8_t triangular) {
        g.AddChildText(SideElement(p, s, 'a'), country);
        g.AddChildText(SideElement(p, s, 'b'), number);
        CAmount whole = amount;
        g.AddChildAmount(SideElement(p, s, 'c'), whole.Round(0), 0, true);
        if (p < 2) g.AddChildText(SideElement(p, s, 'd'), triangular ? "2" : "1");
      };
      if (r.HasWas()) side('B', r.wasAmount, r.triangular);
      if (r.HasIs()) side('J', r.isAmount, r.IsTriangular());
      items.AppendChild(g);
    }
  root.AppendChild(items);
  EndEuInfoDocument(root, e);
  return root;
}

void VatUekForm::CountPoltaxForms() {
  sheetCount = 0;
  if (fifth || edition > 2) return;
  for (std::size_t p = 0; p < 3; ++p) {
    const int per = Edition().sheetRows[p];
    const int rows = static_cast<int>(parts[p].Count());
    sheetCount = std::max(sheetCount, (rows + per - 1) / per);
  }
}

EdekEdition VatUekForm::Edek() const {
  int e = UekPeriodEdition(fifth, h);
  if (!fifth && e >= kVatUekFirstFifth) e = edition;
  return InfoEdekOf("VAT-UE", kUekEditions[e]);
}

EdekTarget VatUekForm::Target() const { return h.Target(IdentityLine(), true); }

std::string VatUekForm::IdentityLine() const { return EuIdentityLine(h, fifth, edition); }

std::string VatUekForm::IdentityLabel() const { return EuIdentityLabel(h, fifth, edition); }

std::string VatUekForm::Caption() const {
  std::string caption =
      std::string(h.isNew ? "Nowo tworzony " : "") + Edition().name + " za " + h.PeriodText();
  if (!fifth && edition <= 2) {
    const int n = sheetCount;
    const char* ending = n == 1 ? "" : (n % 10 >= 2 && n % 10 <= 4) ? "e" : "y";
    caption += " (" + std::to_string(n) + " formularz" + ending + " POLTAX)";
  }
  return caption;
}

std::string VatUekForm::PrintTitle() const { return "VAT-UEK za " + h.PeriodText(); }

bool WriteVatUekPoltaxSheets(const VatUekForm& f, CMakeSth& out, int amountMode) {
  const VatUekEdition& e = f.Edition();
  const bool withAddress = f.edition <= 1;
  std::string country;
  const XmlAddress addr = withAddress ? PrintedAddress(f.h, country) : XmlAddress();
  const int sheets = std::max(1, f.sheetCount);
  const char* parts[3] = {"D", "N", "U"};
  char year[8];
  std::snprintf(year, sizeof year, "%4d", f.h.year);
  for (int k = 0; k < sheets; ++k) {
    out.Clear();
    out.SetField("1", f.h.taxpayer.natural ? "1" : "0");
    if (GetProgramSettings().printRef) out.SetField("2", f.h.refNo);
    if (f.h.Monthly())
      out.SetField("4", std::to_string(f.h.lastMonth));
    else
      out.SetField("5", std::to_string(f.h.Quarter()));
    out.SetField("6", year);
    out.SetField("7n", std::to_string(k + 1));
    out.SetField("7c", std::to_string(sheets));
    out.SetField("8", f.h.officeName);
    out.SetCheckField("9", f.h.taxpayer.natural ? "001" : "010");
    out.SetField("10", f.IdentityLine());
    if (withAddress) {
      const std::string texts[10] = {country,     addr.voivodeship, addr.county, addr.commune,
                                     addr.street, addr.house,       addr.flat,   addr.locality,
                                     addr.postalCode, addr.postOffice.value_or("")};
      for (int i = 0; i < 10; ++i) out.SetField(std::to_string(11 + i), texts[i]);
    }
    for (std::size_t p = 0; p < 3; ++p) {
      const std::size_t per = static_cast<std::size_t>(e.sheetRows[p]);
      for (std::size_t i = 0; i < per; ++i) {
        const std::size_t at = static_cast<std::size_t>(k) * per + i;
        if (at >= f.parts[p].Count()) break;
        const VatUekRow& r = f.parts[p][at];
        std::string cc, number;
        SplitVatUeKey(r.key, cc, number);
        const std::string n = std::to_string(i + 1);
        auto side = [&](const char* s, CAmount amount, std::uint8_t triangular) {
          const std::string base = std::string(parts[p]) + s;
          out.SetField(base + "a" + n, cc);
          out.SetField(base + "b" + n, number);
          out.SetField(base + "c" + n, FormatAmountVariant(amount, amountMode, 0, false));
          if (p < 2 && triangular) out.SetField(base + "d" + n, "X");
        };
        if (r.HasWas()) side("B", r.wasAmount, r.triangular);
        if (r.HasIs()) side("J", r.isAmount, r.IsTriangular());
      }
    }
    const int s = withAddress ? 21 : 11;
    out.SetField(std::to_string(s), f.h.firstName);
    out.SetField(std::to_string(s + 1), f.h.surname);
    out.SetField(std::to_string(s + 2), f.h.phone);
    out.SetField(std::to_string(s + 3), FormatDateDMY(CDate(f.h.fillDate)));
    if (!out.Make()) return false;
    RegisterMakerOutput(0, f.h.firmId, out, f.PrintTitle());
  }
  return true;
}

bool PrintVatUekOnForms(int command, const VatUekForm& f) {
  if (!f.CheckVatNumbers(nullptr, nullptr)) return false;
  // Each sheet is made as it is filled: a sum past the amount's range is
  // told before the first.
  AmountRangeCheck check;
  for (std::size_t p = 0; p < f.parts.size(); ++p)
    for (std::size_t i = 0; i < f.parts[p].Count(); ++i) {
      const VatUekRow& r = f.parts[p][i];
      const auto name = [&](const char* side) {
        return std::string("Kwota „") + side + "” części " + "CDE"[p] + " dla " +
               ShownVatUeKey(r.key);
      };
      if (r.HasWas()) check.Whole(r.wasAmount, [&] { return name("Było"); });
      if (r.HasIs()) check.Whole(r.isAmount, [&] { return name("Jest"); });
    }
  if (check.Tell(f.h.PeriodText(), "Informacja VAT-UEK nie została wydrukowana.")) return false;
  std::unique_ptr<CMakeSth> out =
      NewInfoPrintOutput(command, f.h.firmId, "VATUEK", f.Edition().sheetForm);
  if (!out || !out->Open("")) return false;
  return WriteVatUekPoltaxSheets(f, *out, 0);
}
