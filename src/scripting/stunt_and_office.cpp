#include "platform/core/log.hpp"
#include "scripting/useful_functions.hpp"

namespace sd {

void UsefulFunctions::StuntCutScene() { notBuiltYet("StuntCutScene"); }
void UsefulFunctions::DetectStuntVehicle() { notBuiltYet("DetectStuntVehicle"); }
void UsefulFunctions::OpenOfficeDoor() { notBuiltYet("OpenOfficeDoor"); }
void UsefulFunctions::OfficeCutsceneLvl4() { notBuiltYet("OfficeCutsceneLvl4"); }

}  // namespace sd
