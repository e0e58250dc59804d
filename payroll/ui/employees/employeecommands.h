#pragma once

#include <cstdint>
#include <functional>
#include <string>

class QWidget;

// The commands of the employee window (menu 761), with their designed ids.
namespace eecmd {
inline constexpr unsigned kMenu = 761;
inline constexpr int kNew = 40980;
inline constexpr int kEdit = 40981;
inline constexpr int kDelete = 40982;
inline constexpr int kFind = 40960;
inline constexpr int kFindNext = 40961;
inline constexpr int kFilter = 32769;
inline constexpr int kClose = 32768;
inline constexpr int kSetMarking = 42257;
inline constexpr int kClearMarkings = 42258;
inline constexpr int kEditMarkingSet = 42259;
inline constexpr int kNotes = 42080;
inline constexpr int kEmployments = 42045;
inline constexpr int kParameters = 42043;
inline constexpr int kBreaks = 42025;
inline constexpr int kBenefits = 42026;
inline constexpr int kContracts = 42046;
inline constexpr int kOpeningData = 42040;
inline constexpr int kIncomeCard = 42241;
inline constexpr int kRmuaYearly = 42248;
inline constexpr int kContractBills = 42048;
inline constexpr int kWorkCertificate = 42247;
inline constexpr int kEarningsCertificate = 42244;
inline constexpr int kQuestionnaire = 42246;
inline constexpr int kContractorStatement = 42243;
inline constexpr int kAnyTemplate = 42245;
inline constexpr int kPit11 = 42240;
inline constexpr int kPit40 = 42256;
inline constexpr int kIft1 = 42388;
inline constexpr int kZuaExport = 42255;
inline constexpr int kTransfer = 32836;
inline constexpr int kDeclarations = 41984;
}  // namespace eecmd

// What the employee window hands the commands other subsystems carry out for
// its current employee.
struct EmployeeCommandArgs {
  QWidget* parent = nullptr;
  std::int32_t firmId = 0;
  std::string firmName;
  std::string firmAlias;  // the firm's code
  std::int32_t employeeId = 0;
  std::string surname;
  std::string firstName;
  std::string pesel;
  int year = 0;       // the working year
  int birthYear = 0;  // the breaks window's: 0 unknown
};
using EmployeeCommandHandler = std::function<void(const EmployeeCommandArgs& args)>;

// Registers the work of a command of the employee window that belongs to a
// later subsystem: the breaks window (42025), contracts (42046), the
// printouts, certificates and template documents (42241, 42248, 42048, 42247,
// 42244, 42246, 42243, 42245) and the ZUA export (42255). A command nobody
// registered shows disabled.
void SetEmployeeCommandHandler(int command, EmployeeCommandHandler handler);
bool HasEmployeeCommandHandler(int command);
// Runs the registered handler; false when there is none.
bool RunEmployeeCommand(int command, const EmployeeCommandArgs& args);

// The employer's forms of one employee; the window keeps their year rules and
// calls the form registered for the year.
enum class EmployeeForm { kPit11, kPit40, kIft1Form14, kIft1Form17 };
using EmployeeFormOpener =
    std::function<void(std::int32_t firmId, std::int32_t employeeId, const std::string& pesel,
                       const std::string& firstName, const std::string& surname, int year)>;
void SetEmployeeFormOpener(EmployeeForm form, EmployeeFormOpener opener);
const EmployeeFormOpener& GetEmployeeFormOpener(EmployeeForm form);

// The chooser of an insurance-title code (dialog 746, the ZUS windows'): true
// with the chosen code. Without one the "&..." button is disabled.
using InsuranceTitleChooser = std::function<bool(QWidget* parent, int year, std::string& code)>;
void SetInsuranceTitleChooser(InsuranceTitleChooser chooser);
const InsuranceTitleChooser& GetInsuranceTitleChooser();
