/*
 * Collects a frame's draws in lists and turns them into OpenGL calls in one go. beginFrame empties
 * the lists and fills the frame block, the draw methods only append, and endScene groups like
 * meshes into instanced calls, draws the sun's shadow map, uploads the shared buffers and runs the
 * passes in a fixed order. Meshes are uploaded when first drawn and again when their revision
 * changes; shader variants are built when first needed. init must succeed, with a GL context
 * current, before a scene is ended.
 */
#include "platform/render/renderer.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

#include <glm/gtc/matrix_inverse.hpp>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>

#include "platform/engine/log.h"
#include "platform/render/gl.h"
#include "platform/render/shader_features.h"
#include "platform/render/shader_program.h"
#include "platform/render/shaders.h"
#include "platform/render/shadow_map.h"
#include "platform/render/stream_buffer.h"
#include "platform/render/vertex_indexing.h"
#include "platform/render/surface_textures_gl.h"
#include "platform/scene/frustum.h"

namespace rw::render {
namespace {

constexpr GLuint kFrameBinding = 0;
static_assert(kMaxPointLights == 8, "the Frame block in shaders.cpp holds 8 point lights");

// Mirrors the std140 block `Frame` in shaders.cpp, field for field.
struct FrameBlock {
  // Only vec4 and mat4 members are used, so the C++ layout matches std140 without padding added by
  // hand.
  glm::mat4 viewProj{1.0f};
  glm::mat4 invViewProj{1.0f};
  glm::vec4 cameraPos{0.0f};
  glm::vec4 cameraRight{0.0f};
  glm::vec4 cameraUp{0.0f};
  glm::vec4 sunDir{0.0f};
  glm::vec4 sunColor{0.0f};
  // w holds the cloud cover, 0 to 1, which also decides whether the sky is drawn with clouds.
  glm::vec4 ambient{0.0f};
  glm::vec4 fogColor{0.0f};
  // x is where the fog starts and y where it ends.
  glm::vec4 fogRange{0.0f};
  glm::vec4 skyTop{0.0f};
  glm::vec4 skyHorizon{0.0f};
  glm::vec4 pointLightCount{0.0f};  // x
  glm::vec4 pointLightPosRange[kMaxPointLights]{};
  glm::vec4 pointLightColor[kMaxPointLights]{};  // linear, times intensity; w 1 / range squared
  glm::mat4 shadowMatrix{1.0f};
  // xyz is the middle of the area the sun's shadow map covers and w its radius; a w of 0 means no
  // map this frame.
  glm::vec4 shadowArea{0.0f};
  glm::vec4 shadowParams{0.0f};
  // x is how strongly the stars show, 0 by day; yzw is the colour of the clouds.
  glm::vec4 skyExtra{0.0f};
};

struct GpuMesh {
  GLuint vao = 0;
  GLuint vbo = 0;
  GLuint ebo = 0;
  GLsizei count = 0;  // indices, three a triangle
  // The library's revision last uploaded. 0 stands for nothing uploaded yet, so upload() counts on
  // the library's revisions starting above 0.
  uint64_t revision = 0;
};

// One queued draw. It keeps its own copy of the material, so the caller's may change or go away
// before endScene.
struct MeshDraw {
  MeshId mesh;
  glm::mat4 model;
  Material material;
  float depth;  // along the view direction
};

// Per copy of a mesh in one instanced draw; mirrors the instance attributes of kLitVertex. The tint is linear.
struct Instance {
  glm::mat4 model;
  glm::mat3 normalMatrix;
  glm::vec4 tint;
};
// A matrix takes one location a column: the model has 3 to 6, the normal matrix 7 to 9, and the
// tint follows at 10.
constexpr GLuint kInstanceModel = 3, kInstanceNormal = 7, kInstanceTint = 10;

// Copies of one mesh in one material, drawn in one call.
struct DrawGroup {
  MeshId mesh;
  // Points into the opaque or transparent list, so those must not grow between grouping and
  // drawing.
  const Material* material;
  bool mirrored;
  // Index into Impl::instances, where the group's copies lie one after another.
  size_t firstInstance;
  GLsizei count;
  float depth;  // of its first copy
};

// A mirrored transform flips the winding the culling relies on.
bool mirrored(const glm::mat4& model) { return glm::determinant(glm::mat3(model)) < 0.0f; }

// Whether two draws can share one instanced call: all but the tint, which goes per copy.
bool sameGroup(const MeshDraw& a, bool aMirrored, const MeshDraw& b, bool bMirrored) {
  const Material& x = a.material;
  const Material& y = b.material;
  return a.mesh == b.mesh && aMirrored == bMirrored && x.texture == y.texture && x.textureScale == y.textureScale &&
         x.objectMapping == y.objectMapping && x.faceted == y.faceted && x.specular == y.specular &&
         x.shininess == y.shininess && x.emissive == y.emissive;
}

// A strict order over what sameGroup compares, so equal draws sort next to each other.
bool groupBefore(const MeshDraw& a, bool aMirrored, const MeshDraw& b, bool bMirrored) {
  // Keep the fields the same as in sameGroup. One that is checked there but left out here would
  // make differing draws tie, and they could mix in the sort and break up into needless calls.
  const Material& x = a.material;
  const Material& y = b.material;
  return std::tie(a.mesh, aMirrored, x.texture, x.textureScale.x, x.textureScale.y, x.objectMapping, x.faceted,
                  x.specular, x.shininess, x.emissive) < std::tie(b.mesh, bMirrored, y.texture, y.textureScale.x,
                                                                  y.textureScale.y, y.objectMapping, y.faceted,
                                                                  y.specular, y.shininess, y.emissive);
}

// One drawParticles call: a range of Impl::particles, and the style that decides which pass draws
// it.
struct ParticleBatch {
  size_t first;
  size_t count;
  ParticleStyle style;
};

// Feeds the per-particle attributes set in particlePass: position and size at location 1, colour
// at 2, rotation at 3.
struct ParticleInstance {
  glm::vec4 positionSize;
  glm::vec4 color;
  float rotation;
};

// Approximates sRGB decoding by a power of 2.2, so 0.5 becomes about 0.218. Negative input is
// raised to 0 first, as pow has no real result for it.
glm::vec3 linear(glm::vec3 srgb) { return glm::pow(glm::max(srgb, glm::vec3(0.0f)), glm::vec3(2.2f)); }

// Turns +y onto `normal` by the shortest arc.
glm::mat4 alignUp(glm::vec3 normal) {
  const glm::vec3 up{0, 1, 0};
  const float length = glm::length(normal);
  // A zero normal has no direction to turn to, so the ground counts as level.
  if (length < 1e-6f) return glm::mat4(1.0f);
  normal /= length;
  const glm::vec3 axis = glm::cross(up, normal);
  const float s = glm::length(axis);
  // A normal parallel to up leaves no axis to turn about: pointing up needs no turn, pointing down
  // is a half turn about x.
  if (s < 1e-6f) return normal.y > 0 ? glm::mat4(1.0f) : glm::rotate(glm::mat4(1.0f), glm::pi<float>(), {1, 0, 0});
  // The cross product's length is the sine and the dot product the cosine. A normal of (1, 0, 0)
  // gives atan2(1, 0), 90 degrees about -z.
  return glm::rotate(glm::mat4(1.0f), std::atan2(s, glm::dot(up, normal)), axis / s);
}

// Neighbouring vertices mostly share a colour (a batch bakes one per member), so each run is converted once.
void toLinearColors(std::vector<Vertex>& vertices) {
  // No ordinary colour is -1, so the first vertex is converted rather than taken for a repeat.
  glm::vec4 lastIn{-1.0f}, lastOut{0.0f};
  for (Vertex& v : vertices) {
    if (v.color != lastIn) {
      lastIn = v.color;
      // Alpha is a coverage, not a colour, and passes through unchanged.
      lastOut = glm::vec4(linear(glm::vec3(v.color)), v.color.a);
    }
    v.color = lastOut;
  }
}

// Clouds take the colour of the light: white at noon, orange at sunset, grey-blue by moonlight.
glm::vec3 cloudLight(const Environment& environment) {
  const glm::vec3 light = linear(environment.sunColor) * 0.8f + linear(environment.ambient) * 0.6f;
  // The square root lifts the linear sum back towards display brightness: 0.25 becomes 0.5.
  return glm::clamp(glm::sqrt(light), glm::vec3(0.0f), glm::vec3(1.0f));
}

constexpr float kContactShadowShare = 0.35f;  // of a blob shadow kept where the sun's shadow map covers it
constexpr float kFlatCaster = 0.1f;           // metres: a thing thinner than this casts no shadow worth drawing

}  // namespace

// The features each family of programs is built in every combination of.
constexpr unsigned kLitFeatures = kFaceted | kSurfaceWorld | kSurfaceObject | kSunShadow | kPointLights;
// The ground is textured along the world's axes only, hence no object mapping or facets here.
constexpr unsigned kGroundFeatures = kSurfaceWorld | kSunShadow | kPointLights;
constexpr unsigned kSkyFeatures = kClouds | kStars;

// A program with its uniform locations, looked up once after linking. OpenGL ignores a set to
// location -1, so a uniform that a variant does not use does no harm.
struct LitProgram {
  ShaderProgram program;
  GLint material = -1, surfaceScale = -1, surfaceMean = -1;
};

struct GroundProgram {
  ShaderProgram program;
  GLint area = -1, grass = -1, dry = -1, dirt = -1, dirtAmount = -1, surfaceScale = -1, surfaceMean = -1;
};

struct Renderer::Impl {
  // By feature mask (shader_features.h); only the masks within each family's features are built.
  std::array<LitProgram, kShaderVariants> lit;
  std::array<GroundProgram, kShaderVariants> ground;
  std::array<ShaderProgram, kShaderVariants> sky;
  std::array<bool, kShaderVariants> variantFailed{};
  ShaderProgram shadow, particle;
  GLint shadowModel = -1, shadowOpacity = -1;
  GLint particleSoft = -1;
  SurfaceTexturesGl surfaces;
  ShadowMap sunShadow;
  bool sunShadowsOn = true;
  bool instancing = true;

