/*
 * Works out perpendicular directions, matrix products, transformed points and affine inverses in
 * double precision, addressing matrices by row and column whatever their storage order.
 */
#include "Platform/Kernel/Values/Tensor.h"

#include <algorithm>

namespace oru {

Vec3d perpendicular(const Vec3d& direction) {
    const Vec3d unit = normalized(direction);
    // Subtracting the projection from an axis almost parallel to the direction would leave next to
    // nothing to normalize, so from |x| = 0.9 on the y axis is used.
    const Vec3d axis = std::abs(unit.x) < 0.9 ? Vec3d{1, 0, 0} : Vec3d{0, 1, 0};
    return normalized(axis - unit * dot(axis, unit));
}

Mat4d operator*(const Mat4d& a, const Mat4d& b) {
    Mat4d product;
    for (int row = 0; row < 4; ++row) {
        for (int column = 0; column < 4; ++column) {
            // A new matrix is the identity, so the entry must be cleared before the sum.
            product(row, column) = 0;
            for (int k = 0; k < 4; ++k)
                product(row, column) += a(row, k) * b(k, column);
        }
    }
    return product;
}

Vec3d transformPoint(const Mat4d& matrix, const Vec3d& point) {
    Vec3d result;
    for (int row = 0; row < 3; ++row)
        result[row] = dot(Vec3d{matrix(row, 0), matrix(row, 1), matrix(row, 2)}, point) + matrix(row, 3);
    return result;
}

std::optional<Mat4d> inverse(const Mat4d& matrix) {
    const auto column = [&](int c) { return Vec3d{matrix(0, c), matrix(1, c), matrix(2, c)}; };
    const double determinant = dot(column(0), cross(column(1), column(2)));

    Mat4d result;
    for (int row = 0; row < 3; ++row) {
        // A zero determinant is not tested here: the division then gives infinities or NaNs, which
        // the check at the end turns into no result.
        const Vec3d entries = cross(column((row + 1) % 3), column((row + 2) % 3)) / determinant;
        for (int c = 0; c < 3; ++c)
            result(row, c) = entries[c];
        result(row, 3) = -dot(entries, column(3));
    }
    if (!std::ranges::all_of(result.elements, [](double entry) { return std::isfinite(entry); }))
        return std::nullopt;
    return result;
}

} // namespace oru
