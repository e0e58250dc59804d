#pragma once

#include <optional>
#include <string>

class QWidget;

// Registers the employee window's documents from templates: 42247 (work
// certificate), 42244 (earnings certificate), 42246 (personal
// questionnaire), 42243 (contractor's statement) and 42245 (any template).
void InstallEmployeeDocumentsUi();

// "Wybierz szablon": an RTF template, from the template folder; none when
// cancelled.
std::optional<std::string> ChooseTemplateFile(QWidget* parent);