  // emptyVao has no attributes; a core profile still wants a vertex array bound for the sky's
  // triangle. The other two both read the corners in quadVbo.
  GLuint emptyVao = 0, quadVao = 0, quadVbo = 0, particleVao = 0;
  StreamBuffer frameUbo{GL_UNIFORM_BUFFER}, particleVbo{GL_ARRAY_BUFFER}, instanceVbo{GL_ARRAY_BUFFER};
  std::vector<GpuMesh> gpu;  // by MeshId - 1

  FrameBlock block;
  // Set by beginFrame and cleared by endScene, so a second endScene in a row draws nothing.
  bool frameOpen = false;
  bool sky_ = false;
  std::optional<GroundStyle> groundStyle;
  // Reach of the ground when its style gives none, worked out in beginFrame.
  float groundHalfExtent = 0.0f;
  std::vector<MeshDraw> opaque, transparent;
  std::vector<MeshDraw> shadowOnly;  // drawn into the sun's shadow map alone
  // This frame's instanced draws in the order they are drawn, and their copies.
  std::vector<DrawGroup> opaqueGroups, transparentGroups;
  std::vector<Instance> instances;
  // Indices into the list being grouped. The opaque and transparent lists use it in turn, so it
  // holds for the last one marked only.
  std::vector<uint32_t> order;
  std::vector<uint8_t> mirror;  // by draw: mirrored(model)
  std::vector<std::pair<glm::mat4, float>> shadows;
  std::vector<ParticleInstance> particles;
  std::vector<ParticleBatch> particleBatches;
  bool warnedUnknownMesh = false;

  // Deletes GL objects, so the context must still be current. Handles of 0, left by a mesh never
  // uploaded or an init that stopped early, are skipped.
  ~Impl() {
    for (const GpuMesh& m : gpu) {
      if (m.vbo) glDeleteBuffers(1, &m.vbo);
      if (m.ebo) glDeleteBuffers(1, &m.ebo);
      if (m.vao) glDeleteVertexArrays(1, &m.vao);
    }
    if (quadVbo) glDeleteBuffers(1, &quadVbo);
    for (GLuint vao : {emptyVao, quadVao, particleVao})
      if (vao) glDeleteVertexArrays(1, &vao);
  }

  // Puts the feature defines and the Frame block in front of both stages; FRAGMENT_STAGE tells the
  // fragment source which one it is. The block's binding point and the samplers' texture units
  // never change, so they are set once here. The program is left in use.
  bool build(ShaderProgram& program, const std::string& name, const char* vs, const char* fs, std::string* error,
             unsigned features = 0) {
    const std::string defines = featureDefines(features);
    if (!program.build(name, defines + shaders::kFrame + vs, defines + "#define FRAGMENT_STAGE\n" + shaders::kFrame + fs,
                       error))
      return false;
    program.bindBlock("Frame", kFrameBinding);
    // glUniform1i writes to the program in use, so this comes before the sampler units are set.
    program.use();
    glUniform1i(program.uniform("uSurface"), SurfaceTexturesGl::kUnit);
    glUniform1i(program.uniform("uShadowMap"), ShadowMap::kUnit);
    return true;
  }

