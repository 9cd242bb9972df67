// The damage model of the status component: defences, element factors, the minimum of one,
// evading and dead fighters; experience and level-ups; status effects and buffs over time.
#include <string>

#include "fight_fixture.hpp"

namespace sd::test {
namespace {

// One row of the damage table. The health lost and the returned text are separate columns because
// they can differ: a dead fighter loses 0 but still answers "30".
struct DamageCase {
  const char* what;
  bool magic;
  int amount, def, addDef, buffDef, factor;
  bool dodge, dead;
  int taken;
  std::string text;
};

// The defences come off first, then the element factor applies as a percentage, and the result is
// at least 1. Factor 50 gives (30 - 10) * 50 / 100 = 10; an amount of 5 against a defence of 10
// would be negative and becomes 1.
TEST(CharacterStatusDamage, DefencesFactorsAndTheMinimumOfOne) {
  const DamageCase cases[] = {
      {"factor 100", false, 30, 10, 0, 0, 100, false, false, 20, "20"},
      {"factor 50", false, 30, 10, 0, 0, 50, false, false, 10, "10"},
      {"factor 3: 0.6 rounds up to the minimum", false, 30, 10, 0, 0, 3, false, false, 1, "1"},
      {"below the defences", false, 5, 10, 0, 0, 100, false, false, 1, "1"},
      {"every physical defence counts", false, 30, 5, 5, 5, 100, false, false, 15, "15"},
      {"magic ignores the physical defences", true, 30, 10, 10, 10, 100, false, false, 30, "30"},
      {"dodging evades", false, 30, 10, 0, 0, 100, true, false, 0, "Evaded"},
      {"a dead fighter answers the raw amount", false, 30, 10, 0, 0, 100, false, true, 0, "30"},
  };
  for (const DamageCase& c : cases) {
    SCOPED_TRACE(c.what);
    // A new world for each row keeps health, defences and flags from leaking into the next one;
    // every fighter starts at 100 health.
    FightWorld w;
    CharacterStatus& s = w.fighter("Target", "Enemy");
    s.def = c.def;
    s.addDef = c.addDef;
    s.buffDef = c.buffDef;
    // Only entry 2 is changed and the hits below use element 2, so the row's factor counts only if
    // the element number is the index into this list.
    s.elementEffective[2].effective = c.factor;
    s.dodge = c.dodge;
    s.dead = c.dead;
    const std::string text = c.magic ? s.OnMagicDamage(c.amount, 2) : s.OnDamage(c.amount, 2);
    EXPECT_EQ(text, c.text);
    EXPECT_EQ(s.health, 100 - c.taken);
  }
}

// The three magic defences add up as the physical ones do: 30 - (4 + 3 + 3) = 20. Element 0 keeps
// its default factor, which leaves the amount as it is.
TEST(CharacterStatusDamage, MagicTakesTheMagicDefences) {
  FightWorld w;
  CharacterStatus& s = w.fighter("Target", "Enemy");
  s.mdef = 4;
  s.addMdef = 3;
  s.buffMdef = 3;
  EXPECT_EQ(s.OnMagicDamage(30, 0), "20");
}

// The empty text sets this case apart from a weak hit, which would answer "1", and from a dodge,
// which answers "Evaded". No health is lost.
TEST(CharacterStatusDamage, AnUnknownElementIsAbandonedWithALogLine) {
  FightWorld w;
  CharacterStatus& s = w.fighter("Target", "Enemy");
  log::Capture capture;
  EXPECT_EQ(s.OnDamage(30, 7), "");
  EXPECT_EQ(s.health, 100);
  EXPECT_TRUE(capture.contains("no element factor for element 7"));
}

// The text reports the full hit of 50 although only 5 health was left to lose. The second hit
// meets a status that is dead and disabled, and still answers its amount without moving health
// from 0.
TEST(CharacterStatusDamage, TheKillingHitStopsAtZeroAndLaterHitsChangeNothing) {
  FightWorld w;
  CharacterStatus& s = w.fighter("Target", "Untagged");
  s.health = 5;
  log::Capture capture;
  EXPECT_EQ(s.OnDamage(50, 0), "50");
  EXPECT_EQ(s.health, 0);
  EXPECT_TRUE(s.dead);
  EXPECT_FALSE(s.enabled());
  EXPECT_TRUE(capture.contains("This Object didn't assign the Death Body"));
  EXPECT_EQ(s.OnDamage(50, 0), "50");
  EXPECT_EQ(s.health, 0);
}

// The 250 points pay for two levels in one call: 100 for level 2 and 125 for level 3, which leaves
// 25. The next threshold is 125 * 1.25 = 156.25, cut to 156. Health and mana start low to show
// that levelling refills them to the new maximum.
TEST(CharacterStatusExperience, TwoHundredFiftyAtLevelOneRaisesTwoLevels) {
  FightWorld w;
  CharacterStatus& s = w.fighter("Hero", "Player");
  s.health = 40;
  s.mana = 10;
  s.gainEXP(250);
  EXPECT_EQ(s.level, 3);
  EXPECT_EQ(s.maxExp, 156);
  EXPECT_EQ(s.exp, 25);
  EXPECT_EQ(s.statusPoint, 10);
  EXPECT_EQ(s.maxHealth, 140);
  EXPECT_EQ(s.health, 140);
  EXPECT_EQ(s.maxMana, 120);
  EXPECT_EQ(s.mana, 120);
}

// Exactly 100 points reach level 2, so a threshold that is just met counts. Kick asks for level 2
// and is learned; Blast asks for level 3 and has to wait.
TEST(CharacterStatusExperience, ALevelUpLearnsTheSkillsOfTheNewLevel) {
  FightWorld w;
  CharacterStatus& s = w.fighter("Hero", "Player");
  auto& skills = s.gameObject().addComponent<SkillWindow>();
  skills.skills = {{1, "Kick", 2, false}, {2, "Blast", 3, false}};
  s.gainEXP(100);
  EXPECT_TRUE(skills.skills[0].learned);
  EXPECT_FALSE(skills.skills[1].learned);
}

// The attack sum is 10 + 5 + 7 = 22. The percentage works on the current maximum and not on a
// stored base, so repeated calls compound: 100, 110, 121. Minus 50 percent of 121 then leaves
// 60.5, which comes out as 61.
TEST(CharacterStatusTotals, CalculateStatusSumsAndAppliesThePercentagesEachTime) {
  FightWorld w;
  CharacterStatus& s = w.fighter("Hero", "Player");
  s.atk = 10;
  s.buffAtk = 5;
  s.weaponAtk = 7;
  s.matk = 3;
  s.addHPpercent = 10;
  s.health = 100;
  s.CalculateStatus();
  EXPECT_EQ(s.addAtk, 22);
  EXPECT_EQ(s.addMatk, 3);
  EXPECT_EQ(s.maxHealth, 110);
  s.CalculateStatus();
  EXPECT_EQ(s.maxHealth, 121) << "the percentage applies again";
  s.addHPpercent = -50;
  s.CalculateStatus();
  EXPECT_EQ(s.health, 61) << "health is cut to the new ceiling";
}

// A tick comes every 0.7 s. After 0.72 s one has passed, and 2.1 s later four have, at 2.8 s, so
// the poison is still active although health can fall no further. The fifth tick at 3.5 s ends it.
TEST(CharacterStatusEffects, PoisonStopsAtOneHealth) {
  FightWorld w;
  CharacterStatus& s = w.fighter("Hero", "Player");
  s.health = 3;
  s.ApplyAbnormalStat(0, 5.9f);  // five ticks
  EXPECT_TRUE(s.poison);
  w.seconds(0.72);
  EXPECT_EQ(s.health, 1) << "3 - 2";
  w.seconds(0.7 * 3);
  EXPECT_EQ(s.health, 1) << "never below 1";
  EXPECT_TRUE(s.poison);
  int frames = 0;
  // The limit of 100 frames, 2 s here, turns a poison that never ends into a failed check instead
  // of an endless loop.
  while (s.poison && frames < 100) {
    w.step();
    ++frames;
  }
  EXPECT_NEAR(w.world.time().time, 5 * 0.7, 0.12) << "cleared after the fifth tick";
  EXPECT_FALSE(s.dead);
}

// Ids 0 to 3 are poison, silence, stun and web, with one resistance each. Freeze has no id of its
// own; it is checked because stun and web set it.
TEST(CharacterStatusEffects, FullResistanceKeepsEveryEffectOff) {
  FightWorld w;
  CharacterStatus& s = w.fighter("Hero", "Player");
  s.statusResist = {100, 100, 100, 100};
  for (int id = 0; id < 4; ++id) s.ApplyAbnormalStat(id, 3);
  EXPECT_FALSE(s.poison || s.silence || s.stun || s.web || s.freeze);
}

TEST(CharacterStatusEffects, StunAndWebFreezeForTheirTimeAndPlayTheirClip) {
  struct Case {
    int id;
    bool CharacterStatus::*flag;
  };
  for (const Case c : {Case{2, &CharacterStatus::stun}, Case{3, &CharacterStatus::web}}) {
    FightWorld w;
    CharacterStatus& s = w.fighter("Hero", "Player");
    auto& anim = s.gameObject().addComponent<Animation>();
    anim.addClip(AnimationClip{"Dizzy", 2, true});
    // The clip is played on mainModel, so it has to be the object that holds the Animation
    // component.
    s.mainModel = &s.gameObject();
    s.stunAnimation = s.webbedUpAnimation = AnimationClip{"Dizzy"};
    s.ApplyAbnormalStat(c.id, 1);
    EXPECT_TRUE(s.*c.flag);
    EXPECT_TRUE(s.freeze);
    EXPECT_TRUE(anim.isPlaying("Dizzy"));
    EXPECT_EQ(anim.state("Dizzy")->layer, 25);
    s.ApplyAbnormalStat(c.id, 10);  // ignored while the first lasts
    // The first effect lasts 1 s, or 50 frames; the two extra frames allow for the one in which it
    // is cleared. Had the 10 s call restarted it, the flags would still be set here.
    w.seconds(1.04);
    EXPECT_FALSE(s.*c.flag);
    EXPECT_FALSE(s.freeze);
    EXPECT_FALSE(anim.isPlaying("Dizzy"));
  }
}

TEST(CharacterStatusEffects, SilenceShowsItsEffectWhileItLasts) {
  FightWorld w;
  CharacterStatus& s = w.fighter("Hero", "Player");
  GameObject& effect = w.world.createObject("SilenceCloud");
  effect.setActive(false);
  s.silenceEffect = &effect;
  s.ApplyAbnormalStat(1, 2);
  ASSERT_TRUE(s.silence);
  ASSERT_EQ(s.transform().childCount(), 1);
  EXPECT_TRUE(s.transform().child(0)->gameObject().activeInHierarchy());
  w.seconds(2.04);
  // One more frame lets the removed effect leave the fighter's child list before the children are
  // counted.
  w.step();
  EXPECT_FALSE(s.silence);
  EXPECT_EQ(s.transform().childCount(), 0);
}

// The first barrier runs from 0 to 2 s. The second, asked for at 1 s, may neither raise the
// defence to 40 nor extend the time. The last wait reaches about 5 s, where a second barrier
// queued behind the first would still be running.
TEST(CharacterStatusBuffs, ASecondBarrierChangesNothingAndTheFirstEndsOnTime) {
  FightWorld w;
  CharacterStatus& s = w.fighter("Hero", "Player");
  s.ApplyBuff(1, 2, 15);
  EXPECT_TRUE(s.barrier);
  EXPECT_EQ(s.buffDef, 15);
  w.seconds(1);
  s.ApplyBuff(1, 5, 40);
  EXPECT_EQ(s.buffDef, 15);
  EXPECT_EQ(s.OnDamage(30, 0), "15");
  w.seconds(1.04);
  EXPECT_FALSE(s.barrier);
  EXPECT_EQ(s.buffDef, 0);
  w.seconds(3);
  EXPECT_FALSE(s.barrier) << "the refused second barrier never started";
}

// The test never calls CalculateStatus itself: addAtk must follow both the start of the buff (10 +
// 8 = 18) and its end (back to 10) without help.
TEST(CharacterStatusBuffs, BraveAddsAttackThroughTheTotals) {
  FightWorld w;
  CharacterStatus& s = w.fighter("Hero", "Player");
  s.atk = 10;
  s.ApplyBuff(3, 1, 8);
  EXPECT_EQ(s.addAtk, 18);
  w.seconds(1.04);
  EXPECT_EQ(s.addAtk, 10);
}

}  // namespace
}  // namespace sd::test
