/*
 * Registers the component and its SetActive operation for scene data bindings.
 */
#include "platform/ui/active_switch.hpp"

namespace sd {

void ActiveSwitch::describe(Describer<ActiveSwitch>& d) { SD_OP(d, SetActive); }
SD_REGISTER_COMPONENT(ActiveSwitch);

}  // namespace sd
