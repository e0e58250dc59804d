#pragma once

#include <string>
#include <vector>

#include "base/amount/amount.h"
#include "baseui/ui/dialogs/basedlg.h"

class CGraph;
class CGrid;

// A year of monthly amounts as a table, one column per series (value of
// column c and month m at c * 12 + m), with a "razem" column and a bar chart
// of it when asked.
class CYearReviewDlg : public BaseDlg {
  Q_OBJECT
 public:
  static constexpr unsigned kTemplateId = 828;

  CYearReviewDlg(const CAmount* amounts, const std::vector<std::string>& titles, bool withTotal,
                 QWidget* parent = nullptr);

  CGrid* Grid() const { return grid_; }
  CGraph* Chart() const { return chart_; }

 protected:
  bool OnInitDialog() override;

 private:
  const CAmount* amounts_;
  std::vector<std::string> titles_;
  bool withTotal_;
  CGrid* grid_;
  CGraph* chart_;
};
