// The upgrade step of generation 30: the months in which a document unpaid
// too long counts as a bad debt, for the seller (Ledger.VATZD) and the buyer
// (Ledger.IVA), recomputed for the documents from 2018 on. No table changes
// (the versions are declared in database/upgrade/schema30.cpp).
#include "base/app/appfiles.h"
#include "base/dates/month.h"
#include "database/fields/fieldhelpers.h"
#include "firms/periods.h"
#include "platform/win/fileupdate.h"
#include "upgrade/steps/blockimage.h"
#include "upgrade/steps/steprun.h"
#include "upgrade/steps/upgradesteps.h"

namespace dao = platform::dao;

namespace {

constexpr PackedDate k2018 = MakePackedDate(2018, 1, 1);

std::uint16_t MonthOf(PackedDate date) {
  MonthIndex m;
  return m.SetFromPackedDate(date);
}

// The firm's Prds_VAT in its folder (4-byte entries); none when unreadable.
VatPeriods ReadVatPeriods(const std::string& folder, long id) {
  VatPeriods periods;
  const auto bytes = platform::win::ReadWholeFile(
      FindFileNoCase(FirmFolderOf(folder, id), "Prds_VAT"));
  if (!bytes) return periods;
  for (std::size_t at = 0; at + 4 <= bytes->size(); at += 4) {
    const auto byte = [&](std::size_t i) { return static_cast<std::uint8_t>((*bytes)[at + i]); };
    periods.Entries().push_back(
        {static_cast<std::uint16_t>(byte(0) | byte(1) << 8), byte(2), byte(3)});
  }
  return periods;
}

struct BadDebtMonths {
  std::uint16_t seller = 0;  // VATZD
  std::uint16_t buyer = 0;   // IVA
};

// The 90 days from 2019, else 150, unless 90 days already reach 2019.
PackedDate Deadline(PackedDate due) {
  const PackedDate short90 = PackedDatePlus(due, 90);
  if (PackedYear(due) >= 2019) return short90;
  const PackedDate long150 = PackedDatePlus(due, 150);
  return PackedYear(long150) >= 2019 && PackedYear(short90) >= 2019 ? short90 : long150;
}

BadDebtMonths MonthsOf(const BlockImage& image, PackedDate due, const dao::Variant& paymentList,
                       BadDebtMonths current, bool cashMethod) {
  BadDebtMonths months;
  const CAmount total = image.RateTotal();
  const bool seller = image.At(docblock::kGroup) == 1;
  if ((seller && image.At(docblock::kVatDueKind) != 0) || image.At(docblock::kInVat) == 0 ||
      image.At(docblock::kHasPayments) == 0 || cashMethod || total <= CAmount())
    return months;
  const auto unpaidAt = [&](PackedDate cutOff) {
    return PaidUpTo(ReadPaymentList(paymentList, 13), cutOff) < total;
  };
  // A document without a due date has no deadline: what it holds stays.
  const PackedDate deadline = due ? Deadline(due) : 0;
  if (seller) {
    if (image.At(docblock::kDocFlags) & 1) return months;
    if (due == 0 || current.seller > MonthOf(PackedDatePlus(due, 150)) ||
        PackedYear(deadline) < 2019)
      months.seller = current.seller;
    else if (unpaidAt(deadline))
      months.seller = MonthOf(deadline);
    return months;
  }
  if (image.At(docblock::kJpkDocType) == 1 || due == 0) return months;
  if (PackedYear(deadline) < 2019)
    months.buyer = current.buyer;
  else if (unpaidAt((deadline & ~PackedDate{0xFF}) | 31))  // every day of its month
    months.buyer = MonthOf(deadline);
  return months;
}

std::uint16_t ReadMonthField(dao::CdbRecordset& rs, const char* name) {
  std::int16_t value = 0;
  ReadFieldAsShort(rs, name, &value);
  return static_cast<std::uint16_t>(value);
}

void WriteMonthOrNull(dao::CdbRecordset& rs, const char* name, std::uint16_t month) {
  rs.SetField(name, month ? dao::Variant(static_cast<std::int16_t>(month)) : dao::Variant::Null());
}

void SetBadDebtMonths(dao::CdbDatabase& db, const VatPeriods& periods) {
  dao::CdbRecordset rs = db.OpenRecordset("Ledger", dao::dbOpenTable);
  rs.SetIndex("Master");
  rs.Seek(">=", {dao::Variant(static_cast<std::int32_t>(k2018))});
  if (rs.GetNoMatch()) return;
  int lastMonth = -1;
  bool cashMethod = false;
  for (; !rs.GetEOF(); rs.MoveNext()) {
    const BlockImage image(rs.GetField("bin1"), rs.GetField("bin2"));
    if (!image.whole) continue;
    const PackedDate docDate = ReadPackedField(rs, "DocDate");
    if (MonthOf(docDate) != lastMonth) {
      lastMonth = MonthOf(docDate);
      const std::uint8_t kind = periods.KindForMonth(PackedYear(docDate), PackedMonth(docDate));
      cashMethod = kind == vatkind::kQuarterlyCash || kind == vatkind::kMonthlyCash;
    }
    const BadDebtMonths current{ReadMonthField(rs, "VATZD"), ReadMonthField(rs, "IVA")};
    const BadDebtMonths months = MonthsOf(image, ReadPackedField(rs, "AgeDate"),
                                          rs.GetField("Payments"), current, cashMethod);
    if (months.seller == current.seller && months.buyer == current.buyer) continue;
    rs.Edit();
    if (months.seller != current.seller) WriteMonthOrNull(rs, "VATZD", months.seller);
    if (months.buyer != current.buyer) WriteMonthOrNull(rs, "IVA", months.buyer);
    rs.Update();
  }
}

}  // namespace

bool UpgradeGen30(const std::string& folder) {
  return RunStep(folder, {30,
                          nullptr,
                          {},
                          {{schema::DbKind::Firm, kAboveExpected,
                            [&](dao::CdbDatabase& db, bool isTemplate, long id) {
                              if (!isTemplate) SetBadDebtMonths(db, ReadVatPeriods(folder, id));
                            }}},
                          true});
}
