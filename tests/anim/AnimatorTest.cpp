/*
 * Plays small controllers, written as JSON into the test's temp folder, on the object "thing" and
 * checks what reaches the object: its position, its child's active flag, and the calls its
 * Recorder logs. Time moves only through Run, in fixed steps, so each expected number follows from
 * frames times frame time. The controllers with faults must make the scene fail to load with a
 * message that names the fault. The last test leaves scenes out and evaluates AnimationCurve
 * directly.
 */
#include <gtest/gtest.h>

#include "engine/anim/AnimationCurve.h"
#include "engine/anim/Animator.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "engine/scene/SceneError.h"
#include "tests/anim/AnimFixture.h"

namespace {

using engine::Animator;

// A button-like controller: idle until "state" is 1, then "press" plays once (moving the object and
// raising its level), fires Count(7) at 0.5 s and Say("done") at its end; the trigger "out" fades
// into "away", and "away" returns to idle by exit time.
const char* BUTTON = R"({
  "parameters": [{"name": "state", "type": "int"}, {"name": "out", "type": "trigger"},
                 {"name": "speed", "type": "float", "default": 1}],
  "clips": {
    "press": {"curves": [
        {"property": "position", "keys": [[0, [0, 0, 0]], [1, [2, 0, 0]]]},
        {"property": "Recorder.level", "interpolation": "smooth", "keys": [[0, 0], [1, 1]]},
        {"path": "lamp", "property": "active", "keys": [[0, 0], [0.25, 1]]}],
      "events": [{"time": 0.5, "function": "Count", "int": 7}, {"time": 1.0, "function": "Say", "string": "done"}]},
    "away": {"curves": [{"property": "position", "keys": [[0, [0, 4, 0]], [1, [0, 4, 0]]]}],
             "events": [{"time": 0, "function": "Ping"}]}
  },
  "states": [{"name": "idle"}, {"name": "press", "clip": "press", "speedParameter": "speed"},
             {"name": "away", "clip": "away"}],
  "transitions": [
    {"from": "idle", "to": "press", "conditions": [{"parameter": "state", "mode": "equals", "value": 1}]},
    {"from": "*", "to": "away", "blend": 0.5, "conditions": [{"parameter": "out"}]},
    {"from": "away", "to": "idle", "exitTime": 1.0}]
})";

class AnimatorTest : public AnimScene {};

