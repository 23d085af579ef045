// A small Ridgeway scene drawn by the renderer core and the UI drawer: road,
// car, ramp, balls, a checkpoint ring, trees, dust and confetti, with a HUD.
//
//   render_demo [--out FILE.png] [--size WIDTHxHEIGHT]
//
// With --out it draws one frame, saves it and exits (use SDL_VIDEODRIVER=offscreen
// without a display); without, it opens a window until closed (F11: fullscreen).

#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include <SDL2/SDL.h>

#include <glm/gtc/matrix_transform.hpp>

#include "platform/render/mesh_library.h"
#include "platform/render/renderer.h"
#include "platform/render/window.h"
#include "platform/ui/ui_draw.h"

namespace {

using namespace rw;
using render::Material;
using render::MeshId;

// Draws a fixed 3D scene with a HUD over it, either once into a PNG or repeatedly in a window.
// main sets up the window, renderer and UI drawer, then each frame goes through beginFrame, sky,
// ground, the Scene methods and endScene before the HUD is drawn between ui.begin and ui.end.
// Positions, sizes and colours come from constants and loop indices, so frames differ only through
// the camera, which sways with time. Most shapes are library meshes stretched by a matrix that
// scales first, then turns about the y axis, then moves into place.
glm::mat4 place(glm::vec3 position, glm::vec3 scale, float yawRadians = 0.0f) {
  glm::mat4 m = glm::translate(glm::mat4(1.0f), position);
  m = glm::rotate(m, yawRadians, {0, 1, 0});
  return glm::scale(m, scale);
}

// Holds only references, so main can build a new one each frame; both objects must outlive it. The
// methods issue draw calls and belong between beginFrame and endScene.
struct Scene {
  render::MeshLibrary& meshes;
  render::Renderer& renderer;

  void road() {
    const MeshId box = meshes.box();
    Material asphalt{{0.25f, 0.26f, 0.28f, 1.0f}, 0.08f, 16.0f, 0.0f};
    Material kerbRed{{0.78f, 0.16f, 0.14f, 1.0f}, 0.1f, 16.0f, 0.0f};
    Material kerbWhite{{0.92f, 0.92f, 0.9f, 1.0f}, 0.1f, 16.0f, 0.0f};
    Material paint{{0.95f, 0.93f, 0.85f, 1.0f}, 0.05f, 8.0f, 0.0f};
    // Forty segments of 10 units run from z = -20 to z = 380.
    for (int i = 0; i < 40; ++i) {
      const float z = -20.0f + float(i) * 10.0f;
      // The extra 0.02 of length makes neighbouring slabs overlap slightly, so no gap shows at the
      // joints.
      renderer.drawMesh(box, place({0, 0.05f, z + 5.0f}, {9.0f, 0.1f, 10.02f}), asphalt);
      for (int side : {-1, 1}) {
        // Red takes the first half of the segment and white the second, so the colours keep
        // alternating across joints. Kerbs centred at 4.85 and 0.7 wide begin at 4.5, exactly the
        // edge of the 9-unit road.
        renderer.drawMesh(box, place({float(side) * 4.85f, 0.08f, z + 2.5f}, {0.7f, 0.16f, 5.0f}), kerbRed);
        renderer.drawMesh(box, place({float(side) * 4.85f, 0.08f, z + 7.5f}, {0.7f, 0.16f, 5.0f}), kerbWhite);
        // The paint is centred at 0.105 with a thickness of 0.01, so it rests on the road's top at
        // 0.1 instead of sharing its surface, which would flicker.
        renderer.drawMesh(box, place({float(side) * 4.0f, 0.105f, z + 5.0f}, {0.18f, 0.01f, 10.0f}), paint);
      }
      // Each dash covers z + 1 to z + 5, leaving a gap of 6 units before the next one.
      renderer.drawMesh(box, place({0, 0.105f, z + 3.0f}, {0.2f, 0.01f, 4.0f}), paint);
    }
  }

