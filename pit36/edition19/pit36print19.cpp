#include <string>

#include "annualreturn/frame.h"
#include "docgen/forms/makesth.h"
#include "edeclarations/attachments/attachments.h"
#include "pit36/edition19/pit36return19.h"

namespace PIT36_19 {

namespace {

bool IsWhole(int control) {
  switch (control) {
    case 7036: case 7039: case 7045: case 7050: case 7057: case 7062: case 7069: case 7083: case 7090:
    case 7140: case 7172: case 7181: case 7182: case 7183:
      return true;
    default:
      return control >= 6951 && control <= 7028;
  }
}

std::string Checks(int count, int ticked) {
  std::string s(static_cast<std::size_t>(count) + 1, '0');
  if (ticked >= 0 && ticked < count) s[static_cast<std::size_t>(ticked) + 1] = '1';
  return s;
}
std::string Box(bool on) { return on ? "01" : "00"; }

void PrintAddress(CMakeSth& out, int first, const PIT36_29::SubjPg& s) {
  const PIT36_29::PersonAddress& a = s.address;
  const std::string* texts[] = {&a.countryName, &a.voivodeship, &a.county, &a.commune,    &a.street,
                                &a.house,       &a.flat,        &a.town,   &a.postalCode, &s.postOffice};
  for (int i = 0; i < 10; ++i) out.SetField(std::to_string(first + i), *texts[i]);
}

}  // namespace

void Return::PrintInto(CMakeSth& out, int mode, bool printDocNumber) const {
  const bool list = mode == 1;
  const int v = formVariant;
  const bool v26 = v == kLastVariant;
  const PIT36_29::MainPg& m = mainPage;
  attach::PrintPersonId(out, list, 1, persons[0], "______", "__________________");
  if (joint) attach::PrintPersonId(out, list, 2, persons[1], "______", "__________________");
  if (printDocNumber) out.SetField("3", referenceNo);
  // The form of 2018 strikes out the kind it is not.
  if (v26 && !list) {
    if (IsEstate()) out.SetField("0", "_________");
    else out.SetField("0S", "________");
  }
  if (v != 1) out.SetField("5", std::to_string(taxYear));
  out.SetCheckField("6", Checks(4, m.method));
  out.SetField("9", m.officeName);
  out.SetCheckField("10", m.purpose == 0 ? "010" : "001");
  attach::PrintPersonNames(out, 11, persons[0]);
  PrintAddress(out, 14, S(0));
  if (joint) attach::PrintPersonNames(out, 24, persons[1]);
  PrintAddress(out, 27, S(1));
  out.SetCheckField("37", Box(S(0).Mark(7203)));
  out.SetCheckField("37a", Box(S(1).Mark(7203)));
  out.SetCheckField("38", Box(S(0).Mark(7204)));
  out.SetCheckField("38a", Box(S(1).Mark(7204)));
  const pit36::PositionTable& table = Positions(v);
  for (const auto& [position, slot] : table.All()) {
    const int c = slot.control;
    const CAmount a = slot.main ? M(c) : S(slot.person).v.Get(c);
    const bool zero = slot.main && (c == 7141 || c == 7145 || c == 7157 || c == 7174 || c == 7175 || c == 7198 ||
                                    c == 7199 || c == 7257 || c == 7259 || (HasR3() && c >= 7192 && c <= 7195));
    out.SetField(std::to_string(position), a.FormatEx(true, IsWhole(c) ? 0 : 2, zero, false, true));
  }
  // The sources of the losses: once when both persons give the same.
  std::string sources;
  if (!S(0).v.Get(7102).IsZero()) sources = S(0).lossSources;
  if (!S(1).v.Get(7102).IsZero() && !S(1).lossSources.empty()) {
    if (sources.empty()) sources = S(1).lossSources;
    else if (sources != S(1).lossSources) sources += "; " + S(1).lossSources;
  }
  out.SetField(v26 ? "161" : "P" + std::to_string(table.PositionOf(false, 0, 7102)) + "A", sources);
  if (v26) out.SetField("329", "0");
  int n = table.PositionOf(true, 0, 2535) - 1;
  out.SetField(std::to_string(n), m.krs);
  out.SetField(std::to_string(n + 2), m.oppPurpose);
  out.SetCheckField(std::to_string(n + 3), Box(m.oppConsent));
  out.SetField(std::to_string(n + 4), m.oppInfo);
  n += 5;
  int br = 0, pm = 0, zg = 0;
  for (int p = 0; p < 2; ++p) {
    br += S(p).v.Get(7200).IsZero() ? 0 : 1;
    pm += pitM[p].IsEmpty() ? 0 : 1;
    zg += pitZG[p].CountCountries();
  }
  auto count = [&](int field, int k) {
    if (k) out.SetField(std::to_string(field), std::to_string(k));
  };
  if (v == 1 && pitO.TaxReliefsExceedTax()) out.SetField(std::to_string(n), "1");
  if (v == 1) ++n;
  count(n, PitBPages());
  if (v26) {
    count(n + 1, br);
    n += 4;
  }
  if (IsPitDAttached()) {
    out.SetField(std::to_string(n + 1), "1");
    if (pitD.NeedsPit2K()) out.SetField(std::to_string(n + 2), "1");
  }
  count(n + 3, pm);
  if (IsPitOUsed()) count(n + 4, pitO.GetPageCount());
  count(n + 5, zg);
  if (v >= 3 && !v26) count(n + 6, br);
  if (PitDElsewhere()) {
    const int trio = Row().lastPosition - (v26 ? 3 : 2);
    out.SetCheckField(std::to_string(trio), m.pitDFiler == 1 ? "010" : "001");
    out.SetCheckField(std::to_string(trio + 1), Checks(3, m.pitDReturn));
    if (m.pitDFiler == 2) {
      const TaxpayerIdFields& s = persons[1];
      const std::string p = "p" + std::to_string(trio + 2);
      out.SetField(p + "A", s.nip.empty() ? s.pesel : s.nip);
      out.SetField(p + "B", s.lastName + " " + s.firstName);
      out.SetField(p + "C", m.spouseOffice);
    }
  }
  if (v26) {
    out.SetCheckField("436_1", Box(S(0).Mark(2547)));
    out.SetCheckField("436_2", Box(S(1).Mark(2547)));
  }
}

bool Return::PrintLeadingAttachments(int command) {
  bool made = false;
  if (formVariant == 1 && pitO.TaxReliefsExceedTax()) made = pitUZ.PrintByCommand(command);
  for (int p = 0; p < 2; ++p)
    if (pitB12[p].GetPageCount() > 0) made = pitB12[p].PrintByCommand(command) || made;
  return made;
}

EdekEdition Return::KitEdition() const {
  const Variant& row = Row();
  const DocumentForm form = Form();
  EdekEdition e;
  e.symbol = form.code;
  e.name = row.title;
  e.systemCode = row.systemCode;
  e.schemaVersion = row.schema;
  e.variant = row.number;
  e.nameSpace = std::string(attach::kNamespaceHost) + row.formPath;
  e.formFile = row.printForm;
  return e;
}

std::string Return::StatementText() const { return mainPage.method == 0 ? std::string() : Statement(formVariant); }

std::string Return::InstructionText() const { return Instructions(formVariant); }

}  // namespace PIT36_19
