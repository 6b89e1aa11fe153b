#pragma once

namespace Zo::Parameters {

/// The value of a parameter of the design. Lengths are millimetres and angles radians.
template <class T>
class ParameterValue {
public:
    constexpr ParameterValue(T value = T()) : m_value(value) {}

    constexpr T value() const { return m_value; }
    bool operator==(const ParameterValue&) const = default;

private:
    T m_value;
};

} // namespace Zo::Parameters
