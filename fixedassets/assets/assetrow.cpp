#include "fixedassets/assets/assetrow.h"

#include "base/dates/date.h"
#include "database/fields/fieldhelpers.h"

namespace dao = platform::dao;

const char* AssetMethodText(AssetMethod method) {
  switch (method) {
    case AssetMethod::NotAmortised:
      return "nie podlega";
    case AssetMethod::OneOff:
      return "jednorazowa";
    case AssetMethod::Degressive:
      return "degresywna";
    case AssetMethod::Linear:
      break;
  }
  return "liniowa";
}

AssetMethod AssetRow::Method() const {
  if (notAmortised) return AssetMethod::NotAmortised;
  if (oneOff) return AssetMethod::OneOff;
  return degressive ? AssetMethod::Degressive : AssetMethod::Linear;
}

std::string_view TrimmedKst(std::string_view krst) {
  while (!krst.empty() && krst.front() == ' ') krst.remove_prefix(1);
  while (!krst.empty() && krst.back() == ' ') krst.remove_suffix(1);
  return krst;
}

namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

}  // namespace

bool AssetRow::Residential() const {
  // KŚT 110 "Budynki mieszkalne" and 122 "Lokale mieszkalne", a kind
  // written alone or with a further subdivision after a non-digit.
  const std::string_view k = TrimmedKst(krst);
  if (k.size() < 3 || (k.size() > 3 && IsDigit(k[3]))) return false;
  const std::string_view kind = k.substr(0, 3);
  return kind == "110" || kind == "122";
}

int KstGroup(std::string_view krst) {
  const std::string_view k = TrimmedKst(krst);
  return !k.empty() && IsDigit(k[0]) ? k[0] - '0' : -1;
}

CoefficientCap CoefficientCapOf(bool degressive, std::string_view krst) {
  if (degressive)
    return {200,
            "Współczynnik podwyższający stawkę w metodzie degresywnej nie może być wyższy niż 2,0 "
            "(art. 22k ust. 1 ustawy o podatku dochodowym)"};
  switch (KstGroup(krst)) {
    case 1:
    case 2:
      return {140,
              "Współczynnik podwyższający stawkę budynków i budowli nie może być wyższy niż 1,4 "
              "(art. 22i ust. 2 pkt 1 ustawy o podatku dochodowym)"};
    case 3:
    case 5:
    case 7:
      return {140,
              "Współczynnik podwyższający stawkę maszyn, urządzeń i środków transportu nie może być "
              "wyższy niż 1,4 (art. 22i ust. 2 pkt 2 ustawy o podatku dochodowym)"};
    default:
      return {200,
              "Współczynnik podwyższający stawkę nie może być wyższy niż 2,0 (art. 22i ust. 2 "
              "ustawy o podatku dochodowym)"};
  }
}

std::string DegressiveRefusal(std::string_view krst) {
  const std::string_view k = TrimmedKst(krst);
  // KŚT 741 alone or with a subdivision after a non-digit.
  if (k.size() >= 3 && k.substr(0, 3) == "741" && (k.size() == 3 || !IsDigit(k[3])))
    return "Metody degresywnej nie stosuje się do samochodów osobowych (art. 22k ust. 1 ustawy o "
           "podatku dochodowym)";
  switch (KstGroup(krst)) {
    case 0:
    case 1:
    case 2:
    case 9:
      return "Metodę degresywną stosuje się tylko do środków trwałych grup 3-6 i 8 KŚT oraz środków "
             "transportu z wyjątkiem samochodów osobowych (art. 22k ust. 1 ustawy o podatku "
             "dochodowym)";
    default:
      return {};
  }
}

const char* const kInitialValueRefused = "Wartość początkowa środka trwałego musi być większa od zera";

bool InitialValueAccepted(CAmount value) { return !value.IsNull() && CAmount().Less(value); }

AmortInputs AssetRow::Inputs() const {
  AmortInputs in;
  in.updatedValue1997 = updatedValue1997;
  in.writeOffsBefore1997 = writeOffsBefore1997;
  in.initialValue = initialValue;
  in.grant = grant;
  in.grantIsPercent = grantIsPercent;
  in.priorWriteOffs = priorWriteOffs;
  // What the limit let go at once counts as written off before the plan.
  if (oneOff && !oneOffCut.IsZero()) in.priorWriteOffs = initialValue - oneOffCut;
  in.accepted = accepted;
  in.liquidated = liquidated ? liquidationDate : 0;
  if (Residential()) {
    // Amortised as costs to the end of 2022 when acquired before 2022 (the
    // transitional rule of the act of 29 October 2021, Dz.U. 2021 poz.
    // 2105), else never.
    const PackedDate bought = acquired != 0 ? acquired : accepted;
    in.noCostFrom = bought < MakePackedDate(2022, 1, 1) ? MakePackedDate(2023, 1, 1) : MakePackedDate(2022, 1, 1);
  }
  return in;
}

