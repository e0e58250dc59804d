#include "documents/entry/vattable.h"

#include "base/msgbox/msgbox.h"
#include "documents/entry/postingkinds.h"
#include "vatrates/rates/vatrates.h"

namespace vattable_impl {

CAmount Rounded(CAmount a) { return a.Round(2); }

// What the margin computation expects to find in the table.
void EnsureMarginStrings() {
  static const bool registered = [] {
    RegisterStrings({{65331,
                      "W kolumnie \"Brutto\" należy wprowadzić całą wartość dostawy w wierszu "
                      "jej stawki VAT, a wartość nabycia w wierszu \"nie podlega\"."}});
    return true;
  }();
  (void)registered;
}

std::string MarginText(std::string_view specific) {
  EnsureMarginStrings();
  return LoadStringId(65331) + "\n\n" + std::string(specific);
}

}  // namespace vattable_impl

using namespace vattable_impl;

void RecomputeRow(RowAmounts& a, int row, RowField typed, int rateSet, bool editGross) {
  const VatRowDef& def = VatRowOf(row);
  if (!def.hasVat) {
    if (typed == RowField::Gross)
      a.net = a.gross;
    else
      a.gross = a.net;
    a.vat = CAmount();
    return;
  }
  const CRatio rate = VatRateForCode(def.code, static_cast<std::uint8_t>(rateSet));
  switch (typed) {
    case RowField::Net: {
      CAmount vat = a.net;
      a.vat = Rounded(vat.MulRatio(rate));
      a.gross = a.net + a.vat;
      break;
    }
    case RowField::Gross: {
      CAmount vat = a.gross;
      a.vat =
          Rounded(vat.MulDiv(rate.GetValue(), static_cast<std::uint16_t>(rate.GetValue() + 10000)));
      a.net = a.gross - a.vat;
      break;
    }
    case RowField::Vat:
      if (editGross)
        a.net = a.gross - a.vat;
      else
        a.gross = a.net + a.vat;
      break;
  }
}

void RecomputeVatRows(EntryData& d, bool editGross) {
  for (int row = 0; row < vatrow::kCount; ++row)
    if (VatRowOf(row).hasVat)
      RecomputeRow(d.rows[row], row, editGross ? RowField::Gross : RowField::Net, d.p.rateSet,
                   editGross);
}

void FillGrossFromNetAndVat(EntryData& d) {
  for (int row = 0; row < vatrow::kCount; ++row) {
    RowAmounts& a = d.rows[row];
    if (!VatRowOf(row).hasVat) a.vat = CAmount();
    a.gross = a.net + a.vat;
  }
}

bool ComputeEditGross(const EntryData& d, const EntryContext& c) {
  if (d.p.toVat && HasMarginMark(d.p)) return true;
  return c.settings.editGross;
}

bool RateSetChangeTouchesAmounts(const EntryData& d, int oldSet, int newSet, bool editGross) {
  for (int row = 0; row < vatrow::kCount; ++row) {
    const VatRowDef& def = VatRowOf(row);
    if (!def.hasVat) continue;
    if (VatRateForCode(def.code, static_cast<std::uint8_t>(oldSet)) ==
        VatRateForCode(def.code, static_cast<std::uint8_t>(newSet)))
      continue;
    if (!(editGross ? d.rows[row].gross : d.rows[row].net).IsZero()) return true;
  }
  return false;
}

CAmount BookAmountFromTable(const EntryData& d, const EntryContext& c) {
  const PostingState& p = d.p;
  if (p.deductVat || !p.grossToBook) {
    CAmount amount = d.NetTotal();
    if (c.registerKind == regkind::kBookVat && p.vehicle && p.deductionShare == 1 &&
        p.bookNetOfUndeducted) {
      const CAmount vat = d.VatTotal();
      CAmount half = vat;
      amount += vat - half.HalveRounded();
    }
    return amount;
  }
  return d.GrossTotal();
}

std::string DeductedVatText(const EntryData& d) {
  if (!d.p.toVat || d.p.deductionShare != 1) return {};
  CAmount half = d.VatTotal();
  half.HalveRounded();
  return "= " + half.FormatEx(true, 2, true, false, true);
}

CAmount VehicleBookPart(const EntryData& d) {
  CAmount part = d.amount;
  if (d.p.bookShare == 1)
    part.MulDiv(75, 100).Round(2);
  else if (d.p.bookShare == 2)
    part.MulDiv(20, 100).Round(2);
  return part;
}

std::string VehicleBookPartText(const EntryData& d, const EntryContext& c) {
  if (!c.IsBook() || !d.p.toBook) return {};
  if (d.p.deductionShare == 0 && d.p.bookShare == 0) return {};
  return "= " + VehicleBookPart(d).FormatEx(true, 2, true, false, true);
}

std::optional<std::string> VehicleRemarks(const std::string& remarks, int bookShare) {
  const bool share = remarks.size() == 3 && remarks[0] >= '0' && remarks[0] <= '9' &&
                     remarks[1] >= '0' && remarks[1] <= '9' && remarks[2] == '%';
  if (!remarks.empty() && !share) return std::nullopt;
  return std::string(bookShare == 1 ? "75%" : bookShare == 2 ? "20%" : "");
}

int RunMarginComputation(EntryData& d, int rateSet) {
  const CAmount purchase = d.rows[vatrow::kNotSubject].gross;
  int supplyRow = -1;
  int count = 0;
  for (int row = 0; row < vatrow::kCount; ++row) {
    if (row == vatrow::kNotSubject || d.rows[row].gross.IsZero()) continue;
    if (count++ == 0) supplyRow = row;
  }
  if (count == 0) {
    MsgBox(MarginText(LoadStringId(65335)), MB_OK | MB_ICONWARNING);
    return VatRowOf(vatrow::kBasic).grossId;
  }
  if (count > 1) {
    MsgBox(MarginText(LoadStringId(65332)), MB_OK | MB_ICONWARNING);
    return VatRowOf(supplyRow).grossId;
  }
  const CAmount supply = d.rows[supplyRow].gross;
  if (purchase.IsZero()) {
    MsgBox(MarginText(LoadStringId(65333)), MB_OK | MB_ICONINFORMATION);
    return VatRowOf(vatrow::kNotSubject).grossId;
  }
  if (!(purchase < supply)) {
    const std::string question =
        std::string(supply < purchase ? "Marża będzie ujemna, a podatek należny zerowy!"
                                      : "Marża i podatek należny bedą zerowe!") +
        " Kontynuować?";
    if (MsgBox(MarginText(question), MB_YESNO) != IDYES) return VatRowOf(supplyRow).grossId;
  }
  RowAmounts& a = d.rows[supplyRow];
  a.gross = supply - purchase;
  RecomputeRow(a, supplyRow, RowField::Gross, rateSet, true);
  if (supply < purchase) {
    a.vat = CAmount();
    RecomputeRow(a, supplyRow, RowField::Vat, rateSet, true);
  }
  return VatRowOf(supplyRow).grossId;
}

std::string VatRateLabel(int row, int rateSet) {
  const VatRowDef& def = VatRowOf(row);
  if (!def.hasVat) return {};
  std::string text = VatRateTextOrEmpty(def.code, static_cast<std::uint8_t>(rateSet));
  if (!text.empty() && (row == vatrow::kReduced || row == vatrow::kSuperReduced)) text = "&" + text;
  return text;
}
