/*
 * Computes the lump-sum tax of one owner for a month or a quarter. Prepare loads each source's
 * revenue, applies the owner's shares, splits it at the yearly threshold and gathers the
 * deductions from the data file; Recompute turns these sums into bases, tax and amount due; Save
 * stores the results. They must run in that order, since each relies on members the previous one
 * filled. A_ holds the owner's revenue by rate position and B_ the rental part of it, so a change
 * to B_ goes with the same change to A_. The file's month records link the periods: what earlier
 * ones deducted is subtracted from the year's entries to date.
 */
#include "ledger/lumpsum/lumpsumcalc.h"
#include "ledger/amounts.h"

#include <algorithm>
#include <cstdio>

#include "base/dates/monthnames.h"
#include "base/msgbox/msgbox.h"
#include "documents/lumpsum/lumpsumrates.h"
#include "firms/address.h"
#include "ledger/lumpsum/deductionkinds.h"

namespace {

using namespace ledgeramount;

// a × num ÷ den in integers, truncated to ten-thousandths and rounded to 2
// decimals; null for a null operand, a zero den (unless a is 0) or past the
// range.
CAmount Share(CAmount a, CAmount num, CAmount den) {
  if (a.IsNull() || num.IsNull() || den.IsNull()) return CAmount::Null();
  // Tested before the zero den, so sharing out nothing over nothing gives zero and not null.
  if (a.IsZero()) return CAmount();
  if (den.IsZero()) return CAmount::Null();
  // The product of two 64-bit values can exceed 64 bits, hence the wider type. For 100.00 × 50 ÷
  // 300 the raw result is truncated to 16.6666 and then rounded to 16.67.
  const __int128 part = static_cast<__int128>(a.GetRaw()) * num.GetRaw() / den.GetRaw();
  if (part > INT64_MAX || part <= INT64_MIN) return CAmount::Null();
  return CAmount::FromRaw(static_cast<std::int64_t>(part)).Round(2);
}

// The owner's part of the revenue of a rate position over the months from
// to to (1-based): runs of months whose share is the same as the run's first
// are summed, each run's sum the owner's part of it (ShareOfAmount).
CAmount SharedRevenue(const CAmount revenue[12][kLumpSumPositions],
                      const std::array<ShareRatio, 12>& shares, int position, int from, int to) {
  CAmount total;
  // With a share of 1/2 for January to March and 1/3 from April, months 1 to 5 make two runs, and
  // the share is applied once to each run's sum rather than to every month. A from past to gives
  // zero.
  int m = from;
  while (m <= to) {
    const ShareRatio& share = shares[static_cast<std::size_t>(m - 1)];
    CAmount sum;
    int k = m;
    for (; k <= to && shares[static_cast<std::size_t>(k - 1)].SameValue(share); ++k)
      sum += revenue[k - 1][position];
    total += ShareOfAmount(sum, share);
    m = k;
  }
  return total;
}

// The rate positions the year taxes, in position order.
std::vector<int> YearPositions(int year) {
  std::vector<int> positions;
  for (int p = 0; p < kLumpSumPositions; ++p)
    if (IsRatePositionOfYear(year, p)) positions.push_back(p);
  return positions;
}

CAmount MonthSum(const Pit28MonthData& month, std::span<const int> offsets) {
  CAmount sum;
  for (int offset : offsets) sum += month.GetAmount(offset);
  return sum;
}

}  // namespace

LumpSumComputation::LumpSumComputation(LumpSumOwner owner) : owner_(std::move(owner)) {
  loader_ = [](const LumpSumSource& s, int year, CAmount out[12][kLumpSumPositions]) {
    return LoadZrdStatIncome(s.id, year, out, s.isFirm);
  };
}

// True only for a calendar quarter: months 4 to 6 qualify, while 3 to 5 and a lone June do not.
bool LumpSumComputation::IsQuarter() const {
  return owner_.lastMonth % 3 == 0 && owner_.lastMonth == owner_.firstMonth + 2;
}

std::string LumpSumComputation::PeriodText() const {
  if (IsQuarter()) {
    char text[32];
    std::snprintf(text, sizeof text, "%d kw. %d", owner_.firstMonth / 3 + 1, owner_.year);
    return text;
  }
  return FormatMonthYear(owner_.year, owner_.lastMonth);
}

