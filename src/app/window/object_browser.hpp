#pragma once
// The developer object browser (F1): the object tree of the open scenes, and for the selected
// object its placement, active flag and the described fields of each component. It reads the
// same field descriptions that load scene files, so what it shows is what a scene file sets.
#include <string>
#include <vector>

#include "platform/core/handle.hpp"

namespace sd {

class World;
class GameObject;
class Scene;

class ObjectBrowser {
 public:
  explicit ObjectBrowser(World& world) : world_(world) {}
  void toggle() { open_ = !open_; }
  bool open() const { return open_; }
  // Inside an ImGui frame; nothing while closed.
  void draw();

 private:
  void drawScene(Scene& scene);
  void drawNode(GameObject& object);
  void drawSelection(GameObject& object);
  void refreshFields(GameObject& object);

  World& world_;
  bool open_ = false;
  Handle<GameObject> selected_;
  // The selection's fields as text, refreshed a few times a second rather than every frame.
  struct ComponentText {
    std::string type;
    std::vector<std::pair<std::string, std::string>> fields;
  };
  std::vector<ComponentText> fields_;
  double refreshedAt_ = -1;
};

}  // namespace sd
