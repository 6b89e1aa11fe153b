/*
 * Builds, combines, inverts and compares affine transformations. The builders start from a default
 * matrix, which is the identity, and overwrite only the entries they need, so the bottom row stays
 * 0, 0, 0, 1. The inverse and the products with points and vectors never read that row and take it
 * to be so.
 */
#include "Platform/Geometry/RkGeMatrix3d.h"

namespace {

// Leaves the bottom row alone, which tells directions (0) from the translation (1).
void setColumn(RkGeMatrix3d& matrix, int column, const RkGeVector3d& value) {
    for (int row = 0; row < 3; ++row)
        matrix(row, column) = value[row];
}

} // namespace

RkGeVector3d& RkGeVector3d::transformBy(const RkGeMatrix3d& matrix) {
    return *this = matrix * *this;
}

RkGePoint3d& RkGePoint3d::transformBy(const RkGeMatrix3d& matrix) {
    return *this = matrix * *this;
}

RkGeMatrix3d RkGeMatrix3d::translation(const RkGeVector3d& offset) {
    return RkGeMatrix3d().setTranslation(offset);
}

RkGeMatrix3d RkGeMatrix3d::rotation(double angle, const RkGeVector3d& axis) {
    const RkGeVector3d unit = axis.normal();
    RkGeMatrix3d result;
    for (int index = 0; index < 3; ++index) {
        const RkGeVector3d basis = kIdentity.column(index);
        // The part of the basis vector along the axis stays, and the part across it turns. A
        // quarter turn about z takes x, which has no part along the axis, to unit x basis = (0, 1,
        // 0).
        const RkGeVector3d along = unit * unit[index];
        setColumn(result, index,
                  along + (basis - along) * std::cos(angle) + unit.crossProduct(basis) * std::sin(angle));
    }
    return result;
}

RkGeMatrix3d RkGeMatrix3d::scaling(double factor) {
    RkGeMatrix3d result;
    // Stops before the last diagonal entry, which must remain 1.
    for (int axis = 0; axis < 3; ++axis)
        result(axis, axis) = factor;
    return result;
}

RkGeMatrix3d& RkGeMatrix3d::setTranslation(const RkGeVector3d& offset) {
    setColumn(*this, 3, offset);
    return *this;
}

RkGeMatrix3d RkGeMatrix3d::operator*(const RkGeMatrix3d& first) const {
    RkGeMatrix3d result;
    for (int i = 0; i < 4; ++i) {
        for (int j = 0; j < 4; ++j) {
            // The result begins as the identity, so each entry is cleared before the sum.
            result(i, j) = 0.0;
            for (int k = 0; k < 4; ++k)
                result(i, j) += entry[i][k] * first(k, j);
        }
    }
    return result;
}

RkGeMatrix3d RkGeMatrix3d::inverse() const {
    RkGeMatrix3d result;
    for (int i = 0; i < 3; ++i) {
        // Row i of the inverse is the cross product of the other two columns over the determinant.
        // For scaling(2), row 0 is (0, 2, 0) x (0, 0, 2) / 8 = (0.5, 0, 0).
        const RkGeVector3d row = column((i + 1) % 3).crossProduct(column((i + 2) % 3)) / det();
        for (int j = 0; j < 3; ++j)
            result(i, j) = row[j];
    }
    // Undoing p' = M p + t gives p = M⁻¹ p' - M⁻¹ t; the vector product uses only the first three
    // columns.
    return result.setTranslation(-(result * translation()));
}

bool RkGeMatrix3d::isUniScaledOrtho(const RkGeTol& tol) const {
    const double scaleSquared = column(0).lengthSqrd();
    for (int i = 0; i < 3; ++i) {
        for (int j = i; j < 3; ++j) {
            // Measured against the first column, so the diagonal terms test for equal scale and
            // the others for right angles. The products are symmetric, hence j starts at i.
            const double cosine = column(i).dotProduct(column(j)) / scaleSquared;
            // Written as a negated comparison so that NaN, as from a zero first column, counts as
            // a failure.
            if (!(std::abs(cosine - kIdentity(i, j)) <= tol.equalVector()))
                return false;
        }
    }
    return true;
}

bool RkGeMatrix3d::isEqualTo(const RkGeMatrix3d& other, const RkGeTol& tol) const {
    for (int i = 0; i < 4; ++i) {
        for (int j = 0; j < 4; ++j) {
            // Column 3 holds distances and is compared as points are; the rest are compared as
            // vectors.
            if (!(std::abs(entry[i][j] - other(i, j)) <= (j == 3 ? tol.equalPoint() : tol.equalVector())))
                return false;
        }
    }
    return true;
}
