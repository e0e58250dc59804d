#include "vatdeclarations/info/vatue.h"

#include <cstdio>
#include <memory>

#include "base/amount/amount.h"
#include "base/amount/amountrange.h"
#include "base/msgbox/msgbox.h"
#include "base/text/datetext.h"
#include "base/validators/euvat.h"
#include "docgen/forms/makesth.h"
#include "edeclarations/kit/edekkit.h"
#include "shell/app/apphelpers.h"
#include "firms/firmrecord.h"
#include "shell/app/appstate.h"
#include "shell/web/producedfiles.h"
#include "vatdeclarations/info/intracommunity.h"
#include "vatdeclarations/info/infoxml.h"

namespace {

const VatUeEdition kEditions[kVatUeEditions] = {
    {"VAT-UE(2)", "VAT-UE (2)", "", "2", "", "", {6, 6, 5}, {53, 53, 53},
     {"VATUE_02_", "VATUEA02_", "VATUEB02_", "VATUEC01_"}},
    {"VAT-UE(2)", "VAT-UE (2)", "1-1E", "2", "/wzor/2011/10/25/690/", vatns::kEtd2011, {6, 6, 5},
     {53, 53, 53}, {"VATUE_02_", "VATUEA02_", "VATUEB02_", "VATUEC01_"}},
    {"VAT-UE(3)", "VAT-UE (3)", "1-0E", "3", "/wzor/2013/06/18/1215/", vatns::kEtd2011,
     {12, 12, 12}, {59, 59, 54}, {"VATUE_03_", "VATUEA03_", "VATUEB03_", "VATUEC02_"}},
    {"VAT-UE(4)", "VAT-UE (4)", "1-0E", "4", "/wzor/2017/01/11/3846/", vatns::kEtd2016, {0, 0, 0},
     {0, 0, 0}, {"", "", "", ""}},
    {"VAT-UE(5)", "VAT-UE (5)", "1-0E", "5", "/wzor/2020/07/03/9690/", vatns::kEtd2020, {0, 0, 0},
     {0, 0, 0}, {"", "", "", ""}},
    {"VAT-UE(5)", "VAT-UE (5)", "2-0E", "5", "/wzor/2021/01/12/10293/", vatns::kEtd2020, {0, 0, 0},
     {0, 0, 0}, {"", "", "", ""}},
};

// Element names of the parts: group, then the letters' prefix.
constexpr const char* kGroups[3] = {"Grupa1", "Grupa2", "Grupa3"};
constexpr char kLetters[3] = {'D', 'N', 'U'};

std::string PartElement(int part, char column) {
  return std::string("P_") + kLetters[part] + column;
}

// The stored edition of the older (fifth: the newer) form; -1 when none.
int StoredEdition(bool fifth, const std::string& variant, const std::string& schema) {
  if (fifth) {
    for (int e = kVatUeFirstFifth; e < kVatUeEditions; ++e)
      if (variant == kEditions[e].variant && schema == kEditions[e].schemaVersion) return e;
    return -1;
  }
  for (int e = 0; e < kVatUeFirstFifth; ++e)
    if (variant == kEditions[e].variant && schema == kEditions[e].schemaVersion) return e;
  if (variant == "2" && schema == "1-0E") return 1;
  return -1;
}

// The edition the form's period asks for.
int UePeriodEdition(bool fifth, const InfoHeader& h) {
  return fifth ? VatUeFifthEditionForYear(h.year) : VatUeOldEditionForPeriod(h.year, h.lastMonth);
}

}  // namespace

const VatUeEdition& VatUeEditionOf(int edition) {
  if (edition < 0 || edition >= kVatUeEditions) edition = 0;
  return kEditions[edition];
}

int VatUeOldEditionForPeriod(int year, int lastMonth) {
  const int m = year * 12 + lastMonth - 1;
  if (m >= kVatUeFifthFrom) return 4;
  if (m >= 24208) return 3;
  if (m > 24161) return 2;
  if (m > 24137) return 1;
  return 0;
}

