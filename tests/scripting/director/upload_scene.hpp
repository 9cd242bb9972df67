/*
 * Hangs every upload widget under one panel on the HUD and hands each to the director, so that
 * tests can drive an upload and read its result from the widgets. The world owns the objects; the
 * members are plain pointers that are valid only as long as the scene. The constructor ends with a
 * step, so whatever a derived scene wires comes after that frame.
 */
#pragma once
// The director scene with the video upload's panel: the bar (0 to 100), the button with its
// pointing hint, the three counters at "0", and the component that animates them.
#include <string>
#include <vector>

#include "director_fixture.hpp"
#include "platform/ui/image.hpp"
#include "platform/ui/slider.hpp"
#include "platform/ui/text.hpp"
#include "scripting/upload_video.hpp"

namespace sd::test {

struct UploadScene : DirectorScene {
  explicit UploadScene(int quest = 3) : DirectorScene(quest) {
    panel = &world.createObject("UploadPanel");
    panel->transform().setParent(&hud->transform(), false);
    bar = &child<Slider>("Bar");
    // At 0.5 a frame this range takes 200 frames to fill, a count the tests rely on.
    bar->maxValue = 100;
    button = &child<Button>("UploadButton");
    hint = &child<Image>("PointingHint");
    likes = &child<Text>("Likes");
    followers = &child<Text>("Followers");
    subscribers = &child<Text>("Subscribers");
    for (Text* t : {likes, followers, subscribers}) t->text = "0";
    director->uploadPanel = panel;
    director->uploadSlider = bar;
    director->uploadBtn = button;
    director->poinOutImg = hint;
    director->likeText = likes;
    director->followText = followers;
    director->subscriberText = subscribers;
    world.createObject("VideoUpload").addComponent<uploadVideo>();
    step();
  }
  template <class T>
  T& child(const char* name) {
    GameObject& o = world.createObject(name);
    o.transform().setParent(&panel->transform(), false);
    RectTransform::of(o);
    return o.addComponent<T>();
  }
  // Likes, followers, subscribers: expected values must be listed in this order.
  std::vector<std::string> counters() const { return {likes->text, followers->text, subscribers->text}; }

  GameObject* panel;
  Slider* bar;
  Button* button;
  Image* hint;
  Text *likes, *followers, *subscribers;
};

}  // namespace sd::test
