// The sound device's mixer: voices sound at their gain, silence when muted, paused or stopped,
// and through SDL's own disk driver the game's output reaches the device (the tests' other
// programs keep the recording backend).
#include <gtest/gtest.h>
#include <stdlib.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <thread>

#include "app/window/sdl_audio_backend.hpp"
#include "platform/audio/audio.hpp"
#include "platform/audio/audio_clip.hpp"
#include "platform/audio/audio_source.hpp"
#include "platform/core/content_library.hpp"
#include "platform/core/world.hpp"

namespace sd {
namespace {

namespace fs = std::filesystem;

float rms(const std::vector<float>& s) {
  double sum = 0;
  for (float v : s) sum += static_cast<double>(v) * v;
  return s.empty() ? 0.0f : static_cast<float>(std::sqrt(sum / static_cast<double>(s.size())));
}

std::vector<float> pull(SdlAudioBackend& b, int frames) {
  std::vector<float> out(static_cast<size_t>(frames) * 2);
  b.mix(out.data(), frames);
  return out;
}

TEST(SdlAudioMixer, VoicesSoundAtTheirGainAndFallSilent) {
  SdlAudioBackend b("no-such-folder");  // every clip is made by the synthesiser
  const AudioClipInfo punch{"punch", 0.35f, ""}, engine{"engine", 2.0f, ""};
  EXPECT_EQ(rms(pull(b, 2048)), 0) << "nothing plays yet";

  b.startVoice(VoiceStart{1, &punch, nullptr, 1.0f});
  const float loud = rms(pull(b, 2048));
  EXPECT_GT(loud, 0.02f) << "a punch is heard";
  b.stopVoice(1);
  b.startVoice(VoiceStart{2, &punch, nullptr, 0.5f});
  EXPECT_NEAR(rms(pull(b, 2048)), loud * 0.5f, loud * 0.05f) << "at half the gain, half as loud";
  b.setVoiceGain(2, 0);
  EXPECT_EQ(rms(pull(b, 2048)), 0) << "muted";
  b.stopVoice(2);

  b.startVoice(VoiceStart{3, &engine, nullptr, 1.0f, true});
  EXPECT_GT(rms(pull(b, 4096)), 0.02f);
  b.setVoicePaused(3, true);
  EXPECT_EQ(rms(pull(b, 4096)), 0) << "paused";
  b.setVoicePaused(3, false);
  pull(b, 44100 * 2);  // past the loop's end: it goes round
  EXPECT_GT(rms(pull(b, 4096)), 0.02f) << "a loop keeps sounding";
  b.stopVoice(3);
  EXPECT_EQ(b.voiceCount(), 0u);
  EXPECT_EQ(rms(pull(b, 2048)), 0);

  const AudioClipInfo unknown{"zzz", 1.0f, ""};
  b.startVoice(VoiceStart{4, &unknown, nullptr, 1.0f});
  EXPECT_EQ(b.voiceCount(), 0u) << "a clip with no sound takes no voice";
}

// Root mean square of one channel (0 left, 1 right) of interleaved stereo.
float rms(const std::vector<float>& s, int channel) {
  std::vector<float> one;
  for (size_t i = static_cast<size_t>(channel); i < s.size(); i += 2) one.push_back(s[i]);
  return rms(one);
}

TEST(SdlAudioMixer, PanBalancesAVoiceBetweenTheSpeakers) {
  SdlAudioBackend b("no-such-folder");
  const AudioClipInfo engine{"engine", 2.0f, ""};
  b.startVoice(VoiceStart{1, &engine, nullptr, 1.0f, true});
  const std::vector<float> centred = pull(b, 4096);
  ASSERT_GT(rms(centred, 0), 0.02f);
  EXPECT_FLOAT_EQ(rms(centred, 1), rms(centred, 0)) << "centred: both speakers at the voice's gain";
  struct Case {
    float pan, left, right;
  };
  const Case cases[] = {{1, 0, 1}, {-1, 1, 0}, {0.5f, 0.5f, 1}, {-0.25f, 1, 0.75f}};
  for (const Case& c : cases) {
    b.setVoicePan(1, c.pan);
    const std::vector<float> out = pull(b, 4096);
    const float l = rms(out, 0), r = rms(out, 1);
    EXPECT_GT(std::max(l, r), 0.02f) << "pan " << c.pan;
    // The two speakers in the case's proportion (the loop's loudness varies along it).
    EXPECT_NEAR(l * c.right, r * c.left, 1e-4f) << "pan " << c.pan << ": " << l << " left, " << r << " right";
  }
  b.startVoice(VoiceStart{2, &engine, nullptr, 1.0f, true, false, 1, -1});
  b.stopVoice(1);
  const std::vector<float> left = pull(b, 4096);
  EXPECT_GT(rms(left, 0), 0.02f);
  EXPECT_EQ(rms(left, 1), 0) << "a voice started on the left is heard there from its first sample";
}

// The whole path: an AudioSource in a world whose audio service drives SDL's disk driver.
class DiskDevice : public ::testing::Test {
 protected:
  void SetUp() override {
    file_ = fs::temp_directory_path() / ("stardom-disk-audio-" + std::to_string(::getpid()) + ".raw");
    setenv("SDL_AUDIODRIVER", "disk", 1);
    setenv("SDL_DISKAUDIOFILE", file_.c_str(), 1);
    setenv("SDL_DISKAUDIODELAY", "1", 1);
  }
  void TearDown() override {
    unsetenv("SDL_AUDIODRIVER");
    fs::remove(file_);
  }
  // Plays "punch" for a moment and returns what reached the device.
  std::vector<float> play(bool muted) {
    {
      World world;
      Audio& audio = world.addSystem<Audio>(world);
      world.content().addDocument("audio/clips.json", nlohmann::json::parse(R"({"punch": 0.35})"));
      std::string why;
      auto device = SdlAudioBackend::open("no-such-folder", why);
      if (!device) return {};
      audio.setBackend(std::move(device));
      AudioSource& s = world.createObject("Fist").addComponent<AudioSource>();
      s.playOnAwake = false;
      s.mute = muted;
      s.clip = AudioClip{"punch"};
      world.step(1.0f / 60);
      s.play();
      for (int i = 0; i < 20; ++i) {
        world.step(1.0f / 60);
        std::this_thread::sleep_for(std::chrono::milliseconds(15));
      }
    }  // the device closes with the world
    std::ifstream in(file_, std::ios::binary);
    std::vector<float> samples;
    float v;
    while (in.read(reinterpret_cast<char*>(&v), sizeof v)) samples.push_back(v);
    return samples;
  }
  fs::path file_;
};

TEST_F(DiskDevice, TheOutputIsNotSilentWhenAClipPlaysAndSilentWhenMuted) {
  const std::vector<float> heard = play(false);
  if (heard.empty()) GTEST_SKIP() << "SDL's disk audio driver did not open here";
  EXPECT_GT(rms(heard), 0.005f) << heard.size() << " samples reached the device";
  const std::vector<float> muted = play(true);
  ASSERT_FALSE(muted.empty());
  EXPECT_EQ(rms(muted), 0) << "a muted source sends nothing";
}

}  // namespace
}  // namespace sd
