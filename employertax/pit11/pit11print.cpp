/*
 * Puts the data of a PIT-11 onto the numbered positions of the printed form, through a
 * Pit11FieldWriter over the caller's CMakeSth. WritePit11Positions writes the heading at fixed
 * positions and takes the amounts from the field table of the edition. WritePit11OldPositions does
 * the same for the older editions, whose heading shifts from one to another, so it works out the
 * positions as it goes. Both return the writer's ok() at the end and do not stop at a single
 * field.
 */
#include "employertax/pit11/pit11print.h"

#include "base/dict/dict.h"
#include "base/text/identifiers.h"
#include "base/text/datetext.h"
#include "docgen/forms/makesth.h"
#include "edeclarations/kit/edekkit.h"
#include "employertax/pit11/printwriter.h"

bool WritePit11Positions(const Pit11Data& d, CMakeSth& out, int mode, const std::string& refNo) {
  Pit11FieldWriter w(out, mode);
  const int e = d.edition;
  // The PESEL is used only when there is no NIP. The mask name and its length have to change
  // together with the kind of identifier.
  if (d.payer.nip.empty() && !d.payer.pesel.empty()) {
    w.Text(1, w.Prefixed("PESEL ", d.payer.pesel));
    w.Mask("1P", 18);
  } else {
    w.Text(1, w.Prefixed("NIP ", d.payer.nip));
    w.Mask("1N", 7);
  }
  if (!refNo.empty()) w.Text(2, refNo);
  w.Text(4, std::to_string(PackedYear(d.to)));
  w.Amount(5, CAmount::FromParts(d.number, 0), 0);
  w.Text(6, d.officeName);
  // In a check pattern the index of the 1 selects the box, and index 0 stays 0: "010" is the first
  // box, "001" the second.
  w.Check("7", d.correction ? "001" : "010");
  w.Check("8", d.payer.natural ? "001" : "010");
  std::string payerText = d.payer.fullName;
  if (d.payer.natural) {
    payerText = d.payer.surname + " " + d.payer.firstName + ", " + FormatPackedDate(d.payer.birth);
    if (d.payer.estate) payerText += ", w spadku";
  }
  w.Text(d.payer.natural ? 10 : 9, payerText);
  const Pit11Taxpayer& t = d.taxpayer;
  w.Check("11", t.IsResident() ? "010" : "001");
  if (t.byNip) {
    // A NIP of ten nines counts as no number: the writer gets empty text in its place.
    w.Text(12, w.Prefixed("NIP ", t.nip == "9999999999" ? std::string() : t.nip));
    w.Mask("20N", 7);
  } else {
    w.Text(12, w.Prefixed("PESEL ", t.pesel));
    w.Mask("20P", 18);
  }
  if (!t.foreignId.empty()) {
    w.Text(13, t.foreignId);
    w.Text(14, ForeignIdKindText(t.foreignIdKind, true).value_or(""));
    w.Text(15, LookupCodeText("country", t.foreignIdCountry, true));
  }
  w.Text(16, t.surname);
  w.Text(17, t.firstName);
  w.Text(18, FormatDateDMY(t.birth));
  const std::string address[9] = {t.countryName, t.voivodeship, t.county, t.commune, t.street,
                                  t.house,       t.flat,        t.town,   t.postalCode};
  for (int i = 0; i < 9; ++i) w.Text(19 + i, address[i]);
  // The cost kind is marked only when one of these three amounts is not zero. CostKind() is used
  // as an index into five characters, so it must stay within 0 to 4.
  if (!d.Amount(5815).IsZero() || !d.Amount(5824).IsZero() || !d.Amount(5946).IsZero()) {
    std::string pattern = "00000";
    pattern[static_cast<std::size_t>(d.CostKind())] = '1';
    w.Check("28", pattern);
  }
  bool anyRevenue = false;
  for (const Pit11Field& f : Pit11Fields()) {
    if (!Pit11EditionHas(e, f)) continue;
    const int p = Pit11Position(e, f.ctrl);
    switch (f.role) {
      case Pit11Role::kCostKind:
        // Already written above, at position 28.
        break;
      case Pit11Role::kKindText:
        // The revenue belonging to a kind text has the control number four higher, as 5925 for
        // 5921. A text without revenue is left out. Rows count from 1 here, the texts from 0.
        if (!d.Amount(f.ctrl + 4).IsZero()) w.Text(p, d.kindTexts[static_cast<std::size_t>(f.row - 1)]);
        break;
      case Pit11Role::kKindRevenue:
        if (!d.Amount(f.ctrl).IsZero()) w.Amount(p, d.Amount(f.ctrl), 2);
        break;
      case Pit11Role::kArt21:
        w.Check(std::to_string(p), d.art21[static_cast<std::size_t>(f.row)] ? "01" : "00");
        break;
      case Pit11Role::kPitR:
        w.Check(std::to_string(p), d.pitR ? "010" : "001");
        break;
      default:
        // Advances are written with 0 as the last argument, the other amounts with 2. Shown()
        // gives the value the form displays, while the test below looks at the entered amount.
        w.Amount(p, d.Shown(f), f.role == Pit11Role::kAdvance ? 0 : 2);
        if ((f.role == Pit11Role::kRevenue || f.role == Pit11Role::kSubRevenue || f.ctrl == 5867 ||
             f.ctrl == 5870) &&
            !d.Amount(f.ctrl).IsZero())
          anyRevenue = true;
    }
  }
  const std::string signer = d.fillerFirstName + " " + d.fillerSurname;
  // The signer goes to the two positions after the last one of the edition: the first when a
  // revenue or a contribution under 5867 or 5870 was found, the second when the F total is not
  // zero. Both, one or neither may be filled.
  const int after = Pit11EditionAt(e).lastPosition + 1;
  if (anyRevenue) w.Text(after, signer);
  if (!d.FTotal().IsZero()) w.Text(after + 1, signer);
  return w.ok();
}

