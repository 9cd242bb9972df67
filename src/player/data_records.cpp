/*
 * Describes the fields of the item, skill, character and recipe records to the reflection layer.
 * The records are plain structs held in the vectors of four components, and only those components
 * are registered. A new member needs its own line in the matching describe, or the description
 * will not know it.
 */
#include "player/data_records.hpp"

namespace sd {

void Usable::describe(Describer<Usable>& d) {
  SD_FIELD(d, itemName);
  SD_FIELD(d, icon);
  SD_FIELD(d, model);
  SD_FIELD(d, description);
  SD_FIELD(d, price);
  SD_FIELD(d, hpRecover);
  SD_FIELD(d, mpRecover);
  SD_FIELD(d, atkPlus);
  SD_FIELD(d, defPlus);
  SD_FIELD(d, matkPlus);
  SD_FIELD(d, mdefPlus);
  SD_FIELD(d, unusable);
}

void Equip::describe(Describer<Equip>& d) {
  SD_FIELD(d, itemName);
  SD_FIELD(d, icon);
  SD_FIELD(d, model);
  SD_FIELD(d, assignAllWeapon);
  SD_FIELD(d, description);
  SD_FIELD(d, price);
  SD_FIELD(d, weaponType);
  SD_FIELD(d, attack);
  SD_FIELD(d, defense);
  SD_FIELD(d, magicAttack);
  SD_FIELD(d, magicDefense);
  // An enum field; the names of its values come from the SD_NAMED_ENUM line beside the declaration
  // of EqType.
  SD_FIELD(d, EquipmentType);
  SD_FIELD(d, attackPrefab);
  SD_FIELD(d, attackCombo);
  SD_FIELD(d, idleAnimation);
  SD_FIELD(d, runAnimation);
  SD_FIELD(d, rightAnimation);
  SD_FIELD(d, leftAnimation);
  SD_FIELD(d, backAnimation);
  SD_FIELD(d, jumpAnimation);
  SD_FIELD(d, whileAttack);
  SD_FIELD(d, attackSpeed);
  SD_FIELD(d, attackDelay);
}

// Names just the two lists; the fields of their elements are given by the describe functions of
// Usable and Equip above.
void ItemDataC::describe(Describer<ItemDataC>& d) {
  SD_FIELD(d, usableItem);
  SD_FIELD(d, equipment);
}
SD_REGISTER_COMPONENT(ItemDataC);

void Skil::describe(Describer<Skil>& d) {
  SD_FIELD(d, skillName);
  SD_FIELD(d, icon);
  SD_FIELD(d, skillPrefab);
  SD_FIELD(d, skillAnimation);
  SD_FIELD(d, manaCost);
  SD_FIELD(d, description);
}

void SkillDataC::describe(Describer<SkillDataC>& d) { SD_FIELD(d, skill); }
SD_REGISTER_COMPONENT(SkillDataC);

void PlayerData::describe(Describer<PlayerData>& d) {
  SD_FIELD(d, playerName);
  SD_FIELD(d, playerPrefab);
  SD_FIELD(d, characterSelectModel);
  SD_FIELD(d, description);
  SD_FIELD(d, guiDescription);
}

void CharacterDataC::describe(Describer<CharacterDataC>& d) { SD_FIELD(d, player); }
SD_REGISTER_COMPONENT(CharacterDataC);

void Ingredients::describe(Describer<Ingredients>& d) {
  SD_FIELD(d, itemId);
  SD_FIELD(d, itemType);
  SD_FIELD(d, quantity);
}

void CraftData::describe(Describer<CraftData>& d) {
  SD_FIELD(d, itemName);
  // The ingredients and the product below use the same record, so a product also carries an id, a
  // kind and a quantity.
  SD_FIELD(d, ingredient);
  SD_FIELD(d, gotItem);
}

void CraftingDataC::describe(Describer<CraftingDataC>& d) { SD_FIELD(d, craftingData); }
SD_REGISTER_COMPONENT(CraftingDataC);

}  // namespace sd
