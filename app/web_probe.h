#pragma once
// What the browser test and benchmark read from the running game in the page
// (ridgeway_probe, called from JavaScript): the scene, the clocks, the
// profile, and where on the page a button or the advert's close button is,
// so they can click it as a player does. Nothing on the desktop.

namespace rw {

class GameHost;

// The game the probe reads from now on (the browser build's played game).
void attachWebProbe(GameHost& game);

}  // namespace rw
