#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "payroll/contracts/billmodel.h"
#include "payroll/contracts/contract.h"

// Calls take with each bill of the firm paid from first to last (the
// employee's alone when employeeId is not 0), in the order of the payment
// days, and with its computation. A database error passes to the caller.
void ForEachComputedBill(std::int32_t firmId, std::int32_t employeeId, PackedDate first, PackedDate last,
                         const std::function<void(const ContractRec&, const ContractCalc&)>& take);
// The same with the bookmark of each bill's row (a table recordset's).
void ForEachComputedBill(std::int32_t firmId, std::int32_t employeeId, PackedDate first,
                         PackedDate last,
                         const std::function<void(const ContractRec&, const ContractCalc&,
                                                  const std::vector<std::uint8_t>&)>& take);

// The highest number of the contract month plus one (1 when it has none);
// 0 after a database failure (shown).
int NextContractNumber(std::int32_t firmId, int docMonth);

// One bill to save, as the contract dialog hands it over.
struct ContractSaveRequest {
  std::int32_t firmId = 0;
  std::int32_t employeeId = 0;
  std::string surname, firstName;  // stored as at saving
  // The stored row being edited (empty: a new row or a clone).
  std::vector<std::uint8_t> bookmark;
  // The month and number the dialog was opened with (a clone's are those of
  // the bill cloned; 0 for a new contract): the number is checked only when
  // they changed.
  int loadedMonth = 0;
  int loadedNumber = 0;
  // The date the bill's year sums were read for (BillModel::ParametersDate;
  // 0: none) and the sums its figures were computed with: read again under
  // the write lock, and the bill is not written when they changed.
  PackedDate yearSumsDate = 0;
  BillYearSums yearSums;
  // The option of command 42364 (the 2022 deferral only after 10 January),
  // for the person's later bills and rows recomputed for the yearly limit.
  bool deferralAfter10January = false;
};

enum class ContractSaveResult {
  kSaved,
  kRefused,  // the number clashes and the user was told (or said Cancel), or a
             // figure passes the amount's range (told)
  kFailed,   // a database failure, shown; nothing written
  // Nothing written: the person's lists or other bills of the year changed
  // since the sums were read (nothing told).
  kSumsChanged,
};

// Saves the bill: what it may hold is checked first (CheckBillForSaving,
// told naming the bill: kRefused); the numbering check, the year's sums and
// the write run in
// one transaction holding the firm file's write lock, so two workstations
// cannot give one number to two persons, nor a bill the figures of a year
// that changed before it was stored. A clash on a new contract asks whether
// to take the next free number (rec.number is then changed); on a stored one
// it refuses. savedBookmark names the row written. The person's later rows
// and bills whose room under the yearly limit of the pension and disability
// base the bill changed are recomputed in the same transaction and told
// after it (LimitSettlement). The person's lists whose Labour Fund the bill
// changed are told after it (StaleLabourFundLists), to be recomputed.
ContractSaveResult SaveContract(const ContractSaveRequest& request, ContractRec& rec,
                                std::vector<std::uint8_t>* savedBookmark = nullptr);

// Why a bill may not be stored, as the contract dialog says it, with the
// dialog's field at fault (control id); an empty message: it may. The period
// of performance starts on or after the contract date and ends on or after
// its start, the bill is dated on or after its start; the contract's amount,
// the bill's and its contribution bases are never negative (a bill is
// corrected by changing it or by a bill of its own, never by a negative one).
struct BillFault {
  std::string message;
  int control = 0;
};
BillFault CheckBillForSaving(const ContractRec& rec);

// Whether a bill may be stored: a stored figure past the amount's range
// (null) is told by its name, the bill's number and person and its month
// ("„<figure>” rachunku nr <n> pracownika <person> za <month> przekracza
// zakres kwoty.\nRachunek nie został zapisany."), and nothing is stored.
bool BillWhole(const ContractRec& rec, const std::string& person);

// Deletes the bill of the bookmark (a table recordset's) in one transaction
// under the write lock, settling the person's later items for the yearly
// limit as SaveContract does. False after a failure (shown), nothing changed.
bool DeleteContract(std::int32_t firmId, std::int32_t employeeId, const std::vector<std::uint8_t>& bookmark,
                    bool deferralAfter10January);

// The person's bills of the bill's year dated up to it (the row of
// excludeBookmark left out) and his payroll lists paid in the year up to the
// bill's month: the revenue the reliefs exempted and the author's costs
// counted; and the social-insurance bases that came before the bill for the
// yearly limit of the pension and disability base: the rows of the lists
// whose ZUS month is in the year and whose PayrollMoment is not after the
// bill's date, and the pension bases of his bills bearing pension insurance
// standing before it (yearlimit.h: of the same day, the rows and the bills
// stored before it; a new bill comes after every stored one). False after a
// database failure (shown).
bool LoadBillYearSums(std::int32_t firmId, std::int32_t employeeId, PackedDate billDate,
                      const std::vector<std::uint8_t>& excludeBookmark, BillYearSums& out);

// The person's other Labour Fund bases of the bill's month: his other bills
// of the month that bear the fund (the row of excludeBookmark left out) and
// the rows of his payroll lists of that ZUS month, each converted to a full
// month by the working days of its list month. With ppkPay, also his other
// PPK pay of the month (the reduced PPK rate's limit): his other bills of it
// that bear pension insurance and the social-insurance base of those rows.
// False after a failure (shown).
bool LoadBillLabourFundMonth(std::int32_t firmId, std::int32_t employeeId, PackedDate billDate,
                             const std::vector<std::uint8_t>& excludeBookmark, CAmount& out,
                             CAmount* ppkPay = nullptr);

// The person's payroll lists of the ZUS month (a MonthIndex) whose rows'
// stored Labour Fund the month as it now stands decides otherwise (a bill
// stored, changed or deleted after the list was computed: LabourFundStale),
// each as a line of told (appended) naming the list, the person, the sum
// and the minimum wage. False after a failure (shown).
bool StaleLabourFundLists(std::int32_t firmId, std::int32_t employeeId, int month, std::string& told);

// The employer's PPK of the person's bills of the month before the bill's
// month (the PPK revenue of this bill); false after a database failure
// (shown), out unchanged.
bool PreviousMonthPpkRevenue(std::int32_t firmId, std::int32_t employeeId, PackedDate billDate, CAmount& out);

// The parameters of a bill from the databases: the payroll parameters of the
// month, the employee's parameters in force, the year's sums, the month's
// other Labour Fund bases. A month
// without its parameter row is told ("Brak parametrów kadrowo-płacowych
// ...") and loads nothing.
class FirmBillParameters : public BillParameterSource {
 public:
  FirmBillParameters(std::int32_t firmId, std::int32_t employeeId, std::vector<std::uint8_t> bookmark = {})
      : firmId_(firmId), employeeId_(employeeId), bookmark_(std::move(bookmark)) {}
  bool Load(PackedDate date, BillParameters& out) override;

 private:
  std::int32_t firmId_;
  std::int32_t employeeId_;
  std::vector<std::uint8_t> bookmark_;
};
