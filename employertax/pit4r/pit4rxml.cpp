/*
 * Turns a filled PIT-4R form into its XML declaration and reads a stored declaration back into the
 * form. Both directions take their position numbers from Pit4rLayoutOf, so a change to an
 * edition's layout moves writer and reader together. Building runs the checks in the form's own
 * edition, switches to the edition g that the year requires, then adds payer, positions,
 * instructions and attachments in that order. Reading has to find the edition first, because the
 * layout and the shared reader depend on d.variant; unreadable values collect in one StoredValues
 * and are reported together at the end.
 */
#include "employertax/pit4r/pit4rxml.h"

#include <cstdlib>
#include <map>

#include "base/msgbox/msgbox.h"
#include "edeclarations/kit/edekkit.h"
#include "edeclarations/register/edekregister.h"
#include "edeclarations/xml/idblocks.h"
#include "employertax/pit4/pit4form.h"
#include "employertax/pit11/storedxml.h"

namespace {

constexpr const char* kPit4rSymbol = "PIT-4R";
constexpr int kOrdZuCtrl = 5734;
// One bound for all editions, because the positions are read before the edition of the document is
// known.
constexpr int kPit4rMaxPosition = 199;

// Rows 0 to 12 in the order the negative check walks them.
bool CheckNotNegative(const Pit4rData& d, Pit4rPrompter& ui) {
  // The layout of the form's edition, not of the one to be written, so the number in the message
  // is the one the user sees.
  const Pit4rLayout l = Pit4rLayoutOf(d.variant);
  for (int row = kWageAdvances; row <= kToTransfer; ++row)
    for (int m = 0; m < 12; ++m) {
      const int n = l.rows[static_cast<std::size_t>(row)][static_cast<std::size_t>(m)];
      // Position 0 means the edition has no such cell, so a value left there cannot block the
      // declaration.
      if (n != 0 && d.At(row, m).IsNegative()) {
        ui.Tell("Poz." + std::to_string(n) + " nie może być ujemna", 0);
        return false;
      }
    }
  return true;
}

std::string Whole(CAmount a) { return a.FormatEx(false, 0, true, false, false); }
std::string Cents(CAmount a) { return a.FormatEx(false, 2, true, false, false); }

void AddPositions(XmlElemRef& pos, const Pit4rData& d, int g) {
  const Pit4rLayout l = Pit4rLayoutOf(g);
  const auto count = [&](int m) {
    const std::uint16_t c = d.counts[static_cast<std::size_t>(m)];
    if (c != 0) AddYearlyPosition(pos, l.counts[static_cast<std::size_t>(m)], std::to_string(c));
  };
  const auto wage = [&](int m) {
    const CAmount a = d.At(kWageAdvances, m);
    if (!a.IsZero()) AddYearlyPosition(pos, l.rows[kWageAdvances][static_cast<std::size_t>(m)], Whole(a));
  };
  // Counts and wage advances go half-year by half-year. Edition 0 alternates them (count 1, wage
  // 1, count 2, ...), the others write six counts and then six wages; half 1 covers months 6 to
  // 11.
  for (int half = 0; half < 2; ++half) {
    if (g == 0) {
      for (int m = half * 6; m < half * 6 + 6; ++m) count(m), wage(m);
    } else {
      for (int m = half * 6; m < half * 6 + 6; ++m) count(m);
      for (int m = half * 6; m < half * 6 + 6; ++m) wage(m);
    }
  }
  // The other rows in the order of their positions.
  std::map<int, std::pair<int, int>> byPosition;  // position: row, month
  // The map sorts by position, since row order need not be position order. The wage row is left
  // out because the loop above has written it.
  for (int row = kOtherAdvances; row < kPit4rRows; ++row)
    for (int m = 0; m < 12; ++m)
      if (const int n = l.rows[static_cast<std::size_t>(row)][static_cast<std::size_t>(m)]) byPosition[n] = {row, m};
  bool reduced = false;
  // One month with a reduction above zero is enough to answer the choice with "1".
  for (int m = 0; m < 12; ++m) reduced |= CAmount() < d.At(kMonthReduction, m);
  for (const auto& [n, rm] : byPosition) {
    const auto [row, m] = rm;
    // The choice has no cell of its own in the map, so it is written just before its successor: a
    // choice at 150 goes out when n reaches 151. This stands ahead of the zero test below, so it
    // appears even if that amount is zero and left out.
    if (l.choice && n == l.choice + 1) AddYearlyPosition(pos, l.choice, reduced ? "1" : "2");
    const CAmount a = d.At(row, m);
    // The amount to transfer is written even when zero; the other rows drop zero amounts.
    if (row == kToTransfer)
      AddYearlyPosition(pos, n, Whole(a));
    else if (!a.IsZero())
      AddYearlyPosition(pos, n, row == kMonthReduction || row == kToPay ? Cents(a) : Whole(a));
  }
  const std::string explanation = JoinExplanationLines(d.explanation.data(), d.explanation.size(), "\r\n");
  if (!explanation.empty()) AddYearlyPosition(pos, l.explanation, explanation);
  // The number advances for each listed month whatever its flag, so the first listed month always
  // takes firstPostponement.
  int n = l.firstPostponement;
  for (int m : l.postponedMonths) pos.AddChildChoice("P_" + std::to_string(n++), d.postponed[static_cast<std::size_t>(m)], false);
}

// The number the running count reaches after the last position of the edition.
int NextPosition(int g) {
  const Pit4rLayout l = Pit4rLayoutOf(g);
  // With a first flag at 190 and six months this gives 196, which fits an edition whose last
  // position is 195.
  return l.firstPostponement + static_cast<int>(l.postponedMonths.size());
}

void AddPit4rInstructions(XmlElemRef& root, int g) {
  if (g <= 1) {
    root.AddChildText("Pouczenie", Pit4rPaymentWarning(g));
    root.AddChildText("Oswiadczenie", Pit4rStatement(g));
  } else if (g <= 5) {
    root.AddChildText("Pouczenie1", Pit4rPaymentWarning(g));
    root.AddChildText("Pouczenie2", Pit4rStatement(g));
    if (g >= 4) root.AddChildText("Objasnienie", Pit4rRoundingNote(g));
  } else {
    root.AddChildText("Pouczenia", "1");
  }
}

}  // namespace

