#include "employertax/pit8ar/pit8arxml.h"

#include <cstdlib>

#include "base/msgbox/msgbox.h"
#include "docgen/forms/makesth.h"
#include "edeclarations/kit/edekkit.h"
#include "employertax/pit11/storedxml.h"
#include "employertax/pit4r/yearlyxml.h"

namespace {

constexpr const char* kSymbol8ar = "PIT-8AR";
constexpr int kOrdZuButton = 5734;
constexpr int kMaxPosition8ar = 519;

// Whether row r of edition d is written with two decimals in edition g: the
// interest rows from g's first (three from edition 7, two before) and the
// sum and transfer rows, from edition 2.
bool TwoDecimals(const Pit8arData& d, int g, int r, int gRow) {
  if (g < 2) return false;
  if (r == d.SumRow() || r == d.TransferRow()) return true;
  const int start = Pit8arVariantAt(g).twoDecimalStart;
  return gRow >= start && gRow < start + (g > 6 ? 3 : 2);
}

// The row of edition g that row r of the form's edition d takes: after the
// IKZE row (inserted in edition 5) and the six PPK rows (edition 9) the
// older editions' rows move down.
int RowInEdition(int d, int g, int r) {
  if (d <= 4 && g > 4 && r >= 4) return r + 1;
  if (d >= 5 && d <= 8 && g > 8 && r >= 24) return r + 6;
  return r;
}

std::string Amount(CAmount a, bool cents) { return a.FormatEx(false, cents ? 2 : 0, true, false, false); }

bool AnyReduction(const Pit8arData& d) {
  for (const CAmount& a : d.monthReduction)
    if (CAmount() < a) return true;
  return false;
}

void AddPit8arInstructions(XmlElemRef& root, int g) {
  if (g <= 2) {
    root.AddChildText("Pouczenie", Pit8arPaymentWarning(g));
    root.AddChildText("Oswiadczenie", Pit8arStatement(g));
  } else if (g <= 6) {
    root.AddChildText("Pouczenie1", Pit8arPaymentWarning(g));
    root.AddChildText("Pouczenie2", Pit8arStatement(g));
  } else {
    root.AddChildText("Pouczenia", "1");
  }
}

std::string Refusal(const char* name, const char* tail) {
  return std::string("Ministerstwo Finansów wymaga by deklaracja była postaci ") + name + ".\n" + tail;
}

}  // namespace

EdekEdition Pit8arKitEdition(int variant) {
  const Pit8arVariant& v = Pit8arVariantAt(variant);
  return {kSymbol8ar, v.name, v.systemCode, v.schemaVersion, v.variant, SchemaUri(v.nameSpace), v.printTemplate};
}

XmlElemRef BuildPit8arXml(Pit8arData& d, bool sending, Pit4rPrompter& ui, std::string& formName,
                          EdekFillerData& filler) {
  if (!CheckTaxOfficeCode(d.officeCode, true)) return {};  // told
  if (d.year < 2007) {
    ui.Tell("Rok nie może być wcześniejszy niż 2007", 0);
    return {};
  }
  if (d.variant >= 8 && d.correctionKind == 2 && d.justification.empty()) {
    ui.Tell(LoadStringId(59404), kOrdZuButton);
    return {};
  }
  const int dv = d.variant;
  const int g = Pit8arRequiredVariant(d.year);
  const Pit8arVariant& gv = Pit8arVariantAt(g);
  if (!((dv >= 7 && (dv >= 12 || g < 12)) || (dv < 7 && g < 7))) {
    ui.Tell(Refusal(gv.name, "Nie można wykonać automatycznego przekształcenia do tej postaci.\nUtwórz deklarację od nowa."),
            0);
    return {};
  }
  if (sending && dv <= 8 && g >= 9) {
    ui.Tell(Refusal(gv.name, "Trzeba zarejestrować i uzupełnić deklarację w tej postaci, zanim się ją wyśle."), 0);
    return {};
  }
  if (std::string(gv.name) != Pit8arVariantAt(dv).name) {
    if (!ui.AskOkCancel(std::string("Deklaracja zostanie ") + (sending ? "wysłana" : "zarejestrowana") +
                        " w postaci " + gv.name))
      return {};
    if (dv < 8 && g >= 8) d.correctionKind = d.correctionKind != 0 ? 1 : 0;
  }
  const Pit8arLayout own = Pit8arLayoutOf(dv);
  for (int r = 0; r < static_cast<int>(d.rows.size()); ++r)
    for (int m = 0; m < 12; ++m)
      if (d.At(r, m).IsNegative()) {
        ui.Tell("Poz." + std::to_string(own.Row(r, m)) + " nie może być ujemna", 0);
        return {};
      }
  formName = gv.name;
  XmlElemRef root = NewYearlyDeclaration({kSymbol8ar, gv.systemCode, gv.variant, gv.schemaVersion, gv.nameSpace,
                                          gv.typesSpace},
                                         d, g >= 1 && g <= 6 && d.IsCorrection() && !d.justification.empty());
  const std::string message = AppendYearlyPayer(root, d, g, 2, 6);
  if (!message.empty()) {
    ui.Tell(message, 0);
    return {};
  }
  XmlElemRef pos = XmlElemRef::New("PozycjeSzczegolowe");
  root.AppendChild(pos);
  if (g >= 8 && d.correctionKind != 0) AddYearlyPosition(pos, 7, d.correctionKind == 2 ? "2" : "1");
  int next = gv.firstPosition;
  for (int r = 0; r < static_cast<int>(d.rows.size()); ++r) {
    const int gRow = RowInEdition(dv, g, r);
    next = gv.firstPosition + 12 * gRow;
    const bool cents = TwoDecimals(d, g, r, gRow);
    for (int m = 0; m < 12; ++m, ++next)
      if (r == d.TransferRow() || !d.At(r, m).IsZero()) AddYearlyPosition(pos, next, Amount(d.At(r, m), cents));
  }
  if (g >= 12) {
    AddYearlyPosition(pos, next++, AnyReduction(d) ? "1" : "2");
    for (const auto* row : {&d.monthReduction, &d.toPay})
      for (const CAmount& a : *row) {
        if (!a.IsZero()) AddYearlyPosition(pos, next, Amount(a, true));
        ++next;
      }
    for (const CAmount& a : d.housingInterest) {
      if (!a.IsZero()) AddYearlyPosition(pos, next, Amount(a, false));
      ++next;
    }
  }
  const Pit8arLayout gl = Pit8arLayoutOf(g);
  for (int m : gl.postponedMonths) pos.AddChildChoice("P_" + std::to_string(next++), d.postponed[static_cast<std::size_t>(m)], false);
  if (next != gv.lastPosition + 1) {
    ui.Tell(kNumberingError, 0);
    return {};
  }
  AddPit8arInstructions(root, g);
  AppendYearlyAttachments(root, d, g, 7, gv.ordZu);
  filler = YearlyFiller(d, g);
  return root;
}