  // A mask is valid when it holds no feature from outside the family and does not ask for world
  // and object mapping at once.
  static bool validVariant(unsigned mask, unsigned family) {
    return (mask & ~family) == 0 && !((mask & kSurfaceWorld) && (mask & kSurfaceObject));
  }

  // Line breaks in the defines become semicolons, so the name stays on one line in messages.
  static std::string variantName(const char* family, unsigned mask) {
    std::string name = family;
    for (char c : featureDefines(mask)) name += c == '\n' ? ';' : c;
    return name;
  }

  // The variants are built the first time a frame needs them. One that does
  // not build (it is the same source as the plain one, so it should not)
  // logs once and draws with the plain program.
  const LitProgram& litProgram(unsigned mask) {
    LitProgram& p = lit[mask];
    // An id of 0 means not built. A failed mask is remembered so that it is not compiled again on
    // every draw, and init has built lit[0] to fall back on.
    if (!p.program.id() && !variantFailed[mask] && !buildLit(p, mask, nullptr)) variantFailed[mask] = true;
    return p.program.id() ? p : lit[0];
  }

  const GroundProgram& groundProgram(unsigned mask) {
    GroundProgram& p = ground[mask];
    if (!p.program.id() && !variantFailed[mask] && !buildGround(p, mask, nullptr)) variantFailed[mask] = true;
    return p.program.id() ? p : ground[0];
  }

  const ShaderProgram& skyProgram(unsigned mask) {
    ShaderProgram& p = sky[mask];
    if (!p.id() && !variantFailed[mask] && !buildSky(p, mask, nullptr)) variantFailed[mask] = true;
    return p.id() ? p : sky[0];
  }

  bool buildLit(LitProgram& p, unsigned mask, std::string* error) {
    if (!buildLogged(p.program, variantName("lit", mask), shaders::kLitVertex, shaders::kLitFragment, mask, error))
      return false;
    // Locations can differ from one linked program to the next, so each variant looks up its own.
    p.material = p.program.uniform("uMaterial");
    p.surfaceScale = p.program.uniform("uSurfaceScale");
    p.surfaceMean = p.program.uniform("uSurfaceMean");
    return true;
  }

  bool buildGround(GroundProgram& p, unsigned mask, std::string* error) {
    if (!buildLogged(p.program, variantName("ground", mask), shaders::kGroundVertex, shaders::kGroundFragment, mask,
                     error))
      return false;
    p.area = p.program.uniform("uGround");
    p.grass = p.program.uniform("uGrass");
    p.dry = p.program.uniform("uGrassDry");
    p.dirt = p.program.uniform("uDirt");
    p.dirtAmount = p.program.uniform("uDirtAmount");
    p.surfaceScale = p.program.uniform("uSurfaceScale");
    p.surfaceMean = p.program.uniform("uSurfaceMean");
    return true;
  }

  bool buildSky(ShaderProgram& p, unsigned mask, std::string* error) {
    return buildLogged(p, variantName("sky", mask), shaders::kSkyVertex, shaders::kSkyFragment, mask, error);
  }

  // Builds and, when the caller does not take the error, logs it.
  bool buildLogged(ShaderProgram& program, const std::string& name, const char* vs, const char* fs, unsigned mask,
                   std::string* error) {
    std::string reason;
    const bool built = build(program, name, vs, fs, &reason, mask);
    if (!built && error) *error = reason;
    else if (!built) logLine("render: " + reason + "; drawn with the plain program");
    return built;
  }

  // Every variant there is, into `error` at the first that fails.
  bool buildAllVariants(std::string* error) {
    // Each mask is tried for all three families. Programs that init or an earlier frame has built
    // are kept.
    for (unsigned mask = 0; mask < kShaderVariants; ++mask) {
      if (validVariant(mask, kLitFeatures) && !lit[mask].program.id() && !buildLit(lit[mask], mask, error)) return false;
      if (validVariant(mask, kGroundFeatures) && !ground[mask].program.id() && !buildGround(ground[mask], mask, error))
        return false;
      if (validVariant(mask, kSkyFeatures) && !sky[mask].id() && !buildSky(sky[mask], mask, error)) return false;
    }
    return true;
  }

  // The sun's shadow map, when this frame has one, and its point lights.
  unsigned frameFeatures() const {
    // Call after sunShadowPass has settled shadowArea for this frame; before that it would still
    // tell of the frame before.
    return (block.shadowArea.w > 0.0f ? kSunShadow : 0u) | pointLightFeatures(int(block.pointLightCount.x));
  }

  unsigned surfaceFeatures(TextureId texture, bool objectAxes) {
    // Without a usable texture no feature is added, and the plain variant draws the thing.
    if (!surfaces.usable(texture)) return 0;
    return objectAxes ? kSurfaceObject : kSurfaceWorld;
  }

