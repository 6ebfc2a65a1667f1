// The page view's settings in the registry store that both editions turn
// on at start-up.
#pragma once

namespace velmora::frame {

// The page-view values: under the key "Software\Microsoft\Internet
// Explorer\Main" of the registry store, "Display Inline Images" and
// "Play_Animations" become "yes" when missing or not beginning with "yes".
// The key is never created: without it nothing is written.
void enableBrowserPicturesAndAnimations();
// WRITEREGISTRYIE: turns on pictures and animations of the browser settings key.
void WRITEREGISTRYIE();

}  // namespace velmora::frame
