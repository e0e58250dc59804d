#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "base/amount/amount.h"
#include "ownertax/advances/pit5base.h"
#include "ownertax/advances/spitdata.h"

// The owner's simplified advances of a year as the dialog shows them: the
// income of the return gives the twelfth; each month's advance is the
// twelfth (nothing in a suspended month) less the health contributions
// carried and paid in the month.
class SimplifiedAdvances {
 public:
  SimplifiedAdvances(std::int32_t ownerId, int year);

  // Reads the year's record; false when it is damaged or unreadable (told).
  bool LoadData();
  // Computes the twelfth and all months, as the dialog opens (not modified).
  void Open();
  // The income typed (rounded to whole złoty), the twelfth and all months.
  void SetIncome(CAmount income);
  // The months from k (0 to 11) on.
  void Recalc(int k);
  // A month's (0 to 11) health contribution, typed amount paid, or the
  // choice that the amount paid follows the advance.
  void SetHealth(int m, CAmount amount);
  void SetPaid(int m, CAmount amount);
  void SetPaidFollowsDue(int m, bool follows);
  void SetDueReducedByHealth(bool reduced);
  // The owner's months of suspension replace the stored ones.
  void ApplySuspensionChange();
  // Stores the record (the months, the income, the amounts typed); false
  // after a file error (told).
  bool Save();

  std::uint16_t SuspendedMask() const { return record.SuspendedMonthsMask(); }
  bool IsSuspended(int m) const { return (SuspendedMask() >> m) & 1; }
  CAmount Overpayment(int m) const { return paidCumulative[static_cast<std::size_t>(m)] - dueCumulative[static_cast<std::size_t>(m)]; }
  // "%s - zaliczki %d w uproszczonej formie".
  std::string Caption() const;
  // The twelfth's label: "1/12 z 19%: …" or "1/12 wg skali: …".
  std::string TwelfthText() const;
  // The transfer of the advance of month (1 to 12); before 2012 November's
  // may carry December's.
  AdvanceTransfer TransferFor(int month, bool withDecember) const;

  std::int32_t ownerId;
  int year;
  int currentMonth = 1;
  std::string surname, firstName, nip, pesel, bankAccount, street, house, flat, town, taxOffice;
  bool linearTax = false;
  bool applyReducingAmount = true;
  std::uint16_t ownerSuspendedMask = 0;

  CAmount returnIncome, twelfth;
  std::array<CAmount, 12> healthCarried{}, healthInMonth{}, due{}, paid{}, dueCumulative{},
      paidCumulative{};
  std::array<bool, 12> paidFollowsDue;
  bool dueReducedByHealth = true;
  SimplifiedAdvanceData record;
  bool modified = false;
  bool monthsChanged = false;
};
