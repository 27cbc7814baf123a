/*
 * Checks the conversion between Euler angles in degrees and quaternions in both directions: the
 * order in which the axes apply, the 0 to 360 range of the reported angles, and the choice made
 * when the pitch is straight up or down. Different angles can describe one rotation, so rotations
 * are compared through their quaternions and angles by their distance around the circle. The
 * inputs are fixed tables or formulas, so a failure repeats.
 */
#include "engine/math/Euler.h"

#include <gtest/gtest.h>

#include <cmath>

#include "engine/math/Rotation.h"

namespace {

using engine::Euler;
using engine::Quaternion;
using engine::Vector3;

// Same rotation: q and -q are the same rotation.
void ExpectSameRotation(const Quaternion& a, const Quaternion& b) {
    // For unit quaternions the dot product is the cosine of half the angle between them, and its
    // absolute value treats q and -q alike. The cosine is flat near 1, so this tolerance still
    // accepts about half a degree.
    EXPECT_NEAR(std::abs(glm::dot(a, b)), 1.0f, 1e-5f)
        << "a=(" << a.x << "," << a.y << "," << a.z << "," << a.w << ") b=(" << b.x << "," << b.y << ","
        << b.z << "," << b.w << ")";
}

// The shorter way around the circle, from 0 to 180. For 359.999 and 0 the plain difference is
// 359.999, but the result is 0.001.
float AngleDistance(float a, float b) {
    const float d = std::fmod(std::abs(a - b), 360.0f);
    return std::min(d, 360.0f - d);
}

TEST(EulerTest, AppliesZThenXThenY) {
    // z 90 takes +x to +y, then x 90 takes +y to +z. The other order would leave +y.
    const Vector3 v = Euler::ToQuaternion(Vector3(90, 0, 90)) * Vector3(1, 0, 0);
    EXPECT_NEAR(v.x, 0.0f, 1e-6f);
    EXPECT_NEAR(v.y, 0.0f, 1e-6f);
    EXPECT_NEAR(v.z, 1.0f, 1e-6f);
    // A yaw of 90 degrees turns forward (+z) to +x.
    const Vector3 f = Euler::ToQuaternion(Vector3(0, 90, 0)) * Vector3(0, 0, 1);
    EXPECT_NEAR(f.x, 1.0f, 1e-6f);
    EXPECT_NEAR(f.z, 0.0f, 1e-6f);
    // And matches the composition of single-axis rotations.
    ExpectSameRotation(Euler::ToQuaternion(Vector3(20, 30, 40)),
                       engine::Rotation::AngleAxis(30, Vector3(0, 1, 0)) *
                           engine::Rotation::AngleAxis(20, Vector3(1, 0, 0)) *
                           engine::Rotation::AngleAxis(40, Vector3(0, 0, 1)));
}

TEST(EulerTest, RoundTripsAnglesOutsideGimbalLock) {
    struct Case {
        Vector3 in;
        Vector3 expected;
    };
    const Case cases[] = {
        {{0, 0, 0}, {0, 0, 0}},
        {{10, 20, 30}, {10, 20, 30}},
        {{45, 90, 0}, {45, 90, 0}},
        {{350, 10, 180}, {350, 10, 180}},
        {{-30, 200, -45}, {330, 200, 315}},
        {{89.9f, 45, 10}, {89.9f, 45, 10}},
        {{-89.9f, 300, 359}, {270.1f, 300, 359}},
        {{0, 359.99f, 0}, {0, 359.99f, 0}},
        {{0, -0.001f, 0}, {0, 359.999f, 0}},
        {{6.5f, 0, 0}, {6.5f, 0, 0}},
        {{0, 0, 720}, {0, 0, 0}},
    };
    for (const Case& c : cases) {
        const Vector3 out = Euler::FromQuaternion(Euler::ToQuaternion(c.in));
        for (int i = 0; i < 3; ++i) {
            EXPECT_GE(out[i], 0.0f);
            // Checked on its own because AngleDistance would accept 360 in place of 0.
            EXPECT_LT(out[i], 360.0f);
            EXPECT_LT(AngleDistance(out[i], c.expected[i]), 2e-3f)
                << "in (" << c.in.x << "," << c.in.y << "," << c.in.z << ") axis " << i << " got " << out[i];
        }
    }
}

TEST(EulerTest, GimbalLockAndFoldedPitchKeepTheRotation) {
    struct Case {
        Vector3 in;
        Vector3 expected;  // the reported angles: z folded into y at x = +-90
    };
    // At x = 90 the y and z turns share an axis and only y - z counts, so 30 and 20 become 10 and
    // 0. At x = -90 it is y + z, so 40 and 15 become 55 and 0. A pitch past 90 folds back: 120
    // becomes 60 with y and z turned by 180.
    const Case cases[] = {
        {{90, 30, 0}, {90, 30, 0}},   {{90, 30, 20}, {90, 10, 0}},   {{-90, 40, 15}, {270, 55, 0}},
        {{270, 0, 90}, {270, 90, 0}}, {{120, 0, 0}, {60, 180, 180}}, {{180, 0, 0}, {0, 180, 180}},
    };
    for (const Case& c : cases) {
        const Quaternion q = Euler::ToQuaternion(c.in);
        const Vector3 out = Euler::FromQuaternion(q);
        // The rotation must survive even where the angles come back different from those put in.
        ExpectSameRotation(Euler::ToQuaternion(out), q);
        for (int i = 0; i < 3; ++i) {
            EXPECT_LT(AngleDistance(out[i], c.expected[i]), 2e-2f)
                << "in (" << c.in.x << "," << c.in.y << "," << c.in.z << ") axis " << i << " got " << out[i];
        }
    }
}

TEST(EulerTest, EveryRotationSurvivesTheRoundTrip) {
    // A fixed spread of rotations, incl. near-identity and half turns.
    for (int i = 0; i < 500; ++i) {
        // The three components vary at different rates, so the axes spread out instead of
        // repeating. The angle runs from 0 to 499 * 0.73, about 364 degrees, just past a full
        // turn.
        const Vector3 axis(std::sin(static_cast<float>(i) * 1.3f), std::cos(static_cast<float>(i) * 0.7f),
                           std::sin(static_cast<float>(i) * 2.1f + 0.5f));
        const Quaternion q = engine::Rotation::AngleAxis(static_cast<float>(i) * 0.73f, axis);
        ExpectSameRotation(Euler::ToQuaternion(Euler::FromQuaternion(q)), q);
    }
}

TEST(EulerTest, WrapsIntoZeroTo360) {
    const float cases[][2] = {{0, 0},     {360, 0},    {-360, 0},       {370, 10},
                              {-10, 350}, {-1e-6f, 0}, {719.5f, 359.5f}};
    for (const auto& c : cases) {
        // A plain difference, so 360 is not accepted for 0. That matters for -1e-6: adding 360 to
        // it rounds to exactly 360 in a float, which lies outside the range.
        EXPECT_NEAR(Euler::WrapDegrees(c[0]), c[1], 1e-4f) << c[0];
    }
}

}  // namespace