int VatUeFifthEditionForYear(int year) { return year <= 2020 ? 4 : 5; }

bool VatUeForm::ComputeFromBooks() {
  h.isNew = true;
  edition = UePeriodEdition(fifth, h);
  if (!LoadInfoTaxpayer(h.firmId, h, !fifth && edition <= 1)) return false;
  for (VatUeRowList& p : parts) p.Clear();
  try {
    if (!ReadIntraCommunity(h.firmId, h.FirstDay(), h.LastDay(), fifth,
                            [this](int part, std::string_view key, CAmount amount,
                                   std::uint8_t triangular, std::string_view source) {
                              parts[static_cast<std::size_t>(part)].Add(key, amount, triangular,
                                                                        source);
                            }))
      return false;
  } catch (const COverflowException&) {
    return TellTooManyRows();
  }
  PrefillInfoFiller(h);
  for (VatUeRowList& p : parts) p.RoundAmounts();
  // A contractor's sum past the amount's range is declared nowhere.
  AmountRangeCheck check;
  for (std::size_t p = 0; p < parts.size(); ++p)
    for (const VatUeRow& r : parts[p].Rows())
      check.Whole(r.amount, [&] { return std::string("Suma części ") + "CDE"[p] + " dla " + r.key; });
  if (check.Tell(FormatPeriod(h.FirstDay(), h.LastDay()), "Informacja VAT-UE nie została wypełniona."))
    return false;
  UpdateAttachmentCounts();
  return true;
}

void VatUeForm::UpdateAttachmentCounts() {
  sheets = {};
  if (fifth || edition > 2) return;
  const VatUeEdition& e = Edition();
  for (std::size_t p = 0; p < 3; ++p) {
    const int rows = static_cast<int>(parts[p].Count());
    const int more = rows - e.mainRows[p] + e.sheetRows[p] - 1;
    sheets[p] = more > 0 ? more / e.sheetRows[p] : 0;
  }
}

bool VatUeForm::CheckVatNumbers(int* badPart, std::size_t* badRow) const {
  return CheckPartNumbers(parts, h.year, badPart, badRow);
}

XmlElemRef VatUeForm::BuildXml(bool sending, int* badPart, std::size_t* badRow) {
  const int e = UePeriodEdition(fifth, h);
  if (!fifth && !AcceptOlderEdition(e >= kVatUeFirstFifth, "informację", kEditions[e].name,
                                    Edition().name, sending))
    return {};
  if (!CheckEuDocument(parts, h.year, h.officeCode, badPart, badRow)) return {};
  XmlElemRef root = BeginEuInfoDocument(InfoHeadOf("VAT-UE", kEditions[e]), e, h);
  if (!root) return {};
  XmlElemRef items = XmlElemRef::New("PozycjeSzczegolowe");
  for (int p = 0; p < 3; ++p)
    for (const VatUeRow& r : parts[static_cast<std::size_t>(p)].Rows()) {
      XmlElemRef g = XmlElemRef::New(kGroups[p]);
      std::string country, number;
      SplitVatUeKey(r.key, country, number);
      g.AddChildText(PartElement(p, 'a'), country);
      g.AddChildText(PartElement(p, 'b'), number);
      g.AddChildAmount(PartElement(p, 'c'), r.amount, 0, true);
      if (p < 2) g.AddChildText(PartElement(p, 'd'), r.triangular ? "2" : "1");
      items.AppendChild(g);
    }
  root.AppendChild(items);
  EndEuInfoDocument(root, e);
  return root;
}

