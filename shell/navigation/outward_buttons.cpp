/*
 * Buttons that lead out of the app: one quits, two open a store page. Each finds its collider in
 * Start and polls it in Update. The store buttons share OpenStorePage, which opens a page only if
 * StorePageUri accepts the identifier.
 */
#include "shell/navigation/outward_buttons.h"

#include <cctype>

#include "engine/platform/platform.h"
#include "engine/scene/schema.h"
#include "shell/navigation/own_collider.h"
#include "shell/utils.h"

namespace penny {
namespace {

bool Pressed(engine::Collider2D* collider) {
  engine::Touch touch;
  return Utils::InputDown(collider, touch);
}

// Accepts dot-separated segments that each start with a letter, such as "com.shop.app_2";
// "com..app" and "com.2app" fail.
bool IsStoreId(const std::string& id) {
  bool segmentStart = true;
  for (const char c : id) {
    // isalpha and isalnum are undefined for negative values, which a plain char may hold.
    const auto u = static_cast<unsigned char>(c);
    if (c == '.') {
      if (segmentStart) return false;
      segmentStart = true;
    } else if (segmentStart) {
      if (!std::isalpha(u)) return false;
      segmentStart = false;
    } else if (!std::isalnum(u) && c != '_') {
      return false;
    }
  }
  // A trailing dot leaves segmentStart set, so "com.app." fails too.
  return !id.empty() && !segmentStart;
}

void OpenStorePage(const std::string& storeId, const engine::Component& button) {
  const std::string uri = StorePageUri(storeId);
  if (uri.empty()) {
    engine::Log(button.TypeName() + " on \"" + button.gameObject()->Path() + "\": \"" + storeId +
                "\" is not a store identifier; nothing opened");
    return;
  }
  if (engine::PlatformServices* platform = engine::CurrentPlatform()) platform->OpenURI(uri);
}

}  // namespace

std::string StorePageUri(const std::string& storeId) {
  // The empty string tells the caller that the identifier was refused.
  return IsStoreId(storeId) ? StoreSettings::kStoreUriPrefix + storeId : std::string();
}

void ExitButton::Fields(engine::Schema& schema) { schema.Field("collider2", &ExitButton::collider2); }

void ExitButton::Start() { collider2 = OwnCollider(*this); }

void ExitButton::Update() {
  if (!Pressed(collider2)) return;
  engine::Log("Exit");
  if (engine::PlatformServices* platform = engine::CurrentPlatform()) platform->Quit();
}

void RateButton::Fields(engine::Schema& schema) { schema.Field("collider2", &RateButton::collider2); }

void RateButton::Start() { collider2 = OwnCollider(*this); }

void RateButton::Update() {
  if (Pressed(collider2)) OpenStorePage(StoreSettings::kAppStoreId, *this);
}

void OpenAppButton::Fields(engine::Schema& schema) {
  schema.Field("collider2", &OpenAppButton::collider2).Field("url", &OpenAppButton::url);
}

void OpenAppButton::Start() { collider2 = OwnCollider(*this); }

void OpenAppButton::Update() {
  // Despite its name, url must hold a store identifier; a web address fails at its colon.
  if (Pressed(collider2)) OpenStorePage(url, *this);
}

}  // namespace penny
