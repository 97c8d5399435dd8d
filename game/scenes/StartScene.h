// StartScene: the home scene; the logo, the play, more and rank buttons, the music and sound
// switches, and the back key asking the host to exit.
#pragma once

#include "engine/input/KeyCode.h"
#include "engine/scene/Scene.h"
#include "engine/widgets/CheckBox.h"
#include "engine/widgets/Widget.h"
#include "game/scenes/AmbientMotion.h"

namespace ox {
class Button;
class Event;
class Sprite;
}  // namespace ox

class StartScene : public ox::Layer {
 public:
  // A new scene holding a new home layer (empty when the layer's init fails).
  static ox::Scene* createScene();
  static StartScene* create();

  bool init() override;
  void onEnter() override;
  void update(float dt) override;

  // Buttons: acts on the touch-ended event only; the click sound, then by the sender's name.
  void onButtonClick(ox::Ref* sender, ox::Widget::TouchEventType type);
  // Switches: a selected box means that channel is off.
  void SelectedEvent_Music(ox::Ref* sender, ox::CheckBox::EventType type);
  void SelectedEvent_Sound(ox::Ref* sender, ox::CheckBox::EventType type);
  // Any key release: the click sound and the host's exit.
  void onKeyReleased(ox::KeyCode key, ox::Event* event);
  // The host's leaderboard page.
  static void Rank_GooglePlay();
  // Where the play button leads: the chapter list once it exists, else the player's furthest
  // open level through the gateway.
  void goPlay();

  ox::Button* getPlayButton() const { return btn_play; }
  ox::Button* getMoreButton() const { return btn_more; }
  ox::Button* getRankButton() const { return btn_rank; }
  ox::CheckBox* getMusicBox() const { return box_music; }
  ox::CheckBox* getSoundBox() const { return box_sound; }
  ox::Sprite* getLogo() const { return logo; }
  ox::Sprite* getGlow() const { return glow; }
  // The glow, the logo's swing, the stars and the breathing play button, which rest while nobody
  // plays.
  const AmbientMotion& getAmbientMotion() const { return ambient; }

 private:
  ox::Button* btn_play = nullptr;
  ox::Button* btn_more = nullptr;
  ox::Button* btn_rank = nullptr;
  ox::CheckBox* box_music = nullptr;
  ox::CheckBox* box_sound = nullptr;
  ox::Sprite* logo = nullptr;
  ox::Sprite* glow = nullptr;
  AmbientMotion ambient;
  bool flag_breath = false;
  bool leaving = false;
  bool waitingForArt = false;  // Play was pressed while the host still fetched chapter 1's art
};