  // The point passed in is at wheel-bottom height below the middle of the car, and every part is
  // an offset from it. The car faces +z: the spoiler and red lamps sit at negative z.
  void car(glm::vec3 at, glm::vec4 paint) {
    const MeshId box = meshes.box(), cylinder = meshes.cylinder();
    Material body{paint, 0.7f, 48.0f, 0.0f};
    Material glass{{0.12f, 0.16f, 0.24f, 1.0f}, 1.0f, 96.0f, 0.0f};
    Material trim{{0.12f, 0.12f, 0.13f, 1.0f}, 0.2f, 16.0f, 0.0f};
    Material tyre{{0.1f, 0.1f, 0.11f, 1.0f}, 0.1f, 8.0f, 0.0f};
    Material hub{{0.78f, 0.8f, 0.84f, 1.0f}, 0.9f, 64.0f, 0.0f};
    Material lamp{{1.0f, 0.2f, 0.15f, 1.0f}, 0.3f, 32.0f, 0.8f};
    renderer.drawMesh(box, place(at + glm::vec3(0, 0.62f, 0), {1.9f, 0.55f, 4.1f}), body);
    renderer.drawMesh(box, place(at + glm::vec3(0, 1.1f, -0.25f), {1.55f, 0.45f, 2.0f}), glass);
    renderer.drawMesh(box, place(at + glm::vec3(0, 1.34f, -0.3f), {1.5f, 0.06f, 1.8f}), body);
    renderer.drawMesh(box, place(at + glm::vec3(0, 0.42f, 2.06f), {1.95f, 0.22f, 0.12f}), trim);
    renderer.drawMesh(box, place(at + glm::vec3(0, 0.42f, -2.06f), {1.95f, 0.22f, 0.12f}), trim);
    renderer.drawMesh(box, place(at + glm::vec3(0, 1.0f, -1.95f), {1.8f, 0.08f, 0.35f}), trim);  // spoiler
    for (float side : {-0.7f, 0.7f})
      renderer.drawMesh(box, place(at + glm::vec3(side, 0.72f, -2.06f), {0.35f, 0.12f, 0.05f}), lamp);
    for (float x : {-0.9f, 0.9f}) {
      for (float z : {-1.35f, 1.35f}) {
        // The height of 0.36 is half the tyre's 0.72 diameter, so the wheels touch the level of
        // the given point.
        const glm::vec3 c = at + glm::vec3(x, 0.36f, z);
        glm::mat4 wheel = glm::translate(glm::mat4(1.0f), c);
        // A quarter turn about z lays the upright cylinder on its side, with its axis across the
        // car. The later scale acts in the cylinder's own axes, so its y value of 0.3 is the
        // tyre's width.
        wheel = glm::rotate(wheel, glm::half_pi<float>(), {0, 0, 1});
        renderer.drawMesh(cylinder, glm::scale(wheel, {0.72f, 0.3f, 0.72f}), tyre);
        renderer.drawMesh(cylinder, glm::scale(glm::translate(wheel, {0, x > 0 ? 0.02f : -0.02f, 0}), {0.4f, 0.3f, 0.4f}), hub);
      }
    }
    renderer.drawBlobShadow(at + glm::vec3(0, 0.1f, 0), 0.0f, {2.7f, 5.0f}, 0.7f);
  }

