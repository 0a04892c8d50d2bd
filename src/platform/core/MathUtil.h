// Engine maths helpers used throughout the game. One implementation each, tested in
// tests/platform/core_util.
#pragma once

#include "platform/core/Types.h"

namespace kc {

inline constexpr float kFloatEpsilon = 1.401298e-45f;  // smallest positive (denormal) float

float Clamp(float v, float lo, float hi);
float Clamp01(float v);
int ClampInt(int v, int lo, int hi);
// Unclamped t is clamped to 0..1 (like the engine's ordinary lerp).
float Lerp(float a, float b, float t);
float LerpUnclamped(float a, float b, float t);
Vec3 Lerp(const Vec3& a, const Vec3& b, float t);
Color Lerp(const Color& a, const Color& b, float t);
float InverseLerp(float a, float b, float v);
float MoveTowards(float current, float target, float maxDelta);
Vec3 MoveTowards(const Vec3& current, const Vec3& target, float maxDelta);
float Repeat(float t, float length);
float PingPong(float t, float length);
float DeltaAngle(float current, float target);  // degrees, -180..180

// i wrapped into 0..count-1 (the remainder that is never negative: -1 is the last entry);
// 0 for an empty list (count <= 0).
int WrapIndex(int i, int count);
// One step (+1 next, -1 previous) through a list of count entries, round at both ends,
// as the next/previous buttons of lists browse. An index outside the list starts again
// from the first entry going forward and from the last going back; 0 for an empty list.
int StepIndex(int i, int step, int count);

// |a - b| < max(1e-6 * max(|a|, |b|), 8 * smallest positive float).
bool Approximately(float a, float b);

// Critically damped spring towards target (the engine's smooth-damp). velocity is
// carried between calls by the caller. maxSpeed may be +infinity (no limit). A step that
// would pass the target stops on it with zero velocity; deltaTime <= 0 changes nothing.
float SmoothDamp(float current, float target, float& velocity, float smoothTime, float maxSpeed,
                 float deltaTime);
Vec3 SmoothDamp(const Vec3& current, const Vec3& target, Vec3& velocity, float smoothTime,
                float maxSpeed, float deltaTime);

// Spherical interpolation of rotations; t clamped to 0..1. Takes the short way round.
Quat Slerp(const Quat& a, const Quat& b, float t);
Quat SlerpUnclamped(const Quat& a, const Quat& b, float t);
Quat RotateTowards(const Quat& from, const Quat& to, float maxDegrees);
float Angle(const Quat& a, const Quat& b);  // degrees
// Rotation whose +Z looks along forward with +Y as close to up as possible.
Quat LookRotation(const Vec3& forward, const Vec3& up = kUp);
Quat AngleAxis(float degrees, const Vec3& axis);
Vec3 Rotate(const Quat& q, const Vec3& v);

}  // namespace kc
