/*
 * Converts JSON into typed fields, with the reader picked at compile time from the field's C++
 * type. Each Read checks the kind of the JSON value, reports a mismatch through the context and
 * then writes to out. Enums and containers call FieldReader again for their underlying or element
 * type, so nested types such as a vector of arrays need no code of their own. References to
 * objects and components go in two steps: the JSON kind is checked at once, but the lookup is
 * handed to context.Defer. That deferred function writes through a reference to the field, so the
 * field must keep its address until it has run.
 */
#pragma once
// How a scene-file JSON value becomes a field of a component, by the field's C++ type:
// bool <- true/false; integers <- whole numbers in range; float/double <- numbers; enums <- whole
// numbers; std::string <- strings; Vector2/3/4 <- [x, y(, z(, w))]; Color (= Vector4) also takes
// [r, g, b] with alpha 1; Quaternion <- [x, y, z, w] or Euler degrees [x, y, z]; Object* <- a path
// (relative to the component's object, or from the root with a leading "/"), null for none;
// T* for a component type T <- the path of an object that has a T; std::vector<X> and
// std::array<X, N> <- arrays of X.

#include <array>
#include <cmath>
#include <concepts>
#include <limits>
#include <nlohmann/json.hpp>
#include <string>
#include <type_traits>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/TypeName.h"
#include "engine/math/Euler.h"
#include "engine/math/Types.h"
#include "engine/scene/FieldContext.h"

