/// A closed interval of parameters, bounded or not.
#pragma once

#include <limits>

class RkGeInterval {
public:
    // Leaves both bounds infinite, so the interval is unbounded until set is called.
    explicit RkGeInterval(double tolerance = 1e-12) : m_tolerance(tolerance) {}
    RkGeInterval(double lower, double upper, double tolerance = 1e-12)
        : m_lower(lower), m_upper(upper), m_tolerance(tolerance) {}

    double lowerBound() const { return m_lower; }
    double upperBound() const { return m_upper; }
    // Needs both ends finite: a ray from 0 to infinity counts as unbounded.
    bool isBounded() const { return m_lower > -kUnbounded && m_upper < kUnbounded; }
    double length() const { return m_upper - m_lower; }
    double tolerance() const { return m_tolerance; }
    // Stores the bounds as given, without ordering them, and keeps the tolerance from
    // construction.
    void set(double lower, double upper) {
        m_lower = lower;
        m_upper = upper;
    }

    static constexpr double kUnbounded = std::numeric_limits<double>::infinity();

private:
    double m_lower = -kUnbounded;
    double m_upper = kUnbounded;
    double m_tolerance;
};
