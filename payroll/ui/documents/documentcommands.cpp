#include "payroll/ui/documents/documentcommands.h"

#include <QFileDialog>

#include "base/app/appfiles.h"
#include "baseui/ui/dialogs/modalrun.h"
#include "baseui/ui/helpers/mainwindow.h"
#include "payroll/documents/eedocuments.h"
#include "payroll/ui/employees/employeecommands.h"

std::optional<std::string> ChooseTemplateFile(QWidget* parent) {
  QFileDialog dialog(parent ? parent : GetMainWindow(), QStringLiteral("Wybierz szablon"),
                     QString::fromStdString(GetTemplateFolder()));
  dialog.setOption(QFileDialog::DontUseNativeDialog);
  dialog.setAcceptMode(QFileDialog::AcceptOpen);
  dialog.setFileMode(QFileDialog::ExistingFile);
  dialog.setNameFilters(
      {QStringLiteral("Szablony dokumentów (*.rtf)"), QStringLiteral("Wszystkie pliki (*.*)")});
  dialog.setDefaultSuffix(QStringLiteral("rtf"));
  if (RunModalDialog(dialog) != QDialog::Accepted || dialog.selectedFiles().isEmpty())
    return std::nullopt;
  return dialog.selectedFiles().front().toStdString();
}

void InstallEmployeeDocumentsUi() {
  SetEmployeeCommandHandler(eecmd::kWorkCertificate, [](const EmployeeCommandArgs& a) {
    PrintWorkCertificate(a.firmId, a.employeeId);
  });
  SetEmployeeCommandHandler(eecmd::kEarningsCertificate, [](const EmployeeCommandArgs& a) {
    PrintEarningsCertificate(a.firmId, a.employeeId);
  });
  SetEmployeeCommandHandler(eecmd::kQuestionnaire, [](const EmployeeCommandArgs& a) {
    FillEmployeeTemplate(a.firmId, a.employeeId, GetTemplatePath(kQuestionnaireTemplate));
  });
  SetEmployeeCommandHandler(eecmd::kContractorStatement, [](const EmployeeCommandArgs& a) {
    FillEmployeeTemplate(a.firmId, a.employeeId, GetTemplatePath(kContractorStatementTemplate));
  });
  SetEmployeeCommandHandler(eecmd::kAnyTemplate, [](const EmployeeCommandArgs& a) {
    if (const auto path = ChooseTemplateFile(a.parent))
      FillEmployeeTemplate(a.firmId, a.employeeId, *path);
  });
}
