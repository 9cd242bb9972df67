#include "platform/core/log.hpp"
#include "scripting/useful_functions.hpp"

namespace sd {

void UsefulFunctions::startStageShow() { notBuiltYet("startStageShow"); }
void UsefulFunctions::StartDance() { notBuiltYet("StartDance"); }
void UsefulFunctions::MeetWithCameraMan() { notBuiltYet("MeetWithCameraMan"); }
void UsefulFunctions::StartSnapCutscene() { notBuiltYet("StartSnapCutscene"); }
void UsefulFunctions::Cam_Btn_Click() { notBuiltYet("Cam_Btn_Click"); }

}  // namespace sd