  // Returns the mesh's buffers, sending the vertices first if the library's revision is not the
  // one last uploaded. Null for an unknown id, which is logged once in the renderer's life. Use
  // the pointer before uploading another mesh, as that may resize the list and move its entries.
  const GpuMesh* upload(const MeshLibrary& meshes, MeshId id) {
    if (!meshes.contains(id)) {
      if (!warnedUnknownMesh) logLine("render: draw of unknown mesh " + std::to_string(id) + " skipped");
      warnedUnknownMesh = true;
      return nullptr;
    }
    // Ids start at 1: mesh 5 sits in slot 4 and needs a list of at least 5.
    if (gpu.size() < id) gpu.resize(id);
    GpuMesh& m = gpu[id - 1];
    const uint64_t revision = meshes.revision(id);
    if (m.revision == revision) return &m;
    IndexedVertices indexed = indexVertices(meshes.vertices(id));
    toLinearColors(indexed.vertices);
    if (!m.vao) {
      glGenVertexArrays(1, &m.vao);
      glGenBuffers(1, &m.vbo);
      glGenBuffers(1, &m.ebo);
      // The vertex array records the element buffer bound while it is bound itself, so it comes
      // first. The GL_ARRAY_BUFFER binding is not recorded, but each attribute pointer remembers
      // the buffer that was bound when it was set.
      glBindVertexArray(m.vao);
      glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, m.ebo);
      glBindBuffer(GL_ARRAY_BUFFER, m.vbo);
      glEnableVertexAttribArray(0);
      glEnableVertexAttribArray(1);
      glEnableVertexAttribArray(2);
      glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(Vertex), reinterpret_cast<void*>(offsetof(Vertex, position)));
      glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, sizeof(Vertex), reinterpret_cast<void*>(offsetof(Vertex, normal)));
      glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, sizeof(Vertex), reinterpret_cast<void*>(offsetof(Vertex, color)));
      // A divisor of 1 moves these attributes on once per copy instead of once per vertex.
      // pointInstances sets their pointers later, since they change from call to call.
      for (GLuint attribute = kInstanceModel; attribute <= kInstanceTint; ++attribute) {
        glEnableVertexAttribArray(attribute);
        glVertexAttribDivisor(attribute, 1);
      }
    } else {
      // This also brings back the mesh's own element buffer, so the indices below go to the right
      // place.
      glBindVertexArray(m.vao);
      glBindBuffer(GL_ARRAY_BUFFER, m.vbo);
    }
    // A mesh changed after its first upload keeps changing (damage), hence DYNAMIC.
    const GLenum usage = m.revision == 0 ? GL_STATIC_DRAW : GL_DYNAMIC_DRAW;
    glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(indexed.vertices.size() * sizeof(Vertex)), indexed.vertices.data(), usage);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(indexed.indices.size() * sizeof(uint32_t)), indexed.indices.data(),
                 usage);
    m.count = GLsizei(indexed.indices.size());
    m.revision = revision;
    return &m;
  }

  // ---------------------------------------------------------------- passes
  // endScene runs these in order; each sets the GL state it draws with.

  // Clears to the fog colour and uploads the frame block and this frame's particles.
  void beginPasses(glm::ivec2 viewport) {
    // Drawing the shadow map may have left another target and viewport bound, so both are set back
    // to the window's.
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glViewport(0, 0, viewport.x, viewport.y);
    glDisable(GL_SCISSOR_TEST);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glFrontFace(GL_CCW);
    glCullFace(GL_BACK);
    // glClear obeys the depth mask: with writes off, the last frame's depth would stay.
    glDepthMask(GL_TRUE);
    const glm::vec4 clear = block.fogColor;
    glClearColor(clear.r, clear.g, clear.b, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);

    // The block goes up after sunShadowPass, which fills in its shadow fields.
    frameUbo.write(&block, sizeof(FrameBlock));
    glBindBufferBase(GL_UNIFORM_BUFFER, kFrameBinding, frameUbo.buffer());
    if (block.shadowArea.w > 0.0f) sunShadow.bindForSampling();

    if (!particles.empty()) particleVbo.write(particles.data(), particles.size() * sizeof(ParticleInstance));
    // The copies of all groups share one buffer, and each group finds its own by firstInstance.
    if (!instances.empty()) instanceVbo.write(instances.data(), instances.size() * sizeof(Instance));
  }

  // Makes one group of order[from, to) and appends its copies to `instances`. Material, mirroring
  // and depth are taken from the first draw of the run, so the sort before it decides which depth
  // stands for the group.
  void addInstances(const std::vector<MeshDraw>& draws, size_t from, size_t to, std::vector<DrawGroup>& groups) {
    const MeshDraw& first = draws[order[from]];
    groups.push_back(
        {first.mesh, &first.material, mirror[order[from]] != 0, instances.size(), GLsizei(to - from), first.depth});
    for (size_t i = from; i < to; ++i) {
      const MeshDraw& d = draws[order[i]];
      const glm::vec4 tint{linear(glm::vec3(d.material.tint)), d.material.tint.a};
      // The inverse transpose keeps normals at right angles to their surface under uneven scaling,
      // where the model matrix alone would tilt them.
      instances.push_back({d.model, glm::inverseTranspose(glm::mat3(d.model)), tint});
    }
  }

  // Splits `draws`, taken in `order`, into runs that can share a call.
  template <class Emit>
  void forEachRun(const std::vector<MeshDraw>& draws, Emit emit) {
    // Draws A, A, B give the runs [0, 2) and [2, 3). With instancing off `to` never moves on, so
    // each draw is a run of its own; an empty list emits nothing.
    for (size_t from = 0; from < order.size();) {
      size_t to = from + 1;
      while (instancing && to < order.size() &&
             sameGroup(draws[order[from]], mirror[order[from]] != 0, draws[order[to]], mirror[order[to]] != 0))
        ++to;
      emit(from, to);
      from = to;
    }
  }

  // Flags the mirrored draws of one list and resets `order` to 0, 1, 2 and so on. Has to come
  // before the sort, which looks up both.
  void markMirrored(const std::vector<MeshDraw>& draws) {
    mirror.resize(draws.size());
    for (size_t i = 0; i < draws.size(); ++i) mirror[i] = mirrored(draws[i].model) ? 1 : 0;
    order.resize(draws.size());
    for (size_t i = 0; i < draws.size(); ++i) order[i] = uint32_t(i);
  }

  // Opaque copies of a mesh in one material share a call; the calls go near
  // to far by their nearest copy, and each call's copies near to far, so
  // hidden pixels still mostly fail the depth test before shading.
  void groupOpaque() {
    opaqueGroups.clear();
    markMirrored(opaque);
    // Draws of one group sort by depth and the rest by group, so a group comes out as a single run
    // with its nearest copy first. Copies of A at 5 and 20 and of B at 10 give the calls A, then
    // B. With instancing off it is a plain sort by depth.
    std::sort(order.begin(), order.end(), [&](uint32_t a, uint32_t b) {
      const MeshDraw& x = opaque[a];
      const MeshDraw& y = opaque[b];
      if (!instancing || sameGroup(x, mirror[a] != 0, y, mirror[b] != 0)) return x.depth < y.depth;
      return groupBefore(x, mirror[a] != 0, y, mirror[b] != 0);
    });
    forEachRun(opaque, [&](size_t from, size_t to) { addInstances(opaque, from, to, opaqueGroups); });
    std::stable_sort(opaqueGroups.begin(), opaqueGroups.end(),
                     [](const DrawGroup& a, const DrawGroup& b) { return a.depth < b.depth; });
  }

  // See-through things must blend far to near: only neighbours in that order share a call.
  void groupTransparent() {
    transparentGroups.clear();
    markMirrored(transparent);
    // A at 30, B at 20 and A at 10 stay three calls, since joining both As would blend one in the
    // wrong order. Equal depths keep the order they were queued in.
    std::stable_sort(order.begin(), order.end(),
                     [&](uint32_t a, uint32_t b) { return transparent[a].depth > transparent[b].depth; });
    forEachRun(transparent, [&](size_t from, size_t to) { addInstances(transparent, from, to, transparentGroups); });
  }

  // Opaque near to far, so hidden pixels fail the depth test before shading.
  void opaquePass(const MeshLibrary& meshes, FrameStats& stats) {
    glDisable(GL_BLEND);
    glDepthMask(GL_TRUE);
    glEnable(GL_CULL_FACE);
    drawMeshes(meshes, opaqueGroups, stats);
  }

  void groundPass(glm::vec3 cameraPosition, FrameStats& stats) {
    if (!groundStyle) return;
    glDisable(GL_BLEND);
    glDepthMask(GL_TRUE);
    glDisable(GL_CULL_FACE);
    const GroundStyle& g = *groundStyle;
    // An extent of 0 or less in the style asks for the reach beginFrame worked out.
    const float extent = g.halfExtent > 0.0f ? g.halfExtent : groundHalfExtent;
    const GroundProgram& p = groundProgram(frameFeatures() | surfaceFeatures(g.texture, false));
    p.program.use();
    // x and y carry the camera's x and z, z the half extent and w the height.
    glUniform4f(p.area, cameraPosition.x, cameraPosition.z, extent, g.height);
    glUniform3fv(p.grass, 1, glm::value_ptr(linear(g.grass)));
    glUniform3fv(p.dry, 1, glm::value_ptr(linear(g.grassDry)));
    glUniform3fv(p.dirt, 1, glm::value_ptr(linear(g.dirt)));
    glUniform1f(p.dirtAmount, std::clamp(g.dirtAmount, 0.0f, 1.0f));
    surfaces.bind(g.texture, glm::vec2(g.textureScale), false, p.surfaceScale, p.surfaceMean);
    glBindVertexArray(quadVao);
    glDrawArrays(GL_TRIANGLES, 0, 6);
    ++stats.drawCalls;
    stats.triangles += 2;
  }

  // Solid particles write depth like any opaque thing; soft ones blend over
  // everything else at the end.
  void particlePass(ParticleStyle style, FrameStats& stats) {
    // State is set at the first batch of this style, so a pass with nothing to draw changes
    // nothing.
    bool any = false;
    for (const ParticleBatch& batch : particleBatches) {
      if (batch.style != style) continue;
      if (!any) {
        glDisable(GL_CULL_FACE);
        if (style == ParticleStyle::Soft) {
          glEnable(GL_BLEND);
          glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);  // premultiplied
          glDepthMask(GL_FALSE);
        } else {
          glDisable(GL_BLEND);
          glDepthMask(GL_TRUE);
        }
        particle.use();
        glUniform1i(particleSoft, style == ParticleStyle::Soft ? 1 : 0);
        glBindVertexArray(particleVao);
        glBindBuffer(GL_ARRAY_BUFFER, particleVbo.buffer());
        any = true;
      }
      const GLsizei stride = sizeof(ParticleInstance);
      // The draw call starts at copy 0, so the pointers are moved to the batch instead: a first of
      // 100 begins 100 strides into the buffer.
      const size_t base = batch.first * sizeof(ParticleInstance);
      glVertexAttribPointer(1, 4, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(base + offsetof(ParticleInstance, positionSize)));
      glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(base + offsetof(ParticleInstance, color)));
      glVertexAttribPointer(3, 1, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(base + offsetof(ParticleInstance, rotation)));
      glDrawArraysInstanced(GL_TRIANGLES, 0, 6, GLsizei(batch.count));
      ++stats.drawCalls;
      stats.triangles += int64_t(batch.count) * 2;
    }
  }

  void shadowPass(FrameStats& stats) {
    if (shadows.empty()) return;
    glEnable(GL_BLEND);
    glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);  // premultiplied
    glDepthMask(GL_FALSE);
    glDisable(GL_CULL_FACE);
    glEnable(GL_POLYGON_OFFSET_FILL);
    // Pulls the quads towards the viewer in depth, so they do not flicker against the ground they
    // lie on. It is switched off after the loop, or later passes would be shifted too.
    glPolygonOffset(-1.0f, -4.0f);
    shadow.use();
    glBindVertexArray(quadVao);
    for (const auto& [model, opacity] : shadows) {
      glUniformMatrix4fv(shadowModel, 1, GL_FALSE, glm::value_ptr(model));
      glUniform1f(shadowOpacity, opacity * blobShare(glm::vec3(model[3])));
      glDrawArrays(GL_TRIANGLES, 0, 6);
      ++stats.drawCalls;
      stats.triangles += 2;
    }
    glDisable(GL_POLYGON_OFFSET_FILL);
  }

  // Near the middle of the sun's shadow map a blob shadow only darkens the
  // ground under its caster a little; it takes over towards the map's rim.
  float blobShare(glm::vec3 at) const {
    // Without a map the blob is the thing's only shadow and keeps its full strength.
    if (block.shadowArea.w <= 0.0f) return 1.0f;
    const float reach = glm::length(glm::vec2(at.x - block.shadowArea.x, at.z - block.shadowArea.z));
    const float edge = block.shadowArea.w;
    // Blends smoothly between 70 and 95 percent of the map's radius. With a radius of 100, a blob
    // at 70 keeps 0.35 of its opacity, one at 82.5 has t = 0.5 and keeps 0.675, and from 95
    // outwards it keeps all.
    const float t = std::clamp((reach - edge * 0.7f) / (edge * 0.25f), 0.0f, 1.0f);
    return kContactShadowShare + (1.0f - kContactShadowShare) * t * t * (3.0f - 2.0f * t);
  }

  // The sun's shadow map: the casters near where the camera looks drawn
  // from the sun. Leaves the map's placement in the frame block, or no map.
  void sunShadowPass(const MeshLibrary& meshes, const Camera& camera, FrameStats& stats) {
    // Each early return below leaves w at 0, which tells the later passes there is no map.
    block.shadowArea = glm::vec4(0.0f);
    if (!sunShadowsOn || !sunShadow.ready()) return;
    const glm::vec3 sun = glm::vec3(block.sunDir);
    if (sun.y < 0.08f) return;  // a sun this low throws shadows longer than the map
    sunShadow.fit(camera.position, camera.rotation * glm::vec3(0, 0, 1), sun);
    bool any = false;
    // Every solid thing near enough casts, but not the land itself (too big to
    // gain from it) nor what lies flat on it (roads, lines).
    const auto casts = [&](const MeshDraw& d) {
      if (!meshes.contains(d.mesh)) return;
      const Aabb bounds = meshes.bounds(d.mesh);
      const glm::vec3 center = glm::vec3(d.model * glm::vec4((bounds.min + bounds.max) * 0.5f, 1.0f));
      const glm::vec3 size = bounds.max - bounds.min;
      // The box's size along the world's axes once turned and scaled: a box of 2 by 1 by 4 turned
      // 90 degrees about y measures 4 by 1 by 2.
      const glm::vec3 extent = glm::abs(glm::vec3(d.model[0])) * size.x + glm::abs(glm::vec3(d.model[1])) * size.y +
                               glm::abs(glm::vec3(d.model[2])) * size.z;
      const float radius = glm::length(extent) * 0.5f;
      // The thinness test takes the smallest of all three axes, so an upright sheet facing along x
      // or z is left out as well.
      if (radius > ShadowMap::kRadius || std::min({extent.x, extent.y, extent.z}) < kFlatCaster) return;
      if (!sunShadow.reaches(center, radius)) return;
      const GpuMesh* m = upload(meshes, d.mesh);
      if (!m || m->count == 0) return;
      // begin() waits for the first caster, so a frame without one leaves the map alone and w at
      // 0.
      if (!any) sunShadow.begin();
      any = true;
      sunShadow.draw(d.model, m->vao, m->count);
      ++stats.drawCalls;
      stats.triangles += m->count / 3;
    };
    // Transparent draws are not offered, so see-through things cast no shadow in the map.
    for (const MeshDraw& d : opaque) casts(d);
    for (const MeshDraw& d : shadowOnly) casts(d);
    if (!any) return;
    sunShadow.end();
    block.shadowMatrix = sunShadow.worldToMap();
    block.shadowArea = glm::vec4(sunShadow.middle(), ShadowMap::kRadius);
    block.shadowParams = glm::vec4(1.0f / float(ShadowMap::kSize), 0.06f, 0.0015f, 0.0f);
  }

  // The sky fills only what nothing else covered: it lies at the far plane.
  void skyPass(FrameStats& stats) {
    if (!sky_) return;
    glDisable(GL_BLEND);
    glDepthMask(GL_FALSE);
    glDisable(GL_CULL_FACE);
    // ambient.w is the cloud cover and skyExtra.x the strength of the stars; a sky without them
    // uses a program built without their code.
    skyProgram((block.ambient.w > 0.0f ? kClouds : 0u) | (block.skyExtra.x > 0.0f ? kStars : 0u)).use();
    glBindVertexArray(emptyVao);
    glDrawArrays(GL_TRIANGLES, 0, 3);
    ++stats.drawCalls;
    stats.triangles += 1;
  }

  // See-through things far to near, over everything opaque.
  void transparentPass(const MeshLibrary& meshes, FrameStats& stats) {
    if (transparentGroups.empty()) return;
    glEnable(GL_BLEND);
    // Alpha gets a source factor of 1 of its own, so it is not multiplied by itself: 0.5 drawn
    // over 0 leaves 0.5, not 0.25.
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    // Depth is tested but not written, so see-through things do not cut off the soft particles
    // drawn after them.
    glDepthMask(GL_FALSE);
    glEnable(GL_CULL_FACE);
    drawMeshes(meshes, transparentGroups, stats);
    glDisable(GL_CULL_FACE);
  }

  // Leaves GL ready for the UI drawn on top.
  void endPasses() {
    glDepthMask(GL_TRUE);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_BLEND);
    // With no vertex array bound, a later element buffer binding cannot change a mesh's array.
    glBindVertexArray(0);
    glBindBuffer(GL_ARRAY_BUFFER, 0);
    glUseProgram(0);
  }

  // Points the per-copy attributes of the bound vertex array at copy `first`, so the mesh's array
  // must be bound before the call. It stands in for a base instance, which OpenGL ES 3.0 draws do
  // not have. Matrices are set one column at a time.
  void pointInstances(size_t first) {
    glBindBuffer(GL_ARRAY_BUFFER, instanceVbo.buffer());
    const GLsizei stride = sizeof(Instance);
    const size_t base = first * sizeof(Instance);
    const auto at = [&](size_t offset) { return reinterpret_cast<void*>(base + offset); };
    for (GLuint column = 0; column < 4; ++column)
      glVertexAttribPointer(kInstanceModel + column, 4, GL_FLOAT, GL_FALSE, stride,
                            at(offsetof(Instance, model) + column * sizeof(glm::vec4)));
    for (GLuint column = 0; column < 3; ++column)
      glVertexAttribPointer(kInstanceNormal + column, 3, GL_FLOAT, GL_FALSE, stride,
                            at(offsetof(Instance, normalMatrix) + column * sizeof(glm::vec3)));
    glVertexAttribPointer(kInstanceTint, 4, GL_FLOAT, GL_FALSE, stride, at(offsetof(Instance, tint)));
  }

  void drawMeshes(const MeshLibrary& meshes, const std::vector<DrawGroup>& groups, FrameStats& stats) {
    // Only the state that changes from one draw to the next is set again.
    GLenum frontFace = GL_CCW;
    // An empty optional is unequal to every value, so the first draw sets everything.
    std::optional<unsigned> boundVariant;
    std::optional<std::tuple<uint32_t, glm::vec2, bool>> boundSurface;
    std::optional<std::tuple<float, float, float>> boundMaterial;
    const unsigned features = frameFeatures();
    for (const DrawGroup& g : groups) {
      const GpuMesh* m = upload(meshes, g.mesh);
      if (!m || m->count == 0) continue;
      const Material& material = *g.material;
      const unsigned variant =
          features | (material.faceted ? kFaceted : 0u) | surfaceFeatures(material.texture, material.objectMapping);
      const LitProgram& p = litProgram(variant);
      if (boundVariant != variant) {
        p.program.use();
        boundVariant = variant;
        // Uniform values belong to a program, so what the last one was given says nothing about
        // this one.
        boundSurface.reset();
        boundMaterial.reset();
      }
      // Mirroring reverses the order of a triangle's corners; with the front face swapped, culling
      // still drops the far side.
      const GLenum face = g.mirrored ? GL_CW : GL_CCW;
      if (face != frontFace) {
        glFrontFace(face);
        frontFace = face;
      }
      // Compared after the limits are applied, so a shininess of 0 and one of 1 count as the same
      // setting.
      const auto shading = std::make_tuple(std::max(material.specular, 0.0f), std::max(material.shininess, 1.0f),
                                           std::max(material.emissive, 0.0f));
      if (boundMaterial != shading) {
        glUniform3f(p.material, std::get<0>(shading), std::get<1>(shading), std::get<2>(shading));
        boundMaterial = shading;
      }
      const auto surface = std::make_tuple(material.texture, material.textureScale, material.objectMapping);
      if (boundSurface != surface) {
        surfaces.bind(material.texture, material.textureScale, material.objectMapping, p.surfaceScale, p.surfaceMean);
        boundSurface = surface;
      }
      // Each mesh keeps its own vertex array; the copies' attributes are pointed into it for each call.
      glBindVertexArray(m->vao);
      pointInstances(g.firstInstance);
      glDrawElementsInstanced(GL_TRIANGLES, m->count, GL_UNSIGNED_INT, nullptr, g.count);
      ++stats.drawCalls;
      // Widened before the multiplication, so many copies of a large mesh do not overflow 32 bits.
      stats.triangles += int64_t(m->count / 3) * g.count;
    }
    // The last group may have been mirrored, and the passes that follow expect counter-clockwise
    // fronts.
    glFrontFace(GL_CCW);
  }
};