bool VatUeForm::ReadXml(const XmlElemRef& root, const EdekFillerData& filler) {
  h.year = h.firstMonth = h.lastMonth = 0;
  edition = fifth ? kVatUeFirstFifth : 0;
  for (VatUeRowList& p : parts) p.Clear();
  StoredValues values("VAT-UE");
  for (XmlElemRef c = root.FirstChild(); c; c = c.NextSibling()) {
    const std::string name = LocalNameOf(c);
    if (name == "Naglowek") {
      const auto editionOf = [this](const std::string& variant, const std::string& schema) {
        return StoredEdition(fifth, variant, schema);
      };
      if (!ReadEuInfoHead(c, "VAT-UE", editionOf, h, edition, values)) return false;
    } else if (name == "Podmiot1") {
      ReadInfoSubject(c, edition <= 1, h, values);
    } else if (name == "PozycjeSzczegolowe") {
      for (XmlElemRef g = c.FirstChild(); g; g = g.NextSibling()) {
        const std::string group = LocalNameOf(g);
        int p = -1;
        for (int i = 0; i < 3; ++i)
          if (group == kGroups[i]) p = i;
        if (p < 0) continue;
        std::string key;
        if (!StoredKey(ChildText(g, PartElement(p, 'a')) + ChildText(g, PartElement(p, 'b')),
                       key))
          return false;
        const std::string element = PartElement(p, 'c');
        const CAmount amount = values.Amount(group + ", " + element, ChildText(g, element));
        const std::uint8_t tri = p < 2 && ChildText(g, PartElement(p, 'd')) == "2" ? 1 : 0;
        try {
          parts[static_cast<std::size_t>(p)].Add(key, amount, tri);
        } catch (const COverflowException&) {
          return TellTooManyRows();
        }
      }
    }
  }
  if (!h.HasPeriod() || !values.AllRead()) return TellIncompleteStored(values);
  h.TakeFiller(filler);
  UpdateAttachmentCounts();
  return true;
}

EdekEdition VatUeForm::Edek() const {
  int e = UePeriodEdition(fifth, h);
  if (!fifth && e >= kVatUeFirstFifth) e = edition;
  return InfoEdekOf("VAT-UE", kEditions[e]);
}

EdekTarget VatUeForm::Target() const { return h.Target(IdentityLine(), false); }

std::string VatUeForm::PrintTitle() const { return "VAT-UE za " + h.PeriodText(); }

std::string VatUeForm::IdentityLine() const { return EuIdentityLine(h, fifth, edition); }

std::string VatUeForm::IdentityLabel() const { return EuIdentityLabel(h, fifth, edition); }

std::string VatUeForm::Caption() const {
  return std::string(h.isNew ? "Nowo tworzony " : "") + Edition().name + " za " + h.PeriodText();
}

namespace {

// The fields every sheet repeats: NIP, reference, period, office, kind, identity.
void WriteSheetHead(const VatUeForm& f, CMakeSth& out, bool withOffice) {
  out.SetField("1", f.h.taxpayer.nip);
  if (GetProgramSettings().printRef) out.SetField("2", f.h.refNo);
  if (f.h.Monthly())
    out.SetField("4", std::to_string(f.h.lastMonth));
  else
    out.SetField("5", std::to_string(f.h.Quarter()));
  char year[8];
  std::snprintf(year, sizeof year, "%4d", f.h.year);
  out.SetField("6", year);
  if (withOffice) out.SetField("7", f.h.officeName);
}

void WriteRows(const VatUeRowList& rows, std::size_t from, std::size_t count, char letter,
               bool withMark, int mode, CMakeSth& out) {
  for (std::size_t i = 0; i < count && from + i < rows.Count(); ++i) {
    const VatUeRow& r = rows[from + i];
    std::string country, number;
    SplitVatUeKey(r.key, country, number);
    const std::string n = letter + std::to_string(i + 1);
    out.SetField(n + "a", country);
    out.SetField(n + "b", number);
    out.SetField(n + "c", FormatAmountVariant(r.amount, mode, 0, false));
    if (withMark && r.triangular) out.SetField(n + "d", "X");
  }
}

}  // namespace