EdekEdition Pit4rKitEdition(int variant) {
  const Pit4rVariant& v = Pit4rVariantAt(variant);
  return {kPit4rSymbol, v.name, v.systemCode, v.schemaVersion, v.variant, SchemaUri(v.nameSpace), v.printTemplate};
}

XmlElemRef BuildPit4rXml(Pit4rData& d, bool sending, Pit4rPrompter& ui, std::string& formName,
                         EdekFillerData& filler) {
  if (!CheckTaxOfficeCode(d.officeCode, true)) return {};  // told
  if (d.year < 2009) {
    ui.Tell("Rok nie może być wcześniejszy niż 2009", 0);
    return {};
  }
  if (d.variant >= 8 && d.correctionKind == 2 && d.justification.empty()) {
    ui.Tell(LoadStringId(59404), kOrdZuCtrl);
    return {};
  }
  // Comes before the conversion below, which can still be refused or cancelled.
  if (!CheckNotNegative(d, ui)) return {};
  const int g = Pit4rRequiredVariant(d.year);
  const Pit4rVariant& gv = Pit4rVariantAt(g);
  // Compares the names as text, not the indexes, so two table entries with the same name convert
  // without a question.
  if (std::string(gv.name) != Pit4rVariantAt(d.variant).name) {
    if (d.variant < 7 && g >= 7) {
      ui.Tell(std::string("Za dany okres obowiązuje ") + gv.name +
                  ". Nie można automatycznie przekształcić deklaracji do tej postaci. Utwórz deklarację od nowa.",
              0);
      return {};
    }
    if (!ui.AskOkCancel(std::string("Deklaracja zostanie ") + (sending ? "wysłana" : "zarejestrowana") +
                        " w postaci " + gv.name))
      return {};
    // Crossing into edition 8 reduces any correction to kind 1. The justification test above
    // looked at the old edition, so kind 2 must not slip through here unchecked.
    if (d.variant < 8 && g >= 8) d.correctionKind = d.correctionKind != 0 ? 1 : 0;
  }
  // Set before the remaining refusals, so a caller may find formName changed although null came
  // back; filler is filled only on success.
  formName = gv.name;
  // The zzu prefix is declared just for editions 1 to 5 with a justified correction. The limit
  // must agree with the 6 given to AppendYearlyAttachments below, from which the other kind of
  // attachment is used.
  XmlElemRef root = NewYearlyDeclaration(
      {kPit4rSymbol, gv.systemCode, gv.variant, gv.schemaVersion, gv.nameSpace, gv.typesSpace}, d,
      g >= 1 && g <= 5 && d.IsCorrection() && !d.justification.empty());
  const std::string message = AppendYearlyPayer(root, d, g, 1, 5);
  if (!message.empty()) {
    ui.Tell(message, 0);
    return {};
  }
  XmlElemRef pos = XmlElemRef::New("PozycjeSzczegolowe");
  root.AppendChild(pos);
  if (g >= 8 && d.correctionKind != 0) pos.AddChildText("P_7", d.correctionKind == 2 ? "2" : "1");
  AddPositions(pos, d, g);
  // Catches a layout that disagrees with the edition table before a misnumbered document leaves.
  if (NextPosition(g) != gv.lastPosition + 1) {
    ui.Tell(kNumberingError, 0);
    return {};
  }
  AddPit4rInstructions(root, g);
  AppendYearlyAttachments(root, d, g, 6, gv.ordZu);
  filler = YearlyFiller(d, g);
  return root;
}

