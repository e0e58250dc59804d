#include "payroll/ui/employees/employeecommands.h"

#include <map>
#include <utility>

namespace {

std::map<int, EmployeeCommandHandler>& CommandHandlers() {
  static std::map<int, EmployeeCommandHandler> handlers;
  return handlers;
}

std::map<EmployeeForm, EmployeeFormOpener>& FormOpeners() {
  static std::map<EmployeeForm, EmployeeFormOpener> openers;
  return openers;
}

InsuranceTitleChooser& TitleChooser() {
  static InsuranceTitleChooser chooser;
  return chooser;
}

}  // namespace

void SetEmployeeCommandHandler(int command, EmployeeCommandHandler handler) {
  if (handler)
    CommandHandlers()[command] = std::move(handler);
  else
    CommandHandlers().erase(command);
}

bool HasEmployeeCommandHandler(int command) { return CommandHandlers().count(command) != 0; }

bool RunEmployeeCommand(int command, const EmployeeCommandArgs& args) {
  const auto it = CommandHandlers().find(command);
  if (it == CommandHandlers().end()) return false;
  // A copy: the handler may register or replace handlers.
  const EmployeeCommandHandler handler = it->second;
  handler(args);
  return true;
}

void SetEmployeeFormOpener(EmployeeForm form, EmployeeFormOpener opener) {
  FormOpeners()[form] = std::move(opener);
}

const EmployeeFormOpener& GetEmployeeFormOpener(EmployeeForm form) { return FormOpeners()[form]; }

void SetInsuranceTitleChooser(InsuranceTitleChooser chooser) { TitleChooser() = std::move(chooser); }

const InsuranceTitleChooser& GetInsuranceTitleChooser() { return TitleChooser(); }
