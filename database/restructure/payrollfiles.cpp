/*
 * Brings a firm's legacy payroll, PIT-4, month-state and identifier files into its database and
 * replaces old employee keys by new IDs. Payroll lists, PIT-4 data and month states become new
 * rows, while document identifiers and declaration references change rows that are already there.
 * The Ledger rows must therefore exist before the identifiers are converted, and the key map must
 * be complete before the payroll lists and the declaration references. A failure leaves as an
 * exception, so the caller has to undo what was added until then.
 */
#include "database/restructure/payrollfiles.h"

#include <cstring>
#include <utility>
#include <vector>

#include "base/amount/amount.h"
#include "base/dates/month.h"
#include "base/text/numbers.h"
#include "database/fields/fieldhelpers.h"
#include "database/restructure/recordlayout.h"
#include "platform/win/collate.h"

namespace dao = platform::dao;

namespace {

constexpr int kPayrollRecord = 768;
constexpr int kPit4Record = 704;
constexpr int kPit4ZalRecord = 8;
constexpr int kPmsRecord = 64;
constexpr int kXidRecord = 256;
constexpr std::size_t kContributions = 359;  // nine amounts
constexpr std::size_t kEmployeeKey = 431;

using K = LegacyKind;

const std::vector<LegacyField>& PayrollLayout() {
  // Built once, on first use. Runs of equally wide fields are generated: std::exchange hands out
  // the current offset and moves on, so the codes lie at 69, 72 and so on to 87. The names must
  // stay in byte order, because one inserted or removed shifts the later ones of its run.
  static const std::vector<LegacyField> layout = [] {
    std::vector<LegacyField> l = {
        {13, K::Text, "nazwisko", 31}, {44, K::Text, "imie", 16}, {60, K::Text, "grp", 2},
        {62, K::Text, "tytul_ub", 7},  {90, K::Short, "tpn"},
    };
    int at = 69;
    for (const char* f : {"pay_code", "urlopowe_code", "premia_code", "bonus1_code", "bonus2_code",
                          "bonus3_code", "bonus4_code"})
      l.push_back({std::exchange(at, at + 3), K::Text, f, 3});
    // These seven bytes end at 100. The word at 92 and the flag byte at 101 are missing here
    // because ConvertPayrollFile writes them itself.
    at = 94;
    for (const char* f : {"job_days", "req_days", "dni_zwolnien", "dni_do_okresu", "dni_rozliczone",
                          "dni_pozostale", "dni_urlopu"})
      l.push_back({at++, K::Byte, f});
    // Thirty amounts of eight bytes, from 103 to 342.
    at = 103;
    for (const char* f : {"basic_salary", "urlopowe",    "premia_brutto",  "bonus1",
                          "bonus2",       "bonus3",      "bonus4",         "poza_zus",
                          "sick_pay",     "zasilki_zus", "gross",          "income",
                          "cost",         "tax_base",    "tax_due",        "zdrow_odl",
                          "zal",          "obniz_zal",   "podwyz_zal",     "zwrot",
                          "dodatek1",     "dodatek2",    "zasil_rodzin",   "zasil_pieleg",
                          "zdrow_potrac", "payment",     "podst_zus_inna", "podst_zus",
                          "podst_emeryt", "podst_zdrow"})
      l.push_back({std::exchange(at, at + 8), K::Amount, f});
    // Four of the ratios lie near the end of the record, at 659 to 666, apart from the six at 347
    // to 358.
    at = 659;
    for (const char* f : {"rt_ee_emeryt", "rt_er_emeryt", "rt_ee_rent", "rt_er_rent"})
      l.push_back({std::exchange(at, at + 2), K::Ratio, f});
    at = 347;
    for (const char* f : {"rt_chorob", "rt_wypad", "rt_fp", "rt_fgsp", "rt_zdrow", "rt_zdrow_odl"})
      l.push_back({std::exchange(at, at + 2), K::Ratio, f});
    // Nine amounts from 359 fill the bytes up to 430, right before the employee key at 431. The
    // zus test in ConvertPayrollFile reads the same nine.
    at = static_cast<int>(kContributions);
    for (const char* f :
         {"ee_emeryt", "ee_rent", "chorob", "zdrow", "er_emeryt", "er_rent", "wypad", "fp", "fgsp"})
      l.push_back({std::exchange(at, at + 8), K::Amount, f});
    at = 440;
    for (const char* f : {"bonus1_descr", "bonus2_descr", "bonus3_descr", "bonus4_descr",
                          "poza_zus_descr", "dodatek1_descr", "dodatek2_descr"})
      l.push_back({std::exchange(at, at + 31), K::Text, f, 31});
    l.push_back({657, K::Byte, "dzieci"});
    l.push_back({658, K::Byte, "pieleg"});
    l.push_back({667, K::Text, "oddz_nfz", 4});
    return l;
  }();
  return layout;
}

void ConvertPayrollFile(dao::CdbRecordset& rs, const std::string& firmFolder,
                        const std::string& name, int number,
                        const std::map<std::string, std::int32_t>& keys) {
  // The number is yymm without leading zeros: 9812 gives 1998 and month 12, 405 gives yy 4, hence
  // 2004 and month 5. The one month applies to the whole file.
  const int yy = number / 100;
  MonthIndex mth;
  mth.Set(yy >= 90 ? 1900 + yy : 2000 + yy, number - 100 * yy);
  std::vector<unsigned char> buffer(kPayrollRecord, 0);
  ForEachLegacyRecord(firmFolder, name.c_str(), kPayrollRecord, [&](const unsigned char* read) {
    // The reader's record is const and a byte of it is changed below, so the work is done on a
    // copy.
    std::memcpy(buffer.data(), read, buffer.size());
    unsigned char* r = buffer.data();
    // The map holds upper-case keys, so the stored key is raised by the same Polish rules before
    // the search.
    const auto key = keys.find(platform::win::ToUpperPl(LegacyText(r + kEmployeeKey, 8)));
    const std::int32_t id = key == keys.end() ? 0 : key->second;
    std::string pesel = LegacyText(r, 11);
    // Everything after the asterisk is replaced: with ID 42 the text becomes "*42", and with an
    // unknown key "*0".
    if (!pesel.empty() && pesel[0] == '*') pesel.replace(1, std::string::npos, std::to_string(id));
    // oddz_nfz covers bytes 667 to 670. Clearing the last one ends the text after at most three
    // characters, whatever the file has there.
    r[670] = 0;
    // True for a basic row (byte 12 is zero); another row needs at least one contribution other
    // than zero. With byte 12 at 1 and just ee_rent at 367 filled, the loop stops at i = 1 with
    // true; with nine zeros it stays false.
    bool zus = r[12] == 0;
    for (std::size_t i = 0; i < 9 && !zus; ++i)
      zus = !AmountEquals(CAmount::FromRaw(ReadLegacy<std::int64_t>(r + kContributions + 8 * i)),
                          CAmount());
    rs.AddNew();
    SetFieldInt16(rs, "mth", static_cast<std::int16_t>(mth.value));
    SetFieldString(rs, "PESEL", pesel);
    WriteFieldBool(rs, "basic", r[12] == 0);
    WriteLegacyFields(rs, r, PayrollLayout());
    // Read unsigned and stored as a Long, so 40000 stays 40000 and doesn't turn negative.
    SetFieldLong(rs, "tpd", ReadLegacy<std::uint16_t>(r + 92));
    WriteFieldBool(rs, "tax_free", r[101] & 1);
    WriteFieldBool(rs, "other_src", r[101] & 2);
    WriteFieldBool(rs, "zus", zus);
    SetFieldLong(rs, "ee_id", id);
    rs.Update();
  });
}

const std::vector<LegacyField>& Pit4Layout() {
  static const std::vector<LegacyField> layout = [] {
    std::vector<LegacyField> l;
    int at = 4;
    for (const char* f : {"p44", "p45", "p46", "p47", "p48", "pfron", "p50", "bonus"})
      l.push_back({std::exchange(at, at + 8), K::Amount, f});
    // The layout keeps pointers from c_str(), so the names must live as long as it does. They are
    // all added before the first pointer is taken, since a growing vector moves its strings and
    // would leave earlier pointers dangling.
    static std::vector<std::string> names;
    for (int n = 1; n <= 8; ++n)
      for (const char* f : {"cnt", "pay", "adv"}) names.push_back(f + std::to_string(n));
    // A group takes 18 bytes: a two-byte count and two amounts. For i = 2 that is cnt3 at 104,
    // pay3 at 106 and adv3 at 114; the last group ends at byte 211.
    for (int i = 0; i < 8; ++i) {
      l.push_back({68 + 18 * i, K::Short, names[3 * i].c_str()});
      l.push_back({70 + 18 * i, K::Amount, names[3 * i + 1].c_str()});
      l.push_back({78 + 18 * i, K::Amount, names[3 * i + 2].c_str()});
    }
    l.push_back({333, K::Text, "first_name", 16});
    l.push_back({349, K::Text, "last_name", 31});
    return l;
  }();
  return layout;
}

}  // namespace

