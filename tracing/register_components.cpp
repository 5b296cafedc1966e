#include "tracing/register_components.h"

#include "engine/scene/component_registry.h"
#include "tracing/letter_tracer.h"
#include "tracing/letter_tracer_animator.h"
#include "tracing/letter_tracer_auto.h"
#include "tracing/letter_tracer_drag.h"
#include "tracing/letter_tracer_draw_mask.h"
#include "tracing/letter_tracer_progress.h"
#include "tracing/letter_tracer_star.h"
#include "tracing/pen.h"
#include "tracing/pen_animator.h"
#include "tracing/pen_blink.h"
#include "tracing/pen_body.h"
#include "tracing/pen_eye.h"
#include "tracing/pen_face.h"
#include "tracing/pen_pose.h"
#include "tracing/pen_pose_manager.h"
#include "tracing/simple_bezier_curve.h"
#include "tracing/simple_bezier_curve_mesh_generator.h"
#include "tracing/simple_bezier_curve_particles_follow.h"
#include "tracing/simple_bezier_curve_walker.h"
#include "tracing/single_letter_tracer.h"
#include "tracing/update_scale_color.h"
#include "tracing/word_tracer.h"

namespace penny {

void RegisterTracingComponents(engine::ComponentRegistry& registry) {
  registry.Register<SimpleBezierCurve>("SimpleBezierCurve");
  registry.Register<LetterTracer>("LetterTracer");
  registry.Register<SingleLetterTracer>("SingleLetterTracer");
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
