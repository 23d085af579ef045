#pragma once
// GLSL sources of the scene passes, without the #version line (see
// shader_program.h). Each stage is kFrame + its own source; kFrame holds the
// per-frame uniform block and the shared colour, fog and light functions.

namespace rw::render::shaders {

extern const char* const kFrame;
extern const char* const kLitVertex;
extern const char* const kLitFragment;
extern const char* const kGroundVertex;
extern const char* const kGroundFragment;
extern const char* const kSkyVertex;
extern const char* const kSkyFragment;
extern const char* const kShadowVertex;
extern const char* const kShadowFragment;
extern const char* const kParticleVertex;
extern const char* const kParticleFragment;

}  // namespace rw::render::shaders
