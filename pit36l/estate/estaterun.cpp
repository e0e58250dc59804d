/*
 * Carries out the print and e-declaration commands for an estate return. RunCommand refuses to
 * send amounts whose attachments the program does not make, then passes the edition, the target
 * and a WriteXml callback to the shared document command. PrintRun checks the return, lets
 * PrintInto write the fields by position number and then prints the attachments if the user asked
 * for them. Both describe the form through KitEdition and KitTarget.
 */
#include "annualreturn/commands.h"
#include "base/msgbox/msgbox.h"
#include "docgen/forms/makesth.h"
#include "edeclarations/attachments/attachments.h"
#include "edeclarations/kit/edekkit.h"
#include "ownertax/attachments/attachcore.h"
#include "pit36l/estate/estatereturn.h"
#include "pit36l/flat/documentcommand.h"

namespace estate {
namespace {

using namespace ctl;

// An amount as printed: locale separators, grouped; zero empty unless the
// position shows it.
std::string Printed(CAmount a, int decimals, bool showZero) { return a.FormatEx(true, decimals, showZero, false, true); }

}  // namespace

OrdZuIdentity EstateReturn::OrdZuIdentityOf() const {
  if (family == Family::Y2019) return {};
  return flat::TaxpayerIdentity(Persons[0]);
}

// v has to be a variant present in the form table; RunCommand limits it before calling.
EdekEdition EstateReturn::KitEdition(int v) const {
  const FormInfo& f = Form(family, kind, v);
  EdekEdition e;
  e.symbol = Symbol();
  e.name = std::string(f.formName);
  e.systemCode = std::string(f.systemCode);
  e.schemaVersion = std::string(f.schemaVersion);
  e.variant = std::string(f.formVariant);
  e.nameSpace = std::string(attach::kNamespaceHost) + std::string(f.nsPath);
  e.formFile = std::string(f.formFile);
  return e;
}

EdekFillerData EstateReturn::FillerData() const { return flat::ReturnFiller(TaxOfficeName, Persons[0]); }

EdekTarget EstateReturn::KitTarget() const {
  return flat::ReturnTarget(Persons[0], Owner, TaxYear, Purpose, FillerData());
}

bool EstateReturn::RunCommand(int command, EstateFocus& focus) {
  const bool sending = command == edekcmd::kSendSigned || command == edekcmd::kSendAuthData;
  if (sending) {
    // Positions whose attachments the program does not make block sending.
    if (!V(kBrCosts).IsZero() || !V(kResearch).IsZero()) {
      MsgBox("Nie można wysłać zeznania z niezerowymi kosztami kwalifikowanymi wg PIT/BR dopóki ten załącznik jest "
             "nieobsługiwany",
             MB_OK | MB_ICONEXCLAMATION);
      return false;
    }
    if (!V(kPitIpTax).IsZero()) {
      MsgBox("Nie można wysłać zeznania z niezerowym podatkiem wykazanym w PIT/IP dopóki ten załącznik jest "
             "nieobsługiwany",
             MB_OK | MB_ICONEXCLAMATION);
      return false;
    }
  }
  // The year may give a variant beyond the last one in the tables, hence the min calls below: with
  // two variants, 2 becomes index 1.
  const int v = FormVariantByYear(family, TaxYear);
  annual::ReturnCommand context;
  context.hasAttachments = HasAttachments(v);
  context.nip = Persons[0].nip;
  context.pesel = Persons[0].pesel;
  context.year = TaxYear;
  context.income = V(kRevenue);
  context.instruction = std::string(Instruction(family, kind, std::min(v, VariantCount(family) - 1)));
  // focus is added to whatever arguments the command passes, so a check failing inside WriteXml
  // can still tell the sheet where to go.
  return flat::RunDocumentCommand(command, KitEdition(std::min(v, VariantCount(family) - 1)), KitTarget(), context,
                                  StoredDeclRef, [&](auto&... written) { return WriteXml(written..., focus); });
}

void EstateReturn::PrintInto(CMakeSth& out, bool listMode, bool printDocNumber) const {
  (void)listMode;
  const TaxpayerIdFields& me = Persons[0];
  const int v = variant;
  out.SetField("1", me.nip);
  if (printDocNumber) out.SetField("2", StoredDeclRef);
  out.SetField("4", std::to_string(TaxYear));
  out.SetField("5", TaxOfficeName);
  // A filing is written as "010" and a correction as "001". Field 7 uses the same pair for the two
  // kinds of correction and is not set for a filing.
  out.SetCheckField("6", Purpose == 0 ? "010" : "001");
  if (Purpose > 0) out.SetCheckField("7", Purpose == 1 ? "010" : "001");
  out.SetField("8", me.lastName);
  out.SetField("9", me.firstName);
  out.SetField("10", attach::DateDMY(me.birthDate));

  const int col = Column(family, kind, v);
  const bool newer = family == Family::Y2021;
  // A zero is left blank by default. The tax and the settlement results are printed even as 0,
  // while for the bases it depends on the family and variant.
  auto shownZero = [&](int ctrl) {
    switch (ctrl) {
      case kIncomeToTax: case kBase: return newer || v == 1;
      case kWzBase: return newer;
      case kTax: case kDueMinusAdv: case kAdvMinusDue: case kToPay: case kOverpaid: return true;
      default: return false;
    }
  };
  const bool titlesFirst = newer && v >= 1;
  for (const PositionRow& row : Positions(family)) {
    const int p = row.pos[col];
    // A negative position means this form lacks the control. 0 is different: the control is there,
    // but its field has a name such as P12A instead of a number.
    if (p < 0) continue;
    const std::string name = std::to_string(p);
    switch (row.ctrl) {
      case kExemptYear:
        if (Mark(kArt44_7f)) out.SetField(p == 0 ? "P12A" : name, std::to_string(ExemptionYear));
        continue;
      case kArt44_7f:
        if (Mark(kArt44_7f)) out.SetCheckField(name, "01");
        continue;
      case kMonths:
        // The half-years are interleaved from p. With p = 100, the amounts due for January to June
        // go to 100 to 105 and those paid to 118 to 123; due for July to December to 124 to 129,
        // with the year's total at 130; paid for July to December to 145 to 150, with the total at
        // 151. The later loops start at m = 6, so p + 39 + m begins at p + 45.
        for (int m = 0; m < 6; ++m) out.SetField(std::to_string(p + m), Printed(MonthDue[static_cast<std::size_t>(m)], 0, false));
        for (int m = 0; m < 6; ++m)
          out.SetField(std::to_string(p + 18 + m), Printed(MonthPaid[static_cast<std::size_t>(m)], 0, false));
        for (int m = 6; m < 12; ++m)
          out.SetField(std::to_string(p + 18 + m), Printed(MonthDue[static_cast<std::size_t>(m)], 0, false));
        out.SetField(std::to_string(p + 30), Printed(V(kAdvance), 0, false));
        for (int m = 6; m < 12; ++m)
          out.SetField(std::to_string(p + 39 + m), Printed(MonthPaid[static_cast<std::size_t>(m)], 0, false));
        out.SetField(std::to_string(p + 51), Printed(V(kAdvancesPaid), 0, false));
        continue;
      case kZeroText:
        out.SetField(name, "0");
        continue;
      case kInterest:
        for (int m = 0; m < 12; ++m)
          out.SetField(std::to_string(p + m), Printed(Interest[static_cast<std::size_t>(m)], 0, false));
        continue;
      // Written together with kAdditions below, whose position may be needed for the name of this
      // field.
      case kAdditionsTitles:
        continue;
      case kAdditions: {
        const int titles = PositionOf(family, kind, v, kAdditionsTitles);
        // Titles without a number of their own are named after the amount: an amount at position
        // 93 gives P93A.
        const std::string titlesName = titles == 0 ? "P" + name + "A" : std::to_string(titles);
        if (titlesFirst && titles >= 0) out.SetField(titlesName, AdditionsTitles);
        out.SetField(name, Printed(V(kAdditions), 2, false));
        if (!titlesFirst && titles >= 0) out.SetField(titlesName, AdditionsTitles);
        continue;
      }
      default: break;
    }
    switch (row.fmt) {
      case Fmt::M:
        // The consent is kept in its own member, not among the marks. An unticked box is written
        // as "00", not skipped.
        out.SetCheckField(name, (row.ctrl == kOppConsent ? OppConsent : Mark(row.ctrl)) ? "01" : "00");
        break;
      case Fmt::T:
        out.SetField(name, row.ctrl == kKrs ? Krs : row.ctrl == kOppPurpose ? OppPurpose : OppInfo);
        break;
      default:
        out.SetField(name, Printed(V(row.ctrl), estate::IsWholeZloty(row.ctrl) ? 0 : 2, shownZero(row.ctrl)));
        break;
    }
  }
  const FormInfo& f = Form(family, kind, v);
  const int e = f.attachFirst;
  // Counts go to offsets from e, and a zero count leaves its field unset. With e = 200, PIT/B goes
  // to 200, PIT/O to 206 and PIT/WZ to 210 for both kinds, while PIT/ZG goes to 202 when flat and
  // to 207 otherwise.
  auto field = [&](int offset, int count) {
    if (count > 0) out.SetField(std::to_string(e + offset), std::to_string(count));
  };
  // The amount is taken from kResearch from the second variant of the newer family on, and from
  // kBrCosts before that.
  const CAmount research = newer && v > 0 ? V(kResearch) : V(kBrCosts);
  const int br = research.IsZero() ? 0 : 1, ip = V(kPitIpTax).IsZero() ? 0 : 1;
  const int pitO = NeedsPitO() ? PitO.GetPageCount() : 0, zg = PitZG.CountCountries();
  const int wz = f.wzMark ? WzPageCount() : 0;
  field(0, PitB.GetPageCount());
  if (IsFlat()) {
    field(7, br);
    field(1, ip);
    field(2, zg);
  } else {
    field(1, br);
    field(3, ip);
    field(7, zg);
  }
  field(6, pitO);
  field(10, wz);
}

bool EstateReturn::PrintRun(int command, bool printDocNumber, EstateFocus& focus) {
  if (command != edekcmd::kPrintPositions && command != edekcmd::kPrintOnBlankForm &&
      command != edekcmd::kPrintFilledPdf)
    return false;
  const bool withAttachments = MsgBoxId(61216, MB_YESNO | MB_ICONQUESTION) == IDYES;
  const int v = variant;
  // Attachment pages are checked only when they are to be printed; otherwise a valid main page is
  // enough.
  if (withAttachments) {
    if (!ValidateReturn(v, focus)) return false;
    const bool research = !V(kBrCosts).IsZero() || (family == Family::Y2021 && !V(kResearch).IsZero());
    if (research && MsgBox("Załącznik PIT/BR trzeba sporządzić poza programem", MB_OKCANCEL | MB_ICONEXCLAMATION) !=
                        IDOK)
      return false;
    if (!V(kPitIpTax).IsZero() &&
        MsgBox("Załącznik PIT/IP trzeba sporządzić poza programem", MB_OKCANCEL | MB_ICONEXCLAMATION) != IDOK)
      return false;
  } else if (const int c = ValidateMainPage(v)) {
    focus = {EstatePage::Main, c};
    return false;
  }
  const bool listMode = command == edekcmd::kPrintPositions;
  EdekEdition edition = KitEdition(v);
  bool made = PrintEdekForm(command, edition, KitTarget(), [&](CMakeSth& out) {
    PrintInto(out, listMode, printDocNumber);
    return true;
  });
  if (!withAttachments) return made;
  // The print call stands left of the || because a form already made would otherwise short-circuit
  // it and the attachment would not print. made ends up true if at least one document was made.
  if (PitB.HasData()) made = PitB.PrintByCommand(command) || made;
  if (PitZG.CountCountries() > 0) made = PitZG.PrintByCommand(command) || made;
  if (NeedsPitO()) made = PitO.PrintByCommand(command) || made;
  if (WzPageCount() > 0)
    made = (family == Family::Y2019 ? Wz1.PrintByCommand(command) : Wz2.PrintByCommand(command)) || made;
  // The justification goes with a correction, so it is not printed for a first filing, nor with
  // the list of positions.
  if (!listMode && Purpose > 0 && !Justification.empty()) {
    made = !PrintOrdZu({true, Owner}, StoredDeclRef, OrdZuIdentityOf(), Justification).empty() || made;
  }
  return made;
}

}  // namespace estate
