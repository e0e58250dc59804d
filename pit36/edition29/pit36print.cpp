/*
 * Fills the printout of the return, runs its print and e-declaration commands, and supplies the
 * layout they work from. PrintInto turns the position table into form fields, then writes the
 * texts, checks, attachment counts and refund account under numbers taken from the layout.
 * PrintRun asks about attachments and validates before it prints the return and then each
 * attachment. RunCommand passes a document writer to the shared command code and keeps the
 * reference number that comes back. Both commands describe the return through KitEdition and
 * KitTarget, which draw on virtual calls, so a derived edition can supply its own names and
 * numbering.
 */
#include <set>
#include <string>

#include "annualreturn/commands.h"
#include "annualreturn/frame.h"
#include "base/dict/dict.h"
#include "base/msgbox/msgbox.h"
#include "base/text/identifiers.h"
#include "docgen/forms/makesth.h"
#include "edeclarations/auth/authdata.h"
#include "edeclarations/attachments/attachments.h"
#include "edeclarations/kit/edekkit.h"
#include "firms/firmservices.h"
#include "pit36/edition29/pit36positions.h"
#include "pit36/edition29/pit36return.h"

namespace PIT36_29 {

namespace {

// Positions printed in whole złoty, and those whose zero is printed.
bool IsWhole(const pit36::Slot& s) {
  // Main page controls are named one by one; a person's monthly amounts are caught by the range
  // 6951 to 7028. The section E controls start at 7030, outside that range, so their advances need
  // the set.
  if (s.main) return s.control == 7140 || s.control == 7172 || s.control == 7181 || s.control == 7196 ||
                     s.control == 7197;
  static const std::set<int> advances = {7036, 7039, 7045, 7050, 7057, 7062, 7069, 7083, 7090};
  return advances.count(s.control) > 0 || (s.control >= 6951 && s.control <= 7028);
}
bool ShowsZero(const pit36::Slot& s) {
  // Applies to main page slots only; a person's zero amount is not asked to be shown, whatever its
  // control.
  static const std::set<int> shown = {7137, 7140, 7141, 7145, 7157, 7174, 7175,
                                      7198, 7257, 7199, 7259, 7210, 7235};
  return s.main && shown.count(s.control) > 0;
}

// The string has one leading 0 before the boxes, so box n sits at index n + 1: Checks(4, 2) gives
// 00010. A choice outside 0 to count - 1 ticks nothing.
std::string Checks(int count, int ticked) {
  std::string s(static_cast<std::size_t>(count) + 1, '0');
  if (ticked >= 0 && ticked < count) s[static_cast<std::size_t>(ticked) + 1] = '1';
  return s;
}
std::string Box(bool on) { return on ? "01" : "00"; }

void PrintAddress(CMakeSth& out, int first, const PersonAddress& a) {
  // The array order is the order of the printed fields. With first = 15 the country name goes to
  // 15 and the postal code to 23; with 27 the block ends at 35, just before the marks of section
  // C.
  const std::string* texts[] = {&a.countryName, &a.voivodeship, &a.county, &a.commune, &a.street,
                                &a.house,       &a.flat,        &a.town,   &a.postalCode};
  for (int i = 0; i < 9; ++i) out.SetField(std::to_string(first + i), *texts[i]);
}

// The position numbers quoted in this text follow the position table: 421 and 422 are 7198 and
// 7257, and 425-472 are the runs of 6951 and 6971. Renumbering the table means rewording the text.
constexpr const char* kInstructions =
    "W przypadku niewpłacenia w obowiązujących terminach kwot z poz. 421 albo 422 i 425-472 lub wpłacenia ich w "
    "niepełnej wysokości niniejsze zeznanie stanowi podstawę do wystawienia tytułu wykonawczego, w tym również na "
    "odsetki od kwot wykazanych w poz. 300-329, 331-336, 338-343, 345-350, 352-381, 383-388, 390-395, 397-402 i "
    "473-496, zgodnie z art. 3a § 1 pkt 1 ustawy z dnia 17 czerwca 1966 r. o postępowaniu egzekucyjnym w "
    "administracji (Dz. U. z 2020 r. poz. 1427, z późn. zm.).";

// The values are matched to the members of FormLayout and PrintFields by order alone, and many are
// plain ints, so a member inserted in the middle would shift the rest without an error. The page
// features are left out and take their defaults.
const FormLayout kLayout = {kFormName, kPrintForm, kInstructions, Positions, kMarks, 231, 659, 60,
                            {{"P60_1", "P60_2"}, 199, 410, "285", 498,
                             503, 504, 506, 509, 510, 511, 512, 513, 516,
                             520, 523, 524, 525, 526, 527, 528}};

}  // namespace

const FormLayout& Return::Layout() const { return kLayout; }

// Mode 1 fills the list of positions, any other mode the forms. The table's amounts are written in
// one loop; what has no amount slot is written around it.
void Return::PrintInto(CMakeSth& out, int mode, bool printDocNumber) const {
  const bool list = mode == 1;
  const MainPg& m = mainPage;
  const FormLayout& form = Layout();
  const PrintFields& f = form.print;
  auto field = [](int n) { return std::to_string(n); };
  attach::PrintPersonId(out, list, 1, persons[0], "______", "__________________");
  if (joint) attach::PrintPersonId(out, list, 2, persons[1], "______", "__________________");
  if (printDocNumber) out.SetField("3", referenceNo);
  out.SetField("5", std::to_string(taxYear));
  out.SetCheckField("6", Checks(4, m.method));
  out.SetCheckField("7", Box(S(0).Mark(7205)));
  out.SetCheckField("8", Box(S(1).Mark(7205)));
  out.SetField("9", m.officeName);
  // Any purpose above 0 ticks the second box of field 10, and field 11 then tells which legal
  // basis applies. Purpose 2 gives 001 in both; purpose 0 leaves 11 unwritten.
  out.SetCheckField("10", m.purpose == 0 ? "010" : "001");
  if (m.purpose > 0) out.SetCheckField("11", m.purpose == 1 ? "010" : "001");
  attach::PrintPersonNames(out, 12, persons[0]);
  PrintAddress(out, 15, S(0).address);
  if (joint) {
    attach::PrintPersonNames(out, 24, persons[1]);
    PrintAddress(out, 27, S(1).address);
  }
  for (const MarkPosition& mk : form.marks) {
    // 7205 has position 7 in the same table and was already printed as fields 7 and 8, so the loop
    // takes up only the marks from 36 on.
    if (mk.taxpayer < 36) continue;
    for (int p = 0; p < 2; ++p) out.SetCheckField(field(mk.taxpayer + p), Box(S(p).Mark(mk.control)));
  }
  // The year is page data: printed also when its page was never shown.
  for (int p = 0; p < 2; ++p)
    if (S(p).Mark(6901)) out.SetField(f.year[p], S(p).year7f ? std::to_string(S(p).year7f) : std::string());
  for (const auto& [position, slot] : form.positions().All()) {
    // The organisation's amount is written below with the rest of its block, at f.opp + 1, which
    // is 498 + 1 = 499.
    if (slot.main && slot.control == 2535) continue;
    const CAmount a = slot.main ? M(slot.control) : S(slot.person).v.Get(slot.control);
    out.SetField(field(position), a.FormatEx(true, IsWhole(slot) ? 0 : 2, ShowsZero(slot), false, true));
  }
  // Both persons share one field. A text counts only if its owner has a nonzero 7102, and equal
  // texts are printed once: "A" and "B" give "A; B", while "A" and "A" give "A".
  std::string sources;
  if (!S(0).v.Get(7102).IsZero()) sources = S(0).lossSources;
  if (!S(1).v.Get(7102).IsZero() && !S(1).lossSources.empty()) {
    if (sources.empty()) sources = S(1).lossSources;
    else if (sources != S(1).lossSources) sources += "; " + S(1).lossSources;
  }
  out.SetField(field(f.lossSources), sources);
  if (f.additionTitles) out.SetField(f.additionTitles, m.additionTitles);
  out.SetField(field(f.zeroText), "0");
  out.SetField(field(f.opp), m.krs);
  out.SetField(field(f.opp + 1), M(2535).FormatEx(true, 2, false, false, true));
  out.SetField(field(f.opp + 2), m.oppPurpose);
  out.SetCheckField(field(f.opp + 3), Box(m.oppConsent));
  out.SetField(field(f.opp + 4), m.oppInfo);
  // The units differ: PIT/B and PIT/WZ count pages, PIT/ZG counts countries, and the others count
  // persons. The PIT/IP test relies on 7196 being the taxpayer's control and 7197 the spouse's.
  int b = 0, br = 0, ip = 0, pm = 0, zg = 0, wz = 0;
  for (int p = 0; p < 2; ++p) {
    b += pitB[p].GetPageCount();
    br += S(p).v.Get(7200).IsZero() ? 0 : 1;
    ip += M(7196 + p).IsZero() ? 0 : 1;
    pm += pitM[p].IsEmpty() ? 0 : 1;
    zg += pitZG[p].CountCountries();
    wz += PitWzPageCount(p);
  }
  // Writes nothing when the form has no such field (number 0) or when there is nothing to count,
  // so a zero count stays blank.
  auto count = [&](int number, int n) {
    if (number && n) out.SetField(field(number), std::to_string(n));
  };
  count(f.pitB, b);
  count(f.pitBR, br);
  count(f.pitIP, ip);
  if (IsPitDAttached()) {
    out.SetField(field(f.pitD), "1");
    if (pitD.NeedsPit2K()) out.SetField(field(f.pit2K), "1");
  }
  count(f.pitM, pm);
  if (IsPitOUsed()) count(f.pitO, pitO.GetPageCount());
  count(f.pitZG, zg);
  count(f.pitWZ, wz);
  if (PitDElsewhere()) {
    out.SetCheckField(field(f.pitDElsewhere), m.pitDFiler == 1 ? "010" : "001");
    out.SetCheckField(field(f.pitDElsewhere + 1), Checks(3, m.pitDReturn));
    // The spouse is identified only when named as the filer of PIT/D, by NIP or, failing that,
    // PESEL. In this layout the names are p522A to p522C, from 520 + 2.
    if (m.pitDFiler == 2) {
      const TaxpayerIdFields& s = persons[1];
      const std::string spouse = "p" + field(f.pitDElsewhere + 2);
      out.SetField(spouse + "A", s.nip.empty() ? s.pesel : s.nip);
      out.SetField(spouse + "B", s.lastName + " " + s.firstName);
      out.SetField(spouse + "C", m.spouseOffice);
    }
  }
  // The account block is printed only for an overpayment above zero with a holder given. The claim
  // string has a leading 0, then the taxpayer and the spouse, so a claim by the spouse alone is
  // 001.
  if (CAmount() < M(7259) && !m.holder.empty()) {
    out.SetCheckField(field(f.claims), std::string("0") + (m.claimTaxpayer ? "1" : "0") + (m.claimSpouse ? "1" : "0"));
    out.SetField(field(f.holder), m.holder);
    const std::string country = m.iban.substr(0, 2);
    // The country and SWIFT code are needed only for an account whose IBAN does not start with PL.
    if (country != "PL") {
      out.SetField(field(f.country), LookupCodeText("country", country, true));
      out.SetField("SWIFT", m.swift);
    }
    if (f.currency) out.SetField(field(f.currency), m.currency);
    out.SetField(field(f.account), GroupAccountDigits(m.iban));
  }
  out.SetCheckField(field(f.kdr), std::string("0") + (S(0).Mark(2547) ? "1" : "0") + (S(1).Mark(2547) ? "1" : "0"));
}

// Form() gives the document's identifiers and Layout() the printed names, so both must describe
// the same edition.
EdekEdition Return::KitEdition() const {
  const DocumentForm form = Form();
  EdekEdition e;
  e.symbol = "PIT-36";
  e.name = Layout().title;
  e.systemCode = form.systemCode;
  e.schemaVersion = form.schema;
  e.variant = form.variant;
  e.nameSpace = std::string(attach::kNamespaceHost) + form.formPath;
  e.formFile = Layout().printForm;
  return e;
}

// A joint return is also filed under the taxpayer: the name, owner id and birth date are those of
// person 0. The period is the whole calendar year, 2021-01-01 to 2021-12-31 for tax year 2021.
EdekTarget Return::KitTarget() const {
  EdekTarget t;
  t.displayName = persons[0].lastName + " " + persons[0].firstName;
  t.owner = 1;
  t.id = ownerId;
  t.firstDay = MakePackedDate(taxYear, 1, 1);
  t.lastDay = MakePackedDate(taxYear, 12, 31);
  // Both correction purposes, 1 and 2, collapse into a single flag here.
  t.korekta = mainPage.purpose > 0 ? 1 : 0;
  t.filler = FillerData();
  t.birthHint = persons[0].birthDate;
  // The filled form's passwords: the owner's text while PDFs are protected.
  t.pdfPassword = GetOwnerNameById(ownerId);
  return t;
}

bool Return::PrintRun(int command, bool printDocNumber, Focus& focus) {
  if (command != edekcmd::kPrintPositions && command != edekcmd::kPrintOnBlankForm &&
      command != edekcmd::kPrintFilledPdf)
    return false;
  // An empty answer means the user stopped, which differs from a "no" that still prints the return
  // alone. The answer also decides whether Validate covers the attachments.
  const std::optional<bool> asked = annual::AskPrintAttachments("PIT-36");
  if (!asked) return false;
  const bool withAttachments = *asked;
  if (!Validate(withAttachments, focus)) return false;
  if (withAttachments &&
      !annual::ConfirmMadeElsewhere(!S(0).v.Get(7200).IsZero() || !S(1).v.Get(7200).IsZero(),
                                    !M(7196).IsZero() || !M(7197).IsZero()))
    return false;
  const int mode = command == edekcmd::kPrintPositions ? 1 : 0;
  bool made = PrintEdekForm(command, KitEdition(), KitTarget(), [&](CMakeSth& out) {
    PrintInto(out, mode, printDocNumber);
    return true;
  });
  if (!withAttachments) return made;
  // The print call stands before "|| made" here and in the steps below. Turned round, the operator
  // would skip every later attachment once something had been printed.
  made = PrintLeadingAttachments(command) || made;
  for (int p = 0; p < 2; ++p)
    if (!pitM[p].IsEmpty()) made = pitM[p].PrintByCommand(command) || made;
  if (IsPitOUsed()) made = pitO.PrintByCommand(command) || made;
  for (int p = 0; p < 2; ++p)
    if (pitZG[p].CountCountries() > 0) made = pitZG[p].PrintByCommand(command) || made;
  if (IsPitDAttached()) {
    made = pitD.PrintByCommand(command) || made;
    if (pitD.NeedsPit2K()) made = pit2K.PrintByCommand(command) || made;
  }
  for (int p = 0; p < 2; ++p)
    if (PitWzPageCount(p) > 0) made = PrintPitWz(p, command) || made;
  // The justification accompanies only a correction printed as a form, not the list of positions.
  // The spouse is passed on a joint return alone.
  if (mode == 0 && mainPage.purpose > 0 && !justification.empty()) {
    const OrdZuIdentity identity =
        annual::OrdZuIdentityOf(persons[0], PersonCount() > 1 ? &persons[1] : nullptr);
    made = !PrintOrdZu({true, ownerId}, referenceNo, identity, justification).empty() || made;
  }
  return made;
}

bool Return::PrintLeadingAttachments(int command) {
  bool made = false;
  for (int p = 0; p < 2; ++p)
    if (pitB[p].GetPageCount() > 0) made = pitB[p].PrintByCommand(command) || made;
  return made;
}

std::string Return::StatementText() const {
  // Method 0 is individual taxation, which needs no declaration; the three others rest on a
  // condition the taxpayer must confirm.
  if (mainPage.method == 0) return {};
  return "W przypadku zastosowania art. 6 ust. 2a ustawy, oświadczam pod rygorem odpowiedzialności karnej za "
         "fałszywe zeznania, że jest spełniony warunek przewidziany w tym przepisie.";
}

std::string Return::InstructionText() const { return Layout().instructions; }

bool Return::RunCommand(int command, Focus& focus) {
  const bool sending = command == edekcmd::kSendSigned || command == edekcmd::kSendAuthData;
  // These refusals hold for the two sending commands only; other commands go on with the same
  // amounts. They come first, so no document is built for a return that cannot be sent.
  if (sending) {
    if (!S(0).v.Get(7200).IsZero() || !S(1).v.Get(7200).IsZero()) {
      MsgBox("Nie można wysłać PIT-36 z niezerowymi kosztami kwalifikowanymi wg PIT/BR dopóki ten załącznik jest "
             "nieobsługiwany",
             MB_OK | MB_ICONEXCLAMATION);
      return false;
    }
    if (!M(7196).IsZero() || !M(7197).IsZero()) {
      MsgBox("Nie można wysłać PIT-36 z niezerowym podatkiem wykazanym w PIT/IP dopóki ten załącznik jest "
             "nieobsługiwany",
             MB_OK | MB_ICONEXCLAMATION);
      return false;
    }
  }
  annual::ReturnCommand context;
  context.hasAttachments = HasAttachments();
  context.nip = persons[0].nip;
  context.pesel = persons[0].pesel;
  context.year = taxYear;
  context.income = S(0).v.Get(7084);
  context.statement = StatementText();
  context.instruction = InstructionText();
  std::string ref;
  // The document is built only when the command code calls back, and an empty element tells it
  // that writing failed. WriteXml sets the focus for the failed check; the names and filler it
  // returns are not used here.
  const bool written = annual::RunReturnCommand(
      command, KitEdition(), KitTarget(),
      [&](bool sendingNow) {
        XmlElemRef doc;
        std::string formName, symbol;
        EdekFillerData filler;
        if (!WriteXml(doc, formName, filler, symbol, sendingNow, focus)) return XmlElemRef();
        return doc;
      },
      nullptr, context, ref);
  // An empty reference leaves the earlier number in place, so a command that yields none does not
  // erase it.
  if (written && !ref.empty()) referenceNo = ref;
  // The spouse's income of a joint return goes to next year's records too.
  if (annual::StoresPriorYearIncome(annual::StatusOfCommand(command), written) && joint)
    SavePriorYearIncome(persons[1].nip, persons[1].pesel, taxYear, S(1).v.Get(7084));
  return written;
}

}  // namespace PIT36_29
