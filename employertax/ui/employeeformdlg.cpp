#include "employertax/ui/employeeformdlg.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QScrollArea>
#include <QVBoxLayout>

#include "base/text/numbers.h"
#include "baseui/ui/controls/staticctrls.h"
#include "baseui/ui/dialogs/ctrlid.h"
#include "edeclarations/kit/edekkit.h"
#include "employertax/pit11/pit11model.h"
#include "employertax/ui/formcommands.h"

EmployeeFormDlg::EmployeeFormDlg(unsigned templateId, unsigned barFlags, const EdekEdition& edition,
                                 QWidget* parent)
    : EdekDlg(templateId, barFlags, parent), edition_(edition) {}

EmployeeFormDlg::~EmployeeFormDlg() = default;

QGridLayout* EmployeeFormDlg::BeginPage() {
  outer_ = new QVBoxLayout(Body());
  outer_->addWidget(CreateOfficeControls(Body()));
  outer_->addWidget(CreateCorrectionControls(Body()));
  scroll_ = new QScrollArea(Body());
  scroll_->setWidgetResizable(true);
  scroll_->setMinimumSize(860, 560);  // a row with its fields in view
  page_ = new QWidget(scroll_);
  return new QGridLayout(page_);
}

void EmployeeFormDlg::EndPage() {
  scroll_->setWidget(page_);
  outer_->addWidget(scroll_, 1);
}

void EmployeeFormDlg::AddTextLine(int& line, int id, const QString& caption, const QString& value, int span) {
  auto* grid = static_cast<QGridLayout*>(page_->layout());
  grid->addWidget(new Label(caption, true, page_), line, 0);
  auto* text = new QLabel(value, page_);
  SetCtrlId(text, id);
  grid->addWidget(text, line++, 1, 1, span);
}

std::string EmployeeFormDlg::TextOf(int id) const {
  const auto it = texts_.find(id);
  return it == texts_.end() ? std::string() : it->second->text().toStdString();
}

void EmployeeFormDlg::Focus(int ctrl) {
  if (QWidget* w = FindCtrl(this, ctrl)) w->setFocus();
}

bool EmployeeFormDlg::PrepareKitCommand(int id, const bool& pitR) {
  printMode_ = Pit11PrintModeOf(id, printMode_);
  if (id >= edekcmd::kSendSigned && id <= edekcmd::kRegisterAuthData) DoDataExchange(true);
  return MaySignWithPitR(id, pitR);
}

EdekTarget EmployeeFormTarget(const Pit11Taxpayer& taxpayer, std::int32_t firmId, std::int32_t employeeId,
                              PackedDate payerBirth, bool correction, const std::string& form) {
  EdekTarget t;
  t.displayName = taxpayer.surname + " " + taxpayer.firstName;
  t.id = firmId;
  t.sub = FormatHex(employeeId);
  t.korekta = correction ? 1 : 0;
  t.birthHint = payerBirth;
  t.formsProgramTitle = taxpayer.firstName + " " + taxpayer.surname + ": " + form;
  return t;
}
