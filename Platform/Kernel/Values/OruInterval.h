/// A closed range of numbers.
#pragma once

namespace orusdk {

template <int Dimensions>
requires(Dimensions == 1) struct OruInterval {
    double lower = 0;
    double upper = 0;
};

} // namespace orusdk