// Walks BUTTON through its whole cycle in one scene. The steps build on each other: the clip time
// and the Recorder's log carry over from one Run to the next, so changing a frame count shifts
// every number after it.
TEST_F(AnimatorTest, PlaysItsClipFiresEachEventOnceAndFollowsATrigger) {
    LoadScene(R"({"type": "Animator", "controller": ")" + WriteFile("button.json", BUTTON) + R"("})");
    Animator& animator = Thing().RequireComponent<Animator>();
    const float frame = 0.1f;

    // "idle" has no clip and "state" starts at 0, so these frames must leave no trace in the log.
    Run(3, frame);
    EXPECT_EQ(animator.CurrentStateName(), "idle");
    EXPECT_TRUE(Log().calls.empty());

    animator.SetInteger("state", 1);
    // Entering "press" costs no frame: the update that takes the transition also moves the clip
    // on, so three frames give 0.3 s and x = 2 * 0.3 = 0.6.
    Run(3, frame);  // 0.3 s into "press"
    EXPECT_EQ(animator.CurrentStateName(), "press");
    EXPECT_NEAR(Thing().GetTransform().LocalPosition().x, 0.6f, 1e-4f);
    EXPECT_TRUE(Thing().FindOptional("lamp")->ActiveSelf());  // step key at 0.25 s
    EXPECT_TRUE(Log().calls.empty());

    Run(3, frame);  // 0.6 s: the 0.5 s event has fired
    EXPECT_EQ(Log().calls, (std::vector<std::string>{"Count 7"}));
    Run(10, frame);  // past the end: the clip holds its last frame, no event fires twice
    EXPECT_EQ(Log().calls, (std::vector<std::string>{"Count 7", "Say done"}));
    EXPECT_NEAR(Thing().GetTransform().LocalPosition().x, 2.0f, 1e-5f);
    EXPECT_NEAR(Log().level, 1.0f, 1e-5f);

    // The trigger starts a half-second cross-fade into "away", whose 0 s event fires at once.
    animator.SetTrigger("out");
    // 0.2 s of the 0.5 s blend gives "away" a weight of 0.4 and leaves "press" 0.6, hence x = 2 *
    // 0.6 = 1.2 and y = 4 * 0.4 = 1.6.
    Run(2, frame);
    EXPECT_TRUE(animator.IsInTransition());
    EXPECT_EQ(Log().calls.back(), "Ping");
    const engine::Vector3 halfway = Thing().GetTransform().LocalPosition();
    EXPECT_NEAR(halfway.x, 2.0f * 0.6f, 1e-4f);  // 40 % of the way from (2, 0, 0) to (0, 4, 0)
    EXPECT_NEAR(halfway.y, 4.0f * 0.4f, 1e-4f);
    // Now 0.6 s after the trigger, so the blend is over and "away" alone sets the pose.
    Run(4, frame);
    EXPECT_EQ(animator.CurrentStateName(), "away");
    EXPECT_FALSE(animator.GetTrigger(Animator::StringToHash("out")));  // used up
    EXPECT_NEAR(Thing().GetTransform().LocalPosition().y, 4.0f, 1e-5f);

    // "away" leaves by exit time; "state" still 1 sends it straight back into "press".
    Run(6, frame);
    // "away" was 0.6 s in and its clip is 1 s long, so the six frames reach its end and leave time
    // to pass through "idle".
    EXPECT_EQ(animator.CurrentStateName(), "press");
    // A second Ping would mean that "away" had been entered again, that is, that the trigger
    // outlived the transition it started.
    EXPECT_EQ(std::count(Log().calls.begin(), Log().calls.end(), "Ping"), 1);
}

// Follows the clip time of "press" through three cases: scaled by the parameter, frozen by a speed
// of 0, and left alone while the animator is disabled. The x position serves as the clock, as it
// is twice the clip time.
TEST_F(AnimatorTest, SpeedParameterScalesAndFreezesTheClipAndADisabledAnimatorWritesNothing) {
    LoadScene(R"({"type": "Animator", "controller": ")" + WriteFile("button.json", BUTTON) + R"("})");
    Animator& animator = Thing().RequireComponent<Animator>();
    animator.SetInteger("state", 1);
    animator.SetFloat("speed", 0.5f);
    // Four frames at half speed: 0.4 s * 0.5 = 0.2 s of clip, so x = 0.4.
    Run(4, 0.1f);
    EXPECT_NEAR(Thing().GetTransform().LocalPosition().x, 0.4f, 1e-4f);  // 0.2 s of clip
    animator.SetFloat("speed", 0.0f);
    // Two seconds of frames at speed 0. The clip would otherwise have passed its 0.5 s event, so
    // the empty log shows that events follow clip time and not frame time.
    Run(20, 0.1f);
    EXPECT_NEAR(Thing().GetTransform().LocalPosition().x, 0.4f, 1e-4f);
    EXPECT_TRUE(Log().calls.empty());

    animator.SetFloat("speed", 1.0f);
    animator.enabled = false;
    // A position the clip cannot produce, so a single write by the disabled animator would show.
    Thing().GetTransform().SetLocalPosition(engine::Vector3(9, 9, 9));
    Run(20, 0.1f);
    EXPECT_EQ(Thing().GetTransform().LocalPosition(), engine::Vector3(9, 9, 9));
    animator.enabled = true;
    // The two disabled seconds are not made up for: 0.2 s + 0.1 s = 0.3 s of clip puts x at 0.6,
    // where catching up would have put it at 2.
    Run(1, 0.1f);  // resumes where it stopped: 0.3 s
    EXPECT_NEAR(Thing().GetTransform().LocalPosition().x, 0.6f, 1e-4f);
}