// The library is held by reference and must outlive the renderer.
Renderer::Renderer(MeshLibrary& meshes) : impl_(std::make_unique<Impl>()), meshes_(meshes) {}

// Defaulted down here because the unique_ptr needs the complete Impl to delete it.
Renderer::~Renderer() = default;

bool Renderer::init(std::string* error) {
  Impl& r = *impl_;
  // Mask 0 of each family has to build, since variants that fail fall back on it. The others wait
  // until a frame needs them.
  if (!r.buildLit(r.lit[0], 0, error) || !r.buildGround(r.ground[0], 0, error) || !r.buildSky(r.sky[0], 0, error) ||
      !r.build(r.shadow, "shadow", shaders::kShadowVertex, shaders::kShadowFragment, error) ||
      !r.build(r.particle, "particle", shaders::kParticleVertex, shaders::kParticleFragment, error))
    return false;
  r.shadowModel = r.shadow.uniform("uModel");
  r.shadowOpacity = r.shadow.uniform("uOpacity");
  r.particleSoft = r.particle.uniform("uSoft");
  glUseProgram(0);
  // Failure here does not fail init, as frames can be drawn without the map.
  if (std::string reason; !r.sunShadow.init(&reason)) logLine(reason + "; blob shadows only");

  glGenVertexArrays(1, &r.emptyVao);

  // Two counter-clockwise triangles from -1 to 1, shared by the ground, the blob shadows and the
  // particles.
  const float corners[] = {-1, -1, 1, -1, 1, 1, -1, -1, 1, 1, -1, 1};
  glGenVertexArrays(1, &r.quadVao);
  glGenBuffers(1, &r.quadVbo);
  glBindVertexArray(r.quadVao);
  glBindBuffer(GL_ARRAY_BUFFER, r.quadVbo);
  glBufferData(GL_ARRAY_BUFFER, sizeof(corners), corners, GL_STATIC_DRAW);
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 2 * sizeof(float), nullptr);

  glGenVertexArrays(1, &r.particleVao);
  glBindVertexArray(r.particleVao);
  glBindBuffer(GL_ARRAY_BUFFER, r.quadVbo);
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 2 * sizeof(float), nullptr);
  // These move on once per particle; particlePass sets their pointers for each batch.
  for (GLuint attribute : {1u, 2u, 3u}) {
    glEnableVertexAttribArray(attribute);
    glVertexAttribDivisor(attribute, 1);
  }
  glBindVertexArray(0);
  glBindBuffer(GL_ARRAY_BUFFER, 0);

  // OpenGL keeps an error until it is read, so one check covers the calls above. An error left
  // from before init would show up here too.
  if (const GLenum status = glGetError(); status != GL_NO_ERROR) {
    if (error) *error = "render: GL error " + std::to_string(status) + " while setting up buffers";
    return false;
  }
  return true;
}