  void props() {
    const MeshId ramp = meshes.ramp(), sphere = meshes.sphere(), torus = meshes.torus();
    const MeshId box = meshes.box(), cylinder = meshes.cylinder();
    renderer.drawMesh(ramp, place({0, 0.85f, 24.0f}, {6.0f, 1.5f, 7.0f}),
                      Material{{1.0f, 0.62f, 0.1f, 1.0f}, 0.3f, 24.0f, 0.0f});
    // The stripes reuse the ramp shape, raised by 0.01 and shifted by 0.02, so they stand just
    // clear of the orange surface instead of fighting with it for the same depth.
    for (float x : {-2.0f, 0.0f, 2.0f})
      renderer.drawMesh(ramp, place({x, 0.86f, 24.02f}, {0.5f, 1.51f, 7.0f}),
                        Material{{0.96f, 0.95f, 0.92f, 1.0f}, 0.3f, 24.0f, 0.0f});
    const glm::vec4 ballColours[] = {{0.15f, 0.45f, 0.95f, 1}, {0.98f, 0.85f, 0.1f, 1}, {0.2f, 0.78f, 0.35f, 1},
                                     {0.92f, 0.2f, 0.55f, 1}, {0.95f, 0.45f, 0.1f, 1}};
    for (int i = 0; i < 10; ++i) {
      // Even balls go left and odd ones right, with offset and diameter cycling in threes. Ball 4
      // gets x = -2.9, z = 42.2 and diameter 1.35.
      const float x = (i % 2 == 0 ? -1.0f : 1.0f) * (2.0f + float(i % 3) * 0.9f);
      const float z = 33.0f + float(i) * 2.3f;
      const float d = 1.0f + float(i % 3) * 0.35f;
      // Half the diameter plus the road's height of 0.1 rests the ball on the road; ball 4 has its
      // centre at 0.775.
      const glm::vec3 at{x, d * 0.5f + 0.1f, z};
      renderer.drawMesh(sphere, place(at, glm::vec3(d)), Material{ballColours[i % 5], 0.8f, 64.0f, 0.0f});
      renderer.drawBlobShadow({x, 0.1f, z}, 0.0f, glm::vec2(d * 1.1f), 0.45f);
    }
    // Checkpoint ring standing across the road, on two posts.
    glm::mat4 ring = glm::translate(glm::mat4(1.0f), {0, 4.6f, 62.0f});
    // The quarter turn about x stands the flat ring upright, so the road passes through it.
    ring = glm::rotate(ring, glm::half_pi<float>(), {1, 0, 0});
    renderer.drawMesh(torus, glm::scale(ring, {9.5f, 9.5f, 9.5f}), Material{{0.2f, 0.9f, 0.4f, 1.0f}, 0.6f, 48.0f, 0.2f});
    for (float x : {-4.7f, 4.7f})
      renderer.drawMesh(cylinder, place({x, 0.8f, 62.0f}, {0.35f, 1.6f, 0.35f}), Material{{0.9f, 0.9f, 0.92f, 1.0f}});
    // Balloons over the run-off, see-through.
    const glm::vec4 balloonColours[] = {{1.0f, 0.3f, 0.3f, 0.85f}, {0.3f, 0.6f, 1.0f, 0.85f}, {1.0f, 0.85f, 0.2f, 0.85f}};
    for (int i = 0; i < 3; ++i)
      renderer.drawMesh(sphere, place({-7.5f - float(i) * 1.3f, 3.0f + float(i) * 0.6f, 18.0f + float(i) * 1.5f}, {1.2f, 1.5f, 1.2f}),
                        Material{balloonColours[i], 0.9f, 64.0f, 0.0f});
    // Trees and a few far hills.
    for (int i = 0; i < 24; ++i) {
      const float side = i % 2 == 0 ? -1.0f : 1.0f;
      // Remainders scatter the trees without random numbers, so every run draws the same picture.
      // Distances stay between 11 and 19, clear of the kerbs; tree 5 stands at x = 19 with h =
      // 3.8.
      const float x = side * (11.0f + float((i * 7) % 9));
      const float z = -5.0f + float(i) * 9.0f;
      const float h = 3.0f + float((i * 5) % 4) * 0.8f;
      renderer.drawMesh(cylinder, place({x, h * 0.3f, z}, {0.4f, h * 0.6f, 0.4f}), Material{{0.42f, 0.28f, 0.17f, 1.0f}, 0.0f});
      // The crown spans 0.3h to 1.2h and the trunk ends at 0.6h, so the two overlap with no gap
      // between them.
      renderer.drawMesh(sphere, place({x, h * 0.75f, z}, {h * 0.8f, h * 0.9f, h * 0.8f}),
                        Material{{0.18f + 0.03f * float(i % 3), 0.42f + 0.04f * float(i % 4), 0.16f, 1.0f}, 0.05f, 8.0f, 0.0f});
      renderer.drawBlobShadow({x, 0.0f, z}, 0.0f, glm::vec2(h * 1.0f), 0.35f);
    }
    // Hill centres lie at height 0, so only the upper half of each stretched sphere rises above
    // the ground.
    const glm::vec3 hills[] = {{-90, 0, 260}, {60, 0, 300}, {160, 0, 220}, {-200, 0, 200}};
    for (int i = 0; i < 4; ++i)
      renderer.drawMesh(sphere, place(hills[i], {140.0f + float(i) * 30.0f, 60.0f + float(i) * 12.0f, 110.0f}),
                        Material{{0.36f, 0.55f, 0.28f, 1.0f}, 0.0f});
    // A hay-bale stack by the ramp.
    for (int i = 0; i < 3; ++i)
      renderer.drawMesh(box, place({6.5f, 0.5f + float(i / 2) * 1.0f, 21.0f + float(i % 2) * 1.6f - float(i / 2) * 0.8f}, {1.4f, 1.0f, 1.5f}),
                        Material{{0.86f, 0.72f, 0.36f, 1.0f}, 0.05f});
  }

