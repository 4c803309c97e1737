// Small fixed-size vector maths shared by every subsystem.
#pragma once

#include <array>
#include <cmath>

namespace polyfold {

template <typename T>
struct Vec3 {
    T x{}, y{}, z{};

    constexpr T& operator[](int i) { return i == 0 ? x : (i == 1 ? y : z); }
    constexpr const T& operator[](int i) const { return i == 0 ? x : (i == 1 ? y : z); }

    template <typename U>
    constexpr explicit operator Vec3<U>() const
    {
        return {static_cast<U>(x), static_cast<U>(y), static_cast<U>(z)};
    }

    constexpr bool operator==(const Vec3&) const = default;
};

using Vec3f = Vec3<float>;
using Vec3d = Vec3<double>;

template <typename T> constexpr Vec3<T> operator+(Vec3<T> a, Vec3<T> b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }
template <typename T> constexpr Vec3<T> operator-(Vec3<T> a, Vec3<T> b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
template <typename T> constexpr Vec3<T> operator-(Vec3<T> a) { return {-a.x, -a.y, -a.z}; }
template <typename T> constexpr Vec3<T> operator*(Vec3<T> a, T s) { return {a.x * s, a.y * s, a.z * s}; }
template <typename T> constexpr Vec3<T> operator*(T s, Vec3<T> a) { return {a.x * s, a.y * s, a.z * s}; }
template <typename T> constexpr Vec3<T> operator/(Vec3<T> a, T s) { return {a.x / s, a.y / s, a.z / s}; }
template <typename T> constexpr Vec3<T>& operator+=(Vec3<T>& a, Vec3<T> b) { a = a + b; return a; }
template <typename T> constexpr Vec3<T>& operator-=(Vec3<T>& a, Vec3<T> b) { a = a - b; return a; }
template <typename T> constexpr Vec3<T>& operator*=(Vec3<T>& a, T s) { a = a * s; return a; }

template <typename T> constexpr T dot(Vec3<T> a, Vec3<T> b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
template <typename T> constexpr Vec3<T> cross(Vec3<T> a, Vec3<T> b)
{
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}
template <typename T> inline T length(Vec3<T> a) { return std::sqrt(dot(a, a)); }
template <typename T> constexpr T squaredLength(Vec3<T> a) { return dot(a, a); }

// Unit vector in the direction of a, or the zero vector when a has length 0.
template <typename T> inline Vec3<T> normalized(Vec3<T> a)
{
    const T len = length(a);
    return len != T(0) ? a / len : Vec3<T>{};
}

// Float difference of two float points, widened to double (the precision rule
// used by the geometry: float storage, double sums of float differences).
inline Vec3d differenceAsDouble(Vec3f a, Vec3f b) { return static_cast<Vec3d>(a - b); }

// Unit normal of the triangle (a, b, c), (b - a) x (c - a) formed in double
// from float differences; the zero vector when the triangle has no area.
inline Vec3f unitTriangleNormal(Vec3f a, Vec3f b, Vec3f c)
{
    return static_cast<Vec3f>(normalized(cross(differenceAsDouble(b, a), differenceAsDouble(c, a))));
}

inline bool isFinite(Vec3d a) { return std::isfinite(a.x) && std::isfinite(a.y) && std::isfinite(a.z); }
inline bool isFinite(Vec3f a) { return std::isfinite(a.x) && std::isfinite(a.y) && std::isfinite(a.z); }

using Face = std::array<int, 3>;

} // namespace polyfold
