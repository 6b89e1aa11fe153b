#include "Cli/Step.h"

#include <charconv>
#include <cmath>
#include <sstream>

namespace Cli {

std::optional<double> number(const std::string& text) {
    double value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size() || !std::isfinite(value))
        return std::nullopt;
    return value;
}

std::string shortNumber(double value) {
    std::ostringstream text;
    text << value;
    return text.str();
}

} // namespace Cli
