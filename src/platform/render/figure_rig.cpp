/*
 * Turns figure data into posed bodies: FigureLibrary reads models and clips from JSON,
 * FigureClip::sample() interpolates a pose, and addFigure() draws it as boxes, spheres and
 * cylinders. A pose is a flat set of channels, angles in degrees plus a root height;
 * figurePartRotations() chains them into one rotation per part, and figurePoseFromParts() goes the
 * other way for ragdolls. reachFor() and lookTowards() change a pose before it is drawn. These
 * functions share the same angle order, signs and proportions, so a change to one of them has to
 * be made in the others too.
 */
#include "platform/render/figure_rig.hpp"

#include <algorithm>
#include <cctype>
#include <cmath>

#include "platform/core/content_library.hpp"
#include "platform/core/log.hpp"
#include "platform/core/text.hpp"
#include "platform/render/render_list.hpp"

namespace sd {
namespace {

// Indexed by FigureChannel, so the order has to match the enum. load() also uses these names as
// the keys of a clip's JSON, so renaming one would make existing clip data lose that channel.
constexpr std::array<std::string_view, kFigureChannels> kChannelNames = {
    "rootY",   "rootPitch", "rootYaw", "rootRoll", "spinePitch", "spineYaw", "headPitch",
    "headYaw", "shoulderL", "armOutL", "elbowL",   "shoulderR",  "armOutR",  "elbowR",
    "hipL",    "legOutL",   "kneeL",   "hipR",     "legOutR",    "kneeR"};

// A positive angle turns the forward axis down and a hanging limb (-Y) towards -Z. That is why
// forward swings of arms and legs are passed in negated, while a knee's bend is not.
Quat aboutX(float deg) { return Quat::angleAxis(deg, Vec3::right()); }
Quat aboutY(float deg) { return Quat::angleAxis(deg, Vec3::up()); }
// A positive angle moves a hanging limb towards +X, the right side, so the left limbs use a
// negated angle.
Quat aboutZ(float deg) { return Quat::angleAxis(deg, Vec3::forward()); }

// Uniform Catmull-Rom through p1 (t = 0) and p2 (t = 1): smooth through every key.
float catmullRom(float p0, float p1, float p2, float p3, float t) {
  // The curve can pass beyond its keys: for 0, 10, 10, 0 the value halfway between the two tens is
  // 11.25.
  const float t2 = t * t, t3 = t2 * t;
  return 0.5f *
         (2 * p1 + (p2 - p0) * t + (2 * p0 - 5 * p1 + 4 * p2 - p3) * t2 + (3 * p1 - p0 - 3 * p2 + p3) * t3);
}

// One row of the table below: a state name that contains one of the words, in any case, calls for
// clip. Words match inside longer ones, so "driv" covers both "drive" and "driving", and a
// specific word such as "attack3" has to stand in a row before "attack".
struct Words {
  std::string_view clip;
  std::initializer_list<std::string_view> words;
};
// Earlier rows win: "hitDeath" dies, "runAttack" punches, "fastRun" sprints.
const Words kClipWords[] = {
    {"die", {"die", "death", "dead"}},
    {"hurt", {"hurt", "damage", "flinch", "knock"}},
    {"kick", {"kick"}},
    {"shoot", {"shoot", "shot", "fire", "aim"}},
    {"punch3", {"attack3", "punch3", "combo3", "skill"}},
    {"punch2", {"attack2", "punch2", "combo2"}},
    {"punch1", {"attack", "punch", "hit", "combo"}},
    {"roll", {"roll", "dodge"}},
    {"jump", {"jump", "fly", "fall"}},
    {"sprint", {"sprint", "fastrun", "fast"}},
    {"run", {"run"}},
    {"walk", {"walk", "follow", "move"}},
    {"dance", {"dance"}},
    {"sit", {"sit", "seat"}},
    {"handshake", {"handshake", "shake"}},
    {"fright", {"fright", "fear", "scare"}},
    {"drive", {"driv", "car", "bike"}},
};

// out is written only after every element has proved to be a number, so a failed read leaves the
// caller's colour as it was. A fourth number is the alpha, 1 when left out; ranges are not
// checked.
bool readColour(const nlohmann::json& j, Color& out) {
  if (!j.is_array() || j.size() < 3) return false;
  for (const auto& v : j)
    if (!v.is_number()) return false;
  out = {j[0].get<float>(), j[1].get<float>(), j[2].get<float>(), j.size() > 3 ? j[3].get<float>() : 1.0f};
  return true;
}

}  // namespace

std::string_view figureChannelName(FigureChannel c) { return kChannelNames[static_cast<size_t>(c)]; }

// Plain interpolation per channel, with t not clamped and angles not wrapped: halfway from 170 to
// -170 degrees is 0, not 180.
FigurePose blend(const FigurePose& a, const FigurePose& b, float t) {
  FigurePose out;
  for (size_t i = 0; i < kFigureChannels; ++i) out.v[i] = a.v[i] + (b.v[i] - a.v[i]) * t;
  return out;
}

// Takes the time as a fraction of the clip's length; a looping clip accepts values below 0 or
// above 1. Keys have to be in increasing time and length above zero, which load() checks.
FigurePose FigureClip::sample(float normalizedTime) const {
  if (keys.empty()) return {};
  if (keys.size() == 1) return keys.front().pose;
  float t = normalizedTime * length;
  const size_t n = keys.size();
  if (loop) {
    t = std::fmod(t, length);
    // fmod keeps the sign of its input, so a negative time is moved up into the clip: -0.25 of a
    // clip one second long becomes 0.75.
    if (t < 0) t += length;
  } else if (t >= keys.back().time) {
    // A clip that does not loop holds its last key, also when that key comes before the clip's
    // end.
    return keys.back().pose;
  }
  if (t <= keys.front().time && !loop) return keys.front().pose;
  // The segment from key a to key b that holds t; for a loop the last segment runs from the
  // last key to the first one again at `length`.
  size_t a = n - 1;
  // Without a match a stays at the last key, which is right for a loop whose time lies after the
  // last key or before the first.
  for (size_t k = 0; k + 1 < n; ++k)
    if (t >= keys[k].time && t < keys[k + 1].time) {
      a = k;
      break;
    }
  if (loop && t < keys.front().time) a = n - 1;
  const size_t b = loop ? (a + 1) % n : std::min(a + 1, n - 1);
  float start = keys[a].time, end = keys[b].time;
  // Example: a loop of length 1 with keys at 0.2 and 0.8, sampled at 0.1. The segment starts at
  // 0.8 and ends at 1.2, local becomes 1.1, and f is 0.3 / 0.4 = 0.75.
  if (b <= a) end += length;  // wrapped
  float local = t;
  if (local < start) local += length;
  // A loop with keys at both 0 and length has a wrapped segment without any span; f is then 0
  // instead of a division by zero.
  const float f = end > start ? std::clamp((local - start) / (end - start), 0.0f, 1.0f) : 0.0f;
  // Neighbours outside the keys wrap round in a loop, so the motion stays smooth across the seam;
  // otherwise the end key is repeated. The added count is needed because % keeps the sign: with
  // three keys, -1 becomes 2.
  auto at = [&](ptrdiff_t k) -> const FigurePose& {
    const auto count = static_cast<ptrdiff_t>(n);
    if (loop) return keys[static_cast<size_t>(((k % count) + count) % count)].pose;
    return keys[static_cast<size_t>(std::clamp<ptrdiff_t>(k, 0, count - 1))].pose;
  };
  const auto ia = static_cast<ptrdiff_t>(a);
  const FigurePose &p0 = at(ia - 1), &p1 = at(ia), &p2 = at(ia + 1), &p3 = at(ia + 2);
  FigurePose out;
  for (size_t c = 0; c < kFigureChannels; ++c) out.v[c] = catmullRom(p0.v[c], p1.v[c], p2.v[c], p3.v[c], f);
  return out;
}

namespace {
// Proportions of a figure, as fractions of its height.
constexpr float kUpperLeg = 0.245f, kLowerLeg = 0.235f, kFoot = 0.04f, kTorso = 0.30f, kPelvisDrop = 0.05f;
// 0.52 of the height, with straight legs and the soles on the ground.
constexpr float kHips = kUpperLeg + kLowerLeg + kFoot;

// Brings an angle into -180 up to but not including 180, so 270 becomes -90 and 180 becomes -180.
// A slight backward tilt then reads as a small negative angle, which blends the short way.
float wrap180(float deg) {
  deg = std::fmod(deg + 180.0f, 360.0f);
  if (deg < 0) deg += 360.0f;
  return deg - 180.0f;
}
float degrees(float radians) { return radians * kRad2Deg; }

// Yaw and pitch of a rotation Y(yaw) * X(pitch), read from where it turns the forward axis.
void yawPitch(Quat r, float& yaw, float& pitch) {
  const Vec3 f = r * Vec3::forward();
  yaw = degrees(std::atan2(f.x, f.z));
  // The clamp keeps rounding from pushing the value outside asin's domain, which would give NaN.
  // Any roll about the forward axis is lost here.
  pitch = degrees(std::asin(std::clamp(-f.y, -1.0f, 1.0f)));
}
// Swing forward and out of a limb turned by Z(side * out) * X(-forward), read from where it
// turns the limb's length (-Y).
void swing(Quat r, float side, float& forward, float& out) {
  // Only the limb's direction is kept, not its twist. forward stays within 90 degrees either way,
  // so a limb swung forward by 120 reads as 60 with an out of 180: the same direction reached by
  // other angles.
  const Vec3 d = r * Vec3{0, -1, 0};
  forward = degrees(std::asin(std::clamp(d.z, -1.0f, 1.0f)));
  out = side * degrees(std::atan2(d.x, -d.y));
}
// The bend about X of the lower part of a limb, in its upper part's frame: positive bends the
// lower part towards +Z (an elbow) when `towardsFront`, towards -Z (a knee) otherwise.
float bend(Quat upper, Quat lower, bool towardsFront) {
  // Only the bend in the plane of Y and Z is read; a sideways part in e.x is dropped, as the pose
  // has no channel for it.
  const Vec3 e = upper.inverse() * (lower * Vec3{0, -1, 0});
  return degrees(std::atan2(towardsFront ? e.z : -e.z, -e.y));
}
}  // namespace

// Each part's rotation in the figure's space is its parent's times its own. The arms and head hang
// from the chest and the legs from the hips, so bending the spine carries the arms along and
// leaves the legs alone.
FigurePartRotations figurePartRotations(const FigurePose& pose) {
  using C = FigureChannel;
  FigurePartRotations r;
  r.hips = aboutY(pose[C::RootYaw]) * aboutX(pose[C::RootPitch]) * aboutZ(pose[C::RootRoll]);
  r.chest = r.hips * aboutY(pose[C::SpineYaw]) * aboutX(pose[C::SpinePitch]);
  r.head = r.chest * aboutY(pose[C::HeadYaw]) * aboutX(pose[C::HeadPitch]);
  for (int i = 0; i < 2; ++i) {
    const bool right = i == 1;
    const float s = right ? 1.0f : -1.0f;
    // X acts first, in the limb's own frame, then Z lifts the result sideways. swing() and
    // reachFor() solve for exactly this order.
    r.upperArm[i] = r.chest * aboutZ(s * pose[right ? C::ArmOutR : C::ArmOutL]) *
                    aboutX(-pose[right ? C::ShoulderR : C::ShoulderL]);
    r.lowerArm[i] = r.upperArm[i] * aboutX(-pose[right ? C::ElbowR : C::ElbowL]);
    r.upperLeg[i] =
        r.hips * aboutZ(s * pose[right ? C::LegOutR : C::LegOutL]) * aboutX(-pose[right ? C::HipR : C::HipL]);
    r.lowerLeg[i] = r.upperLeg[i] * aboutX(pose[right ? C::KneeR : C::KneeL]);
  }
  return r;
}

// Inverse of figurePartRotations() as far as the channels allow: a sideways tilt of the chest or
// head and the twist of a limb have no channel and are lost. RootY is not set, since rotations say
// nothing about height.
FigurePose figurePoseFromParts(const FigurePartRotations& parts) {
  using C = FigureChannel;
  FigurePose p;
  // The hips turn Y(yaw) * X(pitch) * Z(roll): the scene's Euler order.
  const Vec3 root = parts.hips.eulerAngles();
  p[C::RootPitch] = wrap180(root.x);
  p[C::RootYaw] = wrap180(root.y);
  p[C::RootRoll] = wrap180(root.z);
  // The chest relative to the hips is what the spine channels describe; taking the parent's
  // rotation out first leaves just the joint's own angles.
  yawPitch(parts.hips.inverse() * parts.chest, p[C::SpineYaw], p[C::SpinePitch]);
  yawPitch(parts.chest.inverse() * parts.head, p[C::HeadYaw], p[C::HeadPitch]);
  for (int i = 0; i < 2; ++i) {
    const bool right = i == 1;
    const float s = right ? 1.0f : -1.0f;
    swing(parts.chest.inverse() * parts.upperArm[i], s, p[right ? C::ShoulderR : C::ShoulderL],
          p[right ? C::ArmOutR : C::ArmOutL]);
    swing(parts.hips.inverse() * parts.upperLeg[i], s, p[right ? C::HipR : C::HipL],
          p[right ? C::LegOutR : C::LegOutL]);
  }
  // The lower parts bend from the upper parts as drawn, without the twist they may carry.
  const FigurePartRotations drawn = figurePartRotations(p);
  for (int i = 0; i < 2; ++i) {
    const bool right = i == 1;
    p[right ? C::ElbowR : C::ElbowL] = bend(drawn.upperArm[i], parts.lowerArm[i], true);
    p[right ? C::KneeR : C::KneeL] = bend(drawn.upperLeg[i], parts.lowerLeg[i], false);
  }
  return p;
}

// 0.645 of the height: midway between the underside of the pelvis at 0.47 and the top of the torso
// at 0.82.
float figureTorsoCentre(float height) { return (kHips + (kTorso - kPelvisDrop) / 2) * height; }

namespace {

// Where a figure's shoulders and head are, in the figure's own space (feet at the origin, facing
// +Z, unscaled), as addFigure draws them.
struct Joints {
  // Repeats the sizes used in addFigure(); if the two differ, hands and gaze miss their targets.
  // parts is declared first, so it is ready when headCentre is computed from it, and hips has to
  // be set before headCentre too.
  Joints(const FigureModel& m, const FigurePose& pose) : parts(figurePartRotations(pose)) {
    const float H = m.height;
    upperArm = lowerArm = 0.17f * H;
    hips = {0, kHips * H + pose[FigureChannel::RootY], 0};
    torso = kTorso * H;
    shoulderOut = (0.2f * H * m.build + 0.05f * H * m.build) / 2;
    shoulderDrop = 0.03f * H;
    headCentre = hips + parts.chest * Vec3{0, torso + 0.03f * H, 0} + parts.head * Vec3{0, 0.125f * H / 2, 0};
  }
  // Arms hang from the top corners of the torso; side -1 is the left (towards -X), 1 the right.
  Vec3 shoulder(float side) const {
    return hips + parts.chest * Vec3{side * shoulderOut, torso - shoulderDrop, 0};
  }

