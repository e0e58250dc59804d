#pragma once

#include <array>
#include <map>
#include <string>

#include "edeclarations/ui/edekdlg.h"
#include "employertax/pit4r/pit4rform.h"

class CNumEdit;
class CNumStatic;
class QCheckBox;
class QLineEdit;
class QPlainTextEdit;

// The yearly PIT-4R of a firm: the months of the monthly PIT-4 rows in the
// layout of the form's edition (each value labelled with its position), the
// reductions of edition 13 typed in, the explanation, the postponement flags
// and the filler; printed four ways, registered or sent through the kit.
class PIT4RDlg : public EdekDlg {
  Q_OBJECT
 public:
  static constexpr int kExplanation = 5402;
  static constexpr int kFillerFirst = 6143;
  static constexpr int kFillerSurname = 6144;
  static constexpr int CountCtrl(int month0) { return 5411 + month0; }
  static constexpr int ReductionCtrl(int month0) { return 8446 + month0; }
  static constexpr int ToPayCtrl(int month0) { return 8458 + month0; }
  static constexpr int PostponedCtrl(int month0) { return 5571 + month0; }

  PIT4RDlg(const Pit4rData& data, bool edekCommands, QWidget* parent = nullptr);
  ~PIT4RDlg() override;

  const Pit4rData& Data() const { return d_; }
  void OnCommand(int id) override;

 protected:
  void CreateControls() override;
  bool OnInitDialog() override;
  bool DoDataExchange(bool save) override;
  void OnOK() override {}
  const EdekEdition* GetEdition() const override { return &edition_; }
  EdekTarget GetTarget() const override;
  XmlElemRef BuildDeclaration(bool sending) override;
  bool WritePositions(CMakeSth& out) override;
  OrdZuIdentity GetOrdZuIdentity() const override;
  std::string InstructionText() const override;

 private:
  void OnReduction(int month0);

  Pit4rData d_;
  EdekEdition edition_;
  int printMode_ = 0;
  std::map<int, CNumEdit*> reductions_;
  std::map<int, CNumStatic*> toPay_;
  std::map<int, QCheckBox*> postponed_;
  QPlainTextEdit* explanation_ = nullptr;
  QLineEdit* fillerFirst_ = nullptr;
  QLineEdit* fillerSurname_ = nullptr;
};

// The firm list's new PIT-4R of the year: nothing opens when the firm or its
// monthly rows cannot be read, or the user declines the missing months.
void ShowPit4R(std::int32_t firmId, int year, QWidget* parent);