// Drops whatever was queued, also draws that never saw an endScene, and fills the frame block
// except for the shadow fields, which sunShadowPass sets.
void Renderer::beginFrame(glm::ivec2 viewport, const Camera& camera, const Environment& environment) {
  Impl& r = *impl_;
  // At least 1 by 1, so a window of no height cannot divide by zero in the aspect ratio.
  viewport_ = glm::max(viewport, glm::ivec2(1));
  camera_ = camera;
  r.frameOpen = true;
  r.sky_ = false;
  r.groundStyle.reset();
  r.opaque.clear();
  r.shadowOnly.clear();
  r.transparent.clear();
  r.shadows.clear();
  r.particles.clear();
  r.particleBatches.clear();

  const glm::mat4 view = viewMatrix(camera);
  const glm::mat4 viewProj = projectionMatrix(camera, float(viewport_.x) / float(viewport_.y)) * view;
  // The camera's own transform: its first two columns are the camera's right and up directions in
  // the world.
  const glm::mat4 cameraWorld = glm::inverse(view);
  glm::vec3 sun = environment.sunDirection;
  // A zero vector cannot be normalised, so the default sun direction takes its place.
  sun = glm::length(sun) > 1e-6f ? glm::normalize(sun) : Environment{}.sunDirection;
  const float fogStart = std::max(environment.fogStart, 0.0f);

  FrameBlock& b = r.block;
  b.viewProj = viewProj;
  b.invViewProj = glm::inverse(viewProj);
  b.cameraPos = glm::vec4(camera.position, 1.0f);
  b.cameraRight = cameraWorld[0];
  b.cameraUp = cameraWorld[1];
  b.sunDir = glm::vec4(sun, 0.0f);
  b.sunColor = glm::vec4(linear(environment.sunColor), 0.0f);
  b.ambient = glm::vec4(linear(environment.ambient), std::clamp(environment.cloudCover, 0.0f, 1.0f));
  // The fog and sky colours go in as given, unlike the sun's and the ambient light, which are made
  // linear. beginPasses clears to this same fog colour.
  b.fogColor = glm::vec4(environment.fogColor, 1.0f);
  // The end stays at least 0.01 past the start, so the fog's range never has zero width.
  b.fogRange = glm::vec4(fogStart, std::max(environment.fogEnd, fogStart + 0.01f), 0.0f, 0.0f);
  b.skyTop = glm::vec4(environment.skyTop, 1.0f);
  b.skyHorizon = glm::vec4(environment.skyHorizon, 1.0f);
  // A light whose whole reach lies out of view lights nothing on screen; the
  // programs add up only as many as are left, the rest of the slots black.
  const Frustum frustum(viewProj);
  int lights = 0;
  // The count is clamped, so one out of range cannot read past the arrays.
  for (int i = 0; i < std::clamp(environment.pointLightCount, 0, kMaxPointLights); ++i) {
    const PointLight& light = environment.pointLights[size_t(i)];
    // The lower limit keeps 1 / range squared finite.
    const float range = std::max(light.range, 1e-3f);
    if (!frustum.sphereVisible(light.position, range)) continue;
    // Filled by `lights`, not `i`, so the visible ones sit together: with the second of three out
    // of view, the third takes slot 1.
    b.pointLightPosRange[lights] = glm::vec4(light.position, range);
    b.pointLightColor[lights] = glm::vec4(linear(light.color) * std::max(light.intensity, 0.0f), 1.0f / (range * range));
    ++lights;
  }
  for (int i = lights; i < kMaxPointLights; ++i) {
    b.pointLightPosRange[i] = glm::vec4(0.0f);
    b.pointLightColor[i] = glm::vec4(0.0f);
  }
  b.pointLightCount = glm::vec4(float(lights), 0.0f, 0.0f, 0.0f);
  // Clouds hide stars in part: half cover leaves a strength of 0.6, full cover 0.2.
  const float stars = environment.night ? 1.0f - 0.8f * std::clamp(environment.cloudCover, 0.0f, 1.0f) : 0.0f;
  b.skyExtra = glm::vec4(stars, cloudLight(environment));
  const float farReach = std::max(camera.farPlane, camera.nearPlane * 2.0f) * 0.9f;
  // The ground ends 1.3 times as far out as the fog does, at least 150, but within 90 percent of
  // the far plane. Fog ending at 200 with a far plane of 1000 gives min(900, 260) = 260.
  r.groundHalfExtent = std::min(farReach, std::max(b.fogRange.y * 1.3f, 150.0f));
}