bool WriteVatUePrintedForms(const VatUeForm& f, CMakeSth& main, CMakeSth* a, CMakeSth* b,
                            CMakeSth* c, int amountMode) {
  const VatUeEdition& e = f.Edition();
  const std::string kind = f.h.taxpayer.natural ? "001" : "010";
  const std::string identity = f.IdentityLine();
  main.Clear();
  WriteSheetHead(f, main, true);
  main.SetCheckField("8", kind);
  main.SetField("9", identity);
  if (f.edition <= 1) {
    std::string country;
    const XmlAddress addr = PrintedAddress(f.h, country);
    const std::string texts[10] = {country,     addr.voivodeship, addr.county, addr.commune,
                                   addr.street, addr.house,       addr.flat,   addr.locality,
                                   addr.postalCode, addr.postOffice.value_or("")};
    for (int i = 0; i < 10; ++i) main.SetField(std::to_string(10 + i), texts[i]);
  }
  const char letters[3] = {'C', 'D', 'E'};
  for (std::size_t p = 0; p < 3; ++p)
    WriteRows(f.parts[p], 0, static_cast<std::size_t>(e.mainRows[p]), letters[p], p < 2,
              amountMode, main);
  const int n = f.edition <= 1 ? 20 : 10;
  for (int p = 0; p < 3; ++p)
    if (f.sheets[static_cast<std::size_t>(p)] != 0)
      main.SetField(std::to_string(n + p), std::to_string(f.sheets[static_cast<std::size_t>(p)]));
  main.SetField(std::to_string(n + 3), f.h.firstName);
  main.SetField(std::to_string(n + 4), f.h.surname);
  main.SetField(std::to_string(n + 5), f.h.phone);
  main.SetField(std::to_string(n + 6), FormatDateDMY(CDate(f.h.fillDate)));
  if (!main.Make()) return false;
  RegisterMakerOutput(0, f.h.firmId, main, f.PrintTitle());

  CMakeSth* outputs[3] = {a, b, c};
  const char* titles[3] = {"VAT-UE/A", "VAT-UE/B", "VAT-UE/C"};
  for (std::size_t p = 0; p < 3; ++p) {
    const std::size_t mainRows = static_cast<std::size_t>(e.mainRows[p]);
    if (f.parts[p].Count() <= mainRows) continue;
    CMakeSth* out = outputs[p];
    if (!out || !out->Open("")) {
      if (p == 2) continue;  // without its form VAT-UE/C is left out
      return false;
    }
    const std::size_t per = static_cast<std::size_t>(e.sheetRows[p]);
    int k = 1;
    for (std::size_t from = mainRows; from < f.parts[p].Count(); from += per, ++k) {
      out->Clear();
      WriteSheetHead(f, *out, false);
      out->SetField("7", std::to_string(k));
      out->SetCheckField("8", kind);
      out->SetField("9", identity);
      WriteRows(f.parts[p], from, per, 'B', p < 2, amountMode, *out);
      if (!out->Make()) return false;
      RegisterMakerOutput(0, f.h.firmId, *out, titles[p]);
    }
  }
  return true;
}

bool PrintVatUeOnForms(int command, const VatUeForm& f) {
  int badPart = -1;
  std::size_t badRow = 0;
  if (!f.CheckVatNumbers(&badPart, &badRow)) return false;
  const VatUeEdition& e = f.Edition();
  const char* names[4] = {"VATUE", "VATUEA", "VATUEB", "VATUEC"};
  std::unique_ptr<CMakeSth> outs[4];
  for (int i = 0; i < 4; ++i) {
    outs[i] = NewInfoPrintOutput(command, f.h.firmId, names[i], e.formIds[i]);
    if (!outs[i]) return false;
  }
  if (!outs[0]->Open("")) return false;
  return WriteVatUePrintedForms(f, *outs[0], outs[1].get(), outs[2].get(), outs[3].get(), 0);
}
