#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "base/amount/amount.h"
#include "base/amount/ratio.h"
#include "base/dates/date.h"
#include "platform/dao/recordset.h"

// The OSS register of a firm: table oss of the firm database, one row per
// supply to consumers in another member state or per correction of an
// earlier quarter, amounts as typed in the currency they were invoiced in
// (EUR unless said); the VIU-DO return converts them into euro. A quarter is
// named by the MonthIndex (year * 12 + month - 1) of its last month.

namespace oss {

// Quarters end in the month of MonthIndex above this (the third quarter of
// 2021 is the first).
inline constexpr std::uint16_t kLastMonthBeforeOss = 24259;
inline constexpr const char* kTooEarlyText =
    "Dokumenty dla procedury OSS rejestruje się od trzeciego kwartału 2021 r.";
// Descriptions are kept in three text columns of 255 characters.
inline constexpr int kDescriptionPiece = 255;
inline constexpr int kDescriptionMax = 3 * kDescriptionPiece;

// False for a quarter before the first OSS quarter, after telling the user.
bool CheckOssQuarter(std::uint16_t quarterEnd);

// "%d kw. %d" of the quarter that ends with the month (quarter = month / 3).
std::string QuarterText(std::uint16_t quarterEnd);
// The corrected quarter of a correction's korekta value.
int CorrectionQuarter(std::uint16_t korekta);
int CorrectionYear(std::uint16_t korekta);
std::string CorrectionText(std::uint16_t korekta);

// The first and last day of the quarter.
CDate QuarterFirstDay(std::uint16_t quarterEnd);
CDate QuarterLastDay(std::uint16_t quarterEnd);

// One row of table oss.
struct OssEntry {
  CDate dt;
  std::uint16_t korekta = 0;  // 0 for a supply, else the corrected quarter
  std::string trg;            // the member state of consumption
  CAmount vat;
  CRatio rate;
  bool reduced = false;
  CAmount net;
  bool goods = false;
  std::string src;  // where the goods are dispatched from; empty for Poland
  bool nipf = false;  // nip is a tax number rather than a VAT number
  std::string nip;
  std::string description;  // line feeds as LF
  std::string currency = "EUR";  // of vat and net

  bool IsCorrection() const { return korekta != 0; }
};

// The current row into an entry: the description is descr1 + descr2 +
// descr3, read up to the first piece shorter than 255 characters.
void ReadOssRow(platform::dao::CdbRecordset& rs, OssEntry& entry);
// The entry into the row being added or edited: the description cut into
// pieces of 255 characters.
void WriteOssRow(platform::dao::CdbRecordset& rs, const OssEntry& entry);
// Adds the entry (isNew) or rewrites the current row, and makes the saved row
// current. Database failures pass to the caller.
void SaveOssEntry(platform::dao::CdbRecordset& rs, bool isNew, const OssEntry& entry);

// The description as stored: CR LF become LF. Its length in characters.
std::string StoredDescription(std::string_view typed);
int DescriptionLength(std::string_view stored);
// "Opis jest za długi o %d znak%s" for an excess of n characters.
std::string DescriptionTooLongText(int excess);

// The quarters a correction may name in the register of a quarter: "nie"
// (value 0) and the twelve quarters before it, newest first, none before
// the first OSS quarter.
struct CorrectionChoice {
  std::string text;
  std::uint16_t korekta = 0;
};
std::vector<CorrectionChoice> CorrectionChoices(std::uint16_t quarterEnd);

// The rates a supply to the country may take in the month (MonthIndex): each
// as its percentage text with data rate | (reduced index) << 16; empty for a
// country the rate table does not hold.
struct RateChoice {
  std::string text;
  std::uint32_t data = 0;
  CRatio rate() const { return CRatio(static_cast<std::int16_t>(data & 0xFFFF)); }
  bool reduced() const { return (data >> 16) != 0; }
};
std::vector<RateChoice> RateChoices(std::string_view country, std::uint16_t monthIndex);
// The index of the rate (of its kind) among the choices, -1 when the table
// does not hold it for the month: such a rate is refused, never replaced.
int FindRateChoice(const std::vector<RateChoice>& choices, CRatio rate, bool reduced);
// Why a supply's rate is refused ("Stawka 9% nie obowiązuje w kraju konsumpcji RO ...").
std::string RateNotInForceText(std::string_view country, const CDate& date, CRatio rate);
// A rate as the list and the register show it ("21%", "5,5%").
std::string RateText(CRatio rate);
// "obniżona" or "podstawowa".
const char* RateKindText(bool reduced);
// "dostawa towarów" or "świadczenie usług".
const char* SupplyKindText(bool goods);

// The taxable amount of a VAT amount at a rate: VAT * (1 / (rate / 10000)),
// truncated to ten-thousandths and rounded to 2 decimals. A rate of 0 gives
// the null amount (no base); a zero VAT a zero base.
CAmount DeriveOssBase(CAmount vat, CRatio rate);

// The VIU-DO reports of a quarter (month = its last month): VIU_C2 supplies
// from Poland, VIU_C3 supplies from other member states, VIU_C5
// corrections, shown in that order (also when empty); each row with its
// currency and, outside euro, the ECB rate the return converts it at and
// that rate's day. Nothing is shown after a database failure (shown) or
// without a rate (told, its download offered).
void ReportOssForViuDo(std::int32_t firmId, const std::string& firmName, int year, int month);
// The name the firm list's menu knows it by.
inline void PrintViuDoDocuments(std::int32_t firmId, const std::string& firmName, int year,
                                int month) {
  ReportOssForViuDo(firmId, firmName, year, month);
}

}  // namespace oss
