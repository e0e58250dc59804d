#include "shell/web/producedfiles.h"

#include "baseui/report/export/producedfile.h"
#include "docgen/forms/makesth.h"
#include "platform/win/utf8.h"

namespace {

// The extension of the path's file name, without the dot.
std::string ExtensionOf(const std::string& path) {
  const std::size_t slash = path.find_last_of('/');
  const std::string file = slash == std::string::npos ? path : path.substr(slash + 1);
  const std::size_t dot = file.find_last_of('.');
  return dot == std::string::npos ? std::string() : file.substr(dot + 1);
}

}  // namespace

void CMetaList::Add(ProducedFile file) {
  files_.push_front(std::move(file));
  while (files_.size() > kMaxProducedFiles) files_.pop_back();
}

CMetaList& TheProducedFiles() {
  static CMetaList list;
  return list;
}

void AddProducedFile(std::uint8_t kind, std::int32_t subjectId, const std::string& path,
                     const std::string& title, const std::string& name) {
  ProducedFile file;
  file.kind = kind;
  file.subjectId = subjectId;
  file.path = path;
  file.title = std::string(platform::win::Utf8Prefix(title, kMaxProducedTitle));
  file.name = name;
  file.extension = ExtensionOf(path);
  file.created = std::time(nullptr);
  TheProducedFiles().Add(std::move(file));
}

void RegisterMakerOutput(std::uint8_t kind, std::int32_t subjectId, const CMakeSth& maker,
                         const std::string& title) {
  if (maker.GetPath().empty()) return;
  std::string full = title;
  const std::string description = maker.GetDescription();
  if (!description.empty()) full += " (" + description + ")";
  AddProducedFile(kind, subjectId, maker.GetPath(), full, maker.GetName());
}

std::vector<ProducedFile> ProducedFilesOf(std::uint8_t kind, std::int32_t subjectId) {
  std::vector<ProducedFile> out;
  for (const ProducedFile& f : TheProducedFiles().Files())
    if (f.kind == kind && f.subjectId == subjectId) out.push_back(f);
  return out;
}

void InstallProducedFileList() {
  SetProducedFileHandler([](bool ofOwner, long objectId, const std::string& path,
                            const std::string& description, const std::string& name) {
    AddProducedFile(ofOwner ? 1 : 0, static_cast<std::int32_t>(objectId), path, description, name);
  });
}
