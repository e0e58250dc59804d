/*
 * Holds, as constant tables, which deductions a lump-sum taxpayer can enter in a tax year and
 * which month-record amounts the computation adds up. The lookups at the end pick a table by page
 * and year and return a span over static data, so the result stays valid for the whole run and
 * nothing is allocated. The entry lists and the offset lists are separate tables that have to
 * agree: an amount listed for entry but absent from the sums would have no effect on the tax
 * unless it is handled elsewhere.
 */
#include "ledger/lumpsum/deductionkinds.h"

#include "ledger/datafile/pit28file.h"

namespace {

using namespace pit28;

// The trailing underscore keeps each kind apart from the pit28 offset constant of the same name,
// which its initializer uses. A text offset of -1 means that the kind has no description field.
constexpr DeductionKind kLosses_{"Straty z lat ubiegłych", kLosses, -1};
constexpr DeductionKind kSocial_{"Składki społeczne ZUS", kSocial, -1};
// Bears the same label as kHealth2_ but another offset: this one is deducted from revenue, the
// other from the tax, and no year lists both.
constexpr DeductionKind kHealth1_{"Składki zdrowotne ZUS", kHealthRevenue, -1};
constexpr DeductionKind kDonations_{"Darowizny wg art.26 ust.1 pkt 9 ustawy", kDonations, -1};
constexpr DeductionKind kWorship_{"Darowizny na kult religijny", kDonationsWorship, -1};
constexpr DeductionKind kBlood_{"Darowizny na krwiodawstwo", kDonationsBlood, -1};
constexpr DeductionKind kDonationsOther_{"Darowizny wg odrębnych ustaw", kDonationsOther, -1};
constexpr DeductionKind kRehab_{"Wydatki na cele rehabilitacyjne", kRehabilitation, -1};
constexpr DeductionKind kRefund_{"Zwrot nienależnie pobranych świadczeń", kRefund, -1};
constexpr DeductionKind kInternet_{"Wydatki na Internet", kInternet, -1};
constexpr DeductionKind kIkze_{"Wpłaty na IKZE", kIkze, -1};
constexpr DeductionKind kOther1_{"Inne ulgi", kOtherReliefs1, kText1};
constexpr DeductionKind kLoan_{"Spłata odsetek od kredytu mieszkaniowego", kLoanInterest, -1};
constexpr DeductionKind kHousing_{"Wydatki mieszkaniowe z lat ubiegłych", kHousingOld, -1};

constexpr DeductionKind kPage1To2011[] = {kLosses_, kSocial_,  kDonations_, kDonationsOther_,
                                          kRehab_,  kRefund_,  kInternet_,  kOther1_,
                                          kLoan_,   kHousing_};
constexpr DeductionKind kPage1In2012[] = {kLosses_, kSocial_,  kDonations_, kDonationsOther_,
                                          kRehab_,  kRefund_,  kInternet_,  kIkze_,
                                          kOther1_, kLoan_,    kHousing_};
// Serves 2013 to 2021, since DeductionKinds answers 2012 and earlier years from the two tables
// above.
constexpr DeductionKind kPage1To2021[] = {kLosses_,   kSocial_,  kDonations_, kWorship_, kBlood_,
                                          kDonationsOther_, kRehab_, kRefund_, kInternet_,
                                          kIkze_,     kOther1_,  kLoan_,      kHousing_};
constexpr DeductionKind kPage1From2022[] = {kLosses_,  kSocial_, kHealth1_, kDonations_, kWorship_,
                                            kBlood_,   kDonationsOther_, kRehab_, kRefund_,
                                            kInternet_, kIkze_,  kOther1_,  kLoan_, kHousing_};

constexpr DeductionKind kHealth2_{"Składki zdrowotne ZUS", kHealthTax, -1};
constexpr DeductionKind kApprentices_{"Ulga za wyszkolenie uczniów", kApprentices, -1};
constexpr DeductionKind kUnemployed_{"Składki społeczne od umowy z bezrobotnym", kUnemployed, -1};
constexpr DeductionKind kArt27g_{"Ulga, o której mowa w art.27g ustawy", kArt27g, -1};
constexpr DeductionKind kOther2_{"Inne ulgi", kOtherReliefs2, kText2};
constexpr DeductionKind kFund_{"Systematyczne oszczędzanie w kasie mieszkaniowej", kHousingFund, -1};

constexpr DeductionKind kPage2To2021[] = {kHealth2_, kApprentices_, kUnemployed_, kArt27g_, kOther2_,
                                          kFund_};
// The health contribution is gone here because from 2022 it stands on page 1.
constexpr DeductionKind kPage2From2022[] = {kApprentices_, kUnemployed_, kArt27g_, kOther2_, kFund_};

// The order in the offset tables has no effect, because the amounts are only summed.
constexpr int kRevenueTo2011[] = {kLosses, kInternet, kSocial,    kRefund,       kRehabilitation,
                                  kDonations, kDonationsOther, kHousingOld, kOtherReliefs1, kLoanInterest};
constexpr int kRevenue2012[] = {kLosses,    kInternet,       kSocial,     kRefund,       kRehabilitation,
                                kDonations, kDonationsOther, kHousingOld, kOtherReliefs1, kLoanInterest,
                                kIkze};
// Used from 2022 too, where page 1 also has kHealthRevenue. That amount is left out on purpose:
// ReadDeductions sums it separately, as only half of it is deductible and only from business
// revenue.
constexpr int kRevenueFrom2013[] = {kLosses,     kInternet,      kSocial,        kRefund,
                                    kRehabilitation, kDonations, kDonationsOther, kHousingOld,
                                    kOtherReliefs1, kLoanInterest, kIkze, kDonationsWorship,
                                    kDonationsBlood};
constexpr int kTaxTo2021[] = {kApprentices, kHousingFund, kArt27g, kUnemployed, kOtherReliefs2,
                              kHealthTax};
constexpr int kTaxFrom2022[] = {kApprentices, kHousingFund, kArt27g, kUnemployed, kOtherReliefs2};

}  // namespace

// A page other than 2 is answered as page 1. The years are tested from the newest down, so each
// test needs only its lower bound: 2015 fails 2022, passes 2013 and gets kPage1To2021.
std::span<const DeductionKind> DeductionKinds(int page, int year) {
  if (page == 2) {
    if (year >= 2022) return kPage2From2022;
    return kPage2To2021;
  }
  if (year >= 2022) return kPage1From2022;
  if (year >= 2013) return kPage1To2021;
  if (year == 2012) return kPage1In2012;
  return kPage1To2011;
}

std::span<const int> RevenueDeductionOffsets(int year) {
  if (year >= 2013) return kRevenueFrom2013;
  // Only 2012 gets here, as later years have already returned.
  if (year > 2011) return kRevenue2012;
  return kRevenueTo2011;
}

std::span<const int> TaxDeductionOffsets(int year) {
  if (year >= 2022) return kTaxFrom2022;
  return kTaxTo2021;
}
