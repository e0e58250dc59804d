#include "documents/record/docschanged.h"

#include <map>

namespace {

struct Listeners {
  std::map<int, DocumentsChangedListener> byId;
  int next = 1;
};

Listeners& TheListeners() {
  static Listeners listeners;
  return listeners;
}

}  // namespace

int AddDocumentsChangedListener(DocumentsChangedListener listener) {
  Listeners& l = TheListeners();
  const int id = l.next++;
  l.byId.emplace(id, std::move(listener));
  return id;
}

void RemoveDocumentsChangedListener(int id) { TheListeners().byId.erase(id); }

void BroadcastDocumentsChanged(std::int32_t firmId) {
  // A listener may remove itself or others while being called: walk a copy.
  const std::map<int, DocumentsChangedListener> listeners = TheListeners().byId;
  for (const auto& [id, listener] : listeners)
    if (TheListeners().byId.count(id)) listener(firmId);
}