// Fills A_, B_, the grid rows and the deduction sums for Recompute. False means that loading
// failed, a check did not pass or the user declined to go on. In quiet mode the checks that only
// ask are skipped, but those that refuse still give false.
bool LumpSumComputation::Prepare(const std::vector<LumpSumSource>& sources) {
  const int year = owner_.year, first = owner_.firstMonth, last = owner_.lastMonth;
  // In 2023 the split month closes the last period before the one that contains June: March for
  // quarters, May for months.
  const int split = IsQuarter() ? 3 : 5;
  const bool splitYear = year == 2023 && last >= 6;
  CAmount rentalPeriod, businessPeriod, rentalToDate, businessToDate, rentalToSplit;
  A_ = B_ = RateAmounts{};
  sources_.clear();
  businessCount_ = rentalCount_ = 0;

  for (const LumpSumSource& source : sources) {
    int m = 0;
    // Finds the last month of the period in which the owner has a share. With shares only in
    // January and February of a first quarter m is 2; with none it is 0 and the source gets no
    // row.
    for (int k = last; k >= first && m == 0; --k)
      if (source.shares[static_cast<std::size_t>(k - 1)].numerator != 0) m = k;
    CAmount revenue[12][kLumpSumPositions];
    // Loaded even when m is 0, because revenue from before the period still counts toward the
    // threshold.
    if (!loader_(source, year, revenue)) return false;
    if (m != 0) {
      LumpSumGridRow row;
      row.label = source.name;
      row.share = source.shares[static_cast<std::size_t>(m - 1)].Format();
      for (int p = 0; p < kLumpSumPositions; ++p) {
        const CAmount a = SharedRevenue(revenue, source.shares, p, first, m);
        row.amounts[static_cast<std::size_t>(p)] = a;
        A_[static_cast<std::size_t>(p)] += a;
        if (source.rental) B_[static_cast<std::size_t>(p)] += a;
      }
      // From 2021 the revenue subject to the threshold arrives in position 6, in 2018 to 2020 the
      // rental one in position 2. It is noted here, then shown in the row under position 2. A_ and
      // B_ already took the unfolded amounts, so they are folded separately after the loop.
      if (year >= 2021) {
        (source.rental ? rentalPeriod : businessPeriod) += row.amounts[6];
        row.amounts[2] += row.amounts[6];
        row.amounts[6] = CAmount();
      } else if (source.rental) {
        rentalPeriod += row.amounts[2];
      }
      ++(source.rental ? rentalCount_ : businessCount_);
      row.rental = source.rental;
      CAmount total;
      for (int p : YearPositions(year)) total += row.amounts[static_cast<std::size_t>(p)];
      row.total = total;
      sources_.push_back(std::move(row));
    }
    // Revenue to date for the threshold.
    if ((source.rental && year >= 2018) || year >= 2021) {
      const int position = source.rental && year < 2021 ? 2 : 6;
      // For a source without a share in the period the sum stops before the period; if that starts
      // in January, end is 0 and the sum is zero.
      const int end = m != 0 ? m : first - 1;
      const CAmount toDate = SharedRevenue(revenue, source.shares, position, 1, end);
      (source.rental ? rentalToDate : businessToDate) += toDate;
      if (splitYear && source.rental && end >= split)
        rentalToSplit += SharedRevenue(revenue, source.shares, position, 1, split);
    }
  }

  // The threshold.
  A_[2] += A_[6];
  A_[6] = CAmount();
  B_[2] += B_[6];
  B_[6] = CAmount();
  // In 2021 rental and business revenue are measured together against one limit. Clearing the
  // business sums makes the separate business move below a move of zero.
  if (year == 2021) {
    rentalPeriod += businessPeriod;
    rentalToDate += businessToDate;
    businessPeriod = businessToDate = CAmount();
  }
  // Takes w out of position 2 and puts it into position 6, so the totals stay the same.
  auto move = [&](CAmount w, bool rental) {
    A_[6] += w;
    A_[2] -= w;
    if (rental) {
      B_[6] += w;
      B_[2] -= w;
    }
  };
  if (year >= 2018) {
    CAmount excess;
    // Revenue up to the split month uses up the limit only as far as splitThreshold. With limits
    // of, say, 100000 and 200000, 130000 up to the split and 250000 to date, y is 120000,
    // remaining is 200000 - 100000 = 100000 and excess is 20000.
    if (splitYear && !(owner_.splitThreshold == owner_.threshold)) {
      const CAmount y = rentalToDate - rentalToSplit;
      const CAmount remaining = Max0(owner_.threshold - Min(rentalToSplit, owner_.splitThreshold));
      excess = Max0(y - remaining);
    } else {
      excess = Max0(rentalToDate - owner_.threshold);
    }
    // The excess is counted from January, so it is capped by the period's own revenue. If 30000 is
    // over the limit and the period brought 20000, only 20000 moves; the other 10000 belongs to
    // earlier periods.
    move(Min(rentalPeriod, excess), true);
  }
  if (year >= 2021) move(Min(businessPeriod, Max0(businessToDate - Zloty(100000))), false);

  // Checks.
  if (sources_.empty()) {
    if (!quiet_) MsgBox(FormatStringId(61250, {owner_.firstName, owner_.surname}));
    return false;
  }
  total_ = rentalTotal_ = CAmount();
  for (int p = 0; p < kLumpSumPositions; ++p) {
    total_ += A_[static_cast<std::size_t>(p)];
    rentalTotal_ += B_[static_cast<std::size_t>(p)];
  }
  for (const LumpSumGridRow& row : sources_) {
    // The 2 % came with 2016: an earlier year's revenue at it is taxed at
    // no rate of that year, and the books must say which.
    if (year < kLumpSum2FirstYear && !Zero(row.amounts[kLumpSumPosition2])) {
      if (!quiet_)
        MsgBox("W źródle \"" + row.label + "\" są przychody według stawki 2%, której w roku " +
                 std::to_string(year) + " nie było (obowiązuje od " + std::to_string(kLumpSum2FirstYear) +
                 " r.).\nPopraw stawkę ryczałtu w dokumentach tego źródła.",
             MB_OK | MB_ICONERROR);
      return false;
    }
  }
  for (std::size_t i = 0; i < sources_.size() && !quiet_; ++i) {
    if (!sources_[i].rental) continue;
    const RateAmounts& a = sources_[i].amounts;
    bool wrong = false;
    // Rental revenue is expected only in positions 0, 2 and 6, the last already folded into 2.
    // Anything elsewhere raises a question, and the user may still accept it.
    for (int p : {1, 3, 4, 5, 7, 8, kLumpSumPosition2}) wrong = wrong || !Zero(a[static_cast<std::size_t>(p)]);
    if (wrong && MsgBox(FormatStringId(65224, {sources_[i].label}), MB_YESNO | MB_ICONERROR) != IDYES)
      return false;
  }

  // Data handed in beforehand replaces the file, so nothing is read from disk then.
  if (given_)
    data_ = *given_;
  else if (!ReadPit28DataFile(owner_.ownerId, year, data_))
    return false;
  ReadDeductions();
  if (quiet_) return true;
  if (!missing_.empty()) {
    const std::string text =
        "Brak obliczenia ryczałtu za " + missing_ + "\nPrzyjąć zerowe wartości i kontynuować?";
    if (MsgBox(text, MB_YESNO | MB_ICONEXCLAMATION | MB_DEFBUTTON2) != IDYES) return false;
  }
  return ReviewEarlierPeriods(sources);
}

