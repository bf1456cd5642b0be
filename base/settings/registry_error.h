#pragma once
// Raised when a stored setting cannot be read or written.

#include <stdexcept>
#include <string>

class TRegistryError : public std::runtime_error {
public:
    explicit TRegistryError(const std::string& message) : std::runtime_error(message) {}
};