  void particles() {
    std::vector<render::Particle> dust;
    for (int i = 0; i < 30; ++i) {
      // t serves as the age of a puff: as it grows, the puff drifts back and up, spreads, widens
      // and fades. Puff 15 has t = 0.5, giving z = -4, size 0.8 and alpha 0.225.
      const float t = float(i) / 30.0f;
      const float side = i % 2 == 0 ? -0.95f : 0.95f;
      dust.push_back({{side + std::sin(float(i) * 1.7f) * 0.4f * t, 0.25f + t * 0.9f, -2.0f - t * 4.0f},
                      0.35f + t * 0.9f, {0.72f, 0.64f, 0.52f, 0.45f * (1.0f - t)}, 0.0f});
    }
    renderer.drawParticles(dust, render::ParticleStyle::Soft);
    std::vector<render::Particle> confetti;
    const glm::vec4 colours[] = {{1, 0.3f, 0.3f, 1}, {0.3f, 0.7f, 1, 1}, {1, 0.9f, 0.2f, 1}, {0.4f, 1, 0.5f, 1}, {1, 0.5f, 0.9f, 1}};
    for (int i = 0; i < 90; ++i) {
      const float a = float(i) * 2.399f;
      // fmod wraps the values to keep pieces near the ring: the radius stays from 1 up to 5 and
      // the height from 2 up to 8. Piece 11 wraps from 4.07 to 0.07, so its radius is 1.07.
      const float r = 1.0f + std::fmod(float(i) * 0.37f, 4.0f);
      confetti.push_back({{std::cos(a) * r, 2.0f + std::fmod(float(i) * 0.61f, 6.0f), 62.0f + std::sin(a) * 1.5f},
                          0.18f, colours[i % 5], a});
    }
    renderer.drawParticles(confetti, render::ParticleStyle::Solid);
  }
};

// Within each panel the calls run from back to front: shadow, fill, outline, then text. Changing
// that order would let a fill cover what should lie on it.
void drawHud(ui::UiDrawer& ui) {
  const glm::vec4 white{1, 1, 1, 1};
  const glm::vec4 ink{0.08f, 0.1f, 0.16f, 1};
  // Clock, top centre.
  ui.shadow({540, 18, 200, 84}, 22, 14, {0, 0, 0, 0.35f});
  ui.gradientRect({540, 18, 200, 84}, {0.16f, 0.2f, 0.3f, 0.9f}, {0.07f, 0.09f, 0.14f, 0.9f}, 22);
  ui.rectOutline({540, 18, 200, 84}, {1, 1, 1, 0.25f}, 2, 22);
  ui.text({640, 26}, 60, white, "1:59", ui::Align::Center);
  // Level panel, top left.
  ui.shadow({24, 22, 400, 104}, 16, 12, {0, 0, 0, 0.3f});
  ui.rect({24, 22, 400, 104}, {0.97f, 0.97f, 0.98f, 0.94f}, 16);
  ui.rect({24, 22, 10, 104}, {0.98f, 0.55f, 0.1f, 1}, 0);
  ui.text({50, 34}, 26, {0.45f, 0.48f, 0.55f, 1}, "CAREER", ui::Align::Left, ui::FontWeight::Bold);
  ui.text({50, 64}, 36, ink, "Level 3 · Ridge Run", ui::Align::Left, ui::FontWeight::Bold);
  ui.text({50, 100}, 18, {0.4f, 0.43f, 0.5f, 1}, "Checkpoint 2 of 5", ui::Align::Left, ui::FontWeight::Regular);
  // Speed, bottom left.
  ui.text({40, 606}, 76, white, "87", ui::Align::Left);
  // The unit starts 8 units after the measured end of the number, so the size and text given to
  // measure must match those drawn above.
  ui.text({40 + ui.measure(76, "87").x + 8, 646}, 26, {1, 1, 1, 0.85f}, "km/h", ui::Align::Left);
  // Pause button, bottom right.
  const glm::vec4 button{1020, 616, 220, 76};
  ui.shadow(button, 38, 12, {0, 0, 0, 0.35f});
  ui.gradientRect(button, {1.0f, 0.72f, 0.2f, 1}, {0.96f, 0.45f, 0.08f, 1}, 38);
  ui.rectOutline(button, {1, 1, 1, 0.55f}, 3, 38);
  ui.textInRect(button, 36, white, "PAUSE");
  // Checkpoint progress dots, top right.
  for (int i = 0; i < 5; ++i)
    ui.circle({1120.0f + float(i) * 30.0f, 60}, 10, i < 2 ? glm::vec4(0.25f, 0.95f, 0.45f, 1) : glm::vec4(1, 1, 1, 0.5f));
}

// Writes the result only on success: "1280x720" is accepted, while "1280" and "0x720" return false
// and leave the size untouched.
bool parseSize(const std::string& text, glm::ivec2* size) {
  int w = 0, h = 0;
  if (std::sscanf(text.c_str(), "%dx%d", &w, &h) != 2 || w <= 0 || h <= 0) return false;
  *size = {w, h};
  return true;
}

}  // namespace

