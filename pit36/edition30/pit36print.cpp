/*
 * Turns the computed positions of a Return into named print fields and drives the print,
 * registering and sending commands. PrintInto recomputes nothing, so the positions must be up to
 * date before it runs. PrintRun asks about attachments, validates, prints the return and then the
 * attachment pages that hold data. RunCommand gathers the context of the command and passes on a
 * callback that builds the document through WriteXml. A reference number that comes back is kept
 * in the Return, where later prints pick it up.
 */
#include "annualreturn/commands.h"
#include "base/dict/dict.h"
#include "base/msgbox/msgbox.h"
#include "base/text/datetext.h"
#include "base/text/identifiers.h"
#include "docgen/forms/makesth.h"
#include "edeclarations/attachments/attachments.h"
#include "edeclarations/kit/edekkit.h"
#include "firms/firmservices.h"
#include "pit36/edition30/pit36return.h"
#include "pit36/edition30/variants.h"

// The printed form (every position as a field named by its number on the
// variant's form), the print run with the attachments, and the registering
// and sending commands.
namespace PIT36_30 {

namespace {

// Positions formatted without decimals; the others get two. The numbers are edition-(30) ones,
// tested before NumberIn translates them, so a variant with other numbering needs no list of its
// own.
bool IsZl(int p) {
  switch (p) {
    case 93:
    case 98:
    case 103:
    case 109:
    case 114:
    case 125:
    case 144:
    case 150:
    case 155:
    case 160:
    case 165:
    case 171:
    case 176:
    case 187:
    case 206:
    case 212:
    case 305:
    case 316:
    case 429:
      return true;
    default:
      return (p >= 320 && p <= 423) || (p >= 439 && p <= 442) || (p >= 447 && p <= 518);
  }
}
bool ZeroShown(int p) {
  return p == 302 || p == 305 || p == 306 || p == 311 || p == 314 || p == 318 || p == 319 ||
         (p >= 443 && p <= 446);
}
// Same pattern as Boxes for a single box: a leading 0, then the box.
std::string Check(bool on) { return on ? "01" : "00"; }
// "0" and one character per box, the chosen one (1-based) set.
std::string Boxes(int choice, int count) {
  // Boxes(2, 4) gives "00100": the extra leading character makes the 1-based choice usable as an
  // index. A choice outside 1..count leaves every box clear instead of writing past the string.
  std::string s(static_cast<std::size_t>(count) + 1, '0');
  if (choice >= 1 && choice <= count) s[static_cast<std::size_t>(choice)] = '1';
  return s;
}

}  // namespace

void Return::PrintInto(CMakeSth& out, int mode, bool printDocNumber) const {
  const int v = VariantIndex;
  // NumberIn gives 0 for a position the variant's form does not have; the three helpers below then
  // skip the field. Callers can therefore pass edition-(30) numbers without asking which variant
  // is printed.
  auto name = [&](int p30) { return std::to_string(NumberIn(v, p30)); };
  auto text = [&](int p30, const std::string& value) {
    if (NumberIn(v, p30) && !value.empty()) out.SetField(name(p30), value);
  };
  auto check = [&](int p30, const std::string& pattern) {
    if (NumberIn(v, p30)) out.SetCheckField(name(p30), pattern);
  };
  // Decimals and the zero flag are chosen by the edition-(30) number, while the field is named by
  // the variant's number. An amount formatted to an empty text sets no field, because text drops
  // empty values.
  auto amount = [&](int p30) {
    if (NumberIn(v, p30))
      text(p30, FormatAmountVariant(P(p30), mode, IsZl(p30) ? 0 : 2, ZeroShown(p30)));
  };
  const bool list = mode == 1;
  // Fields 1 and 2 are the identifiers of the taxpayer and, on a joint return, the spouse. A NIP
  // takes precedence over a PESEL. The list carries the kind of identifier inside the value, the
  // form in a separate field such as 1N or 1P.
  for (int p = 0; p < (Joint ? 2 : 1); ++p) {
    const TaxpayerIdFields& who = Persons[p];
    const std::string n = std::to_string(p + 1);
    const bool byNip = !who.nip.empty();
    const std::string id = byNip ? DigitsOnly(who.nip) : who.pesel;
    if (list) {
      out.SetField(n, (byNip ? "NIP " : "PESEL ") + id);
    } else {
      out.SetField(n + (byNip ? "N" : "P"), byNip ? "______" : "__________________");
      out.SetField(n, id);
    }
  }
  if (printDocNumber) text(3, ReferenceNumber);
  text(5, std::to_string(TaxYear));
  // Way counts from 0 and the boxes from 1: Way 2 gives Boxes(3, 4), that is "00010".
  check(6, Boxes(Way + 1, 4));
  check(7, Check(Mark(7)));
  check(8, Check(Mark(8)));
  text(9, TaxOfficeName);
  check(10, Purpose == 0 ? "010" : "001");
  // The kind of correction is filled in for a correction alone: Purpose 1 sets the first box, 2
  // the second.
  if (Purpose > 0) check(11, Purpose == 1 ? "010" : "001");
  for (int p = 0; p < 2; ++p) {
    if (p == 1 && !Joint) {
      // The spouse's address fields stay, empty, on a return of one.
    } else {
      const TaxpayerIdFields& who = Persons[p];
      const int first = p == 0 ? 12 : 24;
      text(first, who.lastName);
      text(first + 1, who.firstName);
      if (who.birthDate) text(first + 2, FormatDateDMY(who.birthDate));
    }
    // A spouse with the same address prints the taxpayer's, so an address kept in Person[1] is
    // ignored while SpouseAddressSame is set.
    const XmlAddress& a = p == 1 && SpouseAddressSame ? Person[0].address : Person[p].address;
    if (p == 1 && !Joint) continue;
    // The order must follow the form: the nine parts go to consecutive positions, 15 to 23 for the
    // taxpayer and 27 to 35 for the spouse.
    const std::string parts[] = {a.country, a.voivodeship, a.county,   a.commune,   a.street,
                                 a.house,   a.flat,        a.locality, a.postalCode};
    for (int i = 0; i < 9; ++i) text((p == 0 ? 15 : 27) + i, parts[i]);
  }
  for (int q = 36; q <= 69; ++q) check(q, Check(Mark(q)));
  for (int p = 0; p < 2; ++p)
    if (Mark(Of(p, 40)) && Person[p].additionYear)
      out.SetField("P" + name(70) + "_" + std::to_string(p + 1),
                   std::to_string(Person[p].additionYear));
  for (int q = 71; q <= 78; ++q) check(q, Check(Mark(q)));
  for (int q = 79; q <= 216; ++q) amount(q);
  {
    // Sources are named only for a person whose loss (218 or 219) is not zero. Different texts of
    // the two are joined with "; ", equal ones are printed once, and a spouse's text standing
    // alone gets no separator.
    std::string sources = !P(218).IsZero() ? Person[0].lossSources : "";
    const std::string& spouse = Person[1].lossSources;
    if (!P(219).IsZero() && !spouse.empty() && spouse != sources)
      sources += (sources.empty() ? "" : "; ") + spouse;
    text(217, sources);
  }
  for (int q = 218; q <= 306; ++q) amount(q);
  text(307, AdditionTitles);
  for (int q = 308; q <= 319; ++q) amount(q);
  for (int p = 0; p < 2; ++p) {
    // The spouse's monthly positions lie 52 above the taxpayer's: 320 becomes 372, and the last
    // one, 371, becomes 423, just before the 424 that follows.
    const int shift = p == 0 ? 0 : 52;
    // Due and paid advances of the first six months (see DueOf and PaidOf). The second pair of
    // rows has seven positions, the other six months and one more.
    for (int q : {320, 338})
      for (int m = 0; m < 6; ++m) amount(q + m + shift);
    for (int q : {344, 365})
      for (int m = 0; m < 7; ++m) amount(q + m + shift);
  }
  for (int q = 424; q <= 429; ++q) amount(q);
  text(430, "0");
  for (int q = 431; q <= 518; ++q) amount(q);
  text(520, Krs);
  amount(521);
  text(522, OppPurpose);
  check(523, Check(OppConsent));
  text(524, OppInfo);
  // A count of zero leaves its field unset rather than printing 0.
  auto count = [&](int p30, int n) {
    if (n) text(p30, std::to_string(n));
  };
  count(525, PitB[0].GetPageCount() + PitB[1].GetPageCount());
  // Adding the two conditions counts the persons with a non-zero amount, so the result is 0, 1 or
  // 2.
  count(526, !P(226).IsZero() + !P(227).IsZero());
  count(528, !P(439).IsZero() + !P(440).IsZero());
  if (AttachesPitD()) text(531, "1");
  if (AttachesPitD() && PitD.NeedsPit2K()) text(532, "1");
  count(533, !PitM[0].IsEmpty() + !PitM[1].IsEmpty());
  if (NeedsPitO()) text(534, std::to_string(PitO.GetPageCount()));
  count(535, PitZG[0].CountCountries() + PitZG[1].CountCountries());
  count(538, Wz[0].GetPageCount() + Wz[1].GetPageCount());
  if (PitDElsewhere()) {
    // Here the first box is the taxpayer and the second the spouse. PitDReturn counts from 0, so 2
    // (PIT-37) gives "0001" in the next field.
    check(542, PitDFiler == 2 ? "001" : "010");
    check(543, Boxes(PitDReturn + 1, 3));
    if (PitDFiler == 2) {
      const std::string p = "p" + name(544);
      const TaxpayerIdFields& s = Persons[1];
      out.SetField(p + "A", s.nip.empty() ? s.pesel : s.nip);
      out.SetField(p + "B", s.lastName + " " + s.firstName);
      if (!SpouseTaxOffice.empty()) out.SetField(p + "C", SpouseTaxOffice);
    }
  }
  // The account is printed only with a positive position 446 and a named holder; an account
  // entered without them stays off the print.
  if (CAmount() < P(446) && !AccountHolder.empty()) {
    // Both persons may be marked, giving "011", so Boxes with its single choice does not fit here.
    std::string who = "000";
    if (Person[0].refundReporter) who[1] = '1';
    if (Person[1].refundReporter) who[2] = '1';
    check(545, who);
    text(546, AccountHolder);
    // AccountIban has to begin with its country letters: anything other than PL takes the foreign
    // branch, which adds the country name and the SWIFT code.
    const std::string country = AccountIban.substr(0, 2);
    if (country != "PL") {
      text(547, LookupCodeText("country", country, true));
      if (!AccountSwift.empty()) out.SetField("SWIFT", AccountSwift);
    }
    text(548, AccountCurrency);
    text(549, GroupAccountDigits(AccountIban));
  }
  std::string cards = "000";
  if (Person[0].largeFamilyCard) cards[1] = '1';
  if (Person[1].largeFamilyCard) cards[2] = '1';
  check(550, cards);
}

// The variant is a parameter because the callers differ: PrintRun passes the return's own
// VariantIndex, RunCommand the variant of the tax year. It indexes kVariants unchecked and must be
// a valid index.
EdekEdition Return::KitEdition(int variant) const {
  const Variant& v = kVariants[variant];
  EdekEdition e;
  e.symbol = "PIT-36";
  e.name = FormName(variant);
  e.systemCode = std::string(v.systemCode);
  e.schemaVersion = std::string(v.schemaVersion);
  e.variant = std::string(v.formVariant);
  e.nameSpace = DeclarationNamespace(variant);
  e.formFile = std::string(v.printTemplate);
  return e;
}

// The taxpayer stands for the return even when it is joint; the spouse adds just the country name.
// The period is the whole tax year, and both kinds of correction (Purpose 1 and 2) count as a
// correction.
EdekTarget Return::KitTarget() const {
  EdekTarget t;
  t.displayName = Persons[0].lastName + " " + Persons[0].firstName;
  t.owner = 1;
  t.id = Owner;
  t.firstDay = MakePackedDate(TaxYear, 1, 1);
  t.lastDay = MakePackedDate(TaxYear, 12, 31);
  t.korekta = Purpose > 0 ? 1 : 0;
  t.filler.US = TaxOfficeName;
  t.filler.kraj1 = Person[0].countryName;
  t.filler.kraj2 = Person[1].countryName;
  t.filler.first_name = Persons[0].firstName;
  t.filler.last_name = Persons[0].lastName;
  t.birthHint = Persons[0].birthDate;
  t.pdfPassword = GetOwnerNameById(Owner);
  return t;
}

bool Return::PrintRun(int command, bool printDocNumber, Focus& focus) {
  if (command != edekcmd::kPrintPositions && command != edekcmd::kPrintOnBlankForm &&
      command != edekcmd::kPrintFilledPdf)
    return false;
  // No answer means the user stopped, which differs from the answer "without attachments".
  const std::optional<bool> asked = annual::AskPrintAttachments("PIT-36");
  if (!asked) return false;
  const bool withAttachments = *asked;
  // Attachments are checked only when they are to be printed, so an unfinished one does not block
  // printing the return alone.
  if (!Validate(withAttachments, VariantIndex, focus)) return false;
  if (withAttachments && !annual::ConfirmMadeElsewhere(!P(226).IsZero() || !P(227).IsZero(),
                                                       !P(439).IsZero() || !P(440).IsZero()))
    return false;
  const int mode = command == edekcmd::kPrintPositions ? 1 : 0;
  bool made = PrintEdekForm(command, KitEdition(VariantIndex), KitTarget(), [&](CMakeSth& out) {
    PrintInto(out, mode, printDocNumber);
    return true;
  });
  if (!withAttachments) return made;
  // The print call stands left of the || on purpose: with the operands swapped, one successful
  // print would short-circuit the following ones. The result is true when at least one document
  // was made.
  for (int p = 0; p < 2; ++p)
    if (PitB[p].GetPageCount()) made = PitB[p].PrintByCommand(command) || made;
  for (int p = 0; p < 2; ++p)
    if (!PitM[p].IsEmpty()) made = PitM[p].PrintByCommand(command) || made;
  if (NeedsPitO()) made = PitO.PrintByCommand(command) || made;
  for (int p = 0; p < 2; ++p)
    if (PitZG[p].CountCountries()) made = PitZG[p].PrintByCommand(command) || made;
  if (AttachesPitD()) {
    made = PitD.PrintByCommand(command) || made;
    if (PitD.NeedsPit2K()) made = Pit2K.PrintByCommand(command) || made;
  }
  for (int p = 0; p < 2; ++p)
    if (Wz[p].GetPageCount()) made = Wz[p].PrintByCommand(command) || made;
  // The justification of a correction is printed with the form but not with the list of positions.
  // PrintOrdZu returns a text, and an empty one means nothing was made.
  if (mode == 0 && Purpose > 0 && !Justification.empty()) {
    const OrdZuIdentity identity =
        annual::OrdZuIdentityOf(Persons[0], Joint ? &Persons[1] : nullptr);
    made = !PrintOrdZu({true, Owner}, ReferenceNumber, identity, Justification).empty() || made;
  }
  return made;
}

bool Return::RunCommand(int command, Focus& focus) {
  // The attachments the program does not make stop a sending.
  if (command == edekcmd::kSendSigned || command == edekcmd::kSendAuthData) {
    if (!P(226).IsZero() || !P(227).IsZero()) {
      MsgBox(
          "Nie można wysłać PIT-36 z niezerowymi kosztami badawczo-rozwojowymi, bo wymagany jest "
          "wtedy "
          "załącznik PIT/BR, który nie jest obsługiwany",
          MB_OK | MB_ICONEXCLAMATION);
      return false;
    }
    if (!P(439).IsZero() || !P(440).IsZero()) {
      MsgBox(
          "Nie można wysłać PIT-36 z niezerowym podatkiem wykazanym w PIT/IP dopóki ten załącznik "
          "jest "
          "nieobsługiwany",
          MB_OK | MB_ICONEXCLAMATION);
      return false;
    }
  }
  annual::ReturnCommand context;
  // From here on the variant comes from the tax year, not from VariantIndex, matching the document
  // WriteXml builds.
  context.hasAttachments = HasAttachments(FormVariantByYear(TaxYear));
  context.nip = Persons[0].nip;
  context.pesel = Persons[0].pesel;
  context.year = TaxYear;
  // Position 213 holds the summary income of PIT/M (see Notify) and is added to 149; the spouse's
  // pair is 211 and 214.
  context.income = P(149) + P(213);
  if (Joint) {
    context.spouseNip = Persons[1].nip;
    context.spousePesel = Persons[1].pesel;
    context.spouseIncome = P(211) + P(214);
  }
  if (Way != 0) context.statement = std::string(kWayStatement);
  context.instruction = std::string(Instruction(FormVariantByYear(TaxYear)));
  std::string side, ref;
  const bool written = annual::RunReturnCommand(
      command, KitEdition(FormVariantByYear(TaxYear)), KitTarget(),
      [&](bool sending) {
        XmlElemRef declaration, wz;
        std::string formName, kind;
        EdekFillerData filler;
        // Cleared on entry so that a repeated call cannot leave the separate document of an
        // earlier one behind.
        side.clear();
        if (!WriteXml(declaration, wz, formName, filler, kind, sending, focus)) return XmlElemRef();
        if (wz) side = wz.ToXmlText(true);
        return declaration;
      },
      &side, context, ref);
  // An empty ref keeps the earlier number, so writing a row without a new reference does not erase
  // it.
  if (written && !ref.empty()) ReferenceNumber = ref;
  return written;
}

}  // namespace PIT36_30