// Sums the entries of the period and of the year to date, and collects what earlier computed
// periods really deducted. It also restores the choices saved with them and lists in missing_ the
// earlier periods that have no computation.
void LumpSumComputation::ReadDeductions() {
  const int year = owner_.year, first = owner_.firstMonth, last = owner_.lastMonth;
  const int length = IsQuarter() ? 3 : 1;
  const auto revenueOffsets = RevenueDeductionOffsets(year);
  const auto taxOffsets = TaxDeductionOffsets(year);
  revPeriod_ = revToDate_ = revEarlier_ = CAmount();
  taxPeriod_ = taxToDate_ = taxEarlier_ = CAmount();
  healthPeriod_ = healthToDate_ = healthEarlier_ = reliefEarlier_ = CAmount();
  missing_.clear();
  bool anyQuarter = false;
  for (int k = 1; k <= last; ++k) {
    const Pit28MonthData& month = data_.month(k);
    const CAmount rev = MonthSum(month, revenueOffsets);
    const CAmount tax = MonthSum(month, taxOffsets);
    const bool inPeriod = k >= first;
    revToDate_ += rev;
    taxToDate_ += tax;
    if (inPeriod) {
      revPeriod_ += rev;
      taxPeriod_ += tax;
    }
    if (year >= 2022) {
      healthToDate_ += month.GetAmount(pit28::kHealthRevenue);
      if (inPeriod) healthPeriod_ += month.GetAmount(pit28::kHealthRevenue);
    }
    // Results are kept only in the month that closes a period: every month for monthly settlement,
    // months 3, 6, 9 and 12 for quarters.
    if (k % length != 0) continue;
    const int status = month.GetByte(pit28::kStatus);
    const bool computed = status >= 2 || (status == 1 && year < 2018);
    if (computed) {
      // Each computed period overwrites these choices, so the latest one wins, including an
      // earlier computation of the current period. With no computed period they keep their values.
      nonCumulative = month.GetByte(pit28::kNonCumulative) != 0;
      if (year >= 2022) {
        const std::uint8_t bits = month.GetByte(pit28::kReliefs);
        for (int r = 0; r < 3; ++r) reliefs[static_cast<std::size_t>(r)] = (bits >> (r + 1)) & 1;
      }
      if (k < first) {
        revEarlier_ += month.GetAmount(pit28::kRevenueDeducted);
        taxEarlier_ += month.GetAmount(pit28::kTaxDeducted);
        if (year >= 2022) {
          reliefEarlier_ += month.GetAmount(pit28::kExempt);
          if (status == 2) {
            // Written without the health field: rebuilt from the entries.
            CAmount r = month.GetAmount(pit28::kRevenueDeducted);
            // Replays the months of that period: health gets half of what was paid, but no more
            // than r leaves after losses and social contributions. With 1500 deducted, 1000 social
            // and 800 health paid, it gets min(400, 500) = 400. Then r drops by the month's other
            // entries before the next month.
            for (int j = k - length + 1; j <= k && Positive(r); ++j) {
              const Pit28MonthData& mj = data_.month(j);
              const CAmount v =
                  Min(pit28::DeductibleHealth(mj.GetAmount(pit28::kHealthRevenue)),
                      r - mj.GetAmount(pit28::kLosses) - mj.GetAmount(pit28::kSocial));
              if (Positive(v)) healthEarlier_ += v;
              r -= MonthSum(mj, revenueOffsets);
            }
          } else {
            healthEarlier_ += month.GetAmount(pit28::kHealthDeducted);
          }
        }
      }
      if (k == last) {
        paidComputed = month.GetByte(pit28::kPaidComputed) != 0;
        // A paid amount that was not computed is taken over from the file.
        if (!paidComputed) paidAmount = month.GetAmount(pit28::kPaid);
      }
    } else if (k < first) {
      if (!missing_.empty()) missing_ += ", ";
      if (length == 3) {
        missing_ += std::to_string(k / 3) + ".";
        anyQuarter = true;
      } else {
        missing_ += GetMonthAbbrev(k);
      }
    }
  }
  if (anyQuarter) missing_ += " kwartał.";
}