bool ReadPit4rXml(const XmlElemRef& root, const EdekFillerData& filler, Pit4rData& d, Pit4rPrompter& ui) {
  StoredValues values("PIT-4R");
  StoredDocument s = ReadYearlyDocument(root, kPit4rMaxPosition, d, values);
  d.variant = FindStoredEdition(s, kPit4rVariants, Pit4rVariantAt);
  if (d.variant < 0) {
    // Leaves a valid index in d, since the search gives a negative one when nothing matches.
    d.variant = 0;
    ui.Tell(UnsupportedEditionText("PIT-4R", s.variant, s.schema), 0);
    return false;
  }
  if (d.year == 0) {
    MsgBox(values.Message(), MB_OK | MB_ICONEXCLAMATION);
    return false;
  }
  std::map<int, std::string>& positions = s.positions;
  // A corrected document from edition 8 with "2" in position 7 gives kind 2; other corrected
  // documents give 1.
  d.correctionKind = s.corrected ? (d.variant >= 8 && positions[7] == "2" ? 2 : 1) : 0;
  const Pit4rLayout l = Pit4rLayoutOf(d.variant);
  const auto amount = [&positions, &values](int n) {
    // Indexing the map adds an empty text for a position the document lacks, so an omitted amount
    // reaches the reader as empty.
    return values.Amount(FieldNameP(n), positions[n]);
  };
  for (int m = 0; m < 12; ++m) {
    const int count = l.counts[static_cast<std::size_t>(m)];
    d.counts[static_cast<std::size_t>(m)] =
        static_cast<std::uint16_t>(values.Integer(FieldNameP(count), positions[count], 0, 65535));
    // Cells without a position in this edition are not touched and keep what d held before.
    for (int row = 0; row < kPit4rRows; ++row)
      if (const int n = l.rows[static_cast<std::size_t>(row)][static_cast<std::size_t>(m)]) d.At(row, m) = amount(n);
  }
  const std::vector<std::string> lines =
      SplitExplanationLines(positions[l.explanation], kPit4rExplanationLines, kPit4ExplanationChars);
  // The copy checks no bounds: d.explanation must have room for kPit4rExplanationLines lines.
  std::copy(lines.begin(), lines.end(), d.explanation.begin());
  int n = l.firstPostponement;
  for (int m : l.postponedMonths) d.postponed[static_cast<std::size_t>(m)] = positions[n++] == "1";
  // Needs d.variant set above. The address limit 1 and the attachment limit 6 mirror the values
  // used when building.
  TakeYearlyStored(root, s, filler, d.variant <= 1, 6, d);
  NoteUnreadSubject(d.payer, values);
  if (!values.AllRead()) {
    MsgBox(values.Message(), MB_OK | MB_ICONEXCLAMATION);
    return false;
  }
  return true;
}
