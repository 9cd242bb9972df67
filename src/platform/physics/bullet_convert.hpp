#pragma once
// Conversions between the engine's math types and Bullet's (both: x, y, z, then w).
#include <LinearMath/btQuaternion.h>
#include <LinearMath/btVector3.h>

#include "platform/math/quat.hpp"

namespace sd {

inline btVector3 bt(Vec3 v) { return {v.x, v.y, v.z}; }
inline btQuaternion bt(Quat q) { return {q.x, q.y, q.z, q.w}; }
inline Vec3 toVec(const btVector3& v) { return {v.getX(), v.getY(), v.getZ()}; }
inline Quat toQuat(const btQuaternion& q) { return {q.getX(), q.getY(), q.getZ(), q.getW()}; }

}  // namespace sd
