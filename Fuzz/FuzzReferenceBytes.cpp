// The byte form of a geometry reference, as a design stores it: read into a reference that answers its queries, and
// whose own byte form reads again as the same. The first byte picks the kind of reference that the rest is read as.
#include "VolField/OruInterop/OruRefSDFCurve.h"
#include "VolField/OruInterop/OruRefSDFCustom.h"
#include "VolField/OruInterop/OruRefSDFMesh.h"
#include "VolField/OruInterop/OruRefSDFPoint.h"
#include "VolField/OruInterop/OruRefTransform.h"

#include <cstdint>
#include <cstdlib>
#include <memory>
#include <type_traits>
#include <vector>

namespace {

using Bytes = std::vector<std::uint8_t>;

/// Asks the distance at the box's corners and centre, or about the origin when the box is not valid.
void query(orusdk::ISDFAccess& reference) {
    const orusdk::OruBBox<double> box = reference.bounds();
    std::vector<oru::Vec3d> points{{0, 0, 0}, {1, -2, 3}};
    if (box.isValid()) {
        const auto low = box.minP(), high = box.maxP();
        points.push_back(low);
        points.push_back(high);
        points.push_back((low + high) * 0.5);
    }
    const auto distance = reference.getSDF(std::nullopt);
    for (const oru::Vec3d& point : points)
        static_cast<void>(distance(point));
}

/// The byte form that a reference read from `bytes` gives must read again into a reference that gives it back.
template <class Reference>
void roundTrip(const Bytes& bytes) {
    Reference reference(bytes, orusdk::OruUuid());
    Bytes written{0xAB}; // persisting replaces what the buffer held
    if (!reference.persistToBuffer(written))
        return;
    Reference again(written, orusdk::OruUuid());
    Bytes rewritten;
    if (!again.persistToBuffer(rewritten) || rewritten != written)
        std::abort();
    if constexpr (std::is_base_of_v<orusdk::ISDFAccess, Reference>)
        query(reference);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0)
        return 0;
    const Bytes bytes(data + 1, data + size);
    switch (data[0] % 5) {
    case 0: roundTrip<ZaVF::OruRefSDFMesh>(bytes); break;
    case 1: roundTrip<ZaVF::OruRefSDFPoint>(bytes); break;
    case 2: {
        roundTrip<ZaVF::OruRefSDFCurve>(bytes);
        ZaVF::OruRefSDFCurve curve(bytes, orusdk::OruUuid());
        const orusdk::ParametricCurveEvaluator evaluator = curve.getEvaluator();
        if (curve.geometry() && evaluator.pointAt) {
            static_cast<void>(evaluator.pointAt(evaluator.domain.lower));
            static_cast<void>(evaluator.closestParam({1, 2, 3}));
        }
        break;
    }
    case 3: roundTrip<ZaVF::OruRefTransform>(bytes); break;
    case 4: roundTrip<ZaVF::OruRefSDFCustom>(bytes); break;
    }
    return 0;
}
