#include "baseui/ui/dialogs/gapparamdlg.h"

#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>

#include "base/settings/profiles.h"
#include "baseui/ui/dialogs/ctrlid.h"

CGapParamDlg::CGapParamDlg(QWidget* parent) : CDateRangeDlg(kGapTemplateId, 7, parent) {
  setWindowTitle(QStringLiteral("Zakres kontroli"));
  patternEdit_ = new QLineEdit(Body());
  SetCtrlId(patternEdit_, 4483);
  Form()->addRow(new QLabel(QStringLiteral("Format &numerów:"), Body()), patternEdit_);
}

bool CGapParamDlg::OnInitDialog() {
  const bool result = CDateRangeDlg::OnInitDialog();
  pattern = QString::fromStdString(GetUserIniString("Pattern", "DocNo", "*"));
  patternEdit_->setText(pattern);
  return result;
}

bool CGapParamDlg::DoDataExchange(bool save) {
  if (save) {
    pattern = patternEdit_->text();
    SetUserIniString("Pattern", "DocNo", pattern.toStdString().c_str());
  } else {
    patternEdit_->setText(pattern);
  }
  return CDateRangeDlg::DoDataExchange(save);
}