// With 0.1 s frames the event time of 0.25 s falls between two updates, so the event has to fire
// by being passed, once in each lap.
TEST_F(AnimatorTest, LoopingClipFiresItsEventEveryLap) {
    const std::string controller = WriteFile("loop.json", R"({
      "clips": {"spin": {"loop": true, "length": 1.0, "curves": [
          {"property": "position", "interpolation": "smooth", "keys": [[0, [0, 0, 0]], [0.5, [1, 0, 0]], [1, [0, 0, 0]]]}],
        "events": [{"time": 0.25, "function": "Ping"}]}},
      "states": [{"name": "spin", "clip": "spin"}]})");
    LoadScene(R"({"type": "Animator", "controller": ")" + controller + R"("})");
    Run(35, 0.1f);  // 3.5 laps: events at 0.25, 1.25, 2.25, 3.25 s
    EXPECT_EQ(Log().calls.size(), 4u);
    // The phase 0.5 is the turning key, where the smooth curve is flat, so the rounding error of
    // 35 added frame times hardly moves x.
    EXPECT_NEAR(Thing().GetTransform().LocalPosition().x, 1.0f, 1e-4f);  // 3.5 s = halfway round
}

// No component on "thing" registers FirePressedEvents. The fault must surface while the scene
// loads, not half a second into the clip, and the message must lead to the clip, the method and
// the object.
TEST_F(AnimatorTest, AnEventNamingAMissingMethodBreaksTheSceneAtLoad) {
    const std::string controller = WriteFile("broken.json", R"({
      "clips": {"goIn": {"events": [{"time": 0.5, "function": "FirePressedEvents"}]}},
      "states": [{"name": "in", "clip": "goIn"}]})");
    try {
        LoadScene(R"({"type": "Animator", "controller": ")" + controller + R"("})");
        FAIL() << "the scene loaded";
    } catch (const engine::SceneError& e) {
        const std::string message = e.what();
        EXPECT_NE(message.find("clip \"goIn\""), std::string::npos) << message;
        EXPECT_NE(message.find("\"FirePressedEvents\""), std::string::npos) << message;
        EXPECT_NE(message.find("/thing"), std::string::npos) << message;
    }
}

// Each row pairs a faulty controller with words its error must contain. The last two rows can only
// be judged against the scene: "thing" has no child "nobody", and Recorder registers no field
// "missing". Their state plays the clip, which ties its curves to the object.
TEST_F(AnimatorTest, BrokenControllerFilesNameTheirFault) {
    struct Case {
        const char* json;
        const char* says;
    };
    const Case cases[] = {
        {R"({"states": []})", "at least one state"},
        {R"({"states": [{"name": "a", "clip": "nope"}]})", "clip \"nope\""},
        {R"({"states": [{"name": "a"}], "transitions": [{"to": "b", "exitTime": 1}]})", "no state \"b\""},
        {R"({"states": [{"name": "a"}], "transitions": [{"to": "a", "conditions": [{"parameter": "x"}]}]})",
         "no parameter \"x\""},
        {R"({"clips": {"c": {"curves": [{"property": "colour", "keys": [[0, 1]]}]}}, "states": [{"name": "a"}]})",
         "unknown property"},
        {R"({"clips": {"c": {"curves": [{"property": "position", "keys": [[0, 1]]}]}}, "states": [{"name": "a"}]})",
         "expected 3"},
        {R"({"clips": {"c": {"curves": [{"path": "nobody", "property": "position", "keys": [[0, [1, 2, 3]]]}]}},
            "states": [{"name": "a", "clip": "c"}]})",
         "no object \"nobody\""},
        {R"({"clips": {"c": {"curves": [{"property": "Recorder.missing", "keys": [[0, 1]]}]}},
            "states": [{"name": "a", "clip": "c"}]})",
         "no animated field \"missing\""},
    };
    // Gives each row a file of its own, case0.json to case7.json, so no row depends on what an
    // earlier one wrote.
    int index = 0;
    for (const Case& c : cases) {
        const std::string controller = WriteFile("case" + std::to_string(index++) + ".json", c.json);
        try {
            LoadScene(R"({"type": "Animator", "controller": ")" + controller + R"("})");
            // Unlike FAIL, this does not leave the test, so the remaining rows still run.
            ADD_FAILURE() << c.json << " loaded";
        } catch (const engine::SceneError& e) {
            EXPECT_NE(std::string(e.what()).find(c.says), std::string::npos) << e.what();
        }
    }
}

