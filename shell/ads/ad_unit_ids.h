#pragma once

// The advert unit ids are settings of the build: pass -DPENNY_INTERSTITIAL_UNIT_ID="..." (and the
// other three) to serve another publisher's units without touching the code. The test pair is
// the house network's published test units.
#ifndef PENNY_INTERSTITIAL_UNIT_ID
#define PENNY_INTERSTITIAL_UNIT_ID "pennypen-house-pub-0001/interstitial-main"
#endif
#ifndef PENNY_REWARDED_UNIT_ID
#define PENNY_REWARDED_UNIT_ID "pennypen-house-pub-0001/rewarded-main"
#endif
#ifndef PENNY_TEST_INTERSTITIAL_UNIT_ID
#define PENNY_TEST_INTERSTITIAL_UNIT_ID "house-test-pub-0000/interstitial"
#endif
#ifndef PENNY_TEST_REWARDED_UNIT_ID
#define PENNY_TEST_REWARDED_UNIT_ID "house-test-pub-0000/rewarded"
#endif

namespace penny {

struct AdUnitIds {
  static constexpr const char* Interstitial = PENNY_INTERSTITIAL_UNIT_ID;
  static constexpr const char* Rewarded = PENNY_REWARDED_UNIT_ID;
  static constexpr const char* TestInterstitial = PENNY_TEST_INTERSTITIAL_UNIT_ID;
  static constexpr const char* TestRewarded = PENNY_TEST_REWARDED_UNIT_ID;
};

}  // namespace penny
