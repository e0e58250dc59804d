#include "fixedassets/vehicles/settlement.h"

#include <algorithm>
#include <cmath>

#include "base/msgbox/msgbox.h"
#include "database/fields/fieldhelpers.h"
#include "documents/record/docrecord.h"
#include "fixedassets/assets/assetrow.h"
#include "fixedassets/vehicles/vehicledata.h"

namespace dao = platform::dao;

const char* const kSettlementOwnerUnknown =
    "Nie można uwzględnić sum z ewidencji wydatków, bo nie wiadomo kto jest właścicielem "
    "pojazdu.\nTak się dzieje wskutek odtworzenia archiwum firmy do innej bazy.";

namespace {

const char* const kPrefixes[] = {"wartosc_przebiegu_", "wsl_wydatki_", "wydatki_", "koszty_"};

std::string Field(const char* prefix, int month) { return prefix + std::to_string(month); }

bool SeekRow(dao::CdbRecordset& table, std::int16_t year, const std::string& vehicle) {
  table.Seek("=", {dao::Variant(year), TextToVariantOrNull(vehicle)});
  return !table.GetNoMatch();
}

}  // namespace

dao::CdbRecordset CRozlPoj::OpenTable(dao::CdbDatabase& firm) {
  dao::CdbRecordset rs = firm.OpenRecordset("Pzd_rozlicz", dao::dbOpenTable);
  rs.SetIndex("PrimaryKey");
  return rs;
}

void CRozlPoj::Load(dao::CdbRecordset& table) {
  MonthAmounts* arrays[] = {&mileage, &ownerExpenses, &firmShare, &booked};
  for (MonthAmounts* a : arrays) a->fill(CAmount());
  if (!SeekRow(table, year, vehicle)) return;
  for (int k = 0; k < 4; ++k)
    for (int m = 1; m <= 12; ++m)
      (*arrays[k])[static_cast<std::size_t>(m - 1)] =
          AmountFromVariant(table.FieldValue(Field(kPrefixes[k], m)));
}

void CRozlPoj::Save(dao::CdbRecordset& table) const {
  if (SeekRow(table, year, vehicle)) {
    table.Edit();
  } else {
    table.AddNew();
    table.SetField("rok", dao::Variant(year));
    table.SetField("pzd_nr", TextToVariantOrNull(vehicle));
    table.SetField("wsl_id", dao::Variant(ownerId));
  }
  const MonthAmounts* arrays[] = {&mileage, &ownerExpenses, &firmShare, &booked};
  for (int k = 0; k < 4; ++k)
    for (int m = 1; m <= 12; ++m)
      table.SetField(Field(kPrefixes[k], m),
                     dao::Variant::Currency((*arrays[k])[static_cast<std::size_t>(m - 1)].GetRaw()));
  table.Update();
}

void CRozlPoj::Delete(dao::CdbRecordset& table) const {
  if (!SeekRow(table, year, vehicle)) return;
  table.Delete();
  table.MoveNext();
}

int CRozlPoj::LastUsedMonth() const {
  for (int m = 11; m >= 0; --m) {
    const auto i = static_cast<std::size_t>(m);
    if (!mileage[i].IsZero() || !ownerExpenses[i].IsZero() || !firmShare[i].IsZero() ||
        !booked[i].IsZero())
      return m;
  }
  return -1;
}

