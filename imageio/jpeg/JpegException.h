#pragma once
#include <stdexcept>
#include <string>

namespace velorin {

// Raised inside the JPEG codec; carries only the message text.
class EJpegException : public std::runtime_error {
public:
    explicit EJpegException(const std::string& message) : std::runtime_error(message) {}
};

}  // namespace velorin