namespace engine {

// Declared but not defined, so a field of an unsupported type fails to compile. Enable is the slot
// in which the partial specializations below put their enable_if conditions.
template <class T, class Enable = void>
struct FieldReader;

namespace detail {

inline std::string JsonKind(const nlohmann::json& value) {
    return value.type_name();
}

inline float ReadFloat(const nlohmann::json& value, const FieldContext& context) {
    if (!value.is_number()) {
        context.Fail("expected a number, got " + JsonKind(value));
    }
    return value.get<float>();
}

template <int N>
glm::vec<N, float> ReadFloats(const nlohmann::json& value, const FieldContext& context) {
    // The size must match exactly, which also keeps the indexing below in range: operator[] on a
    // const json array does no bounds check of its own.
    if (!value.is_array() || value.size() != static_cast<std::size_t>(N)) {
        context.Fail("expected an array of " + std::to_string(N) + " numbers");
    }
    glm::vec<N, float> result(0.0f);
    for (int i = 0; i < N; ++i) {
        result[i] = ReadFloat(value[static_cast<std::size_t>(i)], context);
    }
    return result;
}

/// The object a reference path names, or a failure naming the path.
Object* ResolvePath(const nlohmann::json& value, const FieldContext& context, bool allowNull);

}  // namespace detail

template <>
struct FieldReader<bool> {
    static void Read(const nlohmann::json& value, bool& out, const FieldContext& context) {
        if (!value.is_boolean()) {
            context.Fail("expected true or false, got " + detail::JsonKind(value));
        }
        out = value.get<bool>();
    }
};

template <class T>
struct FieldReader<T, std::enable_if_t<std::is_integral_v<T> && !std::is_same_v<T, bool>>> {
    static void Read(const nlohmann::json& value, T& out, const FieldContext& context) {
        if (!value.is_number()) {
            context.Fail("expected a whole number, got " + detail::JsonKind(value));
        }
        // Going through double lets a whole number written with a fraction part pass: 3.0 is read
        // as 3, while 3.5 differs from its floor and fails.
        const double number = value.get<double>();
        if (std::floor(number) != number) {
            context.Fail("expected a whole number, got " + value.dump());
        }
        // The limits are those of the field's own type: for a std::uint8_t field, both 300 and -1
        // stop here instead of wrapping to another value.
        if (number < static_cast<double>(std::numeric_limits<T>::lowest()) ||
            number > static_cast<double>(std::numeric_limits<T>::max())) {
            context.Fail("number " + value.dump() + " is out of range");
        }
        // A JSON integer is taken directly, not from the double, which holds only 53 bits exactly:
        // 9007199254740993 would come back from it as 9007199254740992.
        out = value.is_number_integer() ? value.get<T>() : static_cast<T>(number);
    }
};

template <class T>
struct FieldReader<T, std::enable_if_t<std::is_floating_point_v<T>>> {
    static void Read(const nlohmann::json& value, T& out, const FieldContext& context) {
        if (!value.is_number()) {
            context.Fail("expected a number, got " + detail::JsonKind(value));
        }
        out = value.get<T>();
    }
};

template <class T>
struct FieldReader<T, std::enable_if_t<std::is_enum_v<T>>> {
    static void Read(const nlohmann::json& value, T& out, const FieldContext& context) {
        // An enum reference cannot bind to an integer reference, so the number is read into raw
        // first. The integer reader thereby applies its whole-number and range checks for the
        // underlying type.
        std::underlying_type_t<T> raw{};
        FieldReader<std::underlying_type_t<T>>::Read(value, raw, context);
        out = static_cast<T>(raw);
    }
};

template <>
struct FieldReader<std::string> {
    static void Read(const nlohmann::json& value, std::string& out, const FieldContext& context) {
        if (!value.is_string()) {
            context.Fail("expected a string, got " + detail::JsonKind(value));
        }
        out = value.get<std::string>();
    }
};

template <>
struct FieldReader<Vector2> {
    static void Read(const nlohmann::json& value, Vector2& out, const FieldContext& context) {
        out = detail::ReadFloats<2>(value, context);
    }
};

template <>
struct FieldReader<Vector3> {
    static void Read(const nlohmann::json& value, Vector3& out, const FieldContext& context) {
        out = detail::ReadFloats<3>(value, context);
    }
};

template <>
struct FieldReader<Vector4> {
    static void Read(const nlohmann::json& value, Vector4& out, const FieldContext& context) {
        // Color and Vector4 are one type, so this short form works for every Vector4 field: [0.2,
        // 0.4, 0.6] becomes (0.2, 0.4, 0.6, 1). Other lengths fall through to the reader for four,
        // whose message asks for 4 numbers.
        if (value.is_array() && value.size() == 3) {
            out = Vector4(detail::ReadFloats<3>(value, context), 1.0f);
            return;
        }
        out = detail::ReadFloats<4>(value, context);
    }
};

template <>
struct FieldReader<Quaternion> {
    static void Read(const nlohmann::json& value, Quaternion& out, const FieldContext& context) {
        // The number of entries alone decides the meaning: three are Euler degrees, and anything
        // else must be a quaternion of four.
        if (value.is_array() && value.size() == 3) {
            out = Euler::ToQuaternion(detail::ReadFloats<3>(value, context));
            return;
        }
        const Vector4 q = detail::ReadFloats<4>(value, context);
        // This has to come before normalize, which would divide by a length of zero. Other lengths
        // are fine, as the result is scaled to 1: [0, 0, 0, 2] is stored as [0, 0, 0, 1].
        if (glm::length(q) < 1e-6f) {
            context.Fail("a rotation quaternion cannot be zero");
        }
        out = glm::normalize(QuaternionXYZW(q.x, q.y, q.z, q.w));
    }
};

template <>
struct FieldReader<Object*> {
    static void Read(const nlohmann::json& value, Object*& out, const FieldContext& context) {
        // The kind is checked here and not in the deferred function, so a wrong type is reported
        // while the field is being read.
        if (!value.is_null() && !value.is_string()) {
            context.Fail("expected an object path string or null, got " + detail::JsonKind(value));
        }
        // The field holds null, not an old pointer, until the deferred lookup fills it in.
        out = nullptr;
        // value and context are captured by copy because the caller's references may be gone when
        // this runs. out is captured by reference, since the result must land in the field itself.
        context.Defer([value, &out, context]() { out = detail::ResolvePath(value, context, true); });
    }
};

template <class T>
struct FieldReader<T*, std::enable_if_t<std::is_base_of_v<Component, T>>> {
    static void Read(const nlohmann::json& value, T*& out, const FieldContext& context) {
        if (!value.is_null() && !value.is_string()) {
            context.Fail("expected an object path string or null, got " + detail::JsonKind(value));
        }
        out = nullptr;
        // Works as for Object*, with one more step from the object to its component of type T.
        context.Defer([value, &out, context]() {
            Object* target = detail::ResolvePath(value, context, true);
            // A null path is a valid way to say "none", so the field stays null without a failure;
            // only an object that exists but lacks a T is reported below.
            if (target == nullptr) {
                return;
            }
            out = target->GetComponentOptional<T>();
            if (out == nullptr) {
                context.Fail("object \"" + target->Path() + "\" has no " + TypeName<T>());
            }
        });
    }
};

template <class T>
struct FieldReader<std::vector<T>> {
    static void Read(const nlohmann::json& value, std::vector<T>& out, const FieldContext& context) {
        if (!value.is_array()) {
            context.Fail("expected an array, got " + detail::JsonKind(value));
        }
        // Sized once up front: deferred references keep pointers to the elements.
        out.clear();
        // After clear() every element is made anew, so nothing of the vector's earlier content
        // survives. The caller must not resize the vector either until the deferred references
        // have been resolved. Inner vectors of a nested type stay in place too, as the outer one
        // no longer grows.
        out.resize(value.size());
        for (std::size_t i = 0; i < value.size(); ++i) {
            FieldReader<T>::Read(value[i], out[i], context);
        }
    }
};

// std::vector<bool> hands out proxies, not bool&: read each entry on its own.
template <>
struct FieldReader<std::vector<bool>> {
    static void Read(const nlohmann::json& value, std::vector<bool>& out, const FieldContext& context) {
        if (!value.is_array()) {
            context.Fail("expected an array, got " + detail::JsonKind(value));
        }
        out.clear();
        for (const auto& entry : value) {
            // A local is enough here because the bool reader writes at once and defers nothing; a
            // deferred write would reach a variable that no longer exists.
            bool flag = false;
            FieldReader<bool>::Read(entry, flag, context);
            out.push_back(flag);
        }
    }
};

template <class T, std::size_t N>
struct FieldReader<std::array<T, N>> {
    static void Read(const nlohmann::json& value, std::array<T, N>& out, const FieldContext& context) {
        // The length is part of the type, so a shorter list is an error and not a partial fill.
        // The elements live inside the array, so deferred references to them hold as long as the
        // array stays where it is.
        if (!value.is_array() || value.size() != N) {
            context.Fail("expected an array of " + std::to_string(N) + " entries");
        }
        for (std::size_t i = 0; i < N; ++i) {
            FieldReader<T>::Read(value[i], out[i], context);
        }
    }
};

}  // namespace engine
