#include "database/folder/archiveservice.h"

#include <utility>

namespace {

ArchiveService& Service() {
  static ArchiveService service;
  return service;
}

}  // namespace

ArchiveService SetArchiveService(ArchiveService service) { return std::exchange(Service(), std::move(service)); }

const ArchiveService& GetArchiveService() { return Service(); }

bool HasArchiveImport() { return Service().readLabel && Service().importArchive; }
