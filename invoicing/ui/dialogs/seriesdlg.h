#pragma once

#include <string>
#include <vector>

#include "baseui/ui/dialogs/basedlg.h"
#include "invoicing/model/series.h"

class QComboBox;
class DropList;

// "Wybierz lub utwórz serię faktur" (dialog 255): a series of the list or a
// new name (blanks refused as they are typed) and its numbering mode, locked
// for a series already used in the year.
class SeriesDlg : public BaseDlg {
  Q_OBJECT
 public:
  static constexpr unsigned kTemplateId = 255;

  SeriesDlg(std::vector<SeriesEntry> list, std::string proposed, QWidget* parent = nullptr);
  ~SeriesDlg() override;

  const std::string& Series() const { return series_; }
  bool Monthly() const { return monthly_; }
  QComboBox* SeriesCombo() const { return combo_; }
  DropList* ModeCombo() const { return mode_; }

 protected:
  bool OnInitDialog() override;
  void OnOK() override;

 private:
  void FollowSeries();

  std::vector<SeriesEntry> list_;
  std::string proposed_;
  std::string series_;
  bool monthly_ = false;
  QComboBox* combo_;
  DropList* mode_;
};

// The core's series dialog.
bool RunSeriesDialog(const std::vector<SeriesEntry>& list, const std::string& proposed, std::string& series,
                     bool& monthly);