AssetCells::AssetCells(const AssetRow& a)
    : lp(std::to_string(a.lp)),
      krst(a.krst),
      description(a.description),
      accepted(FormatPackedDate(a.accepted)),
      initialValue(a.initialValue.FormatEx(true, 2, true, false, true)),
      method(AssetMethodText(a.Method())),
      liquidation(a.liquidationDate ? FormatPackedDate(a.liquidationDate) : std::string()) {}

AssetFields::AssetFields(const dao::CdbRecordset& rs)
    : id_(rs.FieldIndex("ID")),
      lp_(rs.FieldIndex("Lp")),
      krst_(rs.FieldIndex("KRST")),
      description_(rs.FieldIndex("okreslenie")),
      acquired_(rs.FieldIndex("data_nabycia")),
      accepted_(rs.FieldIndex("data_przyj")),
      document_(rs.FieldIndex("dok_nabycia")),
      initialValue_(rs.FieldIndex("wart_pocz")),
      grant_(rs.FieldIndex("grant")),
      grantIsPercent_(rs.FieldIndex("grant_rel")),
      grantDescription_(rs.FieldIndex("grant_descr")),
      priorWriteOffs_(rs.FieldIndex("prev_odpis")),
      notAmortised_(rs.FieldIndex("spare8")),
      oneOff_(rs.FieldIndex("jednoraz")),
      degressive_(rs.FieldIndex("degres")),
      endDate_(rs.FieldIndex("data_konc")),
      updated1997_(rs.FieldIndex("wart_zakt_0")),
      writeOffs1997_(rs.FieldIndex("odpisy_zakt_0")),
      liquidated_(rs.FieldIndex("likwid")),
      liquidationDate_(rs.FieldIndex("data_likwid")),
      liquidationDescription_(rs.FieldIndex("opis_likwid")),
      sale_(rs.FieldIndex("zbycie")),
      drive_(rs.FieldIndex("naped")) {}

PackedDate PackedFromVariant(const dao::Variant& value) {
  return DateFromVariant(value).ToPacked();
}

dao::Variant DateVariant(PackedDate date) {
  const CDate d(date);
  return d.IsNull() ? dao::Variant::Null() : dao::Variant::Date(d.ToOleDateValue());
}

void AssetFields::Read(const dao::CdbRecordset& rs, AssetRow& out) const {
  out.id = LongFromVariant(rs.FieldValue(id_));
  out.lp = LongFromVariant(rs.FieldValue(lp_));
  TextFromVariant(rs.FieldValue(krst_), out.krst);
  TextFromVariant(rs.FieldValue(description_), out.description);
  out.acquired = PackedFromVariant(rs.FieldValue(acquired_));
  out.accepted = PackedFromVariant(rs.FieldValue(accepted_));
  TextFromVariant(rs.FieldValue(document_), out.document);
  out.initialValue = AmountFromVariant(rs.FieldValue(initialValue_));
  out.grant = AmountFromVariant(rs.FieldValue(grant_));
  out.grantIsPercent = BoolFromVariant(rs.FieldValue(grantIsPercent_));
  TextFromVariant(rs.FieldValue(grantDescription_), out.grantDescription);
  out.priorWriteOffs = AmountFromVariant(rs.FieldValue(priorWriteOffs_));
  out.notAmortised = BoolFromVariant(rs.FieldValue(notAmortised_));
  out.oneOff = BoolFromVariant(rs.FieldValue(oneOff_));
  out.degressive = BoolFromVariant(rs.FieldValue(degressive_));
  out.endDate = PackedFromVariant(rs.FieldValue(endDate_));
  out.updatedValue1997 = AmountFromVariant(rs.FieldValue(updated1997_));
  out.writeOffsBefore1997 = AmountFromVariant(rs.FieldValue(writeOffs1997_));
  out.liquidated = ShortFromVariant(rs.FieldValue(liquidated_)) != 0;
  out.liquidationDate = out.liquidated ? PackedFromVariant(rs.FieldValue(liquidationDate_)) : 0;
  TextFromVariant(rs.FieldValue(liquidationDescription_), out.liquidationDescription);
  out.sale = BoolFromVariant(rs.FieldValue(sale_));
  out.drive = ByteFromVariant(rs.FieldValue(drive_));
}
