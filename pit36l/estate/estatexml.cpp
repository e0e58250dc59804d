/*
 * Converts an estate return to its e-declaration XML and back. Both directions walk the same table
 * from Positions(family): a column picked from family, kind and form variant gives the number of
 * each row, so a change in the table moves writing and reading together. Writing first settles
 * which variant the tax year demands, refuses or asks, validates, and only then builds the head,
 * taxpayer, positions and attachments. Reading needs the head first, because the variant and tax
 * year found there decide how the positions and attachments are understood.
 */
#include <string>

#include "annualreturn/storedhead.h"
#include "edeclarations/xml/headxml.h"
#include "base/msgbox/msgbox.h"
#include "base/text/compose.h"
#include "edeclarations/attachments/attachments.h"
#include "edeclarations/xml/idblocks.h"
#include "ownertax/attachments/attachcore.h"
#include "pit36l/estate/estatereturn.h"
#include "pit36l/flat/positions.h"

namespace estate {
namespace {

using namespace ctl;

using flat::PosName;

// Relies on the controls from kRevenue to kAdvance being numbered as one block. A control inserted
// into that range is left out of the document whenever the business amounts are zero.
bool IsBusiness(int ctrl) { return ctrl >= kRevenue && ctrl <= kAdvance; }

}  // namespace

// The argument is the variant being written, which can differ from the stored variant member.
// PIT/WZ counts only where it travels inside the declaration: in the 2019 family from variant 1,
// in the 2021 family below variant 2. From 2021 variant 2 on it is a document of its own and gives
// no reason for a Zalaczniki element.
bool EstateReturn::HasAttachments(int v) const {
  const bool wz = family == Family::Y2019 ? v >= 1 : v < 2;
  return PitB.HasData() || PitZG.CountCountries() > 0 || NeedsPitO() || (wz && WzPageCount() > 0) ||
         (Purpose > 0 && !Justification.empty());
}

bool EstateReturn::WriteXml(XmlElemRef& declaration, XmlElemRef& wzAttachment, std::string& formName,
                            EdekFillerData& filler, std::string& symbol, bool sending, EstateFocus& focus) {
  // The stored variant is checked against the year here, before v is worked out; ReadXml applies
  // the same test to what it has read.
  if (const std::string refusal = YearRefusal(family, kind, variant, TaxYear); !refusal.empty()) {
    MsgBox(refusal, MB_OK | MB_ICONEXCLAMATION);
    return false;
  }
  // From here on v is the variant the tax year demands, while the member variant is the one the
  // return was made in. The document is built wholly from v.
  int v = FormVariantByYear(family, TaxYear);
  if (family == Family::Y2019) {
    if (v >= 2) {
      MsgBox("Za dany okres wymagana jest nowsza wersja zeznania.\nAutomatyczne przekształcenie do tej nowej wersji "
             "nie jest możliwe.\nProszę utworzyć zeznanie od nowa.",
             MB_OK | MB_ICONEXCLAMATION);
      return false;
    }
    formName = FormName(v);
    // With v at 2 or more already refused, the 2019 family goes on only with v 0, or with v 1 for
    // a return not made in variant 0. A change of form name in what remains can still be confirmed
    // further down.
    if (variant == 0 && v == 1) {
      MsgBox("Ministerstwo Finansów wymaga by zeznanie było postaci " + formName +
                 ".\nNie można wykonać automatycznego przekształcenia do tej postaci.\nUtwórz zeznanie od nowa.",
             MB_OK | MB_ICONEXCLAMATION);
      return false;
    }
  } else {
    formName = FormName(v);
    // The names are compared, not the variant numbers, so two variants that share a form name pass
    // without a refusal.
    if (formName != FormName(variant)) {
      MsgBox("Ministerstwo Finansów wymaga by zeznanie było postaci " + formName +
                 ".\nAutomatyczne przekształcenie do tej postaci nie jest możliwe.\nUtwórz zeznanie od nowa.",
             MB_OK | MB_ICONEXCLAMATION);
      return false;
    }
  }
  // Only purpose 2 demands a justification. Purpose 1 may go without one, and then no ORD-ZU is
  // written.
  if (Purpose == 2 && Justification.empty()) {
    MsgBoxId(59404, MB_OK | MB_ICONEXCLAMATION);
    return Fails(focus, EstatePage::OrdZu, 0);
  }
  if (family == Family::Y2019 && formName != FormName(variant)) {
    const std::string text = "Deklaracja zostanie " + std::string(sending ? "wysłana" : "zarejestrowana") +
                             " w postaci " + formName;
    // This is the one form change the user may accept. Cancel ends the attempt before anything is
    // validated or built.
    if (MsgBox(text, MB_OKCANCEL | MB_ICONEXCLAMATION) != IDOK) return false;
  }
  if (!ValidateReturn(v, focus)) return false;
  const FormInfo& f = Form(family, kind, v);
  symbol = Symbol();
  // The caller's earlier document is dropped before the new one is built in root. Root is handed
  // over only after the positions and the enclosed attachments have been written, so a refusal
  // among those never leaves a half-built declaration behind.
  declaration.Release();

  XmlElemRef root = XmlElemRef::New("Deklaracja");
  root.SetAttribute("xmlns", std::string(attach::kNamespaceHost) + std::string(f.nsPath));
  root.SetAttribute("xmlns:etd", std::string(attach::kNamespaceHost) + std::string(f.etdPath));
  // The head says only whether this is a correction. Which of the two purposes it is stands in P_7
  // among the positions.
  root.AppendChild(YearHeadXml({Symbol(), IsFlat() ? "PPL" : "PIT", f.systemCode, f.schemaVersion,
                                f.formVariant, Purpose != 0, "P_6", TaxYear, TaxOfficeCode}));

  XmlElemRef subject = XmlElemRef::New("Podmiot1");
  subject.SetAttribute("rola", "Podatnik");
  const TaxpayerIdFields& me = Persons[0];
  XmlSubject s;
  s.nip = me.nip;
  s.firstName = me.firstName;
  s.surname = me.lastName;
  s.birth = me.birthDate;
  // The person writer answers with an error text, empty on success. The PESEL is not copied into
  // the subject, so the taxpayer goes out by NIP, names and birth date.
  if (const std::string error = AppendPersonIdXml(subject, "Podatnik", s, true, "OsobaFizyczna", true, false);
      !error.empty()) {
    // The answer "C" stops the document like any other error but shows no message here.
    if (error != "C") MsgBox(error, MB_OK | MB_ICONEXCLAMATION);
    return false;
  }
  root.AppendChild(subject);

  XmlElemRef positions = XmlElemRef::New("PozycjeSzczegolowe");
  if (Purpose > 0) positions.AddChildText("P_7", Purpose == 2 ? "2" : "1");
  // The column follows v, not the stored variant, so the numbers are those of the form being sent.
  const int col = Column(family, kind, v);
  // One non-zero amount of these five is enough to write the business block by the usual rules of
  // its rows. With all five at zero the whole block is skipped, even rows whose format is an
  // Always one.
  const bool business = !V(kRevenue).IsZero() || !V(kCosts).IsZero() || !V(kIncome).IsZero() ||
                        !V(kLoss).IsZero() || !V(kAdvance).IsZero();
  const bool opp = !V(kOppAmount).IsZero();
  const bool additions = !V(kAdditions).IsZero();
  // Decides the order of two sibling elements: the titles go before the amount of the additions
  // from 2021 variant 1 on, and after it elsewhere.
  const bool titlesFirst = family == Family::Y2021 && v >= 1;
  // Starts at 11 and rises by one for each numbered position of the table, whether or not an
  // element is written for it. After the loop it must equal attachFirst, so a new kind of row has
  // to raise it by exactly as many numbers as it occupies.
  int counter = 11;
  for (const PositionRow& row : Positions(family)) {
    const int p = row.pos[col];
    // A negative place means the form has no such row. Zero is different: the row exists but is
    // lettered under another number, so it is handled without raising the counter.
    if (p < 0) continue;
    switch (row.ctrl) {
      case kExemptYear:
        if (Mark(kArt44_7f))
          positions.AddChildAmount(p == 0 ? "P_12A" : PosName(p), CAmount::FromParts(ExemptionYear, 0), 0, true);
        // Counted even when the mark is off and no year was written; only the lettered P_12A takes
        // no number.
        if (p != 0) ++counter;
        continue;
      // The table occupies p to p + 51, with each half-year's due and paid months in separate
      // runs. With p = 40 the due months are 40 to 45 and 64 to 69 with their total at 70, and the
      // paid months are 58 to 63 and 85 to 90 with their total at 91. The next row then starts at
      // 92, hence the 52. ReadPositions repeats these offsets, so both must change together.
      case kMonths: {
        for (int m = 0; m < 12; ++m) {
          const int due = m < 6 ? p + m : p + 24 + (m - 6);
          const int paid = m < 6 ? p + 18 + m : p + 45 + (m - 6);
          positions.AddChildAmount(PosName(due), MonthDue[static_cast<std::size_t>(m)], 0, false);
          positions.AddChildAmount(PosName(paid), MonthPaid[static_cast<std::size_t>(m)], 0, false);
        }
        positions.AddChildAmount(PosName(p + 30), V(kAdvance), 0, false);
        positions.AddChildAmount(PosName(p + 51), V(kAdvancesPaid), 0, false);
        counter += 52;
        continue;
      }
      case kInterest:
        for (int m = 0; m < 12; ++m)
          positions.AddChildAmount(PosName(p + m), Interest[static_cast<std::size_t>(m)], 0, false);
        counter += 12;
        continue;
      // A fixed "0" is written whatever the return holds, and ReadPositions therefore skips the
      // row.
      case kZeroText:
        positions.AddChildText(PosName(p), "0");
        ++counter;
        continue;
      // Only the number is counted here. The titles themselves are written together with the
      // amount of the additions, which controls their order.
      case kAdditionsTitles:
        if (p != 0) ++counter;
        continue;
      case kAdditions:
        ++counter;
        if (!additions) continue;
        {
          // Place 0 puts the titles under the amount's own number with the letter A: an amount at
          // 35 gives titles at 35A. In the amount-first order a negative place leaves them out.
          const int titles = PositionOf(family, kind, v, kAdditionsTitles);
          const std::string titlesName = titles == 0 ? PosName(p, "A") : PosName(titles);
          if (titlesFirst) positions.AddChildText(titlesName, NormalizeSpaces(AdditionsTitles));
          positions.AddChildAmount(PosName(p), V(kAdditions), 2, false);
          if (!titlesFirst && titles >= 0) positions.AddChildText(titlesName, NormalizeSpaces(AdditionsTitles));
        }
        continue;
      default: break;
    }
    // Counted before the tests below, so a row that is left out still uses up its number.
    ++counter;
    if (IsBusiness(row.ctrl) && !business) continue;
    // Without an amount for the OPP its number, purpose and consent are left out as well. OppInfo
    // is not in this list and is still written.
    if ((row.ctrl == kKrs || row.ctrl == kOppAmount || row.ctrl == kOppPurpose || row.ctrl == kOppConsent) && !opp)
      continue;
    // Exactly one row of each opposite pair survives these four tests. If kAdvMinusDue is 120,
    // only that row is kept; if it is zero, the kDueMinusAdv row is kept instead, even when it is
    // zero too. The pair kToPay and kOverpaid works the same way, decided by kOverpaid.
    if (row.ctrl == kDueMinusAdv && CAmount() < V(kAdvMinusDue)) continue;
    if (row.ctrl == kAdvMinusDue && !(CAmount() < V(kAdvMinusDue))) continue;
    if (row.ctrl == kToPay && CAmount() < V(kOverpaid)) continue;
    if (row.ctrl == kOverpaid && !(CAmount() < V(kOverpaid))) continue;
    const std::string name = PosName(p);
    switch (row.fmt) {
      case Fmt::M: {
        // The consent has a member of its own outside the marks, here and in ReadPositions.
        const bool on = row.ctrl == kOppConsent ? OppConsent : Mark(row.ctrl);
        if (on) positions.AddChildText(name, "1");
        break;
      }
      case Fmt::T:
        positions.AddChildText(name, row.ctrl == kKrs         ? Krs
                                     : row.ctrl == kOppPurpose ? OppPurpose
                                                               : OppInfo);
        break;
      case Fmt::A2: positions.AddChildAmount(name, V(row.ctrl), 2, false); break;
      case Fmt::A2Always: positions.AddChildAmount(name, V(row.ctrl), 2, true); break;
      case Fmt::Z: positions.AddChildAmount(name, V(row.ctrl), 0, false); break;
      case Fmt::ZAlways: positions.AddChildAmount(name, V(row.ctrl), 0, true); break;
      case Fmt::A1Always: positions.AddChildAmount(name, V(row.ctrl), 1, true); break;
    }
  }
  const int e = f.attachFirst;
  // Taken before the attachment marks are written, but judged only together with the block length
  // below.
  const bool numbered = counter == e;
  // The attachment information: kind 0 in the order of the numbers, kind 1
  // with PIT/BR (and the 2020 PIT/WZ) right after PIT/B.
  const CAmount research = family == Family::Y2019 || v == 0 ? V(kBrCosts) : V(kResearch);
  const bool pitB = PitB.HasData();
  // In the 2019 family PIT/WZ is marked only beside a PIT/B, in the 2021 family also without one.
  // A form without the mark's position never gets it.
  const bool wz = f.wzMark && WzPageCount() > 0 && (family == Family::Y2021 || pitB);
  auto mark = [&](int offset, bool on) {
    if (on) positions.AddChildText(PosName(e + offset), "1");
  };
  const int countries = PitZG.CountCountries();
  auto zg = [&](int offset) {
    if (countries > 0) positions.AddChildText(PosName(e + offset), std::to_string(countries));
  };
  mark(0, pitB);
  // The offsets give the position number, the order of the calls gives the place in the document,
  // and the two differ. With e = 200 the flat form writes research at 207 straight after PIT/B at
  // 200, then goes back to 201.
  if (IsFlat()) {
    mark(7, pitB && !research.IsZero());
    if (family == Family::Y2019) mark(10, wz);
    mark(1, !V(kPitIpTax).IsZero());
    zg(2);
    mark(6, NeedsPitO());
    if (family == Family::Y2021) mark(10, wz);
  } else {
    // This kind numbers the same attachments differently: with e = 200 research is 201, the IP tax
    // 203 and the PIT/ZG count 207, against 207, 201 and 202 in the flat form.
    mark(1, pitB && !research.IsZero());
    if (family == Family::Y2019) mark(10, wz);
    mark(3, !V(kPitIpTax).IsZero());
    mark(6, NeedsPitO());
    zg(7);
    if (family == Family::Y2021) mark(10, wz);
  }
  // The attachment part has 12 numbers, one fewer in the flat form and one fewer without the
  // PIT/WZ mark. A flat form without that mark has 10, so with e = 200 its last position must be
  // 209.
  const int block = 12 - (IsFlat() ? 1 : 0) - (f.wzMark ? 0 : 1);
  // Checks the position table against the form's own description. A row added to one and not to
  // the other ends here, with no document, instead of shifting amounts to wrong numbers.
  if (!numbered || e + block != f.lastPosition + 1) {
    MsgBoxId(11105, MB_OK | MB_ICONSTOP);
    return false;
  }
  root.AppendChild(positions);

  // Pouczenia is written exactly once, and only its place changes: after the attachments in these
  // flat forms, before them in all others.
  const bool lateInstructions = IsFlat() && (family == Family::Y2021 || v == 1);
  if (!lateInstructions) root.AddChildText("Pouczenia", "1");
  if (HasAttachments(v)) {
    XmlElemRef attachments = XmlElemRef::New("Zalaczniki");
    // The same variants as in HasAttachments, but the 2019 family also asks for a PIT/B to stand
    // beside it.
    const bool wzInside = WzPageCount() > 0 && (family == Family::Y2019 ? v >= 1 && pitB : v < 2);
    // The attachments are appended in a fixed order: PIT/B, the 2019 PIT/WZ, then PIT/ZG and
    // PIT/O, the 2021 PIT/WZ and ORD-ZU last. The flat form puts PIT/ZG before PIT/O, the other
    // kind the reverse.
    if (pitB && !PitB.WriteXml(attachments, IsFlat(), true)) return false;
    if (family == Family::Y2019 && wzInside && !Wz1.WriteXml(attachments)) return false;
    const bool pitO = NeedsPitO();
    if (IsFlat()) {
      if (countries > 0 && !PitZG.WriteXml(attachments, true)) return false;
      if (pitO && !PitO.WriteXml(attachments)) return false;
    } else {
      if (pitO && !PitO.WriteXml(attachments)) return false;
      if (countries > 0 && !PitZG.WriteXml(attachments, true)) return false;
    }
    if (family == Family::Y2021 && wzInside && !Wz2.WriteXml(attachments)) return false;
    // Every writer that refuses stops the document, the justification's too:
    // a correction never goes out without the reason it announces.
    if (Purpose > 0 && !Justification.empty() && !WriteOrdZuXml(Justification, attachments, f.ordZu)) return false;
    root.AppendChild(attachments);
  }
  if (lateInstructions) root.AddChildText("Pouczenia", "1");
  filler = FillerData();
  declaration = root;
  // From 2021 variant 2 on PIT/WZ gets a root of its own and goes back through wzAttachment, the
  // same document ReadXml takes as its last argument.
  if (family == Family::Y2021 && v >= 2 && WzPageCount() > 0) {
    XmlElemRef separate = XmlElemRef::New("Zalaczniki");
    if (!Wz2.WriteXml(separate)) return false;
    wzAttachment = separate;
  }
  return true;
}

// Reads straight into this object, and nothing is undone on failure: after false it holds a
// mixture of old and newly read values and must not be used as a return.
bool EstateReturn::ReadXml(const XmlElemRef& root, const EdekFillerData& filler, bool interactive,
                           const XmlElemRef& wzAttachment) {
  // Zeroed so that a document without a readable tax year is caught after the loop by TaxYear
  // still being 0.
  variant = 0;
  TaxYear = 0;
  StoredValues values(Symbol());
  for (XmlElemRef c = root.FirstChild(); c; c = c.NextSibling()) {
    const std::string name = c.GetName();
    if (name == "Naglowek") {
      // Recognises the form by its variant text and schema version together and takes the first
      // match. An unknown pair leaves the variant untouched and returns false. The PIT/O edition
      // is set here too, before any attachment is read.
      const auto accept = [&](const std::string& text, const std::string& schema) {
        int found = -1;
        for (int v = 0; v < VariantCount(family) && found < 0; ++v) {
          const FormInfo& f = Form(family, kind, v);
          if (f.formVariant == text && f.schemaVersion == schema) found = v;
        }
        if (found < 0) return false;
        variant = static_cast<std::uint8_t>(found);
        PitO.edition = static_cast<std::uint8_t>(Form(family, kind, found).pitO);
        return true;
      };
      annual::StoredHead head;
      if (!annual::ReadStoredHead(c, Symbol(), interactive, values, accept, head)) return false;
      if (head.purpose) Purpose = *head.purpose;
      if (head.taxYear) {
        TaxYear = *head.taxYear;
        // Years up to 2016 get -1 and years from 2017 get 0. PitB.ReadXml receives this answer, so
        // the head must come before the attachments.
        ShareAnswer = TaxYear < 2017 ? -1 : 0;
      }
      if (head.officeCode) TaxOfficeCode = *head.officeCode;
    } else if (name == "Podmiot1") {
      XmlSubject s;
      ReadPersonIdXml(c.FirstChild(), s, true);
      NoteUnreadSubject(s, values);
      Persons[0].nip = s.nip;
      Persons[0].pesel = s.pesel;
      Persons[0].firstName = s.firstName;
      Persons[0].lastName = s.surname;
      Persons[0].birthDate = s.birth;
    } else if (name == "PozycjeSzczegolowe") {
      ReadPositions(c, values);
    } else if (name == "Zalaczniki") {
      // The attachment pages must know their variant before they read. They also use the NIP, the
      // tax year and the share answer taken from earlier elements.
      SetAttachmentVariants(variant);
      // These readers report failure by a negative number, so a result of 0 is not an error.
      if (PitB.ReadXml(c, interactive, Persons[0].nip, TaxYear, ShareAnswer, false) < 0) return false;
      if (PitZG.ReadXml(c, interactive) < 0) return false;
      if (PitO.ReadXml(c, interactive) < 0) return false;
      if (family == Family::Y2021 && variant < 2 && Wz2.ReadXml(c, interactive, TaxYear, 1) < 0) return false;
      if (family == Family::Y2019 && variant == 1 && Wz1.ReadXml(c, interactive, TaxYear, 1) < 0) return false;
      ReadOrdZuXml(c, Justification);
    }
  }
  // Unreadable values are gathered during the loop and judged once here, so one message can cover
  // the whole document.
  if (TaxYear == 0 || !values.AllRead()) {
    if (interactive) MsgBox(values.Message(), MB_OK | MB_ICONEXCLAMATION);
    return false;
  }
  if (const std::string refusal = YearRefusal(family, kind, variant, TaxYear); !refusal.empty()) {
    if (interactive) MsgBox(refusal, MB_OK | MB_ICONEXCLAMATION);
    return false;
  }
  // Repeated because a document without Zalaczniki never reached the call in the loop, and the
  // separate PIT/WZ below needs it.
  SetAttachmentVariants(variant);
  if (family == Family::Y2021 && variant >= 2 && wzAttachment &&
      Wz2.ReadXml(wzAttachment, interactive, TaxYear, 1) < 0)
    return false;
  // PIT/O's caps as the return was written: the income, the income less the
  // exemptions and losses as read, the tax.
  PitO.returnKind = IsFlat() ? 3 : 1;
  PitO.estate = true;
  // Only a warning: the return is still read and opened.
  if (interactive && PitO.CarriesChildren())
    MsgBox("Zapisane zeznanie zawiera w części E. załącznika PIT/O dzieci lub ulgę na nie, a przedsiębiorstwu w "
           "spadku ulga na dzieci nie przysługuje (art. 27f ustawy o podatku dochodowym od osób fizycznych).\n"
           "Takiego zeznania nie można zarejestrować ani wysłać: utwórz je od nowa.",
           MB_OK | MB_ICONEXCLAMATION);
  PitO.donationBaseIncome[0] = V(kIncome);
  CAmount left = V(kIncome);
  // An income of 1000, an exemption of 600 and past losses of 700 leave 400 and then -300. The
  // 2019 family turns that into 0 at once, the 2021 family keeps the negative cap.
  for (int ctrl : {kExempt63a, kExempt63b, kPastLosses, kDeceasedLoss}) {
    left -= V(ctrl);
    if (family == Family::Y2019 && left.IsNegative()) left = CAmount();
  }
  PitO.incomeCap[0] = left;
  PitO.taxCap[0] = V(kTax);
  // The declaration gives only the office's code; its name comes from the filler data.
  TaxOfficeName = filler.US;
  return true;
}

// The reading counterpart of the position loop in WriteXml. The stored variant must already be
// set, since it picks the column; t also receives values, which ReadXml examines afterwards.
void EstateReturn::ReadPositions(const XmlElemRef& from, StoredValues& values) {
  const flat::PositionTexts t(from, 170, values);
  auto text = [&](int n) { return t.Text(n); };
  auto amount = [&](int n) { return t.Amount(n); };
  // Only "2" changes anything; otherwise the purpose taken from the head stands.
  if (text(7) == "2") Purpose = 2;
  const int col = Column(family, kind, variant);
  for (const PositionRow& row : Positions(family)) {
    const int p = row.pos[col];
    if (p < 0) continue;
    switch (row.ctrl) {
      case kExemptYear:
        ExemptionYear = p == 0 ? t.WholeLettered("12A", 0, 9999) : t.Whole(p, 0, 9999);
        continue;
      case kMonths:
        for (int m = 0; m < 12; ++m) {
          MonthDue[static_cast<std::size_t>(m)] = amount(m < 6 ? p + m : p + 24 + (m - 6));
          MonthPaid[static_cast<std::size_t>(m)] = amount(m < 6 ? p + 18 + m : p + 45 + (m - 6));
        }
        V(kAdvance) = amount(p + 30);
        V(kAdvancesPaid) = amount(p + 51);
        continue;
      case kInterest:
        for (int m = 0; m < 12; ++m) Interest[static_cast<std::size_t>(m)] = amount(p + m);
        continue;
      case kZeroText: continue;
      case kAdditionsTitles: {
        const int additions = PositionOf(family, kind, variant, kAdditions);
        // Titles without a number of their own are looked up under the amount's number: additions
        // at 35 are read from "35A".
        AdditionsTitles = p == 0 ? t.Lettered(std::to_string(additions) + "A") : text(p);
        continue;
      }
      default: break;
    }
    switch (row.fmt) {
      case Fmt::M:
        // A missing or different text clears the mark, so an old setting does not survive the
        // reading.
        if (row.ctrl == kOppConsent) OppConsent = text(p) == "1";
        else Marks[row.ctrl] = text(p) == "1";
        break;
      case Fmt::T:
        (row.ctrl == kKrs ? Krs : row.ctrl == kOppPurpose ? OppPurpose : OppInfo) = text(p);
        break;
      default:
        V(row.ctrl) = amount(p);
        break;
    }
  }
  // The base after the deductions stands again at the income of section G.
  if (family == Family::Y2021 && Has(kIncomeG)) V(kBase) = V(kIncomeG);
  // An edition without a row for the income of section G takes it from the base, the reverse of
  // the line above. Either way both controls end up equal in the 2021 family.
  if (family == Family::Y2021 && !Has(kIncomeG)) V(kIncomeG) = V(kBase);
}

}  // namespace estate
