// A level handed over by the level editor: the game opens it at launch.
#pragma once

// "#edit=C-L" in the page's address with the level's text in the page's session storage
// ("orchardale-edit"): the text goes where the game reads level C-L first, and the game opens it.
void editBeforeLaunch();
// The sprite sheets and effects the first scene would have loaded, when a level was opened.
void editAfterLaunch();
