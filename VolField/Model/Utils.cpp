/*
 * Walks components and occurrences with an explicit stack, converts rigid transforms between
 * angles and a matrix, and derives grid counts from box extents. Both walks take a component's
 * occurrences from one helper, which drops null entries, so neither tests for them again. The two
 * transform functions rely on the same matrix layout: a change to the entries or the rotation
 * order in one must be matched in the other. No state is kept between calls.
 */
#include "VolField/Model/Utils.h"

#include "Platform/Host/Base/Utility.h"
#include "Platform/Host/Component/Component.h"
#include "Platform/Host/Component/ComponentInstance.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <map>
#include <numbers>
#include <vector>

namespace ZaVF::Utils {

namespace {

constexpr int largestCount = std::numeric_limits<int>::max();

/// The occurrences that the component places, in index order.
std::vector<Zo::Comp::ComponentInstance*> occurrencesOf(const Zo::Comp::Component& component) {
    std::vector<Zo::Comp::ComponentInstance*> occurrences;
    for (std::size_t i = 0; i < component.componentInstances(nullptr); ++i)
        if (auto* occurrence = component.componentInstance(i, nullptr))
            occurrences.push_back(occurrence);
    return occurrences;
}

} // namespace

std::set<Zo::StrongRef<Zo::Comp::Component>> collectComponents(const Zo::StrongRef<Zo::Comp::Component>& root) {
    std::set<Zo::StrongRef<Zo::Comp::Component>> components;
    std::vector<Zo::StrongRef<Zo::Comp::Component>> work{root};
    while (!work.empty()) {
        const Zo::StrongRef<Zo::Comp::Component> component = work.back();
        work.pop_back();
        // The insert decides whether a component is expanded: one placed by two others can be
        // queued twice before its first visit, and a cycle would otherwise never end. The test
        // before queueing only keeps the stack short.
        if (!component || !components.insert(component).second)
            continue;
        for (auto* occurrence : occurrencesOf(*component))
            if (auto* target = occurrence->targetComponent(); target && !components.contains(target))
                work.emplace_back(target);
    }
    return components;
}

bool findOccurrencePath(const Zo::StrongRef<Zo::Comp::ComponentInstance>& root,
                        const Zo::StrongRef<Zo::Comp::Component>& target, Zo::ObjectPath& path) {
    // Cleared ahead of the checks, so that a failed search never leaves the caller's old path
    // behind.
    path = Zo::ObjectPath();
    if (!target || !root)
        return false;
    // Each occurrence found, with the occurrence whose component places it; root has none.
    std::map<Zo::Comp::ComponentInstance*, Zo::Comp::ComponentInstance*> placedBy{{root.get(), nullptr}};
    std::vector<Zo::Comp::ComponentInstance*> work{root.get()};
    Zo::Comp::ComponentInstance* found = nullptr;
    while (!work.empty() && !found) {
        Zo::Comp::ComponentInstance* occurrence = work.back();
        if (occurrence->targetComponent() == target.get()) {
            found = occurrence;
            break;
        }
        work.pop_back();
        if (auto* component = occurrence->targetComponent())
            for (auto* lower : occurrencesOf(*component)) {
                placedBy[lower] = occurrence;
                // The last one pushed is visited first, so among siblings the highest index wins.
                work.push_back(lower);
            }
    }
    if (!found)
        return false;

    // Built from the leaf up. The collection that holds an occurrence belongs to the component that places it.
    std::vector<Zo::Entity*> reversed;
    // For a target placed directly under root this collects target, occurrence, collection, root's
    // component, root; pushing them backwards gives the path from the top. Root's null parent ends
    // the loop.
    for (Zo::Comp::ComponentInstance* occurrence = found; occurrence; occurrence = placedBy[occurrence]) {
        reversed.push_back(occurrence->targetComponent());
        reversed.push_back(occurrence);
        if (Zo::Comp::ComponentInstance* parent = placedBy[occurrence])
            reversed.push_back(parent->targetComponent()->componentBaseInstances());
    }
    for (auto entity = reversed.rbegin(); entity != reversed.rend(); ++entity)
        path.push(*entity);
    return true;
}

void composeTransformMatrix(const RkGeVector3d& rotation, const RkGeVector3d& translation, RkGeMatrix3d& matrix) {
    const double cx = std::cos(rotation.x), sx = std::sin(rotation.x);
    const double cy = std::cos(rotation.y), sy = std::sin(rotation.y);
    const double cz = std::cos(rotation.z), sz = std::sin(rotation.z);
    const double block[3][3] = {
        {cz * cy, -cy * sz, sy},
        {sx * sy * cz + cx * sz, cx * cz - sx * sy * sz, -sx * cy},
        {sx * sz - cx * sy * cz, cx * sy * sz + sx * cz, cx * cy},
    };
    for (int row = 0; row < 3; ++row)
        for (int column = 0; column < 3; ++column)
            matrix(row, column) = block[row][column];
    matrix.setTranslation(translation);
}

void decomposeTransformMatrix(const RkGeMatrix3d& matrix, RkGeVector3d& rotation, RkGeVector3d& translation) {
    // The first two entries are cy * cz and -cy * sz, so t is |cos y|. Near 0 the entries that
    // give x and z separately vanish too, and atan2 would return noise.
    const double t = std::hypot(matrix(0, 0), matrix(0, 1));
    if (Zo::Utility::essentiallyZero(t)) {
        const double y = matrix(0, 2) >= 0 ? std::numbers::pi / 2 : -std::numbers::pi / 2;
        // With y at pi/2 these two entries are the sine and cosine of x + z, at -pi/2 those of z -
        // x. Angles x = 0.2 and z = 0.3 thus come back as z = 0.5 or 0.1, with x = 0.
        rotation = {0.0, y, std::atan2(matrix(1, 0), matrix(1, 1))};
    } else {
        // Rounding can carry the sine of y a little beyond 1 near the gimbal case, where asin gives no number.
        rotation = {std::atan2(-matrix(1, 2), matrix(2, 2)), std::asin(std::clamp(matrix(0, 2), -1.0, 1.0)),
                    std::atan2(-matrix(0, 1), matrix(0, 0))};
    }
    translation = matrix.translation();
}

std::array<int, 3> cellCountsForElementSize(const orusdk::OruBBox<double>& box, double size) {
    // Dividing by a size that is zero, negative or not a number gives a count that no int can hold.
    if (!(size > 0) || !std::isfinite(size))
        return {0, 0, 0};
    const auto extents = box.extents();
    std::array<int, 3> counts{};
    for (int axis = 0; axis < 3; ++axis) {
        const double extent = extents[axis];
        // The limit is tested before the cast, since converting a double beyond the int range is
        // undefined. An extent of 10 at size 3 gives 3; an extent of 2 gives 0, raised to 1.
        counts[axis] = extent > size * largestCount ? largestCount : std::max(int(std::floor(extent / size)), 1);
    }
    return counts;
}

// Extents 10, 20 and 40 with d = 10 give the ratios 1, 2 and 4, whose product 8 has the cube root
// 2. The caller must pass a positive d, as it is not checked here.
double meanExtentRatio(const orusdk::OruBBox<double>& box, double d) {
    const auto extents = box.extents();
    return std::pow((extents.x / d) * (extents.y / d) * (extents.z / d), 0.3333333333333333);
}

} // namespace ZaVF::Utils
