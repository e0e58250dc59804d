/*
 * Copies the records of parms.tsu into rows of parms by way of a single layout table. The record
 * reader hands over one record at a time and the field writer fills the listed columns from it. No
 * value is calculated or checked on the way, so offsets, kinds and column names in the layout
 * decide what is stored.
 */
#include "database/restructure/parmsfile.h"

namespace dao = platform::dao;

const std::vector<LegacyField>& ParmsRecordLayout() {
  using K = LegacyKind;
  // The list doesn't follow the bytes: rt_ee_emeryt at 125 stands between fields at 32 and 38.
  // Amounts take eight bytes and ratios two, so koszt_prac at 4 ends where koszt_prac2 at 12
  // begins.
  static const std::vector<LegacyField> layout = {
      {0, K::Date, "from_date"},
      {4, K::Amount, "koszt_prac"},
      {12, K::Amount, "koszt_prac2"},
      {20, K::Amount, "kwota_wolna"},
      {28, K::Ratio, "rt_koszt_umow"},
      {30, K::Ratio, "rt_koszt_autor"},
      {32, K::Ratio, "rt_platnik"},
      {125, K::Ratio, "rt_ee_emeryt"},
      {127, K::Ratio, "rt_er_emeryt"},
      {129, K::Ratio, "rt_ee_rent"},
      {131, K::Ratio, "rt_er_rent"},
      {38, K::Ratio, "rt_chorob"},
      {40, K::Ratio, "rt_wypad"},
      {42, K::Ratio, "rt_zdrow"},
      {44, K::Ratio, "rt_zdrow_odl"},
      {47, K::Ratio, "rt_fp"},
      {49, K::Ratio, "rt_fgsp"},
      {46, K::Flag, "obniz_zdrow"},
      {51, K::Amount, "max_podst_emeryt"},
      {59, K::Amount, "min_podst"},
      {67, K::Amount, "min_podst_zdrow"},
      {75, K::Amount, "zasil_rodzin1"},
      {83, K::Amount, "zasil_rodzin2"},
      {91, K::Amount, "zasil_rodzin3"},
      {99, K::Amount, "zasil_pieleg"},
      {107, K::Amount, "placa_min"},
      {115, K::Ratio, "rt_min_wynagr1"},
      {117, K::Ratio, "rt_min_wynagr2"},
      {121, K::Ratio, "rt_wynagr_chorob"},
      {124, K::Byte, "zal_round"},
      {133, K::Ratio, "rt_ryczalt"},
      {135, K::Amount, "prog_ryczaltu"},
      {143, K::Amount, "max_podst_chorob"},
  };
  return layout;
}

void ConvertParmsFile(dao::CdbDatabase& main, const std::string& folder) {
  dao::CdbRecordset rs = main.OpenRecordset("parms", dao::dbOpenTable);
  ForEachLegacyRecord(folder, "parms.tsu", kParmsRecordBuffer, [&](const unsigned char* record) {
    rs.AddNew();
    WriteLegacyFields(rs, record, ParmsRecordLayout());
    rs.Update();
  });
  rs.Close();
}
