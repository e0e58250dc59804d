#pragma once

#include <cstdint>
#include <string>

#include "payroll/contracts/contract.h"
#include "payroll/documents/templatedoc.h"

class EeRec;

// The contract and bill documents of the contracts window (42047): the
// contract ("zlecenie", "dzielo") and its bill, whose template follows the
// bill date ("RkZlec"/"RkDzielo" before 2020, "RkZlec2"/"RkDziel2" in 2020
// and 2021, "RkZlec3"/"RkDziel3" from 2022).
const char* ContractTemplateName(const ContractRec& bill);
const char* BillTemplateName(const ContractRec& bill);

// The firm's text and address line as both documents print them.
struct ContractParties {
  std::string firm, firmAddress;
};
TemplateFields ContractDocumentFields(const ContractParties& parties, const EeRec& employee,
                                      const ContractRec& bill);
TemplateFields BillDocumentFields(const ContractParties& parties, const EeRec& employee,
                                  const ContractRec& bill);

// Makes both documents from the TEMPLATE folder; a template that cannot be
// read is told and that document skipped. False when the employee cannot be
// loaded or no document was made.
bool MakeContractDocuments(std::int32_t firmId, std::int32_t employeeId, const ContractRec& bill);
