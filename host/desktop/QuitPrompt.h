// The desktop's question before the game quits: "Quit Orchardale?" over the running scene, with
// Quit and Keep playing. Escape (the back key) again keeps playing, Enter quits.
#pragma once

namespace ox {
class Node;
}

class QuitPrompt {
 public:
  static constexpr const char* kName = "quit-prompt";  // the prompt layer's node name
  static constexpr int kZOrder = 100000;               // above every dialog of the scene

  // Shows the prompt on the running scene (once); with no scene running, quits at once.
  static void show();
  // The prompt on the running scene, or null.
  static ox::Node* current();
  // What its buttons do (the tests press them too).
  static void quit();
  static void keepPlaying();
};
