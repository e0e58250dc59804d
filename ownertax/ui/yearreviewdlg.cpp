#include "ownertax/ui/yearreviewdlg.h"

#include <QVBoxLayout>

#include "base/dates/monthnames.h"
#include "baseui/ui/controls/charts.h"
#include "baseui/ui/controls/grid.h"
#include "baseui/ui/dialogs/ctrlid.h"
#include "baseui/ui/helpers/qtext.h"
#include "ownertax/ui/ownertaxuikit.h"


CYearReviewDlg::CYearReviewDlg(const CAmount* amounts, const std::vector<std::string>& titles,
                               bool withTotal, QWidget* parent)
    : BaseDlg(kTemplateId, 0, parent), amounts_(amounts), titles_(titles), withTotal_(withTotal) {
  auto* box = new QVBoxLayout(Body());
  grid_ = new CGrid(Body());
  SetCtrlId(grid_, 1063);
  grid_->setMinimumSize(120 + 90 * static_cast<int>(titles.size() + (withTotal ? 1 : 0)), 300);
  box->addWidget(grid_);
  chart_ = new CGraph(Body());
  SetCtrlId(chart_, 1084);
  chart_->setMinimumHeight(180);
  box->addWidget(chart_);
}

bool CYearReviewDlg::OnInitDialog() {
  const bool result = BaseDlg::OnInitDialog();
  const int columns = static_cast<int>(titles_.size());
  grid_->SetSize(13, columns + 1 + (withTotal_ ? 1 : 0), 1);
  grid_->SetColumnWidth(0, 26);
  bool tall = false;
  for (int c = 0; c < columns; ++c) {
    grid_->SetColumnWidth(c + 1, 58);
    grid_->SetColumnStyle(c + 1, CGrid::kRight);
    grid_->SetCellText(0, c + 1, Q(titles_[static_cast<std::size_t>(c)]));
    tall = tall || Q(titles_[static_cast<std::size_t>(c)]).size() > 12;
  }
  if (withTotal_) {
    grid_->SetColumnWidth(columns + 1, 58);
    grid_->SetColumnStyle(columns + 1, CGrid::kRight);
    grid_->SetCellText(0, columns + 1, QStringLiteral("razem"));
  }
  if (tall) grid_->SetRowHeight(0, 33);
  if (withTotal_) chart_->SetSize(1, 12);
  for (int m = 0; m < 12; ++m) {
    grid_->SetCellText(m + 1, 0, Q(GetMonthAbbrev(m + 1)));
    CAmount total;
    for (int c = 0; c < columns; ++c) {
      const CAmount a = amounts_[c * 12 + m];
      total += a;
      grid_->SetCellText(m + 1, c + 1, Q(a.FormatEx(true, 2, false, false, true)));
    }
    if (withTotal_) {
      grid_->SetCellText(m + 1, columns + 1, Q(total.FormatEx(true, 2, false, false, true)));
      chart_->SetLabel(m, Q(GetMonthAbbrev(m + 1)));
      chart_->SetValue(0, m, total.ToDouble());
    }
  }
  chart_->setVisible(withTotal_);
  if (!withTotal_) adjustSize();
  return result;
}
