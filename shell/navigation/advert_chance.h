#pragma once

namespace penny {

// The next, previous and scene buttons give the advertising manager its chance in the frame of
// the press: the first active MeAdsManager of the loaded scenes serves an advert when adverts are
// on. Whether one was shown does not matter to the button.
void GiveAdvertChance();

}  // namespace penny
