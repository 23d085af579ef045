/*
 * Renders the depth of the shadow casters as the sun sees them and offers it to the scene shaders
 * as a comparison texture with a world-to-map matrix. init() creates the program, texture and
 * framebuffer once. For a frame, fit() places the map, begin(), draw() and end() fill it, and
 * bindForSampling() makes it readable. fit() comes before begin() and reaches(), which work from
 * the matrix, middle and sun direction it stored.
 */
#include "platform/render/shadow_map.h"

#include <cmath>

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>

namespace rw::render {
namespace {

// The far plane lies at twice this, so depth covers 119.5 m on the sun's side of the middle and
// 120 m beyond it.
constexpr float kDepthReach = 120.0f;  // metres from the sun's eye to behind the map's middle

const char* const kDepthVertex = R"(
layout(location = 0) in vec3 aPosition;
uniform mat4 uModel;
uniform mat4 uLight;
void main() { gl_Position = uLight * (uModel * vec4(aPosition, 1.0)); }
)";

const char* const kDepthFragment = R"(
precision highp float;
out vec4 fragColor;
void main() { fragColor = vec4(1.0); }
)";

}  // namespace

ShadowMap::~ShadowMap() {
  if (depth_) glDeleteTextures(1, &depth_);
  if (framebuffer_) glDeleteFramebuffers(1, &framebuffer_);
}

bool ShadowMap::init(std::string* error) {
  if (!program_.build("shadow map", kDepthVertex, kDepthFragment, error)) return false;
  modelUniform_ = program_.uniform("uModel");
  lightUniform_ = program_.uniform("uLight");
  glGenTextures(1, &depth_);
  glBindTexture(GL_TEXTURE_2D, depth_);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, kSize, kSize, 0, GL_DEPTH_COMPONENT, GL_UNSIGNED_INT, nullptr);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  // Lookups return the result of comparing a reference depth with the stored one, which linear
  // filtering can blend into softer edges.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
  glGenFramebuffers(1, &framebuffer_);
  glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
  glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, depth_, 0);
  // The framebuffer has a depth attachment only, so colour output is switched off for drawing and
  // reading.
  const GLenum none = GL_NONE;
  glDrawBuffers(1, &none);
  glReadBuffer(GL_NONE);
  const GLenum status = glCheckFramebufferStatus(GL_FRAMEBUFFER);
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  glBindTexture(GL_TEXTURE_2D, 0);
  if (status != GL_FRAMEBUFFER_COMPLETE) {
    if (error) *error = "render: the sun's shadow map cannot be drawn into (framebuffer status " + std::to_string(status) + ")";
    // Zeroing the name makes ready() false; the depth texture stays for the destructor to delete.
    glDeleteFramebuffers(1, &framebuffer_);
    framebuffer_ = 0;
    return false;
  }
  return true;
}

void ShadowMap::fit(glm::vec3 eye, glm::vec3 forward, glm::vec3 sunDirection) {
  glm::vec3 flat{forward.x, 0.0f, forward.z};
  // A camera looking straight up or down has no horizontal direction; the zero vector then centres
  // the map on the eye instead of normalising a null length.
  flat = glm::length(flat) > 1e-4f ? glm::normalize(flat) : glm::vec3(0.0f);
  sun_ = sunDirection;
  // Straight down the sun's rays the map cannot be turned by `up`; any other axis does then.
  const glm::vec3 up = std::abs(sunDirection.y) > 0.99f ? glm::vec3(0, 0, 1) : glm::vec3(0, 1, 0);
  const glm::mat4 turn = glm::lookAt(glm::vec3(0.0f), -sunDirection, up);
  // Snapped in the sun's own view to whole texels, so a moving camera does not make the edges crawl.
  const float texel = 2.0f * kRadius / float(kSize);
  glm::vec3 inSun = glm::vec3(turn * glm::vec4(eye + flat * kAhead, 1.0f));
  inSun.x = std::floor(inSun.x / texel) * texel;
  inSun.y = std::floor(inSun.y / texel) * texel;
  middle_ = glm::vec3(glm::inverse(turn) * glm::vec4(inSun, 1.0f));
  // Uses the same `up` as `turn`, so the view's axes match those the middle was snapped along.
  const glm::mat4 view = glm::lookAt(middle_ + sunDirection * kDepthReach, middle_, up);
  const glm::mat4 projection = glm::ortho(-kRadius, kRadius, -kRadius, kRadius, 0.5f, kDepthReach * 2.0f);
  lightViewProj_ = projection * view;
  // Scales first, then shifts: -1 becomes -0.5 + 0.5 = 0 and 1 becomes 1.
  const glm::mat4 toUnit = glm::translate(glm::mat4(1.0f), glm::vec3(0.5f)) * glm::scale(glm::mat4(1.0f), glm::vec3(0.5f));
  worldToMap_ = toUnit * lightViewProj_;
}

bool ShadowMap::reaches(glm::vec3 center, float radius) const {
  // Where the caster's shadow falls on the ground plane through the map's middle, roughly.
  const float height = std::max(center.y - middle_.y, 0.0f);
  // Follows the ray down to the middle's height. With the sun at (0.6, 0.8, 0) and a caster 8 m
  // up, the shadow lands 6 m towards -x. A sun near the horizon would divide by almost zero, so
  // the caster's own place is used.
  const glm::vec3 fall = sun_.y > 0.05f ? center - sun_ * (height / sun_.y) : center;
  const float reach = kRadius + radius;
  const glm::vec2 d{fall.x - middle_.x, fall.z - middle_.z};
  const glm::vec2 e{center.x - middle_.x, center.z - middle_.z};
  return glm::dot(d, d) < reach * reach || glm::dot(e, e) < reach * reach;
}

void ShadowMap::begin() {
  glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
  glViewport(0, 0, kSize, kSize);
  // Scissoring would also limit the clear below, and a closed depth mask would stop it.
  glDisable(GL_SCISSOR_TEST);
  glDisable(GL_BLEND);
  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LEQUAL);
  glDepthMask(GL_TRUE);
  glClear(GL_DEPTH_BUFFER_BIT);
  // Both faces: thin parts (a spoiler, a sign) cast too; the offset keeps lit faces from shadowing themselves.
  glDisable(GL_CULL_FACE);
  glEnable(GL_POLYGON_OFFSET_FILL);
  glPolygonOffset(2.0f, 4.0f);
  program_.use();
  glUniformMatrix4fv(lightUniform_, 1, GL_FALSE, glm::value_ptr(lightViewProj_));
}

void ShadowMap::draw(const glm::mat4& model, GLuint vao, GLsizei count) {
  // Relies on the program begin() made current.
  glUniformMatrix4fv(modelUniform_, 1, GL_FALSE, glm::value_ptr(model));
  glBindVertexArray(vao);
  glDrawElements(GL_TRIANGLES, count, GL_UNSIGNED_INT, nullptr);
}

void ShadowMap::end() {
  glDisable(GL_POLYGON_OFFSET_FILL);
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

void ShadowMap::bindForSampling() const {
  // Unit 0 is made active again so that later binds do not replace the shadow map.
  glActiveTexture(GL_TEXTURE0 + kUnit);
  glBindTexture(GL_TEXTURE_2D, depth_);
  glActiveTexture(GL_TEXTURE0);
}

}  // namespace rw::render
