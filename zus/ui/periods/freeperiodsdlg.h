#pragma once

#include <QString>
#include <cstdint>
#include <string>
#include <vector>

#include "baseui/ui/dialogs/basedlg.h"
#include "zus/periods/freeperiods.h"

class CDateCombo;
class QLineEdit;
class QTreeWidget;

// "Okres bezskładkowy ZUS": one period's dates, kind code (the dictionary
// "bezsklad" behind "...") and description.
class CForm : public BaseDlg {
  Q_OBJECT
 public:
  static constexpr unsigned kTemplateId = 979;
  static constexpr int kFrom = 5111, kThru = 5112, kCode = 5113, kChoose = 5114, kComment = 5115;

  explicit CForm(QWidget* parent = nullptr);

  // In before the run, out after IDOK (code cut to 3, description to 60).
  ZusFreePeriod period;

 protected:
  void CreateControls() override;
  bool OnInitDialog() override;
  void OnOK() override;

 private:
  CDateCombo* from_ = nullptr;
  CDateCombo* thru_ = nullptr;
  QLineEdit* code_ = nullptr;
  QLineEdit* comment_ = nullptr;
};

// "Okresy bezskładkowe ZUS": a person's periods in start order, kept in the
// window until it is confirmed; then every row of the person is replaced in
// one transaction.
class CBrowseDlg : public BaseDlg {
  Q_OBJECT
 public:
  static constexpr unsigned kTemplateId = 980;
  static constexpr int kList = 5121, kNew = 5122, kEdit = 5123, kDelete = 5124;

  CBrowseDlg(std::int32_t ownerId, std::int32_t personId, const QString& caption, QWidget* parent = nullptr);

  QTreeWidget* List() const { return list_; }
  const std::vector<ZusFreePeriod>& Periods() const { return periods_; }
  bool IsModified() const { return modified_; }
  void OnCommand(int id) override;

 protected:
  void CreateControls() override;
  bool OnInitDialog() override;
  void OnOK() override;
  void OnCancel() override;

 private:
  void OnNew();
  void OnEdit();
  void OnDelete();
  // Puts the period in its place by start date and selects it.
  void Insert(const ZusFreePeriod& period);
  void Refill(int select);
  // Checks the overlaps and stores; false when the window stays.
  bool Store();

  std::int32_t ownerId_;
  std::int32_t personId_;
  QString caption_;
  bool modified_ = false;
  std::vector<ZusFreePeriod> periods_;
  QTreeWidget* list_ = nullptr;
};

// Runs the window; its caption "<first> <second>: okresy bezskładkowe ZUS".
void EditZusFreePeriods(std::int32_t ownerId, std::int32_t personId, const std::string& first,
                        const std::string& second, QWidget* parent = nullptr);