bool WritePit11OldPositions(const Pit11OldData& d, CMakeSth& out, int mode, const std::string& refNo) {
  Pit11FieldWriter w(out, mode);
  // Must be the index of an existing edition, 0 to 8, since the comparisons below and the position
  // lookups depend on it.
  const int e = d.edition;
  const bool first = e == 0;
  const std::string payerNip = first ? d.payer.nip : DigitsOnly(d.payer.nip);
  if (e == 8 && payerNip.empty() && !d.payer.pesel.empty()) {
    w.Text(1, w.Prefixed("PESEL ", d.payer.pesel));
    w.Mask("1P", 18);
  } else {
    w.Text(1, e == 8 ? w.Prefixed("NIP ", payerNip) : payerNip);
    if (e == 8) w.Mask("1N", 7);
  }
  if (!refNo.empty()) w.Text(2, refNo);
  if (first) {
    w.Text(4, FormatPackedDate(d.from));
    w.Text(5, FormatPackedDate(d.to));
  } else if (e != 4) {
    char year[8];
    std::snprintf(year, sizeof year, "%4d", PackedYear(d.from));
    w.Text(4, year);
  }
  // Edition 0 has two dates at 4 and 5 where the others have one position, so its office, purpose
  // and payer kind stand at 6, 7 and 8 instead of 5, 6 and 7.
  const int head = first ? 6 : 5;
  w.Text(head, d.officeName);
  w.Check(std::to_string(head + 1), d.correction ? "001" : "010");
  w.Check(std::to_string(head + 2), d.payer.natural ? "001" : "010");
  std::string payerText = d.payer.fullName + ", " + d.payerRegon;
  if (d.payer.natural) {
    payerText = d.payer.surname + ", " + d.payer.firstName + ", " + FormatPackedDate(d.payer.birth);
    if (e < 2) payerText += ", " + d.payer.pesel;
    if (e == 8 && d.payer.estate) payerText += ", w spadku";
  }
  w.Text(first || d.payer.natural ? 9 : 8, payerText);
  // Up to edition 2 the payer's address takes positions 10 to 19, which is why the taxpayer's
  // identifier starts at 20 there and at 10 in editions 3 and 4.
  if (e <= 2) {
    const XmlAddress& a = d.payerAddress;
    const std::string address[10] = {a.country, a.voivodeship, a.county,   a.commune,    a.street,
                                     a.house,   a.flat,        a.locality, a.postalCode, a.postOffice.value_or("")};
    for (int i = 0; i < 10; ++i) w.Text(10 + i, address[i]);
  }
  const Pit11Taxpayer& t = d.taxpayer;
  int next;  // the taxpayer's identifier
  if (e >= 5) {
    w.Check("10", t.IsResident() ? "010" : "001");
    next = 11;
  } else {
    next = e <= 2 ? 20 : 10;
  }
  if (first) {
    w.Text(next, t.nip);
  } else if (t.byNip) {
    w.Text(next, w.Prefixed("NIP ", t.nip == "9999999999" ? std::string() : t.nip));
    w.Mask("20N", 7);
  } else {
    w.Text(next, w.Prefixed("PESEL ", t.pesel));
    w.Mask("20P", 18);
  }
  ++next;
  // From edition 5 positions 12 to 14 are kept for the foreign identifier, even when it is not
  // written, so the surname is set to 15 in either case.
  if (e >= 5) {
    if (!t.IsResident() && !t.foreignId.empty()) {
      w.Text(12, t.foreignId);
      w.Text(13, ForeignIdKindText(t.foreignIdKind, true).value_or(""));
      w.Text(14, LookupCodeText("country", t.foreignIdCountry, true));
    }
    next = 15;
  }
  w.Text(next++, t.surname);
  w.Text(next++, t.firstName);
  w.Text(next++, FormatDateDMY(t.birth));
  // Edition 0 has the NIP and the PESEL at separate positions, which moves its address on by one:
  // it starts at 25, against 24 in editions 1 and 2.
  if (first) w.Text(next++, t.pesel);
  const std::string address[10] = {t.countryName, t.voivodeship, t.county, t.commune,    t.street,
                                   t.house,       t.flat,        t.town,   t.postalCode, d.taxpayerPostOffice};
  for (int i = 0; i < 10; ++i) w.Text(next + i, address[i]);

  const Pit11OldEdition& ed = Pit11OldEditionAt(e);
  // For someone with several employments and raised costs CostKind() is 1 + 1 + 2 = 4, and the
  // pattern becomes "00001".
  if (!d.Amount(5815).IsZero()) {
    std::string pattern = "00000";
    pattern[static_cast<std::size_t>(d.CostKind())] = '1';
    w.Check(std::to_string(ed.firstPosition), pattern);
  }
  const auto& rows = Pit11OldRows();
  for (std::size_t r = 0; r < rows.size(); ++r) {
    const Pit11OldRow& row = rows[r];
    for (int ctrl : {row.revenue, row.costs, row.exempt})
      if (ctrl) w.Amount(Pit11OldPosition(e, ctrl), d.Amount(ctrl), 2);
    // The income is computed from the row index, not read from the amounts, and a loss is shown as
    // zero.
    if (row.income) w.Amount(Pit11OldPosition(e, row.income), d.Income(static_cast<int>(r)), 2);
    if (row.advance) w.Amount(Pit11OldPosition(e, row.advance), d.Amount(row.advance), 0);
  }
  namespace o = pit11old;
  // Pit11OldPosition gives 0 for a control the edition does not have. Skipping those lets one list
  // serve all the editions.
  for (int ctrl : {o::kZeroCostRevenue, o::kSocial, o::kSocialForeign, o::kHealth, o::kHealthForeign, o::kHarvest,
                   5925, 5926, 5927, o::kScholarship, o::kExemptAbroad, o::kForeignAid})
    if (const int p = Pit11OldPosition(e, ctrl)) w.Amount(p, d.Amount(ctrl), 2);
  if (e == 8) {
    // The kind revenues were written by the loop above; here their texts follow, each only where
    // its revenue is not zero.
    for (int i = 0; i < 3; ++i)
      if (!d.Amount(o::kKindRevenues[i]).IsZero())
        w.Text(Pit11OldPosition(e, o::kKindTexts[i]), d.kindTexts[static_cast<std::size_t>(i)]);
    w.Amount(Pit11OldPosition(e, o::kFTotal), d.FTotal(), 2);
  }
  // The filler's first name and surname take the two positions right after this box, whatever the
  // amounts are.
  w.Check(std::to_string(ed.pitRPosition), d.pitR ? "010" : "001");
  w.Text(ed.pitRPosition + 1, d.fillerFirstName);
  w.Text(ed.pitRPosition + 2, d.fillerSurname);
  return w.ok();
}
