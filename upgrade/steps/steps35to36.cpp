// The upgrade steps of generations 35 and 36: the split-payment mark of
// invoices, and the dates from which a document unpaid too long counts as a
// bad debt, for the seller (Ledger.DP) and the buyer (Ledger.DK) (the schema
// changes are declared in database/upgrade/schema35to36.cpp).
#include "database/fields/fieldhelpers.h"
#include "upgrade/steps/blockimage.h"
#include "upgrade/steps/steprun.h"
#include "upgrade/steps/upgradesteps.h"

namespace dao = platform::dao;

namespace {

constexpr PackedDate k2019 = MakePackedDate(2019, 1, 1);

// The 20th day of the month after the date's.
PackedDate TwentiethOfNextMonth(PackedDate date) {
  const int month = PackedMonth(date);
  return month == 12 ? MakePackedDate(PackedYear(date) + 1, 1, 20)
                     : MakePackedDate(PackedYear(date), month + 1, 20);
}

// What a document is to be paid: its thirteen per-rate amounts when it is in
// VAT, its total for the kinds above 2, else nothing.
CAmount DocumentTotal(const BlockImage& image) {
  CAmount total;
  if (image.At(docblock::kInVat) != 0) {
    total = image.RateTotal();
  } else if (image.At(docblock::kVehicleMode) > 2) {
    total = image.AmountAt(docblock::kTotalAmount);
  }
  return total;
}

struct BadDebtDates {
  PackedDate seller = 0;  // DP
  PackedDate buyer = 0;   // DK
};

BadDebtDates BadDebtDatesOf(const BlockImage& image, PackedDate docDate, PackedDate dueDate,
                            PackedDate invoiceDate, const dao::Variant& paymentList) {
  BadDebtDates dates;
  const CAmount total = DocumentTotal(image);
  if (image.At(docblock::kHasPayments) == 0 || image.At(docblock::kInBook) == 0 ||
      total <= CAmount() || dueDate == 0)
    return dates;
  const std::vector<PackedPayment> payments = ReadPaymentList(paymentList, 13);
  const auto unpaidAt = [&](PackedDate cutOff) { return total - PaidUpTo(payments, cutOff) > CAmount(); };
  const bool seller = image.At(docblock::kGroup) == 1;
  if (PackedYear(dueDate) >= 2020) {
    const PackedDate date = PackedDatePlus(dueDate, 90);
    if (unpaidAt(TwentiethOfNextMonth(date))) (seller ? dates.seller : dates.buyer) = date;
    return dates;
  }
  if (seller || invoiceDate == 0) return dates;
  const PackedDate date = PackedDateDiffDays(dueDate, invoiceDate) <= 60 ? PackedDatePlus(dueDate, 30)
                                                                         : PackedDatePlus(docDate, 90);
  if (PackedYear(date) <= 2015 && unpaidAt(date)) dates.buyer = date;
  return dates;
}

void WriteDateOrNull(dao::CdbRecordset& rs, const char* name, PackedDate date) {
  rs.SetField(name, date ? dao::Variant(static_cast<std::int32_t>(date)) : dao::Variant::Null());
}

// The documents from 2019 on in the Master order get their dates anew.
void SetBadDebtDates(dao::CdbDatabase& db) {
  dao::CdbRecordset rs = db.OpenRecordset("Ledger", dao::dbOpenTable);
  rs.SetIndex("Master");
  rs.Seek(">=", {dao::Variant(static_cast<std::int32_t>(k2019))});
  if (rs.GetNoMatch()) return;
  for (; !rs.GetEOF(); rs.MoveNext()) {
    const BlockImage image(rs.GetField("bin1"), rs.GetField("bin2"));
    if (!image.whole) continue;
    const PackedDate buyer = ReadPackedField(rs, "DK");
    const PackedDate seller = ReadPackedField(rs, "DP");
    const BadDebtDates dates =
        BadDebtDatesOf(image, ReadPackedField(rs, "DocDate"), ReadPackedField(rs, "AgeDate"),
                       ReadPackedField(rs, "InvDate"), rs.GetField("Payments"));
    if (dates.buyer == buyer && dates.seller == seller) continue;
    rs.Edit();
    if (dates.buyer != buyer) WriteDateOrNull(rs, "DK", dates.buyer);
    if (dates.seller != seller) WriteDateOrNull(rs, "DP", dates.seller);
    rs.Update();
  }
}

}  // namespace

bool UpgradeGen35(const std::string& folder) {
  return RunStep(folder, {35, nullptr, {}, {{schema::DbKind::Firm, kAboveExpected, {}}}, true});
}

bool UpgradeGen36(const std::string& folder) {
  return RunStep(folder, {36,
                          nullptr,
                          {},
                          {{schema::DbKind::Firm, kAboveExpected,
                            [](dao::CdbDatabase& db, bool isTemplate, long) {
                              if (!isTemplate) SetBadDebtDates(db);
                            }}},
                          true});
}