// Works only from the sums made by Prepare and leaves them unchanged, so it can be run again after
// the reliefs or nonCumulative change; the summary rows are rebuilt each time.
void LumpSumComputation::Recompute() {
  summary_.clear();
  if (owner_.year >= 2022)
    RecomputeFrom2022();
  else
    RecomputeBefore2022();
}

namespace {

// The sum of the amounts over the year's rate positions.
CAmount Total(const RateAmounts& a, const std::vector<int>& positions) {
  CAmount t;
  for (int p : positions) t += a[static_cast<std::size_t>(p)];
  return t;
}

}  // namespace

// The order matters: the exemption E is taken first, then the deductions D from what is left, then
// the health contribution Hc from the remaining business revenue. Each step is capped by what the
// earlier ones left and spread over the rate positions in proportion.
void LumpSumComputation::RecomputeFrom2022() {
  const std::vector<int> positions = YearPositions(owner_.year);
  const bool several = sources_.size() > 1;
  // The total is passed in rather than summed from the row, so it shows the exact amount even
  // where the rounded shares add up to a grosz more or less. A null pointer leaves the total out.
  auto row = [&](const char* label, const RateAmounts& a, const CAmount* total) {
    LumpSumGridRow r;
    r.label = label;
    r.amounts = a;
    r.summary = true;
    r.hasTotal = total != nullptr;
    if (total) r.total = *total;
    summary_.push_back(std::move(r));
  };
  // Business revenue: neither the rental revenue nor the 2 % revenue, which
  // is no business either (art. 6 ust. 1d of the lump-sum act): the reliefs
  // exempt and the health contribution lowers only the business revenue.
  RateAmounts business{}, Z{}, Q{}, H{}, base{};
  for (int p : positions) business[p] = A_[p] - B_[p];
  business[kLumpSumPosition2] = CAmount();
  const CAmount X = Total(business, positions);
  CAmount E;
  if (businessCount_ > 0) {
    if (several) row("Razem przychód z działalności", business, &X);
    // The limit is yearly, so what earlier periods exempted reduces it; once it is used up, E is
    // zero.
    if (reliefs[0] || reliefs[1] || reliefs[2]) E = Max0(Min(X, Zloty(kReliefLimitZl) - reliefEarlier_));
    if (Positive(E) && Positive(X))
      for (int p : positions) Z[p] = Share(E, business[p], X);
    row("Przychód zwolniony od podatku", Z, &E);
  }
  if (rentalCount_ > 0 && several) row("Razem przychód z najmu", B_, &rentalTotal_);

  // Cumulatively, what could not be deducted earlier carries over. With entries of 500 a month and
  // only 300 of revenue in January, January deducts 300 and February can deduct 1000 - 300 = 700.
  CAmount D = nonCumulative ? revPeriod_ : revToDate_ - revEarlier_;
  D = Max0(Min(D, total_ - E));
  // D is spread over the revenue left after the exemption; the test also keeps the divisor above
  // zero.
  if (Positive(D) && E < total_)
    for (int p : positions) Q[p] = Share(D, A_[p] - Z[p], total_ - E);
  row("Odliczenia od przychodu", Q, &D);

  CAmount Hc;
  if (businessCount_ > 0) {
    // Half of what was paid; cumulatively half of the year's payments to date
    // less what earlier periods took, so the periods add up to the year's half.
    Hc = nonCumulative ? pit28::DeductibleHealth(healthPeriod_)
                       : pit28::DeductibleHealth(healthToDate_) - healthEarlier_;
    // S is the part of D that falls on business revenue, which health can no longer use. Where a
    // position has 1000 of revenue, 600 of it business, no exemption and Q of 100, S grows by 60.
    CAmount S;
    if (Positive(D)) {
      for (int p : positions) {
        // Otherwise the position is wholly business, or wholly exempt with a Q of zero, so Q is
        // added as it is and a division by A_ - Z = 0 is avoided.
        if (business[p] < A_[p] && Z[p] < A_[p])
          S += Share(Q[p], business[p] - Z[p], A_[p] - Z[p]);
        else
          S += Q[p];
      }
    }
    Hc = Max0(Min(Hc, X - E - S));
    if (Positive(Hc) && E < X)
      for (int p : positions) H[p] = Share(Hc, business[p] - Z[p], X - E);
    row("Składka zdrowotna odliczona", H, &Hc);
  }
  // Each position is rounded to whole złoty on its own before its rate is applied, so rounding
  // only the sum would change the tax.
  for (int p : positions) base[p] = (A_[p] - Z[p] - Q[p] - H[p]).Round(0);
  row("Podstawa opodatkowania", base, nullptr);
  revenueDeducted_ = D;
  exempt_ = E;
  health_ = Hc;

  RateAmounts tax{};
  for (int p : positions) tax[p] = MulAmountByRatio(base[p], GetLumpSumRate(owner_.year, p)).Round(2);
  taxTotal_ = Total(tax, positions);
  row("Ryczałt", tax, &taxTotal_);
  CAmount TD = nonCumulative ? taxPeriod_ : taxToDate_ - taxEarlier_;
  // Capped by the tax, so due_ does not fall below zero. Only the amount really used is stored,
  // which lets the cumulative mode offer the rest to the next period.
  taxDeducted_ = Min(taxTotal_, Max0(TD));
  due_ = (taxTotal_ - taxDeducted_).Round(0);
}

