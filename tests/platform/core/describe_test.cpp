// Field descriptions beyond single members: enumerations named in scene files, and groups of
// fields embedded in a component under flat names.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "platform/core/content_library.hpp"
#include "platform/core/enum_codec.hpp"
#include "platform/core/log.hpp"
#include "platform/core/object_tree.hpp"
#include "platform/core/scene_manager.hpp"
#include "platform/core/world.hpp"

namespace sd {

enum class Mood : uint8_t { Calm, Angry, Sleepy };
// The names stand in the order of the enumerators, so a scene file may give either "Angry" or its
// number, 1.
SD_NAMED_ENUM(Mood, "Calm", "Angry", "Sleepy");

// Two groups of a larger component, as they would sit in files of their own.
struct Temper {
  // The initial value is what remains when a scene file leaves the field out or gives one that
  // cannot be read.
  Mood mood = Mood::Calm;
  int patience = 3;
  static void describe(Describer<Temper>& d) {
    SD_FIELD(d, mood);
    SD_FIELD(d, patience);
  }
};
struct Patrol {
  // Scene files write this as a reference to an object's id, and cloning redirects it when the
  // target is copied along.
  Handle<GameObject> post;
  std::vector<Vec3> route;
  static void describe(Describer<Patrol>& d) {
    SD_FIELD(d, post);
    SD_FIELD(d, route);
  }
};

// A component with two plain fields, two embedded groups and one operation, so the tests can check
// that the three kinds of description work side by side.
class Guard : public Component {
 public:
  std::string title = "guard";
  float speed = 2;  // metres per second
  Temper temper;
  Patrol patrol;
  int calls = 0;
  void Call() { ++calls; }
  static void describe(Describer<Guard>& d) {
    SD_FIELD(d, title);
    SD_FIELD(d, speed);
    // Embedding lists the group's members beside the component's own, so files write "mood" and
    // "patience" directly. Field names therefore have to be unique across the component and all
    // its groups.
    SD_EMBED(d, temper);
    SD_EMBED(d, patrol);
    // Describing the operation makes it callable by name through sendMessage.
    SD_OP(d, Call);
  }
};
// Registration is what lets a scene file create this component from the type name "Guard".
SD_REGISTER_COMPONENT(Guard);

namespace {

// Loads one scene of the given objects and returns its world.
std::unique_ptr<World> loadScene(const char* objects) {
  auto world = std::make_unique<World>(WorldConfig{"tests/fixtures/core/content"});
  world->content().addDocument("scenes/Yard.json",
                               Json::parse(std::string(R"({"objects": [)") + objects + "]}"));
  world->content().setBuildOrder({"Yard"});
  // An ASSERT macro returns without a value, which a function returning a pointer cannot do, so a
  // failed load is only recorded here and the world is still returned.
  EXPECT_NE(world->scenes().loadNow("Yard"), nullptr);
  return world;
}

TEST(NamedEnums, ReadByNameOrNumberAndLoggedOtherwise) {
  struct Case {
    const char* value;
    Mood expected;
    bool logged;
  };
  // Names must match in case, and numbers must be whole and within 0 to 2. Both -1 and 3 have to
  // be refused before conversion: -1 squeezed into the enum's uint8_t would become 255. Every
  // refused value leaves the default, Calm.
  const Case cases[] = {
      {R"("Angry")", Mood::Angry, false}, {"2", Mood::Sleepy, false},
      {R"("angry")", Mood::Calm, true},   {"3", Mood::Calm, true},
      {"-1", Mood::Calm, true},           {"1.5", Mood::Calm, true},
      {"true", Mood::Calm, true},         {R"("")", Mood::Calm, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.value);
    log::Capture logged;
    auto world = loadScene((std::string(R"({"id": 1, "name": "G", "components": [{"type": "Guard",
        "fields": {"mood": )") +
                            c.value + "}}]}")
                               .c_str());
    Guard* g = world->find("G")->getComponent<Guard>();
    EXPECT_EQ(g->temper.mood, c.expected);
    EXPECT_EQ(logged.contains(R"(field 'mood': expected one of "Calm", "Angry", "Sleepy")"), c.logged);
  }
}

// A number past the float range would arrive as an infinity, which no speed, place or route
// means: the field keeps its default with one line. Numbers a float holds, up to its largest,
// are read; a rotation written with parts near that limit is still a rotation.
TEST(FloatFields, NumbersPastTheFloatRangeKeepTheDefaultWithOneLine) {
  struct Case {
    const char* object;  // the object's own entries, then its Guard's fields
    const char* fields;
    const char* logged;  // null: nothing is logged
    std::function<void(const GameObject&, const Guard&)> check;
  };
  // The largest float is about 3.4028e38, so 3.4e38 fits and 1e39 does not. One bad point empties
  // the whole route instead of leaving a shorter one. For the rotation, 3e38 squared overflows a
  // float, yet normalising four equal parts must still give 1 / sqrt(4) = 0.5 each.
  const Case cases[] = {
      {"", R"("speed": 1e39)", "field 'speed': value does not fit",
       [](const GameObject&, const Guard& g) { EXPECT_EQ(g.speed, 2); }},
      {"", R"("speed": -1e308)", "field 'speed': value does not fit",
       [](const GameObject&, const Guard& g) { EXPECT_EQ(g.speed, 2); }},
      {"", R"("speed": 3.4e38)", nullptr,
       [](const GameObject&, const Guard& g) { EXPECT_FLOAT_EQ(g.speed, 3.4e38f); }},
      {"", R"("route": [[1, 2, 3], [1e39, 0, 0]])", "field 'route': value does not fit",
       [](const GameObject&, const Guard& g) { EXPECT_TRUE(g.patrol.route.empty()); }},
      {R"("position": [0, 1e39, 0],)", "", "field 'position': value does not fit",
       [](const GameObject& o, const Guard&) { EXPECT_EQ(o.transform().position(), Vec3{}); }},
      {R"("rotation": [3e38, 3e38, 3e38, 3e38],)", "", nullptr,
       [](const GameObject& o, const Guard&) {
         const Quat q = o.transform().rotation();
         for (float f : {q.x, q.y, q.z, q.w}) EXPECT_NEAR(f, 0.5f, 1e-5f);
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.object) + c.fields);
    log::Capture logged;
    // The object's own entries are pasted before "components", so each non-empty one in the table
    // has to end with a comma.
    const std::string object = std::string(R"({"id": 1, "name": "G", )") + c.object +
                               R"( "components": [{"type": "Guard", "fields": {)" + c.fields + "}}]}";
    auto world = loadScene(object.c_str());
    const GameObject& o = *world->find("G");
    c.check(o, *o.getComponent<Guard>());
    if (c.logged) {
      EXPECT_TRUE(logged.contains(c.logged));
      // Exactly one error also rules out a second report of the same value.
      EXPECT_EQ(logged.errors().size(), 1u);
    } else {
      EXPECT_TRUE(logged.errors().empty());
    }
  }
}

TEST(EmbeddedGroups, SceneFilesSetGroupFieldsByTheirFlatNames) {
  log::Capture logged;
  // Guard refers to object 2 before that object appears in the file, so references must be
  // resolved after all objects exist. The nested "temper" entry carries a different patience, 1,
  // to show that it cannot overwrite the flat 9.
  auto world = loadScene(R"(
    {"id": 1, "name": "G", "components": [{"type": "Guard", "fields": {
      "title": "gate", "mood": "Sleepy", "patience": 9, "post": {"ref": 2}, "route": [[1, 0, 0], [2, 0, 0]],
      "temper": {"patience": 1}}}]},
    {"id": 2, "name": "Post"})");
  Guard* g = world->find("G")->getComponent<Guard>();
  EXPECT_EQ(g->title, "gate");
  EXPECT_EQ(g->temper.mood, Mood::Sleepy);
  EXPECT_EQ(g->temper.patience, 9);
  EXPECT_EQ(g->patrol.post.get(), world->find("Post"));
  EXPECT_EQ(g->patrol.route, (std::vector<Vec3>{{1, 0, 0}, {2, 0, 0}}));
  EXPECT_TRUE(logged.contains("field 'temper': unknown field")) << "a group's name is not a field";
  EXPECT_EQ(g->gameObject().sendMessage("Call"), 1) << "the component's operations stay reachable";
}

TEST(EmbeddedGroups, DumpsAndClonesCarryGroupFields) {
  // Post is a child of G here, so cloning G copies the reference's target too.
  auto world = loadScene(R"(
    {"id": 1, "name": "G", "components": [{"type": "Guard", "fields": {
      "mood": "Angry", "patience": 4, "post": {"ref": 2}, "route": [[0, 0, 5]]}}]},
    {"id": 2, "name": "Post", "parent": 1})");
  GameObject& original = *world->find("G");

  const Json dump = writeObjectTree(original, WriteContext::Mode::Dump);
  const Json& fields = dump["objects"][0]["components"][0]["fields"];
  // The enum is written by name, so a dump uses the same form as a scene file.
  EXPECT_EQ(fields["mood"], "Angry");
  EXPECT_EQ(fields["patience"], 4);
  EXPECT_EQ(fields["route"], Json::parse("[[0.0, 0.0, 5.0]]"));
  EXPECT_FALSE(fields.contains("temper"));

  GameObject& copy = world->instantiate(original);
  Guard* g = copy.getComponent<Guard>();
  EXPECT_EQ(g->temper.mood, Mood::Angry);
  EXPECT_EQ(g->temper.patience, 4);
  EXPECT_EQ(g->patrol.route, (std::vector<Vec3>{{0, 0, 5}}));
  // Comparing with the copy's own child, not with a search of the world by name, matters because
  // two objects called Post exist by now.
  EXPECT_EQ(g->patrol.post.get(), &copy.transform().find("Post")->gameObject())
      << "a reference inside a group points into the copy";
}

}  // namespace
}  // namespace sd