void ConvertPayrollLists(dao::CdbDatabase& db, const std::string& firmFolder,
                         const std::map<std::string, std::int32_t>& keys) {
  dao::CdbRecordset rs = db.OpenRecordset("payroll", dao::dbOpenTable);
  // The last four characters of the name give the month, as atoi reads them.
  for (const NumberedLegacyFile& file : ListNumberedLegacyFiles(firmFolder, "PR", ".tsu", 4, true))
    ConvertPayrollFile(rs, firmFolder, file.name, file.number, keys);
  rs.Close();
}

void ConvertPit4Files(dao::CdbDatabase& db, const std::string& firmFolder) {
  dao::CdbRecordset pit4 = db.OpenRecordset("pit4", dao::dbOpenTable);
  ForEachLegacyRecord(firmFolder, "pit4.tsu", kPit4Record, [&](const unsigned char* r) {
    MonthIndex mth;
    // The year is stored in full here, so the century rule of the payroll list names isn't needed.
    mth.Set(ReadLegacy<std::uint16_t>(r + 2), r[1]);
    pit4.AddNew();
    SetFieldInt16(pit4, "mth", static_cast<std::int16_t>(mth.value));
    WriteLegacyFields(pit4, r, Pit4Layout());
    // The memo refuses the empty text, which most months have.
    const std::string explanation = LegacyText(r + 380, 323);
    if (!explanation.empty()) SetFieldString(pit4, "explanation", explanation);
    pit4.Update();
  });
  pit4.Close();
  dao::CdbRecordset zal = db.OpenRecordset("pit4_zal", dao::dbOpenTable);
  ForEachLegacyRecord(firmFolder, "zal_pit4.tsu", kPit4ZalRecord, [&](const unsigned char* r) {
    zal.AddNew();
    // The file already holds the month as the number that goes into mth, so no year and month are
    // put together.
    SetFieldInt16(zal, "mth", ReadLegacy<std::int16_t>(r));
    WriteLegacyDate(zal, "pay_date", r + 2);
    SetFieldByte(zal, "way", r[6]);
    zal.Update();
  });
  zal.Close();
}

