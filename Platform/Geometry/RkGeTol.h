/// The tolerances within which two points, or two vectors, count as equal.
#pragma once

class RkGeTol {
public:
    constexpr double equalPoint() const { return m_equalPoint; }
    constexpr double equalVector() const { return m_equalVector; }
    constexpr void setEqualPoint(double tolerance) { m_equalPoint = tolerance; }
    constexpr void setEqualVector(double tolerance) { m_equalVector = tolerance; }

private:
    double m_equalPoint = 1e-10;
    double m_equalVector = 1e-10;
};

struct RkGeContext {
    /// The tolerance of every operation that is given no other.
    static constexpr RkGeTol gTol{};
};
