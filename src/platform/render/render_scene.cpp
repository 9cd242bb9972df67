#include "platform/render/render_scene.hpp"

#include <cassert>

#include "platform/core/world.hpp"
#include "platform/render/character_figures.hpp"
#include "platform/render/light.hpp"
#include "platform/render/mesh_renderer.hpp"

namespace sd {

template <class T>
void RenderScene::addTo(std::vector<T*>& list, T& item) {
  assert(!item.scene_);
  item.scene_ = this;
  item.listIndex_ = list.size();
  list.push_back(&item);
}

template <class T>
void RenderScene::removeFrom(std::vector<T*>& list, T& item) {
  assert(item.listIndex_ < list.size() && list[item.listIndex_] == &item);
  T* last = list.back();
  list[item.listIndex_] = last;
  last->listIndex_ = item.listIndex_;
  list.pop_back();
  item.scene_ = nullptr;
}

void RenderScene::add(MeshRenderer& r) { addTo(renderers_, r); }
void RenderScene::remove(MeshRenderer& r) { removeFrom(renderers_, r); }
void RenderScene::add(Light& l) { addTo(lights_, l); }
void RenderScene::remove(Light& l) { removeFrom(lights_, l); }
void RenderScene::add(CharacterModel& m) { addTo(characterModels_, m); }
void RenderScene::remove(CharacterModel& m) { removeFrom(characterModels_, m); }
void RenderScene::add(RagdollFigure& r) { addTo(ragdollFigures_, r); }
void RenderScene::remove(RagdollFigure& r) { removeFrom(ragdollFigures_, r); }

RenderScene* renderSceneOf(World& world) { return world.system<RenderScene>(); }

const Light* RenderScene::sun() const {
  for (const Light* l : lights_)
    if (l->type == LightType::Directional) return l;
  return nullptr;
}

}  // namespace sd
