#pragma once

#include <cstdint>
#include <functional>

// After any change of a firm's documents the open windows of that firm
// refresh: they register a listener, and every change calls them all.
using DocumentsChangedListener = std::function<void(std::int32_t firmId)>;

// Returns the listener's id, for removing it.
int AddDocumentsChangedListener(DocumentsChangedListener listener);
void RemoveDocumentsChangedListener(int id);
// Calls every listener with the firm's ID.
void BroadcastDocumentsChanged(std::int32_t firmId);