bool ReadPit8arXml(const XmlElemRef& root, const EdekFillerData& filler, Pit8arData& d, Pit4rPrompter& ui) {
  StoredValues values("PIT-8AR");
  StoredDocument s = ReadYearlyDocument(root, kMaxPosition8ar, d, values);
  d.variant = FindStoredEdition(s, kPit8arVariants, Pit8arVariantAt);
  if (d.variant < 0 && s.variant == "1" && s.schema == "1-0E") d.variant = 1;
  if (d.variant < 0) {
    d.variant = 0;
    ui.Tell(UnsupportedEditionText("PIT-8AR", s.variant, s.schema), 0);
    return false;
  }
  if (d.year == 0) {
    MsgBox(values.Message(), MB_OK | MB_ICONEXCLAMATION);
    return false;
  }
  d.correctionKind = s.corrected ? (d.variant >= 8 && s.positions[7] == "2" ? 2 : 1) : 0;
  const auto amount = [&s, &values](int n) {
    const auto it = s.positions.find(n);
    return it == s.positions.end() ? CAmount() : values.Amount(FieldNameP(n), it->second);
  };
  d.ClearRows();
  const Pit8arLayout l = Pit8arLayoutOf(d.variant);
  for (int r = 0; r < l.rows; ++r)
    for (int m = 0; m < 12; ++m) d.At(r, m) = amount(l.Row(r, m));
  if (l.choice)
    for (std::size_t m = 0; m < 12; ++m) {
      const int n = static_cast<int>(m);
      d.monthReduction[m] = amount(l.reduction + n);
      d.toPay[m] = amount(l.toPay + n);
      d.housingInterest[m] = amount(l.housing + n);
    }
  int n = l.firstPostponement;
  for (int m : l.postponedMonths) d.postponed[static_cast<std::size_t>(m)] = s.positions[n++] == "1";
  TakeYearlyStored(root, s, filler, d.variant <= 2, 6, d);
  NoteUnreadSubject(d.payer, values);
  if (!values.AllRead()) {
    MsgBox(values.Message(), MB_OK | MB_ICONEXCLAMATION);
    return false;
  }
  return true;
}

bool WritePit8arPositions(const Pit8arData& d, CMakeSth& out, int mode, const std::string& refNo) {
  bool ok = WriteYearlyPayerFields(d, out, refNo, d.variant != 4, 2);
  const auto text = [&](int n, const std::string& value) { ok &= out.SetField(std::to_string(n), value); };
  const Pit8arLayout l = Pit8arLayoutOf(d.variant);
  for (int r = 0; r < l.rows; ++r) {
    const bool cents = TwoDecimals(d, d.variant, r, r);
    for (int m = 0; m < 12; ++m)
      text(l.Row(r, m), FormatAmountVariant(d.At(r, m), mode, cents ? 2 : 0, r == d.TransferRow()));
  }
  int n = l.firstPostponement;
  if (l.choice) {
    ok &= out.SetCheckField(std::to_string(l.choice), AnyReduction(d) ? "010" : "001");
    for (int m = 0; m < 12; ++m) {
      const auto i = static_cast<std::size_t>(m);
      text(l.reduction + m, FormatAmountVariant(d.monthReduction[i], mode, 2, false));
      text(l.toPay + m, FormatAmountVariant(d.toPay[i], mode, 2, false));
      text(l.housing + m, FormatAmountVariant(d.housingInterest[i], mode, 0, false));
    }
  }
  for (int m : l.postponedMonths)
    ok &= out.SetCheckField(std::to_string(n++), d.postponed[static_cast<std::size_t>(m)] ? "01" : "00");
  ok &= WriteYearlyFiller(d, out, n);
  return ok;
}
