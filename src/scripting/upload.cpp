#include "platform/ui/button.hpp"
#include "platform/ui/image.hpp"
#include "scripting/useful_functions.hpp"
#include "story/show.hpp"

namespace sd {

// The bar starts filling on the next frame (uploadVideo); the button works once.
void UsefulFunctions::StartUpload_BtnClick() {
  isUpload = true;
  if (Button* b = uploadBtn.get()) b->interactable = false;
  story::show(poinOutImg, false);
}

}  // namespace sd