// Checks the three interpolations against values worked out by hand, then two properties of smooth
// curves: they stay within the keys' range, and their slope is continuous at a key.
TEST(AnimationCurveTest, StepLinearAndSmoothKeys) {
    using engine::AnimationKey;
    using engine::Interpolation;
    // Keys one second apart, so a slope equals the difference of two values. The curve climbs by
    // 10 per second to a peak of 20 at 2 s, then falls to 0.
    const std::vector<AnimationKey> keys = {{0.0f, {0}}, {1.0f, {10}}, {2.0f, {20}}, {3.0f, {0}}};
    struct Case {
        Interpolation interpolation;
        float t, expected;
    };
    // The smooth value at 1.5 s is a cubic Hermite midpoint: the mean of 10 and 20, plus an eighth
    // of the tangent difference, 15 + (10 - 0) / 8 = 16.25.
    const Case cases[] = {
        {Interpolation::STEP, 0.99f, 0.0f},    {Interpolation::STEP, 1.0f, 10.0f},
        {Interpolation::LINEAR, 1.5f, 15.0f},  {Interpolation::LINEAR, 2.5f, 10.0f},
        {Interpolation::SMOOTH, 1.0f, 10.0f},   // passes through every key
        {Interpolation::SMOOTH, 1.5f, 16.25f},  // tangents 10 per s, then 0 at the turning key
        {Interpolation::LINEAR, -1.0f, 0.0f},  {Interpolation::SMOOTH, 5.0f, 0.0f},  // ends hold
    };
    for (const Case& c : cases) {
        const engine::AnimationCurve curve(keys, 1, c.interpolation, false);
        // No row expects -1, so an Evaluate that wrote nothing would fail all of them.
        float value = -1.0f;
        curve.Evaluate(c.t, false, &value);
        EXPECT_NEAR(value, c.expected, 1e-4f)
            << "interpolation " << static_cast<int>(c.interpolation) << " at " << c.t;
    }
    // Smooth keys have no jump in speed at a key, and never overshoot the turning key.
    for (float t = 0.0f; t <= 3.0f; t += 0.01f) {
        float v = 0.0f;
        engine::AnimationCurve(keys, 1, Interpolation::SMOOTH, false).Evaluate(t, false, &v);
        // The peak needs a flat tangent for this. A slope of -5 there, the mean of 10 and -20,
        // would lift the curve above 20 just before 2 s.
        EXPECT_LE(v, 20.0f + 1e-4f) << t;
        EXPECT_GE(v, -1e-4f) << t;
    }
    const engine::AnimationCurve smooth(keys, 1, Interpolation::SMOOTH, false);
    float a = 0, b = 0, c = 0;
    smooth.Evaluate(0.999f, false, &a);
    smooth.Evaluate(1.0f, false, &b);
    smooth.Evaluate(1.001f, false, &c);
    // Compares the slopes over a millisecond on either side of the key at 1 s. On the right the
    // slope starts at 10 and bends by 20 per second squared, which averages 10.01, so the
    // tolerance of 0.05 leaves room for curvature and float rounding but not for a kink.
    EXPECT_NEAR((b - a) / 0.001f, (c - b) / 0.001f, 0.05f);
}

}  // namespace
