#include "platform/actionkit/spawn.hpp"

#include "platform/core/world.hpp"

namespace sd {

namespace {
// Parked copies wait this far below the ground, this far apart, so their colliders meet nothing.
constexpr float kParkDepth = -10000, kParkSpacing = 8;
}  // namespace

// Marks a copy of a pooled template: its pool, and its recyclable components beside the
// template's components they are reset from (found once, when the copy is made).
class PooledCopy : public Component {
 public:
  Handle<SpawnPool> pool;
  struct Pair {
    Recyclable* copy;
    Component* component;
    Handle<Component> original;
  };
  std::vector<Pair> recyclables;
  Vec3 parking;
  bool parked = false;
};

GameObject& SpawnPool::acquire(Vec3 position, Quat rotation, Transform* parent) {
  while (!free_.empty()) {
    GameObject* copy = free_.back().get();
    free_.pop_back();
    if (!copy) continue;  // destroyed by someone else while parked
    auto* marker = copy->getComponent<PooledCopy>();
    marker->parked = false;
    copy->transform().setParent(parent, false);
    copy->transform().setPositionAndRotation(position, rotation);
    for (const PooledCopy::Pair& p : marker->recyclables)
      if (const Component* original = p.original.get()) {
        p.copy->recycle(*original);
        p.component->setEnabled(true);
      }
    return *copy;
  }
  const GameObject& original = gameObject();
  GameObject& copy = world().instantiate(original, position, rotation, parent);
  if (!copy.activeSelf()) copy.setActive(true);
  // The copy is not a pool of its own; pair its components with the template's by their order.
  auto& marker = copy.addComponent<PooledCopy>();
  marker.pool = this;
  marker.parking = {kParkSpacing * static_cast<float>(copies_ % 1000), kParkDepth,
                    kParkSpacing * static_cast<float>(copies_ / 1000)};
  const auto& mine = original.components();
  const auto& theirs = copy.components();
  for (size_t i = 0; i < mine.size() && i < theirs.size(); ++i) {
    if (auto* r = dynamic_cast<Recyclable*>(theirs[i].get()))
      marker.recyclables.push_back({r, theirs[i].get(), mine[i].get()});
    if (auto* nested = dynamic_cast<SpawnPool*>(theirs[i].get())) world().destroy(*nested);
  }
  ++copies_;
  return copy;
}

void SpawnPool::park(GameObject& copy) {
  auto* marker = copy.getComponent<PooledCopy>();
  if (marker->parked) return;
  marker->parked = true;
  for (const PooledCopy::Pair& p : marker->recyclables) p.component->setEnabled(false);
  copy.transform().setParent(nullptr, false);
  copy.transform().setPosition(marker->parking);
  free_.push_back(&copy);
}

GameObject& spawnCopy(const GameObject& original, Vec3 position, Quat rotation, Transform* parent) {
  if (auto* pool = original.getComponent<SpawnPool>()) return pool->acquire(position, rotation, parent);
  GameObject& copy = original.world().instantiate(original, position, rotation, parent);
  if (!copy.activeSelf()) copy.setActive(true);
  return copy;
}

void despawn(GameObject& copy) {
  if (copy.destroyed()) return;
  if (auto* marker = copy.getComponent<PooledCopy>())
    if (SpawnPool* pool = marker->pool.get()) {
      pool->park(copy);
      return;
    }
  copy.world().destroy(copy);
}

void SpawnPool::describe(Describer<SpawnPool>&) {}
SD_REGISTER_COMPONENT(SpawnPool);

}  // namespace sd
