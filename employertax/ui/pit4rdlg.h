#pragma once

#include <array>
#include <map>
#include <string>

#include "employertax/pit4r/pit4rform.h"
#include "employertax/pit4r/pit4rxml.h"
#include "employertax/ui/yearlydlg.h"

class CNumEdit;
class CNumStatic;
class QPlainTextEdit;

// The yearly PIT-4R of a firm: the months of the monthly PIT-4 rows in the
// layout of the form's edition (each value labelled with its position), the
// reductions of edition 13 typed in, the explanation, the postponement flags
// and the filler; printed four ways, registered or sent through the kit.
class PIT4RDlg : public YearlyDeclarationDlg {
  Q_OBJECT
 public:
  static constexpr int kExplanation = 5402;
  static constexpr int CountCtrl(int month0) { return 5411 + month0; }
  static constexpr int ReductionCtrl(int month0) { return 8446 + month0; }
  static constexpr int ToPayCtrl(int month0) { return 8458 + month0; }

  PIT4RDlg(const Pit4rData& data, bool edekCommands, QWidget* parent = nullptr);
  ~PIT4RDlg() override;

  const Pit4rData& Data() const { return d_; }

 protected:
  YearlyPayerData& Yearly() override { return d_; }
  EdekEdition EditionOf(int variant) const override { return Pit4rKitEdition(variant); }
  int RequiredVariant() const override { return Pit4rRequiredVariant(d_.year); }
  void CreateControls() override;
  bool DoDataExchange(bool save) override;
  XmlElemRef BuildDeclaration(bool sending) override;
  bool WritePositions(CMakeSth& out) override;
  std::string InstructionText() const override;
  std::string SendingInstructions() const override { return Pit4rSendingInstructions(RequiredVariant()); }

 private:
  void OnReduction(int month0);

  Pit4rData d_;
  std::map<int, CNumEdit*> reductions_;
  std::map<int, CNumStatic*> toPay_;
  QPlainTextEdit* explanation_ = nullptr;
};

// The firm list's new PIT-4R of the year: nothing opens when the firm or its
// monthly rows cannot be read, or the user declines the missing months.
void ShowPit4R(std::int32_t firmId, int year, QWidget* parent);
