#pragma once
// What there is to draw: every enabled MeshRenderer, Light, CharacterModel and RagdollFigure of active
// objects, kept in lists as they are enabled and disabled, so the renderer never searches the scene. Order
// inside a list is not meaningful (removal swaps the last entry in).
#include <cassert>
#include <tuple>
#include <vector>

#include "platform/core/component.hpp"
#include "platform/core/subsystem.hpp"

namespace sd {

class MeshRenderer;
class Light;
class CharacterModel;
class RagdollFigure;
template <class T>
class RenderSceneMember;

class RenderScene : public Subsystem {
 public:
  // The enabled components of a listed kind.
  template <class T>
  const std::vector<T*>& listed() const {
    return std::get<std::vector<T*>>(lists_);
  }
  const std::vector<MeshRenderer*>& renderers() const { return listed<MeshRenderer>(); }
  const std::vector<CharacterModel*>& characterModels() const { return listed<CharacterModel>(); }
  const std::vector<RagdollFigure*>& ragdollFigures() const { return listed<RagdollFigure>(); }
  // The first enabled directional light, or null.
  const Light* sun() const;

 private:
  template <class T>
  friend class RenderSceneMember;
  template <class T>
  void add(T& item);
  template <class T>
  void remove(T& item);

  // The kinds listed (each a RenderSceneMember), one list each.
  std::tuple<std::vector<MeshRenderer*>, std::vector<Light*>, std::vector<CharacterModel*>,
             std::vector<RagdollFigure*>>
      lists_;
};

// The world's render scene, or null in a world without one.
RenderScene* renderSceneOf(World& world);

// A component the render scene lists while it is enabled; T is the component itself.
template <class T>
class RenderSceneMember : public Component {
 protected:
  void onEnable() override {
    if (RenderScene* s = renderSceneOf(world())) s->add(static_cast<T&>(*this));
  }
  void onDisable() override {
    if (scene_) scene_->remove(static_cast<T&>(*this));
  }

 private:
  RenderScene* scene_ = nullptr;
  size_t listIndex_ = 0;  // place in the render scene's list while enabled
  friend class RenderScene;
};

template <class T>
void RenderScene::add(T& item) {
  auto& list = std::get<std::vector<T*>>(lists_);
  assert(!item.scene_);
  item.scene_ = this;
  item.listIndex_ = list.size();
  list.push_back(&item);
}

template <class T>
void RenderScene::remove(T& item) {
  auto& list = std::get<std::vector<T*>>(lists_);
  assert(item.listIndex_ < list.size() && list[item.listIndex_] == &item);
  T* last = list.back();
  list[item.listIndex_] = last;
  last->listIndex_ = item.listIndex_;
  list.pop_back();
  item.scene_ = nullptr;
}

}  // namespace sd
