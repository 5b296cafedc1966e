/*
 * Ties the drawing page's component classes to the names under which the registry knows them.
 */
#include "drawing/register_components.h"

#include "drawing/me_drawing_overlay.h"
#include "drawing/me_drawing_sprite.h"
#include "drawing/me_drawing_tools.h"
#include "engine/scene/component_registry.h"

namespace penny {

void RegisterDrawingComponents(engine::ComponentRegistry& registry) {
  // Each string matches its class name, but the two are separate: renaming a class leaves its
  // string as it was, and changing a string breaks scene files that use the old one.
  registry.Register<MeDrawingSprite>("MeDrawingSprite");
  registry.Register<MeDrawingTool>("MeDrawingTool");
  registry.Register<MeDrawingBrushSizeButton>("MeDrawingBrushSizeButton");
  registry.Register<MeDrawingColorSelector>("MeDrawingColorSelector");
  registry.Register<MeDrawingRest>("MeDrawingRest");
  registry.Register<MeDrawingUndo>("MeDrawingUndo");
  registry.Register<MeDrawingSetClearOverlay>("MeDrawingSetClearOverlay");
  registry.Register<MeDrawingSetLetter>("MeDrawingSetLetter");
  registry.Register<MeDrawingSetNumber>("MeDrawingSetNumber");
  registry.Register<MeDrawingOverlayGenerator>("MeDrawingOverlayGenerator");
  registry.Register<MeDrawingOverlayItem>("MeDrawingOverlayItem");
}

}  // namespace penny
