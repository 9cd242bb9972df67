/*
 * Lists the fields of two plain data components for the describer and registers both; neither has
 * behaviour of its own here.
 */
#include "platform/actionkit/inventory.hpp"

namespace sd {

void Inventory::describe(Describer<Inventory>& d) {
  SD_FIELD(d, cash);
  SD_FIELD(d, itemSlot);
  SD_FIELD(d, itemQuantity);
  SD_FIELD(d, equipment);
  SD_FIELD(d, weaponEquip);
  SD_FIELD(d, armorEquip);
}
SD_REGISTER_COMPONENT(Inventory);

void QuestRecord::describe(Describer<QuestRecord>& d) {
  SD_FIELD(d, questProgress);
  SD_FIELD(d, questSlot);
}
SD_REGISTER_COMPONENT(QuestRecord);

}  // namespace sd
