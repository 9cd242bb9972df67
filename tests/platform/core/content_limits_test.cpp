// Content that cannot be read, or that is built to exhaust the game (deep, huge, endless
// parent chains, cycles), is refused or mended with one log line; the game goes on.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <functional>

#include "platform/core/content_library.hpp"
#include "platform/core/log.hpp"
#include "platform/core/object_tree.hpp"
#include "platform/core/scene_manager.hpp"
#include "platform/core/world.hpp"

namespace sd {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;

// Gives each test a folder of its own with an empty scenes folder inside, and removes it with all
// its contents afterwards.
class ContentDir : public testing::Test {
 protected:
  void SetUp() override {
    // mkdtemp replaces the six X characters in place with a unique suffix, so it needs a writable
    // string, and the path is taken from that string only after the call.
    std::string pattern = (fs::temp_directory_path() / "content-test-XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    dir_ = pattern;
    fs::create_directories(dir_ / "scenes");
  }
  void TearDown() override { fs::remove_all(dir_); }
  void write(const fs::path& relative, std::string_view text) {
    std::ofstream(dir_ / relative, std::ios::binary) << text;
  }
  fs::path dir_;
};

// ---- Files that cannot be read ----

struct Unreadable {
  const char* name;
  // Prepares the content folder and returns the root the world is given.
  std::function<fs::path(const fs::path& dir)> make;
  // Text that the logged line must contain; the rest of the line may differ.
  const char* problem;
};
// GoogleTest finds this overload by the argument's type and prints the case's name instead of the
// raw bytes of the struct.
void PrintTo(const Unreadable& c, std::ostream* out) { *out << c.name; }

const Unreadable kUnreadable[] = {
    {"SceneFileIsAFolder",
     [](const fs::path& d) {
       // A folder takes the very path where the scene file is looked for, so the path exists but
       // cannot be read as a file.
       fs::create_directories(d / "scenes" / "Level.json");
       return d;
     },
     "is a folder"},
    {"RootPathTooLong", [](const fs::path& d) { return d / std::string(5000, 'x'); }, "File name too long"},
    {"RootPathGoesThroughAFile",
     [](const fs::path& d) {
       std::ofstream(d / "plain") << "not a folder";
       return d / "plain" / "content";
     },
     "Not a directory"},
    {"LargerThanTheLimit",
     [](const fs::path& d) {
       std::ofstream(d / "scenes" / "Level.json") << "{\"objects\": []}";
       // Growing the file pads it with zero bytes to one byte over the limit, without the test
       // having to build that much text.
       fs::resize_file(d / "scenes" / "Level.json", kMaxContentBytes + 1);
       return d;
     },
     "larger than 64 MiB"},
    {"NestedDeeperThanTheLimit",  // built, its error message alone would overflow the stack
     [](const fs::path& d) {
       // The brackets are balanced, so the text is valid JSON and depth is the only reason to
       // refuse it.
       std::ofstream(d / "scenes" / "Level.json") << std::string(100'000, '[') << std::string(100'000, ']');
       return d;
     },
     "nested deeper than 256 levels"},
    {"NumberBeyondADouble",
     [](const fs::path& d) {
       // The largest double is about 1.8e308, so 1e400 is well-formed JSON text that has no finite
       // value.
       std::ofstream(d / "scenes" / "Level.json") << "{\"objects\": [{\"position\": [1e400, 0, 0]}]}";
       return d;
     },
     "broken content file"},
};

class UnreadableContent : public ContentDir, public testing::WithParamInterface<Unreadable> {};
// The name function returns each case's name as part of the test's name, so case names must be
// unique and hold only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(, UnreadableContent, testing::ValuesIn(kUnreadable),
                         [](const auto& test) { return std::string(test.param.name); });

TEST_P(UnreadableContent, IsOneLineNamingTheFileAndTheOpenScenesStay) {
  const fs::path root = GetParam().make(dir_);
  // Capture starts before the world is built, so a complaint made while it is given a bad root is
  // counted as well.
  log::Capture logged;
  World world(WorldConfig{root});
  // This object shows that a failed load returns null without clearing what the world already
  // holds.
  world.createObject("Survivor");
  EXPECT_EQ(world.scenes().loadNow("Level"), nullptr);
  world.step(1.0f / 60);
  EXPECT_NE(world.find("Survivor"), nullptr);

  const std::string file = (root / "scenes" / "Level.json").string();
  std::vector<std::string> aboutTheFile;
  // Only lines that open with the file's full path are counted, so unrelated messages do not
  // matter, but a second report about the same file fails the test.
  for (const auto& line : logged.lines())
    if (line.starts_with(file + ": ")) aboutTheFile.push_back(line);
  ASSERT_EQ(aboutTheFile.size(), 1u) << testing::PrintToString(logged.lines());
  EXPECT_NE(aboutTheFile[0].find(GetParam().problem), std::string::npos) << aboutTheFile[0];
}

// Right at the limits the content still loads: they only refuse what no real file comes near.
TEST_F(ContentDir, ContentAtTheLimitsLoads) {
  // Three levels are already open around the value: the document, its objects array and the object
  // itself. With a limit of 256 that leaves 253 brackets, which lands exactly on the limit.
  const std::string deep = std::string(kMaxContentDepth - 3, '[') + std::string(kMaxContentDepth - 3, ']');
  // Brackets inside texts are not nesting.
  write("scenes/Level.json",
        "{\"objects\": [{\"name\": \"" + std::string(1000, '[') + "\\\"\", \"tag\": " + deep + "}]}");
  log::Capture logged;
  World world(WorldConfig{dir_});
  EXPECT_NE(world.scenes().loadNow("Level"), nullptr);
  // The name ends in an escaped quote. A depth count that took that quote for the end of the text
  // would go wrong from there on, so finding the whole name shows that escapes are respected.
  EXPECT_NE(world.find(std::string(1000, '[') + "\""), nullptr);
  EXPECT_TRUE(logged.contains("field 'tag': value does not fit")) << "the value itself is still read";
}

// ---- Object trees ----

json chain(size_t length, bool childrenFirst) {
  json objects = json::array();
  for (size_t i = 0; i < length; ++i) {
    // Each link's id is its index plus one and its parent is the index itself, so Link0 names
    // parent 0, an id no object has, and loads as a root. With three links and children first, the
    // order is Link2, Link1, Link0.
    const size_t at = childrenFirst ? length - 1 - i : i;
    objects.push_back(
        {{"id", at + 1}, {"name", "Link" + std::to_string(at)}, {"parent", at}, {"position", {1, 0, 0}}});
  }
  return {{"objects", objects}};
}

TEST(ObjectTrees, ParentChainsUpToTheLimitLoadInEitherOrder) {
  for (const bool childrenFirst : {false, true}) {
    SCOPED_TRACE(childrenFirst ? "children first" : "parents first");
    World world;
    // One link more than the limit is still allowed, because the limit counts parents: the last
    // link has exactly kMaxTreeDepth of them above it.
    world.content().addDocument("scenes/Chain.json", chain(kMaxTreeDepth + 1, childrenFirst));
    log::Capture logged;
    ASSERT_NE(world.scenes().loadNow("Chain"), nullptr);
    EXPECT_TRUE(logged.lines().empty()) << testing::PrintToString(logged.lines());
    GameObject* leaf = world.find("Link" + std::to_string(kMaxTreeDepth));
    ASSERT_NE(leaf, nullptr);
    // Every link is offset by 1 along x from its parent, so the leaf's world position counts all
    // the links; a lost or doubled one would show here.
    EXPECT_EQ(leaf->transform().position(), (Vec3{kMaxTreeDepth + 1.0f, 0, 0}));
    EXPECT_TRUE(leaf->activeInHierarchy());
  }
}

TEST(ObjectTrees, FilesPastTheLimitsAreRefusedWhole) {
  json many = json::array();
  // The loop includes its bound, so the array holds one object more than the limit.
  for (size_t i = 0; i <= kMaxTreeObjects; ++i) many.push_back(json::object());
  const struct {
    const char* name;
    json doc;
    const char* problem;
  } cases[] = {
      {"one link too deep", chain(kMaxTreeDepth + 2, false), "nested more than 1000 parents deep"},
      {"a chain of 100000", chain(100'000, true), "nested more than 1000 parents deep"},
      {"too many objects", {{"objects", many}}, "more than the 250000 a file may hold"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    World world;
    world.content().addDocument("scenes/Huge.json", c.doc);
    log::Capture logged;
    // A refused tree still yields a scene, only with nothing in it, unlike an unreadable file, for
    // which loadNow returns null.
    Scene* scene = world.scenes().loadNow("Huge");
    ASSERT_NE(scene, nullptr) << "an empty scene, as for a file without objects";
    EXPECT_TRUE(world.objects().empty());
    ASSERT_EQ(logged.lines().size(), 1u) << testing::PrintToString(logged.lines());
    EXPECT_NE(logged.lines()[0].find(c.problem), std::string::npos) << logged.lines()[0];
  }
}

TEST(ObjectTrees, AParentCycleIsLoggedAndBrokenTheRestStays) {
  World world;
  world.content().addDocument("scenes/Cycles.json", json::parse(R"({"objects": [
    {"id": 1, "name": "A", "parent": 2, "position": [1, 0, 0]},
    {"id": 2, "name": "B", "parent": 3},
    {"id": 3, "name": "C", "parent": 1},
    {"id": 4, "name": "Self", "parent": 4},
    {"id": 5, "name": "Child", "parent": 1, "position": [0, 2, 0]}
  ]})"));
  log::Capture logged;
  ASSERT_NE(world.scenes().loadNow("Cycles"), nullptr);
  // One line is expected for each cycle, not for each object in it; Child merely hangs below a
  // cycle and is not reported.
  ASSERT_EQ(logged.lines().size(), 2u) << testing::PrintToString(logged.lines());
  EXPECT_TRUE(logged.contains("object 'C': \"parent\" 1 closes a cycle of parents; left without a parent"));
  EXPECT_TRUE(logged.contains("object 'Self': \"parent\" 4 closes a cycle of parents"));
  // C loses its parent; the chain A -> B -> C and A's child are kept.
  const Transform& c = world.find("C")->transform();
  EXPECT_EQ(c.parent(), nullptr);
  EXPECT_EQ(&world.find("B")->transform().parent()->gameObject(), world.find("C"));
  EXPECT_EQ(&world.find("A")->transform().parent()->gameObject(), world.find("B"));
  EXPECT_EQ(world.find("Self")->transform().parent(), nullptr);
  // The sum runs up the mended chain: Child adds (0, 2, 0), A adds (1, 0, 0), and B and C add
  // nothing.
  EXPECT_EQ(world.find("Child")->transform().position(), (Vec3{1, 2, 0}));
  EXPECT_EQ(world.objects().size(), 5u);
}

}  // namespace
}  // namespace sd
