/*
 * Checks that a built navigation mesh is stored on disk, read back by a later world with the same
 * geometry, and rebuilt when the stored file is damaged. Each test works in its own temporary
 * folder and makes several worlds in turn that share nothing but that folder. A world gets its
 * cache folder before its walker is added, and the walk round the wall proves that its mesh is
 * usable, whether built or loaded. Only then is meshFromCache() asked where the mesh came from.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "nav_fixture.hpp"
#include "platform/navigation/nav_mesh_cache.hpp"

namespace sd {
namespace {

namespace fs = std::filesystem;
using test::box;
using test::floorBox;
using test::NavWorld;

// A floor with a wall across most of it: the way round the wall's end shows a real mesh.
std::vector<NavBox> walled() { return {floorBox(), box({0, 1, -2}, {0.5f, 1, 10})}; }

class MeshCache : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id and test name keep tests that run at the same time out of each other's
    // folders. Clearing it first matters, as a leftover file would make the first world load
    // instead of build.
    dir_ = fs::temp_directory_path() / ("stardom-navcache-" + std::to_string(::getpid()) + "-" +
                                        ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dir_);
  }
  void TearDown() override { fs::remove_all(dir_); }

  // Walks round the wall from one side to the other; true when the walker arrives.
  static bool walksRound(NavWorld& w) {
    // The wall reaches from one edge of the floor to z = 8, so the way from z = -6 and back is
    // about 30 m instead of 12. The raised speed and acceleration fit that into the 600 frames.
    NavMeshAgent& a = w.agent({-6, 0, -6});
    a.speed = 10;
    a.acceleration = 50;
    if (!a.setDestination({6, 0, -6})) return false;
    w.run(600, [&] { return a.pathPending() || a.velocity() != Vec3::zero(); });
    return test::flat(a.transform().position(), {6, 0, -6}) < 0.2f;
  }
  std::vector<fs::path> files() const {
    std::vector<fs::path> out;
    // A directory_iterator throws on a missing folder, so a cache that was never written counts as
    // no files.
    if (fs::exists(dir_))
      for (const auto& e : fs::directory_iterator(dir_)) out.push_back(e.path());
    return out;
  }
  fs::path dir_;
};

TEST_F(MeshCache, TheSecondWorldReadsTheMeshTheFirstBuilt) {
  {
    // The inner scope destroys the first world before the files are counted and the second world
    // starts, so only the disk can carry the mesh over.
    NavWorld first(walled());
    first.nav.setCacheFolder(dir_);
    ASSERT_TRUE(walksRound(first));
    EXPECT_FALSE(first.nav.meshFromCache());
  }
  ASSERT_EQ(files().size(), 1u) << "one file, and no partial one left behind";
  NavWorld second(walled());
  second.nav.setCacheFolder(dir_);
  ASSERT_TRUE(walksRound(second)) << "the mesh read back leads round the wall as well";
  EXPECT_TRUE(second.nav.meshFromCache());
}

TEST_F(MeshCache, OtherGeometryOrSettingsAreOtherKeys) {
  const NavMeshSettings settings;
  NavMeshSettings wider = settings;
  wider.agentRadius = 0.75f;
  std::vector<NavBox> moved = walled();
  // Index 1 is the wall. A shift of 1 cm must already change the key, or a stale mesh would be
  // loaded for edited geometry.
  moved[1].center.x += 0.01f;
  const uint64_t key = navMeshKey(walled(), settings);
  EXPECT_EQ(key, navMeshKey(walled(), settings));
  EXPECT_NE(key, navMeshKey(moved, settings));
  EXPECT_NE(key, navMeshKey(walled(), wider));
  EXPECT_NE(key, navMeshKey(std::vector<NavBox>{floorBox()}, settings));
}

// A damaged or foreign file is set aside: the mesh is built again and the file replaced.
struct Damage {
  const char* name;
  void (*apply)(const fs::path&);
};
// The parameter comes in through WithParamInterface because MeshCache already derives from
// testing::Test; TestWithParam would bring in that base a second time.
class DamagedCache : public MeshCache, public ::testing::WithParamInterface<Damage> {};

TEST_P(DamagedCache, IsRebuiltAndReplaced) {
  {
    NavWorld first(walled());
    first.nav.setCacheFolder(dir_);
    ASSERT_TRUE(walksRound(first));
  }
  ASSERT_EQ(files().size(), 1u);
  const fs::path file = files().front();
  GetParam().apply(file);

  NavWorld second(walled());
  second.nav.setCacheFolder(dir_);
  // Damage may cost a rebuild but not the walk, so the agent must still arrive.
  ASSERT_TRUE(walksRound(second));
  EXPECT_FALSE(second.nav.meshFromCache());
  NavWorld third(walled());
  third.nav.setCacheFolder(dir_);
  ASSERT_TRUE(walksRound(third));
  EXPECT_TRUE(third.nav.meshFromCache()) << "the rebuilt mesh was written over the damaged file";
}

INSTANTIATE_TEST_SUITE_P(
    Files, DamagedCache,
    testing::Values(Damage{"cut_short", [](const fs::path& f) { fs::resize_file(f, fs::file_size(f) / 2); }},
                    Damage{"empty", [](const fs::path& f) { fs::resize_file(f, 0); }},
                    Damage{"garbage",
                           [](const fs::path& f) {
                             std::ofstream(f, std::ios::binary | std::ios::trunc) << std::string(4096, 'x');
                           }},
                    Damage{"tile_bytes_flipped",
                           [](const fs::path& f) {
                             // Past the header, inside the first tile's own header.
                             std::fstream io(f, std::ios::binary | std::ios::in | std::ios::out);
                             // Opening for both reading and writing keeps the file's content and
                             // length, so only these 8 bytes change and a check of size alone
                             // would not notice.
                             io.seekp(64);
                             io.write("\xff\xff\xff\xff\xff\xff\xff\xff", 8);
                           }}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace sd
