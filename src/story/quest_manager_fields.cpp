// What scene files may set on the quest controller and what its buttons reach by name.
#include "platform/audio/audio_source.hpp"
#include "platform/ui/image.hpp"
#include "platform/ui/text.hpp"
#include "story/celebration_script.hpp"
#include "story/quest_manager.hpp"

namespace sd {

void QuestManager::describe(Describer<QuestManager>& d) {
  using Q = QuestManager;
  // Loading and counting.
  d.field("questId", &Q::questId);
  d.field("target", &Q::target);
  d.field("Amount", &Q::Amount);
  d.field("startQuest", &Q::startQuest);
  d.field("isSuccess", &Q::isSuccess);
  d.field("zone1enemies", &Q::zone1enemies);
  d.field("zone2enemies", &Q::zone2enemies);
  d.field("zone3enemies", &Q::zone3enemies);
  d.field("zone4enemies", &Q::zone4enemies);
  d.field("zone5enemies", &Q::zone5enemies);
  d.field("zone6enemies", &Q::zone6enemies);
  d.field("zone7enemies", &Q::zone7enemies);
  d.field("zone8enemies", &Q::zone8enemies);
  d.field("zone9enemies", &Q::zone9enemies);
  d.field("zone10enemies", &Q::zone10enemies);
  d.field("Enemies", &Q::Enemies);
  d.field("zonePositions", &Q::zonePositions);
  d.field("players", &Q::players);
  d.field("CutSceneCam", &Q::CutSceneCam);
  d.field("celebrationScript", &Q::celebrationScript);
  d.field("successCam", &Q::successCam);
  d.field("successSound", &Q::successSound);
  d.field("death", &Q::death);
  // Count-down, coins, target panel, stars.
  d.field("timerCount", &Q::timerCount);
  d.field("allowTimer", &Q::allowTimer);
  d.field("timerText", &Q::timerText);
  d.field("gameOverPanel", &Q::gameOverPanel);
  d.field("TotalScore", &Q::TotalScore);
  d.field("ScorePoints", &Q::ScorePoints);
  d.field("ScoreText", &Q::ScoreText);
  d.field("ConfirmPanell", &Q::ConfirmPanell);
  d.field("Doublereward", &Q::Doublereward);
  d.field("panel", &Q::panel);
  d.field("animals", &Q::animals);
  d.field("pivot", &Q::pivot);
  d.field("pivotPoint", &Q::pivotPoint);
  d.field("Starss", &Q::Starss);
  d.field("star1", &Q::star1);
  d.field("star2", &Q::star2);
  d.field("star3", &Q::star3);
  d.field("Blackstar1", &Q::Blackstar1);
  d.field("Blackstar2", &Q::Blackstar2);
  d.field("Blackstar3", &Q::Blackstar3);
  // Screens.
  d.field("pauseWindow", &Q::pauseWindow);
  d.field("showWindow", &Q::showWindow);
  d.field("Joystick", &Q::Joystick);
  d.field("infoBox", &Q::infoBox);
  d.field("info", &Q::info);
  d.field("questInfoPanel", &Q::questInfoPanel);
  d.field("gameOver", &Q::gameOver);
  d.field("SkipWindow", &Q::SkipWindow);
  d.field("RateUSOnFailed", &Q::RateUSOnFailed);
  d.field("rateBox", &Q::rateBox);
  d.field("successBox", &Q::successBox);
  d.field("autocar", &Q::autocar);
  d.field("playerList", &Q::playerList);
  d.field("player", &Q::player);
  d.field("failureSound", &Q::failureSound);

  d.op("setQuestID", &Q::setQuestID);
  d.op("getQuest", &Q::getQuest);
  d.op("targetKilled", &Q::targetKilled);
  d.op("reached", &Q::reached);
  d.op("consumed", &Q::consumed);
  d.op("questSuccessfull", &Q::questSuccessfull);
  d.op("questProgression", &Q::questProgression);
  d.op("startNext", &Q::startNext);
  d.op("hideGUI", &Q::hideGUI);
  d.op("showGUI", &Q::showGUI);
  d.op("ShowScore", &Q::ShowScore);
  d.op("UpdateScore", &Q::UpdateScore);
  d.op("DoubleScore", &Q::DoubleScore);
  d.op("DualScore", &Q::DualScore);
  d.op("closepanell", &Q::closepanell);
  d.op("showTargets", &Q::showTargets);
  d.op("setPanel", &Q::setPanel);
  d.op("TimeUp", &Q::TimeUp);
  d.op("staranimation", &Q::staranimation);
  d.op("StartOk", &Q::StartOk);
  d.op("PauseMenu", &Q::PauseMenu);
  d.op("Resume", &Q::Resume);
  d.op("OpenInfoPanel", &Q::OpenInfoPanel);
  d.op("CloseInfoPanel", &Q::CloseInfoPanel);
  d.op("GameOver", &Q::GameOver);
  d.op("showGameOver", &Q::showGameOver);
  d.op("SkipNo", &Q::SkipNo);
  d.op("SkipWatchVideo", &Q::SkipWatchVideo);
  d.op("Restart", &Q::Restart);
  d.op("Home", &Q::Home);
  d.op("Revive", &Q::Revive);
  d.op("RateusPanel", &Q::RateusPanel);
  d.op("ResumeRateusFailed", &Q::ResumeRateusFailed);
  d.op("RateUs", &Q::RateUs);
  d.op("showSuccessBox", &Q::showSuccessBox);
  d.op("hideSuccessStartNext", &Q::hideSuccessStartNext);
  d.op("HomeSuccess", &Q::HomeSuccess);
  d.op("GameComplete", &Q::GameComplete);
  d.op("SendActionButtonPressedEvent", &Q::SendActionButtonPressedEvent);
}
SD_REGISTER_COMPONENT(QuestManager);

}  // namespace sd