// Up to 2021 there is no exemption and no health deduction from revenue; the health contribution
// comes in through the tax deductions instead.
void LumpSumComputation::RecomputeBefore2022() {
  const std::vector<int> positions = YearPositions(owner_.year);
  auto row = [&](const char* label, const RateAmounts& a, const CAmount* total) {
    LumpSumGridRow r;
    r.label = label;
    r.amounts = a;
    r.summary = true;
    r.hasTotal = total != nullptr;
    if (total) r.total = *total;
    summary_.push_back(std::move(r));
  };
  if (sources_.size() > 1) row("Razem przychód właściciela", A_, &total_);
  CAmount D = nonCumulative ? revPeriod_ : revToDate_ - revEarlier_;
  D = Max0(Min(D, total_));
  RateAmounts Q{}, base{}, tax{};
  if (Positive(D) && Positive(total_))
    for (int p : positions) Q[p] = Share(D, A_[p], total_);
  row("Odliczenia od przychodu", Q, &D);
  for (int p : positions) base[p] = (A_[p] - Q[p]).Round(0);
  row("Podstawa opodatkowania", base, nullptr);
  revenueDeducted_ = D;
  // Cleared so that both members are defined in these years too, though StoreResults writes them
  // only from 2022.
  exempt_ = health_ = CAmount();
  for (int p : positions) tax[p] = MulAmountByRatio(base[p], GetLumpSumRate(owner_.year, p)).Round(2);
  taxTotal_ = Total(tax, positions);
  row("Ryczałt", tax, &taxTotal_);
  CAmount TD = nonCumulative ? taxPeriod_ : taxToDate_ - taxEarlier_;
  taxDeducted_ = Min(taxTotal_, Max0(TD));
  due_ = (taxTotal_ - taxDeducted_).Round(0);
}

