#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "edeclarations/ui/edekdlg.h"
#include "vatdeclarations/viudo/viudo.h"

class CDateCombo;
class CNumStatic;
class InfoRowList;
class QComboBox;

// The form of the OSS return (dialog 246): purpose and filling date, the
// taxpayer, the optional period, the four lists and the six totals of the
// copy in view; a stored return that differs from the register shows the
// parts that differ marked until "Aktualizuj" shows the register's figures.
class VIU_DO_Dlg : public EdekDlg {
  Q_OBJECT
 public:
  VIU_DO_Dlg(std::int32_t firmId, bool edekCommands, int year, int firstMonth, int lastMonth,
             QWidget* parent = nullptr);
  ~VIU_DO_Dlg() override;

  ViuDoForm form;

  void OnCommand(int id) override;
  InfoRowList* List(int id) const;
  CNumStatic* Total(int index) const { return totals_[static_cast<std::size_t>(index)]; }

 protected:
  void CreateControls() override;
  bool OnInitDialog() override;
  bool DoDataExchange(bool save) override;
  void OnOK() override {}
  const EdekEdition* GetEdition() const override;
  EdekTarget GetTarget() const override { return form.Target(); }
  XmlElemRef BuildDeclaration(bool sending) override;

 private:
  bool Validate();
  void ShowView();
  void OnUpdate();
  void OnPrint();

  bool edekCommands_;
  QComboBox* purpose_ = nullptr;
  CDateCombo* fillDate_ = nullptr;
  CDateCombo* start_ = nullptr;
  CDateCombo* end_ = nullptr;
  std::array<CNumStatic*, 6> totals_{};
  mutable EdekEdition edition_;
};

// A new return of the firm's quarter (its last month), from the firm list
// and the OSS register window.
void CreateViuDo(std::int32_t firmId, int year, int lastMonth);
// A return kept in the register.
void OpenStoredViuDo(std::int32_t firmId, const XmlElemRef& root, const std::string& ref,
                     bool edekCommands);
