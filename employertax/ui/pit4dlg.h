#pragma once

#include <array>
#include <map>
#include <string>

#include "edeclarations/ui/edekdlg.h"
#include "employertax/pit4/pit4form.h"

class CNumEdit;
class CNumStatic;
class QLineEdit;
class QPlainTextEdit;

// The monthly PIT-4 of a firm: eight income groups (1 and 8 computed from the
// payroll, the others typed), the positions 44 to 53, the explanation and the
// signer. Values that differ from the computed ones are marked and Aktualizuj
// puts the computed ones back; OK stores the month's row in pit4. Printed four
// ways; "Przelew..." hands position 53 to a tax transfer.
class CPIT4Dlg : public EdekDlg {
  Q_OBJECT
 public:
  static constexpr unsigned kTemplateId = 985;
  static constexpr int kTransferButton = 5196;
  static constexpr int kExplanation = 5191;
  static constexpr int kFirstName = 5192;
  static constexpr int kLastName = 5193;
  static constexpr int kTotal = 5166;
  static constexpr int kCollected = 5178;
  static constexpr int kToPay = 5180;
  // The edit of a group's count (0), payments (1) or advances (2).
  static constexpr int GroupCtrl(int group, int which) { return 5142 + 3 * (group - 1) + which; }
  // The edits of 44 to 50 (5171 to 5177) and 52 (5179).
  static constexpr int PosCtrl(Pit4Pos p) { return p == Pit4Pos::k52 ? 5179 : 5171 + static_cast<int>(p); }

  CPIT4Dlg(const Pit4Form& form, const std::string& caption, QWidget* parent = nullptr);
  ~CPIT4Dlg() override;

  const Pit4Form& Form() const { return f_; }
  bool Modified() const { return m_modified; }
  void OnCommand(int id) override;

 protected:
  void CreateControls() override;
  bool OnInitDialog() override;
  bool DoDataExchange(bool save) override;
  void OnOK() override;
  const EdekEdition* GetEdition() const override { return &edition_; }
  EdekTarget GetTarget() const override;
  bool WritePositions(CMakeSth& out) override;

 private:
  void OnEdited(int ctrl);
  void ShowValues();
  void ShowTotals();
  void UpdateRefreshCommand();
  void OnRefresh();
  void OnCancel() override;
  void OnTransfer();

  Pit4Form f_;
  EdekEdition edition_;
  int printMode_ = kPit4PrintForm;
  bool recalculation_ = true;
  std::map<int, CNumEdit*> edits_;
  std::array<CNumStatic*, 3> totals_{};
  QPlainTextEdit* explanation_ = nullptr;
  QLineEdit* firstName_ = nullptr;
  QLineEdit* lastName_ = nullptr;
};

// The firm list's PIT-4: computes the month and shows the form (nothing opens
// when the firm or a table cannot be read).
void ShowPit4(std::int32_t firmId, int year, int month, const std::string& caption, QWidget* parent);
