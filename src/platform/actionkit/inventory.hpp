#pragma once
// The kit's inventory and quest record, as far as the game uses them: what the saved record
// of a fallen player holds (cash, item slots with quantities, equipment; quest progress and
// quest slots). Item and equipment entries are ids of the scene's item table; 0 is empty.
#include <vector>

#include "platform/core/reflect.hpp"

namespace sd {

class Inventory : public Component {
 public:
  static void describe(Describer<Inventory>& d);

  int cash = 0;
  std::vector<int> itemSlot = std::vector<int>(16);
  std::vector<int> itemQuantity = std::vector<int>(16);
  std::vector<int> equipment = std::vector<int>(8);
  int weaponEquip = 0;
  int armorEquip = 0;
};

class QuestRecord : public Component {
 public:
  static void describe(Describer<QuestRecord>& d);

  std::vector<int> questProgress;
  std::vector<int> questSlot;
};

}  // namespace sd
