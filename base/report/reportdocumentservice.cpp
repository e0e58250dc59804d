#include "base/report/reportdocumentservice.h"

#include <utility>

namespace {

ReportDocumentService*& ServiceSlot() {
  static ReportDocumentService* service = nullptr;
  return service;
}

ReportObjectNameResolver& ResolverSlot() {
  static ReportObjectNameResolver resolver;
  return resolver;
}

}  // namespace

ReportDocumentService* SetReportDocumentService(ReportDocumentService* service) {
  return std::exchange(ServiceSlot(), service);
}

ReportDocumentService* GetReportDocumentService() { return ServiceSlot(); }

ReportObjectNameResolver SetReportObjectNameResolver(ReportObjectNameResolver resolver) {
  return std::exchange(ResolverSlot(), std::move(resolver));
}

std::string GetReportObjectName(bool ofOwner, long id) {
  return ResolverSlot() ? ResolverSlot()(ofOwner, id) : std::string();
}
