#pragma once

// The store pages the app links to are settings of the build, like the advert unit ids: pass
// -DPENNY_APP_STORE_ID="..." or -DPENNY_COMPANION_STORE_ID="..." to point them elsewhere.
#ifndef PENNY_APP_STORE_ID
#define PENNY_APP_STORE_ID "org.pennypen.learn"
#endif
#ifndef PENNY_COMPANION_STORE_ID
#define PENNY_COMPANION_STORE_ID "org.pennypen.colours"
#endif

namespace penny {

struct StoreSettings {
  static constexpr const char* kStoreUriPrefix = "market://details?id=";
  // This app's own store identifier, for the rating button.
  static constexpr const char* kAppStoreId = PENNY_APP_STORE_ID;
  // The companion app of the same maker, the default of OpenAppButton.url.
  static constexpr const char* kCompanionStoreId = PENNY_COMPANION_STORE_ID;
};

}  // namespace penny
