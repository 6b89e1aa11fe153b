/// Points, colours and 4 x 4 matrices as plain values.
#pragma once

#include <array>
#include <cmath>
#include <cstddef>
#include <optional>

namespace oru {

/// `Shape` is a vector's number of components, or `kMatrix4x4`.
template <int Shape, class T>
struct Tensor;

inline constexpr int kMatrix4x4 = 0x10000044;

template <class T>
struct Tensor<2, T> {
    T x{}, y{};

    constexpr T& operator[](std::size_t i) { return i == 0 ? x : y; }
    constexpr const T& operator[](std::size_t i) const { return i == 0 ? x : y; }
    bool operator==(const Tensor&) const = default;
};

template <class T>
struct Tensor<3, T> {
    T x{}, y{}, z{};

    constexpr T& operator[](std::size_t i) { return i == 0 ? x : i == 1 ? y : z; }
    constexpr const T& operator[](std::size_t i) const { return i == 0 ? x : i == 1 ? y : z; }
    bool operator==(const Tensor&) const = default;

    template <class U>
    constexpr Tensor<3, U> as() const {
        return {static_cast<U>(x), static_cast<U>(y), static_cast<U>(z)};
    }

    friend constexpr Tensor operator+(const Tensor& a, const Tensor& b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }
    friend constexpr Tensor operator-(const Tensor& a, const Tensor& b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
    friend constexpr Tensor operator-(const Tensor& a) { return {-a.x, -a.y, -a.z}; }
    friend constexpr Tensor operator*(const Tensor& a, const T& s) { return {a.x * s, a.y * s, a.z * s}; }
    friend constexpr Tensor operator*(const T& s, const Tensor& a) { return a * s; }
    friend constexpr Tensor operator/(const Tensor& a, const T& s) { return {a.x / s, a.y / s, a.z / s}; }
};

template <class T>
struct Tensor<4, T> {
    T x{}, y{}, z{}, w{};

    constexpr T& operator[](std::size_t i) { return i == 0 ? x : i == 1 ? y : i == 2 ? z : w; }
    constexpr const T& operator[](std::size_t i) const { return i == 0 ? x : i == 1 ? y : i == 2 ? z : w; }
    bool operator==(const Tensor&) const = default;
};

/// The identity unless set. Stored in column order, so the translation is elements 12, 13 and 14.
template <class T>
struct Tensor<kMatrix4x4, T> {
    std::array<T, 16> elements{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};

    constexpr T& operator[](std::size_t i) { return elements[i]; }
    constexpr const T& operator[](std::size_t i) const { return elements[i]; }
    constexpr T& operator()(std::size_t row, std::size_t column) { return elements[4 * column + row]; }
    constexpr const T& operator()(std::size_t row, std::size_t column) const { return elements[4 * column + row]; }
    bool operator==(const Tensor&) const = default;
};

using Vec2d = Tensor<2, double>;
using Vec3d = Tensor<3, double>;
using Vec4d = Tensor<4, double>;
using Vec3f = Tensor<3, float>;
using Vec4f = Tensor<4, float>;
using Mat4d = Tensor<kMatrix4x4, double>;

template <class T>
constexpr T dot(const Tensor<3, T>& a, const Tensor<3, T>& b) {
    return a.x * b.x + a.y * b.y + a.z * b.z;
}

template <class T>
constexpr Tensor<3, T> cross(const Tensor<3, T>& a, const Tensor<3, T>& b) {
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}

/// The product component by component.
template <class T>
constexpr Tensor<3, T> scaled(const Tensor<3, T>& a, const Tensor<3, T>& factors) {
    return {a.x * factors.x, a.y * factors.y, a.z * factors.z};
}

template <class T>
T length(const Tensor<3, T>& a) {
    return std::sqrt(dot(a, a));
}

/// The zero vector stays as it is.
template <class T>
Tensor<3, T> normalized(const Tensor<3, T>& a) {
    const T size = length(a);
    return size > 0 ? a / size : a;
}

/// A unit vector at right angles to `direction`: as near to the x axis as can be, or else to the y axis.
Vec3d perpendicular(const Vec3d& direction);

Mat4d operator*(const Mat4d& a, const Mat4d& b);

/// The matrix is taken to be affine: its last row is not read.
Vec3d transformPoint(const Mat4d& matrix, const Vec3d& point);

/// The inverse of an affine matrix; none if it is singular or not finite.
std::optional<Mat4d> inverse(const Mat4d& matrix);

} // namespace oru
