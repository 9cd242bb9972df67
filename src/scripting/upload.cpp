#include "platform/core/log.hpp"
#include "scripting/useful_functions.hpp"

namespace sd {

void UsefulFunctions::StartUpload_BtnClick() { notBuiltYet("StartUpload_BtnClick"); }

}  // namespace sd
