// The measuring build of the page (not shipped): a level opened straight from the page's address
// with a hand-made first fill, and swaps made by the page's script, so that web-bench can play the
// same moments in every build.
#pragma once

// Before the launch: "?level=C-L" in the page's address opens that level instead of the home
// scene; "&levels=fixtures" takes it from the test levels the measuring build packs, and
// "&board=NAME" names the board file orch_bench_board() puts on it.
void benchBeforeLaunch();
// After the launch, for a level opened so: what the pre-level scene reads while its bar fills
// (the sheets, the score fonts and the effects), as the play driver of the tests does.
void benchAfterLaunch();
