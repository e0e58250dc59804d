#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "base/report/reportdocument.h"

// What the report window asks of the document register: opening the document
// behind a row in the document editor and booking the report's documents. The
// document register implements it and registers it at start-up; until then the
// report window keeps its booking commands disabled.
class ReportDocumentService {
 public:
  enum class EditResult { NotFound, NoFirm, Cancelled, Saved };

  virtual ~ReportDocumentService() = default;

  // Finds the document in the firm's register, loads the firm and runs the
  // document editor with the report's three editor modes. After Saved, saved
  // holds the document as read again.
  virtual EditResult EditDocument(long firmId, long documentId, int modeA, int modeB, int modeC,
                                  std::unique_ptr<ReportDocument>* saved) = 0;

  // Posts one prepared document through the document dialog.
  virtual void PostDocument(long firmId, const ReportDocument& document, int modeA, int modeB,
                            int modeC) = 0;

  // Posts every document, in order, through the batch posting of the firm's
  // register (opening its tables, posting, closing). False when it stopped
  // on a database error, which it has shown.
  virtual bool PostDocuments(long firmId, int modeA,
                             const std::vector<std::unique_ptr<ReportDocument>>& documents) = 0;
};

// The registered service, or null. Returns the previous one.
ReportDocumentService* SetReportDocumentService(ReportDocumentService* service);
ReportDocumentService* GetReportDocumentService();

// The name of a firm (or, ofOwner, an owner) by id, with which protected PDF
// files of its reports are locked while the program's password protection is
// on. The firms subsystem installs it; without one PDF files are not locked.
using ReportObjectNameResolver = std::function<std::string(bool ofOwner, long id)>;
ReportObjectNameResolver SetReportObjectNameResolver(ReportObjectNameResolver resolver);
std::string GetReportObjectName(bool ofOwner, long id);