void ConvertDeclarationReferences(dao::CdbDatabase& db,
                                  const std::map<std::string, std::int32_t>& keys) {
  // Run this once per database: a converted sub looks like any other text, and a second run would
  // search for it as an old key and clear or delete the row.
  for (const char* reg : {"edektest", "edeklar"}) {
    for (const bool companion : {false, true}) {
      dao::CdbRecordset rs =
          db.OpenRecordset(companion ? std::string(reg) + "i" : reg, dao::dbOpenTable);
      for (; !rs.GetEOF(); rs.MoveNext()) {
        std::string sub;
        ReadFieldString(rs, "sub", &sub);
        if (sub.empty()) continue;
        const auto key = keys.find(platform::win::ToUpperPl(sub));
        if (key == keys.end() && companion) {
          // In DAO a deleted record stays current until the next move, so the loop's MoveNext is
          // still the right step.
          rs.Delete();
          continue;
        }
        rs.Edit();
        // An ID of 26 is stored as "1a".
        SetFieldString(rs, "sub", key == keys.end() ? std::string() : FormatHex(key->second));
        rs.Update();
      }
      rs.Close();
    }
  }
}

void ConvertMonthStatesAndIdentifiers(dao::CdbDatabase& db, const std::string& firmFolder) {
  dao::CdbRecordset pms = db.OpenRecordset("pms", dao::dbOpenTable);
  ForEachLegacyRecord(firmFolder, "pms.tsu", kPmsRecord, [&](const unsigned char* r) {
    pms.AddNew();
    SetFieldInt16(pms, "mth", ReadLegacy<std::int16_t>(r));
    // One byte packs four flags and a number from 0 to 3. For 0x25, closed_hr and not_pv0a are
    // true, closed_doc and pv0b false, and pv2 is 2.
    WriteFieldBool(pms, "closed_hr", r[2] & 1);
    WriteFieldBool(pms, "closed_doc", r[2] & 2);
    WriteFieldBool(pms, "not_pv0a", r[2] & 4);
    WriteFieldBool(pms, "pv0b", r[2] & 8);
    SetFieldByte(pms, "pv2", (r[2] >> 4) & 3);
    const CAmount pv1ed = CAmount::FromRaw(ReadLegacy<std::int64_t>(r + 4));
    WriteFieldAmount(pms, "pv1ed", &pv1ed);
    pms.Update();
  });
  pms.Close();
  dao::CdbRecordset ledger = db.OpenRecordset("Ledger", dao::dbOpenTable);
  // Seek works on the current index of a table-type recordset, so the index must be chosen before
  // the first search.
  ledger.SetIndex("ID");
  ForEachLegacyRecord(firmFolder, "xid.tsu", kXidRecord, [&](const unsigned char* r) {
    ledger.Seek("=", {dao::Variant::Long(ReadLegacy<std::int32_t>(r))});
    // This leaves just the callback; the reading goes on with the next record.
    if (ledger.GetNoMatch()) return;
    ledger.Edit();
    SetFieldString(ledger, "xid", LegacyText(r + 5, kXidRecord - 6));
    ledger.Update();
  });
  ledger.Close();
}
