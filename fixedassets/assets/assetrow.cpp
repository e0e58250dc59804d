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

AmortInputs AssetRow::Inputs() const {
  AmortInputs in;
  in.updatedValue1997 = updatedValue1997;
  in.writeOffsBefore1997 = writeOffsBefore1997;
  in.initialValue = initialValue;
  in.grant = grant;
  in.grantIsPercent = grantIsPercent;
  in.priorWriteOffs = priorWriteOffs;
  in.accepted = accepted;
  in.liquidated = liquidated ? liquidationDate : 0;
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
      sale_(rs.FieldIndex("zbycie")) {}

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
}