// Writes the computed members into the given data without touching the file or the paid amount,
// which Save adds.
void LumpSumComputation::StoreResults(Pit28Data& data) const {
  const int first = owner_.firstMonth, last = owner_.lastMonth;
  // Only the closing month may count as computed; otherwise a monthly reading would take the inner
  // months of a quarter for periods of their own.
  for (int k = first; k < last; ++k) data.month(k).SetByte(pit28::kStatus, 0);
  Pit28MonthData& m = data.month(last);
  // Status 3 tells ReadDeductions that the health field is filled; at status 2 it rebuilds that
  // amount from the entries.
  m.SetByte(pit28::kStatus, 3);
  m.SetAmount(pit28::kRevenueDeducted, revenueDeducted_);
  m.SetAmount(pit28::kTaxDeducted, taxDeducted_);
  m.SetByte(pit28::kNonCumulative, nonCumulative ? 1 : 0);
  m.SetAmount(pit28::kDue, due_);
  if (owner_.year >= 2022) {
    // Relief r goes into bit r + 1, as ReadDeductions expects: the first and third together give 2
    // + 8 = 10.
    m.SetByte(pit28::kReliefs,
              static_cast<std::uint8_t>((reliefs[0] ? 2 : 0) | (reliefs[1] ? 4 : 0) | (reliefs[2] ? 8 : 0)));
    m.SetAmount(pit28::kExempt, exempt_);
    m.SetAmount(pit28::kHealthDeducted, health_);
  }
  m.SetByte(pit28::kBasisMark, 1);
  m.SetAmount(pit28::kBasisRevenue, total_);
  m.SetAmount(pit28::kBasisRentalRevenue, rentalTotal_);
  m.SetAmount(pit28::kBasisRevenueDeductedEarlier, revEarlier_);
  m.SetAmount(pit28::kBasisTaxDeductedEarlier, taxEarlier_);
  m.SetAmount(pit28::kBasisHealthEarlier, healthEarlier_);
  m.SetAmount(pit28::kBasisExemptEarlier, reliefEarlier_);
}

// Needs a Recompute after the last change, as it stores the members as they stand. Only the fields
// of this period are merged into the file; if the write fails, data_ has already changed.
bool LumpSumComputation::Save(CAmount paid) {
  StoreResults(data_);
  Pit28MonthData& m = data_.month(owner_.lastMonth);
  m.SetByte(pit28::kPaidComputed, paidComputed ? 1 : 0);
  m.SetAmount(pit28::kPaid, paid);
  return WritePit28DataFile(owner_.ownerId, owner_.year, data_, Pit28Fields::PeriodResults,
                            owner_.firstMonth, owner_.lastMonth);
}

LumpSumTransfer MakeLumpSumTransfer(const LumpSumComputation& c) {
  const LumpSumOwner& o = c.owner();
  LumpSumTransfer t;
  // The transfer is dated the 20th of the month after the period, so December 2023 gives 20
  // January 2024.
  const int year = o.lastMonth == 12 ? o.year + 1 : o.year;
  const int month = o.lastMonth == 12 ? 1 : o.lastMonth + 1;
  t.date = MakePackedDate(year, month, 20);
  char period[16];
  // The fourth quarter of 2023 becomes 23K04, December alone 23M12.
  if (c.IsQuarter())
    std::snprintf(period, sizeof period, "%02dK%02d", o.year % 100, o.lastMonth / 3);
  else
    std::snprintf(period, sizeof period, "%02dM%02d", o.year % 100, o.lastMonth);
  t.period = period;
  t.payer = o.firstName + " " + o.surname;
  t.address = JoinCommaSeparated(o.town, FormatStreetLine(o.street, o.house, o.flat));
  return t;
}
