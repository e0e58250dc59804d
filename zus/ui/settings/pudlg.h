#pragma once

#include <QString>
#include <cstdint>

#include "base/amount/amount.h"
#include "base/dates/date.h"
#include "base/dates/month.h"
#include "baseui/ui/dialogs/basedlg.h"
#include "payroll/ui/employees/parambro.h"

class CheckBox;
class CNumEdit;
class QRadioButton;

// What the history's opener knows of the person's insurance, for the
// dialog's checks of the bases.
struct ZusCoverage {
  bool pensionCovered = false;   // pension or disability insurance
  bool sicknessCovered = false;  // sickness or accident insurance
  CDate coveredFrom;             // socially insured from
  bool cooperating = false;      // a cooperating person: her own least base
  CDate coveredTo;               // insured up to (null: no end)
};

// "Indywidualne ustawienia ZUS" of one month: the bases typed in, the
// general parameters with a multiple of the health contribution, or the
// person left out; the FP and the health insurance.
class CPUDlg : public BaseDlg {
  Q_OBJECT
 public:
  static constexpr unsigned kTemplateId = 740;
  static constexpr int kModeGiven = 1991, kModeGeneral = 1990, kModeLeftOut = 1989;
  static constexpr int kMultiple = 1992, kPension = 1993, kSickness = 1994, kHealth = 1995;
  static constexpr int kFp = 1996, kNoHealth = 1997;

  CPUDlg(const ZusCoverage* coverage, QWidget* parent = nullptr);

  int mode = 1;
  CMonth month;
  int multiple = 1;
  CAmount pension, sickness, health;
  bool fp = true;
  bool noHealth = false;

 protected:
  void CreateControls() override;
  bool OnInitDialog() override;
  void OnOK() override;

 private:
  void ShowMode(int mode);
  // The base needs the insurance from the month on; false after telling.
  bool CheckCovered(CNumEdit* edit, bool covered, const char* message);
  // Whether the insurance holds in the edited month.
  bool InsuredInMonth(bool covered) const;
  // A typed base of an insurance the person has, or any non-zero one, is not
  // below the month's least base (the owner's or a cooperating person's);
  // false after telling.
  bool CheckFloor();

  const ZusCoverage* coverage_;
  QRadioButton* modes_[3] = {};
  CNumEdit* multiple_ = nullptr;
  CNumEdit* bases_[3] = {};
  CheckBox* fp_ = nullptr;
  CheckBox* noHealth_ = nullptr;
};

// The history of a person's individual ZUS settings: the owner's (person 0,
// the main database) or a cooperating person's (the owner's database).
// Deleting asks first (the history's one question).
class CPUBro : public CParamBro {
  Q_OBJECT
 public:
  CPUBro(std::int32_t ownerId, std::int32_t personId, const ZusCoverage* coverage, QWidget* parent = nullptr);

 protected:
  bool FillList() override;
  bool DeleteMonth(const CMonth& month) override;
  bool EditMonth(const CMonth& month) override;

 private:
  std::int32_t ownerId_;
  std::int32_t personId_;
  const ZusCoverage* coverage_;
};
