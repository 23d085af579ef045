/*
 * Draws small named pictures out of polygons, strokes, circles and rectangles sent to a UiDrawer.
 * drawSprite checks the name, fits a centred square into the caller's rectangle and passes it as a
 * Frame to the matching picture, which gives its coordinates as fractions of that square, with v
 * growing downwards. Nothing is kept between calls. Within a picture the order of the calls
 * matters, because later shapes cover the earlier ones.
 */
#include "platform/render/ui_sprites.h"

#include <array>
#include <cmath>

#include <glm/glm.hpp>
#include <glm/gtc/constants.hpp>

#include "platform/render/ui_draw.h"

namespace rw::ui {
namespace {

// A square frame: points in 0..1 map into the sprite's square.
struct Frame {
  // Top left corner of the square, in the same units as the rectangle given to drawSprite.
  glm::vec2 origin;
  float size;
  // Use at() for positions and len() for radii, stroke widths and corner roundings: len() leaves
  // out the origin, so lengths scale with the sprite but do not move with it.
  glm::vec2 at(float u, float v) const { return origin + glm::vec2(u, v) * size; }
  float len(float f) const { return f * size; }
  glm::vec4 box(float u, float v, float w, float h) const { return {at(u, v), w * size, h * size}; }
};

// The tint's alpha scales the shape's own, so a 0.9 highlight under a tint of alpha 0.5 comes out
// at 0.45.
glm::vec4 tinted(glm::vec3 rgb, glm::vec4 tint, float alpha = 1.0f) { return glm::vec4(rgb * glm::vec3(tint), alpha * tint.a); }

// Rotates a point of the unit square about its centre by quarter turns.
glm::vec2 turn(glm::vec2 p, int quarters) {
  // The mask wraps any count into 0..3, so -1 acts as 3. With y downwards each step is a clockwise
  // quarter: (0.88, 0.5) goes to (0.5, 0.88), then (0.12, 0.5), then (0.5, 0.12).
  for (int i = 0; i < (quarters & 3); ++i) p = {1.0f - p.y, p.x};
  return p;
}

// The points describe an arrow to the right and are turned in the unit square before Frame scales
// them, so every direction keeps the same margins. The shaft runs to 0.56, past the head's base at
// 0.5, so no gap opens at the join.
void arrow(UiDrawer& d, const Frame& f, glm::vec4 c, int quarters) {
  const std::array<glm::vec2, 4> shaft = {glm::vec2{0.14f, 0.42f}, {0.56f, 0.42f}, {0.56f, 0.58f}, {0.14f, 0.58f}};
  const std::array<glm::vec2, 3> head = {glm::vec2{0.5f, 0.2f}, {0.88f, 0.5f}, {0.5f, 0.8f}};
  std::array<glm::vec2, 4> s;
  for (size_t i = 0; i < 4; ++i) s[i] = f.at(turn(shaft[i], quarters).x, turn(shaft[i], quarters).y);
  d.convexPolygon(s, c);
  const glm::vec2 a = turn(head[0], quarters), b = turn(head[1], quarters), e = turn(head[2], quarters);
  d.triangle(f.at(a.x, a.y), f.at(b.x, b.y), f.at(e.x, e.y), c);
}

void star(UiDrawer& d, const Frame& f, glm::vec4 c) {
  std::array<glm::vec2, 10> p;
  for (int i = 0; i < 10; ++i) {
    // Steps of 36 degrees starting straight up, with even points on the outer radius and odd ones
    // on the inner. Point 0 lands at (0.5, 0.05) and point 1 near (0.62, 0.37).
    const float angle = -glm::half_pi<float>() + glm::pi<float>() * float(i) / 5.0f;
    const float r = i % 2 == 0 ? 0.48f : 0.2f;
    p[size_t(i)] = f.at(0.5f + std::cos(angle) * r, 0.53f + std::sin(angle) * r);
  }
  // The outline dents inwards at every odd point, so it is not convex and goes out with its centre
  // instead of through convexPolygon.
  d.starPolygon(f.at(0.5f, 0.53f), p, c);
}

void lock(UiDrawer& d, const Frame& f, glm::vec4 tint) {
  const glm::vec4 metal = tinted({1.0f, 1.0f, 1.0f}, tint);
  const glm::vec4 hole = tinted({0.12f, 0.12f, 0.16f}, tint);
  // The shackle in one stroke: up the left leg, over the top, down the right.
  constexpr int kArcPoints = 24;
  std::array<glm::vec2, kArcPoints + 2> shackle;
  shackle.front() = f.at(0.31f, 0.5f);
  for (int i = 0; i < kArcPoints; ++i) {
    // Runs from pi to two pi, where the sine is negative and so points up the screen. Dividing by
    // kArcPoints - 1 puts the last point exactly at (0.69, 0.42), above the right leg's foot.
    const float a = glm::pi<float>() * (1.0f + float(i) / float(kArcPoints - 1));
    shackle[size_t(i) + 1] = f.at(0.5f + 0.19f * std::cos(a), 0.42f + 0.19f * std::sin(a));
  }
  shackle.back() = f.at(0.69f, 0.5f);
  d.polyline(shackle, metal, f.len(0.09f));
  // Drawn after the shackle and starting at 0.47, so it covers the feet of the legs, which end at
  // 0.5.
  d.rect(f.box(0.18f, 0.47f, 0.64f, 0.45f), metal, f.len(0.08f));
  d.circle(f.at(0.5f, 0.64f), f.len(0.065f), hole);
  d.rect(f.box(0.475f, 0.65f, 0.05f, 0.14f), hole, f.len(0.02f));
}

void coin(UiDrawer& d, const Frame& f, glm::vec4 tint) {
  // The darker disc sits 0.03 lower than the face drawn over it, which leaves a shaded rim showing
  // along the bottom edge.
  d.circle(f.at(0.5f, 0.53f), f.len(0.45f), tinted({0.72f, 0.45f, 0.05f}, tint));
  d.circle(f.at(0.5f, 0.5f), f.len(0.45f), tinted({1.0f, 0.78f, 0.16f}, tint));
  d.ring(f.at(0.5f, 0.5f), f.len(0.33f), tinted({0.86f, 0.58f, 0.06f}, tint), f.len(0.05f));
  // A Frame inside the Frame: the star's own 0..1 coordinates now span the middle 0.4 of the coin.
  star(d, Frame{f.at(0.3f, 0.3f), f.len(0.4f)}, tinted({0.86f, 0.58f, 0.06f}, tint));
  d.arc(f.at(0.5f, 0.5f), f.len(0.4f), glm::pi<float>() * 1.1f, glm::pi<float>() * 1.45f,
        tinted({1.0f, 0.95f, 0.7f}, tint, 0.9f), f.len(0.04f));
}

void car(UiDrawer& d, const Frame& f, glm::vec4 tint) {
  const glm::vec4 body = tinted({1.0f, 1.0f, 1.0f}, tint);
  const glm::vec4 glass = tinted({0.55f, 0.7f, 0.85f}, tint);
  // Takes only the tint's alpha, so the tyres stay dark whatever colour the car is given.
  const glm::vec4 tyre{0.1f, 0.1f, 0.12f, tint.a};
  const std::array<glm::vec2, 4> cabin = {f.at(0.3f, 0.32f), f.at(0.64f, 0.32f), f.at(0.78f, 0.5f), f.at(0.18f, 0.5f)};
  d.convexPolygon(cabin, body);
  const std::array<glm::vec2, 4> window = {f.at(0.34f, 0.36f), f.at(0.62f, 0.36f), f.at(0.72f, 0.49f), f.at(0.26f, 0.49f)};
  d.convexPolygon(window, glass);
  // A strip in the body colour over the glass, splitting it into two windows.
  d.rect(f.box(0.47f, 0.35f, 0.03f, 0.15f), body);
  d.rect(f.box(0.04f, 0.48f, 0.92f, 0.2f), body, f.len(0.07f));
  for (float x : {0.27f, 0.73f}) {
    d.circle(f.at(x, 0.69f), f.len(0.11f), tyre);
    d.circle(f.at(x, 0.69f), f.len(0.05f), tinted({0.8f, 0.82f, 0.86f}, tint));
  }
}

void gear(UiDrawer& d, const Frame& f, glm::vec4 c) {
  for (int i = 0; i < 8; ++i) {
    const float a = glm::two_pi<float>() * float(i) / 8.0f;
    const glm::vec2 dir{std::cos(a), std::sin(a)}, side{-dir.y, dir.x};
    const glm::vec2 centre = f.at(0.5f, 0.5f);
    // The offsets are fractions, so they are multiplied by the size alone; the centre already
    // includes the origin. Each tooth narrows from a half width of 0.08 at its root to 0.06 at its
    // tip.
    const std::array<glm::vec2, 4> tooth = {centre + (dir * 0.3f - side * 0.08f) * f.size,
                                            centre + (dir * 0.47f - side * 0.06f) * f.size,
                                            centre + (dir * 0.47f + side * 0.06f) * f.size,
                                            centre + (dir * 0.3f + side * 0.08f) * f.size};
    d.convexPolygon(tooth, c);
  }
  d.ring(f.at(0.5f, 0.5f), f.len(0.24f), c, f.len(0.14f));
}

void sound(UiDrawer& d, const Frame& f, glm::vec4 c) {
  d.rect(f.box(0.12f, 0.38f, 0.16f, 0.24f), c, f.len(0.02f));
  const std::array<glm::vec2, 4> cone = {f.at(0.24f, 0.38f), f.at(0.48f, 0.18f), f.at(0.48f, 0.82f), f.at(0.24f, 0.62f)};
  d.convexPolygon(cone, c);
  // Both arcs are centred on the square and span about 46 to 49 degrees either side of the
  // rightward axis, so the waves open away from the cone.
  d.arc(f.at(0.5f, 0.5f), f.len(0.16f), -0.8f, 0.8f, c, f.len(0.06f));
  d.arc(f.at(0.5f, 0.5f), f.len(0.3f), -0.85f, 0.85f, c, f.len(0.06f));
}

void home(UiDrawer& d, const Frame& f, glm::vec4 c) {
  d.triangle(f.at(0.5f, 0.12f), f.at(0.92f, 0.5f), f.at(0.08f, 0.5f), c);
  d.rect(f.box(0.2f, 0.46f, 0.6f, 0.42f), c, f.len(0.03f));
  // Translucent black, not a tinted colour, so the door is a darker shade of whatever colour the
  // wall has.
  d.rect(f.box(0.42f, 0.62f, 0.16f, 0.26f), glm::vec4(0.0f, 0.0f, 0.0f, 0.35f * c.a));
}

void restart(UiDrawer& d, const Frame& f, glm::vec4 c) {
  // Runs from about -61 to 261 degrees, leaving a gap near the top. The arrowhead's base is
  // centred on the circle's top at (0.5, 0.22) and points clockwise into that gap.
  d.arc(f.at(0.5f, 0.52f), f.len(0.3f), -glm::half_pi<float>() + 0.5f, glm::pi<float>() * 1.45f, c, f.len(0.1f));
  d.triangle(f.at(0.5f, 0.06f), f.at(0.72f, 0.22f), f.at(0.5f, 0.38f), c);
}

void trophy(UiDrawer& d, const Frame& f, glm::vec4 tint) {
  const glm::vec4 gold = tinted({1.0f, 0.78f, 0.16f}, tint);
  const std::array<glm::vec2, 4> cup = {f.at(0.22f, 0.12f), f.at(0.78f, 0.12f), f.at(0.62f, 0.55f), f.at(0.38f, 0.55f)};
  d.convexPolygon(cup, gold);
  // The left handle is the half circle from 90 to 270 degrees and the right one its mirror image,
  // each centred on a top corner's x so that it bulges outwards.
  d.arc(f.at(0.22f, 0.3f), f.len(0.13f), glm::half_pi<float>(), glm::pi<float>() * 1.5f, gold, f.len(0.05f));
  d.arc(f.at(0.78f, 0.3f), f.len(0.13f), -glm::half_pi<float>(), glm::half_pi<float>(), gold, f.len(0.05f));
  d.rect(f.box(0.45f, 0.54f, 0.1f, 0.2f), gold);
  d.rect(f.box(0.28f, 0.74f, 0.44f, 0.14f), gold, f.len(0.03f));
}

// A compass rose: the ring, and the needle, its north half bright and its south half dim.
void compass(UiDrawer& d, const Frame& f, glm::vec4 c) {
  d.ring(f.at(0.5f, 0.5f), f.len(0.42f), c, f.len(0.07f));
  d.triangle(f.at(0.5f, 0.14f), f.at(0.62f, 0.5f), f.at(0.38f, 0.5f), c);
  d.triangle(f.at(0.5f, 0.86f), f.at(0.38f, 0.5f), f.at(0.62f, 0.5f), glm::vec4(glm::vec3(c), 0.45f * c.a));
}

}  // namespace

// Exact, case-sensitive match. Keep this list in step with the chain in drawSprite: a name missing
// here never reaches its branch, and one listed without a branch would draw nothing yet report
// success.
bool isSprite(std::string_view n) {
  for (std::string_view known : {"lock", "coin", "arrow", "arrowLeft", "arrowUp", "arrowDown", "back", "star", "car",
                                 "pause", "play", "gear", "settings", "check", "cross", "sound", "home", "restart",
                                 "trophy", "compass"}) {
    if (n == known) return true;
  }
  return false;
}

bool drawSprite(UiDrawer& d, std::string_view n, glm::vec4 r, glm::vec4 tint) {
  if (!isSprite(n)) return false;
  const float side = std::min(r.z, r.w);
  // A known name with no room to draw still returns true, so false means only that the name is
  // unknown.
  if (side <= 0.0f) return true;
  // Half of the spare length goes on each side: a 200 x 100 rectangle at (10, 20) gives a square
  // of side 100 at (60, 20).
  const Frame f{{r.x + (r.z - side) * 0.5f, r.y + (r.w - side) * 0.5f}, side};
  const glm::vec4 white = tinted({1, 1, 1}, tint);
  // Pictures with several colours of their own get the raw tint and mix it in themselves; the
  // others receive one finished colour.
  if (n == "lock") lock(d, f, tint);
  else if (n == "coin") coin(d, f, tint);
  else if (n == "arrow") arrow(d, f, white, 0);
  else if (n == "arrowDown") arrow(d, f, white, 1);
  else if (n == "arrowLeft" || n == "back") arrow(d, f, white, 2);
  else if (n == "arrowUp") arrow(d, f, white, 3);
  else if (n == "star") star(d, f, tinted({1.0f, 0.82f, 0.2f}, tint));
  else if (n == "car") car(d, f, tint);
  else if (n == "pause") {
    d.rect(f.box(0.24f, 0.18f, 0.18f, 0.64f), white, f.len(0.05f));
    d.rect(f.box(0.58f, 0.18f, 0.18f, 0.64f), white, f.len(0.05f));
  } else if (n == "play") d.triangle(f.at(0.28f, 0.16f), f.at(0.84f, 0.5f), f.at(0.28f, 0.84f), white);
  else if (n == "gear" || n == "settings") gear(d, f, white);
  else if (n == "check") {
    const std::array<glm::vec2, 3> tick = {f.at(0.16f, 0.52f), f.at(0.4f, 0.76f), f.at(0.86f, 0.24f)};
    d.polyline(tick, white, f.len(0.13f));
  } else if (n == "cross") {
    d.line(f.at(0.22f, 0.22f), f.at(0.78f, 0.78f), white, f.len(0.13f));
    d.line(f.at(0.78f, 0.22f), f.at(0.22f, 0.78f), white, f.len(0.13f));
  } else if (n == "sound") sound(d, f, white);
  else if (n == "home") home(d, f, white);
  else if (n == "restart") restart(d, f, white);
  else if (n == "trophy") trophy(d, f, tint);
  else if (n == "compass") compass(d, f, white);
  return true;
}

}  // namespace rw::ui