  FigurePartRotations parts;
  float upperArm, lowerArm, torso, shoulderOut, shoulderDrop;
  Vec3 hips, headCentre;
};

// Undoes the placement addFigure() applies: offset, then rotation, then scale. A scale close to
// zero is treated as 1 to avoid dividing by it.
Vec3 toFigure(Vec3 world, Vec3 feet, Quat facing, float scale) {
  return facing.inverse() * (world - feet) * (scale > 1e-6f ? 1.0f / scale : 1.0f);
}

}  // namespace

// Two-bone reach: the elbow's bend sets the distance from shoulder to hand, then the shoulder's
// angles point the hand at the target. The chest does not move, so a target beyond the arm's
// length is only pointed at.
void reachFor(FigurePose& pose, const FigureModel& m, bool right, Vec3 target, float weight, Vec3 feet,
              Quat facing, float scale) {
  using C = FigureChannel;
  weight = std::clamp(weight, 0.0f, 1.0f);
  if (weight <= 0) return;
  const Joints body(m, pose);
  const float side = right ? 1.0f : -1.0f;
  // The target from the shoulder, in the chest's frame, where the arm's angles are measured.
  const Vec3 d = body.parts.chest.inverse() * (toFigure(target, feet, facing, scale) - body.shoulder(side));
  const float distanceToTarget = d.length();
  // A target on the shoulder itself has no direction, so the pose is left as it is.
  if (distanceToTarget < 1e-4f) return;
  const Vec3 dir = d * (1.0f / distanceToTarget);
  const float l1 = body.upperArm, l2 = body.lowerArm;
  // Keeps the triangle solvable and the arm from folding up or locking straight. For a height of
  // 1.8 each half is 0.306, so the hand's distance stays between 0.0918 and just under 0.612.
  const float reach = std::clamp(distanceToTarget, 0.15f * (l1 + l2), (l1 + l2) * 0.9999f);
  // The elbow's bend from the law of cosines, and how far that bend swings the hand forward of
  // the upper arm's line.
  const float inner = std::acos(std::clamp((l1 * l1 + l2 * l2 - reach * reach) / (2 * l1 * l2), -1.0f, 1.0f));
  // The channel is 0 for a straight arm, whose inner angle is 180 degrees. Example: a target 0.306
  // straight below the shoulder, with both halves 0.306 long, has an inner angle of 60, so the
  // elbow bends 120, swingForward is 60 and the shoulder goes to -60.
  const float elbow = kPi - inner;
  const float swingForward = std::atan2(l2 * std::sin(elbow), l1 + l2 * std::cos(elbow));
  // A hanging arm pitched forward by P and then lifted sideways by phi points along
  // (cos P sin phi, -cos P cos phi, sin P).
  const float pitch = std::asin(std::clamp(dir.z, -1.0f, 1.0f));
  const float lift = std::atan2(dir.x, -dir.y);
  // Moves a channel from the clip's value towards the solved one, so at a partial weight the hand
  // stops somewhere on the way.
  auto blendTo = [&](C c, float value) { pose[c] += (value - pose[c]) * weight; };
  blendTo(right ? C::ShoulderR : C::ShoulderL, (pitch - swingForward) * kRad2Deg);
  blendTo(right ? C::ArmOutR : C::ArmOutL, side * lift * kRad2Deg);
  blendTo(right ? C::ElbowR : C::ElbowL, elbow * kRad2Deg);
}

// Turns only the head, measured in the chest's frame because the head channels are relative to the
// chest. A target further round than the neck allows is held at the limit: 170 degrees to the
// right gives 75.
void lookTowards(FigurePose& pose, const FigureModel& m, Vec3 target, float weight, Vec3 feet, Quat facing,
                 float scale) {
  using C = FigureChannel;
  weight = std::clamp(weight, 0.0f, 1.0f);
  if (weight <= 0) return;
  const Joints body(m, pose);
  const Vec3 d = body.parts.chest.inverse() * (toFigure(target, feet, facing, scale) - body.headCentre);
  // A target at the head's centre gives no direction to look in.
  if (d.lengthSquared() < 1e-8f) return;
  // The head faces (cos p sin yaw, -sin p, cos p cos yaw): a positive pitch looks down.
  const float yaw = std::clamp(std::atan2(d.x, d.z) * kRad2Deg, -75.0f, 75.0f);
  const float pitch =
      std::clamp(std::atan2(-d.y, std::sqrt(d.x * d.x + d.z * d.z)) * kRad2Deg, -45.0f, 45.0f);
  pose[C::HeadYaw] += (yaw - pose[C::HeadYaw]) * weight;
  pose[C::HeadPitch] += (pitch - pose[C::HeadPitch]) * weight;
}

// World position of the end of the lower arm, the point reachFor() brings to its target: shoulder,
// then upper arm, then lower arm, placed in the world as addFigure() places its parts.
Vec3 figureHand(const FigureModel& m, const FigurePose& pose, bool right, Vec3 feet, Quat facing,
                float scale) {
  const Joints body(m, pose);
  const size_t i = right ? 1 : 0;
  const Vec3 hand = body.shoulder(right ? 1.0f : -1.0f) +
                    body.parts.upperArm[i] * Vec3{0, -body.upperArm, 0} +
                    body.parts.lowerArm[i] * Vec3{0, -body.lowerArm, 0};
  return feet + facing * hand * scale;
}

// A world direction, not a position, so the model's size plays no part.
Vec3 figureGaze(const FigureModel&, const FigurePose& pose, Quat facing) {
  return facing * (figurePartRotations(pose).head * Vec3::forward());
}

void addFigure(RenderList& list, const FigureModel& m, const FigurePose& pose, Vec3 feet, Quat facing,
               float scale) {
  using C = FigureChannel;
  // build widens the torso, arms and legs only; heights, limb lengths and the head depend on H
  // alone.
  const float H = m.height, b = m.build;
  const float upperLeg = kUpperLeg * H, lowerLeg = kLowerLeg * H, footHeight = kFoot * H;
  const float torso = kTorso * H, neck = 0.03f * H, headHeight = 0.125f * H, headWidth = 0.11f * H;
  const float torsoWidth = 0.2f * H * b, torsoDepth = 0.11f * H * b;
  const float upperArm = 0.17f * H, lowerArm = 0.17f * H, arm = 0.05f * H * b, leg = 0.07f * H * b;

  // Callers work in figure space, unscaled with the feet at the origin; this is where positions,
  // rotations and sizes are taken into the world.
  auto part = [&](MeshShape shape, Vec3 centre, Quat rotation, Vec3 size, Color colour) {
    list.add(shape, feet + facing * centre * scale, facing * rotation, size * scale, colour);
  };
  // The three leg parts add up to 0.52 of the height, so with straight legs and a RootY of 0 the
  // soles rest at feet. A crouching clip has to lower RootY itself, as nothing here keeps the feet
  // on the ground.
  const Vec3 hips{0, upperLeg + lowerLeg + footHeight + pose[C::RootY], 0};
  const FigurePartRotations r = figurePartRotations(pose);
  const Quat root = r.hips, spine = r.chest, head = r.head;

  // The pelvis reaches kPelvisDrop below the hips, the chest from 0.07 above them to the shoulders.
  part(MeshShape::Box, hips + root * Vec3{0, 0.01f * H, 0}, root, {torsoWidth * 0.92f, 0.12f * H, torsoDepth},
       m.trousers);
  part(MeshShape::Box, hips + spine * Vec3{0, 0.07f * H + (torso - 0.07f * H) / 2, 0}, spine,
       {torsoWidth, torso - 0.07f * H, torsoDepth}, m.shirt);
  const Vec3 neckTop = hips + spine * Vec3{0, torso + neck, 0};
  part(MeshShape::Box, hips + spine * Vec3{0, torso + neck / 2, 0}, spine, {arm, neck * 1.4f, arm}, m.skin);
  // The head turns about the top of the neck, so its centre shifts when it nods.
  const Vec3 headCentre = neckTop + head * Vec3{0, headHeight / 2, 0};
  part(MeshShape::Sphere, headCentre, head, {headWidth, headHeight, headWidth * 1.08f}, m.skin);
  // Hair covers the top and the back, so which way a figure faces shows from afar.
  part(MeshShape::Sphere, headCentre + head * Vec3{0, 0.18f * headHeight, -0.12f * headWidth}, head,
       {headWidth * 1.08f, headHeight * 0.75f, headWidth * 1.02f}, m.hair);
  if (m.longHair)
    part(MeshShape::Box, headCentre + head * Vec3{0, -0.45f * headHeight, -0.42f * headWidth}, head,
         {headWidth * 0.95f, headHeight * 0.9f, headWidth * 0.25f}, m.hair);
  if (m.hasHat)
    part(MeshShape::Cylinder, headCentre + head * Vec3{0, 0.5f * headHeight, -0.02f * headWidth}, head,
         {headWidth * 1.15f, 0.12f * headHeight, headWidth * 1.2f}, m.hat);

  for (int i = 0; i < 2; ++i) {  // 0 left (towards -X), 1 right
    const float s = i == 1 ? 1.0f : -1.0f;
    // Arms hang from the top corners of the torso.
    const Vec3 shoulder = hips + spine * Vec3{s * (torsoWidth + arm) / 2, torso - 0.03f * H, 0};
    const Quat upper = r.upperArm[i], lower = r.lowerArm[i];
    const Vec3 elbow = shoulder + upper * Vec3{0, -upperArm, 0};
    // Shapes are placed by their centre, hence half the limb's length from the joint; the next
    // joint lies at the full length.
    part(MeshShape::Box, shoulder + upper * Vec3{0, -upperArm / 2, 0}, upper, {arm, upperArm, arm}, m.shirt);
    part(MeshShape::Box, elbow + lower * Vec3{0, -lowerArm / 2, 0}, lower,
         {arm * 0.85f, lowerArm, arm * 0.85f}, m.skin);

    // Attached to the pelvis and not to the spine, so a bent chest does not move the legs.
    const Vec3 hip = hips + root * Vec3{s * 0.055f * H * b, 0, 0};
    const Quat thigh = r.upperLeg[i], shin = r.lowerLeg[i];
    const Vec3 knee = hip + thigh * Vec3{0, -upperLeg, 0};
    const Vec3 ankle = knee + shin * Vec3{0, -lowerLeg, 0};
    part(MeshShape::Box, hip + thigh * Vec3{0, -upperLeg / 2, 0}, thigh, {leg, upperLeg, leg}, m.trousers);
    part(MeshShape::Box, knee + shin * Vec3{0, -lowerLeg / 2, 0}, shin, {leg * 0.85f, lowerLeg, leg * 0.85f},
         m.trousers);
    // The foot follows the shin, as there is no ankle channel. It runs from 0.04 of the height
    // behind the ankle to 0.11 in front.
    part(MeshShape::Box, ankle + shin * Vec3{0, -footHeight / 2, 0.035f * H}, shin,
         {leg, footHeight, 0.15f * H}, m.shoes);
  }
}

// The first matching row decides: "JumpKick" gives "kick", because that row comes before "jump". A
// name without any known word gives "idle".
std::string_view clipForState(std::string_view name) {
  for (const Words& row : kClipWords)
    for (std::string_view w : row.words)
      if (containsNoCase(name, w)) return row.clip;
  return "idle";
}

// Meant to run once: the lists and indexes are added to, not cleared. A bad model or clip entry
// that fails the checks is logged and skipped, and the rest still load.
void FigureLibrary::load(ContentLibrary& content) {
  fallback_ = FigureModel{};
  fallback_.name = "fallback";
  fallback_.skin = {0.94f, 0.78f, 0.64f};
  fallback_.hair = {0.1f, 0.08f, 0.06f};
  fallback_.shirt = {0.6f, 0.6f, 0.6f};
  fallback_.trousers = {0.25f, 0.25f, 0.3f};
  fallback_.shoes = {0.1f, 0.1f, 0.1f};

  if (const nlohmann::json* doc = content.document("figures/models.json"); doc && doc->is_object()) {
    for (const auto& [name, j] : doc->items()) {
      // Starts as a copy of the fallback, so that has to be filled in first.
      FigureModel m = fallback_;
      m.name = name;
      bool ok = j.is_object() && j.value("height", 0.0f) > 0.5f && j.value("build", 0.0f) > 0.2f;
      if (ok) {
        m.height = j["height"].get<float>();
        m.build = j["build"].get<float>();
        ok = readColour(j.value("skin", nlohmann::json{}), m.skin) &&
             readColour(j.value("hair", nlohmann::json{}), m.hair) &&
             readColour(j.value("shirt", nlohmann::json{}), m.shirt) &&
             readColour(j.value("trousers", nlohmann::json{}), m.trousers) &&
             readColour(j.value("shoes", nlohmann::json{}), m.shoes);
        // The hat is optional: one that cannot be read leaves the figure bareheaded instead of
        // rejecting the model.
        m.hasHat = j.contains("hat") && readColour(j["hat"], m.hat);
        m.longHair = j.value("hairStyle", std::string{}) == "long";
      }
      if (!ok) {
        log::warn("figures/models.json: model '{}' needs a height, a build and five colours; it is skipped",
                  name);
        continue;
      }
      // The size before push_back is the index the model is about to get, both here and in the
      // bystander list.
      modelIndex_.emplace(name, models_.size());
      if (name.starts_with("Bystander")) bystanders_.push_back(models_.size());
      models_.push_back(std::move(m));
    }
  } else {
    log::warn("figures/models.json is missing or not an object; characters are drawn in one plain model");
  }

  if (const nlohmann::json* doc = content.document("figures/clips.json"); doc && doc->is_object()) {
    for (const auto& [name, j] : doc->items()) {
      FigureClip c;
      c.name = name;
      bool ok = j.is_object() && j.value("length", 0.0f) > 0 && j.contains("keys") && j["keys"].is_array() &&
                !j["keys"].empty();
      if (ok) {
        c.length = j["length"].get<float>();
        c.loop = j.value("loop", false);
        // Starts below zero so that a first key at time 0 passes the strictly increasing test.
        float last = -1;
        for (const auto& k : j["keys"]) {
          // Equal times are refused too, so neighbouring keys always span some time when sample()
          // divides by it.
          if (!k.is_object() || !k.contains("t") || !k["t"].is_number() || k["t"].get<float>() <= last ||
              k["t"].get<float>() > c.length) {
            ok = false;
            break;
          }
          // A channel the key does not name keeps the default of FigurePose; it is not carried
          // over from the key before.
          FigureClip::Key key;
          key.time = last = k["t"].get<float>();
          for (size_t ch = 0; ch < kFigureChannels; ++ch)
            if (auto it = k.find(std::string(kChannelNames[ch])); it != k.end() && it->is_number())
              key.pose.v[ch] = it->get<float>();
          c.keys.push_back(key);
        }
      }
      if (!ok) {
        log::warn(
            "figures/clips.json: clip '{}' needs a positive length and keys in increasing time within it; "
            "it is skipped",
            name);
        continue;
      }
      clipIndex_.emplace(name, clips_.size());
      clips_.push_back(std::move(c));
    }
  } else {
    log::warn("figures/clips.json is missing or not an object; characters stand still");
  }
  // Taken only now that both lists are complete, because adding elements could move what these
  // pointers refer to. Each is null when its entry was not loaded.
  idle_ = clip("idle");
  player_ = model("Player0");
  enemy_ = model("Thug");
  ally_ = model("Bodyguard");
}

const FigureModel* FigureLibrary::model(std::string_view name) const {
  auto it = modelIndex_.find(name);
  return it == modelIndex_.end() ? nullptr : &models_[it->second];
}

const FigureClip* FigureLibrary::clip(std::string_view name) const {
  auto it = clipIndex_.find(name);
  return it == clipIndex_.end() ? nullptr : &clips_[it->second];
}

// Always yields a model. A tagged object whose own model was not loaded falls through to the
// bystanders and then to the fallback. With three bystanders, a variety of 7 picks index 1.
const FigureModel& FigureLibrary::modelForTag(Tag tag, uint32_t variety) const {
  const FigureModel* byTag = tag == tags::Player  ? player_
                             : tag == tags::Enemy ? enemy_
                             : tag == tags::Ally  ? ally_
                                                  : nullptr;
  if (byTag) return *byTag;
  if (!bystanders_.empty()) return models_[bystanders_[variety % bystanders_.size()]];
  return fallback_;
}

// Tries the exact name, then its lower-case form, then the words in it, so a clip named after a
// state beats the word table. The result is null when even the clip the words call for was not
// loaded.
const FigureClip* FigureLibrary::clipForStateName(std::string_view stateName) const {
  if (const FigureClip* c = clip(stateName)) return c;
  std::string lower(stateName);
  // The cast to unsigned char is needed because tolower is undefined for negative values, which
  // bytes outside ASCII can have.
  for (char& ch : lower) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
  if (const FigureClip* c = clip(lower)) return c;
  return clip(clipForState(stateName));
}

}  // namespace sd
