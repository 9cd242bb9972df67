#include "platform/core/log.hpp"
#include "scripting/useful_functions.hpp"

namespace sd {

void UsefulFunctions::StartConversations(const Conversations&) { notBuiltYet("StartConversations"); }
void UsefulFunctions::DisableJoyStick() { notBuiltYet("DisableJoyStick"); }
void UsefulFunctions::OpenDoor() { notBuiltYet("OpenDoor"); }
void UsefulFunctions::OpenKitchenDoor() { notBuiltYet("OpenKitchenDoor"); }
void UsefulFunctions::PickLagguage() { notBuiltYet("PickLagguage"); }

}  // namespace sd
