#pragma once

#include <map>
#include <string>

#include "employertax/pit8ar/pit8arform.h"
#include "employertax/pit8ar/pit8arxml.h"
#include "employertax/ui/yearlydlg.h"

class CNumEdit;
class CNumStatic;

// The yearly PIT-8AR of a firm: the months of every income row of the
// form's edition typed in (the two rows of the flat-rate bills proposed from
// the bills, marked where changed, Aktualizuj puts the bills' tax back), the
// sums, the reductions and housing interest of editions 13 and 14, the
// postponement flags and the filler; printed four ways, registered or sent.
class PIT8ARDlg : public YearlyDeclarationDlg {
  Q_OBJECT
 public:
  static constexpr int CellCtrl(int row, int month0) { return 7670 + 12 * row + month0; }
  static constexpr int ReductionCtrl(int month0) { return 8446 + month0; }
  static constexpr int HousingCtrl(int month0) { return 8511 + month0; }

  PIT8ARDlg(const Pit8arData& data, bool edekCommands, QWidget* parent = nullptr);
  ~PIT8ARDlg() override;

  const Pit8arData& Data() const { return d_; }
  void OnCommand(int id) override;

 protected:
  YearlyPayerData& Yearly() override { return d_; }
  EdekEdition EditionOf(int variant) const override { return Pit8arKitEdition(variant); }
  int RequiredVariant() const override { return Pit8arRequiredVariant(d_.year); }
  void CreateControls() override;
  bool DoDataExchange(bool save) override;
  XmlElemRef BuildDeclaration(bool sending) override;
  bool WritePositions(CMakeSth& out) override;
  std::string InstructionText() const override;
  std::string SendingInstructions() const override { return Pit8arSendingInstructions(RequiredVariant()); }

 private:
  void OnCell(int row, int month0);
  void ShowMonth(int month0);
  void ShowMarks();

  Pit8arData d_;
  bool notifications_ = true;
  std::map<int, CNumEdit*> cells_;       // by control id
  std::map<int, CNumStatic*> sums_;      // by control id
  std::map<int, CNumEdit*> reductions_;  // by month
  std::map<int, CNumEdit*> housing_;     // by month
  std::map<int, CNumStatic*> toPay_;     // by month
};

// The firm list's new PIT-8AR of the year: nothing opens when the firm or
// its bills cannot be read.
void ShowPit8AR(std::int32_t firmId, int year, QWidget* parent);
