/*
 * Draws the developer window: scenes and their objects as a tree on the left, the selected object
 * on the right, with check boxes that change the live world. draw() walks from scenes to root
 * objects to children, and a click in drawNode() stores the selection that drawSelection() shows
 * later in the same frame. Component fields are turned into text by refreshFields() and kept in
 * fields_ between refreshes; refreshedAt_ holds the time of the last one, or -1 to force the next.
 */
#include "app/window/object_browser.hpp"

#include <imgui.h>

#include "platform/core/object_tree.hpp"
#include "platform/core/scene_manager.hpp"
#include "platform/core/world.hpp"

namespace sd {
namespace {
constexpr double kRefreshSeconds = 0.25;
}

void ObjectBrowser::draw() {
  if (!open_) return;
  ImGui::SetNextWindowSize(ImVec2(760, 520), ImGuiCond_FirstUseEver);
  ImGui::SetNextWindowPos(ImVec2(20, 20), ImGuiCond_FirstUseEver);
  // Begin returns false for a collapsed window, and ImGui wants the matching End even then. The
  // window's close button writes straight to open_.
  if (!ImGui::Begin("Object browser (F1)", &open_)) {
    ImGui::End();
    return;
  }
  const Time& t = world_.time();
  ImGui::Text("frame %llu   time %.2f s   time scale %.3g", static_cast<unsigned long long>(t.frameCount),
              t.time, static_cast<double>(t.timeScale));
  ImGui::Separator();
  ImGui::BeginChild("tree", ImVec2(ImGui::GetContentRegionAvail().x * 0.4f, 0), true);
  for (Scene* s : world_.scenes().openScenes()) drawScene(*s);
  drawScene(world_.dontDestroyScene());
  ImGui::EndChild();
  ImGui::SameLine();
  ImGui::BeginChild("selection", ImVec2(0, 0), true);
  if (GameObject* o = selected_.get())
    drawSelection(*o);
  else
    ImGui::TextDisabled("select an object");
  ImGui::EndChild();
  ImGui::End();
}

void ObjectBrowser::drawScene(Scene& scene) {
  // Looks for a live root object first, so a scene with nothing to show gets no node at all.
  bool any = false;
  for (const auto& o : world_.objects())
    if (!o->destroyed() && o->scene() == &scene && !o->transform().parent()) any = true;
  if (!any) return;
  if (!ImGui::TreeNodeEx(&scene, ImGuiTreeNodeFlags_DefaultOpen, "%s", scene.name().c_str())) return;
  for (const auto& o : world_.objects())
    if (!o->destroyed() && o->scene() == &scene && !o->transform().parent()) drawNode(*o);
  ImGui::TreePop();
}

void ObjectBrowser::drawNode(GameObject& object) {
  ImGuiTreeNodeFlags flags = ImGuiTreeNodeFlags_OpenOnArrow | ImGuiTreeNodeFlags_SpanAvailWidth;
  if (object.transform().childCount() == 0) flags |= ImGuiTreeNodeFlags_Leaf;
  if (selected_ == &object) flags |= ImGuiTreeNodeFlags_Selected;
  if (!object.activeInHierarchy())
    ImGui::PushStyleColor(ImGuiCol_Text, ImGui::GetStyleColorVec4(ImGuiCol_TextDisabled));
  // The node is identified by the object's index rather than its name, so siblings with equal
  // names open and close separately.
  const bool opened = ImGui::TreeNodeEx(reinterpret_cast<void*>(static_cast<uintptr_t>(object.id().index)),
                                        flags, "%s", object.name.c_str());
  if (!object.activeInHierarchy()) ImGui::PopStyleColor();
  // A click on the arrow only opens or closes the node; the selection stays as it is.
  if (ImGui::IsItemClicked() && !ImGui::IsItemToggledOpen()) {
    selected_ = &object;
    // Without this the panel could show the previous object's fields for up to a quarter of a
    // second.
    refreshedAt_ = -1;
  }
  // TreeNodeEx pushes onto ImGui's stack only when it returns true, so a closed node must leave
  // before TreePop.
  if (!opened) return;
  for (Transform* c : object.transform().children())
    if (!c->gameObject().destroyed()) drawNode(c->gameObject());
  ImGui::TreePop();
}

void ObjectBrowser::drawSelection(GameObject& object) {
  ImGui::TextUnformatted(object.path().c_str());
  ImGui::Text("tag %s   layer %d", object.tag.name().c_str(), object.layer);
  bool active = object.activeSelf();
  if (ImGui::Checkbox("active", &active)) object.setActive(active);
  Transform& t = object.transform();
  const Vec3 p = t.position(), e = t.eulerAngles(), s = t.lossyScale();
  ImGui::Text("position %.2f %.2f %.2f", static_cast<double>(p.x), static_cast<double>(p.y),
              static_cast<double>(p.z));
  ImGui::Text("rotation %.1f %.1f %.1f", static_cast<double>(e.x), static_cast<double>(e.y),
              static_cast<double>(e.z));
  ImGui::Text("scale    %.2f %.2f %.2f", static_cast<double>(s.x), static_cast<double>(s.y),
              static_cast<double>(s.z));
  // Uses unscaled time, so the text does not depend on the game's time scale. After a refresh at
  // 10.0 s the next comes at 10.25 s or later.
  if (world_.time().unscaledTime >= refreshedAt_ + kRefreshSeconds || refreshedAt_ < 0) refreshFields(object);
  // Texts are matched to components by position. refreshFields() skips destroyed components just
  // as this loop does, and the two must keep the same rule or headings would stand over the wrong
  // components.
  size_t i = 0;
  for (const auto& c : object.components()) {
    if (c->destroyed()) continue;
    if (i >= fields_.size()) break;  // a component added since the last refresh
    const ComponentText& text = fields_[i++];
    // Each component's check box has the same label, so the component's address is what tells them
    // apart for ImGui.
    ImGui::PushID(c.get());
    bool enabled = c->enabled();
    if (ImGui::Checkbox("##enabled", &enabled)) c->setEnabled(enabled);
    ImGui::SameLine();
    if (ImGui::CollapsingHeader(text.type.c_str(), ImGuiTreeNodeFlags_DefaultOpen))
      for (const auto& [name, value] : text.fields) ImGui::TextWrapped("%s: %s", name.c_str(), value.c_str());
    ImGui::PopID();
  }
}

void ObjectBrowser::refreshFields(GameObject& object) {
  refreshedAt_ = world_.time().unscaledTime;
  fields_.clear();
  WriteContext ctx(WriteContext::Mode::Dump);
  for (const auto& c : object.components()) {
    if (c->destroyed()) continue;
    ComponentText& text = fields_.emplace_back();
    text.type = c->typeName();
    const nlohmann::json j = writeComponentFields(*c, ctx);
    // dump() writes JSON, so strings appear in quotes and nested values stay on one line.
    for (const auto& [name, value] : j.items()) text.fields.emplace_back(name, value.dump());
  }
}

}  // namespace sd
