#include "menus/sound.hpp"

#include "platform/audio/audio.hpp"
#include "platform/audio/audio_source.hpp"
#include "platform/core/world.hpp"
#include "platform/ui/button.hpp"
#include "platform/ui/image.hpp"
#include "platform/ui/text.hpp"
#include "story/story_run.hpp"

namespace sd {

bool& sound::muted(World& world) { return world.run().get<StoryRun>().muted; }

void sound::describe(Describer<sound>& d) {
  SD_FIELD(d, Mutesound);
  SD_FIELD(d, UnMutesound);
  SD_FIELD(d, Soundbutton);
  SD_FIELD(d, Maincam);
  SD_FIELD(d, label);
  SD_OP(d, Mute);
}
SD_REGISTER_COMPONENT(sound);

// The button shows the run's state when the screen opens; the audio is the scene's business.
void sound::start() { showState(muted(world())); }

void sound::Mute() {
  bool& flag = muted(world());
  flag = !flag;
  if (GameObject* cam = Maincam.get())
    if (auto* source = cam->getComponent<AudioSource>()) source->mute = flag;
  // Every sound, not only the camera's: the flag lasts the run, and so does the listener.
  if (auto* audio = world().system<Audio>()) audio->setListenerVolume(flag ? 0.0f : 1.0f);
  showState(flag);
}

void sound::showState(bool isMuted) {
  if (Button* b = Soundbutton.get())
    if (auto* image = b->gameObject().getComponent<Image>())
      image->sprite = isMuted ? Mutesound : UnMutesound;
  if (Text* t = label.get()) t->text = isMuted ? "SOUND OFF" : "SOUND ON";
}

}  // namespace sd
