#pragma once

#include <cstdint>
#include <string>

#include "base/dates/date.h"
#include "baseui/ui/dialogs/basepage.h"

class CDateCombo;
class CMonthCombo;
class QLineEdit;

// The export wizard "Eksport do pliku XML": which documents go into the
// program's XML document package and under which file name. A first page
// asks the period (115 of dates, or 116 of the invoices' booking month and
// issue dates), the second (902) the file; the starter reads their answers
// and writes the package.

// 115 "Z jakiego okresu dokumenty eksportować?": two dates of one month, of
// the preset month when there is one.
class CExportPg1 : public BasePage {
  Q_OBJECT
 public:
  static constexpr unsigned kTemplateId = 115;
  static constexpr int kStart = 1031, kEnd = 1032, kPicture = 2306;
  CExportPg1();

  PackedDate startDate = 0;
  PackedDate endDate = 0;
  std::uint16_t presetMonth = 0;  // MonthIndex, 0 none; set before the run

 protected:
  void CreateControls() override;
  bool OnInitDialog() override;
  bool OnSetActive() override;
  bool OnKillActive() override { return true; }
  int OnWizardNext() override;

 private:
  CDateCombo* start_ = nullptr;
  CDateCombo* end_ = nullptr;
};

// 116 "Podaj miesiąc księgowania i zakres dat wystawienia faktur": the
// invoices' booking month and the range of their issue dates, proposed from
// the month and the previous export.
class CExportPg1b : public BasePage {
  Q_OBJECT
 public:
  static constexpr unsigned kTemplateId = 116;
  static constexpr int kMonth = 1034, kStart = 1031, kEnd = 1032, kPicture = 2306;
  CExportPg1b();

  PackedDate startDate = 0;
  PackedDate endDate = 0;
  std::uint16_t bookingMonth = 0;  // MonthIndex
  // The previous export's booking month and last issue date (0 unknown).
  std::uint16_t rememberedMonth = 0;
  PackedDate rememberedLast = 0;

  // Fills the two dates for a booking month.
  void SetRangeForMonth(const CMonth& month);

 protected:
  void CreateControls() override;
  bool OnInitDialog() override;
  bool OnSetActive() override;
  bool OnKillActive() override { return true; }
  int OnWizardNext() override;

 private:
  void OnMonthChange();

  CMonthCombo* month_ = nullptr;
  CDateCombo* start_ = nullptr;
  CDateCombo* end_ = nullptr;
};

// 902 "Jak nazwać plik z dokumentami?": the package's file, proposed in the
// folder of the last package or import file.
class CExportPg2 : public BasePage {
  Q_OBJECT
 public:
  static constexpr unsigned kTemplateId = 902;
  static constexpr int kName = 1035, kBrowse = 1036, kPicture = 2306;
  explicit CExportPg2(std::string baseName);

  std::string fileName;

 protected:
  void CreateControls() override;
  bool OnInitDialog() override;
  bool OnSetActive() override;
  bool OnKillActive() override { return true; }
  bool OnWizardFinish() override;

 private:
  void OnNameChange();
  void OnBrowse();

  std::string baseName_;
  QLineEdit* name_ = nullptr;
};

// Runs the first page and the file page as the wizard; true on Finish.
bool RunExportWizard(BasePage& first, CExportPg2& file, QWidget* parent);

// The wizard's picture "EXPORT" (and its dark variant).
void RegisterExportPictures();
