/*
 * Ties each tracing component class to a text name in the registry it is given, so that code
 * holding only the name can refer to the type.
 */
#include "tracing/register_components.h"

#include "engine/scene/component_registry.h"
#include "tracing/pages/letter_tracer.h"
#include "tracing/pages/letter_tracer_animator.h"
#include "tracing/pages/letter_tracer_auto.h"
#include "tracing/pages/letter_tracer_drag.h"
#include "tracing/pages/letter_tracer_draw_mask.h"
#include "tracing/pages/letter_tracer_progress.h"
#include "tracing/pages/letter_tracer_star.h"
#include "tracing/pen/pen.h"
#include "tracing/pen/pen_animator.h"
#include "tracing/pen/pen_blink.h"
#include "tracing/pen/pen_body.h"
#include "tracing/pen/pen_eye.h"
#include "tracing/pen/pen_face.h"
#include "tracing/pen/pen_pose.h"
#include "tracing/pen/pen_pose_manager.h"
#include "tracing/path/simple_bezier_curve.h"
#include "tracing/path/simple_bezier_curve_mesh_generator.h"
#include "tracing/path/simple_bezier_curve_particles_follow.h"
#include "tracing/path/simple_bezier_curve_walker.h"
#include "tracing/pages/single_letter_tracer.h"
#include "tracing/path/update_scale_color.h"
#include "tracing/pages/word_tracer.h"

namespace penny {

// The registry belongs to the caller and is only added to here. A new tracing component needs its
// header included above and a line of its own below.
void RegisterTracingComponents(engine::ComponentRegistry& registry) {
  // The template argument picks the class and the string is its name in scene files, so renaming a
  // class in code does not require changing the string, while changing the string breaks scenes
  // that use the old one.
  registry.Register<SimpleBezierCurve>("SimpleBezierCurve");
  registry.Register<LetterTracer>("LetterTracer");
  registry.Register<SingleLetterTracer>("SingleLetterTracer");
  // This class has no header named after it in the list above; it comes in through one of the
  // others.
  registry.Register<NumberTracer>("NumberTracer");
  registry.Register<WordTracer>("WordTracer");
  registry.Register<LetterTracerStar>("LetterTracerStar");
  registry.Register<LetterTracerDrag>("LetterTracerDrag");
  registry.Register<LetterTracerProgress>("LetterTracerProgress");
  registry.Register<LetterTracerDrawMask>("LetterTracerDrawMask");
  registry.Register<LetterTracerAuto>("LetterTracerAuto");
  registry.Register<LetterTracerAnimator>("LetterTracerAnimator");
  registry.Register<PenFace>("PenFace");
  registry.Register<PenAnimator>("PenAnimator");
  registry.Register<PenBlink>("PenBlink");
  registry.Register<Pen>("Pen");
  registry.Register<PenPose>("PenPose");
  // Declared in the same header as PenPose, but registered separately because it is a component in
  // its own right.
  registry.Register<PenArm>("PenArm");
  registry.Register<PenBody>("PenBody");
  registry.Register<PenPoseManager>("PenPoseManager");
  registry.Register<PenEye>("PenEye");
  registry.Register<SimpleBezierCurveWalker>("SimpleBezierCurveWalker");
  registry.Register<SimpleBezierCurveParticlesFollow>("SimpleBezierCurveParticlesFollow");
  registry.Register<SimpleBezierCurveMeshGenerator>("SimpleBezierCurveMeshGenerator");
  registry.Register<UpdateScaleColor>("UpdateScaleColor");
}

}  // namespace penny
