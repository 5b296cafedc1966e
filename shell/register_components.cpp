/*
 * Ties each shell component type to the name under which scene files can ask for it. The registry
 * is filled in one pass, and nothing here creates a component. Each string repeats its class name
 * letter for letter, but the compiler does not check that: the template argument picks the type
 * and the string is plain data. Renaming a class therefore leaves existing scene data working as
 * long as its string stays put, while changing a string cuts off the scenes that use it. A new
 * shell component needs its own line here before a scene can name it.
 */
#include "shell/register_components.h"

#include "engine/scene/component_registry.h"
#include "shell/ads/me_ads_manager.h"
#include "shell/decoration/bg_spawner.h"
#include "shell/decoration/box_floater.h"
#include "shell/decoration/camera_look_at.h"
#include "shell/decoration/desactivate_on_start.h"
#include "shell/decoration/ping_pong_move.h"
#include "shell/decoration/rotated_background.h"
#include "shell/decoration/sound_play_time.h"
#include "shell/decoration/star_roator.h"
#include "shell/menu/ballon.h"
#include "shell/menu/ballon_menu.h"
#include "shell/menu/ballons_page.h"
#include "shell/menu/floater.h"
#include "shell/navigation/button_actions.h"
#include "shell/navigation/button_go_to_scene.h"
#include "shell/navigation/open_main_scene.h"
#include "shell/navigation/outward_buttons.h"
#include "shell/navigation/page_buttons.h"
#include "shell/navigation/panel_open_close_button.h"
#include "shell/navigation/scene_loader.h"
#include "shell/screen_fit/aspect_ratio_camera_size.h"
#include "shell/screen_fit/aspect_ratio_move.h"
#include "shell/screen_fit/aspect_ratio_placers.h"
#include "shell/screen_fit/aspect_ratio_top_stretch.h"
#include "shell/screen_fit/letter_boxer.h"
#include "shell/settings_controls/select_substraction_buttons.h"
#include "shell/settings_controls/settings_slider.h"
#include "shell/settings_controls/settings_sound_sliders.h"
#include "shell/sound/fire_works.h"
#include "shell/sound/play_sound.h"
#include "shell/sound/sound_effects.h"
#include "shell/sound/theme_music.h"

namespace penny {

void RegisterShellComponents(engine::ComponentRegistry& registry) {
  // PageButton, the base of this type and the next, has no entry because its Step is pure virtual
  // and no object of it can be made. Both derived types forward Fields to the base, so they take
  // the same scene keys.
  registry.Register<GoNextButton>("GoNextButton");
  registry.Register<GoPreviousButton>("GoPreviousButton");
  registry.Register<ButtonGoToScene>("ButtonGoToScene");
  registry.Register<ButtonActions>("ButtonActions");
  registry.Register<OpenMainScene>("OpenMainScene");
  registry.Register<ExitButton>("ExitButton");
  registry.Register<RateButton>("RateButton");
  registry.Register<OpenAppButton>("OpenAppButton");
  registry.Register<PanelOpenCloseButton>("PanelOpenCloseButton");
  registry.Register<SceneLoader>("SceneLoader");
  registry.Register<SettingsSlider>("SettingsSlider");
  registry.Register<SettingsSoundEffects>("SettingsSoundEffects");
  registry.Register<SettingsSoundMusic>("SettingsSoundMusic");
  registry.Register<SelectSubstractionButtons>("SelectSubstractionButtons");
  // Holds three camera sizes and does no placing. It still needs a name here, because a prefab
  // carries it as a component for AspectRatioCameraSize to refer to.
  registry.Register<AspectRatioCameraSettings>("AspectRatioCameraSettings");
  registry.Register<AspectRatioCameraSize>("AspectRatioCameraSize");
  registry.Register<AspectRatioMoveX>("AspectRatioMoveX");
  registry.Register<AspectRatioMoveY>("AspectRatioMoveY");
  registry.Register<AspectRatioBottomCenterPlacer>("AspectRatioBottomCenterPlacer");
  // The spelling "Cornor" belongs to the class and the registered name alike, so scene data has to
  // use it too.
  registry.Register<AspectRatioBottomLeftCornorPlacer>("AspectRatioBottomLeftCornorPlacer");
  registry.Register<AspectRatioBottomRightCornorPlacer>("AspectRatioBottomRightCornorPlacer");
  registry.Register<AspectRatioTopCenterPlacer>("AspectRatioTopCenterPlacer");
  registry.Register<AspectRatioTopLeftCornorPlacer>("AspectRatioTopLeftCornorPlacer");
  registry.Register<AspectRatioTopRightCornorPlacer>("AspectRatioTopRightCornorPlacer");
  registry.Register<AspectRatioTopStretch>("AspectRatioTopStretch");
  registry.Register<LetterBoxer>("LetterBoxer");
  registry.Register<BGSpawner>("BGSpawner");
  registry.Register<BoxFloater>("BoxFloater");
  registry.Register<RotatedBackground>("RotatedBackground");
  registry.Register<StarRoator>("StarRoator");
  registry.Register<PingPongMove>("PingPongMove");
  registry.Register<CameraLookAt>("CameraLookAt");
  registry.Register<DesactivateOnStart>("DesactivateOnStart");
  registry.Register<SoundPlayTime>("SoundPlayTime");
  registry.Register<Floater>("Floater");
  registry.Register<Ballon>("Ballon");
  registry.Register<BallonMenu>("BallonMenu");
  registry.Register<BallonsPage>("BallonsPage");
  registry.Register<SoundEffects>("SoundEffects");
  registry.Register<PlaySound>("PlaySound");
  registry.Register<FireWorks>("FireWorks");
  registry.Register<ThemeMusic>("ThemeMusic");
  registry.Register<ThemeMusicVolume>("ThemeMusicVolume");
  registry.Register<MeAdsManager>("MeAdsManager");
}

}  // namespace penny