// Only sets a flag; the sky is drawn in its turn in endScene, however early this is called.
void Renderer::drawSky() { impl_->sky_ = true; }

// A second call in the same frame replaces the first style.
void Renderer::drawGround(const GroundStyle& style) { impl_->groundStyle = style; }

void Renderer::drawMesh(MeshId mesh, const glm::mat4& model, glm::vec4 tint) {
  Material material;
  material.tint = tint;
  drawMesh(mesh, model, material);
}

void Renderer::drawMesh(MeshId mesh, const glm::mat4& model, const Material& material) {
  Impl& r = *impl_;
  const glm::vec3 forward = camera_.rotation * glm::vec3(0, 0, 1);
  // Measured to the model's origin along the view direction, so a large mesh sorts by its origin
  // and not by its nearest point.
  const float depth = glm::dot(glm::vec3(model[3]) - camera_.position, forward);
  // Invisible things are dropped, and an alpha of 1 or more counts as opaque.
  if (material.tint.a <= 0.0f) return;
  (material.tint.a < 1.0f ? r.transparent : r.opaque).push_back({mesh, model, material, depth});
}

// The shadow pass reads only the mesh and its transform, so an empty material and a depth of 0
// will do.
void Renderer::castSunShadow(MeshId mesh, const glm::mat4& model) { impl_->shadowOnly.push_back({mesh, model, {}, 0.0f}); }

