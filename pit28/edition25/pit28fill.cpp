#include <cstring>
#include <optional>
#include <string>

#include "base/app/desktop.h"
#include "base/msgbox/msgbox.h"
#include "base/text/compose.h"
#include "base/validators/bankaccount.h"
#include "base/xml/xmldom.h"
#include "firms/incomesources.h"
#include "ownertax/sourcelists.h"
#include "platform/win/codepage.h"
#include "pit28/edition25/additions.h"
#include "pit28/edition25/pit28return.h"
#include "pit28/edition25/variants.h"

namespace PIT28_25 {
namespace {

// The taxpayer's (person 0) or spouse's (1) row of PIT/D's lump-sum part:
// interest relief, housing deductions from revenue, reliefs from the tax.
void AddHousing(PITDPg& d, int person, const Pit28MonthData& m) {
  d.Set(13 + person, d.Get(13 + person) + m.GetAmount(pit28::kLoanInterest));
  d.Set(23 + person, d.Get(23 + person) + m.GetAmount(pit28::kHousingOld));
  d.Set(32 + person, d.Get(32 + person) + m.GetAmount(pit28::kHousingFund));
}

// The month's entries of PIT/O, in the page's order.
struct PitOInput {
  int offset;
  PITOPg::Item item;
};
constexpr PitOInput kPitOInputs[] = {
    {pit28::kDonations, PITOPg::PublicTask},   {pit28::kDonationsWorship, PITOPg::Religious},
    {pit28::kDonationsBlood, PITOPg::Blood},   {pit28::kDonationsOther, PITOPg::Vocational},
    {pit28::kRehabilitation, PITOPg::Rehab},   {pit28::kRefund, PITOPg::Refund},
    {pit28::kInternet, PITOPg::Internet},      {pit28::kIkze, PITOPg::Ikze},
    {pit28::kOtherReliefs1, PITOPg::OtherIncome}, {pit28::kApprentices, PITOPg::Apprentice},
    {pit28::kUnemployed, PITOPg::Activation},  {pit28::kArt27g, PITOPg::Abolition},
    {pit28::kOtherReliefs2, PITOPg::OtherTax},
};

// A zero-ended Windows-1250 text of the yearly block.
std::string YearText(const Pit28YearTotals& totals, int offset, std::size_t width) {
  const char* p = reinterpret_cast<const char*>(totals.bytes.data() + offset);
  return platform::win::ToUtf8(std::string_view(p, strnlen(p, width - 1)), platform::win::CodePage::Windows1250);
}

bool InternetUsedIn(std::int32_t owner, int year) {
  Pit28Data data;
  if (!ReadPit28DataFile(owner, year, data)) return false;
  for (int m = 1; m <= 12; ++m)
    if (CAmount() < data.month(m).GetAmount(pit28::kInternet)) return true;
  return false;
}

// Shares of the months of one run, none elsewhere.
void RunShares(const IncomeSrcItem& item, int from, int to, ShareRatio out[12]) {
  for (int m = 0; m < 12; ++m) out[m] = m >= from && m < to ? item.shares[static_cast<std::size_t>(m)] : ShareRatio::None();
}

}  // namespace

bool PIT28Return::FillFromRecords(const CIncomeSrcList0& sources) {
  IsNewlyFilled = true;
  WaitCursorScope wait;
  if (sources.empty()) {
    MsgBox(FormatStringId(61250, {Persons[0].firstName, Persons[0].lastName}), MB_OK | MB_ICONEXCLAMATION);
    return false;
  }
  const int year = Page.TaxYear;
  SpouseRecord spouse;
  if (!LoadSpouseRecord(spouse, Owner, year)) return false;
  if (!spouse.IsEmpty()) {
    Persons[1] = {spouse.nip, spouse.pesel, spouse.firstName, spouse.lastName, spouse.birthDate};
    Page.SpouseTaxOffice = spouse.taxOffice;
    if (const std::int32_t other = FindSpouseOwner(spouse)) {
      Pit28Data theirs;
      if (ReadPit28DataFile(other, year, theirs))
        for (const Pit28MonthData& m : theirs.months) AddHousing(PitD, 1, m);
    }
  }

  for (std::size_t i = 0; i < sources.size(); ++i) {
    const IncomeSrcItem& item = sources[i];
    CAmount revenue[12][kLumpSumPositions] = {};
    if (!LoadZrdStatIncome(item.id, year, revenue, item.isFirm != 0)) return false;
    PartnershipRow row;
    const ShareRatio* shares = item.shares.data();
    if (item.privateRental) {
      row.BuildPartnershipRow(item.name, shares, revenue, 1, item.kind, item.nip, item.regon, item.place);
      for (int s : {0, 2, 6}) Page.P(46) += row.taxpayerRevenue[static_cast<std::size_t>(s)];
    } else if (item.HasPartialShare()) {
      if (SplitShareRows == 0) {
        const ShareRatio* first = nullptr;
        for (int m = 0; m < 12 && SplitShareRows == 0; ++m) {
          if (shares[m].numerator == 0) continue;
          if (!first) first = &shares[m];
          else if (!shares[m].Equals(*first))
            SplitShareRows = MsgBox("Czy różne udziały w spółce wykazać jako spółki o różnych udziałach?",
                                    MB_YESNO | MB_ICONQUESTION) == IDYES ? 1 : -1;
        }
      }
      if (SplitShareRows == 1) {
        for (int m = 0; m < 12;) {
          int end = m + 1;
          while (end < 12 && shares[end].ToDouble() == shares[m].ToDouble()) ++end;
          if (shares[m].numerator != 0) {
            ShareRatio run[12];
            RunShares(item, m, end, run);
            row.BuildPartnershipRow(item.name, run, revenue, 0, item.kind, item.nip, item.regon, item.place);
            Partnerships.rows.push_back(row);
          }
          m = end;
        }
      } else {
        row.BuildPartnershipRow(item.name, shares, revenue, 0, item.kind, item.nip, item.regon, item.place);
        Partnerships.rows.push_back(row);
      }
    } else {
      row.BuildPartnershipRow(item.name, shares, revenue, 0, item.kind, item.nip, item.regon, item.place);
      for (std::size_t s = 0; s < 9; ++s) Page.OwnRevenueByRate[s] += row.taxpayerRevenue[s];
    }
  }

  Pit28Data data;
  if (!ReadPit28DataFile(Owner, year, data)) return false;
  YearTotals = data.totals;
  const int v = VariantOfYear(year);
  Page.VariantIndex = static_cast<std::uint8_t>(v);
  SetAttachmentEditions(v);
  PitD.splitMode = IsNipPeselEmpty(Persons[1]) ? 0 : 2;
  Page.ApplyRentalThreshold(RentalRateThreshold);
  Page.ApplyRate125Limit();
  Page.TakeRowsBeforeExemption();
  Page.TakeMonthData(data);
  for (const Pit28MonthData& m : data.months) {
    AddHousing(PitD, 0, m);
    for (const PitOInput& in : kPitOInputs) PitO.At(in.item, 0) += m.GetAmount(in.offset);
    if (const std::string t = m.GetText(pit28::kText1); !t.empty()) PitO.otherIncomeText = t;
    if (const std::string t = m.GetText(pit28::kText2); !t.empty()) PitO.otherTaxText = t;
  }
  InternetUsedBefore[0] = InternetUsedIn(Owner, year - 1);
  InternetUsedBefore[1] = InternetUsedIn(Owner, year - 2);
  PitO.internetUsed[0][0] = InternetUsedBefore[0];
  PitO.internetUsed[0][1] = InternetUsedBefore[1];
  if (InternetUsedBefore[1]) PitO.At(PITOPg::Internet, 0) = CAmount();

  std::optional<CAmount> lastYear104;
  {
    const PackedDate lastDay = MakePackedDate(year - 1, 12, 31);
    const std::string text = EdekRegKey(1, Owner, "").FindLatestFiled(Symbol(), lastDay, false, nullptr);
    const XmlElemRef root = text.empty() ? XmlElemRef() : ParseXml(text, "Deklaracja", false);
    if (root && root.GetName() == "Deklaracja") {
      PIT28Return last(Owner, static_cast<std::int16_t>(year - 1));
      last.Page.IsPit28S = Page.IsPit28S;
      if (last.ReadXml(root, EdekFillerData{}, false)) {
        for (const PitOChildRow& c : last.PitO.children) {
          if (PitO.children.size() >= PITOPg::kMaxRows || (c.pesel.empty() && c.surname.empty())) break;
          PitOChildRow child;
          child.pesel = c.pesel;
          child.firstName = c.firstName;
          child.surname = c.surname;
          child.birth = c.birth;
          PitO.children.push_back(child);
        }
        if (last.PitO.edition >= 27)
          for (const PitOGiftRow& g : last.PitO.gifts) {
            PitOGiftRow gift = g;
            gift.amount[0] = gift.amount[1] = CAmount();
            PitO.gifts.push_back(gift);
          }
        if (year >= 2023) lastYear104 = last.Page.P(104);
      }
    }
  }
  Page.ExemptAdditions = ReadExemptAdditions(Owner, year, v, lastYear104);

  Wz.variant = 0;
  Wz.taxYear = static_cast<std::uint16_t>(year);
  if (!Wz.FillFromBooks(sources)) return false;

  PitO.RecalcAll();
  PitD.Recalc();
  TakeOverYearData(true);
  return true;
}

void PIT28Return::TakeOverYearData(bool takeOver) {
  if (takeOver) {
    Page.KrsNumber = YearText(YearTotals, 28, 11);
    Page.OppInfo = YearText(YearTotals, 161, 71);
    Page.OppPurpose = YearText(YearTotals, 232, 61);
    Page.OppConsent = YearTotals.bytes[160] != 0;
    Page.Purpose = YearTotals.bytes[27] != 0 ? 1 : 0;
    Page.ExemptionYear = static_cast<std::int16_t>(YearTotals.bytes[16] | (YearTotals.bytes[17] << 8));
    Page.ExemptionKind = static_cast<std::uint8_t>((YearTotals.bytes[26] + 2) % 3);
  }
  Page.TakeOverYearData(YearTotals, takeOver);
  if (Page.HasHousingDeductions()) Page.PitDFiler = 1;
  if (!TaxAccount.empty()) {
    std::string iban = TaxAccount;
    if (iban[0] >= '0' && iban[0] <= '9') iban = "PL" + iban;
    std::string plain;
    for (char c : iban)
      if (c != ' ') plain += c;
    if (IsValidIban(plain)) {
      Page.AccountHolder = Persons[0].firstName + " " + Persons[0].lastName;
      Page.AccountIban = plain;
    }
  }
}

}  // namespace PIT28_25
