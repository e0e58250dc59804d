#include "edeclarations/jpk/jpkgate.h"

#include <utility>

#include "base/app/appcontext.h"
#include "shell/app/appstate.h"

namespace {

JpkServices& Services() {
  static JpkServices services;
  return services;
}

}  // namespace

JpkServices SetJpkServices(JpkServices services) {
  return std::exchange(Services(), std::move(services));
}

const JpkServices& GetJpkServices() { return Services(); }

bool HasJpkGateways() { return static_cast<bool>(Services().makeGate); }

bool HasJpkViewers() {
  return Services().openStoredV7 && Services().openStoredOther && Services().storedFiles;
}

JpkGateKind MicroJpkGateKind() {
  return GetProgramSettings().oldJpkMicro && !GetTestGateway() ? JpkGateKind::MicroOld
                                                               : JpkGateKind::MicroNew;
}

JpkGateKind JpkGateKindOfRow(std::uint8_t auth) {
  return auth == 2 ? MicroJpkGateKind() : JpkGateKind::EDocuments;
}

std::unique_ptr<Gate> MakeJpkGate(JpkGateKind kind) {
  if (!Services().makeGate) return nullptr;
  return Services().makeGate(kind);
}

bool JpkUploadParts(platform::dao::CdbDatabase& db, std::int32_t rowId,
                    std::vector<FilePart>& parts) {
  parts.clear();
  if (!Services().uploadParts) return false;
  if (Services().uploadParts(db, rowId, parts)) return true;
  parts.clear();
  return false;
}

Gate* JpkGateHolder::Connected() {
  if (!tried_) {
    tried_ = true;
    gate_ = MakeJpkGate(kind_);
    if (gate_) {
      error_ = gate_->Connect();
      connected_ = error_.empty();
    }
  }
  return connected_ ? gate_.get() : nullptr;
}

void JpkGateHolder::Close() {
  if (gate_) gate_->Close();
  gate_.reset();
  connected_ = false;
}
