/*
 * Registers no fields with the schema, since the component declares none.
 */
#include "tracing/path/simple_bezier_curve_mesh_generator.h"

namespace penny {

void SimpleBezierCurveMeshGenerator::Fields(engine::Schema&) {}

}  // namespace penny
