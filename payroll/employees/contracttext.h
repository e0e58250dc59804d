#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "payroll/documents/templatedoc.h"
#include "payroll/records/eerec.h"
#include "payroll/records/employment.h"

class FirmRecord;

// The fields of the contract ("UmowPrac3") or annex ("aneks2") template of
// one item of an employee's employments, with the firm, its sole owner's name
// (empty for a legal person or without one) and the employee.
TemplateFields EmploymentTemplateFields(const FirmRecord& firm, const std::string& ownerName, const EeRec& employee,
                                        const std::vector<EmploymentRec>& list, std::size_t item);

// The template's name for the item: "UmowPrac3" or "aneks2".
const char* EmploymentTemplateName(const EmploymentRec& item);

// Fills the item's template from the TEMPLATE folder and opens the document;
// false after a message (the firm, the employee or the template missing).
bool MakeEmploymentDocument(std::int32_t firmId, std::int32_t employeeId, const std::vector<EmploymentRec>& list,
                            std::size_t item);