void Renderer::drawBlobShadow(glm::vec3 position, float yaw, glm::vec2 size, float opacity, glm::vec3 groundNormal) {
  if (opacity <= 0.0f || size.x <= 0.0f || size.y <= 0.0f) return;
  const glm::vec3 normal = glm::length(groundNormal) > 1e-6f ? glm::normalize(groundNormal) : glm::vec3(0, 1, 0);
  // Raised 0.02 along the normal to clear the ground. The matrices act from right to left: the
  // quad is scaled, turned by the yaw, laid onto the slope and then moved into place.
  glm::mat4 model = glm::translate(glm::mat4(1.0f), position + normal * 0.02f) * alignUp(normal);
  model = glm::rotate(model, yaw, glm::vec3(0, 1, 0));
  // The quad spans -1 to 1, so half the size is the scale: a width of 4 scales by 2 and runs from
  // -2 to 2.
  model = glm::scale(model, glm::vec3(size.x * 0.5f, 1.0f, size.y * 0.5f));
  impl_->shadows.emplace_back(model, std::min(opacity, 1.0f));
}

void Renderer::drawParticles(std::span<const Particle> particles, ParticleStyle style) {
  Impl& r = *impl_;
  if (particles.empty()) return;
  // The batch keeps an index rather than a pointer, since the list may move as it grows.
  const size_t first = r.particles.size();
  for (const Particle& p : particles)
    r.particles.push_back({glm::vec4(p.position, std::max(p.size, 0.0f)), p.color, p.rotation});
  r.particleBatches.push_back({first, particles.size(), style});
}

void Renderer::endScene() {
  Impl& r = *impl_;
  if (!r.frameOpen) return;
  r.frameOpen = false;
  // The counts start afresh here, so they cover one scene.
  stats_ = {};
  r.instances.clear();
  // Both groupings fill the instance list, so they come before beginPasses uploads it.
  r.groupOpaque();
  r.groupTransparent();
  // Has to run before beginPasses, which uploads the map's placement with the block and binds the
  // map for reading.
  r.sunShadowPass(meshes_, camera_, stats_);
  r.beginPasses(viewport_);
  // Things that write depth come first. Blob shadows then blend onto the ground, the sky fills
  // what is left, and see-through things and soft particles blend over the result.
  r.opaquePass(meshes_, stats_);
  r.groundPass(camera_.position, stats_);
  r.particlePass(ParticleStyle::Solid, stats_);
  r.shadowPass(stats_);
  r.skyPass(stats_);
  r.transparentPass(meshes_, stats_);
  r.particlePass(ParticleStyle::Soft, stats_);
  r.endPasses();
}

void Renderer::setSurfaceTextures(const SurfaceTextures* textures) { impl_->surfaces.setSource(textures); }

bool Renderer::buildAllShaderVariants(std::string* error) { return impl_->buildAllVariants(error); }

void Renderer::setSunShadows(bool on) { impl_->sunShadowsOn = on; }

// Read while endScene groups the draws; off, each mesh draw gets its own call.
void Renderer::setInstancing(bool on) { impl_->instancing = on; }

// Tells whether the map is on and usable; a frame may still go without it, as when the sun is low.
bool Renderer::sunShadows() const { return impl_->sunShadowsOn && impl_->sunShadow.ready(); }

// Reads as many pixels as the last beginFrame was given, so a frame has to be drawn first.
Image Renderer::capture() const { return readFramebuffer(viewport_); }

bool Renderer::screenshot(const std::filesystem::path& png, std::string* error) const {
  return writePng(capture(), png, error);
}

}  // namespace rw::render
