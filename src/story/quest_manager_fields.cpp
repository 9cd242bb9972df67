// What scene files may set on the quest controller and what its buttons reach by name.
#include "platform/audio/audio_source.hpp"
#include "platform/ui/image.hpp"
#include "platform/ui/text.hpp"
#include "story/celebration_script.hpp"
#include "story/quest_manager.hpp"

namespace sd {

// The cached component handles and the leaving_ latch have no entry here, and neither do
// showInfoBox and the getters.
void QuestManager::describe(Describer<QuestManager>& d) {
  // Loading and counting.
  SD_FIELD(d, questId);
  SD_FIELD(d, target);
  SD_FIELD(d, Amount);
  SD_FIELD(d, startQuest);
  SD_FIELD(d, isSuccess);
  SD_FIELD(d, zone1enemies);
  SD_FIELD(d, zone2enemies);
  SD_FIELD(d, zone3enemies);
  SD_FIELD(d, zone4enemies);
  SD_FIELD(d, zone5enemies);
  SD_FIELD(d, zone6enemies);
  SD_FIELD(d, zone7enemies);
  SD_FIELD(d, zone8enemies);
  SD_FIELD(d, zone9enemies);
  SD_FIELD(d, zone10enemies);
  SD_FIELD(d, Enemies);
  SD_FIELD(d, zonePositions);
  SD_FIELD(d, players);
  SD_FIELD(d, CutSceneCam);
  SD_FIELD(d, celebrationScript);
  SD_FIELD(d, successCam);
  SD_FIELD(d, successSound);
  SD_FIELD(d, death);
  // Count-down, coins, target panel, stars.
  SD_FIELD(d, timerCount);
  // Doubles as the one-second gate: runCountDown clears it and timerTick raises it again a second
  // later, so false in mid-level need not mean an untimed level.
  SD_FIELD(d, allowTimer);
  SD_FIELD(d, timerText);
  SD_FIELD(d, gameOverPanel);
  // UpdateScore writes this and ScorePoints together; DualScore changes only this one, to the
  // saved balance plus 300.
  SD_FIELD(d, TotalScore);
  SD_FIELD(d, ScorePoints);
  SD_FIELD(d, ScoreText);
  SD_FIELD(d, ConfirmPanell);
  SD_FIELD(d, Doublereward);
  SD_FIELD(d, panel);
  SD_FIELD(d, animals);
  SD_FIELD(d, pivot);
  // showTargets lowers this by 87.36 before placing each icon: from 190.13 the first lands at
  // 102.77, the second at 15.41. timeUpSequence puts it back before reloading the quest, or the
  // icons would continue further down.
  SD_FIELD(d, pivotPoint);
  SD_FIELD(d, Starss);
  SD_FIELD(d, star1);
  SD_FIELD(d, star2);
  SD_FIELD(d, star3);
  SD_FIELD(d, Blackstar1);
  SD_FIELD(d, Blackstar2);
  SD_FIELD(d, Blackstar3);
  // Screens.
  SD_FIELD(d, pauseWindow);
  SD_FIELD(d, showWindow);
  SD_FIELD(d, Joystick);
  SD_FIELD(d, infoBox);
  SD_FIELD(d, info);
  SD_FIELD(d, questInfoPanel);
  SD_FIELD(d, gameOver);
  SD_FIELD(d, SkipWindow);
  SD_FIELD(d, RateUSOnFailed);
  SD_FIELD(d, rateBox);
  SD_FIELD(d, successBox);
  SD_FIELD(d, autocar);
  // StartOk tags the chosen entry as the player and Restart destroys it, whereas Home and
  // HomeSuccess destroy `player`.
  SD_FIELD(d, playerList);
  SD_FIELD(d, player);
  SD_FIELD(d, failureSound);

  SD_OP(d, setQuestID);
  SD_OP(d, getQuest);
  SD_OP(d, targetKilled);
  SD_OP(d, reached);
  SD_OP(d, consumed);
  SD_OP(d, questSuccessfull);
  SD_OP(d, questProgression);
  SD_OP(d, startNext);
  SD_OP(d, hideGUI);
  SD_OP(d, showGUI);
  SD_OP(d, ShowScore);
  SD_OP(d, UpdateScore);
  SD_OP(d, DoubleScore);
  SD_OP(d, DualScore);
  SD_OP(d, closepanell);
  SD_OP(d, showTargets);
  SD_OP(d, setPanel);
  SD_OP(d, TimeUp);
  SD_OP(d, staranimation);
  SD_OP(d, StartOk);
  SD_OP(d, PauseMenu);
  SD_OP(d, Resume);
  SD_OP(d, OpenInfoPanel);
  SD_OP(d, CloseInfoPanel);
  SD_OP(d, GameOver);
  SD_OP(d, showGameOver);
  SD_OP(d, SkipNo);
  SD_OP(d, SkipWatchVideo);
  // Shares the beginLeaving latch with SkipWatchVideo, Home, hideSuccessStartNext and HomeSuccess:
  // the first to run wins and the others then do nothing.
  SD_OP(d, Restart);
  SD_OP(d, Home);
  SD_OP(d, Revive);
  SD_OP(d, RateusPanel);
  SD_OP(d, ResumeRateusFailed);
  SD_OP(d, RateUs);
  SD_OP(d, showSuccessBox);
  SD_OP(d, hideSuccessStartNext);
  SD_OP(d, HomeSuccess);
  SD_OP(d, GameComplete);
  SD_OP(d, SendActionButtonPressedEvent);
}
SD_REGISTER_COMPONENT(QuestManager);

}  // namespace sd
