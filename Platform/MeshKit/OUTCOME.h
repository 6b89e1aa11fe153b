/// The result of a mesh-kit operation: success, or a code and a text that say what went wrong.
#pragma once

#include <string>

namespace HBQ {

class OUTCOME {
public:
    enum Code : int {
        success = 0,
        invalidInput = 1, ///< an operand is empty, open, degenerate, or has indices out of range
        selfIntersecting = 2,
        canceled = 3,
        damagedBytes = 4,    ///< bytes that are cut short, out of range, or of a newer version
        algorithmFailed = 5, ///< the library gave up; another algorithm may succeed
    };

    OUTCOME() = default;
    OUTCOME(Code code, std::string text) : m_code(code), m_text(std::move(text)) {}

    bool ok() const { return m_code == success; }
    int get_error_code() const { return m_code; }
    const std::string& get_error_string() const { return m_text; }

private:
    Code m_code = success;
    std::string m_text;
};

} // namespace HBQ