// Exits with 2 for bad arguments, 1 when setup or saving fails, and 0 otherwise.
int main(int argc, char** argv) {
  std::string out;
  rw::render::WindowConfig config;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    glm::ivec2 size;
    // An option without its value fails this test and ends in the usage message. The size is
    // parsed before the index moves, so a malformed one ends there too.
    if (arg == "--out" && i + 1 < argc) {
      out = argv[++i];
    } else if (arg == "--size" && i + 1 < argc && parseSize(argv[i + 1], &size)) {
      config.width = size.x;
      config.height = size.y;
      ++i;
    } else {
      std::fprintf(stderr, "usage: render_demo [--out FILE.png] [--size WIDTHxHEIGHT]\n");
      return 2;
    }
  }
  // Waiting for the display's refresh only matters in the interactive window, not for a single
  // saved frame.
  config.vsync = out.empty();
  std::string error;
  // The window comes first because the renderer and UI drawer need its GL context to initialise.
  // Being declared before them, it is also destroyed after them.
  auto window = rw::render::Window::create(config, &error);
  if (!window) {
    std::fprintf(stderr, "%s\n", error.c_str());
    return 1;
  }
  std::printf("GL: %s, MSAA %dx\n", window->glRenderer().c_str(), window->msaaSamples());
  rw::render::MeshLibrary meshes;
  rw::render::Renderer renderer(meshes);
  rw::ui::UiDrawer ui;
  const std::string fonts = RIDGEWAY_CONTENT_DIR "/fonts/";
  // The second init is skipped when the first fails, so the message printed belongs to the step
  // that failed.
  if (!renderer.init(&error) ||
      !ui.init(rw::ui::UiFonts{fonts + "DejaVuSans-Bold.ttf", fonts + "DejaVuSans.ttf"}, &error)) {
    std::fprintf(stderr, "%s\n", error.c_str());
    return 1;
  }

  rw::render::Camera camera;
  rw::render::Environment environment;
  bool running = true;
  float time = 0.0f;
  while (running) {
    SDL_Event event;
    // Drains the whole queue before drawing. A quit request only clears the flag, so the current
    // frame is still finished.
    while (SDL_PollEvent(&event)) {
      if (event.type == SDL_QUIT) running = false;
      if (event.type == SDL_KEYDOWN && event.key.keysym.sym == SDLK_ESCAPE) running = false;
      if (event.type == SDL_KEYDOWN && event.key.keysym.sym == SDLK_F11) window->toggleFullscreen();
    }
    // The eye swings between x = -7 and x = -4. Time starts at 0, so a saved picture is always
    // taken from x = -5.5.
    const glm::vec3 eye{-5.5f + std::sin(time * 0.3f) * 1.5f, 4.2f, -9.5f};
    camera.position = eye;
    camera.rotation = rw::render::lookRotation(eye, {0.5f, 1.0f, 16.0f});
    camera.fovYDegrees = 55.0f;
    // Read anew each frame, because toggling fullscreen can change it; the scene and the HUD must
    // use the same size.
    const glm::ivec2 size = window->drawableSize();
    renderer.beginFrame(size, camera, environment);
    renderer.drawSky();
    renderer.drawGround();
    Scene scene{meshes, renderer};
    scene.road();
    scene.car({0, 0.1f, 0}, {0.86f, 0.1f, 0.12f, 1});
    scene.car({-2.4f, 0.1f, 14.0f}, {0.15f, 0.4f, 0.9f, 1});
    scene.props();
    scene.particles();
    // The scene has to end before the UI begins, so that the HUD lies over the finished 3D
    // picture.
    renderer.endScene();
    ui.begin(size);
    drawHud(ui);
    ui.end();
    // The picture is saved before the swap, since the back buffer's contents are not guaranteed
    // afterwards.
    if (!out.empty()) {
      if (!renderer.screenshot(out, &error)) {
        std::fprintf(stderr, "%s\n", error.c_str());
        return 1;
      }
      const auto& stats = renderer.lastFrameStats();
      std::printf("saved %s (%d draw calls, %lld triangles)\n", out.c_str(), stats.drawCalls,
                  static_cast<long long>(stats.triangles));
      running = false;
    }
    window->swap();
    // Time counts frames rather than real seconds, so the sway runs twice as fast at 120 frames a
    // second as at 60.
    time += 1.0f / 60.0f;
  }
  return 0;
}
