/*
 * Holds plain data with defaults and no behaviour of its own: each table is a component that owns
 * vectors of records. Models and prefabs are held by handle, while icons and clips are held as
 * strings. The four tables start with three default records in each list.
 */
#pragma once
// The tables the kit's inventory, skill, character and crafting windows read: items and
// equipment, skills, the selectable characters and crafting recipes, edited in the scene.
// Pictures, clips and templates are named by content name or scene reference.
#include <string>
#include <vector>

#include "platform/core/enum_codec.hpp"
#include "player/attack_trigger.hpp"
#include "scripting/props.hpp"

namespace sd {

// The strings below stand in the order of the enumerators, so a new enumerator needs its string at
// the same place.
enum class EqType { Weapon, Armor };
SD_NAMED_ENUM(EqType, "Weapon", "Armor");
enum class ItType { Usable, Equipment };
SD_NAMED_ENUM(ItType, "Usable", "Equipment");

struct Usable {
  std::string itemName;
  std::string icon;
  Handle<GameObject> model;
  std::string description;
  int price = 10;
  int hpRecover = 0, mpRecover = 0, atkPlus = 0, defPlus = 0, matkPlus = 0, mdefPlus = 0;
  bool unusable = false;
  static void describe(Describer<Usable>& d);
};

struct Equip {
  std::string itemName;
  std::string icon;
  Handle<GameObject> model;
  bool assignAllWeapon = true;
  std::string description;
  int price = 10;
  int weaponType = 0;
  int attack = 5, defense = 0, magicAttack = 0, magicDefense = 0;
  EqType EquipmentType = EqType::Weapon;
  Handle<GameObject> attackPrefab;
  // Starts as three empty clip names; the length belongs to the data, so a reader should go by
  // size() and not by a fixed three.
  std::vector<std::string> attackCombo = std::vector<std::string>(3);
  std::string idleAnimation, runAnimation, rightAnimation, leftAnimation, backAnimation, jumpAnimation;
  whileAtk whileAttack = whileAtk::MeleeFwd;
  float attackSpeed = 0.18f;
  float attackDelay = 0.12f;
  static void describe(Describer<Equip>& d);
};

class ItemDataC : public Component {
 public:
  // Indices 0 to 2 exist from construction, but loaded data may change the length, so an index has
  // to be checked against size().
  std::vector<Usable> usableItem = std::vector<Usable>(3);
  std::vector<Equip> equipment = std::vector<Equip>(3);
  static void describe(Describer<ItemDataC>& d);
};

struct Skil {
  std::string skillName;
  std::string icon;
  Handle<GameObject> skillPrefab;
  std::string skillAnimation;
  int manaCost = 10;
  std::string description;
  static void describe(Describer<Skil>& d);
};

class SkillDataC : public Component {
 public:
  std::vector<Skil> skill = std::vector<Skil>(3);
  static void describe(Describer<SkillDataC>& d);
};

struct PlayerData {
  std::string playerName;
  Handle<GameObject> playerPrefab;
  Handle<GameObject> characterSelectModel;
  TextDialogue description;
  std::string guiDescription;
  static void describe(Describer<PlayerData>& d);
};

class CharacterDataC : public Component {
 public:
  std::vector<PlayerData> player = std::vector<PlayerData>(3);
  static void describe(Describer<CharacterDataC>& d);
};

// Serves both as a cost and as a product. ItemDataC keeps usables and equipment in separate lists,
// so itemId alone would not say which kind is meant; itemType settles it.
struct Ingredients {
  int itemId = 1;
  ItType itemType = ItType::Usable;
  int quantity = 1;
  static void describe(Describer<Ingredients>& d);
};

struct CraftData {
  std::string itemName;
  // A new recipe starts with two entries that each ask for one usable with id 1, so an entry left
  // unedited still names an item.
  std::vector<Ingredients> ingredient = std::vector<Ingredients>(2);
  Ingredients gotItem;
  static void describe(Describer<CraftData>& d);
};

class CraftingDataC : public Component {
 public:
  std::vector<CraftData> craftingData = std::vector<CraftData>(3);
  static void describe(Describer<CraftingDataC>& d);
};

}  // namespace sd
