#include "docgen/pdf/pdferrors.h"

#include <cstring>
#include <utility>

namespace pdf {

overflow::overflow() : std::runtime_error("PDF document exceeds 8191 objects") {}

file_error::file_error(std::string path, int error)
    : std::runtime_error(path + ": " + std::strerror(error)), path_(std::move(path)), error_(error) {}

}  // namespace pdf
