#pragma once

#include <memory>
#include <string>

#include "engine/core/notice.h"

namespace engine {

enum class AdvertFormat { Interstitial, Rewarded };

// What one load asks for. The app is for children: it marks every request.
struct AdvertRequest {
  bool childDirected = false;
};

// One advert of one unit id, made by an AdvertSdk (advert_sdk.h). A load ends in `loaded` or
// `failedToLoad`, once; a shown advert takes the screen at once, the app runs on underneath,
// and `closed` comes once when it leaves. Events come on the main thread. Dropping the last
// reference to a handle cancels what it had pending: no event comes after that.
class Advert : public std::enable_shared_from_this<Advert> {
 public:
  enum class State { Idle, Loading, Loaded, Failed, Showing, Closed };

  Notice<> loaded;
  Notice<const std::string&> failedToLoad;  // why, for the log
  Notice<> closed;

  Advert(AdvertFormat format, std::string unitId) : format_(format), unitId_(std::move(unitId)) {}
  virtual ~Advert() = default;
  Advert(const Advert&) = delete;
  Advert& operator=(const Advert&) = delete;

  AdvertFormat format() const { return format_; }
  const std::string& unitId() const { return unitId_; }
  State state() const { return state_; }

  // From Idle, or again after a failure; otherwise logged and ignored.
  void Load(const AdvertRequest& request);
  // Only a loaded advert shows; false when nothing was shown.
  bool Show();

 protected:
  virtual void BeginLoad(const AdvertRequest& request) = 0;
  // False when the SDK could not put the advert on screen after all.
  virtual bool BeginShow() = 0;

  // The SDK's answers. Out of turn (no load pending, nothing on screen) they do nothing, so a
  // late or repeated answer can never raise an event twice.
  void FinishLoad(bool ok, const std::string& reason = "");
  void FinishShow();

 private:
  AdvertFormat format_;
  std::string unitId_;
  State state_ = State::Idle;
};

const char* ToString(AdvertFormat format);
const char* ToString(Advert::State state);

}  // namespace engine
