#pragma once

#include <array>
#include <cstdint>

#include "edeclarations/ui/edekdlg.h"
#include "vatdeclarations/ui/formctrls.h"
#include "vatdeclarations/monthly/monthlyform.h"

class CNumEdit;
class CNumStatic;
class QAbstractButton;
class QLabel;

// The form of VAT-12, VAT-8 and VAT-9M: the model's positions as display
// boxes (red while they differ from the registers), the typed amounts, the
// taxpayer, the contact data, and the commands of every declaration form.
class MonthlyDlg : public EdekDlg {
  Q_OBJECT
 public:
  MonthlyDlg(MonthlyKind kind, bool edekCommands, QWidget* parent = nullptr);
  ~MonthlyDlg() override;

  MonthlyForm form;

  void OnCommand(int id) override;
  // The boxes of the pairs (net, tax), in the order of the model.
  CNumStatic* PairBox(int index) const { return pairs_[static_cast<std::size_t>(index)]; }

 protected:
  void CreateControls() override;
  bool OnInitDialog() override;
  bool DoDataExchange(bool save) override;
  const EdekEdition* GetEdition() const override;
  EdekTarget GetTarget() const override;
  XmlElemRef BuildDeclaration(bool sending) override;
  bool WritePositions(CMakeSth& out) override;
  OrdZuIdentity GetOrdZuIdentity() const override;
  std::string InstructionText() const override;

 private:
  void ShowAmounts();
  void ShowMarks();
  void OnAmountEdited();
  void OnUpdate();
  void OnPrint(int id);
  void OnTransfer();

  bool edekCommands_ = false;
  bool notifications_ = true;
  int printMode_ = 0;
  std::array<CNumStatic*, 10> pairs_{};
  CNumEdit* deduction_ = nullptr;
  CNumEdit* transport_ = nullptr;
  CNumEdit* fuel_ = nullptr;
  CNumEdit* previous_ = nullptr;
  CNumStatic* toPay_ = nullptr;
  CNumStatic* toCarry_ = nullptr;
  QAbstractButton* art108d_ = nullptr;
  FillerEdits filler_;
};

class VAT12Dlg : public MonthlyDlg {
  Q_OBJECT
 public:
  explicit VAT12Dlg(bool edekCommands, QWidget* parent = nullptr)
      : MonthlyDlg(MonthlyKind::Vat12, edekCommands, parent) {}
};

class VAT8Dlg : public MonthlyDlg {
  Q_OBJECT
 public:
  explicit VAT8Dlg(bool edekCommands, QWidget* parent = nullptr)
      : MonthlyDlg(MonthlyKind::Vat8, edekCommands, parent) {}
};

class VAT9MDlg : public MonthlyDlg {
  Q_OBJECT
 public:
  explicit VAT9MDlg(bool edekCommands, QWidget* parent = nullptr)
      : MonthlyDlg(MonthlyKind::Vat9M, edekCommands, parent) {}
};

// A new declaration of the firm's month (year 0: the month is asked); the
// form is shown when it can be filled.
void CreateMonthlyDeclaration(MonthlyKind kind, std::int32_t firmId, int year, int month);
inline void CreateVat12(std::int32_t firmId, int year, int month) {
  CreateMonthlyDeclaration(MonthlyKind::Vat12, firmId, year, month);
}
inline void CreateVat8(std::int32_t firmId, int year, int month) {
  CreateMonthlyDeclaration(MonthlyKind::Vat8, firmId, year, month);
}
inline void CreateVat9M(std::int32_t firmId, int year, int month) {
  CreateMonthlyDeclaration(MonthlyKind::Vat9M, firmId, year, month);
}
// A stored declaration of the register shown in its form.
void OpenStoredMonthly(MonthlyKind kind, std::int32_t firmId, const XmlElemRef& root,
                       const EdekFillerData& filler, const std::string& ref, bool edekCommands);
