#include "platform/core/log.hpp"
#include "scripting/useful_functions.hpp"

namespace sd {

void UsefulFunctions::FearGirl() { notBuiltYet("FearGirl"); }
void UsefulFunctions::EnableFrontCam() { notBuiltYet("EnableFrontCam"); }
void UsefulFunctions::SitAndTalkRestaurant() { notBuiltYet("SitAndTalkRestaurant"); }
void UsefulFunctions::BuyBtn_Click() { notBuiltYet("BuyBtn_Click"); }
void UsefulFunctions::Temp_Buy_Panel() { notBuiltYet("Temp_Buy_Panel"); }
void UsefulFunctions::SchoolMeetCutscene() { notBuiltYet("SchoolMeetCutscene"); }

}  // namespace sd
