#pragma once

#include <functional>
#include <string>

// Files a report export writes for a firm or an owner are announced to the
// list of produced files that the web-portal upload offers. The shell keeps
// that list and installs the handler; without one nothing is recorded.
using ProducedFileHandler =
    std::function<void(bool ofOwner, long objectId, const std::string& path,
                       const std::string& description, const std::string& name)>;
ProducedFileHandler SetProducedFileHandler(ProducedFileHandler handler);

void NotifyProducedFile(bool ofOwner, long objectId, const std::string& path,
                        const std::string& description, const std::string& name);
