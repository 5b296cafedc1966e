#pragma once

namespace engine {
class Runtime;
}  // namespace engine

namespace app {

class Hand;

// True while a house advert is on screen; the robot closes it by its button once the card lets
// itself be closed, and touches nothing else meanwhile.
bool CloseAdvert(engine::Runtime& runtime, Hand& hand);

}  // namespace app
