#pragma once

#include <cstdint>
#include <string>

#include "base/dates/packeddate.h"
#include "payroll/documents/templatedoc.h"

class EeRec;
class FirmRecord;

// The employee window's documents from RTF templates: the work certificate
// ("SwiaPrac6"), the earnings certificate ("zarobki") and the generic ones
// ("KwstOsob", "OswZlecb" and any template the user picks). Each gathers its
// fields first; after a database failure (shown), or a refusal told to the
// user, no document is made.

// The common fields of a person: today's date, the firm's and, when given,
// the employee's.
TemplateFields EmployeeCommonFields(const FirmRecord& firm, const EeRec* employee,
                                    PackedDate today);

// The fields of the work certificate as of today; false after a message
// ("Pracownik nie był zatrudniony na umowę o pracę", a database failure).
bool WorkCertificateFields(std::int32_t firmId, std::int32_t employeeId, PackedDate today,
                           TemplateFields& out);
// The fields of the earnings certificate: the current employment and the
// average pay of the three months before today's; false after a message
// ("Brak aktualnej umowy o pracę", a database failure).
bool EarningsCertificateFields(std::int32_t firmId, std::int32_t employeeId, PackedDate today,
                               TemplateFields& out);

// Commands 42247 and 42244: the fields as of today into the template of the
// TEMPLATE folder, the document opened. False when none was made.
bool PrintWorkCertificate(std::int32_t firmId, std::int32_t employeeId);
bool PrintEarningsCertificate(std::int32_t firmId, std::int32_t employeeId);
// Commands 42246, 42243 and 42245: the common fields into the template file
// (only the date and the firm's when the employee cannot be loaded).
bool FillEmployeeTemplate(std::int32_t firmId, std::int32_t employeeId,
                          const std::string& templatePath);

// The templates of the employee window's commands.
inline constexpr const char* kWorkCertificateTemplate = "SwiaPrac6";
inline constexpr const char* kEarningsCertificateTemplate = "zarobki";
inline constexpr const char* kQuestionnaireTemplate = "KwstOsob";
inline constexpr const char* kContractorStatementTemplate = "OswZlecb";