void CRozlPoj::SumMileage(dao::CdbDatabase& firm, dao::CdbDatabase& main,
                          const std::function<void(int)>& progress) {
  recordedMileage.fill(CAmount());
  dao::CdbRecordset f1 = firm.OpenRecordset("F1", dao::dbOpenTable, dao::dbReadOnly);
  f1.SetIndex("Index1");
  const PackedDate first = MakePackedDate(year, 1, 1), last = MakePackedDate(year, 12, 31);
  f1.Seek(">=", {dao::Variant(vehicle), DateVariant(first)});
  MileageRateCalendar calendar;
  bool filled = false;
  int month = 0;
  for (; !f1.GetNoMatch() && !f1.GetEOF(); f1.MoveNext()) {
    std::string number;
    TextFromVariant(f1.FieldValue("PZD_NR"), number);
    const PackedDate date = PackedFromVariant(f1.FieldValue("DATA"));
    if (number != vehicle || date > last) break;
    if (!filled) {
      calendar.FillFrom(main, ShortFromVariant(f1.FieldValue("PZD_RODZAJ")), first, last);
      filled = true;
    }
    if (PackedMonth(date) != month && progress) progress((month = PackedMonth(date)) - 1);
    recordedMileage[static_cast<std::size_t>(PackedMonth(date) - 1)] +=
        TripValue(calendar.RateOn(date), LongFromVariant(f1.FieldValue("DYSTANS")));
  }
}

void CRozlPoj::SumExpenses(dao::CdbDatabase& owner, const std::function<void(int)>& progress) {
  recordedExpenses.fill(CAmount());
  dao::CdbRecordset w3 = owner.OpenRecordset("W3", dao::dbOpenTable, dao::dbReadOnly);
  w3.SetIndex("Index1");
  w3.Seek(">=", {dao::Variant(vehicle), DateVariant(MakePackedDate(year, 1, 1))});
  int month = 0;
  for (; !w3.GetNoMatch() && !w3.GetEOF(); w3.MoveNext()) {
    std::string number;
    TextFromVariant(w3.FieldValue("PZD_NR"), number);
    const PackedDate date = PackedFromVariant(w3.FieldValue("DATA"));
    if (number != vehicle || PackedYear(date) > year) break;
    if (PackedMonth(date) != month && progress) progress((month = PackedMonth(date)) - 1);
    recordedExpenses[static_cast<std::size_t>(PackedMonth(date) - 1)] +=
        AmountFromVariant(w3.FieldValue("WARTOSC"));
  }
}

void SettlementSheet::RecomputeCumulative(int a) {
  const auto run = [a](const MonthAmounts& from, MonthAmounts& to) {
    for (int r = a; r < 12; ++r) {
      const auto i = static_cast<std::size_t>(r);
      to[i] = r == 0 ? from[0] : to[i - 1] + from[i];
    }
  };
  run(c1, c2);
  run(c5, c6);
  run(c8, c9);
}

void SettlementSheet::RecomputeShown(int a) {
  for (int r = a; r < 12; ++r) {
    const auto i = static_cast<std::size_t>(r);
    c7[i] = std::min(c2[i], c6[i]);
    if (r > 0) c7[i].SubtractAssign(c9[i - 1]);
  }
}

double SettlementSheet::Percent(int r) const {
  const auto i = static_cast<std::size_t>(r);
  if (c3[i].IsZero()) return 100.0;
  return static_cast<double>(c5[i].GetRaw()) / static_cast<double>(c3[i].GetRaw()) * 100.0;
}

CAmount SettlementSheet::ShareOf(CAmount expenses, int percent) {
  // ten-thousandths x percent / 100 is ten-thousandths; whole grosze are 100
  // of them, so one division by 10 000 rounded half away from zero.
  const std::int64_t product = expenses.GetRaw() * percent;
  const std::int64_t grosze = (product >= 0 ? product + 5000 : product - 5000) / 10000;
  return CAmount::FromRaw(grosze * 100);
}

void MakeVehicleCostDocument(const std::string& vehicle, int year, int month, CAmount amount,
                             DocRecord& doc) {
  doc.Init(regkind::kBook, PackedLastDayOfMonth(year, month), 1);
  doc.SetNumber("RP " + vehicle);
  doc.bookAmount = amount;
  doc.inBook = 1;
  doc.group = 4;
  doc.subKind = 3;
  doc.SetDescription("koszty eksploatacji pojazdu");
}
